#include "platform/db/Error.h"

#include <algorithm>

namespace db {
namespace {
// Firebird's own numbers (iberror.h), kept here so callers need no Firebird header.
constexpr long kUniqueKeyViolation = 335544665; // violation of PRIMARY or UNIQUE KEY constraint
constexpr long kNoDuplicate = 335544349;        // attempt to store duplicate value in unique index
constexpr long kForeignKey = 335544466;         // violation of FOREIGN KEY constraint
constexpr long kUpdateConflict = 335544451;     // update conflicts with concurrent update
constexpr long kDeadlock = 335544336;
constexpr long kLockConflict = 335544345;  // lock conflict on no wait transaction
constexpr long kLogin = 335544472;         // your user name and password are not defined
constexpr long kRecordInLimbo = 335544459; // record from transaction is stuck in limbo
} // namespace

Error::Error(QString message, std::vector<long> codes, int sqlCode, QString sqlState)
    : m_message(std::move(message)), m_utf8(m_message.toStdString()), m_codes(std::move(codes)), m_sqlCode(sqlCode),
      m_sqlState(std::move(sqlState)) {}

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
    if (isRecordInLimbo())
        return false;
    return hasCode(kUpdateConflict) || hasCode(kLockConflict) || (hasCode(kDeadlock) && !isUniqueViolation());
}

bool Error::isRecordInLimbo() const noexcept {
    return hasCode(kRecordInLimbo);
}

bool Error::isLoginFailure() const noexcept {
    return hasCode(kLogin) || m_sqlState == QLatin1String("28000");
}

} // namespace db
