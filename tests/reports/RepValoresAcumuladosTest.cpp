/*
 * Checks three reports built from the assets' accumulated values: the insurers' list, the
 * reclassification of goods and the custom list. Most tests change a few rows with sql, read the
 * lines straight from the data functions and compare them with sums worked out by hand; others go
 * through the dialogs and read back the workbook or the preview text. The balance rows in
 * SALAJUSTES hold one month each, and the reports differ in which of those months they add up, so
 * the expected figures depend on the report as well as on the rows. Workbooks are found by listing
 * the user's folder, which must hold just one when libro is called.
 */
#include "platform/sheet/XlsxReader.h"
#include "reports/U_DatosListadoPersonalizado.h"
#include "reports/U_DatosReclaBienes.h"
#include "reports/U_DatosSeguros.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepListadoPersonalizado.h"
#include "reports/U_RepReclaBienes.h"
#include "reports/U_RepSeguros.h"
#include "tests/reports/DialogoInformePrueba.h"
#include "tests/reports/FechaHoraHoja.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace {

// The report company with the inventory accounts, working in March 2024.
class ValoresAcumuladosTest : public DialogoInformePrueba {
protected:
    // Only the insurers' report is printed through a layout here; the other two are checked
    // through their workbooks.
    void SetUp() override {
        DialogoInformePrueba::SetUp();
        copiarLayout(UDatosSeguros::kLayout);
    }
    // The values are bound in order to the question marks of the statement.
    void sql(const char* texto, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDActual.execute(QString::fromUtf8(texto), valores);
    }
    // The only workbook written so far, read back.
    sheet::XlsxReader libro() {
        // EXPECT is used since ASSERT needs a function returning void. With no file, value(0)
        // gives an empty name instead of reading past the list. A test that writes a second
        // workbook has to delete the first.
        const QStringList libros = QDir(m_global.RutaUsuario).entryList({QStringLiteral("*.xlsx")});
        EXPECT_EQ(libros.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
        return sheet::XlsxReader(m_global.RutaUsuario + libros.value(0));
    }
    // cell takes a row and a column counted from 0 here, so item 0 of the result is cell A1.
    static QStringList columnaA(const sheet::XlsxReader& h) {
        QStringList a;
        for (int r = 0; r < h.rowCount(); ++r)
            a << h.cell(r, 0).text;
        return a;
    }
};

// Returns null for a code that is not listed, which the tests use to check absence. The pointer
// leads into the list passed in and is good only as long as that list is.
const UDatosSeguros::TLinea* Linea(const QList<UDatosSeguros::TLinea>& lineas, const char* codigo) {
    for (const UDatosSeguros::TLinea& l : lineas)
        if (l.codigo == QString::fromLatin1(codigo))
            return &l;
    return nullptr;
}

TEST_F(ValoresAcumuladosTest, TheInsurersFiguresAgainstSumsMadeByHand) {
    // A001: the card's increase 7, depreciation 5 and adjustment 1; an increase of 3 in January, an
    // adjustment of 2 in February, a closing row of 2023 with 4 and an April row left out.
    sql("UPDATE MATERIAL SET AUMENTO = 7, DEPRECIACION = 5, AJUSTEADEP = 1 WHERE MATID = 101");
    // The January increase of 3 is added to the 7 of the card, giving the 10 expected below.
    sql("UPDATE SALAJUSTES SET AUMENTO = 3 WHERE MATID = 101 AND MES = '01'");
    sql("UPDATE SALAJUSTES SET AJUSTEADEP = 2 WHERE MATID = 101 AND MES = '02'");
    sql("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, AUMENTO, DISMINUCION, DETERIORO, DEPRECIACION, AJUSTEADEP,"
        " GCMATID, SERVICIOID, ENSERVICIO) VALUES (101, 2023, '13', 1200, 0, 0, 0, 4, 0, 101, 101, 'S')");
    sql("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, AUMENTO, DISMINUCION, DETERIORO, DEPRECIACION, AJUSTEADEP,"
        " GCMATID, SERVICIOID, ENSERVICIO) VALUES (101, 2024, '04', 1200, 0, 0, 0, 100, 0, 101, 101, 'S')");
    // A002's depreciation gives thousandths; A003 is lent in March, with an adjustment of 2 in January.
    sql("UPDATE SALAJUSTES SET DEPRECIACION = 50.004 WHERE MATID = 102 AND MES = '01'");
    sql("UPDATE SALAJUSTES SET AJUSTEADEP = 2 WHERE MATID = 103 AND MES = '01'");
    sql("UPDATE SALAJUSTES SET DETERIORO = 0.5 WHERE MATID = 103 AND MES = '02'");
    sql("UPDATE SALAJUSTES SET LEASING = 'C' WHERE MATID = 103 AND MES = '03'");
    // No March row, a zero value.
    sql("DELETE FROM SALAJUSTES WHERE MATID = 112 AND MES = '03'");
    sql("UPDATE SALAJUSTES SET VALORCOMP = 0 WHERE MATID = 113 AND MES = '03'");
    UDatosSeguros::TOpciones o;
    // Month 3 takes in the rows up to March, so the April depreciation of 100 must not appear.
    o.mes = 3;
    const UDatosSeguros::TBloques b = UDatosSeguros::Leer(m_global, o);
    const UDatosSeguros::TLinea* a001 = Linea(b.principal, "A001");
    ASSERT_TRUE(a001);
    EXPECT_DOUBLE_EQ(a001->aumento, 10);
    // Card 5 and its adjustment 1, three months of 10, the February adjustment 2 and the 2023
    // closing row's 4 make 42. The cost is 1200 + 10 = 1210, which leaves a net value of 1168.
    EXPECT_DOUBLE_EQ(a001->depreciacion, 5 + 1 + 10 * 3 + 2 + 4);
    EXPECT_DOUBLE_EQ(a001->ajustado, 1210);
    EXPECT_DOUBLE_EQ(a001->neto, 1210 - 42);
    EXPECT_EQ(a001->codCta, QStringLiteral("1670"));
    EXPECT_EQ(a001->nomCta, QStringLiteral("EQUIPOS DE COMPUTO"));
    EXPECT_EQ(a001->mes, QStringLiteral("03"));
    const UDatosSeguros::TLinea* a002 = Linea(b.principal, "A002");
    ASSERT_TRUE(a002);
    // 50.004 + 50 + 50 is 150.004, rounded to 150; the net value is then 6000 - 150 = 5850.
    EXPECT_DOUBLE_EQ(a002->depreciacion, 150) << "rounded to 2 decimals";
    EXPECT_DOUBLE_EQ(a002->neto, 5850);
    EXPECT_FALSE(Linea(b.principal, "A003")) << "lent in the month";
    const UDatosSeguros::TLinea* a003 = Linea(b.comodatos, "A003");
    ASSERT_TRUE(a003);
    EXPECT_EQ(b.comodatos.size(), 1);
    // Three months of 100 give 300; the January adjustment of 2, which would count in the main
    // block, is not added. The impairment of 0.5 lowers the cost from 24000 to 23999.5, and the
    // net value is 23699.5.
    EXPECT_DOUBLE_EQ(a003->depreciacion, 300) << "no adjustment in the loan block";
    EXPECT_DOUBLE_EQ(a003->ajustado, 23999.5);
    EXPECT_DOUBLE_EQ(a003->neto, 23699.5);
    EXPECT_EQ(a003->codCta, QStringLiteral("1670")) << "the loan account";
    const UDatosSeguros::TLinea* a004 = Linea(b.principal, "A004");
    ASSERT_TRUE(a004);
    EXPECT_EQ(a004->codCta, QStringLiteral("1635")) << "out of service: the warehouse account";
    const UDatosSeguros::TLinea* a011 = Linea(b.principal, "A011");
    ASSERT_TRUE(a011);
    // An asset without an account is still listed, under a code and name that stand in for the
    // missing ones.
    EXPECT_EQ(a011->codCta, QStringLiteral("0000"));
    EXPECT_EQ(a011->nomCta, QStringLiteral("SIN CUENTA"));
    // A012 lost its March row and A013 has a purchase value of 0 in March; either is enough to
    // keep an asset out.
    for (const char* ausente : {"A005", "A006", "A007", "A012", "A013"})
        EXPECT_FALSE(Linea(b.principal, ausente)) << ausente;
    // A range from A002 with an emptied end: from that code on, its sums the same.
    o.articuloIni = QStringLiteral("A002");
    // An empty end means no upper limit, so A011 is still expected while A001 falls before the
    // start.
    o.articuloFin.clear();
    const UDatosSeguros::TBloques desde = UDatosSeguros::Leer(m_global, o);
    EXPECT_FALSE(Linea(desde.principal, "A001"));
    ASSERT_TRUE(Linea(desde.principal, "A011"));
    EXPECT_DOUBLE_EQ(Linea(desde.principal, "A002")->neto, 5850);
}

// The lines in the order of service, account and code, a row without service first; a tenure of
// spaces is none; an opening month's figures stay out of the sums.
TEST_F(ValoresAcumuladosTest, TheInsurersLinesKeepTheirOrderAndLeaveTheOpeningMonthOut) {
    // Without a service in the cut-off month, A009 has an empty service code, which sorts before
    // the others.
    sql("UPDATE SALAJUSTES SET SERVICIOID = NULL WHERE MATID = 109 AND MES = '03'");
    sql("UPDATE SALAJUSTES SET LEASING = ' ' WHERE MATID = 101 AND MES = '03'");
    UDatosSeguros::TOpciones o;
    o.mes = 3;
    const UDatosSeguros::TBloques antes = UDatosSeguros::Leer(m_global, o);
    // Stops on an empty list, because first() needs at least one line.
    ASSERT_FALSE(antes.principal.isEmpty());
    EXPECT_EQ(antes.principal.first().codigo, QStringLiteral("A009"));
    EXPECT_EQ(antes.principal.first().nomServi, QString());
    for (qsizetype i = 1; i < antes.principal.size(); ++i) {
        const UDatosSeguros::TLinea &a = antes.principal.at(i - 1), &b = antes.principal.at(i);
        SCOPED_TRACE(b.codigo.toStdString());
        // Tuples compare by service, then account, then code, so a later field matters only when
        // the earlier ones are equal. Checking neighbouring pairs is enough to prove the order of
        // the whole list.
        EXPECT_LE(std::tuple(a.codServicio, a.codCta, a.codigo), std::tuple(b.codServicio, b.codCta, b.codigo));
    }
    const UDatosSeguros::TLinea* a001 = Linea(antes.principal, "A001");
    ASSERT_TRUE(a001);
    EXPECT_EQ(a001->codCta, QStringLiteral("1670")) << "in service, no tenure";
    EXPECT_FALSE(UDatosSeguros::HayAperturas(m_global));
    // Month "00" marks an opening row. There was none before, so this row alone turns HayAperturas
    // true.
    sql("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, AUMENTO, DISMINUCION, DETERIORO, DEPRECIACION, AJUSTEADEP,"
        " GCMATID, SERVICIOID, ENSERVICIO) VALUES (101, 2023, '00', 1200, 500, 1, 2, 3, 4, 101, 101, 'S')");
    EXPECT_TRUE(UDatosSeguros::HayAperturas(m_global));
    const UDatosSeguros::TLinea* despues = Linea(UDatosSeguros::Leer(m_global, o).principal, "A001");
    ASSERT_TRUE(despues);
    EXPECT_DOUBLE_EQ(despues->aumento, a001->aumento);
    EXPECT_DOUBLE_EQ(despues->disminucion, a001->disminucion);
    EXPECT_DOUBLE_EQ(despues->depreciacion, a001->depreciacion);
    EXPECT_DOUBLE_EQ(despues->neto, a001->neto);
}

TEST_F(ValoresAcumuladosTest, AWriteOffOrExclusionOnTheCutOffDayIsListedTheDayBeforeIsNot) {
    // The cut-off for month 3 is 31 March 2024. A date on that day keeps the asset in the list and
    // 30 March takes it out, in the same way for both columns.
    const struct {
        const char* columna;
        QDate fecha;
        bool listado;
    } casos[] = {{"FEC_BAJA", QDate(2024, 3, 31), true},
                 {"FEC_BAJA", QDate(2024, 3, 30), false},
                 {"FECEXCLUSION", QDate(2024, 3, 31), true},
                 {"FECEXCLUSION", QDate(2024, 3, 30), false}};
    UDatosSeguros::TOpciones o;
    o.mes = 3;
    // With A001 as both ends of the range, the block has one line or none, so its size tells
    // whether the asset is listed.
    o.articuloIni = o.articuloFin = QStringLiteral("A001");
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " " + c.fecha.toString().toStdString());
        // Both dates are cleared first so that a case does not inherit the date of the one before.
        sql("UPDATE MATERIAL SET FEC_BAJA = NULL, FECEXCLUSION = NULL WHERE MATID = 101");
        // A column name cannot be bound as a value, so it is put into the text with arg, while the
        // date is bound.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET %1 = ? WHERE MATID = 101").arg(c.columna),
                                 {Fecha(c.fecha)});
        EXPECT_EQ(UDatosSeguros::Leer(m_global, o).principal.size(), c.listado ? 1 : 0);
    }
}

TEST_F(ValoresAcumuladosTest, TheInsurersSheetBreaksAsEachBlockDoes) {
    // The tenure EC sends the asset to the loan block, as C does in the other tests.
    sql("UPDATE SALAJUSTES SET LEASING = 'EC' WHERE MATID = 103 AND MES = '03'");
    TRepSeguros dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(foco(), QStringLiteral("cmbCmbMes"));
    EXPECT_EQ(Hijo<QComboBox>(dialogo, "cmbCmbMes")->currentText(), QStringLiteral("Marzo"));
    EXPECT_EQ(recorrido(),
              QStringList({"cmbCmbMes", "EdArticuloini", "EdArticulofin", "EdGrupoini", "Edgrupofin", "Btnimprimir"}));
    // Cutting the range at A003 leaves two assets in the main block and one in the loan block, few
    // enough to spell out the whole column.
    Hijo<QLineEdit>(dialogo, "EdArticulofin")->setText(QStringLiteral("A003"));
    Hijo<QPushButton>(dialogo, "BtnExportEx")->click();
    const sheet::XlsxReader h = libro();
    EXPECT_EQ(h.cell(QStringLiteral("A1")).text, QStringLiteral("MUNICIPIO DE PRUEBA"));
    EXPECT_EQ(h.cell(QStringLiteral("A2")).text, QStringLiteral("NIT 890123456"));
    EXPECT_EQ(h.cell(QStringLiteral("A3")).text, QStringLiteral("REPORTE DE ACTIVOS PARA SEGUROS"));
    EXPECT_EQ(h.cell(QStringLiteral("E1")).text, QStringLiteral("FECHA"));
    for (const char* rango : {"A1:C1", "A2:B2", "A3:G3"})
        EXPECT_TRUE(h.merges().contains(QString::fromLatin1(rango))) << rango;
    EXPECT_EQ(h.cell(QStringLiteral("G4")).text, QStringLiteral("COSTO NETO"));
    // One item per row, so A001 is in row 8, the main block's total in row 14 and the loan block's
    // in row 25. Service and account open a group in that order, and their totals close it in the
    // reverse order.
    EXPECT_EQ(columnaA(h), QStringList({"MUNICIPIO DE PRUEBA",
                                        "NIT 890123456",
                                        "REPORTE DE ACTIVOS PARA SEGUROS",
                                        "CODIGO",
                                        "",
                                        "SISTEMAS",
                                        "EQUIPOS DE COMPUTO",
                                        "A001",
                                        "A002",
                                        "TOTAL EQUIPOS DE COMPUTO",
                                        "",
                                        "TOTAL SISTEMAS",
                                        "",
                                        "TOTAL GENERAL",
                                        "",
                                        "COMODATOS",
                                        "",
                                        "SISTEMAS",
                                        "EQUIPOS DE COMPUTO",
                                        "A003",
                                        "TOTAL EQUIPOS DE COMPUTO",
                                        "",
                                        "TOTAL SISTEMAS",
                                        "",
                                        "TOTAL GENERAL"}));
    // The totals are those of A001 and A002: cost 1200 + 6000 = 7200 and depreciation 30 + 150 =
    // 180. The net value in row 25 is A003's alone, 24000 - 300 = 23700.
    EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("D14")).number, 7200);
    EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("F14")).number, 30 + 150);
    EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("G25")).number, 24000 - 300);
    // Detail rows have a plain number format; the total row has the same one with a currency sign
    // in front.
    EXPECT_EQ(h.cell(QStringLiteral("D8")).style.numberFormat, QStringLiteral("###,###,###,##0.00"));
    EXPECT_EQ(h.cell(QStringLiteral("D14")).style.numberFormat, QStringLiteral("$ ###,###,###,##0.00"));
    EXPECT_TRUE(h.cell(QStringLiteral("A6")).style.bold);
    EXPECT_EQ(h.cell(QStringLiteral("C8")).text, QStringLiteral("01/06/2023"));
    EXPECT_TRUE(m_vista.m_nombres.isEmpty()) << "no preview";
}

TEST_F(ValoresAcumuladosTest, EmptyBlocksGiveTheTitleRowsAndTwoZeroTotals) {
    UDatosSeguros::TOpciones o;
    // ZZZ lies beyond the codes in the data, so both blocks come out empty. CreaExcel returns the
    // path of the file it wrote, which goes straight to the reader.
    o.articuloIni = QStringLiteral("ZZZ");
    const sheet::XlsxReader h(UDatosSeguros::CreaExcel(m_global, UDatosSeguros::Leer(m_global, o)));
    EXPECT_EQ(columnaA(h), QStringList({"MUNICIPIO DE PRUEBA", "NIT 890123456", "REPORTE DE ACTIVOS PARA SEGUROS",
                                        "CODIGO", "", "TOTAL GENERAL", "", "COMODATOS", "", "TOTAL GENERAL"}));
    // Row 6 is the total of the main block and row 10 that of the loans; they are written even
    // with no lines above them.
    for (const char* celda : {"D6", "G6", "D10", "G10"})
        EXPECT_EQ(h.cell(QString::fromLatin1(celda)).number, 0) << celda;
}

TEST_F(ValoresAcumuladosTest, TheInsurersLayoutPrintsBothBlocksAndTheirTotals) {
    sql("UPDATE SALAJUSTES SET LEASING = 'C' WHERE MATID = 103 AND MES = '03'");
    TRepSeguros dialogo(m_global);
    MostrarActiva(dialogo);
    bool oculto = false;
    // Runs while the preview is up, the one moment at which the dialog can be seen to be hidden.
    m_vista.m_alMostrar = [&] { oculto = !dialogo.isVisible(); };
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(oculto) << "hidden under the preview";
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Reporte de Activos para Seguros - RepAF_Seguros.fr3"));
    // simplified turns each run of white space into one space, so the figures of a printed row can
    // be looked for as one string.
    const QString t = m_vista.m_textos.last().simplified();
    // The loan heading divides the text: what belongs to the main block must come before this
    // position and what belongs to the loans after it. indexOf gives -1 when the heading is
    // missing, which the next check catches.
    const qsizetype comodatos = t.indexOf(QStringLiteral("COMODATOS"));
    ASSERT_GT(comodatos, 0) << t.toStdString();
    EXPECT_LT(t.indexOf(QStringLiteral("TOTAL GENERAL:")), comodatos);
    EXPECT_GT(t.lastIndexOf(QStringLiteral("TOTAL GENERAL: 24,000.00 300.00 23,700.00")), comodatos) << t.toStdString();
    EXPECT_GT(t.indexOf(QStringLiteral("A003 EDIFICIO"), comodatos), comodatos);
    // The main block covers the whole range here, so it also shows the warehouse account of assets
    // out of service and the group without an account.
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL 1635")));
    EXPECT_TRUE(t.contains(QStringLiteral("0000 SIN CUENTA")));
}

TEST_F(ValoresAcumuladosTest, TheReclassificationLinesOverEveryBalanceRow) {
    // The appraisal is set on the March row only, and the line shows it because March is the month
    // asked for.
    sql("UPDATE SALAJUSTES SET AVALUO = 77 WHERE MATID = 101 AND MES = '03'");
    sql("UPDATE SALAJUSTES SET VALORCOMP = 1000 WHERE MATID = 101 AND MES = '01'");
    // A row of the following year, after the month asked for. It supplies the latest purchase
    // value, 1300, and its depreciation of 20 joins the 30 of 2024.
    sql("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, DEPRECIACION, GCMATID, SERVICIOID, ENSERVICIO)"
        " VALUES (101, 2025, '01', 1300, 20, 101, 101, 'S')");
    UDatosReclaBienes::TOpciones o;
    o.mes = 3;
    QList<UDatosReclaBienes::TLinea> lineas = UDatosReclaBienes::Leer(m_global, o);
    ASSERT_FALSE(lineas.isEmpty());
    EXPECT_EQ(lineas.first().codigo, QStringLiteral("A001"));
    // A001 now has purchase values of 1000, 1200 and 1300 in its rows, and a line for each value
    // would show up as a count above 1.
    EXPECT_EQ(std::count_if(lineas.begin(), lineas.end(), [](const auto& l) { return l.codigo == u"A001"; }), 1)
        << "one line, whatever its purchase values";
    EXPECT_DOUBLE_EQ(lineas.first().valorComp, 1300) << "the latest row's";
    EXPECT_DOUBLE_EQ(lineas.first().depreciacion, 30 + 20) << "later months and years counted";
    // The net value is 1300 - 50 = 1250. The month chosen does not limit these sums, unlike in the
    // insurers' report.
    EXPECT_DOUBLE_EQ(lineas.first().neto, 1300 - 50);
    EXPECT_DOUBLE_EQ(lineas.first().avaluo, 77);
    EXPECT_EQ(lineas.first().codGrupoCont, QStringLiteral("GC01"));
    const auto codigos = [](const QList<UDatosReclaBienes::TLinea>& l) {
        QStringList c;
        for (const auto& x : l)
            c << x.codigo;
        return c;
    };
    EXPECT_TRUE(codigos(lineas).contains(QStringLiteral("A005"))) << "written off, listed";
    // Written-off assets are listed by default here; the option removes them.
    o.noIncluirBajas = true;
    EXPECT_FALSE(codigos(UDatosReclaBienes::Leer(m_global, o)).contains(QStringLiteral("A005")));

    TRepReclaBienes dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(foco(), QStringLiteral("EdArticuloini"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a001"));
    // Leaving the start entry copies its code to the end, in capitals as typed into the start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdArticulofin")->text(), QStringLiteral("A001")) << "a one-asset range";
    QStringList orden{foco()};
    // The limit of 10 ends the loop if the focus gets stuck or goes round without reaching the
    // button; the comparison below then fails and shows the path taken. The walk starts at
    // EdArticulofin because one Return was already pressed.
    while (orden.last() != u"BtnImprimir" && orden.size() < 10) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        orden << foco();
    }
    EXPECT_EQ(orden,
              QStringList({"EdArticulofin", "EdGrupoini", "Edgrupofin", "CmbMes", "chkNoInlcuirBajas", "BtnImprimir"}));
    Hijo<QLineEdit>(dialogo, "EdArticuloini")->setText(QStringLiteral("A002"));
    Hijo<QLineEdit>(dialogo, "EdArticulofin")->setText(QStringLiteral("A002"));
    // Index 3 is April, a month for which A002 has no row. The asset is still listed with its
    // sums, 6000 - 150 = 5850, while the columns taken from the month show a dash and 0.
    Hijo<QComboBox>(dialogo, "CmbMes")->setCurrentIndex(3);
    Hijo<QPushButton>(dialogo, "BtnImprimir")->click();
    const sheet::XlsxReader h = libro();
    // The comparison is exact: the title begins with a space and ends with a carriage return.
    EXPECT_EQ(h.cell(QStringLiteral("A3")).text, QStringLiteral(" REPORTE DE RECLASIFICACION DE BIENES\r"));
    // The font size is optional, and reading an unset one as 0 makes the check fail instead of
    // throwing.
    EXPECT_EQ(h.cell(QStringLiteral("A3")).style.fontSize.value_or(0), 15);
    // These cells depend on the clock, so they go to a helper instead of being compared with fixed
    // text.
    EsperarFechaHoraHoja(h.cell(QStringLiteral("G1")).text, h.cell(QStringLiteral("G2")).text);
    for (const char* rango : {"A1:D1", "G1:I1", "A2:B2", "G2:I2", "A3:G3"})
        EXPECT_TRUE(h.merges().contains(QString::fromLatin1(rango))) << rango;
    EXPECT_EQ(h.cell(QStringLiteral("D5")).text, QStringLiteral("VALOR NETO DE RELIZACION (VR AVALUO)"));
    EXPECT_EQ(h.cell(QStringLiteral("A6")).text, QStringLiteral("A002"));
    EXPECT_EQ(h.cell(QStringLiteral("C6")).text, QStringLiteral(" - ")) << "no row in April";
    EXPECT_EQ(h.cell(QStringLiteral("D6")).number, 0);
    EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("G6")).number, 6000 - 150);
    // Five rows of title and headers and the one asset make 6.
    EXPECT_EQ(h.rowCount(), 6) << "no totals";
}

TEST_F(ValoresAcumuladosTest, TheComputedValuesOfTheCustomList) {
    using namespace UDatosListadoPersonalizado;
    // Each case has the values read in its first part and the three results in its last. Months
    // are useful life by depreciation over adjusted cost: 60 * 300 / 1200 = 15. In the second case
    // 1200 + 100 + 50 - 20 - 30 - 10 - 90 comes back to 1200. A useful life of 0 gives 0 months,
    // and so does an adjusted cost of 0, where dividing is not possible; the current value may
    // then go below zero, as in 0 - 300.
    const struct {
        double valor, aumento, saAumento, disminucion, saDisminucion, deterioro, saDeterioro, vutil, tdeprec;
        double ajustado, meses, actual;
    } casos[] = {
        {1200, 0, 0, 0, 0, 0, 0, 60, 300, 1200, 15, 900}, {1200, 100, 50, 20, 30, 10, 90, 60, 600, 1200, 30, 600},
        {1200, 0, 0, 0, 0, 0, 0, 0, 300, 1200, 0, 900},   {1200, 0, 0, 0, 0, 0, 0, 60, 0, 1200, 0, 1200},
        {1200, 0, 0, 1200, 0, 0, 0, 60, 300, 0, 0, -300},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ajustado);
        // The row has only the columns before the first computed one. Calcular has to extend it,
        // or the at calls below would be out of range.
        QVariantList f(kCostoAjustado);
        f[kValorComp] = c.valor, f[kAumento] = c.aumento, f[kSaAumento] = c.saAumento, f[kDisminucion] = c.disminucion;
        f[kSaDisminucion] = c.saDisminucion, f[kDeterioro] = c.deterioro, f[kSaDeterioro] = c.saDeterioro;
        f[kVutil] = c.vutil, f[kTDeprec] = c.tdeprec;
        Calcular(f);
        EXPECT_DOUBLE_EQ(f.at(kCostoAjustado).toDouble(), c.ajustado);
        EXPECT_DOUBLE_EQ(f.at(kMesesDepreciados).toDouble(), c.meses);
        EXPECT_DOUBLE_EQ(f.at(kValorActual).toDouble(), c.actual);
    }
    // These variants hold no value at all, which also makes the adjusted cost 0.
    QVariantList nulos(kCostoAjustado);
    Calcular(nulos);
    EXPECT_DOUBLE_EQ(nulos.at(kValorActual).toDouble(), 0) << "null values read as 0";
}

TEST_F(ValoresAcumuladosTest, TheCustomListTakesAssetsOfPostedEntriesAndTheColumnsTicked) {
    // A001 is in two entries of kind EN and must come out twice. Document 903 is of another kind
    // and 904 brings in the written-off A005.
    documento(901, "EN", QDate(2023, 6, 1), {{101}, {102}}, "CO");
    documento(902, "EN", QDate(2023, 7, 1), {{101}});
    documento(903, "SA", QDate(2023, 8, 1), {{104}});
    documento(904, "EN", QDate(2023, 8, 1), {{105}});
    sql("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, ANO, MES) VALUES (905, ?, 'EN', '00', '905',"
        " 2023, '09')",
        {Fecha(QDate(2023, 9, 1))});
    // This entry was inserted directly, not through documento, and is the pending one; its asset
    // A003 must stay out of the list.
    sql("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID) VALUES (905103, 905, 103)");
    sql("UPDATE SALAJUSTES SET ESTADO = 'R', VUTIL = 60, SALVAMENTO = 10 WHERE MATID = 101");
    // Gives January a value different from March's 1200, so that the figure shows which month's
    // row was read.
    sql("UPDATE SALAJUSTES SET VALORCOMP = 1000 WHERE MATID = 101 AND MES = '01'");
    UDatosListadoPersonalizado::TOpciones o;
    QList<QVariantList> filas = UDatosListadoPersonalizado::Leer(m_global, o);
    QStringList codigos;
    for (const QVariantList& f : filas)
        codigos << f.at(UDatosListadoPersonalizado::kCodigo).toString();
    EXPECT_EQ(codigos, QStringList({"A001", "A001", "A002"})) << "pending, other kinds and written-off left out";
    // The three lines of before and the entry of A005 make 4.
    o.excluirBajas = false;
    EXPECT_EQ(UDatosListadoPersonalizado::Leer(m_global, o).size(), 4) << "the written-off A005";
    m_global.MesTrabajo = QStringLiteral("00");
    EXPECT_DOUBLE_EQ(
        UDatosListadoPersonalizado::Leer(m_global, o).first().at(UDatosListadoPersonalizado::kValorComp).toDouble(),
        1000)
        << "January's row";
    // Back to March before the dialog is built, as the workbook checks expect that month's
    // figures.
    m_global.MesTrabajo = QStringLiteral("03");

    TRepListadoPersonalizado dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(foco(), QStringLiteral("EdcodArtIni"));
    EXPECT_EQ(recorrido(),
              QStringList({"EdcodArtIni",         "EdCodArtFin",       "EdGrupmat",         "ChkGrBien",
                           "ChkGrContable",       "ChkServicio",       "ChkUbicacion",      "ChkResponsable",
                           "ChkSerial",           "ChkTipAdquisicion", "ChkExcluirActBaja", "ChkTipoAdqui",
                           "chkEstadoBien",       "ChkValCompra",      "chkCostoAjustado",  "ChkDepreciacion",
                           "ChkMesesDepreciados", "ChkValActual",      "ChkProveedor",      "ChkNumCompra",
                           "ChkValorSalvamento",  "ChkFechaCompra",    "ChkFechaEntrada",   "Btnimprimir"}));
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    {
        // The inner block ends the reader's life before the workbook it read is deleted.
        const sheet::XlsxReader h = libro();
        // With the boxes ticked the sheet runs from A to AA, and the title is merged across that
        // width over two rows. Headers are in row 3, row 4 is blank and the assets start in row 5.
        EXPECT_TRUE(h.merges().contains(QStringLiteral("A1:AA2"))) << h.merges().join(u',').toStdString();
        EXPECT_EQ(h.cell(QStringLiteral("A1")).text, QStringLiteral("LISTADO DE ACTIVOS PERSONALIZADO"));
        EXPECT_EQ(h.cell(QStringLiteral("AA3")).text, QStringLiteral("ESTADO DEL BIEN"));
        EXPECT_EQ(h.cell(QStringLiteral("A5")).text, QStringLiteral("A001"));
        // This is the text format, which keeps a code from being taken for a number.
        EXPECT_EQ(h.cell(QStringLiteral("A5")).style.numberFormat, QStringLiteral("@"));
        EXPECT_EQ(h.cell(QStringLiteral("AA5")).text, QStringLiteral("Regular"));
        // Useful life 60, depreciation 30 and cost 1200 give 1.5 months.
        EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("R5")).number, 60 * 30 / 1200.0) << "months depreciated";
        EXPECT_EQ(h.cell(QStringLiteral("R5")).style.numberFormat, QStringLiteral("###,###,###,##0.00"));
        EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("O5")).number, 1200) << "the March row's value, as a number";
        EXPECT_DOUBLE_EQ(h.cell(QStringLiteral("W5")).number, 10);
        EXPECT_EQ(h.cell(QStringLiteral("X5")).text, QStringLiteral("01/06/2023"));
        // The two entries of A001, in either order.
        QStringList entradas{h.cell(QStringLiteral("Y5")).text + u' ' + h.cell(QStringLiteral("Z5")).text,
                             h.cell(QStringLiteral("Y6")).text + u' ' + h.cell(QStringLiteral("Z6")).text};
        // Sorting removes the dependence on row order. The July entry was made without the last
        // argument of documento, so its text ends in the separating space.
        entradas.sort();
        EXPECT_EQ(entradas, QStringList({"01/06/2023 CO", "01/07/2023 "}));
        EXPECT_TRUE(h.cell(QStringLiteral("A4")).text.isEmpty());
        // Four rows of heading and the three lines found earlier make 7.
        EXPECT_EQ(h.rowCount(), 7);
    }
    // libro expects a single workbook, so the first goes before the second is written.
    QFile::remove(m_global.RutaUsuario + QDir(m_global.RutaUsuario).entryList({QStringLiteral("*.xlsx")}).value(0));
    // Every box cleared: the two fixed columns.
    for (QCheckBox* c : dialogo.findChildren<QCheckBox*>())
        if (c->objectName() != u"ChkExcluirActBaja")
            c->setChecked(false);
    // ChkExcluirActBaja stayed ticked because it chooses rows, not a column. The merged title now
    // has to shrink to the two columns that are left.
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    const sheet::XlsxReader h = libro();
    EXPECT_TRUE(h.merges().contains(QStringLiteral("A1:B2")));
    EXPECT_EQ(h.cell(QStringLiteral("B3")).text, QStringLiteral("NOM MATERIAL"));
    EXPECT_TRUE(h.cell(QStringLiteral("C3")).text.isEmpty());
    EXPECT_EQ(h.cell(QStringLiteral("B5")).text, QStringLiteral("ESCRITORIO"));
}

TEST_F(ValoresAcumuladosTest, AnUnknownGroupIsRefusedWithItsFocusAndNoSheet) {
    documento(901, "EN", QDate(2023, 6, 1), {{101}});
    TRepListadoPersonalizado dialogo(m_global);
    MostrarActiva(dialogo);
    // setText enters the code as given, in lower case, and the message quotes it that way.
    Hijo<QLineEdit>(dialogo, "EdGrupmat")->setText(QStringLiteral("gm01"));
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8("Código de grupo de material gm01 no existe!")});
    EXPECT_EQ(foco(), QStringLiteral("EdGrupmat"));
    EXPECT_TRUE(QDir(m_global.RutaUsuario).entryList({QStringLiteral("*.xlsx")}).isEmpty());
    m_vista.clearCalls();
    // This group is accepted, but the one posted entry is for A001, which is not in it, so the
    // sheet is written without lines. That libro finds a single file also confirms that the
    // refused attempt left none.
    Hijo<QLineEdit>(dialogo, "EdGrupmat")->setText(QStringLiteral("GM02"));
    Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
    EXPECT_EQ(libro().rowCount(), 3) << "the title and headers only";
}

TEST_F(ValoresAcumuladosTest, ThePermittedGroupsRestrictTheThreeReports) {
    // Both assets are in a posted entry, so when A012 is missing from the custom list it is the
    // restriction that took it out.
    documento(901, "EN", QDate(2023, 6, 1), {{101}, {112}});
    restringir();
    const UDatosSeguros::TBloques b = UDatosSeguros::Leer(m_global, UDatosSeguros::TOpciones{.mes = 3});
    EXPECT_TRUE(Linea(b.principal, "A001"));
    EXPECT_FALSE(Linea(b.principal, "A012")) << "GM02";
    bool nevera = false;
    // Default options are enough here, since the restriction has to hold whatever month is chosen.
    for (const UDatosReclaBienes::TLinea& l : UDatosReclaBienes::Leer(m_global, UDatosReclaBienes::TOpciones{}))
        nevera = nevera || l.codigo == u"A012";
    EXPECT_FALSE(nevera);
    const QList<QVariantList> filas =
        UDatosListadoPersonalizado::Leer(m_global, UDatosListadoPersonalizado::TOpciones{});
    // Of the two assets entered, only the one in a permitted group is left.
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas.first().at(UDatosListadoPersonalizado::kCodigo).toString(), QStringLiteral("A001"));
}

TEST_F(ValoresAcumuladosTest, TheThreeMenuItemsAreEnabledOnceRegistered) {
    interaction::ModalWindows ventanas;
    // One registration call has to cover the three dialogs, which are looked up by class name.
    RegistrarReportes(ventanas, m_global);
    for (const char* clase : {"TRepSeguros", "TRepReclaBienes", "TRepListadoPersonalizado"})
        EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QString::fromLatin1(clase))) << clase;
}

} // namespace
