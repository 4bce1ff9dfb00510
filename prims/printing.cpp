// The lazy value printer and the number printers.
// Not built yet: every row reports that its primitive is not available.
#include "prims/internal.h"

namespace prims::detail {

namespace {

const PrimEntry TABLE[] = {
    {"print", 3, notAvailable},
    {"nprint", 3, notAvailable},
    {"lprint", 2, notAvailable},
    {"nlprint", 2, notAvailable},
    {"sprint", 2, notAvailable},
    {"nsprint", 2, notAvailable},
    {"primShowsInt", 3, notAvailable},
    {"primShowsInteger", 3, notAvailable},
    {"primShowsFloat", 3, notAvailable},
    {"primShowsDouble", 3, notAvailable},
    {nullptr, 0, nullptr},
};

PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& printingModule() { return module_; }

}  // namespace prims::detail

// Until the value printer exists the failing expression is shown by the
// expression printer of the messages.
#include "console/console.h"
#include "driver/driver.h"
#include "output/output.h"

namespace prims {

void reportProgramError(const char* label, Cell e) {
    console::streamPrintf(stderr, "\n%s error: {", label);
    output::printExpression(stderr, e);
    console::streamPrintf(stderr, "}");
    driver::endErrorOutput();
}

}  // namespace prims
