/*
 * Checks how companies are registered in the administration database: validation of the record,
 * normalising of its file name, creation of the company's database and log from the guides, and
 * the audit rows. Most tests adjust m_registro and call grabar, then compare the field given the
 * focus, the messages held by m_ui, the files in the data folder and the rows of EMPRESAS. One
 * test works on the TEmpresas dataset instead, where posting and removing apply the rules. Every
 * fixture test starts from a new temporary installation.
 */
#include "app/U_DatosC.h"
#include "app/U_Empresas.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace testsupport;
using UEmpresas::Campo;

namespace {

// An installation with its guide databases and an administration database.
class EmpresasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The guides made by the program's own user, as the installation makes them.
        testsupport::writeInstallationTemplates(m_folder.path(), {.credentials = m_datos.Credenciales()});
        m_global.Rutas = TRutas(m_folder.path());
        // Registration refuses a file whose folder does not exist, so the data folder is made
        // beforehand.
        QDir().mkpath(m_global.Rutas.Datos());
        // The location comes first, since the creation from the template takes its target from
        // BDAdmin.
        m_datos.BDAdmin.setLocation(m_folder.file(QStringLiteral("QUIBEL.gdb")));
        testsupport::createFromTemplate(m_datos.BDAdmin, schema::Database::Admin);
        // The values go by position: "01" is the code, "2024" the fiscal year, and the second
        // "ALCALDIA" the file name, left without folder or extension for the registration to
        // complete.
        m_registro = {QStringLiteral("01"),
                      QStringLiteral("ALCALDIA"),
                      QStringLiteral("800100"),
                      QStringLiteral("ANA"),
                      QStringLiteral("2024"),
                      QStringLiteral("ALCALDIA"),
                      QString()};
    }
    // Earlier messages are cleared so that a test can compare the whole list with what this one
    // call showed. AntesDeGrabar receives m_registro itself and changes its Archivo in place.
    UEmpresas::Resultado grabar(bool nuevo = true) {
        m_ui.clearCalls();
        return UEmpresas::AntesDeGrabar(m_global, m_registro, nuevo);
    }
    int empresas() { return m_datos.BDAdmin.scalar(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS")).toInt(); }

    TempFolder m_folder;
    TDatosC m_datos;
    // Declared after m_datos, whose reference it takes; members are built in the order they are
    // declared.
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
    TRegistroEmpresa m_registro;
};

TEST_F(EmpresasTest, FileNamesAndTheirLogs) {
    // The folder and ".GDB" are added only where missing, outer blanks are removed and the letter
    // case is kept. For the log, only an upper-case ".GDB" is replaced: "alcaldia.GDB" gives
    // "alcaldia.LOG", whereas "EMP.gdb" and "EMP.FDB" keep their extension and get ".LOG" after
    // it.
    const struct {
        const char* escrito;
        const char* archivo;
        const char* log;
    } casos[] = {
        {"  alcaldia ", "C:\\DATOS ZARN\\alcaldia.GDB", "C:\\DATOS ZARN\\alcaldia.LOG"},
        {"D:\\CONTA\\EMP.FDB", "D:\\CONTA\\EMP.FDB", "D:\\CONTA\\EMP.FDB.LOG"},
        {"EMP.gdb", "C:\\DATOS ZARN\\EMP.gdb", "C:\\DATOS ZARN\\EMP.gdb.LOG"},
        {"\\Datos Zarn\\EMP", "\\Datos Zarn\\EMP.GDB", "\\Datos Zarn\\EMP.LOG"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        const QString archivo = UEmpresas::NormalizarArchivo(QString::fromLatin1(c.escrito));
        EXPECT_EQ(archivo, QString::fromLatin1(c.archivo));
        EXPECT_EQ(TRutas::RutaLog(archivo), QString::fromLatin1(c.log));
    }
}

TEST_F(EmpresasTest, IncompleteRecordsAreRefused) {
    // Each record has a single fault, so the message and the focus can only come from that field.
    // A name of one blank counts as empty, and a year must be a number, not just present.
    const struct {
        TRegistroEmpresa registro;
        QString mensaje;
        Campo campo;
    } casos[] = {
        {{"", "X", "", "", "2024", "X", ""}, QStringLiteral("Debe asignar el Código de la Empresa"), Campo::Codigo},
        {{"01", " ", "", "", "2024", "X", ""}, QStringLiteral("Debe asignar Nombre a la Empresa"), Campo::Nombre},
        {{"01", "X", "", "", "", "X", ""}, QStringLiteral("Debe asignar Año Fiscal a la Empresa"), Campo::AnoFiscal},
        {{"01", "X", "", "", "dos mil", "X", ""}, QStringLiteral("Año Fiscal No válido"), Campo::AnoFiscal},
        {{"01", "X", "", "", "2024", "", ""},
         QStringLiteral("Debe asignar Nombre de Archivo a la Empresa"),
         Campo::Archivo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        m_registro = c.registro;
        const UEmpresas::Resultado r = grabar();
        EXPECT_EQ(r.foco, c.campo);
        EXPECT_FALSE(r.registrada);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
    }
    // Counted once after the loop: none of the refused records may have left a row.
    EXPECT_EQ(empresas(), 0);
}

TEST_F(EmpresasTest, NewFileIsCreatedFromTheGuides) {
    const UEmpresas::Resultado r = grabar();
    EXPECT_TRUE(r.registrada);
    EXPECT_EQ(r.foco, Campo::Ninguno);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Empresa Creada con Exito.")});
    // The record keeps a Windows-style name, while the file itself is created under Rutas.Datos(),
    // whatever real folder that is.
    EXPECT_EQ(m_registro.Archivo, QStringLiteral("C:\\DATOS ZARN\\ALCALDIA.GDB"));
    const QString base = m_global.Rutas.Datos() + QStringLiteral("ALCALDIA.GDB");
    ASSERT_TRUE(QFileInfo::exists(base));
    EXPECT_TRUE(QFileInfo::exists(m_global.Rutas.Datos() + QStringLiteral("ALCALDIA.LOG")));
    db::Attachment empresa(base);
    empresa.open();
    // Rows in OPERACION show that the file is a copy of the guide with its data, not an empty
    // database.
    EXPECT_GT(empresa.scalar(QStringLiteral("SELECT COUNT(*) FROM OPERACION")).toInt(), 0) << "a company database";
    empresa.close();
    // The guides leave their writes to the system's cache; the company and its log wait for the disk.
    for (const QString& archivo : QStringList{base, m_global.Rutas.Datos() + QStringLiteral("ALCALDIA.LOG")}) {
        db::Attachment copia(archivo);
        copia.open();
        EXPECT_EQ(copia.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1)
            << archivo.toStdString();
    }

    // The row stores the normalised name of the record, not the real path on disk.
    EXPECT_EQ(m_datos.BDAdmin.scalar(QStringLiteral("SELECT ARCHIVO FROM EMPRESAS WHERE CODIGO = '01'")).toString(),
              QStringLiteral("C:\\DATOS ZARN\\ALCALDIA.GDB"));
    EXPECT_EQ(
        m_datos.BDAdmin.scalar(QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI WHERE OPERACION = '901'")).toString(),
        QStringLiteral("Inserta Empresa No. 01"));
}

TEST_F(EmpresasTest, ExistingFileIsOnlyRegistered) {
    const QString base = m_global.Rutas.Datos() + QStringLiteral("ALCALDIA.GDB");
    {
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These nine bytes are not a database, so the test also shows that an existing file is
        // registered without being opened as one.
        f.write("ya existe");
    }
    const UEmpresas::Resultado r = grabar();
    EXPECT_TRUE(r.registrada);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("La Base de Datos ya esta creada, por lo tanto solo se "
                                                              "registrará la Empresa")});
    EXPECT_EQ(QFileInfo(base).size(), 9) << "left as it was";
    // No log is created either: with the database already there, the guides are not copied at all.
    EXPECT_FALSE(QFileInfo::exists(m_global.Rutas.Datos() + QStringLiteral("ALCALDIA.LOG")));
    EXPECT_EQ(empresas(), 1);
}

TEST_F(EmpresasTest, MissingGuideOrFolderAbortsTheRegistration) {
    // The name has a folder of its own, so it is not completed with the default one, and that
    // folder does not exist.
    m_registro.Archivo = QStringLiteral("\\Datos Zarn\\NO HAY\\EMP.GDB");
    UEmpresas::Resultado r = grabar();
    EXPECT_EQ(r.foco, Campo::Archivo);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No Existe la Ruta especificada para la creación de la "
                                                              "empresa")});

    // Only this guide is removed, and the name goes back to the default folder, so the missing
    // guide is the one thing left to fail.
    ASSERT_TRUE(QFile::remove(m_folder.file(QStringLiteral("BIENORACT.GDB"))));
    m_registro.Archivo = QStringLiteral("EMP");
    r = grabar();
    EXPECT_EQ(r.foco, Campo::Archivo);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se encontró el archivo BIENORACT.GDB")});
    EXPECT_EQ(empresas(), 0);
}

TEST_F(EmpresasTest, ChangesToAnExistingRecordGoOn) {
    m_registro.Archivo = QStringLiteral("OTRA");
    const UEmpresas::Resultado r = grabar(false);
    // For an existing record the call only lets the caller go on. It normalises the name but
    // writes no row and creates no file, as the checks below show.
    EXPECT_TRUE(r.sigue());
    EXPECT_TRUE(m_ui.calls().empty());
    EXPECT_EQ(m_registro.Archivo, QStringLiteral("C:\\DATOS ZARN\\OTRA.GDB"));
    EXPECT_EQ(empresas(), 0);
    EXPECT_FALSE(QFileInfo::exists(m_global.Rutas.Datos() + QStringLiteral("OTRA.GDB")));
}

// The rules on the dataset: a deletion only after Yes, each audit row once its change is stored,
// and a change another user made first refused with its message.
TEST_F(EmpresasTest, DatasetChangesAndDeletionsAuditedOnceStored) {
    m_datos.BDAdmin.execute(QStringLiteral("INSERT INTO EMPRESAS (CODIGO, NOMBRE, ANOFIS, ARCHIVO) "
                                           "VALUES ('01', 'ALCALDIA', '2024', 'C:\\DATOS ZARN\\A.GDB')"));
    data::ClientDataSet& ds = m_datos.TEmpresas;
    ds.open();
    // LIST joins the documents of every matching row, so comparing with one exact text also proves
    // that there is a single row. With no rows it gives null, which reads as an empty text.
    const auto auditoria = [this](const char* operacion) {
        return m_datos.BDAdmin
            .scalar(QStringLiteral("SELECT LIST(DOCUMENTO) FROM LOGAUDI WHERE OPERACION = ?"),
                    {QString::fromLatin1(operacion)})
            .toString();
    };

    ds.edit();
    ds.setValue(u"NOMBRE", QStringLiteral("ALCALDIA MUNICIPAL"));
    // Changes the row behind the open dataset, between its edit and its post, so the stored name
    // is no longer the one the edit began with.
    m_datos.BDAdmin.execute(QStringLiteral("UPDATE EMPRESAS SET NOMBRE = 'OTRO' WHERE CODIGO = '01'"));
    m_ui.clearCalls();
    EXPECT_THROW(ds.post(), data::ApplyRefused);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Los datos han sido modificados por otro usuario")});
    EXPECT_EQ(auditoria("903"), QString()) << "nothing was stored";
    EXPECT_EQ(ds.value(u"NOMBRE").toString(), QStringLiteral("OTRO")) << "refreshed";

    // The refused post refreshed the row, so this edit starts from the stored values and can be
    // applied. Posting also normalises the file name: "b" is stored with the default folder and
    // extension.
    ds.edit();
    ds.setValue(u"ARCHIVO", QStringLiteral("b"));
    ds.post();
    EXPECT_EQ(m_datos.BDAdmin.scalar(QStringLiteral("SELECT ARCHIVO FROM EMPRESAS")).toString(),
              QStringLiteral("C:\\DATOS ZARN\\b.GDB"));
    // A single document: the refused post left no audit row, only this one did.
    EXPECT_EQ(auditoria("903"), QStringLiteral("Edita Empresa No. 01"));

    m_ui.clearCalls();
    // The answer is queued before remove, which asks its question while it runs.
    m_ui.answer(interaction::Result::No);
    EXPECT_THROW(ds.remove(), data::Abort);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().at(0).text, QStringLiteral("Eliminar Empresa"));
    // No is the default, so accepting the question without choosing does not delete the company.
    EXPECT_EQ(m_ui.messages().at(0).defaultButton, interaction::Button::No);
    EXPECT_EQ(empresas(), 1);
    m_ui.answer(interaction::Result::Yes);
    ds.remove();
    EXPECT_EQ(empresas(), 0);
    EXPECT_EQ(auditoria("904"), QStringLiteral("Borrar Empresa No. 01"));
}

// Needs no fixture, since the function works only on the text of the name.
TEST(EmpresasArchivoCortoTest, LongNamesKeepTheirDriveAndFile) {
    // The 25 characters of the first name are short enough to stay whole. The second has 55, so
    // its middle folders become "..", which leaves the drive and the file; a path with forward
    // slashes keeps its root in the same way. The last name has 48 characters but no folder to
    // drop, so it comes back unchanged.
    const struct {
        const char* archivo;
        const char* corto;
    } casos[] = {
        {"C:\\DATOS ZARN\\EMPRESA.GDB", "C:\\DATOS ZARN\\EMPRESA.GDB"},
        {"C:\\DATOS ZARN\\SEDES DEL HOSPITAL\\PRINCIPAL\\HOSPITAL.GDB", "C:\\..\\HOSPITAL.GDB"},
        {"/srv/bienor/datos/sedes del hospital/principal/HOSPITAL.GDB", "/../HOSPITAL.GDB"},
        {"UN NOMBRE DE ARCHIVO SIN CARPETA Y MUY LARGO.GDB", "UN NOMBRE DE ARCHIVO SIN CARPETA Y MUY LARGO.GDB"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo);
        EXPECT_EQ(UEmpresas::ArchivoCorto(QString::fromLatin1(c.archivo)), QString::fromLatin1(c.corto));
    }
}

} // namespace
