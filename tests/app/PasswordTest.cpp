/*
 * Drives the login logic against a company database built from a template in a temporary folder,
 * with a scripted interaction service in place of real dialogs. The fixture fills the database
 * with users in different states. A test then passes a name and a password to the login and looks
 * at the returned focus, the recorded messages and the user held in the global state. Verifier
 * upgrades are checked by reading the stored column back. GoogleTest builds a new fixture for each
 * test, so changes made by one never reach another.
 */
#include "app/U_Clave.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Password.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const QString Nuevo = QStringLiteral("Debe Asignar una Contraseña en el Modulo de Administración para poder Ingresar.");
const QString Incorrecto = QStringLiteral("Password Incorrecto!!!");

// A company database with users of every kind:
//   ANA   old verifier of "abc" with salt 15 (590 + 15 + id + 3)
//   LUIS  old verifier of "ab" without salt (293)
//   INA   inactive
//   VACIO no verifier, not marked as new
//   NUEVO no verifier, GUSUNUEVONUEVO = "S"
class PasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_datos.BDActual.setLocation(m_folder.file(QStringLiteral("EMPRESA.GDB")));
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
        // ANA is inserted without a verifier because the salted sum includes her own USUID, known
        // only after the insert. The salt goes into a variable named NV plus that id: an id of 7
        // would give NV7 and the verifier 590 + 15 + 7 + 3 = 615.
        m_ana = usuario(QStringLiteral("ANA"), QString(), QString());
        m_datos.BDActual.execute(QStringLiteral("UPDATE USUARIOS SET CLAVE = ? WHERE USUID = ?"),
                                 {QString::number(590 + 15 + m_ana + 3), m_ana});
        m_global.GrabaVariable(QStringLiteral("NV") + QString::number(m_ana), QStringLiteral("15"));
        // The unsalted sum weighs each character code by its position: "ab" is 97*1 + 98*2 = 293,
        // and "abc" adds 99*3 to make 590.
        m_luis = usuario(QStringLiteral("LUIS"), QStringLiteral("293"), QString());
        usuario(QStringLiteral("INA"), QStringLiteral("590"), QStringLiteral("S"));
        usuario(QStringLiteral("VACIO"), QString(), QStringLiteral("N"));
        usuario(QStringLiteral("NUEVO"), QString(), QString());
        m_global.GrabaVariable(QStringLiteral("GUSUNUEVONUEVO"), QStringLiteral("S"));
    }

    // A null clave and an empty inactivo are stored as NULL, while an empty but non-null clave
    // would be stored as text. The new id is found again by name, so a name must not be inserted
    // twice.
    int usuario(const QString& nombre, const QString& clave, const QString& inactivo) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (NOMBRE, DESCRIPCION, CLAVE, INACTIVO) "
                                                "VALUES (?, ?, ?, ?)"),
                                 {nombre, QString(QStringLiteral("Usuario ") + nombre),
                                  clave.isNull() ? QVariant() : QVariant(clave),
                                  inactivo.isEmpty() ? QVariant() : QVariant(inactivo)});
        return m_datos.BDActual.scalar(QStringLiteral("SELECT USUID FROM USUARIOS WHERE NOMBRE = ?"), {nombre}).toInt();
    }
    QString claveDe(int usuid) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT CLAVE FROM USUARIOS WHERE USUID = ?"), {usuid})
            .toString();
    }
    // Clearing the recorded calls first makes the messages seen afterwards belong to this attempt
    // alone.
    TPassword::Foco aceptar(const QString& usuario, const QString& clave) {
        m_ui.clearCalls();
        return TPassword::Aceptar(m_global, usuario, clave);
    }

    // The order matters: members are destroyed in reverse, so the scope ends before the service it
    // refers to, and the database object goes before its folder.
    TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
    int m_ana = 0, m_luis = 0;
};

struct CasoRechazo {
    const char* usuario;
    const char* clave;
    QString mensaje;
    TPassword::Foco foco;
};

TEST_F(PasswordTest, RefusalsShowTheirMessageAndKeepTheDialog) {
    // INA is tried with the password that matches her verifier, so being inactive is the sole
    // reason to refuse her. "abd" sums to 593 against the 590 of "abc". NUEVO gets the
    // assign-a-password message just for an empty password; with any text typed, the answer is the
    // ordinary one.
    const CasoRechazo casos[] = {
        {"", "abc", QStringLiteral("Debe Digitar Usuario"), TPassword::Foco::Usuario},
        {"PEPE", "abc", QStringLiteral("Usuario PEPE NO EXISTE!!!"), TPassword::Foco::Usuario},
        {"INA", "abc", QStringLiteral("El Usuario INA ESTA INACTIVO!!!"), TPassword::Foco::Usuario},
        {"ANA", "abd", Incorrecto, TPassword::Foco::Clave},
        {"ANA", "", Incorrecto, TPassword::Foco::Clave},
        {"VACIO", "", Incorrecto, TPassword::Foco::Clave}, // the old sum of an empty text would match
        {"VACIO", "   ", Incorrecto, TPassword::Foco::Clave},
        {"NUEVO", "", Nuevo, TPassword::Foco::Clave},
        {"NUEVO", "x", Incorrecto, TPassword::Foco::Clave},
    };
    for (const CasoRechazo& c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + "/" + c.clave);
        // A known earlier user shows that a refused login leaves the current one untouched.
        m_global.UsuarioId = QStringLiteral("previo");
        EXPECT_EQ(aceptar(QString::fromUtf8(c.usuario), QString::fromUtf8(c.clave)), c.foco);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
        // Fatal on purpose: at(0) below needs the message to exist.
        ASSERT_EQ(m_ui.messages().size(), 1u);
        EXPECT_EQ(m_ui.messages().at(0).kind, interaction::MessageKind::Warning);
        EXPECT_EQ(m_global.UsuarioId, QStringLiteral("previo"));
    }
}

TEST_F(PasswordTest, AcceptedUserInLowerCaseIsSetInTheState) {
    EXPECT_EQ(aceptar(QStringLiteral("ana"), QStringLiteral("abc")), TPassword::Foco::Aceptado);
    EXPECT_TRUE(m_ui.calls().empty());
    EXPECT_EQ(m_global.UsuarioId, QString::number(m_ana));
    EXPECT_EQ(m_global.UsuarioNombre, QStringLiteral("ANA"));
    TPassword::Cancelar(m_global);
    EXPECT_TRUE(m_global.UsuarioId.isEmpty());
}

TEST_F(PasswordTest, OldVerifierAcceptedOnceThenReplacedByTheStrongOne) {
    // "ca" has the same weighted sum as "ab": the old form accepts it.
    EXPECT_EQ(aceptar(QStringLiteral("LUIS"), QStringLiteral("ca")), TPassword::Foco::Aceptado);
    // The upgrade hashes the password just typed, so "ca" becomes LUIS's password and "ab", which
    // shared its sum of 293, stops working.
    const QString fuerte = claveDe(m_luis);
    EXPECT_TRUE(fuerte.startsWith(QStringLiteral("$argon2id$"))) << fuerte.toStdString();
    EXPECT_EQ(aceptar(QStringLiteral("LUIS"), QStringLiteral("ab")), TPassword::Foco::Clave) << "no more collisions";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{Incorrecto});
    EXPECT_EQ(aceptar(QStringLiteral("LUIS"), QStringLiteral("ca")), TPassword::Foco::Aceptado);
    EXPECT_EQ(claveDe(m_luis), fuerte) << "a strong verifier is kept as it is";

    EXPECT_EQ(aceptar(QStringLiteral("ANA"), QStringLiteral("abc")), TPassword::Foco::Aceptado) << "salted old form";
    EXPECT_TRUE(TClave::EsFuerte(claveDe(m_ana)));
    EXPECT_EQ(aceptar(QStringLiteral("ANA"), QStringLiteral("abc")), TPassword::Foco::Aceptado);
}

TEST_F(PasswordTest, AdminReceivesAFirstPassword) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (NOMBRE, DESCRIPCION) VALUES "
                                            "('ADMIN', 'ADMINISTRADOR DEL SISTEMA')"));
    m_global.GrabaVariable(QStringLiteral("GUSUNUEVOADMIN"), QStringLiteral("S"));
    EXPECT_EQ(aceptar(QStringLiteral("ADMIN"), QString()), TPassword::Foco::Clave);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{Nuevo});
    EXPECT_EQ(aceptar(QStringLiteral("ADMIN"), QStringLiteral("Clave1")), TPassword::Foco::Clave);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{Incorrecto});

    // Works on the database alone, without the global state, and makes the password refused a
    // moment ago acceptable.
    ASSERT_TRUE(TClave::AsignarClaveAdmin(m_datos.BDActual, QStringLiteral("Clave1")));
    EXPECT_EQ(aceptar(QStringLiteral("ADMIN"), QStringLiteral("Clave1")), TPassword::Foco::Aceptado);
    EXPECT_EQ(m_global.UsuarioNombre, QStringLiteral("ADMIN"));
    EXPECT_EQ(aceptar(QStringLiteral("ADMIN"), QString()), TPassword::Foco::Clave) << "still no empty password";
}

// Leaves out the fixture because it needs a company into which no user has been inserted: with no
// ADMIN row to update, the call must report false.
TEST(PasswordSinEmpresaTest, AdminFirstPasswordNeedsAnAdmin) {
    TempFolder folder;
    TDatosC datos;
    datos.BDActual.setLocation(folder.file(QStringLiteral("EMPRESA.GDB")));
    testsupport::createFromTemplate(datos.BDActual, schema::Database::Company);
    EXPECT_FALSE(TClave::AsignarClaveAdmin(datos.BDActual, QStringLiteral("x")));
}

} // namespace
