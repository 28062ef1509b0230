#pragma once

#include "platform/script/Errors.h"
#include "platform/script/Value.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace script {

// The user dialogues of the standard routines (ShowMessage, MessageDlg, InputBox, InputQuery);
// the program binds them to its interaction service.
class Host {
public:
    enum class DialogType { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };
    virtual ~Host();
    virtual void showMessage(const QString& text) = 0;
    // `buttons` is a set of the mb* button numbers (bit n = button n); returns an mr* result.
    virtual int messageDlg(const QString& text, DialogType type, unsigned buttons) = 0;
    // False when the user cancels; `value` holds the default on entry and the answer on exit.
    virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
};

// A function the host gives scripts: the upper-cased called name and the argument values in
// declaration order (arguments of var parameters are written back after the call).
using NativeFunction = std::function<Value(const QString& name, Args& args)>;
using ObjectFactory = std::function<std::shared_ptr<Object>(Args& args)>;

// Globals the host gives scripts: functions by declaration text, objects, classes, constants.
// A script looks names up in its own unit first, then in its parent unit.
class Unit {
public:
    Unit();
    virtual ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // `declaration` is a routine header ("function  F(a:String,b:Integer):String"); the
    // parameter lists are read leniently. Throws CompileError when it cannot be read.
    void registerFunction(const QString& declaration, NativeFunction handler);
    void registerObject(const QString& name, std::shared_ptr<Object> object);
    void registerClass(const QString& name, ObjectFactory constructor);
    void registerConstant(const QString& name, const Value& value);
    void clearRegistrations();

    struct Registry;
    const Registry& registry() const { return *m_registry; }

protected:
    std::unique_ptr<Registry> m_registry;
};

// Where a run stands before a line executes; valid only during the line callback.
class PausedFrame {
public:
    virtual ~PausedFrame();
    virtual int line() const = 0;
    // Evaluates an expression with the variables visible at that point of the running routine.
    virtual Value evaluate(const QString& expression) const = 0;
};

// Called before each executed line. Blocking inside it is a pause; returning Stop ends the run
// silently (Abort).
enum class LineAction { Continue, Stop };
using LineCallback = std::function<LineAction(const PausedFrame&)>;

// What every script can use besides the host's registrations, by upper-cased name and in
// alphabetical order: the standard routines, constants and classes of the engine.
QStringList standardRoutines();
QStringList standardConstants();
QStringList standardClasses();

// One script: source lines, compiled once, executed. Each run uses its own object; nothing is
// shared between objects except the parent unit they read.
class Script : public Unit {
public:
    Script();
    ~Script() override;

    // Empties the source, the compiled program and the script's own registrations.
    void clear();
    void setParent(std::shared_ptr<const Unit> parent);
    void setHost(Host* host);
    void setLineCallback(LineCallback callback);

    QStringList& lines() { return m_lines; }
    void setSource(const QString& text);

    // Throws CompileError.
    void compile();
    // Compiles when needed and runs the main block. Throws RuntimeError, Abort, or whatever a
    // host function raised.
    void execute();
    // Evaluates an expression against the compiled script's globals (compiling first if needed).
    Value evaluate(const QString& expression);
    // Asks a running script to stop before its next line (safe from any thread).
    void cancel() { m_cancel.store(true, std::memory_order_relaxed); }

    struct Program;

private:
    QStringList m_lines;
    std::shared_ptr<const Unit> m_parent;
    Host* m_host = nullptr;
    LineCallback m_lineCallback;
    std::atomic<bool> m_cancel{false};
    std::unique_ptr<Program> m_program;
};

} // namespace script
