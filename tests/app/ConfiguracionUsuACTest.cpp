/*
 * Drives the per-login settings window as a user would and checks what it leaves in the stored
 * settings and in the session object m_global. The fixture registers the window against a
 * temporary folder and a mail domain; Mostrar then arms a step, shows the window modally and
 * reports whether it was accepted. A step has to end with the window closed: by Aceptar when the
 * save is expected to pass, otherwise by Cancelar or Escape. Stored results are read through Var,
 * with keys that end in the login in upper case.
 */
#include "tests/support/EmpresaPrueba.h"

#include "app/U_ConfiguracionUsuAC.h"
#include "app/U_Correo.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class ConfiguracionUsuACTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        TAjustesCorreo ajustes;
        ajustes.Dominio = QStringLiteral("dominio.example");
        ajustes.Escribir(TAjustesCorreo::Archivo(m_global.Rutas));
        QDir(m_folder.path()).mkpath(QStringLiteral("trabajo"));
        m_trabajo = m_folder.file(QStringLiteral("trabajo"));
        RegistrarConfiguracionUsuAC(m_ventanas, m_global);
    }

    // Shows the window by its registered name and runs `paso` in it; true when it was accepted.
    bool Mostrar(std::function<void(QWidget&)> paso) {
        // The step is handed over before show, because show does not come back until the window
        // has closed.
        AlMostrarModal(std::move(paso));
        return m_ventanas.show(QStringLiteral("TConfiguracionUsuAC"), {}).accepted;
    }

    // Selecting everything makes the typed keys replace the old text; an empty texto types nothing
    // and would leave the old text standing. Taking the focus also makes the box left behind run
    // its leaving action, which is how EdMail gets its address after EdUsuario.
    static void Escribir(QWidget& v, const char* caja, const QString& texto) {
        auto* c = Hijo<QLineEdit>(v, caja);
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, texto);
    }

    static void Aceptar(QWidget& v) { QTest::mouseClick(Hijo<QPushButton>(v, "BtnAceptar"), Qt::LeftButton); }

    // A full account for the login shown, the folder given.
    static void Llenar(QWidget& v, const QString& carpeta, const QString& usuario, bool seguro) {
        Escribir(v, "Edptotexto", QStringLiteral("LPT1"));
        Escribir(v, "EdRutaUsu", carpeta);
        Escribir(v, "EdUsuario", usuario);
        // The blanks around the password and the server are there to be trimmed: smtp.ana.example
        // is expected back without them.
        Escribir(v, "EdPassWord", QStringLiteral("  clave de ") + usuario + QStringLiteral("  "));
        Escribir(v, "EdServidor", QStringLiteral(" smtp.") + usuario + QStringLiteral(".example "));
        Escribir(v, "EdPuerto", QStringLiteral("587"));
        Hijo<QCheckBox>(v, "chkCorreoSeguro")->setChecked(seguro);
    }

    QString Var(const char* clave) const { return m_global.LeeVariable(QString::fromLatin1(clave)); }

    interaction::ModalWindows m_ventanas;
    QString m_trabajo;
};

TEST_F(ConfiguracionUsuACTest, AnExistingFolderIsStoredWithItsFinalSeparatorAndBecomesTheWorkFolder) {
    const struct {
        const char* nombre;
        QString tecleada, guardada, sesion;
    } casos[] = {
        {"sin barra final", m_trabajo, m_trabajo + u'\\', m_trabajo + u'/'},
        {"con barra final", QStringLiteral("  ") + m_trabajo + QStringLiteral("\\ "), m_trabajo + u'\\',
         m_trabajo + u'/'},
        {"raíz de unidad: el hogar del usuario", QStringLiteral("C:\\"), QStringLiteral("C:\\"),
         QDir::homePath() + u'/'},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_TRUE(Mostrar([&](QWidget& v) {
            Llenar(v, c.tecleada, QStringLiteral("ana"), false);
            Aceptar(v);
        }));
        EXPECT_EQ(Var("GRUTAUSUANA"), c.guardada);
        EXPECT_EQ(m_global.RutaUsuario, c.sesion);
    }
    EXPECT_TRUE(m_ui.calls().empty()) << m_ui.transcript().join(u'\n').toStdString();
}

TEST_F(ConfiguracionUsuACTest, AMissingFolderBlocksTheWholeSave) {
    m_global.CorreoCancelado = true;
    const QString falta = m_folder.file(QStringLiteral("no-existe"));
    bool foco = false;
    QString mostrada;
    // The focus and the text are copied out inside the step, while the window is still open. The
    // refusal does not close it, so Escape has to.
    const bool aceptada = Mostrar([&](QWidget& v) {
        EXPECT_FALSE(m_global.CorreoCancelado) << "cleared on showing";
        Llenar(v, falta, QStringLiteral("ana"), true);
        Aceptar(v);
        foco = Hijo<QLineEdit>(v, "EdRutaUsu")->hasFocus();
        mostrada = Hijo<QLineEdit>(v, "EdRutaUsu")->text();
        QTest::keyClick(Hijo<QLineEdit>(v, "EdRutaUsu"), Qt::Key_Escape);
    });
    EXPECT_FALSE(aceptada);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Directorio de Archivos de Usuario No Existe!!!")});
    EXPECT_TRUE(foco);
    // The box already shows the final separator, although the folder was refused.
    EXPECT_EQ(mostrada, falta + u'\\');
    for (const char* clave : {"GPTOTEXTOANA", "GRUTAUSUANA", "GUSUARIOMAILANA", "GPASSWORDMAILANA", "GMAILANA",
                              "GSERVIDORMAILANA", "GPUERTOMAILANA", "GCORREOSEGUROANA"})
        EXPECT_TRUE(Var(clave).isEmpty()) << clave;
    EXPECT_TRUE(m_global.UsuarioCorreo.isEmpty());
}

TEST_F(ConfiguracionUsuACTest, EachLoginKeepsItsOwnSettingsAndALowerCaseLoginSharesTheUpperCaseOnes) {
    EXPECT_TRUE(Mostrar([&](QWidget& v) {
        Llenar(v, m_trabajo, QStringLiteral("ana"), true);
        Aceptar(v);
    }));
    // LUIS signs in: his session copies are his own (none yet).
    m_global.UsuarioNombre = QStringLiteral("LUIS");
    // ANA's save filled these copies; they are emptied so that none of her values can reach LUIS's
    // window through the session.
    m_global.UsuarioCorreo = m_global.ClaveCorreo = m_global.CorreoUsuario = m_global.ProgramaTexto = QString();
    EXPECT_TRUE(Mostrar([&](QWidget& v) {
        EXPECT_TRUE(Hijo<QLineEdit>(v, "EdServidor")->text().isEmpty());
        EXPECT_FALSE(Hijo<QCheckBox>(v, "chkCorreoSeguro")->isChecked()) << "Correo Seguro is per login";
        Llenar(v, m_trabajo, QStringLiteral("luis"), false);
        Aceptar(v);
    }));
    EXPECT_EQ(Var("GSERVIDORMAILANA"), QStringLiteral("smtp.ana.example"));
    EXPECT_EQ(Var("GSERVIDORMAILLUIS"), QStringLiteral("smtp.luis.example"));
    EXPECT_EQ(Var("GCORREOSEGUROANA"), QStringLiteral("S"));
    EXPECT_EQ(Var("GCORREOSEGUROLUIS"), QStringLiteral("N"));
    EXPECT_EQ(Var("GMAILLUIS"), QStringLiteral("luis@dominio.example"));

    // The lower-case login has to find what was stored under ANA. Cancelar ends the step, hence
    // the false result.
    m_global.UsuarioNombre = QStringLiteral("ana");
    EXPECT_FALSE(Mostrar([&](QWidget& v) {
        EXPECT_EQ(Hijo<QLineEdit>(v, "EdServidor")->text(), QStringLiteral("smtp.ana.example"));
        EXPECT_EQ(Hijo<QLineEdit>(v, "EdPuerto")->text(), QStringLiteral("587"));
        EXPECT_TRUE(Hijo<QCheckBox>(v, "chkCorreoSeguro")->isChecked());
        QTest::mouseClick(Hijo<QPushButton>(v, "BtnCancelar"), Qt::LeftButton);
    }));
}

TEST_F(ConfiguracionUsuACTest, ThePasswordIsStoredTrimmedAndProtectedAndTheSessionCopiesFollow) {
    // Starts from a password stored as plain text. A save that leaves the password box alone must
    // still store it in protected form, and reading that form back must give plana again.
    m_global.GrabaVariable(QStringLiteral("GPASSWORDMAILANA"), QStringLiteral("plana"));
    m_global.ClaveCorreo = QStringLiteral("plana"); // an older plain value, as the settings load takes it
    m_global.CorreoCancelado = true;
    EXPECT_TRUE(Mostrar([&](QWidget& v) {
        auto* clave = Hijo<QLineEdit>(v, "EdPassWord");
        EXPECT_EQ(clave->echoMode(), QLineEdit::Password);
        EXPECT_EQ(clave->text(), QStringLiteral("plana"));
        Escribir(v, "EdRutaUsu", m_trabajo);
        Aceptar(v);
    }));
    const QString protegida = Var("GPASSWORDMAILANA");
    EXPECT_TRUE(protegida.startsWith(QStringLiteral("SBX1:"))) << "protected at the next save";
    EXPECT_EQ(TClaveCorreo::Leer(m_global.Rutas, protegida), QStringLiteral("plana"));

    EXPECT_TRUE(Mostrar([&](QWidget& v) {
        Llenar(v, m_trabajo, QStringLiteral("ana"), false);
        Aceptar(v);
    }));
    const QString guardada = Var("GPASSWORDMAILANA");
    EXPECT_FALSE(guardada.contains(QStringLiteral("clave de ana")));
    EXPECT_EQ(TClaveCorreo::Leer(m_global.Rutas, guardada), QStringLiteral("clave de ana"));
    EXPECT_EQ(m_global.ClaveCorreo, QStringLiteral("clave de ana"));
    EXPECT_EQ(m_global.UsuarioCorreo, QStringLiteral("ana"));
    EXPECT_EQ(m_global.CorreoUsuario, QStringLiteral("ana@dominio.example"));
    EXPECT_EQ(m_global.ProgramaTexto, QStringLiteral("LPT1"));
    EXPECT_FALSE(m_global.CorreoCancelado);
    // Nowhere else: no message, no audit row.
    EXPECT_FALSE(m_ui.transcript().join(u'\n').contains(QStringLiteral("clave de ana")));
    // CONTAINING ignores case, so an audit row with the word in capitals would be counted too.
    EXPECT_EQ(
        m_datos.BDLog.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGAUDI WHERE DOCUMENTO CONTAINING 'clave'")).toInt(),
        0);
}

TEST_F(ConfiguracionUsuACTest, ReturnWalksTheChainsAndLeavingTheUserReplacesTheAddress) {
    // Two chains end at BtnAceptar: a short one over Edptotexto and EdRutaUsu, and a longer one
    // from EdUsuario through the mail boxes, the check box and EdCuerpo.
    EXPECT_FALSE(Mostrar([&](QWidget& v) {
        EXPECT_TRUE(Hijo<QLineEdit>(v, "Edptotexto")->hasFocus());
        QTest::keyClick(Hijo<QLineEdit>(v, "Edptotexto"), Qt::Key_Return);
        EXPECT_TRUE(Hijo<QLineEdit>(v, "EdRutaUsu")->hasFocus());
        QTest::keyClick(Hijo<QLineEdit>(v, "EdRutaUsu"), Qt::Key_Return);
        EXPECT_TRUE(Hijo<QPushButton>(v, "BtnAceptar")->hasFocus());
        Escribir(v, "EdMail", QStringLiteral("antes@otro.example"));
        Escribir(v, "EdUsuario", QStringLiteral(" pedro "));
        const char* cadena[] = {"EdUsuario", "EdMail", "EdPassWord", "EdServidor", "EdPuerto"};
        // Each pass checks where the previous Return landed before pressing the next one. The
        // first relies on Escribir having left the focus in EdUsuario.
        for (const char* caja : cadena) {
            SCOPED_TRACE(caja);
            auto* c = Hijo<QLineEdit>(v, caja);
            EXPECT_TRUE(c->hasFocus());
            QTest::keyClick(c, Qt::Key_Return);
        }
        EXPECT_EQ(Hijo<QLineEdit>(v, "EdMail")->text(), QStringLiteral("pedro@dominio.example"));
        auto* seguro = Hijo<QCheckBox>(v, "chkCorreoSeguro");
        EXPECT_TRUE(seguro->hasFocus());
        QTest::keyClick(seguro, Qt::Key_Return);
        auto* cuerpo = Hijo<QPlainTextEdit>(v, "EdCuerpo");
        EXPECT_TRUE(cuerpo->hasFocus());
        // Return moves on even from this multi-line box instead of starting a new line.
        QTest::keyClick(cuerpo, Qt::Key_Return);
        EXPECT_TRUE(Hijo<QPushButton>(v, "BtnAceptar")->hasFocus());
        // Esc in any box is "&Cancelar".
        QTest::keyClick(Hijo<QLineEdit>(v, "EdPuerto"), Qt::Key_Escape);
    }));
    EXPECT_TRUE(Var("GUSUARIOMAILANA").isEmpty()) << "nothing saved";
}

} // namespace

namespace {

// The keys are written in one transaction: a value the database refuses leaves none written.
TEST_F(ConfiguracionUsuACTest, ADatabaseErrorWhileSavingLeavesNoKeyWritten) {
    EXPECT_FALSE(Mostrar([&](QWidget& v) {
        Llenar(v, m_trabajo, QStringLiteral("ana"), true);
        // Replaces the server typed by Llenar with 300 characters. The box lets them in, so the
        // refusal comes from the database in the middle of the save.
        Escribir(v, "EdServidor", QString(300, u's'));
        Aceptar(v);
        // The failed save leaves the window open, so Cancelar has to close it before show can
        // return.
        QTest::mouseClick(Hijo<QPushButton>(v, "BtnCancelar"), Qt::LeftButton);
    }));
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Error);
    for (const char* clave : {"GPTOTEXTOANA", "GRUTAUSUANA", "GUSUARIOMAILANA", "GPASSWORDMAILANA", "GMAILANA"})
        EXPECT_TRUE(Var(clave).isEmpty()) << clave;
    EXPECT_TRUE(m_global.UsuarioCorreo.isEmpty()) << "the session copies change only when the save completes";
}

} // namespace
