/*
 * Exercises the console's optimisation run against real database files in a test folder:
 * validation, rebuild into a temporary file, swap with the company file, structure update and log
 * purge. Most tests queue the option dialog's answers through opciones, call optimizar, then
 * compare the messages, audit rows, folders and tables left behind. The fixture's callback builds
 * the temporary database, and its marker table tells the new file from the old one. Where a
 * dialog's own behaviour matters, AlMostrarModal is given the steps before the call that opens the
 * dialog, because that call returns only once the dialog is closed.
 */
#include "console/U_BaseDatos.h"
#include "console/U_BorraLog.h"
#include "console/U_Errores.h"
#include "console/U_Optimizacion.h"
#include "console/U_Optimizar.h"
#include "platform/db/Services.h"
#include "tests/console/ServicioVentanas.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/PosteoInterrumpido.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace testsupport;

namespace {

const QString kExito = QStringLiteral("Optimización Finalizada con Exito.");
// Starts with a line break because it follows the reason for the refusal: the connection test
// expects the count of open connections and then this text, in one message.
const QString kNoValida = QStringLiteral("\nNo se pudo validar la Base de Datos. Verifique que no haya algun usuario "
                                         "Conectado a la Base de Datos");

// A company in an installation made from its templates, the console's work folder the test's
// folder. The rebuilt database is made from the kept template and carries the table RECONSTRUIDA,
// so that the company file in place after a run tells which one it is.
class OptimizacionTest : public EmpresaPrueba {
protected:
    // The base SetUp goes first, since the folder, the globals and the company connection used
    // below come from it. The paths are then pointed at the test folder, so Datos() and Copias()
    // resolve for this test's installation.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        testsupport::writeInstallationTemplates(m_folder.path());
        m_global.Rutas = TRutas(m_folder.path());
        m_global.VersionTablas = schema::structureVersion();
        m_global.GrabaVariable(QStringLiteral("GRUTAUSUADMIN"), m_folder.path());
        m_base = m_folder.file(QStringLiteral("EMPRESA.GDB"));
        // A known row whose survival can be followed: cargos shows it as C30/Jefe both before and
        // after a rebuild.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO CARGO (CARGOID, CODCARGO, NOMCARGO) VALUES (30, 'C30', "
                                                "'Jefe')"));
        // Starts from an empty set and registers only the error and log dialogs. TOptimizar stays
        // out, so the answers queued by opciones stand in for it; the last test registers the real
        // one itself.
        m_servicio.ventanas = {};
        RegistrarErrores(m_servicio.ventanas, m_global);
        RegistrarBorraLog(m_servicio.ventanas, m_global);
    }
    // Queues an accepted option dialog for the next run. The keys must match the value names that
    // the run reads from TOptimizar, and validarNit is off unless a test asks for it.
    void opciones(bool validar, bool optimizar, bool actualizar, bool validarNit = false) {
        m_servicio.answerModal(QStringLiteral("TOptimizar"), {.accepted = true,
                                                              .values = {{QStringLiteral("validar"), validar},
                                                                         {QStringLiteral("optimizar"), optimizar},
                                                                         {QStringLiteral("actualizar"), actualizar},
                                                                         {QStringLiteral("validarNit"), validarNit}}});
    }
    // Runs the optimisation with a callback that fills the temporary database. The order inside
    // matters: template first, then the marker table, then the test's own changes, which may
    // delete template rows or tighten the structure.
    bool optimizar() {
        return UOptimizacion::Optimizar(m_global, [this](db::Attachment& temporal) {
            createFromTemplate(temporal, schema::Database::Company);
            temporal.execute(QStringLiteral("CREATE TABLE RECONSTRUIDA (A INTEGER)"));
            // as_const keeps the range loop from detaching the shared Qt list.
            for (const QString& sql : std::as_const(m_cambiosTemporal))
                temporal.execute(sql);
        });
    }
    // Looks for the marker in the system catalogue, where unquoted names are stored in upper case.
    // No matching row gives a null scalar, hence the negation.
    bool reconstruida(db::Attachment& base) {
        return !base.scalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'RECONSTRUIDA'"))
                    .isNull();
    }
    QString temporal() const { return m_global.Rutas.Datos() + QStringLiteral("ACTTEMPO.GDB"); }
    // Returns bare file names, so a caller that opens a copy has to put the Copias folder in
    // front, as the full run test does.
    QStringList copiasSeguridad() {
        return QDir(m_global.Rutas.Copias(QString()))
            .entryList({QStringLiteral("CopiaOPT-EMPRESA-*.GDB")}, QDir::Files);
    }
    // A log that cannot be opened reads as empty text, so an empty result does not tell a missing
    // file from an empty one.
    QString errores() {
        QFile f(m_folder.file(QStringLiteral("errores.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Ordering by key makes two lists comparable with ==, whatever order the rows took when they
    // were copied.
    QStringList cargos(db::Attachment& base) {
        return PrimeraColumna(base, QStringLiteral("SELECT CODCARGO || '/' || NOMCARGO FROM CARGO ORDER BY CARGOID"));
    }
    // Filters the service's recorded calls down to program launches, one string of joined
    // arguments for each, so tests can check what would have been opened.
    QStringList programas() {
        QStringList abiertos;
        for (const interaction::Call& c : m_servicio.calls())
            if (c.kind == interaction::Call::Kind::Program)
                abiertos << c.programArguments.join(u' ');
        return abiertos;
    }
    // Two zones of the same name, which the new structure refuses.
    void zonasRepetidas() {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO ZONAS (ZONAID, CODIGO, NOMBRE) VALUES (51, 'A', 'igual')"));
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO ZONAS (ZONAID, CODIGO, NOMBRE) VALUES (52, 'B', 'igual')"));
        // Emptying the table before adding the unique index leaves the clash to the copied rows
        // alone: 51 'igual' goes in, then 52 'igual' is refused. That is why the log is expected
        // to name ZONAID=52.
        m_cambiosTemporal = {QStringLiteral("DELETE FROM ZONAS"),
                             QStringLiteral("CREATE UNIQUE INDEX UNQ_ZONAS_NOMBRE ON ZONAS (NOMBRE)")};
    }

    QString m_base;
    // Empty unless a test sets it before calling optimizar, and then the rebuilt structure is the
    // plain template plus the marker.
    QStringList m_cambiosTemporal;
    ServicioVentanas m_servicio;
    // Must stay declared after m_servicio: members are built in declaration order and destroyed in
    // reverse, so the scope ends while the service it refers to still exists.
    interaction::ScopedService m_alcanceVentanas{m_servicio};
};

TEST_F(OptimizacionTest, DuplicatedTaxNumbersAreListedAndNothingElseHappens) {
    // Both rows share NIT 800 and differ only in NITTRI, so the duplicate is found by NIT. The
    // expected log lists 800 once, not once per row.
    for (const char* nittri : {"A1", "A2"})
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('800', ?, 'X')"),
                                 {QString::fromLatin1(nittri)});
    interaction::ExternalPrograms editor;
    editor.setProgram(interaction::ProgramRole::TextEditor, QStringLiteral("editor"));
    m_servicio.setPrograms(editor);
    opciones(true, true, true, true);
    EXPECT_FALSE(optimizar());
    EXPECT_EQ(m_servicio.messageTexts(),
              QStringList{QStringLiteral("Existen Inconsistencias en la Base de Datos que causarían Errores al "
                                         "Optimizarla.\n\nCorrijalos y vuelva a Intentar la optimización")});
    EXPECT_EQ(errores(),
              QStringLiteral("LAS SIGUIENTES INCONSISTENCIAS PUEDEN CREAR ERRORES AL OPTIMIZAR:\n\nCODIGO DE "
                             "TERCEROS DUPLICADOS\n800\n"));
    // Fatal on purpose, because front() on an empty list would be undefined.
    ASSERT_EQ(programas().size(), 1);
    EXPECT_TRUE(programas().front().endsWith(m_folder.file(QStringLiteral("errores.log"))));
    // No temporary file means the run stopped before the rebuild, although all the steps were
    // requested.
    EXPECT_FALSE(QFileInfo::exists(m_global.Rutas.Datos() + QStringLiteral("ACTTEMPO.GDB")));
    EXPECT_FALSE(reconstruida(m_datos.BDActual));
    // The progress window has to be hidden on this early exit too, not just after a complete run.
    EXPECT_EQ(m_servicio.progress().back(), QStringLiteral("progress hidden"));
}

TEST_F(OptimizacionTest, AFullRunPutsTheRebuiltFileInPlaceKeepsTheOldOneAndUpdates) {
    // Taken before the run, because afterwards the same connection reads the rebuilt file.
    const QStringList antes = cargos(m_datos.BDActual);
    const QStringList usuarios = PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT NOMBRE FROM USUARIOS"));
    opciones(true, true, true);
    EXPECT_TRUE(optimizar());
    EXPECT_EQ(m_servicio.messageTexts(), QStringList{kExito}) << "the update asked nothing";
    ASSERT_TRUE(m_datos.BDActual.isOpen());
    EXPECT_TRUE(reconstruida(m_datos.BDActual));
    EXPECT_FALSE(QFileInfo::exists(temporal())) << "the rebuilt database is in place, not left beside it";
    // Looks for leftovers of the swap; hidden files are included so that a .parcial file cannot go
    // unnoticed.
    EXPECT_TRUE(QDir(m_global.Rutas.Datos())
                    .entryList(QDir::Files | QDir::Hidden)
                    .filter(QStringLiteral(".parcial"))
                    .isEmpty());
    EXPECT_EQ(cargos(m_datos.BDActual), antes);
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT NOMBRE FROM USUARIOS")), usuarios);
    ASSERT_EQ(copiasSeguridad().size(), 1);
    // The copy is opened as a database in its own right: it must lack the marker and hold the
    // earlier rows, which shows it is the replaced file and not a copy of the new one.
    db::Attachment vieja(m_global.Rutas.Copias(QString()) + copiasSeguridad().front(), m_datos.Credenciales());
    vieja.open();
    EXPECT_FALSE(reconstruida(vieja));
    EXPECT_EQ(cargos(vieja), antes);
    const QStringList log = auditoria();
    EXPECT_EQ(log.filter(QStringLiteral("Optimiza Base de Datos")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("Actualiza Base de Datos")).size(), 1);
    // Relies on the counts above: indexOf gives -1 for an absent entry, and -1 would pass as the
    // earlier position.
    EXPECT_LT(log.indexOf(QStringLiteral("Optimiza Base de Datos")),
              log.indexOf(QStringLiteral("Actualiza Base de Datos")));
}

// The update is requested as well, yet refusing the repair ends the run with false, before any
// backup copy is made and with the company file still in place.
TEST_F(OptimizacionTest, CopyErrorsOfferTheChoiceAndNoReparaLeavesTheCompany) {
    zonasRepetidas();
    opciones(false, true, true);
    AlMostrarModal([](QWidget& ventana) {
        auto& d = static_cast<TErrores&>(ventana);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Advertencia!!!"));
        // Viewing the list is the preselected choice, so pressing accept without touching anything
        // repairs nothing.
        EXPECT_TRUE(d.rbVer->isChecked());
        d.rbNoReparar->setChecked(true);
        QTest::mouseClick(d.btnAceptar, Qt::LeftButton);
    });
    EXPECT_FALSE(optimizar());
    EXPECT_TRUE(m_datos.BDActual.isOpen());
    EXPECT_FALSE(reconstruida(m_datos.BDActual));
    EXPECT_TRUE(copiasSeguridad().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temporal())) << "the refused rebuild is removed";
    EXPECT_TRUE(errores().contains(QStringLiteral("SQL  : INSERT INTO ZONAS ZONAID=52"))) << errores().toStdString();
    EXPECT_TRUE(auditoria().filter(QStringLiteral("Optimiza Base de Datos")).isEmpty());
}

TEST_F(OptimizacionTest, IgnoringTheErrorsWritesItsAuditRowAndSwaps) {
    zonasRepetidas();
    opciones(false, true, false);
    // Three presses of the same button: the first opens the list, the second is turned down at the
    // confirmation, the third is confirmed. Only the third closes the dialog.
    AlMostrarModal([this](QWidget& ventana) {
        auto& d = static_cast<TErrores&>(ventana);
        QTest::mouseClick(d.btnAceptar, Qt::LeftButton); // the list, and the dialog stays
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(programas().size(), 1);
        d.rbIgnorar->setChecked(true);
        // The answer has to be queued before the click, since the confirmation is asked and
        // answered inside it.
        m_servicio.answer(interaction::Result::No);
        QTest::mouseClick(d.btnAceptar, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        m_servicio.answer(interaction::Result::Yes);
        QTest::mouseClick(d.btnAceptar, Qt::LeftButton);
    });
    EXPECT_TRUE(optimizar()) << m_servicio.messageTexts().join(u'\n').toStdString();
    const std::vector<interaction::MessageRequest> mensajes = m_servicio.messages();
    // Two confirmations, one answered No and one Yes, plus the success text. The check is fatal
    // because the entries are indexed below.
    ASSERT_EQ(mensajes.size(), 3u);
    EXPECT_TRUE(mensajes[0].text.startsWith(QStringLiteral("ADVERTENCIA!!!\n\nSi selecciona Reparar")));
    EXPECT_EQ(mensajes[0].defaultButton, interaction::Button::No);
    EXPECT_EQ(mensajes[2].text, kExito);
    EXPECT_TRUE(reconstruida(m_datos.BDActual));
    EXPECT_EQ(auditoria().filter(QStringLiteral("Ignora Errores y Repara Base de Datos")).size(), 1);
    EXPECT_EQ(copiasSeguridad().size(), 1);
}

// The second attachment stays open across both runs. The first run asks only for validation and
// the second only for the rebuild, so each refusal is seen on its own.
TEST_F(OptimizacionTest, WithAnotherConnectionTheRunStopsBeforeValidationAndBeforeTheSwap) {
    db::Attachment otra(m_base, m_datos.Credenciales());
    otra.open();
    opciones(true, false, false);
    EXPECT_FALSE(optimizar());
    EXPECT_EQ(
        m_servicio.messageTexts(),
        QStringList{QStringLiteral("La Base de Datos tiene 1 conexiones abiertas de otros usuarios") + kNoValida});
    EXPECT_TRUE(m_datos.BDActual.isOpen());

    // Drops the first run's messages, so that the next comparison covers the second run alone.
    m_servicio.clearCalls();
    opciones(false, true, false);
    EXPECT_FALSE(optimizar());
    EXPECT_EQ(m_servicio.messageTexts(),
              (QStringList{QStringLiteral("No se puede Copiar ACTTEMPO a la BD Origen\nVerifique que No haya ningún "
                                          "usuario conectado a la Base de datos y pulse Ok para Continuar"),
                           QStringLiteral("No se pudo Copiar ACTTEMPO como BD Origen. Debe copiar Manualmente "
                                          "ACTTEMPO.GDB como: ") +
                               m_base}));
    EXPECT_TRUE(m_datos.BDActual.isOpen());
    EXPECT_FALSE(reconstruida(m_datos.BDActual));
    EXPECT_FALSE(reconstruida(otra));
    EXPECT_TRUE(copiasSeguridad().isEmpty());
    // Unlike a rebuild refused over copy errors, this one is kept.
    EXPECT_TRUE(QFileInfo::exists(temporal())) << "the message asks the user to copy it by hand";
}

TEST_F(OptimizacionTest, WithoutOptimizarOnlyTheValidationAndTheUpdateRun) {
    opciones(true, false, true);
    EXPECT_TRUE(optimizar());
    EXPECT_EQ(m_servicio.messageTexts(), QStringList{kExito});
    EXPECT_FALSE(reconstruida(m_datos.BDActual));
    EXPECT_TRUE(copiasSeguridad().isEmpty());
    EXPECT_TRUE(m_servicio.progress().join(u'\n').contains(QStringLiteral("\"Proceso de Validación\"")));
    EXPECT_EQ(auditoria().filter(QStringLiteral("Actualiza Base de Datos")).size(), 1);
    EXPECT_TRUE(auditoria().filter(QStringLiteral("Optimiza Base de Datos")).isEmpty());
}

// Moves the company connection to a server location and creates SERVIDOR.GDB there from the
// template. The connection is closed before its location changes, and must be open again after the
// run.
TEST_F(OptimizacionTest, ValidationThroughTheServer) {
    const QString base = m_folder.file(QStringLiteral("SERVIDOR.GDB"));
    m_datos.AsignarCredenciales(serverCredentials());
    m_datos.BDActual.close();
    m_datos.BDActual.setLocation(locationFor(Engine::Server, base));
    createFromTemplate(m_datos.BDActual, schema::Database::Company);
    opciones(true, false, false);
    EXPECT_TRUE(optimizar()) << m_servicio.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(m_servicio.messageTexts(), QStringList{kExito});
    EXPECT_TRUE(m_datos.BDActual.isOpen());
}

TEST_F(OptimizacionTest, ALimboOverTheCompanyAndAccountingDatabasesIsResolvedOnBothSides) {
    const QString conta = m_folder.file(QStringLiteral("CONTA2024.GDB"));
    {
        // The inner block closes this attachment before the interrupted posting uses the
        // accounting file.
        db::Attachment c(conta, m_datos.Credenciales());
        c.setLocation(conta);
        createFromTemplate(c, schema::Database::Accounting);
    }
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO) VALUES (1, "
                                            "'2024-03-12', 'TR', '0001')"));
    m_datos.BDActual.close();
    // A fatal assertion inside a helper only leaves the helper; this wrapper stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(PosteoInterrumpido(m_base, conta));
    m_datos.BDActual.open();
    ASSERT_EQ(db::Services::listLimbo(m_datos.BDActual).size(), 1u);

    opciones(true, false, false);
    EXPECT_TRUE(optimizar()) << m_servicio.messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(db::Services::listLimbo(m_datos.BDActual).empty());
    // Resolved here means committed: the posting date is set in the company database and, below,
    // the movement exists once in accounting. A rollback would also empty the limbo lists, so both
    // values are checked.
    EXPECT_FALSE(m_datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = 1")).isNull());
    db::Attachment c(conta, m_datos.Credenciales());
    c.open();
    EXPECT_TRUE(db::Services::listLimbo(c).empty());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVI WHERE NUMERO = '0001'")).toInt(), 1);
}

// Audit rows of February and March; the purge acts on the log database.
TEST_F(OptimizacionTest, ThePurgesThreeOptionsActOnTheLogDatabase) {
    using UOptimizacion::TDepuracion;
    const struct {
        TDepuracion opcion;
        qint64 quedan;
    } casos[] = {{TDepuracion::Conservar, 4}, {TDepuracion::UltimoMes, 2}, {TDepuracion::Vaciar, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.opcion));
        // Each case starts from its own four rows, since the previous one may have removed some.
        m_datos.BDLog.execute(QStringLiteral("DELETE FROM LOGAUDI"));
        // The middle dates sit on either side of the month's end: 29 February 23:00 must go and 1
        // March 00:00 must stay, so UltimoMes keeps two of the four.
        for (const QDateTime& f :
             {QDateTime(QDate(2024, 2, 3), QTime(9, 0)), QDateTime(QDate(2024, 2, 29), QTime(23, 0)),
              QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 20), QTime(8, 0))})
            m_datos.BDLog.execute(
                QStringLiteral("INSERT INTO LOGAUDI (USUARIO, DOCUMENTO, FECHACREAC) VALUES ('A', 'B', ?)"), {f});
        EXPECT_TRUE(UOptimizacion::DepurarLog(m_datos.BDLog, c.opcion));
        EXPECT_EQ(UOptimizacion::RegistrosLog(m_datos.BDLog), c.quedan);
        if (c.opcion == TDepuracion::UltimoMes) {
            EXPECT_EQ(
                PrimeraColumna(m_datos.BDLog, QStringLiteral("SELECT EXTRACT(MONTH FROM FECHACREAC) FROM LOGAUDI")),
                (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
        }
    }

    // Through the run: the dialog counts the rows and purges what is chosen.
    m_global.GrabaVariable(QStringLiteral("GBORLOGACT"), QStringLiteral("S"));
    // The last case emptied the log, so this single row is what the dialog counts in its text.
    // With no other step chosen, the purge is still offered.
    m_datos.BDLog.execute(QStringLiteral("INSERT INTO LOGAUDI (USUARIO, DOCUMENTO) VALUES ('A', 'B')"));
    opciones(false, false, false);
    AlMostrarModal([](QWidget& ventana) {
        auto& d = static_cast<TBorraLog&>(ventana);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Actualizar Base de Datos"));
        EXPECT_EQ(d.lblTexto->text(), QStringLiteral("Actualmente tiene 1 Registros en el Log de Auditoria que se "
                                                     "podrían depurar de acuerdo a su necesidad.  Que desa Hacer?"));
        EXPECT_TRUE(d.rbMantener->isChecked());
        d.rbBorrar->setChecked(true);
        QTest::mouseClick(d.btnAceptar, Qt::LeftButton);
    });
    EXPECT_TRUE(optimizar());
    EXPECT_EQ(UOptimizacion::RegistrosLog(m_datos.BDLog), 0);
}

TEST_F(OptimizacionTest, TheDialogFoldsTicksAndKeepsTheTaxNumberOption) {
    // One instance is shown twice, to separate what is reset at each showing from what is
    // remembered.
    TOptimizar d(m_global);
    AlMostrarModal([this](QWidget& ventana) {
        auto& o = static_cast<TOptimizar&>(ventana);
        EXPECT_EQ(o.height(), TOptimizar::AlturaPlegada);
        EXPECT_FALSE(o.chkValidar->isVisible());
        QTest::mouseClick(o.btnPersonalizar, Qt::LeftButton);
        EXPECT_EQ(o.height(), TOptimizar::AlturaDesplegada);
        EXPECT_EQ(o.btnPersonalizar->text(), QStringLiteral("Personalizar <<"));
        EXPECT_TRUE(o.chkValidar->isChecked() && o.chkOptimizar->isChecked() && o.chkActualizar->isChecked());
        o.chkOptimizar->setChecked(false);
        QTest::mouseClick(o.chkValidarNit, Qt::LeftButton);
        // Stored at the click, before the dialog is accepted.
        EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GVALIDANIT")), QStringLiteral("S"));
        QTest::mouseClick(o.btnSi, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    AlMostrarModal([](QWidget& ventana) {
        auto& o = static_cast<TOptimizar&>(ventana);
        EXPECT_EQ(o.height(), TOptimizar::AlturaPlegada);
        EXPECT_TRUE(o.chkOptimizar->isChecked()) << "ticked again at each showing";
        EXPECT_TRUE(o.chkValidarNit->isChecked()) << "kept";
        QTest::mouseClick(o.btnNo, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    // Set from code, with no click and the dialog closed, so saving follows the box's change of
    // state.
    d.chkValidarNit->setChecked(false);
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GVALIDANIT")), QStringLiteral("N"));
}

TEST_F(OptimizacionTest, TheBaseDatosWindowRunsItFromItsButton) {
    // The real option dialog is needed here, as no answer is queued for it.
    RegistrarOptimizar(m_servicio.ventanas, m_global);
    TBaseDatos ventana(m_global);
    MostrarActiva(ventana);
    EXPECT_EQ(ventana.btnReparar->text(), QStringLiteral("Optimizar Base de Datos"));
    AlMostrarModal([](QWidget& dialogo) {
        auto& o = static_cast<TOptimizar&>(dialogo);
        EXPECT_EQ(o.windowTitle(), QStringLiteral("Optimizar Base de Datos"));
        QTest::mouseClick(o.btnNo, Qt::LeftButton);
    });
    // Space presses the button through the keyboard; after No is chosen, the window must remain,
    // with focus back on that button and no message shown.
    QTest::keyClick(ventana.btnReparar, Qt::Key_Space);
    EXPECT_TRUE(m_servicio.messageTexts().isEmpty());
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.focusWidget(), ventana.btnReparar);
}

} // namespace
