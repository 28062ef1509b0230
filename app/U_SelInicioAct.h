#pragma once

#include "app/U_SelMesAno.h"

class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The update-period window: the last month with depreciation when the opening balances were
// loaded. Shown by name ("TSelInicioAct") with the arguments "mes" and "ano", the period it
// proposes (the server's month and year when absent); accepted ("S") once the update period and
// the locked period are stored, with the values "mes" and "ano"; otherwise "N".
class TSelInicioAct : public TSelMesAno {
    Q_OBJECT
public:
    explicit TSelInicioAct(TGlobalC& global, QWidget* parent = nullptr);
    void Preparar(const QVariantMap& argumentos);

protected:
    bool Aceptar(const QString& ano, int mes) override;

private:
    TGlobalC& m_global;
};

// Registers the update-period window, created on first use and kept.
void RegistrarSelInicioAct(interaction::ModalWindows& ventanas, TGlobalC& global);
