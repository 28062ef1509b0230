#pragma once

#include "platform/db/ErrorText.h"

#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace db {

// A failure reported by the database or by this layer. A failure of the engine carries the
// engine's own words (engineText, for support) and its codes; message() is what the user reads:
// one Spanish text chosen by the codes from the engine error table (ErrorText). A failure of this
// layer carries its own Spanish text, the same in both.
class Error : public std::exception {
public:
    explicit Error(QString message, std::vector<long> codes = {}, int sqlCode = 0, QString sqlState = {});
    // A failure the engine reported (or this layer reports in the engine's terms): its text, its
    // codes with their arguments, the operating system's error number when it gave one.
    static Error fromEngine(QString engineText, std::vector<EngineCode> codes, int sqlCode = 0, QString sqlState = {},
                            int osError = 0);

    // The text for the user. Reading it for a failure of the engine hands the engine's own text
    // once to the keeper (setEngineTextKeeper), so the words support needs are kept somewhere.
    const QString& message() const;
    const char* what() const noexcept override { return m_utf8.c_str(); }
    // The engine's own text (for a failure of this layer, the message itself).
    const QString& engineText() const noexcept { return m_engineText; }
    bool isEngineFailure() const noexcept { return m_fromEngine; }
    const std::vector<long>& codes() const noexcept { return m_codes; }
    int sqlCode() const noexcept { return m_sqlCode; }
    const QString& sqlState() const noexcept { return m_failure.sqlState; }
    int osError() const noexcept { return m_failure.osError; }
    // The n-th argument (0-based) given with the first occurrence of the code; empty when none.
    QString argument(long code, int n) const;
    // The field a value was meant for, when the layer that bound it knows it; the message then
    // names it.
    const QString& field() const noexcept { return m_failure.field; }
    void setField(const QString& field);

    // The constraint or index that refused the change (a primary or unique key, a unique index, a
    // foreign key, a check), as the engine named it; empty when none did.
    QString constraint() const;

    bool hasCode(long code) const noexcept;
    // A unique or primary key (or a unique index) refused a duplicate.
    bool isUniqueViolation() const noexcept;
    // A foreign key refused the change: a referenced row deleted, or a reference to nothing.
    bool isForeignKeyViolation() const noexcept;
    // Another transaction changed or locked the row first.
    bool isUpdateConflict() const noexcept;
    // The row belongs to a transaction over two databases that its program left between the two
    // phases of its commit: no wait ends it, only the recovery of transactions in limbo.
    bool isRecordInLimbo() const noexcept;
    // The server refused the user name or password.
    bool isLoginFailure() const noexcept;

private:
    Error() = default;
    void translate();

    QString m_message;
    QString m_engineText;
    std::string m_utf8;
    std::vector<long> m_codes;
    EngineFailure m_failure;
    int m_sqlCode = 0;
    bool m_fromEngine = false;
    mutable bool m_kept = false;
};

// Where the engine's own text of a failure shown to the user goes (the program's warnings file);
// none by default. Called from whichever thread reads the message, one call at a time.
void setEngineTextKeeper(std::function<void(const QString&)> keeper);

// Who is told of each failure of the engine as it is made, with the engine's own text and the text
// for the user (the tests' double, which refuses any message that shows the engine's words); none
// by default.
void setEngineFailureWatcher(std::function<void(const QString& engineText, const QString& message)> watcher);

// A keeper for a scope (the program's run); none again at its end.
class ScopedEngineTextKeeper {
public:
    explicit ScopedEngineTextKeeper(std::function<void(const QString&)> keeper) {
        setEngineTextKeeper(std::move(keeper));
    }
    ~ScopedEngineTextKeeper() { setEngineTextKeeper({}); }
    ScopedEngineTextKeeper(const ScopedEngineTextKeeper&) = delete;
    ScopedEngineTextKeeper& operator=(const ScopedEngineTextKeeper&) = delete;
};

} // namespace db
