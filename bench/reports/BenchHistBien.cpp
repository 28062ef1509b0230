// The asset history for a year of 100,000 posted transfer lines (1,000 documents of 100 lines over
// 100,000 assets, two rows a line), opened through its data part (the union read, every row
// fetched and sorted on the client), against fetching the union's rows through platform/db alone
// into memory, in the same run.
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosHistBien.h"

namespace banco_histbien {

using benchreportes::kActivos;

int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {});
    benchreportes::Activos(e, kActivos, {{2024, 3}});
    {
        db::Attachment& b = e.datos.BDActual;
        b.execute(QStringLiteral("UPDATE MATERIAL SET GRUPMATID = (SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = '00')"
                                 " WHERE GRUPMATID IS NULL"));
        b.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (1001, '1', '1', 'ANA')"));
        db::Transaction tr(b);
        db::Statement documento(b, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO,"
                                                  " ANO, MES, FECHASENTAD, ORIGEN, DESTINO, ENTREGA, RECIBE)"
                                                  " VALUES (?, ?, 'TR', '00', ?, 2024, ?, ?, 1001, 1001, 1001, 1001)"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU)"
                                              " VALUES (?, ?, ?, ?)"));
        constexpr int porDocumento = 100;
        for (int d = 0; d < kActivos / porDocumento; ++d) {
            const QDateTime fecha(QDate(2024, 1 + d % 12, 1 + d % 28), QTime(0, 0));
            documento
                .bind(d + 1, fecha, QString::number(d + 1),
                      QStringLiteral("%1").arg(fecha.date().month(), 2, 10, QLatin1Char('0')), fecha)
                .execute(tr);
            for (int l = 0; l < porDocumento; ++l) {
                const int n = d * porDocumento + l;
                linea.bind(n + 1, d + 1, 1000 + n, 1000.25 + n).execute(tr);
            }
        }
        tr.commit();
    }
    const QDate desde(2024, 1, 1), hasta(2024, 12, 31);
    const TOpcionesReporte opciones;
    const TSentencia sentencia = UDatosHistBien::Sentencia(e.global, opciones, desde, hasta);
    return benchreportes::Rondas(
        e, 5, 1.5, [&] { return UDatosHistBien::Abrir(e.global, opciones, desde, hasta); },
        [&] { return benchsupport::Segundos([&] { benchreportes::Leer(e.datos.BDActual, sentencia); }); });
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("histbien", Ejecutar);

} // namespace banco_histbien
