#pragma once

#include "platform/db/Credentials.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace db {

// What lives on an attachment and lets go of it when the attachment closes or drops its
// database: its prepared statements and its transactions. The attachment knows them only through
// this, so that it needs neither of their classes.
class AttachmentUser {
public:
    // The attachment closes: let go of it without raising.
    virtual void attachmentClosing() noexcept = 0;
    // The attachment drops its database: end what runs on it; a failure raises.
    virtual void attachmentDropping() = 0;

protected:
    ~AttachmentUser() = default;
};

// One connection to one database. The location is a bare path (the embedded engine opens the
// file in this process) or "server:path" / "server/port:path" (a Firebird server). A location
// written with an empty server (":path") is a bare path.
class Attachment {
public:
    Attachment();
    explicit Attachment(QString location, Credentials credentials = {});
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    void setLocation(const QString& location);
    const QString& location() const noexcept { return m_location; }
    void setCredentials(const Credentials& credentials);
    const Credentials& credentials() const noexcept { return m_credentials; }

    // Opens an existing database; throws db::Error.
    void open();
    // Creates a new database in dialect 1, page size 8192, default character set WIN1252, with
    // forced writes, and leaves it open.
    void create();
    // Closes; statements prepared on it become unprepared, open transactions roll back.
    void close() noexcept;
    // Drops the open database file.
    void dropDatabase();
    bool isOpen() const noexcept { return m_handle != nullptr; }
    bool isRemote() const noexcept;
    static bool isRemoteLocation(const QString& location);

    // One statement in a transaction of its own, committed when it succeeds. These two are built
    // on Statement and defined with it.
    void execute(const QString& sql, std::initializer_list<QVariant> params = {});
    // The first column of the first row (null when there is no row), in a transaction of its own.
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> params = {});

    // For this folder's classes.
    Firebird::IAttachment* handle() const noexcept { return m_handle; }
    Firebird::ITransaction* prepareTransaction();
    void attachStatement(AttachmentUser* s);
    void detachStatement(AttachmentUser* s) noexcept;
    void attachTransaction(AttachmentUser* t);
    void detachTransaction(AttachmentUser* t) noexcept;
    // Whether the transaction is still registered here.
    bool owns(const AttachmentUser* t) const noexcept;

private:
    void connect(bool createNew);
    QString target() const;

    QString m_location;
    Credentials m_credentials;
    Firebird::IAttachment* m_handle = nullptr;
    Firebird::ITransaction* m_prepareTra = nullptr;
    struct Registry;
    std::unique_ptr<Registry> m_registry;
};

} // namespace db
