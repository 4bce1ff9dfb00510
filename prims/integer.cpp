// Integer primitives.
// Not built yet: every row reports that its primitive is not available.
#include "prims/internal.h"

namespace prims::detail {

namespace {

const PrimEntry TABLE[] = {
    {"primPlusInteger", 2, notAvailable},
    {"primMinusInteger", 2, notAvailable},
    {"primMulInteger", 2, notAvailable},
    {"primQrmInteger", 2, notAvailable},
    {"primNegInteger", 1, notAvailable},
    {"primEvenInteger", 1, notAvailable},
    {"primIntToInteger", 1, notAvailable},
    {"primIntegerToInt", 1, notAvailable},
    {"primIntegerToFloat", 1, notAvailable},
    {"primIntegerToDouble", 1, notAvailable},
    {"primEqInteger", 2, notAvailable},
    {"primCmpInteger", 2, notAvailable},
    {nullptr, 0, nullptr},
};

PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& integerModule() { return module_; }

}  // namespace prims::detail
