#include "platform/db/Credentials.h"

#include "platform/db/Error.h"

#include <QFile>

namespace db {

Credentials Credentials::read(const QString& path, const Credentials& defaults) {
    Credentials result = defaults;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"USUARIO")
            result.user = value;
        else if (key == u"CLAVE")
            result.password = value;
    }
    return result;
}

void Credentials::write(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw Error(QStringLiteral("No se pudo escribir el archivo ") + path);
    // Restricted before anything secret is written.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Error(QStringLiteral("No se pudo proteger el archivo ") + path);
    const QByteArray content = ("USUARIO=" + user + "\nCLAVE=" + password + "\n").toUtf8();
    if (file.write(content) != content.size() || !file.flush())
        throw Error(QStringLiteral("No se pudo escribir el archivo ") + path);
}

} // namespace db
