// The order of static analysis, importing and exporting.
//
// checkDefinitions runs the whole analysis of one script in a fixed order:
// each step relies on what the steps before it resolved (types before the
// classes that mention them, kinds before members, instances before their
// superclass checks, all names before the bindings that use them).
#include <algorithm>
#include <vector>

#include "driver/driver.h"
#include "input/input.h"
#include "static/internal.h"
#include "static/typehooks.h"
#include "types/types.h"

namespace analysis {

using namespace storage;
using namespace detail;

namespace {

// ---------------------------------------------------------------- creation

// The type and class declarations are created in source order, so that a
// clash between a type and a class is reported at the later one.
void createDeclarations() {
    const Declarations& d = declarations();
    struct Pending {
        int line;
        int order;
        Cell decl;
        bool isClass;
    };
    std::vector<Pending> pending;
    int order = 0;
    for (Cell ds = reverseList(copyList(d.typeDecls)); isPair(ds); ds = snd(ds))
        pending.push_back({declLine(fst(ds)), order++, fst(ds), false});
    for (Cell ds = reverseList(copyList(d.classDecls)); isPair(ds); ds = snd(ds))
        pending.push_back({declLine(fst(ds)), order++, fst(ds), true});
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.line < b.line; });
    for (const Pending& p : pending) {
        Cell parts = declParts(p.decl);
        if (p.isClass)
            createClass(p.line, fst(parts), snd(parts));
        else
            createTycon(p.line, fst(parts), fst(snd(parts)), snd(snd(parts)));
    }
    state().typeDecls = reverseList(state().typeDecls);
    state().classDecls = reverseList(state().classDecls);

    Rooted instances = reverseList(copyList(d.instanceDecls));
    for (Cell ds = instances; isPair(ds); ds = snd(ds)) {
        Cell parts = declParts(fst(ds));
        createInstance(declLine(fst(ds)), fst(parts), snd(parts));
    }
    state().instanceDecls = reverseList(state().instanceDecls);

    Rooted defaults = reverseList(copyList(d.defaultDecls));
    for (Cell ds = defaults; isPair(ds); ds = snd(ds))
        recordDefaults(declLine(fst(ds)), declParts(fst(ds)));
    state().primDecls = reverseList(copyList(d.primDecls));
    state().unqualImports = copyList(d.unqualImports);
    state().valueDecls = d.valueDecls;
}

// ---------------------------------------------------------------- imports

const char* moduleString(Module m) { return textString(module(m).text); }

// The module named by an import, or the error.
Module importedModule(Cell ident) {
    Module m = findModid(ident);
    if (m == NIL) {
        const char* text = isTagged(ident, STRING_LIT) ? textString(textOf(ident)) : identToStr(ident);
        driver::errorMessage(0, "Module \"%s\" not previously loaded", text);
    }
    return m;
}

// The names an export entry (owner, ALL_ITEMS) brings along: the
// constructors and selectors of a data type or newtype, a class's members.
Cell itemsOf(Cell owner) {
    if (isTycon(owner)) {
        Cell what = tycon(owner).what;
        return (what == DATA_TYPE || what == NEW_TYPE) ? tycon(owner).defn : Cell{NIL};
    }
    if (isClass(owner)) return cclass(owner).members;
    return NIL;
}

bool hasItems(Cell owner) {
    if (isClass(owner)) return true;
    return isTycon(owner) && (tycon(owner).what == DATA_TYPE || tycon(owner).what == NEW_TYPE);
}

Name findIn(Cell names, Text t) {
    for (; isPair(names); names = snd(names))
        if (isName(fst(names)) && name(fst(names)).text == t) return fst(names);
    return NIL;
}

// Entity "%s" is not a constructor of type / member of class "%s".
[[noreturn]] void notAnItem(int line, Cell item, Cell owner) {
    const char* what = isClass(owner) ? "member of class" : "constructor of type";
    // Both strings are printed from the text store; identToStr's buffer is
    // not involved, so they cannot overwrite each other.
    driver::errorMessage(line, "Entity \"%s\" is not a %s \"%s\"", textString(textOf(item)), what,
                         entityString(owner));
}

// Adds to entities the names of list (identifier cells) that belong to owner.
Cell takeNamedItems(int line, Cell owner, Cell list, Cell entities) {
    Root keep(entities);
    for (Cell xs = list; isPair(xs); xs = snd(xs)) {
        Name n = findIn(itemsOf(owner), textOf(fst(xs)));
        if (n == NIL) notAnItem(line, fst(xs), owner);
        entities = cons(n, entities);
    }
    return entities;
}

// Everything module m exports.
Cell allExported(Module m) {
    Cell entities = NIL;
    for (Cell es = module(m).exports; isPair(es); es = snd(es)) {
        Cell e = fst(es);
        if (isName(e)) {
            entities = cons(e, entities);
            continue;
        }
        entities = cons(fst(e), entities);
        if (snd(e) == ALL_ITEMS)
            for (Cell xs = itemsOf(fst(e)); isPair(xs); xs = snd(xs)) entities = cons(fst(xs), entities);
    }
    return entities;
}

Cell exportEntry(Cell entity, Cell what) { return makePair(entity, what); }

// Export entries for everything module m defines itself (classes and types
// with their items), consed onto result.
Cell ownEntities(Module m, Cell result) {
    Root keep(result);
    for (Cell cs = module(m).classes; isPair(cs); cs = snd(cs))
        if (cclass(fst(cs)).mod == m) result = cons(exportEntry(fst(cs), ALL_ITEMS), result);
    for (Cell ts = module(m).tycons; isPair(ts); ts = snd(ts))
        if (tycon(fst(ts)).mod == m) result = cons(exportEntry(fst(ts), ALL_ITEMS), result);
    for (Cell ns = module(m).names; isPair(ns); ns = snd(ns))
        if (name(fst(ns)).mod == m && !isGeneratedText(name(fst(ns)).text)) result = cons(fst(ns), result);
    return result;
}

// The entities an import list names, matched against m's exports.  A list
// naming the Prelude may also name what the Prelude defines without
// exporting: that is how the library modules reach the class Ix, the
// built-in type ST and the other pieces their definitions share with the
// Prelude.
Cell resolveItems(Module m, Cell items) {
    Rooted entries = m == preludeModule() ? ownEntities(m, NIL) : module(m).exports;
    Rooted entities = NIL;
    for (Cell is = items; isPair(is); is = snd(is)) {
        Cell item = fst(is);
        bool pairItem = !isIdent(item);
        Cell ident = pairItem ? fst(item) : item;
        Text t = textOf(ident);
        bool matched = false;
        for (Cell es = entries; isPair(es); es = snd(es)) {
            Cell e = fst(es);
            if (isName(e)) {
                if (!pairItem && name(e).text == t) {
                    entities = cons(e, entities);
                    matched = true;
                }
                continue;
            }
            Cell owner = fst(e);
            if (entityText(owner) != t) continue;
            matched = true;
            entities = cons(owner, entities);
            if (!pairItem || !hasItems(owner)) continue;
            if (snd(item) == ALL_ITEMS) {
                for (Cell xs = itemsOf(owner); isPair(xs); xs = snd(xs)) entities = cons(fst(xs), entities);
            } else {
                entities = takeNamedItems(0, owner, snd(item), entities);
            }
        }
        if (!matched)
            driver::errorMessage(0, "Unknown entity \"%s\" imported from module \"%s\"", textString(t),
                                 moduleString(m));
    }
    return entities;
}

// Brings one entity into the current module's scope.
void importEntity(Module from, Cell e) {
    if (isName(e)) {
        Name there = findName(name(e).text);
        if (there != NIL && there != e)
            driver::errorMessage(0, "Entity \"%s\" imported from module \"%s\" already defined in module \"%s\"",
                                 entityString(e), moduleString(from), moduleString(name(there).mod));
        addNameToScope(e);
    } else if (isTycon(e)) {
        Tycon there = findTycon(tycon(e).text);
        if (there != NIL && there != e)
            driver::errorMessage(0, "Tycon \"%s\" imported from \"%s\" already defined in module \"%s\"",
                                 entityString(e), moduleString(from), moduleString(tycon(there).mod));
        Class clash = findClass(tycon(e).text);
        if (clash != NIL)
            driver::errorMessage(0, "Import of type constructor \"%s\" clashes with class in module \"%s\"",
                                 entityString(e), moduleString(cclass(clash).mod));
        addTyconToScope(e);
    } else if (isClass(e)) {
        Class there = findClass(cclass(e).text);
        if (there != NIL && there != e)
            driver::errorMessage(0, "Class \"%s\" imported from \"%s\" already defined in module \"%s\"",
                                 entityString(e), moduleString(from), moduleString(cclass(there).mod));
        Tycon clash = findTycon(cclass(e).text);
        if (clash != NIL)
            driver::errorMessage(0, "Import of class \"%s\" clashes with type constructor in module \"%s\"",
                                 entityString(e), moduleString(tycon(clash).mod));
        addClassToScope(e);
    } else {
        driver::internalError("importEntity");
    }
}

void importModule(Module m, Cell importList) {
    if (m == currentModule())
        driver::errorMessage(0, "Module \"%s\" recursively imports itself", moduleString(m));
    Rooted hidden = NIL;
    Rooted entities = NIL;
    if (isTagged(importList, HIDING_LIST)) {
        hidden = resolveItems(m, snd(importList));
        entities = allExported(m);
    } else if (importList == ALL_ITEMS) {
        entities = allExported(m);
    } else {
        entities = resolveItems(m, importList);
    }
    entities = reverseList(entities);
    for (Cell es = entities; isPair(es); es = snd(es))
        if (memberOf(fst(es), hidden) == NIL) importEntity(m, fst(es));
}

// ---------------------------------------------------------------- exports

// The entries one parsed export item stands for, consed onto result.
Cell exportItem(Module m, Cell item, Cell result) {
    Root keep(result);
    const char* here = moduleString(m);
    if (isTagged(item, MODULE_EXPORT)) {
        Cell ident = snd(item);
        Module other = isTagged(ident, CON_NAME) ? findModule(textOf(ident)) : findModid(ident);
        if (other == NIL)
            driver::errorMessage(0, "Unknown module \"%s\" exported from module \"%s\"",
                                 isTagged(ident, STRING_LIT) ? textString(textOf(ident)) : identToStr(ident), here);
        if (other != m) {
            for (Cell es = module(other).exports; isPair(es); es = snd(es)) result = cons(fst(es), result);
            return result;
        }
        return ownEntities(m, result);
    }
    if (isIdent(item)) {
        bool found = false;
        Name n = findQualName(item);
        if (n != NIL) {
            result = cons(n, result);
            found = true;
        }
        if (isQCon(item)) {
            Tycon t = findQualTycon(item);
            if (t != NIL) {
                result = cons(exportEntry(t, tycon(t).what == TYPE_SYNONYM ? ALL_ITEMS : NIL), result);
                found = true;
            }
            Class c = findQualClass(item);
            if (c != NIL) {
                result = cons(exportEntry(c, NIL), result);
                found = true;
            }
        }
        if (!found) driver::errorMessage(0, "Unknown entity \"%s\" exported from module \"%s\"", identToStr(item), here);
        return result;
    }
    if (!isPair(item)) driver::internalError("checkExport1");
    Cell owner = fst(item);
    Cell what = snd(item);
    if (Tycon t = findQualTycon(owner); t != NIL) {
        Cell kind = tycon(t).what;
        if (kind == RESTRICTED_SYN)
            driver::errorMessage(0, "Transparent export of restricted type synonym \"%s\" in export list of module \"%s\"",
                                 entityString(t), here);
        if (kind == TYPE_SYNONYM && what != ALL_ITEMS)
            driver::errorMessage(0, "Explicit constructor list given for type synonym \"%s\" in export list of module \"%s\"",
                                 entityString(t), here);
        if (what != ALL_ITEMS) result = takeNamedItems(0, t, what, result);
        return cons(exportEntry(t, ALL_ITEMS), result);
    }
    if (Class c = findQualClass(owner); c != NIL) {
        if (what != ALL_ITEMS) result = takeNamedItems(0, c, what, result);
        return cons(exportEntry(c, ALL_ITEMS), result);
    }
    driver::errorMessage(0, "Explicit export list given for non-class/datatype \"%s\" in export list of module \"%s\"",
                         identToStr(owner), here);
}

// ---------------------------------------------------------------- top-level variables

// The variables a binding defines.
Cell definedVars(Cell b) { return isFunctionBinding(b) ? cons(bindingVar(b), NIL) : bindingVars(b); }

int bindingLine(Cell b) {
    if (isFunctionBinding(b)) return rhsLine(snd(fst(bindingEqns(b))));
    return rhsLine(bindingRhs(b));
}

void enterTopLevelVariables() {
    for (Cell bs = state().valueDecls; isPair(bs); bs = snd(bs)) {
        Cell b = fst(bs);
        int line = bindingLine(b);
        Rooted vars = definedVars(b);
        for (Cell vs = vars; isPair(vs); vs = snd(vs)) {
            Text t = textOf(fst(vs));
            Name n = findName(t);
            if (n != NIL && name(n).defn != PENDING_DEF) {
                if (name(n).mod == currentModule())
                    driver::errorMessage(line, "Repeated definition for %s \"%s\"", "variable", textString(t));
                driver::errorMessage(line, "Definition of %s \"%s\" clashes with import", "variable", textString(t));
            }
            if (n == NIL) {
                n = addName(t, NIL);
                name(n).defn = PENDING_DEF;
            }
            name(n).line = storedLine(line);
        }
    }
}

// Once the script is analysed its top-level variables are defined: no later
// script may take them over as names still waiting for a definition.  The
// compiler fills in their definitions.
void settleTopLevelVariables() {
    for (Cell bs = state().valueDecls; isPair(bs); bs = snd(bs))
        for (Cell g = fst(bs); isPair(g); g = snd(g))
            for (Cell vs = definedVars(fst(g)); isPair(vs); vs = snd(vs)) {
                Name n = findName(textOf(fst(vs)));
                if (n != NIL && name(n).defn == PENDING_DEF && name(n).mod == currentModule()) name(n).defn = NIL;
            }
}

// Every operator given a fixity must be defined by the script.
void checkFixityOperators() {
    for (Cell os = declarations().fixityOps; isPair(os); os = snd(os)) {
        Text t = textOf(fst(os));
        if (bindingOf(t, state().valueDecls) != NIL) continue;
        Name n = findName(t);
        if (n != NIL && madeByScript(n)) continue;
        driver::errorMessage(0, "No top level definition for operator symbol \"%s\"", textString(t));
    }
}

}  // namespace

// ---------------------------------------------------------------- shared

void detail::importModules() {
    Module m = currentModule();
    Module prelude = preludeModule();
    for (Cell qs = module(m).qualImports; isPair(qs); qs = snd(qs))
        if (!isModule(snd(fst(qs)))) snd(fst(qs)) = importedModule(snd(fst(qs)));
    bool preludeNamed = m == prelude;
    for (Cell us = state().unqualImports; isPair(us); us = snd(us)) {
        fst(fst(us)) = importedModule(fst(fst(us)));
        if (fst(fst(us)) == prelude) preludeNamed = true;
    }
    for (Cell qs = module(m).qualImports; isPair(qs); qs = snd(qs))
        if (snd(fst(qs)) == prelude) preludeNamed = true;
    if (preludeNamed) {
        Cell alias = mkCon(internText("Prelude"));
        Cell entry = makePair(alias, prelude);
        module(m).qualImports = cons(entry, module(m).qualImports);
    } else {
        Cell entry = makePair(prelude, ALL_ITEMS);
        state().unqualImports = cons(entry, state().unqualImports);
    }
    // The parser put the imports last first.
    state().unqualImports = reverseList(state().unqualImports);
    for (Cell us = state().unqualImports; isPair(us); us = snd(us)) importModule(fst(fst(us)), snd(fst(us)));
}

void detail::checkExports() {
    Module m = currentModule();
    Rooted result = NIL;
    for (Cell is = module(m).exports; isPair(is); is = snd(is)) result = exportItem(m, fst(is), result);
    // The unit, list and function types are the prelude's, but no export
    // list can name them: the module that owns them always exports them,
    // with their constructors.
    const types::Builtins& b = types::builtins();
    for (Tycon t : {b.typeUnit, b.typeList, b.typeArrow}) {
        if (t == NIL || tycon(t).mod != m) continue;
        bool listed = false;
        for (Cell es = result; isPair(es) && !listed; es = snd(es)) listed = isPair(fst(es)) && fst(fst(es)) == t;
        if (!listed) result = cons(exportEntry(t, ALL_ITEMS), result);
    }
    module(m).exports = reverseList(result);
}

// ---------------------------------------------------------------- the order of analysis

void checkDefinitions() {
    // 1. Per-script state, the current module, the declarations.
    resetScriptState();
    Module m = lastModule();
    setCurrentModule(m);
    if (scriptCount() == 0) ensureBuiltins();
    state().firstName = nameHwm();
    state().firstTycon = tyconHwm();
    createDeclarations();

    // 2-4. Imports, the Prelude included.
    importModules();

    // 5. The Prelude's standard types, once.
    if (typeHooks().linkStandardTypes) typeHooks().linkStandardTypes();
    // (No type checker linkage installed: the built-in constructors get no
    // Eval instances and the tuples no derived instances.)

    // 6. Type declarations and the dependency of synonyms.
    for (Cell ts = state().typeDecls; isPair(ts); ts = snd(ts)) checkTyconDefn(fst(ts));
    checkSynonymCycles(state().typeDecls);

    // 7. Class headers.
    for (Cell cs = state().classDecls; isPair(cs); cs = snd(cs)) checkClassHeader(fst(cs));

    // 8. Kinds, one dependency group of types and classes at a time.
    {
        Rooted nodes = copyList(state().typeDecls);
        nodes = appendOnto(nodes, copyList(state().classDecls));
        Rooted groups = strongComponents(nodes);
        for (Cell gs = groups; isPair(gs); gs = snd(gs)) types::kindCheckGroup(fst(gs));
    }

    // 9. Finishing the type declarations: Eval instances and strictness.
    finishTypeDecls(state().typeDecls);

    // 10. Class members and the superclass hierarchy.
    for (Cell cs = state().classDecls; isPair(cs); cs = snd(cs)) checkClassMembers(fst(cs));
    for (Cell cs = state().classDecls; isPair(cs); cs = snd(cs)) checkClassLevel(fst(cs));

    // 11. Primitives.
    for (Cell ps = state().primDecls; isPair(ps); ps = snd(ps)) bindPrimitiveDecl(fst(ps));
    state().primDecls = NIL;

    // 12. Instance declarations, in source order.
    for (Cell is = state().instanceDecls; isPair(is); is = snd(is)) checkInstance(fst(is));

    // 13. The Prelude's standard names, derived instances, superclass instances.
    if (typeHooks().linkStandardNames) typeHooks().linkStandardNames();
    // (Without the type checker's linkage, derived code finds the Prelude
    // names it uses by their text.)
    setCurrentModule(m);
    finishDerivedInstances();
    for (Cell is = state().instanceDecls; isPair(is); is = snd(is)) checkSuperclassInstances(fst(is));

    // 14. Defaults.
    checkDefaults();

    // 15-16. The value declarations become bindings.
    moveRestrictedSignatures();
    state().valueDecls = checkBindings(state().valueDecls);

    // 17-18. Fixities and the top-level variables.
    checkFixityOperators();
    enterTopLevelVariables();

    // 19. Exports.
    checkExports();

    // 20. The bindings of restricted synonyms.
    checkRestrictedBindings();

    // 21. Dependency analysis: binding groups, then class and instance members.
    // The parser's declarations have given all they hold to the steps
    // above; the rest of their trees (signatures, declaration heads) would
    // otherwise stay alive through dependency analysis and type checking,
    // the fullest points of the heap while a script loads.
    clearDeclarations();
    analyseTopLevel();
    analyseMemberBindings();

    // 22. Defaults for the next script.
    state().savedDefaults = state().currentDefaults;
    settleTopLevelVariables();
    state().frames = NIL;
    state().mentioned = NIL;
    state().derivedInsts = NIL;
    state().labelledCons = NIL;
}

void checkExpression() {
    resetScriptState();
    state().firstName = nameHwm();
    state().firstTycon = tyconHwm();
    state().currentDefaults = state().savedDefaults;
    pushFrame(NIL);
    Cell e = depExpr(0, input::parsedExpression());
    popFrame();
    state().checkedExpression = e;
}

Cell checkedExpression() { return state().checkedExpression; }
Cell bindingGroups() { return state().valueDecls; }
Cell scriptSelectors() { return state().selectorNames; }
Cell scriptInstances() { return state().instanceDecls; }
Cell scriptClasses() { return state().classDecls; }
Cell restrictedSyns() { return state().restrictedSyns; }
Cell generatedNames() { return state().generatedNames; }
Cell currentDefaults() { return state().currentDefaults; }
Cell savedDefaults() { return state().savedDefaults; }

}  // namespace analysis
