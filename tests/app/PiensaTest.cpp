/*
 * Drives two windows as a user would, with key presses and button clicks. The tests of the sayings
 * form go through its navigator and boxes, then check the PIENSA table, the dataset and the
 * scripted messages. Those of the customer-service window need no database: a scripted service
 * records each program start, so no browser runs. Both kinds depend on keyboard focus, which Qt
 * gives only to an active window, so the window is shown, activated and waited for before the keys
 * are sent.
 */
#include "app/U_AsesoresZarn.h"
#include "app/U_Piensa.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "tests/support/EmpresaPrueba.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class PiensaTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        // Starts from an empty table, so the first code is 000001 and the row counts are exact.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM PIENSA"));
        m_form = std::make_unique<TPiensa>(m_global);
        m_form->show();
        m_form->activateWindow();
        // Until the window is active hasFocus() stays false and the focus checks would fail. A
        // fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }
    data::ClientDataSet& piensa() { return m_datos.TPiensa; }
    // Reads the column in the dataset's present row order, so the result also shows how the rows
    // are sorted.
    QStringList columna(const char* campo) {
        QStringList valores;
        for (int r = 0; r < piensa().recordCount(); ++r)
            valores << piensa().valueAt(r, piensa().fieldIndex(QString::fromLatin1(campo))).toString();
        return valores;
    }
    // Enters a saying by the keyboard: Insert on the navigator, the author closed with Return,
    // then the text, saved with F11.
    void nuevo(const QString& autor, const QString& dicho) {
        m_form->DBNavigator->btnClick(ui::NavigateButton::Insert);
        QTest::keyClicks(m_form->EdAutor, autor);
        QTest::keyClick(m_form->EdAutor, Qt::Key_Return);
        QTest::keyClicks(m_form->EdDescripcion, dicho);
        QTest::keyClick(m_form->EdDescripcion, Qt::Key_F11);
    }
    int filas() { return m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM PIENSA")).toInt(); }

    std::unique_ptr<TPiensa> m_form;
};

TEST_F(PiensaTest, ANewSayingTakesTheNextCodeAndTheAuthorInCapitals) {
    nuevo(QStringLiteral("seneca"), QStringLiteral("No hay viento favorable"));
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT CODPEN FROM PIENSA")).toString(),
              QStringLiteral("000001"));
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT AUTOR FROM PIENSA")).toString(), QStringLiteral("SENECA"));

    // The row is added behind the form's back, so the next code must come from the table. It
    // follows the highest code and not the number of rows: 41 gives 000042, though just two rows
    // exist.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PIENSA (CODPEN, AUTOR, DESPEN) VALUES ('000041', 'A', 'B')"));
    m_form->DBNavigator->btnClick(ui::NavigateButton::Insert);
    EXPECT_EQ(m_form->EdCampo1->text(), QStringLiteral("000042"));
    EXPECT_TRUE(m_form->EdAutor->hasFocus());
    // Focus given to the code box is passed straight on to the author.
    m_form->EdCampo1->setFocus();
    EXPECT_TRUE(m_form->EdAutor->hasFocus()) << "the code is never typed";
    EXPECT_TRUE(m_ui.calls().empty()) << m_ui.transcript().join(u'\n').toStdString();
}

// Return in the saying starts a new line; a missing author or saying is refused with its message
// and the focus on its box.
TEST_F(PiensaTest, AuthorAndSayingAreRequired) {
    // The first save has an author and no saying. The refusal leaves the dataset in Insert state,
    // so the same record is carried on below.
    m_form->DBNavigator->btnClick(ui::NavigateButton::Insert);
    QTest::keyClicks(m_form->EdAutor, QStringLiteral("PLATON"));
    QTest::keyClick(m_form->EdAutor, Qt::Key_Return);
    ASSERT_TRUE(m_form->EdDescripcion->hasFocus());
    QTest::keyClick(m_form->EdDescripcion, Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe Describir el pensamiento")});
    EXPECT_TRUE(m_form->EdDescripcion->hasFocus());
    EXPECT_EQ(piensa().state(), data::State::Insert);

    m_ui.clearCalls();
    // The author is now emptied while the saying is filled in, which reverses the fault and must
    // move the focus to the other box.
    m_form->EdAutor->selectAll();
    QTest::keyClick(m_form->EdAutor, Qt::Key_Delete);
    QTest::keyClicks(m_form->EdDescripcion, QStringLiteral("uno"));
    QTest::keyClick(m_form->EdDescripcion, Qt::Key_Return);
    QTest::keyClicks(m_form->EdDescripcion, QStringLiteral("dos"));
    EXPECT_EQ(m_form->EdDescripcion->toPlainText(), QStringLiteral("uno\ndos"));
    QTest::keyClick(m_form->EdDescripcion, Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe asignar un Autor al pensamiento")});
    EXPECT_TRUE(m_form->EdAutor->hasFocus());
    EXPECT_EQ(filas(), 0);
}

TEST_F(PiensaTest, SearchingEverySayingByAuthorOrdersThemByAuthor) {
    for (const char* fila :
         {"('000001', 'SENECA', 'a')", "('000002', 'ARISTOTELES', 'b')", "('000003', 'PLATON', 'c')"})
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO PIENSA (CODPEN, AUTOR, DESPEN) VALUES ") +
                                 QString::fromLatin1(fila));
    // The rows were inserted by SQL, so the dataset has to be refreshed before the form can search
    // them.
    m_global.Datos().TPiensa.refresh();
    QTest::keyClick(m_form->DBGdDatos, Qt::Key_F6);
    // An asterisk as the search text matches every row. The rows were stored as SENECA,
    // ARISTOTELES, PLATON, so the alphabetical result comes from the search and not from the order
    // of entry.
    QTest::keyClick(m_form->DBGdDatos, Qt::Key_Asterisk);
    QTest::keyClick(m_form->EdBuscar, Qt::Key_Return);
    EXPECT_EQ(columna("AUTOR"), (QStringList{"ARISTOTELES", "PLATON", "SENECA"}));
}

TEST_F(PiensaTest, DeletingAsksFirst) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PIENSA (CODPEN, AUTOR, DESPEN) VALUES ('000001', 'A', 'B')"));
    piensa().refresh();
    // The question defaults to No, so a stray Return does not delete. The second round answers Yes
    // and the row goes.
    m_ui.answer(interaction::Result::No);
    m_form->DBNavigator->btnClick(ui::NavigateButton::Delete);
    EXPECT_EQ(filas(), 1);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().text, QStringLiteral("Eliminar Pensamiento"));
    EXPECT_EQ(m_ui.messages().front().defaultButton, interaction::Button::No);
    m_ui.answer(interaction::Result::Yes);
    m_form->DBNavigator->btnClick(ui::NavigateButton::Delete);
    EXPECT_EQ(filas(), 0);
}

// The customer-service window: one instance, and each button opens its page in the browser.
TEST(AsesoresZarnTest, ButtonsOpenTheirPagesInTheBrowser) {
    interaction::ScriptedService ui;
    // While the scope lives, the window's requests reach this scripted service, which notes them
    // in place of starting anything.
    interaction::ScopedService scope(ui);
    interaction::ExternalPrograms programas;
    programas.setProgram(interaction::ProgramRole::Browser, QStringLiteral("navegador"));
    ui.setPrograms(programas);
    TAsesoresZarn ventana;
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Servicio al Cliente Zarn"));
    // Buttons are found by object name, so renaming one in the window means changing this list as
    // well.
    for (const char* boton : {"btnSoporte", "btnCotizacion", "btnSitio", "btnActualizaciones", "btnQuejas"})
        ventana.findChild<QPushButton*>(QString::fromLatin1(boton))->click();
    QStringList abiertas;
    for (const auto& c : ui.calls()) {
        EXPECT_EQ(c.kind, interaction::Call::Kind::Program);
        EXPECT_EQ(c.name, QStringLiteral("navegador"));
        abiertas << c.programArguments;
    }
    // The pages are compared in click order. The last button, btnQuejas, opens the same page as
    // btnSoporte, so that page appears twice.
    EXPECT_EQ(abiertas,
              (QStringList{TAsesoresZarn::PaginaSoporte(), TAsesoresZarn::PaginaCotizacion(), TAsesoresZarn::SitioWeb(),
                           TAsesoresZarn::PaginaActualizaciones(), TAsesoresZarn::PaginaSoporte()}));
    // Just the endings are checked, which leaves the host free to change.
    EXPECT_TRUE(TAsesoresZarn::PaginaSoporte().endsWith(QStringLiteral("/CRM2/solicitud.php?area=2&modulo=PaginaWeb")));
    EXPECT_TRUE(TAsesoresZarn::PaginaCotizacion().endsWith(QStringLiteral("cotizacion2/index.php")));
    EXPECT_TRUE(TAsesoresZarn::PaginaActualizaciones().endsWith(QStringLiteral("/actualizacionesPrivado.html")));

    interaction::ModalWindows ventanas;
    RegistrarAsesoresZarn(ventanas);
    ASSERT_TRUE(ventanas.contains(QStringLiteral("TAsesoresZarn")));
}

// The notice opens with the focus on "Continuar", and Return passes it without opening a page.
TEST(AsesoresZarnTest, ReturnOnOpeningContinues) {
    interaction::ScriptedService ui;
    interaction::ScopedService scope(ui);
    TAsesoresZarn ventana;
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    // The key goes to whichever widget has the focus, so the test first makes sure that there is
    // one and that it is the expected button.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("btnContinuar"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ventana.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.calls().empty());
}

} // namespace
