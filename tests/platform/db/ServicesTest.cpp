#include "platform/db/Services.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

using namespace testsupport;

namespace {

class ServicesTest : public ::testing::TestWithParam<Engine> {
protected:
    db::Services services() const {
        const QString server = GetParam() == Engine::Server ? serverPrefix() : QString();
        return db::Services(server, credentialsFor(GetParam()));
    }
    TempFolder m_folder;
};

TEST_P(ServicesTest, BackupThenRestoreIntoANewFile) {
    const QString source = m_folder.file(QStringLiteral("EMPRESA.GDB"));
    {
        auto a = createDatabase(GetParam(), source);
        a->execute(QStringLiteral("CREATE TABLE PIENSA (PIENSAID INTEGER, AUTOR VARCHAR(40))"));
        a->execute(QStringLiteral("INSERT INTO PIENSA VALUES (1, ?)"),
                   {QStringLiteral("Cervantes Saavedra, Miguel de")});
    }
    // A file whose writes were left to the system's cache.
    services().setForcedWrites(source, false);
    const QString backup = m_folder.file(QStringLiteral("EMPRESA.GBK"));
    QStringList lines;
    services().backup(source, backup, 0, true, [&](const QString& l) { lines << l; });
    EXPECT_TRUE(QFileInfo::exists(backup));
    EXPECT_GT(lines.size(), 5) << "verbose output comes line by line";
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("PIENSA")));

    const QString restored = m_folder.file(QStringLiteral("EMPRESAREC-20231105-1430.GDB"));
    lines.clear();
    services().restore(backup, restored, 8192, 0, true, [&](const QString& l) { lines << l; });
    EXPECT_FALSE(lines.isEmpty());
    db::Attachment r(locationFor(GetParam(), restored), credentialsFor(GetParam()));
    r.open();
    EXPECT_EQ(r.scalar(QStringLiteral("SELECT AUTOR FROM PIENSA")).toString(),
              QStringLiteral("Cervantes Saavedra, Miguel de"));
    EXPECT_EQ(r.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1)
        << "a restored database waits for its writes";

    EXPECT_THROW(services().restore(backup, restored, 8192, 0, false, {}), db::Error)
        << "a restore never writes over an existing database";
}

TEST_P(ServicesTest, BackupOfAMissingDatabaseFails) {
    EXPECT_THROW(services().backup(m_folder.file(QStringLiteral("NOEXISTE.GDB")),
                                   m_folder.file(QStringLiteral("x.gbk")), 0, true, {}),
                 db::Error);
}

TEST_P(ServicesTest, ForcedWritesTurnOffAndOnAgain) {
    const QString path = m_folder.file(QStringLiteral("EMPRESA.GDB"));
    createDatabase(GetParam(), path);
    const auto forced = [&] {
        db::Attachment a(locationFor(GetParam(), path), credentialsFor(GetParam()));
        a.open();
        return a.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt();
    };
    ASSERT_EQ(forced(), 1) << "a new database waits for its writes";
    services().setForcedWrites(path, false);
    EXPECT_EQ(forced(), 0);
    services().setForcedWrites(path, true);
    EXPECT_EQ(forced(), 1);
    EXPECT_THROW(services().setForcedWrites(m_folder.file(QStringLiteral("NOEXISTE.GDB")), false), db::Error);
}

INSTANTIATE_TEST_SUITE_P(Engines, ServicesTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

} // namespace

namespace {

TEST(ServicesValidation, AHealthyDatabaseValidates) {
    testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("SANA.GDB"));
    {
        auto a = testsupport::createDatabase(testsupport::Engine::Embedded, path);
        a->execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
        a->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    }
    QStringList lines;
    db::Services(QString(), testsupport::credentialsFor(testsupport::Engine::Embedded))
        .validate(path, [&](const QString& l) { lines << l; });
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("error"), Qt::CaseInsensitive))
        << lines.join(u'\n').toStdString();
}

} // namespace

namespace {

// The files of the folder, hidden ones included.
QStringList filesIn(const testsupport::TempFolder& folder) {
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

int forcedWrites(const QString& path, const db::Credentials& credentials) {
    db::Attachment a(path, credentials);
    a.open();
    return a.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt();
}

// A copy of a database is whole at its name or absent, waits for the disk when its copier may
// say so, and a file that is no database is refused with nothing left behind; an existing target
// is replaced only when asked, and stays as it was when the copy is refused.
TEST(ServicesCopy, ADatabaseIsCopiedWholeAndAnythingElseIsRefused) {
    testsupport::TempFolder folder;
    const db::Credentials owner{.user = QStringLiteral("PROPIO"), .password = {}};
    const db::Credentials other{.user = QStringLiteral("OTRO"), .password = {}};
    const QString database = folder.file(QStringLiteral("ORIGEN.GDB"));
    {
        db::Attachment a(database, owner);
        a.create();
        a.execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    }
    db::Services(QString(), owner).setForcedWrites(database, false);
    const QString text = folder.file(QStringLiteral("TEXTO.GDB"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("no es una base de datos\n").repeated(1000));
    }
    const QString kept = folder.file(QStringLiteral("GUARDADA.GDB"));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("la anterior");
    }
    using Existing = db::Services::Existing;
    const struct {
        const char* name;
        QString source;
        const char* target;
        db::Credentials copier;
        Existing existing;
        bool copied;
        int forced; // of the copy; -1 when the target keeps what it had
    } cases[] = {
        {"the owner's copy waits for the disk", database, "COPIA.GDB", owner, Existing::Refuse, true, 1},
        {"another user's copy stays as its source", database, "AJENA.GDB", other, Existing::Refuse, true, 0},
        {"a text is no database", text, "NUEVA.GDB", owner, Existing::Refuse, false, -1},
        {"an existing target is kept", database, "GUARDADA.GDB", owner, Existing::Refuse, false, -1},
        {"a text never replaces a target", text, "GUARDADA.GDB", owner, Existing::Replace, false, -1},
        {"a database replaces a target when asked", database, "GUARDADA.GDB", owner, Existing::Replace, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = folder.file(QString::fromLatin1(c.target));
        const bool existed = QFileInfo::exists(target);
        const QByteArray before = bytesOf(target);
        QStringList expected = filesIn(folder);
        if (c.copied && !existed) {
            expected << QString::fromLatin1(c.target);
            expected.sort();
        }
        EXPECT_EQ(db::Services(QString(), c.copier).copyDatabase(c.source, target, c.existing), c.copied);
        EXPECT_EQ(filesIn(folder), expected) << "nothing is left beside the target";
        if (c.copied) {
            EXPECT_EQ(forcedWrites(target, owner), c.forced);
            EXPECT_EQ(forcedWrites(c.source, owner), 0) << "the source stays as it was";
        } else {
            EXPECT_EQ(bytesOf(target), before);
        }
    }
}

} // namespace
