/*
 * Drives ADMIN's entry to the console, the password rules and the audit menu through the program's
 * own windows, with the keys a user would press. AccesoAdmin blocks while its login window is
 * open, so entrar() first arms a callback that types into that window, and a second one for the
 * password window that follows when ADMIN has no password. The tests then look at the returned
 * value, at the current user in m_global and at the stored CLAVE. Other windows are answered by
 * m_servicio, which notes each one asked for.
 */
#include "app/U_Clave.h"
#include "app/U_Password.h"
#include "app/U_PasswordVentana.h"
#include "console/U_CambiarClaveUsu.h"
#include "console/U_ClaveUsuario.h"
#include "console/U_Consola.h"
#include "console/U_Datos.h"
#include "console/U_MenuAuditoria.h"
#include "tests/console/ServicioVentanas.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kIncorrecto = QStringLiteral("Password Incorrecto!!!");

// The console over a company whose ADMIN is user 5, with the login dialog "TPassword" and the
// password window "TCambiarClaveUsu" shown for real.
class AdminTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (5, 'ADMIN')"));
        RegistrarPassword(m_servicio.ventanas, m_global);
        RegistrarCambiarClaveUsu(m_servicio.ventanas, m_global, m_consolaDatos);
    }
    // Writes the column directly, past the hashing, so that a test can plant an old verifier or a
    // value that can match nothing.
    void clave(const QString& almacenada) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE USUARIOS SET CLAVE = ? WHERE USUID = 5"), {almacenada});
    }
    QString almacenada() {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT CLAVE FROM USUARIOS WHERE USUID = 5")).toString();
    }
    // The ADMIN prompt with the entry typed and Return, then its close box when it is still open;
    // whether it set the current user. `cambio` is run in the password window the prompt opens.
    bool entrar(const QString& entrada, std::function<void(QWidget&)> cambio = {}) {
        m_servicio.clearCalls();
        // Armed before AccesoAdmin is called, because that call does not return until the window
        // it opens is closed.
        AlMostrarModal([entrada, cambio](QWidget& v) {
            auto& p = static_cast<TPasswordVentana&>(v);
            EXPECT_EQ(p.EdUsuario->text(), QStringLiteral("ADMIN"));
            EXPECT_FALSE(p.EdUsuario->isEnabled());
            EXPECT_EQ(p.focusWidget(), p.EdPassWord);
            QTest::keyClicks(p.EdPassWord, entrada);
            // Has to be armed before Return is sent: that key opens the password window, and
            // keyClick comes back only when it has closed.
            if (cambio)
                AlMostrarModal(cambio);
            QTest::keyClick(p.EdPassWord, Qt::Key_Return);
            // After a refusal the window stays open for another try; without this close the modal
            // run would never end.
            if (p.isVisible())
                p.close();
        });
        // Starting from user 7 shows whether the prompt itself clears or sets the current user; an
        // empty value could otherwise just have been there before.
        m_global.UsuarioId = QStringLiteral("7");
        return m_consola.AccesoAdmin();
    }

    TDatos m_consolaDatos{m_datos};
    TConsola m_consola{m_global, m_consolaDatos};
    ServicioVentanas m_servicio;
    // Declared after m_servicio, so it is built later and destroyed earlier and does not outlive
    // the service it refers to.
    interaction::ScopedService m_alcance{m_servicio};
};

TEST_F(AdminTest, TheRightPasswordIsAcceptedAndAWrongOneRefused) {
    TClave::AsignarClave(m_datos.BDActual, 5, QStringLiteral("Clave123"));
    // Differs from the password only in the case of its first letter, so the comparison must
    // respect case.
    EXPECT_FALSE(entrar(QStringLiteral("clave123")));
    EXPECT_EQ(m_servicio.messageTexts(), QStringList{kIncorrecto});
    EXPECT_EQ(m_servicio.messages().front().kind, interaction::MessageKind::Warning);
    EXPECT_EQ(m_global.UsuarioId, QString()) << "the close box leaves no current user";
    EXPECT_FALSE(entrar(QString()));
    EXPECT_EQ(m_servicio.messageTexts(), QStringList{kIncorrecto}) << "an empty entry";
    EXPECT_TRUE(entrar(QStringLiteral("Clave123")));
    EXPECT_TRUE(m_servicio.messageTexts().isEmpty());
    EXPECT_EQ(m_global.UsuarioId, QStringLiteral("5"));
    EXPECT_EQ(m_global.UsuarioNombre, QStringLiteral("ADMIN"));
}

TEST_F(AdminTest, ALegacyVerifierIsAcceptedOnceAndUpgraded) {
    // The old verifier is a number worked out from the password, the user's key and, when there is
    // one, his salt. Both forms are run because login has to find out from VARIOS which one
    // applies.
    const struct {
        const char* caso;
        std::optional<qint64> sal;
    } casos[] = {{"without a salt row", std::nullopt}, {"with a salt row", 417}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Removes the row a previous pass may have left, so that each pass has exactly the salt
        // its case names.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM VARIOS WHERE VARIAB = 'NV5'"));
        if (c.sal)
            m_global.GrabaVariable(QStringLiteral("NV5"), QString::number(*c.sal));
        clave(QString::number(TClave::VerificadorAntiguo(QStringLiteral("abc"), c.sal, 5)));
        // A wrong entry comes first: it must be refused and must also leave the old verifier in
        // place, since only the right password can be turned into the strong form.
        EXPECT_FALSE(entrar(QStringLiteral("abd")));
        EXPECT_FALSE(TClave::EsFuerte(almacenada()));
        EXPECT_TRUE(entrar(QStringLiteral("abc")));
        EXPECT_TRUE(TClave::EsFuerte(almacenada())) << "replaced by the strong form";
        // The second entry is checked against the strong form, so it shows that the upgrade stored
        // the same password.
        EXPECT_TRUE(entrar(QStringLiteral("abc")));
        EXPECT_FALSE(entrar(QString()));
    }
}

TEST_F(AdminTest, AVerifierThatIsNoWholeNumberRefusesEveryEntry) {
    clave(QStringLiteral("abc"));
    // Three entries that a loose check could let in: the stored text itself, the 0 that a failed
    // conversion to a number gives, and nothing at all.
    for (const char* entrada : {"abc", "0", ""}) {
        SCOPED_TRACE(entrada);
        EXPECT_FALSE(entrar(QString::fromLatin1(entrada)));
        EXPECT_EQ(m_servicio.messageTexts(), QStringList{kIncorrecto});
    }
}

TEST_F(AdminTest, AnAdminWithoutAPasswordGetsInOnlyOnceHeSetsOne) {
    // Marked inactive as well, to show that the mark does not keep ADMIN out. The password window
    // is cancelled first, which must neither let him in nor store anything.
    m_datos.BDActual.execute(QStringLiteral("UPDATE USUARIOS SET INACTIVO = 'S' WHERE USUID = 5"));
    // A cancelled change: nobody.
    EXPECT_FALSE(entrar(QString(), [](QWidget& v) { static_cast<TCambiarClaveUsu&>(v).BtnCancelar->click(); }));
    EXPECT_TRUE(m_servicio.messageTexts().isEmpty());
    EXPECT_EQ(almacenada(), QString());

    const auto cambiar = [](QWidget& v) {
        auto& c = static_cast<TCambiarClaveUsu&>(v);
        EXPECT_EQ(c.focusWidget(), c.EdClave);
        // Five lower-case letters break several rules of the policy. Both fields agree, so the
        // refusal comes from the policy and not from the confirmation, and the focus returns to
        // the first field.
        QTest::keyClicks(c.EdClave, QStringLiteral("corta"));
        QTest::keyClick(c.EdClave, Qt::Key_Return);
        QTest::keyClicks(c.EdConfirmar, QStringLiteral("corta"));
        QTest::keyClick(c.EdConfirmar, Qt::Key_Return);
        EXPECT_TRUE(c.isVisible()) << "the policy refuses it";
        EXPECT_EQ(c.focusWidget(), c.EdClave);
        c.EdClave->setText(QStringLiteral("Nueva2024"));
        c.EdConfirmar->setText(QStringLiteral("Nueva2024"));
        QTest::keyClick(c.EdConfirmar, Qt::Key_Return);
    };
    EXPECT_TRUE(entrar(QString(), cambiar)) << "an inactive ADMIN is let in";
    ASSERT_EQ(m_servicio.messageTexts().size(), 1);
    EXPECT_TRUE(m_servicio.messageTexts().front().startsWith(QStringLiteral("La nueva contraseña NO es Valida.")));
    EXPECT_EQ(m_global.UsuarioId, QStringLiteral("5"));
    EXPECT_TRUE(TClave::EsFuerte(almacenada()));
    EXPECT_FALSE(entrar(QString())) << "from now on his password is asked for";
    EXPECT_TRUE(entrar(QStringLiteral("Nueva2024")));
}

TEST(PoliticaClave, EachRuleOfThePolicy) {
    // Taken together the cases give the rule: at least eight characters, with an upper-case
    // letter, a lower-case letter and a digit, and nothing but plain letters and digits. Abcde12
    // fails with seven characters; a space, an accented é and a full stop each fail although the
    // length is enough.
    const struct {
        const char* clave;
        bool valida;
    } casos[] = {
        {"Abcdef12", true},   {"abcdef12", false}, {"ABCDEF12", false}, {"Abcdefgh", false},  {"Abcde12", false},
        {"Abcd ef12", false}, {"Abcdéf12", false}, {"Abcdef1.", false}, {"A1b2C3d4e5", true}, {"", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        EXPECT_EQ(UClaveUsuario::CumplePoliticaClave(QString::fromUtf8(c.clave)), c.valida);
    }
}

TEST_F(AdminTest, APasswordSetHereIsTheOneTheLoginAccepts) {
    TClave::AsignarClave(m_datos.BDActual, 7, QStringLiteral("Vieja1234"));
    m_servicio.clearCalls();
    // The confirmation differs in its last digit. The returned value tells the window which field
    // to go back to, and the password must not change.
    EXPECT_EQ(UClaveUsuario::Cambiar(m_datos.BDActual, 7, QStringLiteral("Nueva1234"), QStringLiteral("Nueva1235")),
              UClaveUsuario::Foco::Confirmacion);
    EXPECT_EQ(m_servicio.messageTexts(), QStringList{QStringLiteral("Confirmación de la Contraseña No Coincide!!!")});
    EXPECT_EQ(UClaveUsuario::Cambiar(m_datos.BDActual, 7, QStringLiteral("Nueva1234"), QStringLiteral("Nueva1234")),
              UClaveUsuario::Foco::Aceptado);
    m_servicio.clearCalls();
    // The old password is tried first, so that the success after it can be due only to the new
    // one.
    EXPECT_EQ(TPassword::Aceptar(m_global, QStringLiteral("ANA"), QStringLiteral("Vieja1234")), TPassword::Foco::Clave);
    EXPECT_EQ(m_servicio.messageTexts(), QStringList{kIncorrecto});
    EXPECT_EQ(TPassword::Aceptar(m_global, QStringLiteral("ANA"), QStringLiteral("Nueva1234")),
              TPassword::Foco::Aceptado);
    EXPECT_TRUE(m_datos.BDActual.scalar(QStringLiteral("SELECT 1 FROM VARIOS WHERE VARIAB = 'NV7'")).isNull())
        << "no salt row: the hash carries its own";
}

TEST_F(AdminTest, TheAuditMenuChangesTheSupervisorPasswordAfterARecheck) {
    // Answers are used in order. The first press gets a refused check and must stop there; the
    // second gets an accepted one and goes on to TCambiarClave. That makes three windows for two
    // presses, and no answer may be left over.
    m_servicio.answerModal(QStringLiteral("TClaveSv"), {false, {}});
    m_servicio.answerModal(QStringLiteral("TClaveSv"), {true, {}});
    m_servicio.answerModal(QStringLiteral("TCambiarClave"), {true, {}});
    TAuditoria menu;
    MostrarActiva(menu);
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Auditoria"));
    QStringList pedidas;
    for (int vez = 0; vez < 2; ++vez) {
        QTest::keyClick(menu.BtnClaveSupervisor, Qt::Key_Space);
        EXPECT_EQ(menu.focusWidget(), menu.BtnClaveSupervisor);
    }
    for (const auto& [nombre, argumentos] : m_servicio.pedidas)
        pedidas << nombre;
    EXPECT_EQ(pedidas,
              (QStringList{QStringLiteral("TClaveSv"), QStringLiteral("TClaveSv"), QStringLiteral("TCambiarClave")}));
    EXPECT_TRUE(m_servicio.unusedAnswers().isEmpty());
}

TEST_F(AdminTest, TheAuditMenuShowsTheEventEditorModallyAndComesBack) {
    TAuditoria menu;
    MostrarActiva(menu);
    EXPECT_EQ(menu.BtnScript->text(), QStringLiteral("Evento Personalizado"));
    bool ocultoMientras = false;
    // The handler runs at the moment the editor would be on screen, the only point at which the
    // hidden menu can be observed.
    m_servicio.ventanas.add(QStringLiteral("TFastScript"), [&](const QVariantMap&) {
        ocultoMientras = !menu.isVisible();
        return interaction::ModalResult{true, {}};
    });
    QTest::keyClick(menu.BtnScript, Qt::Key_Space);
    ASSERT_FALSE(m_servicio.pedidas.empty());
    EXPECT_EQ(m_servicio.pedidas.back().first, QStringLiteral("TFastScript"));
    EXPECT_TRUE(ocultoMientras) << "the menu is hidden while the editor shows";
    EXPECT_TRUE(menu.isVisible()) << "and shows again";
    EXPECT_EQ(menu.focusWidget(), menu.BtnScript);
}

} // namespace
