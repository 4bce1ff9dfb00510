// Handles, Malloc pointers and stable pointers: the three small
// tables that tie heap cells to things outside the heap.  The collector
// closes handles and drops Malloc-pointer references whose cells die.
#include <cstdio>

#include "console/console.h"
#include "driver/driver.h"
#include "storage/internal.h"

namespace storage {

using detail::MallocPtrRecord;
using detail::state;

namespace {

constexpr int STANDARD_HANDLES = 3;  // stdin, stdout, stderr: slots 0..2
constexpr int16_t STANDARD_MODES[STANDARD_HANDLES] = {HMODE_READ, HMODE_APPEND, HMODE_APPEND};
constexpr int NO_SLOT = -1;

detail::HandleState& handleTables() { return state().handles; }
MallocPtrRecord& mallocPtr(int slot) { return handleTables().mallocPtrs[slot]; }

int freeHandleSlot() {
    for (int slot = 0; slot < HANDLE_CAPACITY; ++slot)
        if (handle(slot).cell == NIL) return slot;
    return NO_SLOT;
}

int freeMallocSlot() {
    for (int slot = 0; slot < MALLOC_PTR_CAPACITY; ++slot)
        if (mallocPtr(slot).references == 0) return slot;
    return NO_SLOT;
}

const char* openMode(int mode, bool binary) {
    switch (mode) {
    case HMODE_APPEND: return binary ? "ab" : "a";
    case HMODE_WRITE: return binary ? "wb" : "w";
    case HMODE_READ: return binary ? "rb" : "r";
    default: return nullptr;
    }
}

// Stable pointer k's free-list link is k + 1; the last slot ends the list.
void initStablePtrs() {
    detail::HandleState& h = handleTables();
    for (int k = 1; k <= STABLE_PTR_CAPACITY; ++k) h.stablePtrs[k] = static_cast<Cell>(k < STABLE_PTR_CAPACITY ? k + 1 : 0);
    h.firstFree = 1;
}

bool isStablePtr(int k) { return k >= 1 && k <= STABLE_PTR_CAPACITY; }

}  // namespace

// ---------------------------------------------------------------- handles

HandleRecord& handle(int slot) { return handleTables().handles[slot]; }

// The cell is made before the file is opened, so that a collection inside
// makePair (which cannot touch this slot: its cell is still NIL) or its
// failure never leaves an open file without a slot.  The open does not
// block on a FIFO (a break ends its wait for the other end); when it
// fails, errno says why.
Cell openHandle(const char* fileName, int mode, bool binary) {
    int slot = freeHandleSlot();
    if (slot == NO_SLOT) {
        collectGarbage();
        slot = freeHandleSlot();
    }
    if (slot == NO_SLOT) driver::errorMessage(0, "Too many handles open; cannot open \"%s\"", fileName);
    const char* how = openMode(mode, binary);
    if (how == nullptr) return NIL;
    // Rooted: the message pump runs while a FIFO's other end is awaited.
    Rooted cell = makePair(HANDLE, static_cast<Cell>(slot));
    FILE* file = console::openFileStream(fileName, how, false);
    if (file == nullptr) return NIL;
    HandleRecord& h = handle(slot);
    h.file = file;
    h.mode = static_cast<int16_t>(mode);
    h.cell = cell;
    return cell;
}

void freeHandle(int slot) {
    HandleRecord& h = handle(slot);
    if (slot >= STANDARD_HANDLES) {
        if (h.mode != 0 && h.file != nullptr) std::fclose(h.file);
        h.file = nullptr;
        h.mode = 0;
    }
    if (isPair(h.cell)) {
        fst(h.cell) = NIL;
        snd(h.cell) = NIL;
    }
    h.cell = NIL;
}

// ---------------------------------------------------------------- Malloc pointers

Cell makeMallocPtr(void* address, void (*release)(void*)) {
    int slot = freeMallocSlot();
    if (slot == NO_SLOT) {
        collectGarbage();
        slot = freeMallocSlot();
    }
    if (slot == NO_SLOT) driver::errorMessage(0, "Too many Malloc Pointers open");
    Cell cell = makePair(MALLOCPTR, static_cast<Cell>(slot));
    mallocPtr(slot) = MallocPtrRecord{cell, address, 1, release};
    return cell;
}

void freeMallocPtr(int slot, int change) {
    if (slot < 0 || slot >= MALLOC_PTR_CAPACITY || mallocPtr(slot).references < 1) driver::internalError("freeMallocPtr");
    MallocPtrRecord& m = mallocPtr(slot);
    m.references = static_cast<int16_t>(m.references + change);
    if (m.references > 0) return;
    MallocPtrRecord released = m;
    m = MallocPtrRecord{NIL, nullptr, 0, nullptr};
    if (released.release != nullptr) released.release(released.address);
}

void* mallocPtrAddress(Cell c) { return mallocPtr(snd(c)).address; }
int mallocPtrRefs(int slot) { return mallocPtr(slot).references; }

// ---------------------------------------------------------------- stable pointers

int makeStablePtr(Cell c) {
    detail::HandleState& h = handleTables();
    int k = h.firstFree;
    if (k == 0) return 0;
    h.firstFree = h.stablePtrs[k];
    h.stablePtrs[k] = c;
    return k;
}

Cell derefStablePtr(int k) {
    if (!isStablePtr(k)) driver::internalError("derefStablePtr");
    return handleTables().stablePtrs[k];
}

void freeStablePtr(int k) {
    if (!isStablePtr(k)) driver::internalError("freeStablePtr");
    detail::HandleState& h = handleTables();
    h.stablePtrs[k] = static_cast<Cell>(h.firstFree);
    h.firstFree = k;
}

// ---------------------------------------------------------------- lifecycle

namespace detail {

void installHandles() {
    HandleState& h = handleTables();
    if (!h.handles.allocate(HANDLE_CAPACITY)) driver::errorMessage(0, "Cannot allocate run-time tables");
    FILE* const streams[STANDARD_HANDLES] = {stdin, stdout, stderr};
    for (int slot = 0; slot < STANDARD_HANDLES; ++slot) {
        HandleRecord& standard = handle(slot);
        standard.cell = makePair(HANDLE, static_cast<Cell>(slot));
        standard.file = streams[slot];
        standard.mode = STANDARD_MODES[slot];
    }
    for (MallocPtrRecord& m : h.mallocPtrs) m = MallocPtrRecord{NIL, nullptr, 0, nullptr};
    initStablePtrs();
}

// A slot still referenced keeps its count but loses its cell, so the
// collector no longer releases it; its owner still can.
void resetHandles() {
    for (int slot = 0; slot < STANDARD_HANDLES; ++slot) handle(slot).mode = STANDARD_MODES[slot];
    for (MallocPtrRecord& m : handleTables().mallocPtrs) m.cell = NIL;
    initStablePtrs();
}

// The standard handles are always live; stable-pointer slots are roots
// (a free slot's link is a small number, which markLive leaves alone).
void markHandleRoots() {
    for (int slot = 0; slot < STANDARD_HANDLES; ++slot) handle(slot).cell = markLive(handle(slot).cell);
    HandleState& h = handleTables();
    for (int k = 1; k <= STABLE_PTR_CAPACITY; ++k) h.stablePtrs[k] = markLive(h.stablePtrs[k]);
}

// A dead cell's Malloc-pointer slot loses the heap's one reference; the cell
// is forgotten at once, since after the sweep it may be reused, and a slot
// kept alive by other references must not lose one at every collection.
void releaseDeadResources() {
    for (int slot = 0; slot < HANDLE_CAPACITY; ++slot) {
        Cell cell = handle(slot).cell;
        if (cell != NIL && isPair(cell) && !isMarked(cell)) freeHandle(slot);
    }
    for (int slot = 0; slot < MALLOC_PTR_CAPACITY; ++slot) {
        MallocPtrRecord& m = mallocPtr(slot);
        if (!isPair(m.cell) || isMarked(m.cell)) continue;
        m.cell = NIL;
        freeMallocPtr(slot, -1);
    }
}

void exitHandles() {
    HandleState& h = handleTables();
    if (!h.handles) return;
    for (int slot = STANDARD_HANDLES; slot < HANDLE_CAPACITY; ++slot) {
        HandleRecord& r = handle(slot);
        if (r.file != nullptr) std::fclose(r.file);
        r.file = nullptr;
    }
}

}  // namespace detail

}  // namespace storage
