/*
 * Builds the exception for a text that cannot be stored whole, composing the Spanish message from
 * the same facts the object keeps. check() runs the tests and throws what characters() or length()
 * returns; named() later rebuilds the refusal from those facts when the column becomes known.
 */
#include "platform/db/TextRefused.h"

#include "platform/text/Win1252.h"

namespace db {

TextRefused::TextRefused(QString message, Reason reason, QString field, QStringList characters, int size,
                         qsizetype length, int parameter)
    : Error(std::move(message)), m_reason(reason), m_field(std::move(field)), m_characters(std::move(characters)),
      m_size(size), m_length(length), m_parameter(parameter) {}

TextRefused TextRefused::characters(const QString& field, const QStringList& characters, int parameter) {
    QStringList quoted;
    for (const QString& c : characters)
        quoted << u'"' + c + u'"';
    const QString which = quoted.join(QStringLiteral(", "));
    const QString message =
        field.isEmpty()
            ? QStringLiteral("La base de datos no admite los caracteres %1.").arg(which)
            : QStringLiteral("No se puede guardar el campo %1: la base de datos no admite los caracteres %2.")
                  .arg(field, which);
    // Size and length stay 0 here: named() chooses by the reason, so it does not read them for
    // this kind.
    return TextRefused(message, Reason::Characters, field, characters, 0, 0, parameter);
}

TextRefused TextRefused::length(const QString& field, int size, qsizetype length, int parameter) {
    const QString message =
        field.isEmpty()
            ? QStringLiteral("El texto tiene %1 caracteres y su campo admite a lo sumo %2.").arg(length).arg(size)
            : QStringLiteral("No se puede guardar el campo %1: admite a lo sumo %2 caracteres y el valor tiene %3.")
                  .arg(field)
                  .arg(size)
                  .arg(length);
    return TextRefused(message, Reason::Length, field, {}, size, length, parameter);
}

void TextRefused::check(const QString& field, int size, const QString& text, int parameter) {
    if (const QStringList refused = text::unstorableCharacters(text); !refused.isEmpty())
        throw characters(field, refused, parameter);
    // A text of 12 for a column of 10 throws length(field, 10, 12); one of exactly 10 passes.
    if (size > 0 && text.size() > size)
        throw length(field, size, text.size(), parameter);
}

// The message is already finished text, so the column cannot be inserted into it: a new refusal is
// composed, carrying the parameter's place over.
TextRefused TextRefused::named(const QString& field) const {
    return m_reason == Reason::Characters ? characters(field, m_characters, m_parameter)
                                          : length(field, m_size, m_length, m_parameter);
}

} // namespace db
