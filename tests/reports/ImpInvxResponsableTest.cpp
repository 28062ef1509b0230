/*
 * Drives two modal dialogs from the outside and checks the answers they hand back. Each test gives
 * mostrar a window name, its arguments and a step. The step works the widgets while the dialog is
 * up and must also close it, and the accepted flag and named values come back as a ModalResult.
 * The showings of the check list form a chain, since its select-all box carries its state from one
 * to the next.
 */
#include "reports/U_DatosEnvioInvResp.h"
#include "reports/U_ImpInvxResponsable.h"
#include "reports/U_OpcFiltroInvResp.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// The two small dialogs of the mailing, shown through the registry as the run shows them.
class DialogosCorreoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both windows are registered before a test runs, because show finds them by name.
        RegistrarImpInvxResponsable(m_ventanas);
        RegistrarOpcFiltroInvResp(m_ventanas);
    }
    // Shows the window by name and runs `paso` on it once it is up; its answer.
    interaction::ModalResult mostrar(const QString& nombre, const QVariantMap& argumentos,
                                     std::function<void(QWidget&)> paso) {
        // The step is handed over before show is called, since show gives its answer only after
        // the dialog has closed.
        AlMostrarModal(std::move(paso));
        return m_ventanas.show(nombre, argumentos);
    }
    interaction::ModalWindows m_ventanas;
};

TEST_F(DialogosCorreoTest, TheCheckListStartsUntickedKeepsSelectAllAndAnswersOnlyWhenAccepted) {
    const QStringList entradas{UDatosEnvioInvResp::Entrada(QStringLiteral("1001"), QStringLiteral("ANA"), QString()),
                               UDatosEnvioInvResp::Entrada(QStringLiteral("1002"), QStringLiteral("LUIS"), QString())};
    interaction::ModalResult r =
        mostrar(UDatosEnvioInvResp::kListaTerceros, {{QStringLiteral("entradas"), entradas}}, [](QWidget& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Terceros Inventario por Responsable"));
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Btncancelar"));
            auto* lista = Hijo<QListWidget>(w, "ChkList");
            EXPECT_EQ(lista->count(), 2);
            EXPECT_EQ(lista->item(0)->checkState(), Qt::Unchecked);
            lista->item(1)->setCheckState(Qt::Checked);
            auto* marcarTodos = Hijo<QCheckBox>(w, "chkseleccionartodo");
            marcarTodos->setFocus();
            // Return on the box moves the focus to the accept button without ticking it, so the
            // answer below still holds only the second entry.
            QTest::keyClick(marcarTodos, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Btnaceptar"));
            Hijo<QPushButton>(w, "Btnaceptar")->click();
        });
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("marcadas")).toStringList(), QStringList{entradas[1]});

    // The first showing left the box unticked, so a single click here ticks it and every entry
    // with it.
    r = mostrar(UDatosEnvioInvResp::kListaTerceros, {{QStringLiteral("entradas"), entradas}}, [](QWidget& w) {
        Hijo<QCheckBox>(w, "chkseleccionartodo")->click();
        EXPECT_EQ(Hijo<QListWidget>(w, "ChkList")->item(1)->checkState(), Qt::Checked);
        Hijo<QPushButton>(w, "Btnaceptar")->click();
    });
    EXPECT_EQ(r.values.value(QStringLiteral("marcadas")).toStringList(), entradas);

    // This showing needs the one before: the box comes back ticked, yet the entries do not follow
    // it.
    r = mostrar(UDatosEnvioInvResp::kListaTerceros, {{QStringLiteral("entradas"), entradas}}, [](QWidget& w) {
        EXPECT_TRUE(Hijo<QCheckBox>(w, "chkseleccionartodo")->isChecked()) << "keeps its last state";
        EXPECT_EQ(Hijo<QListWidget>(w, "ChkList")->item(0)->checkState(), Qt::Unchecked) << "entries start unticked";
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_FALSE(r.accepted);
    EXPECT_TRUE(r.values.value(QStringLiteral("marcadas")).toStringList().isEmpty());
}

TEST_F(DialogosCorreoTest, TheFilterAnswersOneTwoOrZero) {
    // The third case checks a radio button and then rejects, so its 0 shows that a choice counts
    // only once accepted.
    const struct {
        const char* radio;
        bool aceptar;
        int opcion;
    } casos[] = {{"rbperiodoact", true, 1}, {"rbtodos", true, 2}, {"rbperiodoact", false, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcion);
        const interaction::ModalResult r = mostrar(UDatosEnvioInvResp::kFiltro, {}, [&c](QWidget& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Filtrar"));
            Hijo<QRadioButton>(w, c.radio)->setChecked(true);
            if (c.aceptar)
                Hijo<QPushButton>(w, "BtnAceptar")->click();
            else
                static_cast<QDialog&>(w).reject();
        });
        EXPECT_EQ(r.values.value(QStringLiteral("opcion")).toInt(), c.opcion);
    }
}

} // namespace
