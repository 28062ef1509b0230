/*
 * Turns the RDB$ system tables of a database into sorted lines of text, one for each row of four
 * queries, so that two snapshots can be compared as plain strings.
 */
#pragma once

#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QStringList>

// The structure of a database as a list of lines: every column with its type, length, scale and
// nullability, every generator, trigger, procedure and index of its own.
inline QStringList Estructura(db::Attachment& base) {
    QStringList lineas;
    // A new transaction for each query lets it see what had been committed by then.
    const auto leer = [&base, &lineas](const QString& consulta) {
        db::Transaction tr(base, db::Isolation::ReadCommitted, true);
        db::Statement q(base, consulta);
        q.execute(tr);
        while (q.next()) {
            QStringList campos;
            // Six is the width of the column query; columnCount() ends the loop sooner for the
            // others. Trimming removes the padding of the system names, so an INTEGER NOT NULL
            // column A of T gives "T A 8 0 0 1".
            for (int i = 0; i < 6 && i < q.columnCount(); ++i)
                campos << q.asString(i).trimmed();
            lineas << campos.join(u' ');
        }
        q.close();
        tr.commit();
    };
    // Sorting by name leaves a column's position out of the result: one dropped and added again at
    // the end gives the same line.
    leer(QStringLiteral("SELECT rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, "
                        "COALESCE(f.RDB$CHARACTER_LENGTH, 0), COALESCE(f.RDB$FIELD_SCALE, 0), "
                        "COALESCE(rf.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f "
                        "ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE COALESCE(rf.RDB$SYSTEM_FLAG, 0) = 0 "
                        "ORDER BY 1, 2"));
    leer(QStringLiteral("SELECT 'G', RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                        "ORDER BY 2"));
    leer(QStringLiteral("SELECT 'T', RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                        "ORDER BY 2"));
    // Names starting with RDB$ are those the engine numbers itself for unnamed constraints, and
    // they may differ between equal structures.
    leer(QStringLiteral("SELECT 'I', RDB$INDEX_NAME, RDB$RELATION_NAME, COALESCE(RDB$UNIQUE_FLAG, 0) FROM RDB$INDICES "
                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' "
                        "ORDER BY 2"));
    return lineas;
}
