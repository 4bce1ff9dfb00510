// Primitives: the built-in routines bound to the prelude's primitive declarations.
#pragma once

namespace prims {

// RESET, MARK, INSTALL, EXIT and BREAK for this subsystem.
void control(int code);

// Registers the table of primitive names and creates, in the prelude
// module, the internal names bound to its rows and the predefined names
// the prelude defines (part of INSTALL).
void installNames();

}  // namespace prims
