#pragma once

#include "platform/db/Attachment.h"

#include <functional>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace db {

enum class Isolation {
    ReadCommitted,  // sees what others commit; waits on locked rows (the connections' default)
    RepeatableRead, // one snapshot for the whole transaction
    // Read committed and read only, reading past rows that a commit left half done in limbo
    // (their last committed version): to name what such a row blocks.
    PastLimbo,
};

// The two phases of a commit over two databases, as a program may watch them: both halves
// prepared (the first phase done), both committed (the second one done).
enum class CommitPhase { Prepared, Committed };
// Called at each phase of every commit over two databases of the process; none by default. The
// stress program stops itself there to prove what a workstation switched off at that moment
// leaves behind.
void setCommitObserver(void (*observer)(CommitPhase)) noexcept;

// A transaction on one attachment, or on two at once. Rolls back when destroyed unless
// committed; never commits by itself.
//
// Over two attachments (the company's and the accounting database, for instance) it is one
// distributed transaction: statements of either attachment run in it, and commit() first
// prepares both (the first phase of the two-phase commit), then commits both, so that both
// keep the changes or neither does. A program that ends between the phases leaves the two
// halves in limbo; Services::recoverLimbo resolves them.
class Transaction : public AttachmentUser {
public:
    explicit Transaction(Attachment& attachment, Isolation isolation = Isolation::ReadCommitted, bool readOnly = false);
    Transaction(Attachment& first, Attachment& second, Isolation isolation = Isolation::ReadCommitted);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Over two attachments: prepares both when not yet prepared, then commits both; then runs the
    // work left for after the commit.
    void commit();
    void rollback();
    // The first phase alone: both attachments promise to commit. Nothing more may run in the
    // transaction; commit() or rollback() ends it.
    void prepare();
    // Work to run once the transaction has committed, in the order given: writes into databases
    // outside it (audit rows) that may only follow a committed change. Dropped when the
    // transaction rolls back. A failure of that work reaches the caller of commit(); the commit
    // stands.
    void afterCommit(std::function<void()> work);
    bool isActive() const noexcept { return m_handle != nullptr; }
    bool isPrepared() const noexcept { return m_prepared; }
    // The attachment it was started on (the first one of two).
    Attachment& attachment() const noexcept { return m_attachment; }
    // The second attachment of a transaction over two; null otherwise.
    Attachment* second() const noexcept { return m_second; }
    // Whether statements of `attachment` run in this transaction.
    bool covers(const Attachment& attachment) const noexcept {
        return &attachment == &m_attachment || &attachment == m_second;
    }
    Isolation isolation() const noexcept { return m_isolation; }

    Firebird::ITransaction* handle() const noexcept { return m_handle; }
    // Rolls back, ignoring a failure: the attachment is closing or the transaction is dropped.
    void abandon() noexcept;

private:
    void attachmentClosing() noexcept override { abandon(); }
    void attachmentDropping() override { rollback(); }

    Attachment& m_attachment;
    Attachment* m_second = nullptr;
    Isolation m_isolation;
    bool m_prepared = false;
    Firebird::ITransaction* m_handle = nullptr;
    std::vector<std::function<void()>> m_afterCommit;
};

} // namespace db
