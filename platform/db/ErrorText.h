#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace db {

// One error code of the engine's report with the texts and numbers it was given (a file name, a
// table, a constraint, a line and column), in their order.
struct EngineCode {
    long code = 0;
    QStringList arguments;
};

// What the engine reported of one failure, as the table below reads it.
struct EngineFailure {
    std::vector<EngineCode> codes;
    int osError = 0;  // the operating system's error number, when the engine gave one
    QString sqlState; // the five-character SQLSTATE
    QString field;    // the field a bound value was meant for, when the binding layer knows it

    bool hasCode(long code) const noexcept;
    // The n-th argument (0-based) given with the first occurrence of the code; empty when none.
    QString argument(long code, int n) const;
};

// The one table that turns a failure of the engine into the user's words: the first of its rows
// whose error code the failure carries gives the Spanish text, filled with what the failure names
// (a file as it was written, a table, a field, a line and column). A failure no row knows gets a
// text that gives its code, never the engine's English.
QString engineMessage(const EngineFailure& failure);

} // namespace db
