// Arrays and the mutable arrays of state threads.
// Not built yet: every row reports that its primitive is not available.
#include "prims/internal.h"
#include "prims/results.h"

namespace prims::detail {

namespace {

const PrimEntry TABLE[] = {
    {"primArray", 3, notAvailable},
    {"primUpdate", 3, notAvailable},
    {"primAccum", 4, notAvailable},
    {"primAccumArray", 5, notAvailable},
    {"primAmap", 2, notAvailable},
    {"primSubscript", 3, notAvailable},
    {"primBounds", 1, notAvailable},
    {"primElems", 1, notAvailable},
    {"eltUndef", 0, failPrimitive},
    {"outBounds", 2, failPrimitive},
    {"STNewArr", 4, notAvailable},
    {"STReadArr", 4, notAvailable},
    {"STWriteArr", 5, notAvailable},
    {"STFreeze", 2, notAvailable},
    {"STBounds", 1, notAvailable},
    {"STArrEq", 2, notAvailable},
    {nullptr, 0, nullptr},
};

PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& arrayModule() { return module_; }

}  // namespace prims::detail
