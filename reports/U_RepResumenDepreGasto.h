#pragma once

#include "reports/U_DialogoReporte.h"

// "Resumen Depreciaciones por Cuenta Débito": the monthly depreciation summary by the account the
// depreciation is debited to, with a reduced set of options.
class TRepResumenDepreGasto : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepResumenDepreGasto(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick();
};

void RegistrarRepResumenDepreGasto(interaction::ModalWindows& ventanas, TGlobalC& global);
