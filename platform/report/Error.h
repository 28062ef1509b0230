#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// A failure of the report engine; message() is the Spanish text for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// No folder of the lookup holds the layout; message() is the caller's own text.
class LayoutNotFound : public Error {
public:
    using Error::Error;
};

} // namespace report
