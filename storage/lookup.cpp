// Lookups over the tables beyond the current scope: qualified
// names through the current module's aliases and the exporting module's
// export list, sorted listings, instances, selector positions and the
// registered primitive modules.
#include <cstring>

#include "driver/driver.h"
#include "storage/internal.h"

namespace storage {

using detail::state;

namespace {

Text tyconText(Cell t) { return tycon(t).text; }
Text nameText(Cell n) { return name(n).text; }

// The module a QUAL_NAME's qualifier stands for, or NIL.
Module qualifierModule(Cell q) { return findQualifier(textOf(qualModule(q))); }
Cell exportsOf(Module m) { return module(m).exports; }

// The first name with Text t in a list of names (other entries skipped).
Name findNameIn(Cell names, Text t) {
    for (; isPair(names); names = snd(names))
        if (isName(fst(names)) && name(fst(names)).text == t) return fst(names);
    return NIL;
}

// The names an export entry (owner, ALL_ITEMS) brings along: the
// constructors and selectors of a data type or newtype, a class's members.
Name findInAllItems(Cell owner, Text t) {
    if (isTycon(owner)) {
        Cell what = tycon(owner).what;
        if (what == DATA_TYPE || what == NEW_TYPE) return findNameIn(tycon(owner).defn, t);
        return NIL;
    }
    if (isClass(owner)) return findNameIn(cclass(owner).members, t);
    return NIL;
}

// Inserts entry into a list kept in byte order of the entries' strings,
// after the entries with an equal string; an entry already in the list is
// not added twice.  The caller keeps the list in a root.
Cell insertSorted(Cell entry, Cell sorted, Text (*entryText)(Cell)) {
    const char* s = textString(entryText(entry));
    Cell prev = NIL;
    Cell rest = sorted;
    while (isPair(rest) && std::strcmp(s, textString(entryText(fst(rest)))) >= 0) {
        if (fst(rest) == entry) return sorted;
        prev = rest;
        rest = snd(rest);
    }
    Cell link = cons(entry, rest);
    if (prev == NIL) return link;
    snd(prev) = link;
    return sorted;
}

// Generated Texts and strings starting with '_' are never listed.
bool listable(Text t, const char* pattern) {
    if (isGeneratedText(t)) return false;
    const char* s = textString(t);
    return s[0] != '_' && (pattern == nullptr || matchesPattern(pattern, s));
}

Inst instanceForFrom(Class first, Cell head) {
    for (Class c = first; c < classHwm(); ++c) {
        Inst i = findInstance(c, head);
        if (i != NIL) return i;
    }
    return NIL;
}

}  // namespace

// ---------------------------------------------------------------- qualified names

Module findQualifier(Text t) {
    Module current = currentModule();
    if (current == NIL) return NIL;
    for (Cell qs = module(current).qualImports; isPair(qs); qs = snd(qs))
        if (textOf(fst(fst(qs))) == t) return snd(fst(qs));
    return NIL;
}

Tycon findQualTycon(Cell c) {
    if (!isPair(c)) driver::internalError("findQualTycon");
    switch (fst(c)) {
    case CON_NAME:
    case CON_SYMBOL:
        return findTycon(textOf(c));
    case QUAL_NAME: {
        Module m = qualifierModule(c);
        if (m == NIL) return NIL;
        Text t = textOf(qualIdent(c));
        for (Cell es = exportsOf(m); isPair(es); es = snd(es)) {
            Cell e = fst(es);
            if (isPair(e) && isTycon(fst(e)) && tycon(fst(e)).text == t) return fst(e);
        }
        return NIL;
    }
    default:
        driver::internalError("findQualTycon2");
    }
}

Name findQualName(Cell c) {
    if (!isPair(c)) driver::internalError("findQualName");
    switch (fst(c)) {
    case VAR_NAME:
    case VAR_SYMBOL:
    case CON_NAME:
    case CON_SYMBOL:
        return findName(textOf(c));
    case QUAL_NAME: {
        Module m = qualifierModule(c);
        if (m == NIL) return NIL;
        Text t = textOf(qualIdent(c));
        for (Cell es = exportsOf(m); isPair(es); es = snd(es)) {
            Cell e = fst(es);
            if (isName(e)) {
                if (name(e).text == t) return e;
            } else if (isPair(e) && snd(e) == ALL_ITEMS) {
                Name n = findInAllItems(fst(e), t);
                if (n != NIL) return n;
            }
        }
        return NIL;
    }
    default:
        driver::internalError("findQualName2");
    }
}

Class findQualClass(Cell c) {
    if (isQualIdent(c)) {
        Module m = qualifierModule(c);
        if (m == NIL) return NIL;
        Text t = textOf(qualIdent(c));
        for (Cell es = exportsOf(m); isPair(es); es = snd(es)) {
            Cell e = fst(es);
            if (isPair(e) && isClass(fst(e)) && cclass(fst(e)).text == t) return fst(e);
        }
        return NIL;
    }
    if (isPair(c)) return findClass(textOf(c));
    return NIL;
}

// A module identifier, or a string literal naming the file of a script.
Module findModid(Cell c) {
    if (isTagged(c, CON_NAME)) return findModule(textOf(c));
    if (isTagged(c, STRING_LIT)) {
        int script = scriptIndexOfFile(textOf(c));
        if (script < 0) return NIL;
        return moduleOfScript(script);
    }
    driver::internalError("findModid");
}

// ---------------------------------------------------------------- listings

// The list grows in a temporary root (safe with the stack scan off).
Cell addTyconsMatching(const char* pattern, Cell sorted) {
    int slot = detail::pushRoot(sorted);
    for (Tycon t = TYCON_BASE; t < tyconHwm(); ++t)
        if (listable(tycon(t).text, pattern)) stackAt(slot) = insertSorted(t, stackAt(slot), tyconText);
    sorted = stackAt(slot);
    detail::popRoot(slot);
    return sorted;
}

Cell addNamesMatching(const char* pattern, Cell sorted) {
    int slot = detail::pushRoot(sorted);
    for (Name n = NAME_BASE; n < nameHwm(); ++n)
        if (listable(name(n).text, pattern)) stackAt(slot) = insertSorted(n, stackAt(slot), nameText);
    sorted = stackAt(slot);
    detail::popRoot(slot);
    return sorted;
}

// ---------------------------------------------------------------- instances

Inst findInstance(Class c, Cell head) {
    for (Cell is = cclass(c).instances; isPair(is); is = snd(is))
        if (inst(fst(is)).head == head) return fst(is);
    return NIL;
}

// The instances for one head, one per class, in class-table order.
Inst firstInstanceFor(Cell head) { return instanceForFrom(CLASS_BASE, head); }
Inst nextInstanceFor(Cell head, Inst after) { return instanceForFrom(inst(after).cls + 1, head); }

// cls (head offset0 ... offset(arity-1)); the partial type is an argument of
// each allocation, so it needs no other protection.
Cell instanceHead(Inst i) {
    Cell type = inst(i).head;
    for (int k = 0; k < inst(i).arity; ++k) type = ap(type, makeOffset(k));
    return ap(inst(i).cls, type);
}

int sfunPos(Name selector, Name constructor) {
    for (Cell ps = name(selector).defn; isPair(ps); ps = snd(ps))
        if (fst(fst(ps)) == constructor) return intValue(snd(fst(ps)));
    driver::internalError("sfunPos");
}

// ---------------------------------------------------------------- primitives

void registerPrimModule(PrimModule* m) {
    m->next = nullptr;
    PrimModule** end = &state().tables.primModules;
    while (*end != nullptr) end = &(*end)->next;
    *end = m;
}

PrimModule* primModules() { return state().tables.primModules; }

void bindPrimitive(int line, Name n, const char* primName, Cell type) {
    NameRecord& record = name(n);
    record.line = storedLine(line);
    record.type = type;
    record.defn = NIL;
    for (const PrimModule* m = primModules(); m != nullptr; m = m->next) {
        for (const PrimEntry* e = m->table; e != nullptr && e->name != nullptr; ++e) {
            if (std::strcmp(e->name, primName) != 0) continue;
            record.arity = e->arity;
            record.primDef = e->routine;
            return;
        }
    }
    driver::errorMessage(line, "Unknown primitive reference \"%s\"", primName);
}

}  // namespace storage
