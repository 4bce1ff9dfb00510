// The compiler: translation to the core language, pattern-match compilation, lambda lifting and code generation.
#pragma once

namespace compiler {

// RESET, MARK, INSTALL, EXIT and BREAK for this subsystem.
void control(int code);

}  // namespace compiler
