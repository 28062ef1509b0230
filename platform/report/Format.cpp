/*
 * Turns a value into the text a report prints: formatValue branches on the stored type, dates and
 * times first, then numbers, and leaves the rest to Qt's own text conversion.
 */
#include "platform/report/Format.h"

#include "platform/text/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace report {

bool isNumber(const QVariant& value) {
    return text::isNumeric(value);
}

QString formatNumber(double value, const QString& pattern) {
    return text::formatNumber(value, pattern);
}

namespace {

QString compactNumber(double value) {
    // Finite and below 1e15 in size, so the cast to a 64-bit integer is defined; 1500.0 prints as
    // 1500 and -0.0 as 0.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
    return QString::number(value, 'g', 15);
}

} // namespace

QString formatValue(const QVariant& value, const QString& pattern) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(pattern.isEmpty() ? QStringLiteral("dd/MM/yyyy") : pattern);
    case QMetaType::QTime:
        return value.toTime().toString(pattern.isEmpty() ? QStringLiteral("hh:mm:ss") : pattern);
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        if (!pattern.isEmpty())
            return stamp.toString(pattern);
        return stamp.time() == QTime(0, 0) ? stamp.date().toString(QStringLiteral("dd/MM/yyyy"))
                                           : stamp.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        break;
    }
    if (isNumber(value))
        return pattern.isEmpty() ? compactNumber(value.toDouble()) : formatNumber(value.toDouble(), pattern);
    // What isNumber rejects ignores the pattern.
    return value.toString();
}

} // namespace report
