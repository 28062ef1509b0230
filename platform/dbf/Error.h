#pragma once

#include <QString>

#include <stdexcept>

namespace dbf {

// A dBase file that cannot be opened, read or written, a field it does not have, or a value that
// does not fit its field; the text says which, in Spanish, for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace dbf
