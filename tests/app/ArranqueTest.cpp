/*
 * Runs the program's start-up chain against real temporary databases and scripted window answers,
 * and checks which windows it asks for and in what order. The fixture builds an administration and
 * a company database from templates, writes the ADMINBD.inf that leads to the first, and points
 * the global paths at the folder. Each test queues answers, calls TArranque::Ejecutar and compares
 * its result with the recorded modal calls. The company database is opened by the scripted
 * selection window, so the later steps depend on that answer being accepted.
 */
#include "app/U_Arranque.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace testsupport;

namespace {

// The double answers the windows; the company selection window, when accepted, opens the
// company as the real one does.
class StartUpService : public interaction::ScriptedService {
public:
    std::function<void()> alAbrirEmpresa;
    // The base class records the call and supplies the scripted answer first. The hook then runs
    // before the result goes back, so the caller finds the company open as soon as the selection
    // is accepted; a cancelled selection opens nothing.
    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        interaction::ModalResult r = ScriptedService::showModal(name, arguments);
        if (name == u"TfrmSelEmpresaSig" && r.accepted && alAbrirEmpresa)
            alAbrirEmpresa();
        return r;
    }
};

class ArranqueTest : public ::testing::Test {
protected:
    // The braces around each attachment end its lifetime once the template is in place, before the
    // chain under test opens the same file through m_datos.
    void SetUp() override {
        const QString admin = m_folder.file(QStringLiteral("QUIBEL.gdb"));
        {
            db::Attachment a(admin, m_datos.Credenciales());
            testsupport::createFromTemplate(a, schema::Database::Admin);
        }
        m_empresa = m_folder.file(QStringLiteral("EMPRESA.GDB"));
        {
            db::Attachment e(m_empresa, m_datos.Credenciales());
            testsupport::createFromTemplate(e, schema::Database::Company);
        }
        // The start-up finds the administration database through the RUTABD line of this file, so
        // it must name the path created above.
        QFile inf(m_folder.file(QStringLiteral("ADMINBD.inf")));
        ASSERT_TRUE(inf.open(QIODevice::WriteOnly));
        inf.write("RUTABD=" + admin.toUtf8() + "\n");
        inf.close();
        m_global.Rutas = TRutas(m_folder.path());
        m_ui.alAbrirEmpresa = [this] {
            m_datos.BDActual.setLocation(m_empresa);
            m_datos.BDActual.open();
        };
    }

    // Keeps modal windows only, in the order they were asked; messages are left out and checked on
    // their own.
    QStringList windowsAsked() const {
        QStringList names;
        for (const auto& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Modal)
                names << c.name;
        return names;
    }

    // Declaration order matters: the folder outlives the databases in it, m_global is built from
    // m_datos, and m_scope from m_ui. Destruction runs in reverse.
    TempFolder m_folder;
    QString m_empresa;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    StartUpService m_ui;
    interaction::ScopedService m_scope{m_ui};
};

// Every step the user cancels ends the chain there, and no later window is shown.
TEST_F(ArranqueTest, EachCancelledStepEndsTheProgram) {
    {
        // Opening balances kept: the update-period step is asked too.
        db::Attachment e(m_empresa, m_datos.Credenciales());
        e.open();
        TGlobalC::GrabaVariableEn(e, QStringLiteral("GAF_MESINI"), QStringLiteral("01"));
    }
    const QStringList steps = {QStringLiteral("TfrmSelEmpresaSig"), QStringLiteral("TPassword"),
                               QStringLiteral("TSelInicioAct"), QStringLiteral("TSelPeriodo")};
    // Each round accepts the steps before the cancelled one and refuses that one. With cancelled =
    // 2 the company and the password are accepted, TSelInicioAct is refused, and TSelPeriodo must
    // not appear.
    for (int cancelled = 0; cancelled < steps.size(); ++cancelled) {
        SCOPED_TRACE(steps.at(cancelled).toStdString());
        m_ui.clearCalls();
        // The rounds share m_global, and the first one leaves this flag true, so it is reset for
        // the later rounds to show their own effect.
        m_global.EmpresaNoAbierta = false;
        m_ui.answerModal(QStringLiteral("TPresentaSig"), {true, {}});
        for (int i = 0; i <= cancelled; ++i)
            m_ui.answerModal(steps.at(i), {i < cancelled, {}});
        EXPECT_FALSE(TArranque(m_global).Ejecutar());
        EXPECT_EQ(windowsAsked(), QStringList{QStringLiteral("TPresentaSig")} + steps.mid(0, cancelled + 1));
        // An answer left over would mean that the chain stopped earlier than the step being
        // cancelled.
        EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
        EXPECT_EQ(m_global.EmpresaNoAbierta, cancelled == 0);
    }
}

// No GAF_MESINI is stored here, so TSelInicioAct gets no answer and must not be asked.
TEST_F(ArranqueTest, AllStepsPassedShowsTheMainWindow) {
    for (const char* name : {"TPresentaSig", "TfrmSelEmpresaSig", "TPassword", "TSelPeriodo"})
        m_ui.answerModal(QString::fromLatin1(name), {true, {}});
    EXPECT_TRUE(TArranque(m_global).Ejecutar());
    EXPECT_EQ(windowsAsked(), (QStringList{QStringLiteral("TPresentaSig"), QStringLiteral("TfrmSelEmpresaSig"),
                                           QStringLiteral("TPassword"), QStringLiteral("TSelPeriodo")}))
        << "without opening balances the update period is not asked";
    EXPECT_TRUE(m_datos.BDAdmin.isOpen());
    EXPECT_FALSE(m_global.Terminal.isEmpty());
    EXPECT_LE(m_global.Terminal.size(), 30);
}

// A company with opening balances whose update period is set already is not asked for it again.
TEST_F(ArranqueTest, UpdatePeriodAskedOnlyWhileTheCompanyHasNone) {
    {
        // GAF_MESINI alone would bring up TSelInicioAct, as in the cancellation test; the two
        // update-period values are what keep it away. The period 03 stored here is the value
        // expected later in GAF_ULTPERIODOCREA.
        db::Attachment e(m_empresa, m_datos.Credenciales());
        e.open();
        for (const auto& [clave, valor] : {std::pair{"GAF_MESINI", "01"}, std::pair{"GAF_ANOINI", "2024"},
                                           std::pair{"GAF_PERACTUALIZA", "03"}, std::pair{"GAF_ANOACTUALIZA", "2024"}})
            TGlobalC::GrabaVariableEn(e, QString::fromLatin1(clave), QString::fromLatin1(valor));
    }
    for (const char* name : {"TPresentaSig", "TfrmSelEmpresaSig", "TPassword", "TSelPeriodo"})
        m_ui.answerModal(QString::fromLatin1(name), {true, {}});
    EXPECT_TRUE(TArranque(m_global).Ejecutar());
    EXPECT_EQ(windowsAsked(), (QStringList{QStringLiteral("TPresentaSig"), QStringLiteral("TfrmSelEmpresaSig"),
                                           QStringLiteral("TPassword"), QStringLiteral("TSelPeriodo")}));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA")), QStringLiteral("03"))
        << "the last created period moved up to the update period";
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

// The failure comes before even TPresentaSig, so the message is the only thing the user sees.
TEST_F(ArranqueTest, NoAdministrationDatabaseEndsBeforeAnyWindow) {
    QFile::remove(m_folder.file(QStringLiteral("ADMINBD.inf")));
    EXPECT_FALSE(TArranque(m_global).Ejecutar());
    EXPECT_TRUE(windowsAsked().isEmpty());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se encontró el archivo ADMINBD.inf")});
}

} // namespace
