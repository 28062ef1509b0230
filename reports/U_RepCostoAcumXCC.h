#pragma once

#include "reports/U_DialogoReporte.h"

// "Costo Acumulado x Codigo Contable": the accumulated cost by ledger account, printed through one
// of its five layouts or written to a workbook. "Detalle de Articulos" governs the other options:
// checked, the asset's information may be shown and the components detailed; unchecked, the two
// summary options are offered (both checked).
class TRepCostoAcumXCC : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepCostoAcumXCC(TGlobalC& global, QWidget* parent = nullptr);

private:
    void ChkdetalleArtClick(bool detalle);
    void BtnimprimirClick(bool exportar);

    QCheckBox* m_info = nullptr;
    QCheckBox* m_soloCosto = nullptr;
    QCheckBox* m_aumentos = nullptr;
    QCheckBox* m_componentes = nullptr;
};

void RegistrarRepCostoAcumXCC(interaction::ModalWindows& ventanas, TGlobalC& global);
