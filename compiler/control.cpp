#include "compiler/compiler.h"

namespace compiler {

// This subsystem owns no state yet, so every control code is a no-op.
void control(int) {}

}  // namespace compiler
