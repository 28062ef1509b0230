// The copy of a purchase document as a new pending one.
#include "purchases/U_CopiaDocumentoCompra.h"

#include "purchases/U_TotalesCompra.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Motores.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QDateTime>
#include <QTime>

#include <vector>

namespace {

// The header columns the copy takes from its source, in the order they are read and written.
const char* const kColumnasCabecera[] = {
    "OBSERV",    "CENID",    "AREADID", "CLIENTE", "VENDEDOR", "FORMAPAGO", "PLAZODIAS",  "BCOID",       "TIPODOC",
    "DOCUMENTO", "FECVENCE", "RETIVA",  "RETICA",  "RETFTE",   "AJUSTEIVA", "AJUSTENETO", "VRBASE",      "VRIVA",
    "VRRFTE",    "VRRICA",   "VRRIVA",  "TOTAL",   "DOCUID",   "FPCONTADO", "FPCREDITO",  "DESPACHAR_A", "CONCEPTO"};

// Joins the names for a column list, each with the prefix in front: A and B with "d." give "d.A,
// d.B".
QString Lista(const QStringList& columnas, const QString& prefijo = {}) {
    QStringList r;
    for (const QString& c : columnas)
        r << prefijo + c;
    return r.join(QStringLiteral(", "));
}

// Names the 50 columns copied from KARDEXSELF: GASADPE01 to GASADPE15, the same fifteen for
// GASADDO and GASADTER, and five single ones. The SELECT and the INSERT both use this list, so
// their order always agrees.
QStringList ColumnasCompanera() {
    QStringList c;
    for (const char* raiz : {"GASADPE", "GASADDO", "GASADTER"})
        for (int i = 1; i <= 15; ++i)
            c << QString::fromLatin1(raiz) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    c << QStringLiteral("TOTALPES") << QStringLiteral("TASACAM") << QStringLiteral("PEDIDO")
      << QStringLiteral("GENTESOGASAD") << QStringLiteral("CONCOSTADIC");
    return c;
}

// One mark for each value, so 3 gives "?,?,?". The count has to match the column list it is paired
// with.
QString Marcas(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(u',');
}

double Dos(double valor) {
    return TLib::Redondear(QStringLiteral("2"), valor);
}

// A source line as the copy reads it.
struct TLineaOrigen {
    // Kept as QVariant so that a null in the source is written as a null in the copy. The price
    // and the rate are numbers because the new prices are worked out from them; a null there
    // counts as 0.
    QVariant matId, tipund, descuento, canlista, canmat, preciolista, parcosto, dctoadic, parcvta;
    double precioVta = 0;
    double tasa = 0;
    // Whether the source line has a DEKARDEXSELF row. It is kept apart from the three values
    // below, which may be null even when the row exists.
    bool companera = false;
    QVariant pedidoId, remisionId, obsmat;
};

// The source's companion row, when it has one, copied for the new document.
void CopiarCompanera(db::Attachment& base, db::Transaction& t, const QVariant& origen, const QVariant& nuevo) {
    const QStringList companera = ColumnasCompanera();
    db::Statement leerSelf(base, QStringLiteral("SELECT ") + Lista(companera) +
                                     QStringLiteral(" FROM KARDEXSELF WHERE KARDEXID = ?"));
    leerSelf.bind(origen);
    leerSelf.execute(t);
    if (leerSelf.next()) {
        // The new document's id goes first, as KARDEXID leads the INSERT's columns, and the 50
        // values read follow in list order. They are all taken before the statement is closed.
        QVariantList v{nuevo};
        for (int i = 0; i < companera.size(); ++i)
            v << leerSelf.value(i);
        leerSelf.close();
        db::Statement self(base, QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, ") + Lista(companera) +
                                     QStringLiteral(") VALUES (") + Marcas(v.size()) + u')');
        for (int i = 0; i < v.size(); ++i)
            self.set(i, v.at(i));
        self.execute(t);
    } else {
        leerSelf.close();
    }
}

// The source's lines, read once.
std::vector<TLineaOrigen> LeerLineasOrigen(db::Attachment& base, db::Transaction& t, const QVariant& origen) {
    // All lines are in memory before the first one is written, so the rows inserted into the same
    // table cannot mix with the reading.
    std::vector<TLineaOrigen> lineas;
    // The VAT rate is the one the article's type has now, not the one stored on the source line.
    // The left joins keep a line whose article has no VAT type, with a rate of 0, or which has no
    // companion row.
    db::Statement leerLineas(
        base, QStringLiteral("SELECT d.MATID, d.TIPUND, d.DESCUENTO, d.CANLISTA, d.CANMAT, d.PRECIOLISTA, d.PRECIOVTA, "
                             "d.PARCOSTO, d.DCTOADIC, d.PARCVTA, ti.PORCIVA, ds.DEKARDEXID, ds.PEDIDOID, "
                             "ds.REMISIONID, ds.OBSMAT FROM DEKARDEX d JOIN MATERIALCOM m ON m.MATID = d.MATID LEFT "
                             "JOIN TIPOIVA ti ON ti.TIPOIVAID = m.TIPOIVAID LEFT JOIN DEKARDEXSELF ds ON "
                             "ds.DEKARDEXID = d.DEKARDEXID WHERE d.KARDEXID = ? ORDER BY d.DEKARDEXID"));
    leerLineas.bind(origen);
    leerLineas.execute(t);
    // Designated initialisers must follow the order of the struct's fields, not of the SELECT:
    // that is why column 6, the price, comes after column 9. A column added to the query shifts
    // these indexes.
    while (leerLineas.next())
        lineas.push_back({.matId = leerLineas.value(0),
                          .tipund = leerLineas.value(1),
                          .descuento = leerLineas.value(2),
                          .canlista = leerLineas.value(3),
                          .canmat = leerLineas.value(4),
                          .preciolista = leerLineas.value(5),
                          .parcosto = leerLineas.value(7),
                          .dctoadic = leerLineas.value(8),
                          .parcvta = leerLineas.value(9),
                          .precioVta = leerLineas.value(6).toDouble(),
                          .tasa = leerLineas.value(10).toDouble(),
                          .companera = !leerLineas.isNull(11),
                          .pedidoId = leerLineas.value(12),
                          .remisionId = leerLineas.value(13),
                          .obsmat = leerLineas.value(14)});
    leerLineas.close();
    return lineas;
}

// The lines of the new document, their prices worked out again (an order's from its prices with
// VAT, an invoice's from its prices before VAT), with their companion rows.
void EscribirLineas(db::Attachment& base, db::Transaction& t, const QVariant& nuevo,
                    const std::vector<TLineaOrigen>& lineas, bool pedido) {
    // Both statements are built once and bound again for each line. REMTOTFAC and DAJUSTEBASE are
    // fixed at 0 in the text, so 17 values are bound for 19 columns.
    db::Statement linea(base,
                        QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, PRIORIDAD, REMTOTFAC, TIPUND, "
                                       "PORCIVA, DESCUENTO, CANLISTA, CANMAT, PRECIOLISTA, PRECIOVTA, PRECIOBASE, "
                                       "PRECIOIVA, PRECIONETO, PARCVTA, PARCOSTO, DCTOADIC, DAJUSTEBASE, "
                                       "PRECIOTASA) VALUES (?,?,?,0,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?) RETURNING "
                                       "DEKARDEXID"));
    db::Statement self(base, QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, PEDIDOID, REMISIONID, OBSMAT) "
                                            "VALUES (?, ?, ?, ?)"));
    for (const TLineaOrigen& l : lineas) {
        double precioBase = 0, iva = 0, neto = 0;
        // An order keeps the source's PARCVTA and leaves PRECIOTASA null; the invoice branch
        // replaces both.
        QVariant parcvta = l.parcvta, precioTasa;
        if (pedido) {
            // The price includes VAT, so the base is taken out of it. At 19 %, a price of 100
            // gives a base of 84.03, VAT of 15.97 and a net of 100.00. The VAT is worked out from
            // the rounded base so that the stored parts add up to the net.
            precioBase = Dos(l.precioVta / (1 + l.tasa / 100));
            iva = Dos(l.tasa / 100 * precioBase);
            neto = Dos(precioBase + iva);
        } else {
            precioBase = l.precioVta;
            // Here the price is the base and VAT is added to it: 100,000 at 19 % gives 19,000 of
            // VAT and a net of 119,000.
            iva = Dos(l.tasa / 100 * l.precioVta);
            neto = Dos(l.precioVta + iva);
            const double cantidad = l.canlista.toDouble();
            // The line's amount is quantity times net, so 3 units at 119,000 make 357,000. When
            // list price and quantity are both 0, the net price itself is the amount; otherwise
            // such a line would count as 0.
            parcvta = l.preciolista.toDouble() == 0 && cantidad == 0 ? neto : Dos(cantidad * neto);
            precioTasa = l.precioVta;
        }
        // The values must follow the INSERT's column order, passing over its two fixed zeros.
        // PORCIVA gets the rate the prices were just worked out with, so the line agrees with
        // itself.
        linea.bind(nuevo, l.matId, QString(pedido ? QStringLiteral("0") : QStringLiteral("2")), l.tipund, l.tasa,
                   l.descuento, l.canlista, l.canmat, l.preciolista, l.precioVta, precioBase, iva, neto, parcvta,
                   l.parcosto, l.dctoadic, precioTasa);
        linea.execute(t);
        if (!l.companera)
            continue;
        // The id given back by RETURNING for this line, read before the next pass runs the
        // statement again. The companion row is tied to it.
        const QVariant id = linea.value(0);
        // A null OBSMAT is written as an empty text, while PEDIDOID and REMISIONID are copied as
        // they are.
        self.bind(id, l.pedidoId, l.remisionId, l.obsmat.isNull() ? QVariant(QString()) : l.obsmat);
        self.execute(t);
    }
}

} // namespace

// Gives the first objection, as a text and the name of the box concerned, or nullopt when the copy
// may go ahead. Nothing is written here.
std::optional<TRechazoCopia> RevisarCopia(TGlobalC& global, const TCopiaDocumento& c) {
    const QString tipo = c.tipo.trimmed(), prefijo = c.prefijo.trimmed(), numero = c.numero.trimmed();
    if (tipo.isEmpty())
        return TRechazoCopia{QStringLiteral("Debe ingresar un tipo de documento."), QStringLiteral("Edtipo")};
    if (prefijo.isEmpty())
        return TRechazoCopia{QStringLiteral("Debe ingresar Prefijo del documento."), QStringLiteral("EdPrefijo")};
    if (numero.isEmpty())
        return TRechazoCopia{QStringLiteral("Debe ingresar un número de documento."), QStringLiteral("EdNumero")};
    if (!c.fecha.isValid())
        return TRechazoCopia{QStringLiteral("Debe ingresar la fecha del documento."), QStringLiteral("Edfecha")};
    // A true result means that the date is refused. This rejection carries only the box and no
    // text, as does the one for a missing permission.
    if (global.ValidarPeriodoFecha(c.fecha.toString(QStringLiteral("dd/MM/yyyy"))))
        return TRechazoCopia{QString(), QStringLiteral("Edfecha")};
    // Must come before the permission check, which takes whatever is not "FC" as an order and
    // would test an unknown type against the order's permission.
    if (tipo != u"FC" && tipo != u"PC")
        return TRechazoCopia{QStringLiteral("Tipo de Documento No Valido"), QStringLiteral("Edtipo")};
    // The copy inserts a document of the type: the user must be allowed to insert one.
    if (!global.TienePermiso(tipo == u"FC" ? QStringLiteral("341") : QStringLiteral("361")))
        return TRechazoCopia{QString(), QStringLiteral("Edtipo")};
    if (c.fecha.year() != global.AnoFiscal)
        return TRechazoCopia{QStringLiteral("Año del documento no corresponde al Año Fiscal"),
                             QStringLiteral("Edfecha")};
    // A number is taken only within the same branch, type and prefix, so the same number under
    // another prefix does not stop the copy.
    if (global.Datos()
            .BDActual
            .scalar(QStringLiteral("SELECT COUNT(*) FROM KARDEX WHERE SUCID = ? AND CODCOMP = ? AND CODPREFIJO = ? "
                                   "AND NUMERO = ?"),
                    {global.Sucursal, tipo, prefijo, numero})
            .toInt() > 0)
        return TRechazoCopia{QStringLiteral("Número de documento ya existe."), QStringLiteral("EdNumero")};
    return std::nullopt;
}

// Works wholly inside the caller's transaction and does not commit: header first, since its id is
// needed by the rest, then companion row, lines and totals. It returns the new KARDEXID.
QVariant CopiarDocumentoCompra(TGlobalC& global, const TMotorCompras& motor, db::Transaction& t,
                               const TCopiaDocumento& c) {
    db::Attachment& base = t.attachment();
    const QString tipo = c.tipo.trimmed(), prefijo = c.prefijo.trimmed(), numero = c.numero.trimmed();
    // This follows the type of the new document, not of the source: an order copied as an invoice
    // has its prices worked out by the invoice's rule.
    const bool pedido = EsPedidoCompra(tipo);
    QStringList columnas;
    for (const char* col : kColumnasCabecera)
        columnas << QString::fromLatin1(col);

    // The header.
    db::Statement leer(base,
                       QStringLiteral("SELECT ") + Lista(columnas) + QStringLiteral(" FROM KARDEX WHERE KARDEXID = ?"));
    leer.bind(c.origen);
    leer.execute(t);
    // Throwing, rather than returning an empty id, makes the caller leave before its commit.
    if (!leer.next())
        throw db::Error(QStringLiteral("El documento de origen no existe."));
    // The eight values that belong to the copy itself, in the order of the names in propias below;
    // the 27 columns taken from the source are added behind them. The period is the month in two
    // digits, so a date in March gives "03".
    QVariantList valores{tipo,
                         prefijo,
                         numero,
                         QDateTime(c.fecha, QTime(0, 0)),
                         QStringLiteral("%1").arg(c.fecha.month(), 2, 10, QLatin1Char('0')),
                         global.Sucursal,
                         global.UsuarioNombre.left(10),
                         QTime::currentTime().toString(QStringLiteral("HH:mm"))};
    for (int i = 0; i < columnas.size(); ++i)
        valores << leer.value(i);
    leer.close();
    // Must stay in step with the first eight entries of valores, because names and values are
    // matched by position alone. A column added here also moves the offset of 8 used for the rates
    // further down.
    const QStringList propias{QStringLiteral("CODCOMP"), QStringLiteral("CODPREFIJO"), QStringLiteral("NUMERO"),
                              QStringLiteral("FECHA"),   QStringLiteral("PERIODO"),    QStringLiteral("SUCID"),
                              QStringLiteral("USUARIO"), QStringLiteral("HORA")};
    db::Statement cabecera(base, QStringLiteral("INSERT INTO KARDEX (") + Lista(propias + columnas) +
                                     QStringLiteral(") VALUES (") + Marcas(valores.size()) +
                                     QStringLiteral(") RETURNING KARDEXID"));
    for (int i = 0; i < valores.size(); ++i)
        cabecera.set(i, valores.at(i));
    cabecera.execute(t);
    const QVariant nuevo = cabecera.value(0);

    CopiarCompanera(base, t, c.origen, nuevo);
    // The source's lines are read in full as an argument, before EscribirLineas starts inserting.
    EscribirLineas(base, t, nuevo, LeerLineasOrigen(base, t, c.origen), pedido);

    // The totals of the lines written.
    const TLecturaTotales lectura = LeerTotalesCompra(t, nuevo, pedido);
    // RETIVA is the twelfth copied column, index 11, so the three rates start at 8 + 11 = 19. They
    // come as RETIVA, RETICA, RETFTE, which is why the ICA rate is taken from position 1 and the
    // VAT one from 0. Those three names must stay together and in this order in kColumnasCabecera.
    const QVariantList tasas = valores.mid(8 + columnas.indexOf(QStringLiteral("RETIVA")), 3);
    const TTotalesCompra totales = CalcularTotalesCompra(
        lectura, {.retIca = tasas.at(1).toDouble(), .retIva = tasas.at(0).toDouble(), .retFte = tasas.at(2).toDouble()},
        pedido, motor.RedondearRetenciones);
    // Replaces the amounts the header took from the source, since the lines' prices and VAT rates
    // may have come out differently. AJUSTEIVA and AJUSTENETO stay as copied.
    db::Statement suma(base, QStringLiteral("UPDATE KARDEX SET VRBASE = ?, VRIVA = ?, VRRFTE = ?, VRRIVA = ?, VRRICA = "
                                            "?, TOTAL = ? WHERE KARDEXID = ?"));
    suma.bind(totales.base, totales.iva, totales.rfte, totales.riva, totales.rica, totales.total, nuevo);
    suma.execute(t);

    // Done with the same transaction, so the number moves on together with the copy or not at all.
    if (c.actualizarConsecutivo)
        global.ElevaConsecutivo(t, tipo, prefijo, numero);
    return nuevo;
}

// Runs the copy in a transaction of its own and reports the outcome. It makes none of
// RevisarCopia's checks, so that has to be called first. The result is the new id, or nullopt
// after a database error.
std::optional<QVariant> EjecutarCopia(TGlobalC& global, const TMotorCompras& motor, const TCopiaDocumento& c,
                                      const QString& etiqueta) {
    interaction::Service& ui = interaction::service();
    QVariant nuevo;
    try {
        // The transaction lives only inside the try block: an exception leaves it before commit()
        // is reached. Only db::Error is turned into a message; other exceptions pass on to the
        // caller.
        db::Transaction t(global.Datos().BDActual, global.Transaccion);
        nuevo = CopiarDocumentoCompra(global, motor, t, c);
        t.commit();
    } catch (const db::Error& e) {
        ui.warning(QStringLiteral("Ocurrió una Advertencia al copiar el documento: ") + e.message());
        return std::nullopt;
    }
    // Logged after the commit, so an entry stands only for a copy that was stored.
    global.GrabarLog({}, QStringLiteral("Copia de Documento ") + etiqueta + QStringLiteral(" como ") +
                             c.tipo.trimmed() + u' ' + c.prefijo.trimmed() + c.numero.trimmed());
    ui.information(QStringLiteral("Copia del Documento Realizada."));
    return nuevo;
}
