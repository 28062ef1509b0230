/*
 * Runs a small SMTP server and an HTTP CONNECT proxy on loopback ports picked by the system, and
 * takes apart the MIME message a mail client has sent. Each server lives in a QThread whose run()
 * builds the listener and then spins an event loop; a semaphore holds the constructor back until
 * the port is known. Sessions and tunnels work inside that thread by socket signals and record
 * what they see in fields of the thread object. The test's thread reads or changes those fields
 * under the same mutex and gets copies.
 */
#include "tests/support/ServidorSmtp.h"

#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <stdexcept>

namespace {

// Makes a key and a self-signed certificate by running the openssl program. Both files sit in a
// temporary folder that is removed with this object, so their paths are good only while it exists.
struct Certificado {
    QTemporaryDir carpeta;
    QString cert, key;
    Certificado() {
        cert = carpeta.filePath(QStringLiteral("cert.pem"));
        key = carpeta.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                       QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl could not make the test certificate: " +
                                     openssl.readAllStandardError().toStdString());
    }
};

// Made at the first call and shared by all servers of the process. A constructor that throws
// leaves the static unset, so the next call tries again.
const Certificado& certificado() {
    static const Certificado c;
    return c;
}

// One client's conversation.
class Sesion : public QObject {
public:
    // Must be constructed in the listener's thread, since the socket's signals are handled there.
    // The mutex, the record and the refusals are held by reference and have to outlive the
    // session.
    Sesion(QSslSocket* s, ServidorSmtp::Modo modo, QMutex& m, ServidorSmtp::Recibido& r,
           const ServidorSmtp::Rechazos& no)
        : m_s(s), m_modo(modo), m_mutex(m), m_r(r), m_no(no) {
        QSslConfiguration conf = m_s->sslConfiguration();
        QFile c(certificado().cert), k(certificado().key);
        c.open(QIODevice::ReadOnly);
        k.open(QIODevice::ReadOnly);
        conf.setLocalCertificate(QSslCertificate(c.readAll()));
        conf.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa));
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_s->setSslConfiguration(conf);
        connect(m_s, &QSslSocket::readyRead, this, [this] { leer(); });
        // This runs while the socket is emitting its own signal, so both objects are left for the
        // event loop to delete instead of being destroyed here.
        connect(m_s, &QSslSocket::disconnected, this, [this] {
            m_s->deleteLater();
            deleteLater();
        });
        // With implicit TLS the greeting waits for the handshake to end, so that it is the first
        // thing sent over the encrypted channel.
        if (m_modo == ServidorSmtp::Modo::Implicito) {
            connect(m_s, &QSslSocket::encrypted, this, [this] { decir("220 prueba ESMTP"); });
            m_s->startServerEncryption();
        } else {
            decir("220 prueba ESMTP");
        }
    }

private:
    void decir(const QByteArray& linea) { m_s->write(linea + "\r\n"); }

    // TCP keeps no line limits: a read may bring half a line or several commands. Bytes pile up in
    // m_buffer, and the loop takes out each complete line or message until what remains is
    // incomplete; the rest waits for the next readyRead.
    void leer() {
        m_buffer += m_s->readAll();
        for (;;) {
            if (m_enDatos) {
                const qsizetype fin = m_buffer.indexOf("\r\n.\r\n");
                if (fin < 0)
                    return;
                // Keeps the line break that ends the last line and drops the lone dot. For
                // "Hola\r\n.\r\n", fin is 4: six bytes are kept as "Hola\r\n" and all nine leave
                // the buffer.
                QByteArray datos = m_buffer.left(fin + 2);
                m_buffer.remove(0, fin + 5);
                datos.replace("\r\n..", "\r\n.");
                {
                    QMutexLocker l(&m_mutex);
                    m_r.datos = datos;
                }
                m_enDatos = false;
                decir("250 OK aceptado");
                continue;
            }
            const qsizetype fin = m_buffer.indexOf("\r\n");
            if (fin < 0)
                return;
            const QByteArray linea = m_buffer.left(fin);
            m_buffer.remove(0, fin + 2);
            orden(linea);
        }
    }

    // Ends either form of AUTH. The flag is copied under the lock because rechazar() may change it
    // from the test's thread.
    void autenticado() {
        bool negar = false;
        {
            QMutexLocker l(&m_mutex);
            negar = m_no.credenciales;
        }
        decir(negar ? QByteArrayLiteral("535 5.7.8 Authentication credentials invalid")
                    : QByteArrayLiteral("235 Autenticado"));
    }

    void credencial(const QByteArray& b64) {
        QMutexLocker l(&m_mutex);
        m_r.credenciales.append(QByteArray::fromBase64(b64));
        // Starts true and stays false after the first credential that came in the clear.
        m_r.credencialesCifradas = m_r.credencialesCifradas && m_s->isEncrypted();
    }

    // The lock for the log closes before the branches, because several of them lock the same mutex
    // again and a QMutex is not recursive: holding it here would deadlock.
    void orden(const QByteArray& linea) {
        {
            QMutexLocker l(&m_mutex);
            m_r.ordenes.append(linea);
        }
        // While credentials are awaited, a line is data and not a command, whatever it looks like.
        // AUTH LOGIN without an argument sets 2: the first line leaves 1 and brings the second
        // prompt, the next leaves 0 and brings the verdict.
        if (m_esperaCredencial > 0) {
            credencial(linea);
            if (--m_esperaCredencial > 0)
                decir("334 UGFzc3dvcmQ6");
            else
                autenticado();
            return;
        }
        const QByteArray mayus = linea.toUpper();
        if (mayus.startsWith("EHLO") || mayus.startsWith("HELO")) {
            // STARTTLS is announced only while it can still be used; the EHLO a client repeats
            // after the handshake gets 8BITMIME in its place.
            const bool ofrece = m_modo == ServidorSmtp::Modo::StartTls && !m_s->isEncrypted();
            decir("250-prueba");
            decir("250-AUTH PLAIN LOGIN");
            decir(ofrece ? "250-STARTTLS" : "250-8BITMIME");
            decir("250 SIZE 10000000");
        } else if (mayus.startsWith("STARTTLS")) {
            if (m_modo != ServidorSmtp::Modo::StartTls || m_s->isEncrypted()) {
                decir("502 Orden no disponible");
                return;
            }
            // The reply has to be written before encryption starts, since the client waits for it
            // in plain text before its handshake.
            decir("220 Listo para TLS");
            m_s->startServerEncryption();
        } else if (mayus.startsWith("AUTH PLAIN")) {
            // Taken from linea and not from the upper-case copy, because base64 distinguishes
            // case. The 10 is the length of "AUTH PLAIN", and of "AUTH LOGIN" below.
            const QByteArray resto = linea.mid(10).trimmed();
            if (resto.isEmpty()) {
                m_esperaCredencial = 1;
                decir("334 ");
            } else {
                credencial(resto);
                autenticado();
            }
        } else if (mayus.startsWith("AUTH LOGIN")) {
            const QByteArray resto = linea.mid(10).trimmed();
            if (!resto.isEmpty())
                credencial(resto);
            m_esperaCredencial = resto.isEmpty() ? 2 : 1;
            decir(resto.isEmpty() ? "334 VXNlcm5hbWU6" : "334 UGFzc3dvcmQ6");
        } else if (mayus.startsWith("MAIL FROM:")) {
            QMutexLocker l(&m_mutex);
            m_r.remitente = linea.mid(10).trimmed().split(' ').constFirst();
            decir("250 OK");
        } else if (mayus.startsWith("RCPT TO:")) {
            const QByteArray destinatario = linea.mid(8).trimmed();
            QByteArray refusal;
            {
                QMutexLocker l(&m_mutex);
                // A refused recipient is recorded too. The comparison is exact and includes the
                // brackets; with no refusal set it looks for "<>", so ordinary addresses pass.
                m_r.destinatarios.append(destinatario);
                if (destinatario == '<' + m_no.destinatario + '>')
                    refusal = "550 5.1.1 " + destinatario + ": Recipient address rejected: User unknown";
            }
            decir(refusal.isEmpty() ? QByteArrayLiteral("250 OK") : refusal);
        } else if (mayus == "DATA") {
            // From here leer() gathers the message instead of splitting commands, until the
            // closing dot.
            m_enDatos = true;
            decir("354 Termine con .");
        } else if (mayus == "QUIT") {
            decir("221 Adios");
            m_s->disconnectFromHost();
        } else {
            decir("250 OK");
        }
    }

    QSslSocket* m_s;
    ServidorSmtp::Modo m_modo;
    QMutex& m_mutex;
    ServidorSmtp::Recibido& m_r;
    const ServidorSmtp::Rechazos& m_no;
    QByteArray m_buffer;
    bool m_enDatos = false;
    int m_esperaCredencial = 0;
};

// Overrides incomingConnection to wrap the raw descriptor in a QSslSocket, which can begin in
// plain text and turn to TLS later.
class Escucha : public QTcpServer {
public:
    Escucha(ServidorSmtp::Modo modo, QMutex& m, ServidorSmtp::Recibido& r, const ServidorSmtp::Rechazos& no)
        : m_modo(modo), m_mutex(m), m_r(r), m_no(no) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* s = new QSslSocket(this);
        s->setSocketDescriptor(descriptor);
        new Sesion(s, m_modo, m_mutex, m_r, m_no);
    }

private:
    ServidorSmtp::Modo m_modo;
    QMutex& m_mutex;
    ServidorSmtp::Recibido& m_r;
    const ServidorSmtp::Rechazos& m_no;
};

} // namespace

// Owns everything the two threads share. The mutex guards recibido and rechazos; puerto is written
// once, before the semaphore is released, and needs no lock afterwards.
class ServidorSmtp::Hilo : public QThread {
public:
    explicit Hilo(Modo modo) : m_modo(modo) {}
    // Ends the event loop and waits for run() to return, since the listener in it uses the members
    // destroyed next and a QThread must not be destroyed while running.
    ~Hilo() override {
        quit();
        wait();
    }
    void run() override {
        // Built here and not as a member, so that it belongs to this thread and exec() delivers
        // its events.
        Escucha escucha(m_modo, mutex, recibido, rechazos);
        if (escucha.listen(QHostAddress::LocalHost, 0))
            puerto = escucha.serverPort();
        // Released even when listen() fails, or the constructor would wait forever; a port of 0
        // tells it of the failure.
        listo.release();
        exec();
    }

    Modo m_modo;
    mutable QMutex mutex;
    Recibido recibido;
    Rechazos rechazos;
    quint16 puerto = 0;
    QSemaphore listo;
};

// The certificate is made first, in the caller's thread, so that a failure of openssl is thrown to
// the test and not inside run().
ServidorSmtp::ServidorSmtp(Modo modo) : m_hilo(std::make_unique<Hilo>(modo)) {
    (void)certificado();
    m_hilo->start();
    m_hilo->listo.acquire();
    if (m_hilo->puerto == 0)
        throw std::runtime_error("the test SMTP listener could not listen");
}

ServidorSmtp::~ServidorSmtp() = default;

quint16 ServidorSmtp::puerto() const {
    return m_hilo->puerto;
}

QString ServidorSmtp::archivoCertificado() {
    return certificado().cert;
}

// Replaces the whole set of refusals; open sessions obey it from their next check, as they hold a
// reference to it.
void ServidorSmtp::rechazar(const Rechazos& rechazos) {
    QMutexLocker l(&m_hilo->mutex);
    m_hilo->rechazos = rechazos;
}

ServidorSmtp::Recibido ServidorSmtp::recibido() const {
    QMutexLocker l(&m_hilo->mutex);
    return m_hilo->recibido;
}

namespace {

// Joins the bytes of all encoded words before decoding UTF-8, so a character split between two
// words survives. "=?UTF-8?B?SG9sYQ==?=" gives "Hola"; text outside the encoded words is dropped
// when there is at least one.
QString decodificarEncabezado(const QByteArray& valor) {
    static const QRegularExpression palabra(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString texto = QString::fromLatin1(valor);
    if (!texto.contains(palabra))
        return texto.trimmed();
    QByteArray bytes;
    for (auto it = palabra.globalMatch(texto); it.hasNext();)
        bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}

// The header named, unfolded.
QByteArray encabezado(const QByteArray& encabezados, const QByteArray& nombre) {
    QByteArray unidos = encabezados;
    unidos.replace("\r\n ", " ").replace("\r\n\t", " ");
    // The names are compared without case and the first match wins; trimming removes the carriage
    // return left by the split. A missing header gives an empty value.
    for (const QByteArray& linea : unidos.split('\n')) {
        if (linea.toLower().startsWith(QByteArray(nombre.toLower() + ":")))
            return linea.mid(nombre.size() + 1).trimmed();
    }
    return {};
}

} // namespace

// Expects a multipart message whose parts are in base64. A part with a file name becomes the
// attachment and any other the body; if several are of one kind, the last stays.
MensajeLeido LeerMensaje(const QByteArray& datos) {
    MensajeLeido m;
    const qsizetype corte = datos.indexOf("\r\n\r\n");
    m.encabezados = datos.left(corte);
    m.asunto = decodificarEncabezado(encabezado(m.encabezados, "Subject"));
    const QByteArray tipo = encabezado(m.encabezados, "Content-Type");
    const qsizetype b = tipo.indexOf("boundary=");
    QByteArray limite = tipo.mid(b + 9);
    // Cuts the value at the next parameter and removes the quotes: boundary="abc"; charset=x
    // leaves abc.
    limite = limite.left(limite.indexOf(';') < 0 ? limite.size() : limite.indexOf(';')).replace('"', "");
    const QByteArray partes = datos.mid(corte + 4);
    const QByteArray separador = "--" + limite;
    qsizetype desde = partes.indexOf(separador);
    while (desde >= 0) {
        desde += separador.size();
        // Two dashes right after the separator mark the closing boundary, so no part follows.
        if (partes.mid(desde, 2) == "--")
            break;
        const qsizetype hasta = partes.indexOf(separador, desde);
        const QByteArray parte = partes.mid(desde, hasta - desde).trimmed();
        const qsizetype fin = parte.indexOf("\r\n\r\n");
        const QByteArray cabeza = parte.left(fin);
        QByteArray cuerpo = parte.mid(fin + 4);
        cuerpo.replace("\r\n", "");
        const QByteArray decodificado = QByteArray::fromBase64(cuerpo);
        const QByteArray disposicion = encabezado(cabeza, "Content-Disposition");
        if (disposicion.contains("filename")) {
            m.adjunto = decodificado;
            // The extended parameter (RFC 2231) when there is one, else the quoted name.
            const qsizetype extendido = disposicion.indexOf("filename*=UTF-8''");
            if (extendido >= 0) {
                // Skips the 17 characters of the prefix and undoes the percent encoding:
                // "a%C3%B1o.pdf" becomes "año.pdf".
                const QByteArray valor = disposicion.mid(extendido + 17).split(';').constFirst().trimmed();
                m.nombreAdjunto = QString::fromUtf8(QByteArray::fromPercentEncoding(valor));
            } else {
                QByteArray nombre = disposicion.mid(disposicion.indexOf("filename=") + 9).split(';').constFirst();
                m.nombreAdjunto = QString::fromUtf8(nombre.replace('"', ""));
            }
        } else {
            m.cuerpo = QString::fromUtf8(decodificado);
        }
        desde = hasta;
    }
    return m;
}

namespace {

// One tunnelled connection: the CONNECT line, then bytes relayed both ways.
class Tunel : public QObject {
public:
    Tunel(QTcpSocket* cliente, QMutex& m, QList<QByteArray>& destinos)
        : m_cliente(cliente), m_mutex(m), m_destinos(destinos) {
        connect(m_cliente, &QTcpSocket::readyRead, this, [this] { leerCliente(); });
        connect(m_cliente, &QTcpSocket::disconnected, this, [this] { cerrar(); });
    }

private:
    // m_servidor doubles as the state: while null, bytes are gathered until the blank line that
    // ends the request; once set, they are passed on untouched.
    void leerCliente() {
        if (m_servidor) {
            m_servidor->write(m_cliente->readAll());
            return;
        }
        m_pedido += m_cliente->readAll();
        const qsizetype fin = m_pedido.indexOf("\r\n\r\n");
        if (fin < 0)
            return;
        // The second word of the request line: "CONNECT localhost:465 HTTP/1.1" gives
        // "localhost:465". It is recorded before connecting, so targets that cannot be reached are
        // listed too.
        const QByteArray destino = m_pedido.left(m_pedido.indexOf("\r\n")).split(' ').value(1);
        {
            QMutexLocker l(&m_mutex);
            m_destinos.append(destino);
        }
        const QByteArray resto = m_pedido.mid(fin + 4);
        m_servidor = new QTcpSocket(this);
        // The client is told of success only when the target has accepted. Bytes that arrived
        // behind the request's headers are then forwarded first.
        connect(m_servidor, &QTcpSocket::connected, this, [this, resto] {
            m_cliente->write("HTTP/1.1 200 Connection established\r\n\r\n");
            if (!resto.isEmpty())
                m_servidor->write(resto);
        });
        connect(m_servidor, &QTcpSocket::readyRead, this, [this] { m_cliente->write(m_servidor->readAll()); });
        connect(m_servidor, &QTcpSocket::disconnected, this, [this] { cerrar(); });
        // The last colon separates the port, so colons within the host part stay with it.
        const qsizetype dosPuntos = destino.lastIndexOf(':');
        m_servidor->connectToHost(QString::fromLatin1(destino.left(dosPuntos)), destino.mid(dosPuntos + 1).toUShort());
    }

    // Either side's closing closes the other. disconnectFromHost() sends what is still waiting to
    // be written before it closes.
    void cerrar() {
        m_cliente->disconnectFromHost();
        if (m_servidor)
            m_servidor->disconnectFromHost();
    }

    QTcpSocket* m_cliente;
    QTcpSocket* m_servidor = nullptr;
    QMutex& m_mutex;
    QList<QByteArray>& m_destinos;
    QByteArray m_pedido;
};

} // namespace

// Follows the same start and stop protocol as the SMTP thread; here the mutex guards destinos.
class ProxyTunel::Hilo : public QThread {
public:
    ~Hilo() override {
        quit();
        wait();
    }
    void run() override {
        QTcpServer escucha;
        QObject::connect(&escucha, &QTcpServer::newConnection, &escucha, [this, &escucha] {
            // One newConnection signal may stand for several waiting clients, hence the loop.
            while (QTcpSocket* s = escucha.nextPendingConnection())
                new Tunel(s, mutex, destinos);
        });
        if (escucha.listen(QHostAddress::LocalHost, 0))
            puerto = escucha.serverPort();
        listo.release();
        exec();
    }

    mutable QMutex mutex;
    QList<QByteArray> destinos;
    quint16 puerto = 0;
    QSemaphore listo;
};

// Returns only once the port is known. If it throws, m_hilo is already built, so its destructor
// stops the thread.
ProxyTunel::ProxyTunel() : m_hilo(std::make_unique<Hilo>()) {
    m_hilo->start();
    m_hilo->listo.acquire();
    if (m_hilo->puerto == 0)
        throw std::runtime_error("the test proxy could not listen");
}

ProxyTunel::~ProxyTunel() = default;

quint16 ProxyTunel::puerto() const {
    return m_hilo->puerto;
}

QList<QByteArray> ProxyTunel::destinos() const {
    QMutexLocker l(&m_hilo->mutex);
    return m_hilo->destinos;
}
