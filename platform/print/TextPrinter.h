#pragma once

#include <QByteArray>
#include <QString>

namespace print {

// The text printer: a print file of positioned texts laid out as the plain text a text printer
// prints, and that text sent where the installation's text-printer setting says.

// Lays out a print file (WIN1252, one line each, ending in CR LF or LF): `row,column,"text"` puts
// the text at that row and column, both counted from 0 (the text runs to the line's last double
// quote, so quotes inside it need no doubling, and overwrites what the line held there); a row
// above the previous text's starts a new page; the printer marks such as "pr_enfa()" ask for no
// more than plain text can give and are passed over, as are blank lines. Each page is its lines
// ending in CR LF, then a form feed; the bytes stay WIN1252. Error naming the line for any other.
QByteArray layOutText(const QByteArray& file);

// Sends the plain text to the text printer: a device of this machine ("LPT1", "COM2", a path) is
// written; a printer share ("\\PC\COLA") is the spooler's queue of its name, and any other name a
// queue itself, given a plain-text job under the title. Error with the reason when the text did
// not all go out.
void sendText(const QString& printer, const QString& title, const QByteArray& text);

} // namespace print
