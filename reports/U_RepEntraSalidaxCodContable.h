#pragma once

#include "reports/U_RepACMovMensual.h"

class QCheckBox;

// "Entradas/Salidas Por Codigo Contable": the monthly movement dialog with "Detallar Activos"
// (one row per asset line instead of one per document); Space in the month or in the box opens
// the end account's picker.
class TRepEntraSalidaxCodContable : public TRepACMovMensual {
    Q_OBJECT
public:
    explicit TRepEntraSalidaxCodContable(TGlobalC& global, QWidget* parent = nullptr);

    TOpcionesMovimiento OpcionesMovimiento() const;

private:
    void BtnImprimirClick();

    QCheckBox* m_detallar = nullptr;
};

void RegistrarRepEntraSalidaxCodContable(interaction::ModalWindows& ventanas, TGlobalC& global);
