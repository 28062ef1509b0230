/*
 * Exercises the session object TGlobalC against real databases: settings, document numbering, the
 * warnings file, the weekly customer service window, the permitted groups and warehouses, and the
 * connection to the administration database. GlobalCTest starts from a company and an
 * administration database made from templates, and a second TDatosC with its own TGlobalC plays
 * another user where isolation or locking matters. AdminBDTest starts with an empty installation
 * folder, and its tests write the ADMINBD.inf that LeerAdminBD and ConectarAdmin read. In both
 * fixtures a scripted service records messages, windows and started programs, and the tests
 * compare that record.
 */
#include "app/U_ArchivoTexto.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <thread>

using namespace testsupport;

namespace {

// Returns void because ASSERT_TRUE needs it; a failure here ends this helper and not the test. The
// content reaches the disk when f is destroyed on return, so callers can read the file at once.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A company database made from the structure script, opened on BDActual, and an
// administration database on BDAdmin.
class GlobalCTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_empresa = m_folder.file(QStringLiteral("EMPRESA.GDB"));
        m_admin = m_folder.file(QStringLiteral("QUIBEL.gdb"));
        // Each location is set before its database is made, since createFromTemplate works on the
        // attachment and takes the path from it.
        m_datos.BDActual.setLocation(m_empresa);
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
        m_datos.BDAdmin.setLocation(m_admin);
        testsupport::createFromTemplate(m_datos.BDAdmin, schema::Database::Admin);
        m_global.Rutas = TRutas(m_folder.path());
    }

    // Declared first, so it is destroyed last: the attachments inside m_datos are gone before the
    // folder that holds their files.
    TempFolder m_folder;
    QString m_empresa, m_admin;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
};

TEST_F(GlobalCTest, CompanyKeysAreUpperCasedAdministrationKeysKept) {
    // Written in lower case and read back in two other spellings: the company key is upper-cased
    // on writing and on reading, so the three name one row.
    m_global.GrabaVariable(QStringLiteral("gaf_integraconta"), QStringLiteral("S"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")), QStringLiteral("S"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("Gaf_IntegraConta")), QStringLiteral("S"));
    m_global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QString());
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")), QString()) << "an empty value is stored";
    // The count shows that the second write changed the existing row. A second row, or a row
    // deleted for its empty value, would give 2 or 0.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM VARIOS WHERE VARIAB = 'GAF_INTEGRACONTA'"))
                  .toInt(),
              1);

    m_global.GrabaVariableAdmin(QStringLiteral("UltEmp"), QStringLiteral("01"));
    EXPECT_EQ(m_global.LeeVariableAdmin(QStringLiteral("UltEmp")), QStringLiteral("01"));
    // Administration keys are compared as written, so UltEmp and ULTEMP are different settings. A
    // caller must read with the exact spelling used to store.
    EXPECT_EQ(m_global.LeeVariableAdmin(QStringLiteral("ULTEMP")), QString());
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("ULTEMP")), QString()) << "the company's VARIOS is another table";
}

// Settings written inside a caller's transaction are seen by others only once it commits, and a
// rollback leaves the earlier values, a new key included, as they were.
TEST_F(GlobalCTest, SettingsWrittenInATransactionFollowItsEnd) {
    m_global.GrabaVariable(QStringLiteral("GAF_EMPRESA"), QStringLiteral("ANTES"));
    // A connection of its own to the same file stands for another user; a read through m_datos
    // could not show what others see before the commit.
    TDatosC otros;
    otros.BDActual.setLocation(m_empresa);
    otros.BDActual.open();
    TGlobalC otro(otros);
    {
        db::Transaction t(m_datos.BDActual);
        // The overload that takes a transaction upper-cases the key as well: the value is read
        // back below as GAF_EMPRESA.
        m_global.GrabaVariable(t, QStringLiteral("gaf_empresa"), QStringLiteral("DESPUES"));
        m_global.GrabaVariable(t, QStringLiteral("GAF_NITEMP"), QStringLiteral("900"));
        EXPECT_EQ(otro.LeeVariable(QStringLiteral("GAF_EMPRESA")), QStringLiteral("ANTES")) << "not yet committed";
        t.rollback();
    }
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_EMPRESA")), QStringLiteral("ANTES"));
    // GAF_NITEMP did not exist before the rolled-back transaction. Counting rows tells a missing
    // key from one stored with an empty value, which LeeVariable would answer alike.
    EXPECT_EQ(
        m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM VARIOS WHERE VARIAB = 'GAF_NITEMP'")).toInt(), 0);
    {
        db::Transaction t(m_datos.BDActual);
        m_global.GrabaVariable(t, QStringLiteral("gaf_empresa"), QStringLiteral("DESPUES"));
        m_global.GrabaVariable(t, QStringLiteral("GAF_NITEMP"), QStringLiteral("900"));
        t.commit();
    }
    EXPECT_EQ(otro.LeeVariable(QStringLiteral("GAF_EMPRESA")), QStringLiteral("DESPUES"));
    EXPECT_EQ(otro.LeeVariable(QStringLiteral("GAF_NITEMP")), QStringLiteral("900"));
}

// The first key has 22 characters and the second is the same key with one more. Cut to 22, both
// would name one row and "dos" would replace "uno".
TEST_F(GlobalCTest, PerUserKeysLongerThanTheOldWidthDoNotCollide) {
    const QString a = QStringLiteral("GMOSTRARINFOSAC1234567");
    const QString b = QStringLiteral("GMOSTRARINFOSAC12345678");
    m_global.GrabaVariable(a, QStringLiteral("uno"));
    m_global.GrabaVariable(b, QStringLiteral("dos"));
    EXPECT_EQ(m_global.LeeVariable(a), QStringLiteral("uno"));
    EXPECT_EQ(m_global.LeeVariable(b), QStringLiteral("dos"));
}

TEST_F(GlobalCTest, ValuesWithQuotesAreStoredAsTyped) {
    // The apostrophe would end a quoted SQL literal and the last backslash could be taken for an
    // escape. Both must come back unchanged.
    const QString valor = QStringLiteral("C:\\Usuarios\\O'Neill\\");
    m_global.GrabaVariable(QStringLiteral("GRUTAUSUADMIN"), valor);
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GRUTAUSUADMIN")), valor);
}

TEST_F(GlobalCTest, NumberingProposesWithoutStoring) {
    // A proposal is the counter plus one in three digits. Asking twice gives 001 both times, and
    // the counter read in between is still 000, so a user who abandons a document uses up no
    // number. The counter of TR, for which nothing was proposed, reads as empty.
    EXPECT_EQ(m_global.SiguienteConsecutivo(QStringLiteral("SA"), QStringLiteral("00")), QStringLiteral("001"));
    EXPECT_EQ(m_global.LeeConsecutivo(QStringLiteral("SA"), QStringLiteral("00")), QStringLiteral("000"));
    EXPECT_EQ(m_global.SiguienteConsecutivo(QStringLiteral("SA"), QStringLiteral("00")), QStringLiteral("001"));
    EXPECT_EQ(m_global.LeeConsecutivo(QStringLiteral("TR"), QStringLiteral("00")), QString());
}

// Two users take the same proposed number and save one after the other: the second document
// gets the next number instead of a duplicate, and the counter never moves back.
TEST_F(GlobalCTest, TwoConnectionsSavingNeverShareANumber) {
    TDatosC otros;
    otros.BDActual.setLocation(m_empresa);
    otros.BDActual.open();
    TGlobalC otro(otros);

    const QString propuestoA = m_global.SiguienteConsecutivo(QStringLiteral("TR"), QStringLiteral("00"));
    const QString propuestoB = otro.SiguienteConsecutivo(QStringLiteral("TR"), QStringLiteral("00"));
    ASSERT_EQ(propuestoA, propuestoB);

    db::Transaction ta(m_datos.BDActual);
    // The number actually used is the return value, and callers must take it from there instead of
    // trusting their proposal. A gets its 001 and the counter moves to 001; B then offers 001 too,
    // which is no longer above the counter, and receives 002.
    const QString usadoA = m_global.GrabaConsecutivo(ta, QStringLiteral("TR"), QStringLiteral("00"), propuestoA);
    ta.commit();
    db::Transaction tb(otros.BDActual);
    const QString usadoB = otro.GrabaConsecutivo(tb, QStringLiteral("TR"), QStringLiteral("00"), propuestoB);
    tb.commit();
    EXPECT_EQ(usadoA, QStringLiteral("001"));
    EXPECT_EQ(usadoB, QStringLiteral("002"));

    // Both saves run in one transaction, so the second sees the first. The counter is 002 and 001
    // is offered, giving 003; then 010 is above 003 and is kept as it is.
    db::Transaction tc(m_datos.BDActual);
    EXPECT_EQ(m_global.GrabaConsecutivo(tc, QStringLiteral("TR"), QStringLiteral("00"), QStringLiteral("001")),
              QStringLiteral("003"))
        << "a stale proposal never moves the counter back";
    EXPECT_EQ(m_global.GrabaConsecutivo(tc, QStringLiteral("TR"), QStringLiteral("00"), QStringLiteral("010")),
              QStringLiteral("010"))
        << "a higher proposal is kept";
    // The rollback undoes 003 and 010 together, back to the 002 that B committed. A document that
    // fails to save therefore gives its number back.
    tc.rollback();
    EXPECT_EQ(m_global.LeeConsecutivo(QStringLiteral("TR"), QStringLiteral("00")), QStringLiteral("002"))
        << "the counter belongs to the document's transaction";
}

// The second user's save waits while the first one's transaction holds the counter.
TEST_F(GlobalCTest, SaveWaitingOnAnotherUsersOpenSaveTakesTheNextNumber) {
    TDatosC otros;
    otros.BDActual.setLocation(m_empresa);
    otros.BDActual.open();
    TGlobalC otro(otros);
    m_global.SiguienteConsecutivo(QStringLiteral("EN"), QStringLiteral("00"));

    // Held by pointer and left open while the second save starts; its commit further down is what
    // releases the counter.
    auto ta = std::make_unique<db::Transaction>(m_datos.BDActual);
    EXPECT_EQ(m_global.GrabaConsecutivo(*ta, QStringLiteral("EN"), QStringLiteral("00"), QStringLiteral("001")),
              QStringLiteral("001"));
    QString usadoB;
    // The thread works with the second user's connection and objects only, so no attachment is
    // used by two threads at once. It captures local variables by reference, which is why the join
    // must come before the test returns.
    std::thread segundo([&] {
        db::Transaction tb(otros.BDActual);
        usadoB = otro.GrabaConsecutivo(tb, QStringLiteral("EN"), QStringLiteral("00"), QStringLiteral("001"));
        tb.commit();
    });
    // Gives the second thread time to reach the counter while the first transaction still holds
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ta->commit();
    // usadoB is written in the other thread, and joining is what makes it correct to read it here.
    segundo.join();
    EXPECT_EQ(usadoB, QStringLiteral("002"));
}

TEST_F(GlobalCTest, WarningsFileIsEmptiedEachTime) {
    m_global.RutaUsuario = m_folder.path() + u'/';
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.EscribirAdvertencia(QStringLiteral("Activo 0001 sin depreciación"));
    m_global.CerrarAdvertencias();
    // Writing a warning raises the flag; TerminarAdvertencias relies on it to decide whether there
    // is something to show.
    EXPECT_TRUE(m_global.HayAdvertencias);
    EXPECT_GT(QFileInfo(m_global.ArchivoAdvertencias()).size(), 0);
    // Opening again truncates: the size falls to 0 without anything being written, so warnings of
    // an earlier process do not appear in the next one's file.
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.CerrarAdvertencias();
    EXPECT_EQ(QFileInfo(m_global.ArchivoAdvertencias()).size(), 0);

    // The parent folder does not exist and is not created. The failure is both returned and told
    // to the user, so a caller just has to stop.
    m_global.RutaUsuario = m_folder.path() + QStringLiteral("/no/existe/");
    EXPECT_FALSE(m_global.AbrirAdvertencias());
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.messageTexts().at(0).startsWith(QStringLiteral("No se puede Crear el Archivo ")));
}

TEST_F(GlobalCTest, ProcessWithWarningsOpensTheFileAtItsEnd) {
    m_global.RutaUsuario = m_folder.path() + u'/';
    interaction::ExternalPrograms programas;
    programas.setProgram(interaction::ProgramRole::TextEditor, QStringLiteral("editor"));
    m_ui.setPrograms(programas);
    // The flag is put down by hand before the process, so that the first half starts surely
    // without warnings.
    m_global.HayAdvertencias = false;
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    // Ends the process in place of CerrarAdvertencias: with warnings it shows the message first
    // and then starts the editor with the file, as the order of the two recorded calls confirms.
    m_global.TerminarAdvertencias(QStringLiteral("Proceso terminado con advertencias"));
    EXPECT_TRUE(m_ui.calls().empty()) << "nothing to show without warnings";

    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.EscribirAdvertencia(QStringLiteral("Línea"));
    m_global.TerminarAdvertencias(QStringLiteral("Proceso terminado con advertencias"));
    ASSERT_EQ(m_ui.calls().size(), 2u);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Proceso terminado con advertencias")});
    EXPECT_EQ(m_ui.calls().at(1).kind, interaction::Call::Kind::Program);
    EXPECT_TRUE(m_ui.calls().at(1).programArguments.contains(m_global.ArchivoAdvertencias()));
}

TEST_F(GlobalCTest, TheWarningsFileIsUtf8) {
    m_global.RutaUsuario = m_folder.path() + u'/';
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.EscribirAdvertencia(QStringLiteral("Depreciación del Año: ñandú"));
    m_global.CerrarAdvertencias();
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The expected bytes are the text in UTF-8 with CR LF. Accented letters take two bytes each
    // here, unlike in the label command file, which uses the Windows code page.
    EXPECT_EQ(archivo.readAll(), QStringLiteral("Depreciación del Año: ñandú\r\n").toUtf8());
}

// The file goes to the text editor when one starts; otherwise to the program's reading window.
TEST_F(GlobalCTest, WarningsShowInTheReadingWindowWhenNoEditorStarts) {
    m_global.RutaUsuario = m_folder.path() + u'/';
    const struct {
        const char* editor;
        interaction::Call::Kind llamada;
    } casos[] = {{"editor", interaction::Call::Kind::Program}, {"", interaction::Call::Kind::Modal}};
    // Both cases run on the same service, so programs and recorded calls are reset each time.
    // Without that the second case would still find the first one's editor.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.editor);
        interaction::ExternalPrograms programas;
        // An empty opener removes the system's general way of opening files, which could otherwise
        // take the place of the missing editor and keep the reading window from appearing.
        programas.setOpener(QString());
        programas.setProgram(interaction::ProgramRole::TextEditor, QString::fromLatin1(c.editor));
        m_ui.setPrograms(programas);
        m_ui.clearCalls();
        // The answer is queued just for the case that opens the window; in the other it would stay
        // unused.
        if (c.llamada == interaction::Call::Kind::Modal)
            m_ui.answerModal(UArchivoTexto::Ventana, {true, {}});
        m_global.MostrarArchivoAdvertencias();
        ASSERT_EQ(m_ui.calls().size(), 1u);
        const interaction::Call& llamada = m_ui.calls().front();
        EXPECT_EQ(llamada.kind, c.llamada);
        if (c.llamada == interaction::Call::Kind::Modal) {
            EXPECT_EQ(llamada.name, UArchivoTexto::Ventana);
            EXPECT_EQ(llamada.arguments.value(QStringLiteral("archivo")).toString(), m_global.ArchivoAdvertencias());
        } else {
            EXPECT_EQ(llamada.programArguments, QStringList{m_global.ArchivoAdvertencias()});
        }
    }
}

// The date of the last showing is kept under a key ending in the user's id, here GMOSTRARINFOSAC7,
// so each user has a week of their own.
TEST_F(GlobalCTest, CustomerServiceReminderWeekly) {
    m_global.UsuarioId = QStringLiteral("7");
    m_ui.answerModal(QStringLiteral("TAsesoresZarn"), {true, {}});
    m_global.MostrarServicioCliente();
    m_global.MostrarServicioCliente();
    EXPECT_EQ(m_ui.calls().size(), 1u) << "shown on the first login, then not again within the week";
    // Eight days back is past the week, so the window is due again.
    m_global.GrabaVariable(QStringLiteral("GMOSTRARINFOSAC7"), TLib::TextoFecha(QDate::currentDate().addDays(-8)));
    m_ui.answerModal(QStringLiteral("TAsesoresZarn"), {true, {}});
    m_global.MostrarServicioCliente();
    // A stored text that is not a date counts as due instead of silencing the reminder. The total
    // is 3: first login, eight days later, unreadable date.
    m_global.GrabaVariable(QStringLiteral("GMOSTRARINFOSAC7"), QStringLiteral("no es fecha"));
    m_ui.answerModal(QStringLiteral("TAsesoresZarn"), {true, {}});
    m_global.MostrarServicioCliente();
    EXPECT_EQ(m_ui.calls().size(), 3u);
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
}

TEST(Terminal, IdentityIsCutToThirtyCharacters) {
    EXPECT_EQ(TGlobalC::IdentidadTerminal(QString(28, u'h'), QStringLiteral("10.0.0.1")), QString(28, u'h') + "/1");
    EXPECT_EQ(TGlobalC::IdentidadTerminal(QStringLiteral("caja"), QStringLiteral("10.0.0.1")),
              QStringLiteral("caja/10.0.0.1"));
}

// Installation settings file.
class AdminBDTest : public ::testing::Test {
protected:
    // No database is made here: the tests decide what the folder holds, including nothing.
    void SetUp() override { m_global.Rutas = TRutas(m_folder.path()); }
    QString inf() const { return m_folder.file(QStringLiteral("ADMINBD.inf")); }

    TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
};

TEST_F(AdminBDTest, LocationFromTheFile) {
    const QString base = m_folder.path();
    // A later line wins over an earlier one with the same key, whatever its case, and blanks
    // around it are dropped: " servidor=Dos " replaces uno. A server goes before the path with a
    // colon. A bare file name is joined to the installation folder, and the Windows folder
    // C:\DATOS ZARN is mapped to datos below it. Unknown keys such as BASURA are passed over.
    struct Case {
        QByteArray content;
        QString location;
        QString server;
        bool defaultServer;
    } cases[] = {
        {"RUTABD=" + base.toUtf8() + "/QUIBEL.gdb\n", base + "/QUIBEL.gdb", QString(), true},
        {"SERVIDOR=uno\n servidor=Dos \nRUTABD=/srv/Datos/QUIBEL.gdb\nPREDETERMINADO=n\n",
         QStringLiteral("Dos:/srv/Datos/QUIBEL.gdb"), QStringLiteral("Dos"), false},
        {"RUTABD=QUIBEL.gdb\nBASURA=1\n", base + "/QUIBEL.gdb", QString(), true},
        {"RUTABD=C:\\DATOS ZARN\\Quibel.gdb\n", base + "/datos/Quibel.gdb", QString(), true},
        {"RUTABD=/a.gdb\nRUTABD=/b.gdb\n", QStringLiteral("/b.gdb"), QString(), true},
    };
    // One m_global reads all the files in turn. The third case expects no server and the default
    // flag back at true right after a file that set both, so each read must start by resetting
    // them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        writeFile(inf(), c.content);
        EXPECT_EQ(m_global.LeerAdminBD(), c.location);
        EXPECT_EQ(m_global.Servidor, c.server);
        EXPECT_EQ(m_global.ServidorPredeterminado, c.defaultServer);
    }
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(AdminBDTest, MissingOrEmptyFileIsReported) {
    EXPECT_EQ(m_global.LeerAdminBD(), QString());
    // A file that exists but gives no RUTABD has its own message. Its other settings are applied
    // all the same: ADMINTER=S still turns AdminTerminal on.
    writeFile(inf(), "ADMINTER=S\n");
    EXPECT_EQ(m_global.LeerAdminBD(), QString());
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("No se encontró el archivo ADMINBD.inf"),
                                                QStringLiteral("Parámetros Incorrectos del Archivo ADMINBD.inf")}));
    EXPECT_TRUE(m_global.AdminTerminal);
}

TEST_F(AdminBDTest, TemplateCopiedWhenTheFileIsMissing) {
    // With ADMINBD.inf missing, the .cop template is copied to that name and read, which is why no
    // message about a missing file is due here.
    writeFile(m_folder.file(QStringLiteral("ADMINBD.cop")), "RUTABD=/x/QUIBEL.gdb\nBLOQENTRADA=S\n");
    EXPECT_EQ(m_global.LeerAdminBD(), QStringLiteral("/x/QUIBEL.gdb"));
    EXPECT_TRUE(QFileInfo::exists(inf()));
    // The template's flag was left by no running backup: it is cleared at the start.
    EXPECT_FALSE(m_global.EntradaBloqueada);
}

TEST_F(AdminBDTest, MixedCasePathStillOpens) {
    const QString carpeta = m_folder.path() + QStringLiteral("/Datos Empresa");
    QDir().mkpath(carpeta);
    {
        // Made with the credentials m_datos already has. The block destroys this attachment before
        // ConectarAdmin opens the same file.
        db::Attachment a(carpeta + QStringLiteral("/Quibel.Gdb"), m_datos.Credenciales());
        testsupport::createFromTemplate(a, schema::Database::Admin);
    }
    // The key is in lower case, while the path keeps its capitals and its blank. On a file system
    // that distinguishes case, changing the path's letters would make the database impossible to
    // find.
    writeFile(inf(), "rutabd=" + carpeta.toUtf8() + "/Quibel.Gdb\n");
    m_global.CargarClaveBaseDatos();
    EXPECT_TRUE(m_global.ConectarAdmin());
    EXPECT_TRUE(m_datos.BDAdmin.isOpen());
}

TEST_F(AdminBDTest, UnreachableDatabaseMessage) {
    // The folder exists and the database does not, so the settings are read correctly and it is
    // the connection that fails.
    writeFile(inf(), "RUTABD=" + m_folder.path().toUtf8() + "/NOHAY.gdb\n");
    EXPECT_FALSE(m_global.ConectarAdmin());
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_EQ(m_ui.messageTexts().at(0),
              QStringLiteral("Imposible conectar con la base de datos : ") + m_folder.path() +
                  QStringLiteral("/NOHAY.gdb\n\nPosiblemente un programa FireWall se encuentra ejecutando en el "
                                 "servidor o no está instalado el Interbase Cliente en esta terminal "));
}

TEST_F(AdminBDTest, WrongPasswordOnTheServer) {
    const QString path = m_folder.file(QStringLiteral("QUIBEL.gdb"));
    {
        // Made through the server, not the embedded engine, because the test needs an engine that
        // checks the password.
        db::Attachment a(locationFor(Engine::Server, path), serverCredentials());
        testsupport::createFromTemplate(a, schema::Database::Admin);
    }
    const QString prefix = serverPrefix();
    writeFile(inf(), "SERVIDOR=" + prefix.toUtf8() + "\nRUTABD=" + path.toUtf8() + "\n");
    db::Credentials wrong = serverCredentials();
    wrong.password += QStringLiteral("x");
    // The wrong password is put in the installation's credentials file, and CargarClaveBaseDatos
    // must then load it: ConectarAdmin uses what was loaded last.
    wrong.write(TDatosC::ArchivoCredenciales(m_folder.path()));
    m_global.CargarClaveBaseDatos();
    EXPECT_FALSE(m_global.ConectarAdmin());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Clave de Acceso a Servidor Incorrecta.\n\nConsulte con "
                                                              "el administrador del sistema para solucionar el "
                                                              "problema.")});

    // Overwrites the file and loads it again; the same m_global can connect after a refused
    // attempt, without starting over.
    serverCredentials().write(TDatosC::ArchivoCredenciales(m_folder.path()));
    m_global.CargarClaveBaseDatos();
    EXPECT_TRUE(m_global.ConectarAdmin()) << "the right password from the installation's settings file";
}

} // namespace

namespace {

TEST_F(GlobalCTest, PermittedGroupsAndWarehouses) {
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (5, 'ANA')"));
    b.execute(QStringLiteral("INSERT INTO GRUPMAT (GRUPMATID, CODIGO, DESCRIP) VALUES (20, '10', 'Muebles')"));
    b.execute(QStringLiteral("INSERT INTO GRUPMAT (GRUPMATID, CODIGO, DESCRIP) VALUES (21, '11', 'Equipos')"));
    b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI, BODEGA) VALUES (30, 'B1', "
                             "'Almacén', 'S')"));
    b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI, BODEGA) VALUES (31, 'B2', "
                             "'Almacén 2', 'S')"));
    // The setting holds the warehouse's code, B1, while the lists hold ids: the default comes back
    // as 30, the SERVICIOID of B1.
    m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("B1"));
    // The lists of the session's user, read as the callers pass it.
    const auto grupos = [&] { return TLib::GruposPermitidos(b, m_global.UsuarioId, m_global.UsuarioNombre); };
    const auto bodegas = [&] {
        return TLib::BodegasPermitidas(b, m_global.UsuarioId, m_global.UsuarioNombre,
                                       m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")));
    };

    m_global.UsuarioId = QStringLiteral("5");
    m_global.UsuarioNombre = QStringLiteral("ANA");
    // An empty list of groups stands for no restriction, as the ADMIN case below shows, whereas an
    // empty list of warehouses is replaced by the default one.
    EXPECT_EQ(grupos(), QString());
    EXPECT_EQ(bodegas(), QStringLiteral("30")) << "no warehouse permitted: the default one";
    b.execute(QStringLiteral("INSERT INTO GRUPMATPERMITIDOS (USUID, GRUPMATID) VALUES (5, 20)"));
    b.execute(QStringLiteral("INSERT INTO GRUPMATPERMITIDOS (USUID, GRUPMATID) VALUES (5, 21)"));
    b.execute(QStringLiteral("INSERT INTO SERVPERMITIDOS (USUID, SERVICIOID) VALUES (5, 31)"));
    EXPECT_EQ(grupos(), QStringLiteral("20,21"));
    // Once a warehouse is permitted, the list holds 31 alone; the default 30 is not added to it.
    EXPECT_EQ(bodegas(), QStringLiteral("31"));

    // The id stays 5, whose permissions are still stored. ADMIN is recognised by name, and that
    // takes precedence over the rows.
    m_global.UsuarioNombre = QStringLiteral("ADMIN");
    EXPECT_EQ(grupos(), QString()) << "ADMIN sees every group";
    EXPECT_EQ(bodegas(), QStringLiteral("30")) << "ADMIN gets the default warehouse";
}

TEST_F(GlobalCTest, ProgramsStartThroughTheInteractionService) {
    // Arguments travel as a list and not as one command line, so a blank or an apostrophe inside
    // one needs no quoting and does not split it.
    TLib::Ejecutar(QStringLiteral("/usr/bin/calc"), {QStringLiteral("a b"), QStringLiteral("O'x")});
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls().at(0).name, QStringLiteral("/usr/bin/calc"));
    EXPECT_EQ(m_ui.calls().at(0).programArguments, (QStringList{QStringLiteral("a b"), QStringLiteral("O'x")}));
}

} // namespace
