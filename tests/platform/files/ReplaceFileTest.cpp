/*
 * Checks replacing a file as a whole, from bytes in memory, by copying another file or by moving
 * one. Each test prepares a target in a temporary folder, replaces it, and then looks at the
 * content, the permissions and the folder listing. After a failure the old target must be intact,
 * and in either case no working file may stay beside it. A full disk is imitated with a limit on
 * file size that applies to the whole process while its guard object lives.
 */
#include "platform/files/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed ASSERT leaves only this helper, not the test that called it.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Only the named files are in the folder: nothing written beside them is left.
void expectOnly(const QTemporaryDir& dir, const QStringList& names) {
    // Hidden files are listed too, in case a leftover has a dotted name. The listing is sorted, so
    // the names must be given in that order.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), names);
}

// A disk that fills up: the process may write files of at most `bytes`.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Once ignored,
        // the write fails with an error the code can report.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered: an unprivileged process could not raise the hard one
        // again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back first; with the handler restored before it, a long write in between
        // could kill the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

TEST(ReplaceFileTest, WritesANewFileAndReplacesAnOldOneLeavingNothingBeside) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("EMPRESA.GDB"));
    files::writeReplacing(target, "primero");
    EXPECT_EQ(contentOf(target), "primero");
    files::writeReplacing(target, "segundo", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(contentOf(target), "segundo");
    // Qt reports the user flags beside the owner's, as the file belongs to the user running the
    // test. No group or other permission may appear.
    EXPECT_EQ(QFile::permissions(target),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    expectOnly(dir, {QStringLiteral("EMPRESA.GDB")});
}

TEST(ReplaceFileTest, AFullDiskLeavesTheTargetAsItWasAndNothingBeside) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("EMPRESA.GDB"));
    const QString source = dir.filePath(QStringLiteral("nuevo.bin"));
    put(target, "antiguo");
    put(source, QByteArray(64 * 1024, 'x'));
    {
        // Both sources are 64 KiB, so each write breaks off after the first 4 KiB. The files were
        // made before the limit, which ends with this block, ahead of the checks.
        FileSizeLimit limit(4096);
        EXPECT_THROW(files::writeReplacing(target, QByteArray(64 * 1024, 'x')), files::Error);
        EXPECT_THROW(files::copyReplacing(source, target), files::Error);
    }
    EXPECT_EQ(contentOf(target), "antiguo");
    expectOnly(dir, {QStringLiteral("EMPRESA.GDB"), QStringLiteral("nuevo.bin")});
}

TEST(ReplaceFileTest, CopyKeepsTheSourceAndMoveTakesItsNameAway) {
    QTemporaryDir dir;
    QTemporaryDir otro;
    const QString target = dir.filePath(QStringLiteral("EMPRESA.GDB"));
    const QString copia = dir.filePath(QStringLiteral("copia.bin"));
    const QString lejos = otro.filePath(QStringLiteral("lejos.bin"));
    put(target, "antiguo");
    put(copia, "copiado");
    put(lejos, "movido");

    files::copyReplacing(copia, target);
    EXPECT_EQ(contentOf(target), "copiado");
    EXPECT_EQ(contentOf(copia), "copiado");

    // The target already holds these bytes from the copy, so this move shows only that the source
    // name goes. The next one, from another folder, also changes the content.
    files::moveReplacing(copia, target);
    EXPECT_FALSE(QFile::exists(copia));
    files::moveReplacing(lejos, target);
    EXPECT_EQ(contentOf(target), "movido");
    EXPECT_FALSE(QFile::exists(lejos));
    expectOnly(dir, {QStringLiteral("EMPRESA.GDB")});
}

TEST(ReplaceFileTest, AMoveFromAnotherFolderKeepsTheFilesPermissions) {
    QTemporaryDir dir;
    QTemporaryDir otro;
    const QString target = dir.filePath(QStringLiteral("CLAVEBD.inf"));
    const QString secreto = otro.filePath(QStringLiteral("CLAVEBD.inf"));
    put(target, "antigua");
    put(secreto, "nueva");
    const QFileDevice::Permissions propio = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(secreto, propio));
    // Read back instead of using propio, because the user flags Qt adds would make the comparison
    // below fail.
    const QFileDevice::Permissions antes = QFile::permissions(secreto);
    files::moveReplacing(secreto, target);
    EXPECT_EQ(contentOf(target), "nueva");
    EXPECT_EQ(QFile::permissions(target), antes);
    expectOnly(dir, {QStringLiteral("CLAVEBD.inf")});
}

TEST(ReplaceFileTest, AMissingSourceIsRefusedAndTheTargetStays) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("EMPRESA.GDB"));
    put(target, "antiguo");
    const QString falta = dir.filePath(QStringLiteral("falta.bin"));
    EXPECT_THROW(files::copyReplacing(falta, target), files::Error);
    EXPECT_THROW(files::moveReplacing(falta, target), files::Error);
    EXPECT_EQ(contentOf(target), "antiguo");
    expectOnly(dir, {QStringLiteral("EMPRESA.GDB")});
}

TEST(ReplaceFileTest, TheNameBesideIsInTheTargetsFolderAndFree) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Copia.ZARN"));
    const QString a = files::besideName(target);
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(target).absolutePath());
    // Two calls for one target differ even though the first name was not used to create a file.
    EXPECT_NE(a, files::besideName(target));
    EXPECT_FALSE(QFile::exists(a));
}

} // namespace
