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
#include <QRegularExpression>

using namespace testsupport;

namespace {

QString leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(LogBackupRestoreNombreTest, RestoredDatabaseName) {
    const QDateTime ahora(QDate(2023, 11, 5), QTime(14, 30));
    EXPECT_EQ(ULogBackupRestore::NombreRestaurada(QStringLiteral("C:\\DATOS\\EMPRESA.GDB"), ahora),
              QStringLiteral("C:\\DATOS\\EMPRESAREC-20231105-1430.GDB"));
    EXPECT_EQ(ULogBackupRestore::NombreRestaurada(QStringLiteral("D:\\X\\EMP.gdb"), ahora),
              QStringLiteral("D:\\X\\EMPREC-20231105-1430.GDB"));
}

// A company database with one row and an ADMINBD.inf whose block line is in lower case.
class LogBackupRestoreTest : public ::testing::TestWithParam<Engine> {
protected:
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
        a->execute(QStringLiteral("INSERT INTO PIENSA VALUES (?)"), {QStringLiteral("Séneca")});
        a->close();
        m_datos.AsignarCredenciales(credentialsFor(GetParam()));
        m_global.Servidor = GetParam() == Engine::Server ? serverPrefix() : QString();
        m_global.OrigenCopia = m_base;
        m_global.DestinoCopia = m_folder.file(QStringLiteral("Copia Aut. EMPRESA-20240101-0900.GBK"));
        m_global.CopiaAutomatica = true;
    }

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
        if (lineas.isEmpty())
            bloqueoDurante = leer(m_inf);
        lineas << l;
    }));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Backup Terminado")});
    EXPECT_FALSE(m_global.CopiaAutomatica);
    EXPECT_GT(lineas.size(), 3) << "the output, line by line";
    EXPECT_TRUE(bloqueoDurante.contains(QStringLiteral("\nBLOQENTRADA=S\n")));
    EXPECT_EQ(leer(m_inf), QStringLiteral("RUTABD=x\nBLOQENTRADA=N\nADMINTER=N\n"));
    ASSERT_TRUE(QFileInfo::exists(m_global.DestinoCopia));

    m_ui.clearCalls();
    const QString restaurada = ULogBackupRestore::Restaurar(m_global, m_global.DestinoCopia, m_base, 0, {});
    ASSERT_FALSE(restaurada.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("EMPRESAREC-\\d{8}-\\d{4}\\.GDB$")).match(restaurada).hasMatch())
        << restaurada.toStdString();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Restore Terminado. La base de datos se recuperó en ") + restaurada});
    db::Attachment r(locationFor(GetParam(), restaurada), credentialsFor(GetParam()));
    r.open();
    EXPECT_EQ(r.scalar(QStringLiteral("SELECT AUTOR FROM PIENSA")).toString(), QStringLiteral("Séneca"));
}

TEST_P(LogBackupRestoreTest, FailedAutomaticBackupKeepsItPending) {
    m_global.OrigenCopia = m_folder.file(QStringLiteral("NOEXISTE.GDB"));
    QStringList lineas;
    EXPECT_FALSE(ULogBackupRestore::CopiaAutomatica(m_global, [&](const QString& l) { lineas << l; }));
    const QStringList mensajes = m_ui.messageTexts();
    ASSERT_EQ(mensajes.size(), 2);
    EXPECT_FALSE(mensajes.at(0).isEmpty());
    EXPECT_EQ(lineas.last(), mensajes.at(0)) << "the error text goes to the log";
    EXPECT_TRUE(mensajes.at(1).startsWith(QStringLiteral("No se pudo Sacar Copia de seguridad Automática.")));
    EXPECT_TRUE(m_global.CopiaAutomatica);
    EXPECT_EQ(leer(m_inf), QStringLiteral("RUTABD=x\nBLOQENTRADA=N\nADMINTER=N\n")) << "reset also on failure";
}

INSTANTIATE_TEST_SUITE_P(Engines, LogBackupRestoreTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

TEST(LogBackupRestoreLogTest, SavingTheLogWritesItsLines) {
    TempFolder folder;
    interaction::ScriptedService ui;
    interaction::ScopedService scope(ui);
    const QString nombre = folder.file(QStringLiteral("log.txt"));
    ui.answerFile(QStringLiteral(" ") + nombre + QStringLiteral(" "));
    ULogBackupRestore::GuardarLog({QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")});
    EXPECT_EQ(leer(nombre), QStringLiteral("uno\ndos\ntres\n"));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Archivo generado con Exito")});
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
    const QByteArray antes = "RUTABD=x\nBLOQENTRADA=N\nADMINTER=N\n";
    {
        QFile f(inf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antes);
    }
    {
        LimiteEscritura limite;
        ULogBackupRestore::EscribirBloqueo(global, true);
    }
    EXPECT_EQ(leer(inf), QString::fromLatin1(antes));
    const QStringList textos = ui.messageTexts();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos.front().startsWith(QStringLiteral("No se pudo guardar el archivo ADMINBD.inf: ")))
        << textos.front().toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("ADMINBD.inf")})
        << "no half-written copy left beside it";
}

// The log cannot be written whole: no success is claimed, and a file that was there keeps its text.
TEST(LogBackupRestoreLogTest, AFailedWriteOfTheLogIsReportedNotClaimed) {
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
        EXPECT_EQ(QFileInfo::exists(nombre), existia);
        if (existia) {
            EXPECT_EQ(leer(nombre), QStringLiteral("viejo"));
        }
    }
}

} // namespace
