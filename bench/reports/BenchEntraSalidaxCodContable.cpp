// The detailed rows of the entries and exits by account code for a month of 100,000 posted lines
// (1,000 documents of 100 lines: entries, write-off exits moving the memorandum pair, returns),
// against fetching those lines with their group's accounts through platform/db alone, in the
// same run.
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosMovimientosCuenta.h"

namespace banco_entrasalidaxcodcontable {

using benchreportes::kActivos;

// Fills a company with one month of posted documents, then has Rondas compare building the
// detailed rows with a plain read of the same lines. The accounts and their links to the groups go
// in first, then documents and lines in one transaction that is committed before either side runs.
// Both sides take the same options, so they cover the same month. The row count leaves the
// measured callback through a captured variable and is printed after the rounds.
int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {});
    benchreportes::Activos(e, kActivos, {{2024, 3}});
    {
        db::Attachment& b = e.datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (1004, '163501', 'BODEGA')"));
        b.execute(
            QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (1005, '831501', 'BAJAS DB')"));
        b.execute(
            QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (1006, '891501', 'BAJAS CR')"));
        // With no WHERE clause, every group gets the three accounts, so each line finds them
        // whatever its asset's group.
        b.execute(QStringLiteral("UPDATE GCMAT SET CTA_INV_BO = 1004, CTA_BNINSDB = 1005, CTA_BNINSCR = 1006"));
        db::Transaction tr(b);
        db::Statement documento(b, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO,"
                                                  " NUMERO, ANO, MES, FECHASENTAD, DETALLE) VALUES (?, ?, ?, ?, '00',"
                                                  " ?, 2024, '03', ?, 'DOCUMENTO DEL MES')"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, ORIGEN,"
                                              " CONTABILIZADO) VALUES (?, ?, ?, ?, 1001, 'S')"));
        constexpr int porDocumento = 100;
        const char* const tipos[] = {"EN", "SA", "RE"};
        // The type cycles with the document index: 0 is EN, 1 is SA, 2 is RE, 3 is EN again. Only
        // SA documents carry the BJ exit type; the others leave it null.
        for (int d = 0; d < kActivos / porDocumento; ++d) {
            const QString tipo = QString::fromLatin1(tipos[d % 3]);
            const QDateTime fecha(QDate(2024, 3, 1 + d % 28), QTime(0, 0));
            documento
                .bind(d + 1, fecha, tipo, tipo == u"SA" ? QVariant(QStringLiteral("BJ")) : QVariant(),
                      QString::number(d + 1), fecha)
                .execute(tr);
            for (int l = 0; l < porDocumento; ++l) {
                const int n = d * porDocumento + l;
                linea.bind(n + 1, d + 1, 1000 + n, 1000.25 + n).execute(tr);
            }
        }
        tr.commit();
    }
    TOpcionesMovimiento opciones;
    opciones.mes = 3;
    opciones.detallar = true;
    const TSentencia lineas =
        UDatosMovimientosCuenta::SentenciaLineas(e.global, opciones, TInformeMovimientos::PorCodigoContable);
    qsizetype filas = 0;
    const int salida = benchreportes::Rondas(
        e, 5, 1.5,
        [&] {
            const auto f = UDatosMovimientosCuenta::Filas(e.global, opciones, TInformeMovimientos::PorCodigoContable);
            // Keeps the count of the latest round, or -1 when no rows came back, which also makes
            // the callback report failure.
            filas = f ? f->size() : -1;
            return f.has_value();
        },
        [&] { return benchsupport::Segundos([&] { benchreportes::Leer(e.datos.BDActual, lineas); }); });
    std::cout << "detailed rows: " << filas << "\n";
    return salida;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("entrasalidaxcodcontable", Ejecutar);

} // namespace banco_entrasalidaxcodcontable
