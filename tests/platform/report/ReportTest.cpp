/*
 * Checks the report engine from layout XML to printed result. A typical test builds a layout from
 * small XML helpers, binds in-memory rows under the dataset name the layout uses, optionally
 * supplies variables, calls prepare, and compares the text of the resulting PDF. Binding,
 * variables and name have to be set before prepare, because the pages are worked out there. Other
 * tests stop earlier, at finding or parsing a layout file, and check the exact error message.
 * Whole-text comparisons fix the order in which bands print as well as their values.
 */
#include "platform/report/Report.h"
#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/LayoutLookup.h"
#include "platform/report/LayoutXml.h"
#include "platform/report/ReportOutput.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>

using report::MemoryDataSource;
using reporttest::pdfPages;
using reporttest::reportFrom;

namespace {

// Both text and extra go into the XML as they are, so the caller escapes markup characters, and
// extra needs a leading space because it follows a closing quote.
QString line(const QString& text, double y = 0, const QString& extra = {}) {
    return QStringLiteral("<text x=\"0\" y=\"%1\" width=\"180\" height=\"5\"%2>%3</text>").arg(y).arg(extra, text);
}

// The height is already written here, so passing another one in attributes would repeat the
// attribute and make the XML malformed. The tag fills both the opening and the closing element.
QString band(const QString& tag, const QString& content, const QString& attributes = {}) {
    return QStringLiteral("<%1 height=\"6\"%2>%3</%1>").arg(tag, attributes, content);
}

// Flattens the pages into one list of non-blank lines with runs of spaces collapsed, so
// comparisons don't depend on column spacing. Page boundaries are lost, so tests about page breaks
// look at the pages directly.
QString joined(const QStringList& pages) {
    QStringList lines;
    for (const QString& page : pages)
        for (const QString& l : page.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                lines << l.simplified();
    return lines.join(QLatin1Char('\n'));
}

// Two levels of groups over amounts, with totals per group and for the report.
const QString groupedBands =
    band(QStringLiteral("title"), line(QStringLiteral("LISTADO DE PRUEBA"))) +
    band(QStringLiteral("columnHeader"), line(QStringLiteral("Codigo Valor"))) +
    QStringLiteral("<master name=\"Filas\" dataset=\"Data\" height=\"6\"%1>"
                   "<group key=\"Data.GRUPO\">") +
    band(QStringLiteral("header"), line(QStringLiteral("Grupo [Data.GRUPO]"))) +
    QStringLiteral("<group key=\"Data.SUB\">") +
    band(QStringLiteral("header"), line(QStringLiteral("Sub [Data.SUB]"))) +
    band(QStringLiteral("footer"), line(QStringLiteral("Total sub [Data.SUB]: [SUM(Data.VALOR)]"), 0,
                                        QStringLiteral(" format=\"###,###,##0.00\"")) +
                                       QStringLiteral("<text x=\"120\" width=\"50\" height=\"5\">([COUNT()])</text>")) +
    QStringLiteral("</group>") +
    band(QStringLiteral("footer"), line(QStringLiteral("Total grupo [Data.GRUPO]: [SUM(Data.VALOR)]"), 0,
                                        QStringLiteral(" format=\"###,###,##0.00\""))) +
    QStringLiteral("</group>") + line(QStringLiteral("Fila [Data.CODIGO]")) + QStringLiteral("</master>") +
    band(QStringLiteral("summary"),
         line(QStringLiteral("Total general: [SUM(Data.VALOR)]"), 0, QStringLiteral(" format=\"###,###,##0.00\"")) +
             QStringLiteral("<text x=\"120\" width=\"50\" height=\"5\">registros "
                            "[COUNT()]</text>"));

// Rows come already ordered by GRUPO and SUB, so each group is one unbroken run. The amounts give
// 3000.75 for A1, 10 for A2 and 5 for B1. The column is spelled "valor" although the layouts ask
// for VALOR, which makes the totals depend on field names matching in any case.
MemoryDataSource groupedRows() {
    return MemoryDataSource({QStringLiteral("GRUPO"), QStringLiteral("SUB"), QStringLiteral("CODIGO"),
                             QStringLiteral("valor"), QStringLiteral("ACTIVO")},
                            {
                                {"A", "A1", "001", 1000.5, "S"},
                                {"A", "A1", "002", 2000.25, "N"},
                                {"A", "A2", "003", 10, "S"},
                                {"B", "B1", "004", 5, "S"},
                            });
}

// The same SUM(Data.VALOR) gives a different figure in each footer because it covers only that
// footer's level: 3,000.75 for A1, 3,010.75 for A, 3,015.75 for the report. At the change from A
// to B the inner footer prints before the outer one. Binding as "data" against the layout's "Data"
// also shows that dataset names ignore case.
TEST(ReportGroups, HeadersFootersAndTotalsPerLevel) {
    MemoryDataSource rows = groupedRows();
    report::Report r = reportFrom(groupedBands.arg(QString()));
    r.bind(QStringLiteral("data"), rows);
    EXPECT_EQ(joined(pdfPages(r.prepare())).toStdString(), "LISTADO DE PRUEBA\n"
                                                           "Codigo Valor\n"
                                                           "Grupo A\n"
                                                           "Sub A1\n"
                                                           "Fila 001\n"
                                                           "Fila 002\n"
                                                           "Total sub A1: 3,000.75 (2)\n"
                                                           "Sub A2\n"
                                                           "Fila 003\n"
                                                           "Total sub A2: 10.00 (1)\n"
                                                           "Total grupo A: 3,010.75\n"
                                                           "Grupo B\n"
                                                           "Sub B1\n"
                                                           "Fila 004\n"
                                                           "Total sub B1: 5.00 (1)\n"
                                                           "Total grupo B: 5.00\n"
                                                           "Total general: 3,015.75 registros 4");
}

TEST(ReportGroups, HiddenRowsAreLeftOutOfTheTotals) {
    MemoryDataSource rows = groupedRows();
    report::Report r = reportFrom(groupedBands.arg(QStringLiteral(" visible=\"Data.ACTIVO = 'S'\"")));
    r.bind(QStringLiteral("Data"), rows);
    const QString text = joined(pdfPages(r.prepare()));
    EXPECT_FALSE(text.contains(QStringLiteral("Fila 002")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total sub A1: 1,000.50 (1)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total grupo A: 1,010.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total general: 1,015.50 registros 3")));
}

// Without rows no group opens, so neither group headers nor footers appear. The title, the column
// header and the summary still print, with SUM giving 0.00 and COUNT giving 0 instead of blanks.
TEST(ReportGroups, EmptyDatasetPrintsHeadingsAndZeroTotals) {
    MemoryDataSource rows({QStringLiteral("GRUPO"), QStringLiteral("SUB"), QStringLiteral("CODIGO"),
                           QStringLiteral("VALOR"), QStringLiteral("ACTIVO")});
    report::Report r = reportFrom(groupedBands.arg(QString()));
    r.bind(QStringLiteral("Data"), rows);
    EXPECT_EQ(joined(pdfPages(r.prepare())).toStdString(), "LISTADO DE PRUEBA\n"
                                                           "Codigo Valor\n"
                                                           "Total general: 0.00 registros 0");
}

// The break comes before Grupo B only. With the expression true the result is two pages, not
// three, so the first group must not leave a blank page ahead of it.
TEST(ReportGroups, AGroupStartsANewPageWhileItsExpressionIsTrue) {
    const QString diseno = QStringLiteral("<master dataset=\"Data\" height=\"6\"><group key=\"Data.GRUPO\" "
                                          "new-page=\"vnewpage\">") +
                           band(QStringLiteral("header"), line(QStringLiteral("Grupo [Data.GRUPO]"))) +
                           QStringLiteral("</group>") + line(QStringLiteral("Fila [Data.CODIGO]")) +
                           QStringLiteral("</master>");
    const struct {
        bool nueva;
        QStringList paginas;
    } casos[] = {{true, {"Grupo A Fila 001 Fila 002 Fila 003", "Grupo B Fila 004"}},
                 {false, {"Grupo A Fila 001 Fila 002 Fila 003 Grupo B Fila 004"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nueva);
        // Each case gets its own rows and report, so nothing left over from the first preparation
        // can affect the second.
        MemoryDataSource rows = groupedRows();
        report::Report r = reportFrom(diseno);
        r.bind(QStringLiteral("Data"), rows);
        // The lambda holds a reference to the current case, which is enough because prepare runs
        // inside the same iteration.
        r.setVariables([&c](const QString& nombre) -> std::optional<QVariant> {
            if (nombre == u"vnewpage")
                return c.nueva;
            return std::nullopt;
        });
        QStringList paginas;
        for (const QString& pagina : pdfPages(r.prepare()))
            paginas << pagina.simplified();
        EXPECT_EQ(paginas, c.paginas);
    }
    // The attribute survives writing the layout back.
    const report::Layout leido =
        report::parseLayout(reporttest::layoutXml(diseno).toUtf8(), QStringLiteral("grupos.fr3"));
    // Parses, writes and parses again, so the value compared at the end has passed through
    // writeLayout and not just through the first reading.
    const report::Layout releido = report::parseLayout(report::writeLayout(leido), QStringLiteral("grupos.fr3"));
    EXPECT_EQ(releido.masters.at(0).groups.at(0).newPage, QStringLiteral("vnewpage"));
}

// The page count has to be right on page one too, although it is known only once all 100 rows are
// placed. Rows fall as 1 to 42, 43 to 84 and 85 to 100.
TEST(ReportPages, PageNumberOfPageCountOnEveryPage) {
    MemoryDataSource rows({QStringLiteral("N")});
    for (int i = 1; i <= 100; ++i)
        rows.append({i});
    // 100 rows of 6 mm on a page of 277 - 20 mm of body: 42 rows a page, three pages.
    report::Report r =
        reportFrom(QStringLiteral("<master dataset=\"Data\" height=\"6\">") + line(QStringLiteral("Fila [Data.N]")) +
                   QStringLiteral("</master>") + QStringLiteral("<pageFooter height=\"20\">") +
                   line(QStringLiteral("Página [PAGE()] de [PAGES()]")) + QStringLiteral("</pageFooter>"));
    r.bind(QStringLiteral("Data"), rows);
    const QStringList pages = pdfPages(r.prepare());
    // An assertion, not an expectation, because the code below indexes pages 0 to 2 and must not
    // run with fewer.
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The footer is the last text on a page, so its line has to end the page's text.
        EXPECT_TRUE(pages[i].simplified().endsWith(QStringLiteral("Página %1 de 3").arg(i + 1)));
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Fila 42")));
    EXPECT_TRUE(pages[1].simplified().startsWith(QStringLiteral("Fila 43 ")));
}

// Variables are asked for while the rows are being printed, so one name can have a different
// answer on each row. A name the callback does not know prints as nothing, leaving the empty
// parentheses.
TEST(ReportVariables, AnsweredPerRowAndUnknownBlank) {
    MemoryDataSource rows({QStringLiteral("CODIGO"), QStringLiteral("DESCRIP")},
                          {{"001", "Silla,\tgiratoria"}, {"002", "Mesa"}});
    report::Report r = reportFrom(band(QStringLiteral("title"), line(QStringLiteral("[vnomemp]"))) +
                                  QStringLiteral("<master dataset=\"Data\" height=\"6\">") +
                                  line(QStringLiteral("[Data.CODIGO] ([vdescripcion]) ([vdesconocida])")) +
                                  QStringLiteral("</master>"));
    r.bind(QStringLiteral("Data"), rows);
    QStringList asked;
    r.setVariables([&](const QString& name) -> std::optional<QVariant> {
        asked << name;
        if (name == QLatin1String("vnomemp"))
            return QStringLiteral("EMPRESA DE PRUEBA");
        // Reads the rows object that was bound, which must stand on the row being printed at that
        // moment. "Silla,\tgiratoria" loses its tab first and then has its comma turned into a
        // space, giving "Silla giratoria".
        if (name == QLatin1String("vdescripcion"))
            return rows.value(QStringLiteral("descrip"))
                .toString()
                .remove(QLatin1Char('\t'))
                .replace(QLatin1Char(','), QLatin1Char(' '));
        return std::nullopt;
    });
    EXPECT_EQ(joined(pdfPages(r.prepare())).toStdString(), "EMPRESA DE PRUEBA\n"
                                                           "001 (Silla giratoria) ()\n"
                                                           "002 (Mesa) ()");
    // Two rows, two questions: an unanswered name is asked again on the next row, not remembered
    // as unknown.
    EXPECT_EQ(asked.count(QStringLiteral("vdesconocida")), 2);
}

// The page is declared portrait, and landscape-when overrides that only when Vhoriz answers true.
TEST(ReportOutput, ThePageTurnsLandscapeWhileItsExpressionIsTrue) {
    MemoryDataSource rows({QStringLiteral("N")}, {{1}});
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        report::Report r =
            reportFrom(QStringLiteral("<master dataset=\"Data\" height=\"6\">") + line(QStringLiteral("x")) +
                           QStringLiteral("</master>"),
                       QStringLiteral("<page paper=\"A4\" orientation=\"portrait\" landscape-when=\"Vhoriz\"/>"));
        r.bind(QStringLiteral("Data"), rows);
        r.setVariables([horizontal](const QString& name) -> std::optional<QVariant> {
            if (name == u"Vhoriz")
                return horizontal;
            return std::nullopt;
        });
        const report::PreparedReport prepared = r.prepare();
        // One comparison serves both cases: wider than tall must be true for landscape and false
        // for portrait.
        EXPECT_EQ(prepared.pageSize().width() > prepared.pageSize().height(), horizontal);
    }
}

// The name given to setName, not the name "Prueba" in the layout's XML, must reach the PDF as its
// title. It is set before prepare, since the prepared report is what gets exported.
TEST(ReportOutput, ReportNameIsTheDocumentTitleAndPageSizeFollowsTheLayout) {
    MemoryDataSource rows({QStringLiteral("N")}, {{1}});
    struct Case {
        QString page;
        QString size;
    };
    // Sizes are in points, millimetres times 72 / 25.4: the custom 356 x 210 mm gives 1009 x 595.
    // Its width is already the long side, and landscape must not swap the two, while Letter is
    // turned to 792 x 612.
    const Case cases[] = {
        {QStringLiteral("<page paper=\"A4\"/>"), QStringLiteral("595 x 842 pts (A4)")},
        {QStringLiteral("<page paper=\"Letter\" orientation=\"landscape\"/>"),
         QStringLiteral("792 x 612 pts (letter)")},
        {QStringLiteral("<page paper=\"Custom\" width=\"356\" height=\"210\" orientation=\"landscape\"/>"),
         QStringLiteral("1009 x 595 pts")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        report::Report r = reportFrom(QStringLiteral("<master dataset=\"Data\" height=\"6\">") +
                                          line(QStringLiteral("x")) + QStringLiteral("</master>"),
                                      c.page);
        r.bind(QStringLiteral("Data"), rows);
        r.setName(QStringLiteral("Resumen de Depreciaciones - RepAF_Prueba.fr3"));
        const report::PreparedReport prepared = r.prepare();
        EXPECT_EQ(reporttest::pdfInfo(prepared, QStringLiteral("Title")).toStdString(),
                  "Resumen de Depreciaciones - RepAF_Prueba.fr3");
        EXPECT_EQ(reporttest::pdfInfo(prepared, QStringLiteral("Page size")).toStdString(), c.size.toStdString());
    }
}

// Gives each test its own temporary folder playing the program folder, with "Especificos" inside
// it as the place for overriding layouts. Google Test builds a new fixture object per test, so
// files from one test are not seen by another.
class LayoutFolders : public ::testing::Test {
protected:
    // Writes a layout whose title band alone tells which file was loaded. A failed assertion here
    // leaves only this helper, and the calling test goes on. The file is closed on return, so it
    // can be read at once.
    void write(const QString& relative, const QString& title) {
        const QString path = folder.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reporttest::layoutXml(band(QStringLiteral("title"), line(title))).toUtf8());
    }
    // The order is the priority: the first folder that has the layout wins.
    QStringList lookup() const { return {folder.file(QStringLiteral("Especificos")), folder.path()}; }

    testsupport::TempFolder folder;
};

// Both the folder and the file differ in case from what lookup and the call ask for, yet they are
// found ahead of the exact match in the program folder. The path returned keeps the spelling on
// disk.
TEST_F(LayoutFolders, EspecificosWinsOverTheProgramFolderWhateverTheCase) {
    write(QStringLiteral("RepAF_BasArticulos.fr3"), QStringLiteral("DEL PROGRAMA"));
    write(QStringLiteral("ESPECIFICOS/repaf_basarticulos.FR3"), QStringLiteral("DEL CLIENTE"));
    const QString path = report::locateLayout(lookup(), QStringLiteral("RepAF_BasArticulos.fr3"),
                                              QStringLiteral("No se Encontro el Reporte RepAF_BasArticulos.fr3"));
    EXPECT_EQ(path, folder.file(QStringLiteral("ESPECIFICOS/repaf_basarticulos.FR3")));
    // The layout has only a title and uses no dataset, so it can be prepared without binding
    // anything.
    report::Report r = report::Report::load(path);
    EXPECT_EQ(joined(pdfPages(r.prepare())).toStdString(), "DEL CLIENTE");
}

// Especificos exists here but holds another layout, so the search has to go on to the second
// folder instead of stopping at the first one present.
TEST_F(LayoutFolders, ProgramFolderWhenEspecificosLacksItAndCallersMessageWhenNoneHasIt) {
    write(QStringLiteral("Especificos/RepAF_Otro.fr3"), QStringLiteral("OTRO"));
    write(QStringLiteral("RepAF_ArtxServicio.fr3"), QStringLiteral("DEL PROGRAMA"));
    EXPECT_EQ(report::locateLayout(lookup(), QStringLiteral("RepAF_ArtxServicio.fr3"), QStringLiteral("x")),
              folder.file(QStringLiteral("RepAF_ArtxServicio.fr3")));
    try {
        // The third argument becomes the text of the exception, so each caller words its own
        // message for the user.
        report::locateLayout(lookup(), QStringLiteral("RepAF_Falta.fr3"),
                             QStringLiteral("No se encuentra el archivo RepAF_Falta.fr3"));
        FAIL() << "a missing layout was found";
    } catch (const report::LayoutNotFound& e) {
        EXPECT_EQ(e.message().toStdString(), "No se encuentra el archivo RepAF_Falta.fr3");
    }
}

// All four contents give the same message, which names the file: another root element, bytes that
// are not XML, an empty file, and a report element lacking the format and version attributes that
// layoutXml writes. The root's name alone is therefore not enough.
TEST(LayoutFile, FileInAnotherFormatIsRefused) {
    const QByteArray contents[] = {
        QByteArray("<?xml version=\"1.0\"?><TfrxReport Version=\"4.0\"><TfrxReportPage/></TfrxReport>"),
        QByteArray("\x01\x02 binario"),
        QByteArray(""),
        QByteArray("<report><page/></report>"),
    };
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.toStdString());
        try {
            report::parseLayout(content, QStringLiteral("RepAF_Otro.fr3"));
            FAIL() << "accepted";
        } catch (const report::Error& e) {
            EXPECT_EQ(e.message().toStdString(), "El archivo \"RepAF_Otro.fr3\" no es un diseño de reporte de Bienor.");
        }
    }
}

TEST(LayoutFile, MistakesNameTheLine) {
    const struct {
        const char* bands;
        const char* message;
    } cases[] = {
        {"<master dataset=\"Data\" height=\"6\">\n<text>[Data.]</text></master>",
         "línea 4: Expresión no válida \"Data.\": falta el nombre del campo después de \"Data.\""},
        {"<master height=\"6\"/>", "línea 3: la banda de datos necesita el atributo dataset"},
        {"<master dataset=\"D\"><group key=\"a\"><group key=\"b\"><group key=\"c\"><group key=\"d\"/></group></group>"
         "</group></master>",
         "no caben más de 3 grupos anidados"},
        {"<sumary height=\"3\"/>", "elemento desconocido <sumary>"},
    };
    // The start of the message must name the file, and the specific cause may stand anywhere after
    // it. The grouping case nests a, b, c and d, one level more than the three allowed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bands);
        try {
            report::parseLayout(reporttest::layoutXml(QStringLiteral("\n") + QString::fromUtf8(c.bands)).toUtf8(),
                                QStringLiteral("RepAF_Malo.fr3"));
            FAIL() << "accepted";
        } catch (const report::Error& e) {
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("El diseño de reporte \"RepAF_Malo.fr3\" tiene un error")));
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

// Compares two written forms, not the written form with the file on disk, whose spacing and
// attribute order may differ. If parsing lost something that writeLayout had put out, the second
// writing would differ from the first.
TEST(LayoutFile, WrittenLayoutReadsBackTheSame) {
    const QString path = QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_EjemploGrupos.fr3");
    const report::Layout layout = report::readLayout(path);
    // Stops the test here if there is no master, since front() on an empty container is undefined.
    ASSERT_EQ(layout.masters.size(), 1u);
    EXPECT_EQ(layout.masters.front().groups.size(), 2u);
    const QByteArray written = report::writeLayout(layout);
    EXPECT_EQ(report::writeLayout(report::parseLayout(written, QStringLiteral("copia.fr3"))), written);
}

// The filter is applied to the whole detail dataset for every master row. Lines A and C belong to
// ID 1 but have B between them, so reading on only until the ID changes would miss C. In the
// summary, naming the band 'Lineas' makes the totals cover the details of all masters: 3 lines and
// 10 + 20 + 30 = 60.
TEST(ReportDetail, DetailRowsFollowTheirMasterRow) {
    MemoryDataSource heads({QStringLiteral("ID"), QStringLiteral("NUMERO")}, {{1, "T-1"}, {2, "T-2"}});
    MemoryDataSource lines({QStringLiteral("ID"), QStringLiteral("CODIGO"), QStringLiteral("VALOR")},
                           {{1, "A", 10}, {2, "B", 20}, {1, "C", 30}});
    report::Report r = reportFrom(
        QStringLiteral("<master dataset=\"Data\" height=\"6\">") + line(QStringLiteral("Documento [Data.NUMERO]")) +
        QStringLiteral("<detail name=\"Lineas\" dataset=\"Data1\" height=\"6\" "
                       "filter=\"Data1.ID = Data.ID\">") +
        line(QStringLiteral("- [Data1.CODIGO] [Data1.VALOR]")) + QStringLiteral("</detail></master>") +
        band(QStringLiteral("summary"),
             line(QStringLiteral("Lineas [COUNT('Lineas')] suman [SUM(Data1.VALOR, 'Lineas')]"))));
    r.bind(QStringLiteral("Data"), heads);
    r.bind(QStringLiteral("Data1"), lines);
    EXPECT_EQ(joined(pdfPages(r.prepare())).toStdString(), "Documento T-1\n"
                                                           "- A 10\n"
                                                           "- C 30\n"
                                                           "Documento T-2\n"
                                                           "- B 20\n"
                                                           "Lineas 3 suman 60");
}

// SUM(Data.SALDO, 'Doc') adds once per printed header: 100 for E1 and 7 for E2, making 107, where
// adding on every row would give 357. E3's header is hidden, so it is missing from that sum and
// from COUNT('Doc'). Its row still prints, so the plain sum of VALOR includes its 1 and reaches
// 108.
TEST(ReportGroups, ATotalNamingAGroupHeaderCountsEachGroupOnceWhateverItsRows) {
    // The header shows the document's own total; the report adds those, not the rows' values.
    MemoryDataSource rows({QStringLiteral("DOC"), QStringLiteral("SALDO"), QStringLiteral("VALOR")},
                          {{"E1", 100, 60}, {"E1", 100, 40}, {"E1", 100, 0}, {"E2", 7, 7}, {"E3", 50, 1}});
    report::Report r = reportFrom(
        QStringLiteral("<master name=\"Filas\" dataset=\"Data\" height=\"6\"><group key=\"Data.DOC\">") +
        band(QStringLiteral("header"), line(QStringLiteral("Doc [Data.DOC] [Data.SALDO]")),
             QStringLiteral(" name=\"Doc\" visible=\"Data.DOC &lt;&gt; 'E3'\"")) +
        QStringLiteral("</group>") + line(QStringLiteral("Valor [Data.VALOR]")) + QStringLiteral("</master>") +
        band(QStringLiteral("summary"),
             line(QStringLiteral("Total [SUM(Data.SALDO, 'Doc')] valores [SUM(Data.VALOR)] grupos [COUNT('Doc')]"))));
    r.bind(QStringLiteral("Data"), rows);
    EXPECT_EQ(joined(pdfPages(r.prepare())).toStdString(), "Doc E1 100\n"
                                                           "Valor 60\n"
                                                           "Valor 40\n"
                                                           "Valor 0\n"
                                                           "Doc E2 7\n"
                                                           "Valor 7\n"
                                                           "Valor 1\n"
                                                           "Total 107 valores 108 grupos 2");
}

// Parsing succeeds, since a layout cannot know what will be bound later. The error comes from
// prepare and names the dataset. Building the report outside the try keeps a parsing error from
// being taken for the expected one.
TEST(ReportData, UnboundDatasetIsAnError) {
    report::Report r = reportFrom(QStringLiteral("<master dataset=\"DataHV\" height=\"6\"/>"));
    try {
        r.prepare();
        FAIL() << "prepared";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.message().toStdString(), "El reporte usa el conjunto de datos \"DataHV\", que no fue entregado.");
    }
}

} // namespace

namespace {

// Runs the example layout from the source tree with realistic rows. The expected totals leave out
// row 0003: the report counts 3 items, with 1500 + 2500 + 1000 = 5,000.00 in value, 750.00 in
// depreciation and 4,250.00 as the difference.
TEST(ExampleLayout, GroupsTotalsVariablesAndBarcodes) {
    MemoryDataSource rows({QStringLiteral("CODCUENTA"), QStringLiteral("CUENTA"), QStringLiteral("SERVICIO"),
                           QStringLiteral("NOMSERVICIO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRIP"),
                           QStringLiteral("VALORCOMP"), QStringLiteral("DEPREACUM"), QStringLiteral("CODBARRA")},
                          {
                              {"167001", "Muebles", "S01", "Gerencia", "0001", "Silla", 1500.0, 500.0, "0001"},
                              {"167001", "Muebles", "S02", "Bodega", "0002", "Mesa", 2500.0, 0.0, ""},
                              {"167001", "Muebles", "S02", "Bodega", "0003", "Sin valor", 0.0, 0.0, ""},
                              {"167002", "", "S01", "Gerencia", "0004", "Equipo", 1000.0, 250.0, "0004"},
                          });
    report::Report r = report::Report::load(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_EjemploGrupos.fr3"));
    r.bind(QStringLiteral("Data"), rows);
    r.setVariables([&](const QString& name) -> std::optional<QVariant> {
        if (name == QLatin1String("vnomemp"))
            return QStringLiteral("ENTIDAD DE PRUEBA");
        if (name == QLatin1String("vdescripcion"))
            return rows.value(QStringLiteral("DESCRIP"));
        return std::nullopt;
    });
    const report::PreparedReport prepared = r.prepare();
    // No setName call was made, so the name is the layout's file name, while the title is a
    // separate value.
    EXPECT_EQ(prepared.name(), QStringLiteral("RepAF_EjemploGrupos.fr3"));
    EXPECT_EQ(prepared.title(), QStringLiteral("Ejemplo de grupos"));
    const QString text = joined(pdfPages(prepared));
    for (const char* expected :
         {"Cuenta 167001 - Muebles", "Cuenta 167002 - Sin cuenta", "0002 Mesa 2,500.00 0.00 2,500.00",
          "Total servicio S02 (1 bienes) 2,500.00 0.00 2,500.00", "Total cuenta 167001 4,000.00 500.00 3,500.00",
          "TOTAL GENERAL (3 bienes) 5,000.00 750.00 4,250.00", "ENTIDAD DE PRUEBA - Página 1 de 1"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Sin valor")));
    // Looks at prepared items because drawn bars leave nothing in the extracted text to search
    // for. The first page is enough, as the footer says 1 de 1. The barcode is tested for presence
    // before its bars are read.
    int barcodes = 0;
    for (const report::PreparedItem& item : prepared.page(0).items)
        if (item.kind == report::ObjectKind::Barcode && item.barcode && !item.barcode->bars.empty())
            ++barcodes;
    EXPECT_EQ(barcodes, 2);
}

} // namespace

namespace {

// Without a footer the body is 277 mm high, so 46 rows of 6 mm fit and 100 rows take three pages:
// 1 to 46, 47 to 92 and 93 to 100. Printing goes through a QPrinter that writes a PDF, so no real
// printer is needed.
TEST(ReportPrinting, PrinterGetsTheReportNameAndTheChosenPages) {
    MemoryDataSource rows({QStringLiteral("N")});
    for (int i = 1; i <= 100; ++i)
        rows.append({i});
    report::Report r = reportFrom(QStringLiteral("<master dataset=\"Data\" height=\"6\">") +
                                  line(QStringLiteral("Fila [Data.N]")) + QStringLiteral("</master>"));
    r.bind(QStringLiteral("Data"), rows);
    r.setName(QStringLiteral("Bienes por Servicio - RepAF_ArtxServicio.fr3"));
    const report::PreparedReport prepared = r.prepare();
    ASSERT_EQ(prepared.pageCount(), 3);

    testsupport::TempFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.file(QStringLiteral("impreso.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    // Page numbers here start at 1, and the range counts only because the print range was set to
    // PageRange. Both are set before printReport, which reads them from the printer.
    printer.setFromTo(2, 3);
    report::printReport(prepared, printer);
    EXPECT_EQ(printer.docName(), QStringLiteral("Bienes por Servicio - RepAF_ArtxServicio.fr3"));

    // The printer is still in scope while pdftotext opens the file, so printReport must have
    // finished the document by the time it returns.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {folder.file(QStringLiteral("impreso.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList pages =
        QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2); // 46 rows of 6 mm a page
    // Starting at row 47 shows that page 2 came out first, so page 1 was really skipped and not
    // merely the last page dropped.
    EXPECT_TRUE(pages[0].simplified().startsWith(QStringLiteral("Fila 47 ")));
}

} // namespace
