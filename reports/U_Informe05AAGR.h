#pragma once

#include "reports/U_DialogoReporte.h"

// "Informe 05A-AGR": writes the control-body file 05A-AGR of a fiscal year into a folder; the
// year and the folder stay as typed between uses.
class TInforme05AAGR : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TInforme05AAGR(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnRutaClick();
    void BtnimprimirClick();

    QLineEdit* m_fiscal;
    QLineEdit* m_archivo;
};

void RegistrarInforme05AAGR(interaction::ModalWindows& ventanas, TGlobalC& global);
