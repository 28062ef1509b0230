/*
 * Sends one e-mail through libcurl. The send method sets up a transfer from the account's
 * settings, turns the message into envelope, headers and MIME parts, and then blocks in
 * curl_easy_perform, where two callbacks run: onExchange notes what the server refused, and
 * onProgress gives the caller its turns. The lists, certificates and callback data handed over by
 * pointer have to live until that call ends. A failed transfer becomes an Error whose text
 * failureText picks from libcurl's code and the noted exchange; send keeps the text before it
 * throws the Error on.
 */
#include "platform/mail/Smtp.h"

#include "platform/mail/Error.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <vector>

namespace mail {

namespace {

struct EasyDeleter {
    void operator()(CURL* c) const noexcept { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const noexcept { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const noexcept { curl_mime_free(m); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;

// curl_slist_append copies the line and gives back the head of the list, which for a list with
// entries is the pointer already held. Hence the release before the reset: reset alone would free
// the very list it is to keep. When the append fails, the old list is untouched and its owner
// still frees it.
void append(List& list, const QByteArray& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw Error(QStringLiteral("Sin memoria para el mensaje"));
    (void)list.release();
    list.reset(grown);
}

// Serves the preparing calls; the result of the transfer itself goes to failureText. Stopping at
// the first option libcurl turns down keeps a send from going ahead without, say, its certificate
// checks.
void check(CURLcode code) {
    if (code != CURLE_OK)
        throw Error(QStringLiteral("No se pudo preparar el envío del correo (error %1 de la biblioteca de correo).")
                        .arg(static_cast<int>(code)));
}

// What the conversation with the server came to, read from the exchange as it happens: the last
// command sent (its verb and, for a recipient, the address) and, from the first refusal on (a
// reply of class 4 or 5), the command refused and the server's reply to it.
struct Exchange {
    QByteArray command;
    QString recipient;
    QByteArray refusedCommand;
    QString refusedRecipient;
    // Doubles as the mark that a refusal was seen: once it is filled, later replies are ignored,
    // so the error shows the first cause and not its consequences.
    QString reply;
};

// The debug callback of libcurl, called with each piece of the exchange; the data has no closing
// zero, hence the explicit size. A reply is tied to the command seen last, so a 550 after a RCPT
// line leaves "RCPT", the address and the whole reply line in the record.
int onExchange(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    if (type == CURLINFO_HEADER_OUT) {
        // Only the verb is kept: an AUTH line carries the credentials.
        exchange->command = line.left(line.indexOf(' ')).toUpper();
        // mid(8) skips the eight characters of "RCPT TO:". Any other command clears the address.
        exchange->recipient = line.toUpper().startsWith("RCPT TO:")
                                  ? QString::fromUtf8(line.mid(8).trimmed()).remove(u'<').remove(u'>')
                                  : QString();
    } else if (type == CURLINFO_HEADER_IN && exchange->reply.isEmpty() &&
               (line.startsWith('4') || line.startsWith('5'))) {
        exchange->refusedCommand = exchange->command;
        exchange->refusedRecipient = exchange->recipient;
        exchange->reply = QString::fromUtf8(line);
    }
    return 0;
}

// The user's words for a failed send, by the kind of failure, with the server's reply when the
// server gave one and the address it refused.
QString failureText(CURLcode code, const Exchange& exchange, const SmtpSettings& settings) {
    const QString server = settings.server, port = QString::number(settings.port);
    // Brings its own line break, so a text that ends in this place marker shows nothing extra when
    // there was no reply.
    const QString reply =
        exchange.reply.isEmpty() ? QString() : QStringLiteral("\nRespuesta del servidor: ") + exchange.reply;
    // Codes that name a cause by themselves are answered first. The others leave the switch, and
    // the recorded command tells a refused recipient from a refused sender or message.
    switch (code) {
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return QStringLiteral("El servidor de correo %1 no aceptó el usuario o la contraseña de la cuenta.%2")
            .arg(server, reply);
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("No se pudo comprobar el certificado del servidor de correo %1: no es de una autoridad "
                              "reconocida o no corresponde al servidor. Si el servidor usa un certificado propio, "
                              "indique su archivo de certificados en la configuración del correo.")
            .arg(server);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("No se pudo establecer la conexión cifrada con el servidor de correo %1 en el puerto %2. "
                              "Revise el puerto y el tipo de cifrado (SSL/TLS o STARTTLS) de la cuenta.")
            .arg(server, port);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("El servidor de correo %1 no ofrece conexión cifrada (STARTTLS) en el puerto %2; el "
                              "correo no se envió. Revise el puerto y el tipo de cifrado de la cuenta.")
            .arg(server, port);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("El servidor de correo %1 no respondió a tiempo en el puerto %2. Revise el puerto y el "
                              "tipo de cifrado (SSL/TLS o STARTTLS) de la cuenta.")
            .arg(server, port);
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("No se encontró el servidor de correo %1. Revise su nombre y la conexión a la red.")
            .arg(server);
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("No se encontró el servidor intermedio (proxy) %1.").arg(settings.proxyHost);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("No se pudo conectar con el servidor de correo %1 en el puerto %2.").arg(server, port);
    case CURLE_READ_ERROR:
        return QStringLiteral("No se pudo leer el archivo adjunto del mensaje.");
    default:
        break;
    }
    // Server, address and reply go into one arg call, which fills the markers in a single pass: a
    // "%1" inside the server's reply stays as it is.
    if (exchange.refusedCommand == "RCPT")
        return QStringLiteral("El servidor de correo %1 rechazó el destinatario %2.%3")
            .arg(server, exchange.refusedRecipient, reply);
    if (exchange.refusedCommand == "MAIL")
        return QStringLiteral("El servidor de correo %1 rechazó el remitente.%2").arg(server, reply);
    if (!reply.isEmpty())
        return QStringLiteral("El servidor de correo %1 rechazó el mensaje.%2").arg(server, reply);
    // Reached when no refusal was recorded; libcurl's number is then the only clue to give.
    return QStringLiteral("Se perdió la conexión con el servidor de correo %1; el correo no se envió (error %2).")
        .arg(server)
        .arg(static_cast<int>(code));
}

// A server name or address as the URL's host; anything else (a path, a user, a second host) is
// refused.
QByteArray urlHost(const QString& server) {
    // Letters, digits, dots and inner hyphens pass, which covers host names and IPv4 addresses. An
    // empty name matches neither pattern and is refused.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    if (name.match(server).hasMatch())
        return server.toLatin1();
    // An IPv6 address needs brackets in a URL, or its colons would be taken for the start of the
    // port: "::1" becomes "[::1]".
    if (server.contains(u':') && ipv6.match(server).hasMatch())
        return '[' + server.toLatin1() + ']';
    throw Error(QStringLiteral("Nombre de servidor de correo no válido: ") + server);
}

// Adds the brackets and nothing else, so the address must come bare, and rid of line breaks by
// headerSafe or recipientList.
QByteArray angle(const QString& address) {
    return '<' + address.toUtf8() + '>';
}

// Runs on the thread that called send. An empty std::function would throw when called, hence the
// test, and a result other than 0 would make libcurl abort the transfer. The callback must not
// throw, since libcurl's C code lies between it and send.
int onProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* progress = static_cast<const Smtp::Progress*>(data);
    if (*progress)
        (*progress)();
    return 0;
}

// The system's certificates followed by those of the installation's file.
QByteArray trustedCertificates(CURL* curl, const QString& caFile) {
    // Certificates given as a blob take the place of libcurl's bundle file instead of adding to
    // it, so both are joined in one.
    QByteArray bundle;
    char* systemBundle = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &systemBundle) == CURLE_OK && systemBundle) {
        QFile system(QString::fromLocal8Bit(systemBundle));
        // The added line break keeps the END line of the last certificate apart from the BEGIN
        // line that follows when the file does not end in one.
        if (system.open(QIODevice::ReadOnly))
            bundle = system.readAll() + '\n';
    }
    // A system bundle that cannot be opened is passed over, but the configured file must be
    // readable.
    QFile extra(caFile);
    if (!extra.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se puede leer el archivo de certificados ") + caFile);
    return bundle + extra.readAll();
}

// curl_global_init is not thread-safe in every build. With call_once, concurrent senders wait for
// a single initialisation, which lasts for the life of the process.
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

Smtp::Smtp(SmtpSettings settings, Progress progress)
    : m_settings(std::move(settings)), m_progress(std::move(progress)) {}

void Smtp::send(const Message& message) {
    m_lastError.clear();
    try {
        initialiseOnce();
        Easy easy(curl_easy_init());
        if (!easy)
            throw Error(QStringLiteral("No se pudo preparar el envío del correo"));
        CURL* c = easy.get();
        // New for each send, so that a refusal met by an earlier message cannot enter this one's
        // error text.
        Exchange exchange;
        check(curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &onExchange));
        check(curl_easy_setopt(c, CURLOPT_DEBUGDATA, &exchange));
        // Without verbose mode libcurl does not call the debug function, and the exchange would
        // stay empty.
        check(curl_easy_setopt(c, CURLOPT_VERBOSE, 1L));

        const QString server = headerSafe(m_settings.server);
        const bool implicit = m_settings.security == Security::ImplicitTls;
        const QByteArray url = (implicit ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) +
                               urlHost(server) + ':' + QByteArray::number(m_settings.port);
        check(curl_easy_setopt(c, CURLOPT_URL, url.constData()));
        // Encryption is required: without it the exchange stops before the credentials.
        check(curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL)));
        check(curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L));
        check(curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L));
        // Declared outside the block because of CURL_BLOB_NOCOPY: libcurl reads the bytes from
        // here during the transfer.
        QByteArray bundle;
        if (!m_settings.caFile.trimmed().isEmpty()) {
            bundle = trustedCertificates(c, m_settings.caFile.trimmed());
            curl_blob blob{bundle.data(), static_cast<size_t>(bundle.size()), CURL_BLOB_NOCOPY};
            check(curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob));
        }
        const QByteArray proxy = headerSafe(m_settings.proxyHost).toUtf8();
        if (!proxy.isEmpty()) {
            check(curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData()));
            check(curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(m_settings.proxyPort)));
            // Through a CONNECT tunnel the proxy just relays bytes, so SMTP and its TLS run end to
            // end with the mail server.
            check(curl_easy_setopt(c, CURLOPT_HTTPPROXYTUNNEL, 1L));
        }
        check(curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_settings.connectTimeoutSeconds)));
        // This limit covers the whole transfer, attachment included. A file of 30 MB grows to
        // about 40 MB in base64, so with 300 seconds the line must carry some 133 kB per second.
        check(curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(m_settings.totalTimeoutSeconds)));
        check(
            curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_settings.responseTimeoutSeconds)));
        // Keeps libcurl from using signals for its timeouts; signals belong to the whole process
        // and do not suit a program with several threads.
        check(curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L));
        const QByteArray user = m_settings.user.toUtf8();
        const QByteArray password = m_settings.password.toUtf8();
        // Without a user there is no login, and a password given alone is ignored.
        if (!user.isEmpty()) {
            check(curl_easy_setopt(c, CURLOPT_USERNAME, user.constData()));
            check(curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData()));
        }
        // The progress function is called only while NOPROGRESS is off, and it is on by default.
        check(curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L));
        check(curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress));
        check(curl_easy_setopt(c, CURLOPT_XFERINFODATA, &m_progress));

        const QString from = headerSafe(message.from);
        const QByteArray mailFrom = angle(from);
        check(curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData()));
        const QStringList recipients = message.recipientList();
        if (recipients.isEmpty())
            throw Error(QStringLiteral("El mensaje no tiene destinatarios"));
        List rcpt;
        for (const QString& r : recipients)
            append(rcpt, angle(r));
        // The list is not copied, so rcpt must outlive the transfer. By default libcurl gives up
        // at a refused recipient, so one bad address stops the message for all.
        check(curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get()));

        List headers;
        append(headers, "Date: " + headerDate(QDateTime::currentDateTime()));
        append(headers, "From: " + mailFrom);
        // Recipients a and b are joined to "a>, <b", and angle closes the ends: "<a>, <b>".
        append(headers, "To: " + angle(recipients.join(QStringLiteral(">, <"))));
        append(headers, "Subject: " + encodedHeader(message.subject));
        // A random UUID makes the id unique; its right side is what follows the last "@" of the
        // sender, or "localhost" when there is none.
        append(headers, "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
                            (from.contains(u'@') ? from.section(u'@', -1).toUtf8() : QByteArrayLiteral("localhost")) +
                            '>');
        append(headers, "MIME-Version: 1.0");
        check(curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get()));

        std::vector<List> partHeaders;
        Mime mime(curl_mime_init(c));
        curl_mimepart* text = curl_mime_addpart(mime.get());
        // Line ends of the body go out as CRLF.
        QByteArray body = message.body.toUtf8();
        // The order matters: pairs become LF first, or the next step would make two line ends of
        // each. "a\r\nb\rc\n" turns into "a\nb\nc\n" and then "a\r\nb\r\nc\r\n".
        body.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        check(curl_mime_data(text, body.constData(), static_cast<size_t>(body.size())));
        check(curl_mime_type(text, "text/plain; charset=UTF-8"));
        check(curl_mime_encoder(text, "base64"));
        const QString attachment = message.attachment.trimmed();
        if (!attachment.isEmpty()) {
            // Checked here so that a missing file or a folder gets a message of its own. The
            // content is read during the transfer, so the file must stay in place until then.
            if (!QFileInfo(attachment).isFile())
                throw Error(QStringLiteral("No se encuentra el archivo adjunto ") + attachment);
            curl_mimepart* file = curl_mime_addpart(mime.get());
            check(curl_mime_filedata(file, QFile::encodeName(attachment).constData()));
            // The name goes in the part's own headers, encoded as mail readers expect; libcurl would
            // write it raw.
            check(curl_mime_filename(file, nullptr));
            const QString name = headerSafe(QFileInfo(attachment).fileName());
            partHeaders.push_back(List());
            append(partHeaders.back(), "Content-Type: application/octet-stream; name=\"" + encodedHeader(name) + '"');
            append(partHeaders.back(), "Content-Disposition: attachment; " + attachmentName(name));
            // The 0 leaves the list in the ownership of partHeaders, which therefore has to
            // outlive the transfer.
            check(curl_mime_headers(file, partHeaders.back().get(), 0));
            check(curl_mime_encoder(file, "base64"));
        }
        check(curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get()));

        const CURLcode result = curl_easy_perform(c);
        if (result != CURLE_OK)
            throw Error(failureText(result, exchange, m_settings));
    } catch (const Error& e) {
        // Only an Error is recorded; another exception, such as std::bad_alloc, passes through and
        // leaves the last error empty.
        m_lastError = e.message();
        throw;
    }
}

} // namespace mail
