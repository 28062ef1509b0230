#pragma once

#include "reports/U_DialogoReporte.h"

// "Relación de Baja entre Fechas": the assets of the posted write-off exits dated between two
// dates, written to a new workbook.
class TRepRelBajasFechas : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepRelBajasFechas(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick();
};

void RegistrarRepRelBajasFechas(interaction::ModalWindows& ventanas, TGlobalC& global);
