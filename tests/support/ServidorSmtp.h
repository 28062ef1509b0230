#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// An SMTP listener on the loopback address for the mail tests, in a thread of its own, with a
// certificate for 127.0.0.1 made at run time (its file serves as the tests' CA file). It accepts
// any account and keeps what it was told.
class ServidorSmtp {
public:
    enum class Modo {
        StartTls,    // plain greeting, STARTTLS offered
        Implicito,   // TLS from the first byte
        SinStartTls, // plain greeting, no STARTTLS: a STARTTLS is refused
    };
    struct Recibido {
        QList<QByteArray> credenciales;   // the decoded AUTH exchanges
        bool credencialesCifradas = true; // every AUTH came over TLS
        QByteArray remitente;
        QList<QByteArray> destinatarios;
        QByteArray datos;          // the message, dot-stuffing undone
        QList<QByteArray> ordenes; // every command line, as received
    };

    // What the listener refuses, as a real server would: one recipient (550), every login (535).
    struct Rechazos {
        QByteArray destinatario;
        bool credenciales = false;
    };

    explicit ServidorSmtp(Modo modo);
    ~ServidorSmtp();
    ServidorSmtp(const ServidorSmtp&) = delete;
    ServidorSmtp& operator=(const ServidorSmtp&) = delete;

    quint16 puerto() const;
    static QString archivoCertificado();
    Recibido recibido() const;
    void rechazar(const Rechazos& rechazos);

    class Hilo;

private:
    std::unique_ptr<Hilo> m_hilo;
};

// The parts of a MIME message as a test reads them.
struct MensajeLeido {
    QByteArray encabezados;
    QString asunto;     // decoded
    QString cuerpo;     // the text part, decoded
    QByteArray adjunto; // the attached file, decoded
    QString nombreAdjunto;
};
MensajeLeido LeerMensaje(const QByteArray& datos);

// An HTTP proxy on the loopback address that tunnels CONNECT requests, keeping the targets asked.
class ProxyTunel {
public:
    ProxyTunel();
    ~ProxyTunel();
    ProxyTunel(const ProxyTunel&) = delete;
    ProxyTunel& operator=(const ProxyTunel&) = delete;

    quint16 puerto() const;
    QList<QByteArray> destinos() const;

    class Hilo;

private:
    std::unique_ptr<Hilo> m_hilo;
};
