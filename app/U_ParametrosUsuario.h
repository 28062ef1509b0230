#pragma once

#include <QString>

class TGlobalC;

// What the per-user parameters window shows and saves for the signed-in user: rows of VARIOS
// whose key is a prefix followed by the login (upper-cased, so a lower-case login shares them),
// five of them also held in the session. "Correo Seguro" is per login as well.
struct TParametrosUsuario {
    QString PtoTexto, RutaUsu, Usuario, Clave, Mail, Servidor, Puerto, Cuerpo;
    bool CorreoSeguro = false;

    // The session copies (the work folder as it is stored) and the other keys; clears the mark of
    // a cancelled mail account window.
    static TParametrosUsuario Leer(TGlobalC& g);
    // The work folder trimmed and ending in its separator.
    static QString CarpetaConBarra(const QString& carpeta);
    // Saves every key in one transaction and replaces the session copies: false, after "Directorio
    // de Archivos de Usuario No Existe!!!" and with nothing written, when the folder (ended with
    // its separator here as well) does not exist on this machine.
    bool Grabar(TGlobalC& g);
};

// The address a mail user name stands for: the name, "@" and the installation's mail domain.
QString CorreoDeUsuario(const TGlobalC& g, const QString& usuario);
