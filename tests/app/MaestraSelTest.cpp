/*
 * Drives the city selection window with simulated keys and checks what it shows, how it moves the
 * dataset and what it hands back. The fixture fills a company database with three cities and opens
 * one dataset, which the test and the window share, so moves made in the window can be read from
 * the dataset's cursor. A test packs fields, captions and widths into a map, has the window
 * prepared from it and shown, and then sends keys to the grid or the search box. The last test
 * goes through the registry of modal windows instead, with its keys queued beforehand.
 */
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_MaestraSel.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "schema/Structure.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

// A selection list over the cities of a company database made from the structure script.
class MaestraSelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The location comes first because the database is then created through this same
        // connection object.
        m_datos.BDActual.setLocation(m_folder.file(QStringLiteral("EMPRESA.GDB")));
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
        const char* filas[][3] = {
            {"05001", "MEDELLIN", "ANTIOQUIA"}, {"11001", "BOGOTA", "CUNDINAMARCA"}, {"05088", "BELLO", "ANTIOQUIA"}};
        for (const auto& f : filas)
            m_datos.BDActual.execute(
                QStringLiteral("INSERT INTO CIUDANE (CODIGO, NOMBRE, DEPARTAMENTO) VALUES ('%1', '%2', '%3')")
                    .arg(QLatin1String(f[0]), QLatin1String(f[1]), QLatin1String(f[2])));
        m_ciudades.setCommandText(QStringLiteral("SELECT * FROM CIUDANE ORDER BY CIUDANEID"));
        m_ciudades.open();
    }

    // The dataset travels as an untyped pointer to the fixture's member: the map owns nothing, and
    // the receiver must cast back to exactly data::ClientDataSet. Captions and widths pair with
    // the fields by position.
    QVariantMap argumentos(const QStringList& campos, const QStringList& titulos) {
        return {{QStringLiteral("dataset"), QVariant::fromValue(static_cast<void*>(&m_ciudades))},
                {QStringLiteral("titulo"), QStringLiteral("Ciudades")},
                {QStringLiteral("campos"), campos},
                {QStringLiteral("titulos"), titulos},
                {QStringLiteral("anchos"), QVariantList{80, 0, 120}}};
    }
    // Shows the list, prepared with the arguments, without making it modal.
    void mostrar(const QVariantMap& args) {
        // Preparar has to run before show. The window must also become active, since the focus
        // checks fail in an inactive one.
        m_sel.Preparar(args);
        m_sel.show();
        m_sel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_sel));
    }
    QWidget* grid() { return m_sel.findChild<QWidget*>(QStringLiteral("DBGdDatos")); }
    QLineEdit* busca() { return m_sel.findChild<QLineEdit*>(QStringLiteral("EdBuscar")); }
    // Reads the row under the shared cursor, so it tells where the window left it.
    QString codigo() const { return m_ciudades.value(u"CODIGO").toString().trimmed(); }

    // Members are destroyed in reverse order: the window goes before the dataset it points to, and
    // the folder goes last, after the database objects.
    TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    data::ClientDataSet m_ciudades{m_datos.BDActual};
    TfrmMaestraSel m_sel{m_global};
};

const QStringList kCampos{QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("DEPARTAMENTO")};
const QStringList kTitulos{QStringLiteral("Código"), QStringLiteral("Nombre"), QString()};

TEST_F(MaestraSelTest, ColumnsAndSearchListComeFromTheArguments) {
    mostrar(argumentos(kCampos, kTitulos));
    EXPECT_EQ(m_sel.windowTitle(), QStringLiteral("Seleccionar"));
    EXPECT_EQ(m_sel.findChild<QLabel*>(QStringLiteral("lbltitulo"))->text(), QStringLiteral("Ciudades"));
    auto* tabla = m_sel.findChild<QTableView*>(QStringLiteral("DBGdDatos"));
    int visibles = 0;
    for (int c = 0; c < tabla->model()->columnCount(); ++c)
        visibles += tabla->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(visibles, 3);
    // Translates the first position on screen into a model column, as the two orders may differ.
    const int primera = tabla->horizontalHeader()->logicalIndex(0);
    EXPECT_EQ(tabla->model()->headerData(primera, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(tabla->columnWidth(primera), 80);
    auto* columnas = m_sel.findChild<QComboBox*>(QStringLiteral("cboxBuscar"));
    ASSERT_EQ(columnas->count(), 2) << "a field without a caption is shown but not searched";
    EXPECT_EQ(m_ciudades.indexFieldNames(), QStringLiteral("CODIGO"));
}

TEST_F(MaestraSelTest, ASearchLocatesAndOnlyTabReturnsTheSelection) {
    mostrar(argumentos(kCampos, kTitulos));
    QTest::keyClick(grid(), Qt::Key_F6);
    EXPECT_EQ(m_ciudades.indexFieldNames(), QStringLiteral("NOMBRE"));
    // The B typed on the grid moves to the search box, the rest is typed there, and small letters
    // become capitals: B + og gives BOG.
    QTest::keyClick(grid(), Qt::Key_B);
    QTest::keyClicks(busca(), QStringLiteral("og"));
    EXPECT_EQ(busca()->text(), QStringLiteral("BOG"));
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(codigo(), QStringLiteral("11001"));
    EXPECT_EQ(busca()->text(), QString());
    EXPECT_TRUE(grid()->hasFocus());

    QTest::keyClick(grid(), Qt::Key_Z);
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(codigo(), QStringLiteral("11001")) << "no match leaves the cursor where it was";
    EXPECT_EQ(busca()->text(), QString());

    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_TRUE(m_sel.isVisible()) << "Return selects nothing";
    QTest::keyClick(grid(), Qt::Key_Tab);
    EXPECT_FALSE(m_sel.isVisible());
    EXPECT_EQ(m_sel.result(), QDialog::Accepted);
    // Comparing the whole map also proves that DEPARTAMENTO, though shown, is not returned.
    EXPECT_EQ(m_sel.Resultado(), (QVariantMap{{QStringLiteral("codigo"), QStringLiteral("11001")},
                                              {QStringLiteral("nombre"), QStringLiteral("BOGOTA")}}));
}

TEST_F(MaestraSelTest, OneFieldReturnsNoNameAndEscReturnsNothing) {
    mostrar(argumentos({QStringLiteral("CODIGO")}, {QStringLiteral("Código")}));
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_F6);
    EXPECT_EQ(m_ciudades.indexFieldNames(), QStringLiteral("CODIGO")) << "one search column only";
    QTest::keyClick(grid(), Qt::Key_Tab);
    EXPECT_EQ(m_sel.Resultado(), (QVariantMap{{QStringLiteral("codigo"), QStringLiteral("05001")}}));

    // The same window is prepared again after an accepted selection, so an empty result shows that
    // the earlier code does not linger.
    mostrar(argumentos(kCampos, kTitulos));
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_FALSE(m_sel.isVisible());
    EXPECT_EQ(m_sel.result(), QDialog::Rejected);
    EXPECT_TRUE(m_sel.Resultado().isEmpty());
}

TEST_F(MaestraSelTest, RegisteredUnderItsNameAndShownModally) {
    interaction::ModalWindows ventanas;
    RegistrarMaestraSel(ventanas, m_global);
    ASSERT_TRUE(ventanas.contains(QStringLiteral("TfrmMaestraSel")));
    // The modal show further down blocks, so the keys are queued first and run inside its event
    // loop.
    QTimer::singleShot(0, [] {
        QWidget* lista = QApplication::activeModalWidget();
        ASSERT_NE(lista, nullptr);
        QWidget* tabla = lista->findChild<QWidget*>(QStringLiteral("DBGdDatos"));
        // The 0 and the 508 make 0508, which fits 05088 but not 05001.
        QTest::keyClick(tabla, Qt::Key_0);
        auto* busca = lista->findChild<QLineEdit*>(QStringLiteral("EdBuscar"));
        QTest::keyClicks(busca, QStringLiteral("508"));
        QTest::keyClick(busca, Qt::Key_Return);
        QTest::keyClick(tabla, Qt::Key_Tab);
    });
    const interaction::ModalResult r = ventanas.show(QStringLiteral("TfrmMaestraSel"), argumentos(kCampos, kTitulos));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(), QStringLiteral("05088"));
    EXPECT_EQ(r.values.value(QStringLiteral("nombre")).toString(), QStringLiteral("BELLO"));
}

} // namespace
