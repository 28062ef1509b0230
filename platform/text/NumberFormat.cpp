/*
 * Turns a number and a display mask into text. formatNumber cuts the mask into sections, parses
 * the one it needs into a Section and renders the value with it. All rounding goes through digits,
 * which works on decimal text, so the zero test and the printed result agree for the same section.
 * The sign is settled in formatNumber and passed to render, which formats the magnitude only. No
 * state is kept between calls: the mask is parsed afresh each time.
 */
#include "platform/text/NumberFormat.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace text {
namespace {

bool isPlaceholder(QChar c) {
    return c == u'0' || c == u'#';
}

// Splits at ';' outside quoted text.
QStringList sections(QStringView mask) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// What one mask section asks for: literal text around the number, the least integer digits, the
// least and most fraction digits, and whether thousands are grouped. "#,##0.0#" gives minInt 1,
// minFrac 1, maxFrac 2 and group true.
struct Section {
    QString prefix, suffix;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool group = false;
};

// Drops the quote marks and keeps what they enclose. A quote closes only with the same character
// that opened it, so an apostrophe inside double quotes is copied.
QString unquote(const QString& s) {
    QString out;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

Section parse(const QString& text) {
    Section s;
    // The number occupies the span from the first to the last placeholder (a point right after it
    // belongs to it); quoted text never holds placeholders.
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        // A comma or point counts as part of the number only once it has begun, so a comma in the
        // leading text stays in the prefix. Only placeholders move the end.
        if (isPlaceholder(c) || ((c == u'.' || c == u',') && first >= 0)) {
            if (first < 0)
                first = i;
            if (isPlaceholder(c))
                last = i;
        } else if (c == u'.' && first < 0) {
            first = i; // ".00"
        }
    }
    // A section with no digit placeholder is literal text: as the zero section, "none" prints just
    // that word, since zero has no integer digits of its own.
    if (first < 0) {
        s.prefix = unquote(text);
        return s;
    }
    s.prefix = unquote(text.left(first));
    s.suffix = unquote(text.mid(last + 1));
    bool frac = false;
    int intZeros = -1;
    int intPos = 0;
    for (int i = first; i <= last; ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            frac = true;
        } else if (c == u',') {
            if (!frac)
                s.group = true;
        } else if (frac) {
            ++s.maxFrac;
            // minFrac is the place of the last '0', so in ".0#0" all three places are required,
            // the '#' included.
            if (c == u'0')
                s.minFrac = s.maxFrac;
        } else {
            if (c == u'0' && intZeros < 0)
                intZeros = intPos;
            ++intPos;
        }
    }
    // Each placeholder from the first '0' to the point is a required digit: "#,##0" has four with
    // the zero at place 3, so 4 - 3 = 1, while "000" gives 3.
    s.minInt = intZeros < 0 ? 0 : intPos - intZeros;
    return s;
}

// The digits of |value| rounded half away from zero to `decimals` places, from its 15
// significant digits: integer digits and fraction digits.
void digits(double value, int decimals, QString& integer, QString& fraction) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    // buf: d.dddddddddddddde[+-]xx
    QString mant;
    int i = 0;
    for (; buf[i] && buf[i] != 'e'; ++i)
        if (buf[i] != '.')
            mant += QLatin1Char(buf[i]);
    const int exp = std::atoi(buf + i + 1);
    // Decimal digits as a string with the point after position `point`.
    int point = exp + 1;
    // Leading zeros bring the point to place 1: 0.005 has exponent -3, so point is -2, three zeros
    // go in front and the digits read 0.005.
    if (point <= 0) {
        mant = QString(-point + 1, u'0') + mant;
        point = 1;
    }
    // Pads so that the digit deciding the rounding, just after the kept ones, exists.
    while (mant.size() < point + decimals + 1)
        mant += u'0';
    QString kept = mant.left(point + decimals);
    if (mant[point + decimals] >= u'5') {
        int j = kept.size() - 1;
        for (; j >= 0; --j) {
            if (kept[j] == u'9') {
                kept[j] = u'0';
            } else {
                kept[j] = QChar(kept[j].unicode() + 1);
                break;
            }
        }
        // The carry ran past the first digit: 999.995 to two places keeps 99999, turns to 00000,
        // gains a 1 and becomes 1000.00, so the point moves too.
        if (j < 0) {
            kept.prepend(u'1');
            ++point;
        }
    }
    integer = kept.left(point);
    fraction = kept.mid(point);
    int lead = 0;
    while (lead < integer.size() && integer[lead] == u'0')
        ++lead;
    integer = integer.mid(lead);
}

QString render(double value, const Section& s, bool minus) {
    QString integer, fraction;
    digits(value, s.maxFrac, integer, fraction);
    // Digits beyond the required ones go only while they are trailing zeros: with "0.0#", 1.50
    // becomes 1.5 but 1.00 stops at 1.0.
    while (fraction.size() > s.minFrac && fraction.endsWith(u'0'))
        fraction.chop(1);
    // Padding comes before grouping so that added zeros are grouped too: 12 under "0,000" gives
    // "0,012".
    if (integer.size() < s.minInt)
        integer = QString(s.minInt - integer.size(), u'0') + integer;
    if (s.group && integer.size() > 3) {
        QString grouped;
        const int n = integer.size();
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += u',';
            grouped += integer[i];
        }
        integer = grouped;
    }
    QString out;
    if (minus)
        out += u'-';
    out += s.prefix + integer;
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    return out + s.suffix;
}

bool roundsToZero(double value, const Section& s) {
    QString integer, fraction;
    digits(value, s.maxFrac, integer, fraction);
    return integer.isEmpty() && !fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

} // namespace

QString formatNumber(double value, QStringView mask) {
    if (!std::isfinite(value))
        return QString::number(value);
    const QStringList parts = sections(mask);
    const Section positive = parse(parts[0]);
    // Zero is judged after rounding, so -0.004 under "0.00" prints "0.00" with no minus sign.
    const bool zero = roundsToZero(value, positive);
    if (zero && parts.size() > 2 && !parts[2].isEmpty())
        return render(0.0, parse(parts[2]), false);
    // A negative section supplies its own sign, so none is added: -5 under "0.00;(0.00)" gives
    // "(5.00)". With an empty section the positive one serves, with a minus in front.
    if (value < 0 && parts.size() > 1 && !parts[1].isEmpty())
        return render(value, parse(parts[1]), false);
    return render(value, positive, value < 0 && !zero);
}

// Goes by the type the variant holds, not its content: a string "12" is not numeric.
bool isNumeric(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace text
