// table_usage: the terminal interpreter, which on leaving prints how much of
// each fixed table the session used: names, instances, type constructors,
// classes, modules, code store words and free heap pairs after a
// collection.  Run it with a script and ":q" to see what the prelude and
// the script leave for users.
//
//     echo :q | build/bench/table_usage [tarn options] [script.hs]
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "driver/driver.h"
#include "storage/storage.h"

namespace {

using namespace storage;

void report() {
    std::fprintf(stderr,
                 "names %d of %d, instances %d of %d, type constructors %d of %d, classes %d of %d, "
                 "modules %d of %d, code %ld of %ld words\n",
                 nameHwm() - NAME_BASE, NAME_CAPACITY, instHwm() - INSTANCE_BASE, INSTANCE_CAPACITY,
                 tyconHwm() - TYCON_BASE, TYCON_CAPACITY, classHwm() - CLASS_BASE, CLASS_CAPACITY,
                 moduleHwm() - MODULE_BASE, MODULE_CAPACITY, static_cast<long>(codeStoreTop()),
                 static_cast<long>(CODE_STORE_SIZE));
}

}  // namespace

int main(int argc, char** argv) {
    std::atexit(report);
    console::installTerminal();
    driver::interpreterMain(argc, argv);
}
