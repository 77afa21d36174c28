#include "core/Memory.hpp"

#include <malloc.h>

#include <cstddef>

namespace core {

namespace {
constexpr std::size_t kKeepAtHeapTop = 0;       // bytes left untrimmed at the top of the main heap
constexpr int kLargeBlockBytes = 1024 * 1024;  // from here on a block is mapped on its own
}  // namespace

void KeepLargeBlocksApart() { mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes); }

void ReturnFreeMemory() { malloc_trim(kKeepAtHeapTop); }

}  // namespace core
