/*
 * Writes a spreadsheet to a device as a run of binary records, each built whole in memory and
 * passed to put. The caller must call begin, then write the cells, then call end; no method checks
 * that order.
 */
#include "platform/sheet/BiffWriter.h"

#include "platform/sheet/Error.h"
#include "platform/text/Win1252.h"

#include <QFileDevice>
#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <stdexcept>

namespace sheet {

namespace {

// Keeps the low 16 bits only, so ranges must be checked before: 65536 would be written as 0.
void add16(QByteArray& out, int value) {
    const quint16 v = qToLittleEndian(static_cast<quint16>(value));
    out.append(reinterpret_cast<const char*>(&v), 2);
}

void checkCell(int row, int column) {
    if (row < 0 || row > BiffWriter::kMaxRow || column < 0 || column > 0xFFFF)
        throw std::out_of_range("cell outside the minimal spreadsheet file");
}

} // namespace

BiffWriter::BiffWriter(QIODevice& device) : m_device(device) {}

void BiffWriter::put(const QByteArray& record) {
    // A partial write counts as a failure too. The message names the file only when the device is
    // one.
    if (m_device.write(record) != record.size()) {
        const auto* file = qobject_cast<QFileDevice*>(&m_device);
        throw Error(QStringLiteral("No se puede escribir el archivo ") + (file ? file->fileName() : QString()));
    }
}

void BiffWriter::begin() {
    put(QByteArray::fromHex("090808000000100000000000"));
}

void BiffWriter::text(int row, int column, const QString& text) {
    bytes(row, column, text::toWin1252(text));
}

void BiffWriter::bytes(int row, int column, const QByteArray& bytes) {
    checkCell(row, column);
    const QByteArray data = bytes.left(kMaxTextBytes);
    QByteArray record = QByteArray::fromHex("0402");
    // The 8 counts the row, column, format and text length, two bytes each: a 5-byte text gives
    // 13.
    add16(record, 8 + static_cast<int>(data.size()));
    add16(record, row);
    add16(record, column);
    add16(record, 0);
    add16(record, static_cast<int>(data.size()));
    record += data;
    put(record);
}

void BiffWriter::number(int row, int column, double value) {
    checkCell(row, column);
    QByteArray record = QByteArray::fromHex("03020e00");
    add16(record, row);
    add16(record, column);
    add16(record, 0);
    quint64 bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    bits = qToLittleEndian(bits);
    record.append(reinterpret_cast<const char*>(&bits), 8);
    put(record);
}

void BiffWriter::end() {
    put(QByteArray::fromHex("0a000000"));
}

} // namespace sheet
