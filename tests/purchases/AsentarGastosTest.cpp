/*
 * Drives the posting and reversal of expense provisions, and the monthly accrual voucher built
 * from their schedules, against a company database and an accounting database. The first fixture
 * fills both, creates provisions and leaves the list standing on one, because the posting rules
 * act on the list's current row. A test then calls the rules, the global functions or the windows,
 * and reads the outcome back by SQL from both databases, next to the recorded messages and audit
 * texts. A second fixture adds a posted and a pending provision for the accrual. Cases in a table
 * share one database, so each pass has to undo its own changes.
 */
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "posting/U_Asientos.h"
#include "purchases/U_GenCausaGastos.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_ProvisionGastos.h"
#include "purchases/U_ReglasProvisionGastos.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/VentanaPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Midnight of the given day, with arguments in day, month, year order: diaGasto(31, 5) is 31 May
// 2024.
QVariant diaGasto(int d, int m, int a = 2024) {
    return QDateTime(QDate(a, m, d), QTime(0, 0));
}

// A company of type "O" in March 2024, fiscal year 2024, with its accounting database of the year
// connected (prefix "AC", GLOCALNIIF "S"): the third party 900 "PROVEEDOR" (tax-office number T900)
// and the accounts 5105.01 "GASTO" (debit) and 2505.01 "PASIVO" (credit) in both databases. The
// user ANA holds the posting rights; the provision datasets carry their rules.
class AsentarGastos : public EmpresaPrueba {
protected:
    // The order matters: the accounting database has to be created and connected before conta() or
    // GrabaVariableEn can write to it, and the rows that tests look up by code must exist before
    // provision() runs.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        ConectarAsientos(m_global);
        crearContable();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(m_global.ConectarContable());
        m_global.AnoFiscal = 2024;
        variable("GAF_GTIPOEMPRESA", "O");
        conta("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('AC', 'CAUSACION')");
        TGlobalC::GrabaVariableEn(m_datos.BDContable, QStringLiteral("GLOCALNIIF"), QStringLiteral("S"));
        sql("UPDATE OR INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('00', 'GENERAL') MATCHING (CODPREFIJO)");
        sql("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, TIPOT) VALUES ('900', 'T900', 'PROVEEDOR', 'E')");
        // The third party is inserted separately in each database, so its TERID need not agree
        // between them; NIT and NITTRI are what the two rows have in common. The same goes for the
        // accounts below, whose common key is CODIGO.
        conta("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('900', 'T900', 'PROVEEDOR')");
        for (const auto& [codigo, nombre] : {std::pair{"5105.01", "GASTO"}, std::pair{"2505.01", "PASIVO"}}) {
            sql("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)",
                {QString::fromLatin1(codigo), QString::fromLatin1(nombre)});
            conta("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)",
                  {QString::fromLatin1(codigo), QString::fromLatin1(nombre)});
        }
        // The asset needs a group, so the lowest one already present is borrowed; the fixture
        // creates none of its own.
        const int grupo = escalar("SELECT MIN(GRUPMATID) FROM GRUPMAT").toInt();
        sql("INSERT INTO MATERIAL (CODIGO, DESMAT, GRUPMATID, MESINI, ANOINI) VALUES ('A001', 'SILLA', ?, '01', 2020)",
            {grupo});
        for (const char* codigo : {"357", "358"}) {
            // The grant goes to USUID 7 with a plain insert, while the operation row is an upsert
            // because the code may already be there.
            sql("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)", {QString::fromLatin1(codigo)});
            sql("UPDATE OR INSERT INTO OPERACION (CODIGO, DESCRIPCION) VALUES (?, 'PRUEBA') MATCHING (CODIGO)",
                {QString::fromLatin1(codigo)});
        }
    }

    // Runs a statement on the company database. The text is read as Latin-1, so keep it ASCII: an
    // accented letter in a UTF-8 source would arrive as two wrong characters. The same holds for
    // conta(), variable() and the two scalar helpers.
    void sql(const char* texto, std::initializer_list<QVariant> v = {}) {
        m_datos.BDActual.execute(QString::fromLatin1(texto), v);
    }
    // The counterpart of sql() for the accounting database; a table such as TERCEROS or
    // PLANCUENTAS exists in both, so choosing the wrong helper changes the wrong copy without an
    // error.
    void conta(const char* texto, std::initializer_list<QVariant> v = {}) {
        m_datos.BDContable.execute(QString::fromLatin1(texto), v);
    }
    // Sets a variable through m_global. GLOCALNIIF does not go this way: the tests write it
    // straight to the accounting database with GrabaVariableEn.
    void variable(const char* clave, const char* valor) {
        m_global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
    }
    // One value from the company database. Callers that expect a NULL column test isNull(), since
    // toInt() would turn it into 0.
    QVariant escalar(const char* texto, std::initializer_list<QVariant> v = {}) {
        return m_datos.BDActual.scalar(QString::fromLatin1(texto), v);
    }
    QVariant escalarConta(const char* texto, std::initializer_list<QVariant> v = {}) {
        return m_datos.BDContable.scalar(QString::fromLatin1(texto), v);
    }

    // A provision "00" <numero> of VALCAUSAR 1000.004 dated in March 2024, with three schedule lines
    // (March 31, April 30 and May 31, accruing 10.005, 20 and 30) and one asset line unless told;
    // posted when `asentada` (stamped directly); its id. The window's list is opened on it.
    int provision(const char* numero = "00000001", bool conLineas = true, bool asentada = false) {
        // RDB$DATABASE holds a single row, so the SELECT yields exactly one provision while its
        // subqueries translate NIT and account codes into ids. VALCAUSAR carries a third decimal
        // on purpose: 1000.004 must reach the voucher as 1000.000.
        db::Statement q(
            m_datos.BDActual,
            QStringLiteral("INSERT INTO GASTOS (TIPOMOV, CODPREFIJO, NUMERO, FECHA, OBSERV, CUOTAS, FECPAGO, "
                           "TASA, VALOR, TERID, VALCAUSAR, PERIODO, CTAD, CTAC, FECASENTAD) SELECT 'CG', "
                           "'00', ?, ?, 'SEGURO', 3, ?, 12, 1060, (SELECT TERID FROM TERCEROS WHERE NIT = "
                           "'900'), 1000.004, '03', (SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = "
                           "'5105.01'), (SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '2505.01'), ? FROM "
                           "RDB$DATABASE RETURNING GASTOID"));
        // Bound in the order of the question marks: NUMERO, FECHA (10 March), FECPAGO (31 May),
        // FECASENTAD. An invalid QVariant leaves the last one NULL, which is what pending means. A
        // provision stamped here has no MOVID and no voucher behind it.
        q.bind(QString::fromLatin1(numero), diaGasto(10, 3), diaGasto(31, 5), asentada ? diaGasto(20, 3) : QVariant());
        db::Transaction t(m_datos.BDActual);
        q.execute(t);
        const int id = q.asInt(0);
        // The schedule and asset lines below are inserted through sql(), outside this transaction,
        // so their parent row has to be committed first.
        t.commit();
        if (conLineas) {
            // One line per month, so a given month's accrual picks one amount. March has the half
            // cent: 10.005 is expected as 10.010.
            for (const auto& [fecha, valor] :
                 {std::pair{diaGasto(31, 3), 10.005}, {diaGasto(30, 4), 20.0}, {diaGasto(31, 5), 30.0}})
                sql("INSERT INTO DEGASTOS (GASTOID, FECHA, VALOR, VALORCAUSAR) VALUES (?, ?, 1000, ?)",
                    {id, fecha, valor});
            sql("INSERT INTO DEGASTOSMAT (GASTOID, MATID) SELECT ?, MATID FROM MATERIAL WHERE CODIGO = 'A001'", {id});
        }
        // The list is opened after the rows exist and then moved to the new provision, since
        // Asentar() and Reversar() take no id. With several provisions, the one created last is
        // the current one.
        m_reglas.Abrir();
        m_datosAc.TGastos.locate(QStringLiteral("GASTOID"), {id});
        return id;
    }

    // The provision's voucher lines, "<account> <side> <local> <niif> <text> <type> <number> <area>".
    QStringList lineas(const QVariant& movId) {
        QStringList r;
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT P.CODIGO, D.TIPOCD, D.VALORTRA, D.VALORTRANIIF, D.OBSTRA, D.TIPDOCUM, "
                                       "D.NRODOCUM, D.AREADID, D.TERID FROM DEMOVI D JOIN PLANCUENTAS P ON P.PUCID = "
                                       "D.PUCID WHERE D.MOVID = ? ORDER BY D.DMVID"));
        q.bind(movId);
        q.execute();
        while (q.next())
            r << QStringLiteral("%1 %2 %3 %4 %5|%6 %7 %8")
                     .arg(q.asString(0).trimmed(), q.asString(1), QString::number(q.asDouble(2), 'f', 3),
                          QString::number(q.asDouble(3), 'f', 3), q.asString(4), q.asString(5).trimmed(),
                          q.asString(6).trimmed(), q.asString(7));
        return r;
    }
    // Counts vouchers by type: "CG" for those of a posted provision, "CC" for the monthly accrual.
    int vouchers(const char* codComp = "CG") {
        return escalarConta("SELECT COUNT(*) FROM MOVI WHERE CODCOMP = ?", {QString::fromLatin1(codComp)}).toInt();
    }
    // Asks the database and not the list, whose row may be out of date.
    bool asentada(int id) { return !escalar("SELECT FECASENTAD FROM GASTOS WHERE GASTOID = ?", {id}).isNull(); }

    // Declared before m_reglas, which receives a reference to it: members are built in declaration
    // order. Both are constructed before SetUp runs, so before the accounting database is
    // connected.
    TDatosAc m_datosAc{m_datos};
    TReglasProvisionGastos m_reglas{m_datosAc, m_global};
};

// Posts and reverses the same provision under each GLOCALNIIF value. With "S" the voucher has a
// local pair and a NIIF pair, four lines; with "N" only the NIIF pair, so the local totals are 0.
// The second pass also shows that a reversed provision can be posted again under the same number.
TEST_F(AsentarGastos, PostingWritesTheVoucherOfEachVariantAndReversalTakesItAway) {
    const struct {
        const char* glocal;
        QStringList lineas;
        // Each total is compared with both the debit and the credit column, so a voucher that does
        // not balance fails.
        double totDb, totDbNiif;
    } casos[] = {
        {"S",
         {"5105.01 D 1000.000 0.000 Proyección de Gastos # |CG 0000000001 1",
          "2505.01 C 1000.000 0.000 Proyección de Gastos # |CG 0000000001 1",
          "5105.01 C 0.000 1000.000 Proyección de Gastos # |CG 0000000001 1",
          "2505.01 D 0.000 1000.000 Proyección de Gastos # |CG 0000000001 1"},
         1000,
         1000},
        {"N",
         {"5105.01 D 0.000 1000.000 Proyección de Gastos # |CG 0000000001 1",
          "2505.01 C 0.000 1000.000 Proyección de Gastos # |CG 0000000001 1"},
         0,
         1000},
    };
    const int id = provision();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.glocal);
        // Written again on each pass: the posting has to take the value from the accounting
        // database at that moment, not one remembered from the previous pass.
        TGlobalC::GrabaVariableEn(m_datos.BDContable, QStringLiteral("GLOCALNIIF"), QString::fromLatin1(c.glocal));
        m_ui.clearCalls();
        ASSERT_TRUE(m_reglas.Asentar()) << m_ui.transcript().join(u'\n').toStdString();
        // A successful posting is silent; any message counts as a failure.
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        const QVariant movId = escalar("SELECT MOVID FROM GASTOS WHERE GASTOID = ?", {id});
        ASSERT_FALSE(movId.isNull());
        // The list's own row must show the new state without the test refreshing it; the query
        // that follows checks the stored one.
        EXPECT_TRUE(m_datosAc.TGastos.value(u"FECASENTAD").isValid() &&
                    !m_datosAc.TGastos.value(u"FECASENTAD").isNull());
        // The provision is stamped with the day of posting, while the voucher checked below keeps
        // the provision's own date, 10 March 2024.
        EXPECT_EQ(escalar("SELECT CAST(FECASENTAD AS DATE) FROM GASTOS WHERE GASTOID = ?", {id}).toDate(),
                  QDate::currentDate());
        db::Statement m(
            m_datos.BDContable,
            QStringLiteral("SELECT CODCOMP, CODPREFIJO, NUMERO, OBS, PERIODO, SUCID, AREADID, IMPORTADO, "
                           "USUARIO, TOTDB, TOTCR, TOTDBNIIF, TOTCRNIIF, CAST(FECHA AS DATE), FECASENT FROM "
                           "MOVI WHERE MOVID = ?"));
        m.bind(movId);
        m.execute();
        ASSERT_TRUE(m.next());
        EXPECT_EQ(QStringList({m.asString(0), m.asString(1), m.asString(2), m.asString(3), m.asString(4), m.asString(5),
                               m.asString(6), m.asString(7), m.asString(8)})
                      .join(u' '),
                  QStringLiteral("CG 00 00000001 SEGURO 03 1 1 S ANA"));
        EXPECT_DOUBLE_EQ(m.asDouble(9), c.totDb);
        EXPECT_DOUBLE_EQ(m.asDouble(10), c.totDb);
        EXPECT_DOUBLE_EQ(m.asDouble(11), c.totDbNiif);
        EXPECT_DOUBLE_EQ(m.asDouble(12), c.totDbNiif);
        EXPECT_EQ(m.value(13).toDate(), QDate(2024, 3, 10));
        EXPECT_TRUE(m.isNull(14)) << "not handed to the posting service without GASENTARDOCAF";
        // The query is closed before the reversal deletes the row it was reading.
        m.close();
        EXPECT_EQ(lineas(movId), c.lineas);
        EXPECT_EQ(auditoria().last(), QStringLiteral("Asentar Documento No. CG 00 00000001"));

        m_ui.clearCalls();
        // Reversal has to undo all of it: voucher, voucher lines, posting date and the MOVID link.
        // A link left behind would point to a deleted voucher.
        ASSERT_TRUE(m_reglas.Reversar()) << m_ui.transcript().join(u'\n').toStdString();
        EXPECT_EQ(vouchers(), 0);
        EXPECT_EQ(escalarConta("SELECT COUNT(*) FROM DEMOVI").toInt(), 0);
        EXPECT_FALSE(asentada(id));
        EXPECT_TRUE(escalar("SELECT MOVID FROM GASTOS WHERE GASTOID = ?", {id}).isNull());
        EXPECT_EQ(auditoria().last(), QStringLiteral("Reversar Documento No. CG 00 00000001"));
    }
}

// With GASENTARDOCAF at "S" the voucher is itself posted, so FECASENT is filled, where the
// previous test expects it NULL. Reversal must still remove such a voucher, for company types "O"
// and "P" alike.
TEST_F(AsentarGastos, WithGasentardocafTheVoucherIsPostedThereAndUnpostedBeforeItsDeletion) {
    variable("GASENTARDOCAF", "S");
    // The id is taken from the accounting database, where the voucher is posted; a TERID of the
    // company database could belong to another row there.
    m_global.TerceroSistema = escalarConta("SELECT MIN(TERID) FROM TERCEROS").toString();
    // The accounting program posts to an account's higher levels as well.
    for (const char* codigo : {"5", "51", "5105", "2", "25", "2505"})
        conta("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, 'NIVEL')", {QString::fromLatin1(codigo)});
    const int id = provision();
    for (const char* tipo : {"O", "P"}) {
        SCOPED_TRACE(tipo);
        variable("GAF_GTIPOEMPRESA", tipo);
        m_ui.clearCalls();
        ASSERT_TRUE(m_reglas.Asentar()) << m_ui.transcript().join(u'\n').toStdString();
        const QVariant movId = escalar("SELECT MOVID FROM GASTOS WHERE GASTOID = ?", {id});
        EXPECT_FALSE(escalarConta("SELECT FECASENT FROM MOVI WHERE MOVID = ?", {movId}).isNull());
        ASSERT_TRUE(m_reglas.Reversar()) << m_ui.transcript().join(u'\n').toStdString();
        EXPECT_EQ(vouchers(), 0);
        EXPECT_FALSE(asentada(id));
    }
}

// Each case builds a fresh provision, spoils one condition, and expects a refusal with exactly one
// text (or none), no posting date and no new voucher. The spoiled condition is repaired at the end
// of the pass, so that the next case fails for its own reason only.
TEST_F(AsentarGastos, EachRefusalShowsItsTextAndChangesNothing) {
    const struct {
        const char* caso;
        // Runs after the provision is created and before the posting, so it can remove rows the
        // provision needed at its creation.
        std::function<void()> preparar;
        bool conLineas;
        // Null means that the refusal shows no message, as when the event answers "N".
        const char* mensaje;
    } casos[] = {
        {"sin cronograma", [] {}, false, "Gasto no tiene Detalles"},
        {"sin activos", [this] { sql("DELETE FROM DEGASTOSMAT"); }, true, "Gasto no tiene Detalles De Material"},
        {"periodo bloqueado", [this] { m_global.PeriodoBloqueoInventario = QStringLiteral("04"); }, true,
         "Periodo bloqueado. No pueDe asentar el Gasto!!!"},
        {"tercero", [this] { conta("DELETE FROM TERCEROS"); }, true,
         "El Tercero:900 PROVEEDOR NO existe en La Base de Datos de Contabilidad."},
        {"cuenta credito", [this] { conta("DELETE FROM PLANCUENTAS WHERE CODIGO = '2505.01'"); }, true,
         "La Cuenta:2505.01 PASIVO NO existe en La Base de Datos de Contabilidad."},
        {"cuenta debito", [this] { conta("DELETE FROM PLANCUENTAS WHERE CODIGO = '5105.01'"); }, true,
         "La Cuenta:5105.01 GASTO NO existe en La Base de Datos de Contabilidad."},
        {"comprobante existente",
         [this] {
             // Takes the very key the posting would use: type CG, prefix 00, number 00000001,
             // branch 1.
             conta("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, SUCID, IMPORTADO) VALUES ('CG', '00', "
                   "'00000001', 1, 'S')");
         },
         true, "Comprobante De Contabilidad Ya Existe."},
        {"evento N",
         [this] {
             // The event receives the provision's id in Parametro1 and vetoes the posting by
             // setting Retorno to "N".
             m_global.AsignarEjecutorEventos([this](const QString& nombre) {
                 EXPECT_EQ(nombre, QStringLiteral("ASEN_GASTO"));
                 EXPECT_EQ(m_global.Parametro1, m_datosAc.TGastos.value(u"GASTOID").toString());
                 m_global.Retorno = QStringLiteral("N");
                 return true;
             });
         },
         true, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears the previous case's provision so that number 00000001 can be used again.
        sql("DELETE FROM GASTOS");
        const int id = provision("00000001", c.conLineas);
        c.preparar();
        // Counted after the preparation, because the case with an existing voucher starts from 1
        // and not from 0.
        const int antes = vouchers();
        m_ui.clearCalls();
        EXPECT_FALSE(m_reglas.Asentar());
        // The whole list is compared, so a second message after the expected one would fail as
        // well. The blocked-period case shows that the limit reaches back: "04" refuses a
        // provision of March.
        EXPECT_EQ(m_ui.messageTexts(), c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList());
        EXPECT_FALSE(asentada(id));
        EXPECT_EQ(vouchers(), antes);
        // Undoes what a case may have set: a block or an event left in place would refuse the
        // later cases too. The upserts below restore deleted rows and leave present ones as they
        // are.
        m_global.PeriodoBloqueoInventario.clear();
        m_global.AsignarEjecutorEventos({});
        conta("DELETE FROM MOVI");
        conta(
            "UPDATE OR INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('900', 'T900', 'PROVEEDOR') MATCHING (NIT)");
        for (const char* codigo : {"5105.01", "2505.01"})
            conta("UPDATE OR INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?) MATCHING (CODIGO)",
                  {QString::fromLatin1(codigo), codigo[0] == '5' ? QStringLiteral("GASTO") : QStringLiteral("PASIVO")});
    }
}

// Two checks are told apart: the one on the list's row, which answers "YA", and the one on the
// stored row, which answers "por otro Usuario". The test makes list and database disagree and
// walks through the four combinations.
TEST_F(AsentarGastos, TheStateReadAgainRefusesAPostingOrReversalAlreadyDone) {
    const int id = provision("00000001", true, true);
    // Changes the stored state only; the list keeps showing the old one until something reads it
    // again.
    const auto estado = [&](bool asentada) {
        sql("UPDATE GASTOS SET FECASENTAD = ? WHERE GASTOID = ?", {asentada ? diaGasto(20, 3) : QVariant(), id});
    };
    // The list and the database both say posted, so the first refusal comes from the list's row.
    m_ui.clearCalls();
    EXPECT_FALSE(m_reglas.Asentar());
    // Reversed by another user while the list shows it posted; then posted again by him.
    estado(false);
    // The list still says posted, so the request passes the first check and is stopped by the
    // stored state.
    EXPECT_FALSE(m_reglas.Reversar());
    EXPECT_TRUE(m_datosAc.TGastos.value(u"FECASENTAD").isNull()) << "the list is read again";
    estado(true);
    // The mirror case: the previous refusal left the list showing it pending, while the database
    // now says posted.
    EXPECT_FALSE(m_reglas.Asentar());
    EXPECT_FALSE(m_datosAc.TGastos.value(u"FECASENTAD").isNull());
    estado(false);
    // Brings the list into agreement with the database, so that this refusal comes from the list's
    // row again.
    m_datosAc.TGastos.refresh();
    EXPECT_FALSE(m_reglas.Reversar());
    // Messages have piled up since the single clearCalls(), one per refused call and in the order
    // of the calls.
    EXPECT_EQ(
        m_ui.messageTexts(),
        (QStringList{QStringLiteral("Gasto YA ASENTADO!!!"), QStringLiteral("Gasto Reversado por otro Usuario"),
                     QStringLiteral("Gasto Asentado por otro Usuario"), QStringLiteral("Gasto YA REVERSADO!!!")}));
    EXPECT_EQ(vouchers(), 0);
}

// With NIT changed on the accounting side, only NITTRI "T900" still links the two rows. The four
// lines are the two pairs of the "S" variant set in SetUp.
TEST_F(AsentarGastos, AThirdPartyKnownThereOnlyByItsTaxOfficeNumberIsFound) {
    conta("UPDATE TERCEROS SET NIT = 'OTRO' WHERE NIT = '900'");
    const int id = provision();
    ASSERT_TRUE(m_reglas.Asentar()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(
        escalarConta("SELECT COUNT(*) FROM DEMOVI D JOIN TERCEROS T ON T.TERID = D.TERID WHERE T.NIT = 'OTRO'").toInt(),
        4);
    EXPECT_TRUE(asentada(id));
}

// A trigger breaks the posting halfway, once in each database, and neither may keep anything. The
// accounting fault fires on the first credit line, after the debit line has gone in, so rows
// already written have to be rolled back. The company fault fires when the provision receives its
// MOVID.
TEST_F(AsentarGastos, AFaultInEitherDatabaseLeavesBoth) {
    const struct {
        const char* caso;
        bool contable;
        const char* disparador;
    } casos[] = {
        {"contable", true,
         "CREATE TRIGGER FALLA_DEMOVI FOR DEMOVI BEFORE INSERT AS BEGIN IF (NEW.TIPOCD = 'C') THEN EXCEPTION "
         "FALLA_PRUEBA; END"},
        {"empresa", false,
         "CREATE TRIGGER FALLA_GASTOS FOR GASTOS BEFORE UPDATE AS BEGIN IF (NEW.MOVID IS NOT NULL) THEN EXCEPTION "
         "FALLA_PRUEBA; END"},
    };
    const int id = provision();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        db::Attachment& base = c.contable ? m_datos.BDContable : m_datos.BDActual;
        // The exception has to exist before the trigger that names it, and for the same dependency
        // it is dropped after the trigger.
        base.execute(QStringLiteral("CREATE EXCEPTION FALLA_PRUEBA 'falla de prueba'"));
        base.execute(QString::fromLatin1(c.disparador));
        m_ui.clearCalls();
        EXPECT_FALSE(m_reglas.Asentar());
        ASSERT_EQ(m_ui.messageTexts().size(), 1);
        // Compared without regard to case, since only the database's error text has to reach the
        // user, not its exact spelling.
        EXPECT_TRUE(m_ui.messageTexts().first().contains(QStringLiteral("FALLA DE PRUEBA"), Qt::CaseInsensitive))
            << m_ui.messageTexts().first().toStdString();
        EXPECT_EQ(vouchers(), 0);
        EXPECT_EQ(escalarConta("SELECT COUNT(*) FROM DEMOVI").toInt(), 0);
        EXPECT_FALSE(asentada(id));
        base.execute(QString::fromLatin1(c.contable ? "DROP TRIGGER FALLA_DEMOVI" : "DROP TRIGGER FALLA_GASTOS"));
        base.execute(QStringLiteral("DROP EXCEPTION FALLA_PRUEBA"));
    }
    // With the triggers gone the same provision posts, which shows that the failed attempts left
    // nothing behind that would block it.
    EXPECT_TRUE(m_reglas.Asentar());
}

// A second workstation posts the provision while the first one asks to: the first waits for the
// second's commit, finds it posted and writes nothing: one voucher.
TEST_F(AsentarGastos, TwoConnectionsPostingOneProvisionWriteOneVoucher) {
    const int id = provision();
    // The second workstation gets its own data module and global object, hence its own
    // connections; sharing m_datos would put both postings on the same connections and there would
    // be no wait to test.
    TDatosC datos2;
    TGlobalC global2{datos2};
    // Company, accounting and log databases are all opened a second time, at the same locations
    // and with the same credentials.
    for (auto [propia, original] :
         {std::pair{&datos2.BDActual, &m_datos.BDActual}, std::pair{&datos2.BDContable, &m_datos.BDContable},
          std::pair{&datos2.BDLog, &m_datos.BDLog}}) {
        propia->setCredentials(original->credentials());
        propia->setLocation(original->location());
        propia->open();
    }
    global2.UsuarioNombre = QStringLiteral("LUIS");
    global2.AnoTrabajo = m_global.AnoTrabajo;
    global2.MesTrabajo = m_global.MesTrabajo;
    // Atomic because the main thread polls it while the other one runs. The plain flag primero
    // needs no such care, as it is read only after join().
    std::atomic<bool> dentro{false};
    bool primero = false;
    std::thread otro([&] {
        // One transaction spans both databases, so the voucher and the provision's stamp are
        // committed together.
        db::Transaction t(datos2.BDActual, datos2.BDContable);
        // WITH LOCK holds the provision's row until the commit; that is what makes the other
        // posting wait.
        db::Statement q(datos2.BDActual, QStringLiteral("SELECT FECASENTAD FROM GASTOS WHERE GASTOID = ? WITH LOCK"));
        q.bind(id);
        q.execute(t);
        q.close();
        // Works inside the caller's transaction and leaves the commit to it. Until then the first
        // workstation cannot see this posting.
        primero = TGlobalI::AsentarGastos(global2, t, QString::number(id), true);
        dentro = true;
        // Keeps the lock long enough for the main thread to start its own posting and run into it;
        // without the pause the commit could come first and the wait would go untested.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        t.commit();
    });
    // The main thread may start only once the other holds the lock and has written its voucher;
    // otherwise it could win the race and the expected results would be swapped.
    while (!dentro)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Blocks on the locked row until the commit, then reads the stored state again and finds the
    // provision posted.
    const bool segundo = m_reglas.Asentar();
    otro.join();
    EXPECT_TRUE(primero);
    EXPECT_FALSE(segundo);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Gasto Asentado por otro Usuario")});
    EXPECT_EQ(vouchers(), 1);
    EXPECT_TRUE(asentada(id));
}

// The keys go to the grid, so the window has to be active and in list mode, and they act on the
// row the list stands on. Both actions run without asking for confirmation, as the empty message
// list at the end requires.
TEST_F(AsentarGastos, TheWindowsF2AndF3PostAndReverseFromTheListAndItsButtonsAreThere) {
    const int id = provision();
    TFrmProvisionGastos v(m_global, m_datosAc, m_reglas);
    MostrarActiva(v);
    // Located again once the window is built and shown, so that F2 surely meets this provision.
    m_datosAc.TGastos.locate(QStringLiteral("GASTOID"), {id});
    EXPECT_EQ(v.btnAsentar->text(), QStringLiteral("Asentar (F2)"));
    EXPECT_EQ(v.btnReversar->text(), QStringLiteral("Reversar (F3)"));
    // An empty list means that the check of the window found nothing to report.
    EXPECT_EQ(revision::Ventana(v, QStringLiteral("TFrmProvisionGastos")), QStringList());
    if (!v.ModoLista())
        v.btnLista->click();
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    EXPECT_TRUE(asentada(id)) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(vouchers(), 1);
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    EXPECT_FALSE(asentada(id));
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// The month's accrual: the posted provisions' schedule lines of March 2024, not the pending one's
// nor those of March of another year.
class CausacionGastos : public AsentarGastos {
protected:
    // Leaves two provisions with the same schedule, of which only the first is posted. Counting
    // the pending one as well would double the March amount.
    void SetUp() override {
        AsentarGastos::SetUp();
        m_asentada = provision("00000001", true, true);
        m_pendiente = provision("00000002");
        // Same month, other year: a filter on the month alone would add 99 to 10.005 and give
        // about 109 instead of 10.01.
        sql("INSERT INTO DEGASTOS (GASTOID, FECHA, VALOR, VALORCAUSAR) VALUES (?, ?, 1000, 99)",
            {m_asentada, diaGasto(15, 3, 2025)});
    }
    int m_asentada = 0, m_pendiente = 0;
};

// Of the amounts stored, only the posted provision's 10.005 of 31 March 2024 belongs to the
// voucher, rounded to 10.010. "S" writes it in local and NIIF values, "N" in NIIF only, so the
// NIIF totals are 10.01 in both cases and the local ones fall to 0.
TEST_F(CausacionGastos, TheMonthsVoucherHoldsThePostedLinesOfEachVariant) {
    const struct {
        const char* glocal;
        QStringList lineas;
        double totDb;
    } casos[] = {
        {"S",
         {"5105.01 D 10.010 0.000 Causacion de Gastos Cuenta 5105.01|CG 0000000001 1",
          "2505.01 C 10.010 0.000 Causación de Gastos Cuenta 2505.01|CG 0000000001 1",
          "2505.01 C 0.000 10.010 Causación de Gastos Cuenta 2505.01|CG 0000000001 1",
          "5105.01 D 0.000 10.010 Causacion de Gastos Cuenta 5105.01|CG 0000000001 1"},
         10.01},
        {"N",
         {"2505.01 C 0.000 10.010 Causación de Gastos Cuenta 2505.01|CG 0000000001 1",
          "5105.01 D 0.000 10.010 Causacion de Gastos Cuenta 5105.01|CG 0000000001 1"},
         0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.glocal);
        TGlobalC::GrabaVariableEn(m_datos.BDContable, QStringLiteral("GLOCALNIIF"), QString::fromLatin1(c.glocal));
        // Removes the voucher of the previous pass; otherwise the generation would stop to ask
        // whether to replace it.
        conta("DELETE FROM MOVI");
        m_ui.clearCalls();
        ASSERT_TRUE(TGlobalI::GenerarCausacionGastos(m_global, 3)) << m_ui.transcript().join(u'\n').toStdString();
        // The voucher's number is PROY plus the two-digit month, so there is one per month under
        // prefix AC.
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se genero Comprobante AC PROY03")});
        EXPECT_EQ(m_ui.progress().value(0).contains(QStringLiteral("Generando Comprobante de Causación de Gastos...")),
                  true)
            << m_ui.progress().join(u'\n').toStdString();
        db::Statement m(m_datos.BDContable,
                        QStringLiteral("SELECT MOVID, OBS, PERIODO, USUARIO, CAST(FECHA AS DATE), TOTDB, TOTCR, "
                                       "TOTDBNIIF, TOTCRNIIF, FECASENT FROM MOVI WHERE CODCOMP = 'CC' AND CODPREFIJO = "
                                       "'AC' AND NUMERO = 'PROY03' AND SUCID = 1"));
        m.execute();
        ASSERT_TRUE(m.next());
        const QVariant movId = m.value(0);
        EXPECT_EQ(m.asString(1), QStringLiteral("Comprobante de Causación de Gastos Marzo"));
        EXPECT_EQ(m.asString(2) + u' ' + m.asString(3), QStringLiteral("03 ANA"));
        // Dated the last day of the month, whatever the dates of its schedule lines.
        EXPECT_EQ(m.value(4).toDate(), QDate(2024, 3, 31));
        EXPECT_DOUBLE_EQ(m.asDouble(5), c.totDb);
        EXPECT_DOUBLE_EQ(m.asDouble(6), c.totDb);
        EXPECT_DOUBLE_EQ(m.asDouble(7), 10.01);
        EXPECT_DOUBLE_EQ(m.asDouble(8), 10.01);
        EXPECT_TRUE(m.isNull(9)) << "never posted";
        m.close();
        EXPECT_EQ(lineas(movId), c.lineas);
        EXPECT_EQ(auditoria().last(), QStringLiteral("Se Crea Comprobante de Causación de Gastos AC No. PROY03"));
    }
}

// MOVID tells the outcomes apart: the same id after No means the old voucher was left alone,
// another id after Yes means it was deleted and written anew.
TEST_F(CausacionGastos, AnUnpostedVoucherIsReplacedOnYesAndKeptOnNoAPostedOneIsRefused) {
    ASSERT_TRUE(TGlobalI::GenerarCausacionGastos(m_global, 3));
    const QVariant primero = escalarConta("SELECT MOVID FROM MOVI WHERE NUMERO = 'PROY03'");
    m_ui.clearCalls();
    // The answer is queued before the call, which will consume it when it asks.
    m_ui.answer(interaction::Result::No);
    EXPECT_FALSE(TGlobalI::GenerarCausacionGastos(m_global, 3));
    EXPECT_EQ(escalarConta("SELECT MOVID FROM MOVI WHERE NUMERO = 'PROY03'"), primero);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().text, QStringLiteral("Existe un comprobante AC PROY03. Desea reemplazarlo?"));
    EXPECT_EQ(m_ui.messages().front().defaultButton, interaction::Button::Yes);
    m_ui.answer(interaction::Result::Yes);
    ASSERT_TRUE(TGlobalI::GenerarCausacionGastos(m_global, 3));
    EXPECT_NE(escalarConta("SELECT MOVID FROM MOVI WHERE NUMERO = 'PROY03'"), primero);
    EXPECT_EQ(vouchers("CC"), 1);
    // Stamps the voucher as posted directly. From then on there is no question to answer: the only
    // message is the refusal.
    conta("UPDATE MOVI SET FECASENT = ? WHERE NUMERO = 'PROY03'", {diaGasto(31, 3)});
    m_ui.clearCalls();
    EXPECT_FALSE(TGlobalI::GenerarCausacionGastos(m_global, 3));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se puede crear el comprobante de Causación de Gastos "
                                                              "porque existe un comprobante AC PROY03 asentado.")});
}

// First a missing prefix stops the generation with nothing written. Then a good voucher is made as
// a baseline, and each later failure must leave its header, its lines and the audit list as they
// were, even where the user had already agreed to replace it.
TEST_F(CausacionGastos, AMissingPrefixThirdPartyOrAccountOrAnEmptyMonthKeepsTheOldVoucher) {
    conta("DELETE FROM PREFIJO WHERE CODPREFIJO = 'AC'");
    EXPECT_FALSE(TGlobalI::GenerarCausacionGastos(m_global, 3));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("El prefijo : AC NO existe en la Base de Datos Contable")});
    EXPECT_EQ(vouchers("CC"), 0);
    conta("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('AC', 'CAUSACION')");
    ASSERT_TRUE(TGlobalI::GenerarCausacionGastos(m_global, 3));
    const QVariant anterior = escalarConta("SELECT MOVID FROM MOVI WHERE NUMERO = 'PROY03'");
    const int lineasAntes = escalarConta("SELECT COUNT(*) FROM DEMOVI").toInt();
    const QStringList auditoriaAntes = auditoria();
    const struct {
        const char* caso;
        const char* contable; // a statement on the accounting database, or empty
        int mes;
        // True where month 3 already has its voucher, so the replacement question comes first.
        // June has none and goes straight to the error.
        bool pregunta;
        const char* mensaje;
    } casos[] = {
        {"tercero", "DELETE FROM TERCEROS", 3, true,
         "El Tercero:900 PROVEEDOR NO existe en La Base de Datos de Contabilidad."},
        {"cuenta", "DELETE FROM PLANCUENTAS WHERE CODIGO = '5105.01'", 3, true,
         "La Cuenta:5105.01 GASTO NO existe en La Base de Datos de Contabilidad."},
        {"mes vacio", "", 6, false, "No hay cuotas de gastos asentados para el periodo 06"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // An empty text means there is nothing to break in the accounting database; the month
        // alone causes the failure.
        if (*c.contable)
            conta(c.contable);
        m_ui.clearCalls();
        if (c.pregunta)
            m_ui.answer(interaction::Result::Yes);
        EXPECT_FALSE(TGlobalI::GenerarCausacionGastos(m_global, c.mes));
        // Only the last message is compared, because the replacement question may come before it.
        // value() yields an empty string for an empty list, so a missing message fails the
        // comparison instead of crashing.
        EXPECT_EQ(m_ui.messageTexts().value(m_ui.messageTexts().size() - 1), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(escalarConta("SELECT MOVID FROM MOVI WHERE NUMERO = 'PROY03'"), anterior);
        EXPECT_EQ(escalarConta("SELECT COUNT(*) FROM DEMOVI").toInt(), lineasAntes);
        // Still one voucher in total, so the failed June run has not left a PROY06 either.
        EXPECT_EQ(escalarConta("SELECT COUNT(*) FROM MOVI").toInt(), 1);
        EXPECT_EQ(auditoria(), auditoriaAntes);
        // Puts back what the case deleted, so that the account case is not stopped by the missing
        // third party.
        conta(
            "UPDATE OR INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('900', 'T900', 'PROVEEDOR') MATCHING (NIT)");
        conta("UPDATE OR INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('5105.01', 'GASTO') MATCHING (CODIGO)");
    }
}

// SetUp's schedules have nothing in February, so a line on the 29th is added. It must count as
// part of the month, and the voucher must carry that same date and not the 28th.
TEST_F(CausacionGastos, AFebruaryOfALeapYearIsDatedTheTwentyNinth) {
    sql("INSERT INTO DEGASTOS (GASTOID, FECHA, VALOR, VALORCAUSAR) VALUES (?, ?, 1000, 5)",
        {m_asentada, diaGasto(29, 2)});
    ASSERT_TRUE(TGlobalI::GenerarCausacionGastos(m_global, 2)) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(escalarConta("SELECT CAST(FECHA AS DATE) FROM MOVI WHERE NUMERO = 'PROY02'").toDate(),
              QDate(2024, 2, 29));
}

// The dialog as the menu opens it.
class CausacionGastosDialogo : public CausacionGastos {};

// Opens the dialog through the window registry, by name, and follows it through a success, which
// closes it, and a failure, which leaves it open for another choice.
TEST_F(CausacionGastosDialogo, ItGeneratesTheChosenMonthClosesOnSuccessAndIsRegistered) {
    interaction::ModalWindows ventanas;
    RegistrarGenCausaGastos(ventanas, m_global);
    EXPECT_TRUE(ventanas.contains(QStringLiteral("TGenCausaGastos")));
    // The cast gives null if the name leads to another class; the assertion below stops the test
    // before the pointer is used.
    auto* d = qobject_cast<TGenCausaGastos*>(ventanas.dialog(QStringLiteral("TGenCausaGastos")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Causaciónn de Gastos"));
    // The period is the combo's index plus one in two digits: index 0 is "01", and index 5, used
    // further down, is reported as "06".
    EXPECT_EQ(d->Periodo(), QStringLiteral("01"));
    MostrarActiva(*d);
    EXPECT_EQ(revision::Ventana(*d, QStringLiteral("TGenCausaGastos")), QStringList());
    d->cmbPeriodo->setFocus();
    d->cmbPeriodo->setCurrentIndex(2);
    EXPECT_EQ(d->cmbPeriodo->currentText(), QStringLiteral("MARZO"));
    // Return in the combo only moves the focus to the accept button; the generation starts with
    // the click.
    QTest::keyClick(d->cmbPeriodo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->BtnAceptar);
    d->BtnAceptar->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(vouchers("CC"), 1);
    // A failure keeps it open.
    MostrarActiva(*d);
    // June has no schedule lines, so accepting fails and the dialog has to stay visible until it
    // is cancelled.
    d->cmbPeriodo->setCurrentIndex(5);
    d->BtnAceptar->click();
    EXPECT_EQ(m_ui.messageTexts().last(), QStringLiteral("No hay cuotas de gastos asentados para el periodo 06"));
    EXPECT_TRUE(d->isVisible());
    d->btnCancelar->click();
    EXPECT_FALSE(d->isVisible());
}

} // namespace
