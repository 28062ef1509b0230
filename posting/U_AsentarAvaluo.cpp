// Appraisal (AV): each asset of the document takes the appraised value over its posting range;
// reversal gives back, over the same range, the value its line recorded before.
#include "posting/U_GlobalAC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_PasosAsiento.h"

bool TGLobalAC::AsentarAvaluo(const QString& transaid, bool asentar, bool) const {
    const TGlobalC& global = *GlobalC;
    db::Transaction t(global.Datos().BDActual, global.Transaccion);
    LeerCabeceraAsiento(t, transaid);
    if (asentar)
        GuardarValoresOrigen(t, global, transaid, QStringLiteral("AVALUOANT"), QStringLiteral("AVALUO"));
    const auto lineas = LineasDocumento(t, transaid, QStringLiteral("dd.MATID, dd.COSTOU, dd.AVALUOANT"));
    TEscrituraRango avaluo(t, global, QStringLiteral("SALAJUSTES"), {QStringLiteral("AVALUO")});
    while (lineas->next())
        avaluo.Escribir(lineas->value(0), {asentar ? lineas->value(1) : lineas->value(2)});
    SellarAsiento(t, transaid, asentar);
    t.commit();
    return true;
}
