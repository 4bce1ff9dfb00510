#include "prims/prims.h"

namespace prims {

// This subsystem owns no state yet, so every control code is a no-op.
void control(int) {}

}  // namespace prims
