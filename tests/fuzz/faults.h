// Makes the interpreter's own faults findings: an internal or a fatal error
// shows a message box before anything else, and the fuzz targets install a
// user interface whose message box aborts on them, which libFuzzer reports
// as a crash with the input.  Every other box (the interruption's) is
// ignored.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/driver.h"

namespace fuzz_faults {

// Run before the abort, when set: a target whose inputs share state writes
// down the inputs that came before.
inline void (*beforeAbort)() = nullptr;

inline void messageBox(const char* text) {
    if (std::strncmp(text, "INTERNAL ERROR", 14) == 0 || std::strncmp(text, "FATAL ERROR", 11) == 0) {
        std::fprintf(stderr, "fuzz target: %s\n", text);
        if (beforeAbort) beforeAbort();
        std::abort();
    }
}

inline void install() {
    static const driver::UserInterface faultsAbort = {messageBox, nullptr, nullptr, nullptr};
    driver::installUserInterface(&faultsAbort);
}

}  // namespace fuzz_faults
