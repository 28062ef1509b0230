/*
 * Checks the report of asset entries at three levels: the query, the check of its options, and the
 * dialog that collects them and prints. The fixture stores a handful of entries, and the query
 * cases pass their options through Revisar and Abrir and compare the rows that come back. The
 * dialog cases work the controls by name, queue the answers of the pickers in m_vista beforehand
 * and search the printed text. Two sums run side by side: the lines that pass the filters, and the
 * whole value of each entry, which also counts lines that are not listed.
 */
#include "reports/U_DatosEntradas.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepEntradas.h"
#include "tests/reports/DocumentosPrueba.h"
#include "tests/support/Disposicion.h"
#include "tests/support/Registradas.h"

#include <QCheckBox>
#include <QToolButton>

namespace {

using UDatosEntradas::TOpcionesEntradas;

// March's entries: a purchase with lines of two suppliers (the desk and the warehouse chair of the
// first, the van of the second), a lamp whose group has no inventory account, and the disk, which
// has no balance row in March; a donation of the fridge (asset group GM02) without supplier; an
// entry by securitisation ("TI") of the building; a pending entry, one of April and one whose only
// line drops out.
class RepEntradasTest : public DocumentosPrueba {
protected:
    // The base goes first because the database, the folder and the catalogue rows used here are
    // not created in this class.
    void SetUp() override {
        DocumentosPrueba::SetUp();
        copiarLayout(UDatosEntradas::kLayout);
        copiarLayout(UDatosEntradas::kLayoutDetallado);
        // Without this row the disk's line of 9 is left out of the listing, yet it still counts in
        // the whole value of entry 51, 70 + 9 = 79.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = 110 AND MES = '03'"));
        // Warehouse, receiver and supporting document are the same for each entry, so a difference
        // between two results can only come from the number, date, kind, posted flag or lines.
        const auto entrada = [](int id, const QDate& fecha, const char* tiposal, bool asentado = true) {
            return TDocumento{.id = id,
                              .tipo = "EN",
                              .fecha = fecha,
                              .asentado = asentado,
                              .destino = 101,
                              .recibe = 202,
                              .tiposal = tiposal,
                              .registro = "FACTURA"};
        };
        // The whole entry is worth 100 + 200 + 50 + 30 = 380. The listing shows 200 for the second
        // supplier and 100 + 50 = 150 for the first, since the lamp's 30 drops out.
        movimiento(entrada(50, QDate(2024, 3, 5), "FC"), {{.id = 501, .activo = 101, .costo = 100, .provee = 101},
                                                          {.id = 502, .activo = 102, .costo = 200, .provee = 204},
                                                          {.id = 503, .activo = 104, .costo = 50, .provee = 101},
                                                          {.id = 504, .activo = 111, .costo = 30, .provee = 101}});
        // No line names a supplier, so the entry must be listed with an empty supplier column
        // instead of being lost.
        movimiento(entrada(51, QDate(2024, 3, 10), "DO"),
                   {{.id = 511, .activo = 112, .costo = 70}, {.id = 512, .activo = 110, .costo = 9}});
        // Dated on the last day of the range, which proves that the end date is included.
        movimiento(entrada(52, QDate(2024, 3, 31), "TI"), {{.id = 521, .activo = 103, .costo = 500, .provee = 204}});
        // This entry and the next two must stay out for one reason each: not posted, dated one day
        // after the range, and no line left once the lamp is dropped. One that slipped in would
        // show as a row of its own, such as 53 with a total of 1.
        movimiento(entrada(53, QDate(2024, 3, 6), "FC", false), {{.id = 531, .activo = 101, .costo = 1}});
        movimiento(entrada(54, QDate(2024, 4, 1), "FC"), {{.id = 541, .activo = 101, .costo = 2}});
        movimiento(entrada(55, QDate(2024, 3, 7), "FC"), {{.id = 551, .activo = 111, .costo = 3}});
    }
    // By default both ranges are fully open, with an empty start and "ZZ" as the end. The dates
    // are held as text and as QDate, and both forms have to name the same days.
    static TOpcionesEntradas marzo(const char* grupoIni = "", const char* grupoFin = "ZZ", const char* cuentaIni = "",
                                   const char* cuentaFin = "ZZ") {
        return {.fechaInicial = QStringLiteral("01/03/2024"),
                .fechaFinal = QStringLiteral("31/03/2024"),
                .desde = QDate(2024, 3, 1),
                .hasta = QDate(2024, 3, 31),
                .grupoIni = QString::fromLatin1(grupoIni),
                .grupoFin = QString::fromLatin1(grupoFin),
                .cuentaIni = QString::fromLatin1(cuentaIni),
                .cuentaFin = QString::fromLatin1(cuentaFin),
                .detallado = false};
    }
    // Returns the rows as texts with their columns joined by bars. They are sorted here, so
    // expected lists must be written in text order and say nothing about the order of the query.
    QStringList abrir(const TOpcionesEntradas& o,
                      std::initializer_list<const char*> columnas = {"TRANSAID", "nomprov", "total"}) {
        EXPECT_TRUE(UDatosEntradas::Abrir(m_global, o));
        QStringList f = filas(columnas);
        f.sort();
        return f;
    }
};

// Each case narrows a single filter and leaves the others open. Codes are compared as text, so
// GM01 falls between GM00 and GM015, and an account start of 167001 removes the chair at 163501,
// which takes the first supplier from 150 to 100.
TEST_F(RepEntradasTest, GroupsAccountsKindsAndSupplierChooseTheLinesSummedPerEntryAndSupplier) {
    const QStringList todas{"50|PROVEEDOR DOS|200", "50|PROVEEDOR UNO|150", "51||70", "52|PROVEEDOR DOS|500"};
    const struct {
        const char* caso;
        const char *grupoIni, *grupoFin, *cuentaIni, *cuentaFin, *tipo, *proveedor;
        QStringList filas;
    } casos[] = {
        {"the default dialog", "", "ZZ", "", "ZZ", "", "", todas},
        {"group start and ZZ: from it upwards", "GM02", "ZZ", "", "ZZ", "", "", {"51||70"}},
        {"equal groups",
         "GM01",
         "GM01",
         "",
         "ZZ",
         "",
         "",
         {"50|PROVEEDOR DOS|200", "50|PROVEEDOR UNO|150", "52|PROVEEDOR DOS|500"}},
        {"both groups empty", "", "", "", "ZZ", "", "", {}},
        {"only a group end",
         "",
         "GM01",
         "",
         "ZZ",
         "",
         "",
         {"50|PROVEEDOR DOS|200", "50|PROVEEDOR UNO|150", "52|PROVEEDOR DOS|500"}},
        {"a group range",
         "GM00",
         "GM015",
         "",
         "ZZ",
         "",
         "",
         {"50|PROVEEDOR DOS|200", "50|PROVEEDOR UNO|150", "52|PROVEEDOR DOS|500"}},
        {"the warehouse account of a row not in service",
         "",
         "ZZ",
         "163501",
         "163501",
         "",
         "",
         {"50|PROVEEDOR UNO|50"}},
        {"an account start",
         "",
         "ZZ",
         "167001",
         "ZZ",
         "",
         "",
         {"50|PROVEEDOR DOS|200", "50|PROVEEDOR UNO|100", "51||70", "52|PROVEEDOR DOS|500"}},
        {"purchases", "", "ZZ", "", "ZZ", "Compras", "", {"50|PROVEEDOR DOS|200", "50|PROVEEDOR UNO|150"}},
        {"donations", "", "ZZ", "", "ZZ", "Donaciones", "", {"51||70"}},
        {"loans", "", "ZZ", "", "ZZ", "Comodato", "", {}},
        {"the supplier exactly", "", "ZZ", "", "ZZ", "", "800100", {"50|PROVEEDOR UNO|150"}},
        {"a part of the supplier's NIT", "", "ZZ", "", "ZZ", "", "80010", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TOpcionesEntradas o = marzo(c.grupoIni, c.grupoFin, c.cuentaIni, c.cuentaFin);
        // An empty kind gives an empty code, which means no filter. That is why the default case
        // still lists entry 52, whose kind "TI" cannot be picked from the list.
        o.tipoSal = UDatosEntradas::TipoSalDe(QString::fromLatin1(c.tipo));
        o.proveedor = QString::fromLatin1(c.proveedor);
        // The options have to be accepted before they are queried. Two empty groups do pass the
        // check, so the empty result of that case comes from the query and not from a refusal.
        ASSERT_FALSE(UDatosEntradas::Revisar(o));
        EXPECT_EQ(abrir(o), c.filas);
    }
    // Every kind of the list, and none for the kinds it lacks.
    const char* codigos[] = {"FC", "DO", "CO", "RE", "IN", "OT"};
    // Names and codes are paired by position, so a reordered list fails here even if it still
    // holds the same six kinds.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(UDatosEntradas::TipoSalDe(UDatosEntradas::TiposAdquisicion().at(i)), QString::fromLatin1(codigos[i]));
    EXPECT_EQ(UDatosEntradas::TiposAdquisicion().size(), 6);
    EXPECT_TRUE(UDatosEntradas::TipoSalDe(QStringLiteral("Titularizacion")).isEmpty());

    TOpcionesEntradas detallado = marzo();
    detallado.detallado = true;
    // In detail there is one row per line, so the first supplier's 150 splits into 100 and 50. The
    // total is the cost on the entry line, while valorcomp is a different figure: 100 against 1200
    // for the desk.
    EXPECT_EQ(abrir(detallado, {"TRANSAID", "codigo", "desmat", "total", "valorcomp", "nombre1"}),
              QStringList({"50|A001|ESCRITORIO|100|1200|PROVEEDOR UNO", "50|A002|CAMIONETA|200|6000|PROVEEDOR DOS",
                           "50|A004|SILLA EN ALMACEN|50|1200|PROVEEDOR UNO", "51|A012|NEVERA|70|1200|",
                           "52|A003|EDIFICIO|500|24000|PROVEEDOR DOS"}));
}

// A group end is demanded only when a group start is given, but an account end is demanded even
// with an empty start. The last case breaks both rules and expects the group message, which fixes
// the order of the checks.
TEST_F(RepEntradasTest, TheGroupAndAccountEndsAreRequiredAsTheirRulesSay) {
    const struct {
        const char *grupoIni, *grupoFin, *cuentaIni, *cuentaFin, *mensaje;
    } casos[] = {
        {"GM01", "", "", "ZZ", "Debe especificar un grupo contable final"},
        {"", "ZZ", "", "", "Debe especificar un código contable final"},
        {"", "ZZ", "1670", "", "Debe especificar un código contable final"},
        {"GM01", "", "", "", "Debe especificar un grupo contable final"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        TOpcionesEntradas o = marzo(c.grupoIni, c.grupoFin, c.cuentaIni, c.cuentaFin);
        const auto rechazo = UDatosEntradas::Revisar(o);
        // Must stop the test on failure, because the next line dereferences the result.
        ASSERT_TRUE(rechazo);
        EXPECT_EQ(rechazo->mensaje, QString::fromUtf8(c.mensaje));
    }
}

// Takes one dialog through focus order, pickers, refusals and both printouts. The steps share its
// fields, so each one has to put back what it changed before the next begins.
TEST_F(RepEntradasTest, TheDialogWalksItsOrderRefusesWithFocusAndPrintsBothLayouts) {
    TRepEntradas dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Entradas Devolutivos"));
    // This walk skips the list of kinds and the detail box. The Tab presses further down show that
    // both can still be reached from the last account field.
    EXPECT_EQ(recorridoHasta("BtnAceptar"), QStringList({"EdFecini", "edfecfin", "Edproveedor", "EdGrupoIni",
                                                         "EdGrupoFin", "Edctainicial", "Edctafinal", "BtnAceptar"}));
    auto* tipo = Hijo<QComboBox>(dialogo, "CmbTipo");
    EXPECT_EQ(tipo->currentIndex(), -1);
    // One item more than the six kinds of TiposAdquisicion.
    EXPECT_EQ(tipo->count(), 7);
    EXPECT_TRUE(Hijo<QCheckBox>(dialogo, "Chkdetalle")->isChecked());
    Hijo<QLineEdit>(dialogo, "Edctafinal")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(foco(), QStringLiteral("CmbTipo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(foco(), QStringLiteral("Chkdetalle"));

    // Pickers: the supplier among the third parties who are not employees, the accounts on the
    // code typed.
    m_vista.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("800100")}}});
    // The space key opens the picker from the field itself, and the code in its answer becomes the
    // text of the field.
    Hijo<QLineEdit>(dialogo, "Edproveedor")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edproveedor")->text(), QStringLiteral("800100"));
    ASSERT_EQ(m_vista.calls().size(), 1u);
    EXPECT_EQ(m_vista.calls()[0].arguments.value(QStringLiteral("terceros")), QStringLiteral("otros"));
    m_vista.clearCalls();
    m_vista.answerModal(QStringLiteral("TCodcontable"), {true, {{QStringLiteral("codigo"), QStringLiteral("167001")}}});
    // The partial code has to reach the picker as its starting point and then be replaced by the
    // full code that was chosen.
    Hijo<QLineEdit>(dialogo, "Edctainicial")->setText(QStringLiteral("1670"));
    Hijo<QToolButton>(dialogo, "Btnctaini")->click();
    ASSERT_EQ(m_vista.calls().size(), 1u);
    EXPECT_EQ(m_vista.calls()[0].arguments.value(QStringLiteral("codigo")), QStringLiteral("1670"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edctainicial")->text(), QStringLiteral("167001"));
    Hijo<QLineEdit>(dialogo, "Edctainicial")->clear();
    Hijo<QLineEdit>(dialogo, "Edproveedor")->clear();

    const struct {
        const char *campo, *valor, *mensaje, *foco;
    } rechazos[] = {
        {"EdGrupoFin", "", "Debe especificar un grupo contable final", "EdGrupoFin"},
        {"Edctafinal", "", "Debe especificar un código contable final", "Edctafinal"},
        {"EdFecini", "  /  /    ", "Debe Digitar la Fecha Inicial", "EdFecini"},
        {"edfecfin", "31/04/2024", "Formato de Fecha No Valido", "edfecfin"},
    };
    // Needed by the first refusal, since an empty group end is accepted while the start is empty
    // too.
    Hijo<QLineEdit>(dialogo, "EdGrupoIni")->setText(QStringLiteral("GM01"));
    for (const auto& r : rechazos) {
        SCOPED_TRACE(r.mensaje);
        auto* caja = Hijo<QLineEdit>(dialogo, r.campo);
        const QString antes = caja->text();
        // Only one field is wrong at a time, so the message and the focus can be tied to it. A
        // blank date mask counts as a missing date, while 31/04/2024 is complete but names a day
        // that April does not have.
        caja->setText(QString::fromLatin1(r.valor));
        EXPECT_TRUE(imprimir(dialogo, "BtnAceptar").isEmpty());
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8(r.mensaje)});
        EXPECT_EQ(foco(), QString::fromLatin1(r.foco));
        // Restores the field for the next round. A field that was empty gets "ZZ", which keeps an
        // end of range valid.
        caja->setText(antes.isEmpty() ? QStringLiteral("ZZ") : antes);
    }
    Hijo<QLineEdit>(dialogo, "EdGrupoIni")->clear();
    Hijo<QLineEdit>(dialogo, "EdGrupoFin")->setText(QStringLiteral("ZZ"));

    bool visible = false;
    // Records whether the dialog is still on screen while the preview is shown. The callback holds
    // references to two locals and stays installed for the second print as well, so both must live
    // until then.
    m_vista.m_alMostrar = [&] { visible = dialogo.isVisible(); };
    // Runs of white space are collapsed, so the searches below can span columns without depending
    // on the spacing of the layout.
    QString texto = imprimir(dialogo, "BtnAceptar").simplified();
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(visible);
    EXPECT_TRUE(texto.contains(QStringLiteral("RELACION DE ENTRADAS DETALLADO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Fecha Corte: 01/03/2024 al 31/03/2024 Grupo de bien: Todos Codigo "
                                              "Contable: Todos Proveedor: Todos")))
        << texto.toStdString();
    // Each entry's header shows the value of all its lines; the total adds those once per entry.
    EXPECT_TRUE(texto.contains(QStringLiteral("0050 05/03/2024 S01-SISTEMAS LUIS RECIBE FACTURA 380.00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("A001 ESCRITORIO 01/06/2023 PROVEEDOR UNO 1,200.00")));
    // The lamp's 30 and the disk's 9 are part of this total although neither line has a row.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total 959.00"))) << "380 + 79 + 500";

    Hijo<QCheckBox>(dialogo, "Chkdetalle")->setChecked(false);
    texto = imprimir(dialogo, "BtnAceptar").simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("RELACION ENTRADAS DE DEVOLUTIVOS")));
    // Two suppliers, two rows, one whole value.
    EXPECT_EQ(texto.count(QStringLiteral("380.00")), 2) << texto.toStdString();
    // Here the total adds the listed amounts, 200 + 150 + 70 + 500. The repeated 380 is therefore
    // not counted twice, and the unlisted 30 and 9 are left out.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total 920.00")));
}

// Prints through a tiny layout that shows only the entry number, the supplier variable and the
// whole value, which makes the value of both variables visible on each row.
TEST_F(RepEntradasTest, TheFirstSupplierOfAnEntryIsReadOnceForEveryEntry) {
    // Replaces the layout that SetUp copied for the summary. It must be in place before Imprimir
    // runs.
    QFile archivo(m_folder.file(UDatosEntradas::kLayout));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archivo.write("<report format=\"bienor-report\" version=\"1\" name=\"E\"><page paper=\"A4\"/>"
                  "<master dataset=\"Data\" height=\"5\"><text x=\"0\" y=\"0\" width=\"190\" height=\"5\">"
                  "[Data.NUMERO]=[vproveedor]|[VSALDOTOT]</text></master></report>");
    archivo.close();
    TOpcionesEntradas o = marzo();
    ASSERT_TRUE(UDatosEntradas::Abrir(m_global, o));
    m_vista.m_textos.clear();
    ASSERT_TRUE(UDatosEntradas::Imprimir(m_global, o));
    ASSERT_EQ(m_vista.m_textos.size(), 1);
    const QString texto = m_vista.m_textos[0].simplified();
    // Entry 50 has one row per supplier, yet both rows name the supplier of its first line, 501,
    // and both carry 380.
    EXPECT_EQ(texto.count(QStringLiteral("0050=PROVEEDOR UNO|380")), 2) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("0051= |79"))) << "a single blank without supplier";
    EXPECT_TRUE(texto.contains(QStringLiteral("0052=PROVEEDOR DOS|500")));
}

TEST_F(RepEntradasTest, TheDialogShowsEveryControlWholeAndItsMenuItemIsEnabled) {
    TRepEntradas dialogo(m_global);
    MostrarActiva(dialogo);
    // Revisar returns a list of problems, so an empty list means the layout passed.
    EXPECT_EQ(disposicion::Revisar(dialogo, dialogo.objectName()), QStringList());
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TRepEntradas")));
}

} // namespace
