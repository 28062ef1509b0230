#pragma once

#include "reports/U_DialogoReporte.h"

// "Depreciados Totalmente": the assets whose depreciation ended between two dates. The dialog
// stays visible behind the preview.
class TRepDepreciadosTotalmente : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepDepreciadosTotalmente(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnAceptarClick();

    QCheckBox* m_mostrar;
    QCheckBox* m_bajas;
};

void RegistrarRepDepreciadosTotalmente(interaction::ModalWindows& ventanas, TGlobalC& global);
