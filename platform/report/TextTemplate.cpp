/*
 * Cuts a text into pieces, each a stretch of literal text followed by one expression, and builds
 * the shown text by joining them in order. Parsing fixes the pieces; binding, evaluation and the
 * queries afterwards walk the same list and leave the work on each expression to Expression.
 */
#include "platform/report/TextTemplate.h"

#include "platform/report/Error.h"
#include "platform/report/Format.h"

#include <algorithm>

namespace report {

namespace {

// The end of the expression that starts after an opening bracket at `from`: the matching "]" outside
// quotes, or -1.
qsizetype closingBracket(const QString& text, qsizetype from) {
    // A null quote means outside quotes; inside them brackets do not count, and only the same
    // quote character ends them. In `Nz([Total], "]")] fin` the result is the bracket before "
    // fin".
    QChar quote;
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return -1;
}

QString formatShown(const QVariant& value, const QString& format) {
    return isNumber(value) ? formatValue(value, format) : formatValue(value);
}

} // namespace

TextTemplate TextTemplate::parse(const QString& text) {
    TextTemplate result;
    QString literal;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c != u'[') {
            literal += c;
            ++at;
            continue;
        }
        // Tested before an expression is tried, so an expression that itself begins with a bracket
        // needs a blank first, as in "[ [Total] * 2]".
        if (at + 1 < text.size() && text.at(at + 1) == u'[') {
            literal += u'[';
            at += 2;
            continue;
        }
        const qsizetype end = closingBracket(text, at + 1);
        if (end < 0)
            throw Error(QStringLiteral("Falta cerrar \"]\" en el texto \"%1\"").arg(text));
        // "Página [PAGE()] de [PAGES()]" gives two pieces, "Página " with PAGE() and " de " with
        // PAGES(). The exchange also empties `literal` for the next one.
        result.m_pieces.push_back({std::exchange(literal, {}), Expression::parse(text.mid(at + 1, end - at - 1))});
        at = end + 1;
    }
    // Text after the last bracket gets an empty expression, which evaluate() skips. An empty text
    // has no pieces at all.
    if (!literal.isEmpty())
        result.m_pieces.push_back({literal, Expression()});
    return result;
}

void TextTemplate::bind(const DatasetResolver& datasets) {
    for (Piece& piece : m_pieces)
        piece.expression.bind(datasets);
}

TextTemplate::Shown TextTemplate::evaluate(Scope& scope, const QString& format) const {
    if (m_pieces.size() == 1 && m_pieces.front().expression.isEmpty())
        return {m_pieces.front().literal, {}};
    Shown shown;
    for (const Piece& piece : m_pieces) {
        shown.text += piece.literal;
        if (!piece.expression.isEmpty()) {
            QVariant value = piece.expression.evaluate(scope);
            shown.text += formatShown(value, format);
            // "[Total]" keeps its value; "Bs [Total]" has a literal and "[Total] Bs" a second
            // piece, so both are text only.
            if (m_pieces.size() == 1 && piece.literal.isEmpty())
                shown.value = std::move(value);
        }
    }
    return shown;
}

bool TextTemplate::usesPageCount() const {
    return std::any_of(m_pieces.begin(), m_pieces.end(),
                       [](const Piece& piece) { return piece.expression.usesPageCount(); });
}

// Adds borrowed pointers to the expressions' own aggregate states, so changes made through them
// show in later evaluations.
void TextTemplate::collectAggregates(std::vector<Aggregate*>& into) const {
    for (const Piece& piece : m_pieces)
        for (const auto& state : piece.expression.aggregates())
            into.push_back(state.get());
}

} // namespace report
