#pragma once

#include "platform/db/Credentials.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db {

class Attachment;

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

    // A transaction over two databases that its program left between the two phases of its
    // commit: prepared in this database, neither committed nor rolled back, its rows locked.
    struct LimboTransaction {
        struct Half {
            QString location; // as the program reached the database
            qint64 id = 0;    // the transaction's number there
        };
        qint64 id = 0;            // in the database listed
        std::vector<Half> halves; // every database it spans, the listed one included
    };

    Services(QString server, Credentials credentials);

    void backup(const QString& database, const QString& backupFile, unsigned options, bool verbose,
                const LineSink& sink) const;
    // Restores into a new file, with forced writes; unless `options` says Replace the target must
    // not exist.
    void restore(const QString& backupFile, const QString& database, int pageSize, unsigned options, bool verbose,
                 const LineSink& sink) const;
    enum ValidateOption : unsigned {
        ValidateIgnoreChecksums = 0x010000, // pages with a wrong checksum are read all the same
        Mend = 0x020000,                    // damaged structures are marked so that they are passed over
    };
    // Full validation of a database, with the options given; the lines the engine reports go to
    // `sink`.
    void validate(const QString& database, const LineSink& sink, unsigned options = 0) const;
    // Takes out of the database every record version no transaction can see any more, with its
    // index entries: what a program killed in the middle of that work left half done included.
    void sweep(const QString& database) const;
    // Whether the engine waits for each page write to reach the disk (the default of a new
    // database) or leaves the writes to the system's cache.
    void setForcedWrites(const QString& database, bool forced) const;
    // Puts a copy of the database file `source` at `target`, both files of this machine: copied
    // beside the target, then the engine made to wait for each page write of the copy to reach the
    // disk, whatever the copied file said, then flushed and renamed into place, so that a program or
    // machine stopped at any moment leaves the target whole, as it was or as the copy. False, and
    // nothing left beside the target, when the file could not be copied, when the copy is not a
    // database the engine opens, or when `target` exists and `existing` refuses it; a replaced
    // target keeps its permissions. The engine lets only the database's owner (the user who made
    // it, the program's own for the files the installation makes) change the writes: for another
    // user's file the copy stays as its source was.
    enum class Existing { Refuse, Replace };
    bool copyDatabase(const QString& source, const QString& target, Existing existing = Existing::Refuse) const;

    // The transactions in limbo in the database of an open attachment: those the engine recorded
    // as prepared, read from the record alone, none taken up (a half taken up and let go again can
    // end up rolled back while its other half is committed). A kill inside a commit can leave the
    // record of one the engine ended: a recovery that meets it counts it as done. One a running
    // program holds is listed too, and left to it by a recovery. They are read and resolved
    // through attachments rather than through the service manager, which cannot reach the other
    // database of a transaction that a program started through a server.
    static std::vector<LimboTransaction> listLimbo(Attachment& database);
    // Resolves every transaction in limbo there as the two-phase commit requires: a half
    // committed, or every half prepared (the program had decided to commit), commits them all; a
    // half rolled back or never prepared rolls them all back. Only a transaction whose program is
    // gone is touched: one that a connection still open holds (in either database) is left to it.
    // The other database is attached at the location its half recorded, with the attachment's
    // credentials; every database is attached and asked about the connections holding its half
    // before any half is taken up again (through a server a half taken up and let go rolls back);
    // a transaction whose other database cannot be reached stays as it is, and so
    // does one whose halves disagree or whose ending the engine refuses; one the engine answers
    // as already ended counts as done; the others are still resolved.
    struct LimboOutcome {
        int resolved = 0;
        // Ended meanwhile by someone else (its program, another workstation's recovery).
        int alreadyEnded = 0;
        // Held by a connection still open: its program ends it.
        int live = 0;
        // One line per transaction left in limbo: its number and why, in the engine's words
        // where it gave any.
        QStringList unresolved;
    };
    static LimboOutcome recoverLimbo(Attachment& database);
    // The same over a list read before (a recovery that met them listed).
    static LimboOutcome recoverLimbo(Attachment& database, const std::vector<LimboTransaction>& listed);

private:
    QString m_server;
    Credentials m_credentials;
};

} // namespace db
