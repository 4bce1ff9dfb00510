// Memory for the areas of the large profile in the web page.  WebAssembly
// has one block of memory, which grows (up to the maximum the module was
// linked for, as far as the browser gives it) and never shrinks, and has
// no pages that cost nothing until they are touched: an area is allocated
// and zeroed at once, and what is freed stays with the module for its next
// allocations.  So an area is exactly as large as what it is made for, and
// the heap moves to a bigger block when it grows (cells.cpp).
#include <emscripten/heap.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "storage/internal.h"

namespace storage {

namespace detail {

void* mapZeroed(size_t bytes) { return std::calloc(bytes == 0 ? 1 : bytes, 1); }

void unmapZeroed(void* area, size_t) { std::free(area); }

void releaseMemory(void*, size_t) {}

bool areasReserve() { return false; }

// The module's memory may still grow to its maximum; of what it has, the
// part beyond the allocator's break and the free blocks inside it are
// free (mallinfo's figures are ints that may wrap past 2 GiB).
size_t availableMemory() {
    uint64_t top = reinterpret_cast<uintptr_t>(sbrk(0));
    uint64_t largest = emscripten_get_heap_max();
    uint64_t free = (largest > top ? largest - top : 0) + static_cast<unsigned>(mallinfo().fordblks);
    return free < UNKNOWN_MEMORY ? static_cast<size_t>(free) : UNKNOWN_MEMORY - 1;
}

}  // namespace detail

}  // namespace storage
