#include "purchases/U_ComprobanteCompra.h"
#include "posting/U_PasosValor.h"

#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

QVariant Valor(const db::Statement& q, int i) {
    return q.isNull(i) ? QVariant() : q.value(i);
}

// An area id as the sort keys and the rows keep it; empty for none.
QString Area(const QString& area) {
    return area.trimmed();
}

// Ids sort as numbers, so rows come in the order the database gives their ids.
bool IdMenor(const QString& a, const QString& b) {
    return std::make_pair(a.size(), a) < std::make_pair(b.size(), b);
}

// The values of one purchase line, or of one of its asset units (its unit values divided by the
// article's factor when the line is in the larger unit).
struct TMontos {
    double base = 0, iva = 0, ico = 0, neto = 0;
};

TMontos DeLinea(const TArticuloCompra& a) {
    const double q = a.SoloValor() ? 1 : a.canLista;
    return {a.precioBase * q, a.precioIva * q, a.precioIco * q, a.parcVta};
}

TMontos DeUnidad(const TArticuloCompra& a) {
    const double d = a.Divisor();
    return {a.precioBase / d, a.precioIva / d, a.precioIco / d, a.precioNeto / d};
}

// Sums by key, in key order.
template <class TClave> struct TSumas {
    std::map<TClave, TMontos> filas;
    void Sumar(const TClave& clave, const TMontos& m) {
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

std::vector<std::pair<TClaveInventario, TMontos>> FilasInventario(const TCompraComprobante& c, bool multinivel) {
    std::vector<std::pair<TClaveInventario, TMontos>> filas;
    for (const bool soloValor : {false, true}) {
        TSumas<TClaveInventario> s;
        for (const TArticuloCompra& a : c.articulos) {
            if (a.SoloValor() != soloValor)
                continue;
            if (!multinivel) {
                s.Sumar({a.grupo, {a.ctaInv}, {}}, DeLinea(a));
                continue;
            }
            for (const QString& area : a.areasUnidades)
                s.Sumar({a.grupo, {a.ctaInv}, {Area(area)}}, DeUnidad(a));
        }
        filas.insert(filas.end(), s.filas.begin(), s.filas.end());
    }
    return filas;
}

// The values of rows rounded to cents, the last one taking what makes them add up to `total`.
void Cuadrar(std::vector<TLineaCompra>& lineas, std::size_t desde, double total) {
    if (lineas.size() <= desde)
        return;
    double suma = 0;
    for (std::size_t i = desde; i + 1 < lineas.size(); ++i)
        suma += lineas[i].valor;
    lineas.back().valor = RedondearDosDecimales(total - suma);
}

} // namespace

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
    if (tr)
        q.execute(*tr);
    else
        q.execute();
    TCabeceraCompra c;
    if (!q.next())
        return c;
    int i = 0;
    c.kardexId = Valor(q, i++);
    for (QString* t : {&c.prefijo, &c.numero, &c.observ, &c.nroFacProv, &c.formaPago, &c.tipoDoc, &c.documento,
                       &c.periodo, &c.nroControl, &c.nroComVen})
        *t = TextoColumna(q, i++);
    c.observ = q.isNull(3) ? QString() : q.asString(3);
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
    std::map<QString, std::size_t> porLinea;
    {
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
            porLinea[q.asString(0)] = c.articulos.size();
            c.articulos.push_back(std::move(a));
        }
    }
    {
        db::Statement q(empresa, QStringLiteral("SELECT a.DEKARDEXID, a.AREADID FROM DEKARDEXACT a JOIN DEKARDEX d ON "
                                                "d.DEKARDEXID = a.DEKARDEXID WHERE d.KARDEXID = ? ORDER BY "
                                                "a.DEKARDEXACTID"));
        q.bind(kardexId);
        q.execute(tr);
        while (q.next()) {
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

std::vector<TLineaCompra> LineasComprobanteCompra(const TCompraComprobante& compra,
                                                  const TOpcionesComprobanteCompra& o) {
    const TCabeceraCompra& k = compra.cabecera;
    const QString documento = k.NumeroDocumento();
    std::vector<TLineaCompra> lineas;
    const auto agregar = [&](TLineaCompra l) {
        if (!l.documentoPropio) {
            l.tipDocum = QStringLiteral("FC");
            l.nroDocum = documento;
        }
        lineas.push_back(std::move(l));
    };

    // Inventory: one debit per group (and area), adding up to the purchase's figures.
    std::size_t desde = lineas.size();
    for (const auto& [clave, m] : FilasInventario(compra, o.multinivel)) {
        const auto& [grupo, cuenta, area] = clave;
        agregar({.cuenta = cuenta.id,
                 .etiqueta = QStringLiteral("Inventario en Servicio"),
                 .debito = true,
                 .valor = RedondearDosDecimales(m.base + m.ico + (o.ivaAparte ? 0 : m.iva)),
                 .modoArea = TAreaLinea::DeFila,
                 .area = area.id,
                 .control = true,
                 .fechaComp = true,
                 .ivaExo = o.ivaAparte ? 0.0 : m.iva,
                 .bsinIva = QStringLiteral("N"),
                 .inventario = true});
    }
    Cuadrar(lineas, desde, k.vrBase + k.vrIco + k.ajusteBase + (o.ivaAparte ? 0 : k.vrIva + k.ajusteIva));

    // Deductible VAT, booked apart: one debit per VAT type (and area of the units).
    if (o.ivaAparte) {
        desde = lineas.size();
        for (const bool soloValor : {false, true}) {
            TSumas<std::pair<TId, TId>> s;
            std::map<QString, QString> cuentas;
            for (const TArticuloCompra& a : compra.articulos) {
                if (a.SoloValor() != soloValor)
                    continue;
                cuentas[a.tipoIva] = a.ivaDes;
                if (!o.multinivel) {
                    s.Sumar({{a.tipoIva}, {}}, DeLinea(a));
                    continue;
                }
                for (const QString& area : a.areasUnidades)
                    s.Sumar({{a.tipoIva}, {Area(area)}}, DeUnidad(a));
            }
            for (const auto& [clave, m] : s.filas)
                agregar({.cuenta = cuentas[clave.first.id],
                         .grupoIva = clave.first.id,
                         .debito = true,
                         .valor = RedondearDosDecimales(m.iva),
                         .modoArea = o.multinivel ? TAreaLinea::DeFila : TAreaLinea::Actual,
                         .area = clave.second.id,
                         .control = true,
                         .fechaComp = true,
                         .bsinIva = QStringLiteral("N")});
        }
        Cuadrar(lineas, desde, k.vrIva + k.ajusteIva);
    }

    // VAT withholding.
    if (k.simplificado) {
        if (k.vrRiva > 0) {
            double tasa = 0;
            for (const TArticuloCompra& a : compra.articulos)
                if (a.porcIva != 0 && !a.areasUnidades.empty()) {
                    tasa = a.porcIva;
                    break;
                }
            agregar({.cuenta = o.cuentaIvaRS,
                     .etiqueta = QStringLiteral("IVA Descont. Reg. Simplificado"),
                     .debito = true,
                     .valor = RedondearDosDecimales(k.vrRiva),
                     .fechaComp = true});
            agregar({.cuenta = o.cuentaReteIvaRS,
                     .etiqueta = QStringLiteral("Rete IVA Regimen Simplificado"),
                     .debito = false,
                     .valor = RedondearDosDecimales(k.vrRiva),
                     .control = true,
                     .fechaComp = true,
                     .porIva = RedondearDosDecimales(tasa),
                     .baseRet = RedondearDosDecimales(k.vrIva),
                     .porcRet = RedondearDosDecimales(k.retIva)});
        }
    } else if (k.retIva > 0) {
        // One credit per VAT rate and group account (and area of the units), adding up to VRRIVA.
        using TClave = std::tuple<double, TId, TId>;
        TSumas<TClave> s;
        for (const TArticuloCompra& a : compra.articulos) {
            if (!o.multinivel) {
                s.Sumar({a.porcIva, {a.ctaInv}, {}}, DeLinea(a));
                continue;
            }
            for (const QString& area : a.areasUnidades)
                s.Sumar({a.porcIva, {a.ctaInv}, {Area(area)}}, DeUnidad(a));
        }
        std::vector<std::pair<TClave, double>> bases;
        for (const auto& [clave, m] : s.filas)
            bases.emplace_back(clave, RedondearDosDecimales(m.iva));
        if (!bases.empty())
            bases.back().second = RedondearDosDecimales(bases.back().second + k.ajusteIva);
        desde = lineas.size();
        for (const auto& [clave, base] : bases) {
            if (base == 0)
                continue;
            agregar({.cuenta = o.cuentaReteIva,
                     .etiqueta = QStringLiteral("Cuenta de Rete Iva"),
                     .debito = false,
                     .valor = RedondearDosDecimales(base * k.retIva / 100),
                     .modoArea = o.multinivel ? TAreaLinea::DeFila : TAreaLinea::Actual,
                     .area = std::get<2>(clave).id,
                     .control = true,
                     .fechaComp = true,
                     .porIva = RedondearDosDecimales(std::get<0>(clave)),
                     .baseRet = base,
                     .porcRet = RedondearDosDecimales(k.retIva)});
        }
        Cuadrar(lineas, desde, k.vrRiva);
    }

    // Payment: the supplier, concept or bank of a cash or credit purchase is owed TOTAL + AJUSTENETO;
    // a purchase of several forms credits each form.
    const QString cuentaProveedor = k.ctaPro.isEmpty() ? o.cuentaProveedor : k.ctaPro;
    if (k.formaPago != u"MU") {
        const bool credito = k.formaPago == u"CR";
        const QString cuenta = credito ? (k.concepto.isNull() ? cuentaProveedor : k.cuentaConcepto) : k.cuentaBanco;
        TLineaCompra pago{.cuenta = cuenta,
                          .etiqueta = QStringLiteral("Auxiliar Proveedores"),
                          .debito = false,
                          .modoArea = TAreaLinea::Propia,
                          .tipDocum = credito ? QStringLiteral("FC") : k.tipoDoc,
                          .nroDocum = credito ? documento : k.documento,
                          .documentoPropio = true,
                          .control = true,
                          .fechaComp = true};
        desde = lineas.size();
        if (o.multinivel) {
            std::map<TId, double> netos;
            for (const TArticuloCompra& a : compra.articulos)
                for (const QString& area : a.areasUnidades) {
                    const TMontos u = DeUnidad(a);
                    netos[{Area(area)}] += u.neto - u.base * k.retFte / 100 - u.iva * k.retIva / 100;
                }
            for (const auto& [area, neto] : netos) {
                TLineaCompra l = pago;
                l.area = area.id;
                l.valor = RedondearDosDecimales(neto);
                agregar(l);
            }
        }
        if (lineas.size() == desde)
            agregar(pago);
        Cuadrar(lineas, desde, k.total + k.ajusteNeto);
    } else {
        double creditos = 0;
        std::vector<QString> tercerosCredito;
        for (const TPagoCompra& p : compra.pagos) {
            if (p.tipo == u"2") {
                creditos += p.valor;
                if (!p.terIdForma.isNull() && std::find(tercerosCredito.begin(), tercerosCredito.end(),
                                                        p.terIdForma.toString()) == tercerosCredito.end())
                    tercerosCredito.push_back(p.terIdForma.toString());
                continue;
            }
            if (!p.conBanco)
                continue;
            agregar({.cuenta = p.cuentaBanco,
                     .etiqueta = QStringLiteral("en el banco"),
                     .debito = false,
                     .valor = RedondearDosDecimales(p.valor),
                     .tercero = p.terId,
                     .tipDocum = k.tipoDoc,
                     .nroDocum = k.documento,
                     .documentoPropio = true,
                     .control = true});
        }
        if (creditos > 0)
            agregar({.cuenta = cuentaProveedor,
                     .etiqueta = QStringLiteral("en el banco"),
                     .debito = false,
                     .valor = RedondearDosDecimales(creditos),
                     .tercero = tercerosCredito.size() == 1 ? QVariant(tercerosCredito.front()) : QVariant(),
                     .tipDocum = QStringLiteral("FV"),
                     .nroDocum = QStringLiteral("FC") + documento,
                     .documentoPropio = true,
                     .control = true});
    }

    // Income-tax and ICA withholdings: one credit per area of the asset units, adding up to the
    // header's withholding.
    const auto retencion = [&](double total, double tasa, double divisor, const QString& cuenta,
                               const QString& etiqueta, const QVariant& tipoIca) {
        if (total <= 0)
            return;
        TSumas<TId> s;
        for (const TArticuloCompra& a : compra.articulos)
            for (const QString& area : a.areasUnidades)
                s.Sumar({Area(area)}, DeUnidad(a));
        std::vector<std::pair<QString, double>> bases;
        for (const auto& [area, m] : s.filas)
            bases.emplace_back(area.id, m.base);
        if (bases.empty())
            bases.emplace_back(QString(), k.vrBase);
        desde = lineas.size();
        for (const auto& [area, base] : bases)
            agregar({.cuenta = cuenta,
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
        Cuadrar(lineas, desde, total);
    };
    retencion(k.vrRfte, k.retFte, 100, k.ctaRetPro.isEmpty() ? o.cuentaRetProveedor : k.ctaRetPro,
              QStringLiteral("en configuracion generales"), QVariant());
    retencion(k.vrRica, k.retIca, 1000, k.cuentaIca, QStringLiteral("en el banco"), k.tipoIca2Id);

    // Concepts.
    for (const TConceptoCompra& c : compra.conceptos) {
        const bool ivaSimplificado = c.retTipo == u"I" && k.simplificado;
        agregar({.cuenta = ivaSimplificado ? (c.ctaIvaRSimp.isEmpty() ? o.cuentaIvaRS : c.ctaIvaRSimp) : c.ctaVal,
                 .etiqueta = QStringLiteral("en el banco"),
                 .debito = false,
                 .valor = RedondearDosDecimales(c.valor),
                 .control = true,
                 .fechaComp = true,
                 .porIva = c.porIva,
                 .baseRet = c.base,
                 .porcRet = c.porcRet});
        if (ivaSimplificado)
            agregar({.cuenta = o.cuentaIvaRS,
                     .etiqueta = QStringLiteral("en el banco"),
                     .debito = true,
                     .valor = RedondearDosDecimales(c.valor),
                     .fechaComp = true});
    }
    return lineas;
}
