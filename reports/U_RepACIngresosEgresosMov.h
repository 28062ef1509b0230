#pragma once

#include "reports/U_RepACMovMensual.h"

class QCheckBox;

// "Ingresos/Egresos por Movimiento": the monthly movement dialog with the document kinds to read
// (none checked: every kind).
class TRepACIngresosEgresosMov : public TRepACMovMensual {
    Q_OBJECT
public:
    explicit TRepACIngresosEgresosMov(TGlobalC& global, QWidget* parent = nullptr);

    TOpcionesMovimiento OpcionesMovimiento() const;

private:
    void BtnImprimirClick();

    struct TTipo {
        QCheckBox* casilla;
        const char* tipo;
    };
    QList<TTipo> m_tipos;
};

void RegistrarRepACIngresosEgresosMov(interaction::ModalWindows& ventanas, TGlobalC& global);
