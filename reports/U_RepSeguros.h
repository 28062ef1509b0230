#pragma once

#include "reports/U_DatosSeguros.h"
#include "reports/U_DialogoReporte.h"

// "Reporte de Activos para Seguros": the month's assets with their cumulative values for insurers,
// previewed or written into a workbook; the dialog hides while either is made.
class TRepSeguros : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepSeguros(TGlobalC& global);

    UDatosSeguros::TOpciones OpcionesSeguros() const;

private:
    void BtnimprimirClick(bool excel);

    QLineEdit *m_artIni = nullptr, *m_artFin = nullptr, *m_grupoIni = nullptr, *m_grupoFin = nullptr;
    UDatosSeguros::TBloques m_bloques;
};

void RegistrarRepSeguros(interaction::ModalWindows& ventanas, TGlobalC& global);
