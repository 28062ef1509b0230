/*
 * Runs the console's start-up, password windows, main window and company list against an
 * installation built in a temporary folder. The fixture creates the databases and connects the
 * administration one; a test then stores a password, queues its answers and starts the console or
 * presses a button. Modal requests go through one service, which shows registered windows for real
 * and answers the others from its script. What a real window must receive is queued before the
 * call that opens it, because that call returns only when the window closes. Results are read from
 * the global object, the datasets, the recorded messages and the databases.
 */
#include "app/U_Clave.h"
#include "app/U_DatosC.h"
#include "app/U_Empresas.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_ListEmpresas.h"
#include "app/U_PasswordVentana.h"
#include "console/U_CambiarClave.h"
#include "console/U_ClaveSupervisor.h"
#include "console/U_ClaveSv.h"
#include "console/U_Consola.h"
#include "console/U_Datos.h"
#include "console/U_Principal.h"
#include "console/U_Usuario.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "schema/Structure.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace testsupport;

namespace {

// The double of the console's tests: the windows a test registers are shown for real, the others
// answered from the script; the company selection, when accepted with a "codigo", opens that
// company as the real one does. Every window asked for is listed in `pedidas`.
class ServicioConsola : public interaction::ScriptedService {
public:
    explicit ServicioConsola(TGlobalC& global) : m_global(global) {}

    // A name registered here wins over a scripted answer of the same name, so a test that wants a
    // window scripted must leave it unregistered.
    interaction::ModalWindows ventanas;
    // Filled before the window is shown or answered, so refused and cancelled windows are listed
    // too. It belongs to this class and clearCalls leaves it alone; a test that wants just the
    // later requests clears it itself.
    QStringList pedidas;

    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        pedidas << name;
        if (ventanas.contains(name))
            return ventanas.show(name, arguments);
        interaction::ModalResult r = ScriptedService::showModal(name, arguments);
        // The first name is the selection of the start-up, the second the one behind the main
        // window's company button. A refused answer skips the block, so the company that was open
        // stays open.
        if ((name == u"TfrmSelEmpresaSig" || name == u"TfrmSelEmpresa") && r.accepted) {
            data::ClientDataSet& empresas = m_global.Datos().TEmpresas;
            // AbrirEmpresa takes no company as argument, so the list is opened and placed on the
            // row of "codigo" first.
            TDatos::Abrir(empresas);
            UEmpresas::Ubicar(empresas, r.values.value(QStringLiteral("codigo")).toString());
            m_global.AbrirEmpresa();
            // The scripted "accepted" gives way to what really happened: a company that did not
            // open comes back as a refusal.
            r.accepted = !m_global.EmpresaNoAbierta;
        }
        return r;
    }

private:
    // A reference, so the global object must outlive the service; the fixture declares it earlier
    // for that reason.
    TGlobalC& m_global;
};

// An installation made from its templates with two companies, "01" (EMPRESA UNO) and "02"
// (EMPRESA DOS), each with its database in the data folder, its backup reminders quiet and the
// text printer "LPT1" of the main program; the administration database has no supervisor
// password until a test sets one. Only the administration database is connected.
class ConsolaTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeInstallationTemplates(m_folder.path(), {.credentials = m_datosC.Credenciales()});
        m_global.Rutas = TRutas(m_folder.path());
        // The company files are created in this folder, which has to exist before the loop.
        QDir().mkpath(m_global.Rutas.Datos());
        for (const char* nombre : {"EMPRESA1.GDB", "EMPRESA2.GDB"}) {
            db::Attachment e(m_global.Rutas.Datos() + QString::fromLatin1(nombre), m_datosC.Credenciales());
            createFromTemplate(e, schema::Database::Company);
            // Today's date in both settings keeps the reminders quiet; a reminder would add
            // messages and break the tests that expect none.
            const QString hoy = TLib::TextoFecha(QDate::currentDate());
            TGlobalC::GrabaVariableEn(e, QStringLiteral("GFECULCOP"), hoy);
            TGlobalC::GrabaVariableEn(e, QStringLiteral("GFECBASEOK"), hoy);
            TGlobalC::GrabaVariableEn(e, QStringLiteral("GPTOTEXTO"), QStringLiteral("LPT1"));
        }
        {
            // The inner block ends this attachment before the global object connects to the same
            // file.
            db::Attachment a(m_folder.file(QStringLiteral("QUIBEL.gdb")), m_datosC.Credenciales());
            createFromTemplate(a, schema::Database::Admin);
        }
        m_global.CargarClaveBaseDatos();
        // A failure ends SetUp here and prints the messages shown so far; the inserts below need
        // this connection.
        ASSERT_TRUE(m_global.ConectarAdmin()) << m_ui.transcript().join(u'\n').toStdString();
        // The rows hold Windows paths while the files lie in the data folder of the temporary
        // installation. Opening a company therefore also depends on 'C:\DATOS ZARN\EMPRESA1.GDB'
        // being mapped to EMPRESA1.GDB in that folder.
        m_datosC.BDAdmin.execute(
            QStringLiteral("INSERT INTO EMPRESAS (EMPRESAID, CODIGO, NOMBRE, NIT, ANOFIS, ARCHIVO) VALUES "
                           "(1, '01', 'EMPRESA UNO', '900111', '2024', 'C:\\DATOS ZARN\\EMPRESA1.GDB')"));
        m_datosC.BDAdmin.execute(
            QStringLiteral("INSERT INTO EMPRESAS (EMPRESAID, CODIGO, NOMBRE, NIT, ANOFIS, ARCHIVO) VALUES "
                           "(2, '02', 'EMPRESA DOS', '900222', '2024', 'C:\\DATOS ZARN\\EMPRESA2.GDB')"));
    }

    // The administration database, opened apart from the console's connections.
    std::unique_ptr<db::Attachment> admin() {
        // Being a connection of its own, it sees what has been committed and nothing that is still
        // pending in the console's connection. It goes away with the returned pointer.
        auto a = std::make_unique<db::Attachment>(m_folder.file(QStringLiteral("QUIBEL.gdb")), m_datosC.Credenciales());
        a->open();
        return a;
    }
    // Here `clave` is the name of the setting and `valor` the password in its stored form. The
    // attachment from admin() is a temporary that lasts until the end of the statement, so it is
    // gone before the console reads the value.
    void fijarClaveSv(const QString& valor, const QString& clave = QStringLiteral("CLAVESV")) {
        TGlobalC::GrabaVariableEn(*admin(), clave, valor);
    }
    // Gives the stored form, not the typed text; a setting that was not stored is expected to read
    // as empty.
    QString claveSv() { return TGlobalC::LeeVariableEn(*admin(), QStringLiteral("CLAVESV")); }
    // The supervisor prompt answered with `clave` typed and Return, or with Esc for no text.
    void responderPrompt(const std::optional<QString>& clave) {
        // `clave` is copied into the handler, which runs when the window appears, after this
        // helper has returned.
        AlMostrarModal([clave](QWidget& ventana) {
            auto* campo = Hijo<QLineEdit>(ventana, "EdClaveSv");
            // No value and an empty text are different cases: the first presses Esc, the second
            // types nothing and still presses Return.
            if (!clave) {
                QTest::keyClick(campo, Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(campo, *clave);
            QTest::keyClick(campo, Qt::Key_Return);
        });
    }
    // Start-up up to the company "01", with the supervisor password "Clave.1" stored strong.
    void arrancar() {
        fijarClaveSv(TClave::Cifrar(QStringLiteral("Clave.1")));
        // The prompt is a registered window and gets real keys, while the selection is not
        // registered and is answered from the script.
        responderPrompt(QStringLiteral("Clave.1"));
        m_ui.answerModal(QStringLiteral("TfrmSelEmpresaSig"),
                         {true, {{QStringLiteral("codigo"), QStringLiteral("01")}}});
        // A fatal failure leaves this helper but not the test that called it, so the first failure
        // reported is the one to read.
        ASSERT_TRUE(m_consola.Arrancar());
    }
    QString idAdmin() {
        // Asks the company open at the moment, so after a change of company the same call looks in
        // the new database.
        return m_datosC.BDActual.scalar(QStringLiteral("SELECT USUID FROM USUARIOS WHERE NOMBRE = 'ADMIN'")).toString();
    }
    QStringList auditoria() {
        QStringList filas;
        db::Transaction tr(m_datosC.BDLog);
        // The query asks for no order, so the callers compare a list of at most one row, or just
        // the count.
        db::Statement q(m_datosC.BDLog, QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI"));
        q.execute(tr);
        while (q.next())
            filas << q.asString(0);
        return filas;
    }

    // The order of these members matters: each object is built from ones declared above it, and
    // destruction runs the other way round, so m_scope goes before the service it holds and the
    // folder goes last.
    TempFolder m_folder;
    TDatosC m_datosC;
    TGlobalC m_global{m_datosC};
    TDatos m_datos{m_datosC};
    TConsola m_consola{m_global, m_datos};
    ServicioConsola m_ui{m_global};
    interaction::ScopedService m_scope{m_ui};
    // An initialiser used to run the registrations while the fixture is built. It stays last
    // because it needs the service, the global object and the console's Supervisor flag, which the
    // prompt changes.
    bool m_registradas = [this] {
        RegistrarClaveSv(m_ui.ventanas, m_global, m_consola.Supervisor);
        RegistrarCambiarClave(m_ui.ventanas, m_global);
        return true;
    }();
};

TEST_F(ConsolaTest, AGoodStartReachesTheMainWindowWithAdminAndTheSettingsOfAdmin) {
    arrancar();
    // The exact list proves both the order, password before company, and that no other window was
    // asked for.
    EXPECT_EQ(m_ui.pedidas, (QStringList{QStringLiteral("TClaveSvSig"), QStringLiteral("TfrmSelEmpresaSig")}));
    EXPECT_TRUE(m_global.ModoConsola);
    EXPECT_TRUE(m_consola.Supervisor);
    EXPECT_EQ(m_global.EmpresaNombre, QStringLiteral("EMPRESA UNO"));
    EXPECT_EQ(m_global.Transaccion, db::Isolation::RepeatableRead);
    EXPECT_TRUE(m_datos.TUsuarios.isActive());
    EXPECT_TRUE(m_datos.TOperacion.isActive());
    EXPECT_GT(m_datos.TOperacion.recordCount(), 0);
    // The company had no such setting, so the start-up fills it from GPTOTEXTO, which SetUp stored
    // as "LPT1".
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GPTOTEXTOADMIN")), QStringLiteral("LPT1"));
    EXPECT_EQ(m_global.ProgramaTexto, QStringLiteral("LPT1"));
    // The setting keeps its Windows text "C:\", while RutaUsuario holds the folder that Rutas
    // makes of it.
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GRUTAUSUADMIN")), QStringLiteral("C:\\"));
    EXPECT_EQ(m_global.RutaUsuario, m_global.Rutas.Usuario(QStringLiteral("C:\\")));

    // Cleared so that the check below proves that showing the main window sets the current user,
    // not the start-up before it.
    m_global.UsuarioId.clear();
    TPrincipal principal(m_global, m_consola);
    MostrarActiva(principal);
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Corvana Dozaviv Izuvi "));
    // Without this check, two empty ids would also compare equal.
    EXPECT_FALSE(idAdmin().isEmpty());
    EXPECT_EQ(m_global.UsuarioId, idAdmin()) << "ADMIN is the current user";
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
}

// Settings that the company holds already are kept as they are.
TEST_F(ConsolaTest, SettingsOfAdminAlreadySetAreKept) {
    for (const char* nombre : {"EMPRESA1.GDB"}) {
        // Stored before the start-up through a connection that ends with the block, so the console
        // finds both values when it opens the company.
        db::Attachment e(m_global.Rutas.Datos() + QString::fromLatin1(nombre), m_datosC.Credenciales());
        e.open();
        TGlobalC::GrabaVariableEn(e, QStringLiteral("GPTOTEXTOADMIN"), QStringLiteral("\\\\SERVIDOR\\EPSON"));
        TGlobalC::GrabaVariableEn(e, QStringLiteral("GRUTAUSUADMIN"), QStringLiteral("\\Datos Zarn\\Admin"));
    }
    arrancar();
    EXPECT_EQ(m_global.ProgramaTexto, QStringLiteral("\\\\SERVIDOR\\EPSON"));
    // "\Datos Zarn\Admin" is resolved inside the installation: its first folder stands for the
    // data folder and the rest follows as "Admin/", with a closing slash.
    EXPECT_EQ(m_global.RutaUsuario, m_global.Rutas.Datos() + QStringLiteral("Admin/"));
}

TEST_F(ConsolaTest, AnUnreachableAdministrationDatabaseEndsBeforeAnyWindow) {
    QFile inf(m_folder.file(QStringLiteral("ADMINBD.inf")));
    ASSERT_TRUE(inf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // SetUp has already connected to the real file, so the refusal expected below depends on
    // Arrancar reading the path again from here.
    inf.write("RUTABD=" + m_folder.file(QStringLiteral("NOESTA.gdb")).toUtf8() + "\n");
    inf.close();
    EXPECT_FALSE(m_consola.Arrancar());
    EXPECT_TRUE(m_ui.pedidas.isEmpty());
    // Fatal, because front() on an empty list would be invalid.
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.messageTexts().front().startsWith(QStringLiteral("Imposible conectar con la base de datos")));
}

TEST_F(ConsolaTest, EscOnTheSupervisorPromptEndsTheProgram) {
    fijarClaveSv(TClave::Cifrar(QStringLiteral("Clave.1")));
    responderPrompt(std::nullopt);
    EXPECT_FALSE(m_consola.Arrancar());
    // The list stops at the prompt: the selection is not reached, so no answer is queued for it.
    EXPECT_EQ(m_ui.pedidas, QStringList{QStringLiteral("TClaveSvSig")});
    EXPECT_FALSE(m_consola.Supervisor);
    EXPECT_FALSE(m_datosC.BDActual.isOpen());
}

TEST_F(ConsolaTest, ASelectionLeftWithoutOpeningACompanyEndsTheProgram) {
    fijarClaveSv(TClave::Cifrar(QStringLiteral("Clave.1")));
    responderPrompt(QStringLiteral("Clave.1"));
    // With accepted false the double does not try to open a company, which is how a user leaving
    // the list looks to the console.
    m_ui.answerModal(QStringLiteral("TfrmSelEmpresaSig"), {false, {}});
    EXPECT_FALSE(m_consola.Arrancar());
    EXPECT_TRUE(m_global.EmpresaNoAbierta);
    EXPECT_FALSE(m_datos.TUsuarios.isActive());
}

// The prompt: each stored form against what is typed. A refusal keeps the prompt open with its
// error; Esc then closes it without the flag.
TEST_F(ConsolaTest, TheSupervisorPromptChecksEachStoredForm) {
    const QString fuerte = TClave::Cifrar(QStringLiteral("Senor-1"));
    // `guardada` is what the database holds, `clave` what is typed and `llave` the name under
    // which the setting is stored. Case counts in both forms: "senor-1" fails against the strong
    // "Senor-1", and "TESORO" against the plain "Tesoro". An empty stored value is not opened by
    // an empty password.
    const struct {
        const char* caso;
        QString guardada;
        QString clave;
        const char* llave;
        bool aceptada;
    } casos[] = {
        {"strong, right password", fuerte, QStringLiteral("Senor-1"), "CLAVESV", true},
        {"strong, wrong password", fuerte, QStringLiteral("senor-1"), "CLAVESV", false},
        {"plain, only the case differs", QStringLiteral("Tesoro"), QStringLiteral("TESORO"), "CLAVESV", false},
        {"plain, the exact text", QStringLiteral("Tesoro"), QStringLiteral("Tesoro"), "CLAVESV", true},
        {"plain, key stored in small letters", QStringLiteral("Tesoro"), QStringLiteral("Tesoro"), "clavesv", true},
        {"empty value", QString(), QString(), "CLAVESV", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Rows left from the round before could differ just in the case of their name, and the
        // query further down reads CONTENIDO with no filter, so it needs a single row.
        admin()->execute(QStringLiteral("DELETE FROM VARIOS"));
        fijarClaveSv(c.guardada, QString::fromLatin1(c.llave));
        m_ui.clearCalls();
        // Starts as the opposite of the expected result, so a flag that nobody touches fails the
        // round: a refusal begins with true and must end with false.
        m_consola.Supervisor = !c.aceptada;
        bool abierta = true;
        // Captures by reference hold because showModal, later in this round, runs the handler
        // while these variables still exist.
        AlMostrarModal([&](QWidget& ventana) {
            EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Supervisor"));
            EXPECT_EQ(Hijo<QLabel>(ventana, "lblMarca")->text(), QStringLiteral("A23"));
            EXPECT_EQ(Hijo<QLabel>(ventana, "lblVersion")->text(), QStringLiteral("2023"));
            auto* campo = Hijo<QLineEdit>(ventana, "EdClaveSv");
            EXPECT_EQ(campo->echoMode(), QLineEdit::Password);
            EXPECT_FALSE(m_consola.Supervisor) << "showing the prompt clears the flag";
            QTest::keyClicks(campo, c.clave);
            QTest::keyClick(campo, Qt::Key_Return);
            // Read straight after Return: an accepted password has closed the window, a refused
            // one has not. In that case Esc must close it, or showModal would not return.
            abierta = ventana.isVisible();
            if (abierta) {
                EXPECT_TRUE(campo->hasFocus());
                QTest::keyClick(campo, Qt::Key_Escape);
            }
        });
        const interaction::ModalResult r = m_ui.showModal(QStringLiteral("TClaveSvSig"), {});
        EXPECT_EQ(r.accepted, c.aceptada);
        EXPECT_EQ(m_consola.Supervisor, c.aceptada);
        EXPECT_EQ(abierta, !c.aceptada);
        EXPECT_EQ(m_ui.messageTexts(),
                  c.aceptada ? QStringList() : QStringList{QStringLiteral("Password Incorrecto!!!")});
        // Opened after the prompt has finished, to read what it left stored.
        const std::unique_ptr<db::Attachment> a = admin();
        const QString ahora = a->scalar(QStringLiteral("SELECT CONTENIDO FROM VARIOS")).toString();
        if (c.aceptada) {
            EXPECT_TRUE(TClave::EsFuerte(ahora)) << "an accepted password is kept strong";
            EXPECT_TRUE(TClave::Verificar(c.clave, ahora, std::nullopt, 0));
            // This matters for the key "clavesv": the strong form has to replace that row instead
            // of adding another one named "CLAVESV".
            EXPECT_EQ(a->scalar(QStringLiteral("SELECT COUNT(*) FROM VARIOS")).toInt(), 1) << "no second row";
        } else {
            EXPECT_EQ(ahora, c.guardada) << "a refusal changes nothing";
        }
    }
}

// The re-check prompt is the same check under its own mark.
TEST_F(ConsolaTest, TheRecheckPromptCarriesItsMark) {
    fijarClaveSv(TClave::Cifrar(QStringLiteral("x")));
    AlMostrarModal([](QWidget& ventana) {
        EXPECT_EQ(Hijo<QLabel>(ventana, "lblMarca")->text(), QStringLiteral("A18"));
        auto* campo = Hijo<QLineEdit>(ventana, "EdClaveSv");
        QTest::keyClicks(campo, QStringLiteral("x"));
        QTest::keyClick(campo, Qt::Key_Return);
    });
    // The handler above can run only if this name is registered as a real window; a scripted
    // answer would not show its mark.
    EXPECT_TRUE(m_ui.showModal(QStringLiteral("TClaveSv"), {}).accepted);
}

// Without a supervisor password the first start sets one, confirmed, and goes on; the re-check
// prompt then accepts it.
TEST_F(ConsolaTest, TheFirstStartSetsTheSupervisorPassword) {
    AlMostrarModal([](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Cambiar Contraseña Supervisor"));
        auto* clave = Hijo<QLineEdit>(ventana, "EdClave");
        auto* confirmar = Hijo<QLineEdit>(ventana, "EdConfirmar");
        EXPECT_TRUE(clave->hasFocus());
        // The space belongs to the password: the check with "nueva 7" below needs it kept as
        // typed.
        QTest::keyClicks(clave, QStringLiteral("nueva 7"));
        QTest::keyClick(clave, Qt::Key_Return);
        EXPECT_TRUE(confirmar->hasFocus()) << "Return moves to the confirmation";
        QTest::keyClicks(confirmar, QStringLiteral("nueva 7"));
        QTest::keyClick(confirmar, Qt::Key_Return);
    });
    m_ui.answerModal(QStringLiteral("TfrmSelEmpresaSig"), {true, {{QStringLiteral("codigo"), QStringLiteral("01")}}});
    ASSERT_TRUE(m_consola.Arrancar());
    // The password window takes the place of the prompt, so TClaveSvSig is missing from the list.
    EXPECT_EQ(m_ui.pedidas, (QStringList{QStringLiteral("TCambiarClave"), QStringLiteral("TfrmSelEmpresaSig")}));
    EXPECT_TRUE(TClave::EsFuerte(claveSv()));
    // Compares the typed text with what was stored, which the form check before it cannot do.
    EXPECT_TRUE(UClaveSupervisor::Comprobar(m_global, QStringLiteral("nueva 7")));

    responderPrompt(QStringLiteral("nueva 7"));
    EXPECT_TRUE(m_ui.showModal(QStringLiteral("TClaveSv"), {}).accepted);
}

// A confirmation that differs stores nothing and keeps the window; cancelling the first
// password ends the program.
TEST_F(ConsolaTest, AMismatchedFirstPasswordStoresNothing) {
    AlMostrarModal([this](QWidget& ventana) {
        auto* clave = Hijo<QLineEdit>(ventana, "EdClave");
        auto* confirmar = Hijo<QLineEdit>(ventana, "EdConfirmar");
        QTest::keyClicks(clave, QStringLiteral("uno"));
        QTest::keyClick(clave, Qt::Key_Return);
        // "Uno" differs from "uno" just in its first letter, so the confirmation has to be
        // compared with case.
        QTest::keyClicks(confirmar, QStringLiteral("Uno"));
        QTest::keyClick(confirmar, Qt::Key_Return);
        // Checked inside the handler because the window is still open at this point; after Esc it
        // could no longer be told apart from a window that closed on the mismatch.
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("La Contraseña de Confirmación no Coincide")});
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_TRUE(clave->hasFocus());
        EXPECT_TRUE(claveSv().isEmpty());
        QTest::keyClick(clave, Qt::Key_Escape);
    });
    EXPECT_FALSE(m_consola.Arrancar());
    EXPECT_EQ(m_ui.pedidas, QStringList{QStringLiteral("TCambiarClave")});
    EXPECT_TRUE(claveSv().isEmpty());
    EXPECT_FALSE(m_consola.Supervisor);
}

// An existing password is changed only through the change window itself.
TEST_F(ConsolaTest, TheChangeReplacesTheStoredPassword) {
    // Stored in the plain form, so the change also covers a password that was not yet strong.
    fijarClaveSv(QStringLiteral("vieja"));
    AlMostrarModal([](QWidget& ventana) {
        QTest::keyClicks(Hijo<QLineEdit>(ventana, "EdClave"), QStringLiteral("otra"));
        QTest::keyClicks(Hijo<QLineEdit>(ventana, "EdConfirmar"), QStringLiteral("otra"));
        QTest::mouseClick(Hijo<QPushButton>(ventana, "BtnAceptar"), Qt::LeftButton);
    });
    EXPECT_TRUE(m_ui.showModal(QStringLiteral("TCambiarClave"), {}).accepted);
    EXPECT_TRUE(UClaveSupervisor::Comprobar(m_global, QStringLiteral("otra")));
    // Both directions are needed: the new password must work and the old one must have stopped
    // working.
    EXPECT_FALSE(UClaveSupervisor::Comprobar(m_global, QStringLiteral("vieja")));
}

TEST_F(ConsolaTest, TheCompanyChangeNamesTheNewCompany) {
    arrancar();
    TPrincipal principal(m_global, m_consola);
    MostrarActiva(principal);
    // The main window asks under a different name from the start-up, so the answer queued by
    // arrancar does not serve here.
    m_ui.answerModal(QStringLiteral("TfrmSelEmpresa"), {true, {{QStringLiteral("codigo"), QStringLiteral("02")}}});
    QTest::mouseClick(principal.btnEmpresa, Qt::LeftButton);
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Administración - EMPRESA DOS"));
    EXPECT_TRUE(m_datosC.BDActual.location().endsWith(QStringLiteral("EMPRESA2.GDB")));
    EXPECT_TRUE(m_datos.TUsuarios.isActive());
    EXPECT_EQ(m_global.UsuarioId, idAdmin()) << "ADMIN of the new company";
    EXPECT_TRUE(principal.isActiveWindow()) << "the focus comes back";
}

TEST_F(ConsolaTest, LeavingTheSelectionKeepsThePreviousCompany) {
    arrancar();
    TPrincipal principal(m_global, m_consola);
    MostrarActiva(principal);
    // Taken before the button is pressed, so the checks compare against the state that the
    // cancelled selection must leave alone.
    const QString base = m_datosC.BDActual.location();
    const QString log = m_datosC.BDLog.location();
    const QString usuario = m_global.UsuarioId;
    m_ui.answerModal(QStringLiteral("TfrmSelEmpresa"), {false, {}});
    QTest::mouseClick(principal.btnEmpresa, Qt::LeftButton);
    EXPECT_EQ(m_global.EmpresaNombre, QStringLiteral("EMPRESA UNO"));
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Administración - EMPRESA UNO"));
    EXPECT_FALSE(m_global.EmpresaNoAbierta);
    EXPECT_EQ(m_datosC.BDActual.location(), base);
    EXPECT_TRUE(m_datosC.BDActual.isOpen());
    EXPECT_EQ(m_datosC.BDLog.location(), log);
    EXPECT_TRUE(m_datosC.BDLog.isOpen());
    EXPECT_EQ(m_global.UsuarioId, usuario);
    // Fatal checks, since reading NOMBRE needs an open dataset with a row in it.
    ASSERT_TRUE(m_datos.TUsuarios.isActive());
    ASSERT_EQ(m_datos.TUsuarios.recordCount(), 1);
    EXPECT_EQ(m_datos.TUsuarios.value(u"NOMBRE").toString(), QStringLiteral("ADMIN"));
}

TEST_F(ConsolaTest, TheDatabaseButtonOpensTheDatabaseWindow) {
    arrancar();
    TPrincipal principal(m_global, m_consola);
    MostrarActiva(principal);
    // Without this flag the test would pass if the window did not appear and the handler never
    // ran.
    bool visto = false;
    AlMostrarModal([&](QWidget& ventana) {
        visto = true;
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Base de Datos"));
        // Drops earlier messages, so the single message counted below is the question of the
        // update button; its answer, No, is queued before the click.
        m_ui.clearCalls();
        m_ui.answer(interaction::Result::No);
        QTest::mouseClick(Hijo<QToolButton>(ventana, "btnActualizar"), Qt::LeftButton);
        ASSERT_EQ(m_ui.messageTexts().size(), 1);
        EXPECT_TRUE(m_ui.messageTexts().front().endsWith(QStringLiteral("Desea Actualizar la Base de Datos?")));
        EXPECT_TRUE(ventana.isVisible()) << "the window stays after the command";
        QTest::keyClick(&ventana, Qt::Key_Escape);
    });
    QTest::mouseClick(principal.BtnBaseDatos, Qt::LeftButton);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&principal)) << "the focus comes back";
}

TEST_F(ConsolaTest, TheUsersWindowFollowsTheAdminPromptOfTheOpenCompany) {
    arrancar();
    // The fixture leaves this prompt unregistered; here it must be the real window, because keys
    // are typed into it.
    RegistrarPassword(m_ui.ventanas, m_global);
    m_datos.InstalarReglasUsuarios(m_global);
    // ADMIN's password and one user of the open company.
    const auto preparar = [&](const char* usuario) {
        ASSERT_TRUE(TClave::AsignarClaveAdmin(m_datosC.BDActual, QStringLiteral("Admin2024")));
        // The user carries the name of the company file, so a list of users tells which database
        // it was read from.
        m_datosC.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (NOMBRE, DESCRIPCION) VALUES (?, 'USUARIO')"),
                                  {QString::fromLatin1(usuario)});
    };
    preparar("EMPRESA1");
    TPrincipal principal(m_global, m_consola);
    MostrarActiva(principal);
    // The prompt's close box: no current user and no window.
    m_ui.pedidas.clear();
    AlMostrarModal([](QWidget& v) { v.close(); });
    QTest::mouseClick(principal.BtnUsuarios, Qt::LeftButton);
    EXPECT_EQ(m_ui.pedidas, QStringList{QStringLiteral("TPassword")});
    EXPECT_EQ(m_global.UsuarioId, QString());
    AlMostrarModal([](QWidget& v) { v.close(); });
    QTest::mouseClick(principal.btnAuditoria, Qt::LeftButton);
    EXPECT_EQ(m_global.UsuarioId, QString());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Opens the users window through the password prompt and returns the names it lists. An empty
    // list means that the window did not appear or was not of the expected type.
    const auto usuarios = [&] {
        QStringList vistos;
        AlMostrarModal([&vistos](QWidget& v) {
            auto& p = static_cast<TPasswordVentana&>(v);
            QTest::keyClicks(p.EdPassWord, QStringLiteral("Admin2024"));
            // Queued from inside the prompt's handler, before Return: accepting the password is
            // what opens the users window.
            AlMostrarModal([&vistos](QWidget& u) {
                auto* ventana = qobject_cast<TUsuario*>(&u);
                // Not fatal on purpose, so that the Esc below still closes the window and the
                // click can return.
                EXPECT_NE(ventana, nullptr);
                if (ventana)
                    vistos = Columna(*ventana->DataSet(), "NOMBRE");
                QTest::keyClick(&u, Qt::Key_Escape);
            });
            QTest::keyClick(p.EdPassWord, Qt::Key_Return);
        });
        QTest::mouseClick(principal.BtnUsuarios, Qt::LeftButton);
        return vistos;
    };
    EXPECT_EQ(usuarios(), (QStringList{"ADMIN", "EMPRESA1"}));
    EXPECT_EQ(m_global.UsuarioId, idAdmin());
    m_ui.answerModal(QStringLiteral("TfrmSelEmpresa"), {true, {{QStringLiteral("codigo"), QStringLiteral("02")}}});
    QTest::mouseClick(principal.btnEmpresa, Qt::LeftButton);
    // The password and the user live in the company's own database, so the second company needs
    // them as well.
    preparar("EMPRESA2");
    EXPECT_EQ(usuarios(), (QStringList{"ADMIN", "EMPRESA2"})) << "the new company's users";
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
}

TEST_F(ConsolaTest, SalirWritesItsAuditRowAndTheCloseBoxDoesNot) {
    arrancar();
    // The close box goes first: the log must still be empty after it, and a row written by Salir
    // would stay for the next round.
    for (const bool salir : {false, true}) {
        SCOPED_TRACE(salir ? "Salir" : "close box");
        TPrincipal principal(m_global, m_consola);
        MostrarActiva(principal);
        if (salir)
            QTest::keyClick(&principal, Qt::Key_Escape);
        else
            principal.close();
        EXPECT_FALSE(principal.isVisible());
        EXPECT_EQ(auditoria(),
                  salir ? QStringList{QStringLiteral("E/S Sale de Módulo de Administración")} : QStringList());
    }
    TPrincipal principal(m_global, m_consola);
    MostrarActiva(principal);
    QTest::mouseClick(principal.BtnSalir, Qt::LeftButton);
    // One row from Esc in the loop and one from the button; the close box added none.
    EXPECT_EQ(auditoria().size(), 2);
}

// The database file button of the company list, in console mode.
TEST_F(ConsolaTest, TheFileButtonActsOnlyWhileTheCompanyIsEdited) {
    arrancar();
    data::ClientDataSet& empresas = m_datosC.TEmpresas;
    TDatos::Abrir(empresas);
    // The row "02" decides the file name that the dialog must propose later.
    ASSERT_TRUE(UEmpresas::Ubicar(empresas, QStringLiteral("02")));
    TfrmListEmpresas lista(m_global);
    MostrarActiva(lista);
    ASSERT_NE(lista.BtnArchivo, nullptr);
    EXPECT_FALSE(lista.BtnArchivo->isHidden());
    m_ui.clearCalls();
    lista.BtnArchivo->click();
    EXPECT_TRUE(m_ui.calls().empty()) << "browsing: no dialog";

    // From here the dataset is in edit state, the one thing that changed since the click that did
    // nothing.
    empresas.edit();
    const QString elegido = m_global.Rutas.Datos() + QStringLiteral("OTRA.GDB");
    m_ui.answerFile(elegido);
    lista.BtnArchivo->click();
    ASSERT_EQ(m_ui.calls().size(), 1u);
    const interaction::FileRequest& pedido = m_ui.calls().front().file;
    EXPECT_EQ(pedido.mode, interaction::FileMode::Open);
    EXPECT_EQ(pedido.title, QStringLiteral("Abrir Archivo de la Base de Datos"));
    EXPECT_EQ(pedido.filters, (QStringList{QStringLiteral("Archivos Base de Datos (*.gdb)"),
                                           QStringLiteral("Todos los Archivos (*.*)")}));
    // Compared as QDir, so a closing slash or its absence makes no difference.
    EXPECT_EQ(QDir(pedido.folder), QDir(m_global.Rutas.Datos()));
    // From 'C:\DATOS ZARN\EMPRESA2.GDB' the dialog takes the last part as the name, and starts in
    // the data folder instead of the stored one.
    EXPECT_EQ(pedido.fileName, QStringLiteral("EMPRESA2.GDB"));
    EXPECT_EQ(empresas.value(u"ARCHIVO").toString(), elegido);
    EXPECT_TRUE(lista.DBArchivo->hasFocus());

    // An empty file starts in the data folder with no name.
    empresas.setValue(u"ARCHIVO", QString());
    // `pedido` refers into this list, so it must not be used after this line.
    m_ui.clearCalls();
    m_ui.answerFile(std::nullopt);
    lista.BtnArchivo->click();
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls().front().file.folder, m_global.Rutas.Datos());
    EXPECT_TRUE(m_ui.calls().front().file.fileName.isEmpty());
    EXPECT_TRUE(empresas.value(u"ARCHIVO").toString().isEmpty()) << "a cancelled dialog changes nothing";
    // Drops the edit, so neither the chosen file nor the empty one is posted.
    empresas.cancel();
}

TEST_F(ConsolaTest, TheMainProgramsCompanyListHasNoFileButton) {
    // Arrancar is not called here, so console mode has not been turned on when the list is built.
    TfrmListEmpresas lista(m_global);
    EXPECT_EQ(lista.BtnArchivo, nullptr);
    EXPECT_EQ(lista.findChild<QPushButton*>(QStringLiteral("BtnArchivo")), nullptr);
}

} // namespace
