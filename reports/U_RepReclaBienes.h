#pragma once

#include "reports/U_DatosReclaBienes.h"
#include "reports/U_DialogoReporte.h"

// "Reclasificacion de Bienes": the reclassification workbook of an asset and group range.
class TRepReclaBienes : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepReclaBienes(TGlobalC& global);

    UDatosReclaBienes::TOpciones OpcionesRecla() const;

private:
    QLineEdit *m_artIni = nullptr, *m_artFin = nullptr, *m_grupoIni = nullptr, *m_grupoFin = nullptr;
    QCheckBox* m_noBajas = nullptr;
    QList<UDatosReclaBienes::TLinea> m_lineas;
};

void RegistrarRepReclaBienes(interaction::ModalWindows& ventanas, TGlobalC& global);
