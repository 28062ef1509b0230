/*
 * Tests the entry registry itself with small lambdas in place of the real actions: the guard, the
 * action, the return of the focus and the handling of failures. Each run passes a new
 * TActivoActual over the same dataset, while its callbacks add to counters in the fixture, so the
 * expected counts accumulate within a test.
 */
#include "app/U_DatosAc.h"
#include "platform/db/Error.h"
#include "register/U_EntradasMaterial.h"
#include "tests/support/EmpresaPrueba.h"

namespace {

// The card's current asset over the asset rows of a company, with the refresh and the focus
// counted.
class EntradasMaterialTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        // Without a filter the list includes the system asset, and the dataset stands on it once
        // opened; the guard test relies on its id being 1.
        m_material.setCommandText(QStringLiteral("SELECT * FROM MATERIAL"));
        m_material.open();
    }
    TActivoActual activo() {
        return TActivoActual(m_global, m_datosAc, m_material, [this] { ++m_refrescos; }, [this] { ++m_focos; });
    }

    TDatosAc m_datosAc{m_datos};
    data::ClientDataSet m_material{m_datos.BDActual};
    int m_refrescos = 0;
    int m_focos = 0;
};

TEST_F(EntradasMaterialTest, GuardDecidesAndTheFocusComesBackEitherWay) {
    TEntradasMaterial entradas;
    QStringList hechos;
    bool disponible = false;
    // Guard and action write to the same list, so its order shows which ran and when. They capture
    // locals by reference, which lets the test change the guard's verdict without registering
    // again.
    entradas.Registrar(TEntradaMaterial::ModificarEstado,
                       {.Disponible = [&](const TActivoActual& a) {
                            hechos << QStringLiteral("guardia ") + a.MatId().toString();
                            return disponible;
                        },
                        .Ejecutar = [&](const TActivoActual& a) {
                            hechos << QStringLiteral("accion");
                            a.Actualizalockup();
                        }});
    entradas.Ejecutar(TEntradaMaterial::ModificarEstado, activo());
    EXPECT_EQ(hechos, QStringList{QStringLiteral("guardia 1")}) << "the system asset is current";
    EXPECT_EQ(m_focos, 1);
    disponible = true;
    entradas.Ejecutar(TEntradaMaterial::ModificarEstado, activo());
    EXPECT_EQ(hechos, (QStringList{QStringLiteral("guardia 1"), QStringLiteral("guardia 1"), QStringLiteral("accion")}));
    // The one refresh is the action's own call to Actualizalockup; the refused run made none.
    EXPECT_EQ(m_refrescos, 1);
    EXPECT_EQ(m_focos, 2);
}

TEST_F(EntradasMaterialTest, EntryNotRegisteredDoesNothing) {
    TEntradasMaterial entradas;
    EXPECT_FALSE(entradas.Registrada(TEntradaMaterial::Script));
    entradas.Ejecutar(TEntradaMaterial::Script, activo());
    // An entry that is not registered leaves even the focus alone, unlike one refused by its
    // guard.
    EXPECT_EQ(m_focos, 0);
    // A registration with neither guard nor action is rejected, whereas the next test registers
    // entries with an action alone.
    EXPECT_THROW(entradas.Registrar(TEntradaMaterial::Script, {}), std::invalid_argument);
}

TEST_F(EntradasMaterialTest, DatabaseFailureIsShownAndAbortIsSilent) {
    TEntradasMaterial entradas;
    // The table does not exist, so the statement fails in the database and the error's text names
    // it.
    entradas.Registrar(TEntradaMaterial::RecalcularSaldos, {.Ejecutar = [this](const TActivoActual&) {
                                                                m_datos.BDActual.execute(
                                                                    QStringLiteral("UPDATE NOTABLE SET X = 1"));
                                                            }});
    entradas.Registrar(TEntradaMaterial::CopiarArticulo,
                       {.Ejecutar = [](const TActivoActual&) { throw data::Abort(); }});
    entradas.Ejecutar(TEntradaMaterial::RecalcularSaldos, activo());
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_TRUE(m_ui.messages()[0].text.contains(QStringLiteral("NOTABLE")));
    entradas.Ejecutar(TEntradaMaterial::CopiarArticulo, activo());
    // Still the one message from the database failure: Abort added none.
    EXPECT_EQ(m_ui.messages().size(), 1u);
    // The focus came back after both runs, although each action ended in an exception.
    EXPECT_EQ(m_focos, 2);
}

TEST_F(EntradasMaterialTest, NoAssetIsCurrentInAnEmptyList) {
    m_material.close();
    m_material.setCommandText(QStringLiteral("SELECT * FROM MATERIAL WHERE CODIGO = 'NO'"));
    m_material.open();
    EXPECT_FALSE(activo().HayActivo());
    // Navegando holds even with no row, so it cannot stand in for HayActivo.
    EXPECT_TRUE(activo().Navegando());
}

} // namespace
