#pragma once

#include "platform/data/FieldDef.h"

#include <QVariant>

namespace data {

// A value converted to what a field of `def` holds: qint64 for integers, double, QDateTime,
// QString, QByteArray for binary blobs; null stays null, an empty text is null for numbers and
// dates. Throws db::Error for text that is not a number or a date (dd/mm/yyyy).
QVariant toFieldValue(const QVariant& value, const FieldDef& def);

// Order of two field values: null first, numbers by value, dates by time, texts by character
// (case as given or folded). Negative, 0 or positive.
int compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The text a view shows: numbers through the display format when there is one, dates as
// dd/mm/yyyy (with the time when it is not midnight), nothing for null or binary blobs.
QString displayText(const QVariant& value, const FieldDef& def);
// The value as plain text, as a program reads a field's text: numbers and dates as a view with no
// display format shows them, any other value as it is.
QString plainText(const QVariant& value, const FieldDef& def);
// The text of a value being edited: numbers through the edit format when there is one, else as shown.
QString editText(const QVariant& value, const FieldDef& def);

} // namespace data
