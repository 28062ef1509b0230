#pragma once

#include "reports/U_DialogoReporte.h"

// "Kardex Detallado por Artículo": the history of each asset between two dates of the fiscal
// year. The dialog stays visible under its preview.
class TRepHistBien : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepHistBien(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnImprimirClick();
};

void RegistrarRepHistBien(interaction::ModalWindows& ventanas, TGlobalC& global);
