/*
 * Adds one detail option to the monthly movement dialog and prints the movements by ledger
 * account. The base class supplies the remaining fields and the printing; this dialog extends its
 * options with the box.
 */
#include "reports/U_RepEntraSalidaxCodContable.h"

#include <QCheckBox>
#include <QPushButton>

TRepEntraSalidaxCodContable::TRepEntraSalidaxCodContable(TGlobalC& global, QWidget* parent)
    : TRepACMovMensual(global, QStringLiteral("TRepEntraSalidaxCodContable"),
                       QStringLiteral("Entradas/Salidas Por Codigo Contable"), parent) {
    m_detallar = CrearCasilla("chkDetallarActivos", QStringLiteral("Detallar Activos"), false);
    EspacioElige(m_detallar, m_cuentas->fin);
    DisponerMovimiento({CajaOpciones({m_detallar})}, {m_detallar}, {m_detallar});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

TOpcionesMovimiento TRepEntraSalidaxCodContable::OpcionesMovimiento() const {
    // The class name in the call is required: without it the method would call itself without end.
    TOpcionesMovimiento o = TRepACMovMensual::OpcionesMovimiento();
    o.detallar = m_detallar->isChecked();
    return o;
}

void TRepEntraSalidaxCodContable::BtnImprimirClick() {
    // The unqualified call picks this class's version, so the detail choice is included.
    ImprimirMovimientos(TInformeMovimientos::PorCodigoContable, OpcionesMovimiento());
}

void RegistrarRepEntraSalidaxCodContable(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepEntraSalidaxCodContable>(ventanas, QStringLiteral("TRepEntraSalidaxCodContable"), global);
}
