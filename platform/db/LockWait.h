#pragma once

#include "platform/db/Error.h"

#include <QElapsedTimer>
#include <QtGlobal>

namespace db {

// How long a transaction waits for a row another connection holds before it fails with a lock
// time-out: bounded, so that no action hangs on a lock a forgotten or stuck workstation keeps.
// Applies to the transactions started after it is set.
constexpr int kDefaultLockTimeout = 15;
void setLockTimeout(int seconds) noexcept;
int lockTimeout() noexcept;

// Whether a wait of that many milliseconds for rows held elsewhere has spent the bound: a loop
// that retries an update conflict stops then, rather than waiting the bound once more each time.
// (The engine reports a wait that ran out as an update conflict.)
bool pastLockWait(qint64 waitedMs) noexcept;

// Runs `work` (a statement of a read-committed transaction that locks or writes a row) and runs it
// again when it meets an update conflict: the connection that held the row has ended and the
// statement, run again, sees what it committed. A conflict that spent the bounded wait, or the
// twentieth one, reaches the caller. The failed statement leaves the transaction as it was.
template <class Work> decltype(auto) retryConflicts(Work&& work) {
    QElapsedTimer waited;
    waited.start();
    for (int attempt = 0;; ++attempt) {
        try {
            return work();
        } catch (const Error& e) {
            if (!e.isUpdateConflict() || pastLockWait(waited.elapsed()) || attempt >= 20)
                throw;
        }
    }
}

} // namespace db
