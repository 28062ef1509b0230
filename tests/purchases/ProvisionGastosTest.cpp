/*
 * Exercises the expense provisions from the pure date and schedule arithmetic, through the save
 * rules and stored rows, up to the window driven by keys and clicks and the text of the printed
 * page. Three fixtures build on one another: the first sets up a company, the datasets and their
 * rules over a stub view, the second adds the window, the third a view that captures what is
 * printed. Tests fill dataset fields and view boxes, post, and then compare messages, focus,
 * dataset state and rows read back with SQL. Posting a new record ends in data::Abort both when it
 * is refused and when it is stored, so the exception alone says nothing about the outcome. An
 * accepted edit posts without throwing.
 */
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Rutas.h"
#include "app/U_Ventanas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/interaction/StubView.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "purchases/U_ProvisionGastos.h"
#include "purchases/U_ReglasProvisionGastos.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include "tests/support/EmpresaPrueba.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <functional>

namespace {

using V = TVentanaProvision;

// Day comes first, then month; the year defaults to the fiscal year the fixture works in. The time
// is midnight, so dia(10, 3) is 10 March 2024 at 00:00.
QVariant dia(int d, int m, int a = 2024) {
    return QDateTime(QDate(a, m, d), QTime(0, 0));
}

// A company in March 2024 of fiscal year 2024 (user ANA, every right of the provisions) with the
// third parties 900 "PROVEEDOR" and the inactive 901, the accounts 5105.01 and 2505.01, the assets
// A001 "SILLA" (barcode 0000000000123, a balance row of March) and A002 "MESA" (barcode B2, no row
// of March). The provision datasets with their rules, shown through a view kept by the test.
class ProvisionGastos : public EmpresaPrueba {
protected:
    // The order matters: the base company first, then the view and the master rows, and the
    // datasets opened at the end over what was inserted.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.AnoFiscal = 2024;
        db::Attachment& b = m_datos.BDActual;
        for (const QString& caja :
             {V::CajaPrefijo, V::CajaNumero, V::CajaFecha, V::CajaTercero, V::CajaValor, V::CajaTasa, V::CajaCuotas,
              V::CajaCtaD, V::CajaCtaC, V::CajaArticulo, QStringLiteral("LbNomTer"), QStringLiteral("LbNomArticulo")})
            m_vista.addBox(caja);
        // The rules get a pointer to the stub, so the boxes they read and focus are the ones the
        // tests fill and inspect.
        m_reglas.Ventana.Vista = &m_vista;
        m_reglas.Ventana.ActualizaLookup = [this] { m_llamadas << QStringLiteral("ActualizaLookup"); };
        // UPDATE OR INSERT keeps this working whether or not the company already has the prefix.
        // P1 is a second valid prefix, which the search test uses to tell prefix and document type
        // apart.
        b.execute(QStringLiteral("UPDATE OR INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('00', 'GENERAL') "
                                 "MATCHING (CODPREFIJO)"));
        b.execute(QStringLiteral("UPDATE OR INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('P1', 'OTRO') "
                                 "MATCHING (CODPREFIJO)"));
        for (const auto& [nit, inactivo] : {std::pair{"900", "N"}, {"901", "S"}})
            b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, INACTIVO, TIPOT) VALUES (?, ?, "
                                     "'PROVEEDOR', ?, 'E')"),
                      {QString::fromLatin1(nit), QString::fromLatin1(nit), QString::fromLatin1(inactivo)});
        for (const char* c : {"5105.01", "2505.01"})
            b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, 'CUENTA')"),
                      {QString::fromLatin1(c)});
        // The assets are hung on the lowest group id the company already has, because the id is
        // not known beforehand.
        const int grupo = b.scalar(QStringLiteral("SELECT MIN(GRUPMATID) FROM GRUPMAT")).toInt();
        for (const auto& [codigo, nombre, barras] :
             {std::tuple{"A001", "SILLA", "0000000000123"}, std::tuple{"A002", "MESA", "B2"}})
            b.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, DESCRIP, GRUPMATID, CODBARRAS, MESINI, "
                                     "ANOINI) VALUES (?, ?, ?, ?, ?, '01', 2020)"),
                      {QString::fromLatin1(codigo), QString::fromLatin1(nombre), QString::fromLatin1(nombre), grupo,
                       QString::fromLatin1(barras)});
        // A001 alone gets a balance row for March 2024. The difference is deliberate test data:
        // later A001 gives its description and A002 gives an empty one.
        b.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES) SELECT MATID, 2024, '03' FROM MATERIAL "
                                 "WHERE CODIGO = 'A001'"));
        // Each code is granted to user id 7 and also made present in OPERACION, where it may exist
        // already.
        for (const char* codigo : {"351", "352", "354", "356"}) {
            b.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                      {QString::fromLatin1(codigo)});
            b.execute(QStringLiteral("UPDATE OR INSERT INTO OPERACION (CODIGO, DESCRIPCION) VALUES (?, 'PRUEBA') "
                                     "MATCHING (CODIGO)"),
                      {QString::fromLatin1(codigo)});
        }
        // Opened last, once the view, the master rows and the user's rights are in place. A test
        // that moves the working period and wants the datasets to follow it opens them again.
        m_reglas.Abrir();
    }

    data::ClientDataSet& gastos() { return m_datosAc.TGastos; }
    data::ClientDataSet& cronograma() { return m_datosAc.TDeGastos; }
    data::ClientDataSet& activos() { return m_datosAc.TDeGastosMat; }
    // Reads straight from the database, past the datasets, so a check made with it is about what
    // was stored and not about what a dataset still holds in memory.
    QVariant escalar(const char* sql, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(QString::fromLatin1(sql), valores);
    }

    // A new provision typed as the window takes it: the boxes of a valid one.
    void nuevo(const QString& numero = QStringLiteral("00000001"), const QVariant& fecha = dia(10, 3)) {
        // Leaves the dataset in Insert without posting, so that a test can spoil one value first.
        // Prefix, number, date and amounts go into fields, while the third party and both accounts
        // go in through the view's boxes.
        gastos().append();
        gastos().setValue(u"CODPREFIJO", QStringLiteral("00"));
        gastos().setValue(u"NUMERO", numero);
        gastos().setValue(u"FECHA", fecha);
        gastos().setValue(u"VALOR", 1200.0);
        gastos().setValue(u"TASA", 12.0);
        gastos().setValue(u"CUOTAS", 12);
        // The payment date and the amount to accrue are worked out here because no window is there
        // to derive them. The first 12 is the rate and the second the instalments; with 10 March
        // 2024 the payment falls on 10 March 2025. Changing FECHA afterwards does not recompute
        // them.
        const TPagoGasto pago = PagoGasto(1200, 12, 12, fecha.toDateTime().date());
        gastos().setValue(u"FECPAGO", QDateTime(pago.fecPago, QTime(0, 0)));
        gastos().setValue(u"VALCAUSAR", pago.valCausar);
        m_vista.setText(V::CajaTercero, QStringLiteral("900"));
        m_vista.setText(V::CajaCtaD, QStringLiteral("5105.01"));
        m_vista.setText(V::CajaCtaC, QStringLiteral("2505.01"));
    }
    // A provision stored through the rules, its schedule calculated; its id.
    int guardado(const QString& numero = QStringLiteral("00000001")) {
        // The Abort is expected although the provision is stored: that is how the post of a new
        // one ends. The dataset stays on the new row, which is why the calculation and the id read
        // below refer to it.
        nuevo(numero);
        EXPECT_THROW(gastos().post(), data::Abort);
        EXPECT_TRUE(m_reglas.CalcularGastos());
        return gastos().value(u"GASTOID").toInt();
    }
    // Marks the provision as posted by writing its date directly in the table, bypassing the
    // rules. Without the refresh the dataset would go on showing the provision as pending.
    void asentar(int id) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE GASTOS SET FECASENTAD = ? WHERE GASTOID = ?"),
                                 {dia(31, 3), id});
        gastos().refresh();
    }
    int lineas(int id) { return escalar("SELECT COUNT(*) FROM DEGASTOS WHERE GASTOID = ?", {id}).toInt(); }
    // Last number kept for document CG and prefix 00. It is compared as text because the leading
    // zeros count: "005", not 5.
    QString contador() {
        return escalar("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'CG' AND CODPREFIJO = '00'").toString();
    }

    // Members are built in the order they are declared, and the rules take the datasets in their
    // constructor, so m_datosAc has to stay above m_reglas.
    TDatosAc m_datosAc{m_datos};
    TReglasProvisionGastos m_reglas{m_datosAc, m_global};
    interaction::StubView m_vista;
    QStringList m_llamadas;
};

// The months are counted from the starting day, and only the result is cut to the length of its
// month. From 31 January 2024, one month gives 29 February but two give 31 March: the shorter
// month in between does not lower the day. 31 May 2024 plus 25 months lands in June 2026 and takes
// the 30th; zero months returns the same date.
TEST(SumarMeses, KeepsTheDayOrTakesTheLastDayOfAShorterMonth) {
    const struct {
        QDate desde;
        int meses;
        QDate esperada;
    } casos[] = {
        {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},  {QDate(2023, 1, 31), 1, QDate(2023, 2, 28)},
        {QDate(2024, 1, 31), 2, QDate(2024, 3, 31)},  {QDate(2024, 1, 31), 3, QDate(2024, 4, 30)},
        {QDate(2024, 11, 15), 2, QDate(2025, 1, 15)}, {QDate(2024, 12, 31), 12, QDate(2025, 12, 31)},
        {QDate(2024, 3, 10), 0, QDate(2024, 3, 10)},  {QDate(2024, 5, 31), 25, QDate(2026, 6, 30)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString(c.desde.toString(Qt::ISODate) + QStringLiteral(" + %1").arg(c.meses)).toStdString());
        // The number of months is the first argument and the date the second.
        EXPECT_EQ(SumarMeses(c.meses, c.desde), c.esperada);
    }
}

// Checks the schedule before any rounding or storage. Each date is counted from the start and not
// from the previous line: from 31 January 2024 the lines fall on 29 February, 31 March and 30
// April, whereas chaining them would give 29 March and 29 April.
TEST(CronogramaGastos, EndsOnTheAmountAndItsPartsAddUpToTheGrowthOfThePresentValue) {
    const struct {
        double valor, tasa;
        int cuotas;
        QDate fecha;
        std::vector<QDate> fechas; // empty: not checked
    } casos[] = {
        {1000, 12, 3, QDate(2024, 1, 31), {QDate(2024, 2, 29), QDate(2024, 3, 31), QDate(2024, 4, 30)}},
        {1000, 12, 3, QDate(2023, 1, 31), {QDate(2023, 2, 28), QDate(2023, 3, 31), QDate(2023, 4, 30)}},
        {5000, 0, 4, QDate(2024, 3, 10), {}},
        {2500000, 18.5, 360, QDate(2024, 3, 10), {}},
        {1000, 12, 0, QDate(2024, 3, 10), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 cuotas a %2").arg(c.cuotas).arg(c.tasa).toStdString());
        const TPagoGasto pago = PagoGasto(c.valor, c.tasa, c.cuotas, c.fecha);
        EXPECT_EQ(pago.fecPago, SumarMeses(c.cuotas, c.fecha));
        const auto lineas = CronogramaGastos(c.valor, c.tasa, c.cuotas, c.fecha, pago.fecPago, pago.valCausar);
        // One line per instalment, and none at all for zero instalments. The payment date is still
        // defined in that case: it equals the starting date.
        ASSERT_EQ(lineas.size(), static_cast<std::size_t>(std::max(c.cuotas, 0)));
        // With a rate of zero there is nothing to discount, so the amount to accrue is the full
        // amount and each line below accrues zero.
        if (c.tasa == 0) {
            EXPECT_DOUBLE_EQ(pago.valCausar, c.valor);
        }
        if (lineas.empty())
            continue;
        // The last line has to reach the amount itself and not a value near it, even after 360
        // instalments of compounding.
        EXPECT_DOUBLE_EQ(lineas.back().valor, c.valor);
        EXPECT_EQ(lineas.back().fecha, pago.fecPago);
        double suma = 0;
        for (const TCuotaGasto& l : lineas) {
            suma += l.causar;
            if (c.tasa == 0) {
                EXPECT_DOUBLE_EQ(l.causar, 0);
            }
        }
        // The initial amount to accrue plus what the lines accrue gives back the whole amount. The
        // tolerance grows with the amount: 0.001 for 1000 and 2.5 for 2500000, which leaves room
        // for the error accumulated over 360 lines.
        EXPECT_NEAR(suma, c.valor - pago.valCausar, 1e-6 * c.valor);
        for (std::size_t i = 0; i < c.fechas.size(); ++i)
            EXPECT_EQ(lineas[i].fecha, c.fechas[i]);
    }
}

// Each case starts from a valid provision and spoils one thing, so the message must come from that
// one. A single space counts as empty, both in the number and in the third party. The rate limit
// is exclusive: exactly -100 is refused. The two date cases miss the working period by month
// (April) and by year (2023).
TEST_F(ProvisionGastos, EachSaveRefusalInOrderShowsItsMessageAndFocusesItsBox) {
    const struct {
        std::function<void()> preparar;
        const char* mensaje;
        QString foco;
    } casos[] = {
        {[this] { gastos().setValue(u"CODPREFIJO", QVariant()); }, "Debe asignar un Prefijo al Gasto", V::CajaPrefijo},
        {[this] { gastos().setValue(u"CODPREFIJO", QStringLiteral("ZZ")); }, "Prefijo de Gasto NO ES VALIDO!!!",
         V::CajaPrefijo},
        {[this] { gastos().setValue(u"NUMERO", QStringLiteral(" ")); }, "Debe asignar un Numero al Gasto",
         V::CajaNumero},
        {[this] { gastos().setValue(u"FECHA", QVariant()); }, "Debe asignar una Fecha al Gasto", V::CajaFecha},
        {[this] { m_vista.setText(V::CajaTercero, QStringLiteral(" ")); }, "Debe asignar el Tercero", V::CajaTercero},
        {[this] { m_vista.setText(V::CajaTercero, QStringLiteral("777")); }, "Tercero No. 777 no existe",
         V::CajaTercero},
        {[this] { gastos().setValue(u"VALOR", QVariant()); }, "Debe asignar el valor al Gasto", V::CajaValor},
        {[this] { gastos().setValue(u"TASA", QVariant()); }, "Debe asignar la Tasa al Gasto", V::CajaTasa},
        {[this] { gastos().setValue(u"CUOTAS", QVariant()); }, "Debe asignar las Cuotas al Gasto", V::CajaCuotas},
        {[this] { gastos().setValue(u"TASA", -100.0); }, "La tasa debe ser mayor que -100", V::CajaTasa},
        {[this] { m_vista.setText(V::CajaCtaD, QString()); }, "Cuenta Debito NO EXISTE!!!", V::CajaCtaD},
        {[this] { m_vista.setText(V::CajaCtaD, QStringLiteral("9999")); }, "Cuenta Debito NO EXISTE!!!", V::CajaCtaD},
        {[this] { m_vista.setText(V::CajaCtaC, QStringLiteral("9999")); }, "Cuenta Credito NO EXISTE!!!", V::CajaCtaC},
        {[this] { gastos().setValue(u"FECHA", dia(10, 4)); }, "Fecha no Corresponde al Periodo Actual", V::CajaFecha},
        {[this] { gastos().setValue(u"FECHA", dia(10, 3, 2023)); }, "Fecha no Corresponde al Periodo Actual",
         V::CajaFecha},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        nuevo();
        c.preparar();
        m_ui.clearCalls();
        EXPECT_THROW(gastos().post(), data::Abort);
        // Comparing the whole list also proves that a refusal shows one message and stops there,
        // without going on to complain about later boxes.
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(m_vista.focused(), c.foco);
        // A refused insert keeps its values and stays open for correction. It therefore has to be
        // cancelled before the next case appends its own record.
        EXPECT_EQ(gastos().state(), data::State::Insert);
        gastos().cancel();
    }
    // The Abort does not prove a refusal, since a stored insert throws it too; the empty table
    // does.
    EXPECT_EQ(escalar("SELECT COUNT(*) FROM GASTOS").toInt(), 0);
}

// FormatoValor(true) drops the thousands separators from the editing text, and false brings them
// back. The displayed text keeps them in both cases. Running true first shows that the change can
// be undone.
TEST_F(ProvisionGastos, TheAmountEditsWithoutGroupingOnceAmountRateAndInstalmentsAreTyped) {
    nuevo();
    gastos().setValue(u"VALOR", 1234567.5);
    const int valor = gastos().fieldIndex(u"VALOR");
    for (const auto& [completos, edicion] : {std::pair{true, "1234567.50"}, std::pair{false, "1,234,567.50"}}) {
        SCOPED_TRACE(edicion);
        m_reglas.FormatoValor(completos);
        EXPECT_EQ(gastos().field(valor).editText(), QString::fromLatin1(edicion));
        EXPECT_EQ(gastos().field(valor).displayText(), QStringLiteral("1,234,567.50"));
    }
    gastos().cancel();
}

TEST_F(ProvisionGastos, AnInactiveThirdPartyIsRefusedWithItsOwnMessageOnly) {
    nuevo();
    m_vista.setText(V::CajaTercero, QStringLiteral("901"));
    m_ui.clearCalls();
    EXPECT_THROW(gastos().post(), data::Abort);
    // Exactly one message: an inactive third party must not also be reported as nonexistent.
    EXPECT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_EQ(m_vista.focused(), V::CajaTercero);
    EXPECT_EQ(escalar("SELECT COUNT(*) FROM GASTOS").toInt(), 0);
}

// The working month is text and may lie outside the calendar: "00" accepts January and "13"
// accepts December, while "05" is plain May. A new provision has to fall in that month; an edited
// one need not.
TEST_F(ProvisionGastos, TheDateMustBeOfTheWorkingMonthOnlyWhenInserting) {
    const struct {
        const char* mes;
        int aceptado;
    } casos[] = {{"00", 1}, {"13", 12}, {"05", 5}};
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        m_global.MesTrabajo = QString::fromLatin1(c.mes);
        // The number is padded to eight digits, as in 00000001. The first date is wrong on
        // purpose: February when January is accepted, March when December or May is.
        nuevo(QStringLiteral("%1").arg(++numero, 8, 10, QChar(u'0')), dia(15, c.aceptado == 1 ? 2 : 3));
        EXPECT_THROW(gastos().post(), data::Abort);
        // Messages may be left over from the previous month, so only the last one counts. With an
        // empty list, value() gives an empty string and the comparison fails instead of reading
        // out of range.
        EXPECT_EQ(m_ui.messageTexts().value(m_ui.messageTexts().size() - 1),
                  QStringLiteral("Fecha no Corresponde al Periodo Actual"));
        // The refused insert is still open, so correcting the date and posting again is enough.
        // This time the Abort comes with no message, which is the sign that it was stored.
        gastos().setValue(u"FECHA", dia(15, c.aceptado));
        m_ui.clearCalls();
        EXPECT_THROW(gastos().post(), data::Abort);
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        // PERIODO is derived from the date on saving, as a month of two digits: 01, 12 and 05 for
        // the three cases.
        EXPECT_EQ(gastos().value(u"PERIODO").toString(), QStringLiteral("%1").arg(c.aceptado, 2, 10, QChar(u'0')));
        // A stored provision keeps a date of another month.
        m_vista.setText(V::CajaTercero, QStringLiteral("900"));
        m_vista.setText(V::CajaCtaD, QStringLiteral("5105.01"));
        m_vista.setText(V::CajaCtaC, QStringLiteral("2505.01"));
        gastos().edit();
        // July is none of the months accepted above, so saving without a message shows that the
        // month check is skipped when editing. The stored period still follows the date and
        // becomes 07.
        gastos().setValue(u"FECHA", dia(20, 7));
        gastos().post();
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        EXPECT_EQ(escalar("SELECT PERIODO FROM GASTOS WHERE GASTOID = ?", {gastos().value(u"GASTOID")}).toString(),
                  QStringLiteral("07"));
    }
}

// The counter keeps the highest number saved. After 001 and 005 it reads 005; saving 003 stores
// that provision but leaves the counter at 005; 006 raises it again, so the next number proposed
// is 007.
TEST_F(ProvisionGastos, TheCounterRisesToAKeptOrGreaterNumberAndNeverMovesBack) {
    EXPECT_EQ(m_reglas.NumeroNuevo(QStringLiteral("00")), QStringLiteral("001"));
    const struct {
        const char* numero;
        const char* contador;
    } casos[] = {{"001", "001"}, {"005", "005"}, {"003", "005"}, {"006", "006"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        nuevo(QString::fromLatin1(c.numero));
        EXPECT_THROW(gastos().post(), data::Abort);
        EXPECT_EQ(contador(), QString::fromLatin1(c.contador));
        EXPECT_EQ(escalar("SELECT COUNT(*) FROM GASTOS WHERE NUMERO = ?", {QString::fromLatin1(c.numero)}).toInt(), 1);
    }
    EXPECT_EQ(m_reglas.NumeroNuevo(QStringLiteral("00")), QStringLiteral("007"));
    const QStringList log = auditoria();
    // Four saved provisions give four audit rows, so neither proposing a number nor raising the
    // counter writes a row of its own.
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("Insertar GASTOS No. ")));
}

TEST_F(ProvisionGastos, AnEditOfTheDateKeepsTheScheduleAndOfTheAmountRewritesItWithoutAuditRow) {
    const int id = guardado();
    ASSERT_EQ(lineas(id), 12);
    // Taken after the insert, which writes an audit row itself, so that the comparison at the end
    // covers just the three edits.
    const QStringList antes = auditoria();
    gastos().edit();
    gastos().setValue(u"VALOR", 2400.0);
    gastos().post();
    EXPECT_EQ(lineas(id), 12);
    // The largest line amount is that of the last instalment, so 2400 shows that the schedule was
    // recalculated by the edit itself, without a call to CalcularGastos.
    EXPECT_DOUBLE_EQ(escalar("SELECT MAX(VALOR) FROM DEGASTOS WHERE GASTOID = ?", {id}).toDouble(), 2400.0);
    // The lowest line id serves as a fingerprint. Lines deleted and inserted again would get other
    // ids, so the same id after the change of date shows that the schedule was left alone.
    const QVariant primera = escalar("SELECT MIN(DEGASTOID) FROM DEGASTOS WHERE GASTOID = ?", {id});
    gastos().edit();
    gastos().setValue(u"FECHA", dia(12, 3));
    gastos().post();
    EXPECT_EQ(escalar("SELECT MIN(DEGASTOID) FROM DEGASTOS WHERE GASTOID = ?", {id}), primera);
    gastos().edit();
    gastos().setValue(u"CUOTAS", 6);
    gastos().post();
    EXPECT_EQ(lineas(id), 6);
    EXPECT_EQ(auditoria(), antes);
    EXPECT_EQ(escalar("SELECT VALOR FROM GASTOS WHERE GASTOID = ?", {id}).toDouble(), 2400.0);
}

// A header the database refuses after its amount changed: the schedule computed for the new
// amount is not kept either, and the user is told.
TEST_F(ProvisionGastos, ARefusedHeaderKeepsTheScheduleOfTheStoredAmount) {
    const int id = guardado();
    // Turns each line into the text "amount accrual", in id order and read from the tables, so
    // that one comparison covers the number of lines and both of their amounts.
    const auto cronogramaGuardado = [&] {
        db::Transaction tr(m_datos.BDActual);
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT VALOR || ' ' || VALORCAUSAR FROM DEGASTOS WHERE "
                                                         "GASTOID = ? ORDER BY DEGASTOID"));
        q.bind(id);
        q.execute(tr);
        QStringList filas;
        while (q.next())
            filas << q.asString(0);
        return filas;
    };
    const QStringList antes = cronogramaGuardado();
    ASSERT_EQ(antes.size(), 12);
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("CREATE EXCEPTION E_GASTO_RECHAZADO 'cabecera rechazada'"));
    // The trigger refuses only a header update that carries 2400. Writing the schedule lines is
    // not blocked, so lines computed for the new amount would remain if they were saved apart from
    // the header.
    b.execute(QStringLiteral("CREATE TRIGGER T_GASTO_RECHAZADO FOR GASTOS BEFORE UPDATE AS BEGIN IF (NEW.VALOR = "
                             "2400) THEN EXCEPTION E_GASTO_RECHAZADO; END"));
    m_ui.clearCalls();
    gastos().edit();
    gastos().setValue(u"VALOR", 2400.0);
    // The number of instalments changes as well, so a schedule that slipped through would show in
    // the line count (6 instead of 12) and not just in the amounts.
    gastos().setValue(u"CUOTAS", 6);
    EXPECT_THROW(gastos().post(), data::Abort);
    EXPECT_EQ(cronogramaGuardado(), antes);
    EXPECT_EQ(escalar("SELECT VALOR FROM GASTOS WHERE GASTOID = ?", {id}).toDouble(), 1200.0);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{data::kDatosModificados.toString()});
    // An edit refused by the database is dropped and the dataset goes back to browsing, unlike an
    // insert refused by the rules, which stays open. That is why both values are typed again
    // below.
    EXPECT_EQ(gastos().state(), data::State::Browse);

    // Once the database takes the header, both go in.
    b.execute(QStringLiteral("DROP TRIGGER T_GASTO_RECHAZADO"));
    gastos().edit();
    gastos().setValue(u"VALOR", 2400.0);
    gastos().setValue(u"CUOTAS", 6);
    gastos().post();
    EXPECT_EQ(lineas(id), 6);
    EXPECT_EQ(escalar("SELECT VALOR FROM GASTOS WHERE GASTOID = ?", {id}).toDouble(), 2400.0);
}

TEST_F(ProvisionGastos, TheStoredScheduleHasTwoDecimalsAndItsLastLineCarriesTheAmount) {
    const int id = guardado();
    EXPECT_EQ(cronograma().recordCount(), 12);
    EXPECT_DOUBLE_EQ(
        escalar("SELECT VALOR FROM DEGASTOS WHERE GASTOID = ? ORDER BY DEGASTOID DESC ROWS 1", {id}).toDouble(),
        1200.0);
    // Twelve months after 10 March 2024. The highest id is taken as the last instalment, which
    // relies on the lines being inserted in date order.
    EXPECT_EQ(escalar("SELECT CAST(FECHA AS DATE) FROM DEGASTOS WHERE GASTOID = ? ORDER BY DEGASTOID DESC ROWS 1", {id})
                  .toDateTime()
                  .date(),
              QDate(2025, 3, 10));
    const double suma = escalar("SELECT SUM(VALORCAUSAR) FROM DEGASTOS WHERE GASTOID = ?", {id}).toDouble();
    // Each of the 12 stored accruals may be off by up to half a cent from rounding, and 12 x 0.005
    // = 0.06, hence the tolerance.
    EXPECT_NEAR(suma, 1200.0 - gastos().value(u"VALCAUSAR").toDouble(), 0.06);
    const double valor = escalar("SELECT MIN(VALOR) FROM DEGASTOS WHERE GASTOID = ?", {id}).toDouble();
    // An amount with two decimals becomes a whole number when multiplied by 100. The smallest
    // amount is used because the last line, a round 1200, would prove nothing.
    EXPECT_DOUBLE_EQ(valor * 100, std::round(valor * 100));
    // Zero instalments empty it.
    m_datos.BDActual.execute(QStringLiteral("UPDATE GASTOS SET CUOTAS = 0 WHERE GASTOID = ?"), {id});
    // The instalments were changed behind the dataset's back, and the calculation has to see the
    // new value.
    gastos().refresh();
    EXPECT_TRUE(m_reglas.CalcularGastos());
    EXPECT_EQ(lineas(id), 0);
}

TEST_F(ProvisionGastos, EachSearchKeyFindsItsProvisionsAndTheCodeSearchIgnoresThePrefix) {
    guardado(QStringLiteral("00000001"));
    // The second provision differs from the first in number, day and prefix, so each search key
    // can pick out one of them.
    nuevo(QStringLiteral("00000002"), dia(7, 3));
    gastos().setValue(u"CODPREFIJO", QStringLiteral("P1"));
    EXPECT_THROW(gastos().post(), data::Abort);
    // The code key is the document type followed by the number: CG00000002 finds the provision of
    // prefix P1, while P100000002 and 0000000002 find nothing. The beginning is enough, so CG
    // alone finds both. A date may be complete or just a day of the working month: "7" is 7 March.
    // Text that is no date, such as "xx", counts as not found, and "*" lists everything.
    const struct {
        int campo;
        const char* texto;
        int encontrados; // 0: not found, previous list kept
    } casos[] = {
        {TReglasProvisionGastos::PrefijoNumero, "CG00000002", 1},
        {TReglasProvisionGastos::PrefijoNumero, "CG", 2},
        {TReglasProvisionGastos::PrefijoNumero, "P100000002", 0},
        {TReglasProvisionGastos::PrefijoNumero, "0000000002", 0},
        {TReglasProvisionGastos::Numero, "00000001", 1},
        {TReglasProvisionGastos::Numero, "9", 0},
        {TReglasProvisionGastos::Fecha, "07/03/2024", 1},
        {TReglasProvisionGastos::Fecha, "10", 1},
        {TReglasProvisionGastos::Fecha, "7", 1},
        {TReglasProvisionGastos::Fecha, "11", 0},
        {TReglasProvisionGastos::Fecha, "xx", 0},
        {TReglasProvisionGastos::Numero, "*", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Every case starts from the full list of two, so that a failed search can be seen to
        // leave those two in place.
        ASSERT_TRUE(m_reglas.Buscar(TReglasProvisionGastos::Numero, QStringLiteral("*")));
        m_ui.clearCalls();
        EXPECT_EQ(m_reglas.Buscar(c.campo, QString::fromLatin1(c.texto)), c.encontrados > 0);
        EXPECT_EQ(gastos().recordCount(), c.encontrados ? c.encontrados : 2);
        EXPECT_EQ(m_ui.messageTexts(),
                  c.encontrados ? QStringList() : QStringList{QStringLiteral("Gasto no Encontrado!!!")});
    }
}

TEST_F(ProvisionGastos, APostedProvisionRefusesEditDeleteRecalculationAndAssetChanges) {
    const int id = guardado();
    asentar(id);
    m_ui.clearCalls();
    EXPECT_FALSE(m_reglas.PermiteCabecera(TAccionGasto::Editar));
    EXPECT_FALSE(m_reglas.PermiteCabecera(TAccionGasto::Borrar));
    EXPECT_FALSE(m_reglas.CalcularGastos());
    for (TAccionGasto a : {TAccionGasto::Insertar, TAccionGasto::Editar})
        EXPECT_FALSE(m_reglas.PermiteLinea(a));
    // One message per refused call, in the order of the calls above. The texts are compared letter
    // by letter, so a change in capitals alone breaks this.
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Gasto Asentado. No se pueDe Modificar!!!"),
                                                QStringLiteral("Gasto Asentado. No se pueDe Eliminar!!!"),
                                                QStringLiteral("Gasto Asentado. No pueDe Calcular Gastos."),
                                                QStringLiteral("Gasto Asentado No se Puede Modificar!!!"),
                                                QStringLiteral("Gasto Asentado No se Puede Modificar!!!")}));
    // The refused recalculation must not have emptied or rewritten the schedule before giving up.
    EXPECT_EQ(lineas(id), 12);
    EXPECT_TRUE(m_reglas.PuedeImprimir());
    data::ClientDataSet& filas = m_reglas.AbrirImpresion();
    // The print dataset has one row per instalment, and the data of the header, such as the third
    // party and the account name, can be read from it too.
    EXPECT_EQ(filas.recordCount(), 12);
    EXPECT_EQ(filas.value(u"NIT").toString().trimmed(), QStringLiteral("900"));
    EXPECT_EQ(filas.value(u"NOMCTAD").toString().trimmed(), QStringLiteral("CUENTA"));
}

TEST_F(ProvisionGastos, APendingProvisionIsPendingForPrintAndLinesNeedAHeader) {
    m_ui.clearCalls();
    // No provision exists yet, so there is no header for a line to belong to.
    EXPECT_FALSE(m_reglas.PermiteLinea(TAccionGasto::Insertar));
    guardado();
    EXPECT_FALSE(m_reglas.PuedeImprimir());
    EXPECT_TRUE(m_reglas.PermiteCabecera(TAccionGasto::Editar));
    EXPECT_TRUE(m_reglas.PermiteLinea(TAccionGasto::Insertar));
    // Two refusals, two messages: saving the provision and the two permitted actions add none.
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Debe Insertar primero el encabezado Del documento"),
                                                QStringLiteral("Debe Asentar el movimiento ")}));
}

TEST_F(ProvisionGastos, AssetsAreFoundByCodeOrBarcodeAndAnEditedLineIsStored) {
    const int id = guardado();
    // With true the text is taken as a barcode, and a short one matches as if filled with zeros on
    // the left: 123 finds 0000000000123. B2 is found just as it is written. With false the text is
    // taken as a code already and comes back unchanged.
    EXPECT_EQ(m_reglas.CodigoArticulo(QStringLiteral("123"), true), QStringLiteral("A001"));
    EXPECT_EQ(m_reglas.CodigoArticulo(QStringLiteral("0000000000123"), true), QStringLiteral("A001"));
    EXPECT_EQ(m_reglas.CodigoArticulo(QStringLiteral("B2"), true), QStringLiteral("A002"));
    EXPECT_EQ(m_reglas.CodigoArticulo(QStringLiteral("B2"), false), QStringLiteral("B2"));
    EXPECT_EQ(m_reglas.DescripcionArticulo(QStringLiteral("A001")), QStringLiteral("SILLA"));
    // A002 exists but has no balance row for the working month, so no description is given.
    EXPECT_EQ(m_reglas.DescripcionArticulo(QStringLiteral("A002")), QString());
    m_ui.clearCalls();
    activos().append();
    EXPECT_THROW(activos().post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe asignar un Articulo al Gasto")});
    EXPECT_EQ(m_vista.focused(), V::CajaArticulo);
    // The refused line is still being inserted, so filling the box and posting again is enough. As
    // with the header, storing a new line also ends in Abort.
    m_vista.setText(V::CajaArticulo, QStringLiteral("A001"));
    EXPECT_THROW(activos().post(), data::Abort);
    ASSERT_EQ(activos().recordCount(), 1);
    EXPECT_EQ(activos().value(u"codigo").toString().trimmed(), QStringLiteral("A001"));
    EXPECT_EQ(activos().value(u"desmat").toString().trimmed(), QStringLiteral("SILLA"));
    EXPECT_TRUE(auditoria().last().startsWith(QStringLiteral("Insertar Material de GASTOS No. ")));
    // The article comes from the view's box and not from a field, so the box is what the edit
    // changes. The join below confirms that the stored line points to the other asset. A002 is
    // accepted even without a balance row for March.
    activos().edit();
    m_vista.setText(V::CajaArticulo, QStringLiteral("A002"));
    activos().post();
    EXPECT_EQ(
        escalar("SELECT M.CODIGO FROM DEGASTOSMAT D JOIN MATERIAL M ON M.MATID = D.MATID WHERE D.GASTOID = ?", {id})
            .toString()
            .trimmed(),
        QStringLiteral("A002"));
}

TEST_F(ProvisionGastos, ADeletedProvisionLeavesNoLines) {
    const int id = guardado();
    activos().append();
    m_vista.setText(V::CajaArticulo, QStringLiteral("A001"));
    EXPECT_THROW(activos().post(), data::Abort);
    ASSERT_EQ(escalar("SELECT COUNT(*) FROM DEGASTOSMAT WHERE GASTOID = ?", {id}).toInt(), 1);
    // Removing the header has to take the rows of both detail tables with it: the schedule and the
    // assets.
    gastos().remove();
    EXPECT_EQ(escalar("SELECT COUNT(*) FROM GASTOS").toInt(), 0);
    EXPECT_EQ(lineas(id), 0);
    EXPECT_EQ(escalar("SELECT COUNT(*) FROM DEGASTOSMAT").toInt(), 0);
}

// The window over the same company, shown as the menu shows it.
class ProvisionGastosVentana : public ProvisionGastos {
protected:
    // The window works on the datasets and rules of the fixture, so it is destroyed before the
    // company beneath it is taken down.
    void TearDown() override {
        m_ventana.reset();
        ProvisionGastos::TearDown();
    }
    // Created on first use and not in SetUp, so that a test can first store provisions or change
    // the working period and then open the window over them.
    TFrmProvisionGastos& ventana() {
        if (!m_ventana) {
            m_ventana = std::make_unique<TFrmProvisionGastos>(m_global, m_datosAc, m_reglas);
            MostrarActiva(*m_ventana);
        }
        return *m_ventana;
    }
    // A stored provision opened from the window's list in record view.
    TFrmProvisionGastos& abierta() {
        guardado();
        TFrmProvisionGastos& v = ventana();
        QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
        EXPECT_FALSE(v.ModoLista());
        return v;
    }
    std::unique_ptr<TFrmProvisionGastos> m_ventana;
};

// The window as the user sees it, saved as a picture in the test's folder (and where
// BIENOR_CAPTURA names a folder, there too).
void Captura(QWidget& v, const testsupport::TempFolder& carpeta, const QString& nombre) {
    // Lets pending layout and painting finish, otherwise the picture could show the window half
    // drawn.
    QApplication::processEvents();
    v.grab().save(carpeta.file(nombre));
    if (const QByteArray destino = qgetenv("BIENOR_CAPTURA"); !destino.isEmpty())
        v.grab().save(QString::fromLocal8Bit(destino) + u'/' + nombre);
}

// Which page of the lines is drawn, besides the tab that is marked.
int PaginaVisible(const TFrmProvisionGastos& v) {
    // Gives -1 when both pages are visible or neither is, so an overlap cannot pass for a valid
    // page. Asking the tab widget for its index would not reveal that.
    return v.pagina1->isVisible() && !v.pagina2->isVisible()   ? 0
           : v.pagina2->isVisible() && !v.pagina1->isVisible() ? 1
                                                               : -1;
}

TEST_F(ProvisionGastosVentana, ItOpensMaximisedWithBothLinePagesAndNoControlIsCutOrOverlapped) {
    guardado();
    TFrmProvisionGastos& v = ventana();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Provisión de Gastos"));
    EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(v.paginas->count(), 2);
    EXPECT_EQ(v.paginas->tabText(1), QStringLiteral("Detalle de Material"));
    // Payment date and amount to accrue are derived from the other values, so they cannot be
    // typed.
    EXPECT_FALSE(v.DBFecPago->isEnabled());
    EXPECT_FALSE(v.DBValCausar->isEnabled());
    Captura(v, m_folder, QStringLiteral("provision-lista.png"));
    // An empty list means that the inspection found nothing to report. It is repeated in record
    // view, where other controls are on show.
    EXPECT_EQ(revision::Ventana(v, QStringLiteral("TFrmProvisionGastos")), QStringList());
    QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
    EXPECT_FALSE(v.ModoLista());
    EXPECT_EQ(v.Tercero.Caja->text(), QStringLiteral("900"));
    EXPECT_EQ(v.CuentaD.Caja->text(), QStringLiteral("5105.01"));
    EXPECT_EQ(v.paginas->currentIndex(), 0);
    EXPECT_EQ(PaginaVisible(v), 0);
    Captura(v, m_folder, QStringLiteral("provision-abierta.png"));
    EXPECT_EQ(revision::Ventana(v, QStringLiteral("TFrmProvisionGastos")), QStringList());
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

TEST_F(ProvisionGastosVentana, ATabChosenWithTheFocusOnTheOtherPageIsTheOneDrawn) {
    TFrmProvisionGastos& v = abierta();
    QTabBar* pestanas = v.paginas->tabBar();
    // The sequence enters the second page, goes back and enters it again, so each page is reached
    // while the focus sits on the other one.
    for (int pagina : {1, 0, 1}) {
        SCOPED_TRACE(pagina);
        // The focus on the page being left, as after typing a search there.
        (pagina == 1 ? v.EdBuscarDe : v.findChild<QLineEdit*>(QStringLiteral("EdBuscarMat")))->setFocus();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(pagina).center());
        EXPECT_EQ(v.paginas->currentIndex(), pagina);
        EXPECT_EQ(PaginaVisible(v), pagina);
    }
    Captura(v, m_folder, QStringLiteral("provision-activos.png"));
    EXPECT_EQ(revision::Ventana(v, QStringLiteral("TFrmProvisionGastos")), QStringList());
}

TEST_F(ProvisionGastosVentana, ANewProvisionIsTypedWithTheKeysItsPaymentDateDerivedOnLeavingTheInstalments) {
    // A provision started in the window takes today's date, and a new one has to fall in the
    // working month. The period is therefore moved to the current month, written with two digits,
    // and the datasets are opened again to follow it.
    m_global.MesTrabajo = QString::number(QDate::currentDate().month()).rightJustified(2, u'0');
    m_global.AnoFiscal = QDate::currentDate().year();
    m_global.AnoTrabajo = QString::number(m_global.AnoFiscal);
    m_reglas.Abrir();
    TFrmProvisionGastos& v = ventana();
    QTest::keyClick(v.DBGdDatos, Qt::Key_Insert);
    ASSERT_EQ(gastos().state(), data::State::Insert);
    EXPECT_EQ(gastos().value(u"TIPOMOV").toString(), QStringLiteral("CG"));
    EXPECT_EQ(QApplication::focusWidget(), v.EdCodPrefijo);
    QTest::keyClicks(v.EdCodPrefijo, QStringLiteral("00"));
    QTest::keyClick(v.EdCodPrefijo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.EdCampo1);
    // Leaving the prefix proposes the next number for it, which is 001 since nothing has been
    // saved yet.
    EXPECT_EQ(v.EdCampo1->text().trimmed(), QStringLiteral("001"));
    QTest::keyClick(v.EdCampo1, Qt::Key_Return);
    QTest::keyClick(v.DBFecha, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.Tercero.Caja);
    QTest::keyClicks(v.Tercero.Caja, QStringLiteral("900"));
    QTest::keyClick(v.Tercero.Caja, Qt::Key_Return);
    EXPECT_EQ(v.Tercero.Etiqueta->text(), QStringLiteral("PROVEEDOR"));
    // The focus is placed by hand, so the typing below does not depend on where Return left it
    // after the third party.
    v.DBValor->setFocus();
    QTest::keyClicks(v.DBValor, QStringLiteral("1000"));
    QTest::keyClick(v.DBValor, Qt::Key_Return);
    // A rate of zero makes the expected amount to accrue equal to the amount, 1000, without
    // repeating the present value formula in the test.
    QTest::keyClicks(v.DBTasa, QStringLiteral("0"));
    QTest::keyClick(v.DBTasa, Qt::Key_Return);
    QTest::keyClicks(v.DBCuotas, QStringLiteral("3"));
    QTest::keyClick(v.DBCuotas, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.CuentaD.Caja);
    // Both values appear on leaving the instalments, before anything is saved: three months from
    // today for the payment date.
    EXPECT_DOUBLE_EQ(gastos().value(u"VALCAUSAR").toDouble(), 1000.0);
    EXPECT_EQ(gastos().value(u"FECPAGO").toDateTime().date(), SumarMeses(3, QDate::currentDate()));
    QTest::keyClicks(v.CuentaD.Caja, QStringLiteral("5105.01"));
    QTest::keyClick(v.CuentaD.Caja, Qt::Key_Return);
    QTest::keyClicks(v.CuentaC.Caja, QStringLiteral("2505.01"));
    // Return in the last box saves the provision, which is why the dataset is browsing again right
    // after it.
    QTest::keyClick(v.CuentaC.Caja, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(gastos().state(), data::State::Browse);
    EXPECT_EQ(escalar("SELECT COUNT(*) FROM GASTOS WHERE NUMERO = '001' AND CUOTAS = 3").toInt(), 1);
    EXPECT_EQ(contador(), QStringLiteral("001"));
    v.BtnCalcular->click();
    EXPECT_EQ(escalar("SELECT COUNT(*) FROM DEGASTOS").toInt(), 3);
}

TEST_F(ProvisionGastosVentana, AnAssetLineLocksTheHeaderWhileItIsTyped) {
    guardado();
    TFrmProvisionGastos& v = ventana();
    QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
    v.paginas->setCurrentIndex(1);
    auto* navegador = v.findChild<ui::DBNavigator*>(QStringLiteral("DBNavigatorMat"));
    ASSERT_NE(navegador, nullptr);
    // Presses the button through the navigator's own method, without a mouse. The test after this
    // one uses real clicks, because there the movement of the focus matters.
    navegador->btnClick(ui::NavigateButton::Insert);
    ASSERT_EQ(activos().state(), data::State::Insert);
    // While a line is being typed the header's panels are disabled, so the user cannot move to
    // another provision or change this one. Saving the line enables them again, and the article
    // box goes back to read only.
    EXPECT_FALSE(v.pnOpciones->isEnabled());
    EXPECT_FALSE(v.PnBarra->isEnabled());
    EXPECT_FALSE(v.EdArticulo->isReadOnly());
    // The short barcode goes through the same lookup as in the rules: 123 stands for 0000000000123
    // and ends up as A001. Return then saves the line.
    QTest::keyClicks(v.EdArticulo, QStringLiteral("123"));
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(activos().state(), data::State::Browse);
    EXPECT_EQ(activos().value(u"codigo").toString().trimmed(), QStringLiteral("A001"));
    EXPECT_EQ(v.LbNomArticulo->text(), QStringLiteral("SILLA"));
    EXPECT_TRUE(v.pnOpciones->isEnabled());
    EXPECT_TRUE(v.EdArticulo->isReadOnly());
}

// The asset page's insert clicked as the clerk does, after a click on its tab: that page stays
// drawn, its tab marked and the focus on it (the article box while typing), never on the expense
// lines of the other page, while the line is typed and after it is cancelled.
TEST_F(ProvisionGastosVentana, AnAssetInsertKeepsTheAssetPageShownAndItsTabMarked) {
    TFrmProvisionGastos& v = abierta();
    QTabBar* pestanas = v.paginas->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_EQ(PaginaVisible(v), 1);
    auto* navegador = v.findChild<ui::DBNavigator*>(QStringLiteral("DBNavigatorMat"));
    ASSERT_NE(navegador, nullptr);
    // The second step cancels what the first began, so the order of the two cannot be swapped.
    const struct {
        ui::NavigateButton boton;
        bool tecleando;
    } pasos[] = {{ui::NavigateButton::Insert, true}, {ui::NavigateButton::Cancel, false}};
    for (const auto& p : pasos) {
        SCOPED_TRACE(static_cast<int>(p.boton));
        QTest::mouseClick(navegador->button(p.boton), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(activos().state(), p.tecleando ? data::State::Insert : data::State::Browse)
            << m_ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(v.paginas->currentIndex(), 1);
        EXPECT_EQ(PaginaVisible(v), 1);
        QWidget* foco = QApplication::focusWidget();
        // The focus may be nowhere, which gives a null pointer, so that is checked before asking
        // which page it belongs to. While the line is typed the next check is stricter and
        // requires the article box itself.
        EXPECT_TRUE(foco && v.pagina2->isAncestorOf(foco)) << (foco ? foco->objectName().toStdString() : "");
        EXPECT_TRUE(!p.tecleando || v.EdArticulo->hasFocus());
        EXPECT_EQ(v.pnOpciones->isEnabled(), !p.tecleando);
    }
}

TEST_F(ProvisionGastosVentana, TheMenuItemIsEnabled) {
    TVentanas ventanas;
    // The window is registered under its class name, and that name is what the list is asked for.
    RegistrarProvisionGastos(ventanas, m_global, m_datosAc, m_reglas);
    EXPECT_TRUE(ventanas.Contiene(QStringLiteral("TFrmProvisionGastos")));
}

// The layout folder points at the test's temporary folder, which holds no layout until a test
// copies one there. This makes it possible to try both the absence of the layout and a real print.
class ImpresionProvision : public ProvisionGastosVentana {
protected:
    void SetUp() override {
        ProvisionGastosVentana::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
    }
    VistaPdf m_vistaPdf{m_folder.file(QStringLiteral("vista.pdf"))};
    // While this object lives, messages and previews go to the view that captures the text, so
    // these tests read messages from m_vistaPdf and not from m_ui. It is declared after the view
    // it refers to and is therefore released before it.
    interaction::ScopedService m_alcance{m_vistaPdf};
};

TEST_F(ImpresionProvision, OnlyAPostedProvisionPrintsAndAMissingLayoutIsSaid) {
    const int id = guardado();
    TFrmProvisionGastos& v = ventana();
    v.btnImprimir->click();
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("Debe Asentar el movimiento ")});
    asentar(id);
    // The company's name and number are set when the window is already open, so finding them in
    // the text shows that they are read at the moment of printing.
    m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
    m_global.EmpresaNit = QStringLiteral("800100200");
    m_vistaPdf.clearCalls();
    v.btnImprimir->click();
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("No Existe el Archivo RepAF_ProvisionGastos.fr3")});
    // Same button and same provision as before; the copied layout is the only change between the
    // message and a printed page.
    ASSERT_TRUE(QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_ProvisionGastos.fr3"),
                            m_folder.file(QStringLiteral("RepAF_ProvisionGastos.fr3"))));
    v.btnImprimir->click();
    ASSERT_EQ(m_vistaPdf.m_textos.size(), 1) << m_vistaPdf.transcript().join(u'\n').toStdString();
    const QString& texto = m_vistaPdf.m_textos.front();
    // 10/03/2025 is the payment date, twelve months after the provision's own date of 10 March
    // 2024.
    for (const char* esperado : {"PROVISIÓN DE GASTOS", "00000001", "MUNICIPIO DE PRUEBA", "800100200", "PROVEEDOR",
                                 "10/03/2025", "CUOTAS: 12"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

// Every amount of the printed provision in the one format its grid shows amounts in, thousands and
// cents, and the rate with two decimals: never "1200" beside "1,200.00".
TEST_F(ImpresionProvision, EachAmountPrintsWithThousandsAndCents) {
    asentar(guardado());
    ASSERT_TRUE(QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_ProvisionGastos.fr3"),
                            m_folder.file(QStringLiteral("RepAF_ProvisionGastos.fr3"))));
    ventana().btnImprimir->click();
    ASSERT_EQ(m_vistaPdf.m_textos.size(), 1) << m_vistaPdf.transcript().join(u'\n').toStdString();
    const QString& texto = m_vistaPdf.m_textos.front();
    // One to three digits, then groups of three after commas, then a point and two decimals. It
    // accepts 1,200.00 and 98.50; anchored to the whole column, as it is further down, it refuses
    // 1200 and 1200.00.
    const QString monto = QStringLiteral("\\d{1,3}(,\\d{3})*\\.\\d{2}");
    for (const QString& cabecera :
         QStringList{QStringLiteral("VALOR\\s+:\\s+1,200\\.00"), QStringLiteral(":\\s+12\\.00 %\\s+/\\s+12"),
                     QString(QStringLiteral("VALOR A CAUSAR\\s+:\\s+") + monto + QStringLiteral("\\s"))})
        EXPECT_TRUE(texto.contains(QRegularExpression(cabecera))) << cabecera.toStdString() << "\n"
                                                                  << texto.toStdString();
    // Recognises an instalment line by its date and two columns, whatever the columns contain. A
    // badly formatted amount is thus still picked up and fails the check below, instead of being
    // passed over as some other line.
    const QRegularExpression cuota(QStringLiteral("^\\s*\\d{2}/\\d{2}/\\d{4}\\s+(\\S+)\\s+(\\S+)\\s*$"));
    const QRegularExpression formato(QString(u'^' + monto + u'$'));
    int cuotas = 0;
    for (const QString& linea : texto.split(u'\n')) {
        const QRegularExpressionMatch m = cuota.match(linea);
        if (!m.hasMatch())
            continue;
        ++cuotas;
        EXPECT_TRUE(formato.match(m.captured(1)).hasMatch() && formato.match(m.captured(2)).hasMatch())
            << linea.toStdString();
    }
    // Without this count the loop would also pass if no line had been recognised at all.
    EXPECT_EQ(cuotas, 12) << texto.toStdString();
}

} // namespace
