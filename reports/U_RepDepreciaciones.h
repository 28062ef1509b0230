#pragma once

#include "reports/U_DialogoReporte.h"

// "Ajustes y Depreciaciones": the monthly table of depreciation and adjustments, printed or written
// to a workbook from its options. "Detallar Componentes" and "No incluir articulos con valor cero"
// exclude each other: checking one unchecks and disables the other.
class TRepDepreciaciones : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepDepreciaciones(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick(bool excel);

    QCheckBox* m_componentes = nullptr;
};

void RegistrarRepDepreciaciones(interaction::ModalWindows& ventanas, TGlobalC& global);
