/*
 * Follows the sheet of barcode labels through its stages: the assets of a code range are read with
 * their value, spread over rows of N labels, joined with the variables the layout asks for, and
 * printed. The first tests take one stage at a time and compare rows as text. The later ones print
 * through the dialog or directly and count words in the PDF's text. Prints and messages pile up in
 * m_vista, so tests with several runs clear them in between.
 */
#include "operations/U_DatosRepLisArtBarras.h"
#include "operations/U_RepLisArtBarras.h"
#include "tests/operations/Barras2Prueba.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The laser sheet over the labels' company, with March values in both books for A001 and C002, its
// layout in the installation folder and its previews written to a PDF read back as text.
class RepLisArtBarras : public Barras2Prueba {
protected:
    // The two books get clearly different March values for A001, 1234567.5 and 999.25, so a price
    // on paper tells which one was read. The UPDATE relies on a March row that the base fixture
    // has already put in.
    void SetUp() override {
        Barras2Prueba::SetUp();
        QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + kLayoutLisArtBarras,
                    m_folder.file(kLayoutLisArtBarras));
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 1234567.5 WHERE MATID = ? AND "
                                                "MES = '03'"),
                                 {m_silla});
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, VALORCOMPNIIF) "
                                                "VALUES (?, 2024, '03', 999.25)"),
                                 {m_silla});
    }
    // The label rows as texts: each row's fields joined by "|".
    static QStringList Filas(report::DataSource& f, int campos) {
        // Reads by position from the first row, so the result doesn't depend on where the source
        // stood. An empty field leaves nothing between its bars.
        QStringList filas;
        for (f.first(); !f.eof(); f.next()) {
            QStringList v;
            for (int i = 0; i < campos; ++i)
                v << f.value(i).toString();
            filas << v.join(u'|');
        }
        return filas;
    }
    // Registering has to come first, since the dialog is then fetched by its class name. The cast
    // is not checked at run time, so the name and the type must agree.
    TRepLisArtBarras* dialogo() {
        RegistrarRepLisArtBarras(m_ventanas, m_global);
        return static_cast<TRepLisArtBarras*>(m_ventanas.dialog(QStringLiteral("TRepLisArtBarras")));
    }

    // The order of these members matters: the view is built first and destroyed last, after the
    // service scope and the windows that come later.
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
    interaction::ModalWindows m_ventanas;
};

TEST_F(RepLisArtBarras, TheRowsHoldNLabelsInCodeOrderTheLastPartlyEmpty) {
    std::vector<TArticuloLaser> nueve;
    for (int i = 1; i <= 9; ++i)
        nueve.push_back(
            {.codigo = QStringLiteral("A%1").arg(i), .descrip = QStringLiteral("D%1").arg(i), .precio = double(i)});
    // Nine labels at four a row make three rows. A label takes three fields, so the fourth starts
    // at (4 - 1) * 3 = 9: its description is field 10 and its price field 11. The price's name is
    // "precio1" followed by the label's number, hence "precio14".
    TFilasLaser f(nueve, 4, 1);
    EXPECT_EQ(f.fieldIndex(QStringLiteral("codigo1")), 0);
    EXPECT_EQ(f.fieldIndex(QStringLiteral("descrip4")), 10);
    EXPECT_EQ(f.fieldIndex(QStringLiteral("precio14")), 11);
    // The last row holds one label; its other nine fields are empty but still present.
    EXPECT_EQ(Filas(f, 12),
              (QStringList{"A1|D1|1|A2|D2|2|A3|D3|3|A4|D4|4", "A5|D5|5|A6|D6|6|A7|D7|7|A8|D8|8", "A9|D9|9|||||||||"}));
    // Three labels an asset, next to each other; two a row leave no third column.
    TFilasLaser tres({nueve[1], nueve[0]}, 2, 3);
    EXPECT_EQ(tres.fieldIndex(QStringLiteral("codigo3")), -1);
    // The labels run A2 A2 A2 A1 A1 A1 and are cut into pairs: A2-A2, A2-A1, A1-A1. Ordering the
    // finished rows by their first code moves A1-A1 to the front, and the two rows that begin with
    // A2 keep their order. The sort works on rows, so an A1 can still end up last.
    EXPECT_EQ(Filas(tres, 6), (QStringList{"A1|D1|1|A1|D1|1", "A2|D2|2|A2|D2|2", "A2|D2|2|A1|D1|1"}))
        << "the rows ordered by codigo1, kept in their order on a tie";
    TFilasLaser una({nueve[0]}, 3, 0);
    EXPECT_EQ(una.rowCount(), 1);
    EXPECT_EQ(Filas(una, 9), QStringList{"A1|D1|1||||||"}) << "one label an asset below 1";
}

TEST_F(RepLisArtBarras, TheAssetsOfTheRangeComeWithTheirCodeOrBarcodeAndTheBooksValue) {
    // Prices are written with twelve digits, because the usual six would turn 1234567.5 into
    // 1.23457e+06. An asset without a value gives an empty text, not zero.
    const auto leer = [&](TFiltroLisArtBarras f) {
        QStringList r;
        for (const TArticuloLaser& a : ArticulosLaser(m_global, f))
            r << a.codigo + u'|' + a.descrip + u'|' + (a.precio ? QString::number(*a.precio, 'g', 12) : QString());
        return r;
    };
    EXPECT_EQ(leer({.codIni = QStringLiteral("A001"), .codFin = QStringLiteral("B001")}),
              (QStringList{"A001|SILLA|1234567.5", "A002|MESA|", "B001|PC|"}));
    // The range still goes by the asset's own code when barcodes are asked for. The rows don't
    // follow the barcode either: 7700000000022 comes after ARCH\01.
    EXPECT_EQ(leer({.codIni = QStringLiteral("B001"), .codFin = QStringLiteral("C002"), .codigoBarras = true}),
              (QStringList{"0|PC|", "ARCH\\01|" + kNombreLargo + u'|', "7700000000022|LAMPARA|"}))
        << "\"0\" for an asset without barcode";
    EXPECT_EQ(leer({.codIni = QStringLiteral("A001"), .codFin = QStringLiteral("A001"), .niif = true}),
              QStringList{"A001|SILLA|999.25"});
    EXPECT_EQ(leer({}).size(), 8) << "an empty first code and ZZ: every asset, the system's own among them";
    // The quotes count as part of the code looked for, and no asset has that code. Pasted into the
    // statement, the text would make the condition true.
    EXPECT_TRUE(leer({.codIni = QStringLiteral("A' OR '1'='1"), .codFin = QStringLiteral("A' OR '1'='1")}).isEmpty());
}

TEST_F(RepLisArtBarras, TheVariablesAnswerTheOptions) {
    const TFiltroLisArtBarras f{
        .fecha = QStringLiteral("15/03/2024"), .referencia = QStringLiteral("LOTE 7"), .sinPrecio = true, .niif = true};
    const report::VariableHandler v = VariablesLaser(f, 2);
    // A variable the handler doesn't know becomes an empty text, so a wrong name fails the
    // comparison.
    const auto texto = [&](const char* n) { return v(QString::fromLatin1(n)).value_or(QVariant()).toString(); };
    EXPECT_EQ(texto("vopcion"), QStringLiteral("15/03/2024  LOTE 7"));
    EXPECT_EQ(texto("vprecio"), QStringLiteral("N"));
    EXPECT_EQ(texto("NIIF"), QStringLiteral("S"));
    // The 2 is the number of labels a row: cod1 and cod2 answer "S", and the slots beyond it "N".
    EXPECT_EQ((QStringList{texto("cod1"), texto("cod2"), texto("cod3"), texto("cod4")}),
              (QStringList{"S", "S", "N", "N"}));
    // "//" is what a date box without digits leaves. It counts as no date, and the two blanks
    // before the reference disappear with it.
    const report::VariableHandler sinFecha =
        VariablesLaser({.fecha = QStringLiteral("//"), .referencia = QStringLiteral("R")}, 4);
    EXPECT_EQ(sinFecha(QStringLiteral("vopcion"))->toString(), QStringLiteral("R")) << "an empty date box";
    EXPECT_EQ(sinFecha(QStringLiteral("vprecio"))->toString(), QStringLiteral("S"));
    EXPECT_EQ(sinFecha(QStringLiteral("cod4"))->toString(), QStringLiteral("S"));
}

TEST_F(RepLisArtBarras, TheDialogDrivenByKeysPrintsOneCodeWhileHidden) {
    TRepLisArtBarras* d = dialogo();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Listado de Articulos con Códigos de Barras"));
    EXPECT_EQ(revision::Ventana(*d, QStringLiteral("TRepLisArtBarras")), QStringList());
    // Leaves the dialog hidden, so that the modal show further down is what opens it.
    d->reject();
    bool oculto = false;
    // Runs at the moment of the preview. The flag starts as false, so the check after the show
    // also fails if no preview came.
    m_vista.m_alMostrar = [&] { oculto = !d->isVisible(); };
    AlMostrarModal([&](QWidget&) {
        EXPECT_EQ(QApplication::focusWidget(), d->EdcodArtIni);
        EXPECT_EQ(d->Edetiqxlinea->text(), QStringLiteral("4"));
        EXPECT_EQ(d->Edetixart->text(), QStringLiteral("1"));
        EXPECT_TRUE(d->optcodigo->isChecked());
        QTest::keyClicks(d->EdcodArtIni, QStringLiteral("a001"));
        QStringList nombres;
        // Return goes to whichever box has the focus, and the box reached is noted, which gives
        // the whole order of the walk. The limit of 12 ends the loop if the focus never gets to
        // the button; the expected walk takes ten steps.
        for (int i = 0; i < 12 && QApplication::focusWidget() != d->BtnImprimir; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            nombres << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(nombres, QStringLiteral("EdCodArtFin optcodigo Optbarra Edfecha edreferencia Edetiqxlinea "
                                          "Edetixart Chkprecio chkNIIF BtnImprimir")
                               .split(u' '));
        EXPECT_EQ(d->EdCodArtFin->text(), QStringLiteral("A001")) << "the initial code copied over ZZ";
        d->Edfecha->setText(QStringLiteral("15/03/2024"));
        d->edreferencia->setText(QStringLiteral("LOTE 7"));
        d->BtnImprimir->click();
        EXPECT_TRUE(d->isVisible()) << "shown again after the preview";
        QTest::keyClick(d->Chkprecio, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    m_ventanas.show(QStringLiteral("TRepLisArtBarras"), {});
    EXPECT_TRUE(oculto);
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_vista.m_paginas.front(), QSizeF(215.9, 279.4)) << "a letter page";
    const QString t = m_vista.m_textos.front().simplified();
    // One asset with one label fills one slot of four. The other three must print neither a name
    // nor the text checked below.
    EXPECT_EQ(t.count(QStringLiteral("SILLA")), 1) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("15/03/2024 LOTE 7"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("PRECIO : $ 1,234,567.50"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("MESA")));
    EXPECT_FALSE(t.contains(QStringLiteral("SIN CODIGO")));
}

TEST_F(RepLisArtBarras, TheSheetHidesPricesAndEmptySlotsAndRepeatsLabels) {
    // The four numbers say how often SILLA, LAMPARA, PC and the price line occur in the printed
    // text.
    struct Caso {
        const char* nombre;
        TFiltroLisArtBarras filtro;
        int sillas, lamparas, pcs, precios;
    };
    // An asset without a value still gets its price line: B001 has none in the books, yet the
    // third case expects one. The NIIF case has to stay last, because the check after the loop
    // reads the print it leaves behind.
    const Caso casos[] = {
        {"three an asset",
         {.codIni = QStringLiteral("A001"), .codFin = QStringLiteral("A001"), .porArticulo = QStringLiteral("3")},
         3,
         0,
         0,
         3},
        {"no price lines",
         {.codIni = QStringLiteral("A001"), .codFin = QStringLiteral("C002"), .sinPrecio = true},
         1,
         1,
         1,
         0},
        {"the barcode, 0 without one",
         {.codIni = QStringLiteral("B001"), .codFin = QStringLiteral("B001"), .codigoBarras = true},
         0,
         0,
         1,
         1},
        {"the NIIF value",
         {.codIni = QStringLiteral("A001"),
          .codFin = QStringLiteral("A001"),
          .porLinea = QStringLiteral("1"),
          .niif = true},
         1,
         0,
         0,
         1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_vista.m_textos.clear();
        EXPECT_TRUE(ImprimirLisArtBarras(m_global, c.filtro));
        ASSERT_EQ(m_vista.m_textos.size(), 1);
        const QString t = m_vista.m_textos.front();
        EXPECT_EQ(t.count(QStringLiteral("SILLA")), c.sillas) << t.toStdString();
        EXPECT_EQ(t.count(QStringLiteral("LAMPARA")), c.lamparas);
        EXPECT_EQ(t.count(QStringLiteral("PRECIO : $")), c.precios);
        EXPECT_EQ(t.count(QStringLiteral("PC")), c.pcs);
    }
    EXPECT_TRUE(m_vista.m_textos.front().contains(QStringLiteral("PRECIO : $ 999.25")));
    // Two labels a row: the third and fourth slots stay empty though the codes would fill them.
    m_vista.m_textos.clear();
    // Four labels of one asset at two a row.
    EXPECT_TRUE(ImprimirLisArtBarras(m_global, {.codIni = QStringLiteral("A001"),
                                                .codFin = QStringLiteral("A001"),
                                                .porLinea = QStringLiteral("2"),
                                                .porArticulo = QStringLiteral("4")}));
    EXPECT_EQ(m_vista.m_textos.front().count(QStringLiteral("SILLA")), 4) << "two rows of two";
}

TEST_F(RepLisArtBarras, RefusedValuesAndAMissingLayoutPrintNothing) {
    struct Caso {
        TFiltroLisArtBarras filtro;
        const char* mensaje;
    };
    // The row size must be a whole number from 1 to 4; 0 and 5 test both sides of the range. Text
    // that is not a whole number is refused earlier, with a message that quotes it.
    const Caso casos[] = {{{.porLinea = QStringLiteral("dos")}, "'dos' no es un valor entero válido"},
                          {{.porArticulo = QStringLiteral("1.5")}, "'1.5' no es un valor entero válido"},
                          {{.porLinea = QStringLiteral("0")}, "Las Etiquetas x Linea deben estar entre 1 y 4"},
                          {{.porLinea = QStringLiteral("5")}, "Las Etiquetas x Linea deben estar entre 1 y 4"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_vista.clearCalls();
        EXPECT_FALSE(ImprimirLisArtBarras(m_global, c.filtro));
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
    }
    QFile::remove(m_folder.file(kLayoutLisArtBarras));
    // Clears the message of the last refused filter, which would otherwise stand before the one
    // about the layout.
    m_vista.clearCalls();
    bool antes = false;
    // The callback would set antes if it were run. The missing layout is noticed before that
    // point.
    EXPECT_FALSE(ImprimirLisArtBarras(m_global, {}, [&] { antes = true; }));
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("No Existe el Reporte RepAF_RepLisArtBarras.fr3")});
    EXPECT_FALSE(antes) << "the dialog stays";
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
}

} // namespace
