/*
 * Pins down the exact results of the TLib helpers for cascaded rounding, amounts in Spanish words,
 * dates, present value, text slicing and numeric masks. The functions are called through TLib::
 * without an instance, and the tests share no fixture or state, so they can run in any order. Wide
 * input ranges are driven by local tables whose rows pair arguments with a literal result, while
 * smaller groups call the helper directly. Edge behaviour is part of the contract here: some
 * helpers throw on bad input, others return an empty text or a fallback value, and the
 * expectations keep those apart.
 */
#include "app/U_Lib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Rounding goes digit by digit from the finer decimals down to the requested place, halves moving
// away from zero, so an early carry can change the result. With "0", 1.45 becomes 1.5 and then 2,
// where a single rounding would give 1. Negative places continue left of the point: with "-1",
// 14.5 becomes 15 and then 20, but 14.4 becomes 14 and then 10.
TEST(RedondearTest, CascadesExactlyOnTheDecimalValue) {
    struct Caso {
        const char* decimales;
        double valor;
        double esperado;
    };
    // The place is passed as text, and the rows cover "-2" to "5". The last four rows show the
    // fallback: "x", an empty text and "6" drop the fraction toward zero, so 7.9 gives 7 and -7.9
    // gives -7. The extreme rows require 1e300 to come back unchanged and 1e-20 to collapse to
    // zero.
    const Caso casos[] = {
        {"2", 3.14159, 3.14},
        {"2", 2.71828, 2.72},
        {"2", 0.125, 0.13},
        {"2", -0.125, -0.13},
        {"0", 2.49, 3.0}, // 2.49 -> 2.49 -> 2.5 -> 3
        {"0", 1.45, 2.0},
        {"0", 2.4, 2.0},
        {"0", -2.5, -3.0},
        {"-2", 149.5, 200.0},
        {"-1", 14.5, 20.0},
        {"-1", 14.4, 10.0},
        {"2", 2.005, 2.01},  // no exact double, yet its decimal value is a half
        {"2", 2.4449, 2.45}, // 2.4449 -> 2.445 -> 2.45
        {"0", 2.4449, 3.0},  // 2.445 -> 2.45 -> 2.5 -> 3
        {"2", 830.1245, 830.13},
        {"2", 1000.15 * 0.83, 830.13}, // 830.12449999999990 as a double
        {"2", 1000.15 - 1000.15 * 0.17, 830.13},
        {"2", -2.005, -2.01},
        {"2", 1.015, 1.02},
        {"2", 0.285, 0.29},
        {"2", 1.0049, 1.01}, // the cascade, not one rounding: 1.005 at the thousandths
        {"2", 123456789012.345, 123456789012.35},
        {"2", 1e300, 1e300},
        {"2", 0.0, 0.0},
        {"2", 1e-20, 0.0},
        {"-2", 149.4, 200.0}, // 149 -> 150 -> 200
        {"-2", 144.4, 100.0},
        {"1", 1.249, 1.3}, // through 1.25 at the hundredths
        {"3", 1.0004, 1.0},
        {"3", -1.2346, -1.235},
        {"4", 0.00005, 0.0001},
        {"5", 0.1234567, 0.12346},
        {"x", 7.9, 7.0},
        {"x", -7.9, -7.0},
        {"", 7.9, 7.0},
        {"6", 7.9, 7.0},
    };
    for (const Caso& caso : casos) {
        // A failed EXPECT does not stop the loop, so the trace is what tells which row broke.
        SCOPED_TRACE(testing::Message() << '"' << caso.decimales << "\" " << caso.valor);
        // The comparison has no tolerance: the result must equal the very double that the expected
        // literal parses to, so a leftover error in the last bit fails.
        EXPECT_EQ(TLib::Redondear(QString::fromLatin1(caso.decimales), caso.valor), caso.esperado);
    }
}

TEST(MontoEscritoTest, SpellsAmountsInSpanishWords) {
    struct Caso {
        double monto;
        const char* esperado;
    };
    // The currency word stays plural even after UN, and a zero whole part gets no number word.
    // Cents are printed without padding, so 21.05 ends in 5/100. MILLON or MILLONES depends on the
    // last three digits of the millions count: 1001 millions end in UN MILLON, while 1000 and 21
    // millions take MILLONES.
    const Caso casos[] = {
        {1, "UN PESOS CON 0/100"},
        {1000, "UN MIL PESOS CON 0/100"},
        {2000000000, "DOS MIL MILLONES PESOS CON 0/100"},
        {21.05, "VEINTIUN PESOS CON 5/100"},
        {3500000000, "TRES MIL QUINIENTOS MILLONES PESOS CON 0/100"},
        {100, "CIEN PESOS CON 0/100"},
        {101, "CIENTO UN PESOS CON 0/100"},
        {35, "TREINTA Y CINCO PESOS CON 0/100"},
        {0.5, "PESOS CON 50/100"},
        {0, "PESOS CON 0/100"},
        {10, "DIEZ PESOS CON 0/100"},
        {16, "DIECISEIS PESOS CON 0/100"},
        {20, "VEINTE PESOS CON 0/100"},
        {31, "TREINTA Y UN PESOS CON 0/100"},
        {115, "CIENTO QUINCE PESOS CON 0/100"},
        {500, "QUINIENTOS PESOS CON 0/100"},
        {999, "NOVECIENTOS NOVENTA Y NUEVE PESOS CON 0/100"},
        {21000, "VEINTIUN MIL PESOS CON 0/100"},
        {1000000, "UN MILLON PESOS CON 0/100"},
        {21000000, "VEINTIUN MILLONES PESOS CON 0/100"},
        {1001000000, "UN MIL UN MILLON PESOS CON 0/100"},
        {1000000001, "UN MIL MILLONES UN PESOS CON 0/100"},
        {1234567.89, "UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE PESOS CON 89/100"},
        {999999999999.99, "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS "
                          "NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS CON 99/100"},
        {0.125, "PESOS CON 12/100"}, // cents round half to even
        {0.375, "PESOS CON 38/100"},
        {12.999, "TRECE PESOS CON 0/100"}, // cents that round to a whole unit carry into it
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << std::fixed << caso.monto);
        EXPECT_EQ(TLib::MontoEscrito(caso.monto), QString::fromLatin1(caso.esperado));
    }
}

TEST(MontoEscritoTest, CurrencySettingReplacesPesos) {
    // Blanks around the currency text are trimmed; otherwise the sentence would hold double
    // spaces.
    EXPECT_EQ(TLib::MontoEscrito(1, QStringLiteral(" DOLARES ")), QStringLiteral("UN DOLARES CON 0/100"));
    EXPECT_EQ(TLib::MontoEscrito(0.5, QStringLiteral("EUROS")), QStringLiteral("EUROS CON 50/100"));
}

TEST(MontoEscritoTest, RefusesAmountsWithoutWords) {
    // The upper limit applies after rounding to cents: 999999999999.996 carries to 1000000000000
    // and is refused, whereas 999999999999.99 above is still spelled out. NaN needs its own row
    // because every ordered comparison with it is false, so a plain range test can let it through.
    for (double monto : {-1.0, 1e12, 999999999999.996, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(monto);
        EXPECT_THROW(TLib::MontoEscrito(monto), std::out_of_range);
    }
}

TEST(FechasTest, MonthNames) {
    // The index is the month number, with 0 and 13 naming the periods before January and after
    // December.
    const char* const nombres[] = {"Inicial", "Enero",  "Febrero",    "Marzo",   "Abril",     "Mayo",      "Junio",
                                   "Julio",   "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre", "Cierres"};
    for (int mes = 0; mes <= 13; ++mes) {
        SCOPED_TRACE(mes);
        EXPECT_EQ(TLib::NombreMes(mes), QString::fromLatin1(nombres[mes]));
    }
    // Outside 0 to 13 the answer is an empty text, not an exception. QString equality treats null
    // and empty alike, so this does not tell them apart.
    EXPECT_EQ(TLib::NombreMes(-1), QString());
    EXPECT_EQ(TLib::NombreMes(14), QString());
}

TEST(FechasTest, DateTexts) {
    // Day 5 and month 1 differ and both have one digit, so swapped fields and missing zero padding
    // show up. Only the long form leaves the day unpadded.
    const QDate enero(2020, 1, 5);
    EXPECT_EQ(TLib::FechaLetras(enero), QStringLiteral("Enero 5 de 2020"));
    EXPECT_EQ(TLib::FechaCorta(enero), QStringLiteral("ENE-05/2020"));
    EXPECT_EQ(TLib::FechaCorta(QDate(2021, 9, 30)), QStringLiteral("SEP-30/2021"));
    EXPECT_EQ(TLib::FechaMDA(enero), QStringLiteral("01/05/2020"));
    EXPECT_EQ(TLib::FechaTexto(5, 1, 2020), QStringLiteral("05/01/2020"));
    EXPECT_EQ(TLib::TextoFecha(enero), QStringLiteral("05/01/2020"));
    EXPECT_EQ(TLib::Dia(enero), 5);
    EXPECT_EQ(TLib::Mes(enero), 1);
    EXPECT_EQ(TLib::Ano(enero), 2020);
}

TEST(FechasTest, ShortDateTextIsDayMonthYear) {
    EXPECT_EQ(TLib::FechaDeTexto(QStringLiteral("05/01/2020")), QDate(2020, 1, 5));
    // Surrounding blanks and one-digit fields are accepted on input, though the text written by
    // TextoFecha is padded.
    EXPECT_EQ(TLib::FechaDeTexto(QStringLiteral(" 5/1/2020 ")), QDate(2020, 1, 5));
    for (const char* texto :
         {"", "01/13/2020", "31/02/2021", "1-2-2020", "a/b/c", "01/02", "01/02/2020/3", "-1/02/2020"}) {
        SCOPED_TRACE(texto);
        EXPECT_THROW(TLib::FechaDeTexto(QString::fromLatin1(texto)), std::invalid_argument);
    }
}

TEST(FechasTest, FirstAndLastDayOfMonth) {
    struct Caso {
        int mes;
        int ano;
        QDate ultimo;
    };
    // 1900 and 2000 exercise the century rule: a year divisible by 100 is a leap year only if 400
    // also divides it.
    const Caso casos[] = {
        {1, 2023, QDate(2023, 1, 31)},   {2, 2023, QDate(2023, 2, 28)}, {2, 2024, QDate(2024, 2, 29)},
        {2, 1900, QDate(1900, 2, 28)},   {2, 2000, QDate(2000, 2, 29)}, {4, 2023, QDate(2023, 4, 30)},
        {12, 2023, QDate(2023, 12, 31)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.mes << '/' << caso.ano);
        EXPECT_EQ(TLib::PrimerDiaMes(caso.mes, caso.ano), QDate(caso.ano, caso.mes, 1));
        EXPECT_EQ(TLib::UltimoDiaMes(caso.mes, caso.ano), caso.ultimo);
    }
    // Months 0 and 13 have names in NombreMes but no calendar days, so here they throw.
    for (int mes : {0, 13, -1}) {
        SCOPED_TRACE(mes);
        EXPECT_THROW(TLib::PrimerDiaMes(mes, 2023), std::invalid_argument);
        EXPECT_THROW(TLib::UltimoDiaMes(mes, 2023), std::invalid_argument);
    }
}

TEST(FechasTest, DaysOfMonthFollowTheGivenYear) {
    EXPECT_EQ(TLib::DiasMes(2, 2024), 29);
    EXPECT_EQ(TLib::DiasMes(2, 2023), 28);
    // Numbers outside the calendar, 14 and 0 here, count as 30 days instead of throwing.
    EXPECT_EQ(TLib::DiasMes(14, 2024), 30);
    EXPECT_EQ(TLib::DiasMes(0, 2024), 30);
    EXPECT_EQ(TLib::DiasMesAno(7, 2023), 31);
    EXPECT_EQ(TLib::DiasMesAno(11, 2023), 30);
}

// The amount is divided by (1 + rate/100) raised to days/365. The day count is taken without sign,
// so swapping the dates gives the same value, and equal dates return the amount itself.
TEST(ValorPresenteTest, DiscountsByYearsBetweenTheDates) {
    const QDate inicio(2021, 1, 1);
    const QDate unAno(2022, 1, 1); // 365 days
    EXPECT_DOUBLE_EQ(TLib::ValorPresente(1000, 10, inicio, unAno), 1000 / 1.1);
    EXPECT_DOUBLE_EQ(TLib::ValorPresente(1000, 10, unAno, inicio), 1000 / 1.1);
    EXPECT_DOUBLE_EQ(TLib::ValorPresente(1000, 10, inicio, inicio), 1000);
    const QDate bisiesto(2020, 1, 1); // 366 days to 2021-01-01
    // The divisor stays 365 in a leap year, so this span is slightly more than one year. The
    // expected value goes through pow, hence the comparison within a few units in the last place.
    EXPECT_DOUBLE_EQ(TLib::ValorPresente(500, 12, bisiesto, inicio), 500 / std::pow(1.12, 366.0 / 365.0));
}

TEST(TextosTest, LeftZerosAndPadding) {
    // CerosIzq fixes the width and keeps the rightmost digits, so 12345 at width 3 loses its
    // leading 12. PadL and PadR only ever add characters and return longer text whole.
    EXPECT_EQ(TLib::CerosIzq(12345, 3), QStringLiteral("345"));
    EXPECT_EQ(TLib::CerosIzq(7, 3), QStringLiteral("007"));
    EXPECT_EQ(TLib::CerosIzq(7, 0), QString());
    EXPECT_EQ(TLib::PadL(QStringLiteral("12"), QLatin1Char('*'), 5), QStringLiteral("***12"));
    EXPECT_EQ(TLib::PadR(QStringLiteral("12"), QLatin1Char(' '), 5), QStringLiteral("12   "));
    EXPECT_EQ(TLib::PadL(QStringLiteral("123456"), QLatin1Char('0'), 3), QStringLiteral("123456"));
    EXPECT_EQ(TLib::PadR(QStringLiteral("123456"), QLatin1Char('0'), 3), QStringLiteral("123456"));
}

TEST(TextosTest, PiecesAndPositions) {
    const QString fecha = QStringLiteral("01/02/2020");
    EXPECT_EQ(TLib::Izq(fecha, 2), QStringLiteral("01"));
    EXPECT_EQ(TLib::Izq(fecha, 20), fecha);
    EXPECT_EQ(TLib::Izq(fecha, -1), QString());
    EXPECT_EQ(TLib::Der(fecha, 4), QStringLiteral("2020"));
    EXPECT_EQ(TLib::Der(fecha, 10), fecha);
    EXPECT_EQ(TLib::Der(fecha, 0), QString());
    EXPECT_EQ(TLib::ContarCaracter(QLatin1Char('/'), fecha), 2);
    EXPECT_EQ(TLib::ContarCaracter(QLatin1Char('.'), fecha), 0);

    EXPECT_EQ(TLib::PosicionN(QLatin1Char('/'), fecha, 1), 3);
    EXPECT_EQ(TLib::PosicionN(QLatin1Char('/'), fecha, 2), 6);
    // Positions count from 1. An occurrence that does not exist, including number 0, yields the
    // length plus one, here 10 + 1 = 11, but an empty text yields 0. UltimaPosicion follows the
    // same rule.
    EXPECT_EQ(TLib::PosicionN(QLatin1Char('/'), fecha, 3), 11);
    EXPECT_EQ(TLib::PosicionN(QLatin1Char('/'), fecha, 0), 11);
    EXPECT_EQ(TLib::PosicionN(QLatin1Char('/'), QString(), 1), 0);
    EXPECT_EQ(TLib::UltimaPosicion(QLatin1Char('/'), fecha), 6);
    EXPECT_EQ(TLib::UltimaPosicion(QLatin1Char('.'), QStringLiteral("1105")), 5);
    EXPECT_EQ(TLib::UltimaPosicion(QLatin1Char('.'), QString()), 0);
}

TEST(TextosTest, NumericMasks) {
    struct Caso {
        const char* mascara;
        double valor;
        const char* numero;
        const char* alineado;
    };
    // FormatoNumero gives the bare number; FormatoTxt fits it to the mask's length, padding on the
    // left or cutting leading characters. "#,##0" is 5 wide, so 1,234,567 is cut to 4,567. A #
    // place prints nothing when unused, and the point goes too if no decimals remain. A value that
    // rounds to zero loses its minus sign.
    const Caso casos[] = {
        {"###,###,##0.00", 1234.5, "1,234.50", "      1,234.50"},
        {"###,###,###,##0.00", 1234567890.126, "1,234,567,890.13", "  1,234,567,890.13"},
        {"#####.##", 0, "", "        "},
        {"##############.##", 0, "", "                 "},
        {"###########0.00", 0, "0.00", "           0.00"},
        {"########0.00", -1234.567, "-1234.57", "    -1234.57"},
        {"###,###,##0.00", -0.001, "0.00", "          0.00"},
        {"0.00", 2.005, "2.01", "2.01"},
        {"0.##", 1, "1", "   1"},
        {"0.##", 1.5, "1.5", " 1.5"},
        {"#.00", 0.5, ".50", " .50"},
        {"#,##0", 1234567, "1,234,567", "4,567"},
        {"000", 12345, "12345", "345"},
        {"0000", 7, "0007", "0007"},
        {"$#,##0.00", 9999.999, "$10,000.00", "10,000.00"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.mascara << ' ' << caso.valor);
        const QString mascara = QString::fromLatin1(caso.mascara);
        EXPECT_EQ(TLib::FormatoNumero(mascara, caso.valor), QString::fromLatin1(caso.numero));
        EXPECT_EQ(TLib::FormatoTxt(mascara, caso.valor), QString::fromLatin1(caso.alineado));
    }
}

} // namespace
