/*
 * Turns the rows of a movements spreadsheet into TRANSA headers and DETRANSA lines for one kind of
 * movement. ImportarMovimientos hands four callbacks, all bound to one importer object, to
 * ImportarHoja, which works through the sheet. A header row is checked and inserted, and its
 * TRANSAID is kept so that the line rows below it attach to that document; headers must therefore
 * come before their lines. Checks report through the sheet object, and inserts are held back once
 * it holds an error. Valuations and entries also get a document total, written when the next
 * header arrives or at the end of the sheet.
 */
#include "exchange/U_ImportaMovimientos.h"

#include "exchange/U_ImportacionHoja.h"

#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <set>

namespace {

// Each kind's document code and the column of its header rows that holds the document's date.
struct TTipo {
    TTipoImportacion tipo;
    const char* codigo;
    char columnaFecha;
};
// Ninguno has no entry here, so TipoDe gives null for it. A new kind needs a row in this table as
// well as its cases in Cabecera and, if its lines carry data of their own, in Linea.
constexpr std::array<TTipo, 8> kTipos{{{TTipoImportacion::Salidas, "SA", 'A'},
                                       {TTipoImportacion::Reintegros, "RE", 'A'},
                                       {TTipoImportacion::Traslados, "TR", 'E'},
                                       {TTipoImportacion::TrasladosBodega, "TB", 'E'},
                                       {TTipoImportacion::ValorDeter, "VD", 'C'},
                                       {TTipoImportacion::Entradas, "EN", 'A'},
                                       {TTipoImportacion::Reclasificacion, "CG", 'E'},
                                       {TTipoImportacion::Avaluo, "AV", 'B'}}};

// Linear search by kind; null means the kind is not in the table, and both callers test for it
// before using the result.
const TTipo* TipoDe(TTipoImportacion tipo) {
    for (const TTipo& t : kTipos)
        if (t.tipo == tipo)
            return &t;
    return nullptr;
}

// The exit kinds of column D of an exit header, as they must be written, and what TIPOSAL stores.
struct TTipoSalida {
    const char* texto;
    const char* codigo;
};
// The texts are compared exactly, case and spaces inside included: "Hurto" gives "HU", while
// "hurto" matches nothing and the header is reported.
constexpr std::array<TTipoSalida, 9> kTiposSalida{{{"Baja", "BJ"},
                                                   {"Traspaso", "TR"},
                                                   {"Hurto", "HU"},
                                                   {"Perdida", "PE"},
                                                   {"Comodato", "CO"},
                                                   {"Leasing", "LS"},
                                                   {"A Servicio", "ES"},
                                                   {"Donacion", "DO"},
                                                   {"Para la venta", "PV"}}};
// Must stay identical to the "Para la venta" entry of kTiposSalida: the table decides whether the
// text is accepted, and this constant decides whether a buyer and a debit account are demanded. If
// the two drifted apart, an accepted sale would skip those checks.
constexpr const char* kParaLaVenta = "Para la venta";
// How a date is written in the sheet: the way TImportacionHoja::Fecha reads it, day first.
constexpr const char* kFormatoFecha = ", debe ser dd/mm/aaaa";

const QString kImportada = QStringLiteral("Importada");

// The order of the columns is the order of the bind in InsertarTransa, so the two have to change
// together. RETURNING hands back the generated key that the document's lines refer to.
const QString kInsertarCabecera = QStringLiteral(
    "INSERT INTO TRANSA (CODPREFIJO, NUMERO, FECHA, TIPOMOV, ANO, MES, ORIGEN, DESTINO, RECIBE, ENTREGA, ORIGENGC, "
    "DESTINOGC, TIPOSAL, DETALLE, REGISTRO, COMPRADOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
    "RETURNING TRANSAID");
// The twelve columns follow the bind in InsertarLinea position by position; fields that a kind
// does not fill go in as NULL.
const QString kInsertarLinea =
    QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU, COSTOUNIIF, CTADB, UBICACIONID, MEJORA, NROCOMPRA, "
                   "FECCOMPRA, PROVEE, RESPONS, ORIGEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
// The document id is bound twice, once for the sum and once for the row updated. COALESCE makes
// the total 0 instead of NULL for a document without lines; lines of 100 and 250 give 350.
const QString kTotal = QStringLiteral("UPDATE TRANSA SET COSTOT = (SELECT COALESCE(SUM(COSTOU), 0) FROM DETRANSA "
                                      "WHERE TRANSAID = ?) WHERE TRANSAID = ?");
// A balance row whose VALORCOMP is NULL is filtered out, so Costo treats it the same as no row at
// all.
const QString kCosto = QStringLiteral(
    "SELECT VALORCOMP FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES = ? AND VALORCOMP IS NOT NULL");

// A document header as the import writes it; what stays empty is written as NULL.
struct TCabecera {
    // Prefix of the kinds numbered from their counter; only the valuation header replaces it, with
    // the one written in the sheet.
    QString prefijo = QStringLiteral("00");
    QString numero{};
    QDate fecha{};
    QVariant origen{}, destino{}, recibe{}, entrega{}, origenGc{}, destinoGc{};
    QVariant tipoSal{};
    // Default detail for headers whose sheet has no detail column. Reclassifications and
    // appraisals overwrite it with their own cell, so an empty cell there gives NULL and not this
    // text.
    QVariant detalle = kImportada;
    QVariant comprador{};
};

// A document line as the import writes it.
struct TLinea {
    QVariant matId{};
    QVariant costo{}, costoNiif{};
    QVariant cuenta{}, ubicacion{}, mejora{};
    QVariant nroCompra{}, fecCompra{}, proveedor{}, responsable{}, origen{};
};

// An empty id, which is how a failed lookup arrives here, becomes a null QVariant. Callers test
// that with isNull, and the statements write it as NULL instead of as key 0.
QVariant Id(const QString& id) {
    return id.isEmpty() ? QVariant() : QVariant(id.toInt());
}
QVariant NuloSiVacio(const QString& texto) {
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Holds what has to survive from one row to the next: the current document's id, its exit kind,
// its service and the assets already listed. One instance serves one run for a single kind of
// movement.
class TImportaMovimientos {
public:
    TImportaMovimientos(TGlobalC& global, TTipoImportacion tipo)
        : m_global(global), m_tipo(tipo), m_codigo(CodigoTipoImportacion(tipo)) {}

    // The first row is a title when its date column holds a word and none of its cells a digit:
    // a header has its date, and codes or tax numbers beside it.
    bool Titulo(const TImportacionHoja& h, int r) const {
        // With "FECHA" in the date column and "SERVICIO" beside it the row is a title; a date such
        // as 15/03/2024 in any column from A to Z has digits and makes it a data row. An empty
        // date column also rules out a title, so a row with no date still reaches the header
        // checks and is reported there.
        const auto sinCifras = [](const QString& t) {
            return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
        };
        const TTipo* t = TipoDe(m_tipo);
        if (!t || h.Celda(r, t->columnaFecha).isEmpty())
            return false;
        for (char columna = 'A'; columna <= 'Z'; ++columna)
            if (!sinCifras(h.Celda(r, columna)))
                return false;
        return true;
    }

    void Cabecera(TImportacionHoja& h, int r) {
        // The previous document is totalled first, while m_documento still points to it; the
        // header handlers below replace that id. On the first header there is no document yet and
        // Totalizar returns at once.
        if (ConTotal())
            Totalizar(h, r);
        // Duplicates are judged within one document, so the same asset may appear again under the
        // next header.
        m_activos.clear();
        switch (m_tipo) {
        case TTipoImportacion::Salidas:
            CabeceraSalida(h, r);
            break;
        case TTipoImportacion::Reintegros:
            CabeceraReintegro(h, r);
            break;
        case TTipoImportacion::Traslados:
        // Both kinds of transfer share the same columns and checks; what tells them apart in the
        // database is m_codigo, "TR" or "TB".
        case TTipoImportacion::TrasladosBodega:
            CabeceraTraslado(h, r);
            break;
        case TTipoImportacion::ValorDeter:
            CabeceraValorizacion(h, r);
            break;
        case TTipoImportacion::Entradas:
            CabeceraEntrada(h, r);
            break;
        case TTipoImportacion::Reclasificacion:
            CabeceraReclasificacion(h, r);
            break;
        case TTipoImportacion::Avaluo:
            CabeceraAvaluo(h, r);
            break;
        case TTipoImportacion::Ninguno:
            break;
        }
        // Marked even when the header was refused, so that the lines below get their own checks
        // and are not each reported as lacking a header.
        h.MarcarCabecera();
    }

    void Linea(TImportacionHoja& h, int r) {
        // Valuation lines have their own checks and messages, among them the service comparison,
        // so they bypass the common path below.
        if (m_tipo == TTipoImportacion::ValorDeter) {
            LineaValorizacion(h, r);
            return;
        }
        const QString b = h.Celda(r, 'B');
        if (b.isEmpty() || !h.Cabecera()) {
            h.Advertir(QStringLiteral("Activos sin cabecera o Campo codigo activo vacio en fila: ") + Fila(r));
            return;
        }
        // Lookup, duplicate and column checks all run before the error test further down, so one
        // pass reports every fault they find in the row and not just the first.
        TLinea l;
        l.matId = Id(h.Buscar(b, QStringLiteral("MATERIAL"), QStringLiteral("MATID"), QStringLiteral("CODIGO")));
        if (l.matId.isNull())
            h.Advertir(QStringLiteral("Codigo de Activo incorrecto ") + b + QStringLiteral(" en fila: ") + Fila(r));
        Repetido(h, l.matId, b, r);
        switch (m_tipo) {
        case TTipoImportacion::Salidas:
            LineaSalida(h, r, l);
            break;
        case TTipoImportacion::Entradas:
            LineaEntrada(h, r, l);
            break;
        case TTipoImportacion::Avaluo:
            LineaAvaluo(h, r, l);
            break;
        // Returns, transfers and reclassifications carry nothing but the asset code in their
        // lines; their cost comes from Costo.
        default:
            break;
        }
        // Stopping here also keeps an unknown asset, whose matId is null, from reaching Costo,
        // where it would be reported a second time as having no balance.
        if (h.Error())
            return;
        // Entries and appraisals bring their value in column C. Exits, returns, transfers and
        // reclassifications take it from the balance row, and a line without one is left out,
        // since Costo has already reported it.
        if (m_tipo != TTipoImportacion::Entradas && m_tipo != TTipoImportacion::Avaluo && !Costo(h, r, b, l))
            return;
        try {
            InsertarLinea(h, l);
        } catch (const db::Error& e) {
            h.Rechazo(e, r, kInsertarLinea);
        }
    }

    void Final(TImportacionHoja& h) {
        // The last document has no following header to trigger its total, so it is written here;
        // the row count serves only to place a possible error message.
        if (ConTotal())
            Totalizar(h, h.Filas());
    }

private:
    static QString Fila(int r) { return QString::number(r); }

    // An asset that a line of the same document already holds: its postings would count it twice.
    void Repetido(TImportacionHoja& h, const QVariant& matId, const QString& codigo, int r) {
        // insert returns false in second when the id is already in the set: asset 12 listed twice
        // gets the message on its second row. A null id is skipped because the failed lookup was
        // already reported, and otherwise two different unknown codes would look like duplicates.
        if (!matId.isNull() && !m_activos.insert(matId.toInt()).second)
            h.Advertir(QStringLiteral("El activo ") + codigo +
                       QStringLiteral(" ya se encuentra en el documento en fila: ") + Fila(r));
    }
    bool ConTotal() const { return m_tipo == TTipoImportacion::ValorDeter || m_tipo == TTipoImportacion::Entradas; }

    // A third party by its tax number, or else by its second identification.
    static QString Tercero(TImportacionHoja& h, const QString& nit) {
        // The second search runs only when the first finds nothing, so a match on NIT wins over a
        // match on NITTRI. An empty result means that neither column holds the number.
        const QString id = h.Buscar(nit, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"));
        return !id.isEmpty()
                   ? id
                   : h.Buscar(nit, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NITTRI"));
    }
    static QString Servicio(TImportacionHoja& h, const QString& codigo) {
        return h.Buscar(codigo, QStringLiteral("SERVICIO"), QStringLiteral("SERVICIOID"), QStringLiteral("CODSERVI"));
    }

    // A required code looked up: the message for a code not found, the one for an empty cell.
    static QVariant Requerido(TImportacionHoja& h, const QString& valor, const QString& id, const QString& noHallado,
                              const QString& vacio, int r) {
        // The empty cell is tested first, so a missing value gets its own message and not the one
        // for a code not found. In both cases the row goes on with a null id, and the h.Error()
        // test before the insert is what keeps it from being written.
        if (valor.isEmpty())
            h.Advertir(vacio + Fila(r));
        else if (id.isEmpty())
            h.Advertir(noHallado + Fila(r));
        return Id(id);
    }
    // An optional code looked up: the message for a code not found.
    static QVariant Opcional(TImportacionHoja& h, const QString& valor, const QString& id, const QString& noHallado,
                             int r) {
        // An empty cell is accepted silently and yields null; the message is for a code that was
        // written but matched nothing.
        if (!valor.isEmpty() && id.isEmpty())
            h.Advertir(noHallado + Fila(r));
        return Id(id);
    }
    static QString NoHallado(const char* antes, const QString& valor, const char* despues) {
        // fromUtf8 and not fromLatin1, because some of the literals passed in carry accents, such
        // as "Código" and "número".
        return QString::fromUtf8(antes) + valor + QString::fromUtf8(despues);
    }

    // A required date that is not tested against the period.
    static QDate FechaRequerida(TImportacionHoja& h, const QString& texto, const QString& vacio, int r) {
        if (texto.isEmpty()) {
            h.Advertir(vacio + Fila(r));
            return {};
        }
        const std::optional<QDate> f = TImportacionHoja::Fecha(texto);
        if (!f)
            h.Advertir(QStringLiteral("Fecha ") + texto + QStringLiteral(" incorrecta en fila: ") + Fila(r));
        // An unreadable or missing date comes back as an invalid QDate. It must not reach the
        // insert, which is why the callers fill the header first and test h.Error() before
        // writing.
        return f.value_or(QDate());
    }
    // The date of an exit or a return: readable, and in the working period.
    QDate FechaPeriodo(TImportacionHoja& h, const QString& texto, int r) const {
        const std::optional<QDate> f = TImportacionHoja::Fecha(texto);
        if (!f) {
            h.Advertir(QStringLiteral("Formato de fecha incorrecto en fila: ") + Fila(r) +
                       QString::fromLatin1(kFormatoFecha));
            return {};
        }
        const QString mes = m_global.PeriodoActual();
        // Month and year are compared separately, as text. With March 2024 as the working period,
        // 15/03/2024 passes, while 15/04/2024 and 15/03/2023 are both reported. The date is still
        // returned, so the remaining cells of the row can be checked.
        if (TImportacionHoja::Mes(*f) != mes || QString::number(f->year()) != m_global.AnoTrabajo.trimmed())
            h.Advertir(QStringLiteral("Fecha ") + texto + QStringLiteral(" no pertenece al periodo actual ") + mes +
                       QStringLiteral(" de ") + m_global.AnoTrabajo + QStringLiteral(" del sistema en fila: ") +
                       Fila(r) + QString::fromLatin1(kFormatoFecha));
        return *f;
    }

    void CabeceraSalida(TImportacionHoja& h, int r) {
        const QString a = h.Celda(r, 'A'), b = h.Celda(r, 'B'), c = h.Celda(r, 'C'), d = h.Celda(r, 'D'),
                      e = h.Celda(r, 'E');
        TCabecera cab;
        cab.fecha = FechaPeriodo(h, a, r);
        cab.destino =
            Requerido(h, b, Servicio(h, b), NoHallado("Codigo de servicio destino ", b, " incorrecto en fila: "),
                      QStringLiteral("Se debe registrar servicio destino en fila: "), r);
        cab.recibe =
            Requerido(h, c, Tercero(h, c), QStringLiteral("Codigo de tercero responsable incorrecto en fila: "),
                      QStringLiteral("Se debe registrar tercero responsable en fila: "), r);
        // Column E is read as a buyer only for a sale; for the other exit kinds whatever it holds
        // is ignored and COMPRADOR stays NULL.
        if (d == QLatin1String(kParaLaVenta))
            cab.comprador =
                Requerido(h, e, Tercero(h, e), QStringLiteral("Codigo de tercero comprador incorrecto en fila: "),
                          QStringLiteral("Se debe registrar tercero comprador en fila: "), r);
        // Cleared before the search so that a header with an unknown kind does not inherit the
        // kind of the document before it. LineaSalida reads this value to decide whether its lines
        // need a debit account.
        m_tipoSalida.clear();
        for (const TTipoSalida& t : kTiposSalida) {
            if (d == QString::fromLatin1(t.texto)) {
                m_tipoSalida = d;
                cab.tipoSal = QString::fromLatin1(t.codigo);
            }
        }
        if (m_tipoSalida.isEmpty())
            h.Advertir(QStringLiteral("Tipo de salida incorrecto en fila: ") + Fila(r));
        InsertarCabecera(h, r, cab);
    }

    void CabeceraReintegro(TImportacionHoja& h, int r) {
        const QString a = h.Celda(r, 'A'), b = h.Celda(r, 'B'), c = h.Celda(r, 'C');
        TCabecera cab;
        cab.fecha = FechaPeriodo(h, a, r);
        if (b.isEmpty()) {
            h.Advertir(QStringLiteral("Se debe registrar servicio destino en fila: ") + Fila(r));
        } else {
            // The destination of a return has to be a warehouse: either its SERVICIO row has
            // BODEGA set to "S", or its code equals the variable GAF_SERBODEGA. The variable is
            // read only when the first test fails.
            const bool bodega = h.Buscar(b, QStringLiteral("SERVICIO"), QStringLiteral("BODEGA"),
                                         QStringLiteral("CODSERVI")) == QLatin1String("S") ||
                                b == m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed();
            if (!bodega)
                h.Advertir(NoHallado("Codigo de servicio destino ", b, " no es bodega en fila: ") + Fila(r));
            else
                cab.destino = Requerido(h, b, Servicio(h, b),
                                        NoHallado("Codigo de servicio destino ", b, " incorrecto en fila: "), {}, r);
        }
        cab.recibe =
            Requerido(h, c, Tercero(h, c), QStringLiteral("Codigo de tercero responsable incorrecto en fila: "),
                      QStringLiteral("Se debe registrar tercero responsable en fila: "), r);
        InsertarCabecera(h, r, cab);
    }

    void CabeceraTraslado(TImportacionHoja& h, int r) {
        const QString a = h.Celda(r, 'A'), b = h.Celda(r, 'B'), c = h.Celda(r, 'C'), d = h.Celda(r, 'D'),
                      e = h.Celda(r, 'E');
        TCabecera cab;
        cab.fecha = FechaRequerida(h, e, QStringLiteral("Se debe registrar fecha de movimiento en fila: "), r);
        cab.origen =
            Requerido(h, a, Servicio(h, a), NoHallado("Codigo de servicio origen ", a, " incorrecto en fila: "),
                      QStringLiteral("Se debe registrar servicio origen en fila: "), r);
        cab.destino =
            Requerido(h, b, Servicio(h, b), NoHallado("Codigo de servicio destino ", b, " incorrecto en fila: "),
                      QStringLiteral("Se debe registrar servicio destino en fila: "), r);
        cab.entrega =
            Requerido(h, c, Tercero(h, c), QStringLiteral("Codigo de tercero que entrega incorrecto en fila: "),
                      QStringLiteral("Se debe registrar tercero que entrega en fila: "), r);
        cab.recibe = Requerido(h, d, Tercero(h, d), QStringLiteral("Codigo de tercero que recibe incorrecto en fila: "),
                               QStringLiteral("Se debe registrar tercero que recibe en fila: "), r);
        InsertarCabecera(h, r, cab);
    }

    void CabeceraEntrada(TImportacionHoja& h, int r) {
        const QString a = h.Celda(r, 'A'), b = h.Celda(r, 'B'), c = h.Celda(r, 'C'), d = h.Celda(r, 'D');
        TCabecera cab;
        cab.fecha = FechaRequerida(h, a, {}, r);
        cab.destino =
            Requerido(h, b, Servicio(h, b), NoHallado("Codigo de servicio destino ", b, " incorrecto en fila: "),
                      QStringLiteral("Se debe registrar destinacion origen en fila: "), r);
        cab.recibe = Requerido(h, c, Tercero(h, c), QStringLiteral("Codigo de tercero que recibe incorrecto en fila: "),
                               QStringLiteral("Se debe registrar tercero que recibe en fila: "), r);
        // The type is stored as written, without a check against a list; an empty cell gives NULL.
        cab.tipoSal = NuloSiVacio(d);
        InsertarCabecera(h, r, cab);
    }

    void CabeceraReclasificacion(TImportacionHoja& h, int r) {
        const QString a = h.Celda(r, 'A'), b = h.Celda(r, 'B'), c = h.Celda(r, 'C'), d = h.Celda(r, 'D'),
                      e = h.Celda(r, 'E');
        const auto grupo = [&h](const QString& codigo) {
            return h.Buscar(codigo, QStringLiteral("GCMAT"), QStringLiteral("GCMATID"), QStringLiteral("CODIGO"));
        };
        TCabecera cab;
        cab.fecha = FechaRequerida(h, e, QStringLiteral("Se debe registrar fecha de movimiento en fila: "), r);
        cab.origenGc =
            Requerido(h, a, grupo(a), NoHallado("Codigo de grupo contable origen ", a, " incorrecto en fila: "), {}, r);
        cab.destinoGc =
            Requerido(h, b, grupo(b), NoHallado("Codigo de grupo contable destino ", b, " incorrecto en fila: "),
                      QStringLiteral("Se debe registrar grupo contable destino en fila: "), r);
        // Exact, upper-case texts: "RECLASIFICACION" is stored as "R" and "PARA LA VENTA" as "B".
        // An empty cell and an unknown text get different messages.
        if (c == QLatin1String("RECLASIFICACION"))
            cab.tipoSal = QStringLiteral("R");
        else if (c == QLatin1String("PARA LA VENTA"))
            cab.tipoSal = QStringLiteral("B");
        else if (c.isEmpty())
            h.Advertir(QStringLiteral("Se debe registrar tipo reclasificacion en fila: ") + Fila(r));
        else
            h.Advertir(QStringLiteral("tipo reclasificacion incorrecto en fila: ") + Fila(r));
        cab.detalle = NuloSiVacio(d);
        InsertarCabecera(h, r, cab);
    }

    void CabeceraAvaluo(TImportacionHoja& h, int r) {
        TCabecera cab;
        cab.fecha =
            FechaRequerida(h, h.Celda(r, 'B'), QStringLiteral("Se debe registrar fecha de movimiento en fila: "), r);
        cab.tipoSal = QStringLiteral("00");
        cab.detalle = NuloSiVacio(h.Celda(r, 'A'));
        InsertarCabecera(h, r, cab);
    }

    void CabeceraValorizacion(TImportacionHoja& h, int r) {
        const QString a = h.Celda(r, 'A'), b = h.Celda(r, 'B'), c = h.Celda(r, 'C'), d = h.Celda(r, 'D'),
                      e = h.Celda(r, 'E');
        TCabecera cab;
        // Unlike the other kinds, a valuation brings its own prefix and number from the sheet, so
        // this handler validates both and does the insert itself instead of going through
        // InsertarCabecera.
        cab.prefijo = a;
        cab.numero = b;
        // Searches and returns the same column, so the lookup serves purely as a test that the
        // prefix exists.
        if (h.Buscar(a, QStringLiteral("PREFIJO"), QStringLiteral("CODPREFIJO"), QStringLiteral("CODPREFIJO"))
                .isEmpty())
            h.Advertir(NoHallado("El prefijo ", a, " no existe en la base de datos en fila: ") + Fila(r));
        if (b.isEmpty())
            h.Advertir(QStringLiteral("Se debe registrar el número del movimiento en fila: ") + Fila(r));
        else if (!std::all_of(b.begin(), b.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            // The number goes on in the kind's counter, which counts whole numbers.
            h.Advertir(NoHallado("El número ", b, " del movimiento debe ser un número entero en fila: ") + Fila(r));
        cab.fecha = FechaRequerida(h, c, QStringLiteral("Se debe registrar fecha del movimiento en fila: "), r);
        const QString servicio = Servicio(h, d);
        // Kept before the error test, so that the lines can still be compared with this header's
        // service when the header itself is refused.
        m_servicioValorizacion = servicio;
        cab.origen =
            Requerido(h, d, servicio, NoHallado("Código de servicio ", d, " no existe en la base de datos en fila: "),
                      QStringLiteral("Se debe registrar servicio origen en fila: "), r);
        const QString tercero = Tercero(h, e);
        cab.entrega = Requerido(h, e, tercero, NoHallado("El tercero ", e, " no existe en la base de datos en fila: "),
                                QStringLiteral("Se debe registrar el tercero en fila: "), r);
        // Looked up by the id just found, and only if there is one; an unknown third party has
        // already been reported.
        if (!tercero.isEmpty() && h.Buscar(tercero, QStringLiteral("TERCEROS"), QStringLiteral("INACTIVO"),
                                           QStringLiteral("TERID")) == QLatin1String("S"))
            h.Advertir(NoHallado("El tercero ", e, " se encuentra inactivo en fila: ") + Fila(r));
        if (h.Error())
            return;
        try {
            // The insert goes before the counter: a number already in use makes it throw, and the
            // counter is then left alone. The callback ignores the counter's present value and
            // returns the sheet's number, so a header numbered 57 hands over 57 whatever the
            // counter held.
            m_documento = InsertarTransa(h, cab);
            m_global.EscribeConsecutivo(h.Transaccion(), m_codigo, a,
                                        [&b](const std::optional<QString>&) { return b; });
        } catch (const db::Error& error) {
            // A repeated number is recognised by the error's own classification or, failing that,
            // by "UNIQUE INDEX" in the engine's text, upper-cased so that its case does not
            // matter. Other database errors are reported with their message and the statement.
            if (error.isUniqueViolation() || error.engineText().toUpper().contains(QStringLiteral("UNIQUE INDEX")))
                h.Advertir(NoHallado("El número ", b, " del movimiento ya existe en fila: ") + Fila(r));
            else
                h.Advertir(error.message() + QStringLiteral(", en fila: ") + Fila(r) + QStringLiteral(", \r") +
                           kInsertarCabecera);
        }
    }

    void LineaValorizacion(TImportacionHoja& h, int r) {
        const QString b = h.Celda(r, 'B'), c = h.Celda(r, 'C'), d = h.Celda(r, 'D'), e = h.Celda(r, 'E');
        if (b.isEmpty() || !h.Cabecera()) {
            h.Advertir(QStringLiteral("Activos sin cabecera o campo código del activo vacio en fila: ") + Fila(r));
            return;
        }
        TLinea l;
        l.matId = Id(h.Buscar(b, QStringLiteral("MATERIAL"), QStringLiteral("MATID"), QStringLiteral("CODIGO")));
        if (l.matId.isNull()) {
            h.Advertir(NoHallado("Código de activo ", b, " no existe en la base de datos en fila: ") + Fila(r));
        } else {
            Repetido(h, l.matId, b, r);
            db::Statement& q = h.Sentencia(
                QStringLiteral("SELECT SERVICIOID FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES = ?"));
            // Finds the service that the asset's balance row gives for the working year and
            // period, which has to be the one named in the header.
            q.bind(l.matId, m_global.AnoDeTrabajo(), m_global.PeriodoActual());
            q.execute(h.Transaccion());
            const QString servicio = q.next() && !q.isNull(0) ? q.asString(0).trimmed() : QString();
            q.close();
            // The empty case is tested on its own: an asset without a balance row or service would
            // otherwise match a header whose service was not found, as both would be empty
            // strings.
            if (servicio.isEmpty() || servicio != m_servicioValorizacion)
                h.Advertir(QStringLiteral("El servicio donde se encuentra el activo y al cual se le realiza el "
                                          "movimiento son diferente en fila: ") +
                           Fila(r));
        }
        l.costo =
            Valor(h, c, QStringLiteral("Valor "), QStringLiteral("Se debe registrar valor del activo en fila: "), r);
        // Optional here: an empty cell leaves COSTOUNIIF as NULL, whereas an entry line copies the
        // cost into it.
        if (!d.isEmpty())
            l.costoNiif = Valor(h, d, QStringLiteral("Valor nicsp "), {}, r);
        // "s" and "S" both mean yes; an empty cell or any other text is stored as "N".
        l.mejora = e.toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
        if (h.Error())
            return;
        try {
            InsertarLinea(h, l);
        } catch (const db::Error& error) {
            h.Advertir(error.message() + QStringLiteral(", en fila: ") + Fila(r) + u'\r' + kInsertarLinea);
        }
    }

    // A value cell: the message for an empty cell, "<antes><value> incorrecto en fila: " for a text
    // that is no number.
    static QVariant Valor(TImportacionHoja& h, const QString& texto, const QString& antes, const QString& vacio,
                          int r) {
        if (texto.isEmpty()) {
            h.Advertir(vacio + Fila(r));
            return {};
        }
        const std::optional<double> v = TImportacionHoja::Numero(texto);
        if (!v) {
            h.Advertir(antes + texto + QStringLiteral(" incorrecto en fila: ") + Fila(r));
            return {};
        }
        // A readable number can still be outside the range that the import accepts, and then gets
        // its own message with the limit appended. As in the other failures the result is null,
        // not 0.
        if (!TImportacionHoja::ImporteValido(*v)) {
            h.Advertir(antes + texto + QStringLiteral(" fuera de rango en fila: ") + Fila(r) +
                       TImportacionHoja::kImporteMaximo);
            return {};
        }
        return *v;
    }

    void LineaSalida(TImportacionHoja& h, int r, TLinea& l) {
        const QString c = h.Celda(r, 'C'), d = h.Celda(r, 'D');
        // The debit account is demanded only under a header of kind "Para la venta"; under the
        // other kinds column C is not read into the line and CTADB stays NULL.
        if (m_tipoSalida == QLatin1String(kParaLaVenta))
            l.cuenta = Requerido(
                h, c, h.Buscar(c, QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"), QStringLiteral("CODIGO")),
                QStringLiteral("Codigo de cuenta DB incorrecto en fila: "),
                QStringLiteral("Se debe registrar codigo cuenta DB en fila: "), r);
        l.ubicacion = Opcional(
            h, d, h.Buscar(d, QStringLiteral("UBICACION"), QStringLiteral("UBICACIONID"), QStringLiteral("CODUBICA")),
            QStringLiteral("Codigo de la ubicacion es incorrecto en fila: "), r);
    }

    void LineaEntrada(TImportacionHoja& h, int r, TLinea& l) {
        const QString c = h.Celda(r, 'C'), d = h.Celda(r, 'D'), e = h.Celda(r, 'E'), f = h.Celda(r, 'F'),
                      g = h.Celda(r, 'G'), hh = h.Celda(r, 'H'), i = h.Celda(r, 'I');
        l.costo =
            Valor(h, c, QStringLiteral("Valor "), QStringLiteral("Se debe registrar valor del activo en fila: "), r);
        // Without a value in column D the cost is used for both: 1000 in C and an empty D store
        // 1000 twice. If C was refused, the null is copied and no second message appears.
        l.costoNiif = d.isEmpty() ? l.costo : Valor(h, d, QStringLiteral("Valor nicsp "), {}, r);
        l.nroCompra = e;
        // The purchase date is optional, so an empty cell is left as NULL; a text that is no date
        // is reported.
        if (!f.isEmpty()) {
            const std::optional<QDate> compra = TImportacionHoja::Fecha(f);
            if (!compra)
                h.Advertir(NoHallado("Fecha Compra ", f, " incorrecta en fila: ") + Fila(r));
            else
                l.fecCompra = QDateTime(*compra, QTime(0, 0));
        }
        l.proveedor =
            Opcional(h, g, Tercero(h, g), QStringLiteral("Codigo de tercero proveedor incorrecto en fila: "), r);
        l.responsable =
            Opcional(h, hh, Tercero(h, hh), QStringLiteral("Codigo de tercero responsable incorrecto en fila: "), r);
        l.origen =
            Opcional(h, i, Servicio(h, i), NoHallado("Codigo de servicio origen ", i, " incorrecto en fila: "), r);
    }

    void LineaAvaluo(TImportacionHoja& h, int r, TLinea& l) {
        l.costo = Valor(h, h.Celda(r, 'C'), QStringLiteral("Valor "),
                        QStringLiteral("Se debe registrar valor de avaluo del activo en fila: "), r);
    }

    // The line's cost: the asset's purchase value in the working month's balance row. An asset with
    // none is reported as a refused line.
    bool Costo(TImportacionHoja& h, int r, const QString& codigo, TLinea& l) {
        db::Statement& q = h.Sentencia(kCosto);
        q.bind(l.matId, m_global.AnoDeTrabajo(), m_global.MesTrabajo);
        q.execute(h.Transaccion());
        // The first row found decides the cost. The statement is closed before the outcome is
        // reported, whether or not there was a row.
        const bool hay = q.next();
        if (hay)
            l.costo = q.asDouble(0);
        q.close();
        if (!hay)
            h.Rechazo(QStringLiteral("El activo ") + codigo + QStringLiteral(" no tiene saldo en el periodo actual"), r,
                      kCosto);
        return hay;
    }

    QVariant InsertarTransa(TImportacionHoja& h, const TCabecera& c) {
        db::Statement& q = h.Sentencia(kInsertarCabecera);
        // Values follow the column list of kInsertarCabecera. The detail is bound twice, for
        // DETALLE and REGISTRO, and the date is stored at midnight.
        q.bind(c.prefijo, c.numero, QDateTime(c.fecha, QTime(0, 0)), m_codigo, m_global.AnoDeTrabajo(),
               TImportacionHoja::Mes(c.fecha), c.origen, c.destino, c.recibe, c.entrega, c.origenGc, c.destinoGc,
               c.tipoSal, c.detalle, c.detalle, c.comprador);
        q.execute(h.Transaccion());
        return q.value(0);
    }

    // A header of a kind numbered from its counter, when the sheet is still clean: the number drawn
    // in the run's transaction (the counter's row stays locked to the end of the run).
    void InsertarCabecera(TImportacionHoja& h, int r, TCabecera& c) {
        // Once the sheet holds an error no number is drawn, so a refused header does not advance
        // the counter.
        if (h.Error())
            return;
        try {
            c.numero = m_global.GrabaConsecutivo(h.Transaccion(), m_codigo, c.prefijo, QStringLiteral("001"));
            m_documento = InsertarTransa(h, c);
        } catch (const db::Error& e) {
            h.Rechazo(e, r, kInsertarCabecera);
        }
    }

    void InsertarLinea(TImportacionHoja& h, const TLinea& l) {
        db::Statement& q = h.Sentencia(kInsertarLinea);
        // m_documento ties the line to the header inserted last, so this may run only after a
        // header has gone in; the callers test h.Error() first. Database errors are left to them,
        // as each words its own message.
        q.bind(m_documento, l.matId, l.costo, l.costoNiif, l.cuenta, l.ubicacion, l.mejora, l.nroCompra, l.fecCompra,
               l.proveedor, l.responsable, l.origen);
        q.execute(h.Transaccion());
    }

    // The total of the current document: the sum of its lines' costs.
    void Totalizar(TImportacionHoja& h, int r) {
        // Null until the first header has been inserted, so there is nothing to total yet.
        if (m_documento.isNull())
            return;
        try {
            db::Statement& q = h.Sentencia(kTotal);
            q.bind(m_documento, m_documento);
            q.execute(h.Transaccion());
        } catch (const db::Error& e) {
            h.Rechazo(e, r, kTotal);
        }
    }

    TGlobalC& m_global;
    TTipoImportacion m_tipo;
    QString m_codigo;
    // TRANSAID of the last header inserted; null before the first one. Lines and totals are
    // written against it.
    QVariant m_documento;
    // Exit kind of the current header as written in the sheet, empty when it was not recognised.
    QString m_tipoSalida;
    // SERVICIOID of the current valuation header, as text, against which each of its lines is
    // compared.
    QString m_servicioValorizacion;
    // The assets of the current document's lines.
    std::set<int> m_activos;
};

} // namespace

QString CodigoTipoImportacion(TTipoImportacion tipo) {
    // Empty for a kind that is not in the table, such as Ninguno.
    const TTipo* t = TipoDe(tipo);
    return t ? QString::fromLatin1(t->codigo) : QString();
}

void ImportarMovimientos(TGlobalC& global, const QString& ruta, TTipoImportacion tipo) {
    // The four callbacks hold the same importer through the shared pointer, so the document opened
    // by the header callback is the one that the line and final callbacks see, and the object
    // lives as long as any of them.
    auto importa = std::make_shared<TImportaMovimientos>(global, tipo);
    ImportarHoja(global, ruta,
                 {.titulo = [importa](const TImportacionHoja& h, int r) { return importa->Titulo(h, r); },
                  .cabecera = [importa](TImportacionHoja& h, int r) { importa->Cabecera(h, r); },
                  .linea = [importa](TImportacionHoja& h, int r) { importa->Linea(h, r); },
                  .final = [importa](TImportacionHoja& h) { importa->Final(h); },
                  .aviso = QStringLiteral("Se Produjeron Advertencias al recalcular Saldos.")},
                 tipo != TTipoImportacion::Ninguno);
}
