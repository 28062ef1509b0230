#pragma once

#include <QString>

// Where files live. Every path the program builds goes through here, and every path that comes
// written the Windows way (settings, company list, installation file) is turned into ours:
//
// - the installation folder (the folder the program starts in) holds ADMINBD.inf,
//   TABLASBIENOR.inf, the templates, Especificos/, the report layouts and the manual; a bare or
//   relative name is taken inside it; "\Corvana\Dozaviv Izuvi" (the program's folder on the server)
//   is this folder;
// - the data folder is "datos/" inside it: "\Datos Zarn" and "C:\DATOS ZARN" stand for it;
// - the copies folder is "Copias/" inside the data folder unless the setting GRUTACOPIAS names
//   another; "\Corvana\Dozaviv Izuvi\Copias" stands for it;
// - the user's work folder (GRUTAUSU) is the user's home when the setting is empty, and always
//   ends in "/", so "work folder + file name" joins by plain concatenation;
// - a drive root ("C:\") stands for the user's home, and a server share ("\\SERVIDOR\...") for
//   this machine.
//
// "\" becomes "/"; the Windows folder names above are recognised whatever their case (as Windows
// does), and everything else keeps the case it was written in: the file system is case-sensitive.
// Folders are returned ending in "/".
class TRutas {
public:
    // The installation folder is the current folder when none is given.
    TRutas();
    explicit TRutas(const QString& carpetaInstalacion);

    const QString& Instalacion() const noexcept { return m_instalacion; }
    QString Datos() const;
    // `rutaCopias` is the setting GRUTACOPIAS.
    QString Copias(const QString& rutaCopias) const;
    // `rutaUsuario` is the setting GRUTAUSU followed by the login.
    QString Usuario(const QString& rutaUsuario) const;

    // The path on this machine for a path written the Windows way; an empty text stays empty.
    QString Ruta(const QString& ruta) const;

    // The folder followed by the name, with exactly one "/" between them.
    static QString Unir(const QString& carpeta, const QString& nombre);
    static QString ConBarraFinal(const QString& carpeta);
    // The log database's location for a company or accounting database's location: trimmed, a
    // final ".GDB" (in capitals, exactly) removed, then ".LOG".
    static QString RutaLog(const QString& ubicacion);

private:
    QString m_instalacion;
};
