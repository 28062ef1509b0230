#pragma once

#include <QString>

#include <stdexcept>

namespace sheet {

// A spreadsheet file that cannot be written or read. The text is for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace sheet
