#pragma once

#include "reports/U_DialogoReporte.h"

// "SIGA": the real-estate workbook of the immovable assets in a code range, filled from the
// template; the dialog closes once the workbook is written.
class TRepSIGA : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepSIGA(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick();
};

void RegistrarRepSIGA(interaction::ModalWindows& ventanas, TGlobalC& global);
