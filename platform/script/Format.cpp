/*
 * Turns numbers, argument lists and date values into text as directed by format strings, each in
 * its own small pattern language. formatFloat first picks a section of the format by the value's
 * sign, then scans it for placeholders, and last builds the digits and the text around them.
 * formatText walks its format once, taking the arguments in order, and throws RuntimeError on a
 * malformed specifier or a missing argument. formatDateTime splits the value into date and time
 * parts up front and then replaces runs of equal letters, where the meaning of a run can depend on
 * the one before. Nothing is kept between calls.
 */
#include "platform/script/Format.h"

#include "platform/script/Errors.h"

#include <QDate>

#include <cmath>

namespace script {

namespace {

// Expects bare digits without a sign or decimal point. A comma goes in wherever the count of
// digits still to come is a multiple of three: for 1234567 that is at k = 1 and k = 4, giving
// 1,234,567.
QString groupThousands(const QString& digits) {
    QString out;
    int n = int(digits.size());
    for (int k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[k];
    }
    return out;
}

// Splits a FormatFloat format into its ';' sections, leaving quoted text alone.
QStringList sections(const QString& format) {
    // The list starts with one empty section, so last() is valid from the first character and an
    // empty format still yields parts[0].
    QStringList out{QString()};
    QChar inQuote;
    for (QChar c : format) {
        if (!inQuote.isNull()) {
            if (c == inQuote)
                inQuote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            inQuote = c;
        } else if (c == QLatin1Char(';')) {
            out.append(QString());
            continue;
        }
        // Quote characters are copied too, because formatFloat scans the section again and needs
        // them to tell literal text from placeholders.
        out.last() += c;
    }
    return out;
}

QString fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

} // namespace

QString formatFloat(const QString& format, double value) {
    if (format.isEmpty())
        return floatToStr(value);
    QStringList parts = sections(format);
    QString section = parts[0];
    bool negative = value < 0;
    bool signWritten = false;
    // A non-empty second section formats negative values and supplies its own sign, so the value
    // is made positive: -5 with "0.00;(0.00)" gives (5.00). signWritten later keeps such a value
    // out of the zero section, even if it rounds to zero.
    if (negative && parts.size() > 1 && !parts[1].isEmpty()) {
        section = parts[1];
        value = -value;
        negative = false;
        signWritten = true;
    }
    // placeholders
    int firstPh = -1, lastPh = -1, point = -1, intZeros = 0, decZeros = 0, decimals = 0;
    bool thousands = false;
    QChar inQuote;
    for (int k = 0; k < section.size(); ++k) {
        QChar c = section[k];
        if (!inQuote.isNull()) {
            if (c == inQuote)
                inQuote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            inQuote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (firstPh < 0)
                firstPh = k;
            lastPh = k;
            if (point < 0) {
                if (c == QLatin1Char('0'))
                    ++intZeros;
            } else {
                ++decimals;
                if (c == QLatin1Char('0'))
                    decZeros = decimals;
            }
        } else if (c == QLatin1Char('.') && point < 0 && firstPh >= 0) {
            point = k;
            // The point belongs to the replaced range even with no placeholder after it, so it is
            // printed only when decimals remain.
            lastPh = k;
        } else if (c == QLatin1Char('.') && point < 0) {
            point = k;
            firstPh = k;
            lastPh = k;
        } else if (c == QLatin1Char(',') && firstPh >= 0 && point < 0) {
            thousands = true;
        }
    }
    // Copies the text of a range without its quote marks. Unquoted commas are dropped, since they
    // only ask for grouping; a quoted comma is kept.
    auto literal = [&](int from, int to) {
        QString out;
        QChar q;
        for (int k = from; k < to; ++k) {
            QChar c = section[k];
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                q = c;
            } else if (c != QLatin1Char(',')) {
                out += c;
            }
        }
        return out;
    };
    // Without placeholders the section is plain text and the value does not appear.
    if (firstPh < 0)
        return literal(0, int(section.size()));
    // Rounding comes before the zero test, so -0.001 with "0.00" counts as zero and prints without
    // a minus.
    QString num = fixed(std::fabs(value), decimals);
    QString intPart = num.section(QLatin1Char('.'), 0, 0);
    QString decPart = decimals > 0 ? num.section(QLatin1Char('.'), 1) : QString();
    bool isZero =
        intPart.count(QLatin1Char('0')) == intPart.size() && decPart.count(QLatin1Char('0')) == decPart.size();
    if (isZero && parts.size() > 2 && !parts[2].isEmpty() && !signWritten)
        return formatFloat(parts[2], 0);
    // Drops the trailing zeros that only '#' asked for: with "0.0#", 2.50 becomes 2.5 and 2.00
    // becomes 2.0.
    while (decPart.size() > decZeros && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    // With no '0' before the point a lone zero is left out, so 0.5 with "#.##" prints as .5.
    if (intPart == QLatin1String("0") && intZeros == 0)
        intPart.clear();
    while (intPart.size() < intZeros)
        intPart.prepend(QLatin1Char('0'));
    // Grouping must follow the padding so that the added zeros are grouped as well: 7 with "0,000"
    // becomes 0007 and then 0,007.
    if (thousands)
        intPart = groupThousands(intPart);
    QString body = intPart;
    if (!decPart.isEmpty())
        body += QLatin1Char('.') + decPart;
    QString out = literal(0, firstPh) + body + literal(lastPh + 1, int(section.size()));
    if (negative && !isZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString formatText(const QString& format, const Args& args) {
    QString out;
    size_t next = 0;
    const int n = int(format.size());
    for (int k = 0; k < n; ++k) {
        QChar c = format[k];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (++k >= n)
            throw RuntimeError(QStringLiteral("Formato '%1' no válido").arg(format));
        if (format[k] == QLatin1Char('%')) {
            out += c;
            continue;
        }
        // Reads digits at k and moves past them; -1 means there were none, which sets a missing
        // number apart from a written 0.
        auto readNumber = [&](int& value) {
            int start = k;
            while (k < n && format[k].isDigit())
                ++k;
            value = start == k ? -1 : format.mid(start, k - start).toInt();
        };
        // The first number is either an argument index or the width, and only a following ':'
        // tells which. An index also moves the running position: after "%1:s", a plain "%s" takes
        // argument 2.
        int number;
        readNumber(number);
        if (k < n && format[k] == QLatin1Char(':')) {
            next = size_t(qMax(0, number));
            ++k;
            number = -1;
        }
        bool left = false;
        if (number < 0 && k < n && format[k] == QLatin1Char('-')) {
            left = true;
            ++k;
        }
        // A number not followed by ':' was already the width; otherwise the width is read here,
        // after the index and the '-'.
        int width = number;
        if (width < 0)
            readNumber(width);
        int precision = -1;
        if (k < n && format[k] == QLatin1Char('.')) {
            ++k;
            readNumber(precision);
            if (precision < 0)
                precision = 0;
        }
        if (k >= n)
            throw RuntimeError(QStringLiteral("Formato '%1' no válido").arg(format));
        QChar type = format[k].toLower();
        if (next >= args.size())
            throw RuntimeError(QStringLiteral("Formato '%1' no válido o incompatible con los argumentos").arg(format));
        const Value& arg = args[next++];
        QString piece;
        switch (type.unicode()) {
        case 'd':
        case 'u': {
            // The sign is set aside while padding, so precision counts digits only: -7 with "%.3d"
            // gives -007.
            qint64 v = arg.toInt();
            piece = QString::number(v < 0 ? -v : v);
            while (precision > 0 && piece.size() < precision)
                piece.prepend(QLatin1Char('0'));
            if (v < 0)
                piece.prepend(QLatin1Char('-'));
            break;
        }
        case 'x': {
            // Negative values show as 64-bit two's complement, so -1 gives sixteen F digits.
            piece = QString::number(quint64(arg.toInt()), 16).toUpper();
            while (precision > 0 && piece.size() < precision)
                piece.prepend(QLatin1Char('0'));
            break;
        }
        case 'f':
            piece = fixed(arg.toReal(), precision < 0 ? 2 : precision);
            break;
        case 'n':
        case 'm': {
            double v = arg.toReal();
            QString num = fixed(std::fabs(v), precision < 0 ? 2 : precision);
            QString ip = groupThousands(num.section(QLatin1Char('.'), 0, 0));
            QString dp =
                num.contains(QLatin1Char('.')) ? QLatin1Char('.') + num.section(QLatin1Char('.'), 1) : QString();
            // The sign goes before the currency mark: -1234.5 with "%m" gives -$1,234.50.
            piece = (v < 0 ? QStringLiteral("-") : QString()) +
                    (type == QLatin1Char('m') ? QStringLiteral("$") : QString()) + ip + dp;
            break;
        }
        case 'e': {
            // Precision here counts significant digits, one of them before the point, hence the
            // minus one. The exponent is then padded to three digits: 1234.5 with "%.3e" gives
            // 1.23E+003.
            QString s = QString::number(arg.toReal(), 'E', (precision < 0 ? 15 : qMax(precision, 1)) - 1);
            int e = int(s.indexOf(QLatin1Char('E')));
            QString exp = s.mid(e + 2);
            while (exp.size() < 3)
                exp.prepend(QLatin1Char('0'));
            piece = s.left(e + 2) + exp;
            break;
        }
        case 'g': {
            double v = arg.toReal();
            piece = precision < 0 ? floatToStr(v) : QString::number(v, 'g', precision);
            break;
        }
        case 's':
            piece = arg.toString();
            // For strings precision is a maximum length.
            if (precision >= 0)
                piece = piece.left(precision);
            break;
        default:
            throw RuntimeError(QStringLiteral("Formato '%1' no válido").arg(format));
        }
        // Width only pads and never cuts; text is right-aligned unless '-' was given.
        if (width > 0 && piece.size() < width)
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
    }
    return out;
}

QString formatDateTime(const QString& format, double value) {
    static const char* months[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                   "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    static const char* days[] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
    // The whole part of the value counts days and the fraction is the time of day. Rounding down
    // keeps the fraction non-negative for negative values too: -0.25 is day -1 at 18:00.
    QDate date = QDate::fromJulianDay(qint64(std::floor(value)) + kDateDelta);
    // The remainder keeps the hour below 24 when the fraction rounds up to a full day.
    qint64 ms = std::llround((value - std::floor(value)) * 86400000.0) % 86400000;
    int hour = int(ms / 3600000), minute = int(ms / 60000 % 60), second = int(ms / 1000 % 60), milli = int(ms % 1000);
    if (format.isEmpty())
        return dateTimeToStr(value);
    QString out;
    const QString f = format;
    const int n = int(f.size());
    // Set by an hour field, so that the next run of one or two 'm' means minutes. Literal
    // characters leave it set, which lets "hh:mm" work; in "hh:mm dd/mm" the first "mm" clears it
    // and the second prints the month.
    bool afterHour = false;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    auto starts = [&](int k, const char* s) {
        return f.mid(k, int(strlen(s))).compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
    };
    for (int k = 0; k < n;) {
        QChar c = f[k];
        QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int end = int(f.indexOf(c, k + 1));
            // An unclosed quote takes the rest of the format as literal text.
            if (end < 0)
                end = n;
            out += f.mid(k + 1, end - k - 1);
            k = end + 1;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            int len = 0;
            while (k + len < n && f[k + len].toLower() == QLatin1Char('y'))
                ++len;
            out += len <= 2 ? two(date.year() % 100) : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            k += len;
            continue;
        }
        if (lc == QLatin1Char('m') && !starts(k, "am/pm")) {
            int len = 0;
            while (k + len < n && f[k + len].toLower() == QLatin1Char('m'))
                ++len;
            if (afterHour && len <= 2)
                out += len == 2 ? two(minute) : QString::number(minute);
            else if (len == 1)
                out += QString::number(date.month());
            else if (len == 2)
                out += two(date.month());
            else if (len == 3)
                out += QString::fromUtf8(months[date.month() - 1]).left(3);
            else
                out += QString::fromUtf8(months[date.month() - 1]);
            afterHour = false;
            k += len;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            int len = 0;
            while (k + len < n && f[k + len].toLower() == QLatin1Char('d'))
                ++len;
            // dayOfWeek() runs from 1 for Monday to 7 for Sunday; the remainder moves Sunday to
            // index 0, where the table starts.
            QString dayName = QString::fromUtf8(days[date.dayOfWeek() % 7]);
            if (len == 1)
                out += QString::number(date.day());
            else if (len == 2)
                out += two(date.day());
            else if (len == 3)
                out += dayName.left(3);
            else if (len == 4)
                out += dayName;
            else
                out += date.toString(QStringLiteral("dd/MM/yyyy"));
            k += len;
            continue;
        }
        if (lc == QLatin1Char('h') || lc == QLatin1Char('n') || lc == QLatin1Char('s') || lc == QLatin1Char('z')) {
            int len = 0;
            while (k + len < n && f[k + len].toLower() == lc)
                ++len;
            int v = lc == QLatin1Char('h')   ? hour
                    : lc == QLatin1Char('n') ? minute
                    : lc == QLatin1Char('s') ? second
                                             : milli;
            // An am/pm mark anywhere in the format, even after the hour, selects the 12-hour
            // clock: 0 becomes 12 and 13 becomes 1.
            if (lc == QLatin1Char('h') && (f.indexOf(QLatin1String("am/pm"), 0, Qt::CaseInsensitive) >= 0))
                v = hour % 12 == 0 ? 12 : hour % 12;
            if (lc == QLatin1Char('z'))
                out += len >= 3 ? QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0')) : QString::number(v);
            else
                out += len >= 2 ? two(v) : QString::number(v);
            // An hour field sets the flag; minutes, seconds and milliseconds clear it.
            afterHour = lc == QLatin1Char('h');
            k += len;
            continue;
        }
        if (starts(k, "am/pm")) {
            out += hour < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            k += 5;
            continue;
        }
        if (lc == QLatin1Char('c')) {
            out += dateTimeToStr(value);
            ++k;
            continue;
        }
        // Other characters, such as '/' and ':', are copied as they stand. Literal words need
        // quotes, since letters like 'd', 's' or 'c' would be replaced.
        out += c;
        ++k;
    }
    return out;
}

} // namespace script
