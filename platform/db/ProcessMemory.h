#pragma once

namespace db {

// Work that grows with assets, lines or months reads its rows into memory and lets them go when it
// ends. The C library would hand each large block back to the system when it is freed and fault
// fresh pages in for the next, and on a virtual machine each of those costs the processors more
// than the work done in the block. The process keeps what it frees, up to a bound, for the next
// work to reuse. Called once the engine starts; calling it again changes nothing.
void keepFreedMemory() noexcept;

} // namespace db
