// Storage: the heap of two-field cells, the text store, the tables of
// modules, type constructors, names, classes, instances and scripts, the
// garbage collector with its flat resource space, and the handle,
// Malloc-pointer and stable-pointer tables.
//
// TWO PROFILES.  The core is compiled twice from these sources.  The
// standard profile (the default) has the system's own sizes: a Cell is a
// signed 16-bit integer, Int has 16 bits and Double is single precision,
// and every table has its fixed capacity.  The large profile (TARN_LARGE,
// the programs named *-large, chosen with --large) widens Cell, Text and
// the code store's words to 32 bits and gives every band and table a
// capacity that no real program reaches, so that the heap, the tables and
// the stores are limited by memory rather than by the cell format; there
// Int has 32 bits and Double is an IEEE double (Float stays single).  Both
// profiles have the same bands in the same order; only their capacities
// differ.
//
// THE CELL.  Every value the interpreter handles is a Cell, one signed
// integer whose meaning follows from the range it lies in:
//
//                  standard profile    large profile
//   negative       index of a pair in the heap (fst/snd below)
//   0              NIL: the empty list, an absent value
//   1..100         pair tags, meaningful only as the fst of a pair (tags.def)
//   101..200       atomic constants (tags.def)
//   201..300       tuple constructor of arity c - 201 (201 is (), 203 is (,))
//   offsets        301..1324           301..65836           c - 301: type variable or stack offset
//   modules        1325..1388          65837..131372        module table entry
//   type cons.     1389..1448          131373..1179948      type constructor table entry
//   names          1449..2448          1179949..17957164    name table entry
//   dict. slots    2449..2548          17957165..18022700   dictionary slot reference #(c - base)
//   instances      2549..2748          18022701..19071276   instance table entry
//   classes        2749..2778          19071277..19136812   class table entry
//   characters     2779..3034          19136813..19137068   character with code c - base
//   small Ints     3035..32767         19137069..2^31-1     small integer c - SMALL_INT_ZERO:
//                  -14865..14867       -1054604755..2^30-1  (SMALL_INT_ZERO 17900, 2^30)
//
// Each band has the capacity of its table (below); a table that fills
// reports its own message in both profiles.  Every other Int is boxed as
// pair(INT_VALUE, value).
//
// A pair whose fst is a tag (1..100) is a tagged node; any other fst (NIL, an
// atom, a name, another pair, ...) makes it an application node AP.  Tags
// below FIRST_TRACED_TAG hold non-cell data in snd, which the collector
// leaves alone.
//
// Pair p (-heapInUse() <= p <= -1) has its fields at element reserved + p of
// the two arrays, where reserved is the number of pairs the arrays have
// room for; the array bases point `reserved` elements past their starts,
// so a field is simply base[p].  In the standard profile the heap has its
// size from the start (reserved is the heap size).  In the large profile
// the arrays have room for the largest heap allowed, and the heap grows
// towards more negative pairs (and shrinks back), so a pair keeps its
// number whatever the heap's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace storage {

#ifdef TARN_LARGE
using Cell = int32_t;
using Text = int32_t;
constexpr bool LARGE_PROFILE = true;
#else
using Cell = int16_t;
using Text = int16_t;
constexpr bool LARGE_PROFILE = false;
#endif
using Name = Cell;
using Tycon = Cell;
using Class = Cell;
using Inst = Cell;
using Module = Cell;

// ---------------------------------------------------------------- tags

enum : Cell {
    NIL = 0,
#define TAG(name, value) name = value,
#define ATOM(name, value) name = value,
#include "tags.def"
#undef TAG
#undef ATOM
};

// Printable name of a tag or atom, or nullptr for an unused number.
const char* tagName(Cell tag);

// cellKind results that are not tags: they lie in the atom band but are
// never stored as cells.
enum : Cell {
    NAME = 110,
    TYCON = 111,
    CLASS = 112,
    DICT_SELECTOR = 113,
    INSTANCE = 114,
    TUPLE = 115,
    OFFSET = 116,
    AP = 117,
    CHAR_VALUE = 118,
    MODULE = 134,
};

constexpr Cell LAST_TAG = 100;
constexpr Cell FIRST_TRACED_TAG = 20;

// Capacities of the bands and tables, and the sizes of the stores, the
// evaluation stack and flat resource space, per profile.  The heap sizes
// are in pairs: in the standard profile the heap has its size (-h) from the
// start; in the large profile -h is the largest size the heap may grow to,
// and a session starts with INITIAL_HEAP_SIZE pairs (or -h when that is
// less).
#ifdef TARN_LARGE
using IntValue = int32_t;               // the value of an Int
constexpr int MAX_CELL = INT32_MAX;     // the top of the small-integer band
constexpr int SMALL_INT_ZERO = 1 << 30; // the cell of small integer 0
constexpr int OFFSET_CAPACITY = 1 << 16;
constexpr int DICT_SELECTOR_CAPACITY = 1 << 16;
#ifdef __EMSCRIPTEN__
// THE LARGE PROFILE IN THE WEB PAGE.  WebAssembly's memory has no pages
// that cost nothing until they are touched: an area takes (and zeroes) all
// of its memory when it is allocated, and the whole of it is at most
// 4 GiB.  So the page's tables, stores, evaluation stack and flat space
// have fixed capacities that take some 75 MB in all, far beyond what a
// program written in a page needs (the prelude takes a few thousand names,
// a hundred thousand bytes of text and of code), and they never move, so
// that references into them stay valid.  Only the heap grows as a program
// needs (cells.cpp); the rest of the memory the browser gives is its room.
// The evaluation stack is as deep as the machine stack allows the
// evaluator to nest (driver/profile_web.cpp).
constexpr int MODULE_CAPACITY = 1 << 12;
constexpr int TYCON_CAPACITY = 1 << 16;
constexpr int NAME_CAPACITY = 1 << 18;            // 10 MB
constexpr int INSTANCE_CAPACITY = 1 << 16;
constexpr int CLASS_CAPACITY = 1 << 12;
constexpr int SCRIPT_MARK_CAPACITY = 1 << 12;
constexpr int TEXT_STORE_SIZE = 1 << 22;          // 20 MB with its hash chains
constexpr int FIXITY_CAPACITY = 1 << 12;
constexpr int32_t CODE_STORE_SIZE = 1 << 22;      // 16 MB
constexpr int STACK_SIZE = 1 << 20;               // 4 MB
constexpr int FLAT_SPACE_SIZE = 1 << 21;          // 16 MB, both spaces
#else
constexpr int MODULE_CAPACITY = 1 << 16;
constexpr int TYCON_CAPACITY = 1 << 20;
constexpr int NAME_CAPACITY = 1 << 24;
constexpr int INSTANCE_CAPACITY = 1 << 20;
constexpr int CLASS_CAPACITY = 1 << 16;
constexpr int SCRIPT_MARK_CAPACITY = 1 << 16;
constexpr int TEXT_STORE_SIZE = 1 << 28;
constexpr int FIXITY_CAPACITY = 1 << 16;
constexpr int32_t CODE_STORE_SIZE = 1 << 28;
constexpr int STACK_SIZE = 1 << 23;
constexpr int FLAT_SPACE_SIZE = 1 << 26;
#endif
constexpr int DEFAULT_HEAP_SIZE = 1 << 27;  // 1 GiB of pairs at most, by default
constexpr int MIN_HEAP_SIZE = 7500;
constexpr int MAX_HEAP_SIZE = INT32_MAX;     // every negative cell but the lowest
#ifdef TARN_GC_EVERY_ALLOC
// Every allocation sweeps the heap there: it starts as small as the
// standard one.
constexpr int INITIAL_HEAP_SIZE = 28000;
#else
constexpr int INITIAL_HEAP_SIZE = 1 << 15;
#endif
#else
using IntValue = int16_t;
constexpr int MAX_CELL = INT16_MAX;
constexpr int SMALL_INT_ZERO = 17900;
constexpr int OFFSET_CAPACITY = 1024;
constexpr int MODULE_CAPACITY = 64;
constexpr int TYCON_CAPACITY = 60;
constexpr int NAME_CAPACITY = 1000;
constexpr int DICT_SELECTOR_CAPACITY = 100;
constexpr int INSTANCE_CAPACITY = 200;
constexpr int CLASS_CAPACITY = 30;
constexpr int SCRIPT_MARK_CAPACITY = 64;
constexpr int TEXT_STORE_SIZE = 12000;
constexpr int FIXITY_CAPACITY = 100;
constexpr int32_t CODE_STORE_SIZE = 28000;
constexpr int STACK_SIZE = 1800;
constexpr int FLAT_SPACE_SIZE = 1000;
constexpr int DEFAULT_HEAP_SIZE = 28000;
constexpr int MIN_HEAP_SIZE = 7500;
constexpr int MAX_HEAP_SIZE = 32765;
constexpr int INITIAL_HEAP_SIZE = MAX_HEAP_SIZE;
#endif
constexpr int CHAR_CAPACITY = 256;

// The bands, each following the one before.
constexpr Cell TUPLE_BASE = 201;
constexpr Cell OFFSET_BASE = 301;
constexpr Cell MODULE_BASE = OFFSET_BASE + OFFSET_CAPACITY;
constexpr Cell TYCON_BASE = MODULE_BASE + MODULE_CAPACITY;
constexpr Cell NAME_BASE = TYCON_BASE + TYCON_CAPACITY;
constexpr Cell DICT_SELECTOR_BASE = NAME_BASE + NAME_CAPACITY;
constexpr Cell INSTANCE_BASE = DICT_SELECTOR_BASE + DICT_SELECTOR_CAPACITY;
constexpr Cell CLASS_BASE = INSTANCE_BASE + INSTANCE_CAPACITY;
constexpr Cell CHAR_BASE = CLASS_BASE + CLASS_CAPACITY;
constexpr Cell SMALL_INT_BASE = CHAR_BASE + CHAR_CAPACITY;
constexpr int MIN_SMALL_INT = SMALL_INT_BASE - SMALL_INT_ZERO;  // -14865
constexpr int MAX_SMALL_INT = MAX_CELL - SMALL_INT_ZERO;        //  14867
constexpr int MAX_TUPLE_ARITY = OFFSET_BASE - 1 - TUPLE_BASE;    // 99: cell 300 is the last tuple
constexpr int MAX_OFFSET = MODULE_BASE - 1 - OFFSET_BASE;        // 1023
static_assert(MODULE_BASE == 1325 || LARGE_PROFILE);
static_assert(SMALL_INT_BASE == 3035 || LARGE_PROFILE);
#ifndef __EMSCRIPTEN__
static_assert(SMALL_INT_BASE == 19137069 || !LARGE_PROFILE);  // the table at the top
#endif

// ---------------------------------------------------------------- areas
//
// Zero-filled arrays for the heap, the stacks, the stores and the tables.
// In the standard profile an area is taken with new[], exactly as large as
// its capacity.  In the large profile the capacities lie far beyond what
// programs use, and an area is anonymous memory mapped without reserving
// RAM or swap for it: pages that are never touched take no memory, and
// the area never moves, so references into it stay valid however full it
// gets.
namespace detail {
void* mapZeroed(size_t bytes);  // nullptr when the address space is not there
void unmapZeroed(void* area, size_t bytes);
}  // namespace detail

template <typename T>
class Area {
    static_assert(std::is_trivial_v<T>, "an area's elements are plain data, zero when fresh");

public:
    Area() = default;
    ~Area() { release(); }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    // n zeroed elements in place of the old ones; false when the memory is
    // not there, so that the caller can report the area's own message.
    bool allocate(size_t n) {
        release();
        if constexpr (LARGE_PROFILE)
            data_ = static_cast<T*>(detail::mapZeroed(n * sizeof(T)));
        else
            data_ = new (std::nothrow) T[n]();
        count_ = data_ != nullptr ? n : 0;
        return data_ != nullptr;
    }
    void release() {
        if (data_ == nullptr) return;
        if constexpr (LARGE_PROFILE)
            detail::unmapZeroed(data_, count_ * sizeof(T));
        else
            delete[] data_;
        data_ = nullptr;
        count_ = 0;
    }
    void swap(Area& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(count_, other.count_);
    }
    T* get() const { return data_; }
    size_t size() const { return count_; }
    T& operator[](size_t i) const { return data_[i]; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    T* data_ = nullptr;
    size_t count_ = 0;
};

// ---------------------------------------------------------------- heap

namespace detail {
extern Cell* fstBase;  // fst field of pair p is fstBase[p]
extern Cell* sndBase;
extern Cell freeList;  // head of the free list, linked through snd
extern int32_t allocCount;
Cell makePairSlow(Cell a, Cell b);  // collects, then allocates
#ifdef TARN_GC_EVERY_ALLOC
constexpr bool collectOnEveryAlloc = true;
#else
constexpr bool collectOnEveryAlloc = false;
#endif
extern bool stressActive;  // collect-on-every-allocation once the heap is up
}  // namespace detail

// The heap size in pairs: the size in force once the heap exists, else the
// requested one.  setHeapSize clamps to MIN..MAX and takes effect at the
// next INSTALL only (the driver reports an attempt to change it later).
// In the large profile the size in force is the largest the heap may grow
// to (less than asked for when the address space for it is not there),
// and heapInUse the pairs the heap has grown to so far; in the standard
// profile the two are the same.
int heapSize();
int heapInUse();
void setHeapSize(int pairs);
bool heapInstalled();

inline bool isPair(Cell c) { return c < 0; }
inline Cell& fst(Cell c) { return detail::fstBase[c]; }
inline Cell& snd(Cell c) { return detail::sndBase[c]; }
inline bool isTag(Cell c) { return c >= 1 && c <= LAST_TAG; }
inline bool isTagged(Cell c, Cell tag) { return isPair(c) && fst(c) == tag; }
inline bool isAp(Cell c) { return isPair(c) && !isTag(fst(c)); }

inline Cell makePair(Cell a, Cell b) {
    Cell p = detail::freeList;
    if (detail::collectOnEveryAlloc && detail::stressActive) p = NIL;
    if (p == NIL) return detail::makePairSlow(a, b);
    detail::freeList = snd(p);
    fst(p) = a;
    snd(p) = b;
    ++detail::allocCount;
    return p;
}
inline Cell ap(Cell f, Cell x) { return makePair(f, x); }
inline Cell cons(Cell x, Cell xs) { return makePair(x, xs); }

// Pairs allocated since the count was last cleared (statistics "cells").
int32_t allocationCount();
void clearAllocationCount();
// Number of pairs on the free list.
int freeCount();

Cell cellKind(Cell c);
void overwrite(Cell dst, Cell src);

// ---------------------------------------------------------------- immediates

// An Int is an immediate in the small-integer band, or boxed as
// pair(INT_VALUE, value) outside it; n is taken modulo the width of Int.
inline Cell makeInt(int n) {
    IntValue v = static_cast<IntValue>(n);
    if (v >= MIN_SMALL_INT && v <= MAX_SMALL_INT) return static_cast<Cell>(v + SMALL_INT_ZERO);
    return makePair(INT_VALUE, static_cast<Cell>(v));
}
inline IntValue intValue(Cell c) {
    return isPair(c) ? static_cast<IntValue>(snd(c)) : static_cast<IntValue>(c - SMALL_INT_ZERO);
}
inline bool isInt(Cell c) { return c >= SMALL_INT_BASE || isTagged(c, INT_VALUE); }

// Source lines.  A line is kept as an unsigned 16-bit number, in integer
// cells of the syntax trees as in the line fields of the table records, so
// lines up to LINE_LIMIT are exact.  A later line is kept as LINE_LIMIT,
// which the error header prints as "65535+": a clamped line never passes
// for an exact one, and no line ever wraps round to a wrong number.
constexpr int LINE_LIMIT = 65535;
using Line = uint16_t;
inline Line storedLine(int line) { return static_cast<Line>(line < 0 ? 0 : line > LINE_LIMIT ? LINE_LIMIT : line); }
inline Cell makeLine(int line) { return makeInt(static_cast<int16_t>(storedLine(line))); }
inline int lineValue(Cell c) { return static_cast<Line>(intValue(c)); }

inline Cell makeChar(int ch) { return static_cast<Cell>((ch & 0xff) + CHAR_BASE); }
inline int charCode(Cell c) { return c - CHAR_BASE; }
inline bool isChar(Cell c) { return c >= CHAR_BASE && c < SMALL_INT_BASE; }
inline Cell makeTuple(int n) { return static_cast<Cell>(n + TUPLE_BASE); }
inline int tupleArity(Cell c) { return c - TUPLE_BASE; }
inline bool isTuple(Cell c) { return c >= TUPLE_BASE && c < OFFSET_BASE; }
inline Cell makeOffset(int n) { return static_cast<Cell>(n + OFFSET_BASE); }
inline int offsetOf(Cell c) { return c - OFFSET_BASE; }
inline bool isOffset(Cell c) { return c >= OFFSET_BASE && c < MODULE_BASE; }
inline Cell makeDictSelector(int k) { return static_cast<Cell>(k + DICT_SELECTOR_BASE); }
inline int dictSlotOf(Cell c) { return c - DICT_SELECTOR_BASE; }

inline bool isModule(Cell c) { return c >= MODULE_BASE && c < TYCON_BASE; }
inline bool isTycon(Cell c) { return c >= TYCON_BASE && c < NAME_BASE; }
inline bool isName(Cell c) { return c >= NAME_BASE && c < DICT_SELECTOR_BASE; }
inline bool isDictSelector(Cell c) { return c >= DICT_SELECTOR_BASE && c < INSTANCE_BASE; }
inline bool isInst(Cell c) { return c >= INSTANCE_BASE && c < CLASS_BASE; }
inline bool isClass(Cell c) { return c >= CLASS_BASE && c < CHAR_BASE; }

bool isBignum(Cell c);

// Floats are IEEE singles boxed as pair(BOXED_FLOAT, pair(low, high)).
Cell makeFloat(double x);
float floatValue(Cell c);
bool isFloat(Cell c);
// "%g", with ".0" inserted when the text has no '.', 'e' or 'E'.
// The result lives in a static buffer overwritten by the next call.
const char* floatToText(double x);

// Doubles, and every floating-point literal.  In the large profile a Double
// is an IEEE double boxed as pair(BOXED_DOUBLE, pair(makeInt(low 32 bits),
// makeInt(high 32 bits))); in the standard profile it is a single in
// Float's box, so DOUBLE_TAG is BOXED_FLOAT there and these are the float
// helpers.
constexpr Cell DOUBLE_TAG = LARGE_PROFILE ? BOXED_DOUBLE : BOXED_FLOAT;
Cell makeDouble(double x);
double doubleValue(Cell c);
inline bool isDouble(Cell c) { return isTagged(c, DOUBLE_TAG); }

// Identifier tests on syntax cells.
bool isVar(Cell c);
bool isCon(Cell c);
bool isQualIdent(Cell c);
bool isQVar(Cell c);
bool isQCon(Cell c);
bool isIdent(Cell c);
inline Cell qualModule(Cell q) { return fst(snd(q)); }
inline Cell qualIdent(Cell q) { return snd(snd(q)); }
inline Text textOf(Cell identifier) { return snd(identifier); }
Cell mkVar(Text t);
Cell mkCon(Text t);

// ---------------------------------------------------------------- lists

int listLength(Cell xs);
Cell appendOnto(Cell xs, Cell ys);
Cell copyOnto(Cell xs, Cell ys);
Cell copyList(Cell xs);
Cell reverseOnto(Cell xs, Cell ys);
inline Cell reverseList(Cell xs) { return reverseOnto(xs, NIL); }
Cell memberOf(Cell x, Cell xs);
Cell assocFst(Cell x, Cell xs);
Cell assocSnd(Cell x, Cell xs);
Cell assocInt(int n, Cell xs);
Cell replicateList(int n, Cell x);
Cell removeAll(Cell xs, Cell ys);
Cell takeList(int n, Cell xs);
Cell nth(int n, Cell xs);
Cell dropLast(Cell xs);
Cell removeCell(Cell x, Cell xs);

// ---------------------------------------------------------------- spines

Cell spineHead(Cell e);       // also records the argument count below
extern int spineLength;       // arguments passed over by the last spineHead
Cell spineArgs(Cell e);
int spineArgCount(Cell e);
Cell spineArg(int k, Cell e);
Cell applyToArgs(Cell f, Cell args);

// ---------------------------------------------------------------- text store

// TEXT_STORE_SIZE bytes and FIXITY_CAPACITY fixities (with the capacities
// above).
constexpr Text FIRST_GENERATED_VAR = TEXT_STORE_SIZE;

// Fixity syntax: associativity bits plus precedence.
constexpr int LEFT_ASS = 1024;
constexpr int RIGHT_ASS = 2048;
constexpr int NON_ASS = 3072;
constexpr int ASS_MASK = 3072;
constexpr int PREC_MASK = 1023;
constexpr int NO_FIXITY = 0;
constexpr int DEFAULT_SYNTAX = NON_ASS + 9;
inline int syntaxAssoc(int s) { return s & ASS_MASK; }
inline int syntaxPrec(int s) { return s & PREC_MASK; }

Text internText(const char* s);
const char* textString(Text t);
Text newVarText();
Text newDictText();
inline bool isGeneratedText(Text t) { return t < 0 || t >= FIRST_GENERATED_VAR; }
Text saveText(Text t);
const char* identToStr(Cell c);
int operatorSyntax(Text t);
int identSyntax(Cell c);
void recordSyntax(int line, Text t, int syntax);
void saveLastExpr(Cell e);
Cell restoreLastExpr();  // NIL when nothing is saved
bool isSymbolChar(int ch);
bool matchesPattern(const char* pattern, const char* str);

// ---------------------------------------------------------------- tables

using Prim = void (*)(int root);

struct ModuleRecord {
    Text text;
    Cell tycons;       // type constructors in scope (own and imported)
    Cell names;        // names in scope
    Cell classes;      // classes in scope
    Cell exports;      // names; pairs (tycon or class, ALL_ITEMS or list)
    Cell qualImports;  // pairs (alias identifier, module)
};

struct TyconRecord {
    Text text;
    Line line;
    Module mod;
    int16_t arity;
    Cell kind;
    Cell what;         // DATA_TYPE, NEW_TYPE, TYPE_SYNONYM, RESTRICTED_SYN
    Cell defn;         // constructors then selectors, or a synonym's expansion
    Tycon nextHash;
};

struct NameRecord {
    Text text;
    Line line;
    Module mod;
    Cell parent;
    int16_t arity;
    int16_t number;    // 0 value, 1 selector, k+2 constructor, -k class member
    Cell type;
    Cell defn;
    int32_t code;      // address in the code store
    Prim primDef;      // primitive routine, or nullptr
    Name nextHash;
};

struct ClassRecord {
    Text text;
    Line line;
    Module mod;
    int16_t level;
    Cell kind;
    Cell supers;
    int16_t numSupers;
    Cell members;
    int16_t numMembers;
    Cell defaults;
    Cell instances;
};

struct InstRecord {
    Class cls;
    Cell head;
    int16_t arity;
    Line line;
    Cell specifics;
    int16_t numSpecifics;
    Cell implements;
    Cell dicts;
    Cell builder;
};

// The name table is read at every reduction, so its accessor is inline:
// nameBase points NAME_BASE records before the table's first record.
namespace detail {
extern NameRecord* nameBase;
}
ModuleRecord& module(Module m);
TyconRecord& tycon(Tycon t);
inline NameRecord& name(Name n) { return detail::nameBase[n]; }
ClassRecord& cclass(Class c);
InstRecord& inst(Inst i);

// Next free cell of each table (one past the last entry in use).
Module moduleHwm();
Tycon tyconHwm();
Name nameHwm();
Class classHwm();
Inst instHwm();

Module addModule(Text t);
Tycon addTycon(Text t);
Name addName(Text t, Cell parent);
Class addClass(Text t);
Inst addInst();
Tycon addPrimTycon(const char* s, Cell kind, int arity, Cell what, Cell defn);
Name addConstructorName(Text t, int arity, int k, Cell type);

Tycon findTycon(Text t);
Name findName(Text t);
Class findClass(Text t);
Module findModule(Text t);
Tycon addTyconToScope(Tycon t);
Name addNameToScope(Name n);
Class addClassToScope(Class c);
Tycon findQualTycon(Cell c);
Name findQualName(Cell c);
Class findQualClass(Cell c);
Module findModid(Cell c);
Module findQualifier(Text t);

Cell addTyconsMatching(const char* pattern, Cell sorted);
Cell addNamesMatching(const char* pattern, Cell sorted);

Inst findInstance(Class c, Cell head);
Inst firstInstanceFor(Cell head);
Inst nextInstanceFor(Cell head, Inst after);
Cell instanceHead(Inst i);

int addScriptMark(const char* fileName);  // nullptr for a command mark
void rollBackScripts(int k);
int scriptCount();
int scriptOfName(Name n);
int scriptOfTycon(Tycon t);
int scriptOfClass(Class c);
int scriptOfInst(Inst i);
Module moduleOfScript(int i);
const char* scriptFileOfModule(Module m);
int scriptIndexOfFile(Text fileName);
Module lastModule();
Module currentModule();
void setCurrentModule(Module m);
int sfunPos(Name selector, Name constructor);

struct PrimEntry {
    const char* name;  // nullptr ends a table
    int16_t arity;
    Prim routine;
};
struct PrimModule {
    void (*control)(int code);
    const PrimEntry* table;
    PrimModule* next;
};
void registerPrimModule(PrimModule* m);
PrimModule* primModules();  // registration order
void bindPrimitive(int line, Name n, const char* primName, Cell type);

// Code store counter (the words themselves belong to the machine, which
// has CODE_STORE_SIZE of them).
int32_t& codeStoreTop();

// Evaluation stack: STACK_SIZE cells (1800, 2^23 in the large profile),
// sp == -1 when empty.  A push is refused once sp is above STACK_LIMIT.
// The standard stack is a fixed array; the large one is an area mapped at
// INSTALL.
constexpr int STACK_LIMIT = STACK_SIZE - 2;
namespace detail {
#ifdef TARN_LARGE
extern Cell* stack;
#else
extern Cell stack[STACK_SIZE];
#endif
extern int sp;
}
inline Cell& stackAt(int i) { return detail::stack[i]; }
inline int& stackPointer() { return detail::sp; }

// ---------------------------------------------------------------- collector

// Flat resource space: two spaces of FLAT_SPACE_SIZE words each.
void collectGarbage();
// A routine that gives up cells which can be computed again (the cached
// values of constant applicative forms) and answers whether it gave up
// any.  A collection that leaves too little free space calls it and then
// collects once more before it reports the heap exhausted.
using SpaceReleaser = bool (*)();
void setSpaceReleaser(SpaceReleaser releaser);
Cell markLive(Cell c);
void markPossibleCell(Cell w);
Cell makeDictionary(int slots);
// Slot 0 is the dictionary itself.  The reference points into the current
// flat space, which every collection replaces: do not keep it across an
// allocation.
Cell& dictSlot(Cell dict, int k);
int dictSize(Cell dict);

// The name "_Gc Black Hole" that a cycle of indirections collapses to.  The
// primitives may announce it; otherwise the collector looks it up by its
// text the first time it meets a cycle.  Before the name exists a cycle
// collapses to its first pair, made an indirection to itself.
void setBlackHole(Name n);

// ---------------------------------------------------------------- explicit roots
//
// C++ code that holds a cell across a call that may allocate keeps it in an
// explicit root.  A Root registers the address of a Cell variable (a local,
// a struct field, an array element that does not move) on the root stack for
// as long as the guard lives; every collection marks the variable and stores
// the result back, because marking collapses indirections and may replace
// the cell by another.  So the variable may be reassigned freely while it is
// guarded, and always holds a valid cell after a collection.  Guards nest
// strictly (they are locals) and are popped by their destructors, also when
// the error jump unwinds the frames that made them.
//
//     Cell e = ...;
//     storage::Root keep(e);          // e survives every allocation below
//
//     storage::Rooted xs = NIL;       // a cell variable that is its own root
//     xs = cons(x, xs);
//
// Both are a store and an increment (a compare when the stack must grow),
// cheap enough for the evaluator and the primitives.  Cells in C++
// containers are not seen: keep such cells in a heap list, or in a fixed
// array guarded element by element.
namespace detail {
extern Cell** rootSlots;  // addresses of the guarded variables
extern int rootTop;       // slots in use
extern int rootCapacity;
void growRoots();
}  // namespace detail

class Root {
public:
    explicit Root(Cell& c) : slot_(detail::rootTop) {
        if (slot_ == detail::rootCapacity) detail::growRoots();
        detail::rootSlots[slot_] = &c;
        detail::rootTop = slot_ + 1;
    }
    ~Root() { detail::rootTop = slot_; }
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

private:
    int slot_;
};

class Rooted {
public:
    Rooted(Cell c = NIL) : cell_(c), root_(cell_) {}  // implicit: `Rooted xs = cons(...)`
    Rooted(const Rooted& other) : cell_(other.cell_), root_(cell_) {}
    Rooted& operator=(Cell c) {
        cell_ = c;
        return *this;
    }
    Rooted& operator=(const Rooted& other) {
        cell_ = other.cell_;
        return *this;
    }
    operator Cell() const { return cell_; }
    Cell& cell() { return cell_; }  // for a Cell& parameter

private:
    Cell cell_;
    Root root_;
};

// Guarded variables in use (for tests and the statistics).
inline int rootCount() { return detail::rootTop; }

// Machine-stack scanning.
//
// The scan is a safety net for cells that code holds in locals only; on a
// 64-bit machine many stray words (pieces of addresses, stale values in
// padding) look like cells and keep garbage alive, differently in every
// run, so that whether a large load fits the heap would be a matter of
// luck.  A PreciseRoots guard declares that the code running inside it
// keeps every cell it needs in explicit roots (or on the evaluation stack),
// and that the frames outside it (the command loop's) hold none: while one
// lives the collector scans no frame at all.  The driver opens one around
// every command and around the scripts read at start-up.
class PreciseRoots {
public:
    PreciseRoots();
    ~PreciseRoots();
    PreciseRoots(const PreciseRoots&) = delete;
    PreciseRoots& operator=(const PreciseRoots&) = delete;
};
bool preciseRootsActive();

// Figures of the collections since clearGcStatistics, for measuring tools:
// how full the heap got, and what the machine-stack scan kept alive that no
// explicit root reached (pairs marked only because a stack word looked
// like them).
struct GcStatistics {
    int collections = 0;         // collections that completed
    int fewestRecovered = 0;     // least recovered by one of them (0: none ran)
    int scans = 0;               // collections that scanned the stack
    int scanKeptLast = 0;        // pairs kept by the scan in the last of them
    int scanKeptLargest = 0;     // most kept by one collection
    int32_t scanKeptTotal = 0;   // kept, summed over the collections
    int64_t nanoseconds = 0;     // time spent collecting
};
GcStatistics gcStatistics();
void clearGcStatistics();

// Machine-stack scanning: the driver records the outer end of the area
// (an address at a whole number of cells from every frame's cell-sized
// words).
void setStackBase(const void* base);
void setStackScan(bool on);
bool stackScanEnabled();
int collectionCount();          // since the last clearCollectionCount
void clearCollectionCount();
int lastRecovered();            // pairs recovered by the last collection

// ---------------------------------------------------------------- handles

constexpr int HANDLE_CAPACITY = 20;
constexpr int MALLOC_PTR_CAPACITY = 10;
constexpr int STABLE_PTR_CAPACITY = 10;
constexpr int HMODE_READ = 2;
constexpr int HMODE_WRITE = 4;
constexpr int HMODE_APPEND = 8;

struct HandleRecord {
    Cell cell;   // the HANDLE pair, or NIL when free
    FILE* file;
    int16_t mode;
};
HandleRecord& handle(int slot);
Cell openHandle(const char* fileName, int mode, bool binary);
void freeHandle(int slot);

Cell makeMallocPtr(void* address, void (*release)(void*));
void freeMallocPtr(int slot, int change);
void* mallocPtrAddress(Cell c);
int mallocPtrRefs(int slot);

int makeStablePtr(Cell c);
Cell derefStablePtr(int k);
void freeStablePtr(int k);

// ---------------------------------------------------------------- saved image

// The state loading the prelude produced, kept in a file so that later
// starts read it back instead of loading again (image.cpp).  The driver's
// SAVE_IMAGE and RESTORE_IMAGE broadcasts give every subsystem's control
// entry its turn; each names what it owns with the calls below, the same
// calls in the same order in both directions, so that what is saved and
// what is restored are one list.  Pointers are never saved: a subsystem
// saves offsets, counts and table indexes, and keeps its live pointers.
struct ImageRejected {};  // a restore step found an area that does not fit
bool imageSaving();       // SAVE_IMAGE rather than RESTORE_IMAGE
// Saves, or restores over, `bytes` bytes at `base`; the area's tag and
// length must be those saved, or the restore throws ImageRejected.
void imageArea(const char* tag, void* base, size_t bytes);
template <typename T>
void imageValue(const char* tag, T& value) {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>, "an image holds no pointers");
    imageArea(tag, &value, sizeof value);
}
// A count that sizes a later area: a restored one outside lowest..highest
// throws ImageRejected before anything uses it.
template <typename T>
void imageCount(const char* tag, T& value, long long lowest, long long highest) {
    T saved = value;
    imageValue(tag, saved);
    if (static_cast<long long>(saved) < lowest || static_cast<long long>(saved) > highest) throw ImageRejected{};
    value = saved;
}

// The image file itself.  `key` says what the image was made from (the
// build, the profile, the files and options); an image whose key, length
// or checksum is not exactly what is expected is not used.
void beginImageSave(const std::string& key);
bool writeImageFile(const std::string& path);  // via a temporary file and a rename
bool readImageFile(const std::string& path, const std::string& key);  // ready to restore
void endImage();                               // drops the buffer
bool imageFullyRead();                          // every saved area was restored
uint64_t imageChecksum(const void* bytes, size_t n);

// ---------------------------------------------------------------- control

// RESET, MARK, INSTALL, EXIT and BREAK for the whole storage subsystem.
void control(int code);

}  // namespace storage
