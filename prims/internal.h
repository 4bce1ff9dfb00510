// Declarations shared by the files of the primitives subsystem: each
// family's primitive module, registered by control.cpp in the fixed order,
// and the routine that stands for a primitive whose family is not built.
#pragma once

#include "machine/machine.h"
#include "prims/prims.h"
#include "storage/storage.h"

namespace prims::detail {

using storage::PrimEntry;
using storage::PrimModule;

// The families in registration (and search) order.  The first family is
// split in two modules, control and numbers, which changes nothing but the
// file each lives in.
PrimModule& controlModule();   // control and derived-instance rows
PrimModule& numericModule();   // Int, Char, Float and Double
PrimModule& printingModule();
PrimModule& arrayModule();
PrimModule& integerModule();
PrimModule& ioModule();
PrimModule& stateModule();

// The routine of a row whose family is not part of this version: reports
// the primitive, named by the Name it was called through, as not available.
void notAvailable(int base);
// The Name at the head of the frame's redex (or the cell there when the
// head is not a Name).
storage::Name redexFunction(int base);

// Evaluates the state token in the frame slot (state.cpp): the tokens of
// the thread before it first, oldest first, so that a long thread does not
// nest one evaluation per action.
void evaluateState(int slot);

// The redex becomes the pair (x, s) of a state-thread primitive's result
// and the token in the frame slot (state.cpp).
void stateResult(int base, storage::Cell x, int stateSlot);

// The names created at INSTALL, filled in by control.cpp.
InternalNames& mutableNames();

}  // namespace prims::detail
