/*
 * Runs events stored as script text in the SCRIPTS table of a company database and checks what
 * they leave behind. A test inserts scripts with evento, sets parameters or the answer on
 * m_global, and calls EjecutarEvento with a name. It then reads the parameters and Retorno back,
 * together with the dialogs recorded by the scripted interaction service. SetUp creates the
 * database in a temporary folder first, so each test starts without the events of another.
 */
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"
#include "scripting/U_HostEventos.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The program's state module running the company's own events through the script host.
class HostEventosTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_datos.BDActual.setLocation(m_folder.file(QStringLiteral("EMPRESA.GDB")));
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
    }
    void evento(const QString& nombre, const QString& texto) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO SCRIPTS (NOMSCRIPT, CONSCRIPT) VALUES (?, ?)"),
                                 {nombre, texto});
    }

    // The order of these members matters: m_global is built on m_datos, m_host on m_global and
    // m_scope on m_ui, and destruction runs in reverse.
    TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
    THostEventos m_host{m_global};
};

// With Parametro1 at "15", the outer event answers N and writes "visto 15" into parameter 2, and
// the inner one copies that with "!" into parameter 3. Both events are called in a different case
// from the one they are stored in.
TEST_F(HostEventosTest, ParametersAndAnswerTravelBetweenProgramAndEvents) {
    evento(QStringLiteral("ASEN_FACCOM"), QStringLiteral("begin\n"
                                                         "  if Zarn_GE_LeeParam(1) = '15' then Zarn_GE_Retorna('N');\n"
                                                         "  Zarn_GE_GrabaParam(2, 'visto ' + Zarn_GE_LeeParam(1));\n"
                                                         "  Zarn_GE_EjecutarEvento('segundo');\n"
                                                         "end."));
    evento(QStringLiteral("SEGUNDO"), QStringLiteral("begin Zarn_GE_GrabaParam(3, Zarn_GE_LeeParam(2) + '!'); end."));
    m_global.Parametro1 = QStringLiteral("15");
    m_global.Retorno = QStringLiteral("S");
    EXPECT_TRUE(m_global.EjecutarEvento(QStringLiteral("asen_faccom")));
    EXPECT_EQ(m_global.Retorno, QStringLiteral("N"));
    EXPECT_EQ(m_global.Parametro2, QStringLiteral("visto 15"));
    EXPECT_EQ(m_global.Parametro3, QStringLiteral("visto 15!")) << "the inner event sees what the outer wrote";
    EXPECT_TRUE(m_ui.calls().empty());
}

// The single message counted at the end also shows that the missing event was silent.
TEST_F(HostEventosTest, MissingEventLeavesTheAnswerAndACompileErrorIsShownOnce) {
    m_global.Retorno = QStringLiteral("S");
    EXPECT_FALSE(m_global.EjecutarEvento(QStringLiteral("REVE_GASTO")));
    EXPECT_EQ(m_global.Retorno, QStringLiteral("S"));
    // The valid Retorna call stands before the syntax error, so a partly executed script would
    // show up as N.
    evento(QStringLiteral("ASEN_GASTO"), QStringLiteral("begin Zarn_GE_Retorna('N'); if then end."));
    EXPECT_FALSE(m_global.EjecutarEvento(QStringLiteral("ASEN_GASTO")));
    EXPECT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_global.Retorno, QStringLiteral("S")) << "an event that did not compile did not run";
}

TEST_F(HostEventosTest, ScriptDialogsGoThroughTheInteractionService) {
    evento(QStringLiteral("PREGUNTA"),
           QStringLiteral("begin\n"
                          "  if MessageDlg('¿Continuar?', mtConfirmation, [mbYes, mbNo], 0) = mrNo then\n"
                          "    Zarn_GE_Retorna('N');\n"
                          "  ShowMessage('Listo');\n"
                          "end."));
    // The answer is queued before the run, since MessageDlg takes it while the script is
    // executing.
    m_ui.answer(interaction::Result::No);
    EXPECT_TRUE(m_global.EjecutarEvento(QStringLiteral("PREGUNTA")));
    EXPECT_EQ(m_global.Retorno, QStringLiteral("N"));
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("¿Continuar?"), QStringLiteral("Listo")}));
    EXPECT_EQ(m_ui.messages().at(0).kind, interaction::MessageKind::Confirmation);
}

} // namespace
