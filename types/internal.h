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

    Builtins builtins;
};

extern State theState;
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

// Per-file steps of the control entry.
void resetKinds();
void resetPredicates();
void markSubstitution();
void markKinds();
void markPredicates();
void installKinds();
void installDictionaries();

}  // namespace types::detail
