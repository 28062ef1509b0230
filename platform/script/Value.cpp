/*
 * Converts script values between kinds and to and from text. The Value converters switch on the
 * kind, pass a Ref on to the variable it points at, and hand strings to the textTo... parsers.
 * Those report failure by returning false, which the converters turn into a RuntimeError. The
 * ...ToStr functions supply the text of numbers and dates for toString. The default Object members
 * and the constructors of the two error types are here too.
 */
#include "platform/script/Value.h"

#include "platform/script/Errors.h"

#include <QDate>

#include <cmath>

namespace script {

namespace {

const char* kindName(Value::Kind k) {
    switch (k) {
    case Value::Kind::Empty:
        return "Empty";
    case Value::Kind::Bool:
        return "Boolean";
    case Value::Kind::Int:
        return "Integer";
    case Value::Kind::Real:
        return "Double";
    case Value::Kind::Date:
        return "Date";
    case Value::Kind::Str:
        return "String";
    case Value::Kind::Obj:
        return "Object";
    case Value::Kind::Ref:
        return "Ref";
    }
    return "";
}

// Only a string's content is quoted in the message; for other kinds that slot stays empty. The
// three arguments go in with one arg call, so a "%2" inside the script's text is not taken for a
// placeholder.
[[noreturn]] void cannotConvert(const Value& v, const char* to) {
    QString shown = v.k == Value::Kind::Str ? QStringLiteral(" '%1'").arg(v.s) : QString();
    throw RuntimeError(QStringLiteral("No se puede convertir el valor%1 de tipo %2 a %3")
                           .arg(shown, QLatin1String(kindName(v.k)), QLatin1String(to)));
}

} // namespace

Object::~Object() = default;
// A type that overrides none of these lookups, such as ArrayObject, has no named members: they all
// answer false.
bool Object::hasMember(const QString&) const {
    return false;
}
bool Object::getProperty(const QString&, const Args&, Value&) {
    return false;
}
bool Object::setProperty(const QString&, const Args&, const Value&) {
    return false;
}
bool Object::callMethod(const QString&, Args&, Value&) {
    return false;
}
QString Object::defaultProperty() const {
    return {};
}

// A "$" marks hexadecimal, with an optional minus before it: "$1F" gives 31 and "-$10" gives -16.
// A failed parse still overwrites out, so look at the result first.
bool textToInt(const QString& text, qint64& out) {
    QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1Char('$')))
        out = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1Char('-')) && t.mid(1).startsWith(QLatin1Char('$'))) {
        out = -t.mid(2).toLongLong(&ok, 16);
    } else {
        if (t.startsWith(QLatin1Char('+')))
            t.remove(0, 1);
        out = t.toLongLong(&ok, 10);
    }
    return ok;
}

bool textToReal(const QString& text, double& out) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar ch : t)
        if (!(ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char('-') || ch == QLatin1Char('+') ||
              ch == QLatin1Char('e') || ch == QLatin1Char('E')))
            return false;
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

bool textToDate(const QString& text, double& out) {
    QString t = text.trimmed();
    QString datePart = t.section(QLatin1Char(' '), 0, 0);
    QString timePart = t.section(QLatin1Char(' '), 1).trimmed();
    const QStringList parts = datePart.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return false;
    bool okD, okM, okY;
    int d = parts[0].toInt(&okD), m = parts[1].toInt(&okM), y = parts[2].toInt(&okY);
    if (!okD || !okM || !okY)
        return false;
    // The length of the text decides, not the number: "49" becomes 2049 and "50" becomes 1950, but
    // "0049" stays the year 49.
    if (parts[2].size() <= 2)
        y += y < 50 ? 2000 : 1900;
    QDate date(y, m, d);
    if (!date.isValid())
        return false;
    // Whole days since day zero: 01/01/1900 is Julian day 2415021, so it gives 2. The date is
    // stored before the time is checked, so out can be set although the result is false.
    out = double(date.toJulianDay() - kDateDelta);
    if (!timePart.isEmpty()) {
        const QStringList tp = timePart.split(QLatin1Char(':'));
        if (tp.size() < 2 || tp.size() > 3)
            return false;
        bool ok1, ok2, ok3 = true;
        int h = tp[0].toInt(&ok1), n = tp[1].toInt(&ok2), s = tp.size() > 2 ? tp[2].toInt(&ok3) : 0;
        if (!ok1 || !ok2 || !ok3 || h > 23 || n > 59 || s > 59)
            return false;
        // The time is a fraction of a day: 18:00 adds 64800 / 86400 = 0.75.
        out += (h * 3600 + n * 60 + s) / 86400.0;
    }
    return true;
}

qint64 Value::toInt() const {
    switch (k) {
    case Kind::Empty:
        return 0;
    case Kind::Bool:
        return b ? -1 : 0;
    case Kind::Int:
        return i;
    case Kind::Real:
    case Kind::Date:
        // Casting a double outside the range of qint64 is undefined, so such values, NaN and
        // infinities throw first.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            cannotConvert(*this, "Integer");
        // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5
        // gives 4.
        return qint64(std::nearbyint(d));
    case Kind::Str: {
        qint64 v;
        // Whole numbers are tried first because a double would lose digits of long ones; "2.7"
        // fails here and is rounded below.
        if (textToInt(s, v))
            return v;
        double r;
        if (textToReal(s, r) && std::fabs(r) < 9.2e18)
            return qint64(std::nearbyint(r));
        if (s.isEmpty())
            return 0;
        cannotConvert(*this, "Integer");
    }
    case Kind::Ref:
        return p->toInt();
    case Kind::Obj:
        break;
    }
    cannotConvert(*this, "Integer");
}

double Value::toReal() const {
    switch (k) {
    case Kind::Empty:
        return 0;
    case Kind::Bool:
        return b ? -1 : 0;
    case Kind::Int:
        return double(i);
    case Kind::Real:
    case Kind::Date:
        return d;
    case Kind::Str: {
        double r;
        if (textToReal(s, r))
            return r;
        // Reached by text such as "$1F", which the real parser refuses because of the "$".
        qint64 v;
        if (textToInt(s, v))
            return double(v);
        if (s.isEmpty())
            return 0;
        cannotConvert(*this, "Double");
    }
    case Kind::Ref:
        return p->toReal();
    case Kind::Obj:
        break;
    }
    cannotConvert(*this, "Double");
}

bool Value::toBool() const {
    switch (k) {
    case Kind::Empty:
        return false;
    case Kind::Bool:
        return b;
    case Kind::Int:
        return i != 0;
    case Kind::Real:
    case Kind::Date:
        return d != 0;
    case Kind::Str: {
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.isEmpty())
            return false;
        // Other text must read as a decimal number; "$1" throws here, although toInt accepts it.
        double r;
        if (textToReal(s, r))
            return r != 0;
        cannotConvert(*this, "Boolean");
    }
    case Kind::Ref:
        return p->toBool();
    case Kind::Obj:
        break;
    }
    cannotConvert(*this, "Boolean");
}

double Value::toDate() const {
    // A string must be a written date, so "45000" throws, while the integer 45000 is taken as a
    // day count.
    if (k == Kind::Str) {
        double r;
        if (textToDate(s, r))
            return r;
        if (s.isEmpty())
            return 0;
        throw RuntimeError(QStringLiteral("'%1' no es una fecha válida").arg(s));
    }
    return toReal();
}

QString Value::toString() const {
    switch (k) {
    case Kind::Empty:
        return QString();
    case Kind::Bool:
        return b ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Int:
        return QString::number(i);
    case Kind::Real:
        return floatToStr(d);
    case Kind::Date:
        return dateTimeToStr(d);
    case Kind::Str:
        return s;
    case Kind::Ref:
        return p->toString();
    case Kind::Obj:
        break;
    }
    cannotConvert(*this, "String");
}

Object* Value::toObject() const {
    // The pointer is borrowed: it stays valid only while some shared_ptr still owns the object.
    if (k == Kind::Obj)
        return o.get();
    if (k == Kind::Empty)
        return nullptr;
    if (k == Kind::Ref)
        return p->toObject();
    cannotConvert(*this, "Object");
}

QString floatToStr(double v) {
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (v == 0)
        return QStringLiteral("0");
    // General format with 15 significant digits: fixed notation while the exponent is within
    // -5 .. 14, otherwise d.dddE+x.
    int exponent = int(std::floor(std::log10(std::fabs(v))));
    QString digits = QString::number(v, 'e', 14); // d.ddddddddddddddde+xx
    // Read again from the rounded digits, because rounding can carry: 999999999999999.9 becomes
    // 1.00000000000000e+15, so its exponent is 15, not 14, and the result is "1E15".
    exponent = digits.section(QLatin1Char('e'), 1).toInt();
    if (exponent >= -5 && exponent < 15) {
        QString fixed = QString::number(v, 'f', qMax(0, 14 - exponent));
        // Zeros are cut only after a decimal point; 100000000000000 is printed without one and
        // must keep its zeros.
        if (fixed.contains(QLatin1Char('.'))) {
            while (fixed.endsWith(QLatin1Char('0')))
                fixed.chop(1);
            if (fixed.endsWith(QLatin1Char('.')))
                fixed.chop(1);
        }
        return fixed;
    }
    QString mantissa = digits.section(QLatin1Char('e'), 0, 0);
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    if (mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    return mantissa + QLatin1Char('E') + QString::number(exponent);
}

QString dateToStr(double v) {
    // floor, not truncation, here and in timeToStr keeps days before day zero consistent: -0.25 is
    // 29/12/1899 at 18:00.
    QDate date = QDate::fromJulianDay(qint64(std::floor(v)) + kDateDelta);
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString timeToStr(double v) {
    double frac = v - std::floor(v);
    // A fraction that rounds up to 86400 seconds wraps to 00:00:00 instead of showing 24:00:00.
    int secs = int(std::llround(frac * 86400.0)) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QString dateTimeToStr(double v) {
    if (v == std::floor(v))
        return dateToStr(v);
    return dateToStr(v) + QLatin1Char(' ') + timeToStr(v);
}

// m_what is built from the member, since the parameter has been moved from; m_message must
// therefore be declared before it.
RuntimeError::RuntimeError(QString message, int line)
    : m_message(std::move(message)), m_line(line), m_what(m_message.toStdString()) {}

CompileError::CompileError(QString message, int line, int column, QString unit)
    : m_message(std::move(message)), m_line(line), m_column(column), m_unit(std::move(unit)),
      m_what(m_message.toStdString()) {}

} // namespace script
