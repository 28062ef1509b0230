/*
 * Exercises ULogBackupRestore against real databases: a backup is made, restored into a new file
 * and opened again to read its row. The fixture LogBackupRestoreTest runs each of its tests on
 * both the embedded and the server engine, while the plain tests cover file names, saving the log,
 * failed writes and a killed process. State passes through TGlobalC, which carries the paths and
 * the pending flag, and through the block line of ADMINBD.inf, which is read back from disk after
 * each operation. Messages go to a ScriptedService, so its record has to be cleared before the
 * messages of a second operation are compared.
 */
#include "app/U_BloqueoEntrada.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_LogBackupRestore.h"
#include "platform/db/Attachment.h"
#include "platform/interaction/ScriptedService.h"
#include "tests/support/LimiteEscritura.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace testsupport;

namespace {

// A file that cannot be opened gives a null string, which compares equal to an empty one. The
// callers compare with non-empty text, so a missing file still fails their checks.
QString leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The stamp goes between the base name and the extension as REC-yyyyMMdd-HHmmss, so 14:30 on 5
// November 2023 gives REC-20231105-143000. The folder is kept, and a lower-case .gdb comes out as
// .GDB.
TEST(LogBackupRestoreNombreTest, RestoredDatabaseName) {
    const QDateTime ahora(QDate(2023, 11, 5), QTime(14, 30));
    EXPECT_EQ(ULogBackupRestore::NombreRestaurada(QStringLiteral("C:\\DATOS\\EMPRESA.GDB"), ahora),
              QStringLiteral("C:\\DATOS\\EMPRESAREC-20231105-143000.GDB"));
    EXPECT_EQ(ULogBackupRestore::NombreRestaurada(QStringLiteral("D:\\X\\EMP.gdb"), ahora),
              QStringLiteral("D:\\X\\EMPREC-20231105-143000.GDB"));
    // The stamp is as fine as a second: the second call ends in 143001 where the first ends in
    // 143000.
    EXPECT_NE(ULogBackupRestore::NombreRestaurada(QStringLiteral("EMP.GDB"), ahora),
              ULogBackupRestore::NombreRestaurada(QStringLiteral("EMP.GDB"), ahora.addSecs(1)))
        << "a retry a second later gets a name of its own";
}

// A company database with one row and an ADMINBD.inf whose block line is in lower case.
class LogBackupRestoreTest : public ::testing::TestWithParam<Engine> {
protected:
    // Every path is set before a test runs, because CopiaAutomatica takes the source, the target
    // and the settings folder from m_global and not from arguments.
    void SetUp() override {
        m_global.Rutas = TRutas(m_folder.path());
        m_inf = m_folder.file(QStringLiteral("ADMINBD.inf"));
        QFile f(m_inf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RUTABD=x\nbloqentrada=N\nADMINTER=N\n");
        f.close();
        m_base = m_folder.file(QStringLiteral("EMPRESA.GDB"));
        auto a = createDatabase(GetParam(), m_base);
        a->execute(QStringLiteral("CREATE TABLE PIENSA (AUTOR VARCHAR(40))"));
        // The accented letter makes the final comparison cover the character set too: text that
        // came back in another encoding would not equal the same literal.
        a->execute(QStringLiteral("INSERT INTO PIENSA VALUES (?)"), {QStringLiteral("Séneca")});
        // The attachment is closed here, so the fixture holds no connection of its own while the
        // backup and restore run.
        a->close();
        m_datos.AsignarCredenciales(credentialsFor(GetParam()));
        // An empty Servidor goes with the embedded engine; only the server run gets a prefix.
        m_global.Servidor = GetParam() == Engine::Server ? serverPrefix() : QString();
        m_global.OrigenCopia = m_base;
        m_global.DestinoCopia = m_folder.file(QStringLiteral("Copia Aut. EMPRESA-20240101-0900.GBK"));
        // This marks the automatic backup as pending. A success has to clear it and a failure has
        // to leave it, which the tests below check from both sides.
        m_global.CopiaAutomatica = true;
    }

    // Declaration order matters: m_global is built from m_datos and m_scope from m_ui, so each has
    // to come after the member it uses. Members are destroyed in reverse, which leaves the
    // temporary folder until last.
    TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
    QString m_inf, m_base;
};

TEST_P(LogBackupRestoreTest, AutomaticBackupThenRestoreIntoANewFile) {
    QStringList lineas;
    QString bloqueoDurante;
    ASSERT_TRUE(ULogBackupRestore::CopiaAutomatica(m_global, [&](const QString& l) {
        // The block line is sampled at the first line of output, when the backup is certainly
        // under way. Reading it after the call would show only the value that was set back.
        if (lineas.isEmpty())
            bloqueoDurante = leer(m_inf);
        lineas << l;
    }));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Backup Terminado")});
    EXPECT_FALSE(m_global.CopiaAutomatica);
    EXPECT_GT(lineas.size(), 3) << "the output, line by line";
    // The line breaks on both sides make this match the whole line, with the key in upper case
    // although SetUp wrote it in lower case.
    EXPECT_TRUE(bloqueoDurante.contains(QStringLiteral("\nBLOQENTRADA=S\n")));
    // The block line is rewritten in its place, so its neighbours keep their text and order. The
    // key stays in upper case afterwards; only the value returns to N.
    EXPECT_EQ(leer(m_inf), QStringLiteral("RUTABD=x\nBLOQENTRADA=N\nADMINTER=N\n"));
    ASSERT_TRUE(QFileInfo::exists(m_global.DestinoCopia));

    // Without this the list compared below would still begin with the message of the backup.
    m_ui.clearCalls();
    const QString restaurada = ULogBackupRestore::Restaurar(m_global, m_global.DestinoCopia, m_base, 0, {});
    ASSERT_FALSE(restaurada.isEmpty());
    // The name holds the time of the restore, so only its shape can be checked: eight digits for
    // the date and six for the time.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("EMPRESAREC-\\d{8}-\\d{6}\\.GDB$")).match(restaurada).hasMatch())
        << restaurada.toStdString();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Restore Terminado. La base de datos se recuperó en ") + restaurada});
    // The restored file is opened through locationFor, so the server run reads it through the
    // server and the embedded run directly.
    db::Attachment r(locationFor(GetParam(), restaurada), credentialsFor(GetParam()));
    r.open();
    EXPECT_EQ(r.scalar(QStringLiteral("SELECT AUTOR FROM PIENSA")).toString(), QStringLiteral("Séneca"));
}

TEST_P(LogBackupRestoreTest, FailedAutomaticBackupKeepsItPending) {
    // The source does not exist, so the backup fails after the block flag and the log are already
    // in play.
    m_global.OrigenCopia = m_folder.file(QStringLiteral("NOEXISTE.GDB"));
    QStringList lineas;
    EXPECT_FALSE(ULogBackupRestore::CopiaAutomatica(m_global, [&](const QString& l) { lineas << l; }));
    const QStringList mensajes = m_ui.messageTexts();
    // A failure gives two messages in a fixed order: first the error text, which is also the last
    // log line, then the general notice about the automatic backup.
    ASSERT_EQ(mensajes.size(), 2);
    EXPECT_FALSE(mensajes.at(0).isEmpty());
    EXPECT_EQ(lineas.last(), mensajes.at(0)) << "the error text goes to the log";
    EXPECT_TRUE(mensajes.at(1).startsWith(QStringLiteral("No se pudo Sacar Copia de seguridad Automática.")));
    EXPECT_TRUE(m_global.CopiaAutomatica);
    EXPECT_EQ(leer(m_inf), QStringLiteral("RUTABD=x\nBLOQENTRADA=N\nADMINTER=N\n")) << "reset also on failure";
}

// A backup cut short restores as nothing: the user is told, no database appears, and the flag is
// set back.
TEST_P(LogBackupRestoreTest, ARestoreOfACutShortBackupIsToldAndLeavesNothing) {
    // An empty callback is accepted here: the backup runs without anyone receiving its lines.
    ASSERT_TRUE(ULogBackupRestore::CopiaAutomatica(m_global, {}));
    QFile copia(m_global.DestinoCopia);
    ASSERT_TRUE(copia.open(QIODevice::ReadWrite));
    // Half of the file keeps a valid beginning, so the damage lies in the missing end and not in
    // an unreadable header.
    ASSERT_TRUE(copia.resize(copia.size() / 2));
    copia.close();
    m_ui.clearCalls();
    QStringList lineas;
    EXPECT_EQ(ULogBackupRestore::Restaurar(m_global, m_global.DestinoCopia, m_base, 0,
                                           [&](const QString& l) { lineas << l; }),
              QString());
    const QStringList mensajes = m_ui.messageTexts();
    ASSERT_EQ(mensajes.size(), 1);
    // Only the beginning of the new name is compared, because the stamp after REC- depends on when
    // the restore ran.
    EXPECT_TRUE(mensajes.front().startsWith(QStringLiteral("No se pudo restaurar la base de datos ") +
                                            m_folder.file(QStringLiteral("EMPRESAREC-"))))
        << mensajes.front().toStdString();
    // Through a server the engine may drop the service's connection instead of ending the restore.
    if (GetParam() == Engine::Embedded) {
        EXPECT_TRUE(mensajes.front().endsWith(QStringLiteral(": la copia ") + m_global.DestinoCopia +
                                              QStringLiteral(" está incompleta o dañada; no se restauró nada")))
            << mensajes.front().toStdString();
    }
    EXPECT_EQ(lineas.last(), mensajes.front());
    // Hidden files are listed too, so a leftover under a hidden name would also be found. Neither
    // EMPRESA.GDB nor the backup's own name contains REC-, so they do not match the filter.
    EXPECT_TRUE(QDir(m_folder.path()).entryList({QStringLiteral("*REC-*")}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(leer(m_inf), QStringLiteral("RUTABD=x\nBLOQENTRADA=N\nADMINTER=N\n"));
}

// The generator names each run after its engine instead of numbering it, so a failure shows at
// once which engine it concerns.
INSTANTIATE_TEST_SUITE_P(Engines, LogBackupRestoreTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

TEST(LogBackupRestoreLogTest, SavingTheLogWritesItsLines) {
    TempFolder folder;
    interaction::ScriptedService ui;
    interaction::ScopedService scope(ui);
    const QString nombre = folder.file(QStringLiteral("log.txt"));
    // The answer has a space on each side, while the file is looked for under the bare name:
    // GuardarLog has to trim what the dialog returns.
    ui.answerFile(QStringLiteral(" ") + nombre + QStringLiteral(" "));
    ULogBackupRestore::GuardarLog({QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")});
    EXPECT_EQ(leer(nombre), QStringLiteral("uno\ndos\ntres\n"));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Archivo generado con Exito")});
    // The file question has to be the first call, ahead of the success message. ASSERT is used
    // because the next line reads the file part of that same call.
    ASSERT_EQ(ui.calls().front().kind, interaction::Call::Kind::File);
    EXPECT_EQ(ui.calls().front().file.title, QStringLiteral("Save As"));
}

// The block flag cannot be written: ADMINBD.inf keeps its old text whole and the user is told.
TEST(LogBackupRestoreBloqueoTest, AFailedWriteOfTheBlockFlagKeepsTheFileAndIsReported) {
    TempFolder folder;
    interaction::ScriptedService ui;
    interaction::ScopedService scope(ui);
    TDatosC datos;
    TGlobalC global{datos};
    global.Rutas = TRutas(folder.path());
    const QString inf = folder.file(QStringLiteral("ADMINBD.inf"));
    // The text is kept in a variable so that the check after the failed write compares with
    // exactly what was put on disk.
    const QByteArray antes = "RUTABD=x\nBLOQENTRADA=N\nADMINTER=N\n";
    {
        QFile f(inf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antes);
    }
    {
        // The limit lives only inside this block. The file is written before it and the checks
        // come after it, so EscribirBloqueo alone runs under it.
        LimiteEscritura limite;
        ULogBackupRestore::EscribirBloqueo(global, true);
    }
    EXPECT_EQ(leer(inf), QString::fromLatin1(antes));
    const QStringList textos = ui.messageTexts();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos.front().startsWith(QStringLiteral("No se pudo guardar el archivo ADMINBD.inf: ")))
        << textos.front().toStdString();
    // The whole folder listing is compared, so a temporary file with any visible name would make
    // this fail, not just one of an expected name.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("ADMINBD.inf")})
        << "no half-written copy left beside it";
}

// The log cannot be written whole: no success is claimed, and a file that was there keeps its text.
TEST(LogBackupRestoreLogTest, AFailedWriteOfTheLogIsReportedNotClaimed) {
    // Both starting points are needed: with no file before, a failure must not create one, and
    // over an older file it must not shorten or replace it. Each pass has its own folder and
    // service, so nothing carries over.
    for (const bool existia : {false, true}) {
        SCOPED_TRACE(existia ? "over an older file" : "a new file");
        TempFolder folder;
        interaction::ScriptedService ui;
        interaction::ScopedService scope(ui);
        const QString nombre = folder.file(QStringLiteral("log.txt"));
        if (existia) {
            QFile f(nombre);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("viejo");
        }
        ui.answerFile(nombre);
        {
            LimiteEscritura limite;
            ULogBackupRestore::GuardarLog({QStringLiteral("una línea larga"), QStringLiteral("y otra más")});
        }
        const QStringList textos = ui.messageTexts();
        ASSERT_EQ(textos.size(), 1);
        EXPECT_TRUE(textos.front().startsWith(QStringLiteral("No se pudo escribir el Archivo ") + nombre +
                                              QStringLiteral(": ")))
            << textos.front().toStdString();
        // Existence after the failure has to equal existence before it, so this one line covers
        // both passes.
        EXPECT_EQ(QFileInfo::exists(nombre), existia);
        if (existia) {
            EXPECT_EQ(leer(nombre), QStringLiteral("viejo"));
        }
    }
}

// A workstation killed in the middle of a backup: no backup under its name, the flag it left "S" is
// set back at the next start on this machine, and the backup can be made again. While a running
// backup holds the flag, a start leaves it.
TEST(LogBackupRestoreMuerteTest, AKilledBackupLeavesNoBackupAndItsFlagIsClearedAtTheNextStart) {
    TempFolder folder;
    interaction::ScriptedService ui;
    interaction::ScopedService scope(ui);
    const QString inf = folder.file(QStringLiteral("ADMINBD.inf"));
    {
        QFile f(inf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RUTABD=QUIBEL.gdb\nBLOQENTRADA=N\n");
    }
    const QString base = folder.file(QStringLiteral("EMPRESA.GDB"));
    {
        // The attachment goes out of scope at the end of this block, so the database is closed
        // before the child process starts its backup of it.
        auto a = createDatabase(Engine::Embedded, base);
        a->execute(QStringLiteral("CREATE TABLE PIENSA (AUTOR VARCHAR(40))"));
        a->execute(QStringLiteral("INSERT INTO PIENSA VALUES ('Séneca')"));
    }
    const QString copia = folder.file(QStringLiteral("EMPRESA-20240101-090000.GBK"));
    QProcess hijo;
    // The backup runs in a separate program because it has to die abruptly. A kill inside this
    // process would end the test as well, and no destructor may get the chance to tidy up.
    hijo.start(QStringLiteral(BIENOR_BACKUP_HIJO), {folder.path(), base, copia, QStringLiteral("5")});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    // A normal exit would mean the child was not cut off, and the checks below would then prove
    // nothing. Its output is added to the failure text to show what it did.
    ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit) << hijo.readAllStandardOutput().toStdString();
    EXPECT_FALSE(QFileInfo::exists(copia)) << "no partial backup under the backup's name";
    // ASSERT, because the rest of the test depends on the flag having stayed at S.
    ASSERT_EQ(leer(inf), QStringLiteral("RUTABD=QUIBEL.gdb\nBLOQENTRADA=S\n"));

    TDatosC datos;
    TGlobalC global{datos};
    global.Rutas = TRutas(folder.path());
    {
        // This object stands for a backup still running on the same folder. LeerAdminBD finds S
        // while it is held, reports the entry as blocked and must not touch the file.
        UBloqueoEntrada::TBloqueo corriendo(folder.path());
        global.LeerAdminBD();
        EXPECT_TRUE(global.EntradaBloqueada) << "a running backup keeps its flag";
        EXPECT_EQ(leer(inf), QStringLiteral("RUTABD=QUIBEL.gdb\nBLOQENTRADA=S\n"));
    }
    ASSERT_EQ(leer(inf), QStringLiteral("RUTABD=QUIBEL.gdb\nBLOQENTRADA=N\n")) << "its end sets it back";
    {
        // The end of the lock above has already set the line to N, so S is written again by hand
        // to recreate what the killed process left.
        QFile f(inf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RUTABD=QUIBEL.gdb\nBLOQENTRADA=S\n");
    }
    // Nobody holds the lock now, so the same call that left the flag alone before clears it, both
    // in the file and in EntradaBloqueada.
    global.LeerAdminBD();
    EXPECT_FALSE(global.EntradaBloqueada);
    EXPECT_EQ(leer(inf), QStringLiteral("RUTABD=QUIBEL.gdb\nBLOQENTRADA=N\n"));

    ui.clearCalls();
    // The same target name as the killed backup is used, which shows that nothing left behind
    // stands in the way of a repeat.
    EXPECT_TRUE(ULogBackupRestore::Backup(global, base, copia, 0, {}));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Backup Terminado")});
    EXPECT_TRUE(QFileInfo::exists(copia));
}

} // namespace
