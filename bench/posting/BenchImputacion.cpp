// Rebuilding the movement summary of each month of a year in a company of 100,000 assets (a
// balance row per asset and month) with 20,000 posted lines a month, against a floor measured in
// the same run: reading the month's lines joined with their assets and balance rows once, then as
// many prepared balance-row updates and summary writes as the rebuild made. Each of five rounds
// runs the year's floor, then the year's rebuild; the median ratio is compared (at most 2.5).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Client.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "posting/U_Imputacion.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <iostream>
#include <set>
#include <vector>

namespace banco_imputacion {

namespace {

// Must stay at least kLineasMes, or matid would give one asset two lines in the same month.
constexpr int kActivos = 100000;
constexpr int kLineasMes = 20000;
// Divides kLineasMes exactly, so a month has 20,000 / 20 = 1,000 documents, 200 of each movement
// type.
constexpr int kLineasDocumento = 20;
// Shared by the setup and piso, which both derive account ids from it.
constexpr int kGrupos = 10;
constexpr int kAno = 2024;

// Pads the month to two digits, 3 becoming "03". The month is a text key, so the rows written, the
// working month and the queries must all use this same form.
QString dosDigitos(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

// Gives each month a run of 20,000 consecutive assets, wrapping at the end of the ids. Month 1
// covers 21001 to 41000 and month 5 wraps to 1001 to 21000, so months five apart, such as 1, 6 and
// 11, move the same assets. The result stays within the ids the constructor inserts, 1001 to
// 101000.
int matid(int mes, int linea) {
    return 1001 + (mes * kLineasMes + linea) % kActivos;
}

// Holds the one company that both sides of the comparison work on. The constructor fills it once;
// reconstruir and piso then each run a month in a transaction of their own and commit it, so each
// starts from what the other left.
struct Empresa {
    TDatosC datos;
    // Built on datos, so it has to be declared after it: members are constructed in declaration
    // order and destroyed in reverse.
    TGlobalC global{datos};

    explicit Empresa(const QTemporaryDir& dir) {
        db::Attachment& b = datos.BDActual;
        benchsupport::CrearBase(b, datos.Credenciales(), dir.filePath(QStringLiteral("EMPRESA.GDB")),
                                schema::Database::Company);
        // The year is set once here; reconstruir changes only the month.
        global.AnoTrabajo = QString::number(kAno);
        global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("BOD"));
        global.GrabaVariable(QStringLiteral("GAF_REPMESUSOAUMENT"), QStringLiteral("01/06/2024"));
        global.GrabaVariable(QStringLiteral("GAF_REPMESUSOLEASING"), QStringLiteral("01/06/2024"));

        db::Transaction tr(b);
        db::Statement cuenta(b, QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"));
        db::Statement grupo(b, QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, CTA_INV, CTA_INV_BO, CTA_INV_BONE, "
                                              "CTA_INV_LE, CTA_INV_CO, CTA_EXCR, CTA_MEJORADB, CTA_VALDB, CTA_DISMICR, "
                                              "CTA_DISCR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Each group gets ten accounts of its own, with ids 20 apart between groups: group 0 has
        // 1000 to 1009, group 9 has 1180 to 1189, 100 accounts in all. piso repeats this
        // arithmetic, so the two must change together.
        for (int g = 0; g < kGrupos; ++g) {
            const int base = 1000 + g * 20;
            for (int i = 0; i < 10; ++i)
                cuenta.bind(base + i, QString::number(base + i)).execute(tr);
            grupo
                .bind(21 + g, QStringLiteral("G%1").arg(g), base, base + 1, base + 2, base + 3, base + 4, base + 5,
                      base + 6, base + 7, base + 8, base + 9)
                .execute(tr);
        }
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (31, 'BOD', 'S')"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (32, 'S01', 'N')"));

        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, EXISTENCIA, FECCOMPRA, MESINI, "
                                               "ANOINI, VALORCOMP) VALUES (?, ?, 1, '01/10/2023', '01', 2023, 1000)"));
        db::Statement saldo(b,
                            QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, VALORCOMP, ENSERVICIO, "
                                           "AUMENTO, SAAUMENTO) VALUES (?, ?, ?, ?, 1000, ?, 10, 50)"));
        // Thirteen balance rows per asset: December of the previous year, written when m is 0,
        // then the twelve months of kAno. For a = 4 that is asset 1005 in group 25, in service;
        // every third asset, starting with the first, is not in service.
        for (int a = 0; a < kActivos; ++a) {
            const int id = 1001 + a;
            activo.bind(id, QStringLiteral("A%1").arg(id)).execute(tr);
            for (int m = 0; m <= 12; ++m)
                saldo
                    .bind(id, m == 0 ? kAno - 1 : kAno, dosDigitos(m == 0 ? 12 : m), 21 + a % kGrupos,
                          a % 3 ? QStringLiteral("S") : QStringLiteral("N"))
                    .execute(tr);
        }

        // Entries into the warehouse, exits into service, value changes, returns and exclusions.
        const char* const tipos[] = {"EN", "SA", "VD", "RE", "EX"};
        db::Statement documento(b, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, "
                                                  "TIPOSAL, ORIGEN, DESTINO, FECHASENTAD) VALUES (?, ?, ?, '00', ?, ?, "
                                                  "?, ?, ?)"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, "
                                              "CONTABILIZADO) VALUES (?, ?, ?, ?, 'S')"));
        int transaid = 1000, detransaid = 1000;
        for (int m = 1; m <= 12; ++m) {
            for (int l = 0; l < kLineasMes; ++l) {
                if (l % kLineasDocumento == 0) {
                    const QString tipo = QString::fromLatin1(tipos[(l / kLineasDocumento) % 5]);
                    const QDate fecha(kAno, m, 1 + (l / kLineasDocumento) % 28);
                    ++transaid;
                    documento
                        .bind(transaid, fecha, tipo, QString::number(transaid),
                              tipo == u"SA" ? QVariant(QStringLiteral("ES")) : QVariant(),
                              tipo == u"EN" ? QVariant() : QVariant(31), tipo == u"EN" ? QVariant(31) : QVariant(),
                              fecha)
                        .execute(tr);
                }
                // Every seventh line carries a negative cost, so documents mix both signs.
                linea.bind(++detransaid, transaid, matid(m, l), l % 7 == 0 ? -150.0 : 250.0).execute(tr);
            }
        }
        // The rebuilds and the floor open other transactions, which would not see these rows
        // before the commit.
        tr.commit();
    }

    // The query needs exactly two parameters, the year first and then the month.
    qint64 contar(const QString& sql, const QString& mes) {
        return datos.BDActual.scalar(sql, {kAno, mes}).toLongLong();
    }

    // Recalcular takes no month; it reaches the rebuild through the working month in global, which
    // therefore has to be set before the call.
    void reconstruir(int mes) {
        global.MesTrabajo = dosDigitos(mes);
        db::Transaction tr(datos.BDActual);
        TImputacion(tr, global).Recalcular(QStringLiteral("0"), QStringLiteral("asentar"));
        tr.commit();
    }

    // The month's lines read once with their assets and balance rows, then one prepared update
    // per touched row and one prepared add-or-insert per account.
    void piso(int mes, qint64 cuentas) {
        db::Attachment& b = datos.BDActual;
        db::Transaction tr(b);
        const QDate primero(kAno, mes, 1);
        db::Statement q(b, QStringLiteral("SELECT D.MATID, T.TIPOMOV, D.COSTOU, S.GCMATID, M.REINTEGRADO FROM TRANSA T "
                                          "JOIN DETRANSA D ON D.TRANSAID = T.TRANSAID JOIN MATERIAL M ON M.MATID = "
                                          "D.MATID JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
                                          "WHERE T.FECHASENTAD IS NOT NULL AND D.CONTABILIZADO = 'S' AND T.FECHA >= ? "
                                          "AND T.FECHA < ?"));
        // The date range is half open, from the first of the month up to but excluding the first
        // of the next, so it fits months of any length.
        q.bind(kAno, dosDigitos(mes), primero, primero.addMonths(1)).execute(tr);
        // Collects each asset once, leaving out the "VD" lines: 800 of the 1,000 documents count,
        // which makes 16,000 updates a month.
        std::set<int> filas;
        while (q.next())
            if (q.asString(1) != u"VD")
                filas.insert(q.asInt(0));
        // COALESCE counts a null as 0; otherwise adding to a null column would leave it null.
        db::Statement u(b, QStringLiteral("UPDATE SALAJUSTES SET DEP_I = COALESCE(DEP_I, 0) + ?, SER_E = "
                                          "COALESCE(SER_E, 0) + ? WHERE MATID = ? AND ANO = ? AND MES = ?"));
        for (int f : filas)
            u.bind(1.0, 1.0, f, kAno, dosDigitos(mes)).execute(tr);
        // MATCHING finds the summary row by account, year and month, so an existing row is updated
        // instead of duplicated. The account id walks the groups first: c = 37 gives 1000 + 7 * 20
        // + 3 = 1143. Ids repeat from c = 100 on.
        db::Statement s(b,
                        QStringLiteral("UPDATE OR INSERT INTO IMPUTACI (PUCID, MES, ANO, SALANTERIOR, INGRESOS, "
                                       "EGRESOS, SALACTUAL) VALUES (?, ?, ?, 0, ?, ?, ?) MATCHING (PUCID, ANO, MES)"));
        for (qint64 c = 0; c < cuentas; ++c)
            s.bind(static_cast<int>(1000 + (c % kGrupos) * 20 + (c / kGrupos) % 10), dosDigitos(mes), kAno, 1.0, 1.0,
                   0.0)
                .execute(tr);
        tr.commit();
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    // Declared before empresa so that it is destroyed after it, removing the directory only once
    // the company's database is no longer in use.
    QTemporaryDir dir;
    std::cout << "building the company ..." << std::endl;
    Empresa empresa(dir);

    // The floor writes as many accounts of each month as its summary holds after a rebuild; each
    // round is the whole year, floor then rebuild, every month starting from its rebuilt summary.
    std::vector<qint64> cuentas(13, 0);
    // This untimed pass has to come before the rounds, because piso takes its number of account
    // writes from cuentas. Index 0 stays unused so that months index directly.
    for (int m = 1; m <= 12; ++m) {
        empresa.reconstruir(m);
        cuentas[m] =
            empresa.contar(QStringLiteral("SELECT COUNT(*) FROM IMPUTACI WHERE ANO = ? AND MES = ?"), dosDigitos(m));
        std::cout << "month " << dosDigitos(m).toStdString() << ": " << cuentas[m] << " accounts\n";
    }
    // The floor goes first and the rebuild second; a floor of 4 s against a rebuild of 8 s is a
    // ratio of 2.0, within the limit.
    benchsupport::RondasContra(
        5, "rebuild of the year", 2.5,
        [&] {
            return benchsupport::Segundos([&] {
                for (int m = 1; m <= 12; ++m)
                    empresa.piso(m, cuentas[m]);
            });
        },
        [&] {
            return benchsupport::Segundos([&] {
                for (int m = 1; m <= 12; ++m)
                    empresa.reconstruir(m);
            });
        });
    return 0;
}

// Initializing this constant is what registers the benchmark under its name. Nothing reads the
// value, hence the attribute.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("imputacion", Ejecutar);

} // namespace banco_imputacion
