#pragma once

// Internals of the interpreter shared by its three parts: the compiler (Compiler.cpp), the
// library (Library.cpp) and the run-time (Runtime.cpp), which together implement the public
// interface of Script.h.
// Programs compile to a tree of nodes with variables resolved to frame slots; nodes with a known
// static type evaluate without building variants (evalInt, evalReal, evalBool, evalStr).

#include "platform/script/Script.h"

#include <QHash>

#include <atomic>
#include <exception>
#include <memory>
#include <vector>

namespace script {

enum class T : unsigned char { Variant, Int, Real, Str, Bool, Date, Array, Object, Void };

struct Type {
    T t = T::Variant;
    std::shared_ptr<const Type> elem; // arrays
    qint64 low = 0;
    qint64 high = -1;
    bool dynamic = true;
    QString className; // objects: the upper-cased class name when known
};
using TypeP = std::shared_ptr<const Type>;
TypeP basicType(T t);

struct Routine;
struct Stmt;

struct Frame {
    Value* slots = nullptr;
    Frame* outer = nullptr; // frame of the enclosing routine (static link)
    const Routine* routine = nullptr;
    int line = 0;
};

// Frames come from chunks that never move, so references into them stay valid.
class ValueStack {
public:
    struct Mark {
        size_t chunk;
        int top;
    };
    Mark mark() const { return {m_chunk, m_top}; }
    // n slots on top of the stack; the current chunk's room is kept at hand, every call takes it.
    Value* push(int n) {
        if (Q_LIKELY(m_data && m_top + n <= m_size)) {
            Value* p = m_data + m_top;
            m_top += n;
            return p;
        }
        return pushChunk(n);
    }
    void release(Mark m, Value* base, int n) {
        for (int k = 0; k < n; ++k)
            base[k].clear();
        if (m.chunk != m_chunk) {
            m_chunk = m.chunk;
            m_data = m_chunks[m_chunk].data.get();
            m_size = m_chunks[m_chunk].size;
        }
        m_top = m.top;
    }

private:
    // The slots in the next chunk, made when there is none or it is too small.
    Value* pushChunk(int n);

    struct Chunk {
        std::unique_ptr<Value[]> data;
        int size = 0;
    };
    std::vector<Chunk> m_chunks;
    size_t m_chunk = 0;
    int m_top = 0;
    Value* m_data = nullptr; // the current chunk's
    int m_size = 0;
};

struct Program;

// The state of one run.
struct Ctx {
    Frame* frame = nullptr;
    Frame* globals = nullptr;
    const Script::Program* program = nullptr;
    Host* host = nullptr;
    const LineCallback* lineCallback = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    bool inCallback = false;
    int depth = 0;
    ValueStack stack;
    std::vector<std::exception_ptr> handling; // exceptions being handled by `except` blocks

    void step(int line) {
        if (Q_UNLIKELY(cancel->load(std::memory_order_relaxed) || (lineCallback && !inCallback)))
            onLine(line);
    }
    void onLine(int line);
};

enum class Flow : unsigned char { Next, Break, Continue, Exit };

struct Node {
    virtual ~Node();
};

struct Expr : Node {
    TypeP type = basicType(T::Variant);
    virtual Value eval(Ctx& c) = 0;
    virtual qint64 evalInt(Ctx& c) { return eval(c).toInt(); }
    virtual double evalReal(Ctx& c) { return eval(c).toReal(); }
    virtual bool evalBool(Ctx& c) { return eval(c).toBool(); }
    virtual QString evalStr(Ctx& c) { return eval(c).toString(); }
    // The variable's storage, for var parameters; nullptr when the expression is not one.
    virtual Value* ref(Ctx&) { return nullptr; }
    virtual bool assignable() const { return false; }
    // Assignment; the default writes through ref().
    virtual void store(Ctx& c, Value v);
    T t() const { return type->t; }
};

struct Stmt : Node {
    int line = 0;
    virtual Flow exec(Ctx& c) = 0;
};

inline Flow runStmt(Ctx& c, Stmt* s) {
    c.step(s->line);
    try {
        return s->exec(c);
    } catch (RuntimeError& e) {
        if (e.line() == 0)
            e.setLine(s->line);
        throw;
    }
}

// Converts a value to a variable's static type (assignment, parameter passing).
Value coerce(Value v, const Type& type);
Value defaultValue(const Type& type);

struct Param {
    QString name;
    enum class Mode { Value, Var, Const } mode = Mode::Value;
    TypeP type = basicType(T::Variant);
    bool hasDefault = false;
    Value defaultValue;
};

struct Scope;

struct Routine {
    QString name;
    QString upperName;
    std::vector<Param> params;
    bool isFunction = false;
    TypeP result = basicType(T::Void);
    int level = 1;                // 0 = the main program, 1 = a top-level routine, ...
    std::vector<TypeP> slotTypes; // slot 0 = Result for functions, then parameters and locals
    std::vector<int> paramSlots;
    Stmt* body = nullptr;
    Scope* scope = nullptr;
    std::vector<Value> initial; // the slots' starting values (arrays are built afresh)
    std::vector<int> arraySlots;
    bool defined = false;
    int line = 0; // where it was declared
    int column = 0;
    NativeFunction native;
};

// The array slots of a new frame of `r`, built afresh.
void initArraySlots(const Routine& r, Value* slots);

// Gives a new frame of `r` its starting values.
inline void initFrame(const Routine& r, Value* slots) {
    const int n = int(r.initial.size());
    const Value* init = r.initial.data();
    for (int k = 0; k < n; ++k) {
        slots[k].k = init[k].k;
        slots[k].i = init[k].i;
    }
    if (!r.arraySlots.empty())
        initArraySlots(r, slots);
}

// Library routines: arguments of var parameters arrive as Ref values.
using BuiltinFn = Value (*)(Ctx& c, Value* args, int count);
struct BuiltinInfo {
    const char* name;
    int minArgs;
    int maxArgs; // -1: any
    unsigned varMask;
    T result;
    BuiltinFn fn;
};
const BuiltinInfo* findBuiltin(const QString& upperName);
bool findLibraryConstant(const QString& upperName, Value& out);
// Library classes (TStringList, Exception).
bool findLibraryClass(const QString& upperName, ObjectFactory& out);
std::shared_ptr<Object> makeException(const QString& className, const QString& message);
QString exceptionText(const std::exception_ptr& e); // message of a caught exception

// Variant operators.
enum class Op : unsigned char { Add, Sub, Mul, Div, IDiv, Mod, And, Or, Xor, Shl, Shr, Eq, Ne, Lt, Le, Gt, Ge };
Value binaryOp(Op op, const Value& a, const Value& b);
int compareValues(const Value& a, const Value& b); // -1, 0, 1
bool equalValues(const Value& a, const Value& b);

inline Value& deref(Value& v) {
    return v.k == Value::Kind::Ref ? *v.p : v;
}

struct Symbol {
    enum class K { Var, Const, Routine, Type } k = K::Var;
    int level = 0;
    int slot = 0;
    bool ref = false;
    TypeP type = basicType(T::Variant);
    Value value;
    Routine* routine = nullptr;
};

struct Scope {
    Scope* parent = nullptr;
    Routine* routine = nullptr;
    int level = 0;
    QHash<QString, Symbol> names;
};

struct Unit::Registry {
    QHash<QString, std::shared_ptr<Routine>> functions;
    QHash<QString, Value> constants; // constants and registered objects
    QHash<QString, ObjectFactory> classes;
};

// Parses a routine header as registered by the host.
std::shared_ptr<Routine> parseDeclaration(const QString& text);

struct Script::Program {
    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<std::unique_ptr<Scope>> scopes;
    std::vector<std::unique_ptr<Routine>> routines;
    std::vector<const Unit*> units; // looked up in this order
    Scope* globalScope = nullptr;
    Routine main;
    Ctx* running = nullptr;
};

// Compiles source into `program` (throws CompileError).
void compileProgram(Script::Program& program, const QString& source);
// Compiles an expression in `scope` into nodes owned by `pool`.
Expr* compileExpression(const Script::Program& program, Scope* scope, const QString& text,
                        std::vector<std::unique_ptr<Node>>& pool);
Value runMain(Script::Program& program, Ctx& c);

} // namespace script
