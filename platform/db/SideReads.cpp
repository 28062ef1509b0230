#include "platform/db/SideReads.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace db {

std::vector<KeyRange> splitKeys(int low, int high, int parts) {
    std::vector<KeyRange> ranges;
    if (low > high || parts < 1)
        return ranges;
    const qint64 width = qint64(high) - low + 1;
    const qint64 count = std::min<qint64>(parts, width);
    qint64 first = low;
    for (qint64 k = 1; k <= count; ++k) {
        const qint64 last = low + width * k / count - 1;
        ranges.push_back({static_cast<int>(first), static_cast<int>(last)});
        first = last + 1;
    }
    return ranges;
}

namespace {

// The cores the calling thread may run on, or the machine's when its mask cannot be read.
int usableCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        return CPU_COUNT(&allowed);
    return static_cast<int>(std::thread::hardware_concurrency());
}

} // namespace

int sideReadCount() {
    return std::clamp(usableCores() - 1, 1, 6);
}

} // namespace db
