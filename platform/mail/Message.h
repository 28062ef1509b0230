#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mail {

// One e-mail message: a sender, recipients, a subject and a plain-text body, and at most one
// attached file.
struct Message {
    QString from;
    // One address, or several separated by commas.
    QString recipients;
    QString subject;
    QString body;
    // The file attached; empty (or blank) for none.
    QString attachment;

    // The recipients one by one, trimmed, without empty entries or line breaks.
    QStringList recipientList() const;
};

// A value fit for one header line: every CR and LF (and other control character) becomes a blank,
// so nothing typed can start a header of its own.
QString headerSafe(const QString& value);
// A header text as an encoded word when it is not plain ASCII ("=?UTF-8?B?...?=").
QByteArray encodedHeader(const QString& text);
// The file-name parameter of an attachment's Content-Disposition: the name quoted when it is plain
// ASCII; otherwise the exact name in UTF-8 as an extended parameter (filename*=UTF-8''...).
QByteArray attachmentName(const QString& fileName);
// The date header's form of a moment ("Tue, 15 Dec 2026 11:25:00 +0000").
QByteArray headerDate(const QDateTime& moment);

} // namespace mail
