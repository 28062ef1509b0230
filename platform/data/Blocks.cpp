#include "platform/data/Blocks.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace data {
namespace {

std::atomic<std::size_t> g_largeBytes{0};

std::size_t wholePages(std::size_t bytes) {
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

// A mapping of `whole` bytes starting on a large page: one large page more is mapped, and what lies
// before the boundary and after the end is given back at once.
void* alignedMapping(std::size_t whole) {
    const std::size_t mapped = whole + kLargePage;
    void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
    if (aligned > start)
        munmap(p, aligned - start);
    if (const std::size_t after = start + mapped - (aligned + whole); after > 0)
        munmap(reinterpret_cast<void*>(aligned + whole), after);
    return reinterpret_cast<void*>(aligned);
}

} // namespace

void* allocateBlock(std::size_t bytes) {
    if (bytes < kLargePage) {
        if (void* block = std::malloc(bytes == 0 ? 1 : bytes))
            return block;
        throw std::bad_alloc();
    }
    const std::size_t whole = wholePages(bytes);
    void* block = alignedMapping(whole);
    if (!block)
        throw std::bad_alloc();
    // Only a wish: without large pages the block is ordinary memory.
    (void)madvise(block, whole, MADV_HUGEPAGE);
    g_largeBytes += whole;
    return block;
}

void freeBlock(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    if (bytes < kLargePage) {
        std::free(block);
        return;
    }
    const std::size_t whole = wholePages(bytes);
    munmap(block, whole);
    g_largeBytes -= whole;
}

std::size_t largeBlockBytes() noexcept {
    return g_largeBytes.load();
}

} // namespace data
