// The 05A-AGR file for 100,000 entry and write-off lines (1,000 documents of 100 lines over
// 100,000 assets with a balance row in the last created period), written through its data part,
// against fetching the same rows through platform/db alone into memory, in the same run.
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosInforme05AAGR.h"

namespace banco_informe05aagr {

using benchreportes::kActivos;

// Generates a year of entry and write-off documents, then compares writing the report file with a
// plain read of its statement. The stored last created period, the balance rows and the period
// given to Sentencia must all be March 2024, or the two sides would work on different rows. Lines
// are committed before the rounds begin, and the written file is read back to count its lines.
int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {});
    benchreportes::Activos(e, kActivos, {{2024, 3}});
    // Generar is given only the year, so the last created period is stored here as variables,
    // matching the balance rows created above.
    e.global.GrabaVariable(QStringLiteral("GAF_ULTANOCREA"), QStringLiteral("2024"));
    e.global.GrabaVariable(QStringLiteral("GAF_ULTPERIODOCREA"), QStringLiteral("03"));
    {
        db::Attachment& b = e.datos.BDActual;
        db::Transaction tr(b);
        db::Statement documento(b, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO,"
                                                  " NUMERO, ANO, MES) VALUES (?, ?, ?, ?, '00', ?, 2024, '02')"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU)"
                                              " VALUES (?, ?, ?, ?)"));
        constexpr int porDocumento = 100;
        for (int d = 0; d < kActivos / porDocumento; ++d) {
            // Every fourth document, starting with the first, is a write-off: 250 of 1,000, or
            // 25,000 lines. The rest are entries with a null exit type.
            const bool baja = d % 4 == 0;
            documento
                .bind(d + 1, QDateTime(QDate(2024, 2, 1 + d % 28), QTime(0, 0)),
                      baja ? QStringLiteral("SA") : QStringLiteral("EN"),
                      baja ? QVariant(QStringLiteral("BJ")) : QVariant(), QString::number(d + 1))
                .execute(tr);
            for (int l = 0; l < porDocumento; ++l) {
                // Gives each line its own asset: d = 3 and l = 10 make n 310, so asset 1310 at
                // cost 1310.25.
                const int n = d * porDocumento + l;
                linea.bind(n + 1, d + 1, 1000 + n, 1000.25 + n).execute(tr);
            }
        }
        tr.commit();
    }
    const TSentencia sentencia =
        UDatosInforme05AAGR::Sentencia(QDate(2024, 1, 1), QStringLiteral("2024"), QStringLiteral("03"));
    qint64 lineas = 0;
    const int salida = benchreportes::Rondas(
        e, 5, 1.5,
        [&] {
            const bool bien = UDatosInforme05AAGR::Generar(e.global, QStringLiteral("2024"), e.dir.path()) ==
                              UDatosInforme05AAGR::TCampo::Ninguno;
            QFile f(e.dir.filePath(UDatosInforme05AAGR::kArchivo));
            // Leaves one line break out of the count, so 100,001 breaks print as 100,000. A file
            // that cannot be opened gives -1.
            lineas = f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') - 1 : -1;
            return bien;
        },
        [&] { return benchsupport::Segundos([&] { benchreportes::Leer(e.datos.BDActual, sentencia); }); });
    std::cout << "lines written: " << lineas << "\n";
    return salida;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("informe05aagr", Ejecutar);

} // namespace banco_informe05aagr
