/*
 * Drives the card's two additional-data buttons by clicking them and checks which dialog opens or
 * which message refuses. The dialogs are answered by the interaction double, so the tests see only
 * that they were asked for, by name. Each button test first adds an asset and searches for it,
 * because the entries act on the card's current asset. One further test looks at the value labels
 * of a card with no asset added.
 */
#include "register/U_Material.h"
#include "register/U_ReglasFicha.h"
#include "tests/register/MaterialPrueba.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace {

// The card's two entries of additional data, chosen on the card's option panel.
class EntradasFichasTest : public MaterialPrueba {
protected:
    void SetUp() override {
        MaterialPrueba::SetUp();
        // The answers are queued here for both dialogs, so a dialog opened by mistake shows up in
        // abiertas as a wrong name.
        UFicha::RegistrarEntradas(m_entradas);
        m_ui.answerModal(QStringLiteral("TDatosAdicBien"), {true, {}})
            .answerModal(QStringLiteral("TDatosAdicBienInmueble"), {true, {}});
    }
    // Names of the dialogs opened since the last clearCalls, in opening order, with messages left
    // out.
    QStringList abiertas() const {
        QStringList nombres;
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Modal)
                nombres << c.name;
        return nombres;
    }
};

TEST_F(EntradasFichasTest, TheLegalDataOpenForAnyAssetAndTheRealEstateDataRefuseAMovableOne) {
    agregar({.codigo = "M-1", .nombre = "SILLA"});
    buscar(TItemBusqueda::Codigo, QStringLiteral("M-1"));
    // Stops the test if the search did not leave exactly this asset, since the clicks below would
    // then prove nothing.
    ASSERT_EQ(codigos(), QStringList{QStringLiteral("M-1")});
    auto* legales = hijo<QToolButton>("btnDatosAdic");
    auto* inmueble = hijo<QToolButton>("BtnAdicInmueble");
    EXPECT_EQ(legales->text(), QStringLiteral("Datos Legales y Seguros"));
    EXPECT_EQ(inmueble->text(), QStringLiteral("Datos del Inmueble"));
    EXPECT_NE(legales->toolTip(), inmueble->toolTip()) << "each hint says what its button opens";
    m_ui.clearCalls();
    inmueble->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Articulo No es de Tipo Inmueble.")});
    EXPECT_TRUE(abiertas().isEmpty());
    legales->click();
    // The list still covers the earlier click on the real estate button, so a single name also
    // confirms that the refusal opened nothing.
    EXPECT_EQ(abiertas(), QStringList{QStringLiteral("TDatosAdicBien")});
}

// The current values are fields of the card before the asset is first saved: a box as wide as a
// large amount beside each caption.
TEST_F(EntradasFichasTest, TheCurrentValuesShowTheirBoxesBeforeTheAssetIsSaved) {
    for (const char* nombre : {"lblValorActual", "lblValorActualNIIF"}) {
        SCOPED_TRACE(nombre);
        auto* valor = hijo<QLabel>(nombre);
        ASSERT_NE(valor, nullptr);
        EXPECT_NE(valor->frameShape(), QFrame::NoFrame);
        // Measured with the label's own font, so the limit follows whatever font the platform
        // gives.
        EXPECT_GE(valor->minimumWidth(), valor->fontMetrics().horizontalAdvance(QStringLiteral("999,999,999.99")));
    }
}

TEST_F(EntradasFichasTest, TheRealEstateDataOpenForARealEstateAsset) {
    // The type "I" is the only difference that matters from the movable asset above, whose type is
    // left at the default of agregar.
    agregar({.codigo = "I-1", .nombre = "LOTE", .tipobien = "I"});
    buscar(TItemBusqueda::Codigo, QStringLiteral("I-1"));
    ASSERT_EQ(codigos(), QStringList{QStringLiteral("I-1")});
    m_ui.clearCalls();
    hijo<QToolButton>("BtnAdicInmueble")->click();
    EXPECT_EQ(abiertas(), QStringList{QStringLiteral("TDatosAdicBienInmueble")});
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

} // namespace
