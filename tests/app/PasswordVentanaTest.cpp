/*
 * Runs the real login dialog through simulated key presses and checks focus, captions, messages
 * and the result handed back. A test first registers a callback with AlMostrarModal and then calls
 * show, which does not return until the dialog ends; the callback does the typing and the checks
 * in between. The callback must therefore finish the dialog, by a valid login, Esc or closing it.
 * Outcomes are read from the modal result and from the user id in the global state.
 */
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_PasswordVentana.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "schema/Structure.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

using namespace testsupport;

namespace {

// A company with LUIS (old verifier of "ab", no salt) and NUEVO (no password yet, marked new).
class PasswordVentanaTest : public VentanaPrueba {
protected:
    // Users and the NUEVO mark are in place before RegistrarPassword ties the dialog to the window
    // registry, from which the tests open it by the name TPassword. The id of LUIS is kept as text
    // because the global state and the modal result carry it that way.
    void SetUp() override {
        m_datos.BDActual.setLocation(m_folder.file(QStringLiteral("EMPRESA.GDB")));
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (NOMBRE, CLAVE) VALUES ('LUIS', '293')"));
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (NOMBRE) VALUES ('NUEVO')"));
        m_global.GrabaVariable(QStringLiteral("GUSUNUEVONUEVO"), QStringLiteral("S"));
        m_luis = m_datos.BDActual.scalar(QStringLiteral("SELECT USUID FROM USUARIOS WHERE NOMBRE = 'LUIS'")).toString();
        RegistrarPassword(m_ventanas, m_global);
    }

    // Finds a field by its Qt object name, so renaming a field in the dialog breaks these tests at
    // run time, not when compiling. The name is added to the failure text.
    static QLineEdit* campo(QWidget& ventana, const char* nombre) {
        auto* w = ventana.findChild<QLineEdit*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    // Types the user and the password, each followed by Return.
    static void digitar(QWidget& ventana, const QString& usuario, const QString& clave) {
        QLineEdit* u = campo(ventana, "EdUsuario");
        // A refused attempt leaves the dialog open, so text from the attempt before may still be
        // in the field and would be typed onto.
        u->clear();
        QTest::keyClicks(u, usuario);
        QTest::keyClick(u, Qt::Key_Return);
        QLineEdit* p = campo(ventana, "EdPassWord");
        EXPECT_TRUE(p->hasFocus()) << "Return in the user field goes to the password";
        p->clear();
        QTest::keyClicks(p, clave);
        // Return in the password field submits the login, so the outcome can be checked as soon as
        // digitar returns.
        QTest::keyClick(p, Qt::Key_Return);
    }

    QString m_luis;
};

TEST_F(PasswordVentanaTest, RefusalsKeepTheDialogWithTheFocusOnTheFieldToTypeAgain) {
    // The user field takes what USUARIOS.NOMBRE holds (12): a longer name never reaches the database.
    const std::string largo(500, 'a');
    const struct {
        const char* usuario;
        const char* clave;
        QString mensaje;
        const char* foco;
    } casos[] = {
        {"", "ab", QStringLiteral("Debe Digitar Usuario"), "EdUsuario"},
        {"pepe", "ab", QStringLiteral("Usuario PEPE NO EXISTE!!!"), "EdUsuario"},
        {largo.c_str(), "ab", QStringLiteral("Usuario AAAAAAAAAAAA NO EXISTE!!!"), "EdUsuario"},
        {"luis", "abc", QStringLiteral("Password Incorrecto!!!"), "EdPassWord"},
        {"luis", "", QStringLiteral("Password Incorrecto!!!"), "EdPassWord"},
        {"nuevo", "", QStringLiteral("Debe Asignar una Contraseña en el Modulo de Administración para poder Ingresar."),
         "EdPassWord"},
    };
    // All the refusals run in one showing of the dialog, which also proves that a refusal does not
    // spoil the next attempt. The captures by reference are valid because show runs inside this
    // same function.
    AlMostrarModal([&](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Inicio de Sesión"));
        EXPECT_TRUE(campo(ventana, "EdUsuario")->hasFocus());
        EXPECT_EQ(campo(ventana, "EdPassWord")->echoMode(), QLineEdit::Password);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.usuario) + "/" + c.clave);
            m_ui.clearCalls();
            digitar(ventana, QString::fromLatin1(c.usuario), QString::fromLatin1(c.clave));
            EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
            EXPECT_TRUE(ventana.isVisible());
            EXPECT_TRUE(campo(ventana, c.foco)->hasFocus());
        }
        m_ui.clearCalls();
        // The valid login ends the dialog; without it show would not return.
        digitar(ventana, QStringLiteral("luis"), QStringLiteral("ab"));
        EXPECT_TRUE(m_ui.calls().empty());
    });
    const interaction::ModalResult r = m_ventanas.show(QStringLiteral("TPassword"), {});
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(m_global.UsuarioId, m_luis);
    // The caller gets the user in the result as well as in the global state, with the name as
    // stored, LUIS, though "luis" was typed.
    EXPECT_EQ(r.values.value(QStringLiteral("usuarioId")).toString(), m_luis);
    EXPECT_EQ(r.values.value(QStringLiteral("usuarioNombre")).toString(), QStringLiteral("LUIS"));
}

TEST_F(PasswordVentanaTest, EscClearsTheUserAndTheCloseBoxKeepsIt) {
    // Set by hand, without a login, to stand for a user already in session. Both ways out return
    // not accepted, so the id left afterwards is what tells them apart.
    m_global.UsuarioId = m_luis;
    AlMostrarModal([](QWidget& ventana) {
        QTest::keyClicks(campo(ventana, "EdUsuario"), QStringLiteral("luis"));
        QTest::keyClick(campo(ventana, "EdUsuario"), Qt::Key_Escape);
    });
    EXPECT_FALSE(m_ventanas.show(QStringLiteral("TPassword"), {}).accepted);
    EXPECT_TRUE(m_global.UsuarioId.isEmpty());

    m_global.UsuarioId = m_luis;
    AlMostrarModal([](QWidget& ventana) {
        // "luis" was typed in the showing before, so an empty field here proves the clearing.
        EXPECT_EQ(campo(ventana, "EdUsuario")->text(), QString()) << "the fields are cleared at each showing";
        ventana.close();
    });
    EXPECT_FALSE(m_ventanas.show(QStringLiteral("TPassword"), {}).accepted);
    EXPECT_EQ(m_global.UsuarioId, m_luis);
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(PasswordVentanaTest, ASupervisorLogsInUnderTheCaptionsGivenWithTheUserFieldFree) {
    const auto captions = [](QWidget& ventana) {
        auto* marco = ventana.findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
        EXPECT_NE(marco, nullptr);
        // The check on marco lets a missing group box fail as an expectation instead of crashing
        // the test.
        return QStringList{ventana.windowTitle(), marco ? marco->title() : QString()};
    };
    AlMostrarModal([&](QWidget& ventana) {
        EXPECT_EQ(captions(ventana),
                  (QStringList{QStringLiteral("Autorizar Configuración"), QStringLiteral("Contraseña")}));
        QLineEdit* usuario = campo(ventana, "EdUsuario");
        EXPECT_TRUE(usuario->isEnabled());
        EXPECT_EQ(usuario->text(), QString());
        digitar(ventana, QStringLiteral("luis"), QStringLiteral("ab"));
    });
    // The arguments replace the window title and the frame caption. The second showing passes
    // none, which proves that the captions are set again and not left over from this one.
    const interaction::ModalResult r = m_ventanas.show(
        QStringLiteral("TPassword"), {{QStringLiteral("titulo"), QStringLiteral("Autorizar Configuración")},
                                      {QStringLiteral("marco"), QStringLiteral("Contraseña")},
                                      {QStringLiteral("usuarioLibre"), true}});
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("usuarioNombre")).toString(), QStringLiteral("LUIS"));

    AlMostrarModal([&](QWidget& ventana) {
        EXPECT_EQ(captions(ventana),
                  (QStringList{QStringLiteral("Inicio de Sesión"), QStringLiteral(" Acceso a Zarn")}))
            << "the login's own captions come back";
        ventana.close();
    });
    m_ventanas.show(QStringLiteral("TPassword"), {});
}

} // namespace
