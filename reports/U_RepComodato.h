#pragma once

#include "reports/U_DialogoReporte.h"

class QCheckBox;
class QGroupBox;

// "Reporte de Comodato": the assets delivered in loan for use in the working month with their loan
// documents and the days left, written to a new workbook.
class TRepComodato : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepComodato(TGlobalC& global, QWidget* parent = nullptr);

private:
    void chkProxVencerClick();
    void BtnImprimirClick();

    QCheckBox* m_proxVencer = nullptr;
    QGroupBox* m_grupoCorte = nullptr;
    QCheckBox* m_vencidoPeriodo = nullptr;
    QCheckBox* m_incluirVencidos = nullptr;
};

void RegistrarRepComodato(interaction::ModalWindows& ventanas, TGlobalC& global);
