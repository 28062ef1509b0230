#pragma once

#include "reports/U_DialogoActivos.h"

class QCheckBox;

// "Confirmación de Bajas": the assets written off between two dates by posted exits of the kinds
// "BJ" and "RE", whether each write-off is confirmed and its memorandum-account value; sorted by
// account on request.
class TRepConfirmBajas : public TDialogoActivos {
    Q_OBJECT
public:
    explicit TRepConfirmBajas(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick();

    QCheckBox* m_agrupar = nullptr;
};

void RegistrarRepConfirmBajas(interaction::ModalWindows& ventanas, TGlobalC& global);
