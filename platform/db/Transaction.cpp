/*
 * Starts, prepares, commits and rolls back Firebird transactions over one attachment or two. A
 * constructor encodes the isolation and lock wait into a parameter block, starts the engine's
 * transaction and only then registers with its attachments, which the destructor undoes after
 * rolling back. A non-null m_handle means active, and commit(), prepare() and afterCommit() refuse
 * to work without it. The lock timeout and the commit observer are shared by the whole process and
 * held in atomics.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Attachment.h"
#include "platform/db/Firebird.h"
#include "platform/db/LockWait.h"

#include <atomic>

#include <vector>

namespace db {
namespace {

// Read when a transaction starts, so a change reaches later transactions and leaves running ones
// with the wait they were given.
std::atomic<int> g_lockTimeout{kDefaultLockTimeout};
std::atomic<void (*)(CommitPhase)> g_commitObserver{nullptr};

void observe(CommitPhase phase) {
    if (auto* observer = g_commitObserver.load())
        observer(phase);
}

std::vector<unsigned char> parameterBlock(Isolation isolation, bool readOnly, int lockTimeout) {
    // Forced whatever the caller passed; the constructor over two attachments, for one, passes
    // false.
    if (isolation == Isolation::PastLimbo)
        readOnly = true;
    std::vector<unsigned char> tpb{isc_tpb_version3,
                                   static_cast<unsigned char>(readOnly ? isc_tpb_read : isc_tpb_write)};
    if (isolation != Isolation::RepeatableRead) {
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_rec_version);
        if (isolation == Isolation::PastLimbo)
            tpb.push_back(isc_tpb_ignore_limbo);
    } else {
        tpb.push_back(isc_tpb_concurrency);
    }
    tpb.push_back(isc_tpb_wait);
    // The timeout follows as a length byte of 4 and the value with its low byte first: 300 seconds
    // is 0x12C, written 2C 01 00 00. With 0 or less no limit is written and the wait is unbounded.
    if (lockTimeout > 0) {
        const auto seconds = static_cast<unsigned>(lockTimeout);
        tpb.push_back(isc_tpb_lock_timeout);
        tpb.push_back(4);
        for (int i = 0; i < 4; ++i)
            tpb.push_back(static_cast<unsigned char>(seconds >> (8 * i)));
    }
    return tpb;
}

void requireOpen(const Attachment& attachment) {
    if (!attachment.isOpen())
        throw Error(QStringLiteral("La conexión con la base de datos no está abierta"));
}

} // namespace

void setCommitObserver(void (*observer)(CommitPhase)) noexcept {
    g_commitObserver.store(observer);
}

void setLockTimeout(int seconds) noexcept {
    g_lockTimeout.store(seconds);
}

int lockTimeout() noexcept {
    return g_lockTimeout.load();
}

// With a timeout of 10 seconds, 9999 ms is not past it and 10000 ms is. Without a timeout no wait
// counts as past. The product is taken in 64 bits so that large timeouts do not overflow.
bool pastLockWait(qint64 waitedMs) noexcept {
    const int seconds = g_lockTimeout.load();
    return seconds > 0 && waitedMs >= qint64(seconds) * 1000;
}

Transaction::Transaction(Attachment& attachment, Isolation isolation, bool readOnly)
    : m_attachment(attachment), m_isolation(isolation) {
    requireOpen(attachment);
    const std::vector<unsigned char> tpb = parameterBlock(isolation, readOnly, g_lockTimeout.load());
    fb::Status st;
    m_handle = attachment.handle()->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
    st.check();
    attachment.attachTransaction(this);
}

Transaction::Transaction(Attachment& first, Attachment& second, Isolation isolation)
    : m_attachment(first), m_second(&second), m_isolation(isolation) {
    requireOpen(first);
    requireOpen(second);
    if (&first == &second)
        throw Error(QStringLiteral("Una transacción distribuida necesita dos conexiones distintas"));
    const std::vector<unsigned char> tpb = parameterBlock(isolation, false, g_lockTimeout.load());
    fb::Status st;
    Firebird::IDtcStart* builder = fb::master()->getDtc()->startBuilder(&st);
    st.check();
    // Both halves get the same block, so isolation and lock wait are equal in the two databases.
    const auto add = [&](Attachment& a) {
        builder->addWithTpb(&st, a.handle(), static_cast<unsigned>(tpb.size()), tpb.data());
    };
    add(first);
    if (!st.failed())
        add(second);
    if (!st.failed())
        m_handle = builder->start(&st); // disposes of the builder when it succeeds
    if (st.failed()) {
        // The error is copied before the status is cleared for reuse. The builder is still ours
        // after a failure at any step, so it is disposed of before throwing; nothing has been
        // registered yet.
        Error e = fb::makeError(st.get());
        st.clear();
        builder->dispose();
        throw e;
    }
    first.attachTransaction(this);
    second.attachTransaction(this);
}

Transaction::~Transaction() {
    // Rolls back while both attachments still know this transaction, then detaches from them.
    abandon();
    m_attachment.detachTransaction(this);
    if (m_second)
        m_second->detachTransaction(this);
}

void Transaction::prepare() {
    if (!m_handle)
        throw Error(QStringLiteral("La transacción no está activa"));
    // Makes a second call harmless: commit() calls prepare() again after a caller has already run
    // the first phase.
    if (m_prepared)
        return;
    fb::Status st;
    // Without a message of ours the engine records in each database where the other half
    // lives, which is what the recovery of a transaction left in limbo reads.
    m_handle->prepare(&st, 0, nullptr);
    st.check();
    m_prepared = true;
    if (m_second)
        observe(CommitPhase::Prepared);
}

void Transaction::commit() {
    if (!m_handle)
        throw Error(QStringLiteral("La transacción no está activa"));
    if (m_second)
        prepare();
    fb::Status st;
    m_handle->commit(&st);
    st.check();
    // Reached only after success, when the engine has released its interface. After a failed
    // commit the handle stays, so the caller can still roll back.
    m_handle = nullptr;
    if (m_second)
        observe(CommitPhase::Committed);
    // The list is emptied before any work runs. The handle is already null, so work that calls
    // afterCommit() on this transaction gets an exception, and if one item throws, the ones after
    // it are dropped.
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
        // A rollback that failed leaves the interface alive, so our reference is released by hand.
        // The transaction counts as inactive even though the caller gets the error.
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
