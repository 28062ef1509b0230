/*
 * Turns Pascal-like script text into a tree of nodes that run themselves, and starts that tree.
 * Lexer cuts the text into tokens; Compiler reads them in one pass, resolves names through nested
 * scopes and picks nodes to suit the static types of their operands. At run time a statement's
 * exec returns a Flow that tells the enclosing loop or routine whether to go on, while expressions
 * read and write Value slots in the frame that Ctx points to. A routine's frame layout has to be
 * finished before its first call runs, as calls size their slots from it.
 */
#include "platform/script/Nodes.h"

#include <cmath>

namespace script {

using namespace nodes;

Node::~Node() = default;

// The default way to assign: ref gives the address of the node's storage, and the value is
// converted to the node's static type before it is written, so a variable declared Integer keeps
// holding an Integer. Nodes whose target is not a plain slot, such as Member, override this.
void Expr::store(Ctx& c, Value v) {
    Value* r = ref(c);
    if (!r)
        throw RuntimeError(QStringLiteral("No se puede asignar a esta expresión"));
    *r = coerce(std::move(v), *type);
}

// The table is indexed by the enum's number, so its entries must stand in the order in which T
// declares its values; a value added in the middle would shift the rest. The instances are shared
// by all callers and have to stay unchanged.
TypeP basicType(T t) {
    static const TypeP types[] = {
        std::make_shared<Type>(Type{T::Variant, {}, 0, -1, true, {}}),
        std::make_shared<Type>(Type{T::Int, {}, 0, -1, true, {}}),
        std::make_shared<Type>(Type{T::Real, {}, 0, -1, true, {}}),
        std::make_shared<Type>(Type{T::Str, {}, 0, -1, true, {}}),
        std::make_shared<Type>(Type{T::Bool, {}, 0, -1, true, {}}),
        std::make_shared<Type>(Type{T::Date, {}, 0, -1, true, {}}),
        std::make_shared<Type>(Type{T::Array, {}, 0, -1, true, {}}),
        std::make_shared<Type>(Type{T::Object, {}, 0, -1, true, {}}),
        std::make_shared<Type>(Type{T::Void, {}, 0, -1, true, {}}),
    };
    return types[int(t)];
}

// Builds what a variable holds before its first assignment. A fixed array is filled recursively:
// array[1..3] of Integer gets low 1 and three items of 0, and an array of arrays gets a separate
// inner object per element. A range with high below low gives no items. Variants and objects start
// as the empty Value.
Value defaultValue(const Type& type) {
    switch (type.t) {
    case T::Int:
        return Value(qint64(0));
    case T::Real:
        return Value(0.0);
    case T::Str:
        return Value(QString());
    case T::Bool:
        return Value(false);
    case T::Date:
        return Value::date(0);
    case T::Array: {
        auto a = std::make_shared<ArrayObject>();
        if (!type.dynamic) {
            a->low = type.low;
            for (qint64 k = type.low; k <= type.high; ++k)
                a->items.push_back(defaultValue(*type.elem));
        }
        return Value(std::shared_ptr<Object>(a));
    }
    default:
        return Value();
    }
}

// Converts a value to a declared type for general assignments, casts and native calls. A reference
// is followed first, so what comes back is a plain value and not an alias of some variable.
// Integers, reals, texts and Booleans that already have the right kind come back unchanged.
Value coerce(Value v, const Type& type) {
    if (v.k == Value::Kind::Ref)
        v = *v.p;
    switch (type.t) {
    case T::Int:
        return v.k == Value::Kind::Int ? v : Value(v.toInt());
    case T::Real:
        return v.k == Value::Kind::Real ? v : Value(v.toReal());
    case T::Str:
        return v.k == Value::Kind::Str ? v : Value(v.toString());
    case T::Bool:
        return v.k == Value::Kind::Bool ? v : Value(v.toBool());
    case T::Date:
        return Value::date(v.toDate());
    case T::Object:
        v.toObject();
        return v;
    case T::Array: {
        auto* a = dynamic_cast<ArrayObject*>(v.toObject());
        if (!a) {
            if (v.isEmpty())
                return defaultValue(type);
            throw RuntimeError(QStringLiteral("Se esperaba un arreglo"));
        }
        // Fixed arrays behave as values: with arrays of numbers, after b := a a write to b[1]
        // leaves a[1] alone, because b received its own copy. Dynamic arrays behave as handles, so
        // both names go on sharing one object.
        if (!type.dynamic) {
            auto copy = std::make_shared<ArrayObject>(*a);
            return Value(std::shared_ptr<Object>(copy));
        }
        return v;
    }
    default:
        return v;
    }
}

// Slots arrive cleared (empty, no text, no object) and the starting values of non-array slots
// are scalars, so only the kind and the number are written.
void initArraySlots(const Routine& r, Value* slots) {
    // Done anew per call, since arrays are objects: taking them from the shared starting values of
    // the routine would let two calls write into the same array.
    for (int k : r.arraySlots)
        slots[k] = defaultValue(*r.slotTypes[size_t(k)]);
}

// Makes room for a frame of n slots in the chunk after the current one. A new chunk holds 4096
// slots, or n when the frame is larger, so a frame never spans two chunks. Earlier chunks stay
// where they are, which keeps the slot pointers of running frames valid while the stack grows.
Value* ValueStack::pushChunk(int n) {
    if (m_chunks.empty()) {
        const int size = qMax(4096, n);
        m_chunks.push_back({std::make_unique<Value[]>(size), size});
        m_chunk = 0;
    } else {
        ++m_chunk;
        if (m_chunk == m_chunks.size()) {
            const int size = qMax(4096, n);
            m_chunks.push_back({std::make_unique<Value[]>(size), size});
        } else if (m_chunks[m_chunk].size < n) {
            // A chunk kept from an earlier, deeper call can be too small for this frame. Replacing
            // it destroys its old slots, which relies on stack order: a chunk above the current
            // one holds no frame in use.
            m_chunks[m_chunk] = {std::make_unique<Value[]>(n), n};
        }
    }
    m_top = 0;
    m_data = m_chunks[m_chunk].data.get();
    m_size = m_chunks[m_chunk].size;
    Value* p = m_data;
    m_top = n;
    return p;
}

namespace nodes {

void divisionByZero() {
    throw RuntimeError(QStringLiteral("División por cero"));
}

// The static type follows from the kind of value, and that type is what lets comparison and
// arithmetic pick their typed nodes. An empty value or an object matches no case and leaves the
// type as Expr set it.
Const::Const(Value value) : v(std::move(value)) {
    switch (v.k) {
    case Value::Kind::Int:
        type = basicType(T::Int);
        break;
    case Value::Kind::Real:
        type = basicType(T::Real);
        break;
    case Value::Kind::Str:
        type = basicType(T::Str);
        break;
    case Value::Kind::Bool:
        type = basicType(T::Bool);
        break;
    case Value::Kind::Date:
        type = basicType(T::Date);
        break;
    default:
        break;
    }
}

} // namespace nodes

namespace {

// A script call recurses through the interpreter's own C++ functions, so endless recursion in a
// script would exhaust the thread's stack. Active counts the nesting and refuses level 801 with an
// error that the script can catch.
constexpr int kMaxDepth = 800;

// ---------------------------------------------------------------------------------------------
// Nodes that only the compiler needs.

struct Neg final : Expr {
    Expr* a;
    explicit Neg(Expr* x) : a(x) { type = x->t() == T::Int || x->t() == T::Real ? x->type : basicType(T::Variant); }
    qint64 evalInt(Ctx& c) override { return -a->evalInt(c); }
    double evalReal(Ctx& c) override { return -a->evalReal(c); }
    Value eval(Ctx& c) override {
        if (t() == T::Int)
            return Value(-a->evalInt(c));
        Value v = a->eval(c);
        // Subtracting from zero sends the operand through binaryOp, so a minus sign on a variant
        // obeys the same conversions and errors as a written subtraction.
        return binaryOp(Op::Sub, Value(qint64(0)), deref(v));
    }
};

// Bitwise for whole numbers, logical for the rest: not 5 gives -6, not True gives False. With an
// Integer operand eval knows this from the static type; otherwise it looks at the kind of the
// value that arrives, so a variant holding 5 also gives -6.
struct Not final : Expr {
    Expr* a;
    explicit Not(Expr* x) : a(x) { type = x->t() == T::Int ? x->type : basicType(T::Bool); }
    bool evalBool(Ctx& c) override { return !a->evalBool(c); }
    qint64 evalInt(Ctx& c) override { return t() == T::Int ? ~a->evalInt(c) : eval(c).toInt(); }
    Value eval(Ctx& c) override {
        if (t() == T::Int)
            return Value(~a->evalInt(c));
        Value v = a->eval(c);
        Value& d = deref(v);
        if (d.k == Value::Kind::Int)
            return Value(~d.i);
        return Value(!d.toBool());
    }
};

// A set literal in brackets, built as an ordinary array object with its ranges spelled out: [1..3,
// 7] becomes the items 1, 2, 3, 7. A range whose low end exceeds its high end adds nothing.
struct SetCtor final : Expr {
    std::vector<std::pair<Expr*, Expr*>> items; // (low, high or nullptr)
    SetCtor() { type = basicType(T::Array); }
    Value eval(Ctx& c) override {
        auto a = std::make_shared<ArrayObject>();
        for (auto& [lo, hi] : items) {
            if (!hi) {
                a->items.push_back(lo->eval(c));
                continue;
            }
            Value l = lo->eval(c), h = hi->eval(c);
            if (l.k == Value::Kind::Str) {
                // A range of texts runs over the codes of the first characters, so 'a'..'c' adds
                // three one-letter strings. An empty bound counts as code 0.
                for (int ch = l.s.isEmpty() ? 0 : l.s[0].unicode(); ch <= (h.s.isEmpty() ? 0 : h.s[0].unicode()); ++ch)
                    a->items.push_back(Value(QString(QChar(ch))));
            } else {
                for (qint64 k = l.toInt(); k <= h.toInt(); ++k)
                    a->items.push_back(Value(k));
            }
        }
        return Value(std::shared_ptr<Object>(a));
    }
};

// Membership test. A literal on the right is walked item by item up to the first match, so x in
// [1..1000000] costs two comparisons and no array. Another kind of right side has to give an array
// object at run time, which is searched from its start.
struct In final : Expr {
    Expr* a;
    SetCtor* set = nullptr; // a literal set: ranges are tested without building it
    Expr* other = nullptr;
    In(Expr* x) : a(x) { type = basicType(T::Bool); }
    bool evalBool(Ctx& c) override {
        Value v = a->eval(c);
        if (set) {
            for (auto& [lo, hi] : set->items) {
                if (!hi) {
                    if (equalValues(v, lo->eval(c)))
                        return true;
                } else if (compareValues(v, lo->eval(c)) >= 0 && compareValues(v, hi->eval(c)) <= 0) {
                    return true;
                }
            }
            return false;
        }
        Value s = other->eval(c);
        auto* arr = dynamic_cast<ArrayObject*>(s.toObject());
        if (!arr)
            throw RuntimeError(QStringLiteral("Se esperaba un conjunto"));
        for (const Value& item : arr->items)
            if (equalValues(v, item))
                return true;
        return false;
    }
    Value eval(Ctx& c) override { return Value(evalBool(c)); }
};

// A type name used like a function with one argument, as in Integer(x). It goes through the same
// coerce as a general assignment, so both follow the same rules and raise the same errors.
struct Cast final : Expr {
    Expr* a;
    Cast(Expr* x, TypeP to) : a(x) { type = std::move(to); }
    Value eval(Ctx& c) override { return coerce(a->eval(c), *type); }
};

// Calls of the script's own routines.
struct CallScript final : Expr {
    // The routine may still be a forward declaration when this node is made, so the constructor
    // relies on its header alone; the body and the number of slots are read when the call runs.
    Routine* r;
    std::vector<Expr*> args;
    CallScript(Routine* routine, std::vector<Expr*> a) : r(routine), args(std::move(a)) {
        type = r->result;
        prepare();
    }

    // One call in progress. The constructor takes the slots and gives them their starting values;
    // the destructor returns them, lowers the depth and puts the caller's frame back, also when
    // the body ends with an exception. The constructor leaves c.frame alone, since the arguments
    // still have to be evaluated in the caller's frame.
    struct Active {
        Ctx& c;
        Frame f;
        Frame* saved;
        ValueStack::Mark mark;
        // The frame's size as it stands at the call. A recursive call is compiled before its
        // routine's body is complete, and a with statement further down can still add slots, so
        // the size must not be fixed when the node is made.
        int n;
        Active(Ctx& ctx, const Routine* r)
            : c(ctx), saved(ctx.frame), mark(ctx.stack.mark()), n(int(r->slotTypes.size())) {
            f.slots = c.stack.push(n);
            f.routine = r;
            initFrame(*r, f.slots);
            if (Q_UNLIKELY(++c.depth > kMaxDepth))
                tooDeep();
        }
        // The call refused, its frame given back: too many nested calls.
        [[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void tooDeep() {
            // No destructor runs for an object whose constructor throws, so the depth and the
            // slots taken so far are handed back by hand. c.frame has not been changed yet and
            // needs no restoring.
            --c.depth;
            c.stack.release(mark, f.slots, n);
            throw RuntimeError(QStringLiteral("Desbordamiento de pila: demasiadas llamadas anidadas"));
        }
        ~Active() {
            c.frame = saved;
            --c.depth;
            c.stack.release(mark, f.slots, n);
        }
    };

    // How each argument is passed: by reference, or by value into a slot of a known type.
    enum class Pass : unsigned char { Ref, Int, Real, Str, Bool, Other };
    // Each argument with its slot and how it is passed, read together on every call.
    struct Argument {
        Expr* e;
        int slot;
        Pass pass;
    };
    std::vector<Argument> arguments;

    // Decides once, while compiling, how each argument travels, so run needs a single switch per
    // argument. For function F(var a: Integer; b: Real) the slots are 0 for Result, 1 for a as Ref
    // and 2 for b as Real. Types without a path of their own, such as dates, arrays and variants,
    // take Other and go through coerce.
    void prepare() {
        for (size_t k = 0; k < args.size(); ++k) {
            const Param& p = r->params[k];
            // Result takes slot 0 of a function, the parameters follow in order (known before
            // the body of a forward declaration is compiled)
            Argument a{args[k], int(k) + (r->isFunction ? 1 : 0), Pass::Other};
            if (p.mode == Param::Mode::Var)
                a.pass = Pass::Ref;
            else
                switch (p.type->t) {
                case T::Int:
                    a.pass = Pass::Int;
                    break;
                case T::Real:
                    a.pass = Pass::Real;
                    break;
                case T::Str:
                    a.pass = Pass::Str;
                    break;
                case T::Bool:
                    a.pass = Pass::Bool;
                    break;
                default:
                    break;
                }
            arguments.push_back(a);
        }
    }

    // Arguments are evaluated from left to right while c.frame is still the caller's; the switch
    // to the new frame comes after the last one. Switching earlier would make the argument
    // expressions read the callee's half-filled slots.
    void run(Active& a) {
        Ctx& c = a.c;
        const size_t n = arguments.size();
        for (size_t k = 0; k < n; ++k) {
            const Argument& arg = arguments[k];
            Value& slot = a.f.slots[arg.slot];
            switch (arg.pass) {
            case Pass::Ref: {
                Value* target = arg.e->ref(c);
                if (!target)
                    throw RuntimeError(QStringLiteral("Se esperaba una variable"));
                slot.k = Value::Kind::Ref;
                slot.p = target;
                break;
            }
            case Pass::Int:
                // The slot's kind is not written here, nor in the three cases below: the starting
                // values that finishFrame derives from the declared types have already set it, so
                // the payload is enough.
                slot.i = arg.e->evalInt(c);
                break;
            case Pass::Real:
                slot.d = arg.e->evalReal(c);
                break;
            case Pass::Str:
                slot.s = arg.e->evalStr(c);
                break;
            case Pass::Bool:
                slot.b = arg.e->evalBool(c);
                break;
            case Pass::Other:
                slot = coerce(arg.e->eval(c), *r->params[k].type);
                break;
            }
        }
        // Finds the frame whose variables the body sees as those of its enclosing routine. For a
        // routine at level 2, a call from its parent stops at once at level 1, and a recursive
        // call from level 2 climbs one step to the same parent frame. Routines at level 1 have the
        // globals around them.
        Frame* outer = c.globals;
        if (r->level > 1) {
            outer = c.frame;
            while (outer->routine->level >= r->level)
                outer = outer->outer;
        }
        a.f.outer = outer;
        a.f.line = c.frame->line;
        c.frame = &a.f;
        // The Flow that comes back is dropped, so Exit ends this routine and does not travel into
        // the caller's statements.
        r->body->exec(c);
    }
    Value eval(Ctx& c) override {
        Active a(c, r);
        run(a);
        // Result is moved out of slot 0 before the destructor of Active gives the slots back. The
        // typed variants below read slot 0 under the same rule.
        return r->isFunction ? std::move(a.f.slots[0]) : Value();
    }
    qint64 evalInt(Ctx& c) override {
        Active a(c, r);
        run(a);
        Value& v = a.f.slots[0];
        return v.k == Value::Kind::Int ? v.i : v.toInt();
    }
    double evalReal(Ctx& c) override {
        Active a(c, r);
        run(a);
        return a.f.slots[0].toReal();
    }
    QString evalStr(Ctx& c) override {
        Active a(c, r);
        run(a);
        Value& v = a.f.slots[0];
        return v.k == Value::Kind::Str ? std::move(v.s) : v.toString();
    }
};

// Calls of functions the host registered.
struct CallNative final : Expr {
    Routine* r;
    std::vector<Expr*> args;
    CallNative(Routine* routine, std::vector<Expr*> a) : r(routine), args(std::move(a)) {
        type = r->isFunction ? r->result : basicType(T::Void);
    }
    // Host functions receive their arguments by value in a list. A var argument is therefore
    // copied in, and what the function leaves in the list is converted to the parameter's type and
    // copied back afterwards. If the function throws, the copying back is skipped and the caller's
    // variables keep their old values.
    Value eval(Ctx& c) override {
        Args values;
        values.reserve(args.size());
        std::vector<Value*> refs(args.size(), nullptr);
        for (size_t k = 0; k < args.size(); ++k) {
            const Param& p = r->params[k];
            if (p.mode == Param::Mode::Var) {
                refs[k] = args[k]->ref(c);
                values.push_back(*refs[k]);
            } else {
                values.push_back(coerce(args[k]->eval(c), *p.type));
            }
        }
        Value result = r->native(r->upperName, values);
        for (size_t k = 0; k < args.size(); ++k)
            if (refs[k])
                *refs[k] = coerce(values[k], *r->params[k].type);
        if (!r->isFunction)
            return Value();
        return coerce(std::move(result), *r->result);
    }
};

// Bit k of varMask marks argument k as passed by reference: a mask of 2 means that the second
// argument arrives as the address of the script's variable, so the built-in can change it. Other
// arguments arrive as plain values with references followed. Up to six fit in the local array; a
// longer list uses the heap.
struct CallBuiltin final : Expr {
    const BuiltinInfo* b;
    std::vector<Expr*> args;
    CallBuiltin(const BuiltinInfo* info, std::vector<Expr*> a) : b(info), args(std::move(a)) {
        type = basicType(b->result);
    }
    Value eval(Ctx& c) override {
        Value local[6];
        std::vector<Value> many;
        Value* v = local;
        if (args.size() > 6) {
            many.resize(args.size());
            v = many.data();
        }
        for (size_t k = 0; k < args.size(); ++k) {
            if (b->varMask & (1u << k)) {
                v[k].k = Value::Kind::Ref;
                v[k].p = args[k]->ref(c);
            } else {
                v[k] = args[k]->eval(c);
                if (v[k].k == Value::Kind::Ref)
                    v[k] = *v[k].p;
            }
        }
        return b->fn(c, v, int(args.size()));
    }
};

[[noreturn]] void noMember(Object* o, const QString& name) {
    throw RuntimeError(QStringLiteral("El objeto %1 no tiene el miembro '%2'").arg(o->className(), name));
}

Object* objectOf(const Value& v) {
    Object* o = v.toObject();
    if (!o)
        throw RuntimeError(QStringLiteral("Objeto no asignado (nil)"));
    return o;
}

// A member reached with a dot, looked up by name on the object when the expression runs. After an
// ordinary dot a misspelt name therefore raises its error at run time, not while compiling.
struct Member final : Expr {
    Expr* obj;
    QString name; // upper-cased
    std::vector<Expr*> args;
    bool call = false;    // written with parentheses
    bool indexed = false; // written with brackets
    Member(Expr* o, QString n) : obj(o), name(std::move(n)) {}
    Args evalArgs(Ctx& c) {
        Args a;
        for (Expr* e : args) {
            a.push_back(e->eval(c));
            if (a.back().k == Value::Kind::Ref)
                a.back() = *a.back().p;
        }
        return a;
    }
    Value eval(Ctx& c) override {
        // The holder has to stay alive to the end of the function: when the expression returned a
        // new object, the holder may be its sole owner, while o is a bare pointer.
        Value holder = obj->eval(c);
        Object* o = objectOf(deref(holder));
        Args a = evalArgs(c);
        Value out;
        if (indexed) {
            if (!o->getProperty(name, a, out))
                noMember(o, name);
            return out;
        }
        // Without parentheses the name is tried as a property first and then as a method without
        // arguments, so both List.Count and List.Clear can be written this way. Parentheses rule
        // out the property.
        if (!call && o->getProperty(name, a, out))
            return out;
        if (!o->callMethod(name, a, out))
            noMember(o, name);
        return out;
    }
    bool assignable() const override { return !call; }
    void store(Ctx& c, Value v) override {
        Value holder = obj->eval(c);
        Object* o = objectOf(deref(holder));
        if (!o->setProperty(name, evalArgs(c), deref(v)))
            noMember(o, name);
    }
};

// `with` on an object whose class is unknown when compiling: members are looked up when the
// statement runs, falling back to the name's ordinary meaning.
struct WithMember final : Expr {
    // The hidden variable that With::exec fills with the object. It is filled in time because
    // these nodes arise inside that same statement.
    Var* with;
    Member* member;
    Expr* fallback;
    WithMember(Var* w, Member* m, Expr* f) : with(w), member(m), fallback(f) {
        if (fallback)
            type = fallback->type;
    }
    // Chooses anew on each access, by asking the object held at that moment. When the name has no
    // ordinary meaning either, the error for an undeclared identifier, which otherwise comes while
    // compiling, is raised here.
    Expr* pick(Ctx& c) {
        Value& w = with->addr(c);
        if (w.k == Value::Kind::Obj && w.o->hasMember(member->name))
            return member;
        if (!fallback)
            throw RuntimeError(QStringLiteral("Identificador no declarado: '%1'").arg(member->name));
        return fallback;
    }
    Value eval(Ctx& c) override { return pick(c)->eval(c); }
    Value* ref(Ctx& c) override { return pick(c)->ref(c); }
    bool assignable() const override { return true; }
    void store(Ctx& c, Value v) override { pick(c)->store(c, std::move(v)); }
};

struct Construct final : Expr {
    ObjectFactory factory;
    std::vector<Expr*> args;
    Value eval(Ctx& c) override {
        Args a;
        // Converting to Variant changes no kind; its effect is to follow references, so the
        // factory gets values and not addresses. The factory is called each time the expression
        // runs, so a Create in a loop asks for a new object per round.
        for (Expr* e : args)
            a.push_back(coerce(e->eval(c), *basicType(T::Variant)));
        return Value(factory(a));
    }
};

// base[index] for strings, arrays and objects with a default property. The static type is the
// array's element type where that is known; a character of a string is itself a string, as the
// language has no separate kind for it.
struct Index final : Expr {
    Expr* base;
    Expr* index;
    Index(Expr* b, Expr* i) : base(b), index(i) {
        if (b->t() == T::Str)
            type = basicType(T::Str);
        else if (b->t() == T::Array && b->type->elem)
            type = b->type->elem;
    }
    // Maps the script's index to a position in items: with low 1, index 3 is position 2. An index
    // outside the array raises an error that names the index as the script wrote it.
    static Value* element(ArrayObject* a, qint64 i) {
        qint64 k = i - a->low;
        if (k < 0 || k >= qint64(a->items.size()))
            throw RuntimeError(QStringLiteral("Índice fuera de rango: %1").arg(i));
        return &a->items[size_t(k)];
    }
    Value eval(Ctx& c) override {
        Value holder;
        // ref gives the array or string where it is stored, so reading one element does not copy
        // the whole. A base without storage, such as the result of a call, is evaluated into the
        // holder instead.
        Value* bv = base->ref(c);
        if (!bv) {
            holder = base->eval(c);
            bv = &holder;
        }
        Value& b = deref(*bv);
        if (b.k == Value::Kind::Str) {
            qint64 i = index->evalInt(c);
            if (i < 1 || i > b.s.size())
                throw RuntimeError(QStringLiteral("Índice fuera de rango: %1").arg(i));
            return Value(QString(b.s.at(i - 1)));
        }
        Object* o = objectOf(b);
        if (auto* a = dynamic_cast<ArrayObject*>(o))
            return *element(a, index->evalInt(c));
        Value out;
        if (o->defaultProperty().isEmpty() || !o->getProperty(o->defaultProperty(), {index->eval(c)}, out))
            noMember(o, QStringLiteral("[]"));
        return out;
    }
    // An array element is read in place. A character of a string or a default property has no
    // Value of its own to point at, so ref returns null for it and the number comes from eval.
    qint64 evalInt(Ctx& c) override {
        if (Value* r = ref(c))
            return r->k == Value::Kind::Int ? r->i : r->toInt();
        return eval(c).toInt();
    }
    Value* ref(Ctx& c) override {
        Value* bv = base->ref(c);
        Value holder;
        if (!bv) {
            if (base->t() != T::Array)
                return nullptr;
            holder = base->eval(c);
            bv = &holder;
        }
        Value& b = deref(*bv);
        if (b.k != Value::Kind::Obj)
            return nullptr;
        auto* a = dynamic_cast<ArrayObject*>(b.o.get());
        return a ? element(a, index->evalInt(c)) : nullptr;
    }
    bool assignable() const override { return true; }
    void store(Ctx& c, Value v) override {
        Value* bv = base->ref(c);
        Value holder;
        if (!bv) {
            holder = base->eval(c);
            bv = &holder;
        }
        Value& b = deref(*bv);
        if (b.k == Value::Kind::Str) {
            qint64 i = index->evalInt(c);
            if (i < 1 || i > b.s.size())
                throw RuntimeError(QStringLiteral("Índice fuera de rango: %1").arg(i));
            QString ch = deref(v).toString();
            // One character is replaced and the length stays the same: of a longer text the first
            // character is used, and an empty text writes a character with code 0.
            b.s[i - 1] = ch.isEmpty() ? QChar(0) : ch[0];
            return;
        }
        Object* o = objectOf(b);
        if (auto* a = dynamic_cast<ArrayObject*>(o)) {
            Value* e = element(a, index->evalInt(c));
            *e = coerce(std::move(v), *type);
            return;
        }
        if (o->defaultProperty().isEmpty() || !o->setProperty(o->defaultProperty(), {index->eval(c)}, deref(v)))
            noMember(o, QStringLiteral("[]"));
    }
};

// ---------------------------------------------------------------------------------------------
// Statements.

struct Block final : Stmt {
    std::vector<Stmt*> list;
    Flow exec(Ctx& c) override {
        for (Stmt* s : list) {
            Flow f = runStmt(c, s);
            if (f != Flow::Next)
                return f;
        }
        return Flow::Next;
    }
};

// Compiler::statement gives a line to statements other than begin..end blocks. Such a block is run
// directly here, and runStmt is left to the statements inside it.
inline Flow runAny(Ctx& c, Stmt* s) {
    return s->line ? runStmt(c, s) : s->exec(c);
}

struct ExprStmt final : Stmt {
    Expr* e;
    Flow exec(Ctx& c) override {
        e->eval(c);
        return Flow::Next;
    }
};

// The general assignment. The right side is evaluated before store works out the target, so in
// a[F()] := G() the call of G comes before that of F.
struct Assign final : Stmt {
    Expr* target;
    Expr* value;
    Flow exec(Ctx& c) override {
        target->store(c, value->eval(c));
        return Flow::Next;
    }
};

// Assignment to a variable of a known type, written into its slot without a temporary Value. The
// kind is set along with the payload because a var parameter may refer to a variable that holds
// another kind at that moment. K has to match the target's static type, which Compiler::assignment
// sees to.
template <T K> struct AssignVar final : Stmt {
    Var* target;
    Expr* value;
    Flow exec(Ctx& c) override {
        if constexpr (K == T::Int) {
            qint64 v = value->evalInt(c);
            Value& t = target->addr(c);
            t.k = Value::Kind::Int;
            t.i = v;
        } else if constexpr (K == T::Real) {
            double v = value->evalReal(c);
            Value& t = target->addr(c);
            t.k = Value::Kind::Real;
            t.d = v;
        } else if constexpr (K == T::Bool) {
            bool v = value->evalBool(c);
            Value& t = target->addr(c);
            t.k = Value::Kind::Bool;
            t.b = v;
        } else {
            QString v = value->evalStr(c);
            Value& t = target->addr(c);
            t.k = Value::Kind::Str;
            t.s = std::move(v);
        }
        return Flow::Next;
    }
};

// s := s + a + b on a string variable appends in place.
struct Append final : Stmt {
    Var* target;
    std::vector<Expr*> parts;
    Flow exec(Ctx& c) override {
        for (Expr* p : parts) {
            QString piece = p->evalStr(c);
            Value& t = target->addr(c);
            if (t.k != Value::Kind::Str)
                t = Value(t.toString());
            t.s.append(piece);
        }
        return Flow::Next;
    }
};

struct If final : Stmt {
    Expr* cond;
    // Null stands for an empty statement, as in if a then else b. The other statements with a body
    // or branch treat null in the same way.
    Stmt* then = nullptr;
    Stmt* otherwise = nullptr;
    Flow exec(Ctx& c) override {
        if (cond->evalBool(c))
            return then ? runAny(c, then) : Flow::Next;
        return otherwise ? runAny(c, otherwise) : Flow::Next;
    }
};

// Continue needs no case of its own: it has already ended the body's list, and going round to the
// condition is what it asks for. Break ends here and Exit is passed up.
struct While final : Stmt {
    Expr* cond;
    Stmt* body = nullptr;
    Flow exec(Ctx& c) override {
        while (cond->evalBool(c)) {
            Flow f = body ? runAny(c, body) : Flow::Next;
            if (f == Flow::Break)
                break;
            if (f == Flow::Exit)
                return f;
            // With an empty body no statement runs during a round, so the loop reports the step
            // itself.
            if (!body)
                c.step(line);
        }
        return Flow::Next;
    }
};

// The condition is read after the body, so the body runs at least once, and Continue falls through
// to the condition. Unlike while, the loop ends when the condition turns True.
struct Repeat final : Stmt {
    Block* body;
    Expr* cond;
    Flow exec(Ctx& c) override {
        do {
            Flow f = body->exec(c);
            if (f == Flow::Break)
                break;
            if (f == Flow::Exit)
                return f;
        } while (!cond->evalBool(c));
        return Flow::Next;
    }
};

struct For final : Stmt {
    Expr* var;
    Var* fast = nullptr; // an Integer variable
    Expr* from;
    Expr* to;
    bool down = false;
    Stmt* body = nullptr;
    Flow exec(Ctx& c) override {
        // Both bounds are read once, and the count is kept in k, apart from the script's variable.
        // Assigning to the variable in the body therefore does not change the number of rounds.
        // After for i := 1 to 3 the variable holds 3; with 1 to 0 it is not touched.
        qint64 a = from->evalInt(c), b = to->evalInt(c);
        for (qint64 k = a; down ? k >= b : k <= b; down ? --k : ++k) {
            if (fast) {
                Value& v = fast->addr(c);
                v.k = Value::Kind::Int;
                v.i = k;
            } else {
                var->store(c, Value(k));
            }
            Flow f = body ? runAny(c, body) : Flow::Next;
            if (f == Flow::Break)
                break;
            if (f == Flow::Exit)
                return f;
        }
        return Flow::Next;
    }
};

// Labels are expressions evaluated at run time, in source order up to the first match. A value
// that fits two branches runs the earlier one: with 1..9 written before 5, the value 5 takes the
// range. Without a match and without else the statement does nothing.
struct Case final : Stmt {
    Expr* selector;
    struct Branch {
        std::vector<std::pair<Expr*, Expr*>> labels;
        Stmt* body;
    };
    std::vector<Branch> branches;
    Stmt* otherwise = nullptr;
    Flow exec(Ctx& c) override {
        Value v = selector->eval(c);
        for (Branch& b : branches)
            for (auto& [lo, hi] : b.labels) {
                bool hit = hi ? compareValues(v, lo->eval(c)) >= 0 && compareValues(v, hi->eval(c)) <= 0
                              : equalValues(v, lo->eval(c));
                if (hit)
                    return b.body ? runAny(c, b.body) : Flow::Next;
            }
        return otherwise ? runAny(c, otherwise) : Flow::Next;
    }
};

// The finally part runs after a normal end, after Break, Continue or Exit in the body and after
// any exception, even the Abort that TryExcept lets pass. On the exception path its own flow is
// dropped and the exception goes on.
struct TryFinally final : Stmt {
    Block* body;
    Block* fin;
    Flow exec(Ctx& c) override {
        Flow f;
        try {
            f = body->exec(c);
        } catch (...) {
            fin->exec(c);
            throw;
        }
        // A jump made in the finally part wins over one made in the body. Otherwise the body's
        // flow is kept, so an Exit in the body still leaves the routine once this part has run.
        Flow g = fin->exec(c);
        return g != Flow::Next ? g : f;
    }
};

struct TryExcept final : Stmt {
    Block* body;
    struct Handler {
        Var* var; // may be null
        Stmt* body;
    };
    std::vector<Handler> handlers; // `on E: X do`; the first one handles any error
    Block* plain = nullptr;        // except without `on`, or the else part
    Flow exec(Ctx& c) override {
        try {
            return body->exec(c);
        } catch (const Abort&) {
            // Abort is not offered to the script's handlers, so an except block cannot swallow it;
            // finally parts still run on its way out.
            throw;
        } catch (...) {
            // By now the unwinding has destroyed the calls made inside the body and put c.frame
            // back to this routine's frame, so the handler's variable and statements find their
            // own slots.
            std::exception_ptr e = std::current_exception();
            struct Handling {
                Ctx& c;
                ~Handling() { c.handling.pop_back(); }
            } handling{c};
            // The error goes on a stack, where a bare raise finds the innermost one. The
            // destructor of Handling takes it off again, which also covers a handler that throws.
            c.handling.push_back(e);
            if (!handlers.empty()) {
                Handler& h = handlers.front();
                // The script's variable receives a new exception object with the text of the
                // error. Its class is given as Exception whatever was raised.
                if (h.var)
                    h.var->addr(c) = Value(makeException(QStringLiteral("Exception"), exceptionText(e)));
                return h.body ? runAny(c, h.body) : Flow::Next;
            }
            return plain ? plain->exec(c) : Flow::Next;
        }
    }
};

struct Raise final : Stmt {
    Expr* e = nullptr;
    Flow exec(Ctx& c) override {
        if (!e) {
            if (c.handling.empty())
                throw RuntimeError(QStringLiteral("Excepción re-lanzada fuera de un bloque except"));
            // The same C++ exception continues, so its type and the data it carries are kept,
            // which a new raise built from its text would lose.
            std::rethrow_exception(c.handling.back());
        }
        // An object contributes its MESSAGE property, any other value its text. The exception
        // thrown is a RuntimeError in both cases, with the line of this statement.
        Value v = e->eval(c);
        Value& d = deref(v);
        if (d.k == Value::Kind::Obj) {
            Value msg;
            d.o->getProperty(QStringLiteral("MESSAGE"), {}, msg);
            throw RuntimeError(msg.toString(), line);
        }
        throw RuntimeError(d.toString(), line);
    }
};

// Exit, Break and Continue. Exit(value) stores the value in Result before it jumps, so the caller
// finds it there as after a plain assignment. The two pointers are set together or not at all.
struct Jump final : Stmt {
    Flow flow;
    Var* result = nullptr;
    Expr* value = nullptr;
    Flow exec(Ctx& c) override {
        if (value)
            result->store(c, value->eval(c));
        return flow;
    }
};

struct With final : Stmt {
    Var* hidden;
    Expr* obj;
    Stmt* body = nullptr;
    Flow exec(Ctx& c) override {
        // The expression is evaluated once per run of the statement; members used in the body read
        // the hidden variable instead of evaluating it again.
        hidden->addr(c) = obj->eval(c);
        // The result is dropped: the call is made for its nil check, so the error comes at the
        // with itself and not at the first member used, even when the body is empty.
        objectOf(deref(hidden->addr(c)));
        return body ? runAny(c, body) : Flow::Next;
    }
};

// ---------------------------------------------------------------------------------------------
// Lexer.

enum class Tok { Eof, Ident, Int, Real, Str, Sym };

// The kind tells which fields count: i for Int, d for Real, text for strings, with quotes and
// character codes already resolved. Names are compared through up, which makes the language blind
// to case, while text keeps the spelling for error messages.
struct Token {
    Tok k = Tok::Eof;
    QString text; // identifiers as written, symbols, string contents
    QString up;   // identifiers upper-cased
    qint64 i = 0;
    double d = 0;
    int line = 1;
    int col = 1;
};

// Reads a source into tokens, tracking the line and column of each.
class Lexer {
public:
    explicit Lexer(const QString& src) : src(src), n(int(src.size())) {}

    // The list ends with an Eof token, also for an empty source, so the parser has a current token
    // wherever the text breaks off.
    std::vector<Token> run() {
        std::vector<Token> out;
        while (true) {
            skipBlanks();
            Token t;
            t.line = line;
            t.col = pos - lineStart + 1;
            if (pos >= n) {
                out.push_back(t);
                return out;
            }
            const QChar c = src[pos];
            if (c.isLetter() || c == QLatin1Char('_'))
                identifier(t);
            else if (c == QLatin1Char('$') && ch(pos + 1).isLetterOrNumber())
                hexNumber(t);
            else if (c.isDigit())
                number(t);
            else if (c == QLatin1Char('\'') || c == QLatin1Char('#'))
                string(t);
            else
                symbol(t);
            out.push_back(t);
        }
    }

private:
    // The text is borrowed and has to outlive the Lexer. The tokens hold their own strings and do
    // not depend on it afterwards.
    const QString& src;
    const int n;
    // lineStart is the offset of the current line's first character, and columns count from 1:
    // with lineStart 10 and pos 14 the column is 5. Code that passes a newline has to update line
    // and lineStart together.
    int pos = 0, line = 1, lineStart = 0;

    [[noreturn]] void err(const QString& msg, int at) const { throw CompileError(msg, line, at - lineStart + 1); }
    // The zero character past the end lets callers look one or two characters ahead without a
    // length test.
    QChar ch(int p) const { return p < n ? src[p] : QChar(0); }

    // Blanks, line comments and the two kinds of block comment.
    void skipBlanks() {
        while (pos < n) {
            const QChar c = src[pos];
            if (c == QLatin1Char('\n')) {
                ++line;
                lineStart = ++pos;
            } else if (c.isSpace()) {
                ++pos;
            } else if (c == QLatin1Char('/') && ch(pos + 1) == QLatin1Char('/')) {
                while (pos < n && src[pos] != QLatin1Char('\n'))
                    ++pos;
            } else if (c == QLatin1Char('{') || (c == QLatin1Char('(') && ch(pos + 1) == QLatin1Char('*'))) {
                blockComment(c == QLatin1Char('{'));
            } else {
                break;
            }
        }
    }

    void blockComment(bool brace) {
        const int start = pos;
        // Kept because line and lineStart move on while the comment is read; an unterminated
        // comment is reported where it opens and not at the end of the text.
        const int startLine = line, startLineStart = lineStart;
        // Both opening characters are passed at once, so in (*) the star does not close the
        // comment it opened. Comments do not nest, and the closing mark of the other kind is plain
        // text.
        pos += brace ? 1 : 2;
        while (true) {
            if (pos >= n)
                throw CompileError(QStringLiteral("Comentario sin terminar"), startLine, start - startLineStart + 1);
            if (brace && src[pos] == QLatin1Char('}')) {
                ++pos;
                return;
            }
            if (!brace && src[pos] == QLatin1Char('*') && ch(pos + 1) == QLatin1Char(')')) {
                pos += 2;
                return;
            }
            if (src[pos] == QLatin1Char('\n')) {
                ++line;
                lineStart = pos + 1;
            }
            ++pos;
        }
    }

    void identifier(Token& t) {
        const int start = pos;
        while (pos < n && (src[pos].isLetterOrNumber() || src[pos] == QLatin1Char('_')))
            ++pos;
        t.k = Tok::Ident;
        t.text = src.mid(start, pos - start);
        t.up = t.text.toUpper();
    }

    // The digits of a hexadecimal number, from pos.
    void skipHexDigits() {
        while (pos < n && QStringLiteral("0123456789abcdefABCDEF").contains(src[pos]))
            ++pos;
    }

    void skipDigits() {
        while (pos < n && src[pos].isDigit())
            ++pos;
    }

    void hexNumber(Token& t) {
        const int start = pos++;
        skipHexDigits();
        bool ok;
        t.k = Tok::Int;
        // $FF gives 255. Without a hexadecimal digit after the sign, or with a value too large for
        // a signed 64-bit number, the conversion fails and the error points at the sign.
        t.i = src.mid(start + 1, pos - start - 1).toLongLong(&ok, 16);
        if (!ok)
            err(QStringLiteral("Número no válido"), start);
    }

    void number(Token& t) {
        const int start = pos;
        skipDigits();
        bool real = false;
        // A dot counts as a decimal point when a digit follows. That leaves 1..5 to be read as 1,
        // the range symbol and 5.
        if (ch(pos) == QLatin1Char('.') && ch(pos + 1).isDigit()) {
            real = true;
            ++pos;
            skipDigits();
        }
        // The letter e belongs to the number when digits follow it, with or without a sign.
        // Otherwise it starts the next token, so 3else is read as 3 and else.
        if ((ch(pos) == QLatin1Char('e') || ch(pos) == QLatin1Char('E')) &&
            (ch(pos + 1).isDigit() ||
             ((ch(pos + 1) == QLatin1Char('-') || ch(pos + 1) == QLatin1Char('+')) && ch(pos + 2).isDigit()))) {
            real = true;
            pos += 2;
            skipDigits();
        }
        const QString text = src.mid(start, pos - start);
        bool ok;
        if (real) {
            t.k = Tok::Real;
            t.d = text.toDouble(&ok);
        } else {
            t.k = Tok::Int;
            t.i = text.toLongLong(&ok);
            // A whole number too large for 64 bits is read again as Real, so 9223372036854775808
            // becomes a floating-point constant instead of an error.
            if (!ok) {
                t.k = Tok::Real;
                t.d = text.toDouble(&ok);
            }
        }
        if (!ok)
            err(QStringLiteral("Número no válido"), start);
    }

    // Quoted pieces and #character codes, run together into one string.
    void string(Token& t) {
        t.k = Tok::Str;
        // Pieces that touch form one token: 'a'#13'b' is a single string of three characters.
        while (pos < n && (src[pos] == QLatin1Char('\'') || src[pos] == QLatin1Char('#'))) {
            if (src[pos] == QLatin1Char('\''))
                quoted(t);
            else
                characterCode(t);
        }
    }

    void quoted(Token& t) {
        const int start = pos++;
        while (true) {
            if (pos >= n || src[pos] == QLatin1Char('\n'))
                err(QStringLiteral("Texto sin terminar"), start);
            if (src[pos] == QLatin1Char('\'')) {
                // A doubled quote stands for one quote inside the text, so 'it''s' yields it's; a
                // lone quote ends the piece.
                if (ch(pos + 1) == QLatin1Char('\'')) {
                    t.text += QLatin1Char('\'');
                    pos += 2;
                    continue;
                }
                ++pos;
                return;
            }
            t.text += src[pos++];
        }
    }

    void characterCode(Token& t) {
        const int start = pos++;
        bool ok = false;
        int code;
        if (ch(pos) == QLatin1Char('$')) {
            const int s = ++pos;
            skipHexDigits();
            code = src.mid(s, pos - s).toInt(&ok, 16);
        } else {
            const int s = pos;
            skipDigits();
            code = src.mid(s, pos - s).toInt(&ok, 10);
        }
        // A code has to fit one QChar, a 16-bit unit, so larger ones are refused. #65 and #$41
        // both give the letter A; a sign without digits fails the conversion.
        if (!ok || code > 0xFFFF)
            err(QStringLiteral("Carácter no válido"), start);
        t.text += QChar(code);
    }

    void symbol(Token& t) {
        static const char* two[] = {":=", "..", "<=", ">=", "<>"};
        const QChar c = src[pos];
        t.k = Tok::Sym;
        // Two-character symbols are tried first, or := would fall apart into a colon and an equals
        // sign.
        for (const char* s : two)
            if (c == QLatin1Char(s[0]) && ch(pos + 1) == QLatin1Char(s[1])) {
                t.text = QLatin1String(s);
                break;
            }
        if (t.text.isEmpty()) {
            if (!QStringLiteral("+-*/=<>()[],;:.^@").contains(c))
                err(QStringLiteral("Carácter no válido '%1'").arg(c), pos);
            t.text = c;
        }
        pos += int(t.text.size());
    }
};

std::vector<Token> tokenize(const QString& src) {
    return Lexer(src).run();
}

// ---------------------------------------------------------------------------------------------
// Compiler.

bool isKeyword(const QString& up) {
    // Reserved words cannot name anything in a script. Exit, Break, Continue, On, Out and Forward
    // are not among them: the parser recognises them by position, and a script may declare those
    // names itself.
    static const QStringList words = {
        QStringLiteral("AND"),       QStringLiteral("ARRAY"),    QStringLiteral("BEGIN"),  QStringLiteral("CASE"),
        QStringLiteral("CONST"),     QStringLiteral("DIV"),      QStringLiteral("DO"),     QStringLiteral("DOWNTO"),
        QStringLiteral("ELSE"),      QStringLiteral("END"),      QStringLiteral("EXCEPT"), QStringLiteral("FINALLY"),
        QStringLiteral("FOR"),       QStringLiteral("FUNCTION"), QStringLiteral("IF"),     QStringLiteral("IN"),
        QStringLiteral("MOD"),       QStringLiteral("NOT"),      QStringLiteral("OF"),     QStringLiteral("OR"),
        QStringLiteral("PROCEDURE"), QStringLiteral("PROGRAM"),  QStringLiteral("RAISE"),  QStringLiteral("REPEAT"),
        QStringLiteral("SHL"),       QStringLiteral("SHR"),      QStringLiteral("THEN"),   QStringLiteral("TO"),
        QStringLiteral("TRY"),       QStringLiteral("TYPE"),     QStringLiteral("UNTIL"),  QStringLiteral("USES"),
        QStringLiteral("VAR"),       QStringLiteral("WHILE"),    QStringLiteral("WITH"),   QStringLiteral("XOR"),
    };
    return words.contains(up);
}

// Many names share one kind: a Byte is a full 64-bit integer and does not wrap at 256, and a Char
// can hold a longer string. An unknown name gives null, which leaves the caller to look elsewhere.
TypeP namedType(const QString& up) {
    static const QHash<QString, T> names = {
        {QStringLiteral("INTEGER"), T::Int},     {QStringLiteral("BYTE"), T::Int},
        {QStringLiteral("WORD"), T::Int},        {QStringLiteral("SMALLINT"), T::Int},
        {QStringLiteral("SHORTINT"), T::Int},    {QStringLiteral("CARDINAL"), T::Int},
        {QStringLiteral("LONGINT"), T::Int},     {QStringLiteral("LONGWORD"), T::Int},
        {QStringLiteral("INT64"), T::Int},       {QStringLiteral("DOUBLE"), T::Real},
        {QStringLiteral("REAL"), T::Real},       {QStringLiteral("EXTENDED"), T::Real},
        {QStringLiteral("SINGLE"), T::Real},     {QStringLiteral("CURRENCY"), T::Real},
        {QStringLiteral("STRING"), T::Str},      {QStringLiteral("CHAR"), T::Str},
        {QStringLiteral("ANSISTRING"), T::Str},  {QStringLiteral("WIDESTRING"), T::Str},
        {QStringLiteral("ANSICHAR"), T::Str},    {QStringLiteral("WIDECHAR"), T::Str},
        {QStringLiteral("BOOLEAN"), T::Bool},    {QStringLiteral("TDATETIME"), T::Date},
        {QStringLiteral("TDATE"), T::Date},      {QStringLiteral("TTIME"), T::Date},
        {QStringLiteral("VARIANT"), T::Variant},
    };
    auto it = names.find(up);
    return it == names.end() ? nullptr : basicType(*it);
}

// A single pass without a separate syntax tree: the parsing functions return finished nodes, so a
// name has to be declared before its use, with forward for routines that call each other.
// Precedence lies in the call chain expression, simpleExpression, term, factor, from loosest to
// tightest. The first error throws CompileError and ends the compilation.
class Compiler {
public:
    Compiler(const Script::Program& program, std::vector<Token> tokens, std::vector<std::unique_ptr<Node>>& pool)
        : m_prog(program), m_toks(std::move(tokens)), m_pool(pool) {}

    // Symbols, routines and nodes hold bare pointers to the elements of these two lists. The
    // elements are heap objects behind unique_ptr, so their addresses survive both the growth of
    // the lists and the later move into the program.
    std::vector<std::unique_ptr<Scope>> scopes;
    std::vector<std::unique_ptr<Routine>> routines;

    void compileProgram(Routine& main, Scope*& globalScope) {
        main.level = 0;
        main.name = main.upperName = QStringLiteral("MAIN");
        scopes.push_back(std::make_unique<Scope>());
        Scope* s = scopes.back().get();
        s->routine = &main;
        main.scope = s;
        globalScope = s;
        m_scope = s;
        if (isWord("PROGRAM")) {
            next();
            expectIdent();
            expect(";");
        }
        // The names after uses are read and dropped; which units are available is settled by the
        // program object alone.
        if (isWord("USES")) {
            next();
            expectIdent();
            while (accept(","))
                expectIdent();
            expect(";");
        }
        // Initial values of variables become assignments at the head of the body, so they run
        // before its first statement.
        std::vector<Stmt*> prologue;
        declarations(prologue);
        auto* body = make<Block>();
        body->list = prologue;
        // A source with declarations alone is accepted, and its body then holds just the prologue.
        // Text after the final end is not read.
        if (isWord("BEGIN")) {
            next();
            statementList(body, {"END"});
            expectWord("END");
            if (!accept("."))
                accept(";");
        } else if (cur().k != Tok::Eof) {
            fail(QStringLiteral("Se esperaba 'begin'"));
        }
        checkForwards(s);
        main.body = body;
        main.defined = true;
        // Has to come after the body: with statements and exception handlers add slots while they
        // are parsed, and the starting values must cover them.
        finishFrame(main);
    }

    // The scope given is the one names are resolved from, so the expression sees that scope's
    // variables and routines. Parsing an expression adds no slots, hence the frame layout of the
    // scope's routine is left as it was.
    Expr* compileExpressionText(Scope* scope) {
        m_scope = scope;
        Expr* e = expression();
        if (cur().k != Tok::Eof)
            fail(QStringLiteral("Se esperaba el fin de la expresión"));
        return e;
    }

    // Reads a lone routine header without a body. m_scope stays null here, so no script names are
    // found, and types and default values have to be built from names known elsewhere.
    std::shared_ptr<Routine> declaration() {
        auto r = std::make_shared<Routine>();
        bool isFunction = isWord("FUNCTION");
        if (!isFunction && !isWord("PROCEDURE"))
            fail(QStringLiteral("Se esperaba 'function' o 'procedure'"));
        next();
        header(*r, isFunction);
        while (accept(";")) {
        }
        if (cur().k != Tok::Eof)
            fail(QStringLiteral("Se esperaba el fin de la declaración"));
        return r;
    }

private:
    const Script::Program& m_prog;
    std::vector<Token> m_toks;
    size_t m_pos = 0;
    std::vector<std::unique_ptr<Node>>& m_pool;
    Scope* m_scope = nullptr;
    struct WithEntry {
        Var* hidden;
        std::shared_ptr<Object> prototype; // known class: members checked while compiling
    };
    // The with statements open at the point being parsed, innermost last. An entry is pushed after
    // its object expression has been read, so that expression does not see its own members.
    std::vector<WithEntry> m_withs;

    // The pool owns the nodes, and the links between nodes are bare pointers, so the pool has to
    // live as long as the tree is used. A node that ends up unused simply stays in it.
    template <class N, class... A> N* make(A&&... a) {
        auto n = std::make_unique<N>(std::forward<A>(a)...);
        N* p = n.get();
        m_pool.push_back(std::move(n));
        return p;
    }

    const Token& cur() const { return m_toks[m_pos]; }
    const Token& peek(int k = 1) const { return m_toks[qMin(m_pos + k, m_toks.size() - 1)]; }
    // Stops on the last token, which is Eof, so cur is valid at all times and a source that breaks
    // off ends in an ordinary error message.
    void next() {
        if (m_pos + 1 < m_toks.size())
            ++m_pos;
    }
    [[noreturn]] void fail(const QString& msg) const { fail(msg, cur()); }
    [[noreturn]] void fail(const QString& msg, const Token& t) const { throw CompileError(msg, t.line, t.col); }
    bool is(const char* sym) const { return cur().k == Tok::Sym && cur().text == QLatin1String(sym); }
    bool isWord(const char* w) const { return cur().k == Tok::Ident && cur().up == QLatin1String(w); }
    bool accept(const char* sym) {
        if (!is(sym))
            return false;
        next();
        return true;
    }
    bool acceptWord(const char* w) {
        if (!isWord(w))
            return false;
        next();
        return true;
    }
    void expect(const char* sym) {
        if (!accept(sym))
            fail(QStringLiteral("Se esperaba '%1'").arg(QLatin1String(sym)));
    }
    void expectWord(const char* w) {
        if (!acceptWord(w))
            fail(QStringLiteral("Se esperaba '%1'").arg(QString::fromLatin1(w).toLower()));
    }
    Token expectIdent() {
        if (cur().k != Tok::Ident || isKeyword(cur().up))
            fail(QStringLiteral("Se esperaba un identificador"));
        Token t = cur();
        next();
        return t;
    }

    Routine* routine() const { return m_scope->routine; }

    // ----- declarations

    int addSlot(TypeP type) {
        // Slots are numbered in order of creation, so the order of these calls fixes the frame
        // layout.
        Routine* r = routine();
        r->slotTypes.push_back(std::move(type));
        return int(r->slotTypes.size()) - 1;
    }
    void declare(const Token& name, Symbol s) {
        // Looks at this scope alone, so a local name can hide an outer one.
        if (m_scope->names.contains(name.up))
            fail(QStringLiteral("Identificador repetido: '%1'").arg(name.text), name);
        m_scope->names.insert(name.up, std::move(s));
    }
    // Chooses how the variable is reached, from its level and that of the current scope. Globals
    // are addressed directly from any depth. For another outer variable, up is the number of
    // frames to climb: declared at level 1 and used at level 3 gives 2. The Ref forms are for var
    // parameters, whose slot holds an address.
    Var* varNode(const Symbol& s) {
        auto* v = make<Var>();
        v->type = s.type;
        v->slot = s.slot;
        int level = m_scope->level;
        if (s.level == level)
            v->acc = s.ref ? Acc::RefLocal : (level == 0 ? Acc::Global : Acc::Local);
        else if (s.level == 0)
            v->acc = Acc::Global;
        else {
            v->acc = s.ref ? Acc::RefOuter : Acc::Outer;
            v->up = level - s.level;
        }
        return v;
    }
    // A slot without an entry in the scope, so no name in the script can reach it or clash with
    // it.
    Var* hiddenVar(TypeP type) {
        Symbol s;
        s.level = m_scope->level;
        s.slot = addSlot(type);
        s.type = type;
        return varNode(s);
    }

    void declarations(std::vector<Stmt*>& prologue) {
        while (true) {
            if (acceptWord("VAR")) {
                while (cur().k == Tok::Ident && !isKeyword(cur().up))
                    varGroup(prologue);
            } else if (acceptWord("CONST")) {
                while (cur().k == Tok::Ident && !isKeyword(cur().up))
                    constDecl(prologue);
            } else if (acceptWord("TYPE")) {
                while (cur().k == Tok::Ident && !isKeyword(cur().up)) {
                    Token name = expectIdent();
                    expect("=");
                    Symbol s;
                    s.k = Symbol::K::Type;
                    s.type = parseType();
                    declare(name, s);
                    expect(";");
                }
            } else if (isWord("PROCEDURE") || isWord("FUNCTION")) {
                routineDecl();
            } else {
                return;
            }
        }
    }

    void varGroup(std::vector<Stmt*>& prologue) {
        std::vector<Token> names{expectIdent()};
        while (accept(","))
            names.push_back(expectIdent());
        expect(":");
        TypeP type = parseType();
        // Read before the names are declared, so the expression cannot refer to them. Its node is
        // shared by the group: a, b: Integer = F() runs F once for a and once for b.
        Expr* init = nullptr;
        if (accept("="))
            init = expression();
        expect(";");
        for (const Token& n : names) {
            Symbol s;
            s.level = m_scope->level;
            s.slot = addSlot(type);
            s.type = type;
            declare(n, s);
            if (init) {
                auto* a = make<Assign>();
                a->line = n.line;
                a->target = varNode(s);
                a->value = init;
                prologue.push_back(a);
            }
        }
    }

    void constDecl(std::vector<Stmt*>&) {
        Token name = expectIdent();
        TypeP type;
        if (accept(":"))
            type = parseType();
        expect("=");
        Expr* e = expression();
        expect(";");
        Symbol s;
        s.k = Symbol::K::Const;
        // Worked out while compiling, so later uses of the name become plain constant nodes that
        // the typed arithmetic can take advantage of.
        s.value = constantValue(e, name);
        if (type)
            s.value = coerce(s.value, *type);
        s.type = make<Const>(s.value)->type;
        declare(name, s);
    }

    // Runs the expression while compiling, in a throwaway context with an empty routine and a
    // cancel flag that stays false. A run-time error, such as a division by zero, turns into a
    // compile error at the token given.
    Value constantValue(Expr* e, const Token& at) {
        Ctx c;
        Frame f;
        Routine r;
        f.routine = &r;
        c.frame = c.globals = &f;
        std::atomic<bool> never{false};
        c.cancel = &never;
        try {
            return e->eval(c);
        } catch (const RuntimeError& err) {
            fail(err.message(), at);
        } catch (const std::exception&) {
            fail(QStringLiteral("Se esperaba una expresión constante"), at);
        }
    }

    TypeP parseType() {
        if (acceptWord("ARRAY")) {
            std::vector<std::pair<qint64, qint64>> bounds;
            if (accept("[")) {
                do {
                    Token at = cur();
                    qint64 lo = constantValue(simpleExpression(), at).toInt();
                    expect("..");
                    qint64 hi = constantValue(simpleExpression(), at).toInt();
                    bounds.push_back({lo, hi});
                } while (accept(","));
                expect("]");
            }
            expectWord("OF");
            TypeP elem = parseType();
            if (bounds.empty())
                return std::make_shared<Type>(Type{T::Array, elem, 0, -1, true, {}});
            // Wraps from the last dimension to the first: array[1..2, 1..3] of Integer becomes an
            // array 1..2 whose elements are arrays 1..3, the same shape as two nested
            // declarations.
            for (auto it = bounds.rbegin(); it != bounds.rend(); ++it)
                elem = std::make_shared<Type>(Type{T::Array, elem, it->first, it->second, false, {}});
            return elem;
        }
        Token name = expectIdent();
        // Built-in names are tried first, so a type that the script itself calls Integer has no
        // effect here. Declared types follow, from the inner scope outwards, and classes come
        // after them.
        if (TypeP t = namedType(name.up))
            return t;
        for (Scope* s = m_scope; s; s = s->parent) {
            auto it = s->names.find(name.up);
            if (it != s->names.end() && it->k == Symbol::K::Type)
                return it->type;
        }
        ObjectFactory f;
        if (findClass(name.up, f))
            return std::make_shared<Type>(Type{T::Object, {}, 0, -1, true, name.up});
        // Classes of the host's windows and any other name: a variant holding an object.
        return basicType(T::Variant);
    }

    // Routine headers, read leniently: commas between groups of different types, a trailing
    // semicolon inside the list, no parentheses, no result type (an untyped result).
    void header(Routine& r, bool isFunction) {
        Token name = expectIdent();
        r.name = name.text;
        r.upperName = name.up;
        r.isFunction = isFunction;
        r.result = isFunction ? basicType(T::Variant) : basicType(T::Void);
        if (accept("(")) {
            // Names wait here until their type has been read: in a, b: Integer it applies to both.
            // Names that reach a semicolon or the closing parenthesis without a type are added as
            // they are.
            std::vector<Param> pending;
            while (!accept(")")) {
                Param::Mode mode = Param::Mode::Value;
                if (acceptWord("VAR") || acceptWord("OUT"))
                    mode = Param::Mode::Var;
                else if (acceptWord("CONST"))
                    mode = Param::Mode::Const;
                Token pn = expectIdent();
                Param p;
                p.name = pn.up;
                p.mode = mode;
                pending.push_back(p);
                if (accept(":")) {
                    TypeP t = parseType();
                    bool hasDefault = false;
                    Value def;
                    if (accept("=")) {
                        Token at = cur();
                        // The default is computed once, here; callRoutine later inserts the stored
                        // value for an argument that is missing.
                        def = constantValue(expression(), at);
                        hasDefault = true;
                    }
                    for (Param& q : pending) {
                        q.type = t;
                        q.hasDefault = hasDefault;
                        q.defaultValue = def;
                        r.params.push_back(q);
                    }
                    pending.clear();
                    if (!accept(";") && !accept(",") && !is(")"))
                        fail(QStringLiteral("Se esperaba ')'"));
                } else if (accept(",")) {
                    continue;
                } else if (accept(";") || is(")")) {
                    for (Param& q : pending)
                        r.params.push_back(q);
                    pending.clear();
                } else {
                    fail(QStringLiteral("Se esperaba ')'"));
                }
            }
            for (Param& q : pending)
                r.params.push_back(q);
        }
        if (isFunction && accept(":"))
            r.result = parseType();
    }

    void routineDecl() {
        bool isFunction = isWord("FUNCTION");
        next();
        Token nameToken = cur();
        auto fresh = std::make_unique<Routine>();
        fresh->line = nameToken.line;
        fresh->column = nameToken.col;
        header(*fresh, isFunction);
        expect(";");
        Routine* r = fresh.get();
        // A routine declared forward in this same scope and still without a body is completed
        // here. The header just read is then dropped, so the parameters, defaults and result type
        // of the forward declaration stay in force.
        auto existing = m_scope->names.find(fresh->upperName);
        if (existing != m_scope->names.end() && existing->k == Symbol::K::Routine && !existing->routine->defined &&
            existing->routine->body == nullptr) {
            r = existing->routine; // the body of a forward declaration
        } else {
            fresh->level = m_scope->level + 1;
            Symbol s;
            s.k = Symbol::K::Routine;
            s.routine = r;
            // Declared before the body is parsed, so the routine can call itself.
            declare(nameToken, s);
            routines.push_back(std::move(fresh));
        }
        if (acceptWord("FORWARD")) {
            expect(";");
            return;
        }
        scopes.push_back(std::make_unique<Scope>());
        Scope* s = scopes.back().get();
        s->parent = m_scope;
        s->routine = r;
        s->level = r->level;
        r->scope = s;
        Scope* saved = m_scope;
        m_scope = s;
        // Result has to be the first slot, with the parameters following in order.
        // CallScript::prepare computes the same numbers on its own, so the two places must change
        // together.
        if (r->isFunction) {
            Symbol res;
            res.level = r->level;
            res.slot = addSlot(r->result);
            res.type = r->result;
            m_scope->names.insert(QStringLiteral("RESULT"), res);
        }
        for (const Param& p : r->params) {
            Symbol ps;
            ps.level = r->level;
            // The slot of a var parameter receives an address, so it is laid out as Variant; laid
            // out with its declared type, a fixed array would be built on each call and thrown
            // away. The symbol keeps the declared type for compiling the body.
            ps.slot = addSlot(p.mode == Param::Mode::Var ? basicType(T::Variant) : p.type);
            ps.type = p.type;
            ps.ref = p.mode == Param::Mode::Var;
            r->paramSlots.push_back(ps.slot);
            m_scope->names.insert(p.name, ps);
        }
        std::vector<Stmt*> prologue;
        declarations(prologue);
        auto* body = make<Block>();
        body->list = prologue;
        expectWord("BEGIN");
        statementList(body, {"END"});
        expectWord("END");
        expect(";");
        checkForwards(s);
        r->body = body;
        r->defined = true;
        finishFrame(*r);
        m_scope = saved;
    }

    // Called once the scope's own body has been read, when a forward declaration can no longer be
    // completed. The error points at the declaration.
    void checkForwards(Scope* s) {
        for (auto it = s->names.begin(); it != s->names.end(); ++it)
            if (it->k == Symbol::K::Routine && !it->routine->defined && !it->routine->native)
                throw CompileError(QStringLiteral("Falta el cuerpo de '%1'").arg(it->routine->name), it->routine->line,
                                   it->routine->column);
    }

    // Prepares the starting values of a frame. Scalars go into a list that calls can share; arrays
    // are noted by slot, as a call needs objects of its own. For the slots Integer, array and
    // String, arraySlots holds 1 and entry 1 of initial stays empty.
    static void finishFrame(Routine& r) {
        r.initial.clear();
        r.arraySlots.clear();
        for (size_t k = 0; k < r.slotTypes.size(); ++k) {
            r.initial.push_back(r.slotTypes[k]->t == T::Array ? Value() : defaultValue(*r.slotTypes[k]));
            if (r.slotTypes[k]->t == T::Array)
                r.arraySlots.push_back(int(k));
        }
    }

    // ----- statements

    void statementList(Block* block, std::initializer_list<const char*> terminators) {
        // The terminator is left unread for the caller to expect. The end of the text also stops
        // the list, so a missing end is reported by that caller.
        auto atEnd = [&] {
            for (const char* t : terminators)
                if (isWord(t))
                    return true;
            return cur().k == Tok::Eof;
        };
        while (!atEnd()) {
            if (accept(";"))
                continue;
            if (Stmt* s = statement())
                block->list.push_back(s);
            if (atEnd())
                break;
            if (!accept(";"))
                fail(QStringLiteral("Se esperaba ';'"));
        }
    }

    // The words listed can follow a place where a statement is left out, as in if a then else b.
    Stmt* statementOrEmpty() {
        if (is(";") || isWord("END") || isWord("ELSE") || isWord("UNTIL") || isWord("EXCEPT") || isWord("FINALLY"))
            return nullptr;
        return statement();
    }

    Stmt* statement() {
        Token at = cur();
        Stmt* s = statementBody();
        if (s && !dynamic_cast<Block*>(s))
            s->line = at.line;
        return s;
    }

    Stmt* statementBody() {
        if (acceptWord("BEGIN")) {
            auto* b = make<Block>();
            statementList(b, {"END"});
            expectWord("END");
            return b;
        }
        if (acceptWord("IF")) {
            auto* s = make<If>();
            s->cond = expression();
            expectWord("THEN");
            s->then = statementOrEmpty();
            if (acceptWord("ELSE"))
                s->otherwise = statementOrEmpty();
            return s;
        }
        if (acceptWord("WHILE")) {
            auto* s = make<While>();
            s->cond = expression();
            expectWord("DO");
            s->body = statementOrEmpty();
            return s;
        }
        if (acceptWord("REPEAT")) {
            auto* s = make<Repeat>();
            s->body = make<Block>();
            statementList(s->body, {"UNTIL"});
            expectWord("UNTIL");
            s->cond = expression();
            return s;
        }
        if (acceptWord("FOR")) {
            auto* s = make<For>();
            Token at = cur();
            s->var = designator();
            if (!s->var->assignable())
                fail(QStringLiteral("Se esperaba una variable"), at);
            if (auto* v = dynamic_cast<Var*>(s->var); v && v->t() == T::Int)
                s->fast = v;
            expect(":=");
            s->from = expression();
            if (acceptWord("DOWNTO"))
                s->down = true;
            else
                expectWord("TO");
            s->to = expression();
            expectWord("DO");
            s->body = statementOrEmpty();
            return s;
        }
        if (acceptWord("CASE"))
            return caseStatement();
        if (acceptWord("TRY"))
            return tryStatement();
        if (acceptWord("RAISE")) {
            auto* s = make<Raise>();
            if (!is(";") && !isWord("END") && !isWord("ELSE"))
                s->e = expression();
            return s;
        }
        if (acceptWord("WITH"))
            return withStatement();
        if (isWord("EXIT") || isWord("BREAK") || isWord("CONTINUE")) {
            // These three words are not reserved, so a name that the script has declared takes
            // precedence and is handled below as an ordinary identifier.
            if (!lookup(cur().up)) {
                auto* s = make<Jump>();
                s->flow = isWord("EXIT") ? Flow::Exit : isWord("BREAK") ? Flow::Break : Flow::Continue;
                bool exit = isWord("EXIT");
                next();
                if (exit && accept("(")) {
                    if (!routine()->isFunction)
                        fail(QStringLiteral("Exit con valor fuera de una función"));
                    // Found without climbing the scopes: the scope of an exception handler is a
                    // copy of the surrounding one, so Result is in it too.
                    s->result = varNode(*m_scope->names.find(QStringLiteral("RESULT")));
                    s->value = expression();
                    expect(")");
                }
                return s;
            }
        }
        // Assignment and call start alike, and the token after the designator decides. The
        // designator also looks ahead for := itself, to tell F := 1 from a call of F.
        Token at = cur();
        Expr* target = designator();
        if (accept(":=")) {
            if (!target->assignable())
                fail(QStringLiteral("No se puede asignar a esta expresión"), at);
            return assignment(target, expression());
        }
        auto* s = make<ExprStmt>();
        s->e = target;
        return s;
    }

    Stmt* assignment(Expr* target, Expr* value) {
        auto* v = dynamic_cast<Var*>(target);
        if (v && v->t() == T::Str) {
            // s := s + a + b ...: append the parts in place
            std::vector<Expr*> parts;
            // s + a + b is parsed as (s + a) + b, so the operands come off from the right, b and
            // then a, and each is put in front of the list. What remains is the leftmost operand,
            // which has to be the target variable for Append to be used.
            Expr* e = value;
            while (auto* cat = dynamic_cast<StrConcat*>(e)) {
                parts.insert(parts.begin(), cat->b);
                e = cat->a;
            }
            if (auto* left = dynamic_cast<Var*>(e); left && left->same(*v) && !parts.empty()) {
                auto* s = make<Append>();
                s->target = v;
                s->parts = std::move(parts);
                return s;
            }
        }
        // A plain variable of a basic type gets the direct AssignVar. Dates, variants, arrays,
        // objects and targets such as members take the general Assign, which goes through store.
        if (v) {
            switch (v->t()) {
            case T::Int:
                return typedAssign<T::Int>(v, value);
            case T::Real:
                return typedAssign<T::Real>(v, value);
            case T::Str:
                return typedAssign<T::Str>(v, value);
            case T::Bool:
                return typedAssign<T::Bool>(v, value);
            default:
                break;
            }
        }
        auto* s = make<Assign>();
        s->target = target;
        s->value = value;
        return s;
    }
    template <T K> Stmt* typedAssign(Var* v, Expr* value) {
        auto* s = make<AssignVar<K>>();
        s->target = v;
        s->value = value;
        return s;
    }

    Stmt* caseStatement() {
        auto* s = make<Case>();
        s->selector = expression();
        expectWord("OF");
        while (!isWord("END") && !isWord("ELSE")) {
            Case::Branch b;
            do {
                Expr* lo = expression();
                Expr* hi = accept("..") ? expression() : nullptr;
                b.labels.push_back({lo, hi});
            } while (accept(","));
            expect(":");
            b.body = statementOrEmpty();
            s->branches.push_back(b);
            if (!accept(";"))
                break;
        }
        if (acceptWord("ELSE")) {
            auto* b = make<Block>();
            statementList(b, {"END"});
            s->otherwise = b;
        }
        expectWord("END");
        return s;
    }

    Stmt* tryStatement() {
        auto* body = make<Block>();
        statementList(body, {"EXCEPT", "FINALLY"});
        if (acceptWord("FINALLY")) {
            auto* s = make<TryFinally>();
            s->body = body;
            s->fin = make<Block>();
            statementList(s->fin, {"END"});
            expectWord("END");
            return s;
        }
        expectWord("EXCEPT");
        auto* s = make<TryExcept>();
        s->body = body;
        if (isWord("ON")) {
            while (acceptWord("ON")) {
                TryExcept::Handler h{nullptr, nullptr};
                Scope* saved = m_scope;
                // This is the variable if a colon follows, and otherwise the exception class
                // itself, which is read and not used.
                Token first = expectIdent();
                if (accept(":")) {
                    expectIdent(); // the exception class: every error is handled by the first handler
                    Symbol sym;
                    sym.level = m_scope->level;
                    sym.slot = addSlot(basicType(T::Object));
                    sym.type = basicType(T::Object);
                    // A copy of the current scope, so the variable is visible in this handler
                    // alone and may hide a name of the routine. Level and routine stay the same,
                    // since the slot belongs to the routine's frame.
                    scopes.push_back(std::make_unique<Scope>(*m_scope));
                    m_scope = scopes.back().get();
                    m_scope->names.insert(first.up, sym);
                    h.var = varNode(sym);
                }
                expectWord("DO");
                h.body = statementOrEmpty();
                m_scope = saved;
                s->handlers.push_back(h);
                accept(";");
            }
            if (acceptWord("ELSE")) {
                s->plain = make<Block>();
                statementList(s->plain, {"END"});
            }
        } else {
            s->plain = make<Block>();
            statementList(s->plain, {"END"});
        }
        expectWord("END");
        return s;
    }

    Stmt* withStatement() {
        auto* s = make<With>();
        s->obj = expression();
        s->hidden = hiddenVar(basicType(T::Variant));
        WithEntry w{s->hidden, nullptr};
        if (auto* k = dynamic_cast<Const*>(s->obj); k && k->v.k == Value::Kind::Obj)
            w.prototype = k->v.o;
        else if (s->obj->t() == T::Object && !s->obj->type->className.isEmpty()) {
            ObjectFactory f;
            if (findClass(s->obj->type->className, f)) {
                // An instance made while compiling, whose use is to answer hasMember when names in
                // the body are resolved. The object the body works on at run time comes from the
                // expression.
                Args none;
                w.prototype = f(none);
            }
        }
        size_t count = 1;
        m_withs.push_back(w);
        With* last = s;
        while (accept(",")) {
            // with a, b do: b's members come before a's
            auto* inner = make<With>();
            inner->line = s->line;
            inner->obj = expression();
            inner->hidden = hiddenVar(basicType(T::Variant));
            m_withs.push_back({inner->hidden, nullptr});
            ++count;
            last->body = inner;
            last = inner;
        }
        expectWord("DO");
        Stmt* body = statementOrEmpty();
        // The entries leave once the body has been parsed, so names further on no longer see these
        // objects. The count covers the extra objects listed after commas.
        m_withs.resize(m_withs.size() - count);
        last->body = body;
        return s;
    }

    // ----- expressions

    Expr* expression() {
        // Comparisons bind more loosely than and and or: a > 0 and b > 0 is read as a > (0 and b)
        // > 0, so a script has to write (a > 0) and (b > 0).
        Expr* a = simpleExpression();
        while (true) {
            Op op;
            if (accept("="))
                op = Op::Eq;
            else if (accept("<>"))
                op = Op::Ne;
            else if (accept("<"))
                op = Op::Lt;
            else if (accept("<="))
                op = Op::Le;
            else if (accept(">"))
                op = Op::Gt;
            else if (accept(">="))
                op = Op::Ge;
            else if (acceptWord("IN")) {
                auto* in = make<In>(a);
                Expr* set = simpleExpression();
                in->set = dynamic_cast<SetCtor*>(set);
                in->other = set;
                a = in;
                continue;
            } else
                return a;
            a = comparison(op, a, simpleExpression());
        }
    }

    // Turns an operator known while parsing into a template argument, so that choice is made here
    // and not at run time. Greater-or-equal is the default branch, so callers must pass comparison
    // operators alone.
    template <template <Op> class N> Expr* byOp(Op op, Expr* a, Expr* b) {
        switch (op) {
        case Op::Eq:
            return make<N<Op::Eq>>(a, b);
        case Op::Ne:
            return make<N<Op::Ne>>(a, b);
        case Op::Lt:
            return make<N<Op::Lt>>(a, b);
        case Op::Le:
            return make<N<Op::Le>>(a, b);
        case Op::Gt:
            return make<N<Op::Gt>>(a, b);
        default:
            return make<N<Op::Ge>>(a, b);
        }
    }

    static bool numeric(T t) { return t == T::Int || t == T::Real; }

    // Goes from the narrowest case to the widest; the test for a constant has to come before the
    // general Integer one, or it would never be reached. Integer with Real compares as Real, and
    // pairs whose types do not settle the matter go to VarCmp.
    Expr* comparison(Op op, Expr* a, Expr* b) {
        if (a->t() == T::Int && b->t() == T::Int && dynamic_cast<Const*>(b))
            return byOp<IntCmpK>(op, a, b);
        if (a->t() == T::Int && b->t() == T::Int)
            return byOp<IntCmp>(op, a, b);
        if (numeric(a->t()) && numeric(b->t()))
            return byOp<RealCmp>(op, a, b);
        if (a->t() == T::Str && b->t() == T::Str)
            return byOp<StrCmp>(op, a, b);
        return byOp<VarCmp>(op, a, b);
    }

    // Picks a node by the static types of both operands. An operator without a node for its pair
    // falls through to the next block: 7 / 2 has two Integers, matches nothing in the Integer
    // switches and becomes a Real division giving 3.5. What no block takes ends in VarBin, the
    // general node.
    Expr* arithmetic(Op op, Expr* a, Expr* b) {
        T x = a->t(), y = b->t();
        if (x == T::Int && y == T::Int && dynamic_cast<Const*>(b)) {
            qint64 k = static_cast<Const*>(b)->v.i;
            switch (op) {
            case Op::Add:
                return make<IntBinK<Op::Add>>(a, k);
            case Op::Sub:
                return make<IntBinK<Op::Sub>>(a, k);
            case Op::Mul:
                return make<IntBinK<Op::Mul>>(a, k);
            case Op::IDiv:
                // A constant divisor of zero gets no constant node and goes on to IntBin below, so
                // the zero is met at run time and not while compiling.
                if (k != 0)
                    return make<IntBinK<Op::IDiv>>(a, k);
                break;
            case Op::Mod:
                if (k != 0)
                    return make<IntBinK<Op::Mod>>(a, k);
                break;
            default:
                break;
            }
        }
        if (x == T::Int && y == T::Int) {
            switch (op) {
            case Op::Add:
                return make<IntBin<Op::Add>>(a, b);
            case Op::Sub:
                return make<IntBin<Op::Sub>>(a, b);
            case Op::Mul:
                return make<IntBin<Op::Mul>>(a, b);
            case Op::IDiv:
                return make<IntBin<Op::IDiv>>(a, b);
            case Op::Mod:
                return make<IntBin<Op::Mod>>(a, b);
            case Op::And:
                return make<IntBin<Op::And>>(a, b);
            case Op::Or:
                return make<IntBin<Op::Or>>(a, b);
            case Op::Xor:
                return make<IntBin<Op::Xor>>(a, b);
            case Op::Shl:
                return make<IntBin<Op::Shl>>(a, b);
            case Op::Shr:
                return make<IntBin<Op::Shr>>(a, b);
            default:
                break;
            }
        }
        if (numeric(x) && numeric(y)) {
            switch (op) {
            case Op::Add:
                return make<RealBin<Op::Add>>(a, b);
            case Op::Sub:
                return make<RealBin<Op::Sub>>(a, b);
            case Op::Mul:
                return make<RealBin<Op::Mul>>(a, b);
            case Op::Div:
                return make<RealBin<Op::Div>>(a, b);
            default:
                break;
            }
        }
        if (op == Op::Add && x == T::Str && y == T::Str)
            return make<StrConcat>(a, b);
        if ((op == Op::And || op == Op::Or) && x == T::Bool && y == T::Bool)
            return make<BoolAndOr>(a, b, op == Op::And);
        auto* n = make<VarBin>(op, a, b);
        // Records the result type where the operator settles it, so that enclosing expressions can
        // pick typed nodes: Xor of two Booleans is Boolean, and a slash with a variant operand is
        // Real.
        if ((op == Op::And || op == Op::Or || op == Op::Xor) && x == T::Bool && y == T::Bool)
            n->type = basicType(T::Bool);
        else if (op == Op::Div)
            n->type = basicType(T::Real);
        return n;
    }

    Expr* simpleExpression() {
        Expr* a;
        // A leading minus covers the whole first term: -a * b + c is (-(a * b)) + c.
        if (accept("-"))
            a = make<Neg>(term());
        else {
            accept("+");
            a = term();
        }
        while (true) {
            Op op;
            if (accept("+"))
                op = Op::Add;
            else if (accept("-"))
                op = Op::Sub;
            else if (acceptWord("OR"))
                op = Op::Or;
            else if (acceptWord("XOR"))
                op = Op::Xor;
            else
                return a;
            a = arithmetic(op, a, term());
        }
    }

    // And, shl and shr bind like multiplication, while or and xor bind like addition. Operators of
    // one level group from the left, so 8 div 4 div 2 is 1.
    Expr* term() {
        Expr* a = factor();
        while (true) {
            Op op;
            if (accept("*"))
                op = Op::Mul;
            else if (accept("/"))
                op = Op::Div;
            else if (acceptWord("DIV"))
                op = Op::IDiv;
            else if (acceptWord("MOD"))
                op = Op::Mod;
            else if (acceptWord("AND"))
                op = Op::And;
            else if (acceptWord("SHL"))
                op = Op::Shl;
            else if (acceptWord("SHR"))
                op = Op::Shr;
            else
                return a;
            a = arithmetic(op, a, factor());
        }
    }

    Expr* factor() {
        // The reference stays good after next, since that moves the position and leaves the token
        // list alone.
        const Token& t = cur();
        switch (t.k) {
        case Tok::Int:
            next();
            return make<Const>(Value(t.i));
        case Tok::Real:
            next();
            return make<Const>(Value(t.d));
        case Tok::Str:
            next();
            return make<Const>(Value(t.text));
        default:
            break;
        }
        // Takes a single factor, so not a = b means (not a) = b.
        if (acceptWord("NOT"))
            return make<Not>(factor());
        if (accept("-"))
            return make<Neg>(factor());
        if (accept("+"))
            return factor();
        if (accept("(")) {
            Expr* e = expression();
            expect(")");
            return postfix(e);
        }
        if (accept("[")) {
            auto* s = make<SetCtor>();
            if (!accept("]")) {
                do {
                    Expr* lo = expression();
                    Expr* hi = accept("..") ? expression() : nullptr;
                    s->items.push_back({lo, hi});
                } while (accept(","));
                expect("]");
            }
            return s;
        }
        if (t.k == Tok::Ident && !isKeyword(t.up))
            return designator();
        fail(QStringLiteral("Se esperaba una expresión"));
    }

    std::vector<Expr*> argumentList() {
        std::vector<Expr*> args;
        if (accept("(")) {
            if (!accept(")")) {
                do
                    args.push_back(expression());
                while (accept(","));
                expect(")");
            }
        }
        return args;
    }

    const Symbol* lookup(const QString& up) const {
        for (Scope* s = m_scope; s; s = s->parent) {
            auto it = s->names.find(up);
            if (it != s->names.end())
                return &*it;
        }
        return nullptr;
    }

    // The program's units come first, in their order, so a class of theirs hides a library class
    // of the same name.
    bool findClass(const QString& up, ObjectFactory& f) const {
        for (const Unit* u : m_prog.units) {
            auto it = u->registry().classes.find(up);
            if (it != u->registry().classes.end()) {
                f = *it;
                return true;
            }
        }
        return findLibraryClass(up, f);
    }

    Expr* designator() {
        Token name = expectIdent();
        // members of `with` objects come first
        Expr* fallbackFor = nullptr;
        for (auto it = m_withs.rbegin(); it != m_withs.rend(); ++it) {
            // An object of known class without this member is passed over, and the next with
            // outwards is tried.
            if (it->prototype && !it->prototype->hasMember(name.up))
                continue;
            auto* m = make<Member>(it->hidden, name.up);
            if (is("(")) {
                m->call = true;
                m->args = argumentList();
            }
            if (it->prototype)
                return postfix(m);
            // A copy, because callRoutine may append default values to the list, and these must
            // not reach the member's arguments. The argument nodes themselves are shared by both
            // readings of the name, of which one is chosen per access.
            std::vector<Expr*> args = m->args;
            fallbackFor = ordinary(name, m->call, args, true);
            return postfix(make<WithMember>(it->hidden, m, fallbackFor));
        }
        std::vector<Expr*> args;
        bool parens = is("(");
        return postfix(ordinary(name, parens, args, false));
    }

    // The ordinary meaning of a name; `given` when the arguments were already read.
    Expr* ordinary(const Token& name, bool parens, std::vector<Expr*>& args, bool given) {
        auto readArgs = [&] {
            if (!given)
                args = argumentList();
        };
        // The order of the tests is the order of precedence: the script's own names, then those of
        // the units, type names used as casts, built-in functions, library constants and classes.
        // A script can therefore replace a built-in by declaring its name.
        if (const Symbol* s = lookup(name.up)) {
            switch (s->k) {
            case Symbol::K::Var:
                return varNode(*s);
            case Symbol::K::Const:
                return make<Const>(s->value);
            case Symbol::K::Type: {
                readArgs();
                if (args.size() != 1)
                    fail(QStringLiteral("Se esperaba una expresión"), name);
                return make<Cast>(args[0], s->type);
            }
            case Symbol::K::Routine: {
                Routine* r = s->routine;
                // Inside F, F := x sets its result, while F elsewhere is a call. The scopes are
                // climbed so that a nested routine can also set the result of the function around
                // it.
                if (is(":=") && !parens) {
                    // assignment to the name of the running function (or an enclosing one)
                    for (Scope* sc = m_scope; sc; sc = sc->parent)
                        if (sc->routine == r && r->isFunction) {
                            Symbol res = *sc->names.find(QStringLiteral("RESULT"));
                            return varNode(res);
                        }
                }
                readArgs();
                return callRoutine(r, args, name);
            }
            }
        }
        for (const Unit* u : m_prog.units) {
            const auto& reg = u->registry();
            auto f = reg.functions.find(name.up);
            if (f != reg.functions.end()) {
                readArgs();
                return callRoutine(f->get(), args, name);
            }
            auto k = reg.constants.find(name.up);
            if (k != reg.constants.end())
                return make<Const>(*k);
        }
        if (TypeP t = namedType(name.up); t && parens) {
            readArgs();
            if (args.size() != 1)
                fail(QStringLiteral("Se esperaba una expresión"), name);
            return make<Cast>(args[0], t);
        }
        if (const BuiltinInfo* b = findBuiltin(name.up)) {
            readArgs();
            int n = int(args.size());
            if (n < b->minArgs || (b->maxArgs >= 0 && n > b->maxArgs))
                fail(QStringLiteral("Número de parámetros incorrecto en la llamada a '%1'").arg(name.text), name);
            // An argument passed by reference has to be something that can be assigned to; a
            // literal or a sum is refused while compiling.
            for (int k = 0; k < n; ++k)
                if ((b->varMask & (1u << k)) && !args[k]->assignable())
                    fail(QStringLiteral("Se esperaba una variable"), name);
            return make<CallBuiltin>(b, args);
        }
        Value constant;
        if (findLibraryConstant(name.up, constant))
            return make<Const>(constant);
        ObjectFactory f;
        if (findClass(name.up, f)) {
            if (accept(".")) {
                Token method = expectIdent();
                if (method.up != QLatin1String("CREATE"))
                    fail(QStringLiteral("Se esperaba 'Create'"), method);
                auto* c = make<Construct>();
                c->factory = f;
                c->args = argumentList();
                c->type = std::make_shared<Type>(Type{T::Object, {}, 0, -1, true, name.up});
                return c;
            }
            fail(QStringLiteral("Se esperaba 'Create'"));
        }
        // The caller can do without an ordinary meaning here: with null, WithMember raises the
        // error for an undeclared name at run time if the object lacks the member too.
        if (given)
            return nullptr;
        fail(QStringLiteral("Identificador no declarado: '%1'").arg(name.text), name);
    }

    // Missing arguments are filled in at the end of the list from the parameters' defaults: for
    // P(a; b = 2; c = 3) the call P(1) becomes P(1, 2, 3). The call nodes can then rely on one
    // argument per parameter.
    Expr* callRoutine(Routine* r, std::vector<Expr*>& args, const Token& name) {
        size_t required = 0;
        for (const Param& p : r->params)
            if (!p.hasDefault)
                ++required;
        if (args.size() < required || args.size() > r->params.size())
            fail(QStringLiteral("Número de parámetros incorrecto en la llamada a '%1'").arg(name.text), name);
        for (size_t k = args.size(); k < r->params.size(); ++k)
            args.push_back(make<Const>(r->params[k].defaultValue));
        for (size_t k = 0; k < args.size(); ++k)
            if (r->params[k].mode == Param::Mode::Var && !args[k]->assignable())
                fail(QStringLiteral("Se esperaba una variable"), name);
        if (r->native)
            return make<CallNative>(r, args);
        return make<CallScript>(r, args);
    }

    Expr* postfix(Expr* e) {
        while (true) {
            if (accept(".")) {
                Token name = expectIdent();
                auto* m = make<Member>(e, name.up);
                if (is("(")) {
                    m->call = true;
                    m->args = argumentList();
                }
                e = m;
            } else if (is("[")) {
                next();
                // Brackets right after a member become arguments of that member, as in
                // Grid.Cells[1, 2], and the object resolves them. A second pair, as in
                // List.Items[1][2], indexes the value obtained.
                auto* m = dynamic_cast<Member*>(e);
                if (m && !m->call && !m->indexed) {
                    m->indexed = true;
                    do
                        m->args.push_back(expression());
                    while (accept(","));
                    expect("]");
                    continue;
                }
                // a[1, 2] is turned into a[1][2], with one Index node per subscript.
                do
                    e = make<Index>(e, expression());
                while (accept(","));
                expect("]");
            } else {
                return e;
            }
        }
    }
};

} // namespace

void compileProgram(Script::Program& program, const QString& source) {
    Compiler c(program, tokenize(source), program.nodes);
    c.compileProgram(program.main, program.globalScope);
    // The nodes went straight into the program's pool; scopes and routines move over here. The
    // program has to own them, since its nodes and symbols go on pointing at them.
    for (auto& s : c.scopes)
        program.scopes.push_back(std::move(s));
    for (auto& r : c.routines)
        program.routines.push_back(std::move(r));
}

// The nodes go into the caller's pool, so the returned expression can be used as long as that pool
// lives, together with the program and scope it refers to.
Expr* compileExpression(const Script::Program& program, Scope* scope, const QString& text,
                        std::vector<std::unique_ptr<Node>>& pool) {
    Compiler c(program, tokenize(text), pool);
    return c.compileExpressionText(scope);
}

std::shared_ptr<Routine> parseDeclaration(const QString& text) {
    Script::Program none;
    // The pool ends with this function. The routine returned can outlive it because it keeps no
    // nodes: default values are stored already computed.
    std::vector<std::unique_ptr<Node>> pool;
    Compiler c(none, tokenize(text), pool);
    return c.declaration();
}

// The frame of the main block serves as both the current and the global frame, so its variables
// are the script's globals and exist for the duration of this run. The body's Flow is dropped, so
// Exit at the top level ends the script.
Value runMain(Script::Program& program, Ctx& c) {
    Routine& r = program.main;
    int n = int(r.slotTypes.size());
    ValueStack::Mark m = c.stack.mark();
    Frame f;
    f.slots = c.stack.push(n);
    f.routine = &r;
    initFrame(r, f.slots);
    c.frame = c.globals = &f;
    struct Release {
        Ctx& c;
        ValueStack::Mark m;
        Value* s;
        int n;
        // Runs after a normal end and after an exception alike. The frame pointers are cleared
        // because the frame they point to is a local of runMain and is about to disappear.
        ~Release() {
            c.stack.release(m, s, n);
            c.frame = c.globals = nullptr;
        }
    } release{c, m, f.slots, n};
    r.body->exec(c);
    return Value();
}

} // namespace script
