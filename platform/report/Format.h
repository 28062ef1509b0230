#pragma once

#include <QString>
#include <QVariant>

namespace report {

bool isNumber(const QVariant& value);

// A number written with a pattern such as "###,###,##0.00": the digits after the point give the
// decimals, a comma asks for thousands separated by commas, the zeros before the point the least
// number of integer digits. The point is the decimal separator.
QString formatNumber(double value, const QString& pattern);

// The printed text of a value: numbers through the pattern when one is given, dates as
// dd/MM/yyyy (or the pattern, in Qt's date notation), a timestamp at midnight as its date, null as
// blank.
QString formatValue(const QVariant& value, const QString& pattern = {});

} // namespace report
