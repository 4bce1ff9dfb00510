// The compiler: translation to the core language, pattern-match compilation, lambda lifting and code generation.
#pragma once

#include <cstdint>

#include "storage/storage.h"

namespace compiler {

// RESET, MARK, INSTALL, EXIT and BREAK for this subsystem.
void control(int code);

// Compiles the expression typed at the prompt; the code at the address
// builds its graph and returns, leaving it on the evaluation stack.
int32_t compileExpression(storage::Cell e);

}  // namespace compiler
