#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace script {

// The Julian day of 30/12/1899, day zero of a script date.
inline constexpr qint64 kDateDelta = 2415019;

class Object;
struct Value;
using Args = std::vector<Value>;

// A run-time value of the script language. The kinds follow the dialect's variants: an empty
// value converts to "", 0 or False; text mixed with a number converts when it reads as one.
struct Value {
    enum class Kind : unsigned char { Empty, Bool, Int, Real, Date, Str, Obj, Ref };

    Kind k = Kind::Empty;
    union {
        bool b;
        qint64 i = 0;
        double d;
        Value* p; // Ref: a variable passed by reference (internal to the engine)
    };
    QString s;
    std::shared_ptr<Object> o;

    Value() {}
    Value(bool v) : k(Kind::Bool) { b = v; }
    Value(int v) : k(Kind::Int) { i = v; }
    Value(qint64 v) : k(Kind::Int) { i = v; }
    Value(double v) : k(Kind::Real) { d = v; }
    Value(const QString& v) : k(Kind::Str), s(v) {}
    Value(QString&& v) : k(Kind::Str), s(std::move(v)) {}
    Value(const char* v) : k(Kind::Str), s(QString::fromUtf8(v)) {}
    Value(std::shared_ptr<Object> v) : k(Kind::Obj), o(std::move(v)) {}
    static Value date(double v) {
        Value r;
        r.k = Kind::Date;
        r.d = v;
        return r;
    }

    bool isEmpty() const { return k == Kind::Empty; }
    bool isNumeric() const { return k == Kind::Int || k == Kind::Real || k == Kind::Date; }

    // Conversions with the dialect's rules; an impossible conversion throws RuntimeError.
    qint64 toInt() const;
    double toReal() const;
    bool toBool() const;
    QString toString() const;
    double toDate() const;
    Object* toObject() const; // nullptr for an empty value; throws for any other non-object

    void clear() {
        k = Kind::Empty;
        i = 0;
        if (!s.isNull())
            s = QString();
        if (o)
            o.reset();
    }
};

// Text forms with a "." decimal separator and dd/mm/yyyy dates, whatever the system locale.
QString floatToStr(double v);
QString dateToStr(double v);
QString timeToStr(double v);
QString dateTimeToStr(double v);
bool textToInt(const QString& text, qint64& out);
bool textToReal(const QString& text, double& out);
bool textToDate(const QString& text, double& out); // dd/mm/yyyy with an optional hh:nn[:ss]

// A host or library object reachable from scripts: properties (optionally indexed) and methods,
// looked up by upper-cased name.
class Object {
public:
    virtual ~Object();
    virtual QString className() const = 0;
    // Whether the object has a property or method of that (upper-cased) name; used by `with`.
    virtual bool hasMember(const QString& name) const;
    // Return false when there is no such property.
    virtual bool getProperty(const QString& name, const Args& index, Value& out);
    virtual bool setProperty(const QString& name, const Args& index, const Value& value);
    // Return false when there is no such method.
    virtual bool callMethod(const QString& name, Args& args, Value& result);
    // Name of the property that `obj[i]` reads and writes; empty when there is none.
    virtual QString defaultProperty() const;
};

// Arrays, static (fixed bounds) and dynamic (low bound 0).
class ArrayObject final : public Object {
public:
    std::vector<Value> items;
    qint64 low = 0;
    QString className() const override { return QStringLiteral("Array"); }
};

} // namespace script
