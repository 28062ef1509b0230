#pragma once

#include "platform/data/Rows.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace odbc {

// A failure of the driver manager or the driver, with their diagnostic text.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// One connection to an ODBC data source, named as the driver manager's configuration names it
// (odbc.ini). The password goes to the driver and nowhere else.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Closes what was open, then connects; throws Error.
    void connect(const QString& dataSource, const QString& user, const QString& password);
    void disconnect() noexcept;
    bool isConnected() const noexcept;

    // Runs a statement and reads its rows whole: fields as text (null stays null). Throws Error.
    data::Rows select(const QString& sql);

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
};

} // namespace odbc
