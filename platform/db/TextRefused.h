#pragma once

#include "platform/db/Error.h"

#include <QStringList>

namespace db {

// A text refused before it reaches the database, so that nothing is stored in its place: it holds
// characters the databases' code page cannot store (they would be stored as "?"), or it is longer
// than its column. The message, in Spanish, names the characters or the column's size, and the
// column when the one who binds it knows it (a statement knows only the parameter's place; a
// dataset names its column with named()).
class TextRefused : public Error {
public:
    enum class Reason { Characters, Length };

    // Characters the code page cannot hold, written into `field` (empty when unknown).
    static TextRefused characters(const QString& field, const QStringList& characters, int parameter = -1);
    // A text of `length` characters for a column of `size`.
    static TextRefused length(const QString& field, int size, qsizetype length, int parameter = -1);
    // Throws when the text cannot be stored whole in `field`: characters the code page cannot
    // hold first, then a length over `size` (a size of 0 checks the characters only).
    static void check(const QString& field, int size, const QString& text, int parameter = -1);

    // The same refusal naming the column it was meant for.
    TextRefused named(const QString& field) const;

    Reason reason() const noexcept { return m_reason; }
    const QString& field() const noexcept { return m_field; }
    const QStringList& refusedCharacters() const noexcept { return m_characters; }
    int size() const noexcept { return m_size; }
    // The statement's parameter (from 0) that was refused; -1 when it was no parameter.
    int parameter() const noexcept { return m_parameter; }

private:
    TextRefused(QString message, Reason reason, QString field, QStringList characters, int size, qsizetype length,
                int parameter);

    Reason m_reason;
    QString m_field;
    QStringList m_characters;
    int m_size;
    qsizetype m_length;
    int m_parameter;
};

} // namespace db
