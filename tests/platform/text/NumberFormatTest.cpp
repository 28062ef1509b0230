/*
 * Formats a table of numbers through text::formatNumber and compares the text, covering grouping,
 * optional digits, literals and the positive;negative;zero sections of a mask.
 */
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberFormat, MasksOfTheDisplayFormats) {
    // Halves round away from zero on the decimal value: 2.675 gives 2.68 although its nearest
    // double lies slightly below, and -2.5 gives -3. A negative that rounds to zero loses its
    // sign, so -0.001 gives 0.00.
    struct Case {
        double value;
        const char* mask;
        const char* text;
    } cases[] = {
        {1234567.891, "###,###,###,##0.00", "1,234,567.89"},
        {0, "###,###,###,##0.00", "0.00"},
        {-0.5, "###,###,###,##0.00", "-0.50"},
        {-0.001, "###,###,###,##0.00", "0.00"},
        {999.995, "###,###,###,##0.00", "1,000.00"},
        {2.675, "0.00", "2.68"},
        {123456789012.5, "###,###,###,##0.00", "123,456,789,012.50"},
        {1.5, "#,##0", "2"},
        {-2.5, "#,##0", "-3"},
        {12.3456, "0.####", "12.3456"},
        {12.3, "0.##", "12.3"},
        {12, "0.##", "12"},
        {7, "000", "007"},
        {0.25, "#.00", ".25"},
        {1500, "$ #,##0.00", "$ 1,500.00"},
        {-1500, "#,##0.00;(#,##0.00)", "(1,500.00)"},
        {0, "#,##0.00;(#,##0.00);'cero'", "cero"},
        {45.5, "0.0 %", "45.5 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.value));
        EXPECT_EQ(text::formatNumber(c.value, QString::fromLatin1(c.mask)), QString::fromLatin1(c.text));
    }
}

} // namespace
