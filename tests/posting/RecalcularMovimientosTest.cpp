/*
 * Runs the command that rebuilds the working month's account summary and the assets' movement
 * columns, and checks its three ends: done, refused or rolled back. SetUp leaves stale values in
 * the month, so an untouched month and a rebuilt one can't be mistaken for each other. Answers to
 * the command's questions must be queued before ejecutar, and its boxes are read from m_ui
 * afterwards.
 */
#include "posting/U_RecalcularMovimientos.h"
#include "tests/posting/ConfiguracionPrueba.h"
#include "tests/posting/ImputacionPrueba.h"

namespace {

using interaction::MessageKind;
using interaction::Result;

const QString Pregunta = QStringLiteral("Recalcular movimientos para el año 2024 y mes Marzo ?");

// A complete configuration with February locked, a month to rebuild whose summary and columns
// hold stale values, and one posted entry into the warehouse.
class RecalcularMovimientosTest : public ImputacionPrueba {
protected:
    void SetUp() override {
        ImputacionPrueba::SetUp();
        GrabarConfiguracionCompleta(m_global);
        // February's last figure, 5000, is what a rebuilt March has to open with; 1, 2, 3, 4 on
        // the next line and COM_E=9 below are values no correct rebuild would give.
        saldo(10, 2024, "02", {0, 0, 0, 5000});
        saldo(10, 2024, "03", {1, 2, 3, 4});
        activo({1});
        fila({1});
        sql(QStringLiteral("UPDATE SALAJUSTES SET COM_E = 9 WHERE MATID = ?"), {matid(1)});
        linea(documento({"EN", QDate(2024, 3, 5), nullptr, {}, BOD}), {1, 700});
    }
    void ejecutar() { RecalcularMovimientos(m_global, m_ac); }
    // No progress means that the work never started, so the failure test, which does start it,
    // repeats the other two checks itself.
    void sinCambios() {
        EXPECT_EQ(resumen(2024, "03"), (std::map<int, Saldo>{{10, {1, 2, 3, 4}}}));
        EXPECT_EQ(movimientos(1), QStringLiteral("COM_E=9"));
        EXPECT_TRUE(m_ui.progress().isEmpty());
    }
};

TEST_F(RecalcularMovimientosTest, YesRebuildsTheMonthInOneTransactionWithItsProgressAndNoAuditRow) {
    m_ui.answer(Result::Yes);
    ejecutar();
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(m_ui.messages()[0].text, Pregunta);
    EXPECT_EQ(m_ui.messages()[0].defaultButton, interaction::Button::No);
    // Account 10 opens with February's 5000 and has no movement. Account 11 gets the entry of 700:
    // 0 + 700 = 700.
    EXPECT_EQ(resumen(2024, "03"), (std::map<int, Saldo>{{10, {5000, 0, 0, 5000}}, {11, {0, 700, 0, 700}}}));
    EXPECT_EQ(movimientos(1), QStringLiteral("DEP_I=700"));
    const QStringList progreso = m_ui.progress();
    ASSERT_FALSE(progreso.isEmpty());
    EXPECT_TRUE(progreso.front().contains(QStringLiteral("Recalculando Movimientos")))
        << progreso.front().toStdString();
    EXPECT_EQ(m_datos.BDLog.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGAUDI")).toInt(), 0);
}

TEST_F(RecalcularMovimientosTest, AnIncompleteConfigurationALockedPeriodOrNoChangeNothing) {
    const struct {
        const char* caso;
        const char* clave;
        const char* valor;
        const char* antes; // put back after the case
        // Empty where the command has to stop before it asks; an answer is queued only for the
        // case that reaches the question.
        std::optional<Result> respuesta;
        MessageKind tipo;
        QString mensaje;
    } casos[] = {
        {"incomplete",
         "GAF_MESINI",
         "",
         "01",
         {},
         MessageKind::Warning,
         QStringLiteral("Debe acceder al Menu Archivo/Configuracion/Generales y configurar Saldos Iniciales "
                        "Acumulados al Mes de y Año !!")},
        {"locked",
         "GAF_PERIODOCERRADO",
         "03",
         "02",
         {},
         MessageKind::Warning,
         QStringLiteral("El Periodo se Encuentra Cerrado hasta: Marzo - 2024")},
        {"no", "GAF_PERIODOCERRADO", "02", "02", Result::No, MessageKind::Confirmation, Pregunta},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_ui.clearCalls();
        m_global.GrabaVariable(QString::fromLatin1(c.clave), QString::fromLatin1(c.valor));
        if (c.respuesta)
            m_ui.answer(*c.respuesta);
        ejecutar();
        ASSERT_EQ(m_ui.messages().size(), 1u);
        EXPECT_EQ(m_ui.messages()[0].kind, c.tipo);
        EXPECT_EQ(m_ui.messages()[0].text, c.mensaje);
        sinCambios();
        // Otherwise the empty GAF_MESINI of the first case would still be in force in the next
        // ones.
        m_global.GrabaVariable(QString::fromLatin1(c.clave), QString::fromLatin1(c.antes));
    }
}

// The warehouse account refuses its row: the rebuild stops after it has zeroed the columns and
// deleted the month, and everything is rolled back.
TEST_F(RecalcularMovimientosTest, AFailureMidRebuildLeavesTheMonthAsItWasAndShowsTheDatabasesText) {
    sql(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'cuenta bloqueada para la prueba'"));
    // Account 11 is the one the entry of 700 goes to, so the rebuild is sure to write its row.
    sql(QStringLiteral("CREATE TRIGGER IMPUTACI_PRUEBA FOR IMPUTACI ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS "
                       "BEGIN IF (NEW.PUCID = 11) THEN EXCEPTION E_PRUEBA; END"));
    m_ui.answer(Result::Yes);
    ejecutar();
    // The question, then the error.
    ASSERT_EQ(m_ui.messages().size(), 2u);
    EXPECT_EQ(m_ui.messages()[1].kind, MessageKind::Error);
    EXPECT_TRUE(m_ui.messages()[1].text.contains(QStringLiteral("cuenta bloqueada para la prueba")))
        << m_ui.messages()[1].text.toStdString();
    EXPECT_EQ(resumen(2024, "03"), (std::map<int, Saldo>{{10, {1, 2, 3, 4}}}));
    EXPECT_EQ(movimientos(1), QStringLiteral("COM_E=9"));
}

} // namespace
