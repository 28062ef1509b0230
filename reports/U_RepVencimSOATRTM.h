#pragma once

#include "reports/U_DialogoActivos.h"

class QCheckBox;
class QRadioButton;

// "Vencimiento de SOAT y RTM": the vehicles of the working month with their traffic insurance or
// their technical inspection, expired, without information or expiring between two dates, and the
// days to or since the expiry.
class TRepVencimSOATRTM : public TDialogoActivos {
    Q_OBJECT
public:
    explicit TRepVencimSOATRTM(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick();

    QRadioButton* m_soat = nullptr;
    QRadioButton* m_rtm = nullptr;
    QCheckBox* m_activos = nullptr;
    QCheckBox* m_vencidos = nullptr;
};

void RegistrarRepVencimSOATRTM(interaction::ModalWindows& ventanas, TGlobalC& global);
