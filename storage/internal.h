// Declarations shared by the files of the storage subsystem and by nothing
// else: the one State record of the subsystem and the per-file steps of its
// control entry.
//
// WHO OWNS WHAT.  Everything storage keeps lives in `State` below, except
// the words of the allocation fast path (fstBase, sndBase, freeList,
// allocCount, stressActive: storage.h, so that makePair can be inline), the
// root stack of guarded variables (storage.h, for the inline Root guards;
// collector.cpp defines and marks it), the evaluation stack (storage.h, for
// the evaluator's inline access) and the spine count read by the code
// generator.  Each part of State is written by
// one file:
//
//   heap       cells.cpp      arrays, size, allocation roots
//   texts      text.cpp       character store, hash index, fixities, saved expression
//   tables     tables.cpp     the five object tables and the current scope
//              lookup.cpp     (reads them: qualified lookup, listings, primitives)
//   scripts    scripts.cpp    script marks and the roll-back, which resets
//                             the counters of every other part
//   gc         collector.cpp  mark bits, flat resource space, counters, stack scan
//   handles    handles.cpp    handle, Malloc-pointer and stable-pointer tables
//
// INSTALL allocates every part, RESET repairs what an abandoned command may
// have left behind, MARK (collector.cpp) lists every root storage owns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "storage/storage.h"

namespace storage::detail {

// ---------------------------------------------------------------- heap

struct HeapState {
    Area<Cell> fstArray;  // start of the fst array (fstBase - room)
    Area<Cell> sndArray;  // start of the snd array
    int size = 0;         // pairs in use, -size..-1; 0 until INSTALL
    int reserved = 0;     // the largest heap
    // Pairs the arrays have room for: the largest heap where areas reserve
    // their memory, else (the web page) the heap they last moved for.
    int room = 0;
    // Where the heap moves at every collection: the arrays it moved from
    // last, left unreadable.
    Area<Cell> oldFstArray;
    Area<Cell> oldSndArray;
    int requestedSize = DEFAULT_HEAP_SIZE;  // used by the next INSTALL
    // makePair's two arguments while the collection it triggered runs; the
    // collector marks them (and may collapse indirections in them).
    Cell allocRoots[2] = {NIL, NIL};
    // The low half of a float being boxed by makeFloat while its high half
    // is allocated.  This root could live in the driver; storage keeps
    // and marks it itself so that makeFloat is safe on its own.
    Cell floatRoot = NIL;
};

// ---------------------------------------------------------------- text store

// The standard store is small enough for 512 hash chains; the large one
// has as many chains as it needs for interning to stay a short walk.
constexpr int TEXT_HASH_SIZE = LARGE_PROFILE ? 1 << 13 : 512;
constexpr Text NO_TEXT = -1;  // empty hash-index entry

struct Fixity {
    Text text;
    int16_t syntax;
};

struct TextState {
    Area<char> store;                  // TEXT_STORE_SIZE bytes
    int used = 0;                      // next free byte of the interned region
    int saveFloor = TEXT_STORE_SIZE;   // lowest byte of the saved region
    Text hash[TEXT_HASH_SIZE] = {};    // first offset with that hash, or NO_TEXT
    // Interned strings of one hash are chained in store order, so that a
    // lookup compares only strings of its own hash: sameHash[t] is the next
    // offset after t with t's hash, lastOfHash[h] the chain's end.
    Area<Text> sameHash;               // TEXT_STORE_SIZE entries
    Text lastOfHash[TEXT_HASH_SIZE] = {};
    Text nextVar = FIRST_GENERATED_VAR;
    Text nextDict = -1;
    Area<Fixity> fixities;             // FIXITY_CAPACITY entries
    int fixityCount = 0;
    Cell savedExpr = NIL;              // copy of the last expression, or NIL
};

// ---------------------------------------------------------------- tables

// Hash chains of the current module's scope (hash = Text mod the size).
constexpr int SCOPE_HASH_SIZE = LARGE_PROFILE ? 1 << 12 : 256;

struct TableState {
    Area<ModuleRecord> modules;
    Area<TyconRecord> tycons;
    Area<NameRecord> names;
    Area<ClassRecord> classes;
    Area<InstRecord> insts;
#ifdef TARN_LARGE
    Area<Cell> stack;  // the evaluation stack (a fixed array in the standard profile)
#endif
    // Next free cell of each table.
    Module moduleHwm = MODULE_BASE;
    Tycon tyconHwm = TYCON_BASE;
    Name nameHwm = NAME_BASE;
    Class classHwm = CLASS_BASE;
    Inst instHwm = INSTANCE_BASE;
    // Scope of the current module: hash chains (through nextHash) of its
    // type constructors and names; its class list is module(current).classes.
    Module current = NIL;
    Tycon tyconHash[SCOPE_HASH_SIZE] = {};
    Name nameHash[SCOPE_HASH_SIZE] = {};
    int32_t codeStoreTop = 0;
    PrimModule* primModules = nullptr;  // registration order
    Name blackHole = NIL;               // "_Gc Black Hole", once known
};

// ---------------------------------------------------------------- scripts

struct ScriptMark {
    Text file;
    int32_t textUsed;
    Text nextVar;
    Text nextDict;
    int32_t fixityCount;
    int32_t codeStoreTop;
    Module moduleHwm;
    Tycon tyconHwm;
    Name nameHwm;
    Class classHwm;
    Inst instHwm;
};

struct ScriptState {
    Area<ScriptMark> marks;  // SCRIPT_MARK_CAPACITY entries
    int count = 0;
};

// ---------------------------------------------------------------- collector

struct CollectorState {
    Area<uint16_t> markBits;  // room / 16 + 1 words; heap size / 16 + 1 in use
    // The large profile's mark stack: marked pairs whose fst is still to be
    // marked, so that marking needs no machine stack however deep a graph
    // is nested through fst (one entry per pair at most).
    Area<Cell> pending;
    int pendingTop = 0;
    // The large profile's sweep: the pairs it freed last time, and the
    // allocation count then.
    int lastSwept = 0;
    int64_t allocatedAtSweep = 0;
    // Flat resource space: the current space holds the blocks in use up to
    // flatTop; the spare one receives the live blocks during a collection.
    Area<Cell> flatCurrent;
    Area<Cell> flatSpare;
    int flatTop = 0;
    int spareTop = 0;
    bool scanStack = true;            // scan the machine stack while marking
    const void* stackBase = nullptr;  // outer end of the scanned area
    int preciseDepth = 0;             // PreciseRoots guards alive: no scan while > 0
    GcStatistics statistics;          // for measuring tools
    int collections = 0;              // since clearCollectionCount
    int recovered = 0;                // by the last successful collection
};

// ---------------------------------------------------------------- handles

struct MallocPtrRecord {
    Cell cell;                  // the MALLOCPTR pair, or NIL
    void* address;
    int16_t references;         // 0: the slot is free
    void (*release)(void*);
};

struct HandleState {
    Area<HandleRecord> handles;  // HANDLE_CAPACITY slots
    MallocPtrRecord mallocPtrs[MALLOC_PTR_CAPACITY] = {};
    // Stable pointers 1..10 (index 0 unused); a free slot holds the number
    // of the next free slot, firstFree is 0 when none is free.
    Cell stablePtrs[STABLE_PTR_CAPACITY + 1] = {};
    int firstFree = 0;
};

// ---------------------------------------------------------------- the state

struct State {
    HeapState heap;
    TextState texts;
    TableState tables;
    ScriptState scripts;
    CollectorState gc;
    HandleState handles;
};

extern State theState;
inline State& state() { return theState; }

// A heap pair that lies inside the installed heap.
inline bool isHeapPair(Cell c) { return c < 0 && c >= -theState.heap.size; }
// A tag whose pair holds data in snd, not a cell (INDIRECT's snd, which is
// a cell, aside: marking deals with indirections first).
inline bool isDataTag(Cell c) { return c >= 1 && c < FIRST_TRACED_TAG; }
// The mark-bit words of the heap in use.
inline int markWordsInUse() { return theState.heap.size / 16 + 1; }

// ---------------------------------------------------------------- memory

// What the areas' memory can do, which differs between the native
// programs (memory.cpp) and the web page (memory_web.cpp).
//
// The memory the machine can still give without swapping, in bytes;
// UNKNOWN_MEMORY when the system does not say.
constexpr size_t UNKNOWN_MEMORY = SIZE_MAX;
size_t availableMemory();
// Gives the memory of the whole pages in the range back to the system
// (or keeps it, where the system takes none back).
void releaseMemory(void* start, size_t bytes);
// Whether an area may be far larger than what is used of it, the untouched
// part costing nothing: then the heap's arrays have room for its largest
// size from the start and never move.
bool areasReserve();

// Finding references into the heap arrays held across an allocation: in
// the large profile's build that collects at every allocation, with
// TARN_HEAP_MOVES set in the environment, areas reserve nothing, as in the
// web page, so the heap grows by moving, and it moves at every collection
// too, leaving the arrays it left unreadable (makeInaccessible) until the
// next move.  Everywhere else the heap never moves but to grow in the page.
#if defined(TARN_GC_EVERY_ALLOC) && defined(TARN_LARGE)
bool heapMovesAtEveryCollection();
#else
constexpr bool heapMovesAtEveryCollection() { return false; }
#endif
void makeInaccessible(void* start, size_t bytes);

// ---------------------------------------------------------------- per-file steps

void installHeap();
void resetHeap();
void markHeapRoots();
// The large profile's growth: the heap takes in up to `pairs` more pairs
// (fewer when the reserved room or the machine's memory ends first), which
// go on the free list, most negative first.  Returns how many it took.
int growHeap(int pairs);
// The large profile's heap gives back its pairs beyond the first `pairs`
// (all of them garbage, off the free list by now), and the memory they
// took.
void shrinkHeap(int pairs);
// The heap's arrays move to blocks with room for `room` pairs, every pair
// keeping its number (cells.cpp); false when the memory is not there.
bool moveHeap(int room);

void installTexts();
void resetTexts();
void markTextRoots();
// The offset of an interned string equal to s, or NO_TEXT; never interns.
Text lookupText(const char* s);
void rollBackTexts(int used, Text nextVar, Text nextDict, int fixityCount);

void installTables();
void resetTables();
// A temporary root on the evaluation stack for storage routines that hold
// a cell across an allocation, so that they are safe with the machine-stack
// scan off too.  pushRoot returns the slot; popRoot(slot) drops it and all
// above it.
int pushRoot(Cell c);
void popRoot(int slot);
void markTableRoots();
void clearScope();  // no module current, both hash tables empty

void installScripts();
// Roll-back steps 1 and 5 (scripts.cpp): the dictionaries of instances
// >= firstDead become unusable; table lists lose entries past the counters.
void killDictionariesFrom(Inst firstDead);
void pruneTablesAfterRollBack();

void installCollector();
// The mark bits and the mark stack for a heap of up to `room` pairs, in
// place of the old ones (whose contents are not kept); false, with the old
// ones kept, when the memory is not there.
bool fitCollectorToHeap(int room);
void resetCollector();
void markStorageRoots();  // the MARK step: every root storage owns

void installHandles();
void resetHandles();
void markHandleRoots();
void exitHandles();
// After marking: frees handles and drops Malloc-pointer references whose
// cells were not marked.
void releaseDeadResources();
bool isMarked(Cell p);

// SAVE_IMAGE and RESTORE_IMAGE: every part of storage (image_state.cpp).
void imageStorage();

// The cell a cycle of indirections is replaced by.
Cell blackHoleFor(Cell cycleEntry);

}  // namespace storage::detail
