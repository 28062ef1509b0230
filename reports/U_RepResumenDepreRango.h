#pragma once

#include "reports/U_DialogoReporte.h"

// "Resumen Depreciaciones Entre Rangos": the depreciation summary between two months of the
// working year. The two months take the working month on the first show only.
class TRepResumenDepreRango : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepResumenDepreRango(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick();
};

void RegistrarRepResumenDepreRango(interaction::ModalWindows& ventanas, TGlobalC& global);
