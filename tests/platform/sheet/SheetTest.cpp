/*
 * Checks the spreadsheet code mostly by round trips: a writer or filler saves a workbook in a
 * temporary folder, then a separate reader opens the saved file and its cells, styles, widths and
 * merges are compared with what was asked for. Sheets, rows and columns are counted from zero,
 * while text addresses such as A1 count rows from one. Changes reach the disk at close(), so a
 * reader is opened after that call. The old binary format has no reader here, so its records are
 * compared byte by byte in a memory buffer.
 */
#include "platform/sheet/BiffWriter.h"
#include "platform/sheet/CellAddress.h"
#include "platform/sheet/Error.h"
#include "platform/sheet/XlsxFiller.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/sheet/XlsxWriter.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include <stdexcept>

using namespace testsupport;

namespace {

// The columns sit where the letters roll over. Letters act as digits 1 to 26 with no zero, so AA
// is 1*26+1 = 27, index 26, and XFD is 24*676+6*26+4 = 16384, index 16383.
TEST(CellAddressTest, AddressesAndCellsGoBothWays) {
    const struct {
        const char* address;
        int row, column;
    } cases[] = {{"A1", 0, 0},   {"Z1", 0, 25},  {"AA10", 9, 26},
                 {"AZ2", 1, 51}, {"BA3", 2, 52}, {"XFD1048576", 1048575, 16383}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(sheet::cellAddress(c.row, c.column), QString::fromLatin1(c.address));
        // The extra parentheses keep the comma inside the braces from being taken as a macro
        // argument separator.
        EXPECT_EQ(sheet::parseAddress(QString::fromLatin1(c.address)), (sheet::Cell{c.row, c.column}));
    }
    // Parsing ignores surrounding blanks and letter case, so " b3 " gives row 2, column 1.
    EXPECT_EQ(sheet::parseAddress(QStringLiteral(" b3 ")), (sheet::Cell{2, 1}));
    // An address needs letters, then a row number of at least 1, then nothing more. Each entry
    // breaks one part of that: no letters, no digits, row zero, a trailing letter, the wrong order
    // or a sign.
    for (const char* wrong : {"", "A", "1", "A0", "A1B", "1A", "A-1"}) {
        SCOPED_TRACE(wrong);
        EXPECT_THROW(sheet::parseAddress(QString::fromLatin1(wrong)), std::invalid_argument);
    }
}

TEST(XlsxTest, CellsStylesWidthsAndMergesReadBackAsWritten) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("libro.xlsx"));
    // Style members are given by position here, so reordering the members of CellStyle would
    // change what these values mean.
    const sheet::CellStyle encabezado{{}, true, 0xFFFFFFu, 0x000080u, true};
    const sheet::CellStyle numero{QStringLiteral("###,###,###,##0.00"), false, {}, 0xC0C0C0u, false};
    {
        sheet::XlsxWriter libro(path);
        libro.merge(0, 0, 0, 2, QStringLiteral("Título del año"), {{}, true});
        libro.writeText(QStringLiteral("A2"), QStringLiteral("CÓDIGO"), encabezado);
        libro.writeText(1, 1, QStringLiteral("VALOR"), encabezado);
        // Codes with leading zeros must go in as text; as a number, 0012 would come back as 12.
        libro.writeText(2, 0, QStringLiteral("0012"), {QStringLiteral("@")});
        libro.writeNumber(QStringLiteral("B3"), 1234.5, numero);
        libro.writeBlank(3, 1, numero);
        // Longer than a cell may hold: the writer cuts it to kMaxTextLength instead of throwing,
        // as the size check on A5 shows.
        libro.writeText(4, 0, QString(40000, u'x'));
        libro.setColumnWidth(1, 1, 20);
        libro.setRowHeight(2, 102);
        libro.close();
    }
    const sheet::XlsxReader hoja(path);
    EXPECT_EQ(hoja.sheetName(), QStringLiteral("Hoja1"));
    EXPECT_EQ(hoja.merges(), QStringList{QStringLiteral("A1:C1")});
    // Counts run to the last used index plus one: the long text in row index 4 gives five rows.
    EXPECT_EQ(hoja.rowCount(), 5);
    EXPECT_EQ(hoja.columnCount(), 3) << "the merged range's blank cells count";

    const sheet::CellValue titulo = hoja.cell(QStringLiteral("A1"));
    EXPECT_EQ(titulo.kind, sheet::CellValue::Kind::Text);
    EXPECT_EQ(titulo.text, QStringLiteral("Título del año"));
    EXPECT_TRUE(titulo.style.bold);
    const sheet::CellValue codigo = hoja.cell(1, 0);
    EXPECT_EQ(codigo.text, QStringLiteral("CÓDIGO"));
    EXPECT_EQ(codigo.style, encabezado);
    EXPECT_EQ(hoja.cell(QStringLiteral("A3")).text, QStringLiteral("0012"));
    EXPECT_EQ(hoja.cell(QStringLiteral("A3")).style.numberFormat, QStringLiteral("@"));
    const sheet::CellValue valor = hoja.cell(QStringLiteral("B3"));
    EXPECT_EQ(valor.kind, sheet::CellValue::Kind::Number);
    EXPECT_EQ(valor.number, 1234.5);
    EXPECT_EQ(valor.style, numero);
    // A blank cell has no value but still carries its style, so Empty does not mean that the cell
    // is absent from the sheet.
    const sheet::CellValue vacio = hoja.cell(QStringLiteral("B4"));
    EXPECT_EQ(vacio.kind, sheet::CellValue::Kind::Empty);
    EXPECT_EQ(vacio.style.numberFormat, numero.numberFormat);
    EXPECT_EQ(hoja.cell(QStringLiteral("A5")).text.size(), sheet::XlsxWriter::kMaxTextLength);
    // Reading outside the used area yields an Empty value and does not throw.
    EXPECT_EQ(hoja.cell(QStringLiteral("C9")).kind, sheet::CellValue::Kind::Empty);
    ASSERT_TRUE(hoja.columnWidth(1).has_value());
    // The stored width may be slightly larger than the one requested, so a range below one extra
    // unit is accepted. The row height, in contrast, must come back exactly.
    EXPECT_GE(*hoja.columnWidth(1), 20.0);
    EXPECT_LT(*hoja.columnWidth(1), 21.0);
    EXPECT_FALSE(hoja.columnWidth(0).has_value());
    EXPECT_EQ(hoja.rowHeight(2), std::optional<double>(102));
    EXPECT_FALSE(hoja.rowHeight(0).has_value());
}

TEST(XlsxTest, AlignmentFontSizeBorderColourAndMediumBottomReadBack) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("estilos.xlsx"));
    using H = sheet::HorizontalAlign;
    using V = sheet::VerticalAlign;
    // Sets all the members by position, including the alignments, font size and border colour that
    // the previous test leaves at their defaults.
    sheet::CellStyle titulo{{}, true, 0xFFFFFFu, 0x808000u, true, H::Center, V::Center, 15.0, 0x000000u, false};
    sheet::CellStyle izquierda{QStringLiteral("@"), true};
    izquierda.align = H::Left;
    sheet::CellStyle total{QStringLiteral("###,###,###,##0.00"), true};
    total.mediumBottom = true;
    sheet::CellStyle derecha;
    derecha.align = H::Right;
    derecha.verticalAlign = V::Top;
    // The index in this array is also the column the style is written to and read from.
    const sheet::CellStyle estilos[] = {titulo, izquierda, total, derecha};
    {
        sheet::XlsxWriter libro(path);
        for (int c = 0; c < 4; ++c)
            libro.writeText(0, c, QStringLiteral("x"), estilos[c]);
        libro.close();
    }
    const sheet::XlsxReader hoja(path);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // Whole styles are compared, so a member lost on writing or on reading fails the test, and
        // so does a default that comes back as something else.
        EXPECT_EQ(hoja.cell(0, c).style, estilos[c]);
    }
}

TEST(XlsxTest, AWorkbookThatCannotBeCreatedIsAnErrorAndOneNeverClosedWritesNothing) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("no/existe/libro.xlsx"));
    // Neither the constructor nor writeText may throw here, although the folder is missing: both
    // calls are outside the try block, so the failure has to surface in close().
    sheet::XlsxWriter libro(path);
    libro.writeText(0, 0, QStringLiteral("x"));
    try {
        libro.close();
        FAIL() << "closed into a missing folder";
    } catch (const sheet::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se puede Crear el Archivo ") + path);
    }

    const QString abandonado = folder.file(QStringLiteral("abandonado.xlsx"));
    {
        sheet::XlsxWriter otro(abandonado);
        // The writer is destroyed without close(), which must leave no file behind.
        otro.writeNumber(0, 0, 1);
    }
    EXPECT_FALSE(QFile::exists(abandonado));
    EXPECT_THROW(sheet::XlsxReader{abandonado}, sheet::Error);
    // Valid rows run from 0 to 1048575, so 1048576 is the first one refused.
    EXPECT_THROW(sheet::XlsxWriter(abandonado).writeNumber(1048576, 0, 1), sheet::Error) << "beyond the last row";
}

TEST(XlsxFillerTest, ATemplateIsFilledInPlaceKeepingItsSheetsHeadingsWidthsAndStyles) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("plantilla.xlsx"));
    const sheet::CellStyle titulo{{}, true, 0xFFFFFFu, 0x008080u, true};
    {
        sheet::XlsxWriter w(path, QStringLiteral("Uno"));
        w.writeText(0, 0, QStringLiteral("CODIGO"), titulo);
        w.writeText(0, 1, QStringLiteral("NOMBRE"), titulo);
        w.writeText(4, 1, QStringLiteral("viejo"), sheet::CellStyle{{}, true});
        w.setColumnWidth(0, 0, 30);
        w.addSheet(QStringLiteral("Dos"));
        w.writeText(0, 0, QStringLiteral("OTRA"), titulo);
        w.addSheet(QStringLiteral("Tres"));
        w.close();
    }
    {
        sheet::XlsxFiller f(path);
        // An assertion and not an expectation, since the sheet indexes used below make sense only
        // with three sheets.
        ASSERT_EQ(f.sheetCount(), 3);
        EXPECT_EQ(f.sheetName(1), QStringLiteral("Dos"));
        // Cells are filled out of order on purpose: A3 comes before A2, and C2 before A2. The
        // final true gives the cell the text format "@", which the table of expected formats
        // checks.
        f.writeText(0, QStringLiteral("A3"), QStringLiteral("007"), true);
        // The leading and trailing blanks must survive the trip through the file.
        f.writeText(0, QStringLiteral("C2"), QStringLiteral(" con blancos "));
        f.writeText(0, QStringLiteral("A2"), QStringLiteral("006"), true);
        f.writeText(0, QStringLiteral("B5"), QString::fromUtf8("ÑANDÚ"));
        f.writeText(2, QStringLiteral("B2"), QStringLiteral("tercera"));
        f.setActiveSheet(2);
        // The three calls that throw must leave the filler usable: the close() after them still
        // saves the earlier writes, and the active sheet stays 2.
        EXPECT_THROW(f.setActiveSheet(3), sheet::Error);
        EXPECT_THROW(f.writeText(3, QStringLiteral("A1"), QStringLiteral("x")), sheet::Error);
        // A malformed address must reach the caller as sheet::Error here, whereas parseAddress
        // alone is expected to throw std::invalid_argument.
        EXPECT_THROW(f.writeText(0, QStringLiteral("1A"), QStringLiteral("x")), sheet::Error);
        f.close();
    }
    const sheet::XlsxReader uno(path, 0);
    EXPECT_EQ(uno.sheetName(), QStringLiteral("Uno"));
    // The active sheet belongs to the workbook, so it reads as 2 even though this reader was
    // opened on sheet 0.
    EXPECT_EQ(uno.activeSheet(), 2);
    EXPECT_EQ(uno.cell(QStringLiteral("A1")).text, QStringLiteral("CODIGO"));
    EXPECT_EQ(uno.cell(QStringLiteral("A1")).style, titulo);
    ASSERT_TRUE(uno.columnWidth(0).has_value());
    EXPECT_NEAR(*uno.columnWidth(0), 30, 1) << "the width the writer gave it";
    const struct {
        const char *celda, *texto, *formato;
    } celdas[] = {{"A2", "006", "@"}, {"A3", "007", "@"}, {"C2", " con blancos ", ""}, {"B5", "ÑANDÚ", ""}};
    for (const auto& c : celdas) {
        SCOPED_TRACE(c.celda);
        const sheet::CellValue v = uno.cell(QString::fromLatin1(c.celda));
        EXPECT_EQ(v.kind, sheet::CellValue::Kind::Text);
        EXPECT_EQ(v.text, QString::fromUtf8(c.texto));
        EXPECT_EQ(v.style.numberFormat, QString::fromLatin1(c.formato));
    }
    EXPECT_TRUE(uno.cell(QStringLiteral("B5")).style.bold) << "a cell written keeps its style";
    EXPECT_EQ(sheet::XlsxReader(path, 1).cell(QStringLiteral("A1")).text, QStringLiteral("OTRA"));
    EXPECT_EQ(sheet::XlsxReader(path, 2).cell(QStringLiteral("B2")).text, QStringLiteral("tercera"));
    EXPECT_THROW(sheet::XlsxReader(path, 3), sheet::Error);
}

TEST(XlsxFillerTest, AWorkbookNeverClosedStaysAsItWasAndAFileThatIsNoWorkbookIsAnError) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("libro.xlsx"));
    {
        sheet::XlsxWriter w(path);
        w.writeText(0, 0, QStringLiteral("antes"));
        w.close();
    }
    {
        sheet::XlsxFiller f(path);
        // The filler is dropped without close(), so this change must not reach the file.
        f.writeText(0, QStringLiteral("A1"), QStringLiteral("despues"));
    }
    EXPECT_EQ(sheet::XlsxReader(path).cell(QStringLiteral("A1")).text, QStringLiteral("antes"));
    const QString texto = folder.file(QStringLiteral("texto.xlsx"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es un libro");
    // Closing flushes the text to disk before the filler tries to open it.
    f.close();
    // The filler needs an existing workbook and so fails on construction, unlike the writer, which
    // fails at close(). Braces matter: with parentheses the statement would declare a variable
    // called texto.
    EXPECT_THROW(sheet::XlsxFiller{texto}, sheet::Error);
    EXPECT_THROW(sheet::XlsxFiller{folder.file(QStringLiteral("no-hay.xlsx"))}, sheet::Error);
}

TEST(XlsxReaderTest, LastCellRegionOfA1AndCellsAsText) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("leer.xlsx"));
    {
        sheet::XlsxWriter w(path, QStringLiteral("Primera"));
        w.writeText(0, 0, QStringLiteral("CODIGO"));
        w.writeText(0, 1, QStringLiteral("FECHA"));
        w.writeText(1, 0, QStringLiteral("001"));
        // 45000 is the day serial for 15/03/2023. The same number under a format that is not a
        // date must come out as 45000, as E3 shows.
        w.writeNumber(1, 1, 45000, {QStringLiteral("dd/mm/yyyy")});
        w.writeNumber(1, 2, 1234.5, {QStringLiteral("###,###,##0.00")});
        // The fraction .5 is noon, so the text gains 12:00:00. Day, month and year still print in
        // the fixed dd/mm/yyyy form, not in the cell's own d/m/yy.
        w.writeNumber(2, 1, 45000.5, {QStringLiteral("d/m/yy h:mm")});
        // The sum is 0.30000000000000004 in binary floating point, yet its text must be 0.3.
        w.writeNumber(2, 2, 0.1 + 0.2);
        w.writeNumber(2, 3, -7);
        // The d in [Red] must not make this look like a date format; the quoted m in the next cell
        // sets the same trap.
        w.writeNumber(2, 4, 45000, {QStringLiteral("[Red]#,##0.00")});
        w.writeNumber(2, 5, 2.5, {QStringLiteral("0.00\"m\"")});
        // Row 4 is empty: the region of A1 ends above it, the last cell is beyond it.
        w.writeText(19, 3, QStringLiteral("fin"));
        w.addSheet(QStringLiteral("Segunda"));
        w.writeText(0, 0, QStringLiteral("otra hoja"));
        w.addSheet(QStringLiteral("Vacia"));
        w.close();
    }
    const sheet::XlsxReader hoja(path);
    EXPECT_EQ(hoja.sheetCount(), 3);
    EXPECT_EQ(hoja.activeSheet(), 0);
    // Row and column are separate maxima: row 19 comes from D20 and column 5 from F3, and nothing
    // was written at F20 itself.
    EXPECT_EQ(hoja.lastCell(), (sheet::Cell{19, 5}));
    // The region grows through neighbouring cells, so it reaches column F by way of row 3 although
    // row 1 stops at B, and the empty A3 does not end it.
    EXPECT_EQ(hoja.currentRegionEnd(), (sheet::Cell{2, 5}));
    const struct {
        const char *celda, *texto;
    } celdas[] = {
        {"A1", "CODIGO"}, {"A2", "001"}, {"B2", "15/03/2023"}, {"C2", "1234.5"}, {"B3", "15/03/2023 12:00:00"},
        {"C3", "0.3"},    {"D3", "-7"},  {"E3", "45000"},      {"F3", "2.5"},    {"A3", ""},
        {"Z99", ""}};
    for (const auto& c : celdas) {
        SCOPED_TRACE(c.celda);
        const sheet::Cell at = sheet::parseAddress(QString::fromLatin1(c.celda));
        EXPECT_EQ(hoja.text(at.row, at.column), QString::fromLatin1(c.texto));
    }
    const sheet::XlsxReader segunda(path, 1);
    EXPECT_EQ(segunda.sheetName(), QStringLiteral("Segunda"));
    EXPECT_EQ(segunda.text(0, 0), QStringLiteral("otra hoja"));
    const sheet::XlsxReader vacia(path, 2);
    EXPECT_EQ(vacia.lastCell(), (sheet::Cell{0, 0})) << "an empty sheet's last cell is A1";
    // With nothing in A1 or around it there is no region, so the result is empty, whereas lastCell
    // still answers A1.
    EXPECT_FALSE(vacia.currentRegionEnd().has_value());
    try {
        sheet::XlsxReader(path, 3);
        ADD_FAILURE() << "a sheet the workbook lacks was read";
    } catch (const sheet::Error& e) {
        // Messages count sheets from one, so index 3 is reported as sheet 4.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" no tiene la hoja 4"))) << e.message().toStdString();
    }
}

TEST(XlsxReaderTest, AFileThatIsNoWorkbookOrOfTheOldKindGivesItsText) {
    TempFolder folder;
    // Two kinds of rejected content with their own messages: the first is 8 signature bytes plus
    // 504 zeros, 512 in all, and the second is plain text. Sizes are explicit where binary data is
    // built.
    const struct {
        const char* nombre;
        QByteArray contenido;
        const char* texto;
    } casos[] = {{"viejo.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'),
                  "formato anterior (.xls)"},
                 {"texto.xlsx", QByteArray("no es un libro"), "No se puede leer el archivo"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString path = folder.file(QString::fromLatin1(c.nombre));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenido);
        f.close();
        try {
            // Braces again make a temporary; with parentheses this would declare a new variable
            // named path.
            sheet::XlsxReader{path};
            ADD_FAILURE() << "the file was read";
        } catch (const sheet::Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.texto))) << e.message().toStdString();
        }
    }
}

TEST(XlsxFillerTest, CellsOfAnySheetChangeValueMergeLookAndWidthAndReadBack) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("varias.xlsx"));
    {
        sheet::XlsxWriter w(path, QStringLiteral("Uno"));
        w.writeText(0, 0, QStringLiteral("primera"), sheet::CellStyle{{}, true});
        w.addSheet(QStringLiteral("Dos"));
        w.writeText(0, 0, QStringLiteral("titulo"), sheet::CellStyle{QStringLiteral("@"), false, 0x112233u});
        // One call covers columns 0 to 3, so that the later change to columns 1 and 2 has to split
        // a shared range.
        w.setColumnWidth(0, 3, 12);
        w.close();
    }
    {
        sheet::XlsxFiller f(path);
        f.writeNumber(1, QStringLiteral("B2"), 1234.5);
        f.writeText(1, QStringLiteral("C2"), QStringLiteral("texto"));
        // Only the members named in the change are applied. A1 becomes bold and white but keeps
        // its "@" format.
        f.changeStyle(1, QStringLiteral("A1"), {.bold = true, .fontColor = 0xFFFFFFu});
        f.changeStyle(1, QStringLiteral("B2"), {.numberFormat = QStringLiteral("###,###,###,##0.00")});
        // Giving a border colour also turns the border on. Colour 0 is a real colour and must not
        // be taken for one left unset.
        f.changeStyle(1, QStringLiteral("C2"), {.fill = 0x008080u, .borderColor = 0u});
        // Nothing was ever written to D3, so the change has to create the cell to hold the format.
        f.changeStyle(1, QStringLiteral("D3"), {.numberFormat = QStringLiteral("0.00")});
        // The corners are given in reverse; the merge is stored in order, as B1:D1.
        f.merge(1, QStringLiteral("D1"), QStringLiteral("B1"));
        f.setColumnWidth(1, 1, 2, 25);
        EXPECT_THROW(f.merge(1, QStringLiteral("A"), QStringLiteral("B1")), sheet::Error);
        f.close();
    }
    const sheet::XlsxReader uno(path, 0);
    EXPECT_EQ(uno.cell(QStringLiteral("A1")).text, QStringLiteral("primera"));
    EXPECT_TRUE(uno.cell(QStringLiteral("A1")).style.bold) << "the other sheet is kept";
    const sheet::XlsxReader dos(path, 1);
    const sheet::CellValue a1 = dos.cell(QStringLiteral("A1"));
    EXPECT_EQ(a1.text, QStringLiteral("titulo"));
    EXPECT_TRUE(a1.style.bold);
    EXPECT_EQ(a1.style.fontColor, 0xFFFFFFu);
    EXPECT_EQ(a1.style.numberFormat, QStringLiteral("@")) << "what the change leaves alone is kept";
    const sheet::CellValue b2 = dos.cell(QStringLiteral("B2"));
    EXPECT_EQ(b2.kind, sheet::CellValue::Kind::Number);
    EXPECT_EQ(b2.number, 1234.5);
    EXPECT_EQ(b2.style.numberFormat, QStringLiteral("###,###,###,##0.00"));
    const sheet::CellValue c2 = dos.cell(QStringLiteral("C2"));
    EXPECT_EQ(c2.text, QStringLiteral("texto"));
    EXPECT_EQ(c2.style.fill, 0x008080u);
    EXPECT_TRUE(c2.style.border);
    EXPECT_EQ(c2.style.borderColor, 0u);
    EXPECT_EQ(dos.cell(QStringLiteral("D3")).style.numberFormat, QStringLiteral("0.00"));
    // Exactly one merge is expected, so the call that threw on the address "A" must have left none
    // behind.
    EXPECT_EQ(dos.merges(), QStringList{QStringLiteral("B1:D1")});
    // Columns 1 and 2 take the new width while 0 and 3, on either side of them, keep the 12 of the
    // original range.
    const struct {
        int columna;
        double ancho;
    } anchos[] = {{0, 12}, {1, 25}, {2, 25}, {3, 12}};
    for (const auto& a : anchos) {
        SCOPED_TRACE(a.columna);
        ASSERT_TRUE(dos.columnWidth(a.columna).has_value());
        EXPECT_NEAR(*dos.columnWidth(a.columna), a.ancho, 1);
    }
}

TEST(BiffWriterTest, RecordsAreWrittenByteForByte) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    sheet::BiffWriter hoja(buffer);
    hoja.begin();
    hoja.text(0, 0, QStringLiteral("Año"));
    hoja.number(1, 2, 1.5);
    hoja.number(258, 3, -3.25);
    // The size is passed explicitly because the data begins with a zero byte, which would
    // otherwise end the string at once.
    hoja.bytes(2, 0, QByteArray("\x00\xff", 2));
    hoja.end();
    // Each record is a two-byte code, a two-byte payload length and the payload, low byte first.
    // For "Año" the length is 0b, or 11: row, column, two zero bytes and a text length take 8,
    // then 3 for the characters. A number takes 6 plus an 8-byte double, 14 or 0e. bytes() shares
    // the code of text() but stores its data unconverted.
    const char* registros[] = {
        "09 08 08 00 00 00 10 00 00 00 00 00",          // beginning of file
        "04 02 0b 00 00 00 00 00 00 00 03 00 41 f1 6f", // "Año" in WIN1252 at row 0, column 0
        "03 02 0e 00 01 00 02 00 00 00 00 00 00 00 00 00 f8 3f",
        "03 02 0e 00 02 01 03 00 00 00 00 00 00 00 00 00 0a c0", // row 258 little-endian
        "04 02 0a 00 02 00 00 00 00 00 02 00 00 ff",
        "0a 00 00 00", // end of file
    };
    QByteArray esperado;
    for (const char* r : registros)
        esperado += QByteArray::fromHex(QByteArray(r).replace(' ', ""));
    EXPECT_EQ(buffer.data().toHex(' '), esperado.toHex(' '));

    QBuffer largo;
    largo.open(QIODevice::WriteOnly);
    // No begin() comes first, so the buffer holds this one record and its size can be checked
    // exactly.
    sheet::BiffWriter(largo).text(0, 0, QString(70000, u'x'));
    // 4 bytes of record header, 8 of cell fields and then the cut text. Since the length field
    // reads ffff, or 65535, the text limit is 65535 - 8 = 65527 bytes.
    EXPECT_EQ(largo.data().size(), 4 + 8 + sheet::BiffWriter::kMaxTextBytes);
    EXPECT_EQ(largo.data().mid(2, 2), QByteArray::fromHex("ffff")) << "the record's length stays within 16 bits";
    // Rows are stored in two bytes, so 65535 is the last that fits. This writer reports the excess
    // as std::out_of_range, not as sheet::Error.
    EXPECT_THROW(sheet::BiffWriter(largo).number(65536, 0, 1), std::out_of_range);
}

} // namespace
