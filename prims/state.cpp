// State threads and mutable variables.
// Not built yet: every row reports that its primitive is not available.
#include "prims/internal.h"

namespace prims::detail {

namespace {

const PrimEntry TABLE[] = {
    {"STRun", 1, notAvailable},
    {"STReturn", 1, notAvailable},
    {"STBind", 3, notAvailable},
    {"STInter", 2, notAvailable},
    {"STNew", 2, notAvailable},
    {"STAssign", 3, notAvailable},
    {"STDeref", 2, notAvailable},
    {"STMutVarEq", 2, notAvailable},
    {"STEql", 3, notAvailable},
    {"STHash", 2, notAvailable},
    {nullptr, 0, nullptr},
};

PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& stateModule() { return module_; }

}  // namespace prims::detail
