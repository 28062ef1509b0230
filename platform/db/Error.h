#pragma once

#include <QString>

#include <exception>
#include <string>
#include <vector>

namespace db {

// A failure reported by the database or by this layer. Carries the server's whole text (the
// messages shown to the user end with it) and the error codes it was built from.
class Error : public std::exception {
public:
    explicit Error(QString message, std::vector<long> codes = {}, int sqlCode = 0, QString sqlState = {});

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }
    const std::vector<long>& codes() const noexcept { return m_codes; }
    int sqlCode() const noexcept { return m_sqlCode; }
    const QString& sqlState() const noexcept { return m_sqlState; }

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
    QString m_message;
    std::string m_utf8;
    std::vector<long> m_codes;
    int m_sqlCode;
    QString m_sqlState;
};

} // namespace db
