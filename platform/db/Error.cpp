/*
 * Builds the exceptions of this layer and classifies them by the engine's codes. fromEngine()
 * stores the engine's words and codes, has engineMessage() choose the user's text and tells the
 * watcher; the first reading of message() passes the engine's words to the keeper. Keeper and
 * watcher are shared by the whole process, each behind a lock of its own that is held while it
 * runs.
 */
#include "platform/db/Error.h"

#include <algorithm>
#include <mutex>

namespace db {
namespace {
// Firebird's own numbers (iberror.h), kept here so callers need no Firebird header.
constexpr long kUniqueKeyViolation = 335544665; // violation of PRIMARY or UNIQUE KEY constraint
constexpr long kNoDuplicate = 335544349;        // attempt to store duplicate value in unique index
constexpr long kForeignKey = 335544466;         // violation of FOREIGN KEY constraint
constexpr long kCheck = 335544558;              // violation of a CHECK constraint
constexpr long kUpdateConflict = 335544451;     // update conflicts with concurrent update
constexpr long kDeadlock = 335544336;
constexpr long kLockConflict = 335544345;  // lock conflict on no wait transaction
constexpr long kLogin = 335544472;         // your user name and password are not defined
constexpr long kRecordInLimbo = 335544459; // record from transaction is stuck in limbo

std::mutex& keeperLock() {
    static std::mutex lock;
    return lock;
}

std::function<void(const QString&)>& keeper() {
    static std::function<void(const QString&)> current;
    return current;
}

std::mutex& watcherLock() {
    static std::mutex lock;
    return lock;
}

std::function<void(const QString&, const QString&)>& watcher() {
    static std::function<void(const QString&, const QString&)> current;
    return current;
}
} // namespace

// m_engineText and m_utf8 copy m_message, which is declared, and so initialised, before them. The
// codes go to m_codes alone, so hasCode() finds them while argument() and constraint() give
// nothing.
Error::Error(QString message, std::vector<long> codes, int sqlCode, QString sqlState)
    : m_message(std::move(message)), m_engineText(m_message), m_utf8(m_message.toStdString()),
      m_codes(std::move(codes)), m_sqlCode(sqlCode) {
    m_failure.sqlState = std::move(sqlState);
}

Error Error::fromEngine(QString engineText, std::vector<EngineCode> codes, int sqlCode, QString sqlState, int osError) {
    Error e;
    e.m_engineText = std::move(engineText);
    for (const EngineCode& c : codes)
        e.m_codes.push_back(c.code);
    e.m_failure.codes = std::move(codes);
    e.m_failure.sqlState = std::move(sqlState);
    e.m_failure.osError = osError;
    e.m_sqlCode = sqlCode;
    e.m_fromEngine = true;
    e.translate();
    const std::lock_guard<std::mutex> hold(watcherLock());
    // The lock is not recursive, so a watcher must not cause an engine failure of its own or
    // replace itself from inside the call.
    if (watcher())
        watcher()(e.m_engineText, e.m_message);
    return e;
}

void Error::translate() {
    m_message = engineMessage(m_failure);
    m_utf8 = m_message.toStdString();
}

const QString& Error::message() const {
    if (m_fromEngine && !m_kept) {
        // Marked before the call and whether or not a keeper is set, so a keeper set later does
        // not get this text.
        m_kept = true;
        const std::lock_guard<std::mutex> hold(keeperLock());
        if (keeper())
            keeper()(m_engineText);
    }
    return m_message;
}

QString Error::argument(long code, int n) const {
    return m_failure.argument(code, n);
}

void Error::setField(const QString& field) {
    m_failure.field = field;
    // The text is chosen again so that it can name the field. The watcher is not told a second
    // time, and a failure of this layer keeps its own words.
    if (m_fromEngine)
        translate();
}

QString Error::constraint() const {
    for (const long code : {kUniqueKeyViolation, kNoDuplicate, kForeignKey, kCheck})
        if (const QString name = m_failure.argument(code, 0); !name.isEmpty())
            return name;
    return {};
}

bool Error::hasCode(long code) const noexcept {
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

bool Error::isUniqueViolation() const noexcept {
    return hasCode(kUniqueKeyViolation) || hasCode(kNoDuplicate);
}

bool Error::isForeignKeyViolation() const noexcept {
    return hasCode(kForeignKey);
}

bool Error::isUpdateConflict() const noexcept {
    // A record in limbo may come with a lock code too, but trying again does not free it, so it is
    // ruled out first.
    if (isRecordInLimbo())
        return false;
    // A deadlock code counts unless a duplicate key came with it: {kDeadlock, kUpdateConflict}
    // gives true, {kDeadlock, kNoDuplicate} gives false.
    return hasCode(kUpdateConflict) || hasCode(kLockConflict) || (hasCode(kDeadlock) && !isUniqueViolation());
}

bool Error::isRecordInLimbo() const noexcept {
    return hasCode(kRecordInLimbo);
}

bool Error::isLoginFailure() const noexcept {
    return hasCode(kLogin) || m_failure.sqlState == QLatin1String("28000");
}

void setEngineTextKeeper(std::function<void(const QString&)> keeper) {
    const std::lock_guard<std::mutex> hold(keeperLock());
    db::keeper() = std::move(keeper);
}

void setEngineFailureWatcher(std::function<void(const QString&, const QString&)> watcher) {
    const std::lock_guard<std::mutex> hold(watcherLock());
    db::watcher() = std::move(watcher);
}

} // namespace db
