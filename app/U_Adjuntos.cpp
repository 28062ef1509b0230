/*
 * Keeps copies of attached files in one folder and reserves an unused number for each new one.
 * File operations get their path from Ruta and stop when it comes back empty. A reservation draws
 * a number in the caller's transaction, checks it against folder and tables, and copies the file.
 * Its destructor deletes that copy unless Conservar was called, so the caller commits first and
 * calls Conservar afterwards.
 */
#include "app/U_Adjuntos.h"

#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/files/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The folder as the file system resolves it (links followed when it exists), ending in "/".
QString Resuelta(const QString& carpeta) {
    const QFileInfo info(carpeta);
    // canonicalFilePath gives an empty text for a path that does not exist, so a folder not yet
    // made is only cleaned as text.
    const QString real = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    return TRutas::ConBarraFinal(real);
}

// Gives up after this many names passed over: a folder full of numbers that someone else holds.
constexpr int kIntentosReserva = 10000;

} // namespace

TAdjuntos::TAdjuntos(const TRutas& rutas, const QString& ajuste) {
    // A blank setting leaves m_carpeta empty, which makes Configurada false and every Ruta empty.
    if (!ajuste.trimmed().isEmpty())
        m_carpeta = TRutas::ConBarraFinal(QDir::cleanPath(rutas.Ruta(ajuste.trimmed())));
}

TAdjuntos::TAdjuntos(const TGlobalC& global) : TAdjuntos(global.Rutas, global.LeeVariable(Ajuste)) {}

bool TAdjuntos::NombreSimple(const QString& nombre) {
    // Two dots are refused anywhere in the name, so "a..b.pdf" is turned down as well.
    if (nombre.trimmed().isEmpty() || nombre == u"." || nombre.contains(QStringLiteral("..")))
        return false;
    // Both slashes are refused on any system, and so are control characters, those with codes
    // below 32.
    for (const QChar c : nombre)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            return false;
    return true;
}

QString TAdjuntos::Ruta(const QString& nombre) const {
    if (!Configurada() || !NombreSimple(nombre))
        return QString();
    // The folder is resolved because the file is too: if /datos/adj links to /mnt/adj, an existing
    // file resolves to /mnt/adj/x.pdf, which would not begin with /datos/adj/.
    const QString carpeta = Resuelta(m_carpeta);
    const QString ruta = carpeta + nombre;
    const QFileInfo info(ruta);
    // A link standing in the folder under that name must not lead elsewhere either.
    const QString resuelta = info.isSymLink() || info.exists() ? info.canonicalFilePath() : QDir::cleanPath(ruta);
    // A link whose target is missing resolves to an empty text; it is refused, since where it
    // leads cannot be checked.
    if (info.isSymLink() && resuelta.isEmpty())
        return QString();
    // The folder's final "/" matters in this test: without it, /datos/adj2/x.pdf would pass as
    // lying inside /datos/adj.
    if (!resuelta.startsWith(carpeta) || resuelta.size() <= carpeta.size())
        return QString();
    return ruta;
}

bool TAdjuntos::Existe(const QString& nombre) const {
    const QString ruta = Ruta(nombre);
    if (ruta.isEmpty())
        return false;
    if (QFileInfo::exists(ruta))
        return true;
    // Copies made on other systems may differ in the case of their letters; a name holding a
    // pattern's characters is only compared as it is.
    if (nombre.contains(u'*') || nombre.contains(u'?') || nombre.contains(u'['))
        return false;
    // QDir matches name filters without regard to case unless told otherwise, so asking for
    // "foto.jpg" finds "FOTO.JPG".
    const QStringList iguales = QDir(m_carpeta).entryList({nombre}, QDir::Files | QDir::Hidden | QDir::System);
    return !iguales.isEmpty();
}

TAdjuntos::Copia TAdjuntos::CopiarSinReemplazar(const QString& origen, const QString& nombre) const {
    const QString destino = Ruta(nombre);
    if (destino.isEmpty())
        return Copia::Fallida;
    // NewOnly below refuses only the name as the file system compares it; this test also catches
    // one that differs in case.
    if (Existe(nombre))
        return Copia::Existente;
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        return Copia::Fallida;
    // A folder that cannot be made shows up as a failed open below.
    QDir().mkpath(m_carpeta);
    QFile salida(destino);
    // Made only when no file of the name is there, also one made a moment ago by another user.
    if (!salida.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(destino) ? Copia::Existente : Copia::Fallida;
    bool bien = true;
    while (bien && !entrada.atEnd()) {
        const QByteArray bloque = entrada.read(1 << 16);
        // An empty block counts as failure only when the file reports an error. Blocks hold up to
        // 65536 bytes, so a file of 150000 is written as 65536, 65536 and 18928.
        bien = !(bloque.isEmpty() && entrada.error() != QFileDevice::NoError) && salida.write(bloque) == bloque.size();
    }
    // Writes are buffered, so a full disk may only show at the flush; success is decided after it.
    bien = bien && salida.flush();
    salida.close();
    if (!bien) {
        // A partial file left here would make the name count as taken on the next attempt.
        salida.remove();
        return Copia::Fallida;
    }
    return Copia::Hecha;
}

bool TAdjuntos::Eliminar(const QString& nombre) const {
    const QString ruta = Ruta(nombre);
    return !ruta.isEmpty() && QFile::remove(ruta);
}

QByteArray TAdjuntos::Leer(const QString& nombre) const {
    const QString ruta = Ruta(nombre);
    if (ruta.isEmpty())
        throw TFalloAdjunto(QStringLiteral("No se puede leer el archivo ") + nombre + QStringLiteral(" de ") +
                            m_carpeta);
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw TFalloAdjunto(ruta + QStringLiteral(": ") + archivo.errorString());
    return archivo.readAll();
}

bool TAdjuntos::CopiarFuera(const QString& nombre, const QString& destino) const {
    const QString origen = Ruta(nombre);
    // A folder standing under that name passes Ruta, but it is not a file to copy.
    if (origen.isEmpty() || !QFileInfo(origen).isFile())
        return false;
    // Written beside the target under a name of its own and renamed over it once whole: a failed
    // copy leaves the target as it was.
    try {
        files::copyReplacing(origen, destino);
    } catch (const files::Error&) {
        return false;
    }
    return true;
}

QString TAdjuntos::CarpetaTemporal() {
    // The static object makes one folder per run, with the X's replaced by random characters;
    // later calls return the same path.
    static QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bienor-XXXXXX"));
    return carpeta.isValid() ? TRutas::ConBarraFinal(carpeta.path()) : QString();
}

TReservaAdjunto::TReservaAdjunto(db::Transaction& transaccion, const TGlobalC& global, const TAdjuntos& carpeta,
                                 const QString& documento, const QString& prefijo, const QString& propuesta,
                                 const QString& extension, const QString& origen)
    : m_carpeta(carpeta) {
    QString numero = global.GrabaConsecutivo(transaccion, documento, prefijo, propuesta);
    for (int intento = 0;; ++intento) {
        // Numbers 0 to 9999 of the count are tried; the next one drawn throws instead.
        if (intento >= kIntentosReserva)
            throw TFalloAdjunto(QStringLiteral("No hay numero libre en ") + carpeta.Carpeta());
        const QString nombre = numero + extension;
        // The folder is looked at first, so the query runs only for names with no file.
        if (!carpeta.Existe(nombre) && !NombreUsado(transaccion, nombre)) {
            // Existente means that the file appeared after the check above; the loop then moves on
            // to another number.
            const TAdjuntos::Copia copia = carpeta.CopiarSinReemplazar(origen, nombre);
            if (copia == TAdjuntos::Copia::Fallida)
                throw TFalloAdjunto(origen);
            if (copia == TAdjuntos::Copia::Hecha) {
                // The name is set only once the copy is whole, so the destructor never removes a
                // file this object did not make.
                m_numero = numero;
                m_nombre = nombre;
                return;
            }
        }
        // The following number also goes through the counter, so the counter keeps up with the
        // numbers passed over.
        numero = global.GrabaConsecutivo(transaccion, documento, prefijo, TLib::SiguienteCodigo(numero));
    }
}

TReservaAdjunto::~TReservaAdjunto() {
    if (!m_conservar && !m_nombre.isEmpty())
        m_carpeta.Eliminar(m_nombre);
}

bool TReservaAdjunto::NombreUsado(db::Transaction& transaccion, const QString& nombre) {
    return NombreUsado(transaccion, nombre, QVariant(), QVariant());
}

bool TReservaAdjunto::NombreUsado(db::Transaction& transaccion, const QString& nombre, const QVariant& salvoDocumento,
                                  const QVariant& salvoNovedad, const QVariant& salvoMantenimiento) {
    // RDB$DATABASE holds exactly one row in Firebird, so the query returns one row when any EXISTS
    // is true and none otherwise.
    db::Statement q(transaccion.attachment(),
                    QStringLiteral("SELECT FIRST 1 1 FROM RDB$DATABASE WHERE "
                                   "EXISTS (SELECT 1 FROM IMAGEN WHERE UPPER(NOMBREARCHIVO) = ?) OR "
                                   "EXISTS (SELECT 1 FROM TRANSA WHERE UPPER(ARCHIVO) = ? AND TRANSAID <> ?) OR "
                                   "EXISTS (SELECT 1 FROM NOVEDAD WHERE UPPER(IMAGEN) = ? AND NOVEDADID <> ?) OR "
                                   "EXISTS (SELECT 1 FROM MANTENIMIENTO WHERE UPPER(IMAGEN) = ? AND "
                                   "MANTENIMIENTOID <> ?)"));
    const QString mayusculas = nombre.toUpper();
    // Ids are never negative: -1 leaves no row out.
    const auto salvo = [](const QVariant& id) { return id.isNull() ? -1 : id.toInt(); };
    // Seven values in the order of the markers: the name alone for IMAGEN, then name and excluded
    // id for each of the other three tables.
    q.bind(mayusculas, mayusculas, salvo(salvoDocumento), mayusculas, salvo(salvoNovedad), mayusculas,
           salvo(salvoMantenimiento));
    // Running in the caller's transaction lets the query see names that it has stored but not yet
    // committed.
    q.execute(transaccion);
    const bool usado = q.next();
    q.close();
    return usado;
}
