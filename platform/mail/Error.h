#pragma once

#include <QString>

#include <stdexcept>

namespace mail {

// A message that could not be sent: the text says why (the server's or the connection's words).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace mail
