#pragma once

#include "reports/U_DialogoReporte.h"

// "Paz y Salvo Responsable": the assets a person still holds from the working period on, or his
// clearance certificate. The dialog hides behind its preview.
class TRepPazSalvo : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepPazSalvo(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick();

    QLineEdit* m_responsable = nullptr;
};

void RegistrarRepPazSalvo(interaction::ModalWindows& ventanas, TGlobalC& global);
