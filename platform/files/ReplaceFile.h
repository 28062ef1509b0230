#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>
#include <stdexcept>

namespace files {

// A file that could not take another's place. what() names the file and the system's reason, for
// the warnings file; the caller tells the user in its own words. The target is as it was.
class Error : public std::runtime_error {
public:
    Error(const QString& path, const QString& reason);
    const QString& path() const noexcept { return m_path; }
    const QString& reason() const noexcept { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

// The one way a file of the suite takes another's place, so that no failure or kill at any moment
// leaves the target missing, half written or unflushed: the new content is written beside the
// target under a name of its own, flushed to disk, renamed over the target and the folder flushed.
// Until the rename the old file keeps its name; after it the new one does. Every function throws
// Error and then leaves nothing of its own behind.

// Puts `bytes` in `path`'s place.
void writeReplacing(const QString& path, const QByteArray& bytes,
                    std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Puts a copy of the file `source` in `target`'s place; `source` stays.
void copyReplacing(const QString& source, const QString& target,
                   std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Puts the finished file `source` in `target`'s place and takes its name away: renamed when both
// are in one file system, copied beside the target first otherwise (and then removed); without
// `permissions` it keeps its own.
void moveReplacing(const QString& source, const QString& target,
                   std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// A name beside `target` that no file holds, for work that is given the target's name only once
// whole (a backup, a restore, a copy): the same folder, so the final rename stays in one file
// system; hidden and marked as unfinished, so a kill leaves it recognisable.
QString besideName(const QString& target);

// Removes the files beside `target` that work killed before it ended left behind: only names
// besideName gives for this very target, and only those untouched for `idle` seconds or more (the
// work still running on one writes to it all the time). A file of any other name stays. Gives the
// number removed.
int removeStaleBeside(const QString& target, qint64 idle);

// Flushes a file's content, or a folder's entries, to disk. Throw Error.
void syncFile(const QString& path);
void syncFolder(const QString& path);

} // namespace files
