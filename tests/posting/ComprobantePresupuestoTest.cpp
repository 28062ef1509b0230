/*
 * Checks the posting and un-posting of accounting vouchers by a private company, including the
 * budget control and the withholding rules. Vouchers are inserted directly by comprobante() and
 * handed by id to asentar(); the outcome is read from the FECASENT stamp, the recorded messages
 * and the accounting audit log. Three fixtures build on each other: the plain one, one with a
 * nearly spent budget, and one whose transaction also covers the company database. Answers to
 * questions must be queued before the posting that asks them, and looped cases reset settings,
 * rows and recorded calls they share.
 */
#include "platform/data/Errors.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asientos.h"
#include "posting/U_ComprobantePresupuesto.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>
#include <vector>

namespace {

using interaction::Result;

// A voucher line as a literal. Account, side and amount are given, and the rest defaults to centre
// 1, area 1 and the supplier. The amount may be negative, which the posting turns to the other
// side.
struct Linea {
    int pucid;
    const char* tipo;
    double valor;
    int cenid = 1;
    int areadid = 1;
    int terid = 2;
};
// Header values with defaults that make a valid pending voucher, EX 00 0001 of March 2024. Several
// vouchers may share that key, since tests address them by MOVID; a test that tells them apart by
// number changes numero.
struct Cabecera {
    const char* codcomp = "EX";
    const char* prefijo = "00";
    const char* numero = "0001";
    QDate fecha = QDate(2024, 3, 10);
    const char* periodo = "03";
    int areadid = 1;
    // Writes the stamp straight into the row, without a posting, so no audit row comes with it.
    bool asentado = false;
};
// A private company working in March 2024, fiscal year 2024, branch 1, with its accounting
// database connected. Accounts of the accounting chart, by id:
//   1 5105.01 and 9 5110.01 expenses, 4 7205.01 a cost, 2 5105 not auxiliary, 3 2205.01 a
//   liability, 5 8105.01 and 6 9105.01 memorandum accounts, 7 2365.01 withholding at source,
//   8 2367.01 VAT withholding.
// Areas 1 "1" (any prefix) and 2 "02" (prefix "05"); third parties 1 the company (NIT 900) and
// 2 a supplier (NIT 800).
class ComprobantePresupuestoTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        // The accounting database has to exist before ConectarContable() can open it, and the
        // inserts below need it open.
        crearContable();
        ASSERT_TRUE(m_global.ConectarContable());
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
        // Must match the year of the default voucher date, or every posting and reversal would be
        // refused.
        m_global.AnoFiscal = 2024;
        m_global.Sucursal = 1;
        m_global.RutaUsuario = m_folder.path() + u'/';
        ConectarAsientos(m_global);
        const struct {
            int id;
            const char* codigo;
            const char* retTipo;
        } cuentas[] = {{1, "5105.01", nullptr}, {2, "5105", nullptr},    {3, "2205.01", nullptr},
                       {4, "7205.01", nullptr}, {5, "8105.01", nullptr}, {6, "9105.01", nullptr},
                       {7, "2365.01", "R"},     {8, "2367.01", "I"},     {9, "5110.01", nullptr}};
        for (const auto& c : cuentas)
            conta(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, RETTIPO) VALUES (?, ?, ?)"),
                  {c.id, QString::fromLatin1(c.codigo),
                   c.retTipo ? QVariant(QString::fromLatin1(c.retTipo)) : QVariant()});
        // The prefix is inserted ahead of the area that names it.
        conta(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('05', 'AREA 2')"));
        conta(QStringLiteral("INSERT INTO AREAD (AREADID, CODAREAD, CODPREFIJO) VALUES (2, '02', '05')"));
        conta(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT) VALUES (1, '900')"));
        conta(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT) VALUES (2, '800')"));
        // These rows start without regime flags given by the test. They must exist, as
        // marcarRegimen() updates them and inserts nothing.
        conta(QStringLiteral("INSERT INTO TERCEROSSELF (TERID) VALUES (1)"));
        conta(QStringLiteral("INSERT INTO TERCEROSSELF (TERID) VALUES (2)"));
    }

    void conta(const QString& sql, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDContable.execute(sql, valores);
    }
    QVariant contaValor(const QString& sql, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDContable.scalar(sql, valores);
    }
    // Writes a setting of the accounting database; m_global.GrabaVariable() is used for the
    // company's. Some settings, such as GAREAADMMULNIVEL, are set in one or the other depending on
    // the test.
    void ajuste(const char* clave, const char* valor) {
        TGlobalC::GrabaVariableEn(m_datos.BDContable, QString::fromLatin1(clave), QString::fromLatin1(valor));
    }

    // A voucher written and committed as the writer leaves it; its MOVID.
    int comprobante(const std::vector<Linea>& lineas, const Cabecera& c = {}) {
        // RETURNING hands back the generated MOVID in the same statement, so the lines below can
        // be tied to this header without a second query.
        db::Statement cab(
            m_datos.BDContable,
            QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, PERIODO, SUCID, AREADID, "
                           "FECASENT) VALUES (?, ?, ?, ?, ?, 1, ?, ?) RETURNING MOVID"));
        cab.bind(QString::fromLatin1(c.codcomp), QString::fromLatin1(c.prefijo), QString::fromLatin1(c.numero),
                 QDateTime(c.fecha, QTime(0, 0)), QString::fromLatin1(c.periodo), c.areadid,
                 c.asentado ? QVariant(QDateTime(c.fecha, QTime(0, 0))) : QVariant());
        cab.execute();
        const int movid = cab.asInt(0);
        for (const Linea& l : lineas)
            conta(QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, TIPOCD, VALORTRA, VALORTRANIIF, CENID, AREADID, "
                                 "TERID) VALUES (?, ?, ?, ?, 0, ?, ?, ?)"),
                  {movid, l.pucid, QString::fromLatin1(l.tipo), l.valor, l.cenid, l.areadid, l.terid});
        return movid;
    }
    // An expense of the amount against the liability, centre and area as given.
    int gasto(double valor, int cenid = 1, int areadid = 1, const Cabecera& c = {}) {
        // Both lines carry the same amount, centre and area, so the voucher balances and the
        // checks under test are the ones that decide.
        return comprobante({{1, "D", valor, cenid, areadid}, {3, "C", valor, cenid, areadid}}, c);
    }
    // Posts or un-posts in a transaction of the accounting database, committed when done.
    bool asentar(int movid, bool asentar = true) {
        // Leaving without the commit, by a refusal or by an exception such as data::Abort, drops
        // whatever the posting wrote in tr.
        db::Transaction tr(m_datos.BDContable);
        const bool hecho = m_global.AsentarComprobantePresupuesto(tr, QString::number(movid), asentar);
        if (hecho)
            tr.commit();
        return hecho;
    }
    // A null FECASENT means pending; any date means posted.
    bool asentado(int movid) {
        return !contaValor(QStringLiteral("SELECT FECASENT FROM MOVI WHERE MOVID = ?"), {movid}).isNull();
    }
    QStringList logContable() {
        return PrimeraColumna(m_datos.BDLogCont, QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI ORDER BY FECHACREAC"));
    }
    // Returns an empty string when the file cannot be opened, so a comparison with the expected
    // listing fails instead of stopping the test.
    QString advertencias() {
        QFile f(m_global.ArchivoAdvertencias());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(ComprobantePresupuestoTest, APostingStampsTheVoucherAndWritesItsAuditRowOnceCommitted) {
    const int movid = gasto(100);
    EXPECT_TRUE(asentar(movid));
    // The stamp is the day of posting, not the voucher's own date of 10 March 2024.
    EXPECT_EQ(contaValor(QStringLiteral("SELECT FECASENT FROM MOVI WHERE MOVID = ?"), {movid}).toDateTime().date(),
              QDate::currentDate());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    // Validation comes first and counts to 2 for this voucher of two lines. Its bar is hidden
    // before the posting's opens, and the last entry shows that nothing is left on screen.
    EXPECT_EQ(
        m_ui.progress(),
        (QStringList{QStringLiteral("progress \"Validando Comprobante...\" \"\" 0/2"), QStringLiteral("progress 1/2"),
                     QStringLiteral("progress 2/2"), QStringLiteral("progress hidden"),
                     QStringLiteral("progress \"Asentando Comprobante Fase 1 de 2...\" \"\" 0/0"),
                     QStringLiteral("progress hidden")}));
    EXPECT_EQ(logContable(), QStringList{QStringLiteral("Asentar Comprobante No. EX 00 0001")});
}

TEST_F(ComprobantePresupuestoTest, ARolledBackPostingLeavesNeitherStampNorAuditRow) {
    const int movid = gasto(100);
    {
        // The posting reports success here, yet tr is destroyed without a commit. The audit row
        // must therefore wait for the commit and not be written during the call.
        db::Transaction tr(m_datos.BDContable);
        EXPECT_TRUE(m_global.AsentarComprobantePresupuesto(tr, QString::number(movid), true));
    }
    EXPECT_FALSE(asentado(movid));
    EXPECT_TRUE(logContable().isEmpty());
}

TEST_F(ComprobantePresupuestoTest, AVoucherWithoutTypePrefixOrNumberIsPostedWithoutAuditRow) {
    Cabecera sinNumero;
    // An audit text names the voucher by type, prefix and number. With the number blank the row is
    // left out, but the posting itself goes ahead.
    sinNumero.numero = "";
    const int movid = gasto(100, 1, 1, sinNumero);
    EXPECT_TRUE(asentar(movid));
    EXPECT_TRUE(asentado(movid));
    EXPECT_TRUE(logContable().isEmpty());
}

TEST_F(ComprobantePresupuestoTest, APostingDatedBeforeAnotherVoucherCarriesTheLastOperationSuffix) {
    // The later voucher is still pending, and its date counts as the last operation all the same.
    // The suffix gives the posted voucher's date, 10/03, next to that one, 15/03.
    Cabecera posterior;
    posterior.numero = "0002";
    posterior.fecha = QDate(2024, 3, 15);
    gasto(50, 1, 1, posterior);
    EXPECT_TRUE(asentar(gasto(100)));
    EXPECT_EQ(logContable(),
              QStringList{QStringLiteral("Asentar Comprobante No. EX 00 0001 FEC:10/03/2024 DOP:15/03/2024 MOD:CON")});
}

TEST_F(ComprobantePresupuestoTest, AReversalChecksOnlyInactiveAccountsAndTheFiscalYear) {
    // Everything a posting would refuse: a non-auxiliary account, an unbalanced memorandum, an
    // area's prefix, the budget.
    ajuste("GMANAREA", "S");
    ajuste("GCTRLPRESUPUESTO", "S");
    ajuste("GTIPOPRESU", "0");
    // A budget of 10 against a debit of 100 would raise the question in a posting.
    conta(QStringLiteral("INSERT INTO PRESUPUESTO (PUCID, SUCID, CENID, PRDB03, PRCR03) VALUES (1, 1, 1, 10, 0)"));
    Cabecera c;
    c.areadid = 2;
    c.asentado = true;
    // Account 2 is not auxiliary, account 5 has a memorandum debit without its credit, and area 2
    // does not go with prefix 00. Each of these would stop a posting.
    const int movid = comprobante({{1, "D", 100}, {2, "C", 100}, {5, "D", 7}}, c);
    EXPECT_TRUE(asentar(movid, false));
    EXPECT_FALSE(asentado(movid));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    // No validation bar appears: a reversal goes straight to its own phase.
    EXPECT_EQ(m_ui.progress(),
              (QStringList{QStringLiteral("progress \"Reversando Comprobante Fase 1 de 2...\" \"\" 0/0"),
                           QStringLiteral("progress hidden")}));
    EXPECT_EQ(logContable(), QStringList{QStringLiteral("Reversar Comprobante No. EX 00 0001")});
}

TEST_F(ComprobantePresupuestoTest, InactiveAccountsAndTheFiscalYearRefuseBothWays) {
    // Each reason for refusal is tried in both directions. The fiscal years 2023 and 2025 lie on
    // either side of the voucher's 2024, so a year too low and one too high are both covered.
    const struct {
        const char* caso;
        bool asentar;
        bool inactivas;
        int anoFiscal;
        QString mensaje;
    } casos[] = {
        {"inactive, posting", true, true, 2024,
         QStringLiteral("El Comprobante EX000001 tiene Cuentas Inactivas. \n2205.01\n5105.01\n No se puede Asentar")},
        {"inactive, reversal", false, true, 2024,
         QStringLiteral("El Comprobante EX000001 tiene Cuentas Inactivas. \n2205.01\n5105.01\n No se puede Reversar")},
        {"another fiscal year, posting", true, false, 2023,
         QStringLiteral("Fecha no corresponde al Año Fiscal de la Empresa!!!")},
        {"another fiscal year, reversal", false, false, 2025,
         QStringLiteral("Fecha no corresponde al Año Fiscal de la Empresa!!!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Written with S or N in each case, so the accounts are active again for the fiscal year
        // cases.
        conta(QStringLiteral("UPDATE PLANCUENTAS SET INACTIVA = ? WHERE PUCID IN (1, 3)"),
              {c.inactivas ? QStringLiteral("S") : QStringLiteral("N")});
        m_global.AnoFiscal = c.anoFiscal;
        Cabecera cab;
        // The voucher starts in the state its operation needs, posted for a reversal and pending
        // for a posting. In the wrong state it would be refused for that instead.
        cab.asentado = !c.asentar;
        // The inactive accounts named once each, in code order.
        const int movid = comprobante({{3, "C", 60}, {1, "D", 100}, {3, "C", 40}}, cab);
        m_ui.clearCalls();
        EXPECT_FALSE(asentar(movid, c.asentar));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
        // A refusal leaves the voucher as it started: pending after a refused posting, posted
        // after a refused reversal.
        EXPECT_EQ(asentado(movid), !c.asentar);
    }
    EXPECT_TRUE(logContable().isEmpty());
}

TEST_F(ComprobantePresupuestoTest, PostingAPostedVoucherOrUnpostingAPendingOneIsRefused) {
    Cabecera posted;
    posted.asentado = true;
    // Both vouchers are EX 00 0001, so the messages show the same number and the id passed decides
    // which one is meant.
    const int asentadoId = gasto(100, 1, 1, posted);
    const int pendiente = gasto(100);
    EXPECT_FALSE(asentar(asentadoId, true));
    EXPECT_FALSE(asentar(pendiente, false));
    // No header has this id, so the message can name nothing but the id itself.
    EXPECT_FALSE(asentar(9999, true));
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("El Comprobante EX000001 ya se encuentra Asentado. No se puede Asentar"),
                           QStringLiteral("El Comprobante EX000001 no se encuentra Asentado. No se puede Reversar"),
                           QStringLiteral("No existe el Comprobante 9999 en Contabilidad")}));
    EXPECT_TRUE(logContable().isEmpty());
}

TEST_F(ComprobantePresupuestoTest, TheChecksOfAPostingRefuseWithTheirMessages) {
    // An empty mensaje stands for a voucher that must be posted, which makes one field serve for
    // result, message and stamp. The memorandum cases fix the tolerance: 5.01 against 5 is off by
    // 0.01 and passes, 5.02 against 5 is off by 0.02 and is refused. The first of them also has
    // ordinary lines of 10 and 10.01, so a cent is accepted there too. In the area cases, an
    // account tied to no area can be used by any.
    const struct {
        const char* caso;
        std::vector<Linea> lineas;
        int areadid;
        const char* prefijo;
        const char* manArea;        // accounting GMANAREA
        const char* areaMultinivel; // company GAREAADMMULNIVEL
        int areaCuenta;             // PLANCUENTASSELF.AREADID of 5105.01, 0 none
        QString mensaje;            // empty: posted
    } casos[] = {
        {"the area's prefix",
         {{1, "D", 10}, {3, "C", 10}},
         2,
         "00",
         "S",
         "N",
         0,
         QStringLiteral("Prefijo No permitido para el Area Administrativa")},
        {"the area's own prefix", {{1, "D", 10}, {3, "C", 10}}, 2, "05", "S", "N", 0, {}},
        {"an area taking any prefix", {{1, "D", 10}, {3, "C", 10}}, 1, "05", "S", "N", 0, {}},
        {"prefix unchecked without areas", {{1, "D", 10}, {3, "C", 10}}, 2, "00", "N", "N", 0, {}},
        {"memorandum off by a cent",
         {{1, "D", 10}, {3, "C", 10.01}, {5, "D", 5.01}, {6, "C", 5}},
         1,
         "00",
         "N",
         "N",
         0,
         {}},
        {"memorandum off by two cents",
         {{1, "D", 10}, {3, "C", 10}, {5, "D", 5.02}, {6, "C", 5}},
         1,
         "00",
         "N",
         "N",
         0,
         QStringLiteral("Cuentas de orden desbalanceadas!!!")},
        {"a non-auxiliary account",
         {{2, "D", 10}, {3, "C", 10}},
         1,
         "00",
         "N",
         "N",
         0,
         QStringLiteral(" La Cuenta 5105 No es Auxiliar")},
        {"an account of another area",
         {{1, "D", 10}, {3, "C", 10}},
         1,
         "00",
         "S",
         "N",
         2,
         QStringLiteral("El Area Administrativa 1 no se permite para la Cuenta 5105.01")},
        {"an account of the voucher's area", {{1, "D", 10}, {3, "C", 10}}, 2, "05", "S", "N", 2, {}},
        {"the account's area unchecked when lines carry their own",
         {{1, "D", 10}, {3, "C", 10}},
         1,
         "00",
         "S",
         "S",
         2,
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ajuste("GMANAREA", c.manArea);
        // This is the company's copy of the setting. When it says that lines carry their own area,
        // the account is not compared with the voucher's area.
        m_global.GrabaVariable(QStringLiteral("GAREAADMMULNIVEL"), QString::fromLatin1(c.areaMultinivel));
        // Frees the account from the area of the previous case; with areaCuenta at 0 no row is put
        // back and it stays unrestricted.
        conta(QStringLiteral("DELETE FROM PLANCUENTASSELF"));
        if (c.areaCuenta)
            conta(QStringLiteral("INSERT INTO PLANCUENTASSELF (PUCID, AREADID) VALUES (1, ?)"), {c.areaCuenta});
        Cabecera cab;
        cab.areadid = c.areadid;
        cab.prefijo = c.prefijo;
        const int movid = comprobante(c.lineas, cab);
        m_ui.clearCalls();
        // Result, message and stamp are all checked, so a voucher that warns but is still posted
        // would fail.
        EXPECT_EQ(asentar(movid), c.mensaje.isEmpty());
        EXPECT_EQ(m_ui.messageTexts(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        EXPECT_EQ(asentado(movid), c.mensaje.isEmpty());
    }
}

TEST_F(ComprobantePresupuestoTest, ANegativeLineIsTurnedToThePositiveAmountOfTheOtherSide) {
    // As written, the debits add up to 100 - 100 = 0 and there is no credit. Turning the second
    // line into a credit of 100 makes both sides 100.
    const int movid = comprobante({{1, "D", 100}, {3, "D", -100}});
    EXPECT_TRUE(asentar(movid));
    // Ordering by DMVID gives the lines as inserted, which shows that the negative one was changed
    // in place and the first left alone.
    db::Statement q(m_datos.BDContable,
                    QStringLiteral("SELECT TIPOCD, VALORTRA FROM DEMOVI WHERE MOVID = ? ORDER BY DMVID"));
    q.bind(movid);
    q.execute();
    QStringList lineas;
    while (q.next())
        lineas << q.asString(0) + u' ' + QString::number(q.asDouble(1));
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("D 100"), QStringLiteral("C 100")}));
    // The header's credit total must already reflect the turned line.
    EXPECT_DOUBLE_EQ(contaValor(QStringLiteral("SELECT TOTCR FROM MOVI WHERE MOVID = ?"), {movid}).toDouble(), 100);
}

TEST_F(ComprobantePresupuestoTest, AnUnbalancedVoucherIsListedAndOpenedInTheEditor) {
    const int movid = comprobante({{1, "D", 1234567.5}, {3, "C", 1000}});
    EXPECT_FALSE(asentar(movid));
    EXPECT_FALSE(asentado(movid));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Documento DESBALANCEADO!!!")});
    // The listing has one row per voucher line, in order of entry, with thousands separators and
    // two decimals: 1234567.5 becomes 1,234,567.50. Lines end in CR LF.
    EXPECT_EQ(advertencias(), QStringLiteral("Comprobante de contabilidad : EX000001\r\n"
                                             "\r\n"
                                             "    CUENTA        | TIPO |          VALOR\r\n"
                                             "--------------------------------------------\r\n"
                                             "5105.01               D         1,234,567.50\r\n"
                                             "2205.01               C             1,000.00\r\n"));
    // Opening the editor is the last thing the posting does on screen, and the warnings file is
    // its last argument.
    ASSERT_EQ(m_ui.calls().back().kind, interaction::Call::Kind::Program);
    EXPECT_EQ(m_ui.calls().back().programArguments.last(), m_global.ArchivoAdvertencias());
    // The posting opened the file itself, so it must also have closed it by the time it returns.
    EXPECT_FALSE(m_global.AdvertenciasAbiertas());
}

TEST_F(ComprobantePresupuestoTest, InABatchTheUnbalancedListingIsAppendedToTheOpenWarnings) {
    // Opening the file first is what puts the posting in batch conditions: it then adds to this
    // file and leaves closing it to the caller.
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.HayAdvertencias = false;
    m_global.EscribirAdvertencia(QStringLiteral("Advertencia anterior"));
    // Cleared again after the earlier warning, so that finding it true later can only come from
    // the unbalanced voucher.
    m_global.HayAdvertencias = false;
    EXPECT_FALSE(asentar(comprobante({{1, "D", 20}, {3, "C", 10}})));
    EXPECT_TRUE(m_global.AdvertenciasAbiertas()) << "the batch closes its own file";
    EXPECT_TRUE(m_global.HayAdvertencias);
    m_global.CerrarAdvertencias();
    // The earlier warning must still come first, immediately followed by the listing; a reopened
    // file would have lost it.
    EXPECT_TRUE(advertencias().startsWith(QStringLiteral("Advertencia anterior\r\nComprobante de contabilidad : ")));
    EXPECT_TRUE(advertencias().endsWith(QStringLiteral("2205.01               C                10.00\r\n")));
    for (const interaction::Call& llamada : m_ui.calls())
        EXPECT_NE(llamada.kind, interaction::Call::Kind::Program) << "the batch opens the editor at its end";
}

// The question is the same whichever account is over, so tests that need to know the account read
// it from the audit log. Spaces and line breaks are compared exactly.
const QString kPregunta = QStringLiteral(
    " El valor de la Operación Supera el montó presupuestado para la cuenta \n\rDesea Autorizar la Operación ");

// Budget control on, by cost centre: 5105.01 has 1,000 budgeted in March for centre 1, of which a
// posted voucher of the month used 700.
class PresupuestoTest : public ComprobantePresupuestoTest {
protected:
    void SetUp() override {
        ComprobantePresupuestoTest::SetUp();
        // Control is on and type 0 selects the cost centre as the key of the budget.
        ajuste("GCTRLPRESUPUESTO", "S");
        ajuste("GTIPOPRESU", "0");
        conta(
            QStringLiteral("INSERT INTO PRESUPUESTO (PUCID, SUCID, CENID, PRDB03, PRCR03) VALUES (1, 1, 1, 1000, 0)"));
        Cabecera publicado;
        // A number of its own keeps this voucher apart from the 0001 that the cases delete and
        // write again; the 700 must stay used throughout.
        publicado.numero = "0090";
        publicado.asentado = true;
        // Leaves 1000 - 700 = 300 available to centre 1 in March, so a debit of 300 fits and one
        // of 400 does not.
        gasto(700, 1, 1, publicado);
    }
    // Whether anything of the posting reached the accounting database: its stamp, a turned line
    // or an audit row.
    void nadaEscrito(int movid) {
        // Covers the stamp and the audit log. Tests whose voucher has a negative line also count
        // the rows with VALORTRA below 0.
        EXPECT_FALSE(asentado(movid));
        EXPECT_TRUE(logContable().isEmpty());
    }
};

TEST_F(PresupuestoTest, TheBudgetIsAskedAboutOnlyWhenTheMonthsRowIsExceeded) {
    // The available amount is debit budget less credit budget, compared with what is already
    // posted plus the voucher. With 700 used, 300 more makes exactly 1000 and passes silently,
    // while 400 makes 1100 and asks. A net budget of zero (500 - 500) or below (100 - 500 = -400)
    // does not limit anything, nor does an account without a row. Months 00 and 13 have no budget
    // to compare with, so they never ask.
    const struct {
        const char* caso;
        const char* mes;
        int pucid;
        double valor;
        double presupuestoDb, presupuestoCr;
        std::optional<Result> respuesta; // none: no question
        bool xb4Contable;
        bool asentado;
        QStringList log;
    } casos[] = {
        {"month 00", "00", 1, 400, 1000, 0, {}, false, true, {QStringLiteral("Asentar Comprobante No. EX 00 0001")}},
        {"month 13", "13", 1, 400, 1000, 0, {}, false, true, {QStringLiteral("Asentar Comprobante No. EX 00 0001")}},
        {"an expense without budget",
         "03",
         9,
         5000,
         1000,
         0,
         {},
         false,
         true,
         {QStringLiteral("Asentar Comprobante No. EX 00 0001")}},
        {"a budget used up exactly",
         "03",
         1,
         300,
         1000,
         0,
         {},
         false,
         true,
         {QStringLiteral("Asentar Comprobante No. EX 00 0001")}},
        {"a budget of zero",
         "03",
         1,
         5000,
         500,
         500,
         {},
         false,
         true,
         {QStringLiteral("Asentar Comprobante No. EX 00 0001")}},
        {"a budget below zero",
         "03",
         1,
         5000,
         100,
         500,
         {},
         false,
         true,
         {QStringLiteral("Asentar Comprobante No. EX 00 0001")}},
        {"exceeded, No", "03", 1, 400, 1000, 0, Result::No, true, false, {}},
        {"exceeded, Yes with XB4 in the accounting database",
         "03",
         1,
         400,
         1000,
         0,
         Result::Yes,
         true,
         true,
         {QStringLiteral("Autorización de sobrepasar tope de presupuesto para la cuenta  5105.01"),
          QStringLiteral("Asentar Comprobante No. EX 00 0001")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The budget month is the working month of the session. The voucher's own period stays 03
        // in every case.
        m_global.MesTrabajo = QString::fromLatin1(c.mes);
        conta(QStringLiteral("UPDATE PRESUPUESTO SET PRDB03 = ?, PRCR03 = ?"), {c.presupuestoDb, c.presupuestoCr});
        conta(QStringLiteral("DELETE FROM DEUSUARIOS"));
        // User 7 is the one working in these tests, and the XB4 right in the accounting database
        // lets that user authorise the excess alone.
        if (c.xb4Contable)
            conta(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, 'XB4')"));
        // Removes the voucher of the previous case, whose amount would otherwise count as used
        // once posted. The 0090 voucher has another number and remains.
        conta(QStringLiteral("DELETE FROM MOVI WHERE NUMERO = '0001'"));
        m_datos.BDLogCont.execute(QStringLiteral("DELETE FROM LOGAUDI"));
        // Queued before the posting that asks. The clearCalls() below forgets the recorded calls
        // and keeps the queued answers.
        if (c.respuesta)
            m_ui.answer(*c.respuesta);
        const int movid = comprobante({{c.pucid, "D", c.valor}, {3, "C", c.valor}});
        m_ui.clearCalls();
        EXPECT_EQ(asentar(movid), c.asentado);
        EXPECT_EQ(asentado(movid), c.asentado);
        EXPECT_EQ(m_ui.messageTexts(), c.respuesta ? QStringList{kPregunta} : QStringList());
        // An authorised excess is logged before the posting itself, and after a No the log is
        // empty.
        EXPECT_EQ(logContable(), c.log);
        for (const interaction::Call& llamada : m_ui.calls())
            EXPECT_NE(llamada.kind, interaction::Call::Kind::Modal) << "no supervisor is asked for";
    }
    // An answer left in the queue would mean that a question expected by some case was never
    // asked.
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
}

TEST_F(PresupuestoTest, ASupervisorAuthorisesTheExcessOfAUserWithoutXB4) {
    // The right belongs to user 8 and is in the company's database; the working user has it in
    // neither, so answering Yes leads to the password dialog.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (8, 'XB4')"));
    m_ui.answer(Result::Yes);
    // The dialog is identified by its name and returns the supervisor's id and name as texts.
    m_ui.answerModal(QStringLiteral("TPassword"),
                     interaction::ModalResult{true,
                                              {{QStringLiteral("usuarioId"), QStringLiteral("8")},
                                               {QStringLiteral("usuarioNombre"), QStringLiteral("LUIS")}}});
    const int movid = gasto(400);
    EXPECT_TRUE(asentar(movid));
    EXPECT_TRUE(asentado(movid));
    // The supervisor's authorisation is recorded in the company's audit log, while the excess and
    // the posting go to the accounting one.
    EXPECT_EQ(auditoria(),
              QStringList{QStringLiteral("Usuario ANA autorizado por LUIS para realizar operacion siguiente")});
    EXPECT_EQ(logContable(), (QStringList{QStringLiteral("Autorización de sobrepasar tope de presupuesto para la "
                                                         "cuenta  5105.01"),
                                          QStringLiteral("Asentar Comprobante No. EX 00 0001")}));
    // Authorising does not change the session: the working user stays the same afterwards.
    EXPECT_EQ(m_global.UsuarioNombre, QStringLiteral("ANA"));
}

TEST_F(PresupuestoTest, ARefusedAuthorisationEndsTheActionSilently) {
    m_ui.answer(Result::Yes);
    // The dialog comes back not accepted and without values.
    m_ui.answerModal(QStringLiteral("TPassword"), interaction::ModalResult{false, {}});
    // The credits are 500 - 100 = 400 and balance the debit, so the voucher gets as far as the
    // budget. The negative line is there to show whether anything was rewritten.
    const int movid = comprobante({{1, "D", 400}, {3, "C", 500}, {3, "C", -100}});
    // Cancelling the password is an exception and not a false result, so callers stop without
    // showing a message of their own.
    EXPECT_THROW(asentar(movid), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kPregunta});
    nadaEscrito(movid);
    // The line is still negative, so turning it to the other side was not kept.
    EXPECT_EQ(
        contaValor(QStringLiteral("SELECT COUNT(*) FROM DEMOVI WHERE MOVID = ? AND VALORTRA < 0"), {movid}).toInt(), 1);
}

TEST_F(PresupuestoTest, EveryAccountOverItsBudgetIsAskedAboutInCodeOrder) {
    conta(QStringLiteral("INSERT INTO PRESUPUESTO (PUCID, SUCID, CENID, PRDB03, PRCR03) VALUES (4, 1, 1, 100, 0)"));
    conta(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, 'XB4')"));
    // One answer per account over budget, since each is asked about separately.
    m_ui.answer(Result::Yes).answer(Result::Yes);
    // The lines name 7205.01 first, but the log below has 5105.01 first: questions follow the
    // account code and not the line order.
    const int movid = comprobante({{4, "D", 200}, {1, "D", 400}, {3, "C", 600}});
    EXPECT_TRUE(asentar(movid));
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{kPregunta, kPregunta}));
    EXPECT_EQ(logContable(),
              (QStringList{QStringLiteral("Autorización de sobrepasar tope de presupuesto para la cuenta  5105.01"),
                           QStringLiteral("Autorización de sobrepasar tope de presupuesto para la cuenta  7205.01"),
                           QStringLiteral("Asentar Comprobante No. EX 00 0001")}));

    // The second account alone over its budget is asked about too; No refuses the voucher.
    m_datos.BDLogCont.execute(QStringLiteral("DELETE FROM LOGAUDI"));
    // The first account now has ample room: 700 + 400 already posted and 400 more make 1500. The
    // second had 200 posted and reaches 400 against its 100, so the single question is about that
    // one.
    conta(QStringLiteral("UPDATE PRESUPUESTO SET PRDB03 = 100000 WHERE PUCID = 1"));
    m_ui.clearCalls();
    m_ui.answer(Result::No);
    Cabecera otro;
    // The first voucher is posted and stays in the table, so this one takes another number.
    otro.numero = "0002";
    const int segundo = comprobante({{1, "D", 400}, {4, "D", 200}, {3, "C", 600}}, otro);
    EXPECT_FALSE(asentar(segundo));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kPregunta});
    nadaEscrito(segundo);
}

TEST_F(PresupuestoTest, EachKeyOfTheBudgetMatchesItsOwnPostedLines) {
    // The budget row and the voucher are keyed 2; a posted voucher of key 2 used 700 of its 1,000,
    // and one of key 1 another 700 that must not count.
    enum class Clave { Centro, AreaComprobante, AreaLinea };
    // Three settings decide together which column links budget and lines: the type, whether areas
    // are in use, and whether lines carry their own. Type 0, or areas not in use, leads to the
    // cost centre whatever the others say.
    const struct {
        const char* caso;
        const char* tipoPresupuesto;
        const char* manArea;
        const char* areaMultinivel;
        Clave clave;
    } casos[] = {
        {"budget type 0: cost centre whatever the areas", "0", "S", "S", Clave::Centro},
        {"areas not in use: cost centre", "1", "N", "S", Clave::Centro},
        {"one area per voucher: the voucher's area", "1", "S", "N", Clave::AreaComprobante},
        {"areas per line: the line's area", "1", "S", "S", Clave::AreaLinea},
    };
    conta(QStringLiteral("DELETE FROM PRESUPUESTO"));
    conta(QStringLiteral("DELETE FROM MOVI"));
    // Centre 2 has to exist before budget rows and lines refer to it. Area 2 comes from the base
    // fixture.
    conta(QStringLiteral("INSERT INTO CENTROS (CENID, NRO) VALUES (2, '2')"));
    conta(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, 'XB4')"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ajuste("GTIPOPRESU", c.tipoPresupuesto);
        ajuste("GMANAREA", c.manArea);
        // Here it is the accounting database's copy of this setting that is changed, not the
        // company's.
        ajuste("GAREAADMMULNIVEL", c.areaMultinivel);
        conta(QStringLiteral("DELETE FROM PRESUPUESTO"));
        conta(QStringLiteral("DELETE FROM MOVI"));
        // Both area cases use the same kind of budget row, keyed by AREADID. What differs is
        // whether posted amounts are matched by the header's area or by the line's.
        conta(c.clave == Clave::Centro
                  ? QStringLiteral("INSERT INTO PRESUPUESTO (PUCID, SUCID, CENID, PRDB03) VALUES (1, 1, 2, 1000)")
                  : QStringLiteral("INSERT INTO PRESUPUESTO (PUCID, SUCID, AREADID, PRDB03) VALUES (1, 1, 2, 1000)"));
        // Only the key column carries 2; the others carry 1 (and the other way round for the
        // key-1 voucher).
        const auto voucher = [&](const char* numero, double valor, int valorClave, bool publicado) {
            // Gives the columns that are not the key the opposite value, so matching on a wrong
            // column picks the wrong voucher.
            const int otro = valorClave == 2 ? 1 : 2;
            Cabecera cab;
            cab.numero = numero;
            // Prefix 05 suits both areas, as area 2 requires it and area 1 takes any. The prefix
            // check therefore never interferes with the budget one.
            cab.prefijo = "05";
            cab.asentado = publicado;
            cab.areadid = c.clave == Clave::AreaComprobante ? valorClave : otro;
            const int cen = c.clave == Clave::Centro ? valorClave : otro;
            const int area = c.clave == Clave::AreaLinea ? valorClave : otro;
            return comprobante({{1, "D", valor, cen, area}, {3, "C", valor, cen, area}}, cab);
        };
        voucher("0090", 700, 2, true);
        // If this voucher counted, the first posting below would reach 700 + 700 + 200 = 1600 and
        // ask.
        voucher("0091", 700, 1, true);
        m_ui.clearCalls();
        // Once posted, this voucher is part of the used amount: 700 + 200 = 900.
        EXPECT_TRUE(asentar(voucher("0001", 200, 2, false))) << "900 of 1,000";
        EXPECT_TRUE(m_ui.messageTexts().isEmpty());
        m_ui.answer(Result::No);
        // Adds another 200 to the 900 already used, which passes the 1000 and raises the question.
        EXPECT_FALSE(asentar(voucher("0002", 200, 2, false))) << "1,100 of 1,000";
        EXPECT_EQ(m_ui.messageTexts(), QStringList{kPregunta});
    }
}

TEST_F(PresupuestoTest, ABudgetTypeThatIsNotAWholeNumberRefusesWithNothingWritten) {
    // The type is read as a whole number, and 1.5 is refused like a letter instead of being
    // rounded.
    for (const char* tipo : {"", "X", "1.5"}) {
        SCOPED_TRACE(tipo);
        ajuste("GTIPOPRESU", tipo);
        // Balanced, with 500 - 100 against 400, and holding a negative line, so that a posting
        // which had begun to rewrite lines would show.
        const int movid = comprobante({{1, "D", 400}, {3, "C", 500}, {3, "C", -100}});
        m_ui.clearCalls();
        // Returns false with one message and asks nothing, though the 400 would exceed the budget:
        // the type is settled before any amount is compared.
        EXPECT_FALSE(asentar(movid));
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("El control de presupuesto requiere que el parámetro GTIPOPRESU de la "
                                             "contabilidad sea un número entero (0 = presupuesto por centro de "
                                             "costo)")});
        nadaEscrito(movid);
        EXPECT_EQ(
            contaValor(QStringLiteral("SELECT COUNT(*) FROM DEMOVI WHERE MOVID = ? AND VALORTRA < 0"), {movid}).toInt(),
            1);
        conta(QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"), {movid});
    }
}

// Flags of a third party's TERCEROSSELF row written as the letters of those set: S simplified,
// A self-withholder, E exempt, G large taxpayer.
void marcarRegimen(db::Attachment& conta, int terid, const char* banderas) {
    // All four flags are written on each call, so letters left out clear what an earlier case had
    // set.
    const QString b = QString::fromLatin1(banderas);
    const auto bandera = [&](QChar letra) { return b.contains(letra) ? QStringLiteral("S") : QStringLiteral("N"); };
    // Updates the existing row of the third party; without one the statement would change nothing
    // and the case would run with no regime.
    conta.execute(
        QStringLiteral("UPDATE TERCEROSSELF SET REGSIMPLIF = ?, AUTORRETEN = ?, TEREXENTO = ?, GRANCONTRI = ? "
                       "WHERE TERID = ?"),
        {bandera(u'S'), bandera(u'A'), bandera(u'E'), bandera(u'G'), terid});
}

TEST_F(ComprobantePresupuestoTest, PurchaseInvoiceCreditsFollowTheWithholdingRules) {
    const QString fuenteExento = QStringLiteral(" Proveedor es Exento, No se le Aplica Retención en la Fuente!!!");
    const QString ivaAutorretenedor =
        QStringLiteral(" Proveedor es Autorretenedor, No se le Aplica Retención del I.V.A !!!");
    const QString granContribuyente =
        QStringLiteral(" Proveedor es Gran Contribuyente, No Aplica Retención del I.V.A !!!");
    const QString simplificadoIva =
        QStringLiteral(" Empresa Regimen Simplificado, No puede Aplicar Retención del I.V.A !!!");
    const QString simplificadoFuente =
        QStringLiteral(" Empresa Regimen Simplificado, No puede Aplicar Retención en la Fuente !!!");
    // The supplier's flags are tried in a fixed order: simplified, self-withholder, exempt, large
    // taxpayer, and the first one set decides. So SA is accepted at source although A alone is
    // refused, and EG gets the message for exempt. A large taxpayer is refused for VAT only, and a
    // simplified company changes which message appears. The checks apply to credit lines of FC
    // vouchers.
    const struct {
        const char* caso;
        const char* proveedor;
        const char* empresa;
        const char* nitEmpresa; // GNITTEREMP
        int cuenta;             // 7 at source, 8 VAT
        const char* lado;       // of the withholding line
        const char* codcomp;
        QString mensaje; // empty: accepted
    } casos[] = {
        {"self-withholder, at source, common company", "A", "", "900", 7, "C", "FC",
         QStringLiteral(" Proveedor es Autorretenedor, No se le Aplica Retención en la Fuente!!!")},
        {"exempt, at source", "E", "", "900", 7, "C", "FC", fuenteExento},
        {"self-withholder, VAT", "A", "", "900", 8, "C", "FC", ivaAutorretenedor},
        {"large taxpayer, VAT, common company", "G", "", "900", 8, "C", "FC", granContribuyente},
        {"large taxpayer, VAT, large-taxpayer company", "G", "G", "900", 8, "C", "FC", granContribuyente},
        {"large taxpayer, VAT, simplified company", "G", "S", "900", 8, "C", "FC", simplificadoIva},
        {"large taxpayer, at source, common company", "G", "", "900", 7, "C", "FC", {}},
        {"common, VAT, simplified company", "", "S", "900", 8, "C", "FC", simplificadoIva},
        {"common, at source, simplified company", "", "S", "900", 7, "C", "FC", simplificadoFuente},
        {"common, both, common company", "", "", "900", 8, "C", "FC", {}},
        {"simplified comes before self-withholder", "SA", "", "900", 7, "C", "FC", {}},
        {"self-withholder comes before exempt", "AE", "", "900", 8, "C", "FC", ivaAutorretenedor},
        {"exempt comes before large taxpayer", "EG", "", "900", 7, "C", "FC", fuenteExento},
        {"the company's regime needs its tax number", "", "S", "", 7, "C", "FC", {}},
        {"a debit line is not checked", "A", "", "900", 7, "D", "FC", {}},
        {"another voucher type is accepted", "A", "", "900", 7, "C", "EX", {}},
    };
    // Turns the withholding checks on; without it the same vouchers are posted unchecked, as the
    // end of the test shows.
    ajuste("GVALRETXTER", "S");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Third party 2 is the supplier on the voucher's lines, and third party 1 is the company
        // itself.
        marcarRegimen(m_datos.BDContable, 2, c.proveedor);
        marcarRegimen(m_datos.BDContable, 1, c.empresa);
        // The company's regime is found through this tax number, 900 being third party 1. Without
        // a number it is not found, and the simplified company is no longer refused.
        ajuste("GNITTEREMP", c.nitEmpresa);
        conta(QStringLiteral("DELETE FROM MOVI"));
        Cabecera cab;
        cab.codcomp = c.codcomp;
        const bool credito = *c.lado == 'C';
        // The last line keeps the voucher balanced: with the withholding in credit 100 = 10 + 90,
        // and in debit 100 + 10 = 110.
        const int movid = comprobante({{1, "D", 100}, {c.cuenta, c.lado, 10}, {3, "C", credito ? 90.0 : 110.0}}, cab);
        m_ui.clearCalls();
        EXPECT_EQ(asentar(movid), c.mensaje.isEmpty());
        EXPECT_EQ(m_ui.messageTexts(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        if (!c.mensaje.isEmpty()) {
            // The refusal comes in the middle of the validation, whose bar must be hidden by then.
            EXPECT_EQ(m_ui.progress().last(), QStringLiteral("progress hidden")) << "closed before the warning";
        }
    }
    // Unchecked without the setting.
    ajuste("GVALRETXTER", "N");
    marcarRegimen(m_datos.BDContable, 2, "A");
    conta(QStringLiteral("DELETE FROM MOVI"));
    Cabecera factura;
    factura.codcomp = "FC";
    // The same situation as the first case of the table, a self-withholder with withholding at
    // source, now posted because the setting is off.
    EXPECT_TRUE(asentar(comprobante({{1, "D", 100}, {7, "C", 10}, {3, "C", 90}}, factura)));
}

TEST_F(ComprobantePresupuestoTest, TheWithholdingServiceJudgesOneLine) {
    // Only the supplier is flagged, as exempt. The company's regime is not read from its row here
    // but handed to the service as the last argument.
    marcarRegimen(m_datos.BDContable, 2, "E");
    db::Transaction tr(m_datos.BDContable);
    // Account 8 makes this a VAT withholding, so the message is the VAT one for an exempt
    // supplier.
    EXPECT_FALSE(ValidarRetencionesTercero(m_global, tr, 2, 8, u'C'));
    // Third party 1 has no flag set by this test and the regime passed is C, so the line is
    // accepted without a message. That is why three calls give two messages.
    EXPECT_TRUE(ValidarRetencionesTercero(m_global, tr, 1, 8, u'C'));
    // The u'S' passed as regime is enough for the simplified company's refusal, with no flag
    // changed in the database.
    EXPECT_FALSE(ValidarRetencionesTercero(m_global, tr, 1, 7, u'S'));
    EXPECT_EQ(
        m_ui.messageTexts(),
        (QStringList{QStringLiteral(" Proveedor es Exento, No se le Aplica Retención del I.V.A !!!"),
                     QStringLiteral(" Empresa Regimen Simplificado, No puede Aplicar Retención en la Fuente !!!")}));
}

// The posting inside a transaction over the company's and the accounting database, with a row of
// the company's written in it first, as a document's posting leaves it.
class PresupuestoDosBasesTest : public PresupuestoTest {
protected:
    bool asentarConEmpresa(int movid, const std::function<void(db::Transaction&)>& despues = {}) {
        // One transaction over both attachments, so the company's row and the voucher's stamp are
        // committed or dropped together.
        db::Transaction tr(m_datos.BDActual, m_datos.BDContable);
        // Written before the posting, so finding the row afterwards tells whether the company's
        // half was committed.
        db::Statement(m_datos.BDActual, QStringLiteral("INSERT INTO VARIOS (VARIAB, CONTENIDO) VALUES ('PRUEBA', 'S')"))
            .execute(tr);
        const bool hecho = m_global.AsentarComprobantePresupuesto(tr, QString::number(movid), true);
        // Returning here destroys tr uncommitted, and the row inserted above goes with it.
        if (!hecho)
            return false;
        // Runs between the stamp and the commit, the point where a later step of a document's
        // posting could still fail.
        if (despues)
            despues(tr);
        tr.commit();
        return true;
    }
    bool filaEmpresa() { return m_global.LeeVariable(QStringLiteral("PRUEBA")) == u"S"; }
};

TEST_F(PresupuestoDosBasesTest, ACompletedPostingCommitsBothDatabases) {
    const int movid = gasto(100);
    // The 100 fits in the 300 left of the budget, so no question has to be answered.
    EXPECT_TRUE(asentarConEmpresa(movid));
    EXPECT_TRUE(asentado(movid));
    EXPECT_TRUE(filaEmpresa());
    EXPECT_EQ(logContable(), QStringList{QStringLiteral("Asentar Comprobante No. EX 00 0001")});
}

TEST_F(PresupuestoDosBasesTest, ABudgetRefusalLeavesNeitherDatabaseChanged) {
    m_ui.answer(Result::No);
    const int movid = gasto(400);
    // The answer No gives a false result; the cancelled password further down gives an exception.
    // Both must leave the two databases as they were.
    EXPECT_FALSE(asentarConEmpresa(movid));
    EXPECT_FALSE(asentado(movid));
    EXPECT_FALSE(filaEmpresa());

    // The voucher is still pending after the first refusal, so the same one is posted again with
    // other answers.
    m_ui.answer(Result::Yes);
    m_ui.answerModal(QStringLiteral("TPassword"), interaction::ModalResult{false, {}});
    m_ui.clearCalls();
    EXPECT_THROW(asentarConEmpresa(movid), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kPregunta}) << "the cancel says nothing of its own";
    nadaEscrito(movid);
    EXPECT_FALSE(filaEmpresa());
    // The company's audit log has no authorisation either, since no supervisor was accepted.
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(PresupuestoDosBasesTest, AFaultInTheCompanyDatabaseAfterTheStampLeavesNothing) {
    const int movid = gasto(100);
    // The callback inserts the PRUEBA variable a second time, which the database refuses with
    // db::Error. The voucher has already been stamped in the transaction by then, so the checks
    // below show that the exception undoes the accounting side as well.
    EXPECT_THROW(asentarConEmpresa(movid,
                                   [&](db::Transaction& tr) {
                                       db::Statement(m_datos.BDActual,
                                                     QStringLiteral("INSERT INTO VARIOS (VARIAB, CONTENIDO) "
                                                                    "VALUES ('PRUEBA', 'N')"))
                                           .execute(tr);
                                   }),
                 db::Error);
    EXPECT_FALSE(asentado(movid));
    EXPECT_FALSE(filaEmpresa());
    // The audit row depends on a commit that never came.
    EXPECT_TRUE(logContable().isEmpty());
}

} // namespace
