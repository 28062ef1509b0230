/*
 * Checks that an operation can be authorised by a second user who logs in for it, and that the
 * calling user is current again afterwards. Each test grants codes in DEUSUARIOS, queues an answer
 * for the TPassword dialog and calls AutorizarOperacion through the fixture. The outcome is read
 * from the result, the messages shown, the LOGAUDI rows and the user held in m_global. Refusals,
 * cancellation and exceptions are covered as well as success.
 */
#include "app/U_Autorizacion.h"
#include "platform/db/Error.h"
#include "tests/support/EmpresaPrueba.h"

namespace {

using interaction::ModalResult;

// ANA (7) calls; LUIS (8) and ADMIN (9) may log in to authorise.
class AutorizacionTest : public EmpresaPrueba {
protected:
    // The base set-up has to come first, because the insert needs the company database ready.
    // ADMIN is given no code here, so a test that needs one must grant it.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (9, 'ADMIN')"));
    }
    void conceder(int usuid, const char* codigo = "XB4") {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (?, ?)"),
                                 {usuid, QString::fromLatin1(codigo)});
    }
    // The login dialog accepting a user, as the real one reports it.
    void acepta(const char* id, const char* nombre) {
        m_ui.answerModal(QStringLiteral("TPassword"),
                         ModalResult{true,
                                     {{QStringLiteral("usuarioId"), QString::fromLatin1(id)},
                                      {QStringLiteral("usuarioNombre"), QString::fromLatin1(nombre)}}});
    }
    // The texts are fixed because the tests compare them: the first two reach the dialog as its
    // title and frame, and the third ends the message about a missing permission.
    bool autorizar(const char* tipo = "T") {
        return AutorizarOperacion(m_global, QStringLiteral("Autorizar Configuración"), QStringLiteral("Contraseña"),
                                  QStringLiteral("Autorizar el sobrepaso del monto de una Cuenta"),
                                  QString::fromLatin1(tipo));
    }
    // Who wrote each audit row, and what.
    QStringList filasAuditoria() {
        // User and text are joined into one string, so a single comparison covers the number of
        // rows, their author and their content.
        return PrimeraColumna(m_datos.BDLog, QStringLiteral("SELECT USUARIO || ': ' || DOCUMENTO FROM LOGAUDI"));
    }
    // The authoriser becomes current while the audit row is written, so both the id and the name
    // must be back to the caller's.
    void esperarLlamador() {
        EXPECT_EQ(m_global.UsuarioId, QStringLiteral("7"));
        EXPECT_EQ(m_global.UsuarioNombre, QStringLiteral("ANA"));
    }
};

// ADMIN holds no XB4 here, so the approval comes from being the current user. That shortcut does
// not apply to an ADMIN who logs in through the dialog.
TEST_F(AutorizacionTest, AdminIsAuthorisedWithNeitherDialogNorAuditRow) {
    m_global.UsuarioId = QStringLiteral("9");
    m_global.UsuarioNombre = QStringLiteral("ADMIN");
    EXPECT_TRUE(autorizar("A"));
    EXPECT_TRUE(m_ui.calls().empty());
    EXPECT_TRUE(filasAuditoria().isEmpty());
}

// The row's author is LUIS while its text names ANA, which shows that it was written while the
// authoriser was current.
TEST_F(AutorizacionTest, AHolderOfXB4AuthorisesUnderHisOwnNameAndTheCallerIsCurrentAgain) {
    conceder(8);
    acepta("8", "LUIS");
    EXPECT_TRUE(autorizar());
    ASSERT_EQ(m_ui.calls().size(), 1u);
    const interaction::Call& dialogo = m_ui.calls().front();
    EXPECT_EQ(dialogo.name, QStringLiteral("TPassword"));
    EXPECT_EQ(dialogo.arguments.value(QStringLiteral("titulo")).toString(), QStringLiteral("Autorizar Configuración"));
    EXPECT_EQ(dialogo.arguments.value(QStringLiteral("marco")).toString(), QStringLiteral("Contraseña"));
    EXPECT_TRUE(dialogo.arguments.value(QStringLiteral("usuarioLibre")).toBool());
    EXPECT_EQ(filasAuditoria(),
              QStringList{QStringLiteral("LUIS: Usuario ANA autorizado por LUIS para realizar operacion siguiente")});
    esperarLlamador();
}

TEST_F(AutorizacionTest, RefusalsAndCancelLeaveNoRowAndTheCallerCurrent) {
    // Each case leaves one reason to refuse. LUIS holds XB4 in the cancelled and kind A cases, so
    // the missing permission cannot be the cause there; in the last two nobody holds it. ADMIN
    // passes the kind A check and then fails the lookup, hence the permission message rather than
    // the one about ADMIN.
    const struct {
        const char* caso;
        const char* tipo;
        const char* id; // empty: the dialog is cancelled
        const char* nombre;
        int conXB4; // the user granted "XB4", 0 none
        QStringList mensajes;
    } casos[] = {
        {"cancelled", "T", "", "", 8, {}},
        {"kind A authorised by another than ADMIN",
         "A",
         "8",
         "LUIS",
         8,
         {QStringLiteral("Opción válida solo para Usuario ADMIN")}},
        {"an authoriser without XB4",
         "T",
         "8",
         "LUIS",
         0,
         {QStringLiteral("El usuario no tiene permiso para Autorizar el sobrepaso del monto de una Cuenta")}},
        {"ADMIN with kind A is still looked up for XB4",
         "A",
         "9",
         "ADMIN",
         0,
         {QStringLiteral("El usuario no tiene permiso para Autorizar el sobrepaso del monto de una Cuenta")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases share one database, so the grant of an earlier case would otherwise let a
        // later one through.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS"));
        if (c.conXB4)
            conceder(c.conXB4);
        if (*c.id)
            acepta(c.id, c.nombre);
        else
            m_ui.answerModal(QStringLiteral("TPassword"), ModalResult{false, {}});
        // Drops the calls of the previous case so that its messages are not counted again; the
        // answer queued just above has to survive this.
        m_ui.clearCalls();
        EXPECT_FALSE(autorizar(c.tipo));
        EXPECT_EQ(m_ui.messageTexts(), c.mensajes);
        EXPECT_TRUE(filasAuditoria().isEmpty());
        esperarLlamador();
    }
}

// LUIS receives a different code, so the lookup has rows for two users and must match both the one
// who logged in and XB4.
TEST_F(AutorizacionTest, AdminAuthorisesKindAWhenHeHoldsXB4) {
    conceder(9);
    conceder(8, "X01");
    acepta("9", "ADMIN");
    EXPECT_TRUE(autorizar("A"));
    EXPECT_EQ(filasAuditoria(),
              QStringList{QStringLiteral("ADMIN: Usuario ANA autorizado por ADMIN para realizar operacion siguiente")});
    esperarLlamador();
}

// The two exception types tell the points of failure apart: UnexpectedCall comes from the dialog
// itself, while db::Error comes after LUIS has been accepted and found to hold XB4. The caller
// must be restored on both paths.
TEST_F(AutorizacionTest, AnErrorLeavingTheDialogStillRestoresTheCaller) {
    // No answer for the dialog: the double fails while it is shown.
    EXPECT_THROW(autorizar(), interaction::UnexpectedCall);
    esperarLlamador();
    // The log database gone: the audit row fails once the authoriser is current.
    conceder(8);
    acepta("8", "LUIS");
    m_datos.BDLog.close();
    EXPECT_THROW(autorizar(), db::Error);
    esperarLlamador();
}

} // namespace
