#pragma once

#include <cstddef>

namespace data {

// Memory for the rows a dataset holds. A request of a large page or more gets whole large pages of
// its own, aligned on one, and asks the kernel to back them with large pages: the first write to
// each fresh 4 KB page costs a fault, and on a shared virtual machine those faults, not the copying,
// were most of the time a dataset of many rows took to open. Smaller requests are plain heap memory,
// so that a dataset of a few rows does not hold a large page.
inline constexpr std::size_t kLargePage = std::size_t{2} * 1024 * 1024;

// At least `bytes` bytes; throws std::bad_alloc when there is no memory. Given back by freeBlock
// with the same `bytes`.
void* allocateBlock(std::size_t bytes);
void freeBlock(void* block, std::size_t bytes) noexcept;

// The bytes the blocks of large pages now hold, which the heap's own figures leave out.
std::size_t largeBlockBytes() noexcept;

} // namespace data
