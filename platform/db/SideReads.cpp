#include "platform/db/SideReads.h"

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

int sideReadCount() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 6);
}

} // namespace db
