/*
 * Converts between UTF-16 text and single-byte Windows-1252, and compares encoded texts in byte
 * order. Both directions share one table for 0x80 to 0x9F; the other codes up to 0xFF are equal on
 * both sides. Encoding never fails: a character with no byte becomes '?', and unstorableCharacters
 * uses the same encoder to tell beforehand which ones would.
 */
#include "platform/text/Win1252.h"

#include <array>

namespace text {
namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined (kept as the control character of that code).
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeOne(char16_t c) {
    // U+0000 leaves here, so the zero entries of the table can never match in the search below.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    if (c >= 0x80 && c < 0xA0) // an undefined byte read earlier goes back unchanged
        return kHigh[c - 0x80] == 0 ? static_cast<char>(c) : '?';
    return '?';
}

} // namespace

QString fromWin1252(const char* data, qsizetype length) {
    QString out(length, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < length; ++i) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would turn negative and
        // miss the table.
        const auto b = static_cast<unsigned char>(data[i]);
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            c = kHigh[b - 0x80];
        dst[i] = QChar(c);
    }
    return out;
}

// Counting goes on after the buffer is full, so a result above capacity tells the caller how much
// room the text needs. No terminator is written.
qsizetype toWin1252(const QString& text, char* out, qsizetype capacity) {
    const QChar* src = text.constData();
    const qsizetype n = text.size();
    qsizetype written = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = src[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1].unicode())) {
            ++i; // one character outside the code page
            c = u'?';
        }
        if (written < capacity)
            out[written] = encodeOne(c);
        ++written;
    }
    return written;
}

QStringList unstorableCharacters(const QString& text) {
    QStringList found;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        qsizetype length = 1;
        // A surrogate pair has no byte in the code page, so it is reported without asking the
        // encoder.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            length = 2;
        else if (c == u'?' || encodeOne(c) != '?')
            continue;
        const QString character = text.mid(i, length);
        if (!found.contains(character))
            found << character;
        i += length - 1;
    }
    return found;
}

QByteArray toWin1252(const QString& text) {
    // One UTF-16 unit gives at most one byte, so this size is enough; surrogate pairs give one
    // byte for two units, and the excess is cut off.
    QByteArray out(text.size(), Qt::Uninitialized);
    const qsizetype n = toWin1252(text, out.data(), out.size());
    out.truncate(n);
    return out;
}

// Texts differing only in trailing blanks are equal, so neither sorts before the other, as a
// stable sort requires. Bytes compare unsigned, which puts accented letters after ASCII.
bool storedBefore(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto cb = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
        if (ca != cb)
            return ca < cb;
    }
    return false;
}

} // namespace text
