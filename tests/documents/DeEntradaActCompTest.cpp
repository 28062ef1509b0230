/*
 * Checks the dialog that splits an entry's line into components, and the rule that works out the
 * next component code. The fixture stores a pending entry with one line of A001 and gives the
 * dialog that line's id; the tests then work through the navigator and read DEENTRADAACTCOMP back
 * to see what was really saved. Rows that must exist beforehand are inserted by SQL, before the
 * first call of dialogo(). The code rule is tested on its own at the end, without a company or a
 * window.
 */
#include "tests/documents/VentanaDocumentoPrueba.h"

#include "documents/U_DeEntradaActComp.h"
#include "documents/U_ReglasEntradas.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBNavigator.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

using interaction::MessageKind;
using interaction::Result;
using B = ui::NavigateButton;

namespace {

// The components of the line of A001 "SILLA" (brand ACME, model X1, 12 months' guarantee, 60 months
// of useful life) on a pending entry.
class DeEntradaActComp : public VentanaDocumentoPrueba {
protected:
    void SetUp() override {
        VentanaDocumentoPrueba::SetUp();
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET MARCA = 'ACME', MODELO = 'X1', TGARANTIA = 12, "
                                                "TIPOBIEN = 'M' WHERE MATID = ?"),
                                 {m_silla});
        // saldo() leaves the useful life null, so it is set here for the dialog to have 60 months
        // to propose.
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VUTIL = 60 WHERE MATID = ?"), {m_silla});
        m_entrada = documento(TTipoMov::EN, QStringLiteral("0001"));
        m_linea = linea(m_entrada, m_silla, 100);
    }
    void TearDown() override {
        m_dialogo.reset();
        VentanaDocumentoPrueba::TearDown();
    }
    TDeEntradaActComp& dialogo() {
        if (!m_dialogo) {
            m_dialogo = std::make_unique<TDeEntradaActComp>(m_global, *m_documentos);
            // The line's id is set before the dialog is shown, so that it opens on the components
            // of that line.
            m_dialogo->IdDetalle = m_linea;
            MostrarActiva(*m_dialogo);
        }
        return *m_dialogo;
    }
    // Inserts the row directly, past the dialog's checks, and can therefore put a component on a
    // line of another entry.
    void componente(const char* codigo, int detransaId, const char* metodo = "1") {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEENTRADAACTCOMP (DETRANSAID, CODIGOCOMP, TIPODEPRE, "
                                                "PORCENTAJEVALOR) VALUES (?, ?, ?, 50)"),
                                 {detransaId, QString::fromLatin1(codigo), QString::fromLatin1(metodo)});
    }
    // Lists the components of all entries in order of creation, not just those of m_linea.
    QStringList codigos() {
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT CODIGOCOMP FROM DEENTRADAACTCOMP ORDER BY DEENTRADAACTCOMPID"));
    }

    int m_entrada = 0;
    int m_linea = 0;
    std::unique_ptr<TDeEntradaActComp> m_dialogo;
};

TEST_F(DeEntradaActComp, TheFirstComponentIsProposedWithTheAssetsData) {
    TDeEntradaActComp& d = dialogo();
    d.DBNavigator->btnClick(B::Insert);
    EXPECT_EQ(d.DBcodigoact->text(), QStringLiteral("0001"));
    EXPECT_EQ(d.DBMarca->text(), QStringLiteral("ACME"));
    EXPECT_EQ(d.DBModelo->text(), QStringLiteral("X1"));
    EXPECT_EQ(d.DBDesmat->text(), QStringLiteral("SILLA"));
    EXPECT_EQ(d.DataSet()->value(u"VUTIL").toDouble(), 60.0);
    EXPECT_EQ(d.DataSet()->value(u"TGARANTIA").toDouble(), 12.0);
    // No article has the code 0001 here, so the proposed code is saved at the first attempt.
    d.DBNavigator->btnClick(B::Post);
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("0001")});
}

// The proposed 0001 belongs to an article. The suggestion continues the asset's own series:
// A001-05 is an article and A001-06 a pending component, so the first free code is A001-07.
TEST_F(DeEntradaActComp, AnExistingCodesSuggestionIsSavedOnlyOnTheSecondSave) {
    articulo("0001", "OTRO");
    articulo("A001-05", "PARTE");
    // A component of another pending entry holds the next code.
    const int otra = linea(documento(TTipoMov::EN, QStringLiteral("0002")), m_mesa, 10);
    componente("A001-06", otra);
    TDeEntradaActComp& d = dialogo();
    d.DBNavigator->btnClick(B::Insert);
    // Answering No leaves the typed code, the insertion and the focus as they were, so the user
    // can correct it.
    m_ui.answer(Result::No);
    m_ui.clearCalls();
    d.DBNavigator->btnClick(B::Post);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{texto("Este Código de Activo Ya Esta Asignado, Desea Que El Sistema Le "
                                                     "Sugiera Código Consecutivo ")});
    EXPECT_EQ(d.DataSet()->state(), data::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), d.DBcodigoact);
    EXPECT_EQ(d.DBcodigoact->text(), QStringLiteral("0001"));
    m_ui.answer(Result::Yes);
    // Answering Yes only writes the suggestion in the box; the record stays in insertion until it
    // is saved again.
    d.DBNavigator->btnClick(B::Post);
    EXPECT_EQ(d.DBcodigoact->text(), QStringLiteral("A001-07"));
    EXPECT_EQ(d.DataSet()->state(), data::State::Insert);
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("A001-06")}) << "not saved yet";
    m_ui.clearCalls();
    d.DBNavigator->btnClick(B::Post);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("A001-06"), QStringLiteral("A001-07")}));
}

TEST_F(DeEntradaActComp, APostedEntrysComponentsOnlyShow) {
    componente("C1", m_linea);
    // The entry is posted before the dialog is built, so it opens on a posted document.
    posted(m_entrada);
    TDeEntradaActComp& d = dialogo();
    m_ui.clearCalls();
    for (B boton : {B::Insert, B::Edit, B::Delete}) {
        d.DBNavigator->btnClick(boton);
        EXPECT_EQ(d.DataSet()->state(), data::State::Browse);
    }
    // The buttons do nothing and stay silent: the double has recorded no call of any kind, not
    // even a warning.
    EXPECT_TRUE(m_ui.calls().empty()) << m_ui.transcript().join(u'|').toStdString();
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("C1")});
}

TEST_F(DeEntradaActComp, RealEstateShowsItsBoxesAndReturnGoesThroughThem) {
    const struct {
        const char* tipo;
        bool inmueble;
        const char* siguiente;
    } casos[] = {{"I", true, "DBCodidentif"}, {"M", false, "DBSerial"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET TIPOBIEN = ? WHERE MATID = ?"),
                                 {QString::fromLatin1(c.tipo), m_silla});
        // The kind of asset has changed in the database, so each case opens a new dialog.
        m_dialogo.reset();
        TDeEntradaActComp& d = dialogo();
        // isHidden() tells whether the box itself was hidden, whatever the state of its parents,
        // which isVisible() would mix in.
        EXPECT_EQ(!d.pagcaract2->isHidden(), c.inmueble);
        d.DBNavigator->btnClick(B::Insert);
        d.DBDesmat->setFocus();
        QTest::keyClick(d.DBDesmat, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.siguiente));
        d.DBNavigator->btnClick(B::Cancel);
    }
}

TEST_F(DeEntradaActComp, TheUnitLabelsFollowTheStoredMethod) {
    componente("C1", m_linea, "1");
    TDeEntradaActComp& d = dialogo();
    d.btnLista->click();
    EXPECT_EQ(d.lblUnidad->text(), QStringLiteral("Meses"));
    d.DBNavigator->btnClick(B::Edit);
    d.CMBDEPRE->setCurrentIndex(1);
    // Qt emits activated only when the user chooses, not on setCurrentIndex(), so the signal is
    // sent by hand.
    Q_EMIT d.CMBDEPRE->activated(1);
    EXPECT_EQ(d.lblUnidad->text(), QStringLiteral("Meses"));
    d.DBNavigator->btnClick(B::Post);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT TIPODEPRE FROM DEENTRADAACTCOMP")).toString(),
              QStringLiteral("2"));
    // Index 1 is stored as method "2", and only the save turns both labels from months to hours.
    EXPECT_EQ(d.lblUnidad->text(), QStringLiteral("Horas"));
    EXPECT_EQ(d.lblUnidadNiif->text(), QStringLiteral("Horas"));
}

// The width is kept while it suffices (A0099 to A0100) and grows on a carry (A999 to A1000).
// Without trailing digits 001 is appended, and eleven nines, more than a 32-bit integer holds, are
// replaced by 001.
TEST(SiguienteCodigoComponente, TheTrailingDigitsStepOnAndWidenOnACarry) {
    const struct {
        const char* codigo;
        const char* siguiente;
    } casos[] = {{"A0099", "A0100"},  {"0001", "0002"}, {"A999", "A1000"},
                 {"COMP", "COMP001"}, {"", "001"},      {"X99999999999", "X001"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(TReglasEntradas::SiguienteCodigo(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.siguiente));
    }
}

} // namespace
