/*
 * Keeps a run's error log and finds files by folder and name. AbrirLogErrores starts the log
 * empty, Escribir adds lines and CerrarLogErrores ends it; RutaLog and Buscar both build their
 * paths with Unir.
 */
#include "migration/UnitLib.h"

#include "platform/interaction/Service.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace migracion {

// C:\Tempo and errores.log give C:/Tempo/errores.log. An empty folder gives the bare name, without
// a leading slash that would point at the root.
QString TLib::Unir(const QString& carpeta, const QString& nombre) {
    QString c = carpeta;
    c.replace(u'\\', u'/');
    if (c.isEmpty() || c.endsWith(u'/'))
        return c + nombre;
    return c + u'/' + nombre;
}

QString TLib::Buscar(const QString& carpeta, const QString& nombre) {
    const QString exacta = Unir(carpeta, nombre);
    if (QFileInfo(exacta).isFile())
        return exacta;
    // The folder is listed only when the exact name fails, for disks that tell upper from lower
    // case.
    const QFileInfo info(exacta);
    const QDir dir = info.dir();
    for (const QString& e : dir.entryList(QDir::Files))
        if (e.compare(nombre, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return {};
}

QString TLib::RutaLog() const {
    return Unir(CarpetaLog, QStringLiteral("errores.log"));
}

bool TLib::AbrirLogErrores() {
    CerrarLogErrores();
    m_log.setFileName(RutaLog());
    if (!m_log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        interaction::service().error(
            QStringLiteral("No se puede Crear el Archivo ") + CarpetaLog + QStringLiteral("Errores.log") + u'\n' +
            QStringLiteral("Verifique que no se esté procesando otro reporte ") + u'\n' +
            QStringLiteral("o Intente borrar el Archivo de Errores.log por Explorador de Windows"));
        return false;
    }
    return true;
}

void TLib::CerrarLogErrores() noexcept {
    if (m_log.isOpen())
        m_log.close();
}

void TLib::Escribir(const QString& linea) {
    // Set before the check for an open log, so a warning counts even when there is nowhere to
    // write it.
    Advertencias = true;
    if (!m_log.isOpen())
        return;
    // A database's text may run over several lines: the log keeps one line per warning or error.
    QString una = linea;
    una.replace(u'\n', u' ');
    m_log.write(una.toUtf8());
    m_log.write("\n");
    m_log.flush();
}

} // namespace migracion
