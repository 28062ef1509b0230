/*
 * Decides whether a document may be posted or reversed; a result of true means that it is refused
 * and the message has been given out. A kind of document has an ordered list of checks for each
 * direction, and Cadena runs that list twice over one TLineasCadena: the first pass collects SQL
 * columns, Leer then fills the rows, and the second pass looks in them for an offending line. A
 * check must therefore name the same columns, with the same values, in both passes. The
 * TMotorValidaciones methods that take a context read in its transaction; the others open one of
 * their own through PorSiSola.
 */
#include "app/U_DatosC.h"
#include "app/U_EstadoAsiento.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_GlobalAC.h"

#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The exit kinds that dispose of an asset.
const QString kSalidasBaja = QStringLiteral("('BJ', 'HU', 'PE', 'TR', 'DO', 'RE', 'PV', 'TF', 'SB')");

// Trimming lets codes padded with blanks compare equal to their short form; a null value becomes
// an empty text.
QString Texto(const QVariant& v) {
    return v.toString().trimmed();
}

// The document's lines as a chain of checks reads them, each check adding the columns it looks at:
// one statement over the lines (D) with their header (T), their asset (M) and, where a check needs
// it, their balance row of the posting month and working year (S); and, where a check looks at the
// other posted documents carrying the line's asset (their line OD, their header O), one statement
// over those. A chain runs its checks twice: first each one names its columns (nothing is read yet
// and no check refuses), then the lines are read once, in the order they were entered, and each
// check looks for its first offending line.
class TLineasCadena {
public:
    // The context is kept by reference, so it has to outlive this object; the document's key is
    // copied.
    TLineasCadena(const TContextoAsiento& c, const QString& transaid) : m_c(c), m_transaid(transaid) {}

    const TContextoAsiento& Contexto() const noexcept { return m_c; }
    const QString& Transaid() const noexcept { return m_transaid; }
    TEstadoAsiento& Estado() const noexcept { return m_c.estado; }

    // The column `expresion` over the line (its markers taking `valores`), added while the checks
    // name their columns.
    int Columna(const QString& expresion, const QVariantList& valores = {}) {
        // The number handed back is a position in a row of m_filas, not in the statement's result,
        // and is what Primera expects.
        return Agregar(m_linea, expresion, valores);
    }
    // A mark set on the lines that meet `condicion`.
    int Si(const QString& condicion, const QVariantList& valores = {}) {
        // The mark is 1 or null, and Primera looks at null alone. A condition that comes out
        // unknown because a column is null gives null as well, so such a line does not offend
        // unless the condition handles the null with COALESCE.
        return Columna(QStringLiteral("IIF(") + condicion + QStringLiteral(", 1, NULL)"), valores);
    }
    // A mark set on the lines whose balance row meets `condicion`; a line without one never offends.
    int EnSaldo(const QString& condicion, const QVariantList& valores = {}) {
        // This makes Leer join the balance table, so it has to be set in the first pass. A raw
        // column over S named through Columna does not set it and relies on another check having
        // done so.
        m_conSaldo = true;
        // The join is an outer one. Without the test on S.MATID, a condition such as
        // COALESCE(S.BIEN_VTA, 'N') <> 'S' would hold for a line that has no balance row at all.
        return Si(QStringLiteral("S.MATID IS NOT NULL AND (") + condicion + u')', valores);
    }
    // The TRANSAID of the first (in the order of its lines) other posted document carrying the
    // line's asset that meets `condicion` over OD, O and the line; null when none does.
    int Otro(const QString& condicion, const QVariantList& valores = {}) {
        // As with the balance row, the test on O.TRANSAID keeps a condition from holding where the
        // outer join found no posted document. The 1 selected here is a mark for Leer, which
        // stores the other document's TRANSAID in the row instead.
        return Agregar(m_otros,
                       QStringLiteral("IIF(O.TRANSAID IS NOT NULL AND (") + condicion + QStringLiteral("), 1, NULL)"),
                       valores);
    }

    // The first line (in line order) whose column `columna` is not null (with `nula`, is null);
    // none while the checks name their columns.
    const QVariantList* Primera(int columna, bool nula = false) const {
        // Before Leer there are no rows, so the result is null whatever `nula` says. That is how a
        // check comes to report nothing in the first pass. The pointer leads into m_filas and is
        // valid as long as this object lives and its rows are unchanged.
        for (const QVariantList& fila : m_filas)
            if (fila.at(columna).isNull() == nula)
                return &fila;
        return nullptr;
    }
    // The asset's code of a line.
    static QString Codigo(const QVariantList& fila) { return Texto(fila.at(1)); }

    // A column of the document's header, read once, trimmed.
    QString Encabezado(const char* columna) {
        // The map is created before the query, so a document that is not found is not asked for
        // again and its columns read as empty. This does not depend on Leer: ConEncabezado needs a
        // header value already in the first pass, to name its column.
        if (!m_encabezado) {
            m_encabezado.emplace();
            db::Statement q(Estado().Datos().BDActual, QStringLiteral("SELECT * FROM TRANSA WHERE TRANSAID = ?"));
            q.bind(m_transaid);
            q.execute(m_c.transaccion);
            // Keys are stored in upper case, so `columna` has to be given in upper case; a name
            // that the table lacks gives an empty text.
            if (q.next())
                for (int i = 0; i < q.columnCount(); ++i)
                    m_encabezado->insert(q.layout().column(i).name.toUpper(), q.value(i));
            q.close();
        }
        return Texto(m_encabezado->value(QString::fromLatin1(columna)));
    }

    // The kind, exit kind and number of another document a check found.
    struct TOtro {
        QString tipomov, tiposal, numero;
    };
    // The checks call this once they have an offending line, when a refusal is certain, so a chain
    // runs this query at most once. A document that is not found leaves the three texts empty.
    TOtro Documento(const QVariant& transaid) const {
        db::Statement q(Estado().Datos().BDActual,
                        QStringLiteral("SELECT TIPOMOV, TIPOSAL, NUMERO FROM TRANSA WHERE TRANSAID = ?"));
        q.bind(transaid);
        q.execute(m_c.transaccion);
        TOtro o;
        if (q.next())
            o = {Texto(q.value(0)), Texto(q.value(1)), Texto(q.value(2))};
        q.close();
        return o;
    }

    // The lines read with every column the checks named.
    void Leer() {
        // From here on Agregar may find columns but not add them, because the rows about to be
        // read have no cell for a new one.
        m_leidas = true;
        const QString desde = QStringLiteral(" FROM DETRANSA D JOIN TRANSA T ON T.TRANSAID = D.TRANSAID ");
        const QString delDocumento = QStringLiteral(" WHERE D.TRANSAID = ?");
        QVariantList saldo;
        // Month before year, in the order of the S.MES and S.ANO markers of the join below.
        if (m_conSaldo)
            saldo << Estado().PeriodoActual() << Estado().AnoDeTrabajo();
        // Each line once, in line order (sorted here, so that the statement reads the lines by the
        // document's index alone).
        std::map<int, std::size_t> posicion;
        // This statement runs even when no check named a column over the line, since the second
        // one can fill only rows that exist already.
        Leer(m_linea, QStringLiteral("SELECT D.DETRANSAID, M.CODIGO"),
             desde + QStringLiteral("JOIN MATERIAL M ON M.MATID = D.MATID") +
                 (m_conSaldo ? QStringLiteral(" LEFT JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.MES = ? AND S.ANO "
                                              "= ?")
                             : QString()) +
                 delDocumento,
             saldo, [&](const db::Statement& q) {
                 // Cells 0 and 1 hold the line's key and the asset's code; after them comes one
                 // cell for each column named, whichever statement reads it. A cell that is not
                 // filled stays null, which for the other documents means that none was found.
                 QVariantList fila(kPrimeraColumna + static_cast<int>(m_columnas.size()));
                 fila[0] = q.value(0);
                 fila[1] = q.value(1);
                 // m_linea maps result columns to cells. If the checks named a line column, one
                 // over other documents and another line column, m_linea is {0, 2}: result columns
                 // 2 and 3 go to cells 2 and 4, and cell 3 waits for the second statement.
                 for (int i = 0; i < static_cast<int>(m_linea.size()); ++i)
                     fila[kPrimeraColumna + m_linea[static_cast<std::size_t>(i)]] = q.value(2 + i);
                 m_filas.push_back(std::move(fila));
             });
        std::sort(m_filas.begin(), m_filas.end(),
                  [](const QVariantList& a, const QVariantList& b) { return a.at(0).toInt() < b.at(0).toInt(); });
        // The positions are taken after the sort, which moves the rows; taken earlier, they would
        // send the second statement's results to the wrong lines.
        for (std::size_t i = 0; i < m_filas.size(); ++i)
            posicion.emplace(m_filas[i].at(0).toInt(), i);
        // For each line and check, the other document of its first other line that meets the check.
        // The outer joins keep the lines as the first table read, through the document's index,
        // each reaching the asset's other lines by its own index; a check's condition is looked at
        // only where there is another posted document.
        std::map<std::pair<std::size_t, int>, int> primeraOtra;
        // One line can come back many times, once for each other line of its asset, or once with
        // nulls when the asset has none. The test on FECHASENTAD belongs to the join, so an
        // unposted document also leaves O null instead of removing the line.
        Leer(m_otros, QStringLiteral("SELECT D.DETRANSAID, OD.DETRANSAID, O.TRANSAID"),
             desde +
                 QStringLiteral("LEFT JOIN DETRANSA OD ON OD.MATID = D.MATID AND OD.TRANSAID <> D.TRANSAID LEFT "
                                "JOIN TRANSA O ON O.TRANSAID = OD.TRANSAID AND O.TRANSAID <> T.TRANSAID AND "
                                "O.FECHASENTAD IS NOT NULL") +
                 delDocumento,
             {}, [&](const db::Statement& q) {
                 const auto linea = posicion.find(q.asInt(0));
                 // A null O.TRANSAID means that this pairing has no posted document behind it, so
                 // there is nothing to record.
                 if (q.isNull(2) || linea == posicion.end())
                     return;
                 const int otra = q.asInt(1);
                 for (int i = 0; i < static_cast<int>(m_otros.size()); ++i) {
                     if (q.isNull(3 + i))
                         continue;
                     const int columna = kPrimeraColumna + m_otros[static_cast<std::size_t>(i)];
                     // The statement has no ORDER BY, so the lowest other line is kept by hand. If
                     // the other lines arrive as 70, 40 and 55, 70 is entered first, 40 replaces
                     // it, and 55 is passed over because 40 is lower.
                     const auto [anterior, nueva] = primeraOtra.try_emplace({linea->second, columna}, otra);
                     if (!nueva && anterior->second < otra)
                         continue;
                     anterior->second = otra;
                     // The key of the other document goes into the cell rather than the mark, so
                     // that the refusal can look up its kind and number through Documento.
                     m_filas[linea->second][columna] = q.value(2);
                 }
             });
    }

private:
    // The first two cells, the line's key and the asset's code, are in every row; Leer and Codigo
    // rely on their places.
    static constexpr int kPrimeraColumna = 2;

    // The column of one of the two statements (`columnas` its columns' places in a line's row).
    int Agregar(std::vector<int>& columnas, const QString& expresion, const QVariantList& valores) {
        // A column is known by its text and its values together. This is what gives a check the
        // same number in the second pass as in the first, and lets two checks that ask the same
        // thing share one column. The search stays within the statement's own columns, as the same
        // text may mean something else in the other one.
        for (int i : columnas)
            if (m_columnas[static_cast<std::size_t>(i)].first == expresion &&
                m_columnas[static_cast<std::size_t>(i)].second == valores)
                return i + kPrimeraColumna;
        // A check that returns early in the first pass, before naming a column it uses later, ends
        // here. So a check names its columns before its first return that depends on a line.
        if (m_leidas)
            throw std::logic_error("a check names a column after the lines were read");
        m_columnas.emplace_back(expresion, valores);
        columnas.push_back(static_cast<int>(m_columnas.size()) - 1);
        return columnas.back() + kPrimeraColumna;
    }

    // One statement: `cabeza`, the columns of `columnas`, then `resto` whose markers take `valores`
    // and the document; each row given to `fila`. A statement without columns of its own is not run
    // when `columnas` is that of the other documents.
    void Leer(const std::vector<int>& columnas, const QString& cabeza, const QString& resto,
              const QVariantList& valores, const std::function<void(const db::Statement&)>& fila) {
        // With no check about other documents, the join over the assets' other lines is spared and
        // the cells need no filling.
        if (&columnas == &m_otros && columnas.empty())
            return;
        QString sql = cabeza;
        QVariantList v;
        // Markers are numbered by their place in the text: those of the selected columns first,
        // then those of the join, then the document. With FechaCreacion and one balance check
        // without values, markers 0 to 2 are FechaCreacion's, 3 and 4 the month and year, and 5
        // the TRANSAID.
        for (int i : columnas) {
            sql += QStringLiteral(", ") + m_columnas[static_cast<std::size_t>(i)].first;
            v += m_columnas[static_cast<std::size_t>(i)].second;
        }
        v += valores;
        v << m_transaid;
        db::Statement q(Estado().Datos().BDActual, sql + resto);
        for (int i = 0; i < v.size(); ++i)
            q.set(i, v.at(i));
        q.execute(m_c.transaccion);
        while (q.next())
            fila(q);
        q.close();
    }

    const TContextoAsiento& m_c;
    QString m_transaid;
    // Every column named, and which of them each statement reads.
    std::vector<std::pair<QString, QVariantList>> m_columnas;
    // Both lists hold positions in m_columnas, without the two fixed cells; kPrimeraColumna is
    // added when a position becomes a cell.
    std::vector<int> m_linea, m_otros;
    bool m_conSaldo = false;
    bool m_leidas = false;
    // Empty until Leer has run, and in line order afterwards. The checks take "first" from this
    // order.
    std::vector<QVariantList> m_filas;
    std::optional<QVariantMap> m_encabezado;
};

// A check of a chain: the refusal made from the first offending line, or none.
using TVerificacion = std::optional<QString> (*)(TLineasCadena&, const QString& accion);

// A refusal: the progress window closed, the message in an error box or the warnings file.
bool Rehusar(const TContextoAsiento& c, const QString& texto, bool mostrar) {
    // The result is true in both branches, so that a caller can return it directly as "refused".
    // The progress window is closed before the message is shown.
    interaction::Service& ui = interaction::service();
    ui.hideProgress();
    if (mostrar)
        ui.error(texto);
    else
        c.estado.EscribirAdvertencia(texto);
    return true;
}

// The check of an asset's line: "Advertencia al <accion>" + `antes` + the code + `despues`.
std::optional<QString> DelMaterial(const QVariantList* fila, const QString& accion, const char* antes,
                                   const QString& despues) {
    // A null line means that nothing offends, which is also the answer in the first pass.
    // Otherwise the parts make one sentence: "Asentar", ", el Material ", code 0012 and " es Bien
    // para la Venta" give "Advertencia al Asentar, el Material 0012 es Bien para la Venta".
    if (!fila)
        return std::nullopt;
    return QStringLiteral("Advertencia al ") + accion + QLatin1String(antes) + TLineasCadena::Codigo(*fila) + despues;
}

// Names the checks show.
QString NombreTipo(const QString& tipomov) {
    static const char* const nombres[][2] = {
        {"EN", "Entrada"},          {"SA", "Salida"},
        {"EX", "Exclusion"},        {"VD", "Valorizacion/Desvalorizacion"},
        {"TR", "Traslado"},         {"CG", "Reclasificacion"},
        {"RE", "Reintegro"},        {"CR", "Cambio de Responsable"},
        {"AV", "Avaluo"},           {"DE", "DETERIORO"},
        {"UB", "CAMBIO UBICACION"}, {"CE", "CAMBIO VIDA UTIL"},
    };
    // A kind outside the table gives an empty name.
    for (const auto& n : nombres)
        if (tipomov.trimmed() == QLatin1String(n[0]))
            return QString::fromLatin1(n[1]);
    return {};
}

QString NombreSalida(const QString& tiposal) {
    static const char* const nombres[][2] = {{"HU", "Hurto"},         {"PE", "Perdida"},         {"TR", "Traslado"},
                                             {"DO", "Donacion"},      {"RE", "Responsabilidad"}, {"PV", "Venta"},
                                             {"TF", "Transferencia"}, {"SB", "Subvencion"}};
    // "BJ" is not in the table and gets its name from the fallback below, as does any other type
    // that is not listed.
    for (const auto& n : nombres)
        if (tiposal.trimmed() == QLatin1String(n[0]))
            return QString::fromLatin1(n[1]);
    return QStringLiteral("Baja");
}

QString NombreTenencia(const QString& leasing) {
    // The last return covers "RC" and whatever else is left, so a new LEASING code needs a branch
    // of its own or it will be shown as received in loan.
    const QString l = leasing.trimmed();
    if (l == u"EL" || l == u"L")
        return QStringLiteral("Entregado en Leasing");
    if (l == u"EC" || l == u"C")
        return QStringLiteral("Entregado en Comodato");
    if (l == u"RL")
        return QStringLiteral("Recibido Leasing");
    return QStringLiteral("Recibido Comodato");
}

QString NombreSalidaTenencia(const QString& tiposal) {
    const QString t = tiposal.trimmed();
    if (t == u"ES")
        return QStringLiteral("A Servicio");
    if (t == u"LS")
        return QStringLiteral("Leasing");
    return QStringLiteral("Comodato");
}

// The refusal of an asset that another posted document carries: the asset's code, the other
// document's kind and its number.
QString TextoMovimientoOtro(TLineasCadena& l, const QString& accion, const QVariantList& fila, int columna,
                            const QString& cola) {
    const TLineasCadena::TOtro o = l.Documento(fila.at(columna));
    return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") + TLineasCadena::Codigo(fila) +
           QStringLiteral(" Tiene Movimiento de ") + NombreTipo(o.tipomov) + QStringLiteral(" Numero ") + o.numero +
           cola;
}

bool Omitida(const TEstadoAsiento& estado, const char* clave) {
    // Only the exact value "S" turns a check off; with any other value the check stays in force.
    return estado.LeeVariable(QString::fromLatin1(clave)) == u"S";
}

std::optional<QString> FechaCreacion(TLineasCadena& l, const QString& accion) {
    // With working year 2024 and period 05, an asset created in 2024-06 or in 2025 offends, while
    // 2024-05 and 2023-12 pass. The cast makes the months compare as numbers, and the year is
    // bound twice because it has two markers.
    const int ano = l.Estado().AnoDeTrabajo();
    return DelMaterial(
        l.Primera(l.Si(QStringLiteral("M.ANOINI > ? OR (M.ANOINI = ? AND CAST(M.MESINI AS INTEGER) > ?)"),
                       {ano, ano, l.Estado().PeriodoActual().toInt()})),
        accion,
        ", la Fecha de Creacion del Material: ", QStringLiteral(", es Superior al Periodo y Año Seleccionados"));
}

std::optional<QString> EnAlmacen(TLineasCadena& l, const QString& accion) {
    // An asset with DELSISTEMA 'S' may leave by an exit of another type than 'ES'; other kinds of
    // document, and 'ES' exits, are refused.
    return DelMaterial(
        l.Primera(l.Si(QStringLiteral("M.DELSISTEMA = 'S' AND (T.TIPOMOV <> 'SA' OR T.TIPOSAL = 'ES')"))), accion,
        ", el Material ", QStringLiteral(" se encuentra en almacen, no puede ser utilizado"));
}

std::optional<QString> ConfirmacionSalida(TLineasCadena& l, const QString& accion) {
    // An empty mark counts as 'N', so an asset that has no value there is free to move.
    return DelMaterial(l.Primera(l.Si(QStringLiteral("COALESCE(M.CONFIRMABAJA, 'N') = 'S'"))), accion, ", el Material ",
                       QStringLiteral(" tiene confirmacion de salida, no puede ser utilizado"));
}

// The other movement of the same date that counts: the automatic exclusion and exits of an entry
// are dated as their entry, and that entry does not count. Its one marker takes kEntradaNumero.
const QString kMismaFecha = QStringLiteral("O.FECHA = T.FECHA AND NOT (T.TIPOMOV = 'EX' AND O.TIPOMOV = 'EN' AND "
                                           "O.CODPREFIJO IS NOT DISTINCT FROM T.CODPREFIJO AND T.DETALLE = ? || "
                                           "TRIM(O.NUMERO)) AND NOT EXISTS (SELECT 1 FROM TRANSASELF F WHERE "
                                           "F.TRANSAID = T.TRANSAID AND F.TRANSAPADREID = O.TRANSAID)");
// The exclusion's DETALLE must equal this text followed by the trimmed number of the entry, with
// nothing between them: for entry 123 it is "entrada número:123". A change in spelling or spacing
// here would make the entry count as a movement of the same date.
const QString kEntradaNumero = QStringLiteral("entrada número:");
const QString kPosterior = QStringLiteral(" Posterior a la Fecha ");
const QString kConMismaFecha = QStringLiteral(" Con la Misma Fecha ");

// The first line whose asset another posted document (other than an appraisal) carries under
// `condicion`, compared by date with this one.
std::optional<QString> MovimientoOtro(TLineasCadena& l, const QString& accion, const QString& condicion,
                                      const QVariantList& valores, const QString& cola) {
    // `condicion` follows the AND without parentheses, so it must not have an OR at its top level,
    // or appraisals would come back in through the second half.
    const int otro = l.Otro(QStringLiteral("O.TIPOMOV <> 'AV' AND ") + condicion, valores);
    const QVariantList* fila = l.Primera(otro);
    if (!fila)
        return std::nullopt;
    return TextoMovimientoOtro(l, accion, *fila, otro, cola);
}

std::optional<QString> MovimientoPosterior(TLineasCadena& l, const QString& accion) {
    // The comparison is strict; a document of the same date is left to MovimientoMismaFecha.
    return MovimientoOtro(l, accion, QStringLiteral("O.FECHA > T.FECHA"), {}, kPosterior);
}

std::optional<QString> MovimientoMismaFecha(TLineasCadena& l, const QString& accion) {
    // With the variable set to "S" the check neither names a column nor refuses. The variable has
    // to read the same in both passes: were it to change to another value in between, the column
    // would be new after the read and Agregar would throw.
    if (Omitida(l.Estado(), "GASENMOVMISMAFECHA"))
        return std::nullopt;
    return MovimientoOtro(l, accion, kMismaFecha, {kEntradaNumero}, kConMismaFecha);
}

// The later movements, then the same-date ones: a later movement anywhere in the document is
// reported before a same-date one, as when the two checks run one after the other.
std::optional<QString> MovimientoPosteriorOMismaFecha(TLineasCadena& l, const QString& accion) {
    // In the first pass this finds nothing, so the call below is reached and the same-date column
    // is named as well. In the second pass it is reached only when no line has a later movement.
    if (const std::optional<QString> posterior = MovimientoPosterior(l, accion))
        return posterior;
    return MovimientoMismaFecha(l, accion);
}

std::optional<QString> CambioGrupoPeriodo(TLineasCadena& l, const QString& accion) {
    // Year and month are compared, not the order of the dates: for a document of 10 May, a
    // reclassification posted on the 3rd or on the 28th of that May offends, and one of 30 April
    // does not.
    const int otro = l.Otro(QStringLiteral("O.TIPOMOV = 'CG' AND EXTRACT(YEAR FROM O.FECHA) = EXTRACT(YEAR FROM "
                                           "T.FECHA) AND EXTRACT(MONTH FROM O.FECHA) = EXTRACT(MONTH FROM T.FECHA)"));
    const QVariantList* fila = l.Primera(otro);
    if (!fila)
        return std::nullopt;
    const TLineasCadena::TOtro o = l.Documento(fila->at(otro));
    // "B" is the one type that gets a name; with another type the message goes straight on to the
    // number.
    const QString tipo = o.tiposal == u"B" ? QStringLiteral("RECLASIFICACION PARA LA VENTA") : QString();
    return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
           TLineasCadena::Codigo(*fila) + QStringLiteral(" Tiene Movimiento de ") + tipo + QStringLiteral(" Numero ") +
           o.numero + QStringLiteral(" En el mismo Periodo ");
}

// Refuses an asset that has left for good and has not come back. The other document must be a
// posted exit of a disposing type, dated on or before this one. With an exit on 10 March and a
// reactivation on 5 April the asset passes; after a further exit on 20 May the April reactivation
// is older than the last exit, and the asset is refused again. A reactivation on the day of the
// last exit is enough.
std::optional<QString> SalidaAnterior(TLineasCadena& l, const QString& accion) {
    // Only a posted reactivation on or after the asset's last disposing exit lets it move again.
    const int otro =
        l.Otro(QStringLiteral("O.TIPOMOV = 'SA' AND O.TIPOSAL IN ") + kSalidasBaja +
               QStringLiteral(" AND O.FECHA <= T.FECHA AND NOT EXISTS (SELECT 1 FROM DETRANSA RD JOIN TRANSA R ON "
                              "R.TRANSAID = RD.TRANSAID WHERE RD.MATID = D.MATID AND R.TRANSAID <> T.TRANSAID AND "
                              "R.TIPOMOV = 'RB' AND R.FECHASENTAD IS NOT NULL AND R.FECHA >= (SELECT MAX(X.FECHA) FROM "
                              "DETRANSA XD JOIN TRANSA X ON X.TRANSAID = XD.TRANSAID WHERE XD.MATID = D.MATID AND "
                              "X.TRANSAID <> T.TRANSAID AND X.TIPOMOV = 'SA' AND X.TIPOSAL IN ") +
               kSalidasBaja + QStringLiteral("))"));
    const QVariantList* fila = l.Primera(otro);
    if (!fila)
        return std::nullopt;
    const TLineasCadena::TOtro o = l.Documento(fila->at(otro));
    return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
           TLineasCadena::Codigo(*fila) + QStringLiteral(" Tiene Movimiento de Salida Tipo ") +
           NombreSalida(o.tiposal) + QStringLiteral(" Numero ") + o.numero + QStringLiteral(" Anterior a la Fecha ");
}

// Refuses while a posted document that TRANSASELF records as a child of this one carries one of
// its assets. ValidarEntrada uses it in both directions, so the children must be reversed before
// the entry can be.
std::optional<QString> MovimientoHijos(TLineasCadena& l, const QString& accion) {
    const int otro = l.Otro(QStringLiteral("EXISTS (SELECT 1 FROM TRANSASELF H WHERE H.TRANSAID = O.TRANSAID AND "
                                           "H.TRANSAPADREID = T.TRANSAID)"));
    const QVariantList* fila = l.Primera(otro);
    if (!fila)
        return std::nullopt;
    const TLineasCadena::TOtro o = l.Documento(fila->at(otro));
    // The generated documents know the first seven kinds only.
    const QString& t = o.tipomov;
    // Kinds outside these seven are shown as "Reintegro", although NombreTipo has names for some
    // of them.
    const bool conocido =
        t == u"EN" || t == u"SA" || t == u"EX" || t == u"VD" || t == u"TR" || t == u"CG" || t == u"RE";
    return QStringLiteral("Advertencia al ") + accion + QStringLiteral(" el Material ") + TLineasCadena::Codigo(*fila) +
           QStringLiteral(" Tiene Movimiento de ") + (conocido ? NombreTipo(t) : QStringLiteral("Reintegro")) +
           QStringLiteral(" Numero ") + o.numero + QStringLiteral(" ");
}

// The sense is turned round here: `nula` is true, so the line that offends is one whose asset has
// no posted entry on or before this date. An entry of the same day is enough. In the first pass
// the absence of rows still means no refusal.
std::optional<QString> EntradaAnterior(TLineasCadena& l, const QString& accion) {
    return DelMaterial(l.Primera(l.Otro(QStringLiteral("O.TIPOMOV = 'EN' AND O.FECHA <= T.FECHA")), true), accion,
                       ", el Material ", QStringLiteral(" No Tiene Movimiento de Entrada Anterior a la Fecha"));
}

// Three conditions, reported in this order: an asset for sale in a document that is not a 'PV'
// exit, a 'PV' exit to a service that is not a warehouse, and a 'PV' exit of an asset that is not
// for sale. All three columns are named before the first return, as Agregar requires.
std::optional<QString> BienVenta(TLineasCadena& l, const QString& accion) {
    const int bien = l.EnSaldo(QStringLiteral("COALESCE(T.TIPOSAL, '') <> 'PV' AND COALESCE(S.BIEN_VTA, 'N') = 'S'"));
    // A header without DESTINO finds no service, reads as 'N' and therefore offends on its lines.
    const int bodega = l.Si(QStringLiteral("T.TIPOSAL = 'PV' AND COALESCE((SELECT SV.BODEGA FROM SERVICIO SV WHERE "
                                           "SV.SERVICIOID = T.DESTINO), 'N') <> 'S'"));
    const int noBien = l.EnSaldo(QStringLiteral("T.TIPOSAL = 'PV' AND COALESCE(S.BIEN_VTA, 'N') <> 'S'"));
    if (const auto r = DelMaterial(l.Primera(bien), accion, ", el Material ", QStringLiteral(" es Bien para la Venta")))
        return r;
    // The destination belongs to the header, so which line offends does not matter and the message
    // names the service instead of an asset. Without a destination the join finds no row and both
    // texts stay empty.
    if (l.Primera(bodega)) {
        QString codigo, nombre;
        db::Statement q(l.Estado().Datos().BDActual,
                        QStringLiteral("SELECT SV.CODSERVI, SV.NOMSERVI FROM TRANSA T JOIN SERVICIO SV ON "
                                       "SV.SERVICIOID = T.DESTINO WHERE T.TRANSAID = ?"));
        q.bind(l.Transaid());
        q.execute(l.Contexto().transaccion);
        if (q.next()) {
            codigo = Texto(q.value(0));
            nombre = Texto(q.value(1));
        }
        q.close();
        return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Servicio ") + codigo +
               QStringLiteral(" - ") + nombre + QStringLiteral(" no es bodega");
    }
    return DelMaterial(l.Primera(noBien), accion, ", el Material ", QStringLiteral(" NO es Bien para la Venta"));
}

// Applies to 'ES' exits alone: the service in the asset's balance row must be a warehouse and the
// destination must not be one. For another document the condition is false, so the check can stand
// in the list for exits of every type. A service without the BODEGA mark counts as no warehouse.
std::optional<QString> OrigenBodega(TLineasCadena& l, const QString& accion) {
    return DelMaterial(
        l.Primera(l.EnSaldo(QStringLiteral(
            "T.TIPOMOV = 'SA' AND T.TIPOSAL = 'ES' AND (COALESCE((SELECT A.BODEGA FROM SERVICIO A WHERE A.SERVICIOID = "
            "S.SERVICIOID), 'N') <> 'S' OR COALESCE((SELECT B.BODEGA FROM SERVICIO B WHERE B.SERVICIOID = "
            "T.DESTINO), 'N') = 'S')"))),
        accion, ", verifique que el Material ",
        QStringLiteral(" se encuentre en el Servicio Origen Bodega y el destino sea diferente de bodega"));
}

// Refuses a 'RE' document for an asset whose balance row already places it in a warehouse; a line
// without a balance row passes.
std::optional<QString> EnBodega(TLineasCadena& l, const QString& accion) {
    return DelMaterial(l.Primera(l.EnSaldo(QStringLiteral("T.TIPOMOV = 'RE' AND COALESCE((SELECT A.BODEGA FROM "
                                                          "SERVICIO A WHERE A.SERVICIOID = S.SERVICIOID), 'N') = "
                                                          "'S'"))),
                       accion, ", el material ", QStringLiteral(" se encuentra en el Servicio Bodega"));
}

// A comparison of the balance row with a header value: a header without it is refused.
std::optional<QString> ConEncabezado(TLineasCadena& l, const QString& accion, const char* columnaEncabezado,
                                     const char* columnaSaldo, const QString& falta, const QString& despues) {
    // In the first pass an empty header value also produces this refusal, which Cadena ignores,
    // and no column is named. The second pass sees the same stored header and returns at the same
    // place, so no column turns up after the read. A balance column that is null does not offend,
    // because <> with null is unknown.
    const QString valor = l.Encabezado(columnaEncabezado);
    if (valor.isEmpty())
        return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Documento no tiene ") + falta;
    return DelMaterial(
        l.Primera(l.EnSaldo(QStringLiteral("S.") + QLatin1String(columnaSaldo) + QStringLiteral(" <> ?"), {valor})),
        accion, ", el Material ", despues);
}

std::optional<QString> ServicioOrigen(TLineasCadena& l, const QString& accion) {
    // ORIGEN of the header is compared with the service in the balance row of the posting month,
    // not with the service of an earlier document.
    return ConEncabezado(l, accion, "ORIGEN", "SERVICIOID", QStringLiteral("Servicio Origen Seleccionado"),
                         QStringLiteral(" No se Encuentra en el Servicio Origen Seleccionado "));
}

std::optional<QString> Responsable(TLineasCadena& l, const QString& accion) {
    return ConEncabezado(l, accion, "RECIBE", "RESPONSABLE", QStringLiteral("Responsable Recibe Seleccionado"),
                         QStringLiteral(" No esta Asignado al Responsable Recibe Seleccionado "));
}

std::optional<QString> GrupoOrigen(TLineasCadena& l, const QString& accion) {
    return ConEncabezado(l, accion, "ORIGENGC", "GCMATID", QStringLiteral("Grupo Contable Origen Seleccionado"),
                         QStringLiteral(" No se Encuentra en el Grupo Contable Origen Seleccionado "));
}

std::optional<QString> FechaExclusion(TLineasCadena& l, const QString& accion) {
    // The date itself is the column here, not a mark: being filled makes the line offend, and the
    // same cell then supplies the date for the message.
    const int fecha = l.Columna(QStringLiteral("M.FECEXCLUSION"));
    const QVariantList* fila = l.Primera(fecha);
    // The text is built only for a line that was found, since `fila` is null in the first pass and
    // on documents without an offending line.
    return DelMaterial(fila, accion, ", el material ",
                       fila ? QStringLiteral(" tiene fecha de exclusion ") +
                                  TLib::TextoFecha(fila->at(fecha).toDateTime().date()) + QStringLiteral(" ")
                            : QString());
}

std::optional<QString> RecibidoComodato(TLineasCadena& l, const QString& accion) {
    return DelMaterial(l.Primera(l.EnSaldo(QStringLiteral("S.LEASING = 'RC'"))), accion, ", el material ",
                       QStringLiteral(" fue recibido en comodato"));
}

std::optional<QString> EntregadoComodato(TLineasCadena& l, const QString& accion) {
    return DelMaterial(l.Primera(l.EnSaldo(QStringLiteral("S.LEASING IN ('EC', 'C')"))), accion, ", el material ",
                       QStringLiteral(" fue entregado en comodato"));
}

std::optional<QString> LeasingComodatoSalida(TLineasCadena& l, const QString& accion) {
    // An 'ES' exit is refused for an asset delivered in leasing or loan, but not for a received
    // one; 'LS' and 'CO' exits are refused for whatever LEASING holds, unless blank. So an asset
    // marked 'RL' may go out by 'ES' and not by 'LS'.
    const int marca =
        l.EnSaldo(QStringLiteral("T.TIPOMOV = 'SA' AND ((T.TIPOSAL = 'ES' AND S.LEASING IN ('EL', 'EC', 'L', 'C')) OR "
                                 "(T.TIPOSAL IN ('LS', 'CO') AND TRIM(COALESCE(S.LEASING, '')) <> ''))"));
    // These two columns serve the message alone. S.LEASING can be read because EnSaldo above has
    // already asked for the balance join.
    const int leasing = l.Columna(QStringLiteral("S.LEASING"));
    const int tiposal = l.Columna(QStringLiteral("T.TIPOSAL"));
    const QVariantList* fila = l.Primera(marca);
    if (!fila)
        return std::nullopt;
    return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", El Material ") +
           TLineasCadena::Codigo(*fila) + QStringLiteral(" fue ") + NombreTenencia(Texto(fila->at(leasing))) +
           QStringLiteral(", no esta permitido hacerle salida a ") + NombreSalidaTenencia(Texto(fila->at(tiposal))) +
           QStringLiteral(" ");
}

// Runs the checks in order (a null one is skipped) over one read of the document's lines; the
// first check that finds an offending line refuses with it, in an error box when `mostrar`.
bool Cadena(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar,
            std::initializer_list<TVerificacion> verificaciones) {
    TLineasCadena lineas(c, transaid);
    // The first pass is run for the columns that it names. Its results are dropped on purpose, as
    // ConEncabezado may return a text here before any line has been read.
    for (TVerificacion v : verificaciones)
        if (v)
            v(lineas, accion);
    lineas.Leer();
    for (TVerificacion v : verificaciones)
        if (v)
            if (const std::optional<QString> texto = v(lineas, accion))
                return Rehusar(c, *texto, mostrar);
    return false;
}

// A kind's chain: its checks when posting, or when reversing, with the action word.
bool Cadena(const TContextoAsiento& c, const QString& transaid, bool asentar,
            std::initializer_list<TVerificacion> asentando, std::initializer_list<TVerificacion> reversando) {
    // Both lists are already built when this is called, so an entry that costs a query has to be
    // guarded where the list is written, as ValidarSalida does.
    return Cadena(c, transaid, asentar ? QStringLiteral("Asentar") : QStringLiteral("Reversar"), true,
                  asentar ? asentando : reversando);
}

// The checks some chains skip: the delivered-in-loan check of the transfers between services
// and the changes of responsible (GASENTSCOMOD "S"), the confirmation check of the reversals of
// exits and appraisals recorded at the system's implementation.
TVerificacion EntregadoSalvoComodato(const TContextoAsiento& c) {
    // The null entry is skipped by Cadena in both passes, so the check names no column either.
    return Omitida(c.estado, "GASENTSCOMOD") ? nullptr : &EntregadoComodato;
}
TVerificacion ConfirmacionSalvoImplementacion(const TContextoAsiento& c, const QString& transaid) {
    // This reads the header through an object of its own, before the chain has one, but in the
    // same transaction as the chain.
    return TLineasCadena(c, transaid).Encabezado("IMPLEMENTACION") == u"S" ? nullptr : &ConfirmacionSalida;
}

// A check run on its own, outside any posting: it reads in a transaction of its own on the
// company's database.
bool PorSiSola(TGlobalC& global, const std::function<bool(const TContextoAsiento&)>& verificar) {
    // The transaction and the context live until `verificar` returns, which covers the references
    // that the chain keeps to them.
    db::Transaction transaccion(global.Datos().BDActual, global.Transaccion);
    return verificar(TContextoAsiento{global, transaccion});
}
bool PorSiSola(TGlobalC& global, const QString& transaid, const QString& accion, bool mostrar, TVerificacion v) {
    // A list of one check goes through the same two passes as a full chain, so a check behaves
    // alike alone and in a chain.
    return PorSiSola(global, [&](const TContextoAsiento& c) { return Cadena(c, transaid, accion, mostrar, {v}); });
}

} // namespace

// This and the methods like it below run one check by itself. The caller supplies the action word
// of the message, and `mostrar` chooses between the error box and the warnings file.
bool TMotorValidaciones::VerificarFechaCreacion(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &FechaCreacion);
}

bool TMotorValidaciones::VerificarEnAlmacen(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &EnAlmacen);
}

bool TMotorValidaciones::VerificarConfirmacionSalida(const QString& transaid, const QString& accion,
                                                     bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &ConfirmacionSalida);
}

bool TMotorValidaciones::VerificarMovimientoPosterior(const QString& transaid, const QString& accion,
                                                      bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &MovimientoPosterior);
}

bool TMotorValidaciones::VerificarMovimientoMismaFecha(const QString& transaid, const QString& accion,
                                                       bool mostrar) const {
    // The variable GASENMOVMISMAFECHA also applies to this separate call: with "S" the result is
    // false without a look at the other documents.
    return PorSiSola(Estado(), transaid, accion, mostrar, &MovimientoMismaFecha);
}

bool TMotorValidaciones::VerificarCambioGrupoPeriodo(const QString& transaid, const QString& accion,
                                                     bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &CambioGrupoPeriodo);
}

bool TMotorValidaciones::VerificarSalidaAnterior(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &SalidaAnterior);
}

bool TMotorValidaciones::VerificarMovimientoHijos(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &MovimientoHijos);
}

bool TMotorValidaciones::VerificarEntradaAnterior(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &EntradaAnterior);
}

bool TMotorValidaciones::VerificarBienVenta(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &BienVenta);
}

bool TMotorValidaciones::VerificarOrigenBodega(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &OrigenBodega);
}

bool TMotorValidaciones::VerificarEnBodega(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &EnBodega);
}

bool TMotorValidaciones::VerificarServicioOrigen(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &ServicioOrigen);
}

bool TMotorValidaciones::VerificarResponsable(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &Responsable);
}

bool TMotorValidaciones::VerificarGrupoOrigen(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &GrupoOrigen);
}

bool TMotorValidaciones::VerificarFechaExclusion(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &FechaExclusion);
}

bool TMotorValidaciones::VerificarRecibidoComodato(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &RecibidoComodato);
}

bool TMotorValidaciones::VerificarEntregadoComodato(const QString& transaid, const QString& accion,
                                                    bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &EntregadoComodato);
}

bool TMotorValidaciones::VerificarLeasingComodatoSalida(const QString& transaid, const QString& accion,
                                                        bool mostrar) const {
    return PorSiSola(Estado(), transaid, accion, mostrar, &LeasingComodatoSalida);
}

// The overloads without a context, from here down, differ from their counterparts only in opening
// a transaction for the check; the list of checks is written once, in the overload with the
// context.
bool TMotorValidaciones::ValidarEntrada(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarEntrada(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarSalida(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarSalida(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarAvaluo(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarAvaluo(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarConfirmacionSalida(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarConfirmacionSalida(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarReactivacionSalida(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarReactivacionSalida(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarExclusion(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarExclusion(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarTraslado(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarTraslado(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarTrasladoBodegas(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarTrasladoBodegas(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarCambioResponsable(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarCambioResponsable(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarReclasificacion(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarReclasificacion(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarAumentoDisminucion(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarAumentoDisminucion(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarDeterioro(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarDeterioro(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarCambioUbicacion(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarCambioUbicacion(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarReintegro(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarReintegro(c, t, asentar, interactivo); });
}

bool TMotorValidaciones::ValidarCambioEstimacion(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarCambioEstimacion(c, t, asentar, interactivo); });
}

// The one list for posting without a check on the dates of other movements. Documents generated
// from the entry stop it in both directions.
bool TMotorValidaciones::ValidarEntrada(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar, {&FechaCreacion, &MovimientoHijos}, {&MovimientoHijos});
}

// When reversing, a later movement refuses first, then the confirmation mark, unless the header
// says that the exit was recorded at implementation. The test on `asentar` inside the second list
// keeps posting from reading the header for nothing.
bool TMotorValidaciones::ValidarSalida(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &OrigenBodega, &LeasingComodatoSalida, &ConfirmacionSalida, &BienVenta},
                  {&MovimientoPosterior, asentar ? nullptr : ConfirmacionSalvoImplementacion(c, t)});
}

// Posts with the list of ValidarSalida, leaving out the checks whose condition cannot hold for the
// given type, so the statement has fewer columns. The answer is the same as long as `tipoSal` is
// the TIPOSAL in the document's header, since the conditions themselves still read the header.
bool TMotorValidaciones::ValidarSalidaDelTipo(const TContextoAsiento& c, const QString& t, const QString& tipoSal,
                                              bool asentar, bool interactivo) const {
    if (!asentar)
        return ValidarSalida(c, t, asentar, interactivo);
    // TIPOSAL as the statements compare it: trailing blanks do not count.
    QString tipo = tipoSal;
    // "ES " must be taken for "ES" here; otherwise OrigenBodega would be dropped for an exit that
    // the statement itself treats as 'ES'.
    while (tipo.endsWith(u' '))
        tipo.chop(1);
    const bool servicio = tipo == u"ES";
    // These are the three types named in the condition of LeasingComodatoSalida. A type added
    // there has to be added here too.
    const bool tenencia = servicio || tipo == u"LS" || tipo == u"CO";
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   servicio ? &OrigenBodega : nullptr, tenencia ? &LeasingComodatoSalida : nullptr, &ConfirmacionSalida,
                   &BienVenta},
                  {});
}

// SalidaAnterior is not in the list, so an earlier disposing exit does not prevent an appraisal.
// Other appraisals do not count as movements either, because MovimientoOtro leaves them out.
bool TMotorValidaciones::ValidarAvaluo(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &ConfirmacionSalida},
                  {&MovimientoPosterior, asentar ? nullptr : ConfirmacionSalvoImplementacion(c, t)});
}

// The header must name the responsible who receives, and the balance rows must agree with it. An
// asset already marked as confirmed is refused when posting; reversing does not look at the mark.
bool TMotorValidaciones::ValidarConfirmacionSalida(const TContextoAsiento& c, const QString& t, bool asentar,
                                                   bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &Responsable,
                   &ConfirmacionSalida, &RecibidoComodato},
                  {&MovimientoPosterior});
}

// SalidaAnterior has no place here: it does not count the document under check among the
// reactivations, so it would refuse the first one after a disposing exit. Here the confirmation
// mark blocks both directions.
bool TMotorValidaciones::ValidarReactivacionSalida(const TContextoAsiento& c, const QString& t, bool asentar,
                                                   bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &ConfirmacionSalida,
                   &RecibidoComodato, &EntregadoComodato},
                  {&MovimientoPosterior, &ConfirmacionSalida});
}

// EnAlmacen is absent, so DELSISTEMA does not matter here. FechaExclusion comes early, so an asset
// that already has an exclusion date is reported as such before its movements are looked at.
bool TMotorValidaciones::ValidarExclusion(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &FechaExclusion, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &ServicioOrigen, &RecibidoComodato, &EntregadoComodato, &BienVenta},
                  {&MovimientoPosterior});
}

// The check on assets delivered in loan depends on GASENTSCOMOD here; in ValidarTrasladoBodegas,
// otherwise the same list, it applies whatever the variable says.
bool TMotorValidaciones::ValidarTraslado(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &ServicioOrigen, EntregadoSalvoComodato(c), &BienVenta},
                  {&MovimientoPosterior});
}

bool TMotorValidaciones::ValidarTrasladoBodegas(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &ServicioOrigen, &EntregadoComodato, &BienVenta},
                  {&MovimientoPosterior});
}

// Neither the origin service nor the sale mark is checked, unlike in the transfers; the loan check
// follows the same variable as in ValidarTraslado.
bool TMotorValidaciones::ValidarCambioResponsable(const TContextoAsiento& c, const QString& t, bool asentar,
                                                  bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   EntregadoSalvoComodato(c)},
                  {&MovimientoPosterior});
}

// CambioGrupoPeriodo stands last, so a second reclassification in a month is reported only when
// nothing else is wrong. It is not applied when reversing.
bool TMotorValidaciones::ValidarReclasificacion(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior, &GrupoOrigen,
                   &EntregadoComodato, &CambioGrupoPeriodo},
                  {&MovimientoPosterior});
}

// ValidarDeterioro uses this list as well, so a change here alters both kinds of document.
bool TMotorValidaciones::ValidarAumentoDisminucion(const TContextoAsiento& c, const QString& t, bool asentar,
                                                   bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &EntregadoComodato, &FechaExclusion, &BienVenta},
                  {&MovimientoPosterior});
}

bool TMotorValidaciones::ValidarDeterioro(const TContextoAsiento& c, const QString& t, bool asentar,
                                          bool interactivo) const {
    // The same checks as an increase or decrease.
    return ValidarAumentoDisminucion(c, t, asentar, interactivo);
}

// The list of ValidarAumentoDisminucion without BienVenta: an asset for sale may change its
// location.
bool TMotorValidaciones::ValidarCambioUbicacion(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &EntregadoComodato, &FechaExclusion},
                  {&MovimientoPosterior});
}

// EnBodega comes before the movements, so an asset that is already in a warehouse is reported for
// that first.
bool TMotorValidaciones::ValidarReintegro(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &EnBodega, &MovimientoPosteriorOMismaFecha, &EntradaAnterior,
                   &SalidaAnterior, &BienVenta},
                  {&MovimientoPosterior});
}

// Unlike ValidarCambioUbicacion, this list looks at DELSISTEMA through EnAlmacen and does not look
// at the exclusion date.
bool TMotorValidaciones::ValidarCambioEstimacion(const TContextoAsiento& c, const QString& t, bool asentar,
                                                 bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &EntregadoComodato},
                  {&MovimientoPosterior});
}
