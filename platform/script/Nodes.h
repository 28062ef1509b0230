/*
 * Evaluates the expressions of a compiled script as a tree: a parent node calls the evaluator it
 * needs on its operands, and the results travel back up. Const and Var are the leaves; Var finds
 * its storage through the Ctx handed down the tree, which gives the current frame and the globals.
 * Statically typed nodes compute in the evaluator of their own type and wrap that result for eval,
 * while VarCmp and VarBin take their operands as Values. Operand pointers are raw and no node here
 * deletes them, so the owner of the nodes must outlive every evaluation.
 */
#pragma once

// The node kinds the compiler builds. Typed nodes (IntBin, StrConcat, the typed assignments)
// are chosen when both sides' static types are known, so loops over integers and strings do
// not build variants.

#include "platform/script/Engine.h"

namespace script::nodes {

// Does not return, so a division placed after a call to it is reached only with a nonzero divisor.
[[noreturn]] void divisionByZero();

struct Const final : Expr {
    Value v;
    explicit Const(Value value);
    Value eval(Ctx&) override { return v; }
    qint64 evalInt(Ctx&) override { return v.k == Value::Kind::Int ? v.i : v.toInt(); }
    double evalReal(Ctx&) override { return v.toReal(); }
    bool evalBool(Ctx&) override { return v.toBool(); }
    QString evalStr(Ctx&) override { return v.k == Value::Kind::Str ? v.s : v.toString(); }
};

// The route to a variable's storage. Local, Global and Outer slots hold the value itself; RefLocal
// and RefOuter slots hold a pointer to a value kept elsewhere.
enum class Acc : unsigned char { Local, Global, Outer, RefLocal, RefOuter };

struct Var final : Expr {
    Acc acc = Acc::Local;
    int slot = 0;
    // Number of outer links to follow from the current frame. It affects the address only for
    // Outer and RefOuter.
    int up = 0;
    // A local variable, the most read, is found without the switch.
    Value& addr(Ctx& c) const {
        if (Q_LIKELY(acc == Acc::Local))
            return c.frame->slots[slot];
        return addrElsewhere(c);
    }
    Value& addrElsewhere(Ctx& c) const {
        switch (acc) {
        case Acc::Local:
            return c.frame->slots[slot];
        case Acc::Global:
            return c.globals->slots[slot];
        case Acc::RefLocal:
            return *c.frame->slots[slot].p;
        default:
            break;
        }
        // Only Outer and RefOuter get this far. With up = 2 the walk goes to the outer frame of
        // the current frame's outer frame, so the chain must have at least up links.
        Frame* f = c.frame;
        for (int k = 0; k < up; ++k)
            f = f->outer;
        return acc == Acc::Outer ? f->slots[slot] : *f->slots[slot].p;
    }
    // Compares the addressing, not the values. A match means the same variable only when both
    // nodes are evaluated in the same frame, since slot 3 of another routine's frame is other
    // storage.
    bool same(const Var& o) const { return acc == o.acc && slot == o.slot && up == o.up; }
    Value eval(Ctx& c) override { return addr(c); }
    qint64 evalInt(Ctx& c) override {
        Value& v = addr(c);
        return v.k == Value::Kind::Int ? v.i : v.toInt();
    }
    double evalReal(Ctx& c) override {
        Value& v = addr(c);
        return v.k == Value::Kind::Real ? v.d : v.toReal();
    }
    bool evalBool(Ctx& c) override {
        Value& v = addr(c);
        return v.k == Value::Kind::Bool ? v.b : v.toBool();
    }
    QString evalStr(Ctx& c) override {
        Value& v = addr(c);
        return v.k == Value::Kind::Str ? v.s : v.toString();
    }
    // For the two Ref kinds this is the address of the final value, not of the slot holding the
    // pointer, so handing it on does not build a chain of references.
    Value* ref(Ctx& c) override { return &addr(c); }
    bool assignable() const override { return true; }
    // Converts to the variable's static type before writing, so type must be set on a node that is
    // assigned to.
    void store(Ctx& c, Value v) override { addr(c) = coerce(std::move(v), *type); }
};

template <Op O> struct IntBin final : Expr {
    Expr* a;
    Expr* b;
    IntBin(Expr* x, Expr* y) : a(x), b(y) { type = basicType(T::Int); }
    // The left operand is evaluated before the right, which matters when operands have side
    // effects. Division truncates toward zero and the remainder takes the sign of x: for -7 and 2
    // they give -3 and -1. The last branch shifts right through an unsigned type, so zeros enter
    // at the top: -1 shifted by 1 gives the largest qint64, not -1.
    qint64 evalInt(Ctx& c) override {
        qint64 x = a->evalInt(c), y = b->evalInt(c);
        if constexpr (O == Op::Add)
            return x + y;
        else if constexpr (O == Op::Sub)
            return x - y;
        else if constexpr (O == Op::Mul)
            return x * y;
        else if constexpr (O == Op::IDiv) {
            if (y == 0)
                divisionByZero();
            return x / y;
        } else if constexpr (O == Op::Mod) {
            if (y == 0)
                divisionByZero();
            return x % y;
        } else if constexpr (O == Op::And)
            return x & y;
        else if constexpr (O == Op::Or)
            return x | y;
        else if constexpr (O == Op::Xor)
            return x ^ y;
        else if constexpr (O == Op::Shl)
            return x << y;
        else
            return qint64(quint64(x) >> y);
    }
    Value eval(Ctx& c) override { return Value(evalInt(c)); }
    double evalReal(Ctx& c) override { return double(evalInt(c)); }
    QString evalStr(Ctx& c) override { return QString::number(evalInt(c)); }
};

// An integer operation with a constant right side (never a zero divisor).
template <Op O> struct IntBinK final : Expr {
    Expr* a;
    qint64 k;
    IntBinK(Expr* x, qint64 y) : a(x), k(y) { type = basicType(T::Int); }
    // The final branch is the remainder, so only Add, Sub, Mul, IDiv and Mod may be used as O. The
    // divisions make no zero test of their own; a constant zero divisor has to go through IntBin,
    // which does.
    qint64 evalInt(Ctx& c) override {
        qint64 x = a->evalInt(c);
        if constexpr (O == Op::Add)
            return x + k;
        else if constexpr (O == Op::Sub)
            return x - k;
        else if constexpr (O == Op::Mul)
            return x * k;
        else if constexpr (O == Op::IDiv)
            return x / k;
        else
            return x % k;
    }
    Value eval(Ctx& c) override { return Value(evalInt(c)); }
    double evalReal(Ctx& c) override { return double(evalInt(c)); }
    QString evalStr(Ctx& c) override { return QString::number(evalInt(c)); }
};

template <Op O> struct RealBin final : Expr {
    Expr* a;
    Expr* b;
    RealBin(Expr* x, Expr* y) : a(x), b(y) { type = basicType(T::Real); }
    // Any O other than Add, Sub and Mul divides. The divisor is tested first, so a zero (negative
    // zero included) ends in divisionByZero instead of yielding an infinity or NaN.
    double evalReal(Ctx& c) override {
        double x = a->evalReal(c), y = b->evalReal(c);
        if constexpr (O == Op::Add)
            return x + y;
        else if constexpr (O == Op::Sub)
            return x - y;
        else if constexpr (O == Op::Mul)
            return x * y;
        else {
            if (y == 0)
                divisionByZero();
            return x / y;
        }
    }
    Value eval(Ctx& c) override { return Value(evalReal(c)); }
    // Goes through Value so that the real result becomes an integer by the rule of Value::toInt,
    // not by a plain C++ cast.
    qint64 evalInt(Ctx& c) override { return Value(evalReal(c)).toInt(); }
};

// Turns a three-way result (negative, zero, positive) into the answer for O, so that the
// comparison nodes share one table. Only the sign counts: r = -1 is true for Ne, Lt and Le. An O
// not named here is treated as greater-or-equal.
template <Op O> bool compareResult(int r) {
    if constexpr (O == Op::Eq)
        return r == 0;
    else if constexpr (O == Op::Ne)
        return r != 0;
    else if constexpr (O == Op::Lt)
        return r < 0;
    else if constexpr (O == Op::Le)
        return r <= 0;
    else if constexpr (O == Op::Gt)
        return r > 0;
    else
        return r >= 0;
}

template <Op O> struct IntCmp final : Expr {
    Expr* a;
    Expr* b;
    IntCmp(Expr* x, Expr* y) : a(x), b(y) { type = basicType(T::Bool); }
    bool evalBool(Ctx& c) override {
        qint64 x = a->evalInt(c), y = b->evalInt(c);
        // Compares instead of subtracting, because x - y could overflow for operands far apart and
        // give the wrong sign.
        return compareResult<O>(x < y ? -1 : x > y ? 1 : 0);
    }
    Value eval(Ctx& c) override { return Value(evalBool(c)); }
};

// An integer comparison with a constant right side, made from the constant's node.
template <Op O> struct IntCmpK final : Expr {
    Expr* a;
    qint64 k;
    // The cast is unchecked: y must really be a Const holding an Int, as v.i is read without
    // looking at the kind. The number is copied, so y is not used after construction.
    IntCmpK(Expr* x, Expr* y) : a(x), k(static_cast<Const*>(y)->v.i) { type = basicType(T::Bool); }
    bool evalBool(Ctx& c) override {
        qint64 x = a->evalInt(c);
        return compareResult<O>(x < k ? -1 : x > k ? 1 : 0);
    }
    Value eval(Ctx& c) override { return Value(evalBool(c)); }
};

template <Op O> struct RealCmp final : Expr {
    Expr* a;
    Expr* b;
    RealCmp(Expr* x, Expr* y) : a(x), b(y) { type = basicType(T::Bool); }
    bool evalBool(Ctx& c) override {
        double x = a->evalReal(c), y = b->evalReal(c);
        return compareResult<O>(x < y ? -1 : x > y ? 1 : 0);
    }
    Value eval(Ctx& c) override { return Value(evalBool(c)); }
};

template <Op O> struct StrCmp final : Expr {
    Expr* a;
    Expr* b;
    StrCmp(Expr* x, Expr* y) : a(x), b(y) { type = basicType(T::Bool); }
    // QString::compare is case-sensitive by default and goes by character code, so "B" (66) sorts
    // before "a" (97).
    bool evalBool(Ctx& c) override { return compareResult<O>(a->evalStr(c).compare(b->evalStr(c))); }
    Value eval(Ctx& c) override { return Value(evalBool(c)); }
};

template <Op O> struct VarCmp final : Expr {
    Expr* a;
    Expr* b;
    VarCmp(Expr* x, Expr* y) : a(x), b(y) { type = basicType(T::Bool); }
    // Equality and ordering use different helpers: Eq and Ne ask equalValues, and only the
    // ordering operators need compareValues to rank the two values.
    bool evalBool(Ctx& c) override {
        Value x = a->eval(c), y = b->eval(c);
        if constexpr (O == Op::Eq)
            return equalValues(x, y);
        else if constexpr (O == Op::Ne)
            return !equalValues(x, y);
        else
            return compareResult<O>(compareValues(x, y));
    }
    Value eval(Ctx& c) override { return Value(evalBool(c)); }
};

struct StrConcat final : Expr {
    Expr* a;
    Expr* b;
    StrConcat(Expr* x, Expr* y) : a(x), b(y) { type = basicType(T::Str); }
    QString evalStr(Ctx& c) override {
        // The left string is the buffer that grows: in ('a' + 'b') + 'c' the inner node returns
        // "ab" and the outer one appends "c" to it.
        QString r = a->evalStr(c);
        r.append(b->evalStr(c));
        return r;
    }
    Value eval(Ctx& c) override { return Value(evalStr(c)); }
};

struct BoolAndOr final : Expr {
    Expr* a;
    Expr* b;
    bool isAnd;
    BoolAndOr(Expr* x, Expr* y, bool andOp) : a(x), b(y), isAnd(andOp) { type = basicType(T::Bool); }
    // The right side is skipped once the left decides the result, so a test such as (i < n) and
    // F(i) calls F only when i is below n.
    bool evalBool(Ctx& c) override {
        return isAnd ? (a->evalBool(c) && b->evalBool(c)) : (a->evalBool(c) || b->evalBool(c));
    }
    Value eval(Ctx& c) override { return Value(evalBool(c)); }
};

struct VarBin final : Expr {
    Op op;
    Expr* a;
    Expr* b;
    VarBin(Op o, Expr* x, Expr* y) : op(o), a(x), b(y) {}
    Value eval(Ctx& c) override {
        Value x = a->eval(c);
        // Whether And and Or are logical or go to binaryOp is known only once the left value is
        // there. A Bool on the left short-circuits: false and X gives false without evaluating X.
        // With an integer on the left, both sides are evaluated and binaryOp decides.
        if ((op == Op::And || op == Op::Or) && deref(x).k == Value::Kind::Bool) {
            bool l = deref(x).b;
            if (op == Op::And && !l)
                return Value(false);
            if (op == Op::Or && l)
                return Value(true);
            return Value(b->eval(c).toBool());
        }
        return binaryOp(op, deref(x), b->eval(c));
    }
};

} // namespace script::nodes
