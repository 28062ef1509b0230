#include "app/U_Clave.h"

#include <gtest/gtest.h>

namespace {

struct CasoAntiguo {
    const char* clave;
    std::optional<qint64> sal;
    int usuid;
    qint64 verificador;
};

TEST(ClaveTest, OldVerifierOfTheSingleByteText) {
    const CasoAntiguo casos[] = {
        {"", std::nullopt, 1, 0},
        {"abc", std::nullopt, 7, 590},
        {"abc", 15, 7, 590 + 15 + 7 + 3},
        {"abc", 0, 2, 590 + 0 + 2 + 3},
        {"\xc3\xb1"
         "a",
         std::nullopt, 1, 241 + 2 * 97}, // one byte per character in the code page
        {"\xc3\xb1"
         "a",
         5, 1, 241 + 2 * 97 + 5 + 1 + 2},
    };
    for (const CasoAntiguo& c : casos) {
        SCOPED_TRACE(c.clave);
        EXPECT_EQ(TClave::VerificadorAntiguo(QString::fromUtf8(c.clave), c.sal, c.usuid), c.verificador);
    }
}

TEST(ClaveTest, OldStoredVerifierAsText) {
    EXPECT_TRUE(TClave::Verificar(QStringLiteral("abc"), QStringLiteral("590"), std::nullopt, 4));
    EXPECT_FALSE(TClave::Verificar(QStringLiteral("abd"), QStringLiteral("590"), std::nullopt, 4));
    EXPECT_TRUE(TClave::Verificar(QStringLiteral("abc"), QStringLiteral("604"), 10, 1));
    EXPECT_FALSE(TClave::Verificar(QStringLiteral("abc"), QStringLiteral("590"), 10, 1)) << "the salt counts";
    EXPECT_TRUE(TClave::Verificar(QString(), QString(), std::nullopt, 1)) << "empty verifier counts as 0";
    EXPECT_TRUE(TClave::Verificar(QString(), QStringLiteral("x9"), std::nullopt, 1)) << "non-numeric counts as 0";
}

TEST(ClaveTest, StrongVerifierIsSaltedAndChecked) {
    const QString a = TClave::Cifrar(QStringLiteral("Secreto2024ñ"));
    const QString b = TClave::Cifrar(QStringLiteral("Secreto2024ñ"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$"))) << a.toStdString();
    EXPECT_TRUE(TClave::EsFuerte(a));
    EXPECT_NE(a, b) << "a new salt every time";
    EXPECT_LE(a.size(), 255) << "fits USUARIOS.CLAVE";
    EXPECT_TRUE(TClave::Verificar(QStringLiteral("Secreto2024ñ"), a, std::nullopt, 1));
    EXPECT_TRUE(TClave::Verificar(QStringLiteral("Secreto2024ñ"), b, 99, 3)) << "salt and id only for the old form";
    EXPECT_FALSE(TClave::Verificar(QStringLiteral("Secreto2024n"), a, std::nullopt, 1));
    EXPECT_FALSE(TClave::Verificar(QString(), a, std::nullopt, 1));
    EXPECT_FALSE(TClave::EsFuerte(QStringLiteral("590")));
}

} // namespace
