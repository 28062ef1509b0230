/*
 * Drives the negative-articles voucher dialog with real key presses and clicks, while scripted
 * answers stand in for the picker windows. SetUp registers the dialog, and a test hands mostrar a
 * step that runs while the window is open. The first test follows the pickers and the Return key
 * through the fields; the second presses BtnAceptar until it has met three refusals.
 */
#include "posting/U_ArticulosNegativos.h"
#include "posting/U_CompArtNeg.h"
#include "tests/posting/ComprobantePrueba.h"
#include "tests/support/VentanaPrueba.h"

#include "platform/interaction/qt/ModalWindows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The dialog registered as the program does, over the rules of a company with its accounting
// database; the pickers answer through the scripted double.
class CompArtNegTest : public ComprobantePrueba {
protected:
    void SetUp() override {
        ComprobantePrueba::SetUp();
        RegistrarCompArtNeg(m_ventanas, m_reglas);
    }
    void TearDown() override {
        m_global.CerrarAdvertencias();
        ComprobantePrueba::TearDown();
    }
    // The step has to be queued before show, because show returns only after the dialog has
    // closed. The step must therefore end by closing the window, as both tests do with Escape.
    bool mostrar(std::function<void(QWidget&)> paso) {
        AlMostrarModal(std::move(paso));
        return m_ventanas.show(QStringLiteral("TCompArtNeg"), {}).accepted;
    }
    void elegira(const char* ventana, const char* codigo) {
        m_ui.answerModal(QString::fromLatin1(ventana),
                         {true, {{QStringLiteral("codigo"), QString::fromLatin1(codigo)}}});
    }

    // Declaration order matters here: m_ac is built on m_global, and m_reglas takes m_ac by name.
    TGLobalAC m_ac{m_global};
    TArticulosNegativos m_reglas{m_global, m_ac};
    interaction::ModalWindows m_ventanas;
};

TEST_F(CompArtNegTest, SpaceOpensTheCodesPickersAndReturnWalksTheFieldsToAceptar) {
    // Answers are queued per window name. The first TMaterial answer serves the Space key on
    // EdArticuloIni, and the cancelled one serves the later click on BtnArticulofin.
    elegira("TMaterial", "A7");
    elegira("TCodcontable", "163505");
    m_ui.answerModal(QStringLiteral("TMaterial"), {false, {}});
    const bool aceptado = mostrar([](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Comprobantes Articulos Negativos"));
        auto* inicial = Hijo<QLineEdit>(ventana, "EdArticuloIni");
        auto* final = Hijo<QLineEdit>(ventana, "EdArticuloFin");
        auto* cuentaFin = Hijo<QLineEdit>(ventana, "EdPUCFin");
        auto* tipo = Hijo<QComboBox>(ventana, "CbTipo");
        EXPECT_EQ(tipo->currentText(), QStringLiteral("Todos"));
        QTest::keyClick(inicial, Qt::Key_Space);
        EXPECT_EQ(inicial->text(), QStringLiteral("A7"));
        QTest::keyClick(cuentaFin, Qt::Key_Space);
        EXPECT_EQ(cuentaFin->text(), QStringLiteral("163505"));
        EXPECT_EQ(QApplication::focusWidget(), cuentaFin);
        // A picker closed without a code leaves the edit as it was.
        QTest::keyClicks(final, QStringLiteral("b9"));
        EXPECT_EQ(final->text(), QStringLiteral("B9"));
        QTest::mouseClick(Hijo<QPushButton>(ventana, "BtnArticulofin"), Qt::LeftButton);
        EXPECT_EQ(final->text(), QStringLiteral("B9"));
        EXPECT_EQ(QApplication::focusWidget(), final);
        // The walk starts at EdArticuloFin, which has the focus back after the cancelled picker,
        // so the first Return must land on EdPUCIni.
        const char* const orden[] = {"EdPUCIni", "EdPUCFin", "CbTipo", "Edcodprefijo", "EdNumero", "BtnAceptar"};
        for (const char* siguiente : orden) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(siguiente));
        }
        EXPECT_EQ(Hijo<QLineEdit>(ventana, "Edcodprefijo")->maxLength(), 2);
        EXPECT_EQ(Hijo<QLineEdit>(ventana, "EdNumero")->maxLength(), 8);
        QTest::keyClick(tipo, Qt::Key_Escape);
    });
    EXPECT_FALSE(aceptado);
    // An empty list proves that the three scripted pickers were really opened.
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
}

TEST_F(CompArtNegTest, AceptarShowsTheGatesAndPutsTheFocusOnTheFieldToFill) {
    mostrar([this](QWidget& ventana) {
        auto* prefijo = Hijo<QLineEdit>(ventana, "Edcodprefijo");
        auto* numero = Hijo<QLineEdit>(ventana, "EdNumero");
        auto* aceptar = Hijo<QPushButton>(ventana, "BtnAceptar");
        QTest::mouseClick(aceptar, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), prefijo);
        QTest::keyClicks(prefijo, QStringLiteral("01"));
        QTest::mouseClick(aceptar, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), numero);
        QTest::keyClicks(numero, QStringLiteral("NEG1"));
        // Set only once both fields are filled, so that the third click gets past the prefix and
        // number checks and meets this one.
        variable("GAF_INTEGRACONTA", "N");
        QTest::mouseClick(aceptar, Qt::LeftButton);
        EXPECT_TRUE(ventana.isVisible());
        QTest::keyClick(numero, Qt::Key_Escape);
    });
    // Three clicks give exactly three messages, so a click stops at the first unmet condition and
    // doesn't report the later ones.
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Debe configurar el Prefijo del Comprobante!!"),
                                                QStringLiteral("Debe configurar el Número del Comprobante!!"),
                                                QStringLiteral("Debe configurar la Integracion Contable!!")}));
}

} // namespace
