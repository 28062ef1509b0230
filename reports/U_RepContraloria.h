#pragma once

#include "reports/U_DialogoReporte.h"

// "Contraloria": the control-body inventory of the chosen month by inventory account. The month
// list shows the working month at every opening; the dialog hides behind its preview.
class TRepContraloria : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepContraloria(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick();
};

void RegistrarRepContraloria(interaction::ModalWindows& ventanas, TGlobalC& global);
