/*
 * Turns the fields of a message into text fit for mail headers. Typed values go through headerSafe
 * first; after that a text that is plain ASCII is kept readable and any other is encoded.
 */
#include "platform/mail/Message.h"

#include <QLocale>

namespace mail {

QString headerSafe(const QString& value) {
    QString result = value;
    for (QChar& c : result)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    return result.trimmed();
}

QStringList Message::recipientList() const {
    QStringList result;
    // Blank entries fall away after trimming: "a, ,b," gives a and b.
    for (const QString& part : recipients.split(u','))
        if (const QString address = headerSafe(part); !address.isEmpty())
            result.append(address);
    return result;
}

QByteArray encodedHeader(const QString& text) {
    const QString safe = headerSafe(text);
    bool ascii = true;
    for (const QChar c : safe)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return safe.toLatin1();
    // Encoded words of at most 75 characters, never splitting a character's bytes.
    QByteArray result;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!result.isEmpty())
            result += "\r\n ";
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < safe.size(); ++i) {
        QString one(safe.at(i));
        // A surrogate pair is converted as one, since half of it has no UTF-8 form.
        if (safe.at(i).isHighSurrogate() && i + 1 < safe.size())
            one += safe.at(++i);
        const QByteArray bytes = one.toUtf8();
        // 45 bytes become 60 base64 characters, which with the 12 of "=?UTF-8?B?" and "?=" make a
        // word of 72. Of 23 letters "é", two bytes each, 22 fill the first word (44 bytes) and one
        // starts the next.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
    }
    flush();
    return result;
}

QByteArray headerDate(const QDateTime& moment) {
    const QLocale c = QLocale::c();
    // An offset of -12600 seconds is -210 minutes and prints as "-0330"; the sign is written
    // apart, hence the absolute values.
    const int offset = moment.offsetFromUtc() / 60;
    const QString zone = QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', qAbs(offset) / 60, qAbs(offset) % 60);
    return (c.toString(moment, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

QByteArray attachmentName(const QString& fileName) {
    const QString safe = headerSafe(fileName);
    bool plain = true;
    // A quote or backslash would need escaping between quotes, so it forces the extended form too.
    // "año.pdf" becomes filename*=UTF-8''a%C3%B1o.pdf.
    for (const QChar c : safe)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'"' && c != u'\\';
    if (plain)
        return "filename=\"" + safe.toLatin1() + '"';
    // The extended parameter alone: readers take a plain "filename" before it when both are given.
    return "filename*=UTF-8''" + safe.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

} // namespace mail
