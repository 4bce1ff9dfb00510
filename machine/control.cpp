// The abstract machine's control step.
#include <cstdlib>

#include "driver/driver.h"
#include "machine/internal.h"

namespace machine {

namespace detail {

State& state() {
    static State s;
    return s;
}

}  // namespace detail

// INSTALL allocates the code store and emits the shared FAIL (the
// environment variable TARN_DISASSEMBLE turns on the listing of every block
// as it is compiled) and offers the collector the cached values of constant
// applicative forms when the heap runs short; RESET forgets the catching
// evaluations an abandoned command left; MARK traces the evaluator's
// registers.
void control(int code) {
    switch (code) {
    case driver::INSTALL: {
        detail::installCodeStore();
        storage::setSpaceReleaser(detail::forgetConstantValues);
        const char* listing = std::getenv("TARN_DISASSEMBLE");
        detail::state().disassembly = listing != nullptr && *listing != '\0' && *listing != '0';
        detail::resetEvaluator();
        break;
    }
    case driver::RESET:
    case driver::BREAK:
    case driver::EXIT: detail::resetEvaluator(); break;
    case driver::MARK: detail::markEvaluatorRoots(); break;
    default: break;
    }
}

void setDisassembly(bool on) { detail::state().disassembly = on; }
bool disassembly() { return detail::state().disassembly; }

}  // namespace machine
