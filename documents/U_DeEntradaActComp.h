#pragma once

#include "app/U_Maestra.h"

#include <QVariant>

class QComboBox;
class QGroupBox;
class QLabel;
class TDatosDocumentos;

namespace interaction {
class ModalWindows;
}

// "Distribuir por Componentes": the components one entry line is split into, each becoming an
// asset of its own when the entry is posted: its code, characteristics, condition, depreciation
// method, useful lives and salvage values in both books, guarantee and share of the line's cost.
// Real estate shows its deed and registration boxes. Nothing changes once the entry is posted.
// The rules are the data module's (TReglasEntradas).
class TDeEntradaActComp : public TfrmMaestra {
    Q_OBJECT
public:
    TDeEntradaActComp(TGlobalC& global, TDatosDocumentos& datos, QWidget* parent = nullptr);
    ~TDeEntradaActComp() override;

    // The entry line (DETRANSAID) whose components are shown.
    QVariant IdDetalle;

    // The current row's condition and method in their boxes, the unit labels by the method.
    void ActualizaLookup();

    ui::DBEdit* DBcodigoact;
    ui::DBEdit* DBDesmat;
    ui::DBEdit* DBSerial;
    ui::DBEdit* DBCodbarras;
    ui::DBEdit* DBModelo;
    ui::DBEdit* DBMarca;
    ui::DBMemo* DBDescrip;
    QComboBox* ComboEstado;
    QComboBox* CMBDEPRE;
    ui::DBEdit* DBVutil;
    QLabel* lblUnidad;
    ui::DBEdit* DBVutilNiif;
    QLabel* lblUnidadNiif;
    ui::DBEdit* DBSalvamento;
    ui::DBEdit* DBSalvamentoNiif;
    ui::DBEdit* DBGarantia;
    ui::DBEdit* DBPorcentaje;
    QGroupBox* pagcaract2;
    ui::DBEdit* DBCodidentif;
    ui::DBEdit* DBEscritura;
    ui::DBEdit* DBNotaria;
    ui::DBEdit* DBDepartamento;
    ui::DBEdit* DBMunicipio;
    ui::DBEdit* DBMatricula;
    ui::DBEdit* DBArea;
    ui::DBEdit* DBCedula;

protected:
    void FormShow() override;
    void btnListaClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void bbtnBuscarClick() override;
    bool AplicarFiltro(const QString& texto) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::DBEdit* Editor(QWidget* padre, const char* nombre, const char* campo, int largo = 0);
    void Unidades(const QString& metodo);
    QList<QWidget*> Orden() const;

    TDatosDocumentos& m_datos;
};

// Registers the modal window "TDeEntradaActComp", created on first use and kept. Arguments:
// "idDetalle" (the entry line, whose components the caller has opened) and "titulo" (its caption).
void RegistrarDeEntradaActComp(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosDocumentos& datos);
