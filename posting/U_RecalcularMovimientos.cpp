/*
 * Runs the rebuild of the month's movements from the user's command, passing the guards and the
 * question before a transaction is opened, so declining leaves the database untouched.
 */
#include "posting/U_RecalcularMovimientos.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"

void RecalcularMovimientos(const TGlobalC& global, const TGLobalAC& motor) {
    if (!motor.ConfiguracionCompleta() || global.PeriodoCerrado())
        return;
    interaction::Service& ui = interaction::service();
    if (!ui.confirm(QStringLiteral("Recalcular movimientos para el año ") + global.AnoTrabajo +
                        QStringLiteral(" y mes ") + TLib::NombreMes(global.MesTrabajo.toInt()) + QStringLiteral(" ?"),
                    interaction::Button::No))
        return;
    try {
        // Lives inside the try block, so an error before the commit destroys it, undoing the
        // partial rebuild, before the message is shown.
        db::Transaction transaccion(global.Datos().BDActual, global.Transaccion2);
        motor.RecalcularMovimientosImputacion(transaccion, QStringLiteral("0"), QStringLiteral("asentar"));
        transaccion.commit();
    } catch (const db::Error& e) {
        ui.error(e.message());
    }
}
