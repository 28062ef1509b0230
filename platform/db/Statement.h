#pragma once

#include "platform/db/Attachment.h"
#include "platform/db/Row.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace db {

class Transaction;

// A statement prepared once on an attachment and executed any number of times. Values go in
// through "?" markers only, never into the text. A statement run without a transaction runs in
// one of its own that commits when the statement succeeds (for a SELECT, when it is closed or
// its last row has been read).
class Statement : private AttachmentUser {
public:
    Statement(Attachment& attachment, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& sql() const noexcept { return m_sql; }
    Attachment& attachment() const noexcept { return m_attachment; }
    bool isSelect() const noexcept;
    bool isPrepared() const noexcept { return m_stmt != nullptr; }

    // Parameters, 0-based. A null QVariant stores NULL.
    int paramCount() const noexcept;
    Kind paramKind(int i) const;
    void setNull(int i);
    void set(int i, int value);
    void set(int i, qint64 value);
    void set(int i, double value);
    void set(int i, bool value);
    void set(int i, const QString& value);
    void set(int i, const char* value) { set(i, QString::fromUtf8(value)); }
    void set(int i, const QDateTime& value);
    void set(int i, const QDate& value);
    void set(int i, const QByteArray& value); // binary blob or raw text
    void set(int i, const QVariant& value);
    void set(int i, std::nullptr_t) { setNull(i); }
    // All parameters in order, starting at the first.
    template <class... A> Statement& bind(const A&... values) {
        int i = 0;
        (set(i++, values), ...);
        return *this;
    }

    // Runs the statement. A SELECT opens its cursor: read rows with next().
    void execute(Transaction& transaction);
    void execute();
    // Moves to the next row of an open cursor; false (and the cursor closed) past the last.
    bool next();
    void close() noexcept;
    bool isOpen() const noexcept { return m_cursor != nullptr; }
    // Rows inserted, updated or deleted by the last execution.
    qint64 affectedRows() const;

    // The current row: after next() for a SELECT, after execute() for RETURNING.
    const RowLayout& layout() const { return *m_out; }
    std::shared_ptr<const RowLayout> sharedLayout() const { return m_out; }
    Row row() const { return Row(m_out.get(), m_outBuffer.data()); }
    int columnCount() const noexcept;
    int indexOf(QStringView name) const noexcept;
    bool isNull(int i) const { return row().isNull(i); }
    QVariant value(int i) const; // blobs read whole: QString for text, QByteArray for binary
    QVariant value(QStringView name) const;
    int asInt(int i) const { return row().asInt(i); }
    qint64 asInt64(int i) const { return row().asInt64(i); }
    double asDouble(int i) const { return row().asDouble(i); }
    QString asString(int i) const; // text blobs read whole
    QDateTime asDateTime(int i) const { return row().asDateTime(i); }
    QByteArray asBytes(int i) const;

    // The attachment is closing.
    void unprepare() noexcept;

private:
    // The closing attachment forgets its statements: this one no longer tells it when it goes.
    void attachmentClosing() noexcept override {
        unprepare();
        m_registered = false;
    }
    void attachmentDropping() override { unprepare(); }

    void prepare();
    unsigned char* param(int i, Kind& kind);
    void writeBlobs(Transaction& transaction);
    void finishOwnTransaction(bool ok) noexcept;
    void closeCursor() noexcept;
    // Refusals of a value bound to parameter i, in the engine's terms, naming its field.
    [[noreturn]] void truncation(int i, qsizetype length) const;
    [[noreturn]] void overflow(int i) const;
    [[noreturn]] void conversion(int i, const QString& value) const;
    // The column parameter i fills: the engine's own name, else the one the statement's text
    // sets or compares it with, else the place it takes in an INSERT's column list.
    QString fieldOf(int i) const;

    Attachment& m_attachment;
    QString m_sql;
    Firebird::IStatement* m_stmt = nullptr;
    Firebird::IResultSet* m_cursor = nullptr;
    Firebird::IMessageMetadata* m_inMeta = nullptr;
    Firebird::IMessageMetadata* m_outMeta = nullptr;
    unsigned m_type = 0;
    std::unique_ptr<RowLayout> m_in;
    std::shared_ptr<RowLayout> m_out;
    std::vector<unsigned char> m_inBuffer;
    std::vector<unsigned char> m_outBuffer;
    std::vector<std::pair<int, QByteArray>> m_pendingBlobs;
    Transaction* m_tra = nullptr;
    std::unique_ptr<Transaction> m_ownTra;
    qint64 m_affected = 0;
    bool m_registered = true;
};

// The statement kept in `kept`, prepared anew when there is none yet, when its connection closed
// since, or when it was prepared for another text or connection: a statement run again and again
// is prepared once.
Statement& keptStatement(std::unique_ptr<Statement>& kept, Attachment& attachment, const QString& sql);

} // namespace db
