#pragma once

#include "platform/db/Credentials.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

namespace db {
class Attachment;
}

namespace schema {

// The databases the suite creates from its structure scripts. The log database of an accounting
// database has the same structure as a company's log and is made from the same script.
enum class Database { Company, Log, Admin, Accounting };

// A script that cannot be read or split into statements.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const QString& message);
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// One statement of a script and the line it starts on (1-based).
struct ScriptStatement {
    QString sql;
    int line = 0;
};

// The script's file name in the installation folder: "empresa.sql", "log.sql", "admin.sql",
// "contable.sql".
QString scriptFileName(Database database);
// The script built into the program.
QString builtInScript(Database database);
// The sibling product's database as the purchases write into it: the accounting database's
// script followed by its additions, the columns of its vouchers and third parties and its treasury
// documents.
QString siblingScript();
QString siblingAdditions();
// The script kept in `folder` (the installation folder); throws ScriptError when it cannot be read.
QString readScript(const QString& folder, Database database);

// The statements of a script as isql reads them: split on the terminator (";" until a
// "SET TERM" changes it), outside string literals and comments; comments are left out and
// "SET TERM" itself is not a statement. Throws ScriptError for a literal or comment left open or
// text after the last terminator.
std::vector<ScriptStatement> splitScript(const QString& script);

// Runs a script on an open database: each definition statement in a transaction of its own,
// data statements together in one transaction committed at the next definition, at "COMMIT"
// and at the end. isql's own settings ("SET SQL DIALECT 1", "SET NAMES", "SET AUTODDL") are
// skipped; another dialect is refused. A failing statement throws its db::Error, its text
// followed by the statement's line; the definitions run before it stay, the data statements
// since the last commit are undone.
void applyScript(db::Attachment& attachment, const QString& script);
// Creates the database at the attachment's location and runs the script on it; it stays open.
void createDatabase(db::Attachment& attachment, const QString& script);

// A unique index that a structure script creates.
struct UniqueIndex {
    QString name;
    QString table;
    QStringList columns;
};
// The script's "CREATE UNIQUE INDEX name ON table (columns)" statements, in script order.
std::vector<UniqueIndex> uniqueIndexes(const QString& script);

// Values (one per column of an index) that more than one row of its table holds.
struct RepeatedKey {
    QStringList values; // trimmed
    int rows = 0;
};
// Creates the index on a database that lacks it. When the table already holds repeated values
// nothing is changed and they are returned, in order of the values; otherwise the result is empty.
// Names that are not plain upper-case identifiers are refused with ScriptError.
std::vector<RepeatedKey> addUniqueIndex(db::Attachment& attachment, const UniqueIndex& index);

// Brings the tables named (upper case) of an older database up to the script: the columns the
// script declares that a table lacks are added as declared, a text column narrower than declared,
// or fixed where the script makes it varying, is widened; the plain indexes the script creates on
// them that are missing are created; their missing foreign keys are made, and one that the script
// declares with a cascading delete is made again with it. Nothing is removed and no row is
// changed. Each change is committed on its own; the first the database refuses throws its
// db::Error, the changes before it staying.
void upgradeTables(db::Attachment& attachment, const QString& script, const QStringList& tables);
// Only the plain indexes the script creates on the tables named (upper case) that the database
// lacks are created, each committed on its own; the first refused throws its db::Error.
void upgradeIndexes(db::Attachment& attachment, const QString& script, const QStringList& tables);

// The structure changes every opening of a company makes on an older database: its log's audit
// table, its users' table and the indexes of its asset table brought up to the scripts, a refusal
// left for the next opening.
// Afterwards USUARIOS.CLAVE must hold the 255 characters the salted password verifiers need;
// when it does not, throws db::Error with the database's refusal (or the width it found).
void upgradeAtOpening(db::Attachment& company, db::Attachment& log);

// The program tables file built into the program ("TABLASBIENOR.inf") and its structure version.
QString programTablesFile();
QString structureVersion();

// Where the installation templates point and how their databases are reached.
struct TemplateOptions {
    QString server;    // empty: the databases are made by the embedded engine
    QString adminPath; // path of the administration database written in ADMINBD.cop; empty: the
                       // folder's QUIBEL.gdb
    db::Credentials credentials;
};

// The text of ADMINBD.cop for an installation in `folder`: "SERVIDOR=" (only with a server),
// "RUTABD=", "PREDETERMINADO=S", "ADMINTER=N" and "BLOQENTRADA=N".
QString installationSettings(const QString& folder, const TemplateOptions& options);

// Writes into `folder` the files that start-up, company registration and the console copy into
// place: ADMINBD.cop (installation settings), QUIBEL.cop (administration database), ACTIVOS.cop
// and BIENORACT.GDB (company databases), ACTIVOS.LOG, ZARNLOG.LOG and ZARNLOG.gdb (log databases)
// and TABLASBIENOR.inf. Files of those names already there are replaced.
void writeInstallationTemplates(const QString& folder, const TemplateOptions& options = {});
// Makes the database `database` at `path` and leaves it closed.
using DatabaseMaker = std::function<void(Database database, const QString& path)>;
// The same files, with each database made once by `make` and copied under its other names.
void writeInstallationTemplates(const QString& folder, const TemplateOptions& options, const DatabaseMaker& make);

} // namespace schema
