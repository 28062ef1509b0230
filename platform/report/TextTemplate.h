#pragma once

#include "platform/report/Expression.h"

#include <vector>

namespace report {

// The content of a text object: literal text with expressions in square brackets, as in
// "Página [PAGE()] de [PAGES()]"; "[[" stands for a literal "[".
class TextTemplate {
public:
    static TextTemplate parse(const QString& text);

    void bind(const DatasetResolver& datasets);
    // What the text shows: number results of the expressions written through the pattern when one
    // is given, and the value of the one expression when the text is nothing else (invalid
    // otherwise), for the outputs that keep numbers and dates typed.
    struct Shown {
        QString text;
        QVariant value;
    };
    Shown evaluate(Scope& scope, const QString& format) const;
    bool usesPageCount() const;
    void collectAggregates(std::vector<Aggregate*>& into) const;

private:
    struct Piece {
        QString literal;
        Expression expression;
    };
    std::vector<Piece> m_pieces;
};

} // namespace report
