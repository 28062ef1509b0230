/*
 * Recomputes a stored purchase document from its lines up. ActualizarValoresCompra reads the
 * header's rates and the lines, runs each line through CalcularValoresLinea, writes the results
 * back and then has the header totals recomputed. The lines must come first because the totals are
 * summed from their stored values. It all runs in one transaction, the caller's or one opened
 * here, and only the latter is committed here.
 */
#include "purchases/U_ValoresCompra.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_TotalesCompra.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <optional>
#include <vector>

// The line amounts start from unit amounts that are already rounded. A list price of 1000 with
// discounts of 10 and 5 gives 1000 * 0.90 * 0.95 = 855, not 850; at 19 percent VAT the unit tax is
// 162.45 and the net 1017.45, so three units give a parCosto of 2565 and a parCvta of 3052.35.
TValoresLinea CalcularValoresLinea(const TLineaGuardada& l) {
    TValoresLinea v;
    v.precioVta = RedondearDosDecimales(l.precioLista * (1 - l.descuento / 100) * (1 - l.dctoAdic / 100) *
                                        (1 - l.descuento3 / 100) * (1 - l.descuento4 / 100));
    // Either one is enough: a line with a price but no quantity takes the discounted price as its
    // base and ends with zero line amounts, while a quantity at price zero gets base zero whatever
    // was stored.
    const bool conCantidad = l.canLista != 0 || l.precioLista != 0;
    v.precioBase = conCantidad ? v.precioVta : l.precioBase;
    v.precioIva = RedondearDosDecimales(l.porcIva / 100 * v.precioBase);
    v.precioIco = RedondearDosDecimales(l.porcIco / 100 * v.precioBase);
    v.precioNeto = RedondearDosDecimales(l.ajusteBase + v.precioBase + v.precioIva + v.precioIco);
    if (conCantidad) {
        v.parCosto = RedondearDosDecimales(l.canLista * v.precioBase);
        v.parCvta = RedondearDosDecimales(l.canLista * v.precioNeto);
    } else {
        // Here the adjustment reaches precioNeto only: a stored base of 500 with 19 percent VAT
        // and an adjustment of 10 gives a net of 605 but a parCvta of 595.
        v.parCosto = RedondearDosDecimales(v.precioBase);
        v.parCvta = RedondearDosDecimales(v.precioBase + v.precioIva + v.precioIco);
    }
    // A list quantity of 2.5 in unit "M" with factor 12 gives 30; without a factor it stays 2.5.
    const QString unidad = l.tipUnd.trimmed();
    if (unidad == u"D")
        v.canMat = l.canLista;
    else if (unidad == u"M")
        v.canMat = RedondearDosDecimales(TLib::Redondear(QStringLiteral("3"), l.canLista * l.factor.value_or(1)));
    else
        v.canMat = l.canMat;
    return v;
}

namespace {

double Monto(const db::Statement& q, int i) {
    return q.isNull(i) ? 0.0 : q.asDouble(i);
}

} // namespace

void TMotorValoresCompra::CalcularTotalesCompra(db::Transaction& transaccion, const QVariant& kardexId,
                                                const QString& codComp, const TTasasCompra& tasas) const {
    RecalcularTotalesCompra(transaccion, kardexId, codComp, tasas, RedondearRetenciones);
}

// A missing document gives true with nothing done, a database error gives false. With `en` the
// caller decides the outcome: after false, lines already rewritten may still be pending in its
// transaction.
bool TMotorValoresCompra::ActualizarValoresCompra(TGlobalC& global, const QVariant& kardexId, bool interactivo,
                                                  db::Transaction* en) const {
    db::Attachment& base = global.Datos().BDActual;
    QString codComp, prefijo, numero;
    try {
        std::optional<db::Transaction> propia;
        db::Transaction& t = en ? *en : propia.emplace(base, global.Transaccion);
        TTasasCompra tasas;
        {
            db::Statement k(base, QStringLiteral("SELECT CODCOMP, CODPREFIJO, NUMERO, RETFTE, RETIVA, RETICA FROM "
                                                 "KARDEX WHERE KARDEXID = ?"));
            k.bind(kardexId);
            k.execute(t);
            if (!k.next())
                return true;
            codComp = k.asString(0).trimmed();
            prefijo = k.asString(1).trimmed();
            numero = k.asString(2).trimmed();
            // Designated initialisers must follow the declaration order of TTasasCompra, so the
            // columns are taken from last to first.
            tasas = {.retIca = Monto(k, 5), .retIva = Monto(k, 4), .retFte = Monto(k, 3)};
        }
        struct TFila {
            QVariant id;
            TLineaGuardada linea;
        };
        // The lines are all read before the first UPDATE, so this query is finished when their
        // rows change and their count is known for the progress display.
        std::vector<TFila> filas;
        {
            // The left join keeps lines whose article is not found. An absent or zero factor
            // becomes nullopt, which counts as 1 instead of wiping out the quantity.
            db::Statement q(base, QStringLiteral("SELECT d.DEKARDEXID, d.PRECIOLISTA, d.DESCUENTO, d.DCTOADIC, "
                                                 "d.DESCUENTO3, d.DESCUENTO4, d.CANLISTA, d.PORCIVA, d.PORCICO, "
                                                 "d.DAJUSTEBASE, d.PRECIOBASE, d.CANMAT, d.TIPUND, m.FACTOR FROM "
                                                 "DEKARDEX d LEFT JOIN MATERIALCOM m ON m.MATID = d.MATID WHERE "
                                                 "d.KARDEXID = ? ORDER BY d.DEKARDEXID"));
            q.bind(kardexId);
            q.execute(t);
            while (q.next())
                filas.push_back(
                    {.id = q.value(0),
                     .linea = {.precioLista = Monto(q, 1),
                               .descuento = Monto(q, 2),
                               .dctoAdic = Monto(q, 3),
                               .descuento3 = Monto(q, 4),
                               .descuento4 = Monto(q, 5),
                               .canLista = Monto(q, 6),
                               .porcIva = Monto(q, 7),
                               .porcIco = Monto(q, 8),
                               .ajusteBase = Monto(q, 9),
                               .precioBase = Monto(q, 10),
                               .canMat = Monto(q, 11),
                               .tipUnd = q.isNull(12) ? QString() : q.asString(12),
                               .factor = q.isNull(13) || q.asDouble(13) == 0 ? std::nullopt
                                                                             : std::optional<double>(q.asDouble(13))}});
        }
        std::optional<interaction::ProgressRun> progreso;
        if (interactivo)
            progreso.emplace(QStringLiteral("Actualizando Valores..."), QStringLiteral("Un momento por favor..."),
                             static_cast<int>(filas.size()) + 12);
        // The empty inputs are written as the 0 they count as, with the computed values.
        db::Statement escribir(base, QStringLiteral("UPDATE DEKARDEX SET PRECIOLISTA = ?, DESCUENTO = ?, CANLISTA = ?, "
                                                    "PORCIVA = ?, DAJUSTEBASE = ?, PRECIOVTA = ?, PRECIOBASE = ?, "
                                                    "PRECIOIVA = ?, PRECIOICO = ?, PRECIONETO = ?, PARCOSTO = ?, "
                                                    "PARCVTA = ?, CANMAT = ? WHERE DEKARDEXID = ?"));
        for (const TFila& f : filas) {
            const TLineaGuardada& l = f.linea;
            const TValoresLinea v = CalcularValoresLinea(l);
            escribir.bind(l.precioLista, l.descuento, l.canLista, l.porcIva, l.ajusteBase, v.precioVta, v.precioBase,
                          v.precioIva, v.precioIco, v.precioNeto, v.parCosto, v.parCvta, v.canMat, f.id);
            escribir.execute(t);
            if (progreso)
                progreso->step();
        }
        CalcularTotalesCompra(t, kardexId, codComp, tasas);
        if (propia)
            propia->commit();
    } catch (const db::Error& e) {
        if (!interactivo)
            global.EscribirAdvertencia(QStringLiteral("Documento No. ") + codComp + prefijo + numero +
                                       QStringLiteral(": Advertencia al calcular valores: ") + e.message());
        return false;
    }
    // Refreshed only after a commit made here, since inside the caller's transaction the changes
    // are not final yet. The locate then puts the list back on this document.
    if (!en && interactivo && codComp == u"FC" && m_compras && m_compras->isActive()) {
        m_compras->refresh();
        m_compras->locate(QStringLiteral("KARDEXID"), {kardexId});
    }
    return true;
}
