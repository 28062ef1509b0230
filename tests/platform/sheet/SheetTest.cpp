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

TEST(CellAddressTest, AddressesAndCellsGoBothWays) {
    const struct {
        const char* address;
        int row, column;
    } cases[] = {{"A1", 0, 0},   {"Z1", 0, 25},  {"AA10", 9, 26},
                 {"AZ2", 1, 51}, {"BA3", 2, 52}, {"XFD1048576", 1048575, 16383}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(sheet::cellAddress(c.row, c.column), QString::fromLatin1(c.address));
        EXPECT_EQ(sheet::parseAddress(QString::fromLatin1(c.address)), (sheet::Cell{c.row, c.column}));
    }
    EXPECT_EQ(sheet::parseAddress(QStringLiteral(" b3 ")), (sheet::Cell{2, 1}));
    for (const char* wrong : {"", "A", "1", "A0", "A1B", "1A", "A-1"}) {
        SCOPED_TRACE(wrong);
        EXPECT_THROW(sheet::parseAddress(QString::fromLatin1(wrong)), std::invalid_argument);
    }
}

TEST(XlsxTest, CellsStylesWidthsAndMergesReadBackAsWritten) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("libro.xlsx"));
    const sheet::CellStyle encabezado{{}, true, 0xFFFFFFu, 0x000080u, true};
    const sheet::CellStyle numero{QStringLiteral("###,###,###,##0.00"), false, {}, 0xC0C0C0u, false};
    {
        sheet::XlsxWriter libro(path);
        libro.merge(0, 0, 0, 2, QStringLiteral("Título del año"), {{}, true});
        libro.writeText(QStringLiteral("A2"), QStringLiteral("CÓDIGO"), encabezado);
        libro.writeText(1, 1, QStringLiteral("VALOR"), encabezado);
        libro.writeText(2, 0, QStringLiteral("0012"), {QStringLiteral("@")});
        libro.writeNumber(QStringLiteral("B3"), 1234.5, numero);
        libro.writeBlank(3, 1, numero);
        libro.writeText(4, 0, QString(40000, u'x'));
        libro.setColumnWidth(1, 1, 20);
        libro.setRowHeight(2, 102);
        libro.close();
    }
    const sheet::XlsxReader hoja(path);
    EXPECT_EQ(hoja.sheetName(), QStringLiteral("Hoja1"));
    EXPECT_EQ(hoja.merges(), QStringList{QStringLiteral("A1:C1")});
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
    const sheet::CellValue vacio = hoja.cell(QStringLiteral("B4"));
    EXPECT_EQ(vacio.kind, sheet::CellValue::Kind::Empty);
    EXPECT_EQ(vacio.style.numberFormat, numero.numberFormat);
    EXPECT_EQ(hoja.cell(QStringLiteral("A5")).text.size(), sheet::XlsxWriter::kMaxTextLength);
    EXPECT_EQ(hoja.cell(QStringLiteral("C9")).kind, sheet::CellValue::Kind::Empty);
    ASSERT_TRUE(hoja.columnWidth(1).has_value());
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
    sheet::CellStyle titulo{{}, true, 0xFFFFFFu, 0x808000u, true, H::Center, V::Center, 15.0, 0x000000u, false};
    sheet::CellStyle izquierda{QStringLiteral("@"), true};
    izquierda.align = H::Left;
    sheet::CellStyle total{QStringLiteral("###,###,###,##0.00"), true};
    total.mediumBottom = true;
    sheet::CellStyle derecha;
    derecha.align = H::Right;
    derecha.verticalAlign = V::Top;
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
        EXPECT_EQ(hoja.cell(0, c).style, estilos[c]);
    }
}

TEST(XlsxTest, AWorkbookThatCannotBeCreatedIsAnErrorAndOneNeverClosedWritesNothing) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("no/existe/libro.xlsx"));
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
        otro.writeNumber(0, 0, 1);
    }
    EXPECT_FALSE(QFile::exists(abandonado));
    EXPECT_THROW(sheet::XlsxReader{abandonado}, sheet::Error);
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
        ASSERT_EQ(f.sheetCount(), 3);
        EXPECT_EQ(f.sheetName(1), QStringLiteral("Dos"));
        f.writeText(0, QStringLiteral("A3"), QStringLiteral("007"), true);
        f.writeText(0, QStringLiteral("C2"), QStringLiteral(" con blancos "));
        f.writeText(0, QStringLiteral("A2"), QStringLiteral("006"), true);
        f.writeText(0, QStringLiteral("B5"), QString::fromUtf8("ÑANDÚ"));
        f.writeText(2, QStringLiteral("B2"), QStringLiteral("tercera"));
        f.setActiveSheet(2);
        EXPECT_THROW(f.setActiveSheet(3), sheet::Error);
        EXPECT_THROW(f.writeText(3, QStringLiteral("A1"), QStringLiteral("x")), sheet::Error);
        EXPECT_THROW(f.writeText(0, QStringLiteral("1A"), QStringLiteral("x")), sheet::Error);
        f.close();
    }
    const sheet::XlsxReader uno(path, 0);
    EXPECT_EQ(uno.sheetName(), QStringLiteral("Uno"));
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
        f.writeText(0, QStringLiteral("A1"), QStringLiteral("despues"));
    }
    EXPECT_EQ(sheet::XlsxReader(path).cell(QStringLiteral("A1")).text, QStringLiteral("antes"));
    const QString texto = folder.file(QStringLiteral("texto.xlsx"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es un libro");
    f.close();
    EXPECT_THROW(sheet::XlsxFiller{texto}, sheet::Error);
    EXPECT_THROW(sheet::XlsxFiller{folder.file(QStringLiteral("no-hay.xlsx"))}, sheet::Error);
}

TEST(BiffWriterTest, RecordsAreWrittenByteForByte) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    sheet::BiffWriter hoja(buffer);
    hoja.begin();
    hoja.text(0, 0, QStringLiteral("Año"));
    hoja.number(1, 2, 1.5);
    hoja.number(258, 3, -3.25);
    hoja.bytes(2, 0, QByteArray("\x00\xff", 2));
    hoja.end();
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
    sheet::BiffWriter(largo).text(0, 0, QString(70000, u'x'));
    EXPECT_EQ(largo.data().size(), 4 + 8 + sheet::BiffWriter::kMaxTextBytes);
    EXPECT_EQ(largo.data().mid(2, 2), QByteArray::fromHex("ffff")) << "the record's length stays within 16 bits";
    EXPECT_THROW(sheet::BiffWriter(largo).number(65536, 0, 1), std::out_of_range);
}

} // namespace
