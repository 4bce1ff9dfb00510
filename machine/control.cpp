#include "machine/machine.h"

namespace machine {

// This subsystem owns no state yet, so every control code is a no-op.
void control(int) {}

}  // namespace machine
