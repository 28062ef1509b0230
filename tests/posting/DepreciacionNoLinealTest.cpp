/*
 * Drives the production depreciation dialog with key presses and mouse clicks, then checks what it
 * left in the two books. Each test hands mostrar() a step that works on the open window and closes
 * it with one of its buttons. The dialog and the test share m_datosDialogo, so the list can be
 * read while the window is open.
 */
#include "posting/U_DepreciacionNoLineal.h"
#include "posting/U_DepreciacionProduccion.h"
#include "tests/posting/DepreciacionMesPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include "platform/ui/DBGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>

namespace {

// The dialog registered as the program does, over two assets by hours of work, "Zeta" (A1) and
// "Alfa" (A2), each with 100 hours used of 10,000 worth 100,000, and a straight-line asset; every
// one of them marked fully depreciated in the month.
class DepreciacionNoLinealTest : public DepreciacionMesPrueba {
protected:
    void SetUp() override {
        DepreciacionMesPrueba::SetUp();
        RegistrarDepreciacionNoLineal(m_ventanas, m_datosDialogo);
        // The names run against the order of the numbers, so that sorting by name visibly changes
        // the list.
        activo({.n = 1, .tipoDepre = "2", .marca = QDate(2024, 3, 1), .nombre = "Zeta"});
        activo({.n = 2, .tipoDepre = "3", .marca = QDate(2024, 3, 1), .nombre = "Alfa"});
        activo({.n = 3, .marca = QDate(2024, 3, 1)});
        for (int n = 1; n <= 2; ++n) {
            // 100,000 over 10,000 hours is 10 an hour, so February's 100 hours make 1,000. March
            // starts with no production and no depreciation.
            filas({.n = n, .mes = "02", .valor = 100000, .vutil = 10000, .depreciacion = 1000.0, .produccion = 100.0});
            filas({.n = n, .valor = 100000, .vutil = 10000});
        }
        filas({.n = 3});
    }
    // The step is registered before show(), which returns only once the dialog has closed.
    bool mostrar(std::function<void(QWidget&)> paso) {
        AlMostrarModal(std::move(paso));
        return m_ventanas.show(QStringLiteral("TDepreciacionNoLineal"), Marzo()).accepted;
    }
    static QStringList titulos(QWidget& ventana) {
        QStringList t;
        for (const ui::GridColumn& c : Hijo<ui::DBGrid>(ventana, "grdBienes")->shownColumns())
            t << c.title;
        return t;
    }

    // Declared before m_ventanas so that it is destroyed after the registry whose dialog uses it.
    TDepreciacionProduccion m_datosDialogo{m_global, m_ac};
    interaction::ModalWindows m_ventanas;
};

TEST_F(DepreciacionNoLinealTest, TheProductionTypedInTheGridIsDepreciatedOnAceptar) {
    // With type "E" the second book's columns are titled NICSP; the fixture's "P" gives the NIIF
    // titles checked in the other test.
    variable("GAF_GTIPOEMPRESA", "E");
    const bool aceptado = mostrar([&](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Bienes"));
        EXPECT_EQ(titulos(ventana), (QStringList{"Codigo", "Nombre", "Tipo Depreciación", "Vida Util", "Acum. Depre",
                                                 "V.Util.NICSP", "Ant.NICSP", "Valor a Depreciar"}));
        auto* grilla = Hijo<ui::DBGrid>(ventana, "grdBienes");
        // Position 7 on screen is "Valor a Depreciar"; it is translated because the model may
        // number its columns differently.
        grilla->setCurrentIndex(grilla->model()->index(0, grilla->horizontalHeader()->logicalIndex(7)));
        QTest::keyClick(grilla, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        // Selects the old figure so that typing replaces it instead of adding digits to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("30"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::mouseClick(Hijo<QPushButton>(ventana, "BtnAceptar"), Qt::LeftButton);
    });
    EXPECT_TRUE(aceptado);
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(valor(tabla, "SALDODEPRECIADO", 1).toDouble(), 30);
        // 30 hours at 10 each; SADEPRECIACION below holds the 1,000 depreciated up to February.
        EXPECT_EQ(depreciacion(tabla, 1), 300);
        EXPECT_EQ(valor(tabla, "SADEPRECIACION", 1).toDouble(), 1000);
    }
    // Nothing was typed for the second asset, so its month stays at zero.
    EXPECT_EQ(depreciacion("SALAJUSTES", 2), 0);
}

TEST_F(DepreciacionNoLinealTest, OrderingAndCancelarLeaveEveryMarkAndRow) {
    const QString antes = estado();
    QStringList nombres;
    const bool aceptado = mostrar([&](QWidget& ventana) {
        EXPECT_EQ(titulos(ventana).mid(5, 2), (QStringList{"V. Util NIIF", "Acum.Depre.NIIF"}));
        auto* orden = Hijo<QComboBox>(ventana, "cboxBuscar");
        EXPECT_EQ(orden->count(), 4);
        orden->setFocus();
        QTest::keyClick(orden, Qt::Key_Down);
        // Read while the dialog is still open, to see the order the combo box has just applied.
        nombres = Columna(m_datosDialogo.Lista(), "NOMBRE");
        QTest::mouseClick(Hijo<QPushButton>(ventana, "BtnCancelar"), Qt::LeftButton);
    });
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(nombres, (QStringList{"Alfa", "Zeta"}));
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(m_ui.calls().empty());
}

} // namespace
