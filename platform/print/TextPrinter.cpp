/*
 * Lays out positioned texts as plain pages and sends plain text to a device or a spooler queue.
 * layOutText reads the file line by line, gathers one page in a sparse map of rows and writes it
 * out when the row number goes back or the file ends. sendText is a separate step that takes
 * finished text and picks the route from the printer's name.
 */
#include "platform/print/TextPrinter.h"

#include "platform/print/Error.h"
#include "platform/print/Ports.h"
#include "platform/print/Spooler.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace print {

namespace {

using Page = std::map<int, QByteArray>; // row -> line

// Pads the line with blanks up to the end of the new text before overwriting. With "AB" in the
// row, placing "XY" at column 4 first widens the line to 6 and gives "AB  XY". The column must not
// be negative; layOutText sees to that.
void place(Page& page, int row, int column, const QByteArray& text) {
    QByteArray& line = page[row];
    if (line.size() < column + text.size())
        line.append(QByteArray(column + text.size() - line.size(), ' '));
    line.replace(column, text.size(), text);
}

QByteArray pageText(const Page& page) {
    QByteArray out;
    const int last = page.empty() ? -1 : page.rbegin()->first;
    // Rows without text still yield an empty line, so that later rows keep their height on the
    // page.
    for (int row = 0; row <= last; ++row) {
        const auto it = page.find(row);
        if (it != page.end())
            out += it->second;
        out += "\r\n";
    }
    return out + '\f';
}

} // namespace

QByteArray layOutText(const QByteArray& file) {
    static const QRegularExpression positioned(QStringLiteral("^\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*,\\s*\"(.*)\"\\s*$"));
    static const QRegularExpression mark(QStringLiteral("^\\s*pr_\\w+\\(\\)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QByteArray out;
    Page page;
    int lastRow = -1;
    const QList<QByteArray> lines = file.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines.at(n);
        if (line.endsWith('\r'))
            line.chop(1);
        // Latin-1 keeps every WIN1252 byte as one character, so the columns and bytes stay as read.
        const QString text = QString::fromLatin1(line);
        if (text.trimmed().isEmpty() || mark.match(text).hasMatch())
            continue;
        const QRegularExpressionMatch m = positioned.match(text);
        if (!m.hasMatch())
            throw Error(QStringLiteral("La línea %1 del archivo de impresión no es un texto con su fila y columna: %2")
                            .arg(n + 1)
                            .arg(text));
        // A negative position is moved to 0, the first row or column.
        const int row = std::max(0, m.captured(1).toInt());
        const int column = std::max(0, m.captured(2).toInt());
        // Only a smaller row breaks the page: rows 3, 3, 5, 2 put the first three texts on one
        // page and the last on the next.
        if (row < lastRow) {
            out += pageText(page);
            page.clear();
        }
        lastRow = row;
        place(page, row, column, m.captured(3).toLatin1());
    }
    // The last page has no later row to push it out; a file without texts yields no page at all.
    if (!page.empty())
        out += pageText(page);
    return out;
}

void sendText(const QString& printer, const QString& title, const QByteArray& text) {
    const QString name = printer.trimmed();
    if (name.isEmpty())
        throw Error(QStringLiteral("No hay una impresora de texto configurada."));
    const Destination where = destination(name);
    switch (where.kind) {
    case Destination::Kind::Device:
        if (!copyTo(name, text, title))
            throw Error(QStringLiteral("No se pudo escribir en el puerto \"%1\" de la impresora.").arg(name));
        return;
    case Destination::Kind::Queue:
        textJob(where.name, title, text);
        return;
    case Destination::Kind::None:
        break;
    }
    // A name that is neither a share, a port nor an absolute path is taken as the queue's own
    // name; textJob throws if the spooler does not have it.
    textJob(name, title, text);
}

} // namespace print
