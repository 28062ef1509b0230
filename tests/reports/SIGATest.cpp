/*
 * Checks the export of real estate to an eight-sheet workbook made from a template. Most tests
 * call the fixture's generar(), which runs the whole export for a range of codes and learns the
 * file's path from the recorded request to open it in the spreadsheet program; they then reopen
 * that file sheet by sheet, with sheets counted from 0. Others call the parts directly: the
 * decoding of stored codes and units, the writing with a fixed time, and the building of the
 * template. SetUp adds assets chosen so that each sheet meets present, absent and invalid data.
 */
#include "app/U_Reporte.h"
#include "platform/sheet/CellAddress.h"
#include "platform/sheet/Error.h"
#include "platform/sheet/XlsxReader.h"
#include "reports/U_DatosSIGA.h"
#include "tests/support/InformePrueba.h"

#include <QDir>
#include <QFile>

namespace {

using sheet::XlsxReader;

// The immovables of the fixture's March: the building A003 (no real-estate data), a land lot, a
// house built on it, a construction without land code, one on a movable, and three written off
// before, during and after March; codes with leading zeros.
class SIGATest : public InformePrueba {
protected:
    // The base SetUp goes first, since the database and folder used below come from the fixture.
    // Output goes to the temporary folder, a spreadsheet program is configured for the export to
    // call, and the template is copied in because the export starts from it.
    void SetUp() override {
        InformePrueba::SetUp();
        m_global.RutaUsuario = m_folder.path() + u'/';
        interaction::ExternalPrograms hojas;
        hojas.setProgram(interaction::ProgramRole::Spreadsheet, QStringLiteral("hojacalculo"));
        m_ui.setPrograms(hojas);
        copiarLayout(UDatosSIGA::kPlantilla);
        // The write-off dates sit on the edges of March: 29 February is already out, while 1 March
        // and 1 April are still listed for the month.
        activos({
            {.id = 120, .codigo = "0120", .desmat = "LOTE CENTRO", .valor = 50000, .tipobien = "I"},
            {.id = 121, .codigo = "0121", .desmat = "CASA DEL LOTE", .valor = 80000, .tipobien = "I"},
            {.id = 122, .codigo = "0122", .desmat = "KIOSCO", .valor = 3000, .tipobien = "I"},
            {.id = 123, .codigo = "0123", .desmat = "CASETA", .valor = 4000, .tipobien = "I"},
            {.id = 124, .codigo = "0124", .desmat = "BAJA ANTES", .tipobien = "I", .baja = QDate(2024, 2, 29)},
            {.id = 125, .codigo = "0125", .desmat = "BAJA DURANTE", .tipobien = "I", .baja = QDate(2024, 3, 1)},
            {.id = 126, .codigo = "0126", .desmat = "BAJA DESPUES", .tipobien = "I", .baja = QDate(2024, 4, 1)},
        });
        db::Attachment& b = m_datos.BDActual;
        // The lot mixes good and bad data: E7 is no valid stratum, OF and EDD are stored in two
        // columns each with different meanings, and 00123, 0007 and 05 would lose their zeros if
        // written as numbers.
        b.execute(QStringLiteral(
            "INSERT INTO MATERIALSELF (MATID, TIPOI, ESTRATOINMU, CLASEINMU, TIPOINMU, TIPODOCPREINMU, OFICINAINMU,"
            " UNI_MEDIDA_TERRENO, UNI_MEDIDA_CONSTRU, MATRICULA, CEDULA, CHIP, SERACUEDUCTO, SERGAS, CODDEPARTAMENTO2,"
            " MODO_ADQUI, CLASEPROCESO, DESTINACION_USO, FECHA_AVALUO, VALOR_AVALUO)"
            " VALUES (120, 'T', 'E7', 'TE', 'OF', 'OF', 'NOT', 'MT2', 'MT2', '00123', '0007', '00AB', 'SI', 'NO', '05',"
            " 'EDD', 'EDD', 'PRD', '2024-01-15', '70000')"));
        // CODIGOMAT ties a construction to its land by asset code, not by MATID: the house 0121
        // stands on the lot 0120.
        b.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, TIPOI, CODIGOMAT, ESTRATOINMU, TIPODOCPREINMU,"
                                 " OCUPAINMU, TIPOOCUINMU, UNI_MEDIDA_TERRENO, UNI_MEDIDA_CONSTRU)"
                                 " VALUES (121, 'C', '0120', 'E3', 'DD', 'DD', 'MI', 'FAN', 'FAN')"));
        b.execute(
            QStringLiteral("INSERT INTO MATERIALSELF (MATID, TIPOI, UNI_MEDIDA_CONSTRU) VALUES (122, 'C', 'HA')"));
        // A001 exists but is a movable, which differs both from a valid lot and from having no
        // land code at all.
        b.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, TIPOI, CODIGOMAT) VALUES (123, 'C', 'A001')"));
        // Puts the kiosk 0122 in a group of another classification through its balance rows, so
        // that one row of the first sheet differs from the default text.
        b.execute(QStringLiteral("UPDATE GCMAT SET CLASIFIGCONT = '4' WHERE GCMATID = 102"));
        b.execute(QStringLiteral("UPDATE SALAJUSTES SET GCMATID = 102 WHERE MATID = 122"));
    }

    // The workbook of the range, written through the run; its file.
    QString generar(const QString& inicio = {}, const QString& fin = QStringLiteral("ZZ")) {
        // Forgets earlier runs, so the first program call found below belongs to this one. If
        // there is none, the empty path returned makes the caller's checks fail.
        m_ui.clearCalls();
        EXPECT_TRUE(UDatosSIGA::Generar(m_global, inicio, fin)) << m_ui.transcript().join(u'\n').toStdString();
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Program)
                return c.programArguments.value(0);
        return {};
    }
    // Returns the column's texts below the heading row. The row index counts from 0 and the
    // address from 1, so index 1 reads A2.
    static QStringList columna(const QString& archivo, int hoja, const char* letra) {
        const XlsxReader r(archivo, hoja);
        QStringList valores;
        for (int f = 1; f < r.rowCount(); ++f)
            valores << r.cell(QString::fromLatin1(letra) + QString::number(f + 1)).text;
        return valores;
    }

    // Hides the m_ui inherited from InformePrueba, so tests of this class script and inspect this
    // one. It is declared before m_alcance, which installs it and must be released first.
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_alcance{m_ui};
};

TEST_F(SIGATest, EachSheetGetsTheAssetsRowsInCodeOrderWithTheirCodesKeptAsText) {
    const QString archivo = generar();
    ASSERT_FALSE(archivo.isEmpty());
    EXPECT_TRUE(QFileInfo(archivo).fileName().startsWith(QStringLiteral("ZAVO-")));
    EXPECT_TRUE(archivo.endsWith(QStringLiteral(".xls")));
    // Codes sort as text, digits before letters, so A003 comes last. 0124, written off in
    // February, is missing.
    const QStringList codigos{"0120", "0121", "0122", "0123", "0125", "0126", "A003"};
    // Sheet 1 is left out because it has five rows for each asset; it is checked separately below.
    for (int hoja : {0, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(hoja);
        EXPECT_EQ(columna(archivo, hoja, "A"), codigos);
        // The @ format marks the cell as text, which keeps the leading zero of 0120.
        EXPECT_EQ(XlsxReader(archivo, hoja).cell(QStringLiteral("A2")).style.numberFormat, QStringLiteral("@"));
    }
    const XlsxReader hoja1(archivo, 0);
    EXPECT_EQ(hoja1.activeSheet(), 7) << "the workbook opens on its last sheet";
    EXPECT_EQ(hoja1.cell(QStringLiteral("B2")).text, QStringLiteral("LOTE CENTRO"));
    EXPECT_EQ(hoja1.cell(QStringLiteral("C2")).text, QStringLiteral("Propiedad Planta y Equipo"))
        << "empty CLASIFIGCONT";
    EXPECT_EQ(hoja1.cell(QStringLiteral("C4")).text, QStringLiteral("Bien de Uso Fiscal"));
    EXPECT_EQ(hoja1.cell(QStringLiteral("F2")).text, QStringLiteral("05"));
    EXPECT_EQ(hoja1.cell(QStringLiteral("H2")).kind, sheet::CellValue::Kind::Empty) << "E7 is no stratum";
    EXPECT_EQ(hoja1.cell(QStringLiteral("H3")).text, QStringLiteral("ESTRATO 3"));
    EXPECT_EQ(hoja1.cell(QStringLiteral("H4")).kind, sheet::CellValue::Kind::Empty) << "never the row before's";
    // The lot stores OF in two columns, and each has its own meaning: OFICINA for the kind of
    // property, OFICIO for the document in O2.
    EXPECT_EQ(hoja1.cell(QStringLiteral("J2")).text, QStringLiteral("OFICINA"));
    EXPECT_EQ(hoja1.cell(QStringLiteral("O2")).text, QStringLiteral("OFICIO"));
    EXPECT_EQ(hoja1.cell(QStringLiteral("O3")).text, QString::fromUtf8("NO HAY DOCUMENTACIÓN DISPLONIBLE"));
    EXPECT_EQ(hoja1.cell(QStringLiteral("R2")).text, QStringLiteral("NOTARIA"));
    EXPECT_EQ(hoja1.cell(QStringLiteral("B8")).text, QStringLiteral("EDIFICIO"));

    const XlsxReader servicios(archivo, 1);
    // One heading row plus five services for each of the seven assets, 36 rows. The lot fills rows
    // 2 to 6 and the house rows 7 to 11.
    EXPECT_EQ(servicios.rowCount(), 1 + 5 * 7);
    const char* nombres[] = {"ACUEDUCTO", "ALCANTARILLADO", "ENERGIA", "TELEFONO", "GAS DOMICILIARIO"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(servicios.cell(QStringLiteral("A%1").arg(2 + i)).text, QStringLiteral("0120"));
        EXPECT_EQ(servicios.cell(QStringLiteral("B%1").arg(2 + i)).text, QString::fromLatin1(nombres[i]));
        EXPECT_EQ(servicios.cell(QStringLiteral("A%1").arg(7 + i)).text, QStringLiteral("0121"));
    }
    // C2 is the lot's ACUEDUCTO row and C6 its GAS DOMICILIARIO row, the first and last of its
    // five.
    EXPECT_EQ(servicios.cell(QStringLiteral("C2")).text, QStringLiteral("SI"));
    EXPECT_EQ(servicios.cell(QStringLiteral("C6")).text, QStringLiteral("NO"));

    const XlsxReader ocupacion(archivo, 2);
    EXPECT_EQ(ocupacion.cell(QStringLiteral("B3")).text, QStringLiteral("DISPONIBLE Y DESOCUPADO"));
    EXPECT_EQ(ocupacion.cell(QStringLiteral("E3")).text, QStringLiteral("MIXTO"));
    const XlsxReader registro(archivo, 4);
    EXPECT_EQ(registro.cell(QStringLiteral("B2")).text, QStringLiteral("00123"));
    EXPECT_EQ(registro.cell(QStringLiteral("B2")).style.numberFormat, QStringLiteral("@"));
    // EDD is stored both as MODO_ADQUI and as CLASEPROCESO. The two texts differ only in DEL and
    // DE, so exchanging the tables would show here and on the next sheet.
    EXPECT_EQ(registro.cell(QStringLiteral("D2")).text, QStringLiteral("EXTINCION DEL DOMINIO"));
    EXPECT_EQ(XlsxReader(archivo, 5).cell(QStringLiteral("C2")).text, QStringLiteral("EXTINCION DE DOMINIO"));
    const XlsxReader catastro(archivo, 6);
    EXPECT_EQ(catastro.cell(QStringLiteral("B2")).text, QStringLiteral("0007"));
    EXPECT_EQ(catastro.cell(QStringLiteral("C2")).text, QStringLiteral("00AB"));
    EXPECT_EQ(catastro.cell(QStringLiteral("D2")).text, QStringLiteral("PRODUCTIVO"));
    const XlsxReader cedulas(archivo, 7);
    EXPECT_EQ(cedulas.cell(QStringLiteral("B2")).text, QStringLiteral("0007"));
    EXPECT_EQ(cedulas.cell(QStringLiteral("C2")).text, QStringLiteral("00123"));
    EXPECT_EQ(cedulas.cell(QStringLiteral("C2")).style.numberFormat, QStringLiteral("@"));
}

TEST_F(SIGATest, TheValuationSheetTakesTheLandOfEachConstructionAndTheUnitsTheirTexts) {
    const QString archivo = generar();
    const XlsxReader avaluo(archivo, 3);
    // The land value comes from the asset itself, from the lot named in CODIGOMAT, or is 0 when no
    // lot is named. A code that names something other than real estate leaves the cell empty
    // instead. An asset without real-estate data counts as land, so A003's 24000 goes there.
    const struct {
        int fila;
        const char *terreno, *construccion;
    } casos[] = {
        {2, "50000", ""},      // land: its own value
        {3, "50000", "80000"}, // a house on that land
        {4, "0", "3000"},      // no land code
        {5, "", "4000"},       // the land code names a movable
        {8, "24000", ""},      // no real-estate data at all
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        // The land value is written twice, in C and E, and the construction's in D and F.
        for (const char* col : {"C", "E"})
            EXPECT_EQ(avaluo.cell(QString::fromLatin1(col) + QString::number(c.fila)).text,
                      QString::fromLatin1(c.terreno));
        for (const char* col : {"D", "F"})
            EXPECT_EQ(avaluo.cell(QString::fromLatin1(col) + QString::number(c.fila)).text,
                      QString::fromLatin1(c.construccion));
    }
    // text() takes a zero-based row and column and gives the cell as displayed, here a date, where
    // the stored value is a day number.
    const sheet::Cell g2 = sheet::parseAddress(QStringLiteral("G2"));
    EXPECT_EQ(avaluo.text(g2.row, g2.column), QStringLiteral("15/01/2024"));
    EXPECT_EQ(avaluo.cell(QStringLiteral("H2")).text, QStringLiteral("70000"));
    const XlsxReader catastro(archivo, 6);
    EXPECT_EQ(catastro.cell(QStringLiteral("G2")).text, QStringLiteral("MT2")) << "the land's unit as stored";
    // The same stored MT2 gives M2 for the built area but stays MT2 for the land, while FAN
    // becomes FANEGADAS in both.
    EXPECT_EQ(catastro.cell(QStringLiteral("I2")).text, QStringLiteral("M2"));
    EXPECT_EQ(catastro.cell(QStringLiteral("G3")).text, QStringLiteral("FANEGADAS"));
    EXPECT_EQ(catastro.cell(QStringLiteral("I3")).text, QStringLiteral("FANEGADAS"));
    EXPECT_EQ(catastro.cell(QStringLiteral("I4")).text, QStringLiteral("HA"));
}

// Amounts sum and dates sort in the spreadsheet: the values go as numbers and dates, amounts kept
// in text columns too, while codes and texts with a leading zero stay text.
TEST_F(SIGATest, NumbersGoAsNumbersAndDatesAsDatesWhileCodesStayText) {
    // Adds the harder inputs: a date with a time, an amount with a decimal comma and a negative
    // area, all passed as text.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIALSELF SET FECHA_REGISTRO = '2023-06-30 14:05:00', "
                                            "CANONMENSUAL = '1250,5', AREA_TERRENO = '-3.25' WHERE MATID = 120"));
    const QString archivo = generar();
    using K = sheet::CellValue::Kind;
    // Dates are day numbers with the time as a fraction: 15 January 2024 is 45306, and 14:05 adds
    // 845 of the day's 1440 minutes to 45107. An empty formato means that the format is not
    // checked.
    const struct {
        int hoja;
        const char* celda;
        K tipo;
        double numero;
        const char* formato;
        const char* texto;
    } casos[] = {
        {3, "C2", K::Number, 50000, "", ""},                                             // land value
        {3, "E4", K::Number, 0, "", ""},                                                 // no land code
        {3, "G2", K::Number, 45306, "dd/mm/yyyy", ""},                                   // valuation date
        {3, "H2", K::Number, 70000, "", ""},                                             // amount kept as text
        {4, "E2", K::Number, 45107 + (14 * 60 + 5) / 1440.0, "dd/mm/yyyy hh:mm:ss", ""}, // with its time
        {6, "F2", K::Number, -3.25, "", ""},
        {2, "F2", K::Number, 1250.5, "",
         ""},                            // a decimal comma                                         // area kept as text
        {0, "F2", K::Text, 0, "", "05"}, // a leading zero
        {0, "A2", K::Text, 0, "@", "0120"}, // the code
        {0, "B2", K::Text, 0, "", "LOTE CENTRO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.hoja) + " " + c.celda);
        const sheet::CellValue v = XlsxReader(archivo, c.hoja).cell(QString::fromLatin1(c.celda));
        // The kind decides which field is meaningful, so a wrong one ends the test before the
        // number or text is compared.
        ASSERT_EQ(v.kind, c.tipo);
        if (c.tipo == K::Number) {
            // The tolerance is in days for the date cells, about a tenth of a second, so a time
            // wrong by one second would still fail.
            EXPECT_NEAR(v.number, c.numero, 1e-6);
        } else {
            EXPECT_EQ(v.text, QString::fromUtf8(c.texto));
        }
        if (*c.formato) {
            EXPECT_EQ(v.style.numberFormat, QString::fromLatin1(c.formato));
        }
    }
}

TEST_F(SIGATest, CodesAndUnitsDecodeByEachColumnsOwnTable) {
    // The meaning of a code depends on its column: IDD, ACT, SE and OF each give two texts.
    // Matching is exact, so lower-case of finds nothing, and an unknown code gives an empty text
    // instead of the code itself. An empty code is empty too, except in CLASIFIGCONT, where it
    // counts as 1.
    const struct {
        const char *columna, *codigo, *texto;
    } casos[] = {
        {"TIPOINMU", "OF", "OFICINA"},
        {"TIPODOCPREINMU", "OF", "OFICIO"},
        {"TIPOINMU", "of", ""},
        {"OFICINAINMU", "OF", ""},
        {"ESTRATOINMU", "E7", ""},
        {"ESTRATOINMU", "", ""},
        {"ESTRATOINMU", "NA", "NO APLICA"},
        {"CLASIFIGCONT", "", "Propiedad Planta y Equipo"},
        {"CLASIFIGCONT", "1", "Propiedad Planta y Equipo"},
        {"CLASIFIGCONT", "2", "Inversión"},
        {"CLASIFIGCONT", "9", ""},
        {"MODO_ADQUI", "IDD", "TRANSFERENCIA DE DOMINIO"},
        {"CLASEPROCESO", "IDD", "INSCRIPCIONES DE DEMANDA"},
        {"DESTINACION_USO", "ACT", "AGRÍCOLA CULTIVOS TRANSITORIOS"},
        {"MODO_ADQUI", "ACT", "APORTE DE CAPITAL DE UNA ENTIDAD TERRITORIAL"},
        {"OCUPAINMU", "SE", "SERVIDUMBRE"},
        {"TIPODOCPREINMU", "SE", "SENTENCIA"},
        {"TIPOOCUINMU", "MI", "MIXTO"},
        {"IMPTOPREINMU", "EP", "EN PROCESO DE COBRO JURIDICO"},
        {"ESTADO_JURIDICO", "LIB", "LIBRE"},
        {"TIPO_PRO", "PUB", "PUBLICO"},
        {"CLASEINMU", "TC", "TERRENO Y CONSTRUCCIÓN"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(UDatosSIGA::Decodificado(QString::fromLatin1(c.columna), QString::fromLatin1(c.codigo)),
                  QString::fromUtf8(c.texto))
            << c.columna << " " << c.codigo;
    // Units that need no translation, such as HA, pass through unchanged, unlike the codes above,
    // which come out empty when unknown.
    const struct {
        const char *unidad, *terreno, *construida;
    } unidades[] = {{"FAN", "FANEGADAS", "FANEGADAS"}, {"MT2", "MT2", "M2"}, {"", "", ""}, {"HA", "HA", "HA"}};
    for (const auto& u : unidades) {
        EXPECT_EQ(UDatosSIGA::UnidadTerreno(QString::fromLatin1(u.unidad)), QString::fromLatin1(u.terreno));
        EXPECT_EQ(UDatosSIGA::UnidadConstruida(QString::fromLatin1(u.unidad)), QString::fromLatin1(u.construida));
    }
}

TEST_F(SIGATest, TheRangeIsUsedAsTypedAndTheMonthsWriteOffsDecide) {
    // The bounds are compared as text and not trimmed: a leading space in both finds nothing. An
    // empty start leaves the range open below, but an empty end lets nothing through. In that case
    // the run still succeeds and gives a workbook with only its heading rows.
    const struct {
        const char *inicio, *fin, *codigos;
    } casos[] = {
        {"0121", "0121", "0121"}, {"0122", "ZZ", "0122 0123 0125 0126 A003"}, {"", "0121", "0120 0121"}, {"", "", ""},
        {" 0121", " 0121", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigos);
        const QString archivo = generar(QString::fromLatin1(c.inicio), QString::fromLatin1(c.fin));
        EXPECT_EQ(columna(archivo, 0, "A").join(u' '), QString::fromLatin1(c.codigos));
    }
    // Working month 13 must read the balance rows of month 12, which the next statement makes from
    // those of March. 0125 and 0126 then fall out, written off before December.
    m_global.MesTrabajo = QStringLiteral("13");
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET MES = '12' WHERE MES = '03'"));
    EXPECT_EQ(columna(generar(), 0, "A").join(u' '), QStringLiteral("0120 0121 0122 0123 A003"))
        << "December: the write-offs of March and April are before it";
}

TEST_F(SIGATest, TwoRunsInOneMinuteMakeTwoFilesAndRowOneStaysTheTemplates) {
    // A fixed time makes the file names predictable and puts both runs in the same minute, so the
    // second needs the suffix -2 to keep from overwriting the first.
    const QDateTime momento(QDate(2024, 3, 5), QTime(10, 30));
    TDatasetReporte filas(m_datos.QGeneral);
    ASSERT_TRUE(AbrirReporte(m_datos.QGeneral, UDatosSIGA::Sentencia(m_global, {}, QStringLiteral("ZZ")), {}));
    const QString primero = UDatosSIGA::CreaExcel(m_global, filas, UDatosSIGA::UnidadConstruida, momento);
    const QString segundo = UDatosSIGA::CreaExcel(m_global, filas, UDatosSIGA::UnidadConstruida, momento);
    EXPECT_EQ(QFileInfo(primero).fileName(), QStringLiteral("ZAVO-20240305-1030.xls"));
    EXPECT_EQ(QFileInfo(segundo).fileName(), QStringLiteral("ZAVO-20240305-1030-2.xls"));
    const QString plantilla = m_folder.file(UDatosSIGA::kPlantilla);
    for (int hoja = 0; hoja < 8; ++hoja) {
        // Compares the second workbook with the template, so the headings, styles and widths are
        // shown to survive a repeated run as well.
        const XlsxReader p(plantilla, hoja), l(segundo, hoja);
        EXPECT_EQ(l.sheetName(), p.sheetName());
        // Guards against a template without columns, for which the loop below would check nothing.
        ASSERT_GT(p.columnCount(), 1);
        for (int c = 0; c < p.columnCount(); ++c) {
            EXPECT_EQ(l.cell(0, c).text, p.cell(0, c).text);
            EXPECT_EQ(l.cell(0, c).style, p.cell(0, c).style);
            EXPECT_EQ(l.columnWidth(c), p.columnWidth(c));
        }
    }
    const QString mostrar = QStringLiteral("progress \"Exportando Datos ...\" \"Un momento por favor\" 0/50");
    // Both runs must leave the same trace: the progress box shown, one step, then hidden. The
    // second starts again from 0.
    EXPECT_EQ(m_ui.progress(),
              QStringList({mostrar, QStringLiteral("progress 1/50"), QStringLiteral("progress hidden"), mostrar,
                           QStringLiteral("progress 1/50"), QStringLiteral("progress hidden")}));
}

TEST_F(SIGATest, AMissingTemplateIsToldAndNoFileIsOpened) {
    QFile::remove(m_folder.file(UDatosSIGA::kPlantilla));
    // Called directly because generar() expects success. The failure must end in one error
    // message, with no program started and no partly written ZAVO file left in the folder.
    EXPECT_FALSE(UDatosSIGA::Generar(m_global, {}, QStringLiteral("ZZ")));
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_TRUE(m_ui.messages()[0].text.startsWith(QStringLiteral("No se encuentra la plantilla ")));
    for (const interaction::Call& c : m_ui.calls())
        EXPECT_NE(c.kind, interaction::Call::Kind::Program);
    EXPECT_TRUE(QDir(m_folder.path()).entryList({QStringLiteral("ZAVO-*")}).isEmpty());
}

TEST_F(SIGATest, TheDeliveredTemplateIsTheOneOurWriterMakes) {
    const QString hecha = m_folder.file(QStringLiteral("hecha.xlsx"));
    // Builds the template from code and compares it with the delivered copy that SetUp placed in
    // the folder. A change to sheet names, column count or headings on one side has to be made on
    // the other.
    UDatosSIGA::CrearPlantilla(hecha);
    const QString entregada = m_folder.file(UDatosSIGA::kPlantilla);
    for (int hoja = 0; hoja < 8; ++hoja) {
        const XlsxReader a(hecha, hoja), b(entregada, hoja);
        EXPECT_EQ(a.sheetName(), b.sheetName());
        EXPECT_EQ(a.columnCount(), b.columnCount());
        EXPECT_EQ(a.rowCount(), 1);
        for (int c = 0; c < a.columnCount(); ++c)
            EXPECT_EQ(a.cell(0, c).text, b.cell(0, c).text);
    }
    // The sheets are 0 to 7, so asking for index 8 must throw; this proves that the delivered
    // template has no ninth sheet.
    EXPECT_THROW(XlsxReader(entregada, 8), sheet::Error);
}

} // namespace
