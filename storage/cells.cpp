// Cells: the heap of pairs and its allocation, the kind of a
// cell, boxed integers, floats and doubles, and the identifier tests on
// syntax cells.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "driver/driver.h"
#include "storage/internal.h"

namespace storage {

namespace detail {

Cell* fstBase = nullptr;
Cell* sndBase = nullptr;
Cell freeList = NIL;
int32_t allocCount = 0;
bool stressActive = false;

// The free list is empty (or the stress switch asks for a collection): the
// arguments wait in the allocation roots, where the collector marks them and
// may replace an indirection by its target, and are reloaded afterwards.
// collectGarbage either leaves at least 1000 free pairs or does not return.
Cell makePairSlow(Cell a, Cell b) {
    HeapState& heap = state().heap;
    heap.allocRoots[0] = a;
    heap.allocRoots[1] = b;
    collectGarbage();
    a = heap.allocRoots[0];
    b = heap.allocRoots[1];
    heap.allocRoots[0] = NIL;
    heap.allocRoots[1] = NIL;
    Cell p = freeList;
    freeList = snd(p);
    fst(p) = a;
    snd(p) = b;
    ++allocCount;
    return p;
}

namespace {

// The bases point `room` elements past the array starts, so that pair p
// (-room..-1) is element room + p.
void setBases() {
    HeapState& heap = state().heap;
    fstBase = heap.fstArray.get() + heap.room;
    sndBase = heap.sndArray.get() + heap.room;
}

// A pair takes a cell in each of the two arrays and one on the collector's
// mark stack, and a mark bit.
constexpr size_t BYTES_PER_PAIR = 3 * sizeof(Cell) + 1;
// What growing leaves to the rest of the machine, at the least.
constexpr size_t MEMORY_LEFT_OVER = size_t{256} << 20;

// The pairs the machine's memory still has room for.
size_t affordablePairs() {
    size_t available = availableMemory();
    if (available == UNKNOWN_MEMORY) return SIZE_MAX;
    return available > MEMORY_LEFT_OVER ? (available - MEMORY_LEFT_OVER) / BYTES_PER_PAIR : 0;
}

// The room the arrays start with for a heap of at most `largest` pairs:
// all of it where an area may be larger than what it uses, else room for
// the heap a session starts with.
int startingRoom(int largest) { return areasReserve() || largest < INITIAL_HEAP_SIZE ? largest : INITIAL_HEAP_SIZE; }

// The least the arrays' room grows by when they move, unless the memory
// allows only less.
constexpr size_t LEAST_ROOM_STEP = INITIAL_HEAP_SIZE;

}  // namespace

// The large profile reserves the largest heap allowed, or as much of it as
// the address space gives (halving the request until it fits), and starts
// with INITIAL_HEAP_SIZE pairs of it; the standard profile's heap is the
// whole of its arrays from the start.  Where areas take their memory when
// they are made (the web page), the arrays start with room for the first
// heap only and move when it grows (moveHeap).
void installHeap() {
    HeapState& heap = state().heap;
    heap.size = 0;
    heap.reserved = 0;
    heap.room = 0;
    fstBase = nullptr;
    sndBase = nullptr;
    freeList = NIL;
    int reserved = heap.requestedSize;
    while (!heap.fstArray.allocate(startingRoom(reserved)) || !heap.sndArray.allocate(startingRoom(reserved))) {
        heap.fstArray.release();
        heap.sndArray.release();
        if (!LARGE_PROFILE || reserved / 2 < MIN_HEAP_SIZE)
            driver::errorMessage(0, "Cannot allocate heap storage (%d cells)", heap.requestedSize);
        reserved /= 2;
    }
    heap.reserved = reserved;
    heap.room = startingRoom(reserved);
    setBases();
    int size = reserved < INITIAL_HEAP_SIZE ? reserved : INITIAL_HEAP_SIZE;
    heap.size = size;
    // Free list -1, -2, ..., -size, so that the first allocations take the
    // least negative pairs; later sweeps hand out the most negative first.
    for (int i = 1; i < size; ++i) {
        fst(static_cast<Cell>(-i)) = FREE_PAIR;
        snd(static_cast<Cell>(-i)) = static_cast<Cell>(-(i + 1));
    }
    fst(static_cast<Cell>(-size)) = FREE_PAIR;
    snd(static_cast<Cell>(-size)) = NIL;
    freeList = -1;
    heap.allocRoots[0] = NIL;
    heap.allocRoots[1] = NIL;
    heap.floatRoot = NIL;
    allocCount = 0;
}

// The arrays move to blocks with room for `room` pairs (at least the room
// they have), the pairs in use copied to the top end, so that every pair
// keeps its number; the collector's areas follow.  Only the bases change:
// a reference into the old arrays (a Cell& from fst or snd) held across
// the collection that moves them would be left pointing at freed memory,
// which is why no code keeps one across an allocation.  Answers false,
// with nothing changed, when the memory is not there.
bool moveHeap(int room) {
    HeapState& heap = state().heap;
    Area<Cell> fsts;
    Area<Cell> snds;
    if (!fsts.allocate(room) || !snds.allocate(room) || !fitCollectorToHeap(room)) return false;
    size_t inUse = sizeof(Cell) * static_cast<size_t>(heap.size);
    std::memcpy(fsts.get() + room - heap.size, fstBase - heap.size, inUse);
    std::memcpy(snds.get() + room - heap.size, sndBase - heap.size, inUse);
    heap.fstArray.swap(fsts);
    heap.sndArray.swap(snds);
    heap.room = room;
    setBases();
    if (heapMovesAtEveryCollection()) {
        // The old arrays stay, unreadable, until the next move, so that a
        // reference into them faults at once.
        heap.oldFstArray.swap(fsts);
        heap.oldSndArray.swap(snds);
        makeInaccessible(heap.oldFstArray.get(), heap.oldFstArray.size() * sizeof(Cell));
        makeInaccessible(heap.oldSndArray.get(), heap.oldSndArray.size() * sizeof(Cell));
    }
    return true;
}

// The new pairs lie below the heap's most negative pair, on pages that
// nothing has touched yet; the memory they take is checked first, so that
// a machine that runs short gives the heap's own message instead of
// ending the process.  When the arrays have too little room they move to
// bigger blocks, as big as the memory allows.
int growHeap(int pairs) {
    HeapState& heap = state().heap;
    size_t wanted = static_cast<size_t>(pairs);
    size_t room = static_cast<size_t>(heap.reserved - heap.size);
    if (wanted > room) wanted = room;
    size_t affordable = affordablePairs();
    if (wanted > affordable) wanted = affordable;
    if (heap.size + wanted > static_cast<size_t>(heap.room)) {
        size_t needed = heap.size + wanted - static_cast<size_t>(heap.room);
        size_t step = std::min(std::max(needed, LEAST_ROOM_STEP), static_cast<size_t>(heap.reserved - heap.room));
        while (!moveHeap(heap.room + static_cast<int>(step)) && step > 1) step /= 2;
        wanted = std::min(wanted, static_cast<size_t>(heap.room - heap.size));
    }
    int from = heap.size + 1;
    int to = heap.size + static_cast<int>(wanted);
    Cell list = freeList;
    for (int i = from; i <= to; ++i) {
        Cell p = static_cast<Cell>(-i);
        fst(p) = FREE_PAIR;
        snd(p) = list;
        list = p;
    }
    freeList = list;
    heap.size = to;
    return static_cast<int>(wanted);
}

void shrinkHeap(int pairs) {
    HeapState& heap = state().heap;
    if (pairs >= heap.size) return;
    // Pairs -heap.size .. -(pairs + 1) lie at the bottom of the heap's part
    // of each array.
    size_t count = static_cast<size_t>(heap.size - pairs);
    releaseMemory(fstBase - heap.size, count * sizeof(Cell));
    releaseMemory(sndBase - heap.size, count * sizeof(Cell));
    heap.size = pairs;
}

void resetHeap() {
    HeapState& heap = state().heap;
    if (heap.size == 0) return;
    setBases();
    heap.allocRoots[0] = NIL;
    heap.allocRoots[1] = NIL;
    heap.floatRoot = NIL;
}

// The allocation roots are the pair about to be made, so they are marked
// as its fields would be: after a tag below FIRST_TRACED_TAG other than
// INDIRECT the second is data (an Int's value, a text offset), which may
// look like a pair, and marking it could collapse that pair's indirection
// into the value.
void markHeapRoots() {
    HeapState& heap = state().heap;
    Cell first = heap.allocRoots[0];
    bool dataFollows = first != INDIRECT && isDataTag(first);
    heap.allocRoots[0] = markLive(first);
    if (!dataFollows) heap.allocRoots[1] = markLive(heap.allocRoots[1]);
    heap.floatRoot = markLive(heap.floatRoot);
}

}  // namespace detail

using detail::state;

int heapSize() {
    const detail::HeapState& heap = state().heap;
    return heap.size != 0 ? heap.reserved : heap.requestedSize;
}

int heapInUse() { return state().heap.size; }

// Clamped to the allowed range; takes effect at the next INSTALL, so the
// size of an existing heap never changes (the driver reports the attempt).
void setHeapSize(int pairs) {
    if (pairs < MIN_HEAP_SIZE) pairs = MIN_HEAP_SIZE;
    if (pairs > MAX_HEAP_SIZE) pairs = MAX_HEAP_SIZE;
    state().heap.requestedSize = pairs;
}

bool heapInstalled() { return state().heap.size != 0; }

int32_t allocationCount() { return detail::allocCount; }
void clearAllocationCount() { detail::allocCount = 0; }

// A walk of the free list: for ":gc" and the tests, not for hot paths.
int freeCount() {
    int n = 0;
    for (Cell p = detail::freeList; p != NIL; p = snd(p)) ++n;
    return n;
}

// The range tests, cheapest first, in the order the bands are checked.
Cell cellKind(Cell c) {
    if (isPair(c)) {
        Cell tag = fst(c);
        if (isTag(tag)) return tag;
        return AP;
    }
    if (c < TUPLE_BASE) return c;
    if (c >= SMALL_INT_BASE) return INT_VALUE;
    if (c >= DICT_SELECTOR_BASE) {
        if (c >= CLASS_BASE) return c >= CHAR_BASE ? CHAR_VALUE : CLASS;
        return c >= INSTANCE_BASE ? INSTANCE : DICT_SELECTOR;
    }
    if (c >= TYCON_BASE) return c >= NAME_BASE ? NAME : TYCON;
    if (c >= MODULE_BASE) return MODULE;
    if (c >= OFFSET_BASE) return OFFSET;
    return TUPLE;
}

void overwrite(Cell dst, Cell src) {
    if (!isPair(dst) || !isPair(src)) driver::internalError("overwrite");
    fst(dst) = fst(src);
    snd(dst) = snd(src);
}

bool isBignum(Cell c) { return c == BIG_ZERO || isTagged(c, BIG_POS) || isTagged(c, BIG_NEG); }

// ---------------------------------------------------------------- floats

namespace {

// pair(tag, pair(makeInt(low), makeInt(high))).  The low half may be a
// fresh boxed integer, so it waits in the float root while the high half
// is made; the last two pairs are protected by makePair.
Cell boxHalves(Cell tag, int low, int high) {
    detail::HeapState& heap = state().heap;
    heap.floatRoot = makeInt(low);
    Cell highCell = makeInt(high);
    Cell halves = makePair(heap.floatRoot, highCell);
    Cell result = makePair(tag, halves);
    heap.floatRoot = NIL;
    return result;
}

// The bits of a box boxHalves made of two halves of `width` bits each.
inline uint64_t unboxHalves(Cell c, int width) {
    const uint64_t mask = (uint64_t{1} << width) - 1;
    Cell halves = snd(c);
    uint64_t low = static_cast<uint64_t>(intValue(fst(halves))) & mask;
    uint64_t high = static_cast<uint64_t>(intValue(snd(halves))) & mask;
    return low | (high << width);
}

}  // namespace

// pair(BOXED_FLOAT, pair(makeInt(low 16 bits), makeInt(high 16 bits))).
Cell makeFloat(double x) {
    float single = static_cast<float>(x);
    uint32_t bits;
    std::memcpy(&bits, &single, sizeof bits);
    return boxHalves(BOXED_FLOAT, static_cast<int16_t>(bits & 0xffff), static_cast<int16_t>(bits >> 16));
}

float floatValue(Cell c) {
    uint32_t bits = static_cast<uint32_t>(unboxHalves(c, 16));
    float single;
    std::memcpy(&single, &bits, sizeof single);
    return single;
}

bool isFloat(Cell c) { return isTagged(c, BOXED_FLOAT); }

// pair(BOXED_DOUBLE, pair(makeInt(low 32 bits), makeInt(high 32 bits))).
Cell makeDouble(double x) {
    if constexpr (!LARGE_PROFILE) return makeFloat(x);
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return boxHalves(BOXED_DOUBLE, static_cast<int32_t>(bits & 0xffffffffu), static_cast<int32_t>(bits >> 32));
}

double doubleValue(Cell c) {
    if constexpr (!LARGE_PROFILE) return floatValue(c);
    uint64_t bits = unboxHalves(c, 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// "%g" reads back as an integer when it has neither a point nor an exponent
// marker; ".0" is inserted before the exponent (1.0e+20) or at the end (3.0).
const char* floatToText(double x) {
    static char buffer[64];
    char formatted[48];
    std::snprintf(formatted, sizeof formatted, "%g", x);
    size_t cut = std::strcspn(formatted, ".eE");
    if (formatted[cut] == '.') {
        std::strcpy(buffer, formatted);
        return buffer;
    }
    std::memcpy(buffer, formatted, cut);
    std::memcpy(buffer + cut, ".0", 2);
    std::strcpy(buffer + cut + 2, formatted + cut);
    return buffer;
}

// ---------------------------------------------------------------- identifiers

namespace {

bool hasTag(Cell c, Cell a, Cell b) { return isPair(c) && (fst(c) == a || fst(c) == b); }

}  // namespace

bool isVar(Cell c) { return hasTag(c, VAR_NAME, VAR_SYMBOL) || isTagged(c, DICT_PARAM); }
bool isCon(Cell c) { return hasTag(c, CON_NAME, CON_SYMBOL); }
bool isQualIdent(Cell c) { return isTagged(c, QUAL_NAME); }
bool isQVar(Cell c) { return hasTag(c, VAR_NAME, VAR_SYMBOL) || (isQualIdent(c) && isVar(qualIdent(c))); }
bool isQCon(Cell c) { return isCon(c) || (isQualIdent(c) && isCon(qualIdent(c))); }
bool isIdent(Cell c) { return hasTag(c, VAR_NAME, VAR_SYMBOL) || isCon(c) || isQualIdent(c); }

Cell mkVar(Text t) { return makePair(VAR_NAME, t); }
Cell mkCon(Text t) { return makePair(CON_NAME, t); }

const char* tagName(Cell tag) {
    switch (tag) {
#define TAG(name, value) \
    case value: return #name;
#define ATOM(name, value) \
    case value: return #name;
#include "storage/tags.def"
#undef TAG
#undef ATOM
    default: return nullptr;
    }
}

}  // namespace storage
