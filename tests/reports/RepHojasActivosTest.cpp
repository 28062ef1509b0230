/*
 * Checks the asset reports that end in a spreadsheet: which loan and write-off rows come back, how
 * the workbook cells look and how the dialogs behave. A test writes documents straight into the
 * database, opens the result through UDatosHojasActivos and then builds the workbook. The workbook
 * functions receive just m_global, so the opening call comes first and its result must still be
 * the current one. Dialog tests drive the widgets by focus, ticks and clicks, and read the
 * messages from m_vista, cleared before the click being measured. The closing test covers titles,
 * layout and menu items of eight dialogs.
 */
#include "platform/sheet/XlsxReader.h"
#include "reports/U_DatosHojasActivos.h"
#include "reports/U_LibroReporte.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepActAseg.h"
#include "reports/U_RepComodato.h"
#include "reports/U_RepConfirmBajas.h"
#include "reports/U_RepGarantiaAct.h"
#include "reports/U_RepRelBajas.h"
#include "reports/U_RepRelBajasFechas.h"
#include "reports/U_RepVencimArmamento.h"
#include "reports/U_RepVencimSOATRTM.h"
#include "tests/reports/ActivosPrueba.h"
#include "tests/reports/FechaHoraHoja.h"
#include "tests/support/Disposicion.h"
#include "tests/support/Registradas.h"

#include <QCheckBox>
#include <QGroupBox>

namespace {

using UDatosHojasActivos::TOpcionesComodato;

// ActivosPrueba brings the database and the view; this class adds what the loan tests share:
// inserting a loan, opening and reading the result in one step, and writing a date the way the
// screen does.
class RepHojasActivosTest : public ActivosPrueba {
protected:
    // A loan document of the asset with its number and dates, and a line per asset given.
    void prestamo(int id, const char* numdoc, const QDate& inicio, const QDate& fin,
                  std::initializer_list<int> activos) {
        // The start date doubles as the document date and the id as its number. The insert sets no
        // FECHASENTAD, and the loans are still expected back, so posting plays no part in this
        // report.
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, NUMDOC, FECHAINI, FECHAFIN)"
                                 " VALUES (?, ?, 'SA', ?, ?, ?, ?)"),
                  {id, Fecha(inicio), QString::number(id), Texto(numdoc), Fecha(inicio), Fecha(fin)});
        // Line ids are the document id times 100 plus a counter that starts at 1: document 42 with
        // two lines gets 4201 and 4202. A document of more than 100 lines would run into the ids
        // of the next one.
        int linea = 0;
        for (const int activo : activos)
            b.execute(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID) VALUES (?, ?, ?)"),
                      {id * 100 + ++linea, id, activo});
    }
    QStringList filasComodato(const TOpcionesComodato& o) {
        // ASSERT_TRUE needs a function returning void, so a failed opening is recorded here and
        // the reading goes on. The result stays open afterwards, which is what lets a test call
        // CreaExcelComodato next.
        EXPECT_TRUE(UDatosHojasActivos::AbrirComodato(m_global, o));
        return filas({"CODIGO", "NUMDOC"});
    }
    // The date edits and the text cells of the workbook use this same order of day, month and
    // year, so one string serves to compare with both.
    static QString Dia(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
};

// Loans for use: the desk ("C") with documents ending today, in a month and in March of last year,
// the van ("EC") with one ended ten days ago (two equal lines) and one ending next March, the
// building ("CO") and a van document without number never.
TEST_F(RepHojasActivosTest, LoansForUseFollowEachOptionOnItsOwn) {
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'C' WHERE MATID = 101"));
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'EC' WHERE MATID = 102"));
    // End dates hang on the day of the run because the report weighs them against today; with
    // fixed dates a pending loan would turn into an expired one as time passes.
    const QDate hoy = QDate::currentDate();
    prestamo(40, "007", QDate(2024, 1, 1), hoy, {101});
    prestamo(41, "008", QDate(2024, 1, 1), hoy.addDays(30), {101});
    // The van is given twice in the same document, yet the expected lists hold A002|0009 once:
    // equal lines have to collapse into a single row.
    prestamo(42, "0009", QDate(2024, 1, 1), hoy.addDays(-10), {102, 102});
    prestamo(43, "012", QDate(2024, 1, 1), hoy, {103});
    prestamo(44, nullptr, QDate(2024, 1, 1), hoy, {102});
    prestamo(45, "010", QDate(2023, 1, 1), QDate(hoy.year() - 1, 3, 15), {101});
    prestamo(46, "011", QDate(2024, 1, 1), QDate(hoy.year() + 1, 3, 15), {102});
    // With no option the rows are the loans ending today or later: 007, 008 and 011. Including
    // expired ones adds 010 and 0009. With proxVencer the pending 008 and 011 drop out and 007
    // stays. With vencidoPeriodo 011 remains, joined by 010 when expired ones are included, while
    // 007, 008 and 0009 are absent from both lists.
    const struct {
        bool prox, periodo, incluir;
        QStringList filas;
    } casos[] = {
        {true, false, false, {"A001|007"}},
        {true, false, true, {"A001|007", "A001|010", "A002|0009"}},
        {false, true, false, {"A002|011"}},
        {false, true, true, {"A001|010", "A002|011"}},
        {false, false, true, {"A001|007", "A001|008", "A001|010", "A002|0009", "A002|011"}},
        {false, false, false, {"A001|007", "A001|008", "A002|011"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.prox) + std::to_string(c.periodo) + std::to_string(c.incluir));
        EXPECT_EQ(filasComodato({.proxVencer = c.prox, .vencidoPeriodo = c.periodo, .incluirVencidos = c.incluir}),
                  c.filas);
    }
    // The loop ended on the case without options, so the result is opened again to give the
    // workbook its three rows: 007, 010 and 0009. DIAS counts from today to the end date, hence 0
    // for a loan ending today and -10 for one that ended ten days ago.
    filasComodato({.proxVencer = true, .incluirVencidos = true});
    EXPECT_EQ(filas({"DIAS"}), (QStringList{"0", QString::number(hoy.daysTo(QDate(hoy.year() - 1, 3, 15))), "-10"}));

    const sheet::XlsxReader hoja(UDatosHojasActivos::CreaExcelComodato(m_global));
    EXPECT_EQ(hoja.cell(QStringLiteral("A1")).text, QStringLiteral("MUNICIPIO DE PRUEBA"));
    EXPECT_TRUE(hoja.cell(QStringLiteral("A1")).style.bold);
    EXPECT_EQ(hoja.cell(QStringLiteral("E1")).style.align, sheet::HorizontalAlign::Right);
    EXPECT_EQ(hoja.cell(QStringLiteral("A2")).text, QStringLiteral("NIT 890123456"));
    EsperarFechaHoraHoja(hoja.cell(QStringLiteral("E1")).text, hoja.cell(QStringLiteral("E2")).text);
    const sheet::CellValue titulo = hoja.cell(QStringLiteral("A3"));
    // The leading space and the final carriage return belong to the expected text; trimming the
    // title in the report would fail here.
    EXPECT_EQ(titulo.text, QStringLiteral(" REPORTE DE COMODATOS\r"));
    EXPECT_EQ(titulo.style.fontSize, 15);
    EXPECT_EQ(titulo.style.borderColor, TLibroReporte::ColorHoja(10200148));
    EXPECT_EQ(titulo.style.fill, TLibroReporte::ColorHoja(8421376));
    for (const char* rango : {"A1:D1", "E1:F1", "A2:D2", "E2:F2", "A3:F3"})
        EXPECT_TRUE(hoja.merges().contains(QString::fromLatin1(rango))) << rango;
    const char* titulos[] = {"CODIGO DEL BIEN", "DESCRIPCION DEL BIEN", "DOCUMENTO",
                             "FECHA INICIAL",   "FECHA FINAL",          "DIAS PENDIENTE"};
    // cell(row, column) counts from zero while names such as C8 count from one, so cell(4, c) is
    // row 5, under the three heading rows and a row between. A column without a width of its own
    // reads as 0 and fails, being further than 1 from 15.
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(titulos[c]);
        EXPECT_EQ(hoja.cell(4, c).text, QString::fromLatin1(titulos[c]));
        EXPECT_TRUE(hoja.cell(4, c).style.bold);
        EXPECT_EQ(hoja.cell(4, c).style.borderColor, TLibroReporte::ColorHoja(10200148));
        EXPECT_NEAR(hoja.columnWidth(c).value_or(0), 15, 1);
    }
    // Dates and days are written as text too, with the text format "@". That is what keeps the
    // zeros of document 007; a numeric cell would hold 7.
    const QStringList fila{"A001", "ESCRITORIO", "007", "01/01/2024", Dia(hoy), "0"};
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(fila[c].toStdString());
        EXPECT_EQ(hoja.cell(5, c).kind, sheet::CellValue::Kind::Text);
        EXPECT_EQ(hoja.cell(5, c).text, fila[c]);
        EXPECT_EQ(hoja.cell(5, c).style.numberFormat, QStringLiteral("@"));
        EXPECT_EQ(hoja.cell(5, c).style.align, sheet::HorizontalAlign::Left);
    }
    // Data starts in row 6, so the third loan lands in row 8, which is also the last row: nothing
    // is written below the data.
    EXPECT_EQ(hoja.cell(QStringLiteral("C8")).text, QStringLiteral("0009"));
    EXPECT_EQ(hoja.rowCount(), 8);

    // Without lines the documents join no asset and the result is empty. The workbook is still
    // built and ends at row 5, the column titles.
    b.execute(QStringLiteral("DELETE FROM DETRANSA"));
    filasComodato({});
    EXPECT_EQ(sheet::XlsxReader(UDatosHojasActivos::CreaExcelComodato(m_global)).rowCount(), 5)
        << "the headings of an empty result";
}

// The two options exclude each other: while the first is ticked its group is enabled and the
// second is disabled, and unticking it swaps them. The keyboard path follows, since disabled
// controls are skipped: EdFecFin is on it in the first state and chkVencidoPerActual in the
// second.
TEST_F(RepHojasActivosTest, TheLoanDialogEnablesItsOptionsAndExportsTheWorkbook) {
    TRepComodato dialogo(m_global);
    MostrarActiva(dialogo);
    auto* prox = Hijo<QCheckBox>(dialogo, "chkProxVencer");
    auto* periodo = Hijo<QCheckBox>(dialogo, "chkVencidoPerActual");
    EXPECT_EQ(foco(), QStringLiteral("chkProxVencer"));
    EXPECT_TRUE(prox->isChecked());
    EXPECT_TRUE(Hijo<QGroupBox>(dialogo, "GrpProxVence")->isEnabled());
    EXPECT_FALSE(periodo->isEnabled());
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdFecFin")->text(), Dia(QDate::currentDate()));
    EXPECT_EQ(recorridoHasta("BtnImprimir"),
              (QStringList{"chkProxVencer", "EdFecFin", "chkIncluirVen", "BtnImprimir"}));
    prox->setChecked(false);
    EXPECT_FALSE(Hijo<QGroupBox>(dialogo, "GrpProxVence")->isEnabled());
    EXPECT_TRUE(periodo->isEnabled());
    periodo->setChecked(true);
    // The walk before left the focus on the button, and a walk starts from the focused control, so
    // it goes back to the first box.
    prox->setFocus();
    EXPECT_EQ(recorridoHasta("BtnImprimir"),
              (QStringList{"chkProxVencer", "chkVencidoPerActual", "chkIncluirVen", "BtnImprimir"}));
    prox->setChecked(true);
    EXPECT_FALSE(periodo->isChecked()) << "cleared when the first option is ticked";

    // February has no 31st, so the text has the right shape but is no date. The click must stop
    // with the message and put the focus back on the edit.
    Hijo<QLineEdit>(dialogo, "EdFecFin")->setText(QStringLiteral("31/02/2024"));
    m_vista.clearCalls();
    Hijo<QPushButton>(dialogo, "BtnImprimir")->click();
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Formato de Fecha No Valido")});
    EXPECT_EQ(foco(), QStringLiteral("EdFecFin"));
    Hijo<QLineEdit>(dialogo, "EdFecFin")->setText(Dia(QDate::currentDate()));
    // The workbook is to be opened after saving, which needs a program for the spreadsheet role.
    // The calls are cleared after that so the single message counted below comes from this click
    // and not from the bad date.
    interaction::ExternalPrograms hojas;
    hojas.setProgram(interaction::ProgramRole::Spreadsheet, QStringLiteral("hoja"));
    m_vista.setPrograms(hojas);
    m_vista.clearCalls();
    Hijo<QPushButton>(dialogo, "BtnImprimir")->click();
    ASSERT_EQ(m_vista.messageTexts().size(), 1);
    EXPECT_TRUE(m_vista.messageTexts().front().startsWith(QStringLiteral("Se creó el archivo:\n")));
    EXPECT_TRUE(m_vista.messageTexts().front().endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(m_vista.transcript().join(u'\n').contains(QStringLiteral(".xlsx"))) << "opened";
    EXPECT_TRUE(dialogo.isVisible());
}

// Write-offs between dates: posted "BJ" exits dated on either bound, by document date; the asset's
// own write-off date and value, empty without them.
TEST_F(RepHojasActivosTest, WriteOffsBetweenDatesGoToTheirSheet) {
    const auto salida = [](int id, const char* tiposal, const QDate& fecha, bool asentado) {
        return TDocumento{.id = id, .tipo = "SA", .fecha = fecha, .asentado = asentado, .tiposal = tiposal};
    };
    // For 1 to 31 March documents 50 and 51 qualify, one on each bound. The rest miss by one
    // condition each: 52 is not posted, 53 has another exit type, 54 falls a day late and 55 a day
    // early, 2024 being a leap year.
    movimiento(salida(50, "BJ", QDate(2024, 3, 31), true), {{.id = 501, .activo = 102}});
    movimiento(salida(51, "BJ", QDate(2024, 3, 1), true), {{.id = 511, .activo = 105}, {.id = 512, .activo = 101}});
    movimiento(salida(52, "BJ", QDate(2024, 3, 10), false), {{.id = 521, .activo = 103}});
    movimiento(salida(53, "HU", QDate(2024, 3, 10), true), {{.id = 531, .activo = 104}});
    movimiento(salida(54, "BJ", QDate(2024, 4, 1), true), {{.id = 541, .activo = 108}});
    movimiento(salida(55, "BJ", QDate(2024, 2, 29), true), {{.id = 551, .activo = 111}});
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("UPDATE MATERIAL SET BAJA_VAL = NULL WHERE MATID = 101"));
    b.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ?, BAJA_VAL = 1234567.5 WHERE MATID = 102"),
              {Fecha(QDate(2024, 3, 31))});
    b.execute(QStringLiteral("UPDATE TRANSA SET TIPOBAJA = 'Destruccion' WHERE TRANSAID = 51"));
    ASSERT_TRUE(UDatosHojasActivos::AbrirRelBajasFechas(m_global, QDate(2024, 3, 1), QDate(2024, 3, 31)));
    // Document 51 of 1 March comes before 50 of 31 March although it was inserted later, and
    // inside it A005 precedes A001, as its lines do, not as the codes would sort.
    EXPECT_EQ(filas({"CODIGO"}), (QStringList{"A005", "A001", "A002"}));
    const sheet::XlsxReader hoja(UDatosHojasActivos::CreaExcelRelBajasFechas(m_global));
    EXPECT_EQ(hoja.cell(QStringLiteral("A2")).text, QStringLiteral("RELACIÓN DE BAJAS ENTRE FECHAS"));
    EXPECT_EQ(hoja.cell(QStringLiteral("A2")).style, TLibroReporte::EstiloTitulo());
    EXPECT_TRUE(hoja.merges().contains(QStringLiteral("A2:E2")));
    const char* titulos[] = {"CODIGO DEL ACTIVO", "NOMBRE DEL ACTIVO", "TIPO DE BAJA", "FECHA DE BAJA",
                             "VALOR DE BAJA"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(hoja.cell(2, c).text, QString::fromLatin1(titulos[c]));
        EXPECT_EQ(hoja.cell(2, c).style, TLibroReporte::EstiloTitulo());
        EXPECT_NEAR(hoja.columnWidth(c).value_or(0), 20, 1);
    }
    EXPECT_EQ(hoja.cell(QStringLiteral("A4")).text, QStringLiteral("A005"));
    EXPECT_EQ(hoja.cell(QStringLiteral("A4")).style.align, sheet::HorizontalAlign::Left);
    EXPECT_EQ(hoja.cell(QStringLiteral("A4")).style.numberFormat, QStringLiteral("@"));
    EXPECT_EQ(hoja.cell(QStringLiteral("C4")).text, QStringLiteral("Destruccion"));
    // The document is dated 1 March but the cell shows 15 March: the date comes from the asset,
    // while the kind of write-off in C4 comes from the document.
    EXPECT_EQ(hoja.cell(QStringLiteral("D4")).text, QStringLiteral("15/03/2024"));
    EXPECT_EQ(hoja.cell(QStringLiteral("D4")).style.numberFormat, QStringLiteral("@"));
    EXPECT_EQ(hoja.cell(QStringLiteral("E4")).kind, sheet::CellValue::Kind::Number);
    EXPECT_EQ(hoja.cell(QStringLiteral("E4")).number, 50);
    EXPECT_EQ(hoja.cell(QStringLiteral("E4")).style.numberFormat, QStringLiteral("###,###,###,##0.00"));
    EXPECT_EQ(hoja.cell(QStringLiteral("D5")).text, QString()) << "no write-off date";
    EXPECT_NE(hoja.cell(QStringLiteral("E5")).kind, sheet::CellValue::Kind::Number) << "no write-off value";
    EXPECT_EQ(hoja.cell(QStringLiteral("E6")).number, 1234567.5);
    EXPECT_EQ(hoja.rowCount(), 6);

    TRepRelBajasFechas dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdFecIni")->text(), Dia(QDate::currentDate()));
    EXPECT_EQ(Hijo<QPushButton>(dialogo, "Btnimprimir")->toolTip(), QStringLiteral("Excel"));
    EXPECT_EQ(recorrido(), (QStringList{"EdFecIni", "EdFecFin", "Btnimprimir"}));
    // The bounds are given the wrong way round, start after end. The click must leave an empty
    // result in the shared QGeneral.
    fechas(dialogo, "EdFecIni", "EdFecFin", QStringLiteral("31/03/2024"), QStringLiteral("01/03/2024"));
    m_vista.clearCalls();
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    EXPECT_EQ(m_datos.QGeneral.recordCount(), 0);
    auto* inicial = Hijo<QLineEdit>(dialogo, "EdFecIni");
    inicial->setFocus();
    // This is the bare date mask with no digits. Return must not move on: it shows the message and
    // the focus stays in the edit.
    inicial->setText(QStringLiteral("  /  /    "));
    m_vista.clearCalls();
    QTest::keyClick(inicial, Qt::Key_Return);
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Formato de Fecha No Valido")});
    EXPECT_EQ(foco(), QStringLiteral("EdFecIni"));
}

TEST_F(RepHojasActivosTest, TheEightDialogsShowEveryControlWholeAndTheirMenuItemsAreEnabled) {
    TRepActAseg asegurados(m_global);
    TRepGarantiaAct garantias(m_global);
    TRepConfirmBajas confirmaciones(m_global);
    TRepVencimArmamento armas(m_global);
    TRepVencimSOATRTM vehiculos(m_global);
    TRepRelBajas bajas(m_global);
    TRepComodato comodatos(m_global);
    TRepRelBajasFechas bajasFechas(m_global);
    const struct {
        QDialog* dialogo;
        const char* titulo;
    } dialogos[] = {{&asegurados, "Activos Asegurados"},        {&garantias, "Garantia de Activos"},
                    {&confirmaciones, "Confirmación de Bajas"}, {&armas, "Reporte Vencimiento Porte de Armamento"},
                    {&vehiculos, "Vencimiento de SOAT y RTM"},  {&bajas, "Relación de Baja de Bienes"},
                    {&comodatos, "Reporte de Comodato"},        {&bajasFechas, "Relación de Baja entre Fechas"}};
    // Dialogs are shown one at a time and hidden again, so each is checked as the active window.
    // Revisar gives back a list of findings, and an empty one means the layout passes. Titles go
    // through fromUtf8 because some carry accents.
    for (const auto& d : dialogos) {
        SCOPED_TRACE(d.dialogo->objectName().toStdString());
        EXPECT_EQ(d.dialogo->windowTitle(), QString::fromUtf8(d.titulo));
        MostrarActiva(*d.dialogo);
        EXPECT_EQ(disposicion::Revisar(*d.dialogo, d.dialogo->objectName()), QStringList());
        d.dialogo->hide();
    }
    // The window list starts empty and RegistrarReportes fills it, so the menu question makes
    // sense after that call. A class left out of the registration is named in the failure.
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    for (const char* clase : {"TRepActAseg", "TRepGarantiaAct", "TRepConfirmBajas", "TRepVencimArmamento",
                              "TRepVencimSOATRTM", "TRepRelBajas", "TRepComodato", "TRepRelBajasFechas"})
        EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QString::fromLatin1(clase))) << clase;
}

} // namespace
