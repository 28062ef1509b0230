// The write-off voucher of a 1,000-line exit whose assets carry two years of balance rows and a
// posted valuation each, written by GenerarComprobanteSalida inside the posting's transaction over
// both databases, against a floor measured in the same run: reading the same sums with one
// prepared statement, inserting the voucher's header and the same lines with another, writing its
// totals and the document's mark. Each round is rolled back, floor first; the median ratio of the
// rounds is compared (at most 1.6).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asientos.h"
#include "posting/U_GlobalAC.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace banco_comprobante_salida {

namespace {

// Each line of the exit is a different asset, so this is also the number of assets, with ids from
// 1001 to 2000.
constexpr int kLineas = 1000;
constexpr int kRondas = 5;
constexpr int kPrimerActivo = 1001;
// The accounts of a write-off with a valuation: inventory, depreciation, other income, loss,
// valuation pair and memorandum pair.
const char* const kCuentas[] = {"CTA_INV",   "CTA_DEPECR", "CTA_BAJCR",   "CTA_BAJDB",
                                "CTA_VALDB", "CTA_VALCR",  "CTA_BNINSDB", "CTA_BNINSCR"};
// Used by the floor alone: 1000 assets x 7 = 7000 inserted lines. The ratio compares like with
// like only while the generated voucher has as many, and the count printed at the end of the run
// is there to check it.
constexpr int kLineasPorActivo = 7;

// Builds and commits the data that both sides read: the exit is document 1, the valuation document
// 2, and every asset has one line in each. The floor's SQL repeats these ids and the prefix and
// number of the exit as literals.
struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};

    explicit Empresa(const QTemporaryDir& dir) {
        db::Attachment& b = datos.BDActual;
        db::Attachment& c = datos.BDContable;
        benchsupport::CrearBasesComprobante(datos, global, dir, QStringLiteral("12"));
        global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));

        db::Transaction tr(b);
        benchsupport::GrupoConCuentas(b, c, kCuentas);
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI) VALUES (31, 'S01')"));
        b.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        c.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO, PREIMP) VALUES ('01', 'UNO', '01')"));
        b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO, NUMERO, MES, ANO) "
                                 "VALUES (1, '2024-12-12', 'SA', 'BJ', '01', '0001', '12', 2024)"));
        // Unlike the exit above, this document carries a FECHASENTAD, and it falls in June 2023,
        // the month whose balance rows hold the increase of 50.
        b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, FECHASENTAD, TIPOMOV, CODPREFIJO, NUMERO, MES, "
                                 "ANO) VALUES (2, '2023-06-10', '2023-06-10', 'VD', '01', '0002', '06', 2023)"));
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA) VALUES (?, ?, "
                                               "'Silla', 1)"));
        db::Statement fila(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID, "
                                             "DEPRECIACION, AUMENTO) VALUES (?, ?, ?, 21, 31, ?, ?)"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, ORIGEN, "
                                              "CONTABILIZADO) VALUES (?, ?, ?, ?, 31, 'S')"));
        for (int i = 0; i < kLineas; ++i) {
            const int matId = kPrimerActivo + i;
            activo.bind(matId, QStringLiteral("A%1").arg(i)).execute(tr);
            // Months 0 to 12 of two years make 26 rows per asset. Month '00' holds zeros and is
            // skipped by the floor, so its sums are 24 x 10 = 240 of depreciation and a single
            // increase of 50.
            for (int ano : {2023, 2024})
                for (int m = 0; m <= 12; ++m)
                    fila.bind(matId, ano, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), m ? 10.0 : 0.0,
                              ano == 2023 && m == 6 ? 50.0 : 0.0)
                        .execute(tr);
            // Odd ids go to the exit and even ones to the valuation, so they never collide: i = 0
            // gives 1 and 2, i = 999 gives 1999 and 2000.
            linea.bind(2 * i + 1, 1, matId, 1000.0).execute(tr);
            linea.bind(2 * i + 2, 2, matId, 50.0).execute(tr);
        }
        tr.commit();
    }
};

// The floor: the sums of every line's asset by one prepared statement, the voucher's header and
// lines by others, then its totals and the document's mark.
struct Piso {
    // The statements are built once, before the rounds, and kept; each round only binds and
    // executes them in the transaction it is given. They work on the attachments of the Empresa,
    // which therefore has to outlive this object.
    db::Statement sumas;
    db::Statement movi;
    db::Statement demovi;
    db::Statement totales;
    db::Statement documento;

    // The valuation is summed in a subquery of its own because the join gives 24 balance rows for
    // each asset: joined directly, its line of 50 would count 24 times and give 1200.
    explicit Piso(Empresa& e)
        : sumas(e.datos.BDActual,
                QStringLiteral("SELECT D.MATID, SUM(S.AUMENTO), SUM(S.DEPRECIACION), (SELECT SUM(V.COSTOU) FROM "
                               "DETRANSA V WHERE V.MATID = D.MATID AND V.TRANSAID = 2) FROM DETRANSA D JOIN "
                               "SALAJUSTES S ON S.MATID = D.MATID AND S.MES <> '00' WHERE D.TRANSAID = ? "
                               "GROUP BY D.MATID")),
          movi(e.datos.BDContable, QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, IMPORTADO) VALUES "
                                                  "('SC', '01', '0001', 'S') RETURNING MOVID")),
          demovi(e.datos.BDContable,
                 QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, OBSTRA, "
                                "CENID, FUENTERECID, TIPDOCUM, NRODOCUM, VALORTRANIIF) VALUES (?, "
                                "1, ?, ?, 1, ?, 1, 1, 'SC', '010001', 0)")),
          totales(e.datos.BDContable, QStringLiteral("UPDATE MOVI SET TOTDB = 1, TOTCR = 1, TOTDBNIIF = 0, TOTCRNIIF "
                                                     "= 0 WHERE MOVID = ?")),
          documento(e.datos.BDActual, QStringLiteral("UPDATE TRANSA SET ELIMINAR = 'N' WHERE TRANSAID = 1")) {}

    void Ejecutar(db::Transaction& tr) {
        // One value is kept for each asset, and only their number matters later: it sets how many
        // lines are inserted.
        std::vector<double> leidas;
        sumas.bind(1);
        sumas.execute(tr);
        while (sumas.next())
            leidas.push_back(sumas.asDouble(2));
        movi.execute(tr);
        const int movid = movi.asInt(0);
        // Seven lines in a row belong to the same asset, so i = 7 is the first line of A1, a
        // credit of 107, and i = 6999 the last of A999. The amounts are filler and need not
        // balance; the cost lies in the number of rows.
        for (std::size_t i = 0; i < leidas.size() * kLineasPorActivo; ++i) {
            demovi.bind(movid, 100.0 + double(i), i % 2 ? QStringLiteral("C") : QStringLiteral("D"),
                        QStringLiteral("Codigo del material A%1 descripcion Silla").arg(i / kLineasPorActivo));
            demovi.execute(tr);
        }
        totales.bind(movid).execute(tr);
        // This row is in the company database while the voucher is in the accounting one, hence a
        // transaction over both.
        documento.execute(tr);
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    std::cout << "building the company and its accounting database ..." << std::endl;
    // The order matters: ac and piso both refer to e, and e keeps its databases in dir, so they
    // are destroyed in the reverse order.
    Empresa e(dir);
    ConectarAsientos(e.global);
    TGLobalAC ac{e.global};
    Piso piso(e);
    int lineas = 0;
    try {
        benchsupport::RondasContra(
            kRondas, "voucher", 1.6,
            [&] {
                return benchsupport::Segundos([&] {
                    // The same isolation level as the generation below, so that both sides work
                    // under equal conditions.
                    db::Transaction tr(e.datos.BDActual, e.datos.BDContable, db::Isolation::RepeatableRead);
                    piso.Ejecutar(tr);
                });
            },
            [&] {
                bool hecho = false;
                const double t = benchsupport::Segundos([&] {
                    db::Transaction tr(e.datos.BDActual, e.datos.BDContable, db::Isolation::RepeatableRead);
                    hecho = ac.GenerarComprobanteSalida(tr, QStringLiteral("1"), true, false);
                    // The lines have to be counted inside the transaction, because they are gone
                    // once it is rolled back. The count falls within the time measured.
                    db::Statement cuenta(e.datos.BDContable, QStringLiteral("SELECT COUNT(*) FROM DEMOVI"));
                    cuenta.execute(tr);
                    lineas = cuenta.next() ? cuenta.asInt(0) : 0;
                });
                // The error carries what the interaction double recorded, so the reason for a
                // failed generation reaches the output and the run ends with 1.
                if (!hecho)
                    throw std::runtime_error(entorno.ui.transcript().join(u'\n').toStdString());
                return t;
            });
    } catch (const std::runtime_error& fallo) {
        std::cout << fallo.what() << std::endl;
        return 1;
    }
    // The count is that of the last round, as each round overwrites it.
    std::cout << "voucher lines: " << lineas << std::endl;
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("comprobante_salida", Ejecutar);

} // namespace banco_comprobante_salida
