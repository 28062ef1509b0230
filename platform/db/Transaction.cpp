#include "platform/db/Transaction.h"

#include "platform/db/Attachment.h"
#include "platform/db/Firebird.h"

namespace db {

Transaction::Transaction(Attachment& attachment, Isolation isolation, bool readOnly)
    : m_attachment(attachment), m_isolation(isolation) {
    if (!attachment.isOpen())
        throw Error(QStringLiteral("La conexión con la base de datos no está abierta"));
    unsigned char tpb[8];
    unsigned n = 0;
    tpb[n++] = isc_tpb_version3;
    tpb[n++] = readOnly ? isc_tpb_read : isc_tpb_write;
    if (isolation == Isolation::ReadCommitted) {
        tpb[n++] = isc_tpb_read_committed;
        tpb[n++] = isc_tpb_rec_version;
    } else {
        tpb[n++] = isc_tpb_concurrency;
    }
    tpb[n++] = isc_tpb_wait;
    fb::Status st;
    m_handle = attachment.handle()->startTransaction(&st, n, tpb);
    st.check();
    attachment.attach(this);
}

Transaction::~Transaction() {
    abandon();
    m_attachment.detach(this);
}

void Transaction::commit() {
    if (!m_handle)
        throw Error(QStringLiteral("La transacción no está activa"));
    fb::Status st;
    m_handle->commit(&st);
    st.check();
    m_handle = nullptr;
    std::vector<std::function<void()>> pending;
    pending.swap(m_afterCommit);
    for (const auto& work : pending)
        work();
}

void Transaction::afterCommit(std::function<void()> work) {
    if (!m_handle)
        throw Error(QStringLiteral("La transacción no está activa"));
    m_afterCommit.push_back(std::move(work));
}

void Transaction::rollback() {
    m_afterCommit.clear();
    if (!m_handle)
        return;
    fb::Status st;
    m_handle->rollback(&st);
    if (st.failed()) {
        Error e = fb::makeError(st.get());
        st.clear();
        m_handle->release();
        m_handle = nullptr;
        throw e;
    }
    m_handle = nullptr;
}

void Transaction::abandon() noexcept {
    m_afterCommit.clear();
    if (m_handle) {
        fb::Status st;
        m_handle->rollback(&st);
        if (st.failed()) {
            st.clear();
            m_handle->release();
        }
        m_handle = nullptr;
    }
}

} // namespace db
