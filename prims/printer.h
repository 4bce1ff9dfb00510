// The value printer's accumulator, shared by the printing rows and the
// program-error report.
//
// THE ACCUMULATOR is a list built backwards: its head is the last piece
// added.  Each piece is one pair whose fst is either a consChar cell (one
// character) or a printing primitive applied to all its arguments but the
// continuation string.  finishOutput reverses it in place onto the rest of
// the output, which turns every piece into an application of its fst to
// the output after it: c : rest for a character, p n x rest for a deferred
// part.  The reversed list is therefore the Haskell string itself.
//
// A routine evaluates everything it needs first and only then starts its
// output, so that printing primitives reduced meanwhile (by evaluating a
// list element, say) cannot mix their pieces with its own.  Values given
// to the add operations are read from evaluation-stack slots at the moment
// they are added, since every addition allocates.
#pragma once

#include "prims/internal.h"

namespace prims::detail {

// Empties the accumulator.
void startOutput();
void addChar(int c);
void addText(const char* text);
// A deferred application of printer p ("print" or "nprint") at precedence
// d to the value in the stack slot.
void addDeferred(Name p, int d, int slot);
// A deferred application of a list-tail printer to the value in the slot.
void addDeferredTail(Name tailPrinter, int slot);
// "{" + the value in the slot printed as it stands + "}".
void addBraced(int slot);
// The accumulated output followed by tail; the accumulator is left empty.
// Allocates nothing.
Cell finishOutput(Cell tail);

// Puts back what an abandoned program-error report changed (RESET).
void resetProgramErrorReport();

}  // namespace prims::detail
