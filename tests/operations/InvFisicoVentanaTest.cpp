/*
 * Drives the real count window with keys and navigator buttons over the same test company, and
 * checks the focus, boxes, grids and database rows that result. ventana() builds the window on its
 * first call, so a test stores its counts before that and the window opens with them. Messages,
 * modal windows and progress go to a scripted service, which records them and gives the prepared
 * answers. The last test leaves the window aside and looks at how registration enables the menu
 * items.
 */
#include "operations/U_InvFisico.h"
#include "operations/U_RegistroOperaciones.h"
#include "tests/operations/InvFisicoPrueba.h"
#include "tests/support/GrillaVisible.h"
#include "tests/support/VentanaPrueba.h"

#include "app/U_RegistroAplicacion.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using B = ui::NavigateButton;

namespace {

// Gives the names of the modal windows requested, in the order of the calls, leaving out messages
// and other kinds of call.
QStringList Modales(const interaction::ScriptedService& ui) {
    QStringList nombres;
    for (const interaction::Call& c : ui.calls())
        if (c.kind == interaction::Call::Kind::Modal)
            nombres << c.name;
    return nombres;
}

// The count window over the company of InvFisicoPrueba, shown and active.
class InvFisicoVentana : public InvFisicoPrueba {
protected:
    // The window works on the fixture's data and rules, so it has to be destroyed before the base
    // class takes them down. Resetting is harmless when a test never asked for the window.
    void TearDown() override {
        m_ventanaInv.reset();
        InvFisicoPrueba::TearDown();
    }
    // Builds the window on the first call and returns the same one afterwards. Counts stored later
    // would not be in what it read on opening.
    TfrmInvFisico& ventana() {
        if (!m_ventanaInv) {
            // The window is the view of the rules: the fixture's own view goes.
            m_reglas.Ventana = TVentanaInvFisico{};
            m_ventanaInv = std::make_unique<TfrmInvFisico>(m_global, m_datosAc, m_motor, m_reglas);
            // Qt gives keyboard focus only within an active window, and the tests below compare
            // QApplication::focusWidget().
            MostrarActiva(*m_ventanaInv);
        }
        return *m_ventanaInv;
    }
    // Types as a user would, key by key. In a line edit the old text is selected first, so the
    // typing replaces it; in other widgets it goes in at the cursor.
    void escribir(QWidget* w, const QString& texto) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        QTest::keyClicks(w, texto);
    }
    // Null until ventana() is first called, and emptied again in TearDown.
    std::unique_ptr<TfrmInvFisico> m_ventanaInv;
};

// Reading the counts and every count's lines takes long on a large company: the progress window
// says what is read meanwhile and goes once the window can show them.
TEST_F(InvFisicoVentana, OpeningShowsWhatItReadsInTheProgressWindow) {
    m_ui.clearCalls();
    ventana();
    // The whole sequence is compared, so its order matters: the counts are announced at 0/2, the
    // text changes to the lines, then the bar moves to 1/2. There is no 2/2, because the progress
    // window is hidden at that point.
    EXPECT_EQ(m_ui.progress(), (QStringList{
                                   QStringLiteral("progress \"Abriendo Inventario Físico...\" \"Leyendo los "
                                                  "inventarios\" 0/2"),
                                   QStringLiteral("progress item \"Leyendo los artículos contados\""),
                                   QStringLiteral("progress 1/2"),
                                   QStringLiteral("progress hidden"),
                               }));
}

TEST_F(InvFisicoVentana, ANewCountIsProposedTypedWithTheKeysAndSavedFromTheResponsibleBox) {
    TfrmInvFisico& v = ventana();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Inventario Físico"));
    EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(QApplication::focusWidget(), v.DBGdDatos);
    // Insert on the list starts a new count with the next number, service 00 and today's date
    // proposed and the responsible left empty.
    QTest::keyClick(v.DBGdDatos, Qt::Key_Insert);
    ASSERT_EQ(cabecera().state(), data::State::Insert);
    EXPECT_EQ(v.EdCampo1->text(), QStringLiteral("001"));
    EXPECT_EQ(v.Servicio.Caja->text(), QStringLiteral("00"));
    EXPECT_TRUE(v.Responsable.Caja->text().isEmpty());
    // The field holds a date and time, so only its date part is compared.
    EXPECT_EQ(cabecera().value(u"FECHA").toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(QApplication::focusWidget(), v.EdCampo1);
    // Return walks number, date, observations, service; the service proposes its responsible.
    QTest::keyClick(v.EdCampo1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.EdFecha);
    QTest::keyClick(v.EdFecha, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.DBObservaciones);
    QTest::keyClicks(v.DBObservaciones, QStringLiteral("PISO 2"));
    QTest::keyClick(v.DBObservaciones, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.DBObservaciones) << "Return moves on only from the text's start";
    // Home brings the cursor to the start of the text, from where Return leaves the box.
    QTest::keyClick(v.DBObservaciones, Qt::Key_Home);
    QTest::keyClick(v.DBObservaciones, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.Servicio.Caja);
    // Replaces the proposed 00. The lower-case code is accepted and shows as S1 once the count is
    // saved.
    escribir(v.Servicio.Caja, QStringLiteral("s1"));
    QTest::keyClick(v.Servicio.Caja, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.Responsable.Caja);
    EXPECT_EQ(v.Servicio.Etiqueta->text(), QStringLiteral("SISTEMAS"));
    // Nobody typed 100: it was filled in on leaving the service box, which also looked up both
    // names.
    EXPECT_EQ(v.Responsable.Caja->text(), QStringLiteral("100"));
    EXPECT_EQ(v.Responsable.Etiqueta->text(), QStringLiteral("ANA PEREZ"));
    // Return in this last box saves the count, with no button pressed.
    QTest::keyClick(v.Responsable.Caja, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(numeros(), QStringList{"001"});
    EXPECT_EQ(cabecera().state(), data::State::Browse);
    EXPECT_EQ(v.Servicio.Caja->text(), QStringLiteral("S1"));
    EXPECT_EQ(v.Responsable.Etiqueta->text(), QStringLiteral("ANA PEREZ"));
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT OBSERV FROM FISICO")).toString(),
              QStringLiteral("PISO 2"));
    // The navigator's edit right after is the user's own, not dropped.
    v.DBNavigator->btnClick(B::Edit);
    EXPECT_EQ(cabecera().state(), data::State::Edit);
    // Escape leaves the edit, so the data set is back in Browse.
    QTest::keyClick(v.EdCampo1, Qt::Key_Escape);
    EXPECT_EQ(cabecera().state(), data::State::Browse);
}

TEST_F(InvFisicoVentana, LinesTakeACodeOrABarcodeAndTheConditionSavesThem) {
    conteo("001", QDate(2024, 3, 5));
    TfrmInvFisico& v = ventana();
    // Return on the list opens the chosen count as a document, where its lines can be entered.
    QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
    ASSERT_FALSE(v.ModoLista());
    v.DBNavigatorDe->btnClick(B::Insert);
    ASSERT_EQ(lineas().state(), data::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), v.EdArticulo);
    EXPECT_EQ(v.cmbEstado->currentText(), QStringLiteral("Bueno"));
    // Four digits are short of a full barcode, so they are padded to 13 before the asset is looked
    // up; the box then shows the code of the asset found in place of the digits typed.
    QTest::keyClicks(v.EdArticulo, QStringLiteral("4567"));
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A002")) << "the short barcode padded to 13";
    EXPECT_EQ(v.LbNomArticulo->text(), QStringLiteral("MESA"));
    EXPECT_EQ(QApplication::focusWidget(), v.cmbEstado);
    // The second entry is Regular, stored as R.
    v.cmbEstado->setCurrentIndex(1);
    // Return in the condition box saves the line; the second line below is saved with F11 from the
    // same box.
    QTest::keyClick(v.cmbEstado, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT ESTADO FROM DEFISICO")), QStringList{"R"});
    v.DBNavigatorDe->btnClick(B::Insert);
    // This barcode already has its 13 digits and is looked up as typed.
    QTest::keyClicks(v.EdArticulo, QStringLiteral("7701234567890"));
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    EXPECT_EQ(v.EdArticulo->text(), QStringLiteral("A001"));
    QTest::keyClick(v.cmbEstado, Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(lineas().recordCount(), 2);
    // The lines keep the order in which they were entered, not that of their codes.
    EXPECT_EQ(Columna(lineas(), "codarticulo"), (QStringList{"A002", "A001"}));
    EXPECT_EQ(Columna(lineas(), "nomestado"), (QStringList{"Regular", "Bueno"}));
}

// The count's lines show the asset's code, name and condition; the line's own key, a number of the
// database, shows nowhere, and a line is still saved with F11 from its last box.
TEST_F(InvFisicoVentana, TheLinesShowTheAssetsCodeAndNeverTheLinesKey) {
    conteo("001", QDate(2024, 3, 5));
    TfrmInvFisico& v = ventana();
    QTest::keyClick(v.DBGdDatos, Qt::Key_Return);
    ASSERT_FALSE(v.ModoLista());
    // A002 goes in before A001, so the rows compared below show the order of entry.
    for (const char* codigo : {"A002", "A001"}) {
        v.DBNavigatorDe->btnClick(B::Insert);
        QTest::keyClicks(v.EdArticulo, QString::fromLatin1(codigo));
        QTest::keyClick(v.EdArticulo, Qt::Key_Return);
        QTest::keyClick(v.cmbEstado, Qt::Key_F11);
    }
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_FALSE(v.EdCampo1De->isVisible());
    // The lines may be showing one at a time, and the button is a toggle, so it is pressed only
    // when the list is not yet visible.
    if (!v.ModoListaDe())
        v.btnListaDe->click();
    // The full set of titles is compared, so a column with the line's key would fail here.
    EXPECT_EQ(grilla::Titulos(*v.DBGdDatosDe),
              (QStringList{QStringLiteral("Cód. Artículo"), QStringLiteral("Artículo"), QStringLiteral("Estado")}));
    EXPECT_EQ(grilla::Filas(*v.DBGdDatosDe),
              (QStringList{QStringLiteral("A002|MESA|Bueno"), QStringLiteral("A001|SILLA|Bueno")}));
}

TEST_F(InvFisicoVentana, F2PostsF3ReversesAndAPostedCountRefusesItsEdit) {
    const int id = conteo("001", QDate(2024, 3, 5), "S1", {{m_silla, "B"}});
    TfrmInvFisico& v = ventana();
    // F2 posts the count by filling in FECASENTAD; a null there means not posted. Both the table
    // and the data set must show it, since the window goes on working with the latter.
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    EXPECT_FALSE(
        m_datos.BDActual.scalar(QStringLiteral("SELECT FECASENTAD FROM FISICO WHERE FISICOID = ?"), {id}).isNull());
    EXPECT_FALSE(cabecera().value(u"FECASENTAD").isNull());
    QTest::keyClick(v.DBGdDatos, Qt::Key_F2);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Inv. Físico YA ASENTADO!!!")});
    m_ui.clearCalls();
    // The refusal must leave the data set in Browse and the focus on the list, not in a box of a
    // count that cannot be changed.
    v.DBNavigator->btnClick(B::Edit);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Inventario Físico Asentado. No se puede Modificar!!!")});
    EXPECT_EQ(cabecera().state(), data::State::Browse);
    EXPECT_EQ(QApplication::focusWidget(), v.DBGdDatos);
    m_ui.clearCalls();
    // F3 empties FECASENTAD again without asking or reporting anything.
    QTest::keyClick(v.DBGdDatos, Qt::Key_F3);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_TRUE(cabecera().value(u"FECASENTAD").isNull());
}

TEST_F(InvFisicoVentana, CtrlIOpensTheCountSheetAndTheSearchByStarListsEveryCount) {
    conteo("001", QDate(2024, 3, 5));
    // The two counts lie in different months, so a list limited to one date would show only one of
    // them.
    conteo("002", QDate(2024, 4, 5));
    TfrmInvFisico& v = ventana();
    // The answer is prepared beforehand, so the report window is recorded and returns without
    // waiting for a user.
    m_ui.answerModal(QStringLiteral("TRepInvFisico2"), {});
    QTest::keyClick(v.DBGdDatos, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Modales(m_ui), QStringList{QStringLiteral("TRepInvFisico2")});
    v.EdBuscar->setFocus();
    // No count has the number 9. The message is given and the list keeps what it was showing.
    QTest::keyClicks(v.EdBuscar, QStringLiteral("9"));
    QTest::keyClick(v.EdBuscar, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Inv. Físico no Encontrado!!!")});
    EXPECT_EQ(Columna(cabecera(), "NUMERO"), (QStringList{"001", "002"}));
    v.EdBuscar->setFocus();
    v.EdBuscar->clear();
    QTest::keyClicks(v.EdBuscar, QStringLiteral("*"));
    QTest::keyClick(v.EdBuscar, Qt::Key_Return);
    EXPECT_EQ(Columna(cabecera(), "NUMERO"), (QStringList{"001", "002"}));
}

TEST_F(InvFisicoVentana, TheMenuItemsAreEnabledOnceTheWindowsAndTheReportAreRegistered) {
    // The two results hold the state of each item before and after registration, in the order of
    // the names given: all three start disabled and end enabled.
    const auto [antes, despues] = menuHabilitado(
        {QStringLiteral("TfrmInvFisico"), QStringLiteral("TRepInvFisico"), QStringLiteral("TProgMantenimiento")});
    EXPECT_EQ(antes, (QList<bool>{false, false, false}));
    EXPECT_EQ(despues, (QList<bool>{true, true, true}));
}

} // namespace
