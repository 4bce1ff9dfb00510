// scan_retention: the terminal interpreter, which on leaving prints to
// standard error how many pairs the collector's machine-stack scan kept
// alive that no explicit root reached, over every collection that scanned.
// Those pairs are garbage held by stray stack words, which differ from run
// to run; a load that needs them is not repeatable.
//
//     build/bench/scan_retention script.hs < /dev/null
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "driver/driver.h"
#include "storage/storage.h"

namespace {

void report() {
    storage::ScanStatistics s = storage::scanStatistics();
    std::fprintf(stderr, "stack scan: %d collections scanned, pairs kept by the scan alone: last %d, largest %d, total %ld\n",
                 s.collections, s.last, s.largest, static_cast<long>(s.total));
}

}  // namespace

int main(int argc, char** argv) {
    std::atexit(report);
    console::installTerminal();
    driver::interpreterMain(argc, argv);
}
