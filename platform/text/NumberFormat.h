#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

namespace text {

// Formats a number by a display mask of digit placeholders: "0" a digit always shown, "#" a digit
// shown when significant, "." the decimal point, "," anywhere in the integer part groups
// thousands by ","; up to three sections separated by ";" for positive, negative and zero values;
// other characters (or text between quotes) are copied. Rounds half away from zero.
// "###,###,###,##0.00" gives 1234567.891 as "1,234,567.89" and -0.5 as "-0.50".
QString formatNumber(double value, QStringView mask);

// True for a value that holds a number (integers of any width, floating values; not booleans).
bool isNumeric(const QVariant& value);

} // namespace text
