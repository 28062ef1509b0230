#include "tests/support/TemplateDatabase.h"

#include "platform/db/Attachment.h"
#include "platform/db/Services.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <functional>

#include <stdexcept>

namespace testsupport {

namespace {

QString cacheFolder() {
    return QStringLiteral(BIENOR_KEPT_DATABASES);
}

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// The file on this machine that a location names: the part after "server:" for the test server,
// the bare path for the embedded engine.
QString fileOf(const QString& location) {
    if (db::Attachment::isRemoteLocation(location))
        return location.mid(location.indexOf(u':') + 1);
    return location.startsWith(u':') ? location.mid(1) : location;
}

} // namespace

QString keptDatabase(const QString& name, const QString& script, const db::Credentials& owner) {
    // "<name>-<owner>-<script hash>.fdb"; the owner's name in hexadecimal keeps the file name plain.
    const QString kind = name + u'-' + QString::fromLatin1(owner.user.toUpper().toUtf8().toHex());
    const QByteArray hash = QCryptographicHash::hash(script.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString file = kind + u'-' + QString::fromLatin1(hash) + QStringLiteral(".fdb");
    QDir dir(cacheFolder());
    const QString path = dir.filePath(file);
    if (QFileInfo::exists(path))
        return path;
    if (!dir.mkpath(QStringLiteral(".")))
        fail(QStringLiteral("cannot make ") + dir.path());
    // Another test process may be making the same file: the first one makes it, the others wait.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        fail(QStringLiteral("cannot lock ") + path);
    if (QFileInfo::exists(path))
        return path;
    // Made under another name and renamed when complete, so a process that dies while making it
    // leaves no half-made database under the kept name.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    {
        db::Attachment attachment(partial, owner);
        schema::createDatabase(attachment, script);
        attachment.close();
    }
    // A test's database lives as long as the test: its writes need not wait for the disk.
    db::Services(QString(), owner).setForcedWrites(partial, false);
    // The databases of earlier versions of this script are not needed any more.
    for (const QString& old : dir.entryList({kind + QStringLiteral("-*.fdb")}, QDir::Files))
        QFile::remove(dir.filePath(old));
    if (!QFile::rename(partial, path))
        fail(QStringLiteral("cannot rename ") + partial);
    return path;
}

namespace {

void copyKept(const QString& path, const std::function<QString()>& kept) {
    // QFile::copy never overwrites, and a test may put a database where an older one was.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fail(QStringLiteral("cannot replace ") + path);
    // A run of the suite started meanwhile clears the kept databases: the second try makes it again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (QFile::copy(kept(), path))
            return;
    }
    fail(QStringLiteral("cannot copy a kept database to ") + path);
}

} // namespace

QString templateDatabase(schema::Database database, const db::Credentials& owner) {
    QString name = schema::scriptFileName(database);
    name.chop(4); // ".sql"
    return keptDatabase(name, schema::builtInScript(database), owner);
}

void copyTemplate(schema::Database database, const QString& path, const db::Credentials& owner) {
    copyKept(path, [&] { return templateDatabase(database, owner); });
}

void createFromTemplate(db::Attachment& attachment, schema::Database database) {
    copyTemplate(database, fileOf(attachment.location()), attachment.credentials());
    attachment.open();
}

void createKept(db::Attachment& attachment, const QString& name, const QString& script) {
    const db::Credentials owner = attachment.credentials();
    copyKept(fileOf(attachment.location()), [&] { return keptDatabase(name, script, owner); });
    attachment.open();
}

void writeInstallationTemplates(const QString& folder, const schema::TemplateOptions& options) {
    schema::writeInstallationTemplates(folder, options, [&options](schema::Database database, const QString& path) {
        copyTemplate(database, path, options.credentials);
    });
}

} // namespace testsupport
