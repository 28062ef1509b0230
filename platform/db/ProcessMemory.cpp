#include "platform/db/ProcessMemory.h"

#include <malloc.h>

namespace db {

void keepFreedMemory() noexcept {
    // Blocks up to the largest size the C library takes from its heap are not mapped one by one,
    // and the top of the heap goes back to the system only past a quarter of a gigabyte free.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

} // namespace db
