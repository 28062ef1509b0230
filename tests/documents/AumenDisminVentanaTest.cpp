/*
 * Drives the increase/decrease window as a user would, with key presses and navigator buttons, and
 * checks the focus, the messages and the row that ends up in DETRANSA. The fixture stores one
 * document, and the window is built at the first call of ventana(), so a test sets the company
 * type or adds lines first and asks for the window afterwards. nuevaLinea() starts a line on that
 * window, and teclear() fills a box and leaves it with Return. columna() reads the saved result
 * from the database rather than from the form.
 */
#include "tests/documents/VentanaDocumentoPrueba.h"

#include "documents/U_AumenDismin.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>

using B = ui::NavigateButton;

namespace {

// The valuation window over a pending valuation 0001 of S1 (company type "P" unless a test says
// otherwise), the user holding every right of the kind.
class AumenDisminVentanaTest : public VentanaDocumentoPrueba {
protected:
    void SetUp() override {
        VentanaDocumentoPrueba::SetUp();
        for (int accion : {1, 2, 4, 6, 7, 8})
            derecho(QString::number(200 + accion));
        // Tests for other company types overwrite this value before they first call ventana(),
        // because the window is built there.
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
        m_id = documento(TTipoMov::VD, QStringLiteral("0001"));
    }
    // The window was built from the globals and *m_documentos, so it is destroyed before the base
    // fixture is torn down.
    void TearDown() override {
        m_ventana.reset();
        VentanaDocumentoPrueba::TearDown();
    }
    // Builds and shows the window once and returns the same one afterwards. Whatever the window
    // should find when it is created, such as the company type or stored lines, has to be in place
    // before the first call.
    TAumenDismin& ventana() {
        if (!m_ventana) {
            m_ventana = std::make_unique<TAumenDismin>(m_global, m_globalAC, *m_documentos, rutina());
            MostrarActiva(*m_ventana);
            m_ventana->btnLista->click();
        }
        return *m_ventana;
    }
    // A new line of the chair, its asset typed and Return pressed: the focus on the local value.
    TAumenDismin& nuevaLinea(const char* articulo = "A001") {
        TAumenDismin& v = ventana();
        v.DBNavigatorDe->btnClick(B::Insert);
        QTest::keyClicks(v.EdArticulo, QString::fromLatin1(articulo));
        QTest::keyClick(v.EdArticulo, Qt::Key_Return);
        return v;
    }
    // Replaces the whole content of a box: Ctrl+A and Delete clear it first, so the result does
    // not depend on what it held. The final Return makes the box check its value, so a refusal
    // shows as a message and as focus that has not moved on.
    static void teclear(QWidget* w, const QString& texto) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Delete);
        QTest::keyClicks(w, texto);
        QTest::keyClick(w, Qt::Key_Return);
    }
    // The column name goes into the statement as text because a parameter can stand for a value
    // but not for an identifier; callers pass literals. There is no filter by line, so this suits
    // tests whose document has a single line.
    double columna(const char* c) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT %1 FROM DETRANSA WHERE TRANSAID = ?").arg(QLatin1String(c)), {m_id})
            .toDouble();
    }

    std::unique_ptr<TAumenDismin> m_ventana;
    int m_id = 0;
};

TEST_F(AumenDisminVentanaTest, ALocalChangeFillsAnEmptyNiifBoxAndKeepsATypedOne) {
    TAumenDismin& v = nuevaLinea();
    ASSERT_EQ(QApplication::focusWidget(), v.DBCostou);
    // The box is emptied explicitly, so that only the copy from the local value can put 100 there,
    // whatever a new line starts with.
    v.DataSetDe()->setValue(u"COSTOUNIIF", QVariant());
    teclear(v.DBCostou, QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(v.DataSetDe()->value(u"COSTOUNIIF").toDouble(), 100.0);
    v.DataSetDe()->setValue(u"COSTOUNIIF", 130.0);
    teclear(v.DBCostou, QStringLiteral("120"));
    EXPECT_DOUBLE_EQ(v.DataSetDe()->value(u"COSTOUNIIF").toDouble(), 130.0);
    v.DBNavigatorDe->btnClick(B::Cancel);
}

// One pair of values as typed. The pairs fix the rule as a comparison of magnitudes: -150 passes
// against -100 although it is the smaller signed number, -50 is refused, and the equal pair -100
// and -100 passes. Against a local value of 0, a NIIF value of 40 passes too.
struct TCasoNiif {
    const char* local;
    const char* niif;
    bool aceptado;
};

class NiifVentanaTest : public AumenDisminVentanaTest, public ::testing::WithParamInterface<TCasoNiif> {};

TEST_P(NiifVentanaTest, ASmallerNiifChangeIsRefusedInItsBoxAndALargerOneSaved) {
    const TCasoNiif& c = GetParam();
    TAumenDismin& v = nuevaLinea();
    teclear(v.DBCostou, QString::fromLatin1(c.local));
    teclear(v.DBvalorcompNIIF, QString::fromLatin1(c.niif));
    if (c.aceptado) {
        EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
        EXPECT_NE(QApplication::focusWidget(), v.DBvalorcompNIIF);
        // The administrative cost goes with an increase only.
        EXPECT_EQ(v.DBCostoAdmin->isEnabled(), QString::fromLatin1(c.local).toDouble() > 0);
        // Both ways store the line that columna() then reads. A local value of 100 leaves the
        // administrative cost box enabled, and Return in it saves; for -100 and 0 the box is
        // disabled, so the navigator has to post.
        if (v.DBCostoAdmin->isEnabled())
            QTest::keyClick(v.DBCostoAdmin, Qt::Key_Return);
        else
            v.DBNavigatorDe->btnClick(B::Post);
        EXPECT_DOUBLE_EQ(columna("COSTOUNIIF"), QString::fromLatin1(c.niif).toDouble());
    } else {
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("Valor Aumento/Disminución NIIF no puede ser menor.")});
        EXPECT_EQ(QApplication::focusWidget(), v.DBvalorcompNIIF);
        // The refused line stays open in Insert with its values, so it can be corrected instead of
        // typed again.
        EXPECT_EQ(v.DataSetDe()->state(), data::State::Insert);
        v.DBNavigatorDe->btnClick(B::Cancel);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, NiifVentanaTest,
                         ::testing::Values(TCasoNiif{"100", "90", false}, TCasoNiif{"100", "150", true},
                                           TCasoNiif{"-100", "-50", false}, TCasoNiif{"-100", "-100", true},
                                           TCasoNiif{"-100", "-150", true}, TCasoNiif{"0", "40", true}));

TEST_F(AumenDisminVentanaTest, AValueLosesItsThousandsSeparatorsWhileItsBoxHasTheFocus) {
    TAumenDismin& v = nuevaLinea();
    // At most 11 characters are typed; the shown value may be longer.
    teclear(v.DBCostou, QStringLiteral("1234567.5012"));
    // The typed text has 12 characters, so the last one is dropped and 1234567.501 remains. Once
    // the box loses the focus it shows separators and two decimals, 1,234,567.50.
    v.DBvalorcompNIIF->setFocus();
    EXPECT_EQ(v.DBCostou->text(), QStringLiteral("1,234,567.50"));
    v.DBCostou->setFocus();
    EXPECT_EQ(v.DBCostou->text(), QStringLiteral("1234567.50"));
    v.DBNavigatorDe->btnClick(B::Cancel);
}

TEST_F(AumenDisminVentanaTest, AValueThatIsNoNumberIsRefusedInItsBox) {
    TAumenDismin& v = nuevaLinea();
    teclear(v.DBCostou, QStringLiteral("1X"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Valor Aumento/Disminución Inválido.")});
    EXPECT_EQ(QApplication::focusWidget(), v.DBCostou);
    // Drops the first refusal from the record, so the next comparison sees only the message of the
    // NIIF box.
    m_ui.clearCalls();
    teclear(v.DBCostou, QStringLiteral("10"));
    teclear(v.DBvalorcompNIIF, QStringLiteral("--"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Valor Aumento/Disminución NIIF Inválido.")});
    EXPECT_EQ(QApplication::focusWidget(), v.DBvalorcompNIIF);
    v.DBNavigatorDe->btnClick(B::Cancel);
}

TEST_F(AumenDisminVentanaTest, AGovernmentEntityHidesTheNiifBoxAndStoresZero) {
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    TAumenDismin& v = nuevaLinea();
    EXPECT_FALSE(v.DBvalorcompNIIF->isVisible());
    teclear(v.DBCostou, QStringLiteral("100"));
    // With the NIIF box hidden, Return in the local value has to skip straight to this check box.
    ASSERT_EQ(QApplication::focusWidget(), v.chkMejora);
    QTest::keyClick(v.chkMejora, Qt::Key_Return);
    // The next box is taken from the focus instead of by name; Return in it stores the line.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(columna("COSTOU"), 100.0);
    EXPECT_DOUBLE_EQ(columna("COSTOUNIIF"), 0.0);
}

TEST_F(AumenDisminVentanaTest, TheCaptionsNameTheSecondBooksOfAStateOwnedCompany) {
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("E"));
    TAumenDismin& v = ventana();
    QStringList titulos;
    for (const ui::GridColumn& c : v.DBGdDatosDe->shownColumns())
        titulos << c.title;
    EXPECT_TRUE(titulos.contains(QStringLiteral("Valor NICSP"))) << titulos.join(u',').toStdString();
}

TEST_F(AumenDisminVentanaTest, ANiifOnlyLineTotalsZero) {
    TAumenDismin& v = nuevaLinea();
    teclear(v.DBCostou, QStringLiteral("0"));
    teclear(v.DBvalorcompNIIF, QStringLiteral("40"));
    v.DBNavigatorDe->btnClick(B::Post);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(columna("COSTOUNIIF"), 40.0);
    // The header total follows the local value, 0, and not the 40 of the NIIF column.
    EXPECT_DOUBLE_EQ(
        m_datos.BDActual.scalar(QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"), {m_id}).toDouble(),
        0.0);
}

TEST_F(AumenDisminVentanaTest, TheImprovementBoxIsCarriedToANewLine) {
    linea(m_id, m_silla, 10);
    m_datos.BDActual.execute(QStringLiteral("UPDATE DETRANSA SET MEJORA = 'S' WHERE TRANSAID = ?"), {m_id});
    TAumenDismin& v = ventana();
    // MEJORA was written straight to the table, so the line is read again and the check box set
    // from it.
    v.DataSetDe()->refresh();
    v.ActualizaLookupDe();
    EXPECT_TRUE(v.chkMejora->isChecked());
    EXPECT_FALSE(v.chkMejora->isEnabled()) << "a shown line's box is locked";
    // Insert unlocks the box but keeps the tick of the line shown before.
    v.DBNavigatorDe->btnClick(B::Insert);
    EXPECT_TRUE(v.chkMejora->isEnabled());
    EXPECT_TRUE(v.chkMejora->isChecked());
    QTest::keyClicks(v.EdArticulo, QStringLiteral("A002"));
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    teclear(v.DBCostou, QStringLiteral("20"));
    v.DBNavigatorDe->btnClick(B::Post);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    // The document now has two lines and the first already carries 'S', so only the filter by
    // asset proves that the new line got it as well.
    EXPECT_EQ(
        m_datos.BDActual
            .scalar(QStringLiteral("SELECT MEJORA FROM DETRANSA WHERE TRANSAID = ? AND MATID = ?"), {m_id, m_mesa})
            .toString(),
        QStringLiteral("S"));
    EXPECT_FALSE(v.chkMejora->isEnabled());
}

} // namespace
