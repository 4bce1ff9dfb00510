// Memory for the areas of the large profile: anonymous mappings without a
// reservation, and what the machine still has to give.  (The web page has
// its own, memory_web.cpp.)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "storage/internal.h"

namespace storage {

namespace detail {

// MAP_NORESERVE: the kernel accounts for a page only when it is touched,
// so an area as large as its capacity costs what is used of it.
void* mapZeroed(size_t bytes) {
    if (bytes == 0) bytes = 1;
    void* area = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return area == MAP_FAILED ? nullptr : area;
}

void unmapZeroed(void* area, size_t bytes) {
    if (bytes == 0) bytes = 1;
    munmap(area, bytes);
}

// The whole pages inside the range go back to the system; they read as
// zeros when they are touched again.
void releaseMemory(void* start, size_t bytes) {
    auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t from = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

bool areasReserve() { return !heapMovesAtEveryCollection(); }

#if defined(TARN_GC_EVERY_ALLOC) && defined(TARN_LARGE)
bool heapMovesAtEveryCollection() {
    static const bool moves = std::getenv("TARN_HEAP_MOVES") != nullptr;
    return moves;
}
#endif

void makeInaccessible(void* start, size_t bytes) {
    if (start != nullptr) mprotect(start, bytes, PROT_NONE);
}

// MemAvailable of /proc/meminfo: what can be used without swapping,
// free memory and reclaimable caches together.
size_t availableMemory() {
    FILE* info = std::fopen("/proc/meminfo", "r");
    if (info == nullptr) return UNKNOWN_MEMORY;
    char line[128];
    size_t kilobytes = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, info) != nullptr)
        found = std::sscanf(line, "MemAvailable: %zu kB", &kilobytes) == 1;
    std::fclose(info);
    return found ? kilobytes * 1024 : UNKNOWN_MEMORY;
}

}  // namespace detail

}  // namespace storage
