// The garbage collector and the flat resource space.
//
// Mark and sweep, with the mark bits in a bit map outside the pairs (bit
// (-p - 1) mod 16 of word (-p - 1) / 16 for pair p), so that a pair needs no
// header and the sweep is one pass over a small map.  Roots come from every
// subsystem's MARK step and, while the front end works, from a conservative
// scan of the machine stack.  Marking follows snd chains iteratively and
// recurses only through fst; it collapses chains of indirections on the way.
// In the large profile a graph may be nested through fst as deep as the
// heap is large, so there the pairs whose fst is still to be marked wait
// on a mark stack of the collector's own instead of the machine stack.
// Either way a collection's work is proportional to the live pairs and to
// the heap in use, never to the room it has for a larger heap.
//
// THE LARGE PROFILE'S HEAP GROWS AND SHRINKS.  A collection that leaves
// the heap smaller than heapFor(live pairs) grows it to that (up to its
// largest size, and as far as the machine's memory goes), and to twice its
// size at the least: eight times the live pairs, four times while they are
// few; the heap a session starts with grows only once it is half live, as
// small programs fill the standard heap.  A collection's work is marking
// the live pairs and sweeping the heap, and the heap then has seven pairs
// free for every live one to allocate before the next, so the collector's
// share of the run stays bounded: about a fifth for programs that keep
// some tens of megabytes live (bench/gc_share).  Doubling at the least
// keeps the growths, and the collections while a program's data grows,
// few.  A collection that finds the heap more than twice what heapFor
// wants gives back the rest (the pairs beyond the most negative live one,
// at the most), so that the collection after every evaluation at the
// prompt costs what the live pairs need once a large computation is over.
//
// Dictionaries live in flat resource space, two arrays of FLAT_SPACE_SIZE
// words of which one is current.  A block is [n, dictionary pair, slot 1 ..
// slot n] (so slot 0, the dictionary itself, is word 1).  Marking copies the
// block of every live DICT_BLOCK pair to the spare space, scans the copies'
// slots, then points each pair at its copy and swaps the spaces: flat space
// is compacted by every collection and never fragments.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "console/console.h"
#include "driver/driver.h"
#include "storage/internal.h"

namespace storage {

using detail::isDataTag;
using detail::isHeapPair;
using detail::state;

namespace detail {
Cell** rootSlots = nullptr;
int rootTop = 0;
int rootCapacity = 0;

// The root stack only grows: its slots are addresses, never cells, so the
// old contents are copied as they are.
void growRoots() {
    int capacity = rootCapacity == 0 ? 256 : 2 * rootCapacity;
    auto* slots = new (std::nothrow) Cell*[capacity];
    if (slots == nullptr) driver::fatalError("Cannot allocate garbage collection roots");
    std::copy(rootSlots, rootSlots + rootTop, slots);
    delete[] rootSlots;
    rootSlots = slots;
    rootCapacity = capacity;
}
}  // namespace detail

namespace {

// A collection must leave at least this many free pairs.
constexpr int MIN_RECOVERED = 1000;
// The large profile's heap after a collection: at least HEAP_PER_LIVE
// times the live pairs, when it can grow; for a few live pairs (a heap
// that fits the processor's caches, where marking is cheap) half as many
// times, rising to that as the live pairs reach LARGE_LIVE.  Where every
// allocation collects, and so sweeps the heap, twice the live pairs.
constexpr int64_t HEAP_PER_LIVE = detail::collectOnEveryAlloc ? 2 : 8;
constexpr int64_t LARGE_LIVE = 1 << 20;
int64_t heapFor(int64_t live) {
    if (detail::collectOnEveryAlloc) return HEAP_PER_LIVE * live;
    int64_t rising = live < LARGE_LIVE ? live * live / LARGE_LIVE : live;
    return HEAP_PER_LIVE / 2 * (live + rising);
}
// It gives room back once it is SHRINK_SLACK times larger than heapFor
// wants, down to that (no less, or the next collection would grow it at
// once).
constexpr int SHRINK_SLACK = 2;
constexpr const char* BLACK_HOLE_NAME = "_Gc Black Hole";
constexpr int BLOCK_HEADER = 2;  // the slot count and the back reference

detail::CollectorState& gc() { return state().gc; }

inline int markIndex(Cell p) { return -p - 1; }
inline void setMark(Cell p) {
    int i = markIndex(p);
    gc().markBits[i >> 4] = static_cast<uint16_t>(gc().markBits[i >> 4] | (1u << (i & 15)));
}
inline bool marked(Cell p) {
    int i = markIndex(p);
    return (gc().markBits[i >> 4] >> (i & 15)) & 1u;
}

// Follows the chain of INDIRECT pairs from c (an INDIRECT pair), reversing
// the links and making each pair INDIRECT_BUSY, to the first cell that is
// not an INDIRECT pair.  Finding a busy pair there means a cycle, whose
// value is the black hole.  The walk back makes every pair of the chain an
// indirection straight to that target, which is returned for the caller to
// store in place of its reference.
Cell collapseIndirections(Cell c) {
    Cell back = NIL;  // reversed links; every visited cell is a pair, so NIL ends them
    Cell current = c;
    Cell target;
    for (;;) {
        Cell next = snd(current);
        fst(current) = INDIRECT_BUSY;
        snd(current) = back;
        back = current;
        if (!isHeapPair(next) || fst(next) != INDIRECT) {
            target = next;
            break;
        }
        current = next;
    }
    if (isHeapPair(target) && fst(target) == INDIRECT_BUSY) target = detail::blackHoleFor(c);
    while (back != NIL) {
        Cell previous = snd(back);
        fst(back) = INDIRECT;
        snd(back) = target;
        back = previous;
    }
    return target;
}

// The tag waits in snd while fst says DICTMOVED; once every block has been
// copied the collection puts it back and points snd at the copy.
void copyBlock(Cell dict) {
    detail::CollectorState& g = gc();
    const Cell* block = g.flatCurrent.get() + snd(dict);
    int words = block[0] + BLOCK_HEADER;
    snd(dict) = fst(dict);
    fst(dict) = DICTMOVED;
    std::memcpy(g.flatSpare.get() + g.spareTop, block, sizeof(Cell) * words);
    g.spareTop += words;
}

Cell markPair(Cell c);

// A marked pair whose fst is a pair: the fst is marked at once (recursing
// along fst), or in the large profile pushed on the mark stack, where
// drainPending marks it.
inline void markFst(Cell p, Cell f) {
    if constexpr (LARGE_PROFILE) {
        detail::CollectorState& g = gc();
        g.pending[g.pendingTop++] = p;
        // Its fields are read when it comes off the stack, by then from
        // the cache rather than from memory.
        __builtin_prefetch(&fst(f));
        __builtin_prefetch(&snd(f));
    } else {
        fst(p) = markLive(f);
    }
}

// The large profile's mark stack, emptied: each waiting pair's fst is
// marked and replaced by what it stands for.  (The standard profile's
// marking never leaves a pair waiting.)
inline void drainPending() {
    if constexpr (LARGE_PROFILE) {
        detail::CollectorState& g = gc();
        while (g.pendingTop > 0) {
            Cell p = g.pending[--g.pendingTop];
            fst(p) = markPair(fst(p));
        }
    }
}

// The snd chain of markLive from the marked pair p.
void markSndChain(Cell p) {
    for (;;) {
        Cell s = snd(p);
        if (!isHeapPair(s)) return;
        if (fst(s) == INDIRECT) {
            s = collapseIndirections(s);
            snd(p) = s;
            if (!isHeapPair(s)) return;
        }
        Cell tag = fst(s);
        if (tag == DICT_BLOCK) {
            copyBlock(s);
            setMark(s);
            return;
        }
        if (tag == DICTMOVED) {
            setMark(s);
            return;
        }
        if (marked(s)) return;
        setMark(s);
        if (isHeapPair(tag))
            markFst(s, tag);
        else if (isDataTag(tag))
            return;
        p = s;
    }
}

// Step 5: the slots of the copied blocks, including blocks appended while
// scanning (dictionaries reached from slots).
void scanCopiedBlocks() {
    detail::CollectorState& g = gc();
    for (int start = 0; start < g.spareTop; start += g.flatSpare[start] + BLOCK_HEADER) {
        int slots = g.flatSpare[start];
        for (int k = 0; k < slots; ++k) {
            Cell& slot = g.flatSpare[start + BLOCK_HEADER + k];
            slot = markLive(slot);
        }
    }
}

// Step 6: each moved dictionary gets its tag back and its new block start.
void installCopiedBlocks() {
    detail::CollectorState& g = gc();
    for (int start = 0; start < g.spareTop; start += g.flatSpare[start] + BLOCK_HEADER) {
        Cell dict = g.flatSpare[start + 1];
        fst(dict) = snd(dict);
        snd(dict) = static_cast<Cell>(start);
    }
    g.flatCurrent.swap(g.flatSpare);
    g.flatTop = g.spareTop;
}

// Step 9: every unmarked pair goes on the free list, pair -1 first, so the
// most negative pairs are handed out first.  The mark bits are read four
// words at a time, so that a stretch of 64 live pairs is passed over at
// once, and within a word only its clear bits are visited.  With
// `keepUnchanged` a pair that is linked as it must be already is not
// written again: after a collection that found most of a large heap still
// free since the last one (the collection after every evaluation at the
// prompt), that spares writing back memory that did not change.
template <bool keepUnchanged>
int sweepPairs() {
    const detail::CollectorState& g = gc();
    int size = state().heap.size;
    int words = detail::markWordsInUse();
    const uint16_t* bits = g.markBits.get();
    Cell freeList = NIL;
    int recovered = 0;
    constexpr int WORDS_AT_ONCE = 4;
    constexpr uint64_t ALL_MARKED = ~uint64_t{0};
    for (int word = 0; word < words; ++word) {
        if (word % WORDS_AT_ONCE == 0 && word + WORDS_AT_ONCE <= words) {
            uint64_t four;
            std::memcpy(&four, bits + word, sizeof four);
            if (four == ALL_MARKED) {
                word += WORDS_AT_ONCE - 1;
                continue;
            }
        }
        unsigned clear = ~static_cast<unsigned>(bits[word]) & 0xffffu;
        int first = word * 16;
        // The last word's bits beyond the heap are not pairs.
        if (first + 16 > size) clear &= size > first ? (1u << (size - first)) - 1 : 0u;
        while (clear != 0) {
            int i = first + __builtin_ctz(clear);
            clear &= clear - 1;
            Cell p = static_cast<Cell>(-i - 1);
            if (!keepUnchanged || snd(p) != freeList) snd(p) = freeList;
            if (!keepUnchanged || fst(p) != FREE_PAIR) fst(p) = FREE_PAIR;
            freeList = p;
            ++recovered;
        }
    }
    detail::freeList = freeList;
    return recovered;
}

// A heap of this many pairs lies in the processor's caches, where writing
// a pair is as cheap as reading it to see whether it must be written.
constexpr int CACHED_HEAP = 1 << 20;

int sweep() {
    detail::CollectorState& g = gc();
    int recovered;
    if constexpr (LARGE_PROFILE) {
        // Pairs allocated since the last sweep (an estimate once the
        // statistics have cleared the count: then it is too low).
        int64_t allocated = static_cast<int64_t>(detail::allocCount) - g.allocatedAtSweep;
        if (allocated < 0) allocated = detail::allocCount;
        bool beyondCaches = state().heap.size > CACHED_HEAP;
        recovered = beyondCaches && 2 * allocated < g.lastSwept ? sweepPairs<true>() : sweepPairs<false>();
        g.lastSwept = recovered;
        g.allocatedAtSweep = detail::allocCount;
    } else {
        recovered = sweepPairs<false>();
    }
    return recovered;
}

void gcMessage(const char* text) {
    console::streamPrintf(stdout, "%s", text);
    console::streamFlush(stdout);
}

// Every aligned cell-sized word from this frame to the recorded stack base is a
// possible cell.  It runs in a frame deeper than collectGarbage, whose
// prologue spilled the callee-saved registers (__builtin_unwind_init), so
// cells that callers kept in registers lie in the scanned range.  The frame
// address is used rather than a local's address because AddressSanitizer
// may move address-taken locals off the machine stack; the reads are not
// instrumented since they cross other frames' red zones.  (Cells in locals
// that AddressSanitizer's detect_stack_use_after_return moves into its heap
// "fake frames" are invisible here: leave that option off, its default.)
__attribute__((noinline, no_sanitize_address)) void scanMachineStack() {
    const detail::CollectorState& g = gc();
    if (g.stackBase == nullptr) return;
    auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    auto base = reinterpret_cast<uintptr_t>(g.stackBase);
    if (((base - here) % sizeof(Cell)) != 0) driver::internalError("gcCStack");
    uintptr_t low = std::min(here, base);
    uintptr_t high = std::max(here, base);
    for (uintptr_t a = low; a <= high; a += sizeof(Cell)) {
        Cell w = *reinterpret_cast<const volatile Cell*>(a);
        markPossibleCell(w);
        // An optimising compiler may keep only twice a pair's index alive
        // (the byte offset of its fields); the pair it is twice of has the
        // sign bit that the doubling shifted out.
        using Bits = std::make_unsigned_t<Cell>;
        constexpr Bits SIGN = Bits{1} << (8 * sizeof(Cell) - 1);
        if ((w & 1) == 0) markPossibleCell(static_cast<Cell>((static_cast<Bits>(w) >> 1) | SIGN));
    }
}

int countMarks() {
    const detail::CollectorState& g = gc();
    int n = 0;
    for (int word = 0, words = detail::markWordsInUse(); word < words; ++word) n += __builtin_popcount(g.markBits[word]);
    return n;
}

// The scan runs after every other root has been marked, so what it marks
// on top of them is exactly what only the machine stack keeps alive.
void scanAndCount() {
    detail::CollectorState& g = gc();
    int before = countMarks();
    scanMachineStack();
    scanCopiedBlocks();  // the dictionaries the scan reached
    int kept = countMarks() - before;
    GcStatistics& st = g.statistics;
    ++st.scans;
    st.scanKeptLast = kept;
    st.scanKeptLargest = std::max(st.scanKeptLargest, kept);
    st.scanKeptTotal += kept;
}

}  // namespace

// ---------------------------------------------------------------- marking

namespace {

// markLive without emptying the large profile's mark stack.
Cell markPair(Cell c) {
    if (!isHeapPair(c)) return c;
    if (fst(c) == INDIRECT) {
        c = collapseIndirections(c);
        if (!isHeapPair(c)) return c;
    }
    Cell tag = fst(c);
    if (tag == DICT_BLOCK) {
        copyBlock(c);
        setMark(c);
        return c;
    }
    if (tag == DICTMOVED) {
        setMark(c);
        return c;
    }
    if (marked(c)) return c;
    setMark(c);
    if (isHeapPair(tag))
        markFst(c, tag);
    else if (isDataTag(tag))
        return c;
    markSndChain(c);
    return c;
}

}  // namespace

Cell markLive(Cell c) {
    c = markPair(c);
    drainPending();
    return c;
}

// A stack word cannot be updated, so an indirection it holds is kept (and
// marked) rather than collapsed.
void markPossibleCell(Cell w) {
    if (!isHeapPair(w)) return;
    if (fst(w) == INDIRECT) {
        setMark(w);
        markSndChain(w);
        drainPending();
        return;
    }
    markLive(w);
}

bool detail::isMarked(Cell p) { return marked(p); }

void setBlackHole(Name n) { state().tables.blackHole = n; }

// The name is made by the primitives' INSTALL, after storage's; it is looked
// up (without interning) the first time a cycle is found.  Until it exists a
// cycle collapses to a one-pair cycle: its first pair becomes an indirection
// to itself, which keeps the meaning "no value" and stays marked.
Cell detail::blackHoleFor(Cell cycleEntry) {
    Name& known = state().tables.blackHole;
    if (known == NIL) {
        Text t = lookupText(BLACK_HOLE_NAME);
        for (Name n = NAME_BASE; t != NO_TEXT && n < nameHwm(); ++n)
            if (name(n).text == t) {
                known = n;
                break;
            }
    }
    return known != NIL ? known : cycleEntry;
}

// ---------------------------------------------------------------- collection

// Roots owned by storage itself, the guarded variables among them.  The
// machine-stack scan, also storage's, is left to collectGarbage, which runs
// it after every subsystem has marked its roots.
void detail::markStorageRoots() {
    markTableRoots();
    markTextRoots();
    markHeapRoots();
    markHandleRoots();
    for (int i = 0; i < rootTop; ++i) *rootSlots[i] = markLive(*rootSlots[i]);
}

namespace {

SpaceReleaser spaceReleaser = nullptr;  // set by the abstract machine's INSTALL

// The large profile's heap after a sweep that left it nearly empty gives
// back the room beyond what heapFor wants (see the top of the file).  The
// pairs given back are the most negative ones, the first of the free list;
// answers how many went.
int shrinkIfRoomy(int recovered) {
    if constexpr (!LARGE_PROFILE) return 0;
    const detail::CollectorState& g = gc();
    int size = state().heap.size;
    int64_t target = std::max<int64_t>(INITIAL_HEAP_SIZE, heapFor(size - recovered));
    if (size <= SHRINK_SLACK * target) return 0;
    int word = detail::markWordsInUse() - 1;
    while (word >= 0 && g.markBits[word] == 0) --word;
    int pastLive = word < 0 ? 0 : word * 16 + 32 - __builtin_clz(static_cast<unsigned>(g.markBits[word]));
    int kept = static_cast<int>(std::max<int64_t>(target, pastLive));
    int dropped = 0;
    while (detail::freeList != NIL && -detail::freeList > kept) {
        detail::freeList = snd(detail::freeList);
        ++dropped;
    }
    detail::shrinkHeap(kept);
    return dropped;
}

// Marks from every root and sweeps; answers the number of pairs recovered.
// Called from collectGarbage's frame, below the registers it saved.
int markAndSweep(bool verbose) {
    if (verbose) gcMessage("{{Gc");
    detail::CollectorState& g = gc();
    g.spareTop = 0;
    std::memset(g.markBits.get(), 0, sizeof(uint16_t) * detail::markWordsInUse());
    driver::broadcastControl(driver::MARK);
    scanCopiedBlocks();
    if (g.scanStack && g.preciseDepth == 0) scanAndCount();
    installCopiedBlocks();
    detail::releaseDeadResources();
    if (verbose) gcMessage(":");

    int recovered = sweep();
    if (verbose) {
        console::streamPrintf(stdout, "%d}}", recovered);
        console::streamFlush(stdout);
    }
    return recovered;
}

bool tooLittleRecovered(int recovered) { return recovered < MIN_RECOVERED || detail::freeList == NIL; }

// The large profile's growth after a sweep that recovered `recovered`
// pairs (see the top of the file); answers the pairs added.
int growIfShort(int recovered) {
    if constexpr (!LARGE_PROFILE) return 0;
    int size = state().heap.size;
    int64_t live = size - recovered;
    // The heap it starts with is enough for up to half of it live, as the
    // standard heap is: small programs and the prompt's own work run there.
    if (size <= INITIAL_HEAP_SIZE && 2 * live <= size) return 0;
    int64_t wanted = heapFor(live);
    if (wanted <= size) return 0;
    int64_t target = std::max<int64_t>(static_cast<int64_t>(size) * 2, wanted);
    int64_t more = std::min<int64_t>(target - size, INT32_MAX);
    return detail::growHeap(static_cast<int>(more));
}

// The whole collection: mark, sweep, and in the large profile grow.
int collectOnce(bool verbose) {
    int recovered = markAndSweep(verbose);
    recovered -= shrinkIfRoomy(recovered);
    recovered += growIfShort(recovered);
    if (detail::heapMovesAtEveryCollection())
        if (!detail::moveHeap(state().heap.room)) driver::fatalError("Cannot move the heap");
    return recovered;
}

}  // namespace

void setSpaceReleaser(SpaceReleaser releaser) { spaceReleaser = releaser; }

__attribute__((noinline)) void collectGarbage() {
    __builtin_unwind_init();  // callee-saved registers into this frame
    auto start = std::chrono::steady_clock::now();
    bool breakWas = driver::setBreakEnabled(false);
    int cursorWas = driver::setCursor(driver::GC_CURSOR);
    bool verbose = driver::toggle('g');

    detail::CollectorState& g = gc();
    int recovered = collectOnce(verbose);
    // Values that can be computed again are given up before the heap is
    // called exhausted: otherwise a constant that holds a large structure
    // would leave every later command short of space too.
    if (tooLittleRecovered(recovered) && spaceReleaser != nullptr && spaceReleaser())
        recovered = collectOnce(verbose);
    driver::setCursor(cursorWas);
    GcStatistics& st = g.statistics;
    st.nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    driver::setBreakEnabled(breakWas);  // acts on a break that came meanwhile

    if (tooLittleRecovered(recovered))
        driver::errorMessage(0, "Garbage collection fails to reclaim sufficient space");
    ++g.collections;
    g.recovered = recovered;
    if (st.collections++ == 0 || recovered < st.fewestRecovered) st.fewestRecovered = recovered;
}

// ---------------------------------------------------------------- dictionaries

// The pair is taken straight from the free list: after a collection that
// returned there are at least MIN_RECOVERED free pairs.
Cell makeDictionary(int slots) {
    detail::CollectorState& g = gc();
    bool stress = detail::collectOnEveryAlloc && detail::stressActive;
    if (slots + g.flatTop + BLOCK_HEADER >= FLAT_SPACE_SIZE || detail::freeList == NIL || stress) collectGarbage();
    if (slots + g.flatTop + BLOCK_HEADER >= FLAT_SPACE_SIZE) driver::errorMessage(0, "Flat resource space exhausted");
    Cell dict = detail::freeList;
    detail::freeList = snd(dict);
    fst(dict) = DICT_BLOCK;
    snd(dict) = static_cast<Cell>(g.flatTop);
    Cell* block = g.flatCurrent.get() + g.flatTop;
    block[0] = static_cast<Cell>(slots);
    block[1] = dict;
    std::fill(block + BLOCK_HEADER, block + BLOCK_HEADER + slots, NIL);
    g.flatTop += slots + BLOCK_HEADER;
    return dict;
}

Cell& dictSlot(Cell dict, int k) { return gc().flatCurrent[snd(dict) + 1 + k]; }
int dictSize(Cell dict) { return gc().flatCurrent[snd(dict)]; }

// ---------------------------------------------------------------- settings

void setStackBase(const void* base) { gc().stackBase = base; }

PreciseRoots::PreciseRoots() { ++gc().preciseDepth; }
PreciseRoots::~PreciseRoots() { --gc().preciseDepth; }
bool preciseRootsActive() { return gc().preciseDepth > 0; }

GcStatistics gcStatistics() { return gc().statistics; }
void clearGcStatistics() { gc().statistics = GcStatistics{}; }
void setStackScan(bool on) { gc().scanStack = on; }
bool stackScanEnabled() { return gc().scanStack; }
int collectionCount() { return gc().collections; }
void clearCollectionCount() { gc().collections = 0; }
int lastRecovered() { return gc().recovered; }

namespace detail {

void installCollector() {
    CollectorState& g = gc();
    g.markBits.release();
    g.pending.release();
    if (!fitCollectorToHeap(state().heap.room)) driver::errorMessage(0, "Unable to allocate gc markspace");
    g.pendingTop = 0;
    g.lastSwept = 0;
    g.allocatedAtSweep = 0;
    if (!g.flatCurrent.allocate(FLAT_SPACE_SIZE) || !g.flatSpare.allocate(FLAT_SPACE_SIZE))
        driver::errorMessage(0, "Cannot allocate flat space (%d cells)", FLAT_SPACE_SIZE);
    g.flatTop = 0;
    g.spareTop = 0;
    g.collections = 0;
    g.recovered = 0;
    g.scanStack = true;
}

bool fitCollectorToHeap(int room) {
    CollectorState& g = gc();
    Area<uint16_t> bits;
    Area<Cell> pending;
    if (!bits.allocate(room / 16 + 1) || (LARGE_PROFILE && !pending.allocate(room))) return false;
    g.markBits.swap(bits);
    g.pending.swap(pending);
    return true;
}

void resetCollector() { gc().scanStack = true; }

}  // namespace detail

}  // namespace storage
