/*
 * Tests the lists of exits, exclusions and transfers, which share one query module and differ by
 * TRelacion. The fixture records documents inside and outside March, posted and pending, with
 * lines and costs chosen so that a wrong filter or a double count changes a total.
 * UDatosRelaciones::Abrir is tested first on its own rows; then each dialog is printed and its
 * text searched for titles, rows and totals. The remaining tests cover refused dates, a missing
 * layout, the look of the dialogs and their menu items.
 */
#include "reports/U_DatosRelaciones.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepExclusiones.h"
#include "reports/U_RepSalidas.h"
#include "reports/U_RepTraslados.h"
#include "tests/reports/DocumentosPrueba.h"
#include "tests/support/Disposicion.h"
#include "tests/support/Registradas.h"

#include <QCheckBox>

namespace {

using UDatosRelaciones::TRelacion;

// In March: a posted exit partly accounted (BJ, 300), a posted exit never accounted (HU, 100), a
// pending exit and an exit of April; a posted and a pending exclusion; a posted transfer of two
// lines, one without receiver and a pending one.
class RepRelacionesTest : public DocumentosPrueba {
protected:
    void SetUp() override {
        DocumentosPrueba::SetUp();
        // Some kinds have a second layout for their option. For the others layoutOpcion is null,
        // so it is tested before being turned into a file name.
        for (TRelacion r : {TRelacion::Salidas, TRelacion::Exclusiones, TRelacion::Traslados}) {
            copiarLayout(QString::fromLatin1(UDatosRelaciones::Tipo(r).layout));
            if (UDatosRelaciones::Tipo(r).layoutOpcion)
                copiarLayout(QString::fromLatin1(UDatosRelaciones::Tipo(r).layoutOpcion));
        }
        // Exits share their origin, destination and people, so the lists can differ only by what
        // is passed in: date, posting, exit kind and cost.
        const auto salida = [](int id, const QDate& fecha, bool asentado, const char* tiposal, double costot) {
            return TDocumento{.id = id,
                              .tipo = "SA",
                              .fecha = fecha,
                              .asentado = asentado,
                              .origen = 101,
                              .entrega = 201,
                              .destino = 103,
                              .recibe = 202,
                              .tiposal = tiposal,
                              .costot = costot};
        };
        // The three lines of this exit are marked "S", "N" and not at all. One accounted line is
        // enough for the whole document to be listed as "SI", and the document must still appear
        // only once.
        movimiento(salida(10, QDate(2024, 3, 5), true, "BJ", 300), {{.id = 101, .activo = 101, .contabilizado = "S"},
                                                                    {.id = 102, .activo = 102, .contabilizado = "N"},
                                                                    {.id = 103, .activo = 103}});
        // Dated on the last day of the range, which counts as inside it.
        movimiento(salida(11, QDate(2024, 3, 31), true, "HU", 100), {{.id = 111, .activo = 104}});
        // The line is marked as accounted so that being pending is the only reason for this exit
        // to be missing. The next exit does the same for its April date.
        movimiento(salida(12, QDate(2024, 3, 6), false, "BJ", 50), {{.id = 121, .activo = 105, .contabilizado = "S"}});
        movimiento(salida(13, QDate(2024, 4, 1), true, "BJ", 70), {{.id = 131, .activo = 106, .contabilizado = "S"}});
        movimiento({.id = 20, .tipo = "EX", .fecha = QDate(2024, 3, 8), .origen = 101, .costot = 40},
                   {{.id = 201, .activo = 107}});
        movimiento({.id = 21, .tipo = "EX", .fecha = QDate(2024, 3, 9), .asentado = false, .origen = 103, .costot = 60},
                   {{.id = 211, .activo = 108}});
        // The receiver is a QVariant so that a transfer can be stored without one, as document 31
        // is.
        const auto traslado = [](int id, bool asentado, QVariant recibe) {
            return TDocumento{.id = id,
                              .tipo = "TR",
                              .fecha = QDate(2024, 3, 12),
                              .asentado = asentado,
                              .origen = 101,
                              .entrega = 201,
                              .destino = 103,
                              .recibe = recibe,
                              .costot = 300};
        };
        // The two lines cost 100 and 200 and add up to the 300 of the document, so the plain and
        // the detailed list must reach the same total.
        movimiento(traslado(30, true, 202),
                   {{.id = 301, .activo = 101, .costo = 100}, {.id = 302, .activo = 102, .costo = 200}});
        movimiento(traslado(31, true, {}), {{.id = 311, .activo = 103, .costo = 10}});
        movimiento(traslado(32, false, 202), {{.id = 321, .activo = 104, .costo = 20}});
    }
    // Opens the list for March and returns the chosen columns of each row joined by "|". The rows
    // are sorted here, so these checks say nothing about the order of the query.
    QStringList abrir(TRelacion r, bool opcion, std::initializer_list<const char*> columnas) {
        EXPECT_TRUE(UDatosRelaciones::Abrir(m_global, r, QDate(2024, 3, 1), QDate(2024, 3, 31), opcion));
        QStringList f = filas(columnas);
        f.sort();
        return f;
    }
};

// Covers the rules by which the kinds differ: exits and transfers need posting, while exclusions
// list pending documents too. The option narrows exits to the accounted ones, but for transfers it
// changes the row from one per document to one per line.
TEST_F(RepRelacionesTest, EachListReadsItsDocumentsOncePostedOrPendingAsItsKindSays) {
    const struct {
        TRelacion relacion;
        bool opcion;
        std::initializer_list<const char*> columnas;
        QStringList filas;
    } casos[] = {
        // A partly accounted exit once, "SI"; pending and April exits absent.
        {TRelacion::Salidas,
         false,
         {"NUMERO", "contabilizado", "NOMSERVI", "NOMBRE"},
         {"0010|SI|BODEGA AUXILIAR|LUIS RECIBE", "0011|NO|BODEGA AUXILIAR|LUIS RECIBE"}},
        {TRelacion::Salidas, true, {"NUMERO", "contabilizado"}, {"0010|SI"}},
        {TRelacion::Exclusiones, false, {"NUMERO", "NOMSERVI"}, {"0020|SISTEMAS", "0021|BODEGA AUXILIAR"}},
        // The transfer without receiver and the pending one absent.
        {TRelacion::Traslados,
         false,
         {"trasnumero", "nomentrega", "nomrecibe", "serorigen", "serdestino", "COSTOT"},
         {"000030|ANA ENTREGA|LUIS RECIBE|SISTEMAS|BODEGA AUXILIAR|300"}},
        {TRelacion::Traslados,
         true,
         {"trasnumero", "codmat", "DESCRIP", "COSTOU"},
         {"000030|A001||100", "000030|A002||200"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromLatin1(UDatosRelaciones::Tipo(c.relacion).clase).toStdString() +
                     (c.opcion ? " with its option" : ""));
        EXPECT_EQ(abrir(c.relacion, c.opcion, c.columnas), c.filas);
    }
    // The start after the end lists nothing, without a word.
    EXPECT_TRUE(UDatosRelaciones::Abrir(m_global, TRelacion::Salidas, QDate(2024, 3, 31), QDate(2024, 3, 1), false));
    // Abrir reports success for the reversed dates, so the empty list shows only in the record
    // count.
    EXPECT_EQ(m_datos.QGeneral.recordCount(), 0);
}

TEST_F(RepRelacionesTest, TheExitListNamesEachExitKindAndAddsEachDocumentOnce) {
    TRepSalidas dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Salidas Devolutivos"));
    EXPECT_EQ(recorridoHasta("BtnAceptar"), QStringList({"EdFecini", "edfecfin", "Chksolocontab", "BtnAceptar"}));
    // Starts as false, so the check below holds only if the callback ran and found the dialog on
    // screen.
    bool visible = false;
    m_vista.m_alMostrar = [&] { visible = dialogo.isVisible(); };
    QString texto = imprimir(dialogo, "BtnAceptar").simplified();
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(visible) << "the dialog stays visible under its preview";
    EXPECT_TRUE(texto.contains(QStringLiteral("RELACION SALIDAS DE DEVOLUTIVOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Fecha de Corte: 01/03/2024 al 31/03/2024")));
    EXPECT_TRUE(texto.contains(QStringLiteral("MUNICIPIO DE PRUEBA - 890123456")));
    // The exit kinds are stored as codes and printed as words: BJ becomes Baja and HU becomes
    // Hurto.
    EXPECT_TRUE(texto.contains(QStringLiteral("LUIS RECIBE Baja SI"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("LUIS RECIBE Hurto NO")));
    // 300 of exit 10 plus 100 of exit 11. Adding the document cost once for each of the three
    // lines of exit 10 would give 1000.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total 400.00"))) << "the partly accounted exit counted once";

    // With the box ticked only the accounted exit 10 stays, so the total drops to 300 and the
    // Hurto row goes.
    Hijo<QCheckBox>(dialogo, "Chksolocontab")->setChecked(true);
    texto = imprimir(dialogo, "BtnAceptar").simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total 300.00")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Hurto")));
}

TEST_F(RepRelacionesTest, ExclusionsAndTransfersPrintTheirLayoutsWithTheirTitlesAndTotals) {
    TRepExclusiones exclusiones(m_global);
    MostrarActiva(exclusiones);
    EXPECT_EQ(exclusiones.windowTitle(), QStringLiteral("Exclusion Devolutivos"));
    EXPECT_EQ(recorridoHasta("BtnAceptar"), QStringList({"EdFecini", "edfecfin", "BtnAceptar"}));
    QString texto = imprimir(exclusiones, "BtnAceptar").simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("RELACION EXCLUSIONES DE DEVOLUTIVOS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("0021 09/03/2024 B01 BODEGA AUXILIAR DOCUMENTO 21 60.00")));
    // The total is 40 of the posted exclusion plus 60 of the pending one.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total 100.00")));
    // The first dialog is hidden before the next one is shown, so that only one is on screen while
    // the tab order is followed.
    exclusiones.hide();

    TRepTraslados traslados(m_global);
    MostrarActiva(traslados);
    EXPECT_EQ(recorridoHasta("BtnAceptar"), QStringList({"EdFecini", "edfecfin", "ChkDetallado", "BtnAceptar"}));
    texto = imprimir(traslados, "BtnAceptar").simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("REPORTE DE TRASLADOS")));
    // The word vtitulo on the page would mean that a name from the layout was printed in place of
    // the title.
    EXPECT_FALSE(texto.contains(QStringLiteral("vtitulo")));
    EXPECT_TRUE(texto.contains(QStringLiteral("000030 12/03/2024 DOCUMENTO 30 ANA ENTREGA LUIS RECIBE SISTEMAS BODEGA "
                                              "AUXILIAR 300.00")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTALES: 300.00")));
    // The detailed list prints one row per line, 100 and 200. Its total stays at 300; adding the
    // document cost on each row would give 600.
    Hijo<QCheckBox>(traslados, "ChkDetallado")->setChecked(true);
    texto = imprimir(traslados, "BtnAceptar").simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("A001 100.00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("A002 200.00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTALES: 300.00")));
}

TEST_F(RepRelacionesTest, DatesAreRefusedKeptOnReopeningAndAMissingLayoutIsAWarning) {
    TRepSalidas dialogo(m_global);
    MostrarActiva(dialogo);
    // Both fields are tried with an impossible date, day 32 at the start and month 13 at the end,
    // to see that the focus goes to the one that is wrong.
    const struct {
        const char *desde, *hasta, *mensaje, *foco;
    } casos[] = {
        {"  /  /    ", "31/03/2024", "Debe Digitar la Fecha Inicial", "EdFecini"},
        {"01/03/2024", "", "Debe Digitar la Fecha Final", "edfecfin"},
        {"32/03/2024", "31/03/2024", "Formato de Fecha No Valido", "EdFecini"},
        {"01/03/2024", "31/13/2024", "Formato de Fecha No Valido", "edfecfin"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        fechas(dialogo, "EdFecini", "edfecfin", QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta));
        EXPECT_TRUE(imprimir(dialogo, "BtnAceptar").isEmpty());
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromLatin1(c.mensaje)});
        EXPECT_EQ(foco(), QString::fromLatin1(c.foco));
    }
    // These dates are narrower than the month, so putting back a full month on reopening would be
    // noticed. Hiding and showing the same dialog object must keep what was typed.
    fechas(dialogo, "EdFecini", "edfecfin", QStringLiteral("05/03/2024"), QStringLiteral("06/03/2024"));
    dialogo.hide();
    MostrarActiva(dialogo);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdFecini")->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "edfecfin")->text(), QStringLiteral("06/03/2024"));

    // The file is removed when the dialog is already open, so the lookup has to happen at print
    // time. The failed print must leave the dialog visible with its dates unchanged.
    QFile::remove(m_folder.file(QStringLiteral("RepAF_SalidaDevolutivo.fr3")));
    EXPECT_TRUE(imprimir(dialogo, "BtnAceptar").isEmpty());
    ASSERT_EQ(m_vista.messages().size(), 1u);
    EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Warning);
    EXPECT_EQ(m_vista.messages()[0].text, QStringLiteral("No se encuentra el archivo RepAF_SalidaDevolutivo.fr3"));
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdFecini")->text(), QStringLiteral("05/03/2024"));
}

TEST_F(RepRelacionesTest, TheDialogsShowEveryControlWholeAndTheirMenuItemsAreEnabled) {
    TRepSalidas salidas(m_global);
    TRepExclusiones exclusiones(m_global);
    TRepTraslados traslados(m_global);
    // Each dialog is shown, checked and hidden in turn, so that none covers another during its
    // check. The trace names the dialog that failed.
    for (QDialog* d : std::initializer_list<QDialog*>{&salidas, &exclusiones, &traslados}) {
        SCOPED_TRACE(d->objectName().toStdString());
        MostrarActiva(*d);
        EXPECT_EQ(disposicion::Revisar(*d, d->objectName()), QStringList());
        d->hide();
    }
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    for (const char* clase : {"TRepSalidas", "TRepExclusiones", "TRepTraslados"})
        EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QString::fromLatin1(clase))) << clase;
}

} // namespace
