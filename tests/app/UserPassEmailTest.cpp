/*
 * Tests the window that asks for the mail account: user, password and address. The mail domain is
 * read from a settings file written during the setup, and the window joins it to the user name to
 * propose an address. What the window returns is then handed to AplicarCuentaCorreo, which fills
 * the account fields of the global object. The tests follow the values along that path for each
 * way of ending the window.
 */
#include "app/U_Correo.h"
#include "app/U_UserPassEmail.h"
#include "tests/support/VentanaPrueba.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class UserPassEmailTest : public VentanaPrueba {
protected:
    void SetUp() override {
        // Rutas is set first because the location of the settings file is worked out from it, and
        // the file must be written before the window needs the domain.
        m_global.Rutas = TRutas(m_folder.path());
        TAjustesCorreo ajustes;
        ajustes.Dominio = QStringLiteral("dominio.example");
        ajustes.Escribir(TAjustesCorreo::Archivo(m_global.Rutas));
        RegistrarUserPassEmail(m_ventanas, m_global);
    }
};

// Types the account with the Return chain: user, password, address; then ends the window.
TEST_F(UserPassEmailTest, TheReturnChainFillsTheAddressAndEachEndingGivesItsValues) {
    enum class Fin { Aceptar, Cancelar, Cierre, ReturnEnCorreo };
    // Accepted and cancelled are separate answers. The close box gives neither: the window is not
    // accepted, but nothing is marked as cancelled.
    const struct {
        const char* nombre;
        Fin fin;
        bool aceptada, cancelado;
    } casos[] = {
        {"Aceptar", Fin::Aceptar, true, false},
        {"Return en el correo", Fin::ReturnEnCorreo, true, false},
        {"Cancelar", Fin::Cancelar, false, true},
        {"casilla de cierre", Fin::Cierre, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        AlMostrarModal([&c](QWidget& v) {
            auto* usuario = Hijo<QLineEdit>(v, "EdUsuario");
            auto* clave = Hijo<QLineEdit>(v, "EdPassWord");
            auto* correo = Hijo<QLineEdit>(v, "EdMail");
            // The same window is shown four times, so from the second round on this proves that
            // the texts typed before are gone.
            EXPECT_TRUE(usuario->text().isEmpty() && clave->text().isEmpty() && correo->text().isEmpty())
                << "emptied at each showing";
            EXPECT_TRUE(usuario->hasFocus());
            EXPECT_EQ(clave->echoMode(), QLineEdit::Password);
            // The spaces around the user and the password are typed on purpose; neither the
            // address nor the values applied at the end may contain them.
            QTest::keyClicks(usuario, QStringLiteral(" ana "));
            QTest::keyClick(usuario, Qt::Key_Return);
            EXPECT_TRUE(clave->hasFocus());
            // Leaving the user field fills in the address: " ana " is trimmed and joined to the
            // domain from the settings.
            EXPECT_EQ(correo->text(), QStringLiteral("ana@dominio.example"));
            QTest::keyClicks(clave, QStringLiteral(" clave "));
            QTest::keyClick(clave, Qt::Key_Return);
            EXPECT_TRUE(correo->hasFocus());
            switch (c.fin) {
            case Fin::Aceptar:
                QTest::mouseClick(Hijo<QPushButton>(v, "btnAceptar"), Qt::LeftButton);
                break;
            case Fin::ReturnEnCorreo:
                QTest::keyClick(correo, Qt::Key_Return);
                break;
            case Fin::Cancelar:
                QTest::mouseClick(Hijo<QPushButton>(v, "btnCancelar"), Qt::LeftButton);
                break;
            case Fin::Cierre:
                v.close();
                break;
            }
        });
        const interaction::ModalResult r = m_ventanas.show(QStringLiteral("TUserPassEmail"), {});
        EXPECT_EQ(r.accepted, c.aceptada);
        // The values are applied whether or not the window was accepted, since the cancelled mark
        // travels among them.
        AplicarCuentaCorreo(m_global, r.values);
        EXPECT_EQ(m_global.CorreoCancelado, c.cancelado);
        // Only cancelling empties the account; the close box still hands over what was typed. That
        // case runs right after the cancelled one, which left these fields empty, so "ana" must
        // come from its own round.
        EXPECT_EQ(m_global.UsuarioCorreo, c.cancelado ? QString() : QStringLiteral("ana"));
        EXPECT_EQ(m_global.ClaveCorreo, c.cancelado ? QString() : QStringLiteral("clave"));
        EXPECT_EQ(m_global.CorreoUsuario, c.cancelado ? QString() : QStringLiteral("ana@dominio.example"));
    }
}

TEST_F(UserPassEmailTest, AnAddressTypedBeforeLeavingTheUserIsKept) {
    AlMostrarModal([](QWidget& v) {
        auto* correo = Hijo<QLineEdit>(v, "EdMail");
        QTest::keyClicks(correo, QStringLiteral("otra@prueba.example"));
        auto* usuario = Hijo<QLineEdit>(v, "EdUsuario");
        usuario->setFocus();
        QTest::keyClicks(usuario, QStringLiteral("ana"));
        QTest::keyClick(usuario, Qt::Key_Return);
        EXPECT_EQ(correo->text(), QStringLiteral("otra@prueba.example"));
        QTest::mouseClick(Hijo<QPushButton>(v, "btnAceptar"), Qt::LeftButton);
    });
    const interaction::ModalResult r = m_ventanas.show(QStringLiteral("TUserPassEmail"), {});
    // The typed address must also reach the caller, not just remain visible in the field.
    EXPECT_EQ(r.values.value(QStringLiteral("correo")).toString(), QStringLiteral("otra@prueba.example"));
}

} // namespace
