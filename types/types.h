// The type checker: types, substitution and unification, kinds, class
// constraints and dictionaries, type inference.
//
// TYPES.  A type is a skeleton read at a base index into the substitution:
//
//   Tycon cell        a named type constructor
//   tuple cell        the k-tuple type constructor
//   offset cell k     type variable base + k (the k-th variable of a scheme)
//   integer cell n    type variable n, wherever the skeleton is read
//   application pair  (function part, argument); a -> b is ((->) a) b
//
// A polymorphic type is SCHEME(pair(quantifier kinds, body)), the kinds an
// arrow chain k0 -> ... -> k(n-1) -> * giving the kind of offset i in turn;
// a qualified body is CONTEXT_TYPE(pair(context, skeleton)).  Instantiating
// a scheme copies nothing: the same skeleton is read at fresh slots.
//
// KINDS are STAR and arrow pairs (k1, k2).  While kinds are being inferred,
// kind variables are ordinary substitution slots, named by integer or offset
// cells exactly like type variables.
//
// PREDICATES are class cells applied to one type.  Every predicate that
// inference records comes with a dictionary variable (a DICT_PARAM pair)
// that is overwritten in place once its dictionary is known.
#pragma once

#include <cstdint>

#include "storage/storage.h"

namespace types {

using storage::Cell;
using storage::Class;
using storage::Inst;
using storage::Name;
using storage::Text;
using storage::Tycon;

// RESET, MARK, INSTALL, EXIT and BREAK for this subsystem.
void control(int code);

// ---------------------------------------------------------------- shapes

inline Cell mkScheme(Cell kinds, Cell body) {
    return storage::makePair(storage::SCHEME, storage::makePair(kinds, body));
}
inline Cell schemeKinds(Cell s) { return storage::fst(storage::snd(s)); }
inline Cell schemeBody(Cell s) { return storage::snd(storage::snd(s)); }
inline bool isScheme(Cell t) { return storage::isTagged(t, storage::SCHEME); }

inline Cell mkQualified(Cell context, Cell type) {
    return storage::makePair(storage::CONTEXT_TYPE, storage::makePair(context, type));
}
inline Cell qualifiedContext(Cell q) { return storage::fst(storage::snd(q)); }
inline Cell qualifiedType(Cell q) { return storage::snd(storage::snd(q)); }
inline bool isQualified(Cell t) { return storage::isTagged(t, storage::CONTEXT_TYPE); }

inline Cell mkArrowKind(Cell from, Cell to) { return storage::ap(from, to); }
inline Cell predClass(Cell p) { return storage::fst(p); }
inline Cell predType(Cell p) { return storage::snd(p); }

// ---------------------------------------------------------------- built-in objects

// The standard types, classes and names the foundations refer to.  Prelude
// linkage fills them in (until then, and in unit tests that make their own,
// whoever creates the objects sets them).  A field left NIL simply matches
// nothing: an unset class is never defaulted, an unset list type is printed
// like any other constructor.  INSTALL clears them.
struct Builtins {
    Tycon typeUnit = storage::NIL;   // ()
    Tycon typeList = storage::NIL;   // []
    Tycon typeArrow = storage::NIL;  // (->)
    // The classes defaulting knows; classEval also selects the one shared
    // Eval dictionary.
    Class classEval = storage::NIL, classEq = storage::NIL, classOrd = storage::NIL,
          classShow = storage::NIL, classRead = storage::NIL, classIx = storage::NIL,
          classEnum = storage::NIL, classBounded = storage::NIL;
    Class classNum = storage::NIL, classReal = storage::NIL, classIntegral = storage::NIL,
          classFractional = storage::NIL, classFloating = storage::NIL, classRealFrac = storage::NIL,
          classRealFloat = storage::NIL;
    // The numeric literal conversions, which the expression printer hides.
    Name nameFromInt = storage::NIL, nameFromInteger = storage::NIL, nameFromDouble = storage::NIL;
    // "_undefined_member" and "_makeMember"; when NIL they are looked up
    // by name in the name table the first time a member slot needs them.
    Name nameUndefinedMember = storage::NIL, nameMakeMember = storage::NIL;
    // The default types in force, tried in order by defaulting: the types
    // of the script's default declaration, or the standard Int and Double.
    // A heap list, marked by this subsystem.
    Cell defaultTypes = storage::NIL;

    // Made when the type checker is installed.
    Tycon typeST = storage::NIL;                    // ST s a, the state-thread type
    Name nameUnit = storage::NIL;                   // the value ()
    Name nameNil = storage::NIL, nameCons = storage::NIL;  // [] and (:)
    Name nameRec = storage::NIL, nameEmptyRow = storage::NIL, nameEmptyRec = storage::NIL;
    // Anonymous constructors the I/O primitives use for their errors.
    static constexpr int IO_ERROR_TABLE = 3;
    Name ioErrorTable[IO_ERROR_TABLE] = {};         // three of arity 1
    Name ioErrorNullary = storage::NIL;             // one of arity 0
    Name ioErrorUnary[2] = {};                      // two more of arity 1

    // Found in the prelude by linkStandardTypes.
    Tycon typeBool = storage::NIL, typeChar = storage::NIL, typeString = storage::NIL,
          typeInt = storage::NIL, typeDouble = storage::NIL, typeMaybe = storage::NIL,
          typeOrdering = storage::NIL, typeIO = storage::NIL;
    Class classMonad = storage::NIL, classMonadZero = storage::NIL;
    // Found in the prelude by linkStandardNames.
    Name nameFalse = storage::NIL, nameTrue = storage::NIL, nameJust = storage::NIL,
         nameNothing = storage::NIL, nameLeft = storage::NIL, nameRight = storage::NIL,
         nameLT = storage::NIL, nameEQ = storage::NIL, nameGT = storage::NIL;
    Name nameEq = storage::NIL, nameCompare = storage::NIL, nameLe = storage::NIL, nameGt = storage::NIL,
         nameShowsPrec = storage::NIL, nameReadsPrec = storage::NIL, nameIndex = storage::NIL,
         nameInRange = storage::NIL, nameRange = storage::NIL, nameMul = storage::NIL,
         namePlus = storage::NIL, nameMinBound = storage::NIL, nameMaxBound = storage::NIL,
         nameStrict = storage::NIL, nameSeq = storage::NIL, nameReturn = storage::NIL,
         nameBind = storage::NIL, nameZero = storage::NIL;

    // Skeletons over offsets 0 and 1 that inference reads at fresh bases;
    // the predicates (Num a, ...) over offset 0; IO ().  All heap cells,
    // marked by this subsystem; never modify them.
    Cell skelFunction = storage::NIL;  // a -> b
    Cell skelList = storage::NIL;      // [a]
    Cell skelPair = storage::NIL;      // (a, a)
    Cell skelEndo = storage::NIL;      // a -> a
    Cell skelST = storage::NIL;        // ST a b
    Cell kindUnary = storage::NIL;     // * -> *
    Cell predNum = storage::NIL, predFractional = storage::NIL, predIntegral = storage::NIL,
         predMonad = storage::NIL, predMonadZero = storage::NIL;
    Cell typeIOUnit = storage::NIL;
};
Builtins& builtins();

// ---------------------------------------------------------------- substitution

// One type (or kind) variable.  An unbound slot's base field is its
// generalisation state: GEN_FIXED, GEN_FREE, or GEN_FIRST + g for the g-th
// generic variable of the type being copied out.
struct TypeVarSlot {
    Cell binding;  // skeleton the variable is bound to; NIL when unbound
    int16_t base;  // base of binding, or the generalisation state
    Cell kind;
};
constexpr int GEN_FIXED = 0;
constexpr int GEN_FREE = 1;
constexpr int GEN_FIRST = 2;
constexpr int SUBSTITUTION_STEP = 800;  // growth step and kept capacity
constexpr int MAX_GENERICS = 1024;      // offsets available for quantified variables

TypeVarSlot& typeVarSlot(int v);
int substitutionSize();  // slots in use

// The result register of inference, dereferencing and kind inference.
Cell& currentType();
int& currentBase();
// The context set aside by the last instantiation (NIL if none).
Cell& pendingContext();
// Why the last unification failed, or nullptr.
const char*& unifyReason();

// Empties the substitution and clears the current type, the pending
// context and the generic numbering; a substitution that grew beyond one
// step is given back.
void emptySubstitution();

int freshTypeVars(int n);             // first of n unbound slots of kind *
int freshTypeVarsForKind(Cell kind);  // one slot per argument kind
// Slot of a type variable cell at a base, or -1 for any other cell.
int slotOf(Cell c, int base);
void bindTypeVar(int v, Cell t, int base);
// Follows bindings from slot v into the current type; an unbound end slot
// u gives (offset 0, u).
void derefTypeVar(int v);
// Follows bound variables from (t, b); returns the slot of the unbound
// variable it ends at, or -1 when it ends at a non-variable.
int derefType(Cell& t, int& b);
// Head of an application spine and its argument count.  Bound variables
// met at the head are followed; headBase is the base the head is read at,
// so that an unbound variable head can be told by slotOf(head, headBase).
Cell typeHead(Cell t, int b, int& args, int& headBase);
// Instantiates a type scheme into the current type without copying it:
// fresh slots for the quantified variables, the context set aside.
void instantiate(Cell scheme);

Cell getKind(Cell t, int b);
bool kindsEqual(Cell k1, Cell k2);
void markType(Cell t, int b);
void clearGenericMarks();
void resetGenerics(int keep);
int genericCount();
Cell copyGeneralised(Cell t, int b);
Cell collectFreeVars(Cell t, int b, Cell vars);
// Wraps a copied skeleton with its context (if any) and, when variables
// were numbered as generic, their quantifier kinds.
Cell makeTypeScheme(Cell skeleton, Cell context);
bool equalTypes(Cell t1, Cell t2);

// ---------------------------------------------------------------- unification

// Expands a synonym at the head of (t, b) when it has enough arguments.
bool expandSynonymHead(Cell& t, int& b);
bool unifyTypes(Cell t1, int b1, Cell t2, int b2);
bool sameTypes(Cell t1, int b1, Cell t2, int b2);  // unification that binds nothing
bool typesEquivalent(Cell scheme, Cell skeleton);
bool occursIn(int v, Cell t, int b);

// ---------------------------------------------------------------- kinds

// The arrow kind * -> ... -> * with n arrows; the kind pattern
// offset0 -> ... -> offset n.  Both are shared: never modify them.
Cell simpleKind(int arrows);
Cell kindPattern(int arity);

void kindCheckGroup(Cell group);  // Tycons and Classes of one dependency group
void kindCheckInstance(Inst in, Cell predicate);
void kindCheckSignature(int line, Cell scheme);
void kindCheckDefaults(int line, Cell typeList);

// ---------------------------------------------------------------- predicates

// A predicate assumption is (predicate skeleton, base, dictionary variable).
Cell mkAssumption(Cell pred, int base, Cell dictVar);
inline Cell assumptionPred(Cell a) { return storage::fst(a); }
int assumptionBase(Cell a);
inline Cell assumptionDict(Cell a) { return storage::snd(storage::snd(a)); }

// The predicate lists of the type checker, reset with it.
Cell& pendingPreds();
Cell& evidenceList();
Cell& deferredPreds();
// (instance, dictionary) pairs whose member slots wait for the end of the
// script, or NO_PENDING_DICTIONARIES when member slots are filled at once.
Cell& pendingDictionaries();
constexpr Cell NO_PENDING_DICTIONARIES = storage::TC_MARKER;

Cell newDictVariable();
Cell recordPredicate(Cell pred, int base);
Cell recordPredicates(Cell context, int base);
// Overwrites dictionary variable v to stand for dictionary expression e.
void resolveDictVariable(Cell v, Cell e);
// The evidence that an assumption of class `from` gives for class `to`
// when applied to it through the superclass dictionaries, or NIL when
// `to` is not reached from `from`.
Cell superclassEvidence(Class from, Class to, Cell evidence);
// Evidence for (pred at base) from one of the assumptions, or NIL.
Cell entailedBy(Cell pred, int base, Cell assumptions);
Cell simplifyPreds(Cell assumptions);
Cell resolvePreds(int line, Cell outer);
Cell dictionaryFor(Cell pred, int base);
bool applyDefaults(Cell generics, Cell assumptions);
bool instanceEntails(Class c, Cell t, int base = 0);

// ---------------------------------------------------------------- dictionaries

// Layout of a dictionary for an instance of a class with m members and s
// superclasses: slot 0 itself, 1..m members, m+1..m+s superclass
// dictionaries, m+s+1.. the argument dictionaries of the instance context.
inline int firstSuperSlot(Class c) { return storage::cclass(c).numMembers + 1; }
inline int firstContextSlot(Class c) { return storage::cclass(c).numMembers + storage::cclass(c).numSupers + 1; }

Cell evalDictionary();  // the one dictionary shared by every Eval instance
Cell buildDictionary(Cell e, Cell current);
void fillMemberSlots(Inst in, Cell dict);
void fillPendingDictionaries();
// Forgets the dictionaries still pending (their instances no longer share
// them): at RESET, after a script's type check was abandoned.
void forgetPendingDictionaries();
// Replaces every selection of slot 0 by its argument, in both components
// of applications, so that stored evidence holds no indirections.
Cell shortCutSelections(Cell e);
// The evidence list recorded with a member implementation's generated
// name: dictionary expressions built relative to the instance's dictionary
// and passed to the implementation by _makeMember.  It lives in the name's
// type field, which a member implementation does not otherwise use.
inline Cell& memberEvidence(Name impl) { return storage::name(impl).type; }
// Whether a member slot's entry is an implementation Name (owned by a pair
// of instance or class and member) rather than a value it stands for.
inline bool isMemberImplementation(Cell c) {
    if (!storage::isName(c)) return false;
    Cell parent = storage::name(c).parent;
    return storage::isPair(parent) && (storage::isInst(storage::fst(parent)) || storage::isClass(storage::fst(parent)));
}
Cell dictionaryForShow(Class c, Cell scheme);

// ---------------------------------------------------------------- inference

// The expression typed at the prompt (analysis::checkedExpression()):
// its type scheme, qualified by whatever context remains.  Numeric
// variables are defaulted when useDefaults is set (evaluation) and not
// otherwise (":type").  The expression, rewritten with its dictionary
// arguments (and wrapped in a lambda over the dictionaries of a remaining
// context), is typedExpression() afterwards.
Cell typeCheckExp(bool useDefaults);
// The same for any expression tree.
Cell typeCheckExpression(Cell e, bool useDefaults);
Cell typedExpression();

// Infers the type of one expression into the current type and returns the
// expression with its overloading made explicit; the caller stores it back.
Cell typeExpr(int line, Cell e);

// ---------------------------------------------------------------- bindings

// The type check of a whole script: its selectors, its top-level binding
// groups in dependency order, the member implementations of its instances
// and the default members of its classes, then the member slots of every
// dictionary built meanwhile.  typeCheckScript passes the lists static
// analysis left for the script just analysed.
void typeChecking(Cell selectors, Cell groups, Cell instances, Cell classes);
void typeCheckScript();
// One top-level binding group; its variables' Names receive their types.
// A scope must be open (typeChecking opens it).
void typeDefnGroup(Cell group);
void typeSel(Name selector);
// Whether an inferred scheme is no more general than a declared one.
bool declaredTypeOK(Cell declared, Cell inferred);
// Member implementations typed since the last script check began, for the
// compiler: the generated Names of instance members and class defaults.
Cell typedMembers();

// ---------------------------------------------------------------- prelude linkage

// Find the prelude's standard types and classes (then add the Eval
// instances of the built-in constructors and the tuple instances), and its
// standard constructors and members.  Each works once: later scripts do
// not change the handles.  A missing one is a load error of the prelude.
void linkStandardTypes();
void linkStandardNames();

}  // namespace types
