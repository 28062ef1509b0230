#pragma once

#include "platform/data/Rows.h"
#include "platform/dbf/Error.h"

#include <QString>

namespace dbf {

// A query over the dBase tables of a folder: the statement runs unchanged on an in-memory SQLite
// database loaded with the tables it names (a table is a file NAME.dbf of the folder, named in the
// statement as NAME, any case). C and M fields become text, N and F numbers, D dates (dd/mm/yyyy
// when read back), L booleans; deleted records are left out. The rows are read whole. Throws
// Error with the engine's text when the statement fails.
data::Rows query(const QString& sql, const QString& folder);

} // namespace dbf
