/*
 * Checks the report language from the inside out: number patterns, single expressions, then texts
 * with expressions in brackets. An expression is parsed, bound to its data sources by name and
 * evaluated against a scope that supplies variables, page numbers and the clock; a template is
 * parsed and evaluated against the same kind of scope. The scope here answers with fixed values,
 * so results that depend on the page or the date can be written down as constants. Mistakes of
 * syntax are expected to surface at parsing, before any data is bound.
 */
#include "platform/report/Expression.h"
#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/Format.h"
#include "platform/report/TextTemplate.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

class FixedScope : public report::Scope {
public:
    // Knows one text and one boolean variable. Other names give an invalid value, which the
    // vdesconocida case expects to print as an empty text.
    QVariant variable(const QString& name) override {
        if (name == QLatin1String("vano"))
            return QStringLiteral("2026");
        if (name == QLatin1String("vagrupar"))
            return true;
        return {};
    }
    int page() const override { return 2; }
    int pageCount() const override { return 7; }
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 9), QTime(14, 5, 6)); }
};

// Rounding comes before the sign and the grouping: -0.001 becomes 0.00 without its minus, and
// 999.995 becomes 1,000.00 with the comma its new digit calls for. A half goes away from zero, so
// 12.5 gives 13, and a pattern without a comma, as #.#, leaves 1234.5 ungrouped.
TEST(NumberFormat, Patterns) {
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {1234567.891, "###,###,##0.00", "1,234,567.89"},
        {0, "###,###,##0.00", "0.00"},
        {-1234.5, "###,###,##0.00", "-1,234.50"},
        {-0.001, "###,##0.00", "0.00"},
        {999.995, "#,##0.00", "1,000.00"},
        {12.5, "0", "13"},
        {7, "000", "007"},
        {1234.5, "#.#", "1234.5"},
        {1234567, "###,###,###,##0", "1,234,567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(report::formatNumber(c.value, QString::fromLatin1(c.pattern)).toStdString(), c.text);
    }
}

// Dataset and field names match without regard to case, and an absent field or a division by zero
// gives an empty text, not an error. SUBSTR counts from 1, so position 2 of A05 is 0. The sum in 1
// + 1 & 'x' is made before the joining, giving 2x.
TEST(Expressions, Evaluate) {
    report::MemoryDataSource rows(
        {QStringLiteral("Codigo"), QStringLiteral("VALOR"), QStringLiteral("NOMBRE CAMPO"), QStringLiteral("FECHA")},
        {{"A05", 1500.5, "texto", QDateTime(QDate(2026, 1, 31), QTime(0, 0))}});
    const struct {
        const char* expression;
        const char* text;
    } cases[] = {
        {"Data.codigo", "A05"},
        {"DATA.\"NOMBRE CAMPO\"", "texto"},
        {"Data.NOEXISTE", ""},
        {"Data.VALOR * 2 - 1", "3000"},
        {"(1 + 2) * 3", "9"},
        {"7 / 2", "3.5"},
        {"1 / 0", ""},
        {"-Data.VALOR", "-1500.5"},
        {"'Año ' + vano", "Año 2026"},
        {"vano & 1", "20261"},
        {"1 + 1 & 'x'", "2x"},
        {"SUBSTR(Data.CODIGO, 2, 1)", "0"},
        {"SUBSTR('abcdef', 3)", "cdef"},
        {"IIF(Data.VALOR > 1000, 'alto', 'bajo')", "alto"},
        {"IIF(vagrupar AND NOT (Data.CODIGO = 'A05'), 1, 2)", "2"},
        {"Data.CODIGO <> 'A05' OR 2 >= 2", "true"},
        {"'abc' < 'abd'", "true"},
        {"FORMAT(Data.VALOR, '###,##0.00')", "1,500.50"},
        {"Data.FECHA", "31/01/2026"},
        {"FORMAT(Data.FECHA, 'yyyy-MM-dd')", "2026-01-31"},
        {"Data.FECHA < DATE()", "true"},
        {"DATE()", "09/03/2026"},
        {"TIME()", "14:05:06"},
        {"PAGE() & ' de ' & PAGES()", "2 de 7"},
        {"vdesconocida", ""},
        {"'it''s'", "it's"},
    };
    FixedScope scope;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        report::Expression e = report::Expression::parse(QString::fromUtf8(c.expression));
        // Binding must come between parsing and evaluation, as the fields are read from the source
        // returned here. The pointer refers to the local rows, which outlive the expression.
        e.bind([&](const QString& name) -> report::DataSource* {
            return name.compare(QLatin1String("data"), Qt::CaseInsensitive) == 0 ? &rows : nullptr;
        });
        EXPECT_EQ(report::formatValue(e.evaluate(scope)).toStdString(), c.text);
    }
}

TEST(Expressions, MistakesAreRefused) {
    const char* cases[] = {"1 +", "IIF(1, 2)", "NOEXISTE(1)", "'abierto", "Data.", "1 2", "SUM(1, Data.X)", "(1"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        EXPECT_THROW(report::Expression::parse(QString::fromUtf8(c)), report::Error);
    }
}

// A value is kept beside the text just when the whole text is one expression: [1234.5 * 2] yields
// the number 2469 as well as 2,469.00, while the same expression after "Total: " yields text
// alone. The doubled bracket stands for a literal one, a bracket in quotes does not close the
// expression, and a number format leaves the text 2026 as it is.
TEST(TextTemplates, LiteralsExpressionsAndFormats) {
    FixedScope scope;
    const struct {
        const char* text;
        const char* format;
        const char* result;
        QVariant value; // the one expression's own value; invalid for a text with anything else
    } cases[] = {
        {"Página [PAGE()] de [PAGES()]", "", "Página 2 de 7", {}},
        {"Total: [1234.5 * 2]", "###,##0.00", "Total: 2,469.00", {}},
        {"[1234.5 * 2]", "###,##0.00", "2,469.00", 2469.0},
        {"[[literal] [vano]", "###,##0.00", "[literal] 2026", {}},
        {"[IIF(1 = 1, ']', 'x')]", "", "]", QStringLiteral("]")},
        {"sin expresiones", "", "sin expresiones", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const report::TextTemplate t = report::TextTemplate::parse(QString::fromUtf8(c.text));
        const report::TextTemplate::Shown shown = t.evaluate(scope, QString::fromUtf8(c.format));
        EXPECT_EQ(shown.text.toStdString(), c.result);
        EXPECT_EQ(shown.value.isValid(), c.value.isValid());
        if (c.value.isValid()) {
            // Compared as texts, so the check does not depend on the numeric type the evaluation
            // returns.
            EXPECT_EQ(shown.value.toString(), c.value.toString());
        }
    }
    EXPECT_THROW(report::TextTemplate::parse(QStringLiteral("abre [vano")), report::Error);
}

} // namespace
