// Declarations shared by the files of the type checker and by nothing else:
// its one State record and the small inline steps of the hot paths.
//
// WHO OWNS WHAT.  Each part of State is written by one file:
//
//   substitution    substitution.cpp  slots, current type, generic numbering
//   unification     unify.cpp         failure reason, test-only mode
//   kinds           kinds.cpp         kind base, pending quantifier kinds, caches
//   predicates      predicates.cpp    the predicate lists
//   dictionaries    dictionaries.cpp  the shared Eval dictionary, pending fills
//   inference       infer_expr.cpp    typing mode, the three scope stacks,
//                                     the tuple-type cache, the typed prompt expression
//   bindings        infer_bind.cpp    the typed member implementations
//   linkage         linkage.cpp       the built-in objects and handles (in builtins)
//
// control.cpp resets, marks and installs all of it.  Every Cell held here
// is a garbage-collection root.
#pragma once

#include <memory>

#include "types/types.h"

namespace types::detail {

using storage::NIL;

constexpr int CACHED_KINDS = 10;  // simple kinds and kind patterns kept for 0..9

struct State {
    // ---- substitution
    std::unique_ptr<TypeVarSlot[]> slots;  // the far array of slots
    int count = 0;                         // slots in use
    int capacity = 0;                      // slots allocated
    Cell currentType = NIL;                // result register ...
    int currentBase = 0;                   // ... and the base it is read at
    Cell pendingContext = NIL;             // context of the last instantiation
    int genericCount = 0;                  // generic variables numbered so far
    Cell genericList = NIL;                // their integer cells, newest first

    // ---- unification
    const char* unifyReason = nullptr;  // why the last unification failed
    bool testOnly = false;              // unification may not bind

    // ---- kinds
    int kindBase = 0;                    // slot that offset 0 of the checked type denotes
    Cell pendingSchemes = NIL;           // (first kind slot, scheme) awaiting their kinds
    Cell simpleKinds[CACHED_KINDS] = {};   // * -> ... -> * with i arrows, once built
    Cell kindPatterns[CACHED_KINDS] = {};  // offset0 -> ... -> offset i, once built

    // ---- predicates
    Cell pendingPreds = NIL;   // assumptions recorded for the current group
    Cell evidenceList = NIL;   // dictionary expressions of the retained ones
    Cell deferredPreds = NIL;  // assumptions on bare variables from reductions
    int fixedVarCount = 0;     // fixed variables met while classifying one
    int resolutionLine = 0;    // line of resolution messages

    // ---- dictionaries
    Cell pendingDictionaries = NO_PENDING_DICTIONARIES;
    Cell evalDictionary = NIL;

    // ---- inference
    // How typeExpr reads a variable: as an expression, as a new pattern
    // variable, or as a variable declared by the pattern binding whose
    // left-hand side is being typed.
    int typingMode = 0;
    // The scope stacks, innermost level first, pushed and popped together.
    // A declared level holds pair(variable, assumed type) for the binding
    // group being typed (the assumed type a slot's integer cell or a
    // DECLARED pair); a pattern level holds pair(variable, type) for
    // pattern variables and for the finished variables of earlier groups
    // (their type then a scheme); an occurrence level holds the cells that
    // stand for the group's own variables inside it, or NO_RECORDING.
    Cell declaredLevels = NIL;
    Cell patternLevels = NIL;
    Cell occurrenceLevels = NIL;
    Cell tupleTypes[CACHED_KINDS] = {};  // a1 -> ... -> an -> (a1, ..., an), once built
    Cell typedExpression = NIL;          // the prompt expression after typeCheckExp

    // ---- bindings
    Cell typedMembers = NIL;  // member implementations typed for the script

    Builtins builtins;
};

extern State theState;
// SAVE_IMAGE and RESTORE_IMAGE (control.cpp).
void imageState();
inline State& state() { return theState; }

inline TypeVarSlot& slotAt(int v) { return theState.slots[v]; }

// slotOf without the call: integer cells are absolute, offsets relative.
inline int varSlot(Cell c, int base) {
    if (storage::isInt(c)) return storage::intValue(c);
    if (storage::isOffset(c)) return base + storage::offsetOf(c);
    return -1;
}

// Follows bound variables from (t, b); the slot of the unbound variable it
// ends at, or -1.
inline int deref(Cell& t, int& b) {
    for (;;) {
        int v = varSlot(t, b);
        if (v < 0) return -1;
        const TypeVarSlot& s = slotAt(v);
        if (s.binding == NIL) return v;
        t = s.binding;
        b = s.base;
    }
}

// The cell that stands for slot v in a skeleton read at any base.
inline Cell varCell(int v) { return storage::makeInt(v); }

// Slots v of the first `arity` argument kinds of an arrow kind.
int freshSlotsForKindPrefix(Cell kind, int arity);
// Copies a kind out of the substitution; unbound kind variables become *.
Cell copyKind(Cell k, int b);
// The argument at 0-based position k of a spine of `count` arguments,
// dereferencing each node on the way; its base in argBase.
Cell spineArgument(Cell t, int b, int count, int k, int& argBase, const char* shortTag, const char* endTag);
// A name made by the system at start-up, found by its string.
Name systemName(Name& known, const char* text);

// ---------------------------------------------------------------- inference

enum TypingMode { MODE_EXPRESSION = 0, MODE_PATTERN = 1, MODE_LHS = 2 };
// An occurrence level that records nothing: the group's variables stand
// for themselves (restricted groups and member implementations).
constexpr Cell NO_RECORDING = storage::TC_MARKER;

// A variable with a polymorphic, unqualified signature while its group is
// typed: DECLARED(pair(slot cell, declared scheme)).
inline Cell mkDeclared(Cell slot, Cell scheme) {
    return storage::makePair(storage::DECLARED, storage::makePair(slot, scheme));
}
inline bool isDeclared(Cell a) { return storage::isTagged(a, storage::DECLARED); }
inline Cell declaredSlot(Cell a) { return storage::fst(storage::snd(a)); }
inline Cell declaredScheme(Cell a) { return storage::snd(storage::snd(a)); }

// Right-hand sides: pair(line, expression); GUARD_LIST(list of pair(line,
// pair(guard, expression))); LET_EXPR(pair(binding groups, right-hand side)).
int rhsLine(Cell rhs);
Cell rhsExpression(Cell rhs);  // the expression an error names for it

void openScope();
void closeScope();
inline Cell& innermostDeclared() { return storage::fst(theState.declaredLevels); }
inline Cell& innermostPatterns() { return storage::fst(theState.patternLevels); }
inline Cell& innermostOccurrences() { return storage::fst(theState.occurrenceLevels); }
// Number of scope levels open: 1 at the top level of a script.
int scopeDepth();

// Unifies the current type with (t, b), reporting a type error in the
// given context on failure (expression may be NIL).
void checkType(int line, Cell term, Cell expression, const char* context, Cell t, int b);
[[noreturn]] void typeError(int line, Cell expression, Cell term, const char* context, Cell t1, int b1,
                            Cell t2, int b2);
// Slots s0 .. s2n with s(2i) bound to s(2i+1) -> s(2i+2); returns s0.
int functionChain(int n);
// The expression applied to one new dictionary variable per predicate of
// the type's context, the type instantiated into the current type.
Cell instantiateWithDictionaries(Cell e, Cell type);
Cell typePattern(int line, Cell p);
void typeAlternative(int line, Cell alt);
void typeRhs(Cell rhs);
// The first generalisation steps, shared by signatures, encapsulation and
// binding groups: the variables of the enclosing levels (all of them, or
// all but the innermost) and of the outer predicates are fixed, and the
// pending predicates resolved against the outer list, which is returned.
Cell fixAndResolve(int line, Cell outer, bool innermostToo, bool pendingToo = false);
void markAssumed(Cell assumed);
[[noreturn]] void reportTypeError(int line, Cell expression, Cell term, const char* context, Cell inferred,
                                  Cell expected, const char* reason);
// Copies the predicates of a list of assumptions out of the substitution.
Cell copyPredicates(Cell assumptions);
void typeBindings(Cell group);

// Per-file steps of the control entry.
void resetKinds();
void resetPredicates();
void markSubstitution();
void markKinds();
void markPredicates();
void installKinds();
void installDictionaries();
void resetInference();
void markInference();
void installBuiltinObjects();
void markBuiltins();

}  // namespace types::detail
