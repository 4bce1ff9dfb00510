// Declarations shared by the files of the compiler and by nothing else: its
// one State record, the named accessors of the shapes the four steps pass
// on, and the steps one file offers another.
//
// WHO OWNS WHAT.  Each part of State is written by one file:
//
//   matching    match.cpp    owner, boundary, free offsets, used functions
//   finishing   lift.cpp     the free offsets, depth and arity of the
//                            function being finished; the group compiled
//   generation  codegen.cpp  the function whose code is emitted, its arity,
//                            the slot of every offset
//
// control.cpp resets and marks all of it.  Every Cell held here is a
// garbage-collection root.
#pragma once

#include "compiler/compiler.h"
#include "storage/storage.h"

namespace compiler::detail {

using storage::fst;
using storage::NIL;
using storage::snd;
using storage::Text;

// Offsets run from 0 to 1023 (the offset cells of storage.h).
constexpr int MAX_OFFSET = 1023;

struct State {
    // ---- matching (match.cpp)
    Name owner = NIL;          // owner of the Names made on the fly; NIL at the prompt
    int boundary = 0;          // offsets at or below it are values of enclosing frames
    Cell freeOffsets = NIL;    // enclosing values the current function uses (offset cells)
    Cell usedFunctions = NIL;  // local function records the current function calls

    // ---- finishing (lift.cpp)
    Cell finishFree = NIL;  // the finished function's free offsets, in argument order
    int nfree = 0;          // their number
    int finishDepth = 0;    // D: its highest parameter offset as matching numbered it
    int finishArity = 0;    // k: its own parameters
    Cell compiling = NIL;   // the bindings (or expression) being compiled

    // ---- generation (codegen.cpp)
    Name function = NIL;  // the Name whose body is emitted (NIL at the prompt)
    int arity = 0;        // its arity, free values included
    int stackPos[MAX_OFFSET + 1] = {};  // frame slot of every offset
};

State& state();

// ---------------------------------------------------------------- roots
//
// A cell the compiler holds in a C++ variable across something that may
// allocate is guarded by storage::Root or kept in a storage::Rooted, since
// the collector does not look for cells in the machine's frames.  A
// function may rely on its Cell parameters being reachable (its caller's
// duty); what it returns is held by no one.
using storage::Root;
using storage::Rooted;

// ---------------------------------------------------------------- shapes

inline Cell freshVar() { return storage::mkVar(storage::newVarText()); }

// Core bindings: pair(variable, alternatives); an alternative
// pair(patterns, right-hand side).
inline Cell& bindingVar(Cell b) { return fst(b); }
inline Cell& bindingAlts(Cell b) { return snd(b); }
inline Cell& altPatterns(Cell a) { return fst(a); }
inline Cell& altRhs(Cell a) { return snd(a); }
inline Cell mkAlt(Cell patterns, Cell rhs) { return storage::makePair(patterns, rhs); }
// x = e: one alternative without patterns.
Cell valueBinding(Cell var, Cell e);

// LET_EXPR(pair(bindings, body)).  The bindings are core bindings after
// translation; after matching pair(values, local function records); after
// lifting the values alone.
inline Cell& letBindings(Cell e) { return fst(snd(e)); }
inline Cell& letBody(Cell e) { return snd(snd(e)); }
inline Cell mkLet(Cell bindings, Cell body) {
    return storage::makePair(storage::LET_EXPR, storage::makePair(bindings, body));
}
inline Cell& letValues(Cell e) { return fst(letBindings(e)); }
inline Cell& letFunctions(Cell e) { return snd(letBindings(e)); }

// IF_EXPR(pair(condition, pair(then, else))).
inline Cell& ifCondition(Cell e) { return fst(snd(e)); }
inline Cell& ifThen(Cell e) { return fst(snd(snd(e))); }
inline Cell& ifElse(Cell e) { return snd(snd(snd(e))); }
inline Cell mkIf(Cell c, Cell t, Cell e) {
    return storage::makePair(storage::IF_EXPR, storage::makePair(c, storage::makePair(t, e)));
}

// GUARD_LIST(list of pair(guard, expression)) once the lines are gone.
inline Cell& guardCondition(Cell g) { return fst(g); }
inline Cell& guardExpression(Cell g) { return snd(g); }

// Match trees: CASE_EXPR(pair(offset, list of pair(discriminator,
// subtree))), DISCRTEST(pair(offset, pair(discriminator, subtree))),
// FATBAR(pair(first, fall-back)).
inline Cell& caseOffset(Cell e) { return fst(snd(e)); }
inline Cell& caseAlternatives(Cell e) { return snd(snd(e)); }
inline Cell& testOffset(Cell e) { return fst(snd(e)); }
inline Cell& testDiscriminator(Cell e) { return fst(snd(snd(e))); }
inline Cell& testSubtree(Cell e) { return snd(snd(snd(e))); }
inline Cell& fatbarFirst(Cell e) { return fst(snd(e)); }
inline Cell& fatbarRest(Cell e) { return snd(snd(e)); }
inline Cell mkFatbar(Cell a, Cell b) {
    return storage::makePair(storage::FATBAR, storage::makePair(a, b));
}

// A local function record: pair(variable, pair(arity, what)), what being
// its alternatives until it is compiled and then pair(free offsets,
// pair(used functions, match tree)).  Lifting replaces the variable by the
// function's Name.
inline Cell& recordVar(Cell r) { return fst(r); }
inline int recordArity(Cell r) { return storage::intValue(fst(snd(r))); }
inline Cell& recordAlts(Cell r) { return snd(snd(r)); }
inline Cell& recordFree(Cell r) { return fst(snd(snd(r))); }
inline Cell& recordUsed(Cell r) { return fst(snd(snd(snd(r)))); }
inline Cell& recordTree(Cell r) { return snd(snd(snd(snd(r)))); }

// Patterns as the type checker left them.
inline Cell& asVar(Cell p) { return fst(snd(p)); }
inline Cell& asPattern(Cell p) { return snd(snd(p)); }
inline Cell& recordConstructor(Cell p) { return fst(snd(p)); }
inline Cell& recordFields(Cell p) { return snd(snd(p)); }  // pair(selector, pattern or value)
// (n+k): ((ADDPAT k) dictionary) n.
inline bool isAddPattern(Cell p) {
    return storage::isAp(p) && storage::isAp(fst(p)) && storage::isTagged(fst(fst(p)), storage::ADDPAT);
}
inline int addPatternK(Cell p) { return snd(fst(fst(p))); }
inline Cell addPatternDict(Cell p) { return snd(fst(p)); }
inline Cell addPatternVar(Cell p) { return snd(p); }

// The tagged leaves every step keeps as they are: literals, the ADDPAT
// node of an (n+k) test, dictionaries.
inline bool isLeafNode(Cell e) {
    if (!storage::isPair(e)) return false;
    switch (fst(e)) {
    case storage::STRING_LIT:
    case storage::INT_VALUE:
    case storage::DOUBLE_TAG:
    case storage::BIG_POS:
    case storage::BIG_NEG:
    case storage::ADDPAT:
    case storage::DICT_BLOCK: return true;
    default: return false;
    }
}

// A selection of a dictionary's slot 0, which is the dictionary itself.
inline bool isDictionaryIndirection(Cell e) {
    return storage::isAp(e) && fst(e) == storage::makeDictSelector(0);
}

// A newtype's constructor: its definition is the Prelude's `id`.
bool isNewtypeConstructor(Cell c);
// The constructor or tuple at the head of a constructor pattern (an
// application, or a nullary one), or NIL when the pattern is a literal.
Cell constructorHead(Cell p);

// The list constructors and True/False as the type checker linked them.
Name consName();
Name nilName();

// Appends x to the list at `list` unless it is already there.
void addOnce(Cell& list, Cell x);

// ---------------------------------------------------------------- translate.cpp

// The bindings of a pattern binding p = r (r translated), added in front of
// acc: a checking function when p can fail, then one selector binding per
// variable p binds.
Cell patternBindings(Cell p, Cell r, Cell acc);
// The `:` chain of a string literal's characters, as a pattern.
Cell stringPattern(Text t);
// The `:` chain of a list of elements ending in `[]`.
Cell consChain(Cell elements);

// ---------------------------------------------------------------- match.cpp

Cell matchRows(int first, int arity, Cell env, Cell alternatives);
bool tidyMatch(Cell row);
Cell compileMatch(int depth, Cell rows);
Cell pmcTerm(int depth, Cell env, Cell term);
bool isNumDiscr(Cell discriminator);
int discrArity(Cell discriminator);
bool eqNumDiscr(Cell a, Cell b);
// The compiler state for a new top-level function or prompt expression.
void resetMatching(Name owner);

// ---------------------------------------------------------------- lift.cpp

Cell lift(int depth, Cell env, Cell term);
Cell liftVar(Cell env, Cell var);
Cell preComp(Cell term);
void finishFunction(Name n, int arity, Cell free, int depth, Cell body);
void compileGlobalFunction(Cell binding);
void compileMember(Name implementation);
void clearFinishing();

// ---------------------------------------------------------------- codegen.cpp

// The code of one function body (or, for NIL, the prompt expression's
// graph); its address.  A Name gets the address as its code and its
// definition field cleared.
int32_t generateCode(Name n, int arity, Cell body);

}  // namespace compiler::detail
