#pragma once

#include <QString>

namespace db {
class Attachment;
}

namespace testsupport {

// The sibling product's database as the purchases see it: the accounting database's structure
// with the columns the purchase vouchers write (DEMOVI's control, invoice, date and tax columns,
// TERCEROS' address and document columns, CENTROS.DESCRIP) and ids filled by the database for
// the third parties and cost centres the postings create there. The real one belongs to the
// other program; this one is made from its script once per run of the suite.
QString zarnScript();

// The database at the attachment's location, owned by the attachment's user, open.
void createZarn(db::Attachment& attachment);

} // namespace testsupport
