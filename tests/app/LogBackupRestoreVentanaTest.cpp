/*
 * Drives the backup and restore window as a user would, on a company and an administration
 * database built from templates. Each test first registers with AlMostrarModal what to do once the
 * window is up and then calls show, which returns only when that step has closed the window. The
 * outcome is then read from the recorded messages, the log text, the returned values and the files
 * on disk. One test replaces the message service with a user who records what the window shows at
 * the moment a message appears.
 */
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_LogBackupRestore.h"
#include "app/U_LogBackupRestoreVentana.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "schema/Structure.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

// An installation whose settings file has its block line, and an open company database with one
// saying.
class LogBackupRestoreVentanaTest : public VentanaPrueba {
protected:
    // Locations are set before createFromTemplate, which needs to know where to build each
    // database. The window is registered last, once m_global holds the paths and the pending flag.
    void SetUp() override {
        m_global.Rutas = TRutas(m_folder.path());
        m_inf = m_folder.file(QStringLiteral("ADMINBD.inf"));
        QFile f(m_inf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RUTABD=x\nBLOQENTRADA=N\n");
        f.close();
        m_base = m_folder.file(QStringLiteral("EMPRESA.GDB"));
        m_datos.BDActual.setLocation(m_base);
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO PIENSA (CODPEN, AUTOR) VALUES ('1', ?)"),
                                 {QStringLiteral("Séneca")});
        // The closing step looks for the company chosen last in the administration database.
        m_datos.BDAdmin.setLocation(m_folder.file(QStringLiteral("QUIBEL.gdb")));
        testsupport::createFromTemplate(m_datos.BDAdmin, schema::Database::Admin);
        m_global.OrigenCopia = m_base;
        m_global.DestinoCopia = m_folder.file(QStringLiteral("Copia Aut. EMPRESA-20240101-0900.GBK"));
        m_global.CopiaAutomatica = true;
        RegistrarLogBackupRestore(m_ventanas, m_global);
    }
    QString bloqueo() {
        QFile f(m_inf);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Waits for the process to end, checks the log and closes with "Cerrar".
    static void alTerminar(QWidget& ventana, QStringList& log, QString& titulo) {
        // The cast is unchecked, so this helper may be used only when the modal window shown is a
        // TLogBackupRestore.
        auto& v = static_cast<TLogBackupRestore&>(ventana);
        EXPECT_TRUE(v.Memo->isHidden()) << "the log shows only once the process ends";
        // qWaitFor keeps the event loop running while it waits, so the window can go on handling
        // its process. A plain sleep would block it. The wait gives up after 60 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&v] { return v.Terminado(); }, 60000));
        EXPECT_TRUE(v.Memo->isVisible());
        // Text and title are copied out here because the window is gone once show returns to the
        // test.
        log = v.Memo->toPlainText().split(u'\n');
        titulo = v.windowTitle();
        // Space presses the focused button as a user would. This is also what ends the modal loop;
        // without it show would not return.
        QTest::keyClick(v.btnCerrar, Qt::Key_Space);
    }

    QString m_inf, m_base;
};

TEST_F(LogBackupRestoreVentanaTest, AutomaticBackupStreamsItsLogAndARestoreBringsItBackInANewFile) {
    QStringList log;
    QString titulo;
    // The step has to be registered before show, which blocks: code placed after it would run only
    // when the window had closed.
    AlMostrarModal([&](QWidget& v) { alTerminar(v, log, titulo); });
    // With no parameters the window does the automatic backup, taking source and target from
    // m_global.
    m_ventanas.show(QStringLiteral("TLogBackupRestore"), {});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Backup Terminado")});
    EXPECT_GT(log.size(), 3);
    // The title counts the lines of the log, so a log of 12 lines gives "Registros procesados 12".
    EXPECT_EQ(titulo, QStringLiteral("Registros procesados ") + QString::number(log.size()));
    EXPECT_TRUE(QFileInfo::exists(m_global.DestinoCopia));
    EXPECT_FALSE(m_global.CopiaAutomatica);
    EXPECT_EQ(bloqueo(), QStringLiteral("RUTABD=x\nBLOQENTRADA=N\n"));
    // The date is stored under GFECULCOP by the window's closing step, so it can be read only
    // after show has returned.
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GFECULCOP")), TLib::TextoFecha(QDate::currentDate()))
        << "the closing step records the backup";

    m_ui.clearCalls();
    // The step is registered again for the second window, and log and titulo are overwritten with
    // what that one shows.
    AlMostrarModal([&](QWidget& v) { alTerminar(v, log, titulo); });
    // The parameters select a restore and name its backup and base; the path of the new database
    // comes back among the result's values as "restaurada".
    const interaction::ModalResult r =
        m_ventanas.show(QStringLiteral("TLogBackupRestore"), {{QStringLiteral("restaurar"), true},
                                                              {QStringLiteral("copia"), m_global.DestinoCopia},
                                                              {QStringLiteral("base"), m_base}});
    const QString restaurada = r.values.value(QStringLiteral("restaurada")).toString();
    ASSERT_FALSE(restaurada.isEmpty());
    EXPECT_TRUE(restaurada.startsWith(m_folder.file(QStringLiteral("EMPRESAREC-")))) << restaurada.toStdString();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Restore Terminado. La base de datos se recuperó en ") + restaurada});
    EXPECT_GT(log.size(), 3);
    EXPECT_TRUE(titulo.startsWith(QStringLiteral("Registros procesados ")));
    db::Attachment copia(restaurada, m_datos.Credenciales());
    copia.open();
    EXPECT_EQ(copia.scalar(QStringLiteral("SELECT AUTOR FROM PIENSA")).toString(), QStringLiteral("Séneca"));
}

TEST_F(LogBackupRestoreVentanaTest, FailedBackupShowsItsErrorInTheLogAndSavingWritesIt) {
    m_global.OrigenCopia = m_folder.file(QStringLiteral("NOEXISTE.GDB"));
    const QString guardado = m_folder.file(QStringLiteral("log.txt"));
    // The file answer is queued in advance because the question comes up while the modal window is
    // still open, when the test body cannot act.
    m_ui.answerFile(guardado);
    AlMostrarModal([](QWidget& ventana) {
        auto& v = static_cast<TLogBackupRestore&>(ventana);
        EXPECT_TRUE(QTest::qWaitFor([&v] { return v.Terminado(); }, 60000));
        // The log is saved before closing, since the button belongs to the window that the next
        // line closes.
        QTest::keyClick(v.btnGrabar, Qt::Key_Space);
        QTest::keyClick(v.btnCerrar, Qt::Key_Space);
    });
    m_ventanas.show(QStringLiteral("TLogBackupRestore"), {});
    const QStringList mensajes = m_ui.messageTexts();
    // Three messages are expected in order: the error itself, the notice about the automatic
    // backup, and the success of saving the log. The size is asserted first because the lines
    // below index into the list.
    ASSERT_EQ(mensajes.size(), 3);
    EXPECT_TRUE(mensajes.at(1).startsWith(QStringLiteral("No se pudo Sacar Copia de seguridad Automática.")));
    EXPECT_EQ(mensajes.at(2), QStringLiteral("Archivo generado con Exito"));
    QFile f(guardado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    // The log consists of the one error line, so the saved file is the first message plus a line
    // break.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), mensajes.at(0) + u'\n') << "the error text is the log";
    EXPECT_TRUE(m_global.CopiaAutomatica);
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GFECULCOP")), QString()) << "a failed backup is not recorded";
}

// The scripted user who, each time a message box comes up, looks at the backup window behind it.
class UsuarioQueMira : public interaction::ScriptedService {
public:
    // A copy of what the window showed at one moment. Values are kept instead of widget pointers,
    // so they can be read after the window is gone.
    struct Vista {
        QString panel;
        bool logVisible = false;
        QString log;
    };
    std::vector<Vista> vistas;

protected:
    // The snapshot is taken before the base class answers, while the message is still waiting. The
    // base call then records and answers it as usual, so messageTexts goes on working.
    interaction::Result showMessage(const interaction::MessageRequest& pedido) override {
        // The cast gives null when no modal window is active or it is of another type; such a
        // message is passed on without a snapshot.
        if (auto* v = qobject_cast<TLogBackupRestore*>(QApplication::activeModalWidget())) {
            vistas.push_back({v->Panel->text(), v->Memo->isVisible(), v->Memo->toPlainText()});
        }
        return ScriptedService::showMessage(pedido);
    }
};

// The log fills while the process runs and the panel tells how it ended before its message waits
// for the user, for a success and for a failure.
TEST_F(LogBackupRestoreVentanaTest, TheLogFillsAsLinesComeAndThePanelTellsTheEnd) {
    // This service takes over from the fixture's own while alcance lives, so the messages have to
    // be read from usuario and not from m_ui.
    UsuarioQueMira usuario;
    interaction::ScopedService alcance(usuario);
    const QString copia = m_folder.file(QStringLiteral("EMPRESA.GBK"));
    const QString noExiste = m_folder.file(QStringLiteral("NOEXISTE.GBK"));
    // The first pass makes a backup that succeeds, the second restores from a file that does not
    // exist. One set of parameters serves both, with existe turning "backup" and "restaurar" on
    // and off in opposition.
    for (const QString& archivo : {copia, noExiste}) {
        SCOPED_TRACE(archivo.toStdString());
        const bool existe = archivo == copia;
        // Snapshots and recorded calls both have to be emptied, or the second pass would find
        // those of the first.
        usuario.vistas.clear();
        usuario.clearCalls();
        AlMostrarModal([](QWidget& ventana) {
            auto& v = static_cast<TLogBackupRestore&>(ventana);
            EXPECT_TRUE(QTest::qWaitFor([&v] { return v.Terminado(); }, 60000));
            QTest::keyClick(v.btnCerrar, Qt::Key_Space);
        });
        m_ventanas.show(QStringLiteral("TLogBackupRestore"),
                        {{QStringLiteral("backup"), existe},
                         {QStringLiteral("restaurar"), !existe},
                         {QStringLiteral("copia"), archivo},
                         {QStringLiteral("base"), existe ? m_base : m_folder.file(QStringLiteral("OTRA.GDB"))},
                         {QStringLiteral("detalladoBackup"), true}});
        const QStringList mensajes = usuario.messageTexts();
        // One snapshot means one message came up while the window was active, so front() below
        // refers to that message in both lists.
        ASSERT_EQ(usuario.vistas.size(), 1u) << mensajes.join(u'|').toStdString();
        const UsuarioQueMira::Vista& vista = usuario.vistas.front();
        EXPECT_EQ(vista.panel, mensajes.front()) << "not \"Procesando ...\" once it ended";
        EXPECT_TRUE(vista.logVisible);
        if (existe) {
            // More than three line breaks means at least five lines were already in the log when
            // the message appeared.
            EXPECT_GT(vista.log.count(u'\n'), 3) << "the lines are in the log before the message";
        } else {
            EXPECT_EQ(vista.log, mensajes.front()) << "the error is in the log before the message";
        }
    }
}

} // namespace
