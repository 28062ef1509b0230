#pragma once

#include "platform/mail/Message.h"

#include <QString>

#include <functional>

namespace mail {

// How the connection is encrypted. Mail never travels in the clear: with StartTls the server must
// offer STARTTLS, and a server that does not is refused before any credential is sent.
enum class Security { ImplicitTls, StartTls };

// One SMTP account and the way to the server. The server's certificate and host name are always
// verified, against the system's certificates plus, when given, the certificates of `caFile`.
// A proxy, when given, is an HTTP proxy the connection is tunnelled through.
struct SmtpSettings {
    QString server;
    int port = 587;
    Security security = Security::StartTls;
    QString proxyHost;
    int proxyPort = 0;
    QString user;
    QString password;
    QString caFile;
    // The connection (with its encryption) and each reply of the server are waited for so long: a
    // wrong choice of encryption for the port fails in seconds rather than hanging.
    int connectTimeoutSeconds = 15;
    int responseTimeoutSeconds = 15;
    int totalTimeoutSeconds = 300;
};

// Sends messages. While a message is on its way the progress callback is called often (every few
// tenths of a second at least), so that the caller can keep its windows repainted.
class Smtp {
public:
    using Progress = std::function<void()>;

    explicit Smtp(SmtpSettings settings, Progress progress = {});

    // Sends the message; mail::Error with the reason in Spanish when it cannot, by kind of failure,
    // with the server's reply and the address it refused (the text is also kept as the last error). The attachment is
    // read from its file when the message is sent.
    void send(const Message& message);
    // The reason of the last failed send; empty after a send that succeeded.
    const QString& lastError() const noexcept { return m_lastError; }

private:
    SmtpSettings m_settings;
    Progress m_progress;
    QString m_lastError;
};

} // namespace mail
