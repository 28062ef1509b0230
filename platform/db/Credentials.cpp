/*
 * Reads and writes the user and password as KEY=value lines in UTF-8, and reports a failed write
 * as db::Error.
 */
#include "platform/db/Credentials.h"

#include "platform/db/Error.h"
#include "platform/files/ReplaceFile.h"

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
        // Skips a line without an equals sign and one with nothing before it.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        // Only the first equals sign splits, so CLAVE=a=b gives a=b. An empty value replaces the
        // default, and a repeated key keeps its last value.
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"USUARIO")
            result.user = value;
        else if (key == u"CLAVE")
            result.password = value;
    }
    return result;
}

void Credentials::write(const QString& path) const {
    // Made for its owner only before anything secret is written, and put in the file's place whole.
    try {
        files::writeReplacing(path, ("USUARIO=" + user + "\nCLAVE=" + password + "\n").toUtf8(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const files::Error&) {
        // Turned into this layer's exception, so callers need not know files::Error.
        throw Error(QStringLiteral("No se pudo escribir el archivo ") + path);
    }
}

} // namespace db
