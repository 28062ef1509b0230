#pragma once

#include "reports/U_DatosArtxServic.h"
#include "reports/U_DialogoReporte.h"

// "Bienes por Servicio": the inventory of the working month by service, detailed (optionally by
// accounting code) or summed per service. The dialog hides behind its preview.
class TRepArtxServic : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepArtxServic(TGlobalC& global, QWidget* parent = nullptr);

    UDatosArtxServic::TOpciones OpcionesServicio() const;

private:
    void BtnimprimirClick();
    void ChkSinDetalleClick(bool marcada);
    // Return after "Sin Detalle" goes to the grouping box while it is enabled, else to the print button.
    void ActualizarSaltos();

    QLineEdit* m_grupoServicio = nullptr;
    QLineEdit* m_cuenta = nullptr;
    QComboBox* m_estadoAdm = nullptr;
    QCheckBox *m_hoja = nullptr, *m_caract = nullptr, *m_exist0 = nullptr, *m_soloExc = nullptr, *m_todos = nullptr,
              *m_totDepre = nullptr, *m_noDepre = nullptr, *m_sinDetalle = nullptr, *m_agrupar = nullptr,
              *m_ordenarCodigo = nullptr, *m_valDesval = nullptr, *m_detComp = nullptr, *m_descrip = nullptr;
    QList<QWidget*> m_campos;
};

void RegistrarRepArtxServic(interaction::ModalWindows& ventanas, TGlobalC& global);
