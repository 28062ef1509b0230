/*
 * Drives the maintenance programme window with simulated keys and clicks, then checks focus,
 * texts, messages, audit entries and database rows. The fixture seeds its documents in SetUp and
 * builds the window on the first ventana() call, so whatever the window must find on opening has
 * to be prepared before that call. Checks read the header dataset through prog() and the lines
 * through dprog(), while lineasDe() and direct queries confirm what reached the tables. A derived
 * fixture sends the interaction to a PDF preview instead, to test printing.
 */
#include "operations/U_ProgMantenimiento.h"
#include "tests/operations/MantenimientoPrueba.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include "documents/U_ReglasVentana.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using B = ui::NavigateButton;

namespace {

// The programme window over the company of MantenimientoPrueba with every right of the form: the
// programmes 0001 (5 March, a line of A001 on the 15th) and 0002 (6 March) of the working month
// and 0003 of February.
class ProgMantenimientoVentana : public MantenimientoPrueba {
protected:
    // The base runs first: the rights and documents are written into its database, and m_silla
    // must already hold its id.
    void SetUp() override {
        MantenimientoPrueba::SetUp();
        derechosProgramacion();
        // dia() takes the day, then the month, so dia(15, 3) is 15 March. The id of 0001 is kept
        // because later tests count its lines and change its row by SQL.
        m_programa = documento({.numero = "0001", .fecha = dia(5, 3)}, {{m_silla, dia(15, 3)}});
        // 0002 is left without lines: the refusal to post an empty programme depends on it.
        documento({.numero = "0002", .fecha = dia(6, 3)});
        // The February date keeps 0003 out of the list until every month is shown.
        documento({.numero = "0003", .fecha = dia(7, 2)});
    }
    // The window goes before the base is torn down, because it was built over the base's objects
    // and should not outlive them.
    void TearDown() override {
        m_ventanaProg.reset();
        MantenimientoPrueba::TearDown();
    }
    // The first call builds and shows the window; later calls return the same one. A variable
    // stored after the first call comes too late for the opening, which is why the bound-prefix
    // test writes its variable beforehand.
    TProgMantenimiento& ventana() {
        if (!m_ventanaProg) {
            m_ventanaProg = std::make_unique<TProgMantenimiento>(m_global, m_datosAc, m_motor, m_reglas);
            MostrarActiva(*m_ventanaProg);
        }
        return *m_ventanaProg;
    }
    // The document `numero` shown with its lines.
    TProgMantenimiento& documentoMostrado(const char* numero = "0001") {
        TProgMantenimiento& v = ventana();
        // The number must be in the current list, so 0003 can't be shown from the default month.
        // EXPECT is used because gtest's ASSERT needs a function returning void.
        EXPECT_TRUE(prog().locate(QStringLiteral("NUMERO"), {QString::fromLatin1(numero)}));
        // Return on the grid acts on the row just located and switches from the list to the
        // document.
        QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
        EXPECT_FALSE(v.ModoLista());
        return v;
    }
    void escribir(QWidget* w, const QString& texto) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        QTest::keyClicks(w, texto);
    }
    // Runs a search as a user would, with Return in the search box. The box is cleared first so
    // the text replaces the previous search instead of being added to it.
    void buscar(TProgMantenimiento& v, const QString& texto) {
        v.EdBuscar->setFocus();
        v.EdBuscar->clear();
        QTest::keyClicks(v.EdBuscar, texto);
        QTest::keyClick(v.EdBuscar, Qt::Key_Return);
    }
    QStringList lista() { return Columna(prog(), "NUMERO"); }
    // Counts in the table itself, not in dprog(), so a line held only by the dataset would not
    // pass as saved.
    int lineasDe(int doc) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT COUNT(*) FROM DEMANTENIMIENTO WHERE MANTENIMIENTOID = ?"), {doc})
            .toInt();
    }
    // Deletes the right by its code alone, whichever user holds it. It works on an open window
    // too, since the pop-up hooks look the right up again when called.
    void quitarDerecho(const char* codigo) {
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = ?"),
                                 {QString::fromLatin1(codigo)});
    }

    // Declared before the window that is built with it. Members are destroyed in reverse order, so
    // the window would go first even without the reset in TearDown.
    TGLobalAC m_motor{m_global};
    std::unique_ptr<TProgMantenimiento> m_ventanaProg;
    // Id of the programme 0001, set in SetUp.
    int m_programa = 0;
};

// revision::Ventana returns the list of layout defects, so an empty list is the passing result.
// The prefix box is enabled here because no prefix is bound to the user.
TEST_F(ProgMantenimientoVentana, ItOpensOnTheWorkingMonthAndNoControlIsCutOrOverlapped) {
    TProgMantenimiento& v = ventana();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Programación de Mantenimiento"));
    // The state is a set of flags, so the maximized bit is masked out instead of compared with the
    // whole value.
    EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(QApplication::focusWidget(), v.DBGdDatos);
    EXPECT_EQ(lista(), (QStringList{"0001", "0002"}));
    EXPECT_TRUE(v.EdCodPrefijo->isEnabled());
    EXPECT_EQ(revision::Ventana(v, QStringLiteral("TProgMantenimiento")), QStringList());
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// Follows the focus through the header: prefix, number, date, responsible and observation. Return
// on the last one posts the programme.
TEST_F(ProgMantenimientoVentana, ANewProgrammeIsTypedWithTheKeysItsNumberProposedOnLeavingThePrefix) {
    // The counter holds the last number used: 0009 here, so 0010 is proposed. It must read 0010
    // once the programme is saved.
    fijarContador("PR", "0009");
    TProgMantenimiento& v = ventana();
    QTest::keyClick(v.DBGdDatos, Qt::Key_Insert);
    ASSERT_EQ(prog().state(), data::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), v.EdCodPrefijo);
    EXPECT_EQ(prog().value(u"CODPREFIJO").toString().trimmed(), QStringLiteral("00"));
    // The expected date is worked out with the same helper, so the result does not depend on the
    // day the test is run.
    EXPECT_EQ(prog().value(u"FECHA").toDateTime().date(), FechaEnMesDeTrabajo(m_global, QDate::currentDate()));
    QTest::keyClick(v.EdCodPrefijo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.EdCampo1);
    EXPECT_EQ(v.EdCampo1->text().trimmed(), QStringLiteral("0010"));
    QTest::keyClick(v.EdCampo1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.DBFecha);
    QTest::keyClick(v.DBFecha, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.Responsable.Caja);
    // What is typed is the code of the third party. The label shows the name, and the saved row
    // holds the id, which the query below compares with tercero("100").
    QTest::keyClicks(v.Responsable.Caja, QStringLiteral("100"));
    QTest::keyClick(v.Responsable.Caja, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.DBObservacion);
    EXPECT_EQ(v.Responsable.Etiqueta->text(), QStringLiteral("ANA PEREZ"));
    QTest::keyClicks(v.DBObservacion, QStringLiteral("SEDE NORTE"));
    // After typing, the cursor stands at the end of the text, so this Return adds a line break and
    // the programme stays in insertion.
    QTest::keyClick(v.DBObservacion, Qt::Key_Return);
    EXPECT_EQ(prog().state(), data::State::Insert) << "Return away from the text's start breaks the line";
    // With the cursor at the start, Return leaves the box and posts. The break added before is
    // still in the text, so the query matches the beginning of OBSERVACION and not the whole
    // value.
    v.DBObservacion->moveCursor(QTextCursor::Start);
    QTest::keyClick(v.DBObservacion, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(prog().state(), data::State::Browse);
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM MANTENIMIENTO WHERE NUMERO = '0010' AND RESPONSABLE = ? "
                                         "AND OBSERVACION STARTING WITH 'SEDE NORTE'"),
                          {tercero("100")})
                  .toInt(),
              1);
    EXPECT_EQ(contador("PR"), QStringLiteral("0010"));
}

// Goes through a header insertion and then a line insertion, opening a picker with Space in each
// code box, and finally clicks the picker buttons with nothing being edited.
TEST_F(ProgMantenimientoVentana, SpaceOpensThePrefixResponsibleAndAssetPickersOnlyWhileEditing) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'NORTE')"));
    // Counters are kept per prefix. The one of 01 stands at 0041, so choosing 01 must replace the
    // number proposed with 0042.
    fijarContador("PR", "0041", "01");
    // Answers are queued by dialog name before the dialog is opened. The flag says that the picker
    // was accepted, and the map carries the code it returns.
    m_ui.answerModal(QStringLiteral("TPrefijo"), {true, {{QStringLiteral("codigo"), QStringLiteral("01")}}});
    m_ui.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("200")}}});
    TProgMantenimiento& v = ventana();
    QTest::keyClick(v.DBGdDatos, Qt::Key_Insert);
    QTest::keyClick(v.EdCodPrefijo, Qt::Key_Space);
    EXPECT_EQ(prog().value(u"CODPREFIJO").toString().trimmed(), QStringLiteral("01"));
    EXPECT_EQ(v.EdCampo1->text().trimmed(), QStringLiteral("0042")) << "the chosen prefix's next number";
    v.Responsable.Caja->setFocus();
    QTest::keyClick(v.Responsable.Caja, Qt::Key_Space);
    EXPECT_EQ(v.Responsable.Caja->text(), QStringLiteral("200"));
    EXPECT_EQ(v.Responsable.Etiqueta->text(), QStringLiteral("LUIS GOMEZ"));
    // F11 posts from inside the responsible box, without walking through the remaining fields.
    QTest::keyClick(v.Responsable.Caja, Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(prog().state(), data::State::Browse);
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT RESPONSABLE FROM MANTENIMIENTO WHERE CODPREFIJO = '01' AND "
                                         "NUMERO = '0042'"))
                  .toInt(),
              tercero("200"));
    m_ui.answerModal(QStringLiteral("TMaterial"), {true, {{QStringLiteral("codigo"), QStringLiteral("B001")}}});
    v.DBNavigatorDe->btnClick(B::Insert);
    QTest::keyClick(v.EdArticulo, Qt::Key_Space);
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("B001"));
    // Escape drops the unfinished line, which leaves the lines in browse for the two clicks that
    // follow.
    QTest::keyClick(v.EdArticulo, Qt::Key_Escape);
    EXPECT_EQ(dprog().state(), data::State::Browse);
    // Outside an edit the buttons open nothing.
    v.BtnArticulo->click();
    v.Responsable.Boton->click();
    // Three modal calls are expected: the prefix, the third party and the asset opened with Space.
    // A picker opened by either click outside an edit would raise the count to four or more.
    int modales = 0;
    for (const interaction::Call& c : m_ui.calls())
        modales += c.kind == interaction::Call::Kind::Modal ? 1 : 0;
    EXPECT_EQ(modales, 3);
}

TEST_F(ProgMantenimientoVentana, AUserBoundToAPrefixSeesOnlyItAndCannotChangeIt) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'NORTE')"));
    documento({.numero = "0004", .fecha = dia(9, 3), .prefijo = "01"});
    fijarContador("PR", "0004", "01");
    // Stored before ventana() is called, so the window opens already bound to the prefix 01.
    m_global.GrabaVariable(QStringLiteral("GAF_PREF_ANA"), QStringLiteral("01"));
    TProgMantenimiento& v = ventana();
    // 0001 and 0002 belong to the same month but carry another prefix, so 0004 is the one document
    // left.
    EXPECT_EQ(lista(), QStringList{"0004"});
    EXPECT_FALSE(v.EdCodPrefijo->isEnabled());
    EXPECT_FALSE(v.btnPrefijo->isEnabled());
    QTest::keyClick(v.DBGdDatos, Qt::Key_Insert);
    EXPECT_EQ(prog().value(u"CODPREFIJO").toString().trimmed(), QStringLiteral("01"));
    // The prefix box is disabled and never left with a key, so the number 0005 has to be proposed
    // on insertion, and the focus starts on the number.
    EXPECT_EQ(v.EdCampo1->text().trimmed(), QStringLiteral("0005"));
    EXPECT_EQ(QApplication::focusWidget(), v.EdCampo1);
    EXPECT_FALSE(v.EdCodPrefijo->isEnabled());
    QTest::keyClick(v.EdCampo1, Qt::Key_Escape);
    EXPECT_EQ(prog().state(), data::State::Browse);
}

// The button's text names the view that the next click gives, not the current one. Its tag is 0
// while every month is listed and 1 on the working month.
TEST_F(ProgMantenimientoVentana, TheViewToggleListsEveryMonthAndBackAndAFruitlessSearchKeepsTheList) {
    TProgMantenimiento& v = ventana();
    v.btnVer->click();
    EXPECT_EQ(lista(), (QStringList{"0001", "0002", "0003"}));
    EXPECT_EQ(v.btnVer->text(), QStringLiteral("Ver el Periodo Actual"));
    EXPECT_EQ(v.btnVer->toolTip(), QStringLiteral("Ver el Periodo Actual"));
    EXPECT_EQ(v.btnVer->property("tag").toInt(), 0);
    EXPECT_TRUE(v.lbltitulo->text().endsWith(QStringLiteral(".  TODOS LOS MESES")))
        << v.lbltitulo->text().toStdString();
    // A search without matches gives a message and must keep both the rows and the view of all
    // months.
    buscar(v, QStringLiteral("9"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Programación de Mantenimiento no Encontrada!!!")});
    EXPECT_EQ(lista(), (QStringList{"0001", "0002", "0003"}));
    v.btnVer->click();
    EXPECT_EQ(lista(), (QStringList{"0001", "0002"}));
    EXPECT_EQ(v.btnVer->text(), QStringLiteral("Ver Todos los Periodos"));
    EXPECT_EQ(v.btnVer->property("tag").toInt(), 1);
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: PREF+NUMERO='*'.  MES ACTUAL"));
    // The search compares prefix and number joined: 00 and 0002 make 000002. The title repeats the
    // text as it was typed.
    buscar(v, QStringLiteral("000002"));
    EXPECT_EQ(lista(), QStringList{"0002"}) << "the prefix and the number joined";
    EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Modo Filtrado: PREF+NUMERO='000002'.  MES ACTUAL"));
    // An asterisk stands for no search and brings the whole month back.
    buscar(v, QStringLiteral("*"));
    EXPECT_EQ(lista(), (QStringList{"0001", "0002"}));
}

TEST_F(ProgMantenimientoVentana, ALineTakesACodeOrABarcodeAndItsDateThenTheYearIsGeneratedFromIt) {
    // The stored barcode has 13 digits. Typing 4567 adds nine zeros in front, giving
    // 0000000004567, which finds A001.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET CODBARRAS = '0000000004567' WHERE MATID = ?"),
                             {m_silla});
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES) VALUES (?, 2024, '03')"),
                             {m_silla});
    TProgMantenimiento& v = documentoMostrado("0002");
    const int doc = prog().value(u"MANTENIMIENTOID").toInt();
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(dprog().state(), data::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), v.EdArticulo);
    QTest::keyClicks(v.EdArticulo, QStringLiteral("4567"));
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A001")) << "the short barcode padded to 13";
    EXPECT_EQ(v.LbNomArticulo->text(), QStringLiteral("SILLA"));
    EXPECT_EQ(QApplication::focusWidget(), v.DBFechaMnto);
    EXPECT_FALSE(v.DBFechaMnto->inputMask().isEmpty());
    // Selecting the whole text lets the digits replace the date proposed. 20122024 is typed
    // without separators, since the mask places them, and reads as 20 December 2024.
    v.DBFechaMnto->selectAll();
    QTest::keyClicks(v.DBFechaMnto, QStringLiteral("20122024"));
    // Return on the date saves the line, which the count in the table confirms.
    QTest::keyClick(v.DBFechaMnto, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    ASSERT_EQ(lineasDe(doc), 1);
    // From the 20th of December every 30 days falls past the year: nothing more.
    m_ui.answer(interaction::Result::Yes);
    // The question is asked even when no date is left to add: 20 December plus 30 days is already
    // in January 2025.
    v.MenuItem1->trigger();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Desea Insertar Programación del Año 2024")});
    EXPECT_EQ(lineasDe(doc), 1);
    // From the programme 0001's line of 15 March: nine more dates, and No writes none.
    buscar(v, QStringLiteral("*"));
    // ventana() returns the one window, so w and v are the same object, now showing another
    // document.
    TProgMantenimiento& w = documentoMostrado("0001");
    m_ui.clearCalls();
    m_ui.answer(interaction::Result::No);
    w.MenuItem1->trigger();
    EXPECT_EQ(lineasDe(m_programa), 1);
    m_ui.answer(interaction::Result::Yes);
    w.MenuItem1->trigger();
    // Steps of 30 days from 15 March give 14 April, 14 May, 13 June, 13 July, 12 August, 11
    // September, 11 October, 10 November and 10 December. The next would be 9 January 2025, so
    // nine lines join the first.
    EXPECT_EQ(lineasDe(m_programa), 10);
    EXPECT_EQ(dprog().recordCount(), 10);
    EXPECT_EQ(auditoria().filter(QStringLiteral("A001")).size(), 1) << "only the typed line is audited";
}

// The programme gets lines on 15, 16 and 17 March, of which the first and last match A0. The steps
// must go from 15 to 17 and back, passing over the 16th.
TEST_F(ProgMantenimientoVentana, TheLineSearchStepsThroughItsMatchesWithThePreviousAndNextButtons) {
    linea(m_programa, m_pc, dia(16, 3));
    const int segunda = linea(m_programa, m_silla, dia(17, 3));
    TProgMantenimiento& v = documentoMostrado();
    v.EdBuscarDe->setFocus();
    QTest::keyClicks(v.EdBuscarDe, QStringLiteral("A0"));
    // Return starts the search and stops on the first match; the two buttons then move from the
    // current line.
    QTest::keyClick(v.EdBuscarDe, Qt::Key_Return);
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A001"));
    v.btnSigBusqueda->click();
    EXPECT_EQ(dprog().value(u"DEMANTENIMIENTOID").toInt(), segunda);
    v.btnSigBusqueda->click();
    EXPECT_EQ(dprog().value(u"DEMANTENIMIENTOID").toInt(), segunda) << "no match past the last";
    v.btnAntBusqueda->click();
    EXPECT_EQ(dprog().value(u"FECHAMNTO").toDateTime().date(), QDate(2024, 3, 15));
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

TEST_F(ProgMantenimientoVentana, PopUpsNeedTheirRightAndAnExecutedLineIsNotDeleted) {
    TProgMantenimiento& v = documentoMostrado();
    // The hook is asserted to be set before it is called below. Its result says whether the menu
    // may open.
    ASSERT_TRUE(v.DBGdDatos->beforePopup);
    EXPECT_TRUE(v.DBGdDatos->beforePopup());
    EXPECT_TRUE(v.DBGdDatosDe->beforePopup());
    EXPECT_EQ(v.DBGdDatosDe->popupMenu(), v.PopMenuDe);
    // The right is withdrawn with the window already open, and both hooks must answer no at once.
    quitarDerecho("436");
    EXPECT_FALSE(v.DBGdDatos->beforePopup());
    EXPECT_FALSE(v.DBGdDatosDe->beforePopup());
    const int ejecucion = documento({.tipo = "EJ", .numero = "0001"});
    // The last argument ties this line of the execution to the programme's line. That tie is what
    // forbids the deletion.
    linea(ejecucion, m_silla, dia(15, 3), {}, {}, dprog().value(u"DEMANTENIMIENTOID"));
    m_ui.clearCalls();
    v.DBNavigatorDe->btnClick(B::Delete);
    EXPECT_EQ(
        m_ui.messageTexts(),
        QStringList{QStringLiteral("Programación Tiene Ejecución de Mantenimiento. No puede eliminar el artículo.")});
    EXPECT_EQ(lineasDe(m_programa), 1);
}

// Collects five refusals in one list: posting twice, editing a posted programme, reversing one
// already reversed elsewhere, reversing again, and posting without lines. Messages are not cleared
// in between, so their order is checked too.
TEST_F(ProgMantenimientoVentana, F2PostsF3ReversesAndEachRefusalSaysWhy) {
    TProgMantenimiento& v = ventana();
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_FALSE(prog().value(u"FECHASENTAD").isNull());
    EXPECT_EQ(QApplication::focusWidget(), v.DBGdDatos);
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    v.DBNavigator->btnClick(B::Edit);
    EXPECT_EQ(prog().state(), data::State::Browse);
    // Another connection reverses it in between.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = NULL WHERE MANTENIMIENTOID = ?"),
                             {m_programa});
    // The key finds the row already reversed in the database, says so and reads the list again
    // instead of reversing it.
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    EXPECT_TRUE(prog().value(u"FECHASENTAD").isNull()) << "the list read again";
    // The list now shows it as not posted, so the same key gives a different message.
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    ASSERT_TRUE(prog().locate(QStringLiteral("NUMERO"), {QStringLiteral("0002")}));
    v.Asentar1->trigger();
    EXPECT_EQ(
        m_ui.messageTexts(),
        (QStringList{QStringLiteral("Programación de Mantenimiento YA ASENTADO!!!"),
                     QStringLiteral("Programación de Mantenimiento Asentado. No se puede Modificar"),
                     QStringLiteral("ProgMnto Reversado por otro Usuario"), QStringLiteral("ProgMnto YA REVERSADA!!!"),
                     QStringLiteral("Programación de Mantenimiento no tiene detalles. No se puede asentar")}));
    // One entry is expected, from the first F2. The refusals and the reversal made by SQL leave no
    // trace here.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Programación de Mantenimiento No. 0001")});
}

TEST_F(ProgMantenimientoVentana, F2AndF3ActWhereverTheFocusIsInTheWindowButNotOverAPendingChange) {
    TProgMantenimiento& v = documentoMostrado();
    const auto asentado = [this] { return !prog().value(u"FECHASENTAD").isNull(); };
    // Opens the current line in its panel and returns whichever box got the focus there, so the
    // test doesn't depend on its name.
    const auto lineaEnFicha = [&v] {
        v.DBGdDatosDe->setFocus();
        QTest::keyClick(v.DBGdDatosDe, Qt::Key_Return);
        EXPECT_FALSE(v.ModoListaDe());
        return QApplication::focusWidget();
    };
    // The widgets come from functions because the panel's box has the focus only after the line is
    // opened, so each place is prepared on its own turn of the loop.
    const struct {
        const char* donde;
        std::function<QWidget*()> enfocar;
    } lugares[] = {
        {"the lines' grid", [&v] { return v.DBGdDatosDe; }},
        {"the lines' search box", [&v] { return v.EdBuscarDe; }},
        {"a line shown in its panel", lineaEnFicha},
        {"the header's search box", [&v] { return v.EdBuscar; }},
    };
    for (const auto& l : lugares) {
        SCOPED_TRACE(l.donde);
        QWidget* w = l.enfocar();
        ASSERT_NE(w, nullptr);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F2);
        EXPECT_TRUE(asentado());
        // The focus is set again, so F3 is tried from the same place even if posting moved it.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F3);
        EXPECT_FALSE(asentado());
        // The third place leaves the line's panel open; going back to the list gives the next
        // place the same starting point.
        if (!v.ModoListaDe())
            v.btnListaDe->click();
    }
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    // While a line is being typed its keys are the box's: nothing is posted without it.
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(QApplication::focusWidget(), v.EdArticulo);
    QTest::keyClick(v.EdArticulo, Qt::Key_F2);
    EXPECT_FALSE(asentado());
    // The unfinished line is cancelled before the audit entries are compared.
    v.DBNavigatorDe->btnClick(B::Cancel);
    QStringList esperada;
    // Four turns for the four places, with one posting and one reversal each. The F2 pressed while
    // typing a line must add nothing. A new place in the table above needs this number raised.
    for (int vez = 0; vez < 4; ++vez)
        esperada << QStringLiteral("Asentar Programación de Mantenimiento No. 0001")
                 << QStringLiteral("Reversar Programación de Mantenimiento No. 0001");
    EXPECT_EQ(auditoria(), esperada);
}

// The print of the programme 0001 with the layouts in the installation folder, previewed as PDF.
class ImpresionProgMantenimiento : public ProgMantenimientoVentana {
protected:
    void SetUp() override {
        ProgMantenimientoVentana::SetUp();
        // The layouts are looked for in the test's own folder, which has none until copiarLayout()
        // is called.
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        m_global.EmpresaNit = QStringLiteral("800100200");
        // A second line, so the print must show two assets with their dates.
        linea(m_programa, m_mesa, dia(20, 3));
    }
    // Kept out of SetUp so a test can first print without the layout. A failed ASSERT here leaves
    // only this function, and the test goes on.
    void copiarLayout() {
        ASSERT_TRUE(QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_ProgramacionMnto.fr3"),
                                m_folder.file(QStringLiteral("RepAF_ProgramacionMnto.fr3"))));
    }
    // Takes the place of m_ui in this fixture, so messages are read from here. It is declared
    // before the scope that refers to it, so the scope ends first.
    VistaPdf m_vistaPdf{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vistaPdf};
};

// Tries the print three times: not posted, posted without a layout, and posted with it. The
// messages are cleared after the first so the second is compared alone.
TEST_F(ImpresionProgMantenimiento, OnlyAPostedProgrammePrintsAndAMissingLayoutIsSaid) {
    TProgMantenimiento& v = ventana();
    v.btnImprimir->click();
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("Debe Asentar la Programación de Mantenimiento ")});
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    m_vistaPdf.clearCalls();
    v.btnImprimir->click();
    EXPECT_EQ(m_vistaPdf.messageTexts(),
              QStringList{QStringLiteral("No Existe el Archivo RepAF_ProgramacionMnto.fr3")});
    // No preview may have been made by the refused attempts, so the count of one below belongs to
    // the last attempt.
    EXPECT_TRUE(m_vistaPdf.m_textos.isEmpty());
    copiarLayout();
    v.btnImprimir->click();
    ASSERT_EQ(m_vistaPdf.m_textos.size(), 1) << m_vistaPdf.transcript().join(u'\n').toStdString();
    const QString& texto = m_vistaPdf.m_textos.front();
    // 000001 is the prefix 00 joined to the number 0001. The texts go through UTF-8 because the
    // title has an accented letter.
    for (const char* esperado : {"PROGRAMACIÓN DE MANTENIMIENTO", "000001", "MUNICIPIO DE PRUEBA", "800100200",
                                 "ANA PEREZ", "A001", "SILLA", "15/03/2024", "A002", "MESA", "20/03/2024"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_EQ(m_vistaPdf.m_nombres,
              QStringList{QStringLiteral("Programación de Mantenimiento - RepAF_ProgramacionMnto.fr3")});
    EXPECT_EQ(QApplication::focusWidget(), v.DBGdDatos);
}

} // namespace
