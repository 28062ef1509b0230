#pragma once

#include "reports/U_DialogoReporte.h"

// "Resumen Mensual Depreciaciones": the monthly depreciation summary, printed or written to a
// workbook from its options.
class TRepResumenDepre : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepResumenDepre(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick(bool excel);
};

void RegistrarRepResumenDepre(interaction::ModalWindows& ventanas, TGlobalC& global);
