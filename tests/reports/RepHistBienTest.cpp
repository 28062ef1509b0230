/*
 * Exercises the asset movement history report on two levels: the rows its query yields and the
 * text its dialog prints. The fixture stores seven documents covering three assets, and abrir
 * turns the opened rows into strings joined by bars, so a test can compare sides, services and
 * people at once. The dialog tests fill the fields, press the print button and read back the text,
 * the messages and the focus that the test view and fixture captured. Because the documents are
 * shared by all the tests, changing a date, a line id or a cost in SetUp alters the expectations
 * of several of them.
 */
#include "reports/U_DatosHistBien.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepHistBien.h"
#include "tests/reports/DocumentosPrueba.h"
#include "tests/support/Disposicion.h"
#include "tests/support/Registradas.h"

namespace {

// The desk (A001) transferred and handed over, the van (A002) entered without origin and written
// off by a system-made exit whose line names its responsible, the building (A003) valued, and a
// pending entry of the desk.
class RepHistBienTest : public DocumentosPrueba {
protected:
    void SetUp() override {
        DocumentosPrueba::SetUp();
        // The dialog tests print through this copy in m_folder; the filter line test overwrites it
        // with a small layout of its own.
        copiarLayout(UDatosHistBien::kLayout);
        // The cost of 1200 is there to be hidden: the print test requires that this figure appears
        // nowhere, since a transfer does not show its amount.
        movimiento({.id = 1,
                    .tipo = "TR",
                    .fecha = QDate(2024, 2, 10),
                    .origen = 101,
                    .entrega = 201,
                    .destino = 103,
                    .recibe = 202},
                   {{.id = 11, .activo = 101, .costo = 1200}});
        // Same day as the transfer of document 7, whose line comes first.
        movimiento({.id = 2, .tipo = "CR", .fecha = QDate(2024, 3, 1), .entrega = 201, .recibe = 202},
                   {{.id = 25, .activo = 101}});
        // Its line id 21 is lower than the 25 of document 2, so on the shared date document 7 has
        // to come first although its own id is higher. Raising 21 above 25 would reverse the
        // expected order.
        movimiento({.id = 7,
                    .tipo = "TB",
                    .fecha = QDate(2024, 3, 1),
                    .origen = 102,
                    .entrega = 202,
                    .destino = 103,
                    .recibe = 201},
                   {{.id = 21, .activo = 101}});
        movimiento({.id = 3, .tipo = "EN", .fecha = QDate(2024, 1, 5), .destino = 101, .recibe = 202},
                   {{.id = 31, .activo = 102, .costo = 6000}});
        // The line's responsible, 203, differs from both the giver 201 and the receiver 202, so
        // the name in the receiving row shows which of the three the report took.
        movimiento({.id = 4,
                    .tipo = "SA",
                    .fecha = QDate(2024, 3, 20),
                    .origen = 101,
                    .entrega = 201,
                    .destino = 102,
                    .recibe = 202,
                    .tiposal = "BJ",
                    .delsistema = "S"},
                   {{.id = 41, .activo = 102, .respons = 203}});
        // The date lies inside the default range of abrir, so the pending state is what keeps this
        // entry out of the rows.
        movimiento(
            {.id = 5, .tipo = "EN", .fecha = QDate(2024, 3, 2), .asentado = false, .destino = 101, .recibe = 202},
            {{.id = 51, .activo = 101}});
        // Origin and destination are the same, yet the valuation still yields two rows. It is also
        // the only document dated in April, which the filter line test uses to isolate the amount
        // of 1500.
        movimiento({.id = 6,
                    .tipo = "VD",
                    .fecha = QDate(2024, 4, 2),
                    .origen = 101,
                    .entrega = 201,
                    .destino = 101,
                    .recibe = 201},
                   {{.id = 61, .activo = 103, .costo = 1500}});
    }
    // Gives each row as its columns joined by bars, for example "A001|1|0001|...". The default
    // dates span all of 2024, so a test that passes none sees every posted document. A failed
    // opening is recorded with EXPECT because the fatal ASSERT macros need a function returning
    // void.
    QStringList abrir(const TOpcionesReporte& o, const QDate& desde = QDate(2024, 1, 1),
                      const QDate& hasta = QDate(2024, 12, 31)) {
        EXPECT_TRUE(UDatosHistBien::Abrir(m_global, o, desde, hasta));
        return filas({"CODMATERIAL", "ORDENMOV", "NUMERO", "TIPOMOVI", "SALIDAS", "NOMSERVI", "NOMTERCERO"});
    }
};

TEST_F(RepHistBienTest, EachKindGivesItsSidesWithTheirServicesAndPeopleInAssetDateLineAndSideOrder) {
    EXPECT_EQ(abrir({}), QStringList({
                             "A001|1|0001|Traslado Servicios -ORIGEN||SISTEMAS|ANA ENTREGA",
                             "A001|2|0001|Traslado Servicios -DESTINO||BODEGA AUXILIAR|LUIS RECIBE",
                             "A001|1|0007|Traslado Bodegas -ORIGEN||ALMACEN GENERAL|LUIS RECIBE",
                             "A001|2|0007|Traslado Bodegas -DESTINO||BODEGA AUXILIAR|ANA ENTREGA",
                             "A001|1|0002|Camb. Resp-Entrega|| |ANA ENTREGA",
                             "A001|2|0002|Camb. Resp-Recibe|| |LUIS RECIBE",
                             // An entry without origin gives its destination row alone.
                             "A002|2|0003|Entrada||SISTEMAS|LUIS RECIBE",
                             "A002|1|0004|Salida|por Baja|SISTEMAS|ANA ENTREGA",
                             // A system-made document names the line's responsible.
                             "A002|2|0004|Salida|por Baja|ALMACEN GENERAL|RESPONSABLE LINEA",
                             "A003|1|0006|Valorizacion/Desval||SISTEMAS|ANA ENTREGA",
                             "A003|2|0006|Valorizacion/Desval||SISTEMAS|ANA ENTREGA",
                         }))
        << "the pending entry 0005 is absent";
}

TEST_F(RepHistBienTest, RangesComparedAsTypedEqualOrOpenAndTheTypeAndGroupsNarrowTheRows) {
    // Equal ends select that one code, so A002 to A002 gives A002 alone, while A002 to ZZ goes on
    // to A003. The group ends work alike, and the type then splits the building A003 from the two
    // movable assets.
    const struct {
        const char *articuloIni, *articuloFin, *grupoIni, *grupoFin;
        TTipoBien tipo;
        bool restringido;
        const char* activos;
    } casos[] = {
        {"", "ZZ", "", "ZZ", TTipoBien::Todos, false, "A001 A002 A003"},
        {"A002", "A002", "", "ZZ", TTipoBien::Todos, false, "A002"},
        {"", "", "", "ZZ", TTipoBien::Todos, false, ""},
        {"A002", "ZZ", "", "ZZ", TTipoBien::Todos, false, "A002 A003"},
        {"", "ZZ", "GM01", "GM01", TTipoBien::Todos, false, "A001 A002 A003"},
        {"", "ZZ", "GM02", "GM02", TTipoBien::Todos, false, ""},
        {"", "ZZ", "", "ZZ", TTipoBien::Inmueble, false, "A003"},
        {"", "ZZ", "", "ZZ", TTipoBien::Mueble, false, "A001 A002"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.activos);
        TOpcionesReporte o;
        o.articuloIni = QString::fromLatin1(c.articuloIni);
        o.articuloFin = QString::fromLatin1(c.articuloFin);
        o.grupoIni = QString::fromLatin1(c.grupoIni);
        o.grupoFin = QString::fromLatin1(c.grupoFin);
        o.tipo = c.tipo;
        QStringList activos;
        // An asset has a row per side and movement, so repeated codes are dropped. They are kept
        // in order of first appearance, which makes the joined text check the asset order too.
        for (const QString& f : abrir(o))
            if (!activos.contains(f.section(u'|', 0, 0)))
                activos << f.section(u'|', 0, 0);
        EXPECT_EQ(activos.join(u' '), QString::fromLatin1(c.activos));
    }
    // One day alone, both ends included.
    EXPECT_EQ(abrir({}, QDate(2024, 3, 1), QDate(2024, 3, 1)).size(), 4);
    // A user bound to the group GM01 does not see the equipment group.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET GRUPMATID = 102 WHERE MATID = 102"));
    // The GM01 case above lists all three assets, so A002 has to change group before the
    // restriction can hide it.
    restringir();
    for (const QString& f : abrir({}))
        EXPECT_NE(f.section(u'|', 0, 0), QStringLiteral("A002"));
}

TEST_F(RepHistBienTest, TheDialogProposesTheFiscalYearRefusesBadDatesAndPrintsWithItsFilterLine) {
    TRepHistBien dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Kardex Detallado por Artículo"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "edFecInicial")->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "edFecFinal")->text(), QStringLiteral("31/12/2024"));
    EXPECT_EQ(recorridoHasta("BtnImprimir"), QStringList({"edFecInicial", "edFecFinal", "EdArtInicial", "EdArtFinal",
                                                          "EdGrupoIni", "EdGrupoFin", "cmbtipo", "BtnImprimir"}));
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdArtFinal")->text(), QStringLiteral("ZZ")) << "an empty start copies nothing";
    // The keys go to the widget that holds the focus, and Return leaves the field, which is what
    // sets off the copy. The start is typed in lower case and reaches the end field as GM01.
    Hijo<QLineEdit>(dialogo, "EdGrupoIni")->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("gm01"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdGrupoFin")->text(), QStringLiteral("GM01")) << "a start copied on leaving";
    Hijo<QLineEdit>(dialogo, "EdGrupoIni")->clear();
    Hijo<QLineEdit>(dialogo, "EdGrupoFin")->setText(QStringLiteral("ZZ"));

    // Each case holds the two dates, the message they must raise and the field that must receive
    // the focus. 31/02/2024 is well formed but no real day, and the last pair is reversed: 2 March
    // to 1 March.
    const struct {
        const char *desde, *hasta, *mensaje, *foco;
    } casos[] = {
        {"", "31/12/2024", "Formato de Fecha Desde no válido", "edFecInicial"},
        {"31/02/2024", "31/12/2024", "Formato de Fecha Desde no válido", "edFecInicial"},
        {"01/01/2024", "  /  /    ", "Formato de Fecha Hasta no válido", "edFecFinal"},
        {"02/03/2024", "01/03/2024", "Debe asignar una Fecha Final superior a la Inicial", "edFecFinal"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        fechas(dialogo, "edFecInicial", "edFecFinal", QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta));
        EXPECT_TRUE(imprimir(dialogo, "BtnImprimir").isEmpty());
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(foco(), QString::fromLatin1(c.foco));
    }

    fechas(dialogo, "edFecInicial", "edFecFinal", QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
    bool visible = false;
    // Records whether the dialog is visible at the moment the preview is shown; looking after the
    // print has returned would not tell. The callback holds references to local variables and
    // stays set for the second print, so both must live until then.
    m_vista.m_alMostrar = [&] { visible = dialogo.isVisible(); };
    // Runs of blanks and line ends are collapsed, so neighbouring columns can be matched with one
    // blank between them.
    QString texto = imprimir(dialogo, "BtnImprimir").simplified();
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(visible) << "the dialog stays under its preview";
    EXPECT_TRUE(texto.contains(QStringLiteral("HISTORIAL DE BIENES 01/01/2024 A 31/12/2024")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Grupo de bienes: Todos Artículos: Todos Tipo bienes: Todos")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("MUNICIPIO DE PRUEBA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("A001 ESCRITORIO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Valorizacion/Desval 1500 SISTEMAS"))) << "the valuation's amount";
    EXPECT_FALSE(texto.contains(QStringLiteral("1200"))) << "only valuations show their amount";

    // Setting the text directly skips the typing path, so a002 stays in lower case in the filter
    // line. The group ends GM01 and gm01 differ only in case and are printed as a single value.
    Hijo<QLineEdit>(dialogo, "EdArtInicial")->setText(QStringLiteral("A001"));
    Hijo<QLineEdit>(dialogo, "EdArtFinal")->setText(QStringLiteral("a002"));
    Hijo<QLineEdit>(dialogo, "EdGrupoIni")->setText(QStringLiteral("GM01"));
    Hijo<QLineEdit>(dialogo, "EdGrupoFin")->setText(QStringLiteral("gm01"));
    Hijo<QComboBox>(dialogo, "cmbtipo")->setCurrentIndex(1);
    texto = imprimir(dialogo, "BtnImprimir").simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("Grupo de bienes: GM01 Artículos: A001 a a002 Tipo bienes: Muebles")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("A003")));
}

TEST_F(RepHistBienTest, TheFilterLineAnswersOnlyItsExactNameWhileTheOtherNamesIgnoreCase) {
    QFile archivo(m_folder.file(UDatosHistBien::kLayout));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The markers F1 and F2 tell the two spellings apart in the print: [vfiltros] must give the
    // filter line and [VFILTROS] nothing. The third text mixes the cases of four other names, all
    // of which must be answered.
    archivo.write("<report format=\"bienor-report\" version=\"1\" name=\"H\"><page paper=\"A4\"/>"
                  "<title height=\"30\"><text x=\"0\" y=\"0\" width=\"190\" height=\"5\">F1=[vfiltros]|</text>"
                  "<text x=\"0\" y=\"6\" width=\"190\" height=\"5\">F2=[VFILTROS]|</text>"
                  "<text x=\"0\" y=\"12\" width=\"190\" height=\"5\">[titulo1]|[VRANGO]|[VGrupo]|[VNOMEMP]</text>"
                  "</title><master dataset=\"data\" height=\"5\"><text x=\"0\" y=\"0\" width=\"190\" "
                  "height=\"5\">[data.CODMATERIAL] v=[VVALORIZA]</text></master></report>");
    // Closing writes the buffered text to disk, which has to happen before the dialog reads the
    // layout.
    archivo.close();
    TRepHistBien dialogo(m_global);
    MostrarActiva(dialogo);
    // April holds only the valuation of A003, so the master band prints its 1500.
    fechas(dialogo, "edFecInicial", "edFecFinal", QStringLiteral("01/04/2024"), QStringLiteral("30/04/2024"));
    Hijo<QLineEdit>(dialogo, "EdGrupoIni")->setText(QStringLiteral("GM01"));
    const QString texto = imprimir(dialogo, "BtnImprimir").simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("F1=Grupo de bienes: GM01 a ZZ Artículos: Todos Tipo bienes: Todos |")))
        << texto.toStdString();
    // The line itself, blanks counted.
    TOpcionesReporte o;
    // The group end is not set here, yet the line reads "GM01 a ZZ", so ZZ is the default of the
    // options. The blanks around A1 are dropped, and the direct call lets the spacing be checked,
    // which the simplified print has lost.
    o.grupoIni = QStringLiteral("GM01");
    o.articuloIni = o.articuloFin = QStringLiteral(" A1 ");
    o.tipo = TTipoBien::Inmueble;
    EXPECT_EQ(UDatosHistBien::Filtros(o),
              QStringLiteral("Grupo de bienes: GM01 a ZZ        Artículos: A1        Tipo bienes: Inmuebles "));
    EXPECT_TRUE(texto.contains(QStringLiteral("F2=|")));
    EXPECT_TRUE(texto.contains(QStringLiteral(
        "HISTORIAL DE BIENES 01/04/2024 A 30/04/2024|01/04/2024 - 30/04/2024|GM01 - ZZ|MUNICIPIO DE PRUEBA")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("A003 v=1500")));
}

TEST_F(RepHistBienTest, TheDialogShowsEveryControlWholeAtItsDefaultSize) {
    TRepHistBien dialogo(m_global);
    MostrarActiva(dialogo);
    // Revisar returns its findings as texts, so a failure prints what is wrong with the layout; an
    // empty list passes.
    EXPECT_EQ(disposicion::Revisar(dialogo, dialogo.objectName()), QStringList());
}

TEST_F(RepHistBienTest, ItsMenuItemIsEnabledOnceRegistered) {
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TRepHistBien")));
}

} // namespace
