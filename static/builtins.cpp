// The Prelude as static analysis sees it: the prelude module, its entities
// looked up by name, and the built-in type constructors that no script can
// write: the unit type, lists, the function type and the state type ST.
#include <cstring>

#include "driver/driver.h"
#include "input/input.h"
#include "static/internal.h"
#include "types/types.h"

namespace analysis {

using namespace storage;
using namespace detail;

namespace {

bool hasString(Text t, const char* text) { return !isGeneratedText(t) && std::strcmp(textString(t), text) == 0; }

// The one-variable quantifier chain k0 -> *, k0 being *.
Cell oneStarVariable() { return ap(STAR, STAR); }

}  // namespace

Module detail::preludeModule() { return moduleOfScript(0); }

// Looked up by string, so that asking for a name the Prelude lacks does not
// put its text into the text store.
Name detail::preludeName(const char* text) {
    Module p = preludeModule();
    if (p >= moduleHwm()) return NIL;
    for (Cell ns = module(p).names; isPair(ns); ns = snd(ns))
        if (name(fst(ns)).mod == p && hasString(name(fst(ns)).text, text)) return fst(ns);
    return NIL;
}

Class detail::preludeClass(const char* text) {
    Module p = preludeModule();
    if (p >= moduleHwm()) return NIL;
    for (Cell cs = module(p).classes; isPair(cs); cs = snd(cs))
        if (cclass(fst(cs)).mod == p && hasString(cclass(fst(cs)).text, text)) return fst(cs);
    return NIL;
}

Tycon detail::preludeTycon(const char* text) {
    Module p = preludeModule();
    if (p >= moduleHwm()) return NIL;
    for (Cell ts = module(p).tycons; isPair(ts); ts = snd(ts))
        if (tycon(fst(ts)).mod == p && hasString(tycon(fst(ts)).text, text)) return fst(ts);
    return NIL;
}

Tycon detail::arrowTycon() { return types::builtins().typeArrow; }
Tycon detail::listTycon() { return types::builtins().typeList; }
Tycon detail::unitTycon() { return types::builtins().typeUnit; }

// The type checker's installation makes these objects; when it has not
// (a front end without it, or a test that installs static analysis
// alone), they are made here, in the prelude module, the first time the
// prelude is analysed.  Either way the parser is told about them, so that
// (), [] and -> in any script denote them whatever the script imports.
void detail::ensureBuiltins() {
    types::Builtins& b = types::builtins();
    if (b.typeList == NIL) {
        Tycon arrow = addPrimTycon("->", types::simpleKind(2), 2, DATA_TYPE, NIL);
        Tycon unit = addPrimTycon("()", STAR, 0, DATA_TYPE, NIL);
        Tycon list = addPrimTycon("[]", types::simpleKind(1), 1, DATA_TYPE, NIL);
        b.typeST = addPrimTycon("ST", types::simpleKind(2), 2, DATA_TYPE, NIL);
        b.typeArrow = arrow;
        b.typeUnit = unit;
        b.typeList = list;

        Name unitCon = addConstructorName(internText("()"), 0, 0, unit);
        name(unitCon).parent = unit;
        tycon(unit).defn = cons(unitCon, NIL);
        b.nameUnit = unitCon;

        Rooted listOfA = ap(list, makeOffset(0));
        Cell nilType = mkScheme(oneStarVariable(), listOfA);
        Name nil = addConstructorName(internText("[]"), 0, 1, nilType);
        name(nil).parent = list;
        Rooted tail = mkFunctionType(listOfA, listOfA);
        Rooted consBody = mkFunctionType(makeOffset(0), tail);
        Cell consType = mkScheme(oneStarVariable(), consBody);
        Name consName = addConstructorName(internText(":"), 2, 2, consType);
        name(consName).parent = list;
        Cell constructors = cons(consName, NIL);
        tycon(list).defn = cons(nil, constructors);
        b.nameNil = nil;
        b.nameCons = consName;
    }
    if (b.typeArrow != NIL) input::setBuiltin(input::Builtin::ARROW_TYPE, b.typeArrow);
    if (b.typeList != NIL) input::setBuiltin(input::Builtin::LIST_TYPE, b.typeList);
    if (b.typeUnit != NIL) input::setBuiltin(input::Builtin::UNIT_TYPE, b.typeUnit);
    if (b.nameUnit != NIL) input::setBuiltin(input::Builtin::UNIT_CON, b.nameUnit);
    if (b.nameNil != NIL) input::setBuiltin(input::Builtin::NIL_CON, b.nameNil);
}

bool detail::madeByScript(Cell entry) {
    int here = scriptCount();
    if (isName(entry)) return scriptOfName(entry) == here;
    if (isTycon(entry)) return scriptOfTycon(entry) == here;
    if (isClass(entry)) return scriptOfClass(entry) == here;
    if (isInst(entry)) return scriptOfInst(entry) == here;
    return false;
}

Text detail::entityText(Cell c) {
    if (isName(c)) return name(c).text;
    if (isTycon(c)) return tycon(c).text;
    if (isClass(c)) return cclass(c).text;
    if (isQualIdent(c)) return textOf(qualIdent(c));
    if (isPair(c)) return textOf(c);
    driver::internalError("entityText");
}

const char* detail::entityString(Cell c) { return textString(entityText(c)); }

}  // namespace analysis
