// The built-in types and names, and the linkage with the prelude: the
// objects no script can write (the unit type, lists, the function type and
// ST, their constructors, the skeletons inference reads at fresh bases)
// are made when the type checker is installed; everything else the type
// checker and the compiler refer to is found in the prelude by name, once,
// while the prelude itself is analysed.
#include <cstring>

#include "driver/driver.h"
#include "input/input.h"
#include "static/analysis.h"
#include "static/typehooks.h"
#include "types/internal.h"

namespace types {

using namespace storage;
using detail::state;

namespace {

// Builds the function type a -> b as the arrow constructor applied to a, then to b, so nested
// calls give curried types: fn(a, fn(b, c)) is a -> b -> c. The inner ap allocates before b
// belongs to any new cell, so b is rooted until the outer ap takes it.
Cell fn(Cell a, Cell b) {
    Root keep(b);
    return ap(ap(builtins().typeArrow, a), b);
}
// A scheme's kind carries one arrow per quantified variable and ends in *, so * -> * means a
// single variable of kind *. instantiate counts those arrows and makes one fresh slot.
Cell oneVariable() { return mkArrowKind(STAR, STAR); }
// The type may mention offset 0 only: instantiating the scheme makes one slot, and a higher offset
// would reach past it. The type is rooted because the kind is allocated first.
Cell schemeOfOne(Cell type) {
    Root keep(type);
    return mkScheme(oneVariable(), type);
}

Name constructorName(const char* text, int arity, int k, Cell type, Tycon parent) {
    Name n = addConstructorName(internText(text), arity, k, type);
    // The parent is set here as a separate step; constructors made directly through
    // addConstructorName, such as nameRec, do not get one from this file.
    name(n).parent = parent;
    return n;
}

// An anonymous constructor of the I/O primitives: a generated identifier,
// so no script can name it.
Name anonymousConstructor(int arity) {
    Name n = addConstructorName(newVarText(), arity, 0, NIL);
    return n;
}

// Looked up in the current module's scope (the prelude's while it is
// analysed).  A missing standard entity is reported by the caller.
Tycon standardTycon(const char* text) { return findTycon(internText(text)); }
Class standardClass(const char* text) { return findClass(internText(text)); }
Name standardName(const char* text) { return findName(internText(text)); }

// The built-in names of derived code are made by the primitives at
// start-up, outside any module's scope: found by their string.
Name builtinName(const char* text) {
    // A linear scan in which the first match wins. Generated identifiers are passed over before
    // their text is read as a string.
    for (Name n = NAME_BASE; n < nameHwm(); ++n)
        if (!isGeneratedText(name(n).text) && std::strcmp(textString(name(n).text), text) == 0) return n;
    return NIL;
}

void setBuiltinType(const char* text, Cell type) {
    Name n = builtinName(text);
    // A name the primitives did not define is skipped without an error, unlike the prelude
    // entities, whose absence is reported.
    if (n != NIL) name(n).type = schemeOfOne(type);
}

// The array is taken by reference so that its length is deduced. It relies on the finders
// returning NIL for an unknown name, so one NIL means the whole group is incomplete.
template <std::size_t N>
bool allFound(const Cell (&cells)[N]) {
    for (Cell c : cells)
        if (c == NIL) return false;
    return true;
}

// The Eval instance of a built-in constructor; one that exists already
// means the linkage ran twice.
void addBuiltinEval(Cell head, int arity) {
    // classEval has to be linked before this is called; while it is NIL the duplicate check is
    // skipped.
    Class eval = builtins().classEval;
    if (eval != NIL && findInstance(eval, head) != NIL) driver::internalError("addEvalInst");
    analysis::addEvalInstance(head, arity, 0);
}

}  // namespace

// ---------------------------------------------------------------- installation

// The prelude module is made here, before the prelude is read, so that the
// built-in objects belong to it; the prelude's own module header reuses it.
void detail::installBuiltinObjects() {
    Builtins& b = builtins();
    for (Cell& t : state().tupleTypes) t = NIL;
    Module prelude = addModule(internText("Prelude"));
    setCurrentModule(prelude);
    // The kind and the arity of each constructor must agree: getKind removes one arrow per
    // argument, so a list type, with simpleKind(1), is left with kind * after one argument.
    b.typeUnit = addPrimTycon("()", STAR, 0, DATA_TYPE, NIL);
    b.typeList = addPrimTycon("[]", simpleKind(1), 1, DATA_TYPE, NIL);
    b.typeArrow = addPrimTycon("->", simpleKind(2), 2, DATA_TYPE, NIL);
    b.typeST = addPrimTycon("ST", simpleKind(2), 2, DATA_TYPE, NIL);

    // Offsets are relative to the base at which a skeleton is read, so one shared cell serves
    // every use without copying. Read at base 7, skelFunction is slot 7 -> slot 8. The reader must
    // have made two slots for skelFunction and skelST, one for the others.
    Cell a = makeOffset(0);
    b.skelFunction = fn(a, makeOffset(1));
    b.skelList = ap(b.typeList, a);
    b.skelPair = ap(ap(makeTuple(2), a), a);
    b.skelEndo = fn(a, a);
    b.skelST = ap(ap(b.typeST, a), makeOffset(1));
    b.kindUnary = simpleKind(1);

    // Constructors number from 0 when they are a type's only one, from 1
    // otherwise.
    b.nameUnit = constructorName("()", 0, 0, b.typeUnit, b.typeUnit);
    tycon(b.typeUnit).defn = cons(b.nameUnit, NIL);
    b.nameNil = constructorName("[]", 0, 1, schemeOfOne(b.skelList), b.typeList);
    // The type is a -> [a] -> [a]; its two arrows match the arity of 2.
    b.nameCons = constructorName(":", 2, 2, schemeOfOne(fn(a, fn(b.skelList, b.skelList))), b.typeList);
    Cell constructors = cons(b.nameCons, NIL);
    // The definition lists the constructors in the order of their numbers, [] as 1 and (:) as 2.
    tycon(b.typeList).defn = cons(b.nameNil, constructors);

    // These three borrow the unit type as their type but are not added to its definition, which
    // still lists nameUnit alone.
    b.nameRec = addConstructorName(internText("Rec"), 0, 0, b.typeUnit);
    b.nameEmptyRow = addConstructorName(internText("EmptyRow"), 0, 0, b.typeUnit);
    b.nameEmptyRec = addConstructorName(internText("EmptyRec"), 0, 0, b.typeUnit);
    // Each table entry gets its own generated identifier, so the entries stay distinct
    // constructors although they share arity 1 and have no type.
    for (Name& n : b.ioErrorTable) n = anonymousConstructor(1);
    b.ioErrorNullary = anonymousConstructor(0);
    for (Name& n : b.ioErrorUnary) n = anonymousConstructor(1);

    // Handed over only now, since the fields have no usable value until the objects above are
    // made.
    input::setBuiltin(input::Builtin::ARROW_TYPE, b.typeArrow);
    input::setBuiltin(input::Builtin::LIST_TYPE, b.typeList);
    input::setBuiltin(input::Builtin::UNIT_TYPE, b.typeUnit);
    input::setBuiltin(input::Builtin::UNIT_CON, b.nameUnit);
    input::setBuiltin(input::Builtin::NIL_CON, b.nameNil);

    analysis::TypeHooks hooks;
    hooks.linkStandardTypes = linkStandardTypes;
    hooks.linkStandardNames = linkStandardNames;
    hooks.typeCheckScript = typeCheckScript;
    analysis::setTypeHooks(hooks);
}

// ---------------------------------------------------------------- linkage

void linkStandardTypes() {
    Builtins& b = builtins();
    // typeBool doubles as the mark that linking has been done. Without this return a second call
    // would reach addBuiltinEval, which treats an existing instance as an internal error.
    if (b.typeBool != NIL) return;

    // Results are gathered in a local array and checked before any type field is written. The
    // assignments below go by position, so a change of order here must be repeated there.
    const Tycon types[] = {standardTycon("Bool"), standardTycon("Char"),  standardTycon("String"),
                           standardTycon("Int"),  standardTycon("Double"), standardTycon("Maybe"),
                           standardTycon("Ordering")};
    if (!allFound(types)) driver::errorMessage(0, "Prelude does not define standard types");
    b.typeBool = types[0];
    b.typeChar = types[1];
    b.typeString = types[2];
    b.typeInt = types[3];
    b.typeDouble = types[4];
    b.typeMaybe = types[5];
    b.typeOrdering = types[6];
    Cell doubles = cons(b.typeDouble, NIL);
    // The order matters: defaultVariable takes the first type that satisfies all the classes on a
    // variable. With Num alone Int is chosen if it has the instance; Double is tried only when Int
    // fails one of the classes.
    b.defaultTypes = cons(b.typeInt, doubles);

    const Class standard[] = {standardClass("Eq"),   standardClass("Ord"),  standardClass("Ix"),
                              standardClass("Enum"), standardClass("Show"), standardClass("Read"),
                              standardClass("Eval"), standardClass("Bounded")};
    if (!allFound(standard)) driver::errorMessage(0, "Prelude does not define standard classes");
    b.classEq = standard[0];
    b.classOrd = standard[1];
    b.classIx = standard[2];
    b.classEnum = standard[3];
    b.classShow = standard[4];
    b.classRead = standard[5];
    b.classEval = standard[6];
    b.classBounded = standard[7];

    const Class numeric[] = {standardClass("Real"),       standardClass("Integral"), standardClass("RealFrac"),
                             standardClass("RealFloat"),  standardClass("Fractional"),
                             standardClass("Floating"),   standardClass("Num")};
    if (!allFound(numeric)) driver::errorMessage(0, "Prelude does not define numeric classes");
    b.classReal = numeric[0];
    b.classIntegral = numeric[1];
    b.classRealFrac = numeric[2];
    b.classRealFloat = numeric[3];
    b.classFractional = numeric[4];
    b.classFloating = numeric[5];
    b.classNum = numeric[6];
    // A predicate is a class applied to offset 0, so the base it is recorded with selects the
    // variable: predNum at base 5 constrains slot 5. The same cell can therefore be recorded for
    // any number of variables.
    b.predNum = ap(b.classNum, makeOffset(0));
    b.predFractional = ap(b.classFractional, makeOffset(0));
    b.predIntegral = ap(b.classIntegral, makeOffset(0));

    const Class monads[] = {standardClass("Monad"), standardClass("MonadZero")};
    if (!allFound(monads)) driver::errorMessage(0, "Prelude does not define monad classes");
    b.classMonad = monads[0];
    b.classMonadZero = monads[1];
    b.predMonad = ap(b.classMonad, makeOffset(0));
    b.predMonadZero = ap(b.classMonadZero, makeOffset(0));

    Tycon io = standardTycon("IO");
    if (io == NIL) driver::errorMessage(0, "Prelude does not define IO monad constructor");
    b.typeIO = io;
    // IO () contains no offsets, so it means the same at whatever base it is read.
    b.typeIOUnit = ap(io, b.typeUnit);

    Cell a = makeOffset(0);
    // The pair type (a, a) is used by three of the calls below, with allocation in between, and no
    // builtin field holds it, so it is rooted here.
    Rooted range = ap(ap(makeTuple(2), a), a);
    setBuiltinType("_concmp", fn(a, fn(a, b.typeOrdering)));
    setBuiltinType("_range", fn(range, b.skelList));
    setBuiltinType("_index", fn(range, fn(a, b.typeInt)));
    setBuiltinType("_inRange", fn(range, fn(a, b.typeBool)));
    // The type is a -> Int -> a: the first argument has the result's type, so it determines which
    // type the Int is converted to.
    setBuiltinType("_ToEnum", fn(a, fn(b.typeInt, a)));
    setBuiltinType("_FrEnum", fn(a, b.typeInt));
    setBuiltinType("_From", fn(a, b.skelList));
    setBuiltinType("_FromThen", fn(a, fn(a, b.skelList)));
    setBuiltinType("_FromTo", fn(a, fn(a, b.skelList)));

    // These calls must follow the assignment of classEval above. The number is the count of type
    // arguments the head takes, so each tuple constructor passes its own size.
    addBuiltinEval(b.typeArrow, 2);
    addBuiltinEval(b.typeList, 1);
    addBuiltinEval(b.typeUnit, 0);
    addBuiltinEval(makeTuple(2), 2);
    addBuiltinEval(makeTuple(3), 3);
    addBuiltinEval(makeTuple(4), 4);
    addBuiltinEval(makeTuple(5), 5);
    analysis::deriveTupleInstances();
}

void linkStandardNames() {
    Builtins& b = builtins();
    // nameFalse plays the part that typeBool plays for the types: once it is set, the names are
    // taken as linked.
    if (b.nameFalse != NIL) return;

    const Name constructors[] = {standardName("False"), standardName("True"),  standardName("Just"),
                                 standardName("Nothing"), standardName("Left"), standardName("Right"),
                                 standardName("LT"),    standardName("EQ"),    standardName("GT")};
    if (!allFound(constructors)) driver::errorMessage(0, "Prelude does not define standard constructors");
    // Paired with the constructors array by position, so index 2 stores "Just" in nameJust. A new
    // constructor needs an entry at the same place in both arrays.
    Name* const targets[] = {&b.nameFalse, &b.nameTrue,  &b.nameJust, &b.nameNothing, &b.nameLeft,
                             &b.nameRight, &b.nameLT,    &b.nameEQ,   &b.nameGT};
    for (std::size_t i = 0; i < std::size(targets); ++i) *targets[i] = constructors[i];

    const char* const memberTexts[] = {"fromInt", "fromInteger", "fromDouble", "==",       "compare", "<=",
                                       ">",       "showsPrec",   "readsPrec",  "index",    "inRange", "range",
                                       "*",       "+",           "minBound",   "maxBound", "strict",  "seq",
                                       "return",  ">>=",         "zero"};
    Name* const members[] = {&b.nameFromInt,  &b.nameFromInteger, &b.nameFromDouble, &b.nameEq,
                             &b.nameCompare,  &b.nameLe,          &b.nameGt,         &b.nameShowsPrec,
                             &b.nameReadsPrec, &b.nameIndex,      &b.nameInRange,    &b.nameRange,
                             &b.nameMul,      &b.namePlus,        &b.nameMinBound,   &b.nameMaxBound,
                             &b.nameStrict,   &b.nameSeq,         &b.nameReturn,     &b.nameBind,
                             &b.nameZero};
    // This catches a missing entry but not a swapped one: the texts and fields must also agree in
    // order, as index 3 pairs "==" with nameEq and index 19 pairs ">>=" with nameBind.
    static_assert(std::size(memberTexts) == std::size(members));
    // All members are looked up before any field is written, so a missing one is reported while
    // the member fields are still untouched.
    Name found[std::size(members)];
    for (std::size_t i = 0; i < std::size(members); ++i) {
        found[i] = standardName(memberTexts[i]);
        if (found[i] == NIL) driver::errorMessage(0, "Prelude does not define standard members");
    }
    for (std::size_t i = 0; i < std::size(members); ++i) *members[i] = found[i];
}

// ---------------------------------------------------------------- roots

void detail::markBuiltins() {
    Builtins& b = builtins();
    // These fields hold cells built with ap or simpleKind that may have no other holder, so a new
    // builtin of that sort must be added here to survive a collection. The list defaultTypes is
    // marked in markPredicates instead.
    Cell* const cells[] = {&b.skelFunction, &b.skelList, &b.skelPair,      &b.skelEndo,
                           &b.skelST,       &b.kindUnary, &b.predNum,      &b.predFractional,
                           &b.predIntegral, &b.predMonad, &b.predMonadZero, &b.typeIOUnit};
    // The result is stored back, so the field keeps whatever cell markLive returns.
    for (Cell* c : cells) *c = markLive(*c);
}

}  // namespace types
