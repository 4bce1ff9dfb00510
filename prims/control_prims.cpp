// Control primitives (fatbar, sel, if, seq, ...) and the primitives behind derived instances.
// Not built yet: every row reports that its primitive is not available.
#include "prims/internal.h"

namespace prims::detail {

namespace {

const PrimEntry TABLE[] = {
    {"fatbar", 2, notAvailable},
    {"fail", 0, notAvailable},
    {"catchError", 1, notAvailable},
    {"undefMem", 1, notAvailable},
    {"gcBhole", 0, notAvailable},
    {"error", 1, notAvailable},
    {"sel", 3, notAvailable},
    {"if", 3, notAvailable},
    {"trace", 2, notAvailable},
    {"makeMem", 2, notAvailable},
    {"strict", 2, notAvailable},
    {"seq", 2, notAvailable},
    {"primUnsafeCoerce", 1, notAvailable},
    {"conCmp", 2, notAvailable},
    {"enRange", 1, notAvailable},
    {"enIndex", 2, notAvailable},
    {"enInRng", 2, notAvailable},
    {"enToEn", 2, notAvailable},
    {"enFrEn", 1, notAvailable},
    {"enFrom", 1, notAvailable},
    {"enFrTh", 2, notAvailable},
    {"enFrTo", 2, notAvailable},
    {nullptr, 0, nullptr},
};

PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& controlModule() { return module_; }

}  // namespace prims::detail
