#pragma once

#include "tests/support/TemplateDatabase.h"

#include <QString>

namespace testsupport {

// The sibling product's database as the purchases see it: the accounting database's structure
// with the columns the purchase vouchers write (DEMOVI's control, invoice, date and tax columns,
// TERCEROS' address and document columns) and ids filled by the database for
// the third parties and cost centres the postings create there, and the treasury documents
// (DOCUMENTO, its instalments DEDOCUM, the receipt lines DERECIBO paid against them and
// DOCUMENTOSELF), their ids filled by the database too. The real one belongs to the
// other program; this one is made from its script once per run of the suite.
QString zarnScript();

// The database at the attachment's location, owned by the attachment's user, open.
inline void createZarn(db::Attachment& attachment) {
    createKept(attachment, QStringLiteral("zarn"), zarnScript());
}

} // namespace testsupport
