#pragma once

namespace db {

// The embedded engine keeps the lock table of each database, shared by every program that has
// it open, in a file mapped into each of them, guarded by a mutex that lives in that file. The
// engine as packaged here makes that mutex an ordinary one: a program killed while it holds it
// (a workstation switched off, a process ended by force) leaves it held for ever, and every other
// program on that database then waits for ever at its next lock. This process makes each mutex it
// places in shared memory robust instead: the next program to take one whose holder died is given
// it, marks it usable again and goes on, and the engine, seeing the holder gone, mends what that
// program left half done in the table. Nothing to call: linking platform/db is enough; the
// function says whether it is in force in this process.
bool sharedMutexesRecover() noexcept;

} // namespace db
