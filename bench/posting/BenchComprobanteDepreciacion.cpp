// The month's depreciation voucher of a private company ("P") of 100,000 assets in 100 accounting
// groups over 10 functional units with cost centres in use, against a floor measured in the same
// run: its grouped selections (own debit and credit over both books, leasing and comodato) through
// platform/db, then the voucher's header, its 485 lines and its totals, in a transaction over both
// databases rolled back afterwards. Each round runs the floor, then the voucher in a transaction
// over both databases that is rolled back afterwards; the medians are compared (at most 1.6). Run
// by hand.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asientos.h"
#include "posting/U_GlobalAC.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>
#include <limits>

namespace banco_comprobante_depreciacion {

namespace {

constexpr int kActivos = 100000;
// A multiple of kUnidades, and poblated assets take both group and unit from the same counter, so
// each group falls in a single unit: 100 pairs of group and unit in the balance rows, not 1,000.
constexpr int kGrupos = 100;
constexpr int kUnidades = 10;
constexpr int kRondas = 5;
// A fixed count, not worked out from the constants above: when the groups, the units or the leased
// share change, it has to be counted again, or the floor writes a voucher of another size.
constexpr int kLineasComprobante = 485; // the lines the voucher of this company writes

// The grouped selections of the voucher, as the floor runs them.
const char* const kSelecciones[] = {
    "SELECT P.CODIGO, COALESCE(U.CODIGO, ''), SUM(S.DEPRECIACION), SUM(COALESCE(N.DEPRECIACION, 0)) FROM SALAJUSTES S "
    "JOIN MATERIAL M ON M.MATID = S.MATID JOIN GCMAT G ON G.GCMATID = S.GCMATID JOIN SERVICIO V ON V.SERVICIOID = "
    "S.SERVICIOID LEFT JOIN UNIDADF U ON U.UNIDADFID = V.UNIDADFID JOIN PLANCUENTAS P ON P.PUCID = G.CTA_DEPEDB "
    "LEFT JOIN SALAJUSTESNIIF N ON N.MATID = S.MATID AND N.ANO = S.ANO AND N.MES = S.MES WHERE S.ANO = ? AND S.MES = ? "
    "AND (S.DEPRECIACION > 0 OR N.DEPRECIACION > 0) AND (M.FECEXCLUSION IS NULL OR M.FECEXCLUSION >= ?) AND "
    "(S.LEASING IS NULL OR TRIM(S.LEASING) IN ('', 'N')) GROUP BY P.CODIGO, U.CODIGO",
    "SELECT P.CODIGO, COALESCE(U.CODIGO, ''), Q.CODIGO, SUM(S.DEPRECIACION), SUM(COALESCE(N.DEPRECIACION, 0)) FROM "
    "SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID JOIN GCMAT G ON G.GCMATID = S.GCMATID JOIN SERVICIO V ON "
    "V.SERVICIOID = S.SERVICIOID LEFT JOIN UNIDADF U ON U.UNIDADFID = V.UNIDADFID JOIN PLANCUENTAS P ON P.PUCID = "
    "G.CTA_DEPECR LEFT JOIN PLANCUENTAS Q ON Q.PUCID = G.CTA_DEPENIIFCR LEFT JOIN SALAJUSTESNIIF N ON N.MATID = "
    "S.MATID AND N.ANO = S.ANO AND N.MES = S.MES WHERE S.ANO = ? AND S.MES = ? AND (S.DEPRECIACION > 0 OR "
    "N.DEPRECIACION > 0) AND (M.FECEXCLUSION IS NULL OR M.FECEXCLUSION >= ?) AND (S.LEASING IS NULL OR "
    "TRIM(S.LEASING) IN ('', 'N')) GROUP BY P.CODIGO, U.CODIGO, Q.CODIGO",
};
// The four leasing and comodato selections read SALAJUSTES alone with the tenure's condition.
const char* const kTenencias[] = {"('L', 'EL')", "('C', 'EC')"};

// The company and its accounting database, filled once and then shared by all the rounds. Piso and
// Voucher both roll back, so each finds the rows as the constructor left them. The members depend
// on their order: global is built on datos and ac on global.
struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    TGLobalAC ac{global};

    explicit Empresa(const QTemporaryDir& dir) {
        ConectarAsientos(global);
        benchsupport::CrearBasesAsiento(datos, global, dir, 2024);
        global.RutaUsuario = dir.path() + u'/';
        global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
        TGlobalC::GrabaVariableEn(datos.BDContable, QStringLiteral("GMANCEN"), QStringLiteral("S"));
        db::Attachment& b = datos.BDActual;
        db::Attachment& conta = datos.BDContable;
        // One transaction for each database while filling. Nothing written in one refers to an id
        // of the other; accounts, and units with their centres, agree by code alone, so the two
        // can commit apart.
        db::Transaction tr(b);
        db::Statement cuenta(b, QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"));
        db::Statement cuentaConta(conta, QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO) VALUES (?)"));
        db::Transaction trc(conta);
        db::Statement grupo(
            b, QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, CTA_DEPEDB, CTA_DEPECR, CTA_DEPENIIFCR, "
                              "CTA_DEPLDB, CTA_DEPLCR, CTA_DEPCDB, CTA_DEPCCR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Seven accounts for each group, in the order of the CTA_ columns of the GCMAT insert. Ids
        // step by ten and k stays under ten, so none collide: group 7 with k = 3 gets id 10073 and
        // code "50073".
        for (int g = 1; g <= kGrupos; ++g) {
            QVariantList ids;
            for (int k = 0; k < 7; ++k) {
                const int id = 10000 + g * 10 + k;
                const QString codigo = QStringLiteral("5%1%2").arg(g, 3, 10, QLatin1Char('0')).arg(k);
                cuenta.bind(id, codigo).execute(tr);
                // Only the code goes to the accounting database, which gives its own PUCID; the
                // ids collected for GCMAT hold in the company's database alone.
                cuentaConta.bind(codigo).execute(trc);
                ids << id;
            }
            grupo.bind(100 + g, QStringLiteral("G%1").arg(g), ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6])
                .execute(tr);
        }
        db::Statement unidad(b, QStringLiteral("INSERT INTO UNIDADF (UNIDADFID, CODIGO, NOMBRE) VALUES (?, ?, 'U')"));
        db::Statement servicio(
            b, QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, UNIDADFID) VALUES (?, ?, ?)"));
        db::Statement centro(conta, QStringLiteral("INSERT INTO CENTROS (CENID, NRO, NOMBRE) VALUES (?, ?, 'C')"));
        for (int u = 1; u <= kUnidades; ++u) {
            unidad.bind(100 + u, QStringLiteral("UF%1").arg(u)).execute(tr);
            servicio.bind(100 + u, QStringLiteral("S%1").arg(u), 100 + u).execute(tr);
            // The centre's NRO repeats the unit's CODIGO ("UF1" to "UF10"), the code the
            // selections group by.
            centro.bind(100 + u, QStringLiteral("UF%1").arg(u)).execute(trc);
        }
        trc.commit();
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (?, ?)"));
        db::Statement saldo(
            b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID, DEPRECIACION, "
                              "LEASING) VALUES (?, 2024, '03', ?, ?, ?, ?)"));
        // The NIIF row carries neither service nor leasing: the selections take both from the
        // SALAJUSTES row of the same asset, year and month.
        db::Statement niif(b, QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, GCMATID, DEPRECIACION) "
                                             "VALUES (?, 2024, '03', ?, ?)"));
        // Group and service follow from a: asset 20 goes to group 121 and service 101. Leased
        // assets are those with a % 20 == 0, which fill five whole groups (101, 121, 141, 161 and
        // 181) of 1,000 assets each; the other 95 groups hold the 95,000 own assets.
        for (int a = 1; a <= kActivos; ++a) {
            const int id = 1000 + a;
            activo.bind(id, QStringLiteral("A%1").arg(a)).execute(tr);
            const int g = 101 + a % kGrupos;
            // Depreciation runs from 10 to 16 here and from 8 to 12 in the NIIF row, so the "> 0"
            // conditions drop no asset. A null LEASING counts as own.
            saldo
                .bind(id, g, 101 + a % kUnidades, 10.0 + a % 7,
                      a % 20 == 0 ? QVariant(QStringLiteral("L")) : QVariant())
                .execute(tr);
            niif.bind(id, g, 8.0 + a % 5).execute(tr);
        }
        tr.commit();
    }

    // The time takes in opening the transaction and rolling it back, as in Piso. The rollback also
    // takes away voucher ACTDEP03, so that the next round can write the same number again.
    double Voucher() {
        return benchsupport::Segundos([&] {
            db::Transaction tr(datos.BDActual, datos.BDContable);
            if (!ac.GenerarComprobanteDepreciacionNIIF(tr, QStringLiteral("00"), QStringLiteral("ACTDEP03"),
                                                       QStringLiteral("03")))
                std::cerr << "the voucher failed\n";
            tr.rollback();
        });
    }
    double Piso() {
        return benchsupport::Segundos([&] {
            db::Transaction tr(datos.BDActual, datos.BDContable);
            // Every selection takes the same three parameters in the same order: year, month and
            // the month's last day, against which FECEXCLUSION is compared. Each column of each
            // row is read and dropped, so that fetching the results is part of the floor.
            const auto leer = [&](const QString& sql) {
                db::Statement q(datos.BDActual, sql);
                q.bind(2024, QStringLiteral("03"), QDate(2024, 3, 31));
                q.execute(tr);
                while (q.next())
                    for (int c = 0; c < q.columnCount(); ++c)
                        (void)q.value(c);
            };
            // With this data each of the two returns 95 rows, one for each group of own assets.
            for (const char* s : kSelecciones)
                leer(QString::fromLatin1(s));
            // The tenure's list is joined into the text because one parameter cannot stand for an
            // IN list. The leasing selections return five rows each; the comodato ones find none,
            // but their search of the month's rows is still timed.
            for (const char* t : kTenencias)
                for (const char* columna : {"CTA_DEPLDB", "CTA_DEPLCR"})
                    leer(
                        QStringLiteral("SELECT P.CODIGO, COALESCE(U.CODIGO, ''), SUM(S.DEPRECIACION) FROM SALAJUSTES S "
                                       "JOIN MATERIAL M ON M.MATID = S.MATID JOIN GCMAT G ON G.GCMATID = S.GCMATID "
                                       "JOIN SERVICIO V ON V.SERVICIOID = S.SERVICIOID LEFT JOIN UNIDADF U ON "
                                       "U.UNIDADFID = V.UNIDADFID JOIN PLANCUENTAS P ON P.PUCID = G.") +
                        QLatin1String(columna) +
                        QStringLiteral(" WHERE S.ANO = ? AND S.MES = ? AND S.DEPRECIACION > 0 AND (M.FECEXCLUSION IS "
                                       "NULL OR M.FECEXCLUSION >= ?) AND TRIM(S.LEASING) IN ") +
                        QLatin1String(t) + QStringLiteral(" GROUP BY P.CODIGO, U.CODIGO"));
            // The voucher's header, its lines and its totals, rolled back as the voucher is.
            db::Statement cabecera(datos.BDContable,
                                   QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, OBS, PERIODO, "
                                                  "SUCID, AREADID, IMPORTADO) VALUES ('CC', '00', 'ACTDEP03', ?, "
                                                  "'piso', '03', 1, 1, 'S') RETURNING MOVID"));
            cabecera.bind(QDate(2024, 3, 31)).execute(tr);
            // The id comes from the header's RETURNING, so the header has to be executed before
            // any line is bound.
            const int movId = cabecera.asInt(0);
            db::Statement linea(datos.BDContable,
                                QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, CENID, VALORTRA, TIPOCD, TERID, "
                                               "OBSTRA, TIPDOCUM, NRODOCUM, FUENTERECID) VALUES (?, 1, 1, ?, ?, 1, "
                                               "'Depreciacion del mes', 'CC', '00ACTDEP03', 1)"));
            // Account and centre are constants in the insert, so the floor pays for no lookup of
            // them. Even lines are debits and odd ones credits: 243 and 242, with amounts from 100
            // to 584.
            for (int l = 0; l < kLineasComprobante; ++l)
                linea.bind(movId, 100.0 + l, l % 2 ? "C" : "D").execute(tr);
            db::Statement totales(datos.BDContable,
                                  QStringLiteral("UPDATE MOVI SET TOTDB = 1, TOTCR = 1 WHERE MOVID = ?"));
            // The totals are a constant 1: what counts is the cost of a second write on the
            // header, not the sum.
            totales.bind(movId).execute(tr);
            tr.rollback();
        });
    }
};

} // namespace

// The company is declared after the temporary directory, so it is destroyed first and its
// databases are let go before the directory is removed. It is also built before the rounds,
// outside the timed parts.
int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    Empresa empresa(dir);
    std::cout << "private company's depreciation voucher of " << kActivos
              << " assets against its grouped selections and the voucher's writes" << std::endl;
    // The floor goes first and the voucher second, as RondasContra takes them. Once the rounds are
    // through the result is 0, whatever the ratio.
    benchsupport::RondasContra(
        kRondas, "voucher", 1.6, [&] { return empresa.Piso(); }, [&] { return empresa.Voucher(); });
    return 0;
}

// Initialising this constant registers the bench before main runs, under the name given on the
// command line; nothing else reads it.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("comprobante_depreciacion", Ejecutar);

} // namespace banco_comprobante_depreciacion
