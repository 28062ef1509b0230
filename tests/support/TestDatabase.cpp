/*
 * Turns a choice of engine into an open database for a test. createDatabase joins a location and
 * credentials picked for the same engine; for the server both come from environment variables read
 * at each call, for the embedded engine the bare path and a fixed user suffice.
 */
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>

namespace testsupport {

const char* engineName(Engine e) {
    return e == Engine::Server ? "Server" : "Embedded";
}

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/bienor-t-XXXXXX")) {
    // QTemporaryDir reports a failed creation only through isValid; unchecked, file() would hand
    // out empty paths.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
}

QString serverPrefix() {
    const QByteArray server = qgetenv("BIENOR_TEST_SERVER");
    // ADD_FAILURE, unlike FAIL, can stand in a function that returns a value: the test is marked
    // failed but runs on, here with an empty prefix.
    if (server.isEmpty())
        ADD_FAILURE() << "BIENOR_TEST_SERVER is not set: run the tests with scripts/test, which starts the server";
    return QString::fromLocal8Bit(server);
}

db::Credentials serverCredentials() {
    const QByteArray file = qgetenv("BIENOR_TEST_CLAVEBD");
    if (file.isEmpty())
        ADD_FAILURE() << "BIENOR_TEST_CLAVEBD is not set: run the tests with scripts/test";
    return db::Credentials::read(QString::fromLocal8Bit(file), db::Credentials{});
}

QString locationFor(Engine engine, const QString& path) {
    // With prefix "localhost/3051", "/tmp/a.fdb" becomes "localhost/3051:/tmp/a.fdb".
    return engine == Engine::Server ? serverPrefix() + u':' + path : path;
}

db::Credentials credentialsFor(Engine engine) {
    if (engine == Engine::Server)
        return serverCredentials();
    return db::Credentials{QStringLiteral("vrcvhx"), QString()};
}

std::unique_ptr<db::Attachment> createDatabase(Engine engine, const QString& path) {
    auto a = std::make_unique<db::Attachment>(locationFor(engine, path), credentialsFor(engine));
    a->create();
    return a;
}

QString sourceDir() {
    return QStringLiteral(BIENOR_SOURCE_DIR);
}

QString firebirdRoot() {
    return QStringLiteral(BIENOR_TEST_FIREBIRD_ROOT);
}

} // namespace testsupport
