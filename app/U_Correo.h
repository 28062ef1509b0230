#pragma once

#include "app/U_Rutas.h"

#include <QString>
#include <QVariantMap>

class TGlobalC;

// The installation's mail settings, in CORREO.inf of the installation folder (lines "CLAVE=valor"):
// the default SMTP server and mail domain, the example captions of the per-user parameters and,
// optionally, a file of certificates trusted besides the system's (CERTIFICADOS=).
struct TAjustesCorreo {
    QString Servidor = QStringLiteral("smtp.correo.example");
    QString Dominio = QStringLiteral("correo.example");
    QString EjemploCorreo = QStringLiteral("usuario@correo.example");
    QString EjemploServidor = QStringLiteral("smtp.correo.example");
    QString Certificados;

    static QString Archivo(const TRutas& rutas);
    // What the file lacks (or a missing file) keeps the value above; the certificates' file is
    // mapped onto this machine.
    static TAjustesCorreo Leer(const TRutas& rutas);
    void Escribir(const QString& archivo) const;
};

// The mail password as VARIOS keeps it: encrypted (libsodium's secretbox, a fresh nonce each time)
// under a key of the installation, CORREO.key in the installation folder, readable by its owner
// only and made when first needed. The stored text begins with "SBX1:".
namespace TClaveCorreo {
// The longest password the boxes take: protected, it still fits VARIOS.CONTENIDO.
constexpr int LargoMaximo = 48;
// A key file of the wrong size is refused with a message and ends the caller's work (data::Abort).
QString Proteger(const TRutas& rutas, const QString& clave);
// A value without the marking is an older plain value, taken as it is; a protected value this
// installation cannot open counts as empty.
QString Leer(const TRutas& rutas, const QString& almacenado);
bool EsProtegida(const QString& almacenado);
} // namespace TClaveCorreo

// The mail account asked for in the window "TUserPassEmail": its values "usuario", "clave",
// "correo" and "cancelado" (the window's "Cancelar").
void AplicarCuentaCorreo(TGlobalC& g, const QVariantMap& valores);

// The sending of one message with the user's account (TGlobalC::EnviarCorreo and
// EnviarCorreoAlterno): `alterno` adds the user's proxy and the failure log email.log of the work
// folder. A port setting that is not a number stops the caller's operation (data::Abort) after its
// warning.
bool EnviarCorreoUsuario(TGlobalC& g, bool alterno, const QString& servidor, const QString& destinatarios,
                         bool pedirCuenta, int puerto, QString& resultado, const QString& adjunto,
                         const QString& cuerpo, const QString& asunto);
