// Change of the estimate of useful life (CE): each asset of the document takes its new life over
// its posting range, in the second books too for state-owned companies, and its depreciation
// there is cleared in both books for the period processes to compute again; reversal puts the
// lives in force before back.
#include "posting/U_GlobalAC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_PasosAsiento.h"

namespace {

// A former life given back: the one saved, 0 when none was.
QVariant VidaAnterior(const QVariant& vida) {
    const QVariant v = NuloSiVacio(vida);
    return v.isNull() ? QVariant(0.0) : v;
}

} // namespace

bool TGLobalAC::AsentarCambioEstimacion(const QString& transaid, bool asentar, bool) const {
    const TGlobalC& global = *GlobalC;
    const bool segundaVida = global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed() == u"E";
    db::Transaction t(global.Datos().BDActual, global.Transaccion);
    LeerCabeceraAsiento(t, transaid);
    if (asentar) {
        GuardarValoresOrigen(t, global, transaid, QStringLiteral("VUTILANT"), QStringLiteral("VUTIL"));
        if (segundaVida)
            GuardarValoresOrigen(t, global, transaid, QStringLiteral("VUTILNICSPANT"), QStringLiteral("VUTIL"),
                                 QStringLiteral("SALAJUSTESNIIF"));
    }
    const auto lineas = LineasDocumento(
        t, transaid, QStringLiteral("dd.MATID, dd.VUTIL, dd.VUTILANT, dd.VUTILNICSP, dd.VUTILNICSPANT"));
    const QStringList vidaYDepreciacion{QStringLiteral("VUTIL"), QStringLiteral("DEPRECIACION")};
    TEscrituraRango libros(t, global, QStringLiteral("SALAJUSTES"), vidaYDepreciacion);
    TEscrituraRango librosNiif(t, global, QStringLiteral("SALAJUSTESNIIF"), vidaYDepreciacion);
    TEscrituraRango depreciacionNiif(t, global, QStringLiteral("SALAJUSTESNIIF"), {QStringLiteral("DEPRECIACION")});
    while (lineas->next()) {
        const QVariant matId = lineas->value(0);
        libros.Escribir(matId, {asentar ? lineas->value(1) : VidaAnterior(lineas->value(2)), 0.0});
        if (segundaVida)
            librosNiif.Escribir(matId, {asentar ? lineas->value(3) : VidaAnterior(lineas->value(4)), 0.0});
        else
            depreciacionNiif.Escribir(matId, {0.0});
    }
    SellarAsiento(t, transaid, asentar);
    t.commit();
    return true;
}
