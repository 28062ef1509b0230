#pragma once

namespace db {

class Attachment;

// The number of user attachments to the database of an open attachment other than that one, as
// the engine's monitoring counts them: every process and server that has the file open, the
// engine's own workers (garbage collector, cache writer) left out.
int otherAttachments(Attachment& database);

} // namespace db
