/*
 * Drives the company selection window and the company list with real key presses, over databases
 * created from templates in a temporary folder. Each modal test first hands AlMostrarModal the
 * steps to carry out, then calls show, and checks the result once the window has ended. The
 * company dataset is shared by both windows: the record left current in it is the company that
 * gets proposed or opened. Messages go to a scripted service, so the tests can compare their exact
 * texts and also prove silence.
 */
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_ListEmpresas.h"
#include "app/U_SelEmpresaSig.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "schema/Structure.h"
#include "tests/support/GrillaVisible.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace testsupport;

namespace {

// An installation with its guide databases and an administration database listing two
// companies: "ALC" with its database and log in the data folder, and "HOSP" whose file is not
// there.
class SelEmpresaSigTest : public VentanaPrueba {
protected:
    // The order matters: the templates and Rutas come first because the data folder is worked out
    // from them, and each database gets its location before it is created. At the end the
    // administration database is left open and the company one closed.
    void SetUp() override {
        testsupport::writeInstallationTemplates(m_folder.path());
        m_global.Rutas = TRutas(m_folder.path());
        QDir().mkpath(m_global.Rutas.Datos());
        m_datos.BDAdmin.setLocation(m_folder.file(QStringLiteral("QUIBEL.gdb")));
        testsupport::createFromTemplate(m_datos.BDAdmin, schema::Database::Admin);
        const QString base = m_global.Rutas.Datos() + QStringLiteral("EMPRESA.GDB");
        m_datos.BDActual.setLocation(base);
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
        // The checks of the opening find nothing due today.
        const QString hoy = TLib::TextoFecha(QDate::currentDate());
        m_global.GrabaVariable(QStringLiteral("GFECULCOP"), hoy);
        m_global.GrabaVariable(QStringLiteral("GFECBASEOK"), hoy);
        // Closed so that a test finding BDActual open later knows the selection window opened it.
        m_datos.BDActual.close();
        // The log sits beside the database under the same name, EMPRESA.GDB and EMPRESA.LOG. This
        // attachment is local and serves only to create the file; the program later opens the log
        // through its own BDLog.
        db::Attachment log(m_global.Rutas.Datos() + QStringLiteral("EMPRESA.LOG"), m_datos.Credenciales());
        testsupport::createFromTemplate(log, schema::Database::Log);
    }

    // Files are written the Windows way, as the list stores them: "C:\DATOS ZARN\EMPRESA.GDB"
    // leads to EMPRESA.GDB in the data folder made by SetUp. HOSP points to subfolders that nobody
    // creates, which makes its opening fail, and it has no last period.
    void registrarDos() {
        const QString sql = QStringLiteral("INSERT INTO EMPRESAS (CODIGO, NOMBRE, NIT, REPRES, ANOFIS, ARCHIVO, "
                                           "ULTPERIODO) VALUES (?, ?, ?, ?, ?, ?, ?)");
        m_datos.BDAdmin.execute(sql, {QStringLiteral("ALC"), QStringLiteral("ALCALDIA"), QStringLiteral("800100"),
                                      QStringLiteral("ANA"), QStringLiteral("2024"),
                                      QStringLiteral("C:\\DATOS ZARN\\EMPRESA.GDB"), QStringLiteral("05")});
        m_datos.BDAdmin.execute(sql, {QStringLiteral("HOSP"), QStringLiteral("HOSPITAL"), QStringLiteral("900200"),
                                      QStringLiteral("LUIS"), QStringLiteral("2023"),
                                      QStringLiteral("C:\\DATOS ZARN\\SEDES DEL HOSPITAL\\PRINCIPAL\\HOSPITAL.GDB"),
                                      QString()});
    }

    // The search goes through nested children too, so a test needs only the object name and not
    // the layout of the window.
    template <class W> static W* hijo(QWidget& ventana, const char* nombre) {
        W* w = ventana.findChild<W*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    static QString texto(QWidget& ventana, const char* etiqueta) { return hijo<QLabel>(ventana, etiqueta)->text(); }
    // Counts in the database and not in the dataset, so a record still being typed is not
    // included.
    int empresas() { return m_datos.BDAdmin.scalar(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS")).toInt(); }
};

TEST_F(SelEmpresaSigTest, ProposesTheCompanyChosenLastAndOpensIt) {
    registrarDos();
    m_global.GrabaVariableAdmin(QStringLiteral("ULTEMP"), QStringLiteral("hosp"));
    RegistrarSelEmpresa(m_ventanas, m_global);
    bool intentado = false;
    // The steps are handed over before show, because show does not return until the window has
    // ended.
    AlMostrarModal([&](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Seleccion de Empresa"));
        EXPECT_EQ(texto(ventana, "lblEmpresa"), QStringLiteral("HOSPITAL")) << "the code is found whatever its case";
        // The file this machine opens, not the way the list writes it ("C:\\DATOS ZARN\\...").
        EXPECT_EQ(texto(ventana, "lblArchivo"), QStringLiteral("/../HOSPITAL.GDB"));
        // The label shortens the path to "/../" and the file name, while the tooltip keeps it
        // whole. The subfolders written after "DATOS ZARN" must survive the change to this
        // machine's path.
        EXPECT_EQ(hijo<QLabel>(ventana, "lblArchivo")->toolTip(),
                  m_global.Rutas.Datos() + QStringLiteral("SEDES DEL HOSPITAL/PRINCIPAL/HOSPITAL.GDB"));
        EXPECT_EQ(texto(ventana, "lblNit"), QStringLiteral("900200"));
        EXPECT_EQ(texto(ventana, "lblRepres"), QStringLiteral("LUIS"));
        EXPECT_EQ(texto(ventana, "lblAnoFis"), QStringLiteral("2023"));
        // With a company already proposed the focus waits on the open button, so one key press is
        // enough to open it.
        EXPECT_TRUE(hijo<QPushButton>(ventana, "btnAbrir")->hasFocus());
        // Its database is missing: the window stays for another choice.
        QTest::keyClick(hijo<QPushButton>(ventana, "btnAbrir"), Qt::Key_Space);
        // Set after the failed attempt and checked once show returns, to prove that the steps
        // really got this far.
        intentado = true;
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_TRUE(m_global.EmpresaNoAbierta);
        // The other company, as the list leaves it current.
        m_datos.TEmpresas.first();
        // The button opens the current record of TEmpresas, not the company proposed at the start.
        // After first() that is ALC, so the second press succeeds and ends the window.
        QTest::keyClick(hijo<QPushButton>(ventana, "btnAbrir"), Qt::Key_Space);
    });
    const interaction::ModalResult r = m_ventanas.show(QStringLiteral("TfrmSelEmpresaSig"), {});
    EXPECT_TRUE(intentado);
    EXPECT_TRUE(r.accepted);
    EXPECT_FALSE(m_global.EmpresaNoAbierta);
    EXPECT_EQ(m_global.EmpresaNombre, QStringLiteral("ALCALDIA"));
    // This is the ULTPERIODO that registrarDos stored for ALC, carried over as the working month.
    EXPECT_EQ(m_global.MesTrabajo, QStringLiteral("05"));
    EXPECT_TRUE(m_datos.BDActual.isOpen());
    EXPECT_TRUE(m_datos.BDLog.isOpen());
    EXPECT_FALSE(m_datos.TEmpresas.isActive()) << "the opening closes the company list";
    EXPECT_EQ(m_global.LeeVariableAdmin(QStringLiteral("ULTEMP")), QStringLiteral("ALC"))
        << "the company opened is proposed next time";
    const QStringList mensajes = m_ui.messageTexts();
    // One message in all, from the failed HOSPITAL attempt; opening ALC says nothing. It is an
    // ASSERT because the next line reads the first element.
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes.at(0).startsWith(QStringLiteral("No se puede Conectar a "))) << mensajes.at(0).toStdString();
}

TEST_F(SelEmpresaSigTest, TheCompanyLeftCurrentInTheListIsProposedAndSalirOpensNone) {
    registrarDos();
    m_global.GrabaVariableAdmin(QStringLiteral("ULTEMP"), QStringLiteral("ALC"));
    RegistrarSelEmpresa(m_ventanas, m_global);
    AlMostrarModal([&](QWidget& seleccion) {
        EXPECT_EQ(texto(seleccion, "lblEmpresa"), QStringLiteral("ALCALDIA"));
        // The steps for the list are registered while the selection window is showing, and before
        // the key that opens the list. The two windows are nested, so the lines after that key
        // press run once the list has closed.
        AlMostrarModal([&](QWidget& lista) {
            EXPECT_EQ(lista.windowTitle(), QStringLiteral("Zarn"));
            QWidget* grid = hijo<QWidget>(lista, "DBGdDatos");
            // Typing a letter on the grid starts a search in EdBuscar, and Return there leaves the
            // matching record current: H finds HOSP.
            QTest::keyClick(grid, Qt::Key_H);
            QTest::keyClick(hijo<QLineEdit>(lista, "EdBuscar"), Qt::Key_Return);
            EXPECT_EQ(m_datos.TEmpresas.value(u"CODIGO").toString().trimmed(), QStringLiteral("HOSP"));
            QTest::keyClick(grid, Qt::Key_Escape);
        });
        QTest::keyClick(hijo<QPushButton>(seleccion, "btnListado"), Qt::Key_Space);
        // The variable changes from ALC to HOSP although no company has been opened yet.
        EXPECT_EQ(m_global.LeeVariableAdmin(QStringLiteral("ULTEMP")), QStringLiteral("HOSP"))
            << "written on every return from the list";
        EXPECT_EQ(texto(seleccion, "lblEmpresa"), QStringLiteral("HOSPITAL"));
        QTest::keyClick(&seleccion, Qt::Key_Escape);
    });
    EXPECT_FALSE(m_ventanas.show(QStringLiteral("TfrmSelEmpresaSig"), {}).accepted);
    // Leaving with Escape opens nothing, even though a company was chosen in the list and written
    // as the last one.
    EXPECT_TRUE(m_global.EmpresaNoAbierta);
    EXPECT_TRUE(m_ui.calls().empty()) << m_ui.transcript().join(u'\n').toStdString();
}

// A company registered in the list's record and saved with Return from its last field; a refusal
// puts the focus on its field and keeps what was typed.
TEST_F(SelEmpresaSigTest, TheListRegistersANewCompanyThroughItsRecord) {
    // This list is built directly, without the window service, so the test opens the dataset
    // itself beforehand.
    m_datos.TEmpresas.open();
    TfrmListEmpresas lista(m_global);
    lista.show();
    lista.activateWindow();
    // Focus and key presses are only reliable in an active window, so the test stops here if it
    // never becomes one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    EXPECT_FALSE(hijo<QWidget>(lista, "DBRutaLogo")->isVisibleTo(&lista)) << "one server for the installation";
    QTest::keyClick(hijo<QWidget>(lista, "DBGdDatos"), Qt::Key_Insert);
    ASSERT_EQ(m_datos.TEmpresas.state(), data::State::Insert);
    // Insert must have left the grid for the record's fields, which the loop below types into.
    ASSERT_FALSE(lista.ModoLista());
    // Each field's text, then Return to the next one.
    const struct {
        const char* campo;
        const char* texto;
    } campos[] = {{"EdCampo1", "NUE"},   {"DBNombre", "nueva entidad"}, {"DBNit", "901"},
                  {"DBRepres", "marta"}, {"DBAnoFis", "dos"},           {"DBArchivo", "nueva"}};
    // The focus check at the top of each turn proves that Return in the field before led here. The
    // last field gets no Return in the loop because there it saves the record. The year "dos" is
    // wrong on purpose: leaving the field accepts it, and only saving refuses it.
    for (const auto& c : campos) {
        QLineEdit* campo = hijo<QLineEdit>(lista, c.campo);
        ASSERT_TRUE(campo->hasFocus()) << c.campo;
        QTest::keyClicks(campo, QString::fromLatin1(c.texto));
        if (campo->objectName() != u"DBArchivo")
            QTest::keyClick(campo, Qt::Key_Return);
    }
    EXPECT_EQ(m_datos.TEmpresas.value(u"NOMBRE").toString(), QStringLiteral("NUEVA ENTIDAD")) << "upper case";
    // The text is already in the dataset's record, in capitals, but nothing reaches the table
    // until the record is saved.
    EXPECT_EQ(empresas(), 0);

    QLineEdit* archivo = hijo<QLineEdit>(lista, "DBArchivo");
    QTest::keyClick(archivo, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Año Fiscal No válido")});
    EXPECT_TRUE(hijo<QLineEdit>(lista, "DBAnoFis")->hasFocus());
    // The refused save leaves the record in Insert, so the values typed before are still there to
    // be corrected.
    EXPECT_EQ(m_datos.TEmpresas.state(), data::State::Insert);
    EXPECT_EQ(empresas(), 0);

    m_ui.clearCalls();
    QLineEdit* ano = hijo<QLineEdit>(lista, "DBAnoFis");
    // Selecting the old text makes the typing replace "dos" instead of adding to it.
    ano->selectAll();
    QTest::keyClicks(ano, QStringLiteral("2025"));
    QTest::keyClick(ano, Qt::Key_Return);
    // Return in the year goes on to the file field as before, so a second Return is needed to
    // save.
    EXPECT_TRUE(archivo->hasFocus());
    QTest::keyClick(archivo, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Empresa Creada con Exito.")});
    EXPECT_EQ(m_datos.TEmpresas.state(), data::State::Browse);
    EXPECT_EQ(m_datos.TEmpresas.recordCount(), 1);
    // The bare name "nueva" is put in capitals and given its folder and ending, in the Windows
    // form that the list stores.
    EXPECT_EQ(m_datos.TEmpresas.value(u"ARCHIVO").toString(), QStringLiteral("C:\\DATOS ZARN\\NUEVA.GDB"));
    EXPECT_EQ(empresas(), 1);
    // Creating the company also makes its database and log, placed in this machine's data folder
    // and not at the path written in the record.
    EXPECT_TRUE(QFileInfo::exists(m_global.Rutas.Datos() + QStringLiteral("NUEVA.GDB")));
    EXPECT_TRUE(QFileInfo::exists(m_global.Rutas.Datos() + QStringLiteral("NUEVA.LOG")));
    EXPECT_EQ(m_datos.BDAdmin.scalar(QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI")).toString(),
              QStringLiteral("Inserta Empresa No. NUE"));

    // A change to it (F9) is saved with F11 and audited once stored; deletions are refused.
    m_ui.clearCalls();
    // The key goes to whichever widget has the focus after the save, as it would for a user.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(m_datos.TEmpresas.recordCount(), 1);
    EXPECT_TRUE(m_ui.calls().empty()) << "refused without a question";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_EQ(m_datos.TEmpresas.state(), data::State::Edit);
    QLineEdit* nit = hijo<QLineEdit>(lista, "DBNit");
    nit->setFocus();
    nit->selectAll();
    QTest::keyClicks(nit, QStringLiteral("9017"));
    // F11 saves from any field, without walking to the last one with Return.
    QTest::keyClick(nit, Qt::Key_F11);
    EXPECT_EQ(m_datos.BDAdmin.scalar(QStringLiteral("SELECT NIT FROM EMPRESAS")).toString().trimmed(),
              QStringLiteral("9017"));
    // Exactly one audit row is expected: none would mean the change went unrecorded, and two that
    // it was recorded more than once.
    EXPECT_EQ(m_datos.BDAdmin
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM LOGAUDI WHERE DOCUMENTO = ?"),
                          {QStringLiteral("Edita Empresa No. NUE")})
                  .toInt(),
              1);
}

TEST_F(SelEmpresaSigTest, TheListAsAPickerAnswersTheCode) {
    registrarDos();
    RegistrarListEmpresas(m_ventanas, m_global);
    AlMostrarModal([&](QWidget& lista) {
        QWidget* grid = hijo<QWidget>(lista, "DBGdDatos");
        QTest::keyClick(grid, Qt::Key_F6);
        QTest::keyClick(grid, Qt::Key_H);
        QTest::keyClick(hijo<QLineEdit>(lista, "EdBuscar"), Qt::Key_Return);
        // Tab on the grid accepts the current row and closes the list, and its code comes back
        // under "codigo".
        QTest::keyClick(grid, Qt::Key_Tab);
    });
    const interaction::ModalResult r = m_ventanas.show(QStringLiteral("TfrmListEmpresas"), {});
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(), QStringLiteral("HOSP"));
}

// The list's grid shows each company's file as this machine opens it, in the main program as in
// the console; the record keeps the file as the list writes it.
TEST_F(SelEmpresaSigTest, TheListsGridShowsTheFileTheProgramReallyOpens) {
    registrarDos();
    for (const bool consola : {false, true}) {
        SCOPED_TRACE(consola ? "console" : "main program");
        // The mode is set before the dataset is opened again and the list is built, so both work
        // under the mode being tried.
        m_global.ModoConsola = consola;
        m_datos.TEmpresas.close();
        m_datos.TEmpresas.open();
        TfrmListEmpresas lista(m_global);
        MostrarActiva(lista);
        const QTableView* grid = hijo<QTableView>(lista, "DBGdDatos");
        EXPECT_EQ(grilla::Titulos(*grid), (QStringList{QStringLiteral("Código"), QStringLiteral("Nombre"),
                                                       QStringLiteral("ARCHIVO"), QStringLiteral("Año")}));
        // Each row comes as its cells joined by "|". The third cell is the path on this machine,
        // even for HOSP, whose file does not exist.
        EXPECT_EQ(
            grilla::Filas(*grid),
            (QStringList{QStringLiteral("ALC|ALCALDIA|") + m_global.Rutas.Datos() + QStringLiteral("EMPRESA.GDB|2024"),
                         QStringLiteral("HOSP|HOSPITAL|") + m_global.Rutas.Datos() +
                             QStringLiteral("SEDES DEL HOSPITAL/PRINCIPAL/HOSPITAL.GDB|2023")}));
        // The first row, ALC, is current after the opening. Its stored value must stay in the
        // Windows form, since only the display is translated.
        EXPECT_EQ(m_datos.TEmpresas.value(u"ARCHIVO").toString().trimmed(),
                  QStringLiteral("C:\\DATOS ZARN\\EMPRESA.GDB"));
    }
}

} // namespace
