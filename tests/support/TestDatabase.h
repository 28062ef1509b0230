#pragma once

#include "platform/db/Attachment.h"
#include "platform/db/Credentials.h"
#include "tests/support/QtPrinters.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// Where a test's database lives: the embedded engine (a bare path) or the private test server
// that scripts/test starts ("localhost/port:path").
enum class Engine { Embedded, Server };

const char* engineName(Engine e);

// A fresh folder for one test.
class TempFolder {
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The test server's location prefix and the connection settings it generated. Fails the test
// (never skips it) when scripts/test did not start a server.
QString serverPrefix();
db::Credentials serverCredentials();
// The location through which `engine` reaches a file of this machine.
QString locationFor(Engine engine, const QString& path);
db::Credentials credentialsFor(Engine engine);

// Creates a new empty database through the given engine and returns it open.
std::unique_ptr<db::Attachment> createDatabase(Engine engine, const QString& path);

QString sourceDir();
QString firebirdRoot();

} // namespace testsupport
