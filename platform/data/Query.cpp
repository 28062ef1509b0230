/*
 * Runs one statement at a time and walks its rows forward. run() closes the previous statement,
 * executes the new one and steps onto the first row; from there m_row holds the index of the last
 * row reached and m_eof turns true when a fetch finds no more.
 */
#include "platform/data/Query.h"

#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

namespace data {

Query::Query(db::Attachment& attachment) : m_attachment(&attachment) {}

Query::~Query() {
    close();
}

bool Query::runsIn(const db::Transaction* transaction) const noexcept {
    // Compares with the transaction noted when the statement ran, since setTransaction() may have
    // changed the current one afterwards.
    return m_statement && transaction && m_ranIn == transaction;
}

void Query::close() noexcept {
    m_statement.reset();
    m_ranIn = nullptr;
    m_eof = true;
    m_row = -1;
    m_sql.clear();
}

bool Query::isActive() const noexcept {
    return m_statement && m_statement->isOpen();
}

bool Query::run(const QString& sql) {
    close();
    auto statement = std::make_unique<db::Statement>(*m_attachment, sql);
    if (m_transaction)
        statement->execute(*m_transaction);
    else
        statement->execute();
    // Reached only when execution did not throw: a statement that fails leaves the query closed
    // with an empty sql().
    m_sql = sql;
    const bool select = statement->isSelect();
    m_ranIn = m_transaction;
    m_statement = std::move(statement);
    if (!select) {
        m_statement.reset();
        return false;
    }
    m_eof = false;
    next();
    return true;
}

void Query::next() {
    if (m_eof || !m_statement)
        return;
    if (m_statement->next()) {
        ++m_row;
        return;
    }
    m_eof = true;
}

void Query::first() {
    // m_row is 0 on the first row and -1 without rows, so a first() straight after run() passes;
    // from the second row on it throws.
    if (m_row <= 0)
        return;
    throw db::Error(QStringLiteral("Operación no permitida en una consulta de solo avance: volver al primer registro"));
}

void Query::last() {
    if (!m_statement || m_eof)
        return;
    // Reading past the end leaves the last row in the row buffer, as the current row.
    while (m_statement->next())
        ++m_row;
    m_eof = true;
}

void Query::prior() {
    throw db::Error(
        QStringLiteral("Operación no permitida en una consulta de solo avance: volver al registro anterior"));
}

QStringList Query::fields() const {
    QStringList names;
    if (m_statement)
        for (const db::Column& column : m_statement->layout().columns())
            names << column.name;
    return names;
}

QVariant Query::value(QStringView field) const {
    if (!m_statement)
        throw db::Error(QStringLiteral("La consulta está cerrada: no tiene el campo %1").arg(field.toString()));
    int i = m_statement->indexOf(field);
    // The name is tried exactly as given, then trimmed and upper-cased, so " nombre" finds NOMBRE.
    if (i < 0)
        i = m_statement->indexOf(field.trimmed().toString().toUpper());
    if (i < 0)
        throw db::Error(QStringLiteral("No existe el campo ") + field.toString());
    // Rows that were empty give empty fields; past the end the last row stays the current one.
    if (m_row < 0)
        return {};
    return m_statement->value(i);
}

} // namespace data
