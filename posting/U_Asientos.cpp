/*
 * Fills the function slots of global.Asientos with the voucher routines, so that code holding only
 * a TGlobalC can call them. Every slot works in the transaction its caller passes. Three of them
 * build a TAsentarComprobante for that one call, so the object keeps nothing between calls.
 */
#include "posting/U_Asientos.h"

#include "app/U_GlobalC.h"
#include "platform/db/Transaction.h"
#include "posting/U_AsentarComprobante.h"
#include "posting/U_Comprobante.h"
#include "posting/U_ComprobantePresupuesto.h"

// Must run before a slot is used, since calling an empty std::function throws. The lambdas hold a
// reference to global, which must stay alive and in place while they can be called.
void ConectarAsientos(TGlobalC& global) {
    global.Asientos.AsentarComprobantePresupuesto = [&global](db::Transaction& transaccion, const QString& movId,
                                                              bool asentar) {
        return AsentarComprobantePresupuesto(global, transaccion, movId, asentar);
    };
    global.Asientos.AsentarComprobante = [&global](db::Transaction& transaccion, const QString& movId, bool asentar) {
        return TAsentarComprobante(global, transaccion).AsentarComprobante(movId, asentar);
    };
    global.Asientos.VerificarBalanceClases = [&global](db::Transaction& transaccion, const QString& movId) {
        return TAsentarComprobante(global, transaccion).VerificarBalanceClases(movId);
    };
    // The lambda returns nothing, so the caller gets no result to test.
    global.Asientos.ActualizarSalCuentas = [&global](db::Transaction& transaccion, const QString& sucId,
                                                     const QString& areadId, const QString& cenId, const QString& terId,
                                                     const QString& pucId, const QString& mes, const QString& columna,
                                                     const QString& valor, bool asentar) {
        TAsentarComprobante(global, transaccion)
            .ActualizarSalCuentas(sucId, areadId, cenId, terId, pucId, mes, columna, valor, asentar);
    };
    global.Asientos.ConsolidarDetalle = [&global](db::Transaction& transaccion, const QString& movId,
                                                  const QString& prefijo, const QString& numero) {
        ::ConsolidarDetalle(global, transaccion, movId, prefijo, numero);
    };
}
