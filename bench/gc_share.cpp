// gc_share: tarn-run in the large profile, which on leaving prints to
// standard error how much of its run the garbage collector took: the
// collections, their time, the whole run's time and the collector's share
// of it, and the pairs the heap had grown to.
//
//     build/bench/gc_share program.hs [ARGUMENT...]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "driver/driver.h"
#include "storage/storage.h"

namespace {

std::chrono::steady_clock::time_point started;

void report() {
    storage::GcStatistics s = storage::gcStatistics();
    double run = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    double gc = static_cast<double>(s.nanoseconds) / 1e9;
    std::fprintf(stderr, "collections: %d, collector %.3f s of %.3f s (%.1f %%), heap grown to %d pairs\n",
                 s.collections, gc, run, run > 0 ? 100 * gc / run : 0.0, storage::heapInUse());
}

}  // namespace

int main(int argc, char** argv) {
    driver::selectProfile(argc, argv);
    started = std::chrono::steady_clock::now();
    std::atexit(report);
    console::installTerminal();
    driver::runProgram(argc, argv);
}
