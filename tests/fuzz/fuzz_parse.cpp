// libFuzzer target for the lexer, the layout rule, literate scripts and the
// parser: each input is parsed as a script (plain and literate) and as a
// prompt expression.  Every error must end in the error jump, never in a
// crash, a hang, an internal error or a sanitizer report; the tables are
// rolled back after each input so that one input cannot exhaust them for
// the next.
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "driver/driver.h"
#include "faults.h"
#include "input/input.h"
#include "sandbox.h"
#include "static/analysis.h"
#include "storage/storage.h"

namespace {

std::string plainFile, literateFile;

void install() {
    console::installBackend(console::silentBackend());
    fuzz_faults::install();
    driver::setToggle('i', false);  // imports are not chased: no loader here
    storage::setHeapSize(storage::MIN_HEAP_SIZE);
    storage::control(driver::INSTALL);
    input::control(driver::INSTALL);
    analysis::control(driver::INSTALL);
    storage::addScriptMark("fuzz");
    // Removed with the process, however it ends.
    std::string dir = fuzz_sandbox::scratchDirectory();
    plainFile = dir + "/fuzz.hs";
    literateFile = dir + "/fuzz.lhs";
}

// Runs one parse; an error is the normal outcome for most inputs.
template <typename F>
void attempt(F&& parse) {
    try {
        parse();
    } catch (const driver::RecoveryJump&) {
    }
    driver::setCurrentFile(nullptr);
    input::control(driver::RESET);
    analysis::control(driver::RESET);
    storage::control(driver::RESET);
    storage::rollBackScripts(0);
}

void parseFile(const std::string& name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    attempt([&] { input::parseScript(name.c_str(), static_cast<long>(size)); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool installed = (install(), true);
    (void)installed;
    parseFile(plainFile, data, size);
    parseFile(literateFile, data, size);
    std::string text(reinterpret_cast<const char*>(data), size);
    attempt([&] {
        input::openStringInput(text.c_str());  // up to the first NUL
        input::parseExpression();
    });
    return 0;
}
