/*
 * Replaces files whole by preparing the new content under a temporary name in the target's folder
 * and renaming it into place. writeReplacing() and copyReplacing() differ only in the function
 * they hand to writeBeside(), which creates, fills and flushes the temporary file; renameOver()
 * then finishes the job. The order is what protects the data: content reaches the disk before the
 * rename, and the folder's entries after it. removeStaleBeside() recognises leftovers by the name
 * pattern besideName() builds, so the two must change together.
 */
#include "platform/files/ReplaceFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace files {

// what() reads "path: reason" in UTF-8; both parts are also kept apart for callers that word their
// own message.
Error::Error(const QString& path, const QString& reason)
    : std::runtime_error(QString(path + QStringLiteral(": ") + reason).toStdString()), m_path(path), m_reason(reason) {}

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Files and folders alike are flushed through a descriptor opened just for this; `flags` tells
// which, and O_DIRECTORY makes opening anything but a folder fail.
void syncPath(const QString& path, int flags) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        throw Error(path, systemReason(errno));
    const int result = ::fsync(fd);
    // Saved at once because close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    // A folder whose file system cannot flush its entries (EINVAL) has nothing more to flush.
    if (result != 0 && !(error == EINVAL && (flags & O_DIRECTORY)))
        throw Error(path, systemReason(error));
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// Renames the flushed file `beside` over `target` and flushes the folder; on failure `beside` is
// removed and the target is as it was.
void renameOver(const QString& beside, const QString& target) {
    if (std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(target).constData()) != 0) {
        // Taken before the removal, which can change errno and hide why the rename failed.
        const int error = errno;
        QFile::remove(beside);
        throw Error(target, systemReason(error));
    }
    syncFolder(folderOf(target));
}

void applyPermissions(const QString& path, std::optional<QFileDevice::Permissions> permissions) {
    if (permissions && !QFile::setPermissions(path, *permissions)) {
        QFile::remove(path);
        throw Error(path, QStringLiteral("no se pudieron fijar sus permisos"));
    }
}

// Writes what `fill` gives into a new file beside `target`, flushed and with its permissions;
// returns its name.
template <class Fill>
QString writeBeside(const QString& target, std::optional<QFileDevice::Permissions> permissions, Fill fill) {
    const QString beside = besideName(target);
    // NewOnly makes opening fail if the name was taken since besideName() looked, so another
    // process's file is not overwritten.
    QFile out(beside);
    // Made with its permissions, so that a file for its owner only is never readable by others.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly;
    if (!(permissions ? out.open(mode, *permissions) : out.open(mode)))
        throw Error(beside, out.errorString());
    QString failure;
    // flush() is part of the test because buffered bytes can fail only here, for instance on a
    // full disk. `fill` sets `failure` when the fault lies elsewhere than in the output file;
    // otherwise the output's own error is reported.
    if (!fill(out, failure) || !out.flush()) {
        if (failure.isEmpty())
            failure = out.errorString();
        out.close();
        QFile::remove(beside);
        throw Error(target, failure);
    }
    out.close();
    try {
        // The permissions given at creation are narrowed by the process umask; setting them again
        // makes them exact.
        applyPermissions(beside, permissions);
        syncFile(beside);
    } catch (...) {
        QFile::remove(beside);
        throw;
    }
    return beside;
}

} // namespace

namespace {
const QString kUnfinished = QStringLiteral(".parcial");
} // namespace

// For /d/a.dbf it gives /d/.a.dbf.X.parcial, X being a random number in base 36. The name is only
// checked, not reserved.
QString besideName(const QString& target) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    for (;;) {
        const QString name = folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") +
                             QString::number(QRandomGenerator::global()->generate64(), 36) + kUnfinished;
        if (!QFileInfo::exists(name))
            return name;
    }
}

int removeStaleBeside(const QString& target, qint64 idle) {
    const QFileInfo info(target);
    // A random 64-bit number in base 36 takes at most 13 digits.
    const QRegularExpression ours(QStringLiteral("^\\.") + QRegularExpression::escape(info.fileName()) +
                                  QStringLiteral("\\.[0-9a-z]{1,13}") + QRegularExpression::escape(kUnfinished) + u'$');
    // With `idle` at 3600, a file changed ten minutes ago is later than this moment and stays.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-idle);
    int removed = 0;
    const QDir folder(info.absolutePath());
    // Names from besideName() start with a dot, so without QDir::Hidden the listing would leave
    // them out.
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ours.match(f.fileName()).hasMatch() || f.isSymLink() || f.lastModified().toUTC() > before)
            continue;
        // A file that cannot be removed is not counted and does not stop the rest.
        if (QFile::remove(f.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

void syncFile(const QString& path) {
    syncPath(path, O_RDONLY);
}

void syncFolder(const QString& path) {
    syncPath(path, O_RDONLY | O_DIRECTORY);
}

// A short write counts as failure, so the rename is reached only with all the bytes written.
void writeReplacing(const QString& path, const QByteArray& bytes, std::optional<QFileDevice::Permissions> permissions) {
    const QString beside =
        writeBeside(path, permissions, [&](QFile& out, QString&) { return out.write(bytes) == bytes.size(); });
    renameOver(beside, path);
}

void copyReplacing(const QString& source, const QString& target, std::optional<QFileDevice::Permissions> permissions) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(source, in.errorString());
    const QString beside = writeBeside(target, permissions, [&](QFile& out, QString& failure) {
        while (!in.atEnd()) {
            // Blocks of 1 MiB keep memory use steady whatever the source's size.
            const QByteArray block = in.read(1 << 20);
            if (block.isEmpty() && in.error() != QFileDevice::NoError) {
                // Names the source, since the error thrown by writeBeside() carries the target's
                // path.
                failure = source + QStringLiteral(": ") + in.errorString();
                return false;
            }
            if (out.write(block) != block.size())
                return false;
        }
        return true;
    });
    renameOver(beside, target);
}

void moveReplacing(const QString& source, const QString& target, std::optional<QFileDevice::Permissions> permissions) {
    if (!QFileInfo(source).isFile())
        throw Error(source, QStringLiteral("no existe"));
    // The folder paths decide: a shared folder means a plain rename, and two different ones go
    // through a copy, whose last step is a rename inside the target's folder.
    if (folderOf(source) == folderOf(target)) {
        applyPermissions(source, permissions);
        // Flushed before the rename, so the target's name is not given to content that is not yet
        // on disk.
        syncFile(source);
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
            throw Error(target, systemReason(errno));
        syncFolder(folderOf(target));
        return;
    }
    // A move keeps the file's permissions, as a rename does.
    copyReplacing(source, target, permissions ? permissions : std::optional(QFile::permissions(source)));
    // Reached only once the copy has taken the target's place, so a failed copy leaves the source
    // where it was.
    QFile::remove(source);
}

} // namespace files
