#pragma once

#include "reports/U_DialogoReporte.h"

// "Deterioros Por Codigo Contable": the impairment by inventory account of the assets with
// posted impairment documents. The dialog stays visible behind the preview.
class TRepDeterioroXcc : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepDeterioroXcc(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnImprimirClick();

    QComboBox* m_periodo;
};

void RegistrarRepDeterioroXcc(interaction::ModalWindows& ventanas, TGlobalC& global);
