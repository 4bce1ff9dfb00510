// Primitives: the built-in routines bound to the prelude's primitive declarations.
#pragma once

namespace prims {

// RESET, MARK, INSTALL, EXIT and BREAK for this subsystem.
void control(int code);

}  // namespace prims
