#include "platform/db/Attachments.h"

#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

namespace db {

int otherAttachments(Attachment& database) {
    // A fresh snapshot: the monitoring tables are read once per transaction.
    Transaction transaction(database, Isolation::ReadCommitted, true);
    Statement count(database, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> "
                                             "CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
    count.execute(transaction);
    const int others = count.next() ? count.asInt(0) : 0;
    count.close();
    transaction.commit();
    return others;
}

} // namespace db
