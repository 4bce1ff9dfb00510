// The abstract machine: the code store, its instruction set and the graph-reduction evaluator.
#pragma once

namespace machine {

// RESET, MARK, INSTALL, EXIT and BREAK for this subsystem.
void control(int code);

}  // namespace machine
