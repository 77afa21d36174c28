#include "core/Memory.hpp"

#include <malloc.h>

#include <cstddef>

namespace core {

namespace {
constexpr std::size_t kKeepAtHeapTop = 0;  // bytes left untrimmed at the top of the main heap
}  // namespace

void ReturnFreeMemory() { malloc_trim(kKeepAtHeapTop); }

}  // namespace core
