#pragma once

#include <QString>
#include <QStringList>

class TGlobalC;

namespace db {
class Attachment;
struct Credentials;
} // namespace db

// The compressed copy of a company (a ZIP archive written with libzip), made by the main
// program's automatic copy and by the console's copy: the company database as "Copia.ZARN", its
// log database as "Copia.LOG" and the specifics folders under their own names; and the reading of
// the database back out of such an archive.
namespace UCopiaComprimida {

// The company connection closed for the length of the object and opened again at its end (a
// failure to open it shown as the database's message).
class TConexionCerrada {
public:
    explicit TConexionCerrada(db::Attachment& base);
    ~TConexionCerrada();
    TConexionCerrada(const TConexionCerrada&) = delete;
    TConexionCerrada& operator=(const TConexionCerrada&) = delete;

private:
    db::Attachment& m_base;
};

// What goes into a copy.
struct TContenido {
    QString base;         // the company database file
    QString log;          // its log database file
    QStringList carpetas; // each added with its files under the folder's own name
};

// How the writing of a copy went.
struct TResultado {
    bool enUso = false;       // another connection had the database open: nothing was packed
    bool baseCopiada = false; // the database went into the archive
    bool logCopiado = false;  // the log went into it
    QString faltante;         // a folder's file that could not be added: then no archive is written
    bool hecha = false;       // the archive was written whole
};

// The specifics folders of a copy: the installation's "Especificos" and the folders the settings
// whose keys begin with "GNOMESPECIFICOS" name (inside the installation when relative), those that
// exist. A missing "Especificos" gives the warning "No se puede Sacar copia de la Carpeta " + its
// path, and the copy goes on without it.
QStringList Carpetas(TGlobalC& global);

// Writes the archive `nombre`, replacing a file of that name only once the new one is whole (a
// failure leaves the old one as it was). The database is packed only while no other connection
// is attached to it, since a file in use can be read half-written; the company connection is
// closed while it is packed and opened again on every path.
TResultado Escribir(db::Attachment& empresa, const QString& nombre, const TContenido& contenido);
// The archive itself, from files no connection holds: written in the archive's folder as a file
// with no name until it is whole and flushed (a failure or a kill leaves no file of its own), then
// put in the place of `nombre` with the database file's permissions.
TResultado Empacar(const QString& nombre, const TContenido& contenido);

// Why the file is not a sound database, in the engine's words: it does not open, or the engine's
// validation finds damage (pages it finds unused are lost space, not damage). Empty when sound.
QString DanoBase(const QString& archivo, const db::Credentials& credenciales);

// The warning for an archive the writing left unwritten although its database was packed: the file
// of a folder that could not be added, or the archive that could not be closed.
void AvisarNoEscrita(const TResultado& resultado, const QString& nombre, const QString& base);

// Reads the entry named `entrada` of the archive (by its name, never by a path the archive gives)
// into the file `destino`, which must not exist.
enum class Extraccion { Hecha, SinEntrada, Fallo };
Extraccion Extraer(const QString& archivo, const QString& entrada, const QString& destino);

} // namespace UCopiaComprimida
