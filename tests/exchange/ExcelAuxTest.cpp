/*
 * Checks the Excel helper against small workbooks written on the spot in a temporary folder. A
 * caller opens a workbook with AbrirLibro, chooses a sheet with AbrirHoja and reads cells from a
 * TDatosExcel with ValorCelda. Changes are made on the opened sheet and come out through
 * EscribirCopia, and the source file is compared byte by byte to show that it stays untouched. The
 * helper counts sheets, rows and columns from 1, while the sheet classes used to build and verify
 * the workbooks count from 0.
 */
#include "exchange/U_ExcelAux.h"
#include "platform/sheet/Error.h"
#include "platform/sheet/XlsxFiller.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/sheet/XlsxWriter.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>

using testsupport::TempFolder;

namespace {

// Reads the whole file so that two states of it can be compared. A file that cannot be opened
// gives an empty array.
QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A workbook of two sheets: the first's last used cell is in column C, row 40, with a code, a date and an
// amount on row 2; the second holds one text.
QString Libro(const TempFolder& carpeta) {
    // Positions are zero-based here, so (39, 2) is cell C40, which the helper reports as row 40,
    // column 3. After addSheet the writes go to the new sheet, so the second write at (0, 0) does
    // not replace CODIGO. The file has to be closed before its path is handed out for reading.
    const QString ruta = carpeta.file(QStringLiteral("cuentas.xlsx"));
    sheet::XlsxWriter w(ruta, QStringLiteral("Cuentas"));
    w.writeText(0, 0, QStringLiteral("CODIGO"));
    w.writeText(0, 1, QStringLiteral("FECHA"));
    w.writeText(0, 2, QStringLiteral("VALOR"));
    w.writeText(1, 0, QStringLiteral("1605"));
    w.writeNumber(1, 1, 45291, {QStringLiteral("dd/mm/yyyy")});
    w.writeNumber(1, 2, 1500000.25, {QStringLiteral("###,###,###,##0.00")});
    w.writeNumber(39, 2, 7);
    w.addSheet(QStringLiteral("Otra"));
    w.writeText(0, 0, QStringLiteral("segunda"));
    w.close();
    return ruta;
}

// AbrirHoja both selects the sheet and fills datos with its used range, 40 rows by 3 columns
// although most of those cells are empty.
TEST(ExcelAuxTest, TheUsualCallingOrderReadsTheSheetUpToItsLastCell) {
    TempFolder carpeta;
    const QString ruta = Libro(carpeta);
    const QByteArray antes = Contenido(ruta);
    TExcelAux excel;
    ASSERT_TRUE(excel.AbrirLibro(ruta));
    TDatosExcel datos;
    excel.AbrirHoja(1, datos);
    EXPECT_EQ(excel.Hoja, 1);
    EXPECT_EQ(excel.UltimaFila, 40);
    EXPECT_EQ(excel.UltimaColumna, 3);
    ASSERT_EQ(excel.FilaActiva(), 40);
    ASSERT_EQ(excel.ColumnaActiva(), 3);
    EXPECT_EQ(datos.Filas(), 40);
    EXPECT_EQ(datos.Columnas(), 3);

    TDatosExcel rango;
    // LeerRango fills the table passed to it and also the helper's own Datos, so each cell below
    // is read from both.
    excel.LeerRango(excel.FilaActiva(), excel.ColumnaActiva(), rango);
    EXPECT_EQ(excel.Datos.Filas(), 40);
    // Numbers come back as text: 45291 with a date format reads 31/12/2023, while the amount keeps
    // its plain form 1500000.25 without the thousands separators of its format. Empty cells inside
    // the range, such as (40, 1), give an empty string.
    const struct {
        int fila, columna;
        const char* texto;
    } celdas[] = {{1, 1, "CODIGO"}, {2, 1, "1605"}, {2, 2, "31/12/2023"}, {2, 3, "1500000.25"}, {40, 3, "7"},
                  {40, 1, ""},      {3, 2, ""}};
    for (const auto& c : celdas) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TExcelAux::ValorCelda(c.fila, c.columna, rango), QString::fromLatin1(c.texto));
        EXPECT_EQ(TExcelAux::ValorCelda(c.fila, c.columna, excel.Datos), QString::fromLatin1(c.texto));
    }
    // One step past the last row and column, and zero for each. Outside the range there is an
    // error, not an empty string, so a caller has to keep to Filas and Columnas. The trace joins
    // the two numbers: 411 is row 41, column 1.
    for (const auto& [fila, columna] : {std::pair{41, 1}, {1, 4}, {0, 1}, {1, 0}}) {
        SCOPED_TRACE(fila * 10 + columna);
        EXPECT_THROW(TExcelAux::ValorCelda(fila, columna, rango), sheet::Error);
    }

    // The range runs from A1 to the given row and column, so (2, 2) is still the date cell. The 40
    // rows read earlier are replaced, not added to.
    excel.LeerRango(2, 2, rango);
    EXPECT_EQ(rango.Filas(), 2);
    EXPECT_EQ(TExcelAux::ValorCelda(2, 2, rango), QStringLiteral("31/12/2023"));

    // Opening another sheet replaces the extent and the data of the first: the single text in A1
    // makes it one row by one column.
    excel.AbrirHoja(2, datos);
    EXPECT_EQ(excel.FilaActiva(), 1);
    EXPECT_EQ(excel.ColumnaActiva(), 1);
    EXPECT_EQ(TExcelAux::ValorCelda(1, 1, datos), QStringLiteral("segunda"));
    EXPECT_THROW(excel.AbrirHoja(3, datos), sheet::Error) << "a sheet the workbook lacks";
    EXPECT_EQ(Contenido(ruta), antes) << "nothing is written to the workbook";
}

// Without AbrirHoja, Hoja stays 0 and reading follows the sheet marked active in the file. Making
// the second sheet active tells this apart from simply reading the first.
TEST(ExcelAuxTest, BeforeASheetIsOpenedTheWorkbooksActiveSheetIsRead) {
    TempFolder carpeta;
    const QString ruta = Libro(carpeta);
    {
        // Index 1 is the second sheet here. The inner block ends the filler's life before the
        // helper opens the same file.
        sheet::XlsxFiller libro(ruta);
        libro.setActiveSheet(1);
        libro.close();
    }
    TExcelAux excel;
    ASSERT_TRUE(excel.AbrirLibro(ruta));
    EXPECT_EQ(excel.Hoja, 0);
    EXPECT_EQ(excel.FilaActiva(), 1);
    EXPECT_EQ(excel.ColumnaActiva(), 1);
    TDatosExcel datos;
    // Asking for two columns of a one-column sheet is allowed, and the extra cell is empty. Row 0
    // is refused.
    excel.LeerRango(1, 2, datos);
    EXPECT_EQ(TExcelAux::ValorCelda(1, 1, datos), QStringLiteral("segunda"));
    EXPECT_EQ(TExcelAux::ValorCelda(1, 2, datos), QString());
    EXPECT_THROW(excel.LeerRango(0, 2, datos), sheet::Error);
}

// Covers a missing file, plain text named xlsx, an old xls file and an empty path. The failure is
// only a false result, so callers have to test it: the calls that need a workbook throw
// afterwards.
TEST(ExcelAuxTest, AWorkbookThatCannotBeOpenedIsFalseWithoutMessage) {
    TempFolder carpeta;
    const QString texto = carpeta.file(QStringLiteral("texto.xlsx"));
    const QString viejo = carpeta.file(QStringLiteral("viejo.xls"));
    for (const auto& [ruta, contenido] :
         {std::pair{texto, QByteArray("no es un libro")},
          {viejo, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0')}}) {
        // The file object lives for one turn of the loop, so its content is flushed and closed
        // before AbrirLibro reads the path.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    for (const QString& ruta : {carpeta.file(QStringLiteral("no-hay.xlsx")), texto, viejo, QString()}) {
        SCOPED_TRACE(ruta.toStdString());
        TExcelAux excel;
        EXPECT_FALSE(excel.AbrirLibro(ruta));
        TDatosExcel datos;
        EXPECT_THROW(excel.AbrirHoja(1, datos), sheet::Error) << "no workbook is open";
        EXPECT_THROW(excel.FilaActiva(), sheet::Error);
    }
}

// Reading may fall back on the active sheet, but writing may not: AsignarValor throws until
// AbrirHoja has been called.
TEST(ExcelAuxTest, ChangesReachOnlyTheCopyWhichKeepsTheOtherSheets) {
    TempFolder carpeta;
    const QString ruta = Libro(carpeta);
    const QByteArray antes = Contenido(ruta);
    TExcelAux excel;
    ASSERT_TRUE(excel.AbrirLibro(ruta));
    EXPECT_THROW(excel.AsignarValor(QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("x")), sheet::Error)
        << "no sheet was opened";
    TDatosExcel datos;
    excel.AbrirHoja(2, datos);
    EXPECT_FALSE(excel.HayCambios());
    // A range gets the value in each of its cells, so B2:C3 gives four texts. The text "12.5" is
    // stored as a number, which the check on the kind of A5 confirms in the copy. Opening the
    // sheet alone does not count as a change.
    excel.AsignarValor(QStringLiteral("B2"), QStringLiteral("C3"), QStringLiteral("hola"));
    excel.AsignarValor(QStringLiteral("A5"), QStringLiteral("A5"), QStringLiteral("12.5"));
    excel.Combinar(QStringLiteral("B2"), QStringLiteral("C3"));
    excel.CambiarFormato(QStringLiteral("B2"), QStringLiteral("B2"), {.bold = true});
    excel.CambiarFormato(QStringLiteral("A5"), QStringLiteral("A5"), {.numberFormat = QStringLiteral("0.00")});
    excel.AnchoColumnas(QStringLiteral("D1"), QStringLiteral("E1"), 30);
    // "B" has no row number and is refused. The changes made before it remain and are still
    // written to the copy.
    EXPECT_THROW(excel.Combinar(QStringLiteral("B"), QStringLiteral("C3")), sheet::Error);
    EXPECT_TRUE(excel.HayCambios());

    const QString copia = carpeta.file(QStringLiteral("copia.xlsx"));
    excel.EscribirCopia(copia);
    EXPECT_EQ(Contenido(ruta), antes) << "the opened workbook stays as it was";
    // Sheet index 1 is the second sheet, the one that was changed. Merging B2:C3 keeps the text in
    // all four cells, not only in the top left one.
    const sheet::XlsxReader otra(copia, 1);
    for (const char* celda : {"B2", "C2", "B3", "C3"})
        EXPECT_EQ(otra.cell(QString::fromLatin1(celda)).text, QStringLiteral("hola")) << celda;
    EXPECT_EQ(otra.cell(QStringLiteral("A5")).kind, sheet::CellValue::Kind::Number);
    EXPECT_EQ(otra.text(4, 0), QStringLiteral("12.5"));
    EXPECT_EQ(otra.cell(QStringLiteral("A5")).style.numberFormat, QStringLiteral("0.00"));
    EXPECT_TRUE(otra.cell(QStringLiteral("B2")).style.bold);
    EXPECT_EQ(otra.merges(), QStringList{QStringLiteral("B2:C3")});
    // Columns count from 0 here, so 4 is column E, the last of the range D1 to E1. The width is
    // compared within one unit, and its presence is asserted before it is read.
    ASSERT_TRUE(otra.columnWidth(4).has_value());
    EXPECT_NEAR(*otra.columnWidth(4), 30, 1);
    EXPECT_EQ(otra.text(0, 0), QStringLiteral("segunda"));
    EXPECT_EQ(sheet::XlsxReader(copia, 0).text(1, 0), QStringLiteral("1605")) << "the first sheet is kept";
}

} // namespace
