/*
 * Turns paths written the Windows way into paths on this machine, all resting on one installation
 * folder fixed at construction. Ruta does the translation, trying the known folder names before
 * the general rules for drives, absolute and relative paths. Copias and Usuario pass their setting
 * through it, and Unir and ConBarraFinal keep the separators regular.
 */
#include "app/U_Rutas.h"

#include <QDir>

#include <optional>

namespace {

QString conBarras(const QString& ruta) {
    QString r = ruta;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return r;
}

// What follows the folder `carpeta` at the start of `ruta` ("" or "/..."), the folder's name
// compared whatever its case; nothing when `ruta` does not begin with that whole folder.
std::optional<QString> despuesDe(const QString& ruta, QLatin1StringView carpeta) {
    if (!ruta.startsWith(carpeta, Qt::CaseInsensitive))
        return std::nullopt;
    const QString resto = ruta.mid(carpeta.size());
    // The match must end at a folder boundary: "/Datos Zarn/a" gives "/a", but "/Datos Zarn2" is
    // another folder and gives nothing.
    if (!resto.isEmpty() && resto.front() != QLatin1Char('/'))
        return std::nullopt;
    return resto;
}

bool conUnidad(const QString& ruta) {
    // "C:" and "C:/x" count as having a drive; "C:x" does not, and is later joined to the
    // installation folder as a relative name.
    return ruta.size() >= 2 && ruta[1] == QLatin1Char(':') && ruta[0].isLetter() && ruta[0].unicode() < 128 &&
           (ruta.size() == 2 || ruta[2] == QLatin1Char('/'));
}

} // namespace

TRutas::TRutas() : TRutas(QDir::currentPath()) {}

TRutas::TRutas(const QString& carpetaInstalacion)
    : m_instalacion(ConBarraFinal(QDir::cleanPath(QDir(conBarras(carpetaInstalacion)).absolutePath()))) {}

QString TRutas::Datos() const {
    return m_instalacion + QStringLiteral("datos/");
}

QString TRutas::Copias(const QString& rutaCopias) const {
    if (rutaCopias.isEmpty())
        return Datos() + QStringLiteral("Copias/");
    return ConBarraFinal(Ruta(rutaCopias));
}

QString TRutas::Usuario(const QString& rutaUsuario) const {
    if (rutaUsuario.isEmpty())
        return ConBarraFinal(QDir::homePath());
    return ConBarraFinal(Ruta(rutaUsuario));
}

QString TRutas::Ruta(const QString& ruta) const {
    if (ruta.isEmpty())
        return QString();
    QString r = conBarras(ruta);
    if (r.startsWith(QLatin1String("//"))) { // a server share: its folders are on this machine
        // The search starts after the two leading slashes: "//SERV/Datos Zarn/a" becomes "/Datos
        // Zarn/a", while "//SERV" alone becomes "/".
        const qsizetype fin = r.indexOf(QLatin1Char('/'), 2);
        r = fin < 0 ? QStringLiteral("/") : r.mid(fin);
    }
    const bool unidad = conUnidad(r);
    const QString camino = unidad ? r.mid(2) : r;
    // Tested before the program folder that contains it; the other way round, copies would land
    // directly under the installation folder instead of under the data folder.
    if (const auto resto = despuesDe(camino, QLatin1StringView("/Corvana/Dozaviv Izuvi/Copias")))
        return Unir(Copias(QString()), *resto);
    if (const auto resto = despuesDe(camino, QLatin1StringView("/Corvana/Dozaviv Izuvi")))
        return Unir(m_instalacion, *resto);
    if (const auto resto = despuesDe(camino, QLatin1StringView("/Datos Zarn")))
        return Unir(Datos(), *resto);
    // The drive letter is dropped: "D:\x\y.txt" becomes x/y.txt inside the user's home.
    if (unidad)
        return Unir(QDir::homePath(), camino);
    if (r.startsWith(QLatin1Char('/')))
        return r;
    return Unir(m_instalacion, r);
}

QString TRutas::Unir(const QString& carpeta, const QString& nombre) {
    QString n = conBarras(nombre);
    // Leading slashes go so that the join has just one. With an empty folder the result is the
    // bare name, since ConBarraFinal adds nothing to an empty text.
    while (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    return ConBarraFinal(conBarras(carpeta)) + n;
}

QString TRutas::ConBarraFinal(const QString& carpeta) {
    if (carpeta.isEmpty() || carpeta.endsWith(QLatin1Char('/')))
        return carpeta;
    return carpeta + QLatin1Char('/');
}

QString TRutas::RutaLog(const QString& ubicacion) {
    QString ruta = ubicacion.trimmed();
    // The comparison is case-sensitive: "A.GDB" gives "A.LOG", but "a.gdb" gives "a.gdb.LOG".
    if (ruta.endsWith(QLatin1String(".GDB")))
        ruta.chop(4);
    return ruta + QStringLiteral(".LOG");
}
