#pragma once

#include "register/U_DialogoFicha.h"

class QToolButton;

// The vehicle life sheet of the current asset: as the weapon's, with the focus on "Modelo" after
// loading and the brand's picker opened by any key pressed on its button.
class THojaVidaVehiculo : public TDialogoFicha {
    Q_OBJECT
public:
    THojaVidaVehiculo(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* m_marca;
};
