#pragma once

#include "app/U_SelMesAno.h"

class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The working-period window: proposes the period chosen last in the company and makes the one
// accepted the working period. Shown by name ("TSelPeriodo"); accepted ("S") with the values
// "mes" and "ano" of the period chosen, otherwise "N".
class TSelPeriodo : public TSelMesAno {
    Q_OBJECT
public:
    explicit TSelPeriodo(TGlobalC& global, QWidget* parent = nullptr);
    // Before each showing: the period proposed.
    void Preparar();

protected:
    bool Aceptar(const QString& ano, int mes) override;

private:
    TGlobalC& m_global;
};

// Registers the working-period window, created on first use and kept.
void RegistrarSelPeriodo(interaction::ModalWindows& ventanas, TGlobalC& global);
