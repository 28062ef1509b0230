/*
 * Tests the novelties report from its query to its printed page and its workbook. The fixture adds
 * six novelties to a test database. UDatosNovedades::Abrir selects the rows for a set of options
 * and leaves them open; the row checks and CreaExcel, which is given no options, then read that
 * selection, so Abrir has to run first. The dialog tests work TRepNovedades through its controls,
 * while m_vista takes the place of the screen: it answers the pickers and records messages,
 * previews and started programs.
 */
#include "platform/sheet/XlsxReader.h"
#include "reports/U_DatosNovedades.h"
#include "reports/U_LibroReporte.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepNovedades.h"
#include "tests/reports/DocumentosPrueba.h"
#include "tests/support/Disposicion.h"
#include "tests/support/Registradas.h"

#include <QToolButton>

namespace {

using UDatosNovedades::TOpcionesNovedades;

// March's novelties: a damage of the desk numbered "0012" (ANA, reviewed by LUIS), a repair of the
// van (LUIS, not reviewed), a repair of the fridge of the asset group GM02 (ANA); a pending one of
// the desk, one of the asset "00" and one of April.
class RepNovedadesTest : public DocumentosPrueba {
protected:
    // The base SetUp runs first because the rows below go into m_datos.BDActual and refer to
    // assets and third parties by ids that are not inserted here. The layout is copied for the
    // test that prints.
    void SetUp() override {
        DocumentosPrueba::SetUp();
        copiarLayout(UDatosNovedades::kLayout);
        db::Attachment& b = m_datos.BDActual;
        // The system's own asset "00".
        const int sistema = b.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = '00'")).toInt();
        // The ids 1 and 2 given here are what the tipo column of the table below refers to, while
        // the filter and the printouts use the codes T1 and T2.
        b.execute(
            QStringLiteral("INSERT INTO TIPONOVEDAD (TIPONOVEDADID, CODIGO, DESCRIPCION) VALUES (1, 'T1', 'DANO')"));
        b.execute(QStringLiteral(
            "INSERT INTO TIPONOVEDAD (TIPONOVEDADID, CODIGO, DESCRIPCION) VALUES (2, 'T2', 'REPARACION')"));
        // Each row differs from the others in what a filter looks at. Novelty 3 is left out for
        // not being posted, 4 for belonging to asset "00" and 6 for its date, so March keeps 1, 2
        // and 5, numbered 0012, 0013 and 0015. An empty revisado is stored as NULL, meaning no
        // reviewer.
        const struct {
            int id, activo;
            const char* numero;
            QDate fecha;
            bool asentada;
            int tercero;
            QVariant revisado;
            int tipo;
        } novedades[] = {
            {1, 101, "0012", QDate(2024, 3, 5), true, 201, 202, 1},
            {2, 102, "0013", QDate(2024, 3, 10), true, 202, {}, 2},
            {3, 101, "0014", QDate(2024, 3, 11), false, 201, {}, 1},
            {4, sistema, "0016", QDate(2024, 3, 12), true, 201, {}, 1},
            {5, 112, "0015", QDate(2024, 3, 31), true, 201, {}, 2},
            {6, 103, "0017", QDate(2024, 4, 2), true, 201, {}, 2},
        };
        // FECHANOV is set one day before FECHA so that a report mixing up the two dates is caught:
        // novelty 1 has 05/03/2024 and 04/03/2024. FECHASENTAD is NULL for the pending novelty,
        // and that is its only mark of being pending.
        for (const auto& n : novedades)
            b.execute(QStringLiteral("INSERT INTO NOVEDAD (NOVEDADID, NUMERO, FECHA, FECHANOV, FECHASENTAD, NOVEDAD,"
                                     " TIPONOVEDADID, MATID, TERID, REVISADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {n.id, QString::fromLatin1(n.numero), Fecha(n.fecha), Fecha(n.fecha.addDays(-1)),
                       n.asentada ? Fecha(n.fecha) : QVariant(), QStringLiteral("NOVEDAD %1").arg(n.id), n.tipo,
                       n.activo, n.tercero, n.revisado});
    }
    // Both ends count as inside the range: novelty 5 falls on 31 March itself and is expected in
    // the results.
    static TOpcionesNovedades marzo() { return {.desde = QDate(2024, 3, 1), .hasta = QDate(2024, 3, 31)}; }
    // Joins the numbers in the order the rows are read, without sorting, so an expected string
    // checks the order of the selection as well as its content.
    QString numeros(const TOpcionesNovedades& o) {
        EXPECT_TRUE(UDatosNovedades::Abrir(m_global, o));
        return filas({"NUMERO"}).join(u' ');
    }
};

// Sets one filter at a time on top of the dates, so a failing case points to a single condition.
// The group restriction comes last because it changes what the user may see for the rest of the
// test.
TEST_F(RepNovedadesTest, OnlyPostedNoveltiesOfRealAssetsEachFilterAloneAndTheUsersGroups) {
    // The blanks around " A003 " and " 1001" check that codes are trimmed. Untrimmed, " A003 "
    // would sort before A001 in plain text order and let 0012 and 0013 through. An empty end
    // leaves the asset range open upwards. In the April case 0017 comes before 0015, against both
    // number and date, because asset 103 has a lower code than asset 112.
    const struct {
        const char* caso;
        TOpcionesNovedades opciones;
        const char* numeros;
    } casos[] = {
        {"every posted novelty of the dates", marzo(), "0012 0013 0015"},
        {"an asset range",
         {.desde = QDate(2024, 3, 1),
          .hasta = QDate(2024, 3, 31),
          .articuloIni = QStringLiteral("A002"),
          .articuloFin = QStringLiteral("A012")},
         "0013 0015"},
        {"an asset start alone",
         {.desde = QDate(2024, 3, 1),
          .hasta = QDate(2024, 3, 31),
          .articuloIni = QStringLiteral(" A003 "),
          .articuloFin = QString()},
         "0015"},
        {"the third party",
         {.desde = QDate(2024, 3, 1), .hasta = QDate(2024, 3, 31), .tercero = QStringLiteral(" 1001")},
         "0012 0015"},
        {"the reviewer",
         {.desde = QDate(2024, 3, 1), .hasta = QDate(2024, 3, 31), .revisado = QStringLiteral("1002")},
         "0012"},
        {"the type alone",
         {.desde = QDate(2024, 3, 1), .hasta = QDate(2024, 3, 31), .tipoNovedad = QStringLiteral("T2")},
         "0013 0015"},
        {"dates into April, by asset code", {.desde = QDate(2024, 3, 31), .hasta = QDate(2024, 4, 2)}, "0017 0015"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(numeros(c.opciones), QString::fromLatin1(c.numeros));
    }
    // From here on the user sees only some asset groups. The same March options that gave three
    // numbers now give two, since 0015 belongs to the asset of group GM02.
    restringir();
    EXPECT_EQ(numeros(marzo()), QStringLiteral("0012 0013")) << "the fridge's group is not the user's";
}

// Follows one dialog through refused dates, the two pickers and a print. The steps build on each
// other: the type and third party chosen in the pickers are the filters of the print at the end.
TEST_F(RepNovedadesTest, TheDialogRefusesDatesPrintsItsFilterLineAndSignaturesAndHidesMeanwhile) {
    // The signature name and post are stored before anything is printed; the page is later
    // expected to show them one after the other.
    m_global.GrabaVariable(QStringLiteral("GAF_FIRMA1INF"), QStringLiteral("PEDRO ALMACENISTA"));
    m_global.GrabaVariable(QStringLiteral("GAF_CARGO1INF"), QStringLiteral("ALMACENISTA"));
    TRepNovedades dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorridoHasta("Btnimprimir"), QStringList({"EdFecini", "Edfecfin", "EdArticuloini", "EdArticulofin",
                                                          "Edtercero", "Edrevisa", "edtiponovedad", "Btnimprimir"}));
    // The dialog opens with the whole of March already filled in, before the test types anything.
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdFecini")->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edfecfin")->text(), QStringLiteral("31/03/2024"));
    // The first start date is the bare input mask, with separators but no digits, and counts as
    // empty just like "". "01/00/2024" has all its digits but no such month, so it gets the format
    // message instead.
    const struct {
        const char *desde, *hasta, *mensaje, *foco;
    } casos[] = {
        {"  /  /    ", "31/03/2024", "Debe Digitar la Fecha Inicial", "EdFecini"},
        {"01/03/2024", "", "Debe Digitar la Fecha Final", "Edfecfin"},
        {"01/00/2024", "31/03/2024", "Formato de Fecha No Valido", "EdFecini"},
    };
    // A refusal has three signs: no preview, exactly one message, and the focus back on the field
    // at fault. Comparing with a one-item list also fails if a second message follows the first.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        fechas(dialogo, "EdFecini", "Edfecfin", QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta));
        EXPECT_TRUE(imprimir(dialogo, "Btnimprimir").isEmpty());
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromLatin1(c.mensaje)});
        EXPECT_EQ(foco(), QString::fromLatin1(c.foco));
    }
    // The last refused case left 01/00/2024 in the start field, so valid dates have to be put back
    // before printing.
    fechas(dialogo, "EdFecini", "Edfecfin", QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));

    // The type picker opens on the code typed; the third parties are all offered.
    m_vista.clearCalls();
    // The answer is prepared before the key press, because the picker is opened and answered while
    // the key is being handled. Space in the field opens it, the typed "T" is passed along as
    // codigo, and the T1 sent back replaces the text.
    m_vista.answerModal(QStringLiteral("TTipoNovedades"), {true, {{QStringLiteral("codigo"), QStringLiteral("T1")}}});
    Hijo<QLineEdit>(dialogo, "edtiponovedad")->setText(QStringLiteral("T"));
    Hijo<QLineEdit>(dialogo, "edtiponovedad")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // This has to stop the test on failure, since the next line reads the first recorded call.
    ASSERT_EQ(m_vista.calls().size(), 1u) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_vista.calls()[0].arguments.value(QStringLiteral("codigo")), QStringLiteral("T"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "edtiponovedad")->text(), QStringLiteral("T1"));
    m_vista.clearCalls();
    m_vista.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("1001")}}});
    Hijo<QToolButton>(dialogo, "Btntercero")->click();
    ASSERT_EQ(m_vista.calls().size(), 1u);
    EXPECT_EQ(m_vista.calls()[0].arguments.value(QStringLiteral("terceros")), QStringLiteral("todos"));
    // Only the start of the range is typed. The filter line on the page then shows ZZ as its end.
    Hijo<QLineEdit>(dialogo, "EdArticuloini")->setText(QStringLiteral("A001"));

    // Starts as true so that the later check for false also fails if the callback never runs. The
    // callback reads the dialog's visibility at the moment the preview is shown; afterwards the
    // dialog must be back.
    bool visible = true;
    m_vista.m_alMostrar = [&] { visible = dialogo.isVisible(); };
    const QString texto = imprimir(dialogo, "Btnimprimir").simplified();
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_FALSE(visible) << "hidden behind the preview";
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_TRUE(texto.contains(QStringLiteral("REPORTE NOVEDADES")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Artículos : A001 a ZZ Tercero : 1001 Tipo Novedad: T1")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("A001 ESCRITORIO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("0012 05/03/2024 T1 1001 ANA ENTREGA 1002 LUIS RECIBE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Descripcion: NOVEDAD 1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PEDRO ALMACENISTA ALMACENISTA")));
    // The filters apply together. 0012 is the only March novelty of A001 or above with third party
    // 1001 and type T1; 0013 fails on both the third party and the type.
    EXPECT_FALSE(texto.contains(QStringLiteral("0013")));
    // The full line, blanks counted.
    EXPECT_EQ(UDatosNovedades::Filtros({.articuloFin = QStringLiteral("ZZ"), .revisado = QStringLiteral("1002")}),
              QStringLiteral("Revisado: 1002        "));
    // With no filter set the line is empty, without labels. The case above also shows that an end
    // of range without a start prints nothing, leaving only the reviewer.
    EXPECT_EQ(UDatosNovedades::Filtros({}), QString());
}

// Reads the written file back and checks it cell by cell, first with the three March novelties and
// then with a month that has none.
TEST_F(RepNovedadesTest, TheWorkbookHasTheReportSheetLookTextValuesAndOnlyItsHeadingsWhenEmpty) {
    ASSERT_TRUE(UDatosNovedades::Abrir(m_global, marzo()));
    const QString archivo = UDatosNovedades::CreaExcel(m_global);
    const sheet::XlsxReader hoja(archivo);
    EXPECT_EQ(hoja.cell(QStringLiteral("A1")).text, QStringLiteral("MUNICIPIO DE PRUEBA"));
    EXPECT_TRUE(hoja.cell(QStringLiteral("A1")).style.bold);
    EXPECT_EQ(hoja.cell(QStringLiteral("D1")).text, QStringLiteral("FECHA"));
    // Today's date is a real spreadsheet date, which is stored as a number, unlike the dates of
    // the rows below, which are text. Only the kind is compared, because the value changes from
    // day to day.
    EXPECT_EQ(hoja.cell(QStringLiteral("E1")).kind, sheet::CellValue::Kind::Number) << "today's date";
    EXPECT_EQ(hoja.cell(QStringLiteral("A2")).text, QStringLiteral("NIT 890123456"));
    EXPECT_EQ(hoja.cell(QStringLiteral("A4")).text, QStringLiteral("NOVEDADES"));
    for (const char* rango : {"A1:C1", "F1:G1", "A2:C2", "A4:K4"})
        EXPECT_TRUE(hoja.merges().contains(QString::fromLatin1(rango))) << rango;
    const char* titulos[] = {"CODIGO",     "NOMBRE DEL ACTIVO", "NUMERO",       "FECHA",    "TIPO DE NOVEDAD",
                             "NIT",        "TERCERO",           "NIT REVISADO", "REVISADO", "FECHA DE LA NOVEDAD",
                             "DESCRIPCION"};
    // Row and column count from zero here, so cell(4, c) is row 5 of the sheet, right under the
    // title in A4. The eleven headings fill columns A to K, the same width as the merged A4:K4.
    for (int c = 0; c < 11; ++c) {
        SCOPED_TRACE(titulos[c]);
        const sheet::CellValue titulo = hoja.cell(4, c);
        EXPECT_EQ(titulo.text, QString::fromLatin1(titulos[c]));
        EXPECT_EQ(titulo.style, TLibroReporte::EstiloTitulo());
        EXPECT_NEAR(hoja.columnWidth(c).value_or(0), 20, 1);
    }
    const QStringList fila{"A001",        "ESCRITORIO", "0012",        "05/03/2024", "T1",       "1001",
                           "ANA ENTREGA", "1002",       "LUIS RECIBE", "04/03/2024", "NOVEDAD 1"};
    // Every value is written as text with the "@" format, which keeps the spreadsheet from turning
    // 0012 into 12 or reading the dates in its own way.
    for (int c = 0; c < 11; ++c) {
        SCOPED_TRACE(fila[c].toStdString());
        const sheet::CellValue v = hoja.cell(5, c);
        EXPECT_EQ(v.kind, sheet::CellValue::Kind::Text);
        EXPECT_EQ(v.text, fila[c]);
        EXPECT_EQ(v.style.numberFormat, QStringLiteral("@"));
    }
    EXPECT_EQ(hoja.cell(QStringLiteral("A6")).style.align, sheet::HorizontalAlign::Left);
    // Five rows of headings plus the three March novelties make eight.
    EXPECT_EQ(hoja.rowCount(), 8);

    // May has no novelties. Abrir still succeeds, and the workbook keeps just its five heading
    // rows.
    ASSERT_TRUE(UDatosNovedades::Abrir(m_global, {.desde = QDate(2024, 5, 1), .hasta = QDate(2024, 5, 31)}));
    EXPECT_EQ(sheet::XlsxReader(UDatosNovedades::CreaExcel(m_global)).rowCount(), 5);
}

TEST_F(RepNovedadesTest, TheExcelButtonWritesTheWorkbookAndOpensItInTheSpreadsheetProgram) {
    TRepNovedades dialogo(m_global);
    MostrarActiva(dialogo);
    auto* excel = Hijo<QPushButton>(dialogo, "BtnImpExcel");
    EXPECT_EQ(excel->toolTip(), QStringLiteral("Excel"));
    // A spreadsheet program has to be set up before the click, as the test looks for a recorded
    // program start whose arguments name the Novedades file.
    interaction::ExternalPrograms hojas;
    hojas.setProgram(interaction::ProgramRole::Spreadsheet, QStringLiteral("hoja"));
    m_vista.setPrograms(hojas);
    m_vista.clearCalls();
    excel->click();
    EXPECT_TRUE(m_vista.m_textos.isEmpty()) << "no preview";
    bool abierto = false;
    for (const interaction::Call& c : m_vista.calls())
        abierto = abierto || (c.kind == interaction::Call::Kind::Program &&
                              c.programArguments.join(u' ').contains(QStringLiteral("Novedades")));
    EXPECT_TRUE(abierto) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(dialogo.isVisible());
}

// Revisar returns a list of layout problems, so an empty list means that the controls pass. The
// menu check needs RegistrarReportes to have filled the window registry first.
TEST_F(RepNovedadesTest, TheDialogShowsEveryControlWholeAndItsMenuItemIsEnabled) {
    TRepNovedades dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(disposicion::Revisar(dialogo, dialogo.objectName()), QStringList());
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TRepNovedades")));
}

} // namespace
