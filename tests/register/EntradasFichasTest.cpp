#include "register/U_Material.h"
#include "register/U_ReglasFicha.h"
#include "tests/register/MaterialPrueba.h"

#include <QToolButton>

namespace {

// The card's two entries of additional data, chosen on the card's option panel.
class EntradasFichasTest : public MaterialPrueba {
protected:
    void SetUp() override {
        MaterialPrueba::SetUp();
        UFicha::RegistrarEntradas(m_entradas);
        m_ui.answerModal(QStringLiteral("TDatosAdicBien"), {true, {}})
            .answerModal(QStringLiteral("TDatosAdicBienInmueble"), {true, {}});
    }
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
    ASSERT_EQ(codigos(), QStringList{QStringLiteral("M-1")});
    auto* legales = hijo<QToolButton>("btnDatosAdic");
    auto* inmueble = hijo<QToolButton>("BtnAdicInmueble");
    EXPECT_EQ(legales->text(), QStringLiteral("Datos Adicionales"));
    EXPECT_EQ(inmueble->text(), QStringLiteral("Datos Adicionales"));
    m_ui.clearCalls();
    inmueble->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Articulo No es de Tipo Inmueble.")});
    EXPECT_TRUE(abiertas().isEmpty());
    legales->click();
    EXPECT_EQ(abiertas(), QStringList{QStringLiteral("TDatosAdicBien")});
}

TEST_F(EntradasFichasTest, TheRealEstateDataOpenForARealEstateAsset) {
    agregar({.codigo = "I-1", .nombre = "LOTE", .tipobien = "I"});
    buscar(TItemBusqueda::Codigo, QStringLiteral("I-1"));
    ASSERT_EQ(codigos(), QStringList{QStringLiteral("I-1")});
    m_ui.clearCalls();
    hijo<QToolButton>("BtnAdicInmueble")->click();
    EXPECT_EQ(abiertas(), QStringList{QStringLiteral("TDatosAdicBienInmueble")});
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

} // namespace
