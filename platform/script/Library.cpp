// The standard routines, constants and classes that every script can use.

#include "platform/script/Engine.h"
#include "platform/script/Format.h"
#include "platform/script/StringList.h"

#include "platform/text/Win1252.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace script {

namespace {

// Dates are day counts with the time of day as the fraction. This Julian day number is day 0, 30
// December 1899, so 1 January 2000 (Julian day 2451545) becomes 36526. The date helpers below must
// share this offset to stay in agreement.
constexpr qint64 kDateDelta = 2415019;

// Gives the script variable behind a by-reference argument, so that assigning to the result
// changes the caller's variable. The argument must hold a reference; kBuiltins marks the positions
// where the routines rely on this.
Value& out(Value& arg) {
    return *arg.p;
}

[[noreturn]] void invalidArg(const QString& msg) {
    throw RuntimeError(msg);
}

// Prepares an operand for arithmetic. Text that reads as a whole number becomes an integer, other
// text goes through toReal, and booleans and empty values become integers. Reals, dates and
// objects come back unchanged, so callers must deal with dates and objects themselves.
Value numericValue(const Value& v) {
    if (v.k == Value::Kind::Str) {
        qint64 i;
        if (textToInt(v.s, i))
            return Value(i);
        return Value(v.toReal());
    }
    if (v.k == Value::Kind::Bool || v.k == Value::Kind::Empty)
        return Value(v.toInt());
    return v;
}

// Turns a calendar date into a day count. Impossible dates such as 30 February raise a script
// error, whose text shows day, month and year in that order.
double encodeDate(qint64 y, qint64 m, qint64 d) {
    QDate date{int(y), int(m), int(d)};
    if (!date.isValid())
        invalidArg(QStringLiteral("Fecha no válida: %1/%2/%3").arg(d).arg(m).arg(y));
    return double(date.toJulianDay() - kDateDelta);
}

// Rounds down rather than toward zero, so the part left over is a time since midnight even before
// day 0: -0.25 belongs to day -1, at 0.75 of that day.
QDate dateOf(double v) {
    return QDate::fromJulianDay(qint64(std::floor(v)) + kDateDelta);
}

// Reads the clock once and takes both parts from that reading. Two readings around midnight could
// join one day's date to the next day's time.
double nowValue() {
    QDateTime now = QDateTime::currentDateTime();
    QTime t = now.time();
    return double(now.date().toJulianDay() - kDateDelta) + t.msecsSinceStartOfDay() / 86400000.0;
}

// The dialog routines reach the host through here, so a script run without one gets a script error
// instead of a null pointer.
Host* hostOf(Ctx& c) {
    if (!c.host)
        throw RuntimeError(QStringLiteral("No hay servicio de diálogo para el script"));
    return c.host;
}

// Turns a set of button numbers into bits: mbYesNoCancel holds 0, 1 and 3, which gives 1 + 2 + 8 =
// 11. A value that is not an array is taken as a finished mask, not as a button number.
unsigned buttonMask(const Value& v) {
    if (auto* a = dynamic_cast<ArrayObject*>(v.k == Value::Kind::Obj ? v.o.get() : nullptr)) {
        unsigned mask = 0;
        for (const Value& b : a->items)
            mask |= 1u << b.toInt();
        return mask;
    }
    return unsigned(v.toInt());
}

// Returns null for anything but an array, which lets callers use it as both test and cast. The
// pointer is borrowed from the value and must not outlive it.
ArrayObject* arrayArg(const Value& v) {
    return v.k == Value::Kind::Obj ? dynamic_cast<ArrayObject*>(v.o.get()) : nullptr;
}

Value fnIntToStr(Ctx&, Value* a, int) {
    return Value(QString::number(a[0].toInt()));
}
Value fnStrToInt(Ctx&, Value* a, int) {
    qint64 v;
    QString s = a[0].toString();
    if (!textToInt(s, v))
        invalidArg(QStringLiteral("'%1' no es un valor entero válido").arg(s));
    return Value(v);
}
// Falls back to the second argument when the text does not parse, where fnStrToInt raises an
// error.
Value fnStrToIntDef(Ctx&, Value* a, int) {
    qint64 v;
    return textToInt(a[0].toString(), v) ? Value(v) : Value(a[1].toInt());
}
Value fnFloatToStr(Ctx&, Value* a, int) {
    return Value(floatToStr(a[0].toReal()));
}
Value fnStrToFloat(Ctx&, Value* a, int) {
    double v;
    QString s = a[0].toString();
    if (!textToReal(s, v))
        invalidArg(QStringLiteral("'%1' no es un valor de punto flotante válido").arg(s));
    return Value(v);
}
Value fnStrToFloatDef(Ctx&, Value* a, int) {
    double v;
    return textToReal(a[0].toString(), v) ? Value(v) : Value(a[1].toReal());
}
Value fnFormatFloat(Ctx&, Value* a, int) {
    return Value(formatFloat(a[0].toString(), a[1].toReal()));
}
Value fnFormat(Ctx&, Value* a, int) {
    Args args;
    // A single value passed without brackets is treated as a list of one.
    if (ArrayObject* arr = arrayArg(a[1]))
        args = arr->items;
    else
        args.push_back(a[1]);
    return Value(formatText(a[0].toString(), args));
}
Value fnVarToStr(Ctx&, Value* a, int) {
    return Value(a[0].toString());
}
Value fnDateToStr(Ctx&, Value* a, int) {
    return Value(dateToStr(a[0].toDate()));
}
Value fnTimeToStr(Ctx&, Value* a, int) {
    return Value(timeToStr(a[0].toDate()));
}
Value fnDateTimeToStr(Ctx&, Value* a, int) {
    return Value(dateTimeToStr(a[0].toDate()));
}
Value fnStrToDate(Ctx&, Value* a, int) {
    double v;
    QString s = a[0].toString();
    if (!textToDate(s, v))
        invalidArg(QStringLiteral("'%1' no es una fecha válida").arg(s));
    return Value::date(v);
}
Value fnFormatDateTime(Ctx&, Value* a, int) {
    return Value(formatDateTime(a[0].toString(), a[1].toDate()));
}
Value fnLength(Ctx&, Value* a, int) {
    if (ArrayObject* arr = arrayArg(a[0]))
        return Value(qint64(arr->items.size()));
    return Value(qint64(a[0].toString().size()));
}
// For arrays this is the last valid index: a lower bound of 0 with three items gives 2. An empty
// array gives one less than its lower bound, so a loop from Low to High does not run. Text counts
// from 1, so its last index is its length.
Value fnHigh(Ctx&, Value* a, int) {
    if (ArrayObject* arr = arrayArg(a[0]))
        return Value(arr->low + qint64(arr->items.size()) - 1);
    return Value(qint64(a[0].toString().size()));
}
Value fnLow(Ctx&, Value* a, int) {
    if (ArrayObject* arr = arrayArg(a[0]))
        return Value(arr->low);
    return Value(qint64(1));
}
// Resizes a text or an array in place. A negative length counts as 0, and an empty variable is
// first made a text, so it grows as a text and not as an array.
Value fnSetLength(Ctx&, Value* a, int) {
    Value& target = out(a[0]);
    qint64 n = qMax<qint64>(0, a[1].toInt());
    if (target.k == Value::Kind::Str || target.isEmpty()) {
        if (target.isEmpty())
            target = Value(QString());
        target.s.resize(n, QLatin1Char(' '));
        return Value();
    }
    ArrayObject* arr = arrayArg(target);
    if (!arr)
        invalidArg(QStringLiteral("SetLength necesita un arreglo o un texto"));
    // New slots get a default chosen by the kind of the first item, so an array of integers is
    // extended with integers. An object at the front counts as a variant, which keeps the new
    // slots from sharing that object. An array without items gives no hint and is filled with
    // empty values.
    Value fill = arr->items.empty() ? Value() : arr->items.front();
    if (!arr->items.empty())
        fill = defaultValue(Type{fill.k == Value::Kind::Int    ? T::Int
                                 : fill.k == Value::Kind::Real ? T::Real
                                 : fill.k == Value::Kind::Str  ? T::Str
                                 : fill.k == Value::Kind::Bool ? T::Bool
                                                               : T::Variant,
                                 {},
                                 0,
                                 -1,
                                 true,
                                 {}});
    arr->items.resize(size_t(n), fill);
    return Value();
}
// Positions count from 1, and a start below 1 is moved to 1 without shortening the count. Without
// a third argument the rest of the text is taken. Copy('hello', 2, 3) becomes mid(1, 3), which is
// 'ell'.
Value fnCopy(Ctx&, Value* a, int n) {
    QString s = a[0].toString();
    qint64 from = qMax<qint64>(1, a[1].toInt());
    qint64 count = n > 2 ? a[2].toInt() : s.size();
    if (count <= 0 || from > s.size())
        return Value(QString(""));
    return Value(s.mid(from - 1, count));
}
// The text to find comes first and the text to search second. indexOf gives -1 when nothing is
// found, so adding 1 yields both the 1-based position and 0 for no match.
Value fnPos(Ctx&, Value* a, int) {
    return Value(qint64(a[1].toString().indexOf(a[0].toString()) + 1));
}
// A start outside the text removes nothing, unlike fnCopy, which moves a low start to 1. A count
// that runs past the end removes up to the end. The variable is written back in either case, so it
// holds text afterwards.
Value fnDelete(Ctx&, Value* a, int) {
    Value& s = out(a[0]);
    QString text = s.toString();
    qint64 from = a[1].toInt(), count = a[2].toInt();
    if (from >= 1 && from <= text.size() && count > 0)
        text.remove(from - 1, count);
    s = Value(text);
    return Value();
}
// The variable to change is the second argument, which is why the table marks V1 here. The
// position is held between 1 and one past the end: inserting 'X' into 'abc' at 9 uses position 4
// and gives 'abcX'.
Value fnInsert(Ctx&, Value* a, int) {
    Value& s = out(a[1]);
    QString text = s.toString();
    qint64 at = qBound<qint64>(1, a[2].toInt(), qint64(text.size()) + 1);
    text.insert(at - 1, a[0].toString());
    s = Value(text);
    return Value();
}
// Control characters such as tab and line breaks count as blank along with the space, but the
// no-break space (160) does not.
bool isBlank(QChar c) {
    return c.unicode() <= ' ';
}
// The second loop stops at b, so a text made up of blanks ends with b equal to e and gives an
// empty result.
Value fnTrim(Ctx&, Value* a, int) {
    QString s = a[0].toString();
    int b = 0, e = int(s.size());
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return Value(s.mid(b, e - b));
}
Value fnTrimLeft(Ctx&, Value* a, int) {
    QString s = a[0].toString();
    int b = 0;
    while (b < s.size() && isBlank(s[b]))
        ++b;
    return Value(s.mid(b));
}
Value fnTrimRight(Ctx&, Value* a, int) {
    QString s = a[0].toString();
    int e = int(s.size());
    while (e > 0 && isBlank(s[e - 1]))
        --e;
    return Value(s.left(e));
}
Value fnUpperCase(Ctx&, Value* a, int) {
    return Value(a[0].toString().toUpper());
}
Value fnLowerCase(Ctx&, Value* a, int) {
    return Value(a[0].toString().toLower());
}
// Callers should rely on the sign of the result, not its size. The comparison ignores case and
// does not follow the locale's sorting rules.
Value fnCompareText(Ctx&, Value* a, int) {
    return Value(qint64(a[0].toString().compare(a[1].toString(), Qt::CaseInsensitive)));
}
Value fnCompareStr(Ctx&, Value* a, int) {
    return Value(qint64(a[0].toString().compare(a[1].toString())));
}
// Numbers from 0 to 255 are read as Windows-1252 bytes, so Chr(128) is the euro sign and not the
// control character U+0080. Other numbers are cut to a single UTF-16 unit.
Value fnChr(Ctx&, Value* a, int) {
    qint64 n = a[0].toInt();
    if (n >= 0 && n < 256) {
        char byte = char(n);
        return Value(text::fromWin1252(&byte, 1));
    }
    return Value(QString(QChar(char16_t(n))));
}
// Reverses fnChr for text, looking at the first character alone; an empty text gives 0. Booleans
// give 0 or 1.
Value fnOrd(Ctx&, Value* a, int) {
    if (a[0].k == Value::Kind::Str) {
        if (a[0].s.isEmpty())
            return Value(qint64(0));
        QByteArray b = text::toWin1252(a[0].s.left(1));
        // A character above 255 whose conversion gives '?' is treated as missing from the code
        // page and falls through to its UTF-16 number. A real '?' passes the first test and gives
        // 63. The unsigned cast keeps the euro sign at 128 instead of -128.
        if (a[0].s[0].unicode() < 256 || (b.size() == 1 && b[0] != '?'))
            return Value(qint64(quint8(b[0])));
        return Value(qint64(a[0].s[0].unicode()));
    }
    if (a[0].k == Value::Kind::Bool)
        return Value(qint64(a[0].b ? 1 : 0));
    return Value(a[0].toInt());
}
Value fnStringOfChar(Ctx&, Value* a, int) {
    QString c = a[0].toString();
    qint64 n = a[1].toInt();
    return Value(n > 0 && !c.isEmpty() ? QString(n, c[0]) : QString(""));
}
// Doubles the quotes inside before adding the outer ones, so it's becomes 'it''s'.
Value fnQuotedStr(Ctx&, Value* a, int) {
    QString s = a[0].toString();
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return Value(QLatin1Char('\'') + s + QLatin1Char('\''));
}
Value fnRound(Ctx&, Value* a, int) {
    return Value(Value(std::nearbyint(a[0].toReal())).toInt());
}
Value fnTrunc(Ctx&, Value* a, int) {
    return Value(Value(std::trunc(a[0].toReal())).toInt());
}
// Drops the fraction as fnTrunc does, but the result stays a real number.
Value fnInt(Ctx&, Value* a, int) {
    return Value(std::trunc(a[0].toReal()));
}
// The fraction keeps the sign of the number: -1.25 gives -0.25. The date routines use floor
// instead, which gives a fraction that is not negative.
Value fnFrac(Ctx&, Value* a, int) {
    double v = a[0].toReal();
    return Value(v - std::trunc(v));
}
// Whole numbers, including those given as text, stay whole. Other operands give a real, so a date
// loses its date kind here.
Value fnAbs(Ctx&, Value* a, int) {
    Value v = numericValue(a[0]);
    if (v.k == Value::Kind::Int)
        return Value(v.i < 0 ? -v.i : v.i);
    return Value(std::fabs(v.toReal()));
}
Value fnSqrt(Ctx&, Value* a, int) {
    double v = a[0].toReal();
    if (v < 0)
        invalidArg(QStringLiteral("Operación de punto flotante no válida"));
    return Value(std::sqrt(v));
}
Value fnPower(Ctx&, Value* a, int) {
    return Value(std::pow(a[0].toReal(), a[1].toReal()));
}
// The step is 1 unless a second argument was passed, which n tells. The variable ends up as a
// whole number, whatever kind it held before.
Value fnInc(Ctx&, Value* a, int n) {
    Value& v = out(a[0]);
    v = Value(v.toInt() + (n > 1 ? a[1].toInt() : 1));
    return Value();
}
Value fnDec(Ctx&, Value* a, int n) {
    Value& v = out(a[0]);
    v = Value(v.toInt() - (n > 1 ? a[1].toInt() : 1));
    return Value();
}
// Testing the lowest bit also works for negative numbers, where a remainder of -1 would fail a
// comparison with 1.
Value fnOdd(Ctx&, Value* a, int) {
    return Value((a[0].toInt() & 1) != 0);
}
// The result is whole only when both operands are, after text has been read as numbers. Otherwise
// both are compared as reals and the result is a plain real, even for two dates.
Value minMax(Value* a, bool max) {
    Value x = numericValue(a[0]), y = numericValue(a[1]);
    if (x.k == Value::Kind::Int && y.k == Value::Kind::Int)
        return Value(max ? qMax(x.i, y.i) : qMin(x.i, y.i));
    return Value(max ? qMax(x.toReal(), y.toReal()) : qMin(x.toReal(), y.toReal()));
}
Value fnMax(Ctx&, Value* a, int) {
    return minMax(a, true);
}
Value fnMin(Ctx&, Value* a, int) {
    return minMax(a, false);
}
Value fnDate(Ctx&, Value*, int) {
    return Value::date(std::floor(nowValue()));
}
Value fnTime(Ctx&, Value*, int) {
    double v = nowValue();
    return Value::date(v - std::floor(v));
}
Value fnNow(Ctx&, Value*, int) {
    return Value::date(nowValue());
}
Value fnEncodeDate(Ctx&, Value* a, int) {
    return Value::date(encodeDate(a[0].toInt(), a[1].toInt(), a[2].toInt()));
}
Value fnDecodeDate(Ctx&, Value* a, int) {
    // The date is read before the outputs are written, so a script may reuse its date variable as
    // one of them.
    QDate d = dateOf(a[0].toDate());
    out(a[1]) = Value(qint64(d.year()));
    out(a[2]) = Value(qint64(d.month()));
    out(a[3]) = Value(qint64(d.day()));
    return Value();
}
// Checks the ranges first, so 24:00 and a 60th second are refused. The result is a fraction of a
// day, with day 0 as its date: 12:00 is 43200000 ms of 86400000, or 0.5.
Value fnEncodeTime(Ctx&, Value* a, int) {
    qint64 h = a[0].toInt(), m = a[1].toInt(), s = a[2].toInt(), ms = a[3].toInt();
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        invalidArg(QStringLiteral("Hora no válida"));
    return Value::date((((h * 60 + m) * 60 + s) * 1000 + ms) / 86400000.0);
}
Value fnDecodeTime(Ctx&, Value* a, int) {
    double v = a[0].toDate();
    // Rounding to whole milliseconds removes the small errors of a binary fraction. The remainder
    // turns a time that rounds up to a full day into 0:00 instead of hour 24. For 0.75 this gives
    // 64800000, which is hour 18.
    qint64 ms = std::llround((v - std::floor(v)) * 86400000.0) % 86400000;
    out(a[1]) = Value(ms / 3600000);
    out(a[2]) = Value(ms / 60000 % 60);
    out(a[3]) = Value(ms / 1000 % 60);
    out(a[4]) = Value(ms % 1000);
    return Value();
}
Value fnDayOfWeek(Ctx&, Value* a, int) {
    // Qt counts from Monday as 1 to Sunday as 7, while scripts get Sunday as 1 and Saturday as 7:
    // 7 % 7 + 1 is 1 and 6 % 7 + 1 is 7.
    return Value(qint64(dateOf(a[0].toDate()).dayOfWeek() % 7 + 1));
}
// Shifts the calendar date and then puts the time of day back. addMonths moves a day that does not
// exist to the end of the month, so 31 January plus one month is the last day of February.
Value fnIncMonth(Ctx&, Value* a, int n) {
    double v = a[0].toDate();
    QDate d = dateOf(v).addMonths(int(n > 1 ? a[1].toInt() : 1));
    return Value::date(double(d.toJulianDay() - kDateDelta) + (v - std::floor(v)));
}
Value fnShowMessage(Ctx& c, Value* a, int) {
    hostOf(c)->showMessage(a[0].toString());
    return Value();
}
Value fnMessageDlg(Ctx& c, Value* a, int) {
    // The bounds match the constants from mtWarning (0) to mtCustom (4), so a number outside them
    // takes the nearest dialog type.
    auto type = Host::DialogType(qBound<qint64>(0, a[1].toInt(), qint64(4)));
    return Value(qint64(hostOf(c)->messageDlg(a[0].toString(), type, buttonMask(a[2]))));
}
Value fnInputBox(Ctx& c, Value* a, int) {
    QString value = a[2].toString();
    // When the dialog is not confirmed, the default is read again from the argument, so nothing
    // the host left in value can get through.
    if (!hostOf(c)->inputQuery(a[0].toString(), a[1].toString(), value))
        return Value(a[2].toString());
    return Value(value);
}
// Works on a copy and writes the script's variable only after the dialog is confirmed. The boolean
// result tells a cancelled dialog from an empty answer, which fnInputBox cannot do.
Value fnInputQuery(Ctx& c, Value* a, int) {
    QString value = out(a[2]).toString();
    bool ok = hostOf(c)->inputQuery(a[0].toString(), a[1].toString(), value);
    if (ok)
        out(a[2]) = Value(value);
    return Value(ok);
}
// Reads the last entry of the exceptions being handled, so inside nested handlers the newest one
// counts.
Value fnExceptionMessage(Ctx& c, Value*, int) {
    return Value(c.handling.empty() ? QString("") : exceptionText(c.handling.back()));
}
Value fnAssigned(Ctx&, Value* a, int) {
    return Value(a[0].k == Value::Kind::Obj);
}
// Also serves VarIsEmpty: Nil, Null and Unassigned are the same empty value here, so the two tests
// cannot differ.
Value fnVarIsNull(Ctx&, Value* a, int) {
    return Value(a[0].isEmpty());
}
// The second argument is a minimum width filled with zeros: IntToHex(255, 4) gives 00FF. The
// digits come out in lower case, hence toUpper.
Value fnIntToHex(Ctx&, Value* a, int) {
    return Value(QStringLiteral("%1").arg(a[0].toInt(), int(a[1].toInt()), 16, QLatin1Char('0')).toUpper());
}

// One bit for each argument position, counted from 0, to mark the arguments that a routine
// changes.
constexpr unsigned V0 = 1, V1 = 2, V2 = 4, V3 = 8, V4 = 16;

// Joins each script name to its argument limits, the mask of by-reference arguments, the result
// type and the function. The mask must cover the positions the function passes to out(), and the
// lower limit must cover the arguments it reads without checking n. Names are in capitals because
// findBuiltin expects a name already in capitals.
const BuiltinInfo kBuiltins[] = {
    {"INTTOSTR", 1, 1, 0, T::Str, fnIntToStr},
    {"STRTOINT", 1, 1, 0, T::Int, fnStrToInt},
    {"STRTOINTDEF", 2, 2, 0, T::Int, fnStrToIntDef},
    {"FLOATTOSTR", 1, 1, 0, T::Str, fnFloatToStr},
    {"STRTOFLOAT", 1, 1, 0, T::Real, fnStrToFloat},
    {"STRTOFLOATDEF", 2, 2, 0, T::Real, fnStrToFloatDef},
    {"FORMATFLOAT", 2, 2, 0, T::Str, fnFormatFloat},
    {"FORMAT", 2, 2, 0, T::Str, fnFormat},
    {"VARTOSTR", 1, 1, 0, T::Str, fnVarToStr},
    {"DATETOSTR", 1, 1, 0, T::Str, fnDateToStr},
    {"TIMETOSTR", 1, 1, 0, T::Str, fnTimeToStr},
    {"DATETIMETOSTR", 1, 1, 0, T::Str, fnDateTimeToStr},
    {"STRTODATE", 1, 1, 0, T::Date, fnStrToDate},
    {"STRTODATETIME", 1, 1, 0, T::Date, fnStrToDate},
    {"FORMATDATETIME", 2, 2, 0, T::Str, fnFormatDateTime},
    {"LENGTH", 1, 1, 0, T::Int, fnLength},
    {"HIGH", 1, 1, 0, T::Int, fnHigh},
    {"LOW", 1, 1, 0, T::Int, fnLow},
    {"SETLENGTH", 2, 2, V0, T::Void, fnSetLength},
    {"COPY", 2, 3, 0, T::Str, fnCopy},
    {"POS", 2, 2, 0, T::Int, fnPos},
    {"DELETE", 3, 3, V0, T::Void, fnDelete},
    {"INSERT", 3, 3, V1, T::Void, fnInsert},
    {"TRIM", 1, 1, 0, T::Str, fnTrim},
    {"TRIMLEFT", 1, 1, 0, T::Str, fnTrimLeft},
    {"TRIMRIGHT", 1, 1, 0, T::Str, fnTrimRight},
    {"UPPERCASE", 1, 1, 0, T::Str, fnUpperCase},
    {"LOWERCASE", 1, 1, 0, T::Str, fnLowerCase},
    {"ANSIUPPERCASE", 1, 1, 0, T::Str, fnUpperCase},
    {"ANSILOWERCASE", 1, 1, 0, T::Str, fnLowerCase},
    {"COMPARETEXT", 2, 2, 0, T::Int, fnCompareText},
    {"COMPARESTR", 2, 2, 0, T::Int, fnCompareStr},
    {"CHR", 1, 1, 0, T::Str, fnChr},
    {"ORD", 1, 1, 0, T::Int, fnOrd},
    {"STRINGOFCHAR", 2, 2, 0, T::Str, fnStringOfChar},
    {"QUOTEDSTR", 1, 1, 0, T::Str, fnQuotedStr},
    {"ROUND", 1, 1, 0, T::Int, fnRound},
    {"TRUNC", 1, 1, 0, T::Int, fnTrunc},
    {"INT", 1, 1, 0, T::Real, fnInt},
    {"FRAC", 1, 1, 0, T::Real, fnFrac},
    {"ABS", 1, 1, 0, T::Variant, fnAbs},
    {"SQRT", 1, 1, 0, T::Real, fnSqrt},
    {"POWER", 2, 2, 0, T::Real, fnPower},
    {"INC", 1, 2, V0, T::Void, fnInc},
    {"DEC", 1, 2, V0, T::Void, fnDec},
    {"ODD", 1, 1, 0, T::Bool, fnOdd},
    {"MAX", 2, 2, 0, T::Variant, fnMax},
    {"MIN", 2, 2, 0, T::Variant, fnMin},
    {"DATE", 0, 0, 0, T::Date, fnDate},
    {"TIME", 0, 0, 0, T::Date, fnTime},
    {"NOW", 0, 0, 0, T::Date, fnNow},
    {"ENCODEDATE", 3, 3, 0, T::Date, fnEncodeDate},
    {"DECODEDATE", 4, 4, V1 | V2 | V3, T::Void, fnDecodeDate},
    {"ENCODETIME", 4, 4, 0, T::Date, fnEncodeTime},
    {"DECODETIME", 5, 5, V1 | V2 | V3 | V4, T::Void, fnDecodeTime},
    {"DAYOFWEEK", 1, 1, 0, T::Int, fnDayOfWeek},
    {"INCMONTH", 1, 2, 0, T::Date, fnIncMonth},
    {"SHOWMESSAGE", 1, 1, 0, T::Void, fnShowMessage},
    {"MESSAGEDLG", 3, 4, 0, T::Int, fnMessageDlg},
    {"INPUTBOX", 3, 3, 0, T::Str, fnInputBox},
    {"INPUTQUERY", 3, 3, V2, T::Bool, fnInputQuery},
    {"EXCEPTIONMESSAGE", 0, 0, 0, T::Str, fnExceptionMessage},
    {"ASSIGNED", 1, 1, 0, T::Bool, fnAssigned},
    {"VARISNULL", 1, 1, 0, T::Bool, fnVarIsNull},
    {"VARISEMPTY", 1, 1, 0, T::Bool, fnVarIsNull},
    {"INTTOHEX", 2, 2, 0, T::Str, fnIntToHex},
};

// Builds the array form that buttonMask reads. A new array is made on each call, so a script that
// changes its set does not alter the constant for later uses.
Value buttonSet(std::initializer_list<int> buttons) {
    auto a = std::make_shared<ArrayObject>();
    for (int b : buttons)
        a->items.push_back(Value(qint64(b)));
    return Value(std::shared_ptr<Object>(a));
}

// The exception as a script object: a class name that stays fixed and a message that can be read
// and replaced. Member names must arrive in capitals; an unknown name, or an index on the message,
// is answered with false.
class ExceptionObject final : public Object {
public:
    ExceptionObject(QString cls, QString message) : m_class(std::move(cls)), m_message(std::move(message)) {}
    QString className() const override { return m_class; }
    bool hasMember(const QString& name) const override { return name == QLatin1String("MESSAGE"); }
    bool getProperty(const QString& name, const Args& index, Value& out) override {
        if (name != QLatin1String("MESSAGE") || !index.empty())
            return false;
        out = Value(m_message);
        return true;
    }
    bool setProperty(const QString& name, const Args& index, const Value& v) override {
        if (name != QLatin1String("MESSAGE") || !index.empty())
            return false;
        m_message = v.toString();
        return true;
    }
    // Accepts Free without doing anything, since the object's lifetime belongs to its shared
    // pointers.
    bool callMethod(const QString& name, Args&, Value&) override { return name == QLatin1String("FREE"); }

private:
    QString m_class;
    QString m_message;
};

} // namespace

// Builds the index on the first call and keeps it. The pointers lead into the static table and
// stay valid, and an unknown name gives null.
const BuiltinInfo* findBuiltin(const QString& upperName) {
    static const QHash<QString, const BuiltinInfo*> index = [] {
        QHash<QString, const BuiltinInfo*> h;
        for (const BuiltinInfo& b : kBuiltins)
            h.insert(QLatin1String(b.name), &b);
        return h;
    }();
    return index.value(upperName);
}

namespace {

// The families overlap in value and must not be mixed. The mt numbers select a dialog type, and
// the mb numbers are bit positions for buttonMask, not results: mbYes is 0 while mrYes is 6.
const QHash<QString, qint64>& libraryInts() {
    static const QHash<QString, qint64> ints = {
        {QStringLiteral("MTWARNING"), 0},     {QStringLiteral("MTERROR"), 1},
        {QStringLiteral("MTINFORMATION"), 2}, {QStringLiteral("MTCONFIRMATION"), 3},
        {QStringLiteral("MTCUSTOM"), 4},      {QStringLiteral("MBYES"), 0},
        {QStringLiteral("MBNO"), 1},          {QStringLiteral("MBOK"), 2},
        {QStringLiteral("MBCANCEL"), 3},      {QStringLiteral("MBABORT"), 4},
        {QStringLiteral("MBRETRY"), 5},       {QStringLiteral("MBIGNORE"), 6},
        {QStringLiteral("MBALL"), 7},         {QStringLiteral("MBNOTOALL"), 8},
        {QStringLiteral("MBYESTOALL"), 9},    {QStringLiteral("MBHELP"), 10},
        {QStringLiteral("MRNONE"), 0},        {QStringLiteral("MROK"), 1},
        {QStringLiteral("MRCANCEL"), 2},      {QStringLiteral("MRABORT"), 3},
        {QStringLiteral("MRRETRY"), 4},       {QStringLiteral("MRIGNORE"), 5},
        {QStringLiteral("MRYES"), 6},         {QStringLiteral("MRNO"), 7},
        {QStringLiteral("MRALL"), 8},         {QStringLiteral("MRNOTOALL"), 9},
        {QStringLiteral("MRYESTOALL"), 10},   {QStringLiteral("MAXINT"), 2147483647},
    };
    return ints;
}

// The constants that are not whole numbers.
const char* const kOtherConstants[] = {"TRUE",       "FALSE",         "NIL",        "NULL",
                                       "UNASSIGNED", "MBYESNOCANCEL", "MBOKCANCEL", "MBABORTRETRYIGNORE"};

} // namespace

// Looks among the whole numbers first and then tests the remaining names one by one. Those names
// are repeated in kOtherConstants for the listing, so a new one has to be added in both places.
// When nothing matches, out is left as it was.
bool findLibraryConstant(const QString& upperName, Value& out) {
    const QHash<QString, qint64>& ints = libraryInts();
    auto it = ints.find(upperName);
    if (it != ints.end()) {
        out = Value(*it);
        return true;
    }
    if (upperName == QLatin1String("TRUE") || upperName == QLatin1String("FALSE")) {
        out = Value(upperName == QLatin1String("TRUE"));
        return true;
    }
    if (upperName == QLatin1String("NIL") || upperName == QLatin1String("NULL") ||
        upperName == QLatin1String("UNASSIGNED")) {
        out = Value();
        return true;
    }
    if (upperName == QLatin1String("MBYESNOCANCEL")) {
        out = buttonSet({0, 1, 3});
        return true;
    }
    if (upperName == QLatin1String("MBOKCANCEL")) {
        out = buttonSet({2, 3});
        return true;
    }
    if (upperName == QLatin1String("MBABORTRETRYIGNORE")) {
        out = buttonSet({4, 5, 6});
        return true;
    }
    return false;
}

std::shared_ptr<Object> makeException(const QString& className, const QString& message) {
    return std::make_shared<ExceptionObject>(className, message);
}

// Hands back a factory rather than an object, so each creation gives the script its own instance.
// Exception takes its first argument as the message, or an empty one if none is given.
// standardClasses repeats these names.
bool findLibraryClass(const QString& upperName, ObjectFactory& out) {
    if (upperName == QLatin1String("TSTRINGLIST")) {
        out = [](Args&) { return std::shared_ptr<Object>(std::make_shared<StringList>()); };
        return true;
    }
    if (upperName == QLatin1String("EXCEPTION")) {
        out = [](Args& a) {
            return makeException(QStringLiteral("Exception"), a.empty() ? QString() : a[0].toString());
        };
        return true;
    }
    return false;
}

// Throws the stored exception again to recover its type, so e must not be null. The RuntimeError
// clause stands first so that its own message is used, and anything that is not a standard
// exception gets a fixed text.
QString exceptionText(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const RuntimeError& r) {
        return r.message();
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
    }
    return QStringLiteral("Error");
}

// Gives -1, 0 or 1 for the comparison operators, after following a reference on either side. The
// cases run from special to general: text, objects, whole numbers, text with boolean, and finally
// both sides as reals, where dates and numbers meet.
int compareValues(const Value& x, const Value& y) {
    const Value& a = x.k == Value::Kind::Ref ? *x.p : x;
    const Value& b = y.k == Value::Kind::Ref ? *y.p : y;
    using K = Value::Kind;
    auto sign = [](auto d) { return d < 0 ? -1 : d > 0 ? 1 : 0; };
    if (a.k == K::Str && b.k == K::Str)
        return sign(a.s.compare(b.s));
    if ((a.k == K::Str && b.k == K::Empty) || (a.k == K::Empty && b.k == K::Str))
        return sign(a.toString().compare(b.toString()));
    // Objects are compared by identity, with an empty value acting as nil. The 1 for different
    // objects says they are unequal, not that one is larger. Comparing an object with any other
    // kind is an error.
    if (a.k == K::Obj || b.k == K::Obj) {
        if ((a.k == K::Obj || a.k == K::Empty) && (b.k == K::Obj || b.k == K::Empty))
            return a.o == b.o ? 0 : 1;
        throw RuntimeError(QStringLiteral("No se puede comparar un objeto con un valor"));
    }
    // Whole numbers do not go through double, which cannot tell 9007199254740992 from
    // 9007199254740993.
    if (a.k == K::Int && b.k == K::Int)
        return sign(a.i - b.i > 0 ? 1 : (a.i < b.i ? -1 : 0));
    if (a.k == K::Str && b.k == K::Bool)
        return sign(int(a.toBool()) - int(b.b));
    if (a.k == K::Bool && b.k == K::Str)
        return sign(int(a.b) - int(b.toBool()));
    double p = a.toReal(), q = b.toReal();
    return p < q ? -1 : p > q ? 1 : 0;
}

bool equalValues(const Value& a, const Value& b) {
    return compareValues(a, b) == 0;
}

// The first switch finishes comparisons, logic, shifts and whole division by itself. Addition,
// subtraction, multiplication and real division leave it and pass through the text, empty and
// object rules before any number is computed.
Value binaryOp(Op op, const Value& x, const Value& y) {
    using K = Value::Kind;
    const Value& a = x.k == K::Ref ? *x.p : x;
    const Value& b = y.k == K::Ref ? *y.p : y;
    switch (op) {
    case Op::Eq:
        return Value(equalValues(a, b));
    case Op::Ne:
        return Value(!equalValues(a, b));
    case Op::Lt:
        return Value(compareValues(a, b) < 0);
    case Op::Le:
        return Value(compareValues(a, b) <= 0);
    case Op::Gt:
        return Value(compareValues(a, b) > 0);
    case Op::Ge:
        return Value(compareValues(a, b) >= 0);
    // Both operands are already evaluated here, so this code offers no short-circuit.
    case Op::And:
    case Op::Or:
    case Op::Xor:
        if ((a.k == K::Bool || a.k == K::Empty) && (b.k == K::Bool || b.k == K::Empty) &&
            (a.k == K::Bool || b.k == K::Bool)) {
            bool p = a.toBool(), q = b.toBool();
            return Value(op == Op::And ? (p && q) : op == Op::Or ? (p || q) : (p != q));
        }
        // One boolean is enough to make the operation logical. Without one it works on the bits of
        // whole numbers: 6 and 3 gives 2.
        if (a.k == K::Bool || b.k == K::Bool) {
            bool p = a.toBool(), q = b.toBool();
            return Value(op == Op::And ? (p && q) : op == Op::Or ? (p || q) : (p != q));
        }
        {
            qint64 p = a.toInt(), q = b.toInt();
            return Value(op == Op::And ? (p & q) : op == Op::Or ? (p | q) : (p ^ q));
        }
    case Op::Shl:
        return Value(a.toInt() << b.toInt());
    case Op::Shr:
        // The unsigned cast shifts zeros in from the left, so -1 shr 60 gives 15 rather than -1.
        return Value(qint64(quint64(a.toInt()) >> b.toInt()));
    case Op::IDiv:
    case Op::Mod: {
        qint64 p = a.toInt(), q = b.toInt();
        if (q == 0)
            throw RuntimeError(QStringLiteral("División por cero"));
        // Division drops the fraction toward zero and the remainder takes the sign of the
        // dividend: -7 div 2 is -3 and -7 mod 2 is -1.
        return Value(op == Op::IDiv ? p / q : p % q);
    }
    default:
        break;
    }
    // Two texts are joined, so '2' + '3' is '23', but text with a number is added, so '2' + 3 is
    // 5. An empty value leaves the other operand as it is, even an object, which is why this comes
    // before the object check.
    if (op == Op::Add) {
        if ((a.k == K::Str || a.k == K::Empty) && (b.k == K::Str || b.k == K::Empty)) {
            if (a.k == K::Empty && b.k == K::Empty)
                return Value();
            return Value(a.toString() + b.toString());
        }
        if (a.k == K::Empty)
            return b;
        if (b.k == K::Empty)
            return a;
    }
    if (a.k == K::Obj || b.k == K::Obj)
        throw RuntimeError(QStringLiteral("Operación no válida con un objeto"));
    Value p = numericValue(a), q = numericValue(b);
    // True when exactly one side is a date. A date plus or minus a number stays a date, while the
    // difference of two dates is a plain number of days.
    bool dateResult = (p.k == K::Date) != (q.k == K::Date) && (op == Op::Add || op == Op::Sub);
    // Whole operands keep a whole result except in real division, so 6 / 3 gives the real 2. The
    // default branch below is multiplication.
    if (op != Op::Div && p.k == K::Int && q.k == K::Int) {
        switch (op) {
        case Op::Add:
            return Value(p.i + q.i);
        case Op::Sub:
            return Value(p.i - q.i);
        default:
            return Value(p.i * q.i);
        }
    }
    double u = p.toReal(), v = q.toReal(), r;
    switch (op) {
    case Op::Add:
        r = u + v;
        break;
    case Op::Sub:
        r = u - v;
        break;
    case Op::Mul:
        r = u * v;
        break;
    default:
        if (v == 0)
            throw RuntimeError(QStringLiteral("División por cero"));
        r = u / v;
    }
    // A number minus a date is not a date, so that case is taken out although dateResult is true
    // for it.
    return dateResult && !(op == Op::Sub && q.k == K::Date) ? Value::date(r) : Value(r);
}

QStringList standardRoutines() {
    QStringList names;
    for (const BuiltinInfo& b : kBuiltins)
        names << QString::fromLatin1(b.name);
    names.sort();
    return names;
}

// The keys of a hash come in no fixed order, so sorting is what makes the list stable.
QStringList standardConstants() {
    QStringList names = libraryInts().keys();
    for (const char* n : kOtherConstants)
        names << QString::fromLatin1(n);
    names.sort();
    return names;
}

QStringList standardClasses() {
    return {QStringLiteral("EXCEPTION"), QStringLiteral("TSTRINGLIST")};
}

} // namespace script
