/*
 * Tests the valuation and impairment report over one fixed set of March 2024 documents: first the
 * query that UDatosValorizacionDete::Abrir opens, then the dialog that prints it. The fixture
 * writes the documents before each test, and the expected rows and totals follow from their
 * amounts. The dialog test plays a user's session in order, so each print depends on the deliverer
 * and dates that earlier steps left in the boxes.
 */
#include "reports/U_DatosValorizacionDete.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepValorizacionDete.h"
#include "tests/reports/DocumentosPrueba.h"
#include "tests/support/Disposicion.h"
#include "tests/support/Registradas.h"

#include <QToolButton>

namespace {

// In March: a posted valuation of three lines delivered by ANA (900), one delivered by LUIS (50),
// a pending one, one without deliverer and one without lines.
class RepValorizacionDeteTest : public DocumentosPrueba {
protected:
    void SetUp() override {
        DocumentosPrueba::SetUp();
        copiarLayout(UDatosValorizacionDete::kLayout);
        // The day comes from the id, so document 40 falls on 10 March and 44 on 14 March, inside
        // the range the tests ask for.
        const auto valorizacion = [](int id, bool asentado, QVariant entrega, double costot) {
            return TDocumento{.id = id,
                              .tipo = "VD",
                              .fecha = QDate(2024, 3, 10 + id % 10),
                              .asentado = asentado,
                              .origen = 101,
                              .entrega = entrega,
                              .costot = costot,
                              .registro = "AVALUO TECNICO"};
        };
        // Three lines share one document total of 900: a query that joined the lines without
        // grouping would return the document three times and add up to 2700.
        movimiento(valorizacion(40, true, 201, 900),
                   {{.id = 401, .activo = 101}, {.id = 402, .activo = 102}, {.id = 403, .activo = 103}});
        movimiento(valorizacion(41, true, 202, 50), {{.id = 411, .activo = 104}});
        // This one and the next two lie in the March range and fail on one condition each: 42 is
        // not posted, 43 has a null deliverer, 44 has no lines.
        movimiento(valorizacion(42, false, 201, 70), {{.id = 421, .activo = 105}});
        movimiento(valorizacion(43, true, {}, 80), {{.id = 431, .activo = 106}});
        movimiento(valorizacion(44, true, 201, 90), {});
    }
};

TEST_F(RepValorizacionDeteTest, OneRowPerPostedDocumentWithLinesDelivererAndServiceTheThirdPartyExact) {
    // The code is compared whole and untrimmed: 100 is a prefix of 1002 and finds nothing, and
    // neither does 1002 with a leading space. An empty code means any deliverer.
    const struct {
        const char* tercero;
        QStringList filas;
    } casos[] = {
        {"", {"00 0040|SISTEMAS|ANA ENTREGA|AVALUO TECNICO|900", "00 0041|SISTEMAS|LUIS RECIBE|AVALUO TECNICO|50"}},
        {"1002", {"00 0041|SISTEMAS|LUIS RECIBE|AVALUO TECNICO|50"}},
        {"100", {}},
        {" 1002", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tercero);
        // ASSERT ends the test if the query does not open, so no rows are read from a failed
        // result.
        ASSERT_TRUE(UDatosValorizacionDete::Abrir(m_global, QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                  QString::fromLatin1(c.tercero)));
        EXPECT_EQ(filas({"numero", "Servicio", "nomentrega", "obs", "valor"}), c.filas);
    }
}

TEST_F(RepValorizacionDeteTest, TheDialogPicksTheDelivererWithItsButtonTypesSpaceAndPrintsEachDocumentOnce) {
    TRepValorizacionDete dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Reporte Valorizaciones/Deterioros"));
    EXPECT_EQ(recorridoHasta("BtnAceptar"), QStringList({"EdFecini", "edfecfin", "Edproveedor", "BtnAceptar"}));
    auto* tercero = Hijo<QLineEdit>(dialogo, "Edproveedor");
    tercero->setFocus();
    QTest::keyClicks(tercero, QStringLiteral("a b"));
    EXPECT_EQ(tercero->text(), QStringLiteral("A B")) << "Space typed, the letters in capitals";
    EXPECT_TRUE(m_vista.calls().empty());
    // The answer is queued before the click, because the modal picker is answered while click() is
    // still running.
    m_vista.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("1001")}}});
    Hijo<QToolButton>(dialogo, "btnProveedor")->click();
    // ASSERT guards the index into calls() on the next line.
    ASSERT_EQ(m_vista.calls().size(), 1u);
    EXPECT_EQ(m_vista.calls()[0].arguments.value(QStringLiteral("terceros")), QStringLiteral("todos"));
    EXPECT_EQ(tercero->text(), QStringLiteral("1001"));
    EXPECT_TRUE(m_global.CodigoSeleccionado.isEmpty());

    // Starts false and is set by the callback during the print, so the check fails both when the
    // dialog is hidden and when nothing is shown.
    bool visible = false;
    m_vista.m_alMostrar = [&] { visible = dialogo.isVisible(); };
    // The dates were not touched, so the March range expected below is the one the dialog opens
    // with.
    QString texto = imprimir(dialogo, "BtnAceptar").simplified();
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(visible);
    EXPECT_TRUE(texto.contains(QStringLiteral("REPORTE DE VALORIZACIONES/DETERIOROS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Fecha de Corte: 01/03/2024 al 31/03/2024")));
    EXPECT_TRUE(texto.contains(QStringLiteral("00 0040 10/03/2024 SISTEMAS ANA ENTREGA AVALUO TECNICO 900.00")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTALES: 900.00"))) << "three lines, counted once";

    // Without the deliverer, document 41 joins in: 900 + 50 = 950.
    tercero->clear();
    texto = imprimir(dialogo, "BtnAceptar").simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTALES: 950.00"))) << texto.toStdString();

    // The start is valid and 30 February does not exist, so the focus must land on the end box.
    fechas(dialogo, "EdFecini", "edfecfin", QStringLiteral("01/03/2024"), QStringLiteral("30/02/2024"));
    EXPECT_TRUE(imprimir(dialogo, "BtnAceptar").isEmpty());
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Formato de Fecha No Valido")});
    EXPECT_EQ(foco(), QStringLiteral("edfecfin"));
}

TEST_F(RepValorizacionDeteTest, TheDialogShowsEveryControlWholeAndItsMenuItemIsEnabled) {
    TRepValorizacionDete dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(disposicion::Revisar(dialogo, dialogo.objectName()), QStringList());
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TRepValorizacionDete")));
}

} // namespace
