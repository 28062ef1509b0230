/*
 * Checks how the connection user and password are read from a small text file and written back to
 * it. Each test works in a temporary folder of its own and hands the read the same defaults, so a
 * missing or incomplete file shows which values fall back to them.
 */
#include "platform/db/Credentials.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace testsupport;

namespace {

const db::Credentials kDefaults{QStringLiteral("vrcvhx"), QStringLiteral("predeterminada")};

TEST(Credentials, MissingFileKeepsTheDefaults) {
    TempFolder folder;
    const db::Credentials c = db::Credentials::read(folder.file(QStringLiteral("CLAVEBD.inf")), kDefaults);
    EXPECT_EQ(c.user, kDefaults.user);
    EXPECT_EQ(c.password, kDefaults.password);
}

TEST(Credentials, WrittenFileIsPrivateAndReadsBack) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("CLAVEBD.inf"));
    db::Credentials{QStringLiteral("otro"), QStringLiteral("s3cr=to")}.write(path);
    // Qt may report the running user's own rights as well, so those two bits are masked out; a
    // group or other bit would still fail.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << "only the owner may read the connection password";
    const db::Credentials c = db::Credentials::read(path, kDefaults);
    EXPECT_EQ(c.user, QStringLiteral("otro"));
    EXPECT_EQ(c.password, QStringLiteral("s3cr=to")) << "a '=' inside the password is kept";
}

TEST(Credentials, FileWithOnlyThePasswordKeepsTheDefaultUser) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("CLAVEBD.inf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Spaces around key and value are trimmed, and the blank line and the one without '=' are
    // skipped.
    f.write("  clave = nueva  \n\nbasura\n");
    f.close();
    const db::Credentials c = db::Credentials::read(path, kDefaults);
    EXPECT_EQ(c.user, kDefaults.user);
    EXPECT_EQ(c.password, QStringLiteral("nueva"));
}

} // namespace
