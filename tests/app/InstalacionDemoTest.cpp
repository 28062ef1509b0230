/*
 * Runs the demonstration installer on a temporary folder and checks the outcome: files and
 * databases made, a start-up and login that work on them, and a folder left as it was when the run
 * is refused or fails. The installer prepares its work in a hidden scratch folder, asks for the
 * ADMIN password unless an environment variable gives it, and then moves the results into place. A
 * scripted service answers the question, records the progress and can act at two chosen moments of
 * the run. Fingerprints of the folder taken before and after show whether anything changed.
 */
#include "app/U_AbrirEmpresa.h"
#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_InstalacionDemo.h"
#include "app/U_Lib.h"
#include "app/U_Password.h"
#include "app/U_Periodo.h"
#include "platform/db/Attachment.h"
#include "platform/interaction/ScriptedService.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

using namespace testsupport;

namespace {

const QString SinClave = QStringLiteral(
    "Sin contraseña para el usuario ADMIN no se puede crear la instalación de demostración. El programa se cerrará.");
const QString ClaveAdmin = QStringLiteral("Demo-2024*");

// Every file below a folder with a digest of its content and its modification time.
QMap<QString, QString> huella(const QString& carpeta) {
    QMap<QString, QString> h;
    // Hidden entries are included so that a scratch folder left behind, whose name starts with a
    // dot, shows up as a difference. A folder that does not exist gives an empty map.
    QDirIterator it(carpeta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Folders get a fixed word in place of their time, because adding and removing an entry
        // inside would change that time even when the content ends as it began. For files the time
        // counts, so rewriting one with the same bytes is noticed.
        QString valor = info.isDir() ? QStringLiteral("carpeta") : info.lastModified().toString(Qt::ISODateWithMs);
        QFile f(info.filePath());
        if (info.isFile() && f.open(QIODevice::ReadOnly))
            valor += QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        h.insert(QDir(carpeta).relativeFilePath(info.filePath()), valor);
    }
    return h;
}

// Must be the very text the installer gives for this step: Servicio compares with it to know the
// moment, and with any other wording alColocar would never run.
const QString PasoColocar = QStringLiteral("Colocando los archivos en la carpeta de instalación");

// The double, with something done at the moment the password is asked and at the moment the
// progress window says the files are put in place: when everything has been prepared in the
// scratch folder and nothing is in place yet.
class Servicio : public interaction::ScriptedService {
public:
    std::function<void()> alPedirClave;
    std::function<void()> alColocar;

    void setProgressItem(const QString& item) override {
        // The base goes first, so the step is already in the transcript when the hook acts.
        ScriptedService::setProgressItem(item);
        if (item == PasoColocar && alColocar)
            alColocar();
    }

protected:
    std::optional<QString> askText(const interaction::TextRequest& pedido) override {
        // Runs before the answer is given, while the installer is still waiting, so a test can
        // look at the folder as it is at that instant. Tests that set no hook get the plain
        // scripted answer.
        if (alPedirClave)
            alPedirClave();
        return ScriptedService::askText(pedido);
    }
};

// A fresh machine: the installation folder does not exist yet; the program's layouts are in a
// folder of their own.
class InstalacionDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A password left in the environment would answer in place of the question and upset the
        // tests that expect to be asked. The environment belongs to the whole process, hence the
        // same call in TearDown.
        qunsetenv(TInstalacionDemo::VariableClave);
        QDir().mkpath(m_layouts);
        QFile layout(m_layouts + QStringLiteral("/RepAF_Prueba.fr3"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("<diseño/>");
    }
    void TearDown() override { qunsetenv(TInstalacionDemo::VariableClave); }

    // Each call makes a new installer, so a second run knows nothing of the first except what it
    // finds in the folder.
    bool instalar() { return TInstalacionDemo(TRutas(m_inst), m_layouts).Ejecutar(); }
    QString en(const QString& relativo) const { return TRutas::Unir(m_inst, relativo); }

    TempFolder m_folder;
    // Built from m_folder, which must therefore stay declared above. Just the path is formed; the
    // folder itself is not created.
    QString m_inst = m_folder.file(QStringLiteral("Bienor"));
    QString m_layouts = m_folder.file(QStringLiteral("layouts"));
    Servicio m_ui;
    interaction::ScopedService m_scope{m_ui};
};

TEST_F(InstalacionDemoTest, UnattendedRunMakesEveryFileAndDatabase) {
    // Its name matches the pattern checked further down, where no scratch folder may remain: a run
    // also clears what earlier ones left.
    QDir().mkpath(en(QStringLiteral(".instalacion-AbC123/datos"))); // left by a run that was killed
    qputenv(TInstalacionDemo::VariableClave, ClaveAdmin.toUtf8());
    ASSERT_TRUE(instalar()) << m_ui.transcript().join(u'\n').toStdString();
    // The negative lookahead keeps the transcript lines that do not start with "progress"; a
    // question or a message would be among them.
    EXPECT_EQ(m_ui.transcript().filter(QRegularExpression(QStringLiteral("^(?!progress)"))), QStringList())
        << "nothing asked, nothing said";
    EXPECT_TRUE(qEnvironmentVariable(TInstalacionDemo::VariableClave).isEmpty()) << "the password is not passed on";

    // The accounting databases cover two years, the current one and the next, so the expected
    // names depend on the day of the run. In 2030 they would be CONTA2030 and CONTA2031.
    const int ano = QDate::currentDate().year();
    for (const QString& archivo : {QStringLiteral("ADMINBD.inf"),
                                   QStringLiteral("ADMINBD.cop"),
                                   QStringLiteral("TABLASBIENOR.inf"),
                                   QStringLiteral("CLAVEBD.inf"),
                                   QStringLiteral("CORREO.inf"),
                                   QStringLiteral("QUIBEL.gdb"),
                                   QStringLiteral("QUIBEL.cop"),
                                   QStringLiteral("ACTIVOS.cop"),
                                   QStringLiteral("ACTIVOS.LOG"),
                                   QStringLiteral("BIENORACT.GDB"),
                                   QStringLiteral("ZARNLOG.LOG"),
                                   QStringLiteral("ZARNLOG.gdb"),
                                   QStringLiteral("RepAF_Prueba.fr3"),
                                   QStringLiteral("datos/DEMO.GDB"),
                                   QStringLiteral("datos/DEMO.LOG"),
                                   QStringLiteral("datos/CONTA%1.GDB").arg(ano),
                                   QStringLiteral("datos/CONTA%1.LOG").arg(ano),
                                   QStringLiteral("datos/CONTA%1.GDB").arg(ano + 1),
                                   QStringLiteral("datos/CONTA%1.LOG").arg(ano + 1),
                                   QStringLiteral("datos/PRIVADA.GDB"),
                                   QStringLiteral("datos/PRIVADA.LOG"),
                                   QStringLiteral("datos/CORVANA.GDB"),
                                   QStringLiteral("datos/CONTAPRIV%1.GDB").arg(ano),
                                   QStringLiteral("datos/CONTAPRIV%1.LOG").arg(ano),
                                   QStringLiteral("datos/CONTAPRIV%1.GDB").arg(ano + 1),
                                   QStringLiteral("datos/CONTAPRIV%1.LOG").arg(ano + 1)}) {
        SCOPED_TRACE(archivo.toStdString());
        EXPECT_TRUE(QFileInfo(en(archivo)).isFile());
    }
    QFile correo(en(QStringLiteral("CORREO.inf")));
    ASSERT_TRUE(correo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(correo.readAll().contains("DOMINIO=correo.example\n")) << "placeholders of the .example domain";
    EXPECT_TRUE(QFileInfo(en(QStringLiteral("Especificos"))).isDir());
    EXPECT_TRUE(QFileInfo(en(QStringLiteral("datos/Copias"))).isDir());
    EXPECT_EQ(QDir(m_inst).entryList({QStringLiteral(".instalacion*")}, QDir::AllEntries | QDir::Hidden), QStringList())
        << "no scratch folder is left";

    // The database password: drawn for this installation, readable by its owner only.
    const QFile::Permissions permisos = QFileInfo(en(QStringLiteral("CLAVEBD.inf"))).permissions();
    // The mask joins read and write for group and others; a single one of those bits would make
    // the result non-zero.
    EXPECT_FALSE(permisos & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    const db::Credentials credenciales = TDatosC::CredencialesInstalacion(m_inst);
    EXPECT_GE(credenciales.password.size(), 20);
    EXPECT_NE(credenciales.password, QStringLiteral("vondrilea"));

    // Every database the installation puts in place waits for each of its writes to reach the disk.
    for (const QString& archivo :
         {QStringLiteral("QUIBEL.gdb"), QStringLiteral("datos/DEMO.GDB"), QStringLiteral("datos/DEMO.LOG"),
          QStringLiteral("datos/CONTA%1.GDB").arg(ano), QStringLiteral("datos/CONTA%1.LOG").arg(ano),
          QStringLiteral("datos/CONTA%1.GDB").arg(ano + 1), QStringLiteral("datos/PRIVADA.GDB"),
          QStringLiteral("datos/CORVANA.GDB"), QStringLiteral("datos/CONTAPRIV%1.GDB").arg(ano + 1)}) {
        SCOPED_TRACE(archivo.toStdString());
        db::Attachment base(en(archivo), credenciales);
        base.open();
        // MON$FORCED_WRITES is 1 when the engine writes synchronously. The setting is stored in
        // each database file, so it has to be checked file by file.
        EXPECT_EQ(base.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1);
    }
}

// The walk start-up makes on the demonstration installation, with the password typed once.
TEST_F(InstalacionDemoTest, StartUpOpensTheDemoCompanyAndAdminLogsIn) {
    m_ui.answerText(ClaveAdmin);
    ASSERT_TRUE(instalar()) << m_ui.transcript().join(u'\n').toStdString();
    ASSERT_FALSE(m_ui.calls().empty());
    // The question must ask for hidden input, so that the password is not displayed while it is
    // typed.
    EXPECT_TRUE(m_ui.calls().front().text.password);
    m_ui.clearCalls();

    TDatosC datos;
    TGlobalC global(datos);
    global.Rutas = TRutas(m_inst);
    // Same order as in start-up: folder, database password, connection. The password file is
    // looked for in the installation folder, so Rutas has to be set first.
    global.CargarClaveBaseDatos();
    ASSERT_TRUE(global.ConectarAdmin());
    EXPECT_EQ(datos.BDAdmin.location(), en(QStringLiteral("QUIBEL.gdb")));
    EXPECT_EQ(global.LeeVariableAdmin(QStringLiteral("ULTEMP")), TInstalacionDemo::CodigoEmpresa);

    const auto empresa = UAbrirEmpresa::LeerEmpresa(global, global.LeeVariableAdmin(QStringLiteral("ULTEMP")));
    ASSERT_TRUE(empresa);
    // Set to true beforehand because AbrirEmpresa reports success by clearing it; left at its
    // earlier value, the check below could pass without the company having opened.
    global.EmpresaNoAbierta = true;
    UAbrirEmpresa::AbrirEmpresa(global, *empresa);
    ASSERT_FALSE(global.EmpresaNoAbierta);
    EXPECT_EQ(m_ui.messageTexts(), QStringList()) << "no version question, backup reminder or inconsistency";
    EXPECT_EQ(datos.BDActual.location(), en(QStringLiteral("datos/DEMO.GDB")));
    EXPECT_TRUE(datos.BDLog.isOpen());

    // A wrong password sends the focus back to its field. The user name is accepted in lower case
    // and the session keeps it as ADMIN.
    EXPECT_EQ(TPassword::Aceptar(global, QStringLiteral("admin"), QStringLiteral("otra")), TPassword::Foco::Clave);
    ASSERT_EQ(TPassword::Aceptar(global, QStringLiteral("admin"), ClaveAdmin), TPassword::Foco::Aceptado);
    EXPECT_EQ(global.UsuarioNombre, QStringLiteral("ADMIN"));
    // Counts the operations that have no matching row for this user. Comparing in this direction
    // finds a missing permission whatever the number of operations.
    EXPECT_EQ(datos.BDActual
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM OPERACION WHERE CODIGO NOT IN (SELECT "
                                         "CODIGO FROM DEUSUARIOS WHERE USUID = ?)"),
                          {global.UsuarioId})
                  .toInt(),
              0)
        << "ADMIN holds every operation code";

    // The working period: nothing asked at the update-period step, the current month accepted.
    m_ui.clearCalls();
    const QDate hoy = QDate::currentDate();
    const QString mes = TLib::CerosIzq(hoy.month(), 2);
    const QString ano = QString::number(hoy.year());
    EXPECT_TRUE(global.ConfigurarPeriodoActualizacion());
    const TPeriodo propuesto = UPeriodo::IniciarSelPeriodo(global);
    EXPECT_EQ(propuesto, (TPeriodo{hoy.year(), hoy.month()}));
    EXPECT_TRUE(UPeriodo::AceptarSelPeriodo(global, ano, hoy.month()));
    EXPECT_FALSE(global.PeriodoCerrado());
    // False is the answer for a date in the open period, and the empty list of calls below
    // confirms that no message came with it.
    EXPECT_FALSE(global.ValidarPeriodoFecha(TLib::TextoFecha(hoy)));
    EXPECT_EQ(UPeriodo::EstadoPeriodoAbierto(global), std::optional<bool>(true))
        << "the month before is locked, the current one open";
    EXPECT_TRUE(m_ui.calls().empty()) << m_ui.transcript().join(u'\n').toStdString();

    // The settings the checks read.
    const QString rutaConta = en(QStringLiteral("datos/") + TInstalacionDemo::ArchivoContable(hoy.year()));
    // Both closed-period settings come from one date a month back, so the year turns with the
    // month: in January 2030 they are 12 and 2029, while the initial and update periods say 01 and
    // 2030.
    const std::pair<const char*, QString> ajustes[] = {
        {"GAF_EMPRESA", QStringLiteral("EMPRESA DE DEMOSTRACIÓN")},
        {"GAF_NITEMP", QStringLiteral("900000001-1")},
        {"GAF_CIUDADEMP", QStringLiteral("BOGOTÁ D.C.")},
        {"GAF_GTIPOEMPRESA", QStringLiteral("O")},
        {"GAF_MESINI", mes},
        {"GAF_ANOINI", ano},
        {"GAF_PERACTUALIZA", mes},
        {"GAF_ANOACTUALIZA", ano},
        {"GAF_ULTPERIODOCREA", mes},
        {"GAF_ULTANOCREA", ano},
        {"GAF_PERIODOCERRADO", TLib::CerosIzq(hoy.addMonths(-1).month(), 2)},
        {"GAF_ANOCERRADO", QString::number(hoy.addMonths(-1).year())},
        {"GAF_SERBODEGA", TInstalacionDemo::ServicioBodega},
        {"GNOMCARPIMAGNOV", QStringLiteral("C:\\DATOS ZARN\\Adjuntos")},
        {"GASENMOVMISMAFECHA", QStringLiteral("S")},
        {"GAF_SERVIDORCONTA", QString()},
        {"GAF_INTEGRACONTA", QStringLiteral("S")},
        {"GUSUNUEVOADMIN", QStringLiteral("N")},
    };
    for (const auto& [clave, valor] : ajustes)
        EXPECT_EQ(global.LeeVariable(QString::fromLatin1(clave)), valor) << clave;
    // The setting's name carries the year, which gives one path per accounting year. The stored
    // Windows path is mapped to the datos folder when the database is opened, as the location
    // checked at the end shows.
    EXPECT_EQ(global.LeeVariable(QStringLiteral("GAF_RUTACONTA") + ano),
              QStringLiteral("C:\\DATOS ZARN\\CONTA") + ano + QStringLiteral(".GDB"))
        << "stored the Windows way, as the company list stores the company's file";

    EXPECT_TRUE(QFileInfo(en(QStringLiteral("datos/Adjuntos"))).isDir()) << "the shared folder of attachments";

    // The main warehouse is a warehouse other than the system's service; the system rows are there.
    EXPECT_EQ(global.BuscarCampo(TInstalacionDemo::ServicioBodega, QStringLiteral("SERVICIO"), QStringLiteral("BODEGA"),
                                 QStringLiteral("CODSERVI")),
              QStringLiteral("S"));
    const std::pair<const char*, const char*> sistema[] = {
        {"TERCEROS", "NIT"},       {"CIUDANE", "CODIGO"},         {"SERVICIO", "CODSERVI"}, {"GRUPOSER", "CODIGO"},
        {"UNIDADF", "CODIGO"},     {"UBICACION", "CODUBICA"},     {"GRUPMAT", "CODIGO"},    {"GCMAT", "CODIGO"},
        {"PLANCUENTAS", "CODIGO"}, {"CENTROS", "CODCEN"},         {"AREAD", "CODAREAD"},    {"PREFIJO", "CODPREFIJO"},
        {"TIPOEQUIPO", "CODIGO"},  {"TIPOPOLIZA", "CODIGO"},      {"CARGO", "CODCARGO"},    {"ZONAS", "CODIGO"},
        {"CLASIFICA", "CODIGO"},   {"PLANTILLA", "CODPLANTILLA"},
    };
    // Each of these tables must have its row with code 00; the table's name is printed on failure,
    // since the loop itself would not tell which one lacks it.
    for (const auto& [tabla, columna] : sistema)
        EXPECT_TRUE(
            global.ExisteRegistro(QStringLiteral("00"), QString::fromLatin1(tabla), QString::fromLatin1(columna)))
            << tabla;

    // The accounting database of the year, reached by the embedded engine at its mapped path.
    EXPECT_TRUE(global.ConectarContable());
    EXPECT_EQ(datos.BDContable.location(), rutaConta);
    EXPECT_TRUE(datos.BDLogCont.isOpen());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(InstalacionDemoTest, SecondRunChangesNothing) {
    qputenv(TInstalacionDemo::VariableClave, ClaveAdmin.toUtf8());
    ASSERT_TRUE(instalar()) << m_ui.transcript().join(u'\n').toStdString();
    // Taken after the first run, with times and digests, so that a second run that rewrote a file
    // identically would still be caught.
    const auto antes = huella(m_inst);
    m_ui.clearCalls();
    // A different password is offered: had the second run made ADMIN again, the databases would
    // change. The empty list of calls also shows that not even the progress window appeared.
    qputenv(TInstalacionDemo::VariableClave, "otra");
    EXPECT_TRUE(TInstalacionDemo(TRutas(m_inst), m_layouts).Instalada());
    EXPECT_TRUE(instalar());
    EXPECT_TRUE(m_ui.calls().empty());
    EXPECT_EQ(huella(m_inst), antes);
}

// Without a password nothing is made: neither on a fresh machine nor in a folder that already
// holds the program's files.
TEST_F(InstalacionDemoTest, NoPasswordLeavesTheFolderAsItWas) {
    // A missing answer means the question was cancelled, which differs from an empty text, yet
    // both end in the same message. A password of nothing but blanks is refused as well.
    const struct {
        const char* caso;
        std::optional<QString> respuesta;
        bool carpetaPrevia;
    } casos[] = {
        {"cancelled", std::nullopt, false},
        {"empty", QString(), false},
        {"blanks", QStringLiteral("   "), true},
        {"cancelled in a prepared folder", std::nullopt, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Starts each case from a folder that does not exist, whatever the one before left.
        QDir(m_inst).removeRecursively();
        if (c.carpetaPrevia) {
            QDir().mkpath(en(QStringLiteral("datos/Copias")));
            QFile::copy(m_layouts + QStringLiteral("/RepAF_Prueba.fr3"), en(QStringLiteral("RepAF_Prueba.fr3")));
        }
        const auto antes = huella(m_inst);
        m_ui.clearCalls();
        qputenv(TInstalacionDemo::VariableClave, ""); // set but empty: asked like when absent
        m_ui.answerText(c.respuesta);
        EXPECT_FALSE(instalar());
        EXPECT_EQ(m_ui.messageTexts(), QStringList{SinClave});
        // Where there was no folder, none may remain; the fingerprint alone would not tell,
        // because a missing folder and an empty one give the same map.
        EXPECT_EQ(QFileInfo(m_inst).isDir(), c.carpetaPrevia);
        EXPECT_EQ(huella(m_inst), antes);
        EXPECT_FALSE(TInstalacionDemo(TRutas(m_inst)).Instalada());
    }
}

// Something put in the way once everything is prepared makes a folder or a move fail: what was
// already put in place is taken back, down to the folders made for it.
TEST_F(InstalacionDemoTest, AFailedMoveLeavesTheFolderAsItWas) {
    // The two cases fail at opposite ends of placing the files: one when creating the data folder,
    // the other at the final move, when there is most to take back.
    const struct {
        const char* caso;
        bool carpetaPrevia;
        const char* obstaculo;
        bool esCarpeta;
        const char* mensaje; // after "No se pudo crear la instalación de demostración.\n\n"
        const char* ruta;
    } casos[] = {
        // The settings file is moved last: everything else is in place when it fails.
        {"a folder where the settings file goes", false, "ADMINBD.inf", true, "No se pudo crear el archivo ",
         "ADMINBD.inf"},
        {"a file where the data folder goes", true, "datos", false, "No se pudo crear la carpeta ", "datos/Copias/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QDir(m_inst).removeRecursively();
        if (c.carpetaPrevia) {
            QDir().mkpath(m_inst);
            QFile::copy(m_layouts + QStringLiteral("/RepAF_Prueba.fr3"), en(QStringLiteral("RepAF_Prueba.fr3")));
        }
        // Taken before the obstacle exists, so the obstacle has to be removed from the later map
        // before comparing.
        const auto antes = huella(m_inst);
        const QString obstaculo = en(QString::fromLatin1(c.obstaculo));
        // Captures the loop's variables by reference. That holds because the hook runs inside the
        // instalar call of the same iteration, and the next iteration replaces it.
        m_ui.alColocar = [&] {
            if (c.esCarpeta) {
                // A file cannot be moved onto an existing folder, which is what makes the last
                // step fail.
                QDir().mkpath(obstaculo);
            } else {
                // With an ordinary file named datos, no folder can be made below it, so
                // datos/Copias/ is the path in the message.
                QFile f(obstaculo);
                f.open(QIODevice::WriteOnly);
                f.write("estorbo");
            }
        };
        m_ui.clearCalls();
        m_ui.answerText(ClaveAdmin);
        EXPECT_FALSE(instalar());
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("No se pudo crear la instalación de demostración.\n\n") +
                              QString::fromLatin1(c.mensaje) + en(QString::fromLatin1(c.ruta))});
        auto despues = huella(m_inst);
        // remove returns how many entries it took out. The 1 proves that undoing the work did not
        // delete what someone else had put there.
        EXPECT_EQ(despues.remove(QString::fromLatin1(c.obstaculo)), 1) << "the obstacle stays as it was put";
        EXPECT_EQ(despues, antes);
    }
}

// A database of the demonstration already in the folder is never replaced.
TEST_F(InstalacionDemoTest, ExistingDatabaseFileIsKept) {
    QDir().mkpath(en(QStringLiteral("datos")));
    QFile datos(en(QStringLiteral("datos/DEMO.GDB")));
    ASSERT_TRUE(datos.open(QIODevice::WriteOnly));
    // Not a database at all: the file's name is enough to refuse, without trying to open it.
    datos.write("datos de alguien");
    // Closed before the fingerprint, so that the content is on disk and the time no longer moves.
    datos.close();
    const auto antes = huella(m_inst);
    // No answer is prepared and the variable is not set: the check for existing files comes before
    // the question.
    EXPECT_FALSE(instalar());
    EXPECT_EQ(
        m_ui.messageTexts(),
        QStringList{QStringLiteral("No se puede crear la instalación de demostración porque ya existe el archivo ") +
                    en(QStringLiteral("datos/DEMO.GDB")) +
                    QStringLiteral(".\nRetírelo o inicie el programa en otra carpeta.")});
    EXPECT_EQ(huella(m_inst), antes) << "no password asked, nothing written";
}

// A database password file put in place beforehand is kept and is the one every connection uses.
TEST_F(InstalacionDemoTest, ExistingDatabasePasswordFileIsKept) {
    QDir().mkpath(m_inst);
    const db::Credentials propias{QStringLiteral("vrcvhx"), QStringLiteral("Propia-del-sitio-1")};
    propias.write(en(QStringLiteral("CLAVEBD.inf")));
    const auto antes = huella(m_inst);
    qputenv(TInstalacionDemo::VariableClave, ClaveAdmin.toUtf8());
    ASSERT_TRUE(instalar()) << m_ui.transcript().join(u'\n').toStdString();
    // The value joins time and digest, so the file must be the same one, not a new one with equal
    // content. The databases have to be made with this password, as it is the one read at
    // start-up.
    EXPECT_EQ(huella(m_inst).value(QStringLiteral("CLAVEBD.inf")), antes.value(QStringLiteral("CLAVEBD.inf")));
    EXPECT_EQ(TDatosC::CredencialesInstalacion(m_inst).password, propias.password);
}

// The password is asked before anything is made, so that nothing waits silently before it; the
// progress window then names every step, its bar ends full, and it is hidden at the end.
TEST_F(InstalacionDemoTest, ThePasswordComesFirstThenTheProgressNamesEachStep) {
    QMap<QString, QString> alPedir;
    // Photographs the folder while the question is open; the checks wait until the run ends.
    m_ui.alPedirClave = [&] { alPedir = huella(m_inst); };
    m_ui.answerText(ClaveAdmin);
    ASSERT_TRUE(instalar()) << m_ui.transcript().join(u'\n').toStdString();
    for (auto it = alPedir.cbegin(); it != alPedir.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_TRUE(it.key().startsWith(QStringLiteral(".instalacion-"))) << "only the empty scratch folder";
        // A file would have its time and digest here, so the bare word proves that the entry is a
        // folder.
        EXPECT_EQ(it.value(), QStringLiteral("carpeta"));
    }
    const QString titulo = QStringLiteral("progress \"Creando la instalación de demostración...\" ");
    // Each step's name is announced before its work, and the count goes up when it is done: four
    // steps take it from 0/4 to 4/4. The first name comes with the opening line of the window. The
    // comparison covers the whole transcript, so one extra message would fail it.
    EXPECT_EQ(m_ui.transcript(),
              (QStringList{
                  QStringLiteral("password \"Instalación de demostración\" \"Contraseña del usuario ADMIN:\""),
                  titulo + QStringLiteral("\"Plantillas y bases de datos de la instalación\" 0/4"),
                  QStringLiteral("progress item \"Empresa EMPRESA DE DEMOSTRACIÓN\""),
                  QStringLiteral("progress 1/4"),
                  QStringLiteral("progress item \"Empresa COMERCIALIZADORA DE DEMOSTRACIÓN S.A.S.\""),
                  QStringLiteral("progress 2/4"),
                  QStringLiteral("progress item \"Usuario ADMIN\""),
                  QStringLiteral("progress 3/4"),
                  QStringLiteral("progress item \"") + PasoColocar + u'"',
                  QStringLiteral("progress 4/4"),
                  QStringLiteral("progress hidden"),
              }));
}

// Both companies are offered by the company selection; the private one is a private company
// whose purchase settings name the accounts of its chart and reach its sibling database, and every
// database that received rows with their own ids numbers the next row past them.
TEST_F(InstalacionDemoTest, BothCompaniesAreListedAndThePrivateOneIsReadyToBuy) {
    qputenv(TInstalacionDemo::VariableClave, ClaveAdmin.toUtf8());
    ASSERT_TRUE(instalar()) << m_ui.transcript().join(u'\n').toStdString();
    TDatosC datos;
    TGlobalC global(datos);
    global.Rutas = TRutas(m_inst);
    global.CargarClaveBaseDatos();
    ASSERT_TRUE(global.ConectarAdmin());
    // The rows are sorted in the inner query because LIST joins them in the order it receives
    // them. One text then checks codes, file paths and last branch for both companies, and that
    // there is no third.
    EXPECT_EQ(datos.BDAdmin
                  .scalar(QStringLiteral("SELECT LIST(TRIM(CODIGO) || ' ' || ARCHIVO || ' ' || ULTSUC, "
                                         "' | ') FROM (SELECT * FROM EMPRESAS ORDER BY CODIGO)"))
                  .toString(),
              QStringLiteral("0001 C:\\DATOS ZARN\\DEMO.GDB 1 | 0002 C:\\DATOS ZARN\\PRIVADA.GDB 1"));

    const auto empresa = UAbrirEmpresa::LeerEmpresa(global, TInstalacionDemo::CodigoEmpresaPrivada);
    ASSERT_TRUE(empresa);
    global.EmpresaNoAbierta = true;
    UAbrirEmpresa::AbrirEmpresa(global, *empresa);
    ASSERT_FALSE(global.EmpresaNoAbierta);
    EXPECT_EQ(datos.BDActual.location(), en(QStringLiteral("datos/PRIVADA.GDB")));
    EXPECT_EQ(global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")), QStringLiteral("P"));
    EXPECT_EQ(global.LeeVariable(QStringLiteral("GAF_RUTAZARN")), QStringLiteral("C:\\DATOS ZARN\\CORVANA.GDB"));
    const int ano = QDate::currentDate().year();
    // One path per accounting year, this year and the next, as in the public company.
    for (const int a : {ano, ano + 1})
        EXPECT_EQ(global.LeeVariable(QStringLiteral("GAF_RUTACONTA%1").arg(a)),
                  QStringLiteral("C:\\DATOS ZARN\\CONTAPRIV%1.GDB").arg(a));

    // Each account setting holds the id of the account its purpose names.
    const std::pair<const char*, const char*> cuentas[] = {
        {"GCTAPRO", "220501"},       {"GCTARETPRO", "236540"},    {"GCTACOMRETEIVA", "236705"},
        {"GCTAIVARS", "240810"},     {"GCTARETEIVARS", "236710"}, {"GCTACOSTOAD1", "220501"},
        {"GCTACOSTOADD1", "166501"}, {"GCTACOSTOAD3", "220501"},
    };
    // The settings store the account's id, PUCID. Going from the id back to the code checks that
    // the row exists and is the intended one, without fixing in the test ids that the installer is
    // free to assign.
    for (const auto& [ajuste, codigo] : cuentas)
        EXPECT_EQ(datos.BDActual
                      .scalar(QStringLiteral("SELECT CODIGO FROM PLANCUENTAS WHERE PUCID = ?"),
                              {global.LeeVariable(QString::fromLatin1(ajuste)).toInt()})
                      .toString(),
                  QString::fromLatin1(codigo))
            << ajuste;
    EXPECT_EQ(global.LeeVariable(QStringLiteral("GGASAD1")), QStringLiteral("FLETES"));
    // What a purchase looks up: the branch, the article's group buying under its concept, the
    // credit form with its concept, the VAT type with its deductible account.
    const std::pair<const char*, const char*> filas[] = {
        {"SELECT NOMSUC FROM SUCURSAL WHERE SUCID = 1", "SEDE PRINCIPAL"},
        {"SELECT C.CODIGO FROM MATERIALCOM M JOIN GCMAT G ON G.GCMATID = M.GCMATID JOIN CONCEPTO C ON C.CONCID = "
         "G.CONCOMPRAS WHERE M.CODIGO = 'ESC001'",
         "CC"},
        {"SELECT C.CODIGO FROM FORMAPAGO F JOIN CONCEPTO C ON C.CONCID = F.CONCID WHERE F.CODIGO = 'CR'", "CF"},
        {"SELECT P.CODIGO FROM TIPOIVA T JOIN PLANCUENTAS P ON P.PUCID = T.PUCIDIVADES WHERE T.CODIGO = '19'",
         "240802"},
        {"SELECT REGSIMPLIF FROM TERCEROS WHERE NIT = '10203040'", "S"},
    };
    // Trimmed because fixed-width columns come back padded with blanks.
    for (const auto& [sql, valor] : filas)
        EXPECT_EQ(datos.BDActual.scalar(QString::fromLatin1(sql)).toString().trimmed(), QString::fromUtf8(valor))
            << sql;

    // The sibling database: the withholding kind of each withholding account, the concepts.
    AbrirZarn(global);
    db::Attachment& zarn = datos.BDZarn;
    // Each entry is the account's code followed directly by its kind: 236540R is account 236540
    // with kind R. Accounts without a kind are left out, so one marked by mistake would appear as
    // an extra entry.
    EXPECT_EQ(zarn.scalar(QStringLiteral("SELECT LIST(TRIM(CODIGO) || RETTIPO, ' ') FROM (SELECT * FROM PLANCUENTAS "
                                         "WHERE RETTIPO IS NOT NULL ORDER BY CODIGO)"))
                  .toString(),
              QStringLiteral("236540R 236705I 236710I 236801C"));
    EXPECT_EQ(zarn.scalar(QStringLiteral("SELECT COUNT(*) FROM CONCEPTO")).toInt(), 4);
    EXPECT_EQ(zarn.scalar(QStringLiteral("SELECT COUNT(*) FROM PLANCUENTAS WHERE CODIGO = '2205'")).toInt(), 1);

    // A new third party of each database that holds the company's third parties under their ids
    // is numbered past them.
    for (const QString& archivo :
         {QStringLiteral("datos/CORVANA.GDB"), QStringLiteral("datos/CONTAPRIV%1.GDB").arg(ano),
          QStringLiteral("datos/CONTAPRIV%1.GDB").arg(ano + 1), QStringLiteral("datos/CONTA%1.GDB").arg(ano + 1)}) {
        SCOPED_TRACE(archivo.toStdString());
        db::Attachment base(en(archivo), datos.Credenciales());
        base.open();
        EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS WHERE NIT = '900123456'")).toInt(), 1);
        // The highest id is read before the insert. Rows copied with explicit ids do not advance
        // the numbering by themselves; had it not been moved past them, the new row would repeat
        // an id already taken.
        const qint64 ultimo = base.scalar(QStringLiteral("SELECT MAX(TERID) FROM TERCEROS")).toLongLong();
        EXPECT_GE(ultimo, 3);
        // The insert gives no TERID, so the database assigns it, and RETURNING brings it back from
        // the same statement.
        EXPECT_GT(base.scalar(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('1', '1', 'NUEVO') "
                                             "RETURNING TERID"))
                      .toLongLong(),
                  ultimo);
    }
}

} // namespace
