#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Attachment;
}

// Audit rows. Callers write them once the action they record has been done; a row that cannot be
// written raises the database's error to the caller's catch point, which reports it, and leaves
// the action in place.

// One row of LogAudi in a company's or an accounting database's log: user, text and terminal;
// the log database stamps its own date and time.
void GrabarLogEn(db::Attachment& log, const QString& usuario, const QString& texto, const QString& terminal);
// Many rows of the same user and terminal, one statement prepared once and one transaction.
void GrabarLogsEn(db::Attachment& log, const QString& usuario, const QStringList& textos, const QString& terminal);
// One row of the administration database's LogAudi: user id "01", the operation code and the text.
void GrabarLogAdminEn(db::Attachment& admin, const QString& operacion, const QString& texto);
