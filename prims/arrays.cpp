// Arrays: immutable arrays made from association lists, and the mutable
// arrays of state threads, which are the same structure written in place.
//
// An array is a pair tagged ARRAY whose snd is a list: its first cell holds
// the bounds (the pair (l, h), evaluated, its components as they came) and
// each following cell holds one element, offset 0 first.  The element cells
// are the list's own pairs, so an element is replaced by writing fst of its
// cell.  Elements are stored unevaluated.  A cell that received no value,
// or two in one construction, holds the name "_undefined_array_element",
// which is a program error when evaluated.
//
// The primitives never look at index values: the library passes in an
// offset function (an index to its Int offset, for the bounds at hand) or
// the two-argument index function (bounds, then index).  An offset outside
// the array is reported as the application "_out_of_bounds" bounds index,
// so the program error shows both.
//
// Pairs never move (the collector marks and sweeps) and an array's list
// cells are never indirections, so while the list is held on the
// evaluation stack a routine may keep the indices of its cells in a
// vector: an association then reaches its cell directly.
#include <cstdint>
#include <new>
#include <vector>

#include "driver/driver.h"
#include "prims/results.h"

namespace prims::detail {

using namespace storage;

namespace {

using machine::eval;
using machine::push;

inline int& sp() { return stackPointer(); }

// ---------------------------------------------------------------- reading an array

inline Cell boundsOf(Cell array) { return fst(snd(array)); }
inline Cell firstElementCell(Cell array) { return snd(snd(array)); }

// Evaluates the cell in the slot to an array, which is pushed; its slot.
int pushArray(int slot) {
    eval(stackAt(slot));
    push(machine::resultHead);
    return sp();
}

// The element cells of an array, offset 0 first.
std::vector<Cell> elementCells(Cell array) {
    std::vector<Cell> cells;
    for (Cell c = firstElementCell(array); c != NIL; c = snd(c)) cells.push_back(c);
    return cells;
}

// ---------------------------------------------------------------- offsets

// The Int that f applied to the cell in the slot evaluates to.
int offsetFrom(int functionSlot, int indexSlot) {
    const int mark = sp();
    eval(ap(stackAt(functionSlot), stackAt(indexSlot)));
    int k = machine::resultInt;
    sp() = mark;
    return k;
}

// n = offset(h) - offset(l) + 1, or 0 when that is negative, for the
// bounds in the slot (evaluated here).  With 32-bit offsets the count may
// pass the range of int.
int64_t elementCount(int offsetSlot, int boundsSlot) {
    const int mark = sp();
    eval(stackAt(boundsSlot));
    // l is on top, h below it.
    int low = offsetFrom(offsetSlot, mark + 2);
    int high = offsetFrom(offsetSlot, mark + 1);
    sp() = mark;
    int64_t n = int64_t{high} - low + 1;
    return n < 0 ? 0 : n;
}

// The redex becomes "_out_of_bounds" bounds index, a program error.
[[noreturn]] void outOfRange(int base, int boundsSlot, int indexSlot) {
    Cell partial = ap(names().outOfBounds, stackAt(boundsSlot));
    machine::overwriteRedexAp(base, partial, stackAt(indexSlot));
    machine::failEvaluation(base);
}

// The element cell at the offset the two-argument index function gives
// the index in the slot, within the array in arraySlot; an offset outside
// the array is the out-of-range report.
Cell indexedCell(int base, int indexFnSlot, int arraySlot, int indexSlot) {
    const int mark = sp();
    push(boundsOf(stackAt(arraySlot)));
    const int boundsSlot = sp();
    push(ap(stackAt(indexFnSlot), stackAt(boundsSlot)));
    int k = offsetFrom(sp(), indexSlot);
    Cell cell = firstElementCell(stackAt(arraySlot));
    for (int j = 0; j < k && cell != NIL; ++j) cell = snd(cell);
    if (k < 0 || cell == NIL) outOfRange(base, boundsSlot, indexSlot);
    sp() = mark;
    return cell;
}

// ---------------------------------------------------------------- building

// Pushes a new array list: the bounds cell of boundsSlot, then n cells,
// cell k starting as initial(k) (NIL standing for a cell not yet set).
// Their indices go to cells.  Returns the list's slot.
template <typename Initial>
int pushNewList(int boundsSlot, int64_t n, std::vector<Cell>& cells, Initial initial) {
    // More elements than memory can even index (possible with 32-bit
    // offsets) cannot have a pair each in the heap either: the heap's own
    // message.
    bool indexed = n <= INT32_MAX;
    if (indexed) {
        try {
            cells.assign(static_cast<size_t>(n), NIL);
        } catch (const std::bad_alloc&) {
            indexed = false;
        }
    }
    if (!indexed) driver::errorMessage(0, "Garbage collection fails to reclaim sufficient space");
    push(NIL);
    const int listSlot = sp();
    for (int k = static_cast<int>(n) - 1; k >= 0; --k) {
        Cell x = initial(k);
        Cell c = cons(x, stackAt(listSlot));
        stackAt(listSlot) = c;
        cells[k] = c;
    }
    Cell whole = cons(stackAt(boundsSlot), stackAt(listSlot));
    stackAt(listSlot) = whole;
    return listSlot;
}

// A new list for a new array with the bounds and size of the array in the
// slot (evaluated here): its cell k starts as initial(old cell k).  The old
// array's element cells go to oldCells, the new ones to cells.
struct NewList {
    int list;    // the slot of the new list
    int bounds;  // the slot of the bounds
};
template <typename Initial>
NewList pushListLike(int arraySlot, std::vector<Cell>& oldCells, std::vector<Cell>& cells, Initial initial) {
    const int old = pushArray(arraySlot);
    push(boundsOf(stackAt(old)));
    const int bounds = sp();
    oldCells = elementCells(stackAt(old));
    int list = pushNewList(bounds, static_cast<int>(oldCells.size()), cells,
                           [&oldCells, &initial](int k) { return initial(oldCells[k]); });
    return {list, bounds};
}

// What an association does to its cell.
enum class Association {
    define,      // the first value sets the cell, a second makes it undefined
    accumulate,  // the value x becomes the application f x v
};

// Runs the association list of the frame slot over the cells.  The list
// moves to a slot of its own, which advances along it, and the frame slot
// is cleared, so that nothing here keeps the part already taken.
void associate(int base, int associationSlot, int offsetSlot, int boundsSlot, const std::vector<Cell>& cells,
               Association how, int functionSlot) {
    push(stackAt(associationSlot));
    const int listSlot = sp();
    stackAt(associationSlot) = NIL;
    const Name cons = types::builtins().nameCons;
    const int n = static_cast<int>(cells.size());
    for (;;) {
        const int mark = sp();
        eval(stackAt(listSlot));
        if (machine::resultHead != cons) break;
        // The association is on top, the rest of the list below it.
        stackAt(listSlot) = stackAt(mark + 1);
        stackAt(mark + 1) = stackAt(mark + 2);
        sp() = mark + 1;
        eval(stackAt(mark + 1));
        // i is on top, v below it.
        const int indexSlot = mark + 3, valueSlot = mark + 2;
        int k = offsetFrom(offsetSlot, indexSlot);
        if (k < 0 || k >= n) outOfRange(base, boundsSlot, indexSlot);
        Cell cell = cells[k];
        if (how == Association::define) {
            fst(cell) = fst(cell) == NIL ? stackAt(valueSlot) : names().undefinedArrayElement;
        } else {
            Cell partial = ap(stackAt(functionSlot), fst(cell));
            Cell accumulated = ap(partial, stackAt(valueSlot));
            fst(cell) = accumulated;
        }
        sp() = mark;
    }
}

// The redex becomes the array whose list is in the slot.
void becomeArray(int base, int listSlot) { machine::overwriteRedexAp(base, ARRAY, stackAt(listSlot)); }

// ---------------------------------------------------------------- immutable arrays

// "primArray" associations bounds offset
void makeArray(int base) {
    const int associations = base + 3, bounds = base + 2, offset = base + 1;
    int64_t n = elementCount(offset, bounds);
    std::vector<Cell> cells;
    int list = pushNewList(bounds, n, cells, [](int) { return Cell{NIL}; });
    associate(base, associations, offset, bounds, cells, Association::define, 0);
    for (Cell c : cells)
        if (fst(c) == NIL) fst(c) = names().undefinedArrayElement;
    becomeArray(base, list);
}

// "primAccumArray" associations bounds z f offset
void accumulatedArray(int base) {
    const int associations = base + 5, bounds = base + 4, initial = base + 3, function = base + 2, offset = base + 1;
    int64_t n = elementCount(offset, bounds);
    std::vector<Cell> cells;
    int list = pushNewList(bounds, n, cells, [initial](int) { return stackAt(initial); });
    associate(base, associations, offset, bounds, cells, Association::accumulate, function);
    becomeArray(base, list);
}

// "primUpdate" associations array offset: a new array, the old one as it
// was.  The named cells get their values; the others the old elements.
void updatedArray(int base) {
    const int associations = base + 3, offset = base + 1;
    std::vector<Cell> oldCells, cells;
    NewList made = pushListLike(base + 2, oldCells, cells, [](Cell) { return Cell{NIL}; });
    associate(base, associations, offset, made.bounds, cells, Association::define, 0);
    for (size_t k = 0; k < cells.size(); ++k)
        if (fst(cells[k]) == NIL) fst(cells[k]) = fst(oldCells[k]);
    becomeArray(base, made.list);
}

// "primAccum" associations array f offset
void accumulatedUpdate(int base) {
    const int associations = base + 4, function = base + 2, offset = base + 1;
    std::vector<Cell> oldCells, cells;
    NewList made = pushListLike(base + 3, oldCells, cells, [](Cell c) { return fst(c); });
    associate(base, associations, offset, made.bounds, cells, Association::accumulate, function);
    becomeArray(base, made.list);
}

// "primAmap" f array: element x becomes the application f x.
void mappedArray(int base) {
    const int function = base + 2;
    std::vector<Cell> oldCells, cells;
    NewList made = pushListLike(base + 1, oldCells, cells, [function](Cell c) { return ap(stackAt(function), fst(c)); });
    becomeArray(base, made.list);
}

// "primSubscript" index array i: the element, unevaluated.
void subscript(int base) {
    const int array = pushArray(base + 2);
    Cell cell = indexedCell(base, base + 3, array, base + 1);
    machine::overwriteRedex(base, fst(cell));
}

// "primBounds" and "STBounds"
void arrayBounds(int base) {
    eval(stackAt(base + 1));
    machine::overwriteRedex(base, boundsOf(machine::resultHead));
}

// "primElems" array: the elements in offset order.
void arrayElements(int base) {
    const int array = pushArray(base + 1);
    std::vector<Cell> cells = elementCells(stackAt(array));
    const Name cons = types::builtins().nameCons;
    push(types::builtins().nameNil);
    for (size_t k = cells.size(); k-- > 0;) {
        Cell partial = ap(cons, fst(cells[k]));
        Cell list = ap(partial, machine::top());
        machine::top() = list;
    }
    machine::overwriteRedex(base, machine::top());
}

// ---------------------------------------------------------------- mutable arrays

// "STNewArr" offset bounds z s
void newMutableArray(int base) {
    const int offset = base + 4, bounds = base + 3, initial = base + 2, state = base + 1;
    evaluateState(state);
    int64_t n = elementCount(offset, bounds);
    std::vector<Cell> cells;
    int list = pushNewList(bounds, n, cells, [initial](int) { return stackAt(initial); });
    Cell array = makePair(ARRAY, stackAt(list));
    stateResult(base, array, state);
}

// "STReadArr" index array i s
void readMutableArray(int base) {
    const int state = base + 1;
    evaluateState(state);
    const int array = pushArray(base + 3);
    Cell cell = indexedCell(base, base + 4, array, base + 2);
    stateResult(base, fst(cell), state);
}

// "STWriteArr" index array i v s
void writeMutableArray(int base) {
    const int value = base + 2, state = base + 1;
    evaluateState(state);
    const int array = pushArray(base + 4);
    Cell cell = indexedCell(base, base + 5, array, base + 3);
    fst(cell) = stackAt(value);
    stateResult(base, types::builtins().nameUnit, state);
}

// "STFreeze" array s: a copy with a list of its own, so that later writes
// do not show in it; the element values are shared.
void freezeMutableArray(int base) {
    const int state = base + 1;
    evaluateState(state);
    std::vector<Cell> oldCells, cells;
    NewList made = pushListLike(base + 2, oldCells, cells, [](Cell c) { return fst(c); });
    Cell copy = makePair(ARRAY, stackAt(made.list));
    stateResult(base, copy, state);
}

// "STArrEq" a b: the same array.
void sameArray(int base) {
    eval(stackAt(base + 2));
    Cell first = machine::resultHead;
    eval(stackAt(base + 1));
    machine::overwriteRedex(base, boolValue(first == machine::resultHead));
}

const PrimEntry TABLE[] = {
    {"primArray", 3, makeArray},
    {"primUpdate", 3, updatedArray},
    {"primAccum", 4, accumulatedUpdate},
    {"primAccumArray", 5, accumulatedArray},
    {"primAmap", 2, mappedArray},
    {"primSubscript", 3, subscript},
    {"primBounds", 1, arrayBounds},
    {"primElems", 1, arrayElements},
    {"eltUndef", 0, failPrimitive},
    {"outBounds", 2, failPrimitive},
    {"STNewArr", 4, newMutableArray},
    {"STReadArr", 4, readMutableArray},
    {"STWriteArr", 5, writeMutableArray},
    {"STFreeze", 2, freezeMutableArray},
    {"STBounds", 1, arrayBounds},
    {"STArrEq", 2, sameArray},
    {nullptr, 0, nullptr},
};

// The two internal names of this family are made with the others.
PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& arrayModule() { return module_; }

}  // namespace prims::detail
