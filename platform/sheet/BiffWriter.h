#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace sheet {

// The minimal spreadsheet file: a beginning-of-file record, text and number cells, an
// end-of-file record; every integer little-endian, rows and columns 16-bit from 0, format 0 in
// every cell, nothing else (no fonts, formats or sheet names).
//   beginning  09 08 08 00 00 00 10 00 00 00 00 00
//   text       04 02, length 8 + n, row, column, 00 00, n, then the n bytes of the text (WIN1252)
//   number     03 02 0E 00, row, column, 00 00, the value as an 8-byte IEEE double
//   end        0A 00 00 00
// A text is cut at the longest run of bytes a record's 16-bit length can count (65,527).
class BiffWriter {
public:
    static constexpr int kMaxRow = 65535;
    static constexpr int kMaxTextBytes = 0xFFFF - 8;

    // Writes to an open device; write errors throw sheet::Error.
    explicit BiffWriter(QIODevice& device);

    void begin();
    void text(int row, int column, const QString& text);
    // The bytes as they are (a binary value).
    void bytes(int row, int column, const QByteArray& bytes);
    void number(int row, int column, double value);
    void end();

private:
    void put(const QByteArray& record);

    QIODevice& m_device;
};

} // namespace sheet
