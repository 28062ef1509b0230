/*
 * Tests the depreciation voucher dialog on top of builders that belong to the test, so the calls
 * it makes can be read from m_llamadas. A step given to mostrar types into the open window and
 * closes it with one of its buttons. Both tests then compare the period lock, read with bloqueo,
 * to see whether accepting moved it from February to March.
 */
#include "posting/U_ComprobanDepre.h"
#include "tests/posting/CierrePeriodoPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The dialog registered as the program does, over the test's own voucher builders.
class ComprobanDepreTest : public CierrePeriodoPrueba {
protected:
    void SetUp() override {
        CierrePeriodoPrueba::SetUp();
        RegistrarComprobanDepre(m_ventanas, m_reglas);
    }
    // The step is queued first because show does not return while the dialog is open.
    bool mostrar(std::function<void(QWidget&)> paso) {
        AlMostrarModal(std::move(paso));
        return m_ventanas.show(QStringLiteral("Tcomprodepre"), {}).accepted;
    }

    TComprobanteDepreciacion m_reglas{m_global, generadores()};
    interaction::ModalWindows m_ventanas;
};

TEST_F(ComprobanDepreTest, TheFieldsAreResetAtEachShowingAndTheExportSwitchKeepsItsState) {
    const bool aceptado = mostrar([](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Comprobante de Depreciacion"));
        auto* prefijo = Hijo<QLineEdit>(ventana, "Edcodprefijo");
        EXPECT_EQ(prefijo->text(), QStringLiteral("00"));
        EXPECT_EQ(Hijo<QLineEdit>(ventana, "EdNumero")->text(), QStringLiteral("ACTDEP03"));
        EXPECT_EQ(QApplication::focusWidget(), prefijo);
        // Selecting the default 00 makes the typed text replace it. Of 123 only 12 stays, because
        // the field holds two characters.
        QTest::keyClick(prefijo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(prefijo, QStringLiteral("123"));
        EXPECT_EQ(prefijo->text(), QStringLiteral("12"));
        QTest::keyClick(Hijo<QCheckBox>(ventana, "ChkExportar"), Qt::Key_Space);
        QTest::mouseClick(Hijo<QPushButton>(ventana, "BtnAceptar"), Qt::LeftButton);
    });
    EXPECT_TRUE(aceptado);
    // The export setting reaches the builders before the conditions are tested, and the voucher
    // comes last with the typed prefix.
    EXPECT_EQ(m_llamadas, (QStringList{QStringLiteral("exportar S ACTDEP03"), QStringLiteral("condiciones"),
                                       QStringLiteral("privada 12 ACTDEP03 03")}));
    // With the export switch on, the dialog is accepted but the lock stays in February; the next
    // test leaves the switch alone and the lock moves.
    EXPECT_EQ(bloqueo(), QStringLiteral("02/2024"));

    // The mode is changed on the rules object the dialog already uses, and the proposed number
    // follows it: ACTDET03 instead of ACTDEP03.
    m_reglas.Modo = TModoComprobante::Total;
    // Cleared so that an empty list at the end speaks of the cancelled showing alone.
    m_llamadas.clear();
    const bool otraVez = mostrar([](QWidget& ventana) {
        EXPECT_EQ(Hijo<QLineEdit>(ventana, "Edcodprefijo")->text(), QStringLiteral("00"));
        EXPECT_EQ(Hijo<QLineEdit>(ventana, "EdNumero")->text(), QStringLiteral("ACTDET03"));
        EXPECT_EQ(Hijo<QLineEdit>(ventana, "EdNumero")->maxLength(), 8);
        EXPECT_TRUE(Hijo<QCheckBox>(ventana, "ChkExportar")->isChecked());
        QTest::mouseClick(Hijo<QPushButton>(ventana, "BtnCancelar"), Qt::LeftButton);
    });
    EXPECT_FALSE(otraVez);
    EXPECT_TRUE(m_llamadas.isEmpty());
}

TEST_F(ComprobanDepreTest, BuildersStoppedAtTheirGatesKeepTheDialogOpen) {
    m_condicion = TGeneradoresComprobante::Condicion::Abandonada;
    const bool aceptado = mostrar([this](QWidget& ventana) {
        QTest::mouseClick(Hijo<QPushButton>(ventana, "BtnAceptar"), Qt::LeftButton);
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_EQ(bloqueo(), QStringLiteral("02/2024"));
        // The condition is changed while the window is open: the second click must ask the
        // builders again and not reuse the first answer.
        m_condicion = TGeneradoresComprobante::Condicion::Lista;
        QTest::mouseClick(Hijo<QPushButton>(ventana, "BtnAceptar"), Qt::LeftButton);
    });
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(bloqueo(), QStringLiteral("03/2024"));
    EXPECT_EQ(comprobantes(), QStringList{QStringLiteral("00 ACTDEP03")});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operacion Terminada con Exito")});
}

} // namespace
