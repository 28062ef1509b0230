/*
 * Adapts the shared year-and-month dialog to the working period, with UPeriodo giving the proposal
 * and judging the choice. Its registration ignores the arguments of a showing, since Preparar
 * takes everything from the global state.
 */
#include "app/U_SelPeriodo.h"

#include "app/U_GlobalC.h"
#include "app/U_Periodo.h"
#include "platform/interaction/qt/ModalWindows.h"

TSelPeriodo::TSelPeriodo(TGlobalC& global, QWidget* parent)
    : TSelMesAno(QStringLiteral("Mes"), QStringLiteral("Año"), parent), m_global(global) {
    setObjectName(QStringLiteral("SelPeriodo"));
}

void TSelPeriodo::Preparar() {
    const TPeriodo propuesto = UPeriodo::IniciarSelPeriodo(m_global);
    // Only the month comes from the proposal; the year is AnoTrabajo, read after IniciarSelPeriodo
    // has returned.
    Mostrar(propuesto.Mes, m_global.AnoTrabajo);
}

bool TSelPeriodo::Aceptar(const QString& ano, int mes) {
    return UPeriodo::AceptarSelPeriodo(m_global, ano, mes);
}

void RegistrarSelPeriodo(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TSelPeriodo>(
        QStringLiteral("TSelPeriodo"), [&global] { return std::make_unique<TSelPeriodo>(global); },
        [](TSelPeriodo& ventana, const QVariantMap&) { ventana.Preparar(); },
        [](TSelPeriodo& ventana) { return ventana.Resultado(); });
}
