/*
 * Gathers the rows of three maintenance reports in memory and prints them: the programme, the
 * executions, and a reminder of overdue lines. FilasMantenimiento checks the dates, builds the
 * statement and hands it to Programadas or Ejecutadas, while FilasRecordatorio runs its own. The
 * readers take columns by position, so each SELECT list and its reader must change together. The
 * shared SQL fragments rely on fixed aliases: d for the line, ma for its document, m for the asset
 * and t for the responsible.
 */
#include "operations/U_DatosRepMantenimiento.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "platform/report/DataSource.h"
#include "platform/report/PreparedReport.h"

#include <QDateTime>

namespace {

// Dates are bound as midnight timestamps, so both ends of a range and the reminder's limit are
// compared with FECHAMNTO at 00:00.
QVariant DiaMnto(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// The programme lines of the posted programmes with their asset and responsible.
const QString kLineasProgramadas = QStringLiteral(
    " FROM DEMANTENIMIENTO d INNER JOIN MANTENIMIENTO ma ON ma.MANTENIMIENTOID = d.MANTENIMIENTOID INNER JOIN "
    "MATERIAL m ON m.MATID = d.MATID INNER JOIN TERCEROS t ON t.TERID = ma.RESPONSABLE");
// Carries no leading WHERE or AND; the statements that use it supply them.
const QString kProgramadaPosteada = QStringLiteral("ma.TIPOMOV = 'PR' AND ma.FECHASENTAD IS NOT NULL");
// A programme line no execution line names.
const QString kSinEjecucion =
    QStringLiteral("NOT EXISTS (SELECT 1 FROM DEMANTENIMIENTO d1 INNER JOIN MANTENIMIENTO m1 ON m1.MANTENIMIENTOID = "
                   "d1.MANTENIMIENTOID WHERE m1.TIPOMOV = 'EJ' AND d1.PROGRAMACIONID = d.DEMANTENIMIENTOID)");

// The layout file, the report's name and the dataset name the layout's rows are registered under.
struct TDefinicion {
    const char* archivo;
    const char* nombre;
    const char* conjunto;
};
const TDefinicion kProgramado{"RepAF_ProgMantenimiento.fr3", "Programación de Mantenimiento", "DataRepProgMnto"};
const TDefinicion kEjecutado{"RepAF_EjecMantenimiento.fr3", "Ejecución de Mantenimiento", "DataRepEjecMnto"};

// A null and a blank both become empty text, and padding is removed. Dates and amounts are read
// with value() instead, to keep their type.
QString Celda(const db::Statement& q, int i) {
    return q.isNull(i) ? QString() : q.asString(i).trimmed();
}

// Values are bound by position from 0, so the list must follow the order of the "?" marks in the
// text.
void Ligar(db::Statement& q, const QVariantList& valores) {
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
}

// The date of a box; none, after its error, when it holds no date.
std::optional<QDate> Fecha(const QString& caja) {
    const QDate d = FechaDe(caja);
    if (!d.isValid()) {
        interaction::service().error(u'\'' + caja.trimmed() + QStringLiteral("' no es una fecha válida"));
        return std::nullopt;
    }
    return d;
}

// An empty box adds no condition. The responsible's box is a lower bound on the NIT, while the
// asset's box must match the code exactly. The casts fix the parameters' type at VARCHAR(100),
// whatever the columns' own lengths. The statement must already define the aliases t and m.
void Filtros(TSentencia& s, const TFiltroMantenimiento& f) {
    if (const QString r = f.responsable.trimmed(); !r.isEmpty())
        s.y(QStringLiteral("t.NIT >= CAST(? AS VARCHAR(100))"), {r});
    if (const QString a = f.activo.trimmed(); !a.isEmpty())
        s.y(QStringLiteral("m.CODIGO = CAST(? AS VARCHAR(100))"), {a});
}

// Folds the joined rows into one per programme line. It compares each row only with the one
// before, so the statement must keep a line's rows adjacent; its ORDER BY ends in
// DEMANTENIMIENTOID for that.
report::MemoryDataSource Programadas(db::Attachment& base, const TSentencia& s) {
    report::MemoryDataSource filas({QStringLiteral("nit"), QStringLiteral("nombre"), QStringLiteral("codigo"),
                                    QStringLiteral("desmat"), QStringLiteral("fechamnto"), QStringLiteral("numero"),
                                    QStringLiteral("ejecutado"), QStringLiteral("fechaejec"),
                                    QStringLiteral("reviso")});
    db::Statement q(base, s.texto);
    Ligar(q, s.valores);
    q.execute();
    // One row per programme line and execution line naming it, the lines' rows together: the
    // line's row keeps the latest posted execution's date and reviewer.
    int anterior = -1;
    QVariantList fila;
    QDate ultima;
    int ultimaLinea = -1;
    // Stores the line gathered so far. The starting -1 means there is none yet, so the first line
    // stores nothing before it and an empty result gives a source without rows.
    const auto cerrar = [&] {
        if (anterior >= 0)
            filas.append(fila);
    };
    while (q.next()) {
        const int linea = q.asInt(6);
        // A new programme line begins: the previous one is stored and the new one starts as not
        // executed, with no date or reviewer.
        if (linea != anterior) {
            cerrar();
            anterior = linea;
            fila = {Celda(q, 0), Celda(q, 1),         Celda(q, 2), Celda(q, 3), q.value(4),
                    Celda(q, 5), QStringLiteral("N"), QVariant(),  QString()};
            ultima = QDate();
            ultimaLinea = -1;
        }
        // 7: the execution line, 8: its execution (of kind "EJ"), 9: its posting date.
        if (q.isNull(7) || q.isNull(8))
            continue;
        // Any execution naming the line marks it "S", posted or not; the date and reviewer below
        // wait for a posted one. kSinEjecucion ignores posting as well, so the pending filter
        // leaves exactly the lines that would show "N".
        fila[6] = QStringLiteral("S");
        if (q.isNull(9))
            continue;
        const QDate hecha = q.isNull(10) ? QDate() : q.value(10).toDateTime().date();
        const int ejecucion = q.asInt(7);
        if (ultimaLinea < 0 || hecha > ultima || (hecha == ultima && ejecucion > ultimaLinea)) {
            ultima = hecha;
            ultimaLinea = ejecucion;
            fila[7] = q.value(10);
            fila[8] = Celda(q, 11);
        }
    }
    // The loop stores a line only when the next one begins, so the last line has to be stored
    // here.
    cerrar();
    q.close();
    return filas;
}

// One row out for each row read, in the statement's order; the date and the amount keep their
// database type.
report::MemoryDataSource Ejecutadas(db::Attachment& base, const TSentencia& s) {
    report::MemoryDataSource filas({QStringLiteral("nit"), QStringLiteral("nombre"), QStringLiteral("codigo"),
                                    QStringLiteral("desmat"), QStringLiteral("fechamnto"), QStringLiteral("numero"),
                                    QStringLiteral("valor"), QStringLiteral("nomreviso"), QStringLiteral("reviso")});
    db::Statement q(base, s.texto);
    Ligar(q, s.valores);
    q.execute();
    while (q.next())
        filas.append({Celda(q, 0), Celda(q, 1), Celda(q, 2), Celda(q, 3), q.value(4), Celda(q, 5), q.value(6),
                      Celda(q, 7), Celda(q, 8)});
    q.close();
    return filas;
}

// The name is decoded as UTF-8 because the report names carry accents, which Latin-1 would garble;
// the file names are plain ASCII.
TImpresionReporte Impresion(const char* archivo, const char* nombre) {
    return {.archivo = QString::fromLatin1(archivo),
            .nombre = QString::fromUtf8(nombre),
            .faltante = QStringLiteral("No se encuentra el archivo "),
            .caja = TCajaFaltante::Advertencia};
}

} // namespace

std::optional<report::MemoryDataSource> FilasMantenimiento(TGlobalC& global, TReporteMantenimiento reporte,
                                                           const TFiltroMantenimiento& filtro) {
    // The start date is checked first and stops the function, so two bad dates give one message.
    // An empty optional means a refused date; a period without maintenance gives a source with no
    // rows.
    const std::optional<QDate> desde = Fecha(filtro.fechaIni);
    if (!desde)
        return std::nullopt;
    const std::optional<QDate> hasta = Fecha(filtro.fechaFin);
    if (!hasta)
        return std::nullopt;
    db::Attachment& base = global.Datos().BDActual;
    TSentencia s;
    if (reporte == TReporteMantenimiento::Programado) {
        // The left joins keep lines that have no execution. The 'EJ' test stands in the ON clause
        // for the same reason: in the WHERE it would drop those lines. A naming line whose
        // document is of another kind leaves x null, and Programadas then skips it.
        s.agregar(QStringLiteral("SELECT t.NIT, t.NOMBRE, m.CODIGO, m.DESMAT, d.FECHAMNTO, ma.CODPREFIJO || ma.NUMERO, "
                                 "d.DEMANTENIMIENTOID, e.DEMANTENIMIENTOID, x.MANTENIMIENTOID, x.FECHASENTAD, "
                                 "e.FECHAMNTO, r.NOMBRE") +
                  kLineasProgramadas +
                  QStringLiteral(" LEFT JOIN DEMANTENIMIENTO e ON e.PROGRAMACIONID = d.DEMANTENIMIENTOID LEFT JOIN "
                                 "MANTENIMIENTO x ON x.MANTENIMIENTOID = e.MANTENIMIENTOID AND x.TIPOMOV = 'EJ' LEFT "
                                 "JOIN TERCEROS r ON r.TERID = x.REVISADO WHERE ") +
                  kProgramadaPosteada);
        s.y(QStringLiteral("d.FECHAMNTO BETWEEN ? AND ?"), {DiaMnto(*desde), DiaMnto(*hasta)});
        Filtros(s, filtro);
        if (filtro.soloPendientes)
            s.y(kSinEjecucion);
        // Programadas needs this order: NIT and date are the same in all rows of one line, and the
        // id keeps lines that share both apart.
        s.agregar(QStringLiteral(" ORDER BY t.NIT, d.FECHAMNTO, d.DEMANTENIMIENTOID"));
        return Programadas(base, s);
    }
    // The reviewer is an inner join here, so a posted execution whose REVISADO matches no TERCEROS
    // row is left out, whereas the programme report keeps the line with an empty reviewer.
    s.agregar(QStringLiteral(
        "SELECT t.NIT, t.NOMBRE, m.CODIGO, m.DESMAT, d.FECHAMNTO, ma.CODPREFIJO || ma.NUMERO, d.VALOR, t2.NOMBRE, "
        "t2.NIT FROM DEMANTENIMIENTO d INNER JOIN MANTENIMIENTO ma ON ma.MANTENIMIENTOID = d.MANTENIMIENTOID INNER "
        "JOIN MATERIAL m ON m.MATID = d.MATID INNER JOIN TERCEROS t ON t.TERID = ma.RESPONSABLE INNER JOIN TERCEROS "
        "t2 ON t2.TERID = ma.REVISADO WHERE ma.TIPOMOV = 'EJ' AND ma.FECHASENTAD IS NOT NULL"));
    s.y(QStringLiteral("d.FECHAMNTO BETWEEN ? AND ?"), {DiaMnto(*desde), DiaMnto(*hasta)});
    Filtros(s, filtro);
    s.agregar(QStringLiteral(" ORDER BY t.NIT, d.FECHAMNTO, d.DEMANTENIMIENTOID"));
    return Ejecutadas(base, s);
}

// Lists the posted programme lines due up to and including the given day that no execution names.
// There is no lower date limit, so an overdue line keeps appearing until it is executed.
report::MemoryDataSource FilasRecordatorio(TGlobalC& global, const QDate& hoy) {
    report::MemoryDataSource filas({QStringLiteral("nit"), QStringLiteral("nombre"), QStringLiteral("codigo"),
                                    QStringLiteral("desmat"), QStringLiteral("fechamnto"), QStringLiteral("numero")});
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT t.NIT, t.NOMBRE, m.CODIGO, m.DESMAT, d.FECHAMNTO, ma.CODPREFIJO || "
                                   "ma.NUMERO") +
                        kLineasProgramadas + QStringLiteral(" WHERE ") + kProgramadaPosteada +
                        QStringLiteral(" AND d.FECHAMNTO <= ? AND ") + kSinEjecucion +
                        QStringLiteral(" ORDER BY t.NIT, d.FECHAMNTO, d.DEMANTENIMIENTOID"));
    q.bind(DiaMnto(hoy));
    q.execute();
    while (q.next())
        filas.append({Celda(q, 0), Celda(q, 1), Celda(q, 2), Celda(q, 3), q.value(4), Celda(q, 5)});
    q.close();
    return filas;
}

QString FiltroMantenimiento(const TFiltroMantenimiento& filtro) {
    // The dates are shown as typed; the responsible, asset and pending filters are not mentioned
    // in this line.
    return QStringLiteral("Desde: ") + filtro.fechaIni + QStringLiteral("  Hasta: ") + filtro.fechaFin;
}

bool ImprimirMantenimiento(TGlobalC& global, TReporteMantenimiento reporte, const TFiltroMantenimiento& filtro,
                           const std::function<void()>& antes, const std::function<void()>& despues,
                           const TDestinoReporte& destino) {
    std::optional<report::MemoryDataSource> filas = FilasMantenimiento(global, reporte, filtro);
    // The message for a bad date has been shown by now, and neither callback has run.
    if (!filas)
        return false;
    const TDefinicion& d = reporte == TReporteMantenimiento::Programado ? kProgramado : kEjecutado;
    const QString vfiltro = FiltroMantenimiento(filtro);
    report::VariableHandler variables = [&global, vfiltro](const QString& nombre) -> std::optional<QVariant> {
        const QString v = nombre.toLower();
        if (v == u"vfiltro")
            return vfiltro;
        if (v == u"vnomemp")
            return global.EmpresaNombre;
        if (v == u"vnitemp")
            return global.EmpresaNit;
        return std::nullopt;
    };
    // The layout reads the rows through a pointer into the optional, which therefore has to stay
    // alive for the whole call.
    return ImprimirArchivoReporte(global, Impresion(d.archivo, d.nombre), {{QString::fromLatin1(d.conjunto), &*filas}},
                                  std::move(variables), DestinoEntre(antes, despues, destino));
}

// Takes no dialog callbacks and answers no variables. With nothing pending the layout is still
// run, over a source without rows.
bool ImprimirRecordatorio(TGlobalC& global, const QDate& hoy, const TDestinoReporte& destino) {
    report::MemoryDataSource filas = FilasRecordatorio(global, hoy);
    return ImprimirArchivoReporte(global,
                                  Impresion("RepAF_RecordatorioMnto.fr3", "Recordatorio de Mantenimientos Pendientes"),
                                  {{QStringLiteral("DBDataset"), &filas}}, {}, DestinoEntre({}, {}, destino));
}
