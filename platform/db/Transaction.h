#pragma once

#include <functional>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace db {

class Attachment;

enum class Isolation {
    ReadCommitted,  // sees what others commit; waits on locked rows (the connections' default)
    RepeatableRead, // one snapshot for the whole transaction
};

// A transaction on one attachment. Rolls back when destroyed unless committed; never commits by
// itself.
class Transaction {
public:
    explicit Transaction(Attachment& attachment, Isolation isolation = Isolation::ReadCommitted,
                         bool readOnly = false);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits, then runs the work left for after the commit.
    void commit();
    void rollback();
    // Work to run once the transaction has committed, in the order given: writes into databases
    // outside it (audit rows) that may only follow a committed change. Dropped when the
    // transaction rolls back. A failure of that work reaches the caller of commit(); the commit
    // stands.
    void afterCommit(std::function<void()> work);
    bool isActive() const noexcept { return m_handle != nullptr; }
    Attachment& attachment() const noexcept { return m_attachment; }
    Isolation isolation() const noexcept { return m_isolation; }

    Firebird::ITransaction* handle() const noexcept { return m_handle; }
    // Rolls back, ignoring a failure: the attachment is closing or the transaction is dropped.
    void abandon() noexcept;

private:
    Attachment& m_attachment;
    Isolation m_isolation;
    Firebird::ITransaction* m_handle = nullptr;
    std::vector<std::function<void()>> m_afterCommit;
};

} // namespace db
