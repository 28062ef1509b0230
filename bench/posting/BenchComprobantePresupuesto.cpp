// Posting a private company's voucher of 1,000 lines under budget control, in a month that holds
// 100,000 posted lines of the branch on the same accounts and centres, against a floor measured in
// the same run: the same reads and writes through prepared statements (the header, the inactive
// accounts, the voucher's lines grouped by account and centre with one prepared sum of the posted
// lines and one budget row each, the negative lines, the memorandum net, the totals, the grouped
// lines and the stamp). Each round runs the floor, then the posting, each in a transaction rolled
// back afterwards so that the voucher stays pending; the median ratio of the rounds is compared (at
// most 1.6).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asientos.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <iostream>

namespace banco_comprobante_presupuesto {

namespace {

constexpr int kCuentas = 50; // expense accounts 5105.01 ... 5105.50, ids 1 to 50
constexpr int kCentros = 10; // cost centres 1 to 10
constexpr int kPasivo = 100; // 2205.01
// Divided by kLineasPorComprobante this gives 100 posted vouchers (100000 / 1000). Keep it a
// multiple, because the integer division in the constructor drops a remainder.
constexpr int kPublicadas = 100000;
constexpr int kLineasComprobante = 1000;
// The pending voucher has this size too. Half of its lines are debits, and 500 debits meet the 50
// x 10 pairs of account and centre exactly once each.
constexpr int kLineasPorComprobante = 1000;
constexpr int kRondas = 5;

// The constructor commits one pending voucher and keeps its id in movid; asentar and piso both
// work on that voucher, and each must leave it pending for the other. datos stands before global
// because global is built from it, and members are destroyed in reverse order.
struct Contabilidad {
    TDatosC datos;
    TGlobalC global{datos};
    int movid = 0;

    explicit Contabilidad(const QTemporaryDir& dir) {
        crear(datos.BDActual, dir.filePath(QStringLiteral("EMPRESA.GDB")), schema::Database::Company);
        crear(datos.BDContable, dir.filePath(QStringLiteral("CONTA.GDB")), schema::Database::Accounting);
        crear(datos.BDLogCont, dir.filePath(QStringLiteral("CONTA.LOG")), schema::Database::Log);
        global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
        global.AnoTrabajo = QStringLiteral("2024");
        // The month has to agree with the PERIODO '03' and the March date of the vouchers, with
        // the PRDB03 and PRCR03 columns of the budget rows and with the literals in piso; change
        // them together.
        global.MesTrabajo = QStringLiteral("03");
        global.AnoFiscal = 2024;
        global.Sucursal = 1;
        global.UsuarioId = QStringLiteral("1");
        global.UsuarioNombre = QStringLiteral("ADMIN");
        ConectarAsientos(global);
        db::Attachment& c = datos.BDContable;
        // These two settings go into the accounting database, while GAF_GTIPOEMPRESA above is
        // written through global.
        TGlobalC::GrabaVariableEn(c, QStringLiteral("GCTRLPRESUPUESTO"), QStringLiteral("S"));
        TGlobalC::GrabaVariableEn(c, QStringLiteral("GTIPOPRESU"), QStringLiteral("0"));

        db::Transaction tr(c);
        db::Statement cuenta(c, QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"));
        for (int i = 1; i <= kCuentas; ++i)
            cuenta.bind(i, QStringLiteral("5105.%1").arg(i, 2, 10, QLatin1Char('0'))).execute(tr);
        cuenta.bind(kPasivo, QStringLiteral("2205.01")).execute(tr);
        db::Statement centro(c, QStringLiteral("INSERT INTO CENTROS (CENID, NRO) VALUES (?, ?)"));
        for (int i = 2; i <= kCentros; ++i)
            centro.bind(i, QString::number(i)).execute(tr);
        // Each pair gets 100,000,000 against 1,000 already posted and 10 pending, so the budget is
        // far from used up. The liability account gets no row, which piso meets as a group without
        // budget.
        db::Statement presupuesto(c, QStringLiteral("INSERT INTO PRESUPUESTO (PUCID, SUCID, CENID, PRDB03, PRCR03) "
                                                    "VALUES (?, 1, ?, 100000000, 0)"));
        for (int i = 1; i <= kCuentas; ++i)
            for (int k = 1; k <= kCentros; ++k)
                presupuesto.bind(i, k).execute(tr);
        db::Statement cabecera(c,
                               QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, PERIODO, SUCID, "
                                              "AREADID, FECASENT) VALUES ('EX', '00', ?, '03/10/2024', '03', 1, 1, "
                                              "?) RETURNING MOVID"));
        db::Statement linea(c,
                            QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, TIPOCD, VALORTRA, VALORTRANIIF, CENID, "
                                           "AREADID, TERID) VALUES (?, ?, ?, ?, 0, ?, 1, NULL)"));
        const auto comprobante = [&](int numero, bool publicado) {
            // A null FECASENT is what makes a voucher pending: the sums of posted lines in piso
            // take only headers where it is filled.
            cabecera.bind(QString::number(numero),
                          publicado ? QVariant(QDateTime(QDate(2024, 3, 10), QTime(0, 0))) : QVariant());
            cabecera.execute(tr);
            // RETURNING hands back the new id with the execution itself, so it is read without a
            // call to next().
            const int id = cabecera.asInt(0);
            // Debits spread over the accounts and centres, one credit for each.
            for (int l = 0; l < kLineasPorComprobante / 2; ++l) {
                // The account changes with every debit and the centre after each full turn of the
                // accounts: l = 0 gives account 1 and centre 1, l = 49 account 50 and centre 1, l
                // = 50 account 1 and centre 2, l = 499 account 50 and centre 10.
                const int cta = 1 + l % kCuentas;
                const int cen = 1 + (l / kCuentas) % kCentros;
                linea.bind(id, cta, QStringLiteral("D"), 10.0, cen).execute(tr);
                // The same amount and centre as the debit, so the voucher balances at 500 x 10 =
                // 5000 on each side.
                linea.bind(id, kPasivo, QStringLiteral("C"), 10.0, cen).execute(tr);
            }
            return id;
        };
        for (int v = 0; v < kPublicadas / kLineasPorComprobante; ++v)
            comprobante(v + 1, true);
        // The number lies outside the 1 to 100 of the posted vouchers.
        movid = comprobante(9999, false);
        tr.commit();
    }

    void crear(db::Attachment& base, const QString& ruta, schema::Database tipo) {
        benchsupport::CrearBase(base, datos.Credenciales(), ruta, tipo);
    }

    // The transaction is left without a commit on purpose: committing would stamp the voucher, and
    // the next round would no longer find it pending. A refusal throws, so that a posting cut
    // short is not timed as a fast one.
    void asentar() {
        db::Transaction tr(datos.BDActual, datos.BDContable);
        if (!global.AsentarComprobantePresupuesto(tr, QString::number(movid), true))
            throw std::runtime_error("the voucher was refused");
    }

    // Its statements are prepared inside the method, so their preparation counts in the floor's
    // time in every round. As in asentar, nothing is committed.
    void piso() {
        db::Attachment& c = datos.BDContable;
        db::Transaction tr(datos.BDActual, datos.BDContable);
        const QString id = QString::number(movid);
        // Binds the values by position and fetches to the last row, so that the floor pays for the
        // whole result and not just for opening the cursor. The values themselves are not used.
        const auto leer = [&](const QString& sql, const QVariantList& valores) {
            db::Statement q(c, sql);
            for (int i = 0; i < valores.size(); ++i)
                q.set(i, valores.at(i));
            q.execute(tr);
            int filas = 0;
            while (q.next())
                ++filas;
            return filas;
        };
        leer(QStringLiteral("SELECT CODCOMP, CODPREFIJO, NUMERO, FECHA, PERIODO, AREADID, SUCID, FECASENT FROM MOVI "
                            "WHERE MOVID = ? WITH LOCK"),
             {id});
        leer(QStringLiteral("SELECT DISTINCT P.CODIGO FROM DEMOVI D JOIN PLANCUENTAS P ON P.PUCID = D.PUCID WHERE "
                            "D.MOVID = ? AND P.INACTIVA = 'S'"),
             {id});
        // The voucher's groups, then for each its budget row and the posted lines of the month.
        db::Statement grupos(c,
                             QStringLiteral("SELECT D.PUCID, D.CENID, SUM(D.VALORTRA) FROM DEMOVI D WHERE D.MOVID = ? "
                                            "GROUP BY D.PUCID, D.CENID"));
        grupos.bind(id).execute(tr);
        // The keys are read to the end first, 510 of them: 500 debit pairs and the liability
        // account once for each of the 10 centres. The two statements below are then prepared once
        // and bound again for each key.
        std::vector<std::pair<int, int>> claves;
        while (grupos.next())
            claves.emplace_back(grupos.asInt(0), grupos.asInt(1));
        db::Statement fila(c, QStringLiteral("SELECT PRDB03, PRCR03 FROM PRESUPUESTO WHERE PUCID = ? AND SUCID = 1 AND "
                                             "CENID = ?"));
        db::Statement publicadas(c, QStringLiteral("SELECT SUM(D2.VALORTRA) FROM DEMOVI D2 JOIN MOVI M2 ON M2.MOVID = "
                                                   "D2.MOVID WHERE M2.FECASENT IS NOT NULL AND M2.SUCID = 1 AND "
                                                   "M2.PERIODO = '03' AND D2.PUCID = ? AND D2.CENID = ?"));
        for (const auto& [pucid, cenid] : claves) {
            fila.bind(pucid, cenid).execute(tr);
            // Only a pair with a budget row has its posted lines summed, which leaves out the 10
            // liability groups and makes 500 sums.
            if (fila.next()) {
                fila.close();
                publicadas.bind(pucid, cenid).execute(tr);
                // One call is enough, since an aggregate without GROUP BY returns exactly one row;
                // here it is 100 vouchers x 10 = 1000 for each pair.
                publicadas.next();
                publicadas.close();
            }
        }
        // Every amount is 10, so no row changes; what is measured is the search through the
        // voucher's lines.
        db::Statement(c, QStringLiteral("UPDATE DEMOVI SET VALORTRA = -VALORTRA WHERE MOVID = ? AND VALORTRA < 0"))
            .bind(id)
            .execute(tr);
        // The accounts used begin with 5 or 2, so the sum comes back null, still as one row.
        leer(QStringLiteral("SELECT SUM(D.VALORTRA) FROM DEMOVI D JOIN PLANCUENTAS P ON P.PUCID = D.PUCID WHERE "
                            "D.MOVID = ? AND P.CODIGO LIKE '8%'"),
             {id});
        leer(QStringLiteral("SELECT SUM(VALORTRA) FROM DEMOVI WHERE MOVID = ? AND TIPOCD = 'D'"), {id});
        leer(QStringLiteral("SELECT SUM(VALORTRA) FROM DEMOVI WHERE MOVID = ? AND TIPOCD = 'C'"), {id});
        // The literals are the voucher's real totals, 500 lines of 10 on each side; they do not
        // follow the constants by themselves.
        db::Statement(c, QStringLiteral("UPDATE MOVI SET TOTDB = 5000, TOTCR = 5000 WHERE MOVID = ?"))
            .bind(id)
            .execute(tr);
        // TERID is null on every line, so this returns the same 510 groups as above, now with
        // their type and account code.
        leer(QStringLiteral(
                 "SELECT P.CODIGO, D.PUCID, D.TIPOCD, D.TERID, D.CENID FROM DEMOVI D JOIN PLANCUENTAS P ON "
                 "P.PUCID = D.PUCID WHERE D.MOVID = ? GROUP BY P.CODIGO, D.PUCID, D.TIPOCD, D.TERID, D.CENID"),
             {id});
        db::Statement(c, QStringLiteral("UPDATE MOVI SET FECASENT = ? WHERE MOVID = ?"))
            .bind(QDateTime(QDate::currentDate(), QTime(0, 0)), id)
            .execute(tr);
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    // Declared before conta, so that conta and its databases are destroyed before the directory
    // that holds their files is removed.
    QTemporaryDir dir;
    std::cout << "building the accounting database ..." << std::endl;
    Contabilidad conta(dir);
    // The floor is the first function and the posting the second. Both open their transaction
    // inside the timed call, so starting it and rolling it back count on each side.
    benchsupport::RondasContra(
        kRondas, "posting", 1.6, [&] { return benchsupport::Segundos([&] { conta.piso(); }); },
        [&] { return benchsupport::Segundos([&] { conta.asentar(); }); });
    return 0;
}

// The initialiser registers the bench when the program starts, under the name given here; nothing
// reads the constant afterwards.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("comprobante_presupuesto", Ejecutar);

} // namespace banco_comprobante_presupuesto
