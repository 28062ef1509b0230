/*
 * Adapts the shared year-and-month dialog to the update period. Registration hands the window
 * registry three callbacks: one builds the dialog, one fills it through Preparar and one reads
 * Resultado, while the base dialog calls Aceptar when its button is pressed.
 */
#include "app/U_SelInicioAct.h"

#include "app/U_GlobalC.h"
#include "app/U_Periodo.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QDate>

TSelInicioAct::TSelInicioAct(TGlobalC& global, QWidget* parent)
    : TSelMesAno(QStringLiteral("Mes Ultima Deprec"), QStringLiteral("Año ultima Deprec"), parent), m_global(global) {
    setObjectName(QStringLiteral("SelInicioAct"));
}

void TSelInicioAct::Preparar(const QVariantMap& argumentos) {
    const QString mes = argumentos.value(QStringLiteral("mes")).toString();
    const QString ano = argumentos.value(QStringLiteral("ano")).toString();
    // The two arguments count only as a pair: with "mes" given and "ano" empty, both come from the
    // server's date, so the proposal does not mix a given month with the server's year.
    if (!mes.isEmpty() && !ano.isEmpty()) {
        Mostrar(mes.toInt(), ano);
        return;
    }
    const QDate hoy = m_global.FechaHoraServidor().date();
    Mostrar(hoy.month(), QString::number(hoy.year()));
}

bool TSelInicioAct::Aceptar(const QString& ano, int mes) {
    return UPeriodo::AceptarSelInicioAct(m_global, ano, mes);
}

void RegistrarSelInicioAct(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TSelInicioAct>(
        QStringLiteral("TSelInicioAct"), [&global] { return std::make_unique<TSelInicioAct>(global); },
        [](TSelInicioAct& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); },
        [](TSelInicioAct& ventana) { return ventana.Resultado(); });
}
