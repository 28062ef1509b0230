/*
 * Checks that a user of a fresh demo installation can reach the asset card from the main window,
 * and that it can't be reached without the right to it. The fixture opens the demo company and
 * registers the card, and a test then builds the main window when it is ready for it. Opening is
 * tried through the menu action, the Ctrl+M shortcut and the toolbar button, with a helper that
 * records which modal window appeared and closes it.
 */
#include "app/U_DatosAc.h"
#include "app/U_InstalacionDemo.h"
#include "app/U_PrincipalAc.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "posting/U_GlobalAC.h"
#include "purchases/U_GlobalI.h"
#include "register/U_Material.h"
#include "register/U_ReglasMaterial.h"
#include "tests/support/DemoPrueba.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <QToolBar>
#include <QToolButton>

namespace {

const QString kClave = QStringLiteral("Demo-2024*");

// A new user's machine: the demo installation made, its company opened and ADMIN logged in on the
// current month, the main window shown with the asset card registered.
class MaterialMenuTest : public ::testing::Test {
protected:
    // A fatal assertion inside AbrirDemo returns only from that function, so the failure is tested
    // here to avoid registering the card on a half-opened company.
    void SetUp() override {
        AbrirDemo(m_global, m_inst, m_layouts, kClave);
        if (HasFatalFailure())
            return;
        RegistrarMaterial(m_ventanas, m_global, m_datosAc, m_entradas, m_reglas);
    }
    // The window goes first, while the globals it was built on are still alive. The environment
    // variable belongs to the whole process, so it is removed to keep it from reaching later
    // tests.
    void TearDown() override {
        m_principal.reset();
        qunsetenv(TInstalacionDemo::VariableClave);
    }

    // Called from the test and not from SetUp, so that a test can change the user's rights before
    // the window reads them. The wait matters for Ctrl+M: a shortcut isn't delivered to a window
    // that isn't active.
    TPrincipalAc& principal() {
        m_principal = std::make_unique<TPrincipalAc>(m_global, m_ac, m_gi);
        m_principal->AbrirArchivos(true);
        m_principal->show();
        m_principal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_principal.get()));
        return *m_principal;
    }
    // Does `abrir` and gives the name of the modal window that came up, closed with Esc.
    static QString abre(const std::function<void()>& abrir) {
        // Stays empty if no modal window appears, so a caller that compares it with "TMaterial"
        // fails and doesn't pass unnoticed.
        QString abierta;
        AlMostrarModal([&abierta](QWidget& ventana) {
            abierta = ventana.objectName();
            QTest::keyClick(Hijo<QWidget>(ventana, "DBGdDatos"), Qt::Key_Escape);
        });
        abrir();
        QTest::qWait(0);
        return abierta;
    }

    // Declaration order matters from here on: the two paths are computed from m_folder, and later
    // members take references to earlier ones. C++ builds members in this order and destroys them
    // in reverse.
    testsupport::TempFolder m_folder;
    QString m_inst = m_folder.file(QStringLiteral("Bienor"));
    QString m_layouts = m_folder.file(QStringLiteral("layouts"));
    interaction::ModalWindows m_ventanas;
    ConVentanas m_ui{m_ventanas};
    interaction::ScopedService m_scope{m_ui};
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    TDatosAc m_datosAc{m_datos};
    TReglasMaterial m_reglas{m_datosAc, m_global};
    TEntradasMaterial m_entradas;
    TGLobalAC m_ac{m_global};
    TGlobalI m_gi;
    std::unique_ptr<TPrincipalAc> m_principal;
};

TEST_F(MaterialMenuTest, MenuCtrlMAndTheToolBarOpenTheCard) {
    TPrincipalAc& p = principal();
    QAction* item = p.Accion(QStringLiteral("TMaterial"));
    ASSERT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("Bienes Muebles e Inmuebles"));
    EXPECT_EQ(abre([item] { item->trigger(); }), QStringLiteral("TMaterial"));
    EXPECT_EQ(abre([&p] { QTest::keyClick(&p, Qt::Key_M, Qt::ControlModifier); }), QStringLiteral("TMaterial"));
    // The button is reached through its action, as a toolbar creates the widget itself and the
    // action is what carries the name.
    auto* barra = p.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    auto* articulos = p.findChild<QAction*>(QStringLiteral("AArticulos"));
    ASSERT_NE(articulos, nullptr);
    auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(articulos));
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->text(), QStringLiteral("Artículos"));
    EXPECT_EQ(abre([boton] { boton->click(); }), QStringLiteral("TMaterial"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
}

// The right is removed before principal() builds the window, so this checks what the window shows
// when it is created. The menu item and the toolbar button are separate actions, and both must be
// hidden.
TEST_F(MaterialMenuTest, WithoutTheRightTheItemAndItsButtonAreAbsent) {
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE USUID = ? AND CODIGO = 'A01'"),
                             {m_global.UsuarioId});
    TPrincipalAc& p = principal();
    EXPECT_FALSE(p.Accion(QStringLiteral("TMaterial"))->isVisible());
    EXPECT_FALSE(p.findChild<QAction*>(QStringLiteral("AArticulos"))->isVisible());
}

} // namespace
