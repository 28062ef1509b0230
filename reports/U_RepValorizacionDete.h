#pragma once

#include "reports/U_DialogoReporte.h"

// "Reporte Valorizaciones/Deterioros": the posted valuation and impairment documents between two
// dates, of every delivering third party or of the one typed. The dialog stays visible under its
// preview.
class TRepValorizacionDete : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepValorizacionDete(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnAceptarClick();

    QLineEdit* m_tercero = nullptr;
};

void RegistrarRepValorizacionDete(interaction::ModalWindows& ventanas, TGlobalC& global);
