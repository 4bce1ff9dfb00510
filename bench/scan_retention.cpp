// scan_retention: the terminal interpreter, which on leaving prints to
// standard error what its garbage collections saw: the fewest pairs one of
// them recovered (the heap's fullest point, as the heap size less that),
// and how many pairs the machine-stack scan kept alive that no explicit
// root reached.  Those pairs are garbage held by stray stack words, which
// differ from run to run; a load that needs them is not repeatable.
//
//     build/bench/scan_retention [tarn options] script.hs < /dev/null
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "driver/driver.h"
#include "storage/storage.h"

namespace {

void report() {
    storage::GcStatistics s = storage::gcStatistics();
    int peak = s.collections > 0 ? storage::heapSize() - s.fewestRecovered : 0;
    std::fprintf(stderr,
                 "collections: %d, fewest pairs recovered: %d (heap of %d, so at most %d live)\n"
                 "stack scan: %d collections scanned, pairs kept by the scan alone: last %d, largest %d, total %ld\n",
                 s.collections, s.fewestRecovered, storage::heapSize(), peak, s.scans, s.scanKeptLast,
                 s.scanKeptLargest, static_cast<long>(s.scanKeptTotal));
}

}  // namespace

int main(int argc, char** argv) {
    std::atexit(report);
    console::installTerminal();
    driver::interpreterMain(argc, argv);
}
