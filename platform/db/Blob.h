#pragma once

#include "platform/db/Row.h"

#include <QByteArray>
#include <QString>

namespace db {

class Attachment;
class Transaction;

// Whole blobs read and written within a transaction. Without an attachment, the transaction's
// own (the first of two); a transaction over two attachments names the one that holds the blob.
class Blob {
public:
    static QByteArray read(Attachment& attachment, Transaction& transaction, BlobId id);
    static BlobId write(Attachment& attachment, Transaction& transaction, const QByteArray& bytes);
    static QByteArray read(Transaction& transaction, BlobId id);
    static QString readText(Transaction& transaction, BlobId id);
    static BlobId write(Transaction& transaction, const QByteArray& bytes);
    static BlobId writeText(Transaction& transaction, const QString& text);
};

} // namespace db
