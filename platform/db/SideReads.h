#pragma once

#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"

#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {

// The integer keys from `first` to `last`, both included.
struct KeyRange {
    int first = 0;
    int last = 0;
};

// The keys from `low` to `high` cut into at most `parts` consecutive ranges of about the same
// width that hold every key once; none when `low` is above `high`.
std::vector<KeyRange> splitKeys(int low, int high, int parts);

// How many reads are worth running beside the calling thread: one less than the cores the
// calling thread may run on (its affinity mask, which a pinned run has fewer of than the
// machine), one at least and six at most (more wait on each other in the engine, or for a core,
// for little gain).
int sideReadCount();

// Reads run beside the calling thread, each on a thread, an attachment and a read-only snapshot
// transaction of its own, on the database `like` is attached to. A read sees what was committed
// when it started and never what an open transaction of the caller has written: give them only
// rows the caller has not changed, and start them once the caller's own transaction has started,
// so that they see at least what it sees.
template <class R> class SideReads {
public:
    using Read = std::function<R(Transaction&)>;

    explicit SideReads(const Attachment& like) : m_location(like.location()), m_credentials(like.credentials()) {}
    // Reads still running are waited for (a future of std::async waits when it goes); what they
    // give or throw is dropped.
    ~SideReads() = default;
    SideReads(const SideReads&) = delete;
    SideReads& operator=(const SideReads&) = delete;

    void start(Read read) {
        auto result = std::async(std::launch::async,
                                 [location = m_location, credentials = m_credentials, read]() -> std::optional<R> {
                                     Attachment attachment(location, credentials);
                                     try {
                                         attachment.open();
                                     } catch (const Error&) {
                                         return std::nullopt; // read by the caller instead
                                     }
                                     Transaction transaction(attachment, Isolation::RepeatableRead, true);
                                     return read(transaction);
                                 });
        m_reads.push_back({std::move(read), std::move(result)});
    }

    // What each read gave, in the order they were started, once every one has ended; the first
    // failure among them is thrown instead. A read the database gave no attachment of its own
    // (one more than it admits, a file closed to others) runs now in `own`, the caller's
    // transaction, and sees what it has written.
    std::vector<R> results(Transaction& own) {
        std::vector<R> r;
        std::exception_ptr failure;
        for (Pending& p : m_reads) {
            try {
                std::optional<R> value = p.result.get();
                r.push_back(value ? std::move(*value) : p.read(own));
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        m_reads.clear();
        if (failure)
            std::rethrow_exception(failure);
        return r;
    }

private:
    struct Pending {
        Read read;
        std::future<std::optional<R>> result;
    };

    QString m_location;
    Credentials m_credentials;
    std::vector<Pending> m_reads;
};

// Reads of the ranges of the keys from `low` to `high`, started at once beside the calling
// thread, which may go on with its own connection meanwhile; results() gives what `read` gave for
// each range, in the order of the ranges. The keys are cut into several ranges per side read
// (sideReadCount()), and each side read takes the next range left as soon as it is free, so that a
// read slowed down does not hold the others back; every range is read once. As with SideReads, for
// rows the caller has not changed.
template <class R> class RangeReads {
public:
    using Read = std::function<R(Transaction&, const KeyRange&)>;

    RangeReads(Transaction& own, int low, int high, Read read)
        : m_ranges(std::make_shared<const std::vector<KeyRange>>(splitKeys(low, high, m_readers * kRangesPerRead))),
          m_reads(own.attachment()) {
        const auto next = std::make_shared<std::atomic<std::size_t>>(0);
        for (int i = 0; i < m_readers && i < static_cast<int>(m_ranges->size()); ++i)
            m_reads.start([ranges = m_ranges, next, read](Transaction& t) {
                std::vector<std::pair<std::size_t, R>> done;
                for (std::size_t k = (*next)++; k < ranges->size(); k = (*next)++)
                    done.emplace_back(k, read(t, (*ranges)[k]));
                return done;
            });
    }

    // Waits for every read; a side read given no attachment of its own reads what is left in
    // `own`, the caller's transaction (see SideReads::results).
    std::vector<R> results(Transaction& own) {
        std::vector<std::optional<R>> byRange(m_ranges->size());
        for (auto& done : m_reads.results(own))
            for (auto& [k, value] : done)
                byRange[k].emplace(std::move(value));
        std::vector<R> r;
        r.reserve(byRange.size());
        for (std::optional<R>& value : byRange)
            r.push_back(std::move(*value));
        return r;
    }

private:
    static constexpr int kRangesPerRead = 4;
    const int m_readers = sideReadCount();
    std::shared_ptr<const std::vector<KeyRange>> m_ranges;
    SideReads<std::vector<std::pair<std::size_t, R>>> m_reads;
};

} // namespace db
