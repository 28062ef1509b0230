/*
 * Checks the exports of datasets and grids to a spreadsheet file. The fixture fills a small table,
 * opens it as m_lista and sets a work folder and a spreadsheet program; a test exports through
 * TLib or TExcel and then reads the file back, with XlsxReader for workbooks and byte by byte for
 * the minimal format. Dialogs, messages and started programs go to the scripted m_ui, so nothing
 * is really opened. Further tests cover file names, failures to write, and documents exported
 * together with their lines.
 */
#include "app/U_DatosC.h"
#include "app/U_Excel.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/sheet/XlsxReader.h"
#include "schema/Structure.h"
#include "tests/support/EscritorioPrueba.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace testsupport;
using Kind = sheet::CellValue::Kind;

namespace {

// The program set for spreadsheets in SetUp. It is recorded when an export asks to open a file,
// and the name is all the tests compare.
const QString kHoja = QStringLiteral("hojacalculo");
// The format expected on cells of numeric fields, the empty ones included; kTexto is the one for
// text and for dates, which are written as text.
const QString kNumero = QStringLiteral("###,###,###,##0.00");
const QString kTexto = QStringLiteral("@");

// A company database with a small list of every kind of field the exports tell apart: text, an
// integer code (a year), an amount, a date; the second row has no amount.
class ExcelTest : public ::testing::Test {
protected:
    // Builds the database from the company template and adds the list, then prepares the work
    // folder and the program. The dataset is opened after the rows are in, so it holds both of
    // them.
    void SetUp() override {
        m_datos.BDActual.setLocation(m_folder.file(QStringLiteral("EMPRESA.GDB")));
        testsupport::createFromTemplate(m_datos.BDActual, schema::Database::Company);
        db::Attachment& base = m_datos.BDActual;
        base.execute(QStringLiteral("CREATE TABLE LISTA (CODIGO VARCHAR(10), NOMBRE VARCHAR(40), ANO INTEGER, "
                                    "VALOR DOUBLE PRECISION, FECHA DATE)"));
        base.execute(QStringLiteral("INSERT INTO LISTA VALUES (?, ?, ?, ?, ?)"),
                     {QStringLiteral("A01"), QStringLiteral("Año nuevo"), 2020, 1234.5,
                      QDateTime(QDate(2020, 1, 5), QTime(0, 0))});
        // A QVariant without a value leaves VALOR null: an empty cell in the workbook, a 0 in the
        // minimal file.
        base.execute(QStringLiteral("INSERT INTO LISTA VALUES (?, ?, ?, ?, ?)"),
                     {QStringLiteral("B02"), QStringLiteral("Silla"), 2021, QVariant(),
                      QDateTime(QDate(2021, 12, 31), QTime(0, 0))});
        abrir(QStringLiteral("SELECT * FROM LISTA ORDER BY CODIGO"));
        // The folder has to exist before an export; the test that points RutaUsuario at a missing
        // one gets an error.
        QDir().mkpath(m_folder.file(QStringLiteral("trabajo")));
        m_global.RutaUsuario = m_folder.file(QStringLiteral("trabajo")) + u'/';
        interaction::ExternalPrograms programas;
        programas.setProgram(interaction::ProgramRole::Spreadsheet, kHoja);
        m_ui.setPrograms(programas);
    }

    // Replaces the list shown by m_lista. The label differs from the field name so that the
    // headings reveal which of the two was used: NOMBRE comes out as DESCRIPCIÓN. It is set after
    // opening, when the field can be found.
    void abrir(const QString& sql) {
        m_lista.close();
        m_lista.setCommandText(sql);
        m_lista.open();
        m_lista.fieldDef(m_lista.fieldIndex(u"NOMBRE")).displayLabel = QStringLiteral("Descripción");
    }

    QString trabajo(const QString& nombre) const { return QDir(m_global.RutaUsuario).filePath(nombre); }
    QStringList archivos() const { return QDir(m_global.RutaUsuario).entryList(QDir::Files); }

    // The programs started, each as the program and its arguments.
    QStringList programas() const {
        // Filters the recorded calls down to programs, so messages and file dialogs do not disturb
        // the comparison.
        QStringList p;
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Program)
                p << (c.name + u' ' + c.programArguments.join(u' '));
        return p;
    }

    // Covers the full width of the sheet, so shorter rows are filled up with empty texts; the
    // expected rows of the document tests count on that.
    static QStringList fila(const sheet::XlsxReader& hoja, int row) {
        QStringList textos;
        for (int c = 0; c < hoja.columnCount(); ++c)
            textos << hoja.cell(row, c).text;
        return textos;
    }

    // A file that cannot be opened gives empty bytes, which then fail the comparison with the
    // expected content.
    static QByteArray leer(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared first and therefore destroyed last: members go in reverse order, so the dataset and
    // the database are gone before the folder that holds their file.
    TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    TExportadorExcel m_exportador{m_global};
    interaction::ScriptedService m_ui;
    // Makes m_ui the service in use while the test lives; it has to follow m_ui in the declaration
    // because it refers to it.
    interaction::ScopedService m_scope{m_ui};
    data::ClientDataSet m_lista{m_datos.BDActual};
};

TEST_F(ExcelTest, DatasetExportWithTitleWritesAWorkbookInTheWorkFolderAndOpensIt) {
    // Moves off the first record, so that an export which walks the rows without returning to the
    // starting one is noticed.
    m_lista.last();
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    const QString ruta =
        TLib::ExportarExcelTitulo(m_exportador, m_lista, QStringLiteral("  Inventario 2024 "), QString());
    const QDateTime despues = QDateTime::currentDateTime();

    const QString nombre = QFileInfo(ruta).fileName();
    EXPECT_EQ(QFileInfo(ruta).absolutePath(), QFileInfo(m_global.RutaUsuario).absolutePath());
    // The title is trimmed and a stamp of day and time follows it; the stamp is captured to be
    // checked as a moment.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Inventario 2024-(\\d{8}-\\d{6})\\.xlsx$")).match(nombre);
    ASSERT_TRUE(m.hasMatch()) << nombre.toStdString();
    const QDateTime momento = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
    // File names hold whole seconds, so the lower limit loses its milliseconds. An export at
    // 10:15:04.700 gives a limit of 10:15:03.000, and the stamp 10:15:04 falls between it and the
    // later reading of the clock.
    EXPECT_TRUE(momento >= antes.addMSecs(-antes.time().msec()) && momento <= despues) << nombre.toStdString();
    EXPECT_EQ(programas(), QStringList{kHoja + u' ' + ruta}) << "the spreadsheet program opens the file";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se creó el archivo:\n") + ruta});
    EXPECT_EQ(m_lista.row(), 1) << "the current record stays where it was";

    const sheet::XlsxReader hoja(ruta);
    // One title line, one line of labels and two records.
    EXPECT_EQ(hoja.rowCount(), 4);
    EXPECT_EQ(hoja.merges(), QStringList{QStringLiteral("A1:E1")}) << "the trimmed title over the columns";
    EXPECT_EQ(hoja.cell(QStringLiteral("A1")).text, QStringLiteral("Inventario 2024"));
    EXPECT_TRUE(hoja.cell(QStringLiteral("A1")).style.bold);
    // Labels are written in capitals, accents included: "Descripción" becomes "DESCRIPCIÓN".
    EXPECT_EQ(fila(hoja, 1), (QStringList{"CODIGO", "DESCRIPCIÓN", "ANO", "VALOR", "FECHA"}));
    const sheet::CellStyle titulo = hoja.cell(QStringLiteral("B2")).style;
    EXPECT_TRUE(titulo.bold);
    EXPECT_EQ(titulo.fill, 0x000080u);
    EXPECT_EQ(titulo.fontColor, 0xFFFFFFu);

    // Columns follow the dataset and rows start at 3, under title and labels. The year gets the
    // amount format like any number, dates are text in day, month, year order, and the missing
    // amount in D4 is an empty cell that keeps its numeric format.
    const struct {
        const char* celda;
        Kind kind;
        const char* texto;
        double numero;
        const QString& formato;
    } celdas[] = {
        {"A3", Kind::Text, "A01", 0, kTexto},        {"B3", Kind::Text, "Año nuevo", 0, kTexto},
        {"C3", Kind::Number, "2020", 2020, kNumero}, {"D3", Kind::Number, "1234.5", 1234.5, kNumero},
        {"E3", Kind::Text, "05/01/2020", 0, kTexto}, {"A4", Kind::Text, "B02", 0, kTexto},
        {"D4", Kind::Empty, "", 0, kNumero},         {"E4", Kind::Text, "31/12/2021", 0, kTexto},
    };
    for (const auto& c : celdas) {
        SCOPED_TRACE(c.celda);
        const sheet::CellValue v = hoja.cell(QString::fromLatin1(c.celda));
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.text, QString::fromUtf8(c.texto));
        EXPECT_EQ(v.number, c.numero);
        EXPECT_EQ(v.style.numberFormat, c.formato);
        EXPECT_EQ(v.style.fill, 0xC0C0C0u);
    }
    // Asserted before the widths are read, because taking the value of an empty optional is
    // undefined. Columns count from 0 here: 1 is DESCRIPCIÓN and 3 is VALOR.
    ASSERT_TRUE(hoja.columnWidth(1).has_value());
    EXPECT_GE(*hoja.columnWidth(1), 13.0) << "wide enough for DESCRIPCIÓN";
    EXPECT_GE(*hoja.columnWidth(3), 10.0) << "wide enough for 1,234.50";
}

TEST_F(ExcelTest, WithoutTitleTheLabelsAreTheFirstRowAndAnEmptyListGivesOnlyThem) {
    // No row has this code, so the sheet can contain nothing but what the export writes apart from
    // the records.
    abrir(QStringLiteral("SELECT * FROM LISTA WHERE CODIGO = 'NADA'"));
    const QString ruta = TLib::ExportarExcel(m_exportador, m_lista);
    // With neither title nor file name given, the name starts with "Exportacion".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Exportacion-\\d{8}-\\d{6}\\.xlsx$"))
                    .match(QFileInfo(ruta).fileName())
                    .hasMatch())
        << ruta.toStdString();
    const sheet::XlsxReader hoja(ruta);
    EXPECT_EQ(hoja.rowCount(), 1);
    EXPECT_TRUE(hoja.merges().isEmpty());
    EXPECT_EQ(fila(hoja, 0), (QStringList{"CODIGO", "DESCRIPCIÓN", "ANO", "VALOR", "FECHA"}));

    // Forgets the first export, so the program list below holds just the second file.
    m_ui.clearCalls();
    const QString conTituloEnBlanco =
        TLib::ExportarExcelTitulo(m_exportador, m_lista, QStringLiteral("   "), QString());
    EXPECT_EQ(sheet::XlsxReader(conTituloEnBlanco).rowCount(), 1) << "a blank title writes no title line";
    EXPECT_EQ(programas(), QStringList{kHoja + u' ' + conTituloEnBlanco});
}

// Only the last part of a given path counts. The backslash is treated as a separator too, even
// where the system would take it as an ordinary character of the name.
TEST_F(ExcelTest, AGivenFileNameIsSavedUnderThatNameInsideTheWorkFolder) {
    const struct {
        const char* dado;
        const char* guardado;
    } casos[] = {
        {"informe.xlsx", "informe.xlsx"}, {"../fuera/otro.xlsx", "otro.xlsx"}, {"C:\\tempo\\viejo.xlsx", "viejo.xlsx"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dado);
        const QString ruta = TLib::ExportarExcelTitulo(m_exportador, m_lista, QString(), QString::fromLatin1(c.dado));
        EXPECT_EQ(ruta, trabajo(QString::fromLatin1(c.guardado)));
        // Without a title the labels are row 1, so the first record is at A2 and not at A3.
        EXPECT_EQ(sheet::XlsxReader(ruta).cell(QStringLiteral("A2")).text, QStringLiteral("A01"));
    }
    EXPECT_EQ(archivos(), (QStringList{"informe.xlsx", "otro.xlsx", "viejo.xlsx"}));
    // This is where "../fuera/otro.xlsx" would land if it were followed from the work folder.
    EXPECT_FALSE(QFile::exists(m_folder.file(QStringLiteral("fuera/otro.xlsx"))));
}

TEST(ExcelNombreTest, FileNamesFollowTheWindowOrTitleAndTheMoment) {
    // Single digits in the month, day, hour and second check the padding with zeros:
    // 20240305-071502.
    const QDateTime momento(QDate(2024, 3, 5), QTime(7, 15, 2));
    // Characters that cannot be part of a file name become one underscore each, and blanks at the
    // ends are removed. In the third name the two leading dots disappear, the backslash and the
    // colon give "_a_b", and the six signs after it add six more. A blank name falls back to
    // "Exportacion".
    const struct {
        const char* nombre;
        const char* archivo;
    } casos[] = {
        {"Cargos", "Cargos-20240305-071502.xlsx"},
        {"  Ciudades / Municipios ", "Ciudades _ Municipios-20240305-071502.xlsx"},
        {"..\\a:b*?\"<>|", "_a_b______-20240305-071502.xlsx"},
        {"   ", "Exportacion-20240305-071502.xlsx"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(TExcel::NombreArchivo(QString::fromUtf8(c.nombre), momento), QString::fromUtf8(c.archivo));
    }
}

TEST_F(ExcelTest, WithoutSpreadsheetTheMinimalFileIsWrittenRecordByRecord) {
    // With this variable at "S" the exports write the minimal file instead of a workbook, although
    // the fixture has set a spreadsheet program.
    m_global.GrabaVariable(QStringLiteral("GSINEXCEL"), QStringLiteral("S"));
    const QString ruta =
        TLib::ExportarExcelTitulo(m_exportador, m_lista, QStringLiteral(" Inventario "), QStringLiteral("lista.xls"));
    // The given name is kept with its own extension and goes to the work folder, as it does for
    // workbooks.
    EXPECT_EQ(ruta, trabajo(QStringLiteral("lista.xls")));
    EXPECT_TRUE(m_ui.calls().empty()) << "no dialog when the name is given, and nothing is opened";
    // One entry per record, in the order they stand in the file: the title in capitals, the five
    // labels, then the two rows field by field. Order matters because the file is compared as a
    // whole.
    const char* registros[] = {
        "09 08 08 00 00 00 10 00 00 00 00 00",
        "04 02 12 00 00 00 00 00 00 00 0a 00 49 4e 56 45 4e 54 41 52 49 4f",    // INVENTARIO
        "04 02 0e 00 01 00 00 00 00 00 06 00 43 4f 44 49 47 4f",                // CODIGO
        "04 02 13 00 01 00 01 00 00 00 0b 00 44 45 53 43 52 49 50 43 49 d3 4e", // DESCRIPCIÓN
        "04 02 0b 00 01 00 02 00 00 00 03 00 41 4e 4f",                         // ANO
        "04 02 0d 00 01 00 03 00 00 00 05 00 56 41 4c 4f 52",                   // VALOR
        "04 02 0d 00 01 00 04 00 00 00 05 00 46 45 43 48 41",                   // FECHA
        "04 02 0b 00 02 00 00 00 00 00 03 00 41 30 31",                         // A01
        "04 02 11 00 02 00 01 00 00 00 09 00 41 f1 6f 20 6e 75 65 76 6f",       // Año nuevo
        "03 02 0e 00 02 00 02 00 00 00 00 00 00 00 00 90 9f 40",                // 2020
        "03 02 0e 00 02 00 03 00 00 00 00 00 00 00 00 4a 93 40",                // 1234.5
        "04 02 12 00 02 00 04 00 00 00 0a 00 30 35 2f 30 31 2f 32 30 32 30",    // 05/01/2020
        "04 02 0b 00 03 00 00 00 00 00 03 00 42 30 32",                         // B02
        "04 02 0d 00 03 00 01 00 00 00 05 00 53 69 6c 6c 61",                   // Silla
        "03 02 0e 00 03 00 02 00 00 00 00 00 00 00 00 94 9f 40",                // 2021
        "03 02 0e 00 03 00 03 00 00 00 00 00 00 00 00 00 00 00",                // no amount: 0
        "04 02 12 00 03 00 04 00 00 00 0a 00 33 31 2f 31 32 2f 32 30 32 31",    // 31/12/2021
        "0a 00 00 00",
    };
    QByteArray esperado;
    for (const char* r : registros)
        esperado += QByteArray::fromHex(QByteArray(r).replace(' ', ""));
    // Compared as spaced hexadecimal text so that a difference can be read in the failure message.
    EXPECT_EQ(leer(ruta).toHex(' '), esperado.toHex(' '));
}

TEST_F(ExcelTest, TheMinimalFileAsksWhereToSaveAndACancelStopsIt) {
    m_global.GrabaVariable(QStringLiteral("GSINEXCEL"), QStringLiteral("S"));
    // No file chosen stands for the user cancelling the dialog. The export then returns an empty
    // path.
    m_ui.answerFile(std::nullopt);
    EXPECT_EQ(TLib::ExportarExcel(m_exportador, m_lista), QString());
    // The dialog and the cancel message, and nothing else. Asserted because the first call is
    // looked into below.
    ASSERT_EQ(m_ui.calls().size(), 2u);
    const interaction::FileRequest& dialogo = m_ui.calls()[0].file;
    EXPECT_EQ(m_ui.calls()[0].kind, interaction::Call::Kind::File);
    EXPECT_EQ(dialogo.mode, interaction::FileMode::Save);
    EXPECT_EQ(dialogo.title, QStringLiteral("Guardar Como"));
    EXPECT_EQ(dialogo.defaultExtension, QStringLiteral("xls"));
    EXPECT_TRUE(dialogo.askOverwrite);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Proceso cancelado.")});
    EXPECT_TRUE(archivos().isEmpty()) << "nothing written";

    m_ui.clearCalls();
    // Outside the work folder on purpose: a path chosen in the dialog is used as it is, unlike a
    // name handed over by the caller.
    const QString elegido = m_folder.file(QStringLiteral("elegido.xls"));
    m_ui.answerFile(elegido);
    EXPECT_EQ(TLib::ExportarExcel(m_exportador, m_lista), elegido);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    const QByteArray bytes = leer(elegido);
    // Skips the 12 bytes of the opening record and takes the 18 of the first label, CODIGO.
    EXPECT_EQ(bytes.mid(12, 18).toHex(' '), QByteArray("04 02 0e 00 00 00 00 00 00 00 06 00 43 4f 44 49 47 4f"))
        << "without a title the labels are row 0";
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("0a000000")));
}

// The workbook is named to the user in an information box, and opened only where a program can
// open it: the one set for spreadsheets, or the desktop's default for the workbook's type.
TEST_F(ExcelTest, TheWorkbookIsNamedAndOpenedOnlyWhereAProgramCanOpenIt) {
    // A null abre means that nothing is opened. The first case has a program but a desktop that
    // knows no type, and the second the reverse, so each source is tried alone.
    const struct {
        const char* caso;
        const char* hoja;
        bool escritorioConoce;
        const char* abre;
    } casos[] = {
        {"a program set for spreadsheets", "hojacalculo", false, "hojacalculo"},
        {"the desktop's default for the type", "", true, "xdg-open"},
        {"no program at all", "", false, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Lives until the end of the iteration, so the export below runs with this desktop and the
        // next case gets a new one.
        const EscritorioPrueba escritorio(
            c.escritorioConoce ? QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")
                               : QString());
        interaction::ExternalPrograms hojas;
        // Replaces the program from SetUp; an empty name has to count as none being set.
        hojas.setProgram(interaction::ProgramRole::Spreadsheet, QString::fromLatin1(c.hoja));
        m_ui.setPrograms(hojas);
        m_ui.clearCalls();
        // The columns are given as pairs of field and title, so a grid can export fewer columns
        // than the dataset has.
        const QString ruta =
            TExcel::ExportarGrid(m_global, m_lista, {{QStringLiteral("CODIGO"), QStringLiteral("Código")}},
                                 QStringLiteral("Listado de Bienes"));
        ASSERT_TRUE(QFileInfo(ruta).isFile());
        EXPECT_TRUE(QFileInfo(ruta).isAbsolute()) << ruta.toStdString();
        const QStringList abiertos = c.abre ? QStringList{QString::fromLatin1(c.abre) + u' ' + ruta} : QStringList{};
        EXPECT_EQ(programas(), abiertos);
        const auto mensajes = m_ui.messages();
        // The box appears in the three cases, also when no program can open the file, since it is
        // then the one way to learn where it is.
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_EQ(mensajes[0].kind, interaction::MessageKind::Information);
        EXPECT_EQ(mensajes[0].text, QStringLiteral("Se creó el archivo:\n") + ruta);
        // Names change once a second, so the next case may get the same one; a file left here
        // could make its isFile check pass without anything being written.
        QFile::remove(ruta);
    }
}

TEST_F(ExcelTest, AWindowExportThatCannotWriteShowsTheErrorAndOpensNothing) {
    // Nobody creates this folder, so the file cannot be opened for writing.
    m_global.RutaUsuario = m_folder.file(QStringLiteral("no/existe")) + u'/';
    m_ui.answer(interaction::Result::Ok);
    // DesdeVentana runs the export and turns its failure into an error box. An exception that got
    // past it would end the test here.
    TExcel::DesdeVentana([&] {
        TExcel::ExportarGrid(m_global, m_lista, {{QStringLiteral("CODIGO"), QStringLiteral("Código")}},
                             QStringLiteral("Cargos"));
    });
    const auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].kind, interaction::MessageKind::Error);
    // Compares the beginning only, because the time stamp in the name and what follows it vary.
    EXPECT_TRUE(mensajes[0].text.startsWith(QStringLiteral("No se puede Crear el Archivo ") + m_global.RutaUsuario +
                                            QStringLiteral("Cargos-")))
        << mensajes[0].text.toStdString();
    EXPECT_TRUE(programas().isEmpty());
}

// Documents and their lines: the lines follow the current document.
class ExcelDocumentoTest : public ExcelTest {
protected:
    // Two documents, the first with two lines and the second with one, so that a mix-up of lines
    // between documents shows.
    void SetUp() override {
        ExcelTest::SetUp();
        db::Attachment& base = m_datos.BDActual;
        base.execute(QStringLiteral("CREATE TABLE DOCU (DOCID INTEGER NOT NULL PRIMARY KEY, NUMERO VARCHAR(8), "
                                    "TOTAL DOUBLE PRECISION)"));
        base.execute(QStringLiteral("CREATE TABLE DOCULIN (LINID INTEGER NOT NULL PRIMARY KEY, DOCID INTEGER, "
                                    "DETALLE VARCHAR(20), VALOR DOUBLE PRECISION)"));
        base.execute(QStringLiteral("INSERT INTO DOCU VALUES (1, '0001', 30)"));
        base.execute(QStringLiteral("INSERT INTO DOCU VALUES (2, '0002', 5)"));
        base.execute(QStringLiteral("INSERT INTO DOCULIN VALUES (1, 1, 'Mesa', 10)"));
        base.execute(QStringLiteral("INSERT INTO DOCULIN VALUES (2, 1, 'Silla', 20)"));
        base.execute(QStringLiteral("INSERT INTO DOCULIN VALUES (3, 2, 'Lámpara', 5)"));
        m_docs.setCommandText(QStringLiteral("SELECT * FROM DOCU ORDER BY DOCID"));
        m_docs.open();
        m_lineas.setTableName(QStringLiteral("DOCULIN"));
        // Ties the lines to the current document by DOCID: when m_docs moves, m_lineas holds the
        // lines of that document.
        m_lineas.setMaster(&m_docs, QStringLiteral("DOCID"));
        m_lineas.open();
        // Fixes the order of the lines, Mesa before Silla, which the expected sheet depends on.
        m_lineas.setIndexFieldNames(QStringLiteral("LINID"));
        // Starts on document 0002, so returning to it after the export can be told apart from
        // staying on the first.
        m_docs.last();
    }

    // Exports the documents with the given columns, with or without their lines. The first
    // callback notes which document is current when it is called, the second just counts its
    // calls; together they show what a window would be told during the export.
    QString exportar(bool conDetalles) {
        return TExcel::ExportarDocumento(
            m_global, m_docs,
            {{QStringLiteral("NUMERO"), QStringLiteral("Número")}, {QStringLiteral("TOTAL"), QStringLiteral("Total")}},
            m_lineas,
            {{QStringLiteral("DETALLE"), QStringLiteral("Detalle")},
             {QStringLiteral("VALOR"), QStringLiteral("Valor")}},
            QStringLiteral("Traslados"), conDetalles, [this] { m_vistos << m_docs.value(u"NUMERO").toString(); },
            [this] { ++m_listas; });
    }

    data::ClientDataSet m_docs{m_datos.BDActual};
    data::ClientDataSet m_lineas{m_datos.BDActual};
    // Filled by the first callback of exportar; it stays empty when the documents are exported
    // without their lines.
    QStringList m_vistos;
    int m_listas = 0;
};

TEST_F(ExcelDocumentoTest, WithTheLinesEachDocumentIsFollowedByItsLines) {
    const QString ruta = exportar(true);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se creó el archivo:\n") + ruta})
        << "no question: the window asked already";
    EXPECT_TRUE(QFileInfo(ruta).fileName().startsWith(QStringLiteral("Traslados-")));
    EXPECT_EQ(programas(), QStringList{kHoja + u' ' + ruta});
    EXPECT_EQ(m_vistos, (QStringList{"0001", "0002"})) << "the window shows each document before its lines";
    EXPECT_EQ(m_listas, 1);
    EXPECT_EQ(m_docs.value(u"NUMERO").toString(), QStringLiteral("0002")) << "back on the document it was on";

    const sheet::XlsxReader hoja(ruta);
    // A document takes its labels, its own row, the labels of its lines and the lines, these moved
    // one column to the right. Two blank rows separate documents and none follows the last: 5 + 2
    // + 4 = 11 rows.
    const QStringList esperado[] = {
        {"NÚMERO", "TOTAL", ""},
        {"0001", "30", ""},
        {"", "DETALLE", "VALOR"},
        {"", "Mesa", "10"},
        {"", "Silla", "20"},
        {"", "", ""},
        {"", "", ""},
        {"NÚMERO", "TOTAL", ""},
        {"0002", "5", ""},
        {"", "DETALLE", "VALOR"},
        {"", "Lámpara", "5"},
    };
    // Has to stop the test on a difference, since the loop below indexes esperado by the rows of
    // the sheet and would run past its end.
    ASSERT_EQ(hoja.rowCount(), static_cast<int>(std::size(esperado)));
    for (int r = 0; r < hoja.rowCount(); ++r) {
        // Adds 1 so that the trace gives the row number as a spreadsheet shows it.
        SCOPED_TRACE(r + 1);
        EXPECT_EQ(fila(hoja, r), esperado[r]);
    }
    // B2 is the total of the first document and B4 the text "Mesa". The format goes by the field
    // of each block, though both are in the same column.
    EXPECT_EQ(hoja.cell(QStringLiteral("B2")).style.numberFormat, kNumero);
    EXPECT_EQ(hoja.cell(QStringLiteral("B4")).style.numberFormat, kTexto);
    EXPECT_TRUE(hoja.cell(QStringLiteral("B3")).style.bold);
    EXPECT_FALSE(hoja.cell(QStringLiteral("B3")).style.fill.has_value()) << "no table format";
}

TEST_F(ExcelDocumentoTest, WithoutTheLinesTheHeadersAreExportedAsTheirGrid) {
    const QString ruta = exportar(false);
    // The per-document callback belongs to the export with lines; here no document is announced.
    EXPECT_TRUE(m_vistos.isEmpty());
    const sheet::XlsxReader hoja(ruta);
    // One row of labels and the two documents, with neither title nor blank rows.
    EXPECT_EQ(hoja.rowCount(), 3);
    EXPECT_EQ(fila(hoja, 0), (QStringList{"NÚMERO", "TOTAL"}));
    EXPECT_EQ(fila(hoja, 1), (QStringList{"0001", "30"}));
    EXPECT_EQ(fila(hoja, 2), (QStringList{"0002", "5"}));
    // Grid labels are bold with a border and no fill, unlike those of the dataset export, which
    // have a coloured fill.
    const sheet::CellStyle titulo = hoja.cell(QStringLiteral("A1")).style;
    EXPECT_TRUE(titulo.bold);
    EXPECT_TRUE(titulo.border);
    EXPECT_FALSE(titulo.fill.has_value());
    EXPECT_EQ(programas(), QStringList{kHoja + u' ' + ruta});
}

} // namespace
