/*
 * Extends the monthly movement dialog with a box of four document kinds. The protected base
 * constructor builds the account range and the month; this class adds the check boxes, lays
 * everything out and connects the print button to its own handler, which sends the base options
 * plus the ticked kinds to ImprimirMovimientos.
 */
#include "reports/U_RepACIngresosEgresosMov.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

TRepACIngresosEgresosMov::TRepACIngresosEgresosMov(TGlobalC& global, QWidget* parent)
    : TRepACMovMensual(global, QStringLiteral("TRepACIngresosEgresosMov"),
                       QStringLiteral("Ingresos/Egresos por Movimiento"), parent) {
    auto* movimientos = new QGroupBox(QStringLiteral("Movimientos"), this);
    auto* rejilla = new QGridLayout(movimientos);
    const struct {
        const char *nombre, *texto, *tipo;
    } tipos[] = {{"Chkentrada", "Entradas", "EN"},
                 {"ChkSalida", "Salidas", "SA"},
                 {"chkExclu", "Exclusiones", "EX"},
                 {"chkreintegro", "Reintegros", "RE"}};
    for (const auto& t : tipos) {
        QCheckBox* casilla = CrearCasilla(t.nombre, QString::fromLatin1(t.texto), false);
        // The list size before the append is the index of the box, so the four fall into two
        // columns: (0,0), (0,1), (1,0), (1,1).
        rejilla->addWidget(casilla, int(m_tipos.size() / 2), int(m_tipos.size() % 2));
        m_tipos.append({casilla, t.tipo});
    }
    QList<QWidget*> casillas;
    for (const TTipo& t : m_tipos)
        casillas << t.casilla;
    // The boxes go in the Tab list only, so Return skips them.
    DisponerMovimiento({movimientos}, {}, casillas);
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

// Hides the base method rather than overriding it, since that one is not virtual; a call through a
// base pointer would lose the kinds.
TOpcionesMovimiento TRepACIngresosEgresosMov::OpcionesMovimiento() const {
    TOpcionesMovimiento o = TRepACMovMensual::OpcionesMovimiento();
    for (const TTipo& t : m_tipos)
        if (t.casilla->isChecked())
            o.tipos << QString::fromLatin1(t.tipo);
    return o;
}

void TRepACIngresosEgresosMov::BtnImprimirClick() {
    ImprimirMovimientos(TInformeMovimientos::PorMovimiento, OpcionesMovimiento());
}

void RegistrarRepACIngresosEgresosMov(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepACIngresosEgresosMov>(ventanas, QStringLiteral("TRepACIngresosEgresosMov"), global);
}
