#pragma once

#include <QByteArray>
#include <QString>

namespace text {

// Windows code page 1252, the character set of every database of the suite and of the text
// files it exchanges. Characters the code page cannot hold are written as '?'.
QString fromWin1252(const char* data, qsizetype length);
inline QString fromWin1252(const QByteArray& bytes) {
    return fromWin1252(bytes.constData(), bytes.size());
}
QByteArray toWin1252(const QString& text);
// Writes at most `capacity` bytes into `out`; returns the full encoded length (which may exceed capacity).
qsizetype toWin1252(const QString& text, char* out, qsizetype capacity);

} // namespace text
