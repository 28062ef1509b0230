#pragma once

#include "platform/db/Row.h"

#include <QByteArray>
#include <QString>

namespace db {

class Transaction;

// Whole blobs read and written within a transaction.
class Blob {
public:
    static QByteArray read(Transaction& transaction, BlobId id);
    static QString readText(Transaction& transaction, BlobId id);
    static BlobId write(Transaction& transaction, const QByteArray& bytes);
    static BlobId writeText(Transaction& transaction, const QString& text);
};

} // namespace db
