/*
 * Turns one stored purchase into the debit and credit lines of its accounting voucher.
 * LeerCompraComprobante first loads the header, article lines, area of each asset unit, concepts
 * and payments inside the caller's transaction; LineasComprobanteCompra then works on that data
 * alone, without the database. TArmadoCompra runs the steps in a fixed order over one shared list
 * of lines, which sets the order of the voucher. Most steps sum the articles by a sorted key,
 * round each sum to cents and let Cuadrar overwrite the last row of the step so that the rows add
 * up to the header's figure. Sort order therefore matters: it decides which row takes the rounding
 * difference.
 */
#include "purchases/U_ComprobanteCompra.h"
#include "posting/U_PasosValor.h"

#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// A null column becomes a null QVariant, which later steps test with isNull(): a null concept, for
// instance, makes PagoUnico use the supplier's account.
QVariant Valor(const db::Statement& q, int i) {
    return q.isNull(i) ? QVariant() : q.value(i);
}

// An area id as the sort keys and the rows keep it; empty for none.
QString Area(const QString& area) {
    // Without the trim, a padded and an unpadded copy of one id would be different keys and split
    // an area into two rows.
    return area.trimmed();
}

// Ids sort as numbers, so rows come in the order the database gives their ids.
bool IdMenor(const QString& a, const QString& b) {
    // The shorter text sorts first, then equal lengths compare as text: "9" (length 1) comes
    // before "10" (length 2), where a plain text comparison would put "10" first. This matches
    // numeric order only for ids without sign or leading zeros. An empty id sorts before all
    // others.
    return std::make_pair(a.size(), a) < std::make_pair(b.size(), b);
}

// The values of one purchase line, or of one of its asset units (its unit values divided by the
// article's factor when the line is in the larger unit).
struct TMontos {
    // The zeros matter: TSumas adds straight into an entry the map has just created.
    double base = 0, iva = 0, ico = 0, neto = 0;
};

// The net comes from parcVta, which is already the amount of the whole line and so is not
// multiplied by the quantity.
TMontos DeLinea(const TArticuloCompra& a) {
    // A line of value only counts as quantity 1, so its price is its amount. Otherwise a base
    // price of 100 with canLista 3 gives a base of 300.
    const double q = a.SoloValor() ? 1 : a.canLista;
    return {a.precioBase * q, a.precioIva * q, a.precioIco * q, a.parcVta};
}

// Callers add this once per entry of areasUnidades, so the line's amount is rebuilt from its
// number of units: with a price of 1200 and a divisor of 12, each unit carries 100 and twelve
// units add up to 1200. Here the net is precioNeto, not parcVta as in DeLinea.
TMontos DeUnidad(const TArticuloCompra& a) {
    const double d = a.Divisor();
    return {a.precioBase / d, a.precioIva / d, a.precioIco / d, a.precioNeto / d};
}

// Sums by key, in key order.
template <class TClave> struct TSumas {
    std::map<TClave, TMontos> filas;
    void Sumar(const TClave& clave, const TMontos& m) {
        // The first use of a key creates its entry with zero amounts; later uses add to it.
        TMontos& f = filas[clave];
        f.base += m.base;
        f.iva += m.iva;
        f.ico += m.ico;
        f.neto += m.neto;
    }
};

// Ids compared as numbers inside tuple keys.
struct TId {
    QString id;
    bool operator<(const TId& o) const { return IdMenor(id, o.id); }
};

// The sums of the lines by group account and code (and, with multi-level areas, by the area of the
// asset units), first over the lines with a quantity or a price, then over the lines of value only.
using TClaveInventario = std::tuple<QString, TId, TId>; // group code, CTA_INV, area

// Returns unrounded sums; Inventario rounds them and squares the last one. The two passes are
// appended one after the other and not merged, so the same group, account and area can appear
// twice: once for priced lines and once for lines of value only.
std::vector<std::pair<TClaveInventario, TMontos>> FilasInventario(const TCompraComprobante& c, bool multinivel) {
    std::vector<std::pair<TClaveInventario, TMontos>> filas;
    for (const bool soloValor : {false, true}) {
        // A new map for each pass keeps the two kinds of line apart.
        TSumas<TClaveInventario> s;
        for (const TArticuloCompra& a : c.articulos) {
            if (a.SoloValor() != soloValor)
                continue;
            if (!multinivel) {
                s.Sumar({a.grupo, {a.ctaInv}, {}}, DeLinea(a));
                continue;
            }
            // With multi-level areas a line counts through its asset units only. A line without
            // units adds nothing here, and whatever the rows lack of the header's total ends up in
            // the last row.
            for (const QString& area : a.areasUnidades)
                s.Sumar({a.grupo, {a.ctaInv}, {Area(area)}}, DeUnidad(a));
        }
        filas.insert(filas.end(), s.filas.begin(), s.filas.end());
    }
    return filas;
}

// The values of rows rounded to cents, the last one taking what makes them add up to `total`.
void Cuadrar(std::vector<TLineaCompra>& lineas, std::size_t desde, double total) {
    // `desde` is the size of the list before the step began, so rows of earlier steps are never
    // touched. A step that added no rows books nothing, even if `total` is not zero, and back() is
    // not called on an empty list.
    if (lineas.size() <= desde)
        return;
    double suma = 0;
    for (std::size_t i = desde; i + 1 < lineas.size(); ++i)
        suma += lineas[i].valor;
    // The last value is replaced, not corrected: for a total of 100 and rows of 33.33, 33.33 and
    // 33.33, the first two sum to 66.66 and the last becomes 33.34. With a single row the sum is 0
    // and the row takes the whole total.
    lineas.back().valor = RedondearDosDecimales(total - suma);
}

} // namespace

// The joins are LEFT so that a purchase without bank, concept or ICA type still returns its
// header, with those accounts missing. When no purchase has this id the result is a default
// header, which the caller must recognise by itself.
TCabeceraCompra LeerCabeceraCompra(db::Attachment& empresa, db::Transaction* tr, const QVariant& kardexId) {
    db::Statement q(
        empresa,
        QStringLiteral(
            "SELECT k.KARDEXID, k.CODPREFIJO, k.NUMERO, k.OBSERV, k.NROFACPROV, k.FORMAPAGO, k.TIPODOC, k.DOCUMENTO, "
            "k.PERIODO, k.NROCONTROL, k.NROCOMVEN, k.FECHA, k.FECEMI, k.CLIENTE, k.BCOID, k.CENID, k.AREADID, k.SUCID, "
            "k.CONCEPTO, k.TIPOICA2ID, k.RETFTE, k.RETIVA, k.RETICA, k.TOTAL, k.VRBASE, k.VRIVA, k.VRICONSUMO, "
            "k.VRRFTE, k.VRRIVA, k.VRRICA, k.AJUSTEBASE, k.AJUSTEIVA, k.AJUSTENETO, t.NOMBRE, t.REGSIMPLIF, t.CTAPRO, "
            "t.CTARETPRO, b.PUCID, c.CTAVAL, i.PUCID FROM KARDEX k LEFT JOIN TERCEROS t ON t.TERID = k.CLIENTE LEFT "
            "JOIN BANCO b ON b.BCOID = k.BCOID LEFT JOIN CONCEPTO c ON c.CONCID = k.CONCEPTO LEFT JOIN TIPOICA2 i ON "
            "i.TIPOICA2ID = k.TIPOICA2ID WHERE k.KARDEXID = ?"));
    q.bind(kardexId);
    // Inside a transaction the header must be read through it, so that changes made there and not
    // yet committed are seen. A null pointer leaves the choice to the statement's own execute().
    if (tr)
        q.execute(*tr);
    else
        q.execute();
    TCabeceraCompra c;
    if (!q.next())
        return c;
    // `i` walks the columns in the order of the SELECT, and the lists of fields below follow that
    // same order. Inserting, removing or moving a column means changing both places, or every
    // later field takes its neighbour's value.
    int i = 0;
    c.kardexId = Valor(q, i++);
    for (QString* t : {&c.prefijo, &c.numero, &c.observ, &c.nroFacProv, &c.formaPago, &c.tipoDoc, &c.documento,
                       &c.periodo, &c.nroControl, &c.nroComVen})
        *t = TextoColumna(q, i++);
    // The notes are read a second time with asString, replacing what TextoColumna returned. The 3
    // is the fixed position of OBSERV in the SELECT and must move with it.
    c.observ = q.isNull(3) ? QString() : q.asString(3);
    // A null date stays an invalid QDateTime.
    c.fecha = q.isNull(i) ? QDateTime() : q.asDateTime(i);
    ++i;
    c.fecEmi = q.isNull(i) ? QDateTime() : q.asDateTime(i);
    ++i;
    for (QVariant* v : {&c.cliente, &c.bcoId, &c.cenId, &c.areadId, &c.sucId, &c.concepto, &c.tipoIca2Id})
        *v = Valor(q, i++);
    for (double* d : {&c.retFte, &c.retIva, &c.retIca, &c.total, &c.vrBase, &c.vrIva, &c.vrIco, &c.vrRfte, &c.vrRiva,
                      &c.vrRica, &c.ajusteBase, &c.ajusteIva, &c.ajusteNeto})
        *d = ImporteColumna(q, i++);
    c.nombre = TextoColumna(q, i++);
    // Only the text "S" selects the simplified regime; with any other value the supplier follows
    // the common VAT withholding.
    c.simplificado = TextoColumna(q, i++) == u"S";
    for (QString* t : {&c.ctaPro, &c.ctaRetPro, &c.cuentaBanco, &c.cuentaConcepto, &c.cuentaIca})
        *t = TextoColumna(q, i++);
    q.close();
    return c;
}

TCompraComprobante LeerCompraComprobante(db::Transaction& tr, const QVariant& kardexId) {
    db::Attachment& empresa = tr.attachment();
    TCompraComprobante c;
    c.cabecera = LeerCabeceraCompra(empresa, &tr, kardexId);
    // Maps the id of a line to its position in c.articulos. A position stays valid when push_back
    // moves the vector's storage, which a pointer would not.
    std::map<QString, std::size_t> porLinea;
    {
        // The article is an inner join, so a line without one is not loaded, while a missing group
        // or VAT type only leaves its fields without a value. The ORDER BY matters to
        // ReteIvaSimplificado, which takes the rate of the first line that qualifies.
        db::Statement q(
            empresa, QStringLiteral("SELECT d.DEKARDEXID, d.PRECIOBASE, d.PRECIOIVA, d.PRECIOICO, d.PRECIONETO, "
                                    "d.PARCVTA, d.CANLISTA, d.PRECIOLISTA, d.PORCIVA, d.TIPUND, m.FACTOR, g.CTA_INV, "
                                    "g.CODIGO, m.TIPOIVAID, v.PUCIDIVADES FROM DEKARDEX d JOIN MATERIALCOM m ON "
                                    "m.MATID = d.MATID LEFT JOIN GCMAT g ON g.GCMATID = m.GCMATID LEFT JOIN TIPOIVA "
                                    "v ON v.TIPOIVAID = m.TIPOIVAID WHERE d.KARDEXID = ? ORDER BY d.DEKARDEXID"));
        q.bind(kardexId);
        q.execute(tr);
        while (q.next()) {
            TArticuloCompra a;
            // Starts at 1 because column 0 is the line's id, read below as the key of porLinea.
            int i = 1;
            for (double* d : {&a.precioBase, &a.precioIva, &a.precioIco, &a.precioNeto, &a.parcVta, &a.canLista,
                              &a.precioLista, &a.porcIva})
                *d = ImporteColumna(q, i++);
            a.mayor = TextoColumna(q, i++) == u"M";
            a.factor = ImporteColumna(q, i++);
            a.ctaInv = TextoColumna(q, i++);
            a.grupo = TextoColumna(q, i++);
            a.tipoIva = TextoColumna(q, i++);
            a.ivaDes = TextoColumna(q, i++);
            // Must come before push_back: the current size is the position the new line is about
            // to take.
            porLinea[q.asString(0)] = c.articulos.size();
            c.articulos.push_back(std::move(a));
        }
    }
    {
        // One row per asset unit, repeats included: three units in the same area give three equal
        // entries, and the sums by unit need all three.
        db::Statement q(empresa, QStringLiteral("SELECT a.DEKARDEXID, a.AREADID FROM DEKARDEXACT a JOIN DEKARDEX d ON "
                                                "d.DEKARDEXID = a.DEKARDEXID WHERE d.KARDEXID = ? ORDER BY "
                                                "a.DEKARDEXACTID"));
        q.bind(kardexId);
        q.execute(tr);
        while (q.next()) {
            // find() is used because operator[] would create a missing key with position 0 and
            // give the unit to the first line.
            const auto l = porLinea.find(q.asString(0));
            if (l != porLinea.end())
                c.articulos[l->second].areasUnidades.push_back(TextoColumna(q, 1));
        }
    }
    {
        db::Statement q(empresa,
                        QStringLiteral("SELECT x.VALORDTO, x.BASERETD, x.PORCRETD, x.PORIVAD, c.CTAVAL, "
                                       "c.RETTIPO, c.CTAIVARSIMP FROM DEKARDEXDTO x JOIN CONCEPTO c ON c.CONCID "
                                       "= x.CONCID WHERE x.KARDEXID = ? ORDER BY x.DEKARDEXDTOID"));
        q.bind(kardexId);
        q.execute(tr);
        while (q.next())
            c.conceptos.push_back({.valor = ImporteColumna(q, 0),
                                   .base = ImporteColumna(q, 1),
                                   .porcRet = ImporteColumna(q, 2),
                                   .porIva = ImporteColumna(q, 3),
                                   .ctaVal = TextoColumna(q, 4),
                                   .retTipo = TextoColumna(q, 5),
                                   .ctaIvaRSimp = TextoColumna(q, 6)});
    }
    {
        // Two third parties are read: column 1 is that of the payment row, used for bank payments,
        // and column 5 that of the form of payment, used for credit. conBanco tests the form's
        // bank id, not the account, so a bank without an account still produces a line.
        db::Statement q(empresa, QStringLiteral("SELECT p.VALOR, p.TERID, f.TIPO, f.BCOID, b.PUCID, f.TERID FROM "
                                                "DEKARDEXFP p JOIN FORMAPAGO f ON f.FORMAPAGOID = p.FORMAPAGOID LEFT "
                                                "JOIN BANCO b ON b.BCOID = f.BCOID WHERE p.KARDEXID = ? ORDER BY "
                                                "p.DEKARDEXFPID"));
        q.bind(kardexId);
        q.execute(tr);
        while (q.next())
            c.pagos.push_back({.valor = ImporteColumna(q, 0),
                               .terId = Valor(q, 1),
                               .tipo = TextoColumna(q, 2),
                               .conBanco = !q.isNull(3),
                               .cuentaBanco = TextoColumna(q, 4),
                               .terIdForma = Valor(q, 5)});
    }
    return c;
}

namespace {

// The voucher of one purchase, built step by step: each step adds its lines, the rows of a step
// adding up to the header's figure.
class TArmadoCompra {
public:
    // Keeps references to the purchase and the options, so both must outlive this object.
    TArmadoCompra(const TCompraComprobante& compra, const TOpcionesComprobanteCompra& o)
        : m_compra(compra), m_o(o), m_k(compra.cabecera), m_documento(m_k.NumeroDocumento()) {}

    // Call it once per object: the list is moved out at the end.
    std::vector<TLineaCompra> Lineas() {
        Inventario();
        // When VAT is not booked apart, Inventario has already included it in its debits, so this
        // step must be skipped or the VAT would be debited twice.
        if (m_o.ivaAparte)
            IvaDescontable();
        if (m_k.simplificado)
            ReteIvaSimplificado();
        else if (m_k.retIva > 0)
            ReteIvaComun();
        // Any form other than "MU" is paid in one go; only "MU" reads the rows in m_compra.pagos.
        if (m_k.formaPago != u"MU")
            PagoUnico();
        else
            PagoVarios();
        // The divisor gives the unit of the rate: income tax is a percentage, so a base of 1000 at
        // 2.5 gives 25.00. The supplier's own withholding account goes before the general one.
        Retencion(m_k.vrRfte, m_k.retFte, 100, m_k.ctaRetPro.isEmpty() ? m_o.cuentaRetProveedor : m_k.ctaRetPro,
                  QStringLiteral("en configuracion generales"), QVariant());
        // The ICA rate is per thousand: a base of 1000 at 9 gives 9.00. Its account comes only
        // from the header's ICA type, with no general account to fall back on.
        Retencion(m_k.vrRica, m_k.retIca, 1000, m_k.cuentaIca, QStringLiteral("en el banco"), m_k.tipoIca2Id);
        Conceptos();
        return std::move(m_lineas);
    }

private:
    const TCompraComprobante& m_compra;
    const TOpcionesComprobanteCompra& m_o;
    const TCabeceraCompra& m_k;
    // Must stay declared after m_k, since members are initialised in declaration order and this
    // one is computed from m_k.
    const QString m_documento;
    std::vector<TLineaCompra> m_lineas;

    void Agregar(TLineaCompra l) {
        // Lines that don't set documentoPropio refer to the purchase itself, as "FC" and its
        // number. The payment steps set it to keep the document they chose.
        if (!l.documentoPropio) {
            l.tipDocum = QStringLiteral("FC");
            l.nroDocum = m_documento;
        }
        m_lineas.push_back(std::move(l));
    }

    // The supplier's own account, or the general one when it has none.
    QString CuentaProveedor() const { return m_k.ctaPro.isEmpty() ? m_o.cuentaProveedor : m_k.ctaPro; }

    // Inventory: one debit per group (and area), adding up to the purchase's figures.
    void Inventario() {
        const std::size_t desde = m_lineas.size();
        for (const auto& [clave, m] : FilasInventario(m_compra, m_o.multinivel)) {
            const auto& [grupo, cuenta, area] = clave;
            // For a base of 100, consumption tax of 8 and VAT of 19, the debit is 127 with VAT
            // included, with 19 also noted in ivaExo; with VAT booked apart it is 108 and ivaExo
            // is 0.
            Agregar({.cuenta = cuenta.id,
                     .etiqueta = QStringLiteral("Inventario en Servicio"),
                     .debito = true,
                     .valor = RedondearDosDecimales(m.base + m.ico + (m_o.ivaAparte ? 0 : m.iva)),
                     .modoArea = TAreaLinea::DeFila,
                     .area = area.id,
                     .control = true,
                     .fechaComp = true,
                     .ivaExo = m_o.ivaAparte ? 0.0 : m.iva,
                     .bsinIva = QStringLiteral("N"),
                     .inventario = true});
        }
        // The total must be made of the same parts as the rows above, plus the header's
        // adjustments. If the VAT condition differed between the two, the last row would absorb
        // the whole VAT.
        Cuadrar(m_lineas, desde,
                m_k.vrBase + m_k.vrIco + m_k.ajusteBase + (m_o.ivaAparte ? 0 : m_k.vrIva + m_k.ajusteIva));
    }

    // Deductible VAT, booked apart: one debit per VAT type (and area of the units).
    void IvaDescontable() {
        const std::size_t desde = m_lineas.size();
        for (const bool soloValor : {false, true}) {
            TSumas<std::pair<TId, TId>> s;
            // The account travels beside the sums because the key holds only the VAT type.
            std::map<QString, QString> cuentas;
            for (const TArticuloCompra& a : m_compra.articulos) {
                if (a.SoloValor() != soloValor)
                    continue;
                cuentas[a.tipoIva] = a.ivaDes;
                if (!m_o.multinivel) {
                    s.Sumar({{a.tipoIva}, {}}, DeLinea(a));
                    continue;
                }
                for (const QString& area : a.areasUnidades)
                    s.Sumar({{a.tipoIva}, {Area(area)}}, DeUnidad(a));
            }
            // Types whose VAT is 0 also get a row here, unlike in ReteIvaComun.
            for (const auto& [clave, m] : s.filas)
                Agregar({.cuenta = cuentas[clave.first.id],
                         .grupoIva = clave.first.id,
                         .debito = true,
                         .valor = RedondearDosDecimales(m.iva),
                         .modoArea = m_o.multinivel ? TAreaLinea::DeFila : TAreaLinea::Actual,
                         .area = clave.second.id,
                         .control = true,
                         .fechaComp = true,
                         .bsinIva = QStringLiteral("N")});
        }
        Cuadrar(m_lineas, desde, m_k.vrIva + m_k.ajusteIva);
    }

    // VAT withheld from a supplier of the simplified regime: the VAT it does not charge, debited and
    // credited.
    void ReteIvaSimplificado() {
        // The amount decides here, whereas Lineas calls ReteIvaComun according to the rate.
        if (m_k.vrRiva <= 0)
            return;
        // The rate of the first line that has both a VAT rate and asset units, or 0 if there is
        // none. It is only noted on the credit and does not enter the amounts.
        double tasa = 0;
        for (const TArticuloCompra& a : m_compra.articulos)
            if (a.porcIva != 0 && !a.areasUnidades.empty()) {
                tasa = a.porcIva;
                break;
            }
        Agregar({.cuenta = m_o.cuentaIvaRS,
                 .etiqueta = QStringLiteral("IVA Descont. Reg. Simplificado"),
                 .debito = true,
                 .valor = RedondearDosDecimales(m_k.vrRiva),
                 .fechaComp = true});
        // Same amount as the debit, so the pair leaves the voucher's balance unchanged. Only this
        // line carries the withholding data: VAT rate, base and percentage.
        Agregar({.cuenta = m_o.cuentaReteIvaRS,
                 .etiqueta = QStringLiteral("Rete IVA Regimen Simplificado"),
                 .debito = false,
                 .valor = RedondearDosDecimales(m_k.vrRiva),
                 .control = true,
                 .fechaComp = true,
                 .porIva = RedondearDosDecimales(tasa),
                 .baseRet = RedondearDosDecimales(m_k.vrIva),
                 .porcRet = RedondearDosDecimales(m_k.retIva)});
    }

    // VAT withholding: one credit per VAT rate and group account (and area of the units), adding up
    // to VRRIVA.
    void ReteIvaComun() {
        using TClave = std::tuple<double, TId, TId>;
        // A single pass, so priced lines and lines of value only share a row when rate, account
        // and area match.
        TSumas<TClave> s;
        for (const TArticuloCompra& a : m_compra.articulos) {
            if (!m_o.multinivel) {
                s.Sumar({a.porcIva, {a.ctaInv}, {}}, DeLinea(a));
                continue;
            }
            for (const QString& area : a.areasUnidades)
                s.Sumar({a.porcIva, {a.ctaInv}, {Area(area)}}, DeUnidad(a));
        }
        std::vector<std::pair<TClave, double>> bases;
        for (const auto& [clave, m] : s.filas)
            bases.emplace_back(clave, RedondearDosDecimales(m.iva));
        // The header's VAT adjustment goes into the last base before the withholding is worked
        // out, so baseRet includes it: bases of 190.00 and 50.00 with an adjustment of 0.01 become
        // 190.00 and 50.01.
        if (!bases.empty())
            bases.back().second = RedondearDosDecimales(bases.back().second + m_k.ajusteIva);
        const std::size_t desde = m_lineas.size();
        for (const auto& [clave, base] : bases) {
            // Nothing is withheld on a group without VAT. The test comes after the adjustment, so
            // a last group whose VAT is 0 is kept if the adjustment gave it a base.
            if (base == 0)
                continue;
            // The base is the VAT, not the price: VAT of 190 with 15 withheld gives 28.50.
            Agregar({.cuenta = m_o.cuentaReteIva,
                     .etiqueta = QStringLiteral("Cuenta de Rete Iva"),
                     .debito = false,
                     .valor = RedondearDosDecimales(base * m_k.retIva / 100),
                     .modoArea = m_o.multinivel ? TAreaLinea::DeFila : TAreaLinea::Actual,
                     .area = std::get<2>(clave).id,
                     .control = true,
                     .fechaComp = true,
                     .porIva = RedondearDosDecimales(std::get<0>(clave)),
                     .baseRet = base,
                     .porcRet = RedondearDosDecimales(m_k.retIva)});
        }
        Cuadrar(m_lineas, desde, m_k.vrRiva);
    }

    // Payment of a cash or credit purchase: the supplier, concept or bank is owed TOTAL + AJUSTENETO
    // (per area of the units with multi-level areas).
    void PagoUnico() {
        const bool credito = m_k.formaPago == u"CR";
        // A credit purchase goes to the concept's account if it has a concept, otherwise to the
        // supplier's. Any other form that reaches this step uses the bank's account.
        const QString cuenta =
            credito ? (m_k.concepto.isNull() ? CuentaProveedor() : m_k.cuentaConcepto) : m_k.cuentaBanco;
        // Serves as the pattern for each area's row; value and area are filled in later. A credit
        // purchase refers to its own number, the others to the payment document in the header.
        TLineaCompra pago{.cuenta = cuenta,
                          .etiqueta = QStringLiteral("Auxiliar Proveedores"),
                          .debito = false,
                          .modoArea = TAreaLinea::Propia,
                          .tipDocum = credito ? QStringLiteral("FC") : m_k.tipoDoc,
                          .nroDocum = credito ? m_documento : m_k.documento,
                          .documentoPropio = true,
                          .control = true,
                          .fechaComp = true};
        const std::size_t desde = m_lineas.size();
        if (m_o.multinivel) {
            std::map<TId, double> netos;
            for (const TArticuloCompra& a : m_compra.articulos)
                for (const QString& area : a.areasUnidades) {
                    const TMontos u = DeUnidad(a);
                    // What is owed for one unit: its net less its income-tax and VAT withholdings.
                    // With a net of 119, base 100, VAT 19 and rates of 2.5 and 15, that is 119 -
                    // 2.50 - 2.85 = 113.65.
                    netos[{Area(area)}] += u.neto - u.base * m_k.retFte / 100 - u.iva * m_k.retIva / 100;
                }
            for (const auto& [area, neto] : netos) {
                TLineaCompra l = pago;
                l.area = area.id;
                l.valor = RedondearDosDecimales(neto);
                Agregar(l);
            }
        }
        // Without multi-level areas, or with no asset units, there is one line without area, and
        // Cuadrar below gives it the whole total. Without this line the payment would be left out
        // of the voucher.
        if (m_lineas.size() == desde)
            Agregar(pago);
        Cuadrar(m_lineas, desde, m_k.total + m_k.ajusteNeto);
    }

    // Payment of a purchase of several forms: each bank form credits its bank, the credit forms
    // together credit the supplier.
    void PagoVarios() {
        double creditos = 0;
        std::vector<QString> tercerosCredito;
        for (const TPagoCompra& p : m_compra.pagos) {
            if (p.tipo == u"2") {
                creditos += p.valor;
                // Collects each third party once, because the count decides below whether the
                // credit line can carry a name. Forms without one are ignored.
                if (!p.terIdForma.isNull() && std::find(tercerosCredito.begin(), tercerosCredito.end(),
                                                        p.terIdForma.toString()) == tercerosCredito.end())
                    tercerosCredito.push_back(p.terIdForma.toString());
                continue;
            }
            // A form that is neither credit nor tied to a bank has no account to credit and gives
            // no line.
            if (!p.conBanco)
                continue;
            Agregar({.cuenta = p.cuentaBanco,
                     .etiqueta = QStringLiteral("en el banco"),
                     .debito = false,
                     .valor = RedondearDosDecimales(p.valor),
                     .tercero = p.terId,
                     .tipDocum = m_k.tipoDoc,
                     .nroDocum = m_k.documento,
                     .documentoPropio = true,
                     .control = true});
        }
        // Credit forms of 300 and 200 give one line of 500. It names the third party only if
        // exactly one was found; with none or several it stays null. Cuadrar is not called in this
        // step, so the lines keep the amounts of the payments themselves.
        if (creditos > 0)
            Agregar({.cuenta = CuentaProveedor(),
                     .etiqueta = QStringLiteral("en el banco"),
                     .debito = false,
                     .valor = RedondearDosDecimales(creditos),
                     .tercero = tercerosCredito.size() == 1 ? QVariant(tercerosCredito.front()) : QVariant(),
                     .tipDocum = QStringLiteral("FV"),
                     .nroDocum = QStringLiteral("FC") + m_documento,
                     .documentoPropio = true,
                     .control = true});
    }

    // Income-tax or ICA withholding: one credit per area of the asset units, adding up to the
    // header's withholding.
    void Retencion(double total, double tasa, double divisor, const QString& cuenta, const QString& etiqueta,
                   const QVariant& tipoIca) {
        if (total <= 0)
            return;
        // Grouped by area whatever the multinivel option says, unlike the other steps.
        TSumas<TId> s;
        for (const TArticuloCompra& a : m_compra.articulos)
            for (const QString& area : a.areasUnidades)
                s.Sumar({Area(area)}, DeUnidad(a));
        std::vector<std::pair<QString, double>> bases;
        for (const auto& [area, m] : s.filas)
            bases.emplace_back(area.id, m.base);
        // With no asset units, one row without area is worked out on the header's base, so the
        // withholding is still booked.
        if (bases.empty())
            bases.emplace_back(QString(), m_k.vrBase);
        const std::size_t desde = m_lineas.size();
        for (const auto& [area, base] : bases)
            Agregar({.cuenta = cuenta,
                     .etiqueta = etiqueta,
                     .debito = false,
                     .valor = RedondearDosDecimales(base * tasa / divisor),
                     .modoArea = TAreaLinea::Propia,
                     .area = area,
                     .control = true,
                     .fechaComp = true,
                     .baseRet = base,
                     .porcRet = tasa,
                     .tipoIca2Id = tipoIca});
        // Rounding each area can miss the header's figure by some cents; the last area takes the
        // difference.
        Cuadrar(m_lineas, desde, total);
    }

    // Concepts.
    void Conceptos() {
        for (const TConceptoCompra& c : m_compra.conceptos) {
            // A VAT concept of a supplier in the simplified regime is booked as a credit and a
            // debit of the same amount, so it does not change what the voucher adds up to. Any
            // other concept is a single credit to its own account.
            const bool ivaSimplificado = c.retTipo == u"I" && m_k.simplificado;
            Agregar({.cuenta = ivaSimplificado ? (c.ctaIvaRSimp.isEmpty() ? m_o.cuentaIvaRS : c.ctaIvaRSimp) : c.ctaVal,
                     .etiqueta = QStringLiteral("en el banco"),
                     .debito = false,
                     .valor = RedondearDosDecimales(c.valor),
                     .control = true,
                     .fechaComp = true,
                     .porIva = c.porIva,
                     .baseRet = c.base,
                     .porcRet = c.porcRet});
            if (ivaSimplificado)
                Agregar({.cuenta = m_o.cuentaIvaRS,
                         .etiqueta = QStringLiteral("en el banco"),
                         .debito = true,
                         .valor = RedondearDosDecimales(c.valor),
                         .fechaComp = true});
        }
    }
};

} // namespace

std::vector<TLineaCompra> LineasComprobanteCompra(const TCompraComprobante& compra,
                                                  const TOpcionesComprobanteCompra& o) {
    // The temporary lives until the end of this statement, so the references it keeps to both
    // arguments stay valid while the lines are built.
    return TArmadoCompra(compra, o).Lineas();
}
