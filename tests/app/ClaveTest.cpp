#include "app/U_Clave.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Password.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <optional>

using namespace testsupport;

namespace {

const QString MensajeIncorrecto = QStringLiteral("Password Incorrecto!!!");

// The verifiers the login meets, seen through the login: a company database whose users hold
// what older versions and this one stored.
class ClaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_datos.BDActual.setLocation(m_folder.file(QStringLiteral("EMPRESA.GDB")));
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
    }
    // The user with its id, stored verifier and, when given, its salt row.
    void usuario(int usuid, const QString& nombre, const QString& clave, std::optional<int> sal = std::nullopt) {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE, DESCRIPCION, CLAVE) VALUES (?, ?, ?, ?)"),
            {usuid, nombre, nombre, clave});
        if (sal)
            m_global.GrabaVariable(QStringLiteral("NV") + QString::number(usuid), QString::number(*sal));
    }
    QString claveDe(const QString& nombre) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT CLAVE FROM USUARIOS WHERE NOMBRE = ?"), {nombre})
            .toString();
    }
    // Whether the login lets the user in with the password; a refusal must say why.
    bool entra(const QString& nombre, const QString& clave) {
        m_ui.clearCalls();
        const TPassword::Foco foco = TPassword::Aceptar(m_global, nombre, clave);
        if (foco != TPassword::Foco::Aceptado) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{MensajeIncorrecto});
        }
        return foco == TPassword::Foco::Aceptado;
    }

    TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
};

// Verifiers an older version stored (the weighted sum of the single-byte text, with the salt, the
// id and the length added when the user has a salt), or digits it kept in the clear: the login
// takes their password and no other, and stores the strong form in their place.
TEST_F(ClaveTest, AnOlderVerifierLetsItsPasswordInOnceAndIsReplaced) {
    const struct {
        const char* caso;
        int usuid;
        const char* almacenado;
        std::optional<int> sal;
        const char* clave;
        std::vector<const char*> otras;
    } casos[] = {
        {"unsalted", 7, "590", std::nullopt, "abc", {"abd", "cba", "ab", "ABC"}},
        {"salted", 8, "616", 15, "abc", {"abd", "616"}},
        // Digits an older version kept in the clear: neither its weighted sum (510) nor a near copy.
        {"a clear password of digits", 11, "1234", std::nullopt, "1234", {"510", "123", "12345", " 1234"}},
        {"one byte per letter in the code page",
         9,
         "435",
         std::nullopt,
         "\xc3\xb1"
         "a",
         {"na", "\xc3\xb1"
                "b"}},
        {"salted, in the code page",
         10,
         "452",
         5,
         "\xc3\xb1"
         "a",
         {"na"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString nombre = QStringLiteral("U%1").arg(c.usuid);
        usuario(c.usuid, nombre, QString::fromLatin1(c.almacenado), c.sal);
        for (const char* otra : c.otras)
            EXPECT_FALSE(entra(nombre, QString::fromUtf8(otra))) << otra;
        EXPECT_EQ(claveDe(nombre), QString::fromLatin1(c.almacenado)) << "a refusal changes nothing";
        EXPECT_TRUE(entra(nombre, QString::fromUtf8(c.clave)));
        const QString fuerte = claveDe(nombre);
        EXPECT_TRUE(TClave::EsFuerte(fuerte)) << fuerte.toStdString();
        EXPECT_TRUE(entra(nombre, QString::fromUtf8(c.clave)));
        EXPECT_EQ(claveDe(nombre), fuerte) << "kept once strong";
    }
}

// The salt belongs to the old verifier: without its row the same stored value no longer matches.
TEST_F(ClaveTest, AnOldSaltedVerifierNeedsItsSalt) {
    usuario(8, QStringLiteral("ANA"), QStringLiteral("616"));
    EXPECT_FALSE(entra(QStringLiteral("ANA"), QStringLiteral("abc")));
    m_global.GrabaVariable(QStringLiteral("NV8"), QStringLiteral("15"));
    EXPECT_TRUE(entra(QStringLiteral("ANA"), QStringLiteral("abc")));
}

// A strong verifier: salted afresh each time, fits the column, lets its password in and no other,
// and a verifier altered in any of its parts lets nobody in.
TEST_F(ClaveTest, AStrongVerifierLetsOnlyItsPasswordInAndAnAlteredOneNone) {
    const QString clave = QStringLiteral("Secreto2024ñ");
    const QString a = TClave::Cifrar(clave);
    const QString b = TClave::Cifrar(clave);
    EXPECT_NE(a, b) << "a new salt every time";
    EXPECT_LE(a.size(), 255) << "fits USUARIOS.CLAVE";
    usuario(3, QStringLiteral("ANA"), a);
    usuario(4, QStringLiteral("LUIS"), b, 99);
    EXPECT_TRUE(entra(QStringLiteral("ANA"), clave));
    EXPECT_TRUE(entra(QStringLiteral("LUIS"), clave)) << "an old salt row does not matter";
    EXPECT_EQ(claveDe(QStringLiteral("ANA")), a);
    for (const QString& otra : {QStringLiteral("Secreto2024n"), QStringLiteral("secreto2024ñ"), QStringLiteral(" ")})
        EXPECT_FALSE(entra(QStringLiteral("ANA"), otra)) << otra.toStdString();

    // One character changed in the hash, and in the salt.
    const qsizetype ultimo = a.lastIndexOf(u'$');
    for (const qsizetype en : {a.size() - 2, ultimo - 2}) {
        SCOPED_TRACE(en);
        QString alterada = a;
        alterada[en] = alterada[en] == u'A' ? u'B' : u'A';
        m_datos.BDActual.execute(QStringLiteral("UPDATE USUARIOS SET CLAVE = ? WHERE USUID = 3"), {alterada});
        EXPECT_FALSE(entra(QStringLiteral("ANA"), clave));
    }
}

} // namespace
