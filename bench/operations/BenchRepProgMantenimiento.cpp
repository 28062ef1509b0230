// The programmed maintenance report's rows for 50,000 programme lines of posted programmes, half
// of them carried out by posted executions, against fetching the programme lines alone (with their
// asset and responsible, in the report's order) through platform/db, in the same run.
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "operations/U_DatosRepMantenimiento.h"
#include "platform/report/DataSource.h"

#include <QDateTime>

namespace banco_repprogmantenimiento {

namespace {

// Counts programme lines only. They take ids 1 to 50,000, and the execution lines are numbered
// above that.
constexpr int kLineas = 50000;
// With i % kActivos spreading the lines evenly, each asset receives 50 programme lines.
constexpr int kActivos = 1000;
// Programmes take document ids 1 to 50 and their executions 51 to 100, so the execution of
// programme p is always kProgramas + p.
constexpr int kProgramas = 50;
// One more third party than this is created, to act as the reviewer of the executions.
constexpr int kResponsables = 5;
// Past the system's own asset.
constexpr int kPrimerId = 1000;

// Wraps a day as a date and time at midnight, the form in which this file binds its dates, both
// when inserting and when filtering.
QVariant Dia(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// Everything goes in through one transaction, parents before children: third parties, assets,
// documents and then the lines that refer to them.
void Llenar(db::Attachment& base) {
    db::Transaction tr(base);
    db::Statement tercero(base,
                          QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (?, ?, ?, ?)"));
    // Creates ids 1001 to 1006. The first five are responsible for documents; 1006 is the
    // reviewer.
    for (int t = 1; t <= kResponsables + 1; ++t) {
        tercero.bind(kPrimerId + t, QString::number(100 * t), QString::number(100 * t),
                     QStringLiteral("TERCERO %1").arg(t));
        tercero.execute(tr);
    }
    db::Statement activo(base, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, GRUPMATID, ANOINI, "
                                              "MESINI) VALUES (?, ?, ?, (SELECT MIN(GRUPMATID) FROM GRUPMAT), 2020, "
                                              "'01')"));
    for (int i = 1; i <= kActivos; ++i) {
        activo.bind(kPrimerId + i, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')),
                    QStringLiteral("ACTIVO %1").arg(i));
        activo.execute(tr);
    }
    db::Statement documento(base, QStringLiteral("INSERT INTO MANTENIMIENTO (MANTENIMIENTOID, TIPOMOV, CODPREFIJO, "
                                                 "NUMERO, FECHA, FECHASENTAD, RESPONSABLE, REVISADO) VALUES (?, ?, "
                                                 "'00', ?, ?, ?, ?, ?)"));
    const QVariant enero = Dia(QDate(2024, 1, 5));
    for (int p = 1; p <= kProgramas; ++p) {
        // Cycles through 1001 to 1005: p = 4 gives 1005 and p = 5 goes back to 1001. The reviewer
        // 1006 is never chosen.
        const int responsable = kPrimerId + 1 + p % kResponsables;
        // The programme is posted, since FECHASENTAD is set, but has a null REVISADO. It shares
        // its number with its execution, and TIPOMOV tells the two apart.
        documento.bind(p, QStringLiteral("PR"), QStringLiteral("%1").arg(p, 4, 10, QLatin1Char('0')), enero, enero,
                       responsable, QVariant());
        documento.execute(tr);
        // Its execution, posted and reviewed.
        documento.bind(kProgramas + p, QStringLiteral("EJ"), QStringLiteral("%1").arg(p, 4, 10, QLatin1Char('0')),
                       enero, enero, responsable, kPrimerId + kResponsables + 1);
        documento.execute(tr);
    }
    db::Statement linea(base, QStringLiteral("INSERT INTO DEMANTENIMIENTO (DEMANTENIMIENTOID, MANTENIMIENTOID, MATID, "
                                             "FECHAMNTO, PROGRAMACIONID) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kLineas; ++i) {
        const int programa = 1 + i % kProgramas;
        // The offset is 0 to 359 days, so dates run from 1 January to 25 December 2024. They all
        // fit in the year that Piso and the report filter on, which is why both must return the
        // full 50,000 rows.
        const QVariant fecha = Dia(QDate(2024, 1, 1).addDays(i % 360));
        linea.bind(i, programa, kPrimerId + 1 + i % kActivos, fecha, QVariant());
        linea.execute(tr);
        if (i % 2 == 0) {
            linea.bind(kLineas + i, kProgramas + programa, kPrimerId + 1 + i % kActivos, fecha, i);
            linea.execute(tr);
        }
    }
    tr.commit();
}

// The floor: the programme lines of the posted programmes with their asset and responsible, in the
// report's order, read once into memory.
int Piso(db::Attachment& base) {
    // The TIPOMOV condition leaves out the 25,000 execution lines. The inner joins drop nothing,
    // because Llenar gives each line an existing asset and a document with a responsible. The line
    // id at the end of the ORDER BY settles ties between lines of the same NIT and date.
    db::Statement q(base,
                    QStringLiteral("SELECT t.NIT, t.NOMBRE, m.CODIGO, m.DESMAT, d.FECHAMNTO, ma.CODPREFIJO || "
                                   "ma.NUMERO FROM DEMANTENIMIENTO d INNER JOIN MANTENIMIENTO ma ON ma.MANTENIMIENTOID "
                                   "= d.MANTENIMIENTOID INNER JOIN MATERIAL m ON m.MATID = d.MATID INNER JOIN TERCEROS "
                                   "t ON t.TERID = ma.RESPONSABLE WHERE ma.TIPOMOV = 'PR' AND ma.FECHASENTAD IS NOT "
                                   "NULL AND d.FECHAMNTO BETWEEN ? AND ? ORDER BY t.NIT, d.FECHAMNTO, "
                                   "d.DEMANTENIMIENTOID"));
    q.bind(Dia(QDate(2024, 1, 1)), Dia(QDate(2024, 12, 31)));
    q.execute();
    std::vector<QVariantList> filas;
    // Text columns are trimmed as they are copied, while the date stays a QVariant in its own
    // type.
    while (q.next())
        filas.push_back({q.asString(0).trimmed(), q.asString(1).trimmed(), q.asString(2).trimmed(),
                         q.asString(3).trimmed(), q.value(4), q.asString(5).trimmed()});
    q.close();
    return static_cast<int>(filas.size());
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    benchsupport::EmpresaProceso empresa;
    auto& [dir, datos, global] = empresa;
    Llenar(datos.BDActual);
    // The same range that Piso binds, written as day/month/year text; the two have to change
    // together for the row counts to stay comparable.
    const TFiltroMantenimiento filtro{.fechaIni = QStringLiteral("01/01/2024"),
                                      .fechaFin = QStringLiteral("31/12/2024")};
    benchsupport::RondasContra(
        5, "report rows", 1.5,
        [&] {
            int filas = 0;
            const double piso = benchsupport::Segundos([&] { filas = Piso(datos.BDActual); });
            // Checked after the clock has stopped, so a floor that read too few or too many rows
            // fails instead of giving a misleading ratio.
            if (filas != kLineas)
                throw std::runtime_error("floor rows: " + std::to_string(filas));
            return piso;
        },
        [&] {
            int filas = 0;
            const double t = benchsupport::Segundos([&] {
                std::optional<report::MemoryDataSource> r =
                    FilasMantenimiento(global, TReporteMantenimiento::Programado, filtro);
                // An empty optional becomes -1, which can never equal kLineas, so a report that
                // gave no result fails the check below.
                filas = r ? r->rowCount() : -1;
            });
            // Programme lines with an execution must still give a single row each: the 25,000
            // execution lines may not add to the total.
            if (filas != kLineas)
                throw std::runtime_error("report rows: " + std::to_string(filas));
            return t;
        });
    return 0;
}

// The registration happens when this constant is initialized at program start; the constant itself
// is not read here.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("repprogmantenimiento", Ejecutar);

} // namespace banco_repprogmantenimiento
