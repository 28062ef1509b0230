#pragma once

#include "reports/U_DatosBasArticulos.h"
#include "reports/U_DialogoReporte.h"

// "Listado de Bienes": the assets held in the working month with their values, account, service
// and supplier, printed in one of four layouts, written to the list sheet, or, with the
// real-estate box, to the real-estate workbook (the dialog closes after it).
class TRepBasArticulos : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepBasArticulos(TGlobalC& global, QWidget* parent = nullptr);

    // What the controls hold, the typed codes checked: nothing (after the warning, with the focus
    // on the field) when the equipment type, supplier or location is not found.
    std::optional<UDatosBasArticulos::TOpcionesBas> OpcionesBas();

private:
    void BtnimprimirClick(bool excel);
    // The enabling of the options from what is checked and the type chosen.
    void Habilitar();
    void cmbtipoClick();

    QLineEdit* m_tipoEquipo = nullptr;
    QComboBox* m_estado = nullptr;
    QLineEdit* m_ubicacion = nullptr;
    QLineEdit* m_matricula = nullptr;
    QLineEdit* m_escritura = nullptr;
    QLineEdit* m_proveedor = nullptr;
    QComboBox* m_estadoAdm = nullptr;
    QCheckBox* m_caract = nullptr;
    QCheckBox* m_alfabetico = nullptr;
    QCheckBox* m_servicio = nullptr;
    QCheckBox* m_agrupado = nullptr;
    QCheckBox* m_sinDetalle = nullptr;
    QCheckBox* m_bajas = nullptr;
    QCheckBox* m_excluidos = nullptr;
    QCheckBox* m_bodegaServ = nullptr;
    QCheckBox* m_existencia0 = nullptr;
    QCheckBox* m_leasing = nullptr;
    QCheckBox* m_comodato = nullptr;
    QCheckBox* m_todos = nullptr;
    QCheckBox* m_valdesval = nullptr;
    QCheckBox* m_vutil = nullptr;
    QCheckBox* m_detComp = nullptr;
    QCheckBox* m_soloValorizados = nullptr;
    QCheckBox* m_extendido = nullptr;
    QCheckBox* m_soloNumero = nullptr;
    QCheckBox* m_sinNumero = nullptr;
    QCheckBox* m_zavo = nullptr;
    QCheckBox* m_excluirConfImpl = nullptr;
    // The deed boxes start disabled until a type is chosen.
    bool m_tipoElegido = false;
};

void RegistrarRepBasArticulos(interaction::ModalWindows& ventanas, TGlobalC& global);
