// The whole interpreter installed as tarn starts it, for the fixtures that
// then load the real prelude of the source tree: the capturing console, no
// progress dots, the default options and heap, and the outer end of the
// machine stack for the collector.
#pragma once

#include <string>

#include "driver/driver.h"
#include "stack_top.h"
#include "storage/storage.h"
#include "test_console.h"

namespace testing_interpreter {

inline void install() {
    testing_console::install();
    driver::setToggle('.', false);
    driver::initScripts();
    driver::setOptionDefaults();
    storage::setHeapSize(storage::DEFAULT_HEAP_SIZE);
    storage::setStackBase(testing_stack::stackTop());
    const std::string prelude = std::string(TARN_SOURCE_HOME) + "/lib/Prelude.hs";
    driver::setPreludeFile(prelude.c_str());
    driver::broadcastControl(driver::INSTALL);
}

}  // namespace testing_interpreter
