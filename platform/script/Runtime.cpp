// The run-time of the interpreter: the host's registrations, the paused frame, compiling and
// running a script.
#include "platform/script/Engine.h"

namespace script {

Host::~Host() = default;
PausedFrame::~PausedFrame() = default;

// Registry is only declared in the header, and unique_ptr needs the full type to delete it, so
// constructor and destructor are defined here. The same holds for Script and its Program.
Unit::Unit() : m_registry(std::make_unique<Registry>()) {}
Unit::~Unit() = default;

// The declaration is parsed before the registry is touched, so one that cannot be read leaves the
// registrations as they were.
void Unit::registerFunction(const QString& declaration, NativeFunction handler) {
    std::shared_ptr<Routine> r = parseDeclaration(declaration);
    r->native = std::move(handler);
    r->defined = true;
    m_registry->functions.insert(r->upperName, std::move(r));
}

// Objects go into the same table as constants, so the two share one set of upper-cased names.
void Unit::registerObject(const QString& name, std::shared_ptr<Object> object) {
    m_registry->constants.insert(name.toUpper(), Value(std::move(object)));
}

void Unit::registerClass(const QString& name, ObjectFactory constructor) {
    m_registry->classes.insert(name.toUpper(), std::move(constructor));
}

void Unit::registerConstant(const QString& name, const Value& value) {
    m_registry->constants.insert(name.toUpper(), value);
}

// Replaces the whole Registry; a reference obtained earlier from registry() must not be used
// afterwards.
void Unit::clearRegistrations() {
    m_registry = std::make_unique<Registry>();
}

namespace {

class Paused final : public PausedFrame {
public:
    Paused(Ctx& c, int line) : m_c(c), m_line(line) {}
    int line() const override { return m_line; }
    // Compiles against the scope of the routine now running, so its locals are visible. The pool
    // must live until eval is done, and a Ref result is replaced by a copy of its target so that
    // the caller holds no pointer into the frame.
    Value evaluate(const QString& expression) const override {
        std::vector<std::unique_ptr<Node>> pool;
        Scope* scope = m_c.frame->routine->scope;
        Expr* e = compileExpression(*m_c.program, scope, expression, pool);
        Value v = e->eval(m_c);
        return v.k == Value::Kind::Ref ? *v.p : v;
    }

private:
    Ctx& m_c;
    int m_line;
};

} // namespace

void Ctx::onLine(int line) {
    if (cancel->load(std::memory_order_relaxed))
        throw Abort();
    frame->line = line;
    // Script lines run by an expression evaluated inside the callback must not call the callback
    // again; they still honour cancel and record their line.
    if (!lineCallback || inCallback)
        return;
    inCallback = true;
    // Clears the flag on exceptions too, or later lines would no longer reach the callback.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inCallback};
    Paused paused(*this, line);
    if ((*lineCallback)(paused) == LineAction::Stop)
        throw Abort();
    // The callback may have blocked for a long pause, so a cancel made meanwhile is caught before
    // the line runs.
    if (cancel->load(std::memory_order_relaxed))
        throw Abort();
}

Script::Script() = default;
Script::~Script() = default;

// The parent, host and line callback are kept.
void Script::clear() {
    m_lines.clear();
    m_program.reset();
    clearRegistrations();
}

void Script::setParent(std::shared_ptr<const Unit> parent) {
    m_parent = std::move(parent);
    // The program holds a raw pointer to the old parent, which may just have been destroyed.
    m_program.reset();
}

void Script::setHost(Host* host) {
    m_host = host;
}
void Script::setLineCallback(LineCallback callback) {
    m_lineCallback = std::move(callback);
}

// Accepts both LF and CRLF line ends. Text edited through lines() instead needs a call to
// compile(), since execute() reuses an existing program.
void Script::setSource(const QString& text) {
    m_lines = text.split(QLatin1Char('\n'));
    for (QString& l : m_lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    m_program.reset();
}

// Builds into a local first, so when compiling throws the previous program stays. This script goes
// into units ahead of its parent, matching the lookup order.
void Script::compile() {
    auto p = std::make_unique<Program>();
    p->units.push_back(this);
    if (m_parent)
        p->units.push_back(m_parent.get());
    compileProgram(*p, m_lines.join(QLatin1Char('\n')));
    m_program = std::move(p);
}

void Script::execute() {
    if (!m_program)
        compile();
    // Without this, a cancel left over from an earlier run would abort at the first line.
    m_cancel.store(false, std::memory_order_relaxed);
    Ctx c;
    c.program = m_program.get();
    c.host = m_host;
    c.lineCallback = m_lineCallback ? &m_lineCallback : nullptr;
    c.cancel = &m_cancel;
    // Lets evaluate() see the live frame during the run; Done clears it even when the run throws,
    // because c dies with this call.
    m_program->running = &c;
    struct Done {
        Program& p;
        ~Done() { p.running = nullptr; }
    } done{*m_program};
    runMain(*m_program, c);
}

Value Script::evaluate(const QString& expression) {
    if (!m_program)
        compile();
    if (Ctx* running = m_program->running) {
        Paused paused(*running, running->frame->line);
        return paused.evaluate(expression);
    }
    // Not running: the globals hold their starting values.
    Ctx c;
    c.program = m_program.get();
    c.host = m_host;
    c.cancel = &m_cancel;
    Routine& r = m_program->main;
    std::vector<Value> slots(r.initial.size());
    initFrame(r, slots.data());
    Frame f;
    f.slots = slots.data();
    f.routine = &r;
    c.frame = c.globals = &f;
    std::vector<std::unique_ptr<Node>> pool;
    Expr* e = compileExpression(*m_program, m_program->globalScope, expression, pool);
    Value v = e->eval(c);
    return v.k == Value::Kind::Ref ? *v.p : v;
}

} // namespace script
