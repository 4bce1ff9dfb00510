// The compiler: checked definitions become code for the abstract machine.
//
// Four steps, one file each:
//   translate.cpp  the syntactic sugar goes (lambdas, case, lists,
//                  comprehensions, do, records, pattern bindings, runST,
//                  newtype and strict constructors, `otherwise`), leaving
//                  the core form
//   match.cpp      equations become match trees (CASE_EXPR, DISCRTEST,
//                  FATBAR, GUARD_LIST) and every variable is resolved to
//                  a frame offset, a local function or a global Name
//   lift.cpp       local functions become global Names that take their
//                  free values as leading arguments; offsets are renumbered
//                  to the frame of the finished function; the driver for
//                  scripts, members and the prompt expression
//   codegen.cpp    `build` and `make` emit the code of one function body,
//                  and the code of selectors and strict-constructor
//                  wrappers
//
// THE CORE FORM (what translate leaves): variables, Names, literals,
// dictionary cells and selectors, tuple constructors, characters,
// applications, IF_EXPR, LET_EXPR(pair(bindings, body)) whose bindings are
// pair(variable, alternatives), an alternative pair(patterns, right-hand
// side), and right-hand sides that are expressions, GUARD_LIST(list of
// pair(guard, expression)) or LET_EXPR around a right-hand side.  Patterns
// keep the shapes the type checker left.
#pragma once

#include <cstdint>

#include "storage/storage.h"

namespace compiler {

using storage::Cell;
using storage::Name;

// RESET, MARK, INSTALL, EXIT and BREAK for this subsystem.
void control(int code);

// ---------------------------------------------------------------- translation

// The core form of an expression; the tree is rewritten in place and the
// result returned (it may be a new node).
Cell translate(Cell e);
// A typed binding group: the list of its core bindings.
Cell translateGroup(Cell group);
// A typed right-hand side: an expression, a GUARD_LIST without lines, or a
// LET_EXPR of local bindings around either.
Cell translateRhs(Cell rhs);

// Whether a pattern matches every value: variables, wildcards, lazy
// patterns, and tuples or sole constructors of their types applied to such
// patterns (the type checker asks for generators too).
bool isIrrefutable(Cell p);

// ---------------------------------------------------------------- the driver

// Compiles the script that has just been type-checked: its binding groups
// in dependency order, then its typed member implementations, with the
// progress text "Compiling".  Each compiled group's syntax trees are
// dropped at once, so that the heap keeps only types, tables and graph.
void compileScript();

// The expression typed at the prompt, already type-checked (and wrapped for
// printing): the address of code that, run with base -1 on an empty
// evaluation stack, leaves the expression's graph on top and returns.
// Local functions become Names with no owner, rolled back with the
// prompt's temporary mark.
int32_t compileExpression(Cell e);

// ---------------------------------------------------------------- code of declarations

// The code of a field selector (its type and arity already set): evaluate
// the record and return the field, or fail for a constructor without it.
void generateSelector(Name selector);
// A data constructor with strict fields (positions: a list of Int cells, in
// increasing order) gets a wrapper that evaluates those arguments first;
// its definition field becomes pair(positions, wrapper).  Any other
// constructor's definition field is the constructor itself.
void generateConstructorWrapper(Name constructor, Cell strictPositions);
// The constructor table of an enumeration type (its constructors in
// declaration order) for the enumeration primitives, made the first time
// an instance is derived for it.
void generateConstructorTable(Cell constructors);

}  // namespace compiler
