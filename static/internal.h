// Declarations shared by the files of static analysis and by nothing else:
// the one State record, the named accessors of the tree shapes the analysis
// walks and builds, and the steps one file offers another.
//
// WHO OWNS WHAT.  Each part of State is written by one file:
//
//   script lists      modules.cpp     the declarations being checked and the results
//   type declarations tycons.cpp      mentioned list, labelled constructors
//   classes           classes.cpp     defaults in force, the Num class
//   derived instances derive.cpp      derived list, fresh variable pool
//   patterns          bindings.cpp    the variables of the pattern being checked
//   scopes            depend.cpp      the stack of scope frames
//
// control.cpp clears and marks all of it.  Every Cell held here is a
// garbage-collection root; cells held in local variables are found by the
// collector's scan of the machine stack while the front end runs.
#pragma once

#include "static/analysis.h"
#include "static/declarations.h"
#include "storage/storage.h"

namespace analysis::detail {

using storage::fst;
using storage::NIL;
using storage::snd;

struct State {
    // ---- the script being checked (modules.cpp)
    Cell typeDecls = NIL;       // its Tycons, source order
    Cell classDecls = NIL;      // its Classes, source order
    Cell instanceDecls = NIL;   // its Insts, source order; derived ones appended
    Cell primDecls = NIL;       // pair(line, pair(items, type)), source order
    Cell unqualImports = NIL;   // pair(module, import list)
    Cell restrictedSyns = NIL;  // pair(Tycon, variables after `in`)
    Cell valueDecls = NIL;      // declarations, then bindings, then binding groups
    Cell selectorNames = NIL;   // selectors made for the script's data types
    Cell generatedNames = NIL;  // names whose code the compiler must produce
    Cell checkedExpression = NIL;  // the prompt expression after analysis
    // Counters of the tables when the script's analysis began: an entry at
    // or beyond them was made by this script.
    Name firstName = 0;
    Tycon firstTycon = 0;

    // ---- type declarations (tycons.cpp)
    Cell mentioned = NIL;       // the script's own Tycons and Classes a declaration uses
    Cell labelledCons = NIL;    // pair(constructor Name, field Names in order)
    Cell dataContexts = NIL;    // pair(Tycon, declared context) of the script's data types

    // ---- classes, instances, defaults (classes.cpp)
    Cell currentDefaults = NIL;  // the default types in force for the script
    int defaultLine = 0;         // line of the script's default declaration, 0 without one
    Cell defaultTypes = NIL;     // the types of that declaration as parsed
    Cell savedDefaults = NIL;    // the defaults after the last loaded script
    Class numClass = NIL;        // the Prelude's Num, looked up once

    // ---- derived instances (derive.cpp)
    Cell derivedInsts = NIL;     // derived instances of the script, most recent first
    Cell freshVars = NIL;        // pool of generated variables for derived code

    // ---- patterns (bindings.cpp)
    Cell patternVars = NIL;      // variables of the pattern(s) being checked, last first

    // ---- scopes (depend.cpp)
    Cell frames = NIL;           // innermost first; each pair(bounds, pair(bindings, depends))
};

State& state();

// A declaration's type variables are the offsets 0..1023, so a signature or
// a type declaration has fewer than this many.
constexpr int MAX_TYPE_VARIABLES = storage::MAX_OFFSET + 1;

// ---------------------------------------------------------------- shapes

// A declaration handed over by the parser: pair(line as an Int, parts).
inline int declLine(Cell d) { return storage::lineValue(fst(d)); }
inline Cell& declParts(Cell d) { return snd(d); }

// SIG_DECL node: pair(SIG_DECL, pair(line, pair(variables, type))).
inline bool isSigDecl(Cell d) { return storage::isPair(d) && fst(d) == storage::SIG_DECL; }
inline int sigLine(Cell d) { return storage::lineValue(fst(snd(d))); }
inline Cell& sigVars(Cell d) { return fst(snd(snd(d))); }
inline Cell& sigType(Cell d) { return snd(snd(snd(d))); }
inline Cell mkSigDecl(int line, Cell vars, Cell type) {
    storage::Rooted inner = storage::makePair(vars, type);
    Cell lined = storage::makePair(storage::makeLine(line), inner);
    return storage::makePair(storage::SIG_DECL, lined);
}

// An equation as parsed: pair(left-hand side, right-hand side).
inline Cell& eqnLhs(Cell d) { return fst(d); }
inline Cell& eqnRhs(Cell d) { return snd(d); }

// Right-hand sides: pair(line, expression), GUARD_LIST(list of pair(line,
// pair(guard, expression))), or LET_EXPR(pair(bindings, right-hand side)).
inline bool isGuardList(Cell r) { return storage::isTagged(r, storage::GUARD_LIST); }
inline bool isLetExpr(Cell r) { return storage::isTagged(r, storage::LET_EXPR); }
inline Cell& letBindings(Cell r) { return fst(snd(r)); }
inline Cell& letBody(Cell r) { return snd(snd(r)); }
inline Cell& guardedList(Cell r) { return snd(r); }
inline int guardLine(Cell g) { return storage::lineValue(fst(g)); }
inline Cell& guardCond(Cell g) { return fst(snd(g)); }
inline Cell& guardExpr(Cell g) { return snd(snd(g)); }
inline int plainRhsLine(Cell r) { return storage::lineValue(fst(r)); }
inline Cell& plainRhsExpr(Cell r) { return snd(r); }
int rhsLine(Cell rhs);

// Bindings: a function binding pair(variable, pair(signature, equations));
// a pattern binding pair(variables, pair(signatures, pair(pattern, rhs))).
// An equation of a function binding is pair(argument patterns, rhs).
inline bool isFunctionBinding(Cell b) { return storage::isVar(fst(b)); }
inline Cell& bindingVar(Cell b) { return fst(b); }
inline Cell& bindingVars(Cell b) { return fst(b); }
inline Cell& bindingSig(Cell b) { return fst(snd(b)); }
inline Cell& bindingEqns(Cell b) { return snd(snd(b)); }
inline Cell& bindingPattern(Cell b) { return fst(snd(snd(b))); }
inline Cell& bindingRhs(Cell b) { return snd(snd(snd(b))); }
inline Cell& eqnArgs(Cell e) { return fst(e); }

// Tycon and Class shapes before checking: defn pair(lhs, rhs); supers
// pair(context, head predicate); members the body declarations.  An
// instance's specifics pair(context, predicate) until it is checked.
inline Cell& headContext(Cell h) { return fst(h); }
inline Cell& headPredicate(Cell h) { return snd(h); }

// A derived instance while its context is computed: specifics is
// INST_TAG(pair(context so far, required predicates)).
inline bool isDerivedPending(Inst i) { return storage::isTagged(storage::inst(i).specifics, storage::INST_TAG); }
inline Cell& derivedContext(Inst i) { return fst(snd(storage::inst(i).specifics)); }
inline Cell& derivedRequired(Inst i) { return snd(snd(storage::inst(i).specifics)); }

// A predicate is (class, type); a scheme SCHEME(pair(kinds, body)); a
// qualified type CONTEXT_TYPE(pair(context, type)).
inline Cell& predClass(Cell p) { return fst(p); }
inline Cell& predType(Cell p) { return snd(p); }
inline bool isQualifiedType(Cell t) { return storage::isTagged(t, storage::CONTEXT_TYPE); }
inline Cell& qualContext(Cell t) { return fst(snd(t)); }
inline Cell& qualType(Cell t) { return snd(snd(t)); }
inline Cell mkQualified(Cell context, Cell type) {
    return storage::makePair(storage::CONTEXT_TYPE, storage::makePair(context, type));
}
inline Cell mkScheme(Cell kinds, Cell body) {
    return storage::makePair(storage::SCHEME, storage::makePair(kinds, body));
}

// Expressions: RECORD_CON(pair(constructor, fields)); RECORD_UPD(pair(e,
// pair(candidates, fields))); a field binding pair(selector, value).
inline Cell& recordCon(Cell e) { return fst(snd(e)); }
inline Cell& recordFields(Cell e) { return snd(snd(e)); }
inline Cell& updateExpr(Cell e) { return fst(snd(e)); }
inline Cell& updateCandidates(Cell e) { return fst(snd(snd(e))); }
inline Cell& updateFields(Cell e) { return snd(snd(snd(e))); }

// ---------------------------------------------------------------- shared steps

// Whether a table entry was made by the script being analysed.
bool madeByScript(Cell entry);
// The prelude module and its entities, looked up by name.
storage::Module preludeModule();
Name preludeName(const char* text);
Class preludeClass(const char* text);
Tycon preludeTycon(const char* text);
// The built-in type constructors (->), [] and ().
Tycon arrowTycon();
Tycon listTycon();
Tycon unitTycon();
// Creates the built-in types and constructors in the prelude module when
// the type checker has not made them.
void ensureBuiltins();

// a -> b over resolved types.
Cell mkFunctionType(Cell from, Cell to);
// Text of an identifier cell, a Name, a Tycon or a Class.
Text entityText(Cell c);
const char* entityString(Cell c);

// modules.cpp
void importModules();
void checkExports();
// tycons.cpp
void createTycon(int line, Cell lhs, Cell rhs, Cell what);
void checkTyconDefn(Tycon t);
void checkSynonymCycles(Cell tycons);
void finishTypeDecls(Cell tycons);
void moveRestrictedSignatures();
void checkRestrictedBindings();
Cell fieldsOfConstructor(Name con);  // NIL for one without labelled fields
bool isStrictPosition(Name con, int position);
// classes.cpp
void createClass(int line, Cell head, Cell decls);
void createInstance(int line, Cell head, Cell decls);
void checkClassHeader(Class c);
void checkClassMembers(Class c);
void checkClassLevel(Class c);
void checkInstance(Inst i);
void checkSuperclassInstances(Inst i);
void recordDefaults(int line, Cell types);
void checkDefaults();
void bindPrimitiveDecl(Cell decl);
Cell checkPredicate(int line, Cell tyvars, Cell pred);
Cell memberBindings(Cell bindings, Class c, Cell owner, const char* what);
bool isMemberAlias(Cell eqns);
bool superclassReaches(Class from, Class to);
// derive.cpp
void deriveRequest(Tycon t, Cell context, Cell argTypes, Cell className);
Inst newDerivedInstance(int line, Class c, Cell context, Cell required, Cell head, int arity);
void finishDerivedInstances();
// bindings.cpp
Cell equationsToBindings(Cell decls);
Cell extractSignatures(Cell decls);
Cell checkPattern(int line, Cell p);
Cell checkPatterns(int line, Cell ps);
Cell checkSinglePattern(int line, Cell p);
Cell bindingOf(Text t, Cell bindings);
Cell lookupConstructor(int line, Cell c);
void startPatternVars();
Cell takePatternVars();
// depend.cpp
Cell depExpr(int line, Cell e);
void analyseRhs(Cell rhs);
void analyseEquation(Cell eqn);
void pushFrame(Cell bindings);
void popFrame();
Cell& innermostBounds();
Cell analyseFields(int line, Cell e, Cell fields, bool isPattern);
Cell depConFlds(int line, Cell e, bool isPattern);
void analyseMemberBindings();
void analyseTopLevel();
// control.cpp
void resetScriptState();

}  // namespace analysis::detail
