#pragma once

#include "platform/db/Credentials.h"
#include "schema/Structure.h"

#include <QString>

namespace db {
class Attachment;
}

namespace testsupport {

// Databases made from the structure scripts once and then copied: making a company database
// from its script takes seconds, copying its file a few milliseconds. Each script's database is
// kept in the build tree under a name that carries a hash of the script and of the owner, so a
// changed script makes a new one; parallel test processes make it once, under a file lock. CTest
// clears the kept databases before each run of the suite, so every run makes them with the code
// it tests. Their forced writes are off, and so are those of every copy.

// The kept database of `database`, made as `owner` (the user who owns its tables) if it is not
// there yet. Never open it: copy it.
QString templateDatabase(schema::Database database, const db::Credentials& owner);

// Puts at `path` a copy of the kept database of `database` made as `owner`, replacing a file of
// that name; the copy is closed.
void copyTemplate(schema::Database database, const QString& path, const db::Credentials& owner);

// What schema::createDatabase(attachment, schema::builtInScript(database)) leaves, from the kept
// copy: the database at the attachment's location (a bare path or one the test server reads),
// owned by the attachment's user, open.
void createFromTemplate(db::Attachment& attachment, schema::Database database);

// A database of a test's own script, kept like the templates under `name` (plain letters): made
// from the script once per run of the suite as the attachment's user, copied to the attachment's
// location and opened there.
QString keptDatabase(const QString& name, const QString& script, const db::Credentials& owner);
void createKept(db::Attachment& attachment, const QString& name, const QString& script);

// What schema::writeInstallationTemplates leaves in `folder`, with the databases copied from the
// kept ones made as `options.credentials`' user.
void writeInstallationTemplates(const QString& folder, const schema::TemplateOptions& options = {});

} // namespace testsupport
