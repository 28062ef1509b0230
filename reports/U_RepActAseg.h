#pragma once

#include "reports/U_DialogoActivos.h"

// "Activos Asegurados": the insured assets of the working month in the asset, group and service
// ranges, with their policy and the days left until it expires.
class TRepActAseg : public TDialogoActivos {
    Q_OBJECT
public:
    explicit TRepActAseg(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick();
};

void RegistrarRepActAseg(interaction::ModalWindows& ventanas, TGlobalC& global);
