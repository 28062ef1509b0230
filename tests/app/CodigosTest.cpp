/*
 * Runs the code-numbering functions of TLib over tables of input and expected text. Each table
 * goes through comprobar, which calls the function under test on every row and compares the two
 * texts. The cases fix how the number at the end of a code goes up or down, how its zero padding
 * is kept, and what comes back for empty or oversized numbers.
 */
#include "app/U_Lib.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct CasoCodigo {
    const char* codigo;
    const char* esperado;
};

// The scoped trace puts the input code in the failure report, since a row has no name of its own.
template <size_t N, typename Funcion> void comprobar(const std::array<CasoCodigo, N>& casos, Funcion funcion) {
    for (const CasoCodigo& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        EXPECT_EQ(funcion(QString::fromLatin1(caso.codigo)), QString::fromLatin1(caso.esperado));
    }
}

TEST(CodigosTest, SiguienteCodigoKeepsPrefixAndWidth) {
    const std::array<CasoCodigo, 11> casos{{
        {"", "001"},
        {"ABC", "ABC001"},
        {"A99", "A100"},
        {"0099", "0100"},
        {"SA-009", "SA-010"},
        {"A0099", "A0100"},
        {"999", "1000"},
        {"12345678901", "001"},       // does not fit a 32-bit integer
        {"2147483648", "001"},        // one past the largest 32-bit integer
        {"2147483647", "2147483648"}, // the largest one still goes up without overflowing
        {"X9Y7", "X9Y8"},             // only the trailing run is the number
    }};
    comprobar(casos, TLib::SiguienteCodigo);
}

// Where SiguienteCodigo starts again at 001, the long variant still counts; twelve nines widen to
// thirteen digits.
TEST(CodigosTest, SiguienteCodigoLargoCountsTwelveDigits) {
    const std::array<CasoCodigo, 6> casos{{
        {"123456789012", "123456789013"},
        {"999999999999", "1000000000000"},
        {"X1234567890123", "X1234567890124"}, // a 13-digit run: its first digit stays in the prefix
        {"", "001"},
        {"AB", "AB001"},
        {"A0099", "A0100"},
    }};
    comprobar(casos, TLib::SiguienteCodigoLargo);
}

// Counting down keeps the width, so 1000 gives 0999, and a number of zeros stays as it is. An
// empty code and the eleven-digit one both give 000.
TEST(CodigosTest, AnteriorCodigoNeverGoesBelowZero) {
    const std::array<CasoCodigo, 7> casos{{
        {"A100", "A099"},
        {"A000", "A000"},
        {"SA-010", "SA-009"},
        {"A1", "A0"},
        {"1000", "0999"},
        {"", "000"},
        {"12345678901", "000"},
    }};
    comprobar(casos, TLib::AnteriorCodigo);
}

TEST(CodigosTest, RestarCodigoOfZeroStaysAllZeros) {
    const std::array<CasoCodigo, 6> casos{{
        {"A100", "A099"},
        {"A000", "A000"},
        {"000", "000"},
        {"0", "0"},
        {"", "000"},
        {"PC0042", "PC0041"},
    }};
    comprobar(casos, TLib::RestarCodigo);
}

TEST(CodigosTest, UserPrefixKeyAndDefaultPrefix) {
    EXPECT_EQ(TLib::ClavePrefijoUsuario(QStringLiteral("ANA")), QStringLiteral("GAF_PREF_ANA"));
    EXPECT_EQ(TLib::PrefijoDocumento(QString()), QStringLiteral("00"));
    EXPECT_EQ(TLib::PrefijoDocumento(QStringLiteral("03")), QStringLiteral("03"));
}

} // namespace
