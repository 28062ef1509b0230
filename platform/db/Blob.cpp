/*
 * Copies whole blobs between the engine and a byte array, in pieces of at most 32768 bytes. The
 * forms without an attachment take the transaction's own and pass on to the full forms; the text
 * forms add the Win1252 conversion on top. An engine failure leaves as an exception, and one in
 * the middle of the transfer ends the open blob first.
 */
#include "platform/db/Blob.h"

#include "platform/db/Attachment.h"
#include "platform/db/Firebird.h"
#include "platform/db/TextRefused.h"
#include "platform/db/Transaction.h"
#include "platform/text/Win1252.h"

#include <cstring>

namespace db {
namespace {

ISC_QUAD toQuad(BlobId id) {
    ISC_QUAD q;
    q.gds_quad_high = static_cast<ISC_LONG>(id.high);
    q.gds_quad_low = id.low;
    return q;
}

} // namespace

QByteArray Blob::read(Transaction& transaction, BlobId id) {
    return read(transaction.attachment(), transaction, id);
}

QByteArray Blob::read(Attachment& attachment, Transaction& transaction, BlobId id) {
    QByteArray out;
    // An empty id stands for no blob and gives an empty array without asking the engine.
    if (id.isEmpty())
        return out;
    fb::Status st;
    ISC_QUAD quad = toQuad(id);
    Firebird::IBlob* blob = attachment.handle()->openBlob(&st, transaction.handle(), &quad, 0, nullptr);
    st.check();
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(&st, sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means the segment was longer than the buffer and its rest comes with the
        // next call, so both results append what arrived and go on.
        if (rc == Firebird::IStatus::RESULT_OK || rc == Firebird::IStatus::RESULT_SEGMENT) {
            out.append(chunk, got);
            continue;
        }
        if (rc == Firebird::IStatus::RESULT_NO_DATA)
            break;
        // The error is built before the status is cleared, since closing the blob uses the same
        // status.
        Error e = fb::makeError(st.get());
        st.clear();
        blob->close(&st);
        throw e;
    }
    blob->close(&st);
    st.check();
    return out;
}

QString Blob::readText(Transaction& transaction, BlobId id) {
    const QByteArray bytes = read(transaction, id);
    return text::fromWin1252(bytes);
}

BlobId Blob::write(Transaction& transaction, const QByteArray& bytes) {
    return write(transaction.attachment(), transaction, bytes);
}

BlobId Blob::write(Attachment& attachment, Transaction& transaction, const QByteArray& bytes) {
    fb::Status st;
    ISC_QUAD quad{};
    Firebird::IBlob* blob = attachment.handle()->createBlob(&st, transaction.handle(), &quad, 0, nullptr);
    st.check();
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // 70000 bytes go as 32768, 32768 and 4464; an empty array sends no piece and still yields
        // a blob with its id.
        const unsigned n = static_cast<unsigned>(std::min<qsizetype>(left, 32768));
        blob->putSegment(&st, n, p);
        if (st.failed()) {
            Error e = fb::makeError(st.get());
            st.clear();
            // Cancelling discards the pieces already sent, where closing would keep a partial
            // blob.
            blob->cancel(&st);
            throw e;
        }
        p += n;
        left -= n;
    }
    blob->close(&st);
    st.check();
    return BlobId{static_cast<std::uint32_t>(quad.gds_quad_high), quad.gds_quad_low};
}

BlobId Blob::writeText(Transaction& transaction, const QString& text) {
    TextRefused::check({}, 0, text);
    return write(transaction, text::toWin1252(text));
}

} // namespace db
