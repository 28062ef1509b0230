/*
 * Sends one mail message with the user's account, and keeps the two things that needs: the
 * installation's mail settings and the encryption of the stored password. A sending reads the
 * settings file, lets the user's own variables override server, port and proxy, completes the
 * account from the modal window when it is lacking, and hands the result to the SMTP class. The
 * account lives in the TGlobalC object, so what the window returns serves later sendings too.
 * Encrypting and decrypting share one key file, which is created on the encrypting path and not on
 * the reading one.
 */
#include "app/U_Correo.h"

#include "app/U_GlobalC.h"
#include "platform/data/Errors.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"
#include "platform/mail/Error.h"
#include "platform/mail/Smtp.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <stdexcept>

namespace {

// Tells an encrypted value from a plain one. Values already stored carry it, so with another text
// here they would be read as plain passwords.
const QString kMarca = QStringLiteral("SBX1:");

std::runtime_error Falla(const QString& texto, const QString& archivo) {
    return std::runtime_error(QString(texto + archivo).toStdString());
}

void Escribir(const QString& archivo, const QByteArray& contenido) {
    // Made for its owner only before anything is written, and put in the file's place whole.
    try {
        // The mode goes in with the call, so the key is not left with wider permissions between
        // the writing and a later change of mode.
        files::writeReplacing(archivo, contenido, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const files::Error&) {
        // The platform's error becomes a runtime_error that names the path.
        throw Falla(QStringLiteral("No se pudo escribir el archivo "), archivo);
    }
}

QString ArchivoLlave(const TRutas& rutas) {
    return TRutas::Unir(rutas.Instalacion(), QStringLiteral("CORREO.key"));
}

void IniciarSodium() {
    // sodium_init returns 0 the first time, 1 when the library is already started and -1 on
    // failure, so calling this before each use of the key does no harm.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not start");
}

// The installation key; made when `crear` and there is none. A key of the wrong size is never
// replaced, since every password stored under the right one would become unreadable: the user is
// told, and the caller's work ends (data::Abort) when it needed the key to protect a password.
QByteArray Llave(const TRutas& rutas, bool crear) {
    // Comes before the file is looked at, so the library is ready for the key generator here and
    // for the nonce and the cipher in the callers.
    IniciarSodium();
    QFile f(ArchivoLlave(rutas));
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray llave = f.readAll();
        if (llave.size() == crypto_secretbox_KEYBYTES)
            return llave;
        interaction::service().warning(
            QStringLiteral("El archivo de llave %1 no es válido: tiene %2 bytes y debe tener %3. No se reemplazó, "
                           "para no perder las claves de correo guardadas; restaure el archivo original.")
                .arg(f.fileName())
                .arg(llave.size())
                .arg(crypto_secretbox_KEYBYTES));
        // With `crear` false the caller is only reading: it gets an empty key, and
        // TClaveCorreo::Leer turns that into an empty password instead of stopping.
        if (crear)
            throw data::Abort();
        return {};
    }
    // A key made now could not open anything encrypted earlier, so a reader gets an empty one and
    // no file is created.
    if (!crear)
        return {};
    QByteArray llave(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(llave.data()));
    // Stored before it is returned: if the writing fails, the exception leaves here and no
    // password is encrypted under a key that was not kept.
    Escribir(ArchivoLlave(rutas), llave);
    return llave;
}

// "Nombre de puerto" read as an integer, or the warning and the silent end of the caller's work.
int Puerto(const QString& texto, const QString& mensaje) {
    bool ok = false;
    // toInt gives 0 for a text it cannot read, so `ok` and not the number decides. " 587 " passes
    // as 587; "587a" gives the warning.
    const int puerto = texto.trimmed().toInt(&ok);
    if (!ok) {
        interaction::service().warning(mensaje);
        throw data::Abort();
    }
    return puerto;
}

// The three parts of the account must have something besides blanks. The sending asks this twice,
// before the window to see whether it is needed and after it to see whether it was filled in.
bool Completa(const TGlobalC& g) {
    return !g.UsuarioCorreo.trimmed().isEmpty() && !g.ClaveCorreo.trimmed().isEmpty() &&
           !g.CorreoUsuario.trimmed().isEmpty();
}

// The failure log of the work folder: three lines, a carriage return before each line end; it
// never holds the password, and a failure to write it is ignored.
void EscribirFalla(const TGlobalC& g, const QString& servidor, const QString& error) {
    // The folder and the name are joined without a separator, so RutaUsuario has to end in one.
    // Opening truncates, so the file holds just the latest failure.
    QFile f(g.RutaUsuario + QStringLiteral("email.log"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QString texto = QStringLiteral("Mensaje retornado por SendMail:\r\n") + QStringLiteral("Host:") + servidor +
                          QStringLiteral(", Usuario:") + g.UsuarioCorreo + QStringLiteral(", Email:") +
                          g.CorreoUsuario + QStringLiteral("\r\n") + error + QStringLiteral("\r\n");
    f.write(texto.toUtf8());
}

} // namespace

QString TAjustesCorreo::Archivo(const TRutas& rutas) {
    return TRutas::Unir(rutas.Instalacion(), QStringLiteral("CORREO.inf"));
}

TAjustesCorreo TAjustesCorreo::Leer(const TRutas& rutas) {
    TAjustesCorreo a;
    // The defaults are already in `a`, so returning early hands them over unchanged.
    QFile f(Archivo(rutas));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return a;
    while (!f.atEnd()) {
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        // The first "=" splits the line, so a value may hold others: "DOMINIO=a=b" gives "a=b".
        // Lines without one (-1) or with nothing before it (0) are skipped.
        const qsizetype igual = linea.indexOf(u'=');
        if (igual <= 0)
            continue;
        const QString clave = linea.left(igual).trimmed().toUpper();
        // A key that is present with nothing after the "=" replaces the default with an empty
        // text; only a key that is absent keeps it.
        const QString valor = linea.mid(igual + 1).trimmed();
        if (clave == u"SERVIDOR")
            a.Servidor = valor;
        else if (clave == u"DOMINIO")
            a.Dominio = valor;
        else if (clave == u"EJEMPLOCORREO")
            a.EjemploCorreo = valor;
        else if (clave == u"EJEMPLOSERVIDOR")
            a.EjemploServidor = valor;
        else if (clave == u"CERTIFICADOS")
            a.Certificados = rutas.Ruta(valor);
    }
    return a;
}

void TAjustesCorreo::Escribir(const QString& archivo) const {
    // Certificados goes out as the object holds it; when the object came from Leer, that is the
    // path already mapped to this machine.
    const QString texto = QStringLiteral("SERVIDOR=") + Servidor + QStringLiteral("\nDOMINIO=") + Dominio +
                          QStringLiteral("\nEJEMPLOCORREO=") + EjemploCorreo + QStringLiteral("\nEJEMPLOSERVIDOR=") +
                          EjemploServidor + QStringLiteral("\nCERTIFICADOS=") + Certificados + u'\n';
    try {
        files::writeReplacing(archivo, texto.toUtf8());
    } catch (const files::Error&) {
        throw Falla(QStringLiteral("No se pudo escribir el archivo "), archivo);
    }
}

namespace TClaveCorreo {

bool EsProtegida(const QString& almacenado) {
    return almacenado.startsWith(kMarca);
}

QString Proteger(const TRutas& rutas, const QString& clave) {
    // An empty password stays an empty text, so clearing it neither needs nor creates the key.
    if (clave.isEmpty())
        return {};
    const QByteArray llave = Llave(rutas, true);
    const QByteArray plano = clave.toUtf8();
    // The buffer holds the nonce (24 bytes), the authentication tag (16) and the ciphertext, as
    // long as the UTF-8 text. A password of 48 ASCII characters takes 88 bytes, 120 characters in
    // Base64 and 125 with the marking.
    QByteArray salida(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plano.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(salida.data());
    // The nonce must differ for each encryption under the same key; it is not secret and travels
    // in front, where Leer finds it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plano.constData()),
                          static_cast<unsigned long long>(plano.size()), nonce,
                          reinterpret_cast<const unsigned char*>(llave.constData()));
    return kMarca + QString::fromLatin1(salida.toBase64());
}

QString Leer(const TRutas& rutas, const QString& almacenado) {
    if (!EsProtegida(almacenado))
        return almacenado;
    const QByteArray llave = Llave(rutas, false);
    const QByteArray datos = QByteArray::fromBase64(almacenado.mid(kMarca.size()).toLatin1());
    const qsizetype minimo = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Checked before the subtraction below, which would give a negative size for a text cut short.
    if (llave.size() != crypto_secretbox_KEYBYTES || datos.size() < minimo)
        return {};
    QByteArray plano(datos.size() - minimo, Qt::Uninitialized);
    const auto* nonce = reinterpret_cast<const unsigned char*>(datos.constData());
    // The length passed covers the tag and the ciphertext, that is everything after the nonce. A
    // wrong key or an altered byte fails the tag check, and the answer is then empty rather than
    // garbage.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plano.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(datos.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char*>(llave.constData())) != 0)
        return {};
    return QString::fromUtf8(plano);
}

} // namespace TClaveCorreo

void AplicarCuentaCorreo(TGlobalC& g, const QVariantMap& valores) {
    // A name missing from the map reads as false or as an empty text, so an empty map counts as
    // not cancelled and leaves the account incomplete.
    g.CorreoCancelado = valores.value(QStringLiteral("cancelado")).toBool();
    if (g.CorreoCancelado) {
        // Cancelling also forgets the earlier account, so the next sending finds it incomplete and
        // opens the window again.
        g.UsuarioCorreo.clear();
        g.ClaveCorreo.clear();
        g.CorreoUsuario.clear();
        return;
    }
    g.UsuarioCorreo = valores.value(QStringLiteral("usuario")).toString().trimmed();
    g.ClaveCorreo = valores.value(QStringLiteral("clave")).toString().trimmed();
    g.CorreoUsuario = valores.value(QStringLiteral("correo")).toString().trimmed();
}

bool EnviarCorreoUsuario(TGlobalC& g, bool alterno, const QString& servidor, const QString& destinatarios,
                         bool pedirCuenta, int puerto, QString& resultado, const QString& adjunto,
                         const QString& cuerpo, const QString& asunto) {
    // Clears a cancellation left by an earlier sending, which would otherwise end this one at the
    // check below even when no window is shown.
    g.CorreoCancelado = false;
    const QString usuario = g.UsuarioNombre;
    const TAjustesCorreo ajustes = TAjustesCorreo::Leer(g.Rutas);
    mail::SmtpSettings s;
    s.server = servidor;
    s.port = puerto;
    const QString servidorUsuario = g.LeeVariable(QStringLiteral("GSERVIDORMAIL") + usuario);
    const QString puertoUsuario = g.LeeVariable(QStringLiteral("GPUERTOMAIL") + usuario);
    // The user's server and port count only as a pair; with one of them missing, both of the
    // caller's stay.
    if (!servidorUsuario.isEmpty() && !puertoUsuario.isEmpty()) {
        s.port = Puerto(puertoUsuario, QStringLiteral("Numero de puerto incorrecto."));
        s.server = servidorUsuario;
    }
    // Always encrypted: TLS from the start for a secure account, otherwise STARTTLS required.
    s.security = g.LeeVariable(QStringLiteral("GCORREOSEGURO") + usuario) == u"S" ? mail::Security::ImplicitTls
                                                                                  : mail::Security::StartTls;
    if (alterno) {
        const QString proxy = g.LeeVariable(QStringLiteral("GSERVPROX") + usuario);
        const QString puertoProxy = g.LeeVariable(QStringLiteral("GPUERTOPROX") + usuario);
        // Here too a lone host or a lone port is ignored and the message goes without a proxy.
        if (!proxy.isEmpty() && !puertoProxy.isEmpty()) {
            s.proxyPort = Puerto(puertoProxy, QStringLiteral("Numero de puerto proxy incorrecto."));
            s.proxyHost = proxy;
        }
    }
    // Only the server falls back on the settings file; the port stays the one chosen above.
    if (s.server.trimmed().isEmpty())
        s.server = ajustes.Servidor;
    s.server = s.server.trimmed();
    s.caFile = ajustes.Certificados;

    if (pedirCuenta || !Completa(g))
        AplicarCuentaCorreo(g, interaction::service().showModal(QStringLiteral("TUserPassEmail")).values);
    // A cancellation leaves `resultado` empty, which lets the caller tell it from a failure, where
    // false comes with a text.
    if (g.CorreoCancelado) {
        resultado.clear();
        return false;
    }
    // Reached with the window accepted but a box left blank.
    if (!Completa(g)) {
        resultado = QStringLiteral("Falta de Parametros");
        return false;
    }
    s.user = g.UsuarioCorreo.trimmed();
    s.password = g.ClaveCorreo.trimmed();

    mail::Message m;
    m.from = g.CorreoUsuario.trimmed();
    m.recipients = destinatarios;
    m.subject = asunto;
    m.body = cuerpo;
    m.attachment = adjunto.trimmed();
    // The windows are repainted while the message travels; what is typed meanwhile waits.
    mail::Smtp smtp(s, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    try {
        // A mail::Error becomes the false result and its message; other exceptions pass on to the
        // caller.
        smtp.send(m);
    } catch (const mail::Error& e) {
        resultado = e.message();
        // The log gets the server finally used, after the user's setting and the fallback, not the
        // one the caller passed.
        if (alterno)
            EscribirFalla(g, s.server, resultado);
        return false;
    }
    resultado = QStringLiteral(" Mensaje enviado!!");
    return true;
}

bool TGlobalC::EnviarCorreo(const QString& servidor, const QString& destinatarios, bool pedirCuenta, int puerto,
                            QString& resultado, const QString& adjunto, const QString& cuerpo, const QString& asunto) {
    // Passing *this makes the account typed in the window stay with the session object.
    return EnviarCorreoUsuario(*this, false, servidor, destinatarios, pedirCuenta, puerto, resultado, adjunto, cuerpo,
                               asunto);
}

bool TGlobalC::EnviarCorreoAlterno(const QString& servidor, const QString& destinatarios, bool pedirCuenta, int puerto,
                                   QString& resultado, const QString& adjunto, const QString& cuerpo,
                                   const QString& asunto) {
    return EnviarCorreoUsuario(*this, true, servidor, destinatarios, pedirCuenta, puerto, resultado, adjunto, cuerpo,
                               asunto);
}
