#pragma once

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

} // namespace db
