/*
 * Checks the rules for accounting periods: how they order, which can be selected, which are locked
 * and how the update period is set up. Periods live as month and year texts in stored variables,
 * mirrored by fields of the global state. Tests write the variables, call the UPeriodo functions
 * or their TGlobalC counterparts, and then compare the result, the messages recorded by the
 * scripted service and the variables read back. Months run from 0, the opening, to 13, the
 * closings, so several cases sit on those two ends.
 */
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Periodo.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const QString Cerrado = QStringLiteral("El Periodo se Encuentra Cerrado hasta: ");
const QString NoCreado = QStringLiteral("El Periodo No se ha Creado, El Ultimo Periodo Creado va en : ");

class PeriodoTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_datos.BDActual.setLocation(m_folder.file(QStringLiteral("EMPRESA.GDB")));
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
    }
    // Goes through the global state, as the tested code does, and not by SQL. An empty value
    // stands for a period that is not configured.
    void grabar(const char* clave, const char* valor) {
        m_global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
    }
    QString leer(const char* clave) { return m_global.LeeVariable(QString::fromLatin1(clave)); }
    // Takes month before year, the reverse of TPeriodo{year, month}. The first pair is the month
    // of the opening balances, the second the last created period; together they bound what can be
    // selected.
    void periodos(const char* mesIni, const char* anoIni, const char* mesCrea, const char* anoCrea) {
        grabar("GAF_MESINI", mesIni);
        grabar("GAF_ANOINI", anoIni);
        grabar("GAF_ULTPERIODOCREA", mesCrea);
        grabar("GAF_ULTANOCREA", anoCrea);
    }
    // Sets the last locked period; earlier ones count as locked too. Two empty texts mean that
    // nothing is locked.
    void cerrado(const char* mes, const char* ano) {
        grabar("GAF_PERIODOCERRADO", mes);
        grabar("GAF_ANOCERRADO", ano);
    }

    TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
};

TEST_F(PeriodoTest, PeriodsOrderByYearThenMonth) {
    // The year decides first, so 2023/13 comes before 2024/0 although 13 is the greater month.
    EXPECT_LT((TPeriodo{2024, 0}), (TPeriodo{2024, 1}));
    EXPECT_GT((TPeriodo{2024, 13}), (TPeriodo{2024, 12}));
    EXPECT_LT((TPeriodo{2023, 13}), (TPeriodo{2024, 0}));
    // January goes back to month 12 and not to 13: the step is by calendar month and skips the
    // closings.
    EXPECT_EQ((TPeriodo{2024, 1}).Anterior(), (TPeriodo{2023, 12}));
    EXPECT_EQ((TPeriodo{2024, 7}).Anterior(), (TPeriodo{2024, 6}));
    // A period needs both halves; with either one blank there is no period to read.
    EXPECT_FALSE(TPeriodo::Leer(QString(), QStringLiteral("2024")));
    EXPECT_FALSE(TPeriodo::Leer(QStringLiteral("03"), QString()));
    EXPECT_EQ(UPeriodo::NombreLista(0), QStringLiteral("INICIAL"));
    EXPECT_EQ(UPeriodo::NombreLista(13), QStringLiteral("CIERRES"));
}

TEST_F(PeriodoTest, SelectionProposesTheLastPeriodAndStoresTheFallbacks) {
    // The proposal has three sources in order: the last period used, then the update period, then
    // January 2010. Whatever is chosen is written back to the variables and to the working period,
    // so merely opening the selection changes stored data.
    EXPECT_EQ(UPeriodo::IniciarSelPeriodo(m_global), (TPeriodo{2010, 1}));
    EXPECT_EQ(leer("ULTPERIODO"), QStringLiteral("01"));
    EXPECT_EQ(leer("ULTANO"), QStringLiteral("2010"));
    EXPECT_EQ(m_global.MesTrabajo, QStringLiteral("01"));
    EXPECT_EQ(m_global.AnoTrabajo, QStringLiteral("2010"));

    // Blanking the last used period makes the second source, 05/2023, show.
    grabar("ULTPERIODO", "");
    grabar("ULTANO", "");
    grabar("GAF_PERACTUALIZA", "05");
    grabar("GAF_ANOACTUALIZA", "2023");
    EXPECT_EQ(UPeriodo::IniciarSelPeriodo(m_global), (TPeriodo{2023, 5}));
    EXPECT_EQ(leer("ULTPERIODO"), QStringLiteral("05"));

    // The update period is still 05/2023 here, so getting 13/2022 proves that the last used period
    // wins. It also shows that 13 is accepted as a stored month.
    grabar("ULTPERIODO", "13");
    grabar("ULTANO", "2022");
    EXPECT_EQ(UPeriodo::IniciarSelPeriodo(m_global), (TPeriodo{2022, 13}));
    EXPECT_TRUE(m_ui.calls().empty());
}

struct CasoRango {
    const char* ano;
    int mes;
    bool aceptado;
};

TEST_F(PeriodoTest, SelectionWithinOpeningBalancesAndLastCreatedPeriod) {
    periodos("06", "2020", "03", "2024");
    const QString fuera = QStringLiteral("El Año y Periodo Seleccionados no Corresponde. Deben estar entre :  "
                                         "Junio-2020  y  Marzo-2024");
    // Both ends are included: 2020/6 and 2024/3 pass, 2020/5 and 2024/4 do not. Months 0 and 13
    // follow the same order, so 2021/0 and 2023/13 fall inside, while 2020/0 comes before June
    // 2020 and 2024/13 after March 2024.
    const CasoRango casos[] = {
        {"2020", 5, false}, {"2024", 4, false}, {"2020", 6, true},   {"2024", 3, true},   {"2020", 0, false},
        {"2021", 0, true},  {"2023", 13, true}, {"2024", 13, false}, {"2019", 13, false},
    };
    for (const CasoRango& c : casos) {
        SCOPED_TRACE(std::string(c.ano) + "/" + std::to_string(c.mes));
        // A known value, put back for each case, shows whether the call stored anything. No
        // accepted case uses month 7, so a leftover cannot pass for a stored result.
        grabar("ULTPERIODO", "07");
        m_ui.clearCalls();
        EXPECT_EQ(UPeriodo::AceptarSelPeriodo(m_global, QString::fromLatin1(c.ano), c.mes), c.aceptado);
        if (c.aceptado) {
            EXPECT_TRUE(m_ui.calls().empty());
            // Months are stored with two digits: 6 becomes "06" and 13 stays "13".
            EXPECT_EQ(leer("ULTPERIODO"), QStringLiteral("%1").arg(c.mes, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(leer("ULTANO"), QString::fromLatin1(c.ano));
            EXPECT_EQ(m_global.AnoTrabajo, QString::fromLatin1(c.ano));
        } else {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{fuera});
            EXPECT_EQ(leer("ULTPERIODO"), QStringLiteral("07")) << "nothing stored";
        }
    }
    m_ui.clearCalls();
    // A year that is not a number is refused with its own message, before any talk of the range.
    EXPECT_FALSE(UPeriodo::AceptarSelPeriodo(m_global, QStringLiteral("20a4"), 3));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Digite el Año !!")});
}

TEST_F(PeriodoTest, SelectionWithoutOpeningBalancesWarnsAndAccepts) {
    // Without opening balances there is no lower limit to check, so even 1999 with month 13 is
    // stored. The warning informs and does not stop the selection.
    EXPECT_TRUE(UPeriodo::AceptarSelPeriodo(m_global, QStringLiteral("1999"), 13));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Debe acceder al Menu Archivo/Configuracion/Generales y "
                                         "configurar Saldos Iniciales Acumulados al Mes de y Año !!")});
    EXPECT_EQ(m_global.MesTrabajo, QStringLiteral("13"));
    EXPECT_EQ(leer("ULTANO"), QStringLiteral("1999"));
}

TEST_F(PeriodoTest, AcceptingMarksPostedReturnsAsReinstated) {
    // Accepting a period has a side effect on assets: those in a posted RB or RE movement get
    // REINTEGRADO = 'S'. Asset 102 starts with 'N' to show that an existing value is overwritten,
    // while the others start as NULL.
    db::Attachment& e = m_datos.BDActual;
    for (int matid : {101, 102, 103, 104})
        e.execute(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, REINTEGRADO) VALUES (?, ?, ?)"),
                  {matid, QString::number(matid), matid == 102 ? QVariant(QStringLiteral("N")) : QVariant()});
    // 101: posted RB; 102: posted RE; 103: RB not posted; 104: posted of another kind.
    const struct {
        int transaid;
        const char* tipo;
        bool asentado;
        int matid;
    } documentos[] = {{1, "RB", true, 101}, {2, "RE", true, 102}, {3, "RB", false, 103}, {4, "EN", true, 104}};
    // FECHASENTAD is what makes a movement posted, so it stays NULL for document 3. The DETRANSA
    // row links the movement to its asset, and without it no asset would be reached.
    for (const auto& d : documentos) {
        e.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, FECHASENTAD) "
                                 "VALUES (?, CURRENT_TIMESTAMP, ?, ?, ?)"),
                  {d.transaid, QString::fromLatin1(d.tipo), QString::number(d.transaid),
                   d.asentado ? QVariant(QDateTime::currentDateTime()) : QVariant()});
        e.execute(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID) VALUES (?, ?, ?)"),
                  {d.transaid, d.transaid, d.matid});
    }
    // Fatal because the marks below mean nothing if the selection was refused.
    ASSERT_TRUE(UPeriodo::AceptarSelPeriodo(m_global, QStringLiteral("2024"), 1));
    QStringList marcas;
    for (int matid : {101, 102, 103, 104})
        marcas << e.scalar(QStringLiteral("SELECT REINTEGRADO FROM MATERIAL WHERE MATID = ?"), {matid}).toString();
    // NULL reads back as an empty text, so the last two entries show assets left unmarked.
    EXPECT_EQ(marcas, (QStringList{QStringLiteral("S"), QStringLiteral("S"), QString(), QString()}));
}

TEST_F(PeriodoTest, UpdatePeriodLocksTheMonthBefore) {
    // Choosing January 2024 locks December 2023, the result of Anterior, and not the closings of
    // 2023. Both periods go to the variables and to the global state.
    EXPECT_TRUE(UPeriodo::AceptarSelInicioAct(m_global, QStringLiteral("2024"), 1));
    EXPECT_EQ(leer("GAF_PERACTUALIZA"), QStringLiteral("01"));
    EXPECT_EQ(leer("GAF_ANOACTUALIZA"), QStringLiteral("2024"));
    EXPECT_EQ(leer("GAF_PERIODOCERRADO"), QStringLiteral("12"));
    EXPECT_EQ(leer("GAF_ANOCERRADO"), QStringLiteral("2023"));
    EXPECT_EQ(m_global.PerCerrado + m_global.AnoCerrado, QStringLiteral("122023"));
    EXPECT_EQ(m_global.PerActualiza + m_global.AnoActualiza, QStringLiteral("012024"));

    // With opening balances at 06/2020, the update period may not come before them: 2020/5 is
    // refused and 2020/6 accepted.
    periodos("06", "2020", "", "");
    EXPECT_FALSE(UPeriodo::AceptarSelInicioAct(m_global, QStringLiteral("2020"), 5));
    // The calls have not been cleared since the start of the test, so finding a single message
    // also proves that the first selection was silent.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Saldos iniciales configurados a Junio de 2020, el mes y "
                                                              "año seleccionados debe ser igual o posterior")});
    // The refused call must leave the January set above in place.
    EXPECT_EQ(leer("GAF_PERACTUALIZA"), QStringLiteral("01")) << "nothing stored";
    EXPECT_TRUE(UPeriodo::AceptarSelInicioAct(m_global, QStringLiteral("2020"), 6));
    m_ui.clearCalls();
    EXPECT_FALSE(UPeriodo::AceptarSelInicioAct(m_global, QStringLiteral(""), 6));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Digite el Año !!")});
}

struct CasoCerrado {
    const char* mesTrabajo;
    const char* mesCerrado;
    const char* anoCerrado;
    QString mensaje; // empty: not locked
};

TEST_F(PeriodoTest, LockedWorkingPeriod) {
    // A working period is locked when it is equal to or earlier than the closed one. Month 12 is
    // locked by a closing at 13 of the same year, but 13 is not locked by 12. The message names
    // the closed period and not the working one, hence "Cierres" for working month 12.
    const CasoCerrado casos[] = {
        {"03", "03", "2024", Cerrado + QStringLiteral("Marzo - 2024")},
        {"04", "03", "2024", {}},
        {"00", "00", "2024", Cerrado + QStringLiteral("Inicial - 2024")},
        {"01", "00", "2024", {}},
        {"00", "13", "2023", {}}, // the year's opening comes after the closings of the year before
        {"13", "12", "2024", {}},
        {"12", "13", "2024", Cerrado + QStringLiteral("Cierres - 2024")},
        {"03", "", "", {}}, // nothing locked
    };
    m_global.AnoTrabajo = QStringLiteral("2024");
    for (const CasoCerrado& c : casos) {
        SCOPED_TRACE(std::string(c.mesTrabajo) + " / " + c.mesCerrado + "-" + c.anoCerrado);
        cerrado(c.mesCerrado, c.anoCerrado);
        m_global.MesTrabajo = QString::fromLatin1(c.mesTrabajo);
        m_ui.clearCalls();
        // An empty expected message doubles as the expected answer: the function speaks exactly
        // when it reports a lock.
        EXPECT_EQ(m_global.PeriodoCerrado(), !c.mensaje.isEmpty());
        EXPECT_EQ(m_ui.messageTexts(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje});
    }
}

TEST_F(PeriodoTest, LockJudgesTheUsersOwnPeriodNotTheSharedOne) {
    cerrado("03", "2024");
    // The stored period 02/2024 would be locked by 03/2024, while the working period 05/2024 is
    // not. The answer of false below therefore proves that the working fields are the ones
    // compared.
    grabar("ULTPERIODO", "02");
    grabar("ULTANO", "2024");
    m_global.MesTrabajo = QStringLiteral("05");
    m_global.AnoTrabajo = QStringLiteral("2024");
    EXPECT_FALSE(UPeriodo::PeriodoCerrado(m_global));
    // The state has three values: true for open, false for closed and no value when no closing is
    // configured. Callers must tell the last two apart, as both are false in a loose test.
    EXPECT_EQ(UPeriodo::EstadoPeriodoAbierto(m_global), std::optional<bool>(true));
    m_global.MesTrabajo = QStringLiteral("03");
    EXPECT_EQ(UPeriodo::EstadoPeriodoAbierto(m_global), std::optional<bool>(false));
    cerrado("", "");
    EXPECT_EQ(UPeriodo::EstadoPeriodoAbierto(m_global), std::nullopt);
}

struct CasoFecha {
    const char* fecha;
    QStringList mensajes;
};

TEST_F(PeriodoTest, DatesInLockedOrNotCreatedPeriods) {
    // February is closed and April is the last created period, which leaves March and April 2024
    // free. The cases test the days on both sides of those limits, including 29 February in a leap
    // year.
    cerrado("02", "2024");
    grabar("GAF_ULTPERIODOCREA", "04");
    grabar("GAF_ULTANOCREA", "2024");
    const CasoFecha casos[] = {
        {"31/03/2024", {}},
        {"29/02/2024", {Cerrado + QStringLiteral("Febrero - 2024")}},
        {"15/12/2023", {Cerrado + QStringLiteral("Febrero - 2024")}},
        {"30/04/2024", {}},
        {"01/05/2024", {NoCreado + QStringLiteral("Abril - 2024")}},
    };
    for (const CasoFecha& c : casos) {
        SCOPED_TRACE(c.fecha);
        m_ui.clearCalls();
        // The result is the reverse of what the name suggests: true means that the date is refused
        // and a message was shown.
        EXPECT_EQ(m_global.ValidarPeriodoFecha(QString::fromLatin1(c.fecha)), !c.mensajes.isEmpty());
        EXPECT_EQ(m_ui.messageTexts(), c.mensajes);
    }
    // Closing March moves the limit, and the 31/03/2024 accepted above is now refused.
    cerrado("03", "2024");
    m_ui.clearCalls();
    EXPECT_TRUE(UPeriodo::ValidarPeriodoFecha(m_global, QStringLiteral("31/03/2024")));
    // Both checks speak when a date is in both (a created period locked after the last one created).
    cerrado("06", "2024");
    m_ui.clearCalls();
    EXPECT_TRUE(UPeriodo::ValidarPeriodoFecha(m_global, QStringLiteral("10/05/2024")));
    // The order of the messages is part of the check: the lock speaks first, then the missing
    // period. 10/05/2024 lies before the closed June and after the created April.
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{Cerrado + QStringLiteral("Junio - 2024"), NoCreado + QStringLiteral("Abril - 2024")}));
    // With no period configured neither check has a limit, so a date in 2030 passes in silence.
    periodos("", "", "", "");
    cerrado("", "");
    m_ui.clearCalls();
    EXPECT_FALSE(UPeriodo::ValidarPeriodoFecha(m_global, QStringLiteral("10/05/2030")));
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(PeriodoTest, CalendarMonthOfTheWorkingPeriod) {
    // Months 0 and 13 do not exist in the calendar, so they are brought to the nearest real month,
    // 01 and 12, for uses that need a date.
    const std::pair<const char*, const char*> casos[] = {{"00", "01"}, {"13", "12"}, {"07", "07"}, {"01", "01"}};
    for (const auto& [mes, calendario] : casos) {
        SCOPED_TRACE(mes);
        m_global.MesTrabajo = QString::fromLatin1(mes);
        EXPECT_EQ(m_global.PeriodoActual(), QString::fromLatin1(calendario));
    }
}

TEST_F(PeriodoTest, UpdatePeriodStepWithoutOpeningBalancesDoesNothing) {
    // Returning true lets the caller go on: without opening balances the step counts as passed,
    // and no dialog is opened.
    EXPECT_TRUE(m_global.ConfigurarPeriodoActualizacion());
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(PeriodoTest, UpdatePeriodStepProposesTheLatestDepreciatedMonth) {
    periodos("06", "2020", "", "");
    db::Attachment& e = m_datos.BDActual;
    for (int matid : {101, 102})
        e.execute(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (?, ?)"),
                  {matid, QString::number(matid)});
    // Asset 102 has the most depreciated months; its latest is 11/2023 (13 has no depreciation).
    const struct {
        int matid, ano;
        const char* mes;
        double dep;
    } saldos[] = {{101, 2024, "02", 5}, {102, 2023, "09", 1}, {102, 2023, "10", 1},
                  {102, 2023, "11", 1}, {102, 2023, "13", 0}, {102, 2024, "00", 7}};
    for (const auto& s : saldos)
        e.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, DEPRECIACION) VALUES (?, ?, ?, ?)"),
                  {s.matid, s.ano, QString::fromLatin1(s.mes), s.dep});
    // The answer must be queued before the call, since the step opens this dialog itself. The
    // first value is whether it was accepted, the second what it returns; here the user cancels.
    m_ui.answerModal(QStringLiteral("TSelInicioAct"), {false, {}});
    EXPECT_FALSE(UPeriodo::ConfigurarPeriodoActualizacion(m_global));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Ultimos Calculos Depreciaciones a Año = 2023 y mes 11")});
    // Call 0 is the message and call 1 the dialog. The check is fatal because at(1) is used next.
    ASSERT_EQ(m_ui.calls().size(), 2u);
    EXPECT_EQ(m_ui.calls().at(1).name, QStringLiteral("TSelInicioAct"));
    EXPECT_EQ(m_ui.calls().at(1).arguments.value(QStringLiteral("mes")).toString(), QStringLiteral("11"));
    EXPECT_EQ(m_ui.calls().at(1).arguments.value(QStringLiteral("ano")).toString(), QStringLiteral("2023"));
    // After a cancel the step returns false and leaves the last created period blank.
    EXPECT_EQ(leer("GAF_ULTPERIODOCREA"), QString()) << "nothing moved after a cancel";
}

TEST_F(PeriodoTest, UpdatePeriodStepWithoutDepreciationProposesTheServerMonth) {
    periodos("06", "2020", "", "");
    // An accepted dialog with no returned values is enough for the step to succeed.
    m_ui.answerModal(QStringLiteral("TSelInicioAct"), {true, {}});
    EXPECT_TRUE(UPeriodo::ConfigurarPeriodoActualizacion(m_global));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se ha detectado calculo de depreciaciones")});
    // The expected month comes from the server's clock, the source of the proposal, because the
    // machine running the test may have another date.
    const QDate hoy = m_global.FechaHoraServidor().date();
    EXPECT_EQ(m_ui.calls().at(1).arguments.value(QStringLiteral("ano")).toString(), QString::number(hoy.year()));
    // Compared as a number, so the check does not depend on whether the month comes with a leading
    // zero.
    EXPECT_EQ(m_ui.calls().at(1).arguments.value(QStringLiteral("mes")).toInt(), hoy.month());
}

struct CasoCreado {
    const char* mesCrea;
    const char* anoCrea;
    const char* mesEsperado;
    const char* anoEsperado;
};

// With the update period already stored, the step opens no dialog and just keeps the last created
// period from falling behind it. That period moves forward and never back: 03/2024 rises to
// 05/2024, while 06/2024 stays.
TEST_F(PeriodoTest, UpdatePeriodStepMovesTheLastCreatedPeriodUp) {
    const CasoCreado casos[] = {
        {"03", "2024", "05", "2024"}, // before: moved up
        {"06", "2024", "06", "2024"}, // after: kept
        {"05", "2024", "05", "2024"}, // the same: kept
        {"", "", "05", "2024"},       // none: set
    };
    for (const CasoCreado& c : casos) {
        SCOPED_TRACE(std::string(c.mesCrea) + "-" + c.anoCrea);
        // All the variables are written again for each case, since the step changes the last
        // created period that the next case starts from.
        periodos("06", "2020", c.mesCrea, c.anoCrea);
        grabar("GAF_PERACTUALIZA", "05");
        grabar("GAF_ANOACTUALIZA", "2024");
        m_ui.clearCalls();
        EXPECT_TRUE(UPeriodo::ConfigurarPeriodoActualizacion(m_global));
        EXPECT_TRUE(m_ui.calls().empty());
        EXPECT_EQ(leer("GAF_ULTPERIODOCREA"), QString::fromLatin1(c.mesEsperado));
        EXPECT_EQ(leer("GAF_ULTANOCREA"), QString::fromLatin1(c.anoEsperado));
    }
    // Reads the state left by the last case, where no period had been created, and shows that the
    // global fields follow the stored variables.
    EXPECT_EQ(m_global.UltPeriodoCrea + m_global.UltAnoCrea, QStringLiteral("052024"));
}

} // namespace
