#include "app/U_BloqueoEntrada.h"

#include "app/U_Lib.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <utility>

namespace UBloqueoEntrada {

namespace {

QString candado(const QString& instalacion) {
    return TRutas::Unir(instalacion, QStringLiteral("ADMINBD.lck"));
}

// Without an age after which the lock counts as left: a backup may take hours; a lock whose
// process of this machine is gone counts as left at once.
void sinVencimiento(QLockFile& lock) {
    lock.setStaleLockTime(0);
}

} // namespace

void EscribirLineas(const QString& nombre, const QStringList& lineas) {
    QByteArray texto;
    for (const QString& linea : lineas)
        texto += linea.toUtf8() + '\n';
    files::writeReplacing(nombre, texto);
}

void Escribir(const QString& instalacion, bool bloqueado) {
    QFile archivo(TRutas::Unir(instalacion, QStringLiteral("ADMINBD.inf")));
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        interaction::service().error(QStringLiteral("No se encontró el archivo ADMINBD.inf"));
        return;
    }
    QStringList lineas;
    QTextStream lector(&archivo);
    while (!lector.atEnd())
        lineas << lector.readLine();
    archivo.close();
    const QString marca = QStringLiteral("BLOQENTRADA=");
    for (QString& linea : lineas)
        if (linea.left(marca.size()).toUpper() == marca)
            linea = marca + (bloqueado ? QStringLiteral("S") : QStringLiteral("N"));
    // A new copy takes the old one's name only once it is whole.
    try {
        EscribirLineas(archivo.fileName(), lineas);
    } catch (const files::Error& e) {
        interaction::service().error(QStringLiteral("No se pudo guardar el archivo ADMINBD.inf: ") + e.reason());
    }
}

TBloqueo::TBloqueo(QString instalacion) : m_instalacion(std::move(instalacion)), m_candado(candado(m_instalacion)) {
    sinVencimiento(m_candado);
    m_propio = m_candado.tryLock(0);
    if (m_propio)
        Escribir(m_instalacion, true);
}

TBloqueo::~TBloqueo() {
    if (!m_propio)
        return;
    try {
        Escribir(m_instalacion, false);
    } catch (...) {
    }
    m_candado.unlock();
}

bool LimpiarVencido(const QString& instalacion) {
    QLockFile lock(candado(instalacion));
    sinVencimiento(lock);
    if (!lock.tryLock(0))
        return false;
    Escribir(instalacion, false);
    lock.unlock();
    return true;
}

} // namespace UBloqueoEntrada
