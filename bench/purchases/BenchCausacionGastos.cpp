// The month's accrual of 10,000 posted expense provisions (one schedule line each in March 2024, 20
// third parties, two accounts, GLOCALNIIF "S": 40,000 voucher lines), against writing the same
// voucher header and lines through prepared statements in one transaction, in the same run.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "purchases/U_GlobalI.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <stdexcept>

namespace banco_causacion_gastos {

namespace {

// 10,000 provisions over 20 third parties give 500 to each. With four voucher lines a provision,
// both sides write 40,000 lines.
constexpr int kProvisiones = 10000;
constexpr int kTerceros = 20;
constexpr int kRondas = 5;

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    // Declared before datos, so the attachments are destroyed before the directory that holds
    // their files is removed.
    QTemporaryDir dir;
    TDatosC datos;
    TGlobalC global{datos};
    benchsupport::CrearBasesAsiento(datos, global, dir, 2024);
    benchsupport::CrearBase(datos.BDLog, datos.Credenciales(), dir.filePath(QStringLiteral("EMPRESA.LOG")),
                            schema::Database::Log);
    global.UsuarioNombre = QStringLiteral("ANA");
    // The accrual is called with only global and a month, so the place of the 2024 accounting
    // database is recorded as a variable. The year in the name must agree with the year passed to
    // CrearBasesAsiento and with the dates below.
    global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2024"), datos.BDContable.location());
    db::Attachment& b = datos.BDActual;
    db::Attachment& conta = datos.BDContable;
    // Written into the accounting database, not the company's. With S each provision takes four
    // voucher lines, two local and two NIIF, which is the number the final count expects.
    TGlobalC::GrabaVariableEn(conta, QStringLiteral("GLOCALNIIF"), QStringLiteral("S"));
    {
        // One transaction spans both databases, so the matching prefixes, third parties and
        // accounts are committed together.
        db::Transaction tr(b, conta);
        for (const char* prefijo : {"AC", "01"})
            db::Statement(conta, QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES (?, 'P')"))
                .bind(QString::fromLatin1(prefijo))
                .execute(tr);
        // Updates the row when prefix 00 is already there and inserts it otherwise, so the seed
        // works on a base that comes with that prefix.
        db::Statement(b, QStringLiteral("UPDATE OR INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('00', "
                                        "'GENERAL') MATCHING (CODPREFIJO)"))
            .execute(tr);
        db::Statement tercero(b, QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, TIPOT) VALUES (?, ?, "
                                                "'PROVEEDOR', 'E')"));
        db::Statement terceroConta(conta,
                                   QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES (?, ?, 'P')"));
        for (int t = 0; t < kTerceros; ++t) {
            // Third party 7 becomes 90007. The same NIT goes into both databases because their ids
            // are separate, and the provisions below build the same text again to find the row, so
            // both formats must change together.
            const QString nit = QStringLiteral("9%1").arg(t, 4, 10, QLatin1Char('0'));
            tercero.bind(nit, nit).execute(tr);
            terceroConta.bind(nit, nit).execute(tr);
        }
        for (const char* codigo : {"5105.01", "2505.01"}) {
            db::Statement(b, QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, 'C')"))
                .bind(QString::fromLatin1(codigo))
                .execute(tr);
            db::Statement(conta, QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, 'C')"))
                .bind(QString::fromLatin1(codigo))
                .execute(tr);
        }
        // RDB$DATABASE holds exactly one row, so the SELECT yields one provision while its
        // subqueries turn the NIT and the account codes into ids. A code that is not found would
        // give null instead of an error, so the third parties and accounts are inserted first.
        db::Statement gasto(
            b, QStringLiteral("INSERT INTO GASTOS (TIPOMOV, CODPREFIJO, NUMERO, FECHA, CUOTAS, TASA, VALOR, TERID, "
                              "VALCAUSAR, PERIODO, CTAD, CTAC, FECASENTAD) SELECT 'CG', '00', ?, ?, 1, 12, 1000, "
                              "(SELECT TERID FROM TERCEROS WHERE NIT = ?), 990, '03', (SELECT PUCID FROM PLANCUENTAS "
                              "WHERE CODIGO = '5105.01'), (SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '2505.01'), ? "
                              "FROM RDB$DATABASE RETURNING GASTOID"));
        db::Statement cuota(b, QStringLiteral("INSERT INTO DEGASTOS (GASTOID, FECHA, VALOR, VALORCAUSAR) VALUES (?, "
                                              "?, 1000, 10.25)"));
        const QDateTime fecha(QDate(2024, 3, 10), QTime(0, 0));
        for (int p = 0; p < kProvisiones; ++p) {
            // Provision 37 gets number 00000037 and third party 37 % 20 = 17, which is 90017. The
            // second date fills FECASENTAD, so the provision counts as posted.
            gasto.bind(QStringLiteral("%1").arg(p, 8, 10, QLatin1Char('0')), fecha,
                       QStringLiteral("9%1").arg(p % kTerceros, 4, 10, QLatin1Char('0')), fecha);
            gasto.execute(tr);
            // The schedule line falls on 31 March, inside the month 3 asked for below, although
            // the provision is dated the 10th. Its 10.25 is the amount the floor writes as well.
            cuota.bind(gasto.value(0), QDateTime(QDate(2024, 3, 31), QTime(0, 0))).execute(tr);
        }
        tr.commit();
    }
    // The ids come from the accounting database because DEMOVI lives there, and those of the
    // company's database may differ. Looking them up here keeps them out of the floor's time.
    const QVariant pucD = conta.scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '5105.01'"));
    const QVariant pucC = conta.scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '2505.01'"));
    const QVariant terId = conta.scalar(QStringLiteral("SELECT MIN(TERID) FROM TERCEROS"));
    // Deletes the headers only. The count after the accrual covers the whole of DEMOVI, so it
    // holds only while the lines disappear together with their header.
    const auto borrar = [&] { conta.execute(QStringLiteral("DELETE FROM MOVI")); };
    benchsupport::RondasContra(
        kRondas, "accrual", 2,
        [&] {
            const double s = benchsupport::Segundos([&] {
                db::Transaction tr(conta);
                // The header is made in the same transaction as its lines, so the floor pays for a
                // single commit.
                const int movId = benchsupport::CabeceraPiso(conta, tr, "CC", "PISO03", QDate(2024, 3, 31));
                db::Statement linea(conta, QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, "
                                                          "OBSTRA, CENID, FUENTERECID, TIPDOCUM, NRODOCUM, "
                                                          "VALORTRANIIF, AREADID) VALUES (?, ?, ?, ?, ?, ?, 1, 1, "
                                                          "'CG', ?, ?, 1)"));
                for (int p = 0; p < kProvisiones; ++p) {
                    // The prefix 00 followed by the eight-digit number, so provision 37 becomes
                    // 0000000037.
                    const QString nro = QStringLiteral("00%1").arg(p, 8, 10, QLatin1Char('0'));
                    // Two entries for each provision: the local one debits 5105.01 and credits
                    // 2505.01 with 10.25 in VALORTRA and 0 in VALORTRANIIF, then the NIIF one
                    // writes the credit and the debit with the two amounts exchanged. Four lines
                    // for 10,000 provisions make the 40,000.
                    for (const auto& [puc, tipo, local] : {std::tuple{pucD, "D", true}, std::tuple{pucC, "C", true},
                                                           std::tuple{pucC, "C", false}, std::tuple{pucD, "D", false}})
                        linea
                            .bind(movId, puc, local ? 10.25 : 0.0, tipo, terId,
                                  QStringLiteral("Causacion de Gastos Cuenta 5105.01"), nro, local ? 0.0 : 10.25)
                            .execute(tr);
                }
                // The header is updated once after its lines, so that the floor also bears the
                // cost of storing the totals.
                db::Statement(conta, QStringLiteral("UPDATE MOVI SET TOTDB = ?, TOTCR = ?, TOTDBNIIF = ?, TOTCRNIIF = "
                                                    "? WHERE MOVID = ?"))
                    .bind(1.0, 1.0, 1.0, 1.0, movId)
                    .execute(tr);
                tr.commit();
            });
            borrar();
            return s;
        },
        [&] {
            const double s = benchsupport::Segundos([&] {
                // Month 3 must match the schedule dates. The result has to be tested, since a
                // refusal returns false at once and would otherwise be timed as a very quick
                // accrual.
                if (!TGlobalI::GenerarCausacionGastos(global, 3))
                    throw std::runtime_error("the accrual was not written");
            });
            // Counts the whole table without a filter, so any line left over from an earlier round
            // would make it fail too. It must come before borrar.
            if (conta.scalar(QStringLiteral("SELECT COUNT(*) FROM DEMOVI")).toInt() != 4 * kProvisiones)
                throw std::runtime_error("the accrual has not its lines");
            borrar();
            return s;
        });
    return 0;
}

// The value exists only for the registration done while it is initialised. The surrounding
// namespace keeps Ejecutar apart from the functions of the same name in the other benches.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("causacion_gastos", Ejecutar);

} // namespace banco_causacion_gastos
