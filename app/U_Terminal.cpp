/*
 * Asks Qt's network classes afresh on each call and keeps nothing, so the address may differ
 * between calls when the network changes.
 */
#include "app/U_Terminal.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace UTerminal {

QString NombreEquipo() {
    return QHostInfo::localHostName();
}

QString DireccionLocal() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

} // namespace UTerminal
