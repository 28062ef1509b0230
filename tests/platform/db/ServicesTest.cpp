#include "platform/db/Services.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "tests/support/Pseudoterminal.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QProcess>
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

// A database of a few hundred rows and its backup, whose name is given back.
QString bigBackup(const db::Services& services, Engine engine, const TempFolder& folder) {
    const QString source = folder.file(QStringLiteral("EMPRESA.GDB"));
    {
        auto a = createDatabase(engine, source);
        a->execute(QStringLiteral("CREATE TABLE PIENSA (PIENSAID INTEGER, AUTOR VARCHAR(200))"));
        a->execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 30000) DO BEGIN "
            "INSERT INTO PIENSA VALUES (:I, LPAD('', 150, UUID_TO_CHAR(GEN_UUID()))); I = I + 1; END END"));
    }
    const QString backup = folder.file(QStringLiteral("EMPRESA.GBK"));
    services.backup(source, backup, 0, false, {});
    return backup;
}

// The first part of a backup, as a copy cut short leaves it.
QString cutShort(const QString& whole, double part, const TempFolder& folder) {
    const QString cut = folder.file(QStringLiteral("CORTADA.GBK"));
    QFile in(whole);
    QFile out(cut);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot cut the backup";
    const QByteArray bytes = in.readAll();
    out.write(bytes.left(static_cast<qsizetype>(static_cast<double>(bytes.size()) * part)));
    return cut;
}

TEST_P(ServicesTest, ARestoreOfACutShortBackupFailsAndLeavesNoFile) {
    const QString whole = bigBackup(services(), GetParam(), m_folder);
    const QString restored = m_folder.file(QStringLiteral("RESTAURADA.GDB"));
    for (const double part : {0.5, 0.98}) {
        SCOPED_TRACE(part);
        const QString cut = cutShort(whole, part, m_folder);
        try {
            services().restore(cut, restored, 8192, 0, true, {});
            ADD_FAILURE() << "a restore of a backup cut short reported success";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("No se pudo restaurar la base de datos ") + restored +
                                       QStringLiteral(": la copia ") + cut +
                                       QStringLiteral(" está incompleta o dañada; no se restauró nada"));
        }
        EXPECT_EQ(
            QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("CORTADA.GBK"), QStringLiteral("EMPRESA.GBK"), QStringLiteral("EMPRESA.GDB")}))
            << "no restored file, whole or partial";
    }
    services().restore(whole, restored, 8192, 0, false, {});
    db::Attachment r(locationFor(GetParam(), restored), credentialsFor(GetParam()));
    r.open();
    EXPECT_EQ(r.scalar(QStringLiteral("SELECT COUNT(*) FROM PIENSA")).toInt(), 30000) << "the whole one restores";
    if (GetParam() == Engine::Server) {
        // The engine's question for the next volume went nowhere but to the server's log: none of
        // the server's own files (its lock files, its security database) holds it.
        const QDir servidor = QFileInfo(QString::fromLocal8Bit(qgetenv("BIENOR_TEST_CLAVEBD"))).dir();
        QStringList propios{servidor.filePath(QStringLiteral("root/security3.fdb"))};
        for (const QFileInfo& f : QDir(servidor.filePath(QStringLiteral("lock"))).entryInfoList(QDir::Files))
            propios << f.filePath();
        for (const QString& archivo : propios) {
            QFile f(archivo);
            if (!f.open(QIODevice::ReadOnly)) {
                // The lock file of a database another test let go meanwhile is gone with it.
                ASSERT_FALSE(f.exists()) << archivo.toStdString();
                continue;
            }
            EXPECT_FALSE(f.readAll().contains("Press return to reopen")) << archivo.toStdString();
        }
    }
}

// A program started from a terminal: the engine cannot wait there for another volume.
TEST(ServicesTerminalTest, ARestoreOfACutShortBackupEndsInAProgramWithATerminal) {
    TempFolder folder;
    const db::Services services(QString(), credentialsFor(Engine::Embedded));
    const QString cut = cutShort(bigBackup(services, Engine::Embedded, folder), 0.5, folder);
    Pseudoterminal terminal;
    const QString restored = folder.file(QStringLiteral("RESTAURADA.GDB"));
    QProcess hijo;
    hijo.start(QStringLiteral(BIENOR_SERVICIOS_HIJO),
               {QStringLiteral("restore"), cut, restored, QStringLiteral("--terminal"), terminal.dispositivo()});
    const bool ended = hijo.waitForFinished(60000);
    if (!ended) {
        hijo.kill();
        hijo.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the restore waits on the terminal: " << terminal.leer(100).toStdString();
    // The engine's own question goes to the program's output before the failure is told.
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    EXPECT_EQ(hijo.exitCode(), 1) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("fallo: No se pudo restaurar la base de datos ") + restored))
        << salida.toStdString();
    EXPECT_FALSE(QFileInfo::exists(restored));
}

// A backup is readable by whoever may read the database, no one else, and it leaves the database
// it read as it was: a database that left its writes to the system's cache keeps doing so.
TEST_P(ServicesTest, ABackupTakesTheDatabasesPermissionsAndLeavesItsWritesAsTheyWere) {
    const QString source = m_folder.file(QStringLiteral("EMPRESA.GDB"));
    createDatabase(GetParam(), source);
    services().setForcedWrites(source, false);
    const auto grupo = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup |
                       QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(source, grupo));
    const QString backup = m_folder.file(QStringLiteral("EMPRESA.GBK"));
    services().backup(source, backup, 0, false, {});
    EXPECT_EQ(QFile::permissions(backup), grupo);
    db::Attachment a(locationFor(GetParam(), source), credentialsFor(GetParam()));
    a.open();
    EXPECT_EQ(a.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 0);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("EMPRESA.GBK"), QStringLiteral("EMPRESA.GDB")}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ServicesTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// What a child process running one backup or restore through the embedded engine meets: killed
// after some output lines, or its files unable to grow (a full disk). The target never appears
// under its name, a failure leaves no file of its own, and a second try in this process works.
struct Falla {
    const char* nombre;
    bool restore;
    QStringList opciones; // for the child: "--matar N" or "--limite BYTES"
    bool muere;
};

class ServicesFaultTest : public ::testing::TestWithParam<Falla> {};

TEST_P(ServicesFaultTest, AFaultLeavesNoTargetAndTheNextTryWorks) {
    const Falla& f = GetParam();
    TempFolder folder;
    const db::Services services(QString(), credentialsFor(Engine::Embedded));
    const QString whole = bigBackup(services, Engine::Embedded, folder);
    const QString source = folder.file(QStringLiteral("EMPRESA.GDB"));
    const QString target = folder.file(f.restore ? QStringLiteral("RESTAURADA.GDB") : QStringLiteral("NUEVA.GBK"));
    const QString nombre = QFileInfo(target).fileName();
    const QStringList parcialesPropios{u'.' + nombre + QStringLiteral(".*.parcial")};
    QProcess hijo;
    QString salida;
    // The embedded engine itself at times dies of a file that cannot grow, as if it were killed:
    // that try must leave nothing under the target's name, and what it left beside is cleared as
    // a kill's is. A full disk is tried again until the engine ends it by failing.
    for (int intento = 1;; ++intento) {
        hijo.start(QStringLiteral(BIENOR_SERVICIOS_HIJO),
                   QStringList{f.restore ? QStringLiteral("restore") : QStringLiteral("backup"),
                               f.restore ? whole : source, target} +
                       f.opciones);
        ASSERT_TRUE(hijo.waitForFinished(120000));
        salida = QString::fromUtf8(hijo.readAllStandardOutput());
        if (f.muere || hijo.exitStatus() == QProcess::NormalExit || intento == 3)
            break;
        ASSERT_FALSE(QFileInfo::exists(target)) << "nothing half done under the target's name";
        for (const QString& parcial : QDir(folder.path()).entryList(parcialesPropios, QDir::Files | QDir::Hidden))
            QFile::remove(folder.file(parcial));
    }
    if (f.muere) {
        EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit) << salida.toStdString();
    } else {
        EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << salida.toStdString();
        EXPECT_EQ(hijo.exitCode(), 1) << salida.toStdString();
        EXPECT_TRUE(salida.startsWith(
            f.restore ? QStringLiteral("fallo: No se pudo restaurar la base de datos ") + target + QStringLiteral(": ")
                      : QStringLiteral("fallo: No se pudo sacar la copia ") + target + QStringLiteral(": ")))
            << salida.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing half done under the target's name";
    const QStringList propios = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    if (!f.muere) {
        EXPECT_EQ(propios, (QStringList{QStringLiteral("EMPRESA.GBK"), QStringLiteral("EMPRESA.GDB")}))
            << "a failure removes what it wrote";
    }

    // What a kill leaves: its own partial file, hidden beside the target. Once untouched for long,
    // the next try removes it; a partial file another one is writing right now, and files of any
    // other name, stay.
    QStringList quedan;
    if (f.muere) {
        const QStringList parciales = QDir(folder.path()).entryList(parcialesPropios, QDir::Files | QDir::Hidden);
        ASSERT_EQ(parciales.size(), 1) << propios.join(u' ').toStdString();
        QFile muerto(folder.file(parciales.front()));
        ASSERT_TRUE(muerto.open(QIODevice::ReadWrite));
        ASSERT_TRUE(muerto.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        muerto.close();
        quedan =
            QStringList{u'.' + nombre + QStringLiteral(".otra0en0curso.parcial"),
                        u'.' + nombre + QStringLiteral(".parcial"), nombre + QStringLiteral(".parcial"),
                        u'.' + nombre + QStringLiteral(".mi copia.parcial"), QStringLiteral(".OTRA.GDB.k3v9.parcial")};
        for (const QString& q : quedan) {
            QFile ajeno(folder.file(q));
            ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
            ajeno.write("del usuario");
            ajeno.close();
            if (q != quedan.front()) {
                ASSERT_TRUE(
                    ajeno.open(QIODevice::ReadWrite) &&
                    ajeno.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
            }
        }
    }

    if (f.restore)
        services.restore(whole, target, 8192, 0, false, {});
    else
        services.backup(source, target, 0, false, {});
    EXPECT_TRUE(QFileInfo::exists(target)) << "the next try works";
    QStringList esperados = QStringList{QStringLiteral("EMPRESA.GBK"), QStringLiteral("EMPRESA.GDB"), nombre} + quedan;
    esperados.sort();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperados)
        << "the killed one's partial file removed, nothing else";
}

INSTANTIATE_TEST_SUITE_P(
    Faltas, ServicesFaultTest,
    ::testing::Values(
        Falla{.nombre = "BackupKilled", .restore = false, .opciones = {"--matar", "20"}, .muere = true},
        Falla{.nombre = "BackupOnAFullDisk", .restore = false, .opciones = {"--limite", "2500000"}, .muere = false},
        Falla{.nombre = "RestoreKilled", .restore = true, .opciones = {"--matar", "30"}, .muere = true},
        Falla{.nombre = "RestoreOnAFullDisk", .restore = true, .opciones = {"--limite", "2000000"}, .muere = false}),
    [](const auto& info) { return std::string(info.param.nombre); });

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
