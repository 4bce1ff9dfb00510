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

// The code store up to its top (storage has restored the top already),
// the state of emission and of the evaluator, and the registers.  The
// listing switch comes from this process's environment and stays.
void imageMachine() {
    using storage::imageValue;
    State& s = state();
    storage::imageArea("machine.code", s.store.get(), static_cast<size_t>(storage::codeStoreTop()) * sizeof(Word));
    imageValue("machine.emit", s.emit);
    imageValue("machine.catchDepth", s.catchDepth);
    imageValue("machine.catchesFail", s.catchesFail);
    imageValue("machine.failing", s.failing);
    imageValue("machine.reductions", reductionCount);
    imageValue("machine.resultHead", resultHead);
    imageValue("machine.resultInt", resultInt);
    imageValue("machine.resultFloat", resultFloat);
    imageValue("machine.resultDouble", resultDouble);
    imageValue("machine.resultArgCount", resultArgCount);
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
    case driver::SAVE_IMAGE:
    case driver::RESTORE_IMAGE: detail::imageMachine(); break;
    default: break;
    }
}

void setDisassembly(bool on) { detail::state().disassembly = on; }
bool disassembly() { return detail::state().disassembly; }

}  // namespace machine
