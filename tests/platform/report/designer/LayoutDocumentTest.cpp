/*
 * Checks that the layout document edits a report file as text: an edit changes the bytes it has to
 * and leaves comments, quotes, spacing and line ends alone. Each edit goes through the document's
 * own calls, and the result is compared both with the expected bytes and with what the report
 * reader makes of them. Files in the layouts folder must survive opening and saving unchanged, and
 * a refused edit must throw and leave the content as it was.
 */
#include "platform/report/designer/LayoutDocument.h"

#include "platform/report/Error.h"
#include "platform/report/LayoutXml.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <functional>

namespace {
namespace documento {

using report::BandKind;
using report::designer::BandRef;
using report::designer::LayoutDocument;
using report::designer::ObjectRef;

using reporttest::fileBytes;

TEST(LayoutDocument, EveryShippedLayoutSavesUnchangedByteForByte) {
    testsupport::TempFolder folder;
    int count = 0;
    QDirIterator it(QStringLiteral(BIENOR_SOURCE_DIR "/layouts"), {QStringLiteral("*.fr3")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        LayoutDocument document = LayoutDocument::open(path);
        // The same name serves for every layout, so each save also has to replace the previous
        // copy completely.
        const QString copy = folder.file(QStringLiteral("copia.fr3"));
        document.save(copy);
        EXPECT_EQ(fileBytes(copy), fileBytes(path));
        // The designer shows the layout the engine prints.
        EXPECT_EQ(report::writeLayout(document.layout()), report::writeLayout(report::readLayout(path)));
        ++count;
    }
    // A wrong folder would yield no files and the loop would pass without checking anything; this
    // lower bound catches that.
    EXPECT_GE(count, 100);
}

// Mixes what a rewrite from the parsed layout would lose: a comment, one attribute in single
// quotes among double ones, and an escaped ampersand. In the page header the text is object 0 and
// the line object 1.
const QByteArray sample = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- muestra -->
<report format="bienor-report" version="1" name="Prueba" font="Helvetica" size="8">
    <page paper="A4" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
    <pageHeader height="10">
        <text x="10" y="1" width="50" height="5" bold="true" valign='middle'>A &amp; B</text>
        <line x1="0" y1="9" x2="190" y2="9" line-width="0.2"/>
    </pageHeader>
    <master dataset="Data" height="5">
        <group key="Data.CUENTA">
            <header height="6"/>
        </group>
        <text x="0" y="0" width="30" height="5">[Data.CODIGO]</text>
    </master>
</report>
)";

const BandRef header{.kind = BandKind::PageHeader};
const BandRef master{.kind = BandKind::Master, .master = 0};

// The first text must occur exactly once in the sample, since the test replaces every occurrence
// of it.
struct EditCase {
    const char* name;
    std::function<void(LayoutDocument&)> edit;
    QByteArray from; // the part of the file the edit changes, and what it becomes
    QByteArray to;
};

// Works on a copy and hands it back whole, so the document can compare, check and refuse the
// change before it takes effect.
void changeTitle(LayoutDocument& d, const std::function<void(report::LayoutObject&)>& change) {
    report::LayoutObject o = d.object({header, 0});
    change(o);
    d.setObject({header, 0}, o);
}

// Attributes come and go with their values: clearing bold removes the attribute, while size 12,
// unlike the report's 8, is added after the last one. In text, the less-than sign is escaped but
// double quotes stay. Bands under a master take its index and the others take -1. New bands are 10
// high and go to their place in the file, so the title lands before the page header although it is
// added later.
const EditCase editCases[] = {
    {"move", [](LayoutDocument& d) { changeTitle(d, [](auto& o) { o.x = 15; }); }, R"(x="10" y="1")",
     R"(x="15" y="1")"},
    {"text", [](LayoutDocument& d) { changeTitle(d, [](auto& o) { o.text = QStringLiteral("C < \"D\""); }); },
     ">A &amp; B<", ">C &lt; \"D\"<"},
    {"not bold", [](LayoutDocument& d) { changeTitle(d, [](auto& o) { o.font.bold = false; }); },
     R"( bold="true" valign)", " valign"},
    {"size", [](LayoutDocument& d) { changeTitle(d, [](auto& o) { o.font.size = 12; }); }, "valign='middle'>",
     "valign='middle' size=\"12\">"},
    {"add object",
     [](LayoutDocument& d) {
         report::LayoutObject rect;
         rect.kind = report::ObjectKind::Rect;
         rect.width = 10;
         rect.height = 5;
         // The master already holds one text at index 0, so the new object is number 1.
         EXPECT_EQ(d.addObject(master, rect), (ObjectRef{master, 1}));
     },
     "[Data.CODIGO]</text>",
     "[Data.CODIGO]</text>\n        <rect x=\"0\" y=\"0\" width=\"10\" height=\"5\" line-width=\"0.2\"/>"},
    {"remove line",
     [](LayoutDocument& d) {
         // The expected change includes the line break and indentation before the element, so no
         // blank line is left behind.
         d.removeObjects({{header, 1}});
     },
     "\n        <line x1=\"0\" y1=\"9\" x2=\"190\" y2=\"9\" line-width=\"0.2\"/>", ""},
    {"group footer",
     [](LayoutDocument& d) {
         EXPECT_EQ(d.addBand(BandKind::GroupFooter, 0),
                   (BandRef{.kind = BandKind::GroupFooter, .master = 0, .index = 0}));
     },
     "<header height=\"6\"/>\n        </group>",
     "<header height=\"6\"/>\n            <footer height=\"10\"/>\n        </group>"},
    {"second group", [](LayoutDocument& d) { d.addBand(BandKind::GroupHeader, 0, QStringLiteral("Data.SERVICIO")); },
     "<header height=\"6\"/>\n        </group>",
     "<header height=\"6\"/>\n            <group key=\"Data.SERVICIO\">\n                <header "
     "height=\"10\"/>\n            </group>\n        </group>"},
    {"band height",
     [](LayoutDocument& d) {
         // Same pattern as for objects: copy, change, set back. The fraction is written with a
         // point, 12.5.
         report::Band b = d.band(header);
         b.height = 12.5;
         d.setBand(header, b);
     },
     "<pageHeader height=\"10\">", "<pageHeader height=\"12.5\">"},
    {"summary", [](LayoutDocument& d) { d.addBand(BandKind::Summary, -1); }, "    </master>\n</report>",
     "    </master>\n    <summary height=\"10\"/>\n</report>"},
    {"title before the header", [](LayoutDocument& d) { d.addBand(BandKind::ReportTitle, -1); }, "\n    <pageHeader",
     "\n    <title height=\"10\"/>\n    <pageHeader"},
};

TEST(LayoutDocument, AnEditRewritesOnlyWhatItChanges) {
    for (const EditCase& c : editCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh document, so no edit depends on the one before.
        LayoutDocument document = LayoutDocument::fromContent(sample, QStringLiteral("muestra.fr3"));
        c.edit(document);
        QByteArray expected = sample;
        // Without this, a misspelt piece would replace nothing and the expected content would
        // silently be the unedited sample.
        ASSERT_TRUE(expected.contains(c.from));
        expected.replace(c.from, c.to);
        EXPECT_EQ(document.content().toStdString(), expected.toStdString());
        // What the document shows is what its file says.
        EXPECT_EQ(report::writeLayout(document.layout()),
                  report::writeLayout(report::parseLayout(expected, QStringLiteral("muestra.fr3"))));
    }
}

TEST(LayoutDocument, AddedLinesEndAsTheFilesLinesEnd) {
    QByteArray crlf = sample;
    // Turns every line end into CR LF; the line added for the summary must then end the same way.
    crlf.replace("\n", "\r\n");
    LayoutDocument document = LayoutDocument::fromContent(crlf, QStringLiteral("muestra.fr3"));
    document.addBand(BandKind::Summary, -1);
    QByteArray expected = crlf;
    expected.replace("    </master>\r\n</report>", "    </master>\r\n    <summary height=\"10\"/>\r\n</report>");
    EXPECT_EQ(document.content().toStdString(), expected.toStdString());
}

TEST(LayoutDocument, AnEditTheReaderRefusesLeavesTheDocumentAsItWas) {
    LayoutDocument document = LayoutDocument::fromContent(sample, QStringLiteral("muestra.fr3"));
    // The expression stops after its plus, so the layout reader cannot accept it and the edit
    // throws.
    EXPECT_THROW(changeTitle(document, [](auto& o) { o.text = QStringLiteral("[Data.CODIGO +]"); }), report::Error);
    EXPECT_EQ(document.content(), sample);
    // The only group has a header: a new one needs a key.
    EXPECT_THROW(document.addBand(BandKind::GroupHeader, 0), report::Error);
    EXPECT_EQ(document.content(), sample);
    // The parsed object must be back as well, not just the bytes; its text reads with the
    // ampersand unescaped.
    EXPECT_EQ(document.object({header, 0}).text, QStringLiteral("A & B"));
}

} // namespace documento
} // namespace
