#pragma once

#include <QString>

#include <stdexcept>

namespace print {

// A print that did not go out; message() is the Spanish text of the reason.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace print
