/*
 * Computes the money side of purchases and purchase orders, from a single line up to the stored
 * header. A line's prices, taxes and amounts are derived first; the header's totals are then
 * summed from the stored lines, reduced by withholdings and concepts, and written back while the
 * document is not posted. Separate functions recompute a header being edited, derive its display
 * amounts and record a correction of base and VAT. Orders follow their own branches throughout:
 * they have no consumption tax, extra discounts or concepts.
 */
#include "purchases/U_TotalesCompra.h"

#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

namespace {

// Three decimals are used for converted quantities, where cents would lose too much; the rounding
// routine takes the number of decimals as text.
double R3(double valor) {
    return TLib::Redondear(QStringLiteral("3"), valor);
}

// A field's value with an empty one read as 0.
double Valor(const data::ClientDataSet& ds, QStringView campo) {
    return ds.value(campo).toDouble();
}

// An empty amount of the record made 0; its value.
double Cero(data::ClientDataSet& ds, QStringView campo) {
    if (ds.value(campo).isNull())
        ds.setValue(campo, 0.0);
    return Valor(ds, campo);
}

} // namespace

bool EsPedidoCompra(const QString& codComp) {
    // Blanks and case are ignored, so "pc " is an order too.
    return codComp.trimmed().compare(u"PC", Qt::CaseInsensitive) == 0;
}

QString DecimalesRetencion(bool redondearUnidad) {
    return redondearUnidad ? QStringLiteral("0") : QStringLiteral("2");
}

// Works in the record itself, each step using the previous one. In a purchase with list price
// 1,000, discount 10, quantity 2, VAT 19 and no other tax or discount, the price is 900, the VAT
// 171 and the net 1,071; the line then costs 1,800 and amounts to 2,142.
void CalcularLineaCompra(data::ClientDataSet& l, const QString& codComp, std::optional<double> factor) {
    const bool pedido = EsPedidoCompra(codComp);
    const double lista = Cero(l, u"PRECIOLISTA");
    const double dcto = Cero(l, u"DESCUENTO");
    const double cantidad = Cero(l, u"CANLISTA");
    double venta = RedondearDosDecimales(lista * (1 - dcto / 100));
    if (!pedido) {
        // The further discounts apply one after another to the reduced price, not as a sum: 1,000
        // less 10% and then 5% gives 855, not 850.
        for (QStringView campo : {u"DCTOADIC", u"DESCUENTO3", u"DESCUENTO4"})
            venta = venta * (1 - Cero(l, campo) / 100);
    }
    l.setValue(u"PRECIOVTA", venta);
    // With neither price nor quantity, the computed price would be 0 and would erase the typed
    // base, so PRECIOBASE is kept and the taxes are taken from it.
    const bool soloValor = !pedido && lista == 0 && cantidad == 0;
    if (!soloValor)
        l.setValue(u"PRECIOBASE", venta);
    const double base = Valor(l, u"PRECIOBASE");
    const double iva = RedondearDosDecimales(Valor(l, u"PORCIVA") / 100 * base);
    l.setValue(u"PRECIOIVA", iva);
    double neto = 0;
    if (pedido) {
        neto = RedondearDosDecimales(base + iva);
    } else {
        const double ico = RedondearDosDecimales(Valor(l, u"PORCICO") / 100 * base);
        l.setValue(u"PRECIOICO", ico);
        neto = RedondearDosDecimales(base + iva + ico);
    }
    l.setValue(u"PRECIONETO", neto);
    if (pedido) {
        // An order's cost includes VAT, as it multiplies the net price; a purchase's cost below
        // uses the base before taxes.
        const double costo = RedondearDosDecimales(cantidad * neto);
        l.setValue(u"PARCOSTO", costo);
        l.setValue(u"PARCVTA", RedondearDosDecimales(costo));
    } else if (soloValor) {
        // Multiplying by the quantity of 0 would lose the value, so the unit amounts serve as the
        // line's amounts.
        l.setValue(u"PARCOSTO", base);
        l.setValue(u"PARCVTA", neto);
    } else {
        l.setValue(u"PARCOSTO", RedondearDosDecimales(cantidad * base));
        l.setValue(u"PARCVTA", RedondearDosDecimales(cantidad * neto));
    }
    // Unit type "D" takes the quantity as it is. Otherwise it is converted: 2.5 at a factor of 12
    // gives 30. With no factor, or one of 0, CANMAT keeps its value.
    if (l.value(u"TIPUND").toString().trimmed() == u"D")
        l.setValue(u"CANMAT", cantidad);
    else if (factor && *factor != 0)
        l.setValue(u"CANMAT", R3(*factor * cantidad));
}

double ConceptosCompra(db::Attachment& base, const QVariant& kardexId) {
    // An unsaved document has no concepts yet. For a saved one without any, SUM gives null, which
    // is read as 0.
    if (kardexId.isNull())
        return 0;
    return base.scalar(QStringLiteral("SELECT SUM(VALORDTO) FROM DEKARDEXDTO WHERE KARDEXID = ?"), {kardexId.toInt()})
        .toDouble();
}

// Recomputes the header being edited, without touching the database. With base 1,000,000, VAT
// 190,000, no adjustments or concepts and rates of 2.5%, 15% and 9.66 per thousand, the
// withholdings are 25,000, 28,500 and 9,660, and the total is 1,126,840.
void CalcularRetencionesCompra(data::ClientDataSet& c, double conceptos, bool redondearUnidad) {
    const bool pedido = EsPedidoCompra(c.value(u"CODCOMP").toString());
    const QString d = DecimalesRetencion(redondearUnidad);
    const double base = Valor(c, u"VRBASE");
    const double ivaRetenido = pedido ? Valor(c, u"VRIVA") : Valor(c, u"VRIVA") + Valor(c, u"AJUSTEIVA");
    const double rfte = TLib::Redondear(d, Valor(c, u"RETFTE") / 100 * base);
    const double riva = TLib::Redondear(d, ivaRetenido * Valor(c, u"RETIVA") / 100);
    // The ICA rate is per thousand, hence the division by 1000 where the other two use 100.
    const double rica = TLib::Redondear(d, Valor(c, u"RETICA") / 1000 * base);
    c.setValue(u"VRRFTE", rfte);
    c.setValue(u"VRRIVA", riva);
    c.setValue(u"VRRICA", rica);
    // An order carries no consumption tax: its header has no such column.
    const double consumo = pedido ? 0 : Valor(c, u"VRICONSUMO");
    const double vrTotal = base + Valor(c, u"VRIVA") + consumo + Valor(c, u"AJUSTEIVA") + Valor(c, u"AJUSTEBASE");
    c.setValue(u"TOTAL", vrTotal - (rfte + rica + riva) - (pedido ? 0 : conceptos));
    c.setValue(u"AJUSTENETO", 0.0);
    if (pedido)
        c.setValue(u"AJUSTEIVA", 0.0);
}

// Pure calculation on figures already read. In the simplified regime the net adjustment takes the
// VAT back out: base 100,000 and VAT 19,000, without withholdings or concepts, give a total of
// 119,000, an adjustment of -19,000 and 100,000 to pay.
TTotalesCompra CalcularTotalesCompra(const TLecturaTotales& l, const TTasasCompra& tasas, bool pedido,
                                     bool redondearUnidad) {
    const QString d = DecimalesRetencion(redondearUnidad);
    TTotalesCompra t;
    t.base = RedondearDosDecimales(l.base);
    t.ico = RedondearDosDecimales(l.ico);
    t.iva = RedondearDosDecimales(l.iva);
    const double bruto = t.base + t.iva + t.ico;
    t.rfte = TLib::Redondear(d, tasas.retFte / 100 * t.base);
    t.riva = TLib::Redondear(d, t.iva * tasas.retIva / 100);
    t.rica = TLib::Redondear(d, tasas.retIca / 1000 * t.base);
    // Kept apart from the total because the cash and credit amounts below start from the net
    // before concepts.
    const double neto = RedondearDosDecimales(bruto - (t.rfte + t.riva + t.rica));
    const double conceptos = pedido ? 0 : l.conceptos;
    t.total = RedondearDosDecimales(neto - conceptos);
    // The simplified regime's adjustment from the values just computed.
    if (!pedido && l.simplificado)
        t.ajusteNeto = RedondearDosDecimales(t.base - t.rfte - t.rica - t.total);
    // "CO" puts the whole net in cash and "CR" all of it on credit; any other form takes the split
    // from the document's own payment lines.
    const QString forma = l.formaPago.trimmed();
    if (forma == u"CO") {
        t.contado = RedondearDosDecimales(neto + t.ajusteNeto);
    } else if (forma == u"CR") {
        t.credito = RedondearDosDecimales(neto + t.ajusteNeto);
    } else {
        t.contado = RedondearDosDecimales(l.pagosContado);
        t.credito = RedondearDosDecimales(l.pagosCredito);
    }
    return t;
}

// Reads within the caller's transaction, so line changes it has not yet committed are counted.
TLecturaTotales LeerTotalesCompra(db::Transaction& tr, const QVariant& kardexId, bool pedido) {
    db::Attachment& base = tr.attachment();
    const int id = kardexId.toInt();
    TLecturaTotales l;
    {
        // The header with its payment forms by kind and its concepts whose concept exists.
        db::Statement q(
            base, QStringLiteral("SELECT k.FECASENTAD, k.FORMAPAGO, k.CODCOMP, t.REGSIMPLIF, "
                                 "(SELECT SUM(CASE WHEN f.TIPO = '2' THEN df.VALOR END) FROM DEKARDEXFP df JOIN "
                                 "FORMAPAGO f ON f.FORMAPAGOID = df.FORMAPAGOID WHERE df.KARDEXID = k.KARDEXID), "
                                 "(SELECT SUM(CASE WHEN f.TIPO <> '2' THEN df.VALOR END) FROM DEKARDEXFP df JOIN "
                                 "FORMAPAGO f ON f.FORMAPAGOID = df.FORMAPAGOID WHERE df.KARDEXID = k.KARDEXID), "
                                 "(SELECT SUM(d.VALORDTO) FROM DEKARDEXDTO d JOIN CONCEPTO c ON c.CONCID = d.CONCID "
                                 "WHERE d.KARDEXID = k.KARDEXID) "
                                 "FROM KARDEX k LEFT JOIN TERCEROS t ON t.TERID = k.CLIENTE WHERE k.KARDEXID = ?"));
        q.bind(id);
        q.execute(tr);
        // A header that does not exist is reported as posted, which makes the caller stop without
        // writing.
        if (!q.next()) {
            l.asentada = true;
            return l;
        }
        l.asentada = !q.isNull(0);
        l.formaPago = q.asString(1);
        // The regime counts just for documents of code FC. The outer join keeps a header without a
        // third party, which is then not simplified.
        l.simplificado = q.asString(2).trimmed() == u"FC" && q.asString(3).trimmed() == u"S";
        // Payment type '2' is the credit sum and the other types the cash sum, in the order of the
        // SELECT.
        l.pagosCredito = q.asDouble(4);
        l.pagosContado = q.asDouble(5);
        l.conceptos = pedido ? 0 : q.asDouble(6);
    }
    // A posted document's totals are not recalculated, so its lines need not be summed.
    if (l.asentada)
        return l;
    // A value-only line (no quantity, no list price) counts its unit amounts once.
    db::Statement q(base,
                    QStringLiteral("SELECT SUM(BASE * M), SUM(IVA * M), SUM(ICO * M) FROM (SELECT PRECIOBASE + "
                                   "COALESCE(DAJUSTEBASE, 0) BASE, PRECIOIVA IVA, PRECIOICO ICO, IIF(CANLISTA = 0 "
                                   "AND PRECIOLISTA = 0, 1, CANLISTA) M FROM DEKARDEX WHERE KARDEXID = ?)"));
    // For example, a value-only line with base 50,000 adds 50,000, and a line of 3 units at 10,000
    // adds 30,000. A null quantity makes the product null and SUM skips it, which is why
    // CalcularLineaCompra stores 0 in empty quantities.
    q.bind(id);
    q.execute(tr);
    if (q.next()) {
        l.base = q.asDouble(0);
        l.iva = q.asDouble(1);
        l.ico = q.asDouble(2);
    }
    return l;
}

// For callers without a transaction: it opens one and commits only when the totals were written.
bool RecalcularTotalesCompra(db::Attachment& base, const QVariant& kardexId, const QString& codComp,
                             const TTasasCompra& tasas, bool redondearUnidad) {
    db::Transaction tr(base);
    const bool hecho = RecalcularTotalesCompra(tr, kardexId, codComp, tasas, redondearUnidad);
    if (hecho)
        tr.commit();
    return hecho;
}

// Leaves the commit to the caller, so the totals can be stored together with the line changes that
// caused them.
bool RecalcularTotalesCompra(db::Transaction& tr, const QVariant& kardexId, const QString& codComp,
                             const TTasasCompra& tasas, bool redondearUnidad) {
    const bool pedido = EsPedidoCompra(codComp);
    db::Attachment& base = tr.attachment();
    const TLecturaTotales lectura = LeerTotalesCompra(tr, kardexId, pedido);
    if (lectura.asentada)
        return false;
    const TTotalesCompra t = CalcularTotalesCompra(lectura, tasas, pedido, redondearUnidad);
    // The totals come afresh from the lines, so earlier base and VAT adjustments are set to 0
    // rather than added again. The posted test is repeated in the WHERE so that the write itself
    // cannot alter a posted header.
    db::Statement q(base, QStringLiteral("UPDATE KARDEX SET VRBASE = ?, VRIVA = ?, VRICONSUMO = ?, VRRFTE = ?, "
                                         "VRRIVA = ?, VRRICA = ?, TOTAL = ?, AJUSTEIVA = 0, AJUSTENETO = ?, "
                                         "FPCONTADO = ?, FPCREDITO = ?, AJUSTEBASE = 0 WHERE KARDEXID = ? AND "
                                         "FECASENTAD IS NULL"));
    // The values must follow the order of the placeholders, with the id last.
    q.bind(t.base, t.iva, t.ico, t.rfte, t.riva, t.rica, t.total, t.ajusteNeto, t.contado, t.credito, kardexId.toInt());
    q.execute(tr);
    return true;
}

// Derives the amounts shown for a header from its stored values. Withholdings are recalculated on
// the adjusted base and VAT, and count only once the header has an id.
TCamposCompra CalcularCamposCompra(const TValoresCabecera& v, bool redondearUnidad) {
    const QString d = DecimalesRetencion(redondearUnidad);
    TCamposCompra c;
    c.vrTotal = v.vrBase + v.vrIva + v.vrIco + v.ajusteIva + v.ajusteBase;
    double retenciones = 0;
    double pagables = 0;
    if (v.tieneId) {
        c.calRfte = TLib::Redondear(d, (v.vrBase + v.ajusteBase) * v.retFte / 100);
        c.calRiva = TLib::Redondear(d, (v.vrIva + v.ajusteIva) * v.retIva / 100);
        c.calRica = TLib::Redondear(d, (v.vrBase + v.ajusteBase) * v.retIca / 1000);
        // Summed before the concepts of each kind are added to the three amounts below; vrDctos
        // adds dtoTodos separately, and the later order would count them twice.
        retenciones = c.calRfte + c.calRiva + c.calRica;
        pagables = v.dtoTodos - (v.simplificado ? v.dtoI : 0);
        c.calRfte += v.dtoR;
        c.calRica += v.dtoC;
        c.calRiva += v.dtoI;
    }
    c.vrDctos = v.tieneId ? retenciones + v.dtoTodos : 0;
    c.netoIva = RedondearDosDecimales(v.vrIva + v.ajusteIva);
    // The simplified net starts from the base and leaves VAT out: base 100,000, stored income
    // withholding 2,500 and payable concepts 1,000 give 96,500. Other documents use the stored
    // total with its adjustment.
    c.neto = v.simplificado ? v.vrBase - (pagables + v.vrRica + v.vrRfte) + v.ajusteBase : v.total + v.ajusteNeto;
    c.netoBase = v.vrBase + v.ajusteBase;
    return c;
}

TBaseCompra LeerBaseCompra(db::Attachment& base, const QVariant& kardexId) {
    TBaseCompra b;
    db::Statement q(base, QStringLiteral("SELECT CODPREFIJO, NUMERO, VRBASE, AJUSTEBASE, VRIVA, AJUSTEIVA, RETFTE, "
                                         "RETIVA, RETICA, VRRFTE, VRRIVA, VRRICA FROM KARDEX WHERE KARDEXID = ?"));
    q.bind(kardexId.toInt());
    q.execute();
    // When the document is not found, the result keeps its initial values and no id is set.
    if (!q.next())
        return b;
    b.kardexId = kardexId;
    b.prefijo = q.asString(0);
    b.numero = q.asString(1);
    // Base and VAT include earlier adjustments, so a later confirmation is compared with the
    // amounts now in force.
    b.base = q.asDouble(2) + q.asDouble(3);
    b.iva = q.asDouble(4) + q.asDouble(5);
    // Rates are turned into fractions here, 2.5 into 0.025 and 9.66 per thousand into 0.00966, so
    // ConfirmarBaseCompra just multiplies.
    b.retFte = q.asDouble(6) / 100;
    b.retIva = q.asDouble(7) / 100;
    b.retIca = q.asDouble(8) / 1000;
    b.vrRfte = q.asDouble(9);
    b.vrRiva = q.asDouble(10);
    b.vrRica = q.asDouble(11);
    return b;
}

// Stores the differences between the confirmed amounts and those in l, and returns a text
// describing the change, empty when nothing differs. Raising the base from 1,000,000 to 1,010,000
// at 2.5%, with no other rates, gives a base difference of 10,000, a withholding of 25,250 instead
// of 25,000 and a net difference of 9,750.
QString ConfirmarBaseCompra(db::Attachment& base, const TBaseCompra& l, double nuevaBase, double nuevoIva,
                            bool redondearUnidad) {
    const QString d = DecimalesRetencion(redondearUnidad);
    const double rfte = TLib::Redondear(d, nuevaBase * l.retFte);
    const double riva = TLib::Redondear(d, nuevoIva * l.retIva);
    const double rica = TLib::Redondear(d, nuevaBase * l.retIca);
    // The differences as the stored amounts are written: to the cent.
    const double difBase = RedondearDosDecimales(nuevaBase - l.base);
    const double difIva = RedondearDosDecimales(nuevoIva - l.iva);
    // A larger withholding lowers what is paid, so each one enters as old minus new.
    const double difNeto =
        RedondearDosDecimales(difBase + difIva + (l.vrRfte - rfte) + (l.vrRiva - riva) + (l.vrRica - rica));
    QStringList asignaciones;
    QVariantList valores;
    // Income and ICA withholdings depend on the base and are rewritten with it; the VAT
    // withholding goes with the VAT. The adjustment is added to the stored one, so repeated
    // confirmations accumulate.
    if (difBase != 0) {
        asignaciones << QStringLiteral("AJUSTEBASE = COALESCE(AJUSTEBASE, 0) + ?") << QStringLiteral("VRRFTE = ?")
                     << QStringLiteral("VRRICA = ?");
        valores << difBase << rfte << rica;
    }
    if (difIva != 0) {
        asignaciones << QStringLiteral("AJUSTEIVA = COALESCE(AJUSTEIVA, 0) + ?") << QStringLiteral("VRRIVA = ?");
        valores << difIva << riva;
    }
    if (difNeto != 0) {
        asignaciones << QStringLiteral("AJUSTENETO = COALESCE(AJUSTENETO, 0) + ?");
        valores << difNeto;
    }
    if (asignaciones.isEmpty())
        return {};
    db::Transaction tr(base);
    db::Statement u(base, QStringLiteral("UPDATE KARDEX SET ") + asignaciones.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE KARDEXID = ?"));
    // Values were appended in step with their assignments, so adding the id last matches each one
    // to its placeholder.
    valores << l.kardexId.toInt();
    for (int i = 0; i < valores.size(); ++i)
        u.set(i, valores.at(i));
    u.execute(tr);
    tr.commit();
    // Read again after the commit, so the text quotes the new amounts as stored instead of the
    // ones typed.
    const TBaseCompra ahora = LeerBaseCompra(base, l.kardexId);
    const QString formato = QStringLiteral("###,###,###,##0.00");
    QString texto =
        QStringLiteral("Compra No. ") + l.prefijo + l.numero + QStringLiteral(" al Confirmar Base e IVA: Cambió");
    if (difBase != 0)
        texto += QStringLiteral(" Base de ") + TLib::FormatoNumero(formato, l.base) + QStringLiteral(" a ") +
                 TLib::FormatoNumero(formato, ahora.base);
    if (difIva != 0)
        texto += QStringLiteral(" IVA de ") + TLib::FormatoNumero(formato, l.iva) + QStringLiteral(" a ") +
                 TLib::FormatoNumero(formato, ahora.iva);
    return texto;
}
