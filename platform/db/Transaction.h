#pragma once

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

    void commit();
    void rollback();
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
};

} // namespace db
