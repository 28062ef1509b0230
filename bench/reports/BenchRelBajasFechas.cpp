// The write-offs between dates workbook for 100,000 lines of posted write-off exits: the statement
// opened through its data part and the sheet written through the report sheet, against fetching
// the same rows through platform/db alone and writing the same cells through platform/sheet
// directly, in the same run.
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "platform/report/Format.h"
#include "platform/sheet/XlsxWriter.h"
#include "reports/U_DatosHojasActivos.h"
#include "reports/U_LibroReporte.h"

namespace banco_relbajasfechas {

// Fills a company with 1,000 posted exit documents of 100 lines each, then hands two lambdas to
// Rondas: the first opens the statement and creates the workbook through the data part, the second
// times a plain read and write of its own. Both take the same company and the same two dates. The
// data must be committed before the rounds start, and none of its preparation is inside a timed
// lambda.
int Ejecutar(int argc, char** argv) {
    constexpr int kLineas = 100000;
    constexpr int kPorDocumento = 100;
    benchreportes::Empresa e(argc, argv, {});
    benchreportes::Activos(e, kLineas, {{2024, 3}});
    db::Attachment& b = e.datos.BDActual;
    {
        db::Transaction tr(b);
        // No WHERE: each asset gets a write-off date and value, since each one will sit on a line
        // below.
        db::Statement baja(b, QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ?, BAJA_VAL = 1000 + MATID / 100.0"));
        baja.bind(QDateTime(QDate(2024, 3, 15), QTime(0, 0))).execute(tr);
        db::Statement documento(b, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, TIPOSAL,"
                                                  " TIPOBAJA, FECHASENTAD) VALUES (?, ?, 'SA', ?, 'BJ', 'Remate', ?)"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID) VALUES (?, ?, ?)"));
        for (int d = 0; d < kLineas / kPorDocumento; ++d) {
            // The day cycles from 1 to 28 (d = 27 gives March 28, d = 28 gives March 1 again), so
            // each document falls between desde and hasta.
            const QDateTime fecha(QDate(2024, 3, 1 + d % 28), QTime(0, 0));
            documento.bind(d + 1, fecha, QString::number(d + 1), fecha).execute(tr);
            for (int l = 0; l < kPorDocumento; ++l) {
                const int i = d * kPorDocumento + l;
                linea.bind(i + 1, d + 1, 1000 + i).execute(tr);
            }
        }
        tr.commit();
    }
    const QDate desde(2024, 3, 1), hasta(2024, 3, 31);
    // Built once, outside the timed lambda, with the dates the data part receives, so both sides
    // select the same rows.
    const TSentencia piso = UDatosHojasActivos::SentenciaRelBajasFechas(e.global, desde, hasta);
    int vuelta = 0;
    return benchreportes::Rondas(
        e, 5, 1.5,
        [&] {
            // The workbook is created only if the opening succeeded, and an empty result from it
            // makes the round false.
            return UDatosHojasActivos::AbrirRelBajasFechas(e.global, desde, hasta) &&
                   !UDatosHojasActivos::CreaExcelRelBajasFechas(e.global).isEmpty();
        },
        [&] {
            return benchsupport::Segundos([&] {
                report::MemoryDataSource filas = benchreportes::Leer(b, piso);
                // vuelta outlives the lambda, so each run writes a new file: piso1.xlsx,
                // piso2.xlsx and so on.
                sheet::XlsxWriter hoja(e.dir.filePath(QStringLiteral("piso%1.xlsx").arg(++vuelta)));
                const sheet::CellStyle titulo = TLibroReporte::EstiloTitulo(), texto = TLibroReporte::EstiloCodigo(),
                                       importe = TLibroReporte::EstiloImporte();
                hoja.merge(1, 0, 1, 4, QStringLiteral("RELACIÓN DE BAJAS ENTRE FECHAS"), titulo);
                for (int c = 0; c < 5; ++c) {
                    hoja.writeText(2, c, QStringLiteral("T"), titulo);
                    hoja.setColumnWidth(c, c, 20);
                }
                int r = 3;
                for (filas.first(); !filas.eof(); filas.next(), ++r) {
                    for (int c = 0; c < 4; ++c)
                        hoja.writeText(r, c, report::formatValue(filas.value(c)), texto);
                    hoja.writeNumber(r, 4, filas.value(4).toDouble(), importe);
                }
                // Closed inside the timed lambda, so the work of finishing the file counts too.
                hoja.close();
            });
        });
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("relbajasfechas", Ejecutar);

} // namespace banco_relbajasfechas
