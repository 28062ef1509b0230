// The asset coding and the additional costs opened from the purchase invoice window's pop-up menus.
#include "tests/purchases/CodificacionPrueba.h"

#include "purchases/U_Compras.h"

#include "posting/U_GlobalAC.h"

#include <QAction>
#include <QMenu>

namespace {

// Each test opens the invoice window through abrir(), so a test can first change the stored
// purchase, for instance post it, and have the window start from that state.
class CodificacionCompras : public CodificacionPrueba {
protected:
    // The window is built on *m_compras and the other fixture objects, so it is destroyed before
    // the base TearDown runs.
    void TearDown() override {
        m_ventana.reset();
        CodificacionPrueba::TearDown();
    }
    TCompras& abrir() {
        m_ventana = std::make_unique<TCompras>(m_global, m_globalAC, m_motor, *m_compras);
        m_ventana->resize(1024, 700);
        MostrarActiva(*m_ventana);
        m_ventana->VerDocumento();
        return *m_ventana;
    }

    TGLobalAC m_globalAC{m_global};
    std::unique_ptr<TCompras> m_ventana;
};

TEST_F(CodificacionCompras, TheLinePopUpCodesTheCurrentLineAndTheListPopUpDistributesTheCosts) {
    TCompras& v = abrir();
    EXPECT_TRUE(v.PopMenuDe->actions().contains(v.CodificarActivos1));
    EXPECT_EQ(v.CodificarActivos1->text(), QStringLiteral("Codificar Activos"));
    EXPECT_TRUE(v.Popmenu->actions().contains(v.DistribuirCostosAdicionales1));
    EXPECT_EQ(v.DistribuirCostosAdicionales1->text(), QStringLiteral("Distribuir Costos Adicionales ..."));
    // Both dialogs get an empty answer in advance, so neither trigger waits for a user. Clearing
    // the calls afterwards leaves only those made by the two actions to be counted.
    m_ui.answerModal(QStringLiteral("TDekardexAct"), {});
    m_ui.answerModal(QStringLiteral("TDistriCostosAd"), {});
    m_ui.clearCalls();
    v.CodificarActivos1->trigger();
    v.DistribuirCostosAdicionales1->trigger();
    ASSERT_EQ(m_ui.calls().size(), 2u) << m_ui.transcript().join(u'|').toStdString();
    EXPECT_EQ(m_ui.calls()[0].name, QStringLiteral("TDekardexAct"));
    EXPECT_EQ(m_ui.calls()[0].arguments.value(QStringLiteral("titulo")).toString(), QStringLiteral("Compra:00000001"));
    EXPECT_EQ(reglas().Linea(), m_linea);
    EXPECT_EQ(m_ui.calls()[1].name, QStringLiteral("TDistriCostosAd"));
    // Coding works on one line, while the costs are distributed over the whole purchase, so this
    // dialog receives the purchase's id and not the line's.
    EXPECT_EQ(m_ui.calls()[1].arguments.value(QStringLiteral("kardexId")), m_compra);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), &v) << "the focus comes back to the invoice window";
}

TEST_F(CodificacionCompras, APostedPurchaseIsNotCoded) {
    asentar();
    TCompras& v = abrir();
    m_ui.clearCalls();
    v.CodificarActivos1->trigger();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Compra asentada no se puede modificar")});
    // The refusal message is itself the one recorded call; a second would mean that the coding
    // window had opened.
    EXPECT_EQ(m_ui.calls().size(), 1u) << "no window";
}

} // namespace
