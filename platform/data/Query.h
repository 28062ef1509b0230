#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace db {
class Attachment;
class Statement;
class Transaction;
} // namespace db

namespace data {

// A forward-only, read-only query on one attachment: a statement that selects opens its rows and
// stands on the first one; any other statement is executed at once. Statements run in the
// transaction given, or each in one of its own that commits when it succeeds (a select's when its
// rows are read to the end or it is closed).
class Query {
public:
    explicit Query(db::Attachment& attachment);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    db::Attachment& attachment() const noexcept { return *m_attachment; }
    // The transaction the next statements run in; null for one of their own.
    void setTransaction(db::Transaction* transaction) noexcept { m_transaction = transaction; }
    db::Transaction* transaction() const noexcept { return m_transaction; }
    // Whether the open statement runs in that transaction.
    bool runsIn(const db::Transaction* transaction) const noexcept;

    // Closes what was open, prepares the statement and runs it; true when it selects rows. Throws
    // db::Error.
    bool run(const QString& sql);
    void close() noexcept;
    bool isActive() const noexcept;
    const QString& sql() const noexcept { return m_sql; }
    // The names of the open select's columns, in their order; empty when no rows are open.
    QStringList fields() const;

    bool eof() const noexcept { return m_eof; }
    void next();
    // On the first row already, nothing; otherwise the rows cannot be read again: db::Error.
    void first();
    // Reads on to the last row, which stays the current one (eof is then true).
    void last();
    // The rows are read forward only: db::Error.
    [[noreturn]] void prior();

    // The current row's field (any case), the last row once past the end, empty when no row was
    // selected; db::Error naming a field the rows do not have.
    QVariant value(QStringView field) const;

private:
    db::Attachment* m_attachment;
    db::Transaction* m_transaction = nullptr;
    db::Transaction* m_ranIn = nullptr;
    std::unique_ptr<db::Statement> m_statement;
    QString m_sql;
    bool m_eof = true;
    int m_row = -1;
};

} // namespace data
