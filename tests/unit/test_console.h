// A console backend for unit tests: everything written goes into a string,
// and input lines come from a queue the test fills.
#pragma once

#include <deque>
#include <string>

#include "console/console.h"

namespace testing_console {

struct Capture {
    std::string out;
    std::deque<std::string> lines;
};
Capture& capture();

// Installs the capturing backend (once) and empties the capture.
void install();

}  // namespace testing_console
