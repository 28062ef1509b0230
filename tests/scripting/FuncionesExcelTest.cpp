/*
 * Runs short event scripts against the spreadsheet functions and checks them from three sides: the
 * text a script leaves in s, the calls recorded by the scripted interaction service, and the files
 * on disk read back with XlsxReader. The fixture names a spreadsheet program and refills ZONAS
 * before a test; libro() makes the input workbooks and abiertos() filters the recorded calls down
 * to the workbooks handed over. Scripts count rows, columns and sheets from 1 while the reader and
 * writer count from 0, so one cell appears under two sets of numbers. An open workbook outlives
 * the script that opened it, so the order of correr() calls within a test matters.
 */
#include "tests/support/EventoPrueba.h"

#include "platform/interaction/Programs.h"
#include "platform/script/Errors.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/sheet/XlsxWriter.h"

#include <QDir>
#include <QFile>

namespace {

// SetUp() registers this name and abiertos() compares against it, so a launch under another name
// would not be counted.
const QString kProgramaHoja = QStringLiteral("hojacalculo");

// Raw bytes, so a before and after comparison notices a changed byte even where the cell values
// stay equal. A file that does not open gives an empty array.
QByteArray BytesDeLibro(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FuncionesExcel : public EventoPrueba {
protected:
    void SetUp() override {
        EventoPrueba::SetUp();
        interaction::ExternalPrograms programas;
        programas.setProgram(interaction::ProgramRole::Spreadsheet, kProgramaHoja);
        m_ui.setPrograms(programas);
        // Emptied first so that the table holds exactly the three rows below. The tests rely on
        // their order and numbers: Z2 is the second record, and 3 * 1.5 gives the 4.5 expected in
        // one copy.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM ZONAS"));
        for (const char* fila : {"(1, 'Z1', 'NORTE')", "(2, 'Z2', 'SUR')", "(3, 'Z3', 'ORIENTE')"})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO ZONAS (ZONAID, CODIGO, NOMBRE) VALUES ") +
                                     QLatin1String(fila));
    }

    // A workbook of two sheets: the first holds one text, the second's last used cell is D20.
    QString libro(const QString& nombre, const QString& primera) {
        // The base name matters later: the copy of a changed workbook begins with it, as in
        // "origen-" for origen.xlsx.
        const QString ruta = m_folder.file(nombre);
        sheet::XlsxWriter w(ruta, QStringLiteral("Uno"));
        w.writeText(0, 0, primera);
        // Writes go to the sheet added last, so 0, 0 below is a new cell and the text of the first
        // sheet stays.
        w.addSheet(QStringLiteral("Dos"));
        w.writeText(0, 0, QStringLiteral("CODIGO"));
        w.writeText(1, 0, QStringLiteral("A-01"));
        w.writeNumber(1, 1, 2500.75);
        // A date is stored as a count of days plus a format: 45366 with dd/mm/yyyy is read by the
        // scripts as 15/03/2024.
        w.writeNumber(1, 2, 45366, {QStringLiteral("dd/mm/yyyy")});
        // Row 19 and column 3 counted from 0 are D20, so the sheet measures 20 rows by 4 columns
        // although rows 3 to 19 are empty.
        w.writeText(19, 3, QStringLiteral("fin"));
        w.close();
        return ruta;
    }

    // The workbooks handed to the spreadsheet program, in order.
    QStringList abiertos() const {
        QStringList rutas;
        // Messages and launches share one list of calls, hence the test on both kind and name. A
        // launch without arguments still adds an entry, an empty text.
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Program && c.name == kProgramaHoja)
                rutas << c.programArguments.value(0);
        return rutas;
    }
};

// The expected text follows the script: 20 rows and 4 columns on sheet 2, three cells of row 2, []
// for the empty A3, fin from D20, and then, back on sheet 1, its row count 1 joined directly to
// primera.
TEST_F(FuncionesExcel, ASheetIsChosenCountedAndReadCellByCell) {
    const QString ruta = libro(QStringLiteral("datos.xlsx"), QStringLiteral("primera"));
    EXPECT_EQ(
        correr(QStringLiteral("if Zarn_GE_ExcelAbrir('%1') then s := 'T';\n"
                              "  Zarn_GE_SeleccionarHoja(2);\n"
                              "  s := s + ' ' + IntToStr(Zarn_GE_ExcelNumeroFilas()) + ' ' +\n"
                              "    IntToStr(Zarn_GE_ExcelNumeroColumnas()) + ' ' + Zarn_GE_ExcelLeerCelda(2, 1) +\n"
                              "    ' ' + Zarn_GE_ExcelLeerCelda(2, 2) + ' ' + Zarn_GE_ExcelLeerCelda(2, 3) + ' [' +\n"
                              "    Zarn_GE_ExcelLeerCelda(3, 1) + '] ' + Zarn_GE_ExcelLeerCelda(20, 4);\n"
                              "  Zarn_GE_SeleccionarHoja(1);\n"
                              "  s := s + ' ' + IntToStr(Zarn_GE_ExcelNumeroFilas()) + Zarn_GE_ExcelLeerCelda(1, 1);")
                   .arg(ruta)),
        QStringLiteral("T 20 4 A-01 2500.75 15/03/2024 [] fin 1primera"));
    EXPECT_TRUE(abiertos().isEmpty()) << "reading opens nothing";
    // Row 21 is one past the last used row and sheet 3 one past the last sheet. In the third case
    // the path with .no added does not exist, so the open gives False and the count finds no
    // workbook.
    const struct {
        const char* cuerpo;
        const char* mensaje;
    } errores[] = {
        {"Zarn_GE_ExcelAbrir('%1'); Zarn_GE_SeleccionarHoja(2); s := Zarn_GE_ExcelLeerCelda(21, 1);", "Índice"},
        {"Zarn_GE_ExcelAbrir('%1'); Zarn_GE_SeleccionarHoja(3);", "no tiene la hoja 3"},
        {"if not Zarn_GE_ExcelAbrir('%1.no') then s := IntToStr(Zarn_GE_ExcelNumeroFilas());",
         "No hay un libro de Excel abierto"},
    };
    for (const auto& e : errores) {
        SCOPED_TRACE(e.cuerpo);
        try {
            correr(QString::fromUtf8(e.cuerpo).arg(ruta));
            // Reached when correr() returns normally. ADD_FAILURE does not leave the loop, so the
            // remaining cases still run.
            ADD_FAILURE() << "the event ran to its end";
        } catch (const script::RuntimeError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(e.mensaje))) << error.message().toStdString();
        }
    }
}

// The first workbook need not be closed before the second is opened; reads after that come from
// the new one. A file that does not exist gives False, not a script error.
TEST_F(FuncionesExcel, ASecondWorkbookBecomesTheCurrentOne) {
    const QString uno = libro(QStringLiteral("uno.xlsx"), QStringLiteral("del uno"));
    const QString dos = libro(QStringLiteral("dos.xlsx"), QStringLiteral("del dos"));
    EXPECT_EQ(correr(QStringLiteral("Zarn_GE_ExcelAbrir('%1'); Zarn_GE_SeleccionarHoja(1);\n"
                                    "  s := Zarn_GE_ExcelLeerCelda(1, 1);\n"
                                    "  Zarn_GE_ExcelAbrir('%2'); Zarn_GE_SeleccionarHoja(1);\n"
                                    "  s := s + ' ' + Zarn_GE_ExcelLeerCelda(1, 1);\n"
                                    "  if not Zarn_GE_ExcelAbrir('%3') then s := s + ' falso';")
                         .arg(uno, dos, m_folder.file(QStringLiteral("no-hay.xlsx")))),
              QStringLiteral("del uno del dos falso"));
    // Neither workbook had a changed cell, so replacing the first one handed nothing over.
    EXPECT_TRUE(abiertos().isEmpty());
    correr(QStringLiteral("Zarn_GE_ExcelAbrir('%1'); Zarn_GE_SeleccionarHoja(1);\n"
                          "  Zarn_GE_ExcelEditaCelda('A1', 'A1', 'cambiado');\n"
                          "  Zarn_GE_ExcelAbrir('%2');")
               .arg(uno, dos));
    const QStringList rutas = abiertos();
    // An ASSERT and not an EXPECT, because front() below needs an element.
    ASSERT_EQ(rutas.size(), 1) << "the changed workbook replaced by another is handed to the user";
    // The change is found in the copy, while the file it was opened from keeps its first text.
    EXPECT_EQ(sheet::XlsxReader(rutas.front()).text(0, 0), QStringLiteral("cambiado"));
    EXPECT_EQ(sheet::XlsxReader(uno).text(0, 0), QStringLiteral("del uno"));
}

// The double whose programs never start.
class SinArranque : public interaction::ScriptedService {
protected:
    // Throws in place of starting anything, while messages are still recorded by the base class
    // and can be checked.
    void launch(const QString& program, const QStringList&) override { throw interaction::StartError(program); }
};

// Handing the changed workbook over fails: its copy cannot be written (the user's folder is gone),
// so the new one is refused, the user told and the changed cells kept for a later try; or only the
// spreadsheet program does not start, and the user is told where the copy holds them.
TEST_F(FuncionesExcel, AChangedWorkbookThatCannotBeHandedOverIsToldAndKept) {
    const QString uno = libro(QStringLiteral("uno.xlsx"), QStringLiteral("del uno"));
    const QString dos = libro(QStringLiteral("dos.xlsx"), QStringLiteral("del dos"));
    // Kept so that the second half of the test can put the real folder back.
    const QString carpeta = m_global.RutaUsuario;
    // Nobody creates no/hay/, so writing the copy there fails.
    m_global.RutaUsuario = m_folder.file(QStringLiteral("no/hay/"));
    EXPECT_EQ(correr(QStringLiteral("Zarn_GE_ExcelAbrir('%1'); Zarn_GE_SeleccionarHoja(1);\n"
                                    "  Zarn_GE_ExcelEditaCelda('A1', 'A1', 'cambiado');\n"
                                    "  if not Zarn_GE_ExcelAbrir('%2') then s := 'falso';")
                         .arg(uno, dos)),
              QStringLiteral("falso"));
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_TRUE(m_ui.messages()[0].text.startsWith(QStringLiteral("No se pudieron entregar los cambios del libro ") +
                                                   uno + QStringLiteral(", que sigue abierto: ")))
        << m_ui.messages()[0].text.toStdString();
    // Without a written copy there is nothing to open, so the program must not be started either.
    EXPECT_TRUE(abiertos().isEmpty());

    // With the folder back, the next script mentions dos.xlsx alone, yet the copy found below
    // begins with uno and holds the changed cell: the edit survived the refused open.
    m_global.RutaUsuario = carpeta;
    SinArranque sinHoja;
    // The same programs as before, so it is the start that fails and not the choice of a program.
    sinHoja.setPrograms(m_ui.programs());
    // Declared after sinHoja and therefore destroyed before it, so the service outlives the scope
    // that uses it.
    const interaction::ScopedService alcance(sinHoja);
    correr(QStringLiteral("if Zarn_GE_ExcelAbrir('%1') then s := 'T';").arg(dos));
    QStringList copias = QDir(carpeta).entryList({QStringLiteral("uno*")}, QDir::Files);
    // The pattern also matches the source workbook when it lies in the same folder. removeOne does
    // nothing if it is absent.
    copias.removeOne(QStringLiteral("uno.xlsx"));
    ASSERT_EQ(copias.size(), 1);
    const QString copia = QDir(carpeta).filePath(copias.front());
    EXPECT_EQ(sheet::XlsxReader(copia).text(0, 0), QStringLiteral("cambiado"));
    // The copy was written and the start alone failed: one error message, which must give the full
    // path of the copy.
    ASSERT_EQ(sinHoja.messages().size(), 1u);
    EXPECT_EQ(sinHoja.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_TRUE(sinHoja.messages()[0].text.startsWith(QStringLiteral("Los cambios del libro quedaron en ") + copia))
        << sinHoja.messages()[0].text.toStdString();
}

// Every workbook the functions write is named to the clerk, and opened where the desktop has a
// spreadsheet program: the copy of an area, the changes of a workbook closed, and those of a
// workbook another replaces.
TEST_F(FuncionesExcel, EveryWorkbookWrittenIsNamedAndOpenedWhereThereIsASpreadsheetProgram) {
    const QString origen = libro(QStringLiteral("origen.xlsx"), QStringLiteral("primera"));
    const QString otro = libro(QStringLiteral("otro.xlsx"), QStringLiteral("otra"));
    // Shared start of two cases: it leaves origen.xlsx open with a change pending, and what is
    // appended decides whether closing or replacing writes the copy.
    const QString cambio =
        QStringLiteral(
            "Zarn_GE_ExcelAbrir('%1'); Zarn_GE_SeleccionarHoja(1); Zarn_GE_ExcelEditaCelda('A1', 'A1', 'x');")
            .arg(origen);
    // The last case leaves otro.xlsx open but unchanged, so the next round can open another
    // workbook over it without an extra file being written.
    const struct {
        const char* caso;
        QString cuerpo;
        const char* nombre; // how the workbook written begins
    } casos[] = {
        {"the copy of an area",
         QStringLiteral("Zarn_BD_sql(6, 'select codigo from zonas'); Zarn_GE_CrearExcelDataset(6);"), "Area6-"},
        {"a changed workbook closed", cambio + QStringLiteral(" Zarn_GE_ExcelCerrar();"), "origen-"},
        {"a changed workbook replaced", cambio + QStringLiteral(" Zarn_GE_ExcelAbrir('%1');").arg(otro), "origen-"},
    };
    interaction::ExternalPrograms ninguno;
    ninguno.setOpener(QString());
    for (const bool hayHoja : {true, false}) {
        // Taken before the programs are replaced and restored at the end of the round.
        const interaction::ExternalPrograms programas = m_ui.programs();
        if (!hayHoja)
            m_ui.setPrograms(ninguno);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.caso) + (hayHoja ? ", with a spreadsheet program" : ", without one"));
            const QDir carpeta(m_global.RutaUsuario);
            // The full name of the new workbook is not known beforehand, so it is found as the
            // difference between the folder before and after the script.
            const QStringList antes = carpeta.entryList({QStringLiteral("*.xlsx")}, QDir::Files);
            // Calls pile up in m_ui; without this the check for a single message would fail from
            // the second case on.
            m_ui.clearCalls();
            correr(c.cuerpo);
            QStringList nuevos = carpeta.entryList({QStringLiteral("*.xlsx")}, QDir::Files);
            for (const QString& viejo : antes)
                nuevos.removeOne(viejo);
            ASSERT_EQ(nuevos.size(), 1);
            EXPECT_TRUE(nuevos.front().startsWith(QLatin1String(c.nombre))) << nuevos.front().toStdString();
            const QString escrito = carpeta.filePath(nuevos.front());
            ASSERT_EQ(m_ui.messages().size(), 1u);
            EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Information);
            EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Se creó el archivo:\n") + escrito);
            // Without a program the message above must still name the file, and no launch may be
            // recorded.
            EXPECT_EQ(abiertos(), hayHoja ? QStringList{escrito} : QStringList());
            // A leftover would be listed in antes, and a later copy with the same name would then
            // not count as new.
            for (const QString& nuevo : nuevos)
                QFile::remove(carpeta.filePath(nuevo));
        }
        m_ui.setPrograms(programas);
    }
}

// Letters work as base 26 without a zero: 26 is Z, 27 = 1 * 26 + 1 is AA, 52 = 1 * 26 + 26 is AZ,
// 53 = 2 * 26 + 1 is BA, and 702 = 26 * 26 + 26 is ZZ, the last name of two letters.
TEST_F(FuncionesExcel, ColumnLettersGoFromOneTo702) {
    const struct {
        int numero;
        const char* letras;
    } casos[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(correr(QStringLiteral("s := Zarn_GE_EXCELLETRACOLUMNA(%1);").arg(c.numero)),
                  QString::fromLatin1(c.letras));
    }
    // The neighbours of both limits and a negative number must raise an error that quotes the
    // number received.
    for (const int fuera : {0, 703, -5}) {
        SCOPED_TRACE(fuera);
        try {
            correr(QStringLiteral("s := Zarn_GE_EXCELLETRACOLUMNA(%1);").arg(fuera));
            ADD_FAILURE() << "a letter was given";
        } catch (const script::RuntimeError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("La columna %1 ").arg(fuera))) << e.message().toStdString();
        }
    }
}

TEST_F(FuncionesExcel, ChangedCellsReachANewWorkbookAndTheOpenedOneStaysAsItWas) {
    const QString ruta = libro(QStringLiteral("origen.xlsx"), QStringLiteral("primera"));
    // Read before any script opens the file, to be compared after the edits.
    const QByteArray antes = BytesDeLibro(ruta);
    correr(QStringLiteral("Zarn_GE_ExcelAbrir('%1'); Zarn_GE_SeleccionarHoja(1); Zarn_GE_ExcelCerrar();").arg(ruta));
    EXPECT_TRUE(abiertos().isEmpty()) << "a workbook without changes is not copied";

    // Edits take a range given by its two corners, so B5 to C5 puts TOTAL in both cells. The read
    // of row 2, column 1 with edits pending must still give A-01.
    EXPECT_EQ(correr(QStringLiteral("Zarn_GE_ExcelAbrir('%1'); Zarn_GE_SeleccionarHoja(2);\n"
                                    "  Zarn_GE_ExcelEditaCelda('B5', 'C5', 'TOTAL');\n"
                                    "  Zarn_GE_ExcelEditaCelda('D5', 'D5', '1234.5');\n"
                                    "  Zarn_GE_EXCELCOMBINACELDA('B5', 'C5');\n"
                                    "  Zarn_GE_EXCELNEGRILLA('B5', 'B5');\n"
                                    "  Zarn_GE_EXCELCOLORLETRABLANCO('B5', 'B5');\n"
                                    "  Zarn_GE_EXCELCOLORINTERIOR('B5', 'C5');\n"
                                    "  Zarn_GE_EXCELBORDENEGRO('D5', 'D5');\n"
                                    "  Zarn_GE_EXCELFORMATO('D5', 'D5', '#,##0.00');\n"
                                    "  Zarn_GE_EXCELANCHOCELDA('E1', 'E1', '22');\n"
                                    "  s := Zarn_GE_ExcelLeerCelda(2, 1);\n"
                                    "  Zarn_GE_ExcelCerrar();")
                         .arg(ruta)),
              QStringLiteral("A-01"));
    EXPECT_EQ(BytesDeLibro(ruta), antes) << "the opened workbook is never written";
    const QStringList rutas = abiertos();
    ASSERT_EQ(rutas.size(), 1);
    const QString copia = rutas.front();
    EXPECT_TRUE(copia.startsWith(m_global.RutaUsuario)) << copia.toStdString();
    EXPECT_TRUE(QFileInfo(copia).fileName().startsWith(QStringLiteral("origen-"))) << copia.toStdString();
    // Index 1 is the sheet the script calls 2; likewise B5 is row 4, column 1 here.
    const sheet::XlsxReader dos(copia, 1);
    EXPECT_EQ(dos.text(4, 1), QStringLiteral("TOTAL"));
    // Merging does not clear the second cell: C5 keeps its text under the merged area.
    EXPECT_EQ(dos.text(4, 2), QStringLiteral("TOTAL"));
    // The script passed the text '1234.5', which must arrive as a number for the format set on D5
    // to have an effect.
    EXPECT_EQ(dos.cell(QStringLiteral("D5")).number, 1234.5);
    EXPECT_EQ(dos.merges(), QStringList{QStringLiteral("B5:C5")});
    const sheet::CellStyle b5 = dos.cell(QStringLiteral("B5")).style;
    EXPECT_TRUE(b5.bold);
    EXPECT_EQ(b5.fontColor, 0xFFFFFFu);
    EXPECT_EQ(b5.fill, 0x008080u) << "red 0, green 128, blue 128";
    EXPECT_EQ(dos.cell(QStringLiteral("C5")).style.fill, 0x008080u);
    const sheet::CellStyle d5 = dos.cell(QStringLiteral("D5")).style;
    EXPECT_TRUE(d5.border);
    EXPECT_EQ(d5.borderColor, 0u);
    EXPECT_EQ(d5.numberFormat, QStringLiteral("#,##0.00"));
    // Column 4 is E. The ASSERT protects the dereference below, and the tolerance of 1 allows for
    // a stored width slightly off the 22 asked for.
    ASSERT_TRUE(dos.columnWidth(4).has_value());
    EXPECT_NEAR(*dos.columnWidth(4), 22, 1);
    // What the script did not touch, on this sheet and on the other, must be carried into the
    // copy.
    EXPECT_EQ(dos.text(19, 3), QStringLiteral("fin"));
    EXPECT_EQ(sheet::XlsxReader(copia, 0).text(0, 0), QStringLiteral("primera"));
}

// Zarn_BD_Next moves the area to its second record before the copy. The workbook must still get
// the three rows from the first on, and the area must read Z2 afterwards, so copying has to
// restore the position.
TEST_F(FuncionesExcel, AnAreaIsCopiedIntoANewWorkbookKeepingItsPosition) {
    EXPECT_EQ(
        correr(QStringLiteral("Zarn_BD_sql(6, 'select zonaid, codigo, nombre, cast(''15.03.2024'' as date) as fecha, "
                              "zonaid * 1.5 as valor from zonas order by zonaid');\n"
                              "  Zarn_BD_Next(6);\n"
                              "  Zarn_GE_CrearExcelDataset(6);\n"
                              "  s := Zarn_BD_Campo(6, 'CODIGO');\n"
                              "  Zarn_BD_sql(7, 'select codigo from zonas where zonaid < 0');\n"
                              "  Zarn_GE_CrearExcelDataset(7);\n"
                              "  Zarn_BD_sql(1, 'select codigo from zonas');\n"
                              "  Zarn_GE_CrearExcelDataset(1);")),
        QStringLiteral("Z2"))
        << "the area stays on its record";
    const QStringList rutas = abiertos();
    // One workbook for each call of Zarn_GE_CrearExcelDataset, in script order: areas 6, 7 and 1.
    ASSERT_EQ(rutas.size(), 3);
    const sheet::XlsxReader hoja(rutas[0]);
    EXPECT_EQ(hoja.rowCount(), 3) << "no title row";
    EXPECT_EQ(hoja.columnCount(), 5);
    const QString numero = QStringLiteral("###,###,###,##0.00");
    // Numbers carry the two-decimal mask but text() gives them without it, as 1 and 4.5 (3 * 1.5).
    // Texts have the format @, and so does the date, which is written as dd/mm/yyyy text.
    const struct {
        const char* celda;
        const char* texto;
        const QString formato;
    } celdas[] = {{"A1", "1", numero},
                  {"B1", "Z1", QStringLiteral("@")},
                  {"C3", "ORIENTE", QStringLiteral("@")},
                  {"D2", "15/03/2024", QStringLiteral("@")},
                  {"E3", "4.5", numero}};
    for (const auto& c : celdas) {
        SCOPED_TRACE(c.celda);
        const sheet::Cell at = sheet::parseAddress(QString::fromLatin1(c.celda));
        EXPECT_EQ(hoja.text(at.row, at.column).trimmed(), QString::fromLatin1(c.texto));
        EXPECT_EQ(hoja.cell(at).style.numberFormat, c.formato);
    }
    // Comparing texts cannot tell the number 1 from the text "1", so the kind is checked apart.
    EXPECT_EQ(hoja.cell(QStringLiteral("A1")).kind, sheet::CellValue::Kind::Number);
    for (const QString& vacio : {rutas[1], rutas[2]}) {
        SCOPED_TRACE(vacio.toStdString());
        EXPECT_EQ(sheet::XlsxReader(vacio).rowCount(), 0)
            << "an empty area, and a forward-only one, give an empty workbook";
    }
}

// Unlike the plain copy of an area, these exports begin with a row of field names; the variant
// with a title puts it in row 0 and moves the names to row 1.
TEST_F(FuncionesExcel, TheExportsOfAnAreaGoThroughTheLibrary) {
    correr(QStringLiteral("Zarn_BD_sql(6, 'select codigo, nombre from zonas order by zonaid');\n"
                          "  Zarn_GE_ExpoExcel(6);\n"
                          "  Zarn_GE_ExpoExcelT(6, 'Zonas del año');"));
    const QStringList rutas = abiertos();
    ASSERT_EQ(rutas.size(), 2);
    const sheet::XlsxReader sin(rutas[0]);
    EXPECT_EQ(sin.text(0, 0), QStringLiteral("CODIGO"));
    EXPECT_EQ(sin.text(1, 1).trimmed(), QStringLiteral("NORTE"));
    const sheet::XlsxReader con(rutas[1]);
    EXPECT_EQ(con.text(0, 0), QStringLiteral("Zonas del año"));
    EXPECT_EQ(con.text(1, 0), QStringLiteral("CODIGO"));
    // The comparison stops before the ñ, so it does not depend on how that letter is written in a
    // file name.
    EXPECT_TRUE(QFileInfo(rutas[1]).fileName().startsWith(QStringLiteral("Zonas del a"))) << rutas[1].toStdString();
    // The plain copy turns a forward-only area into an empty workbook, but this export must throw.
    // Any standard exception is accepted.
    try {
        correr(QStringLiteral("Zarn_BD_sql(1, 'select codigo from zonas'); Zarn_GE_ExpoExcel(1);"));
        ADD_FAILURE() << "a forward-only area was exported";
    } catch (const std::exception&) {
    }
}

} // namespace
