/*
 * Makes and recovers compressed copies of a company, first by calling the functions and then
 * through the windows that lead to them. The usual path is to make a copy, change the database,
 * recover it, and then check messages, audit rows, data and the files left in the folders. Helpers
 * read and write archives with libzip and compare database files by their pages, which needs the
 * connection closed while the file is read. The window tests with a parameter run on the embedded
 * engine and on the server. One test packs in child processes, so that it can limit or kill them.
 */
#include "app/U_AbrirEmpresa.h"
#include "app/U_CopiaComprimida.h"
#include "app/U_Lib.h"
#include "app/U_LogBackupRestoreVentana.h"
#include "console/U_BackupRestore.h"
#include "console/U_BaseDatos.h"
#include "console/U_Copias.h"
#include "console/U_HacerCopia.h"
#include "console/U_OCopia.h"
#include "console/U_RecuperarCopia.h"
#include "platform/db/Services.h"
#include "tests/console/ServicioVentanas.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

using namespace testsupport;

namespace {

// Every entry of an archive with its bytes.
QMap<QString, QByteArray> Entradas(const QString& archivo) {
    QMap<QString, QByteArray> entradas;
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
    // An archive that is missing or cannot be read gives an empty map, so a test sees it as
    // missing entries and not as a crash.
    if (!zip)
        return entradas;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        // Sized from the uncompressed length in the entry's record, so one read takes the whole
        // entry.
        QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        // The map sorts by name, which is why the lists expected in the tests are alphabetical; of
        // two entries with one name the later would remain.
        entradas.insert(QString::fromUtf8(st.name), bytes);
    }
    // Closes the archive without writing anything back to it.
    zip_discard(zip);
    return entradas;
}

// An archive holding the entries given, written as they are named.
void EscribirZip(const QString& archivo, const QMap<QString, QByteArray>& entradas) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // With 0 as its last argument zip_source_buffer neither copies nor frees the bytes, and libzip
    // reads them when the archive is closed. They must therefore stay alive in this vector until
    // zip_close.
    std::vector<QByteArray> guardadas;
    guardadas.reserve(static_cast<size_t>(entradas.size()));
    for (auto it = entradas.cbegin(); it != entradas.cend(); ++it) {
        guardadas.push_back(it.value());
        zip_source_t* fuente =
            zip_source_buffer(zip, guardadas.back().constData(), static_cast<zip_uint64_t>(guardadas.back().size()), 0);
        ASSERT_GE(zip_file_add(zip, it.key().toUtf8().constData(), fuente, ZIP_FL_OVERWRITE), 0);
    }
    // The archive is written to disk at this point, so a failure of the earlier steps to produce a
    // file shows up here.
    ASSERT_EQ(zip_close(zip), 0);
}

QByteArray Bytes(const QString& archivo) {
    // A file that cannot be opened gives the same empty result as an empty file, so a comparison
    // is worth something only when the expected bytes are not empty.
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A database file's pages after its header page, which the engine writes again at every
// attachment (the attachment counter): what a copy must hold as it was packed.
QByteArray Paginas(const QByteArray& base) {
    // Must match the page size of the test databases. A file of one page or less gives an empty
    // result, and two empty results compare equal, so a test has to rule that out.
    constexpr qsizetype kPagina = 8192;
    return base.size() > kPagina ? base.mid(kPagina) : QByteArray();
}

void Escribir(const QString& archivo, const QByteArray& bytes) {
    // Creates the folders of the path too, so tests can write "Reportes/Sub/propio.fr3" in one
    // call.
    QDir().mkpath(QFileInfo(archivo).path());
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A company with its log in the installation folder, which holds "Especificos"; the work folder
// and the copies folder inside it.
class CopiasTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        // The base fixture goes first; the paths set afterwards make its folder the installation
        // folder.
        EmpresaPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        Escribir(m_folder.file(QStringLiteral("Especificos/propio.txt")), "del cliente");
        // Differs only by case from "Copias", where a recovery puts its safety copy; on Linux they
        // are two folders. The closing slash lets tests join a file name directly.
        m_copias = m_folder.file(QStringLiteral("copias/"));
        QDir().mkpath(m_copias);
        m_base = m_folder.file(QStringLiteral("EMPRESA.GDB"));
    }
    // The users of a packed database, read from a file of its own.
    QStringList Usuarios(const QByteArray& base) {
        // The counter gives each reading a new file, LEIDA-1.GDB, LEIDA-2.GDB and so on, so one
        // packed database is never opened over another.
        const QString archivo = m_folder.file(QStringLiteral("LEIDA-%1.GDB").arg(++m_leidas));
        Escribir(archivo, base);
        // Read with the embedded engine even when the copy was made through the server.
        db::Attachment leida(archivo, credentialsFor(Engine::Embedded));
        leida.open();
        return PrimeraColumna(leida, QStringLiteral("SELECT NOMBRE FROM USUARIOS ORDER BY NOMBRE"));
    }
    QStringList auditoriaCon(const char* texto) { return auditoria().filter(QString::fromLatin1(texto)); }
    // The company file's bytes as they stand with the company connection closed.
    QByteArray BytesBase() {
        // While the connection is open, the file may lag behind the engine's cache and its header
        // may change. Closing first gives a file at rest; the connection is opened again for the
        // test to go on.
        m_datos.BDActual.close();
        const QByteArray b = Bytes(m_base);
        m_datos.BDActual.open();
        return b;
    }
    bool copiar(const QString& nombre) {
        // Earlier messages are dropped, so a test that checks the list afterwards sees what this
        // one copy said.
        m_ui.clearCalls();
        return UCopias::HacerCopia(m_global, nombre);
    }
    bool recuperar(const QString& nombre) {
        m_ui.clearCalls();
        // Answers the question that a recovery asks before it replaces the database.
        m_ui.answer(interaction::Result::Yes);
        return UCopias::RecuperarCopia(m_global, nombre);
    }
    QString m_copias, m_base;
    int m_leidas = 0;
};

// The shared writer packs the database as it stands: every page but the header, which the engine
// writes again at each attachment (its counter), is the company file's.
TEST_F(CopiasTest, TheWriterPacksTheDatabaseByteForByte) {
    const QString nombre = m_copias + QStringLiteral("Directa.zip");
    // Calls the writer directly, with no folders, so no question, message or audit row of UCopias
    // takes part.
    const UCopiaComprimida::TResultado r = UCopiaComprimida::Escribir(
        m_datos.BDActual, nombre, {.base = m_base, .log = TRutas::RutaLog(m_base), .carpetas = {}});
    EXPECT_TRUE(r.hecha && r.baseCopiada && r.logCopiado);
    const QMap<QString, QByteArray> entradas = Entradas(nombre);
    const QByteArray base = BytesBase();
    EXPECT_EQ(entradas.value(QStringLiteral("Copia.ZARN")).size(), base.size());
    EXPECT_EQ(Paginas(entradas.value(QStringLiteral("Copia.ZARN"))), Paginas(base));
    // Guards the comparison above, which would also hold if both sides were empty.
    EXPECT_FALSE(Paginas(base).isEmpty());
    // The log is a database with its own connection, closed here for the same reason as the
    // company's.
    m_datos.BDLog.close();
    EXPECT_EQ(Paginas(entradas.value(QStringLiteral("Copia.LOG"))), Paginas(Bytes(TRutas::RutaLog(m_base))));
}

TEST_F(CopiasTest, TheArchiveHoldsTheDatabaseItsLogAndTheSpecifics) {
    Escribir(m_folder.file(QStringLiteral("Reportes/Sub/propio.fr3")), "diseño");
    m_global.GrabaVariable(QStringLiteral("GNOMESPECIFICOS1"), QStringLiteral("Reportes"));
    // Names a folder that does not exist: the copy must pass over it with no message beyond the
    // one for success.
    m_global.GrabaVariable(QStringLiteral("GNOMESPECIFICOS2"), QStringLiteral("NoExiste"));
    // The name has no extension; the message and the file checked below carry the added ".zip".
    EXPECT_TRUE(copiar(m_copias + QStringLiteral("Semana")));
    ASSERT_EQ(m_ui.messages().size(), 1u) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Information);
    EXPECT_EQ(m_ui.messages().front().text,
              QStringLiteral("Copia de Seguridad Realizada con Exito en ") + m_copias + QStringLiteral("Semana.zip"));
    const QMap<QString, QByteArray> entradas = Entradas(m_copias + QStringLiteral("Semana.zip"));
    // The whole list is compared, so a stray entry fails the test. Files keep their path from the
    // installation folder, subfolders included.
    EXPECT_EQ(entradas.keys(),
              (QStringList{QStringLiteral("Copia.LOG"), QStringLiteral("Copia.ZARN"),
                           QStringLiteral("Especificos/propio.txt"), QStringLiteral("Reportes/Sub/propio.fr3")}));
    // Opening the packed file and reading its users shows that it works as a database, beyond
    // having the right name.
    EXPECT_EQ(Usuarios(entradas.value(QStringLiteral("Copia.ZARN"))),
              (QStringList{QStringLiteral("ANA"), QStringLiteral("LUIS")}));
    EXPECT_EQ(entradas.value(QStringLiteral("Especificos/propio.txt")), QByteArray("del cliente"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GFECULCOP")), TLib::TextoFecha(QDate::currentDate()));
    EXPECT_EQ(auditoriaCon("Hace Copia de Seguridad").size(), 1);
    EXPECT_TRUE(m_datos.BDActual.isOpen());

    // With the settings gone, "Especificos" is still packed, so that folder does not depend on
    // them.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM VARIOS WHERE VARIAB STARTING WITH 'GNOMESPECIFICOS'"));
    EXPECT_TRUE(copiar(m_copias + QStringLiteral("Solo.ZIP")));
    EXPECT_EQ(Entradas(m_copias + QStringLiteral("Solo.ZIP")).keys(),
              (QStringList{QStringLiteral("Copia.LOG"), QStringLiteral("Copia.ZARN"),
                           QStringLiteral("Especificos/propio.txt")}))
        << "a name ending in .ZIP keeps it";
}

TEST_F(CopiasTest, AMissingFolderOrADeclinedReplacementRecordsNothing) {
    EXPECT_FALSE(copiar(m_folder.file(QStringLiteral("no/existe/Copia"))));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Directorio Destino de la Copia No Existe")});
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GFECULCOP")), QString());

    const QString nombre = m_copias + QStringLiteral("Vieja.zip");
    // Not a real archive, just a text that is easy to recognise if the file is left alone.
    Escribir(nombre, "la copia anterior");
    // A known old date, so the check after the refusal can tell "not recorded" from "recorded
    // today".
    m_global.GrabaVariable(QStringLiteral("GFECULCOP"), QStringLiteral("01/02/2024"));
    m_ui.clearCalls();
    m_ui.answer(interaction::Result::No);
    EXPECT_FALSE(UCopias::HacerCopia(m_global, nombre));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Desea reemplazar la copia de Seguridad \n") + nombre});
    EXPECT_EQ(Bytes(nombre), QByteArray("la copia anterior"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GFECULCOP")), QStringLiteral("01/02/2024"));
    EXPECT_TRUE(auditoriaCon("Hace Copia de Seguridad").isEmpty());

    // The same name again with the opposite answer: now the text must have given way to a real
    // archive.
    m_ui.answer(interaction::Result::Yes);
    EXPECT_TRUE(UCopias::HacerCopia(m_global, nombre));
    EXPECT_TRUE(Entradas(nombre).contains(QStringLiteral("Copia.ZARN")));
}

TEST_F(CopiasTest, WithAnotherConnectionAttachedNothingIsPacked) {
    // A second attachment to the same file plays the part of another user or program.
    db::Attachment otra(m_base, m_datos.Credenciales());
    otra.open();
    EXPECT_FALSE(copiar(m_copias + QStringLiteral("Ocupada")));
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_EQ(m_ui.messageTexts().front(),
              QStringLiteral("No se pudo Sacar copia de ") + m_base +
                  QStringLiteral(": la Empresa está en uso. Otro usuario o programa tiene abierta la Base de Datos."
                                 "\n\nCierre la Empresa en los demás equipos y programas e inténtelo de nuevo."));
    EXPECT_FALSE(QFileInfo::exists(m_copias + QStringLiteral("Ocupada.zip")));
    EXPECT_TRUE(auditoriaCon("Hace Copia de Seguridad").isEmpty());

    // The main program's automatic copy refuses as well.
    m_global.GrabaVariable(QStringLiteral("GRUTACOPIAS"), m_copias);
    m_ui.clearCalls();
    EXPECT_FALSE(UAbrirEmpresa::CopiaComprimida(m_global));
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.messageTexts().front().endsWith(QStringLiteral("Verificar que ningun usuario este trabajando. ")));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GFECULCOP")), QString());
    // Covers both refusals at once: neither the copy by hand nor the automatic one left a file,
    // finished or partial.
    EXPECT_TRUE(QDir(m_copias).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_datos.BDActual.isOpen());

    // Closing the other attachment is all that changes, so the success that follows shows that it
    // was the cause of the refusal.
    otra.close();
    m_ui.clearCalls();
    EXPECT_TRUE(UAbrirEmpresa::CopiaComprimida(m_global)) << m_ui.messageTexts().join(u'\n').toStdString();
}

TEST_F(CopiasTest, ACompanyReachedThroughTheServerIsPackedLikeAnEmbeddedOne) {
    const QString base = m_folder.file(QStringLiteral("SERVIDOR.GDB"));
    // Credentials and location are changed before the database is created, so the file is made,
    // and later packed, through the server connection.
    m_datos.AsignarCredenciales(serverCredentials());
    m_datos.BDActual.close();
    m_datos.BDActual.setLocation(locationFor(Engine::Server, base));
    createFromTemplate(m_datos.BDActual, schema::Database::Company);
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (5, 'REMOTO')"));
    // The test compares the log byte by byte and does not open it, so any text will do.
    Escribir(m_folder.file(QStringLiteral("SERVIDOR.LOG")), "el log");
    EXPECT_TRUE(copiar(m_copias + QStringLiteral("Remota")));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Copia de Seguridad Realizada con Exito en ") + m_copias +
                                               QStringLiteral("Remota.zip")});
    const QMap<QString, QByteArray> entradas = Entradas(m_copias + QStringLiteral("Remota.zip"));
    m_datos.BDActual.close();
    EXPECT_EQ(Usuarios(entradas.value(QStringLiteral("Copia.ZARN"))), QStringList{QStringLiteral("REMOTO")});
    EXPECT_EQ(entradas.value(QStringLiteral("Copia.LOG")), QByteArray("el log"));
}

TEST_F(CopiasTest, RecoveringACopyBringsTheEarlierDataBack) {
    const QString nombre = m_copias + QStringLiteral("Antes.zip");
    ASSERT_TRUE(copiar(nombre));
    // Added after the copy, so this row tells the two states apart: present means the current
    // database, absent the recovered one.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (20, 'DESPUES')"));

    EXPECT_TRUE(recuperar(nombre));
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Desea Recuperar Copia de Seguridad\n") + nombre +
                               QStringLiteral("\n\nSi la Base de Datos existe la reemplazará con la nueva copia"),
                           QStringLiteral("Copia Recuperada con Exito")}));
    // The question is about replacing the database, so pressing Return without reading must not
    // accept it.
    EXPECT_EQ(m_ui.messages().front().defaultButton, interaction::Button::No);
    ASSERT_TRUE(m_datos.BDActual.isOpen());
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE USUID = 20")).toInt(), 0);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1)
        << "the copy's writes were left to the system's cache; the recovered company waits for the disk";
    // The safety copy is looked for by pattern, since the rest of its name is not fixed in the
    // test.
    const QStringList seguridad =
        QDir(m_folder.file(QStringLiteral("Copias"))).entryList({QStringLiteral("CopiaREC-EMPRESA-*.GDB")});
    ASSERT_EQ(seguridad.size(), 1);
    // Three users: ANA and LUIS from the start and DESPUES, added after the copy, so it was taken
    // before the replacement.
    EXPECT_EQ(Usuarios(Bytes(m_folder.file(QStringLiteral("Copias/")) + seguridad.front())).size(), 3)
        << "the safety copy holds the database as it was";
    EXPECT_EQ(auditoriaCon("Recupera Copia de Seguridad").size(), 1);
    EXPECT_TRUE(QDir(m_global.RutaUsuario).entryList({QStringLiteral("RecuperaCopia-*")}, QDir::Dirs).isEmpty())
        << "the unpacked database is deleted";
}

TEST_F(CopiasTest, ARecoveryReadsOnlyTheDatabaseAndRefusesAnArchiveWithoutIt) {
    const QString afuera = m_folder.file(QStringLiteral("afuera.txt"));
    const QString nombre = m_copias + QStringLiteral("Extraña.zip");
    // Besides the database, the archive has one entry that climbs out with ".." and one with an
    // absolute path. Either would leave an "afuera" file if the recovery unpacked every entry
    // instead of the one it needs.
    EscribirZip(nombre, {{QStringLiteral("../afuera.txt"), "fuera"},
                         {afuera, "absoluta"},
                         {QStringLiteral("Copia.ZARN"), BytesBase()}});
    EXPECT_TRUE(recuperar(nombre)) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(afuera));
    EXPECT_EQ(QDir(m_folder.path()).entryList({QStringLiteral("afuera*")}), QStringList());

    const QString sinBase = m_copias + QStringLiteral("SinBase.zip");
    // A valid archive with the log alone, so the refusal is about its content and not its format.
    EscribirZip(sinBase, {{QStringLiteral("Copia.LOG"), "solo el log"}});
    // Marks the present data: after the refused recovery the row must still be there.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (21, 'QUEDA')"));
    EXPECT_FALSE(recuperar(sinBase));
    EXPECT_EQ(m_ui.messageTexts().back(), QStringLiteral("La copia no contiene la Base de Datos (Copia.ZARN)"));
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE USUID = 21")).toInt(), 1);
    // Still one: it comes from the first recovery, and the refused one added none.
    EXPECT_EQ(auditoriaCon("Recupera Copia de Seguridad").size(), 1);
}

TEST_F(CopiasTest, WithAnotherConnectionAttachedTheCompanyFileStays) {
    const QString nombre = m_copias + QStringLiteral("Antes.zip");
    ASSERT_TRUE(copiar(nombre));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (20, 'DESPUES')"));
    db::Attachment otra(m_base, m_datos.Credenciales());
    otra.open();
    EXPECT_FALSE(recuperar(nombre));
    // The question first, then the error.
    ASSERT_EQ(m_ui.messageTexts().size(), 2);
    EXPECT_TRUE(
        m_ui.messageTexts().back().endsWith(QStringLiteral(" en la BD Actual: ") + m_base +
                                            QStringLiteral("\n\nVerifique que ningun usuario este trabajando.")))
        << m_ui.messageTexts().back().toStdString();
    // Asked through the other connection, which stayed attached all along and still sees the row
    // that the copy lacks.
    EXPECT_EQ(otra.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE USUID = 20")).toInt(), 1);
    EXPECT_TRUE(auditoriaCon("Recupera Copia de Seguridad").isEmpty());
}

// The files of a folder, hidden ones included: what an operation left there.
QStringList ArchivosDe(const QString& carpeta) {
    // Sorted by name, so that listings taken before and after an operation can be compared
    // directly. Subfolders are not listed.
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A database file whose table rows are spoilt while the system tables stay whole: every data page
// of a relation of the user's (number 128 and up) gets its record index overwritten, so the file
// opens and only the engine's validation finds the damage.
QByteArray ConFilasDanadas(QByteArray base) {
    constexpr qsizetype kPagina = 8192;
    constexpr char kPaginaDatos = 5;
    int danadas = 0;
    // Starts at the second page, which leaves the header whole so that the file still opens, and
    // stops before an incomplete last page.
    for (qsizetype p = kPagina; p + kPagina <= base.size(); p += kPagina) {
        // Bytes 20 and 21 of the page hold the relation number, low byte first: 0x80 and 0x00 give
        // 128, the first number that counts as a user table. The casts matter because a plain char
        // may be signed, and 0x80 would then become -128.
        const auto relacion = static_cast<quint16>(static_cast<unsigned char>(base[p + 20]) |
                                                   static_cast<unsigned char>(base[p + 21]) << 8);
        if (base[p] == kPaginaDatos && relacion >= 128) {
            // Keeps the first 24 bytes, so the page still says what it is and whose it is, and
            // overwrites everything after them.
            std::fill(base.begin() + p + 24, base.begin() + p + kPagina, '\xff');
            ++danadas;
        }
    }
    // With no page spoilt, the "damaged" file would be a good one and its test would prove
    // nothing.
    EXPECT_GT(danadas, 0) << "the fixture found no data page of a user table";
    return base;
}

// A recovery whose copy holds no sound database changes nothing: the company file, its
// permissions and its folder stay as they were, nothing is left behind, no safety copy is made and
// the user is told why.
TEST_F(CopiasTest, ARecoveryRefusesACopyWhoseDatabaseIsDamagedOrIsNone) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (30, 'QUEDA')"));
    // Taken after the insert; the last two cases are made from these bytes, so they differ from a
    // good copy only in their damage.
    const QByteArray sana = BytesBase();
    const struct {
        const char* caso;
        QByteArray base;
    } casos[] = {
        {"not a database", QByteArray("Esto no es una base de datos\n").repeated(400)},
        {"cut short", sana.left(sana.size() / 2)},
        {"rows damaged", ConFilasDanadas(sana)},
    };
    ASSERT_TRUE(QFile::setPermissions(m_base, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::WriteGroup));
    // Read back instead of reusing the value set above, because Qt also reports the flags of the
    // current user.
    const QFileDevice::Permissions permisos = QFile::permissions(m_base);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The case becomes the file name with its spaces replaced: "cut short" gives
        // "cut_short.zip".
        const QString nombre = m_copias + QString::fromLatin1(c.caso).replace(u' ', u'_') + QStringLiteral(".zip");
        EscribirZip(nombre, {{QStringLiteral("Copia.ZARN"), c.base}});
        // Listed once the archive is written, and taken anew in each round, so a temporary file
        // left by the recovery is the difference that would show.
        const QStringList antes = ArchivosDe(m_folder.path());
        const QByteArray paginas = Paginas(BytesBase());

        EXPECT_FALSE(recuperar(nombre));
        // The question and the error; the error must be the last.
        ASSERT_EQ(m_ui.messages().size(), 2u);
        EXPECT_EQ(m_ui.messages().back().kind, interaction::MessageKind::Error);
        EXPECT_TRUE(
            m_ui.messageTexts().back().startsWith(QStringLiteral("La Base de Datos de la copia ") + nombre +
                                                  QStringLiteral(" está dañada o no es una Base de Datos:\n\n")))
            << m_ui.messageTexts().back().toStdString();
        EXPECT_TRUE(m_ui.messageTexts().back().endsWith(QStringLiteral("\n\nLa BD Actual no se modificó.")));

        EXPECT_EQ(ArchivosDe(m_folder.path()), antes);
        EXPECT_TRUE(QDir(m_global.RutaUsuario).entryList({QStringLiteral("RecuperaCopia-*")}, QDir::Dirs).isEmpty());
        EXPECT_TRUE(ArchivosDe(m_folder.file(QStringLiteral("Copias"))).isEmpty()) << "no safety copy is made";
        // Pages are compared without the header, because closing and opening the company for this
        // reading changes it.
        EXPECT_EQ(Paginas(BytesBase()), paginas);
        EXPECT_EQ(QFile::permissions(m_base), permisos);
        // A refusal must also leave the company connected, since the user goes on working in it.
        ASSERT_TRUE(m_datos.BDActual.isOpen());
        EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE USUID = 30")).toInt(), 1);
    }
    EXPECT_TRUE(auditoriaCon("Recupera Copia de Seguridad").isEmpty());
}

// A recovery that succeeds puts the copy in the company file's place under its name and its
// permissions, with nothing left beside it.
TEST_F(CopiasTest, ARecoveredCompanyFileKeepsItsPermissionsAndLeavesNothingBeside) {
    const QString nombre = m_copias + QStringLiteral("Antes.zip");
    ASSERT_TRUE(copiar(nombre));
    // Set after the copy was made, so the recovered file cannot have these permissions by chance
    // from the archive.
    ASSERT_TRUE(QFile::setPermissions(m_base, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::WriteGroup));
    const QFileDevice::Permissions permisos = QFile::permissions(m_base);
    // Includes the company file itself, so the equal list later means both that it is back under
    // its name and that nothing was added.
    const QStringList antes = ArchivosDe(m_folder.path());
    EXPECT_TRUE(recuperar(nombre)) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(m_ui.messageTexts().back(), QStringLiteral("Copia Recuperada con Exito"));
    EXPECT_EQ(ArchivosDe(m_folder.path()), antes);
    EXPECT_EQ(QFile::permissions(m_base), permisos);
}

// An archive takes the database file's permissions, not everyone's.
TEST_F(CopiasTest, TheArchiveHasTheDatabasesPermissions) {
    const QFileDevice::Permissions grupo =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(m_base, grupo));
    const QString nombre = m_copias + QStringLiteral("Privada.zip");
    // An archive of that name already exists and everyone can read it: the new one must take its
    // permissions from the database, not from the file that it replaces.
    Escribir(nombre, "la copia anterior");
    ASSERT_TRUE(QFile::setPermissions(nombre, grupo | QFileDevice::ReadOther));
    // Queued before copiar, which clears the recorded calls first; the pending answer has to
    // survive that.
    m_ui.answer(interaction::Result::Yes);
    ASSERT_TRUE(copiar(nombre)) << m_ui.messageTexts().join(u'\n').toStdString();
    // Both sides are read back from disk, so the flags that Qt adds for the current user are the
    // same on each.
    EXPECT_EQ(QFile::permissions(nombre), QFile::permissions(m_base));
    EXPECT_FALSE(QFile::permissions(nombre) & QFileDevice::ReadOther);
}

// Packs `base` into `archivo` in a child process; the child's exit status, or its signal.
pid_t EmpacarEnHijo(const QString& archivo, const QString& base, rlim_t limite = RLIM_INFINITY) {
    // Returns the child's process id at once; the caller waits for it and reads the status there.
    const pid_t hijo = fork();
    if (hijo == 0) {
        if (limite != RLIM_INFINITY) {
            // A write over the size limit would normally kill the process with this signal.
            // Ignored, the write fails with an error instead, which is how a full disk looks to
            // the packing code.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit r{};
            getrlimit(RLIMIT_FSIZE, &r);
            // Lowers just the soft limit and keeps the hard one as it was read. It applies to the
            // child alone, so the test's own files are not affected.
            r.rlim_cur = limite;
            setrlimit(RLIMIT_FSIZE, &r);
        }
        const UCopiaComprimida::TResultado r =
            UCopiaComprimida::Empacar(archivo, {.base = base, .log = {}, .carpetas = {}});
        // Ends the child without running the exit handlers and destructors it inherited from the
        // test program. 0 is a copy made and 3 a copy reported as failed, so a failure can be told
        // from a death by signal.
        _exit(r.hecha ? 0 : 3);
    }
    return hijo;
}

// Whether the process has a file open in the folder (named there, or made there without a name).
bool TieneAbiertoEn(pid_t proceso, const QString& carpeta) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(proceso));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        // Each entry is a link to the open file, and a file without a name still shows a path
        // inside its folder.
        const QString destino = QFile::symLinkTarget(fds.filePath(fd));
        // The slash keeps a folder such as "/tmp/ab" from matching "/tmp/a".
        if (destino.startsWith(carpeta + u'/'))
            return true;
    }
    return false;
}

// A copy stopped by a full disk or killed while the archive is written leaves the archive of that
// name as it was and no file of its own beside it.
TEST_F(CopiasTest, AFullDiskOrAKillWhileWritingLeavesTheOldArchiveAndNothingElse) {
    // The source has a folder of its own, so the destination's listing holds the archive and
    // whatever the copy leaves there.
    QTemporaryDir fuentes;
    const QString grande = fuentes.filePath(QStringLiteral("GRANDE.GDB"));
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Random bytes hardly compress, so the 24 blocks of 1 MiB give an archive of about 24 MiB.
        // That is far over the limit of the first child and gives time to catch the second one
        // while it writes.
        QByteArray bloque(1 << 20, '\0');
        for (int i = 0; i < 24; ++i) {
            for (char& c : bloque)
                c = static_cast<char>(QRandomGenerator::global()->generate());
            ASSERT_EQ(f.write(bloque), bloque.size());
        }
    }
    QTemporaryDir destino;
    const QString nombre = destino.filePath(QStringLiteral("Copia.zip"));
    Escribir(nombre, "la copia anterior");

    int estado = 0;
    // 64 * 1024 is 65536 bytes, reached soon after the writing starts.
    const pid_t lleno = EmpacarEnHijo(nombre, grande, 64 * 1024);
    ASSERT_EQ(waitpid(lleno, &estado, 0), lleno);
    // Asks for a normal exit with 3: a child killed by the size limit would not pass.
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 3) << "the full disk is reported as a failed copy";
    EXPECT_EQ(ArchivosDe(destino.path()), QStringList{QStringLiteral("Copia.zip")});
    EXPECT_EQ(Bytes(nombre), QByteArray("la copia anterior"));

    const pid_t matado = EmpacarEnHijo(nombre, grande);
    QElapsedTimer reloj;
    reloj.start();
    // Looks about every 200 microseconds for a file open in the destination, so the kill lands
    // during the writing. After 20 seconds it gives up waiting.
    while (!TieneAbiertoEn(matado, destino.path()) && reloj.elapsed() < 20000)
        QThread::usleep(200);
    // SIGKILL cannot be caught, so no code of the child gets to tidy up; what remains is what the
    // way of writing itself leaves.
    kill(matado, SIGKILL);
    ASSERT_EQ(waitpid(matado, &estado, 0), matado);
    // Fatal, because a child that had already finished would have replaced the archive and the
    // checks below would say nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(estado)) << "the copy ended before it could be killed while writing the archive";
    EXPECT_EQ(ArchivosDe(destino.path()), QStringList{QStringLiteral("Copia.zip")});
    EXPECT_EQ(Bytes(nombre), QByteArray("la copia anterior"));
}

// The windows of the copies: the "Base de Datos" window opens the copies menu and the backup and
// restore window, whose backup and restore run in the backup window, on the embedded engine and
// through the test server.
class VentanasCopiasTest : public CopiasTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        CopiasTest::SetUp();
        // Known text, compared at the end of the backup test to show that the file was left or put
        // back as it was.
        Escribir(m_folder.file(QStringLiteral("ADMINBD.inf")), "RUTABD=x\nBLOQENTRADA=N\n");
        if (GetParam() == Engine::Server) {
            // The same company file is closed and opened again through the server, so both engines
            // start from the same data.
            m_datos.AsignarCredenciales(serverCredentials());
            m_datos.BDActual.close();
            m_datos.BDActual.setLocation(locationFor(Engine::Server, m_base));
            m_datos.BDActual.open();
            m_global.Servidor = serverPrefix();
        }
        RegistrarBackupRestore(m_servicio.ventanas, m_global);
        RegistrarLogBackupRestore(m_servicio.ventanas, m_global);
    }
    // Opens the backup and restore window from the "Base de Datos" window and runs `paso` in it.
    void EnBackupRestore(const std::function<void(TBackupRestore&)>& paso) {
        // The window lives inside this call; the key that opens the modal window does not return
        // until `paso` and the closing Esc have run.
        TBaseDatos base(m_global);
        MostrarActiva(base);
        AlMostrarModal([&](QWidget& v) {
            paso(static_cast<TBackupRestore&>(v));
            QTest::keyClick(static_cast<TBackupRestore&>(v).rbBackup, Qt::Key_Escape);
        });
        QTest::keyClick(base.btnbackuprestore, Qt::Key_Space);
    }
    static void Ejecutar(TBackupRestore& v, bool restore, const QString& archivo) {
        QTest::mouseClick(restore ? v.rbRestore : v.rbBackup, Qt::LeftButton);
        // Written after the choice of backup or restore, so the text of the test is what runs
        // whatever the choice puts in the field.
        v.edArchivo->setText(archivo);
        QTest::keyClick(v.btnEjecutar, Qt::Key_Space);
    }
    // The arguments given to the backup window, oldest first, which lets a test check the options
    // without reading the engine's output.
    std::vector<QVariantMap> LogPedidos() const {
        std::vector<QVariantMap> r;
        for (const auto& [nombre, argumentos] : m_servicio.pedidas)
            if (nombre == u"TLogBackupRestore")
                r.push_back(argumentos);
        return r;
    }

    // Built after the members of the base fixture, and destroyed before them; m_alcance comes
    // second so that it goes before the service it was given.
    ServicioVentanas m_servicio;
    interaction::ScopedService m_alcance{m_servicio};
};

TEST_P(VentanasCopiasTest, AMetadataOnlyBackupRestoresIntoANewFileWithNoRows) {
    const QString copia = m_folder.file(QStringLiteral("ESTRUCTURA.GBK"));
    EnBackupRestore([&](TBackupRestore& v) {
        EXPECT_EQ(v.height(), TBackupRestore::AlturaPlegada);
        EXPECT_TRUE(v.rbBackup->isChecked());
        EXPECT_TRUE(v.edArchivo->text().endsWith(QStringLiteral(".GBK")));
        EXPECT_TRUE(v.edArchivo->text().contains(QStringLiteral("EMPRESA-")));
        QTest::keyClick(v.btnPersonalizar, Qt::Key_Space);
        EXPECT_EQ(v.height(), TBackupRestore::AlturaDesplegada);
        EXPECT_EQ(v.btnPersonalizar->text(), QStringLiteral("Personalizar <<"));
        EXPECT_TRUE(v.chkSalidaRestore->isChecked());
        v.Opcion("chkMetadatos")->setChecked(true);
        v.Opcion("chkIndices")->setChecked(true);
        v.chkSalidaRestore->setChecked(false);
        // The file that the backup writes is the one that the restore reads, so the second run
        // also proves the first.
        Ejecutar(v, false, copia);
        Ejecutar(v, true, copia);
    });
    EXPECT_TRUE(QFileInfo::exists(copia));
    const std::vector<QVariantMap> pedidos = LogPedidos();
    ASSERT_EQ(pedidos.size(), 2u);
    // Compared as a whole number, so the index option, which was also ticked, must not reach the
    // backup; the metadata option in turn must be absent from the restore's flags below.
    EXPECT_EQ(pedidos[0].value(QStringLiteral("opcionesBackup")).toUInt(), unsigned(db::Services::MetadataOnly));
    EXPECT_EQ(pedidos[0].value(QStringLiteral("base")).toString(), m_base);
    EXPECT_FALSE(pedidos[0].value(QStringLiteral("detalladoBackup")).toBool());
    EXPECT_EQ(pedidos[1].value(QStringLiteral("opciones")).toUInt(),
              unsigned(db::Services::DeactivateIndexes | db::Services::Create));
    EXPECT_TRUE(pedidos[1].value(QStringLiteral("restaurar")).toBool());

    // The restore makes a new file with a name of its own and does not touch the company's.
    const QStringList restauradas = QDir(m_folder.path()).entryList({QStringLiteral("EMPRESAREC-*.GDB")});
    ASSERT_EQ(restauradas.size(), 1);
    const QString restaurada = m_folder.file(restauradas.front());
    EXPECT_EQ(m_servicio.messageTexts(),
              (QStringList{QStringLiteral("Backup Terminado"),
                           QStringLiteral("Restore Terminado. La base de datos se recuperó en ") + restaurada}));
    db::Attachment r(locationFor(GetParam(), restaurada), credentialsFor(GetParam()));
    r.open();
    // The company itself has users, so zero rows shows that the table came over and its data did
    // not.
    EXPECT_EQ(r.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt(), 0) << "a backup of the metadata";
    EXPECT_EQ(Bytes(m_folder.file(QStringLiteral("ADMINBD.inf"))), QByteArray("RUTABD=x\nBLOQENTRADA=N\n"));
}

TEST_P(VentanasCopiasTest, TheNameIsCheckedBeforeAnythingRuns) {
    // The checks follow one another: a blank name counts as no name, then the folder must exist,
    // then the file. "falta.gbk" names no folder, so it gets as far as the last one.
    const struct {
        bool restore;
        const char* archivo;
        const char* mensaje;
    } casos[] = {
        {false, "", "Debe digitar el archivo para la copia de la base de datos"},
        {true, "  ", "Debe digitar el archivo de la copia para restaurar la base de datos"},
        {true, "/no/existe/copia.gbk", "Directorio No Existe"},
        {true, "falta.gbk", "Archivo No Existe"},
    };
    EnBackupRestore([&](TBackupRestore& v) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensaje);
            m_servicio.clearCalls();
            Ejecutar(v, c.restore, QString::fromLatin1(c.archivo));
            EXPECT_EQ(m_servicio.messageTexts(), QStringList{QString::fromLatin1(c.mensaje)});
            // The cursor is back in the field to be corrected, whichever check failed.
            EXPECT_EQ(v.focusWidget(), v.edArchivo);
        }
    });
    // None of the four names got as far as asking for the backup window.
    EXPECT_TRUE(LogPedidos().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, VentanasCopiasTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

TEST_F(CopiasTest, TheCopiesMenuMakesACopyFromItsDialog) {
    // A service of its own, put in place for this test, which shows the dialogs that the fixture's
    // service is not set up for.
    ServicioVentanas servicio;
    interaction::ScopedService alcance(servicio);
    const QString nombre = m_copias + QStringLiteral("DesdeElMenu");
    TBaseDatos base(m_global);
    MostrarActiva(base);
    AlMostrarModal([&](QWidget& menu) {
        auto& m = static_cast<TOCopia&>(menu);
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Copia de Seguridad"));
        // Queued before the key that opens the dialog, because that key press returns only when
        // the dialog has closed.
        AlMostrarModal([&](QWidget& dialogo) {
            auto& d = static_cast<THacerCopia&>(dialogo);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Realizar Copia de Seguridad"));
            // The proposed name is checked before it is replaced with one in the test's folder.
            EXPECT_TRUE(d.EdNombre->text().startsWith(m_global.Rutas.Copias(QString()) + QStringLiteral("EMPRESA-")));
            d.EdNombre->setText(nombre);
            d.EdNombre->setFocus();
            QTest::keyClick(d.EdNombre, Qt::Key_Return);
            // Return in the name field just moves to the accept button; the copy starts with the
            // key press after it.
            EXPECT_EQ(d.focusWidget(), d.BtnAceptar);
            QTest::keyClick(d.BtnAceptar, Qt::Key_Space);
        });
        QTest::keyClick(m.btnRealizar, Qt::Key_Space);
        EXPECT_EQ(m.focusWidget(), m.btnRealizar);
        QTest::keyClick(m.btnRealizar, Qt::Key_Escape);
    });
    QTest::keyClick(base.btnCopia, Qt::Key_Space);
    EXPECT_TRUE(QFileInfo::exists(nombre + QStringLiteral(".zip")));
    EXPECT_EQ(auditoriaCon("Hace Copia de Seguridad").size(), 1);
    // currentPath gives no closing slash and the installation path has one, so it is added before
    // comparing.
    EXPECT_EQ(QDir::currentPath() + u'/', m_global.Rutas.Instalacion());
}

} // namespace
