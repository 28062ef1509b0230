/*
 * Checks the opening of a company against real databases made from templates in a temporary
 * folder. The fixture fixes the clock, creates the company and its log, and leaves both closed; a
 * test then alters the data or settings, calls abrir() and compares the messages, the state in
 * TGlobalC and the contents of the database. User answers come from a scripted service and must be
 * queued before the opening that asks. Several tests open twice, to show that a step is not
 * repeated or that a mended problem is picked up.
 */
#include "app/U_AbrirEmpresa.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/LockWait.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"
#include "tests/support/PosteoInterrumpido.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <chrono>
#include <thread>

using namespace testsupport;

namespace {

// These texts are compared whole, so a change of wording or line breaks in the program must be
// made here too.
const QString Recordatorio = QStringLiteral("Recuerde Hacer copia de seguridad!!!");
const QString Inconsistencias =
    QStringLiteral("ADVERTENCIA!!!\n\nLa Base de Datos presenta Inconsistencias en la Información.\nSe hace necesario "
                   "Optimizarla Inmediatamente para evitar perdida de información");
const QString Pregunta = QStringLiteral(
    "La versión actual de la Base de Datos no corresponde con la del programa.\nDebe Actualizar Base de Datos por el "
    "Módulo de Administración.\n\n Desea sin embargo Abrir la Empresa?");

// The moment the fixture's clock stands at: a second before midnight, on a day other than the
// run's, so that a rule reading the system's clock is seen and a run across midnight changes
// nothing.
const QDateTime kMomento(QDate(2026, 3, 31), QTime(23, 59, 59));
// Dates in the tests are counted from this day, the same one the program reads from the fixed
// clock.
const QDate kHoy = kMomento.date();

// An installation with its templates, and a company "C:\DATOS ZARN\EMPRESA.GDB" with its log in
// the data folder; both databases closed, as before the opening. The backup checks are quiet
// unless a test changes the settings.
class AbrirEmpresaTest : public ::testing::Test {
protected:
    // The order matters: the routes must be set before the data folder is asked for, and the
    // company database must be open while the two settings are written. It is closed at the end
    // because the opening is expected to connect by itself.
    void SetUp() override {
        m_global.Reloj.Fijar(kMomento);
        testsupport::writeInstallationTemplates(m_folder.path());
        m_global.Rutas = TRutas(m_folder.path());
        QDir().mkpath(m_global.Rutas.Datos());
        m_base = m_global.Rutas.Datos() + QStringLiteral("EMPRESA.GDB");
        m_log = m_global.Rutas.Datos() + QStringLiteral("EMPRESA.LOG");
        m_datos.BDActual.setLocation(m_base);
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
        m_datos.BDLog.setLocation(m_log);
        testsupport::createFromTemplate(m_datos.BDLog, schema::Database::Log);
        m_datos.BDLog.close();
        // With both dates at today, the last backup is zero days old and the daily check counts as
        // done, so an untouched fixture opens without a message. Tests of those rules move the
        // dates back.
        m_global.GrabaVariable(QStringLiteral("GFECULCOP"), TLib::TextoFecha(kHoy));
        m_global.GrabaVariable(QStringLiteral("GFECBASEOK"), TLib::TextoFecha(kHoy));
        m_datos.BDActual.close();
        m_empresa.EmpresaId = QStringLiteral("7");
        m_empresa.Codigo = QStringLiteral("01");
        m_empresa.Nombre = QStringLiteral("EMPRESA DE PRUEBA");
        m_empresa.Nit = QStringLiteral("900123");
        m_empresa.AnoFis = QStringLiteral("2024");
        // A Windows path as a company record holds it; the opening has to translate it to the file
        // created above, which the first test confirms through RutaEmpresa.
        m_empresa.Archivo = QStringLiteral("C:\\DATOS ZARN\\EMPRESA.GDB");
        m_global.EmpresaNoAbierta = true;
    }
    void abrir() {
        // Clears the record of earlier calls, so a test sees the messages of the latest opening
        // alone. Answers queued beforehand survive this, which the version test depends on.
        m_ui.clearCalls();
        UAbrirEmpresa::AbrirEmpresa(m_global, m_empresa);
    }
    QString variable(const char* clave) {
        // Reads through BDActual, so the company database must be connected, either by abrir() or
        // by abrirSoloBase().
        return TGlobalC::LeeVariableEn(m_datos.BDActual, QString::fromLatin1(clave));
    }
    void grabar(const char* clave, const QString& valor) {
        TGlobalC::GrabaVariableEn(m_datos.BDActual, QString::fromLatin1(clave), valor);
    }
    void abrirSoloBase() {
        // Connects the company without running the opening, for tests that prepare data first. The
        // location is set again, so the helper does not depend on what was there before.
        m_datos.BDActual.setLocation(m_base);
        m_datos.BDActual.open();
    }
    // A posting of document 1 killed between the two phases of its commit: the document's stamp
    // and its voucher in the accounting database `conta` left prepared, both databases closed.
    void posteoInterrumpido(const QString& conta) {
        {
            // The block ends the life of this attachment before the posting is interrupted, so the
            // helper's own connection does not linger on the accounting file.
            db::Attachment c;
            c.setCredentials(m_datos.BDActual.credentials());
            c.setLocation(conta);
            testsupport::createFromTemplate(c, schema::Database::Accounting);
        }
        abrirSoloBase();
        // The id 1 and the number 0001 are what the limbo tests later look for in TRANSA and in
        // MOVI.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO) VALUES (1, "
                                                "'2024-03-12', 'TR', '0001')"));
        m_datos.BDActual.close();
        PosteoInterrumpido(m_base, conta);
    }

    // Members are destroyed in reverse order: the databases in m_datos go before the folder that
    // holds their files, m_global before the m_datos it refers to, and the scope that installs the
    // scripted service before the service itself.
    TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
    QString m_base, m_log;
    TEmpresaActual m_empresa;
};

TEST_F(AbrirEmpresaTest, OpeningLoadsTheCompanyAndCreatesAdminWithEveryRight) {
    // The first opening of a fresh company has to do its one-time work, which is the version, the
    // ADMIN user and the default settings, without a message. The second opening below must find
    // it done.
    abrir();
    EXPECT_TRUE(m_ui.calls().empty()) << m_ui.transcript().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(m_global.EmpresaNoAbierta);
    EXPECT_TRUE(m_datos.BDLog.isOpen());
    EXPECT_EQ(m_datos.BDLog.location(), m_log);
    EXPECT_EQ(m_global.RutaEmpresa, m_base);
    EXPECT_EQ(m_global.MesTrabajo, QStringLiteral("00"));
    EXPECT_EQ(m_global.AnoFiscal, 2024);
    EXPECT_EQ(m_global.EmpresaNombre, QStringLiteral("EMPRESA DE PRUEBA"));
    EXPECT_EQ(m_global.EmpresaId, QStringLiteral("7"));
    EXPECT_EQ(m_global.Sucursal, 1);
    EXPECT_EQ(variable("VERSION"), schema::structureVersion()) << "stored at the first check";

    db::Attachment& e = m_datos.BDActual;
    const QVariant admin = e.scalar(QStringLiteral("SELECT USUID FROM USUARIOS WHERE NOMBRE = 'ADMIN'"));
    ASSERT_FALSE(admin.isNull());
    const int operaciones = e.scalar(QStringLiteral("SELECT COUNT(*) FROM OPERACION")).toInt();
    EXPECT_GT(operaciones, 0);
    // Counts the operations that have a grant for ADMIN. Equality with the total means none was
    // left out; the later count of the whole DEUSUARIOS table, equal to the same total, rules out
    // repeated grants.
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM OPERACION O WHERE EXISTS (SELECT 1 FROM DEUSUARIOS D "
                                      "WHERE D.USUID = ? AND D.CODIGO = O.CODIGO)"),
                       {admin})
                  .toInt(),
              operaciones);
    EXPECT_EQ(variable("GUSUNUEVOADMIN"), QStringLiteral("S"));
    EXPECT_EQ(variable("GTIPOBACKUP"), QStringLiteral("G"));

    abrir();
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE NOMBRE = 'ADMIN'")).toInt(), 1);
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM DEUSUARIOS")).toInt(), operaciones) << "created once";
}

// A posting killed between the two phases of its commit left the document's stamp and its
// voucher prepared in the two databases; the next opening commits both: no half-posted document,
// no orphan voucher, no row left locked.
TEST_F(AbrirEmpresaTest, TheOpeningResolvesAPostingLeftBetweenThePhases) {
    const QString conta = m_folder.file(QStringLiteral("CONTA2024.GDB"));
    // The helper may stop with a fatal failure of its own, which would not end this test by
    // itself; the macro makes it do so.
    ASSERT_NO_FATAL_FAILURE(posteoInterrumpido(conta));

    abrir();
    EXPECT_FALSE(m_global.EmpresaNoAbierta) << m_ui.transcript().join(QLatin1Char('\n')).toStdString();
    db::Attachment& e = m_datos.BDActual;
    EXPECT_FALSE(e.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = 1")).isNull());
    // A row still held by a prepared transaction would refuse this update, so its success shows
    // that the lock is gone and not just that the stamp can be read.
    e.execute(QStringLiteral("UPDATE TRANSA SET DETALLE = 'libre' WHERE TRANSAID = 1"));
    db::Attachment c(conta, m_datos.BDActual.credentials());
    c.open();
    // One voucher proves that the accounting side was committed too, and exactly once. The two
    // empty limbo lists then show that neither database keeps a pending part.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVI WHERE NUMERO = '0001'")).toInt(), 1);
    EXPECT_TRUE(db::Services::listLimbo(c).empty());
    EXPECT_TRUE(db::Services::listLimbo(e).empty());
}

// The same interrupted posting while its accounting database cannot be reached: the opening says
// that the transaction stays unresolved and why, and the next opening that reaches it resolves it.
TEST_F(AbrirEmpresaTest, ALimboTheOpeningCannotResolveIsReportedAndResolvedLater) {
    const QString conta = m_folder.file(QStringLiteral("CONTA2024.GDB"));
    ASSERT_NO_FATAL_FAILURE(posteoInterrumpido(conta));
    const QString aparte = conta + QStringLiteral(".aparte");
    // Renaming the file makes the accounting database unreachable while the company database still
    // holds its prepared half, which has to stay pending until the other half can be consulted.
    ASSERT_TRUE(QFile::rename(conta, aparte));

    abrir();
    const QStringList textos = m_ui.messageTexts();
    ASSERT_EQ(textos.size(), 1) << textos.join(u'\n').toStdString();
    // The start of the message is fixed up to the transaction's number, which varies and is
    // therefore not compared. The reason is looked for separately, since the text after the path
    // comes from the database.
    EXPECT_TRUE(textos.front().startsWith(
        QStringLiteral("No se pudieron resolver las transacciones que una operación interrumpida dejó pendientes en "
                       "la Base de Datos ") +
        m_base +
        QStringLiteral(". Sus registros siguen bloqueados hasta que se resuelvan; los documentos que los usen no "
                       "podrán asentarse.\n\nTransacción ")))
        << textos.front().toStdString();
    EXPECT_TRUE(textos.front().contains(QStringLiteral(": no se pudo conectar la Base de Datos ") + conta + u':'))
        << textos.front().toStdString();
    // The pending transaction must survive a failed attempt: settling one side alone could leave
    // the document and its voucher disagreeing.
    EXPECT_EQ(db::Services::listLimbo(m_datos.BDActual).size(), 1u) << "left as it was";

    // With the file back under its own name, the same opening now succeeds in silence, and the
    // stamp proves that the pending half was committed and not rolled back.
    ASSERT_TRUE(QFile::rename(aparte, conta));
    m_datos.BDLog.close();
    abrir();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(db::Services::listLimbo(m_datos.BDActual).empty());
    EXPECT_FALSE(m_datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = 1")).isNull());
}

// Two workstations open the company at once and both write a setting the opening keeps, new to
// the company: the one whose row meets the other's waits for it and writes again; the company
// opens with no message.
TEST_F(AbrirEmpresaTest, TwoOpeningsAtOnceBothWriteTheirSettingsAndOpen) {
    abrirSoloBase();
    // Removing the row makes both sides insert the same key instead of updating an existing row,
    // which is the collision under test.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM VARIOS WHERE VARIAB = 'GFECBASEOK'"));
    m_datos.BDActual.close();
    const QString hoy = TLib::TextoFecha(kHoy);
    db::Attachment otra(m_base);
    otra.open();
    db::Transaction tenedora(otra);
    // Written but not committed, so the opening below meets a row it cannot see and has to wait
    // for its outcome.
    TGlobalC::GrabaVariableEn(tenedora, QStringLiteral("GFECBASEOK"), hoy);
    // The commit comes half a second later from another thread, because this one is occupied
    // inside abrir(). The main thread leaves tenedora alone until the join, which also has to come
    // before both go out of scope.
    std::thread confirma([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        tenedora.commit();
    });
    abrir();
    confirma.join();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_FALSE(m_global.EmpresaNoAbierta);
    EXPECT_EQ(variable("GFECBASEOK"), hoy);
}

// Another workstation holds a setting the opening writes past the bounded wait: the opening shows
// one message, without the database's words, and leaves the company closed.
TEST_F(AbrirEmpresaTest, ASettingHeldPastTheBoundedWaitLeavesTheCompanyClosedWithOneMessage) {
    abrirSoloBase();
    // Yesterday's date makes the daily check due, so the opening has to write this row and runs
    // into the lock. With today's date it would have no reason to touch it.
    grabar("GFECBASEOK", TLib::TextoFecha(kHoy.addDays(-1)));
    m_datos.BDActual.close();
    db::Attachment otra(m_base);
    otra.open();
    db::Transaction tenedora(otra);
    // Left uncommitted on purpose: the open transaction holds the row until the rollback further
    // down.
    db::Statement(otra, QStringLiteral("UPDATE VARIOS SET CONTENIDO = 'x' WHERE VARIAB = 'GFECBASEOK'"))
        .execute(tenedora);
    // Shortens the wait so the test ends soon. The setting is restored right after the opening,
    // because it is not tied to one attachment and would affect the tests that follow.
    db::setLockTimeout(1);
    abrir();
    db::setLockTimeout(db::kDefaultLockTimeout);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Otro usuario está abriendo la empresa o modificando su configuración en "
                                         "este momento. La empresa no se abrió; inténtelo de nuevo en unos "
                                         "momentos.")});
    EXPECT_TRUE(m_global.EmpresaNoAbierta);
    // On this failure the company database is disconnected too, unlike a refused version question
    // or a missing log, where it stays connected.
    EXPECT_FALSE(m_datos.BDActual.isOpen());
    // Once the row is released the same opening succeeds, so the failed attempt left nothing
    // behind that blocks the next one.
    tenedora.rollback();
    abrir();
    EXPECT_FALSE(m_global.EmpresaNoAbierta) << m_ui.messageTexts().join(u'\n').toStdString();
}

// A company made when the passwords fitted in 40 characters: the opening widens USUARIOS.CLAVE to
// the 255 the salted verifiers need, or, when the database refuses (here an index whose key would
// grow past the engine's limit), says so with the database's text; the company opens either way.
TEST_F(AbrirEmpresaTest, TheOpeningWidensThePasswordColumnOrSaysItCouldNot) {
    const struct {
        const char* nombre;
        bool rechazo;
        int ancho;
    } casos[] = {{"widened", false, 255}, {"refused", true, 40}};
    // Both cases run on the same database. The first leaves the column at 255, and the second
    // drops it and adds it again at 40 before setting up the refusal.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrirSoloBase();
        db::Attachment& e = m_datos.BDActual;
        e.execute(QStringLiteral("ALTER TABLE USUARIOS DROP CLAVE"));
        e.execute(QStringLiteral("ALTER TABLE USUARIOS ADD CLAVE VARCHAR(40)"));
        if (c.rechazo) {
            // The index key spans NOTA and CLAVE: 1500 and 40 characters are accepted, but
            // widening CLAVE to 255 would raise the sum from 1540 to 1755, and the database
            // refuses.
            e.execute(QStringLiteral("ALTER TABLE USUARIOS ADD NOTA VARCHAR(1500)"));
            e.execute(QStringLiteral("CREATE INDEX IX_USUARIOS_NOTA ON USUARIOS (NOTA, CLAVE)"));
        }
        e.close();
        abrir();
        EXPECT_FALSE(m_global.EmpresaNoAbierta);
        const QStringList textos = m_ui.messageTexts();
        if (c.rechazo) {
            ASSERT_EQ(textos.size(), 1) << textos.join(u'\n').toStdString();
            EXPECT_TRUE(textos.front().startsWith(
                QStringLiteral("No se pudo ampliar la columna CLAVE de la tabla USUARIOS a 255 caracteres; las "
                               "contraseñas no podrán guardarse en su forma protegida hasta corregirlo.\n\n")))
                << textos.front().toStdString();
            // The index name can come only from the database's own text, so finding it shows that
            // the reason was passed on to the user.
            EXPECT_TRUE(textos.front().contains(QStringLiteral("IX_USUARIOS_NOTA")));
        } else {
            EXPECT_TRUE(textos.isEmpty()) << textos.join(u'\n').toStdString();
        }
        // The length is read from the system tables, not from what the opening reports: 255 after
        // widening, still 40 after the refusal.
        EXPECT_EQ(e.scalar(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                                          "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = "
                                          "'USUARIOS' AND R.RDB$FIELD_NAME = 'CLAVE'"))
                      .toInt(),
                  c.ancho);
        // Both databases are closed so that the next case starts from the same state as the first.
        e.close();
        m_datos.BDLog.close();
    }
}

TEST_F(AbrirEmpresaTest, VersionQuestionOnlyWhenTheVersionsDiffer) {
    // Four openings on one company: equal versions do not ask, a different version asks and No
    // stops, Yes goes on, and console mode goes on without asking.
    abrirSoloBase();
    grabar("VERSION", schema::structureVersion());
    abrir();
    EXPECT_TRUE(m_ui.calls().empty());
    EXPECT_FALSE(m_global.EmpresaNoAbierta);

    grabar("VERSION", QStringLiteral("19990101"));
    m_datos.BDLog.close();
    m_global.EmpresaNoAbierta = true;
    // Queued before abrir(), which is when the question is put. After the Yes case, the check for
    // unused answers shows that each queued answer was consumed by one question.
    m_ui.answer(interaction::Result::No);
    abrir();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{Pregunta});
    EXPECT_TRUE(m_global.EmpresaNoAbierta);
    EXPECT_TRUE(m_datos.BDActual.isOpen()) << "the company database stays connected";
    // The closed log shows that No stops the opening before the log is connected.
    EXPECT_FALSE(m_datos.BDLog.isOpen());

    m_ui.answer(interaction::Result::Yes);
    abrir();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{Pregunta});
    EXPECT_FALSE(m_global.EmpresaNoAbierta);
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());

    // The old version is still stored, as answering Yes does not change it, so the silence comes
    // from the mode and not from matching versions.
    m_global.ModoConsola = true;
    abrir();
    EXPECT_TRUE(m_ui.calls().empty()) << "the console does not ask";
}

TEST_F(AbrirEmpresaTest, MissingLogStopsTheOpening) {
    // Without its file the log cannot be connected. The opening must stop there, before loading
    // the company's name or creating ADMIN, as the empty name and the count of zero below confirm.
    ASSERT_TRUE(QFile::remove(m_log));
    abrir();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se puede conectar la Base de LOG ") + m_log});
    EXPECT_TRUE(m_global.EmpresaNoAbierta);
    EXPECT_TRUE(m_global.EmpresaNombre.isEmpty()) << "nothing loaded";
    EXPECT_TRUE(m_datos.BDActual.isOpen());
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE NOMBRE = 'ADMIN'")).toInt(),
              0);

    // The same missing file is no obstacle in console mode, where it is made anew and the opening
    // completes.
    m_global.ModoConsola = true;
    abrir();
    EXPECT_TRUE(m_ui.calls().empty()) << "the console makes the log from its template";
    EXPECT_TRUE(QFile::exists(m_log));
    EXPECT_FALSE(m_global.EmpresaNoAbierta);
}

TEST_F(AbrirEmpresaTest, MissingCompanyDatabaseLeavesEverythingAsItWas) {
    // The message repeats the path as the company record gives it, not the translated one that the
    // opening tried.
    m_empresa.Archivo = QStringLiteral("C:\\DATOS ZARN\\OTRA.GDB");
    abrir();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se puede Conectar a :C:\\DATOS ZARN\\OTRA.GDB")});
    EXPECT_TRUE(m_global.EmpresaNoAbierta);
    EXPECT_FALSE(m_datos.BDLog.isOpen());
}

TEST_F(AbrirEmpresaTest, LocationFollowsTheServerSettings) {
    // The cases build on one another, because the function also changes the Servidor setting. With
    // the default server in use, "central" is put before the file. Without it, an empty RutaLogo
    // gives the bare file and leaves Servidor alone, while "propio" becomes both the prefix and
    // the new Servidor. Back on the default, an empty Servidor gives the bare file again.
    const QString archivo = m_global.Rutas.Ruta(m_empresa.Archivo);
    m_global.Servidor = QStringLiteral("central");
    EXPECT_EQ(UAbrirEmpresa::UbicacionEmpresa(m_global, m_empresa), QStringLiteral("central:") + archivo);
    m_global.ServidorPredeterminado = false;
    EXPECT_EQ(UAbrirEmpresa::UbicacionEmpresa(m_global, m_empresa), archivo);
    EXPECT_EQ(m_global.Servidor, QStringLiteral("central"));
    m_empresa.RutaLogo = QStringLiteral("propio");
    EXPECT_EQ(UAbrirEmpresa::UbicacionEmpresa(m_global, m_empresa), QStringLiteral("propio:") + archivo);
    EXPECT_EQ(m_global.Servidor, QStringLiteral("propio"));
    m_global.ServidorPredeterminado = true;
    m_global.Servidor.clear();
    EXPECT_EQ(UAbrirEmpresa::UbicacionEmpresa(m_global, m_empresa), archivo);
}

TEST_F(AbrirEmpresaTest, DuplicateThirdPartyCodesCheckedOnceADay) {
    abrirSoloBase();
    // An empty date counts as not checked today, so the check runs, reports three steps of
    // progress and stores today. The opening after it finds that date and does nothing.
    grabar("GFECBASEOK", QString());
    abrir();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(m_ui.progress().size(), 3) << m_ui.progress().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(variable("GFECBASEOK"), TLib::TextoFecha(kHoy));
    abrir();
    EXPECT_TRUE(m_ui.calls().empty()) << "checked today";

    // Two third parties share the code 555 but differ in NITTRI and name, which is the duplicate
    // the daily check has to find.
    for (const char* nombre : {"UNO", "DOS"})
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('555', ?, ?)"),
                                 {QString::fromLatin1(nombre), QString::fromLatin1(nombre)});
    grabar("GFECBASEOK", QStringLiteral("01/01/2024"));
    // The date is not advanced while duplicates remain, so the warning comes back at the second
    // opening of the same day instead of being silenced by the first.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        abrir();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{Inconsistencias});
        EXPECT_EQ(variable("GFECBASEOK"), QStringLiteral("01/01/2024"));
    }
}

TEST_F(AbrirEmpresaTest, AnOlderCompanyGetsItsUniqueCodesUnlessItHoldsRepeatedOnes) {
    // A company made before the codes were unique, already holding repeated accounts and zones.
    abrirSoloBase();
    db::Attachment& e = m_datos.BDActual;
    // Without these indexes repeated codes can be inserted. CARGO and USUARIOS get no repeated
    // rows, so they show that a problem in one table does not keep the others from being indexed.
    for (const char* indice : {"UNQ_PLANCUENTAS_CODIGO", "UNQ_ZONAS_CODIGO", "UNQ_CARGO_CODIGO", "UNQ_USUARIOS_NOMBRE"})
        e.execute(QStringLiteral("DROP INDEX ") + QString::fromLatin1(indice));
    for (const char* nombre : {"CAJA", "CAJA GENERAL"})
        e.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('1105', ?)"),
                  {QString::fromLatin1(nombre)});
    for (int vez = 0; vez < 3; ++vez)
        e.execute(QStringLiteral("INSERT INTO ZONAS (CODIGO, NOMBRE) VALUES ('N1', 'NORTE')"));
    const auto indice = [&](const char* nombre) {
        return !e.scalar(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
                         {QString::fromLatin1(nombre)})
                    .isNull();
    };
    // Builds the expected warning around the lines that name table, code and count, so the two
    // openings below differ just in those lines.
    const auto aviso = [](const QString& lineas) -> QString {
        return QStringLiteral("ADVERTENCIA!!!\n\nLa Base de Datos tiene Códigos Repetidos:\n\n") + lineas +
               QStringLiteral("\n\nNo se borró ningún registro. Corrija los códigos repetidos para que el sistema "
                              "no acepte más repeticiones.");
    };

    abrir();
    EXPECT_FALSE(m_global.EmpresaNoAbierta) << "the company opens";
    // Two accounts with code 1105 and three zones with N1 give one line apiece, joined in a single
    // message. The counts that follow confirm that the opening reports repetitions without
    // deleting rows.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{aviso(QStringLiteral("Tabla PLANCUENTAS, CODIGO 1105: 2 registros\n"
                                                                    "Tabla ZONAS, CODIGO N1: 3 registros"))});
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM PLANCUENTAS WHERE CODIGO = '1105'")).toInt(), 2);
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM ZONAS WHERE CODIGO = 'N1'")).toInt(), 3);
    EXPECT_FALSE(indice("UNQ_PLANCUENTAS_CODIGO"));
    EXPECT_FALSE(indice("UNQ_ZONAS_CODIGO"));
    EXPECT_TRUE(indice("UNQ_CARGO_CODIGO")) << "a table without repetitions gets its index";
    EXPECT_TRUE(indice("UNQ_USUARIOS_NOMBRE")) << "and so do the users' names";

    // Once the zones are mended, the next opening adds their index.
    e.execute(QStringLiteral("DELETE FROM ZONAS WHERE CODIGO = 'N1' AND ZONAID <> (SELECT MIN(ZONAID) FROM ZONAS "
                             "WHERE CODIGO = 'N1')"));
    // Keeping the lowest id leaves one N1 zone, so its line disappears from the warning and its
    // index is made, while the accounts stay as they were.
    abrir();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{aviso(QStringLiteral("Tabla PLANCUENTAS, CODIGO 1105: 2 registros"))});
    EXPECT_TRUE(indice("UNQ_ZONAS_CODIGO"));
    EXPECT_FALSE(indice("UNQ_PLANCUENTAS_CODIGO"));
}

TEST_F(AbrirEmpresaTest, ACompanyOfThisStructureWithoutTheSerialsIndexGetsItAtOpening) {
    abrirSoloBase();
    db::Attachment& e = m_datos.BDActual;
    // The index goes but the stored version is left alone, so the opening must notice the missing
    // index itself and cannot depend on a difference of versions.
    e.execute(QStringLiteral("DROP INDEX IDX_MATERIAL_SERIAL"));
    // The serial is stored with blanks around it, and the query after the opening compares the
    // trimmed value: ' S-1 ' has to be found as 'S-1'.
    e.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, SERIAL) VALUES ('A1', ' S-1 ')"));
    e.close();

    abrir();
    EXPECT_FALSE(m_global.EmpresaNoAbierta) << "the company opens";
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(
        e.scalar(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_MATERIAL_SERIAL'")).isNull());
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT CODIGO FROM MATERIAL WHERE TRIM(SERIAL) = 'S-1'")).toString().trimmed(),
              QStringLiteral("A1"));
    EXPECT_EQ(variable("VERSION"), schema::structureVersion()) << "the version is not touched";
}

// A company of the structure before the asset tables' columns: some columns missing, the balance
// rows' tenure one fixed character, no months' index, the balance rows refusing an asset's delete,
// no movement summary by account.
class TablasActivosAnteriores : public AbrirEmpresaTest {
protected:
    void SetUp() override {
        // The base fixture builds a current company first; the statements below then take it back
        // to the earlier structure.
        AbrirEmpresaTest::SetUp();
        abrirSoloBase();
        db::Attachment& e = m_datos.BDActual;
        // The statements depend on their order: LEASING and the foreign key have to be dropped
        // before they are added in the earlier form. The key is added without a delete rule, so it
        // refuses the deletion of an asset that has balance rows.
        for (const char* sql :
             {"ALTER TABLE MATERIAL DROP DETERIORO", "ALTER TABLE MATERIAL DROP FEC_DEPRENIIF",
              "ALTER TABLE MATERIALSELF DROP TIPOI", "ALTER TABLE MATERIALSELF DROP MATIDCOMP",
              "ALTER TABLE SALAJUSTES DROP AVALUO", "ALTER TABLE SALAJUSTESNIIF DROP VUTILANT", "DROP TABLE IMPUTACI",
              "ALTER TABLE SALAJUSTES DROP LEASING", "ALTER TABLE SALAJUSTES ADD LEASING CHAR(1)",
              "DROP INDEX IDX_SALAJUSTES_ANOMES", "ALTER TABLE SALAJUSTES DROP CONSTRAINT FK_SALAJUSTES_MATID",
              "ALTER TABLE SALAJUSTES ADD CONSTRAINT FK_SALAJUSTES_MATID FOREIGN KEY (MATID) "
              "REFERENCES MATERIAL (MATID)"})
            e.execute(QString::fromLatin1(sql));
        e.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO) VALUES ('A1')"));
        // One balance row with LEASING 'L' gives the upgrade some data to keep when it changes the
        // column, and gives the cascade a row to delete.
        e.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, LEASING) SELECT MATID, 2024, '01', 'L' "
                                 "FROM MATERIAL WHERE CODIGO = 'A1'"));
        e.close();
    }
    // Describes a column as type code and length in characters, such as "37/2" for a VARCHAR of
    // two. A column that does not exist gives an empty text, which the tests use to check for
    // absence.
    QString columna(const char* tabla, const char* nombre) {
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT f.RDB$FIELD_TYPE, COALESCE(f.RDB$CHARACTER_LENGTH, 0) FROM "
                                       "RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = "
                                       "rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = ? AND rf.RDB$FIELD_NAME = ?"));
        q.bind(QString::fromLatin1(tabla), QString::fromLatin1(nombre)).execute();
        const QString tipo = q.next() ? QStringLiteral("%1/%2").arg(q.asInt(0)).arg(q.asInt(1)) : QString();
        q.close();
        return tipo;
    }
    // The delete rule of the balance rows' key: RESTRICT in the earlier structure, CASCADE after
    // the upgrade.
    QString regla() {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT TRIM(RDB$DELETE_RULE) FROM RDB$REF_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = "
                                   "'FK_SALAJUSTES_MATID'"))
            .toString();
    }
};

TEST_F(TablasActivosAnteriores, TheStructureJustBeforeIsBroughtUpToThisOneWithoutAQuestion) {
    abrirSoloBase();
    // The version is set to the one just before the current, which the opening upgrades by itself;
    // a much older one is left to the question, as the next test shows.
    grabar("VERSION", QStringLiteral("20261215"));
    m_datos.BDActual.close();
    abrir();
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(m_global.EmpresaNoAbierta);
    EXPECT_EQ(variable("VERSION"), schema::structureVersion());
    // LEASING is the entry that existed before in another form: it goes from one fixed character
    // to "37/2", while the other columns were missing altogether.
    const struct {
        const char* tabla;
        const char* columna;
        const char* tipo; // RDB$FIELD_TYPE / characters
    } casos[] = {{"MATERIAL", "DETERIORO", "27/0"}, {"MATERIAL", "FEC_DEPRENIIF", "35/0"},
                 {"MATERIALSELF", "TIPOI", "37/1"}, {"MATERIALSELF", "MATIDCOMP", "8/0"},
                 {"SALAJUSTES", "AVALUO", "27/0"},  {"SALAJUSTESNIIF", "VUTILANT", "27/0"},
                 {"SALAJUSTES", "LEASING", "37/2"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        EXPECT_EQ(columna(c.tabla, c.columna), QString::fromLatin1(c.tipo));
    }
    db::Attachment& e = m_datos.BDActual;
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT TRIM(LEASING) FROM SALAJUSTES")).toString(), QStringLiteral("L"))
        << "the rows are kept";
    EXPECT_FALSE(
        e.scalar(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_SALAJUSTES_ANOMES'")).isNull());
    EXPECT_EQ(regla(), QStringLiteral("CASCADE"));
    EXPECT_EQ(columna("IMPUTACI", "SALACTUAL"), QStringLiteral("27/0")) << "the movement summary is made";
    EXPECT_FALSE(e.scalar(QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = "
                                         "'FK_IMPUTACI_PUCID'"))
                     .isNull());
    // Exercises the rule and does not just read it: deleting the asset must take its balance row
    // along, where the earlier key would have refused.
    e.execute(QStringLiteral("DELETE FROM MATERIAL WHERE CODIGO = 'A1'"));
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTES")).toInt(), 0);

    abrir();
    EXPECT_TRUE(m_ui.messages().empty()) << "nothing left to do at the next opening";
}

TEST_F(TablasActivosAnteriores, AnOlderStructureIsLeftToTheVersionQuestion) {
    abrirSoloBase();
    grabar("VERSION", QStringLiteral("19990101"));
    m_datos.BDActual.close();
    // Yes opens the company in spite of the difference, but is no permission to upgrade: version,
    // missing column and delete rule must all stay as they were.
    m_ui.answer(interaction::Result::Yes);
    abrir();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{Pregunta});
    EXPECT_EQ(variable("VERSION"), QStringLiteral("19990101"));
    EXPECT_EQ(columna("MATERIAL", "DETERIORO"), QString());
    EXPECT_EQ(regla(), QStringLiteral("RESTRICT"));
}

TEST_F(AbrirEmpresaTest, BackupReminderAndAutomaticBackup) {
    // The steps share one company and move two settings: the date of the last backup and the days
    // allowed before a reminder. Each change is followed by an opening, so the order of the blocks
    // matters.
    abrirSoloBase();
    const QDate hoy = kHoy;
    grabar("GFECULCOP", TLib::TextoFecha(hoy.addDays(-1)));
    abrir();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{Recordatorio + QStringLiteral("\nUltima Copia ") + TLib::FechaLetras(hoy.addDays(-1))})
        << "GDIASADV empty reminds every day";

    // The last backup is one day old, below the five allowed, so nothing is said.
    grabar("GDIASADV", QStringLiteral("5"));
    abrir();
    EXPECT_TRUE(m_ui.calls().empty());

    // A date that cannot be read still brings the reminder, but without the line that would give
    // the day of the last copy.
    grabar("GFECULCOP", QStringLiteral("no es fecha"));
    grabar("GDIASADV", QStringLiteral("1"));
    abrir();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{Recordatorio});

    // 999 days without a backup: the automatic backup, into the copies folder.
    grabar("GDIASADV", QStringLiteral("9999"));
    // The limit of 9999 days keeps the reminder out of the way. At 998 days nothing happens; at
    // 999 the automatic backup starts, and without a configured folder it stops with a message.
    grabar("GFECULCOP", TLib::TextoFecha(hoy.addDays(-998)));
    abrir();
    EXPECT_TRUE(m_ui.calls().empty());
    grabar("GFECULCOP", TLib::TextoFecha(hoy.addDays(-999)));
    abrir();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("No se pudo realizar la copia automática debe especificar "
                                         "la ruta donde se almacenara en Administración "
                                         "Log-Configuración ")});
    EXPECT_TRUE(m_global.CopiaAutomatica);

    grabar("GRUTACOPIAS", QStringLiteral("\\Corvana\\Dozaviv Izuvi\\Copias"));
    // The backup window is answered as accepted and makes no copy here; what is checked is that it
    // is called and which source and destination it is given.
    m_ui.answerModal(QStringLiteral("TLogBackupRestore"), {true, {}});
    abrir();
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls().at(0).name, QStringLiteral("TLogBackupRestore"));
    EXPECT_EQ(m_global.OrigenCopia, m_base);
    // The name is compared up to the hyphen after the day and again at its extension, leaving the
    // varying middle part free.
    const QString esperado = m_global.Rutas.Ruta(QStringLiteral("\\Corvana\\Dozaviv Izuvi\\Copias")) +
                             QStringLiteral("Copia Aut. EMPRESA-") + hoy.toString(QStringLiteral("yyyyMMdd")) +
                             QLatin1Char('-');
    EXPECT_TRUE(m_global.DestinoCopia.startsWith(esperado)) << m_global.DestinoCopia.toStdString();
    EXPECT_TRUE(m_global.DestinoCopia.endsWith(QStringLiteral(".GBK")));
}

// Lists the names inside an archive, sorted so that the comparison does not depend on packing
// order. An archive that cannot be opened gives an empty list, which makes the caller's comparison
// fail. zip_discard closes it without writing.
QStringList entradas(const QString& archivo) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
    QStringList nombres;
    if (!zip)
        return nombres;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        nombres << QString::fromUtf8(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    zip_discard(zip);
    nombres.sort();
    return nombres;
}

TEST_F(AbrirEmpresaTest, OtherBackupTypesMakeACompressedCopy) {
    abrirSoloBase();
    grabar("GTIPOBACKUP", QStringLiteral("g")); // the comparison with "G" is exact
    grabar("GDIASADV", QStringLiteral("9999"));
    // A thousand days is past the 999 at which the automatic copy starts, while the limit of 9999
    // keeps the reminder quiet.
    grabar("GFECULCOP", TLib::TextoFecha(kHoy.addDays(-1000)));
    grabar("GNOMESPECIFICOS1", QStringLiteral("Reportes"));
    // A configured folder that does not exist is passed over: the first opening gives no message,
    // and the archive holds just the two databases and the two existing folders.
    grabar("GNOMESPECIFICOS2", QStringLiteral("NoExiste"));
    QDir().mkpath(m_folder.file(QStringLiteral("Especificos")));
    QDir().mkpath(m_folder.file(QStringLiteral("Reportes")));
    for (const char* f : {"Especificos/a.fs", "Reportes/r.xml"}) {
        QFile archivo(m_folder.file(QString::fromLatin1(f)));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write("x");
    }
    abrir();
    EXPECT_TRUE(m_ui.calls().empty()) << m_ui.transcript().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m_datos.BDActual.isOpen()) << "reconnected after packing";
    EXPECT_EQ(variable("GFECULCOP"), TLib::TextoFecha(kHoy));
    QStringList zips;
    // The time in the file name is unknown to the test, so the archive is found by pattern;
    // exactly one must match.
    QDirIterator it(m_global.Rutas.Copias(QString()), {QStringLiteral("Copia Aut. EMPRESA-*.ZIP")}, QDir::Files);
    while (it.hasNext())
        zips << it.next();
    ASSERT_EQ(zips.size(), 1);
    EXPECT_EQ(entradas(zips.at(0)),
              (QStringList{QStringLiteral("Copia.LOG"), QStringLiteral("Copia.ZARN"),
                           QStringLiteral("Especificos/a.fs"), QStringLiteral("Reportes/r.xml")}));

    // Unlike the configured names, a missing Especificos is reported. The destination folder is
    // missing as well, so two messages are expected in this order, and the date of the last copy
    // stays old so that a later opening tries again.
    ASSERT_TRUE(QDir(m_folder.file(QStringLiteral("Especificos"))).removeRecursively());
    grabar("GRUTACOPIAS", QStringLiteral("\\Datos Zarn\\NoHay"));
    grabar("GFECULCOP", QStringLiteral("01/01/2000"));
    abrir();
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{
                  QStringLiteral("No se puede Sacar copia de la Carpeta ") +
                      TRutas::Unir(m_folder.path(), QStringLiteral("Especificos")),
                  QStringLiteral("No se puede Sacar Copia Automática. \nNo existe la Carpeta \\Datos Zarn\\NoHay")}));
    EXPECT_EQ(variable("GFECULCOP"), QStringLiteral("01/01/2000"));
}

// A file of a specific folder that cannot be read (here a link to memory the system refuses to
// read): the copy fails naming it, no archive is left, and the date of the last copy stays as it
// was.
TEST_F(AbrirEmpresaTest, ACompressedCopyMissingAFileIsNotWritten) {
    abrirSoloBase();
    // Another type than "G" selects the compressed copy, and the old date makes it due at this
    // opening.
    grabar("GTIPOBACKUP", QStringLiteral("C"));
    grabar("GDIASADV", QStringLiteral("9999"));
    grabar("GFECULCOP", QStringLiteral("01/01/2000"));
    const QString especificos = m_folder.file(QStringLiteral("Especificos"));
    QDir().mkpath(especificos);
    {
        // A readable file beside the broken one, so the failure has to discard an archive that had
        // something to pack.
        QFile archivo(especificos + QStringLiteral("/a.fs"));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write("x");
    }
    const QString listado = especificos + QStringLiteral("/roto.fs");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), listado));

    abrir();
    const QStringList textos = m_ui.messageTexts();
    ASSERT_EQ(textos.size(), 1) << textos.join(u'\n').toStdString();
    // The archive's name contains a varying part, so the message is compared at its beginning and
    // its end.
    EXPECT_TRUE(textos.front().startsWith(QStringLiteral("No se pudo agregar el archivo ") + listado +
                                          QStringLiteral(" a la copia ")))
        << textos.front().toStdString();
    EXPECT_TRUE(textos.front().endsWith(
        QStringLiteral(".ZIP.\n\nLa copia no se generó; verifique el archivo e inténtelo de nuevo.")));
    EXPECT_TRUE(QDir(m_global.Rutas.Copias(QString())).entryList({QStringLiteral("*.ZIP")}, QDir::Files).isEmpty());
    EXPECT_EQ(variable("GFECULCOP"), QStringLiteral("01/01/2000"));
    // The connection must be back after a failed packing just as after a good one, or the opened
    // company could not be used.
    EXPECT_TRUE(m_datos.BDActual.isOpen());
}

TEST_F(AbrirEmpresaTest, AnOlderCompanyGainsTheDocumentColumnsCascadesAndListIndex) {
    // A company made before: the document tables without their later columns, links that refuse
    // the deletion of a header, no list index, and two exits that share a number.
    abrirSoloBase();
    db::Attachment& e = m_datos.BDActual;
    // Table and column pairs; the same list is used to drop them now and to look for them after
    // the opening.
    const char* columnas[][2] = {
        {"TRANSA", "SALIDAALM"},       {"TRANSA", "NROORD"},          {"TRANSA", "FECHAORD"},
        {"TRANSA", "NROFACPROV"},      {"TRANSA", "FECHAFACT"},       {"DETRANSA", "UBICACIONORGID"},
        {"DETRANSA", "CONTABILIZADO"}, {"DETRANSA", "REINTEGRADO"},   {"DETRANSA", "ORIGENGC"},
        {"DETRANSA", "BIEN_VTA"},      {"DETRANSA", "FECHABIEN_VTA"}, {"DETRANSA", "FEC_BAJAANT"},
        {"DETRANSA", "AVALUOANT"}};
    for (const auto& c : columnas)
        e.execute(QStringLiteral("ALTER TABLE %1 DROP %2").arg(QString::fromLatin1(c[0]), QString::fromLatin1(c[1])));
    // Table, constraint, column and referenced key. Recreated without a delete rule, these keys
    // refuse the deletion of a header that has rows, and the opening has to turn them into
    // cascades.
    const char* vinculos[][4] = {
        {"DETRANSA", "FK_DETRANSA_TRANSAID", "TRANSAID", "TRANSA (TRANSAID)"},
        {"DEENTRADAACTCOMP", "FK_DEENTRADAACTCOMP_DETRANSAID", "DETRANSAID", "DETRANSA (DETRANSAID)"},
        {"TRANSASELF", "FK_TRANSASELF_TRANSAID", "TRANSAID", "TRANSA (TRANSAID)"}};
    for (const auto& v : vinculos) {
        e.execute(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                      .arg(QString::fromLatin1(v[0]), QString::fromLatin1(v[1])));
        e.execute(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4")
                      .arg(QString::fromLatin1(v[0]), QString::fromLatin1(v[1]), QString::fromLatin1(v[2]),
                           QString::fromLatin1(v[3])));
    }
    e.execute(QStringLiteral("DROP INDEX IDX_TRANSA_TIPOMOV_FECHA"));
    // The unique index must go before the two rows below can share type, prefix and number.
    e.execute(QStringLiteral("DROP INDEX UNQ_TRANSA_NUMERO"));
    for (int vez = 0; vez < 2; ++vez)
        e.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, CODPREFIJO, NUMERO) VALUES "
                                 "('2024-03-01', 'SA', '00', '007')"));
    const auto existe = [&](const char* consulta, const char* nombre) {
        return !e.scalar(QString::fromLatin1(consulta), {QString::fromLatin1(nombre)}).isNull();
    };

    abrir();
    EXPECT_FALSE(m_global.EmpresaNoAbierta) << "the company opens";
    // A key of several columns is shown with its columns and its values joined by commas:
    // SA,00,007 with two records.
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("ADVERTENCIA!!!\n\nLa Base de Datos tiene Códigos Repetidos:\n\n"
                                         "Tabla TRANSA, TIPOMOV,CODPREFIJO,NUMERO SA,00,007: 2 registros\n\n"
                                         "No se borró ningún registro. Corrija los códigos repetidos para que el "
                                         "sistema no acepte más repeticiones.")});
    for (const auto& c : columnas) {
        SCOPED_TRACE(c[1]);
        EXPECT_TRUE(!e.scalar(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND "
                                             "RDB$FIELD_NAME = ?"),
                              {QString::fromLatin1(c[0]), QString::fromLatin1(c[1])})
                         .isNull());
    }
    for (const auto& v : vinculos) {
        SCOPED_TRACE(v[1]);
        EXPECT_EQ(e.scalar(QStringLiteral("SELECT RDB$DELETE_RULE FROM RDB$REF_CONSTRAINTS WHERE "
                                          "RDB$CONSTRAINT_NAME = ?"),
                           {QString::fromLatin1(v[1])})
                      .toString()
                      .trimmed(),
                  QStringLiteral("CASCADE"));
    }
    // This key points to the generating document and must keep its refusal; turning every key of
    // the table into a cascade would delete dependent links along with it.
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT RDB$DELETE_RULE FROM RDB$REF_CONSTRAINTS WHERE "
                                      "RDB$CONSTRAINT_NAME = 'FK_TRANSASELF_TRANSAPADREID'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("RESTRICT"))
        << "a generating document still refuses its deletion";
    EXPECT_TRUE(existe("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?", "IDX_TRANSA_TIPOMOV_FECHA"));
    EXPECT_FALSE(existe("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?", "UNQ_TRANSA_NUMERO"))
        << "kept off while the numbers repeat";
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSA")).toInt(), 2);

    // Once the numbers are mended, the next opening adds the unique index and changes nothing else.
    e.execute(QStringLiteral("UPDATE TRANSA SET NUMERO = '008' WHERE TRANSAID = (SELECT MAX(TRANSAID) FROM TRANSA)"));
    // Only the later of the two exits was renumbered to 008, so the numbers no longer repeat and
    // the index can be made without a warning.
    abrir();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_TRUE(existe("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?", "UNQ_TRANSA_NUMERO"));
}

} // namespace
