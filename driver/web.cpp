// Programs in the web page: there are none to start.  The page's console
// reports the shell escape and `system` as commands that cannot be started
// before they get here, and its editor is the page's own (setEditorOpen);
// these are what the driver's other files link against.
#include <cerrno>

#include "driver/internal.h"

namespace driver {

TerminalLent::TerminalLent() {}
TerminalLent::~TerminalLent() {}

pid_t startProgram(const std::vector<std::string>&, int, int& error) {
    error = ENOSYS;
    return 0;
}

int waitForProgram(pid_t) { return 0; }

}  // namespace driver
