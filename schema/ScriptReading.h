#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// How the console's database update reads a structure script. (writeInstallationTemplates also
// writes the company script as SCRIPTBIENOR.inf and SCRIPZARN.inf, and an empty stored-procedure
// file STOREPROCZARNACT.INF: the company script has no procedures.)
namespace schema {

// One statement of a script, the line it starts on (1-based) and the number of characters of the
// script read up to the end of its terminator.
struct ScriptPiece {
    QString sql;
    int line = 0;
    qsizetype end = 0;
};

// The statements as splitScript gives them, but whatever follows the last terminator (an open
// literal or comment included) is left out without an error.
std::vector<ScriptPiece> splitScriptLeavingTrailing(const QString& script);

// Whether the statement is one of isql's own settings ("SET SQL DIALECT", "SET NAMES",
// "SET AUTODDL", "SET ECHO", "SET BAIL"), which are not sent to the server.
bool isClientSetting(const QString& sql);

// The items between the outer parentheses of a CREATE TABLE statement (column definitions and
// table constraints), split at the commas outside inner parentheses, each with its blanks
// simplified.
QStringList tableItems(const QString& createTableSql);

} // namespace schema
