#pragma once

#include "platform/db/Credentials.h"

#include <QString>

#include <functional>

namespace db {

// Backup, restore and validation through the engine's services interface. `server` empty means
// this machine's embedded engine; otherwise "host" or "host/port" of a Firebird server, and the
// files are paths on that server.
class Services {
public:
    enum BackupOption : unsigned {
        IgnoreChecksums = 0x01,
        IgnoreLimbo = 0x02,
        MetadataOnly = 0x04,
        NoGarbageCollect = 0x08,
        OldDescriptions = 0x10,
        NonTransportable = 0x20,
        ConvertExternalTables = 0x40,
    };
    enum RestoreOption : unsigned {
        DeactivateIndexes = 0x0100,
        NoShadow = 0x0200,
        NoValidity = 0x0400,
        OneAtATime = 0x0800,
        Replace = 0x1000,
        Create = 0x2000,
        UseAllSpace = 0x4000,
    };
    // Receives each output line of the service, in order.
    using LineSink = std::function<void(const QString& line)>;

    Services(QString server, Credentials credentials);

    void backup(const QString& database, const QString& backupFile, unsigned options, bool verbose,
                const LineSink& sink) const;
    // Restores into a new file; unless `options` says Replace the target must not exist.
    void restore(const QString& backupFile, const QString& database, int pageSize, unsigned options, bool verbose,
                 const LineSink& sink) const;
    // Full validation of a database; the lines the engine reports go to `sink`.
    void validate(const QString& database, const LineSink& sink) const;
    // Whether the engine waits for each page write to reach the disk (the default of a new
    // database) or leaves the writes to the system's cache.
    void setForcedWrites(const QString& database, bool forced) const;

private:
    QString m_server;
    Credentials m_credentials;
};

} // namespace db
