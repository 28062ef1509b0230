/*
 * Turns snippets of layout XML into reports, and turns prepared reports back into text or metadata
 * that tests can compare. Bands and page pass through layoutXml and the parser into a Report. A
 * prepared report is exported to a PDF in a temporary folder, and pdftotext or pdfinfo reads it
 * before that folder goes out of scope. Problems are recorded as failed expectations, so execution
 * carries on after them.
 */
#include "tests/platform/report/ReportFixture.h"

#include "platform/report/LayoutXml.h"
#include "platform/report/ReportOutput.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace reporttest {

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QString layoutXml(const QString& bands, const QString& page) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<report format=\"bienor-report\" version=\"1\" name=\"Prueba\">%1%2</report>\n")
        .arg(page, bands);
}

report::Report reportFrom(const QString& bands, const QString& page) {
    return report::Report(report::parseLayout(layoutXml(bands, page).toUtf8(), QStringLiteral("prueba.fr3")));
}

QStringList pdfPages(const report::PreparedReport& prepared) {
    testsupport::TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("salida.pdf"));
    report::exportPdf(prepared, pdf);
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfInfo(const report::PreparedReport& prepared, const QString& key) {
    testsupport::TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("salida.pdf"));
    report::exportPdf(prepared, pdf);
    const QStringList lines = run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n'));
    // The colon makes the key match whole: "Page" would not pick up "Pages:".
    for (const QString& line : lines)
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

} // namespace reporttest
