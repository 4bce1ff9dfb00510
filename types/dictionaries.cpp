// Dictionaries: evaluation of dictionary expressions into dictionaries in
// flat resource space, shared per instance and argument dictionaries, with
// their superclass and member slots.
//
// Every dictionary built here is put on its instance's dicts list before
// anything else is allocated, so it is a root from then on: the collector
// keeps it (and compacts its block) for as long as the instance exists.
#include <vector>

#include "driver/driver.h"
#include "types/internal.h"

namespace types {

using namespace storage;
using detail::state;

namespace {

bool isSlotSelection(Cell e) { return isAp(e) && isDictSelector(fst(e)); }

// A dictionary whose member slots wait: (instance, dictionary).
Cell mkPendingFill(Inst in, Cell dict) { return makePair(in, dict); }
Inst fillInstance(Cell entry) { return fst(entry); }
Cell fillDictionary(Cell entry) { return snd(entry); }

// A dictionary of this instance whose argument slots hold exactly these
// dictionaries (compared by identity).
Cell sharedDictionary(Inst in, const std::vector<Cell>& args) {
    int first = firstContextSlot(inst(in).cls);
    for (Cell ds = inst(in).dicts; isPair(ds); ds = snd(ds)) {
        Cell d = fst(ds);
        if (!isTagged(d, DICT_BLOCK)) continue;
        bool same = true;
        for (std::size_t j = 0; same && j < args.size(); ++j)
            same = dictSlot(d, first + static_cast<int>(j)) == args[j];
        if (same) return d;
    }
    return NIL;
}

Cell newDictionary(Inst in, const std::vector<Cell>& args) {
    ClassRecord& c = cclass(inst(in).cls);
    int slots = c.numMembers + c.numSupers + static_cast<int>(args.size());
    // The list entry comes first so that the new dictionary is a root as
    // soon as it exists.
    inst(in).dicts = cons(NIL, inst(in).dicts);
    Cell d = makeDictionary(slots);
    fst(inst(in).dicts) = d;
    int first = firstContextSlot(inst(in).cls);
    for (std::size_t j = 0; j < args.size(); ++j) dictSlot(d, first + static_cast<int>(j)) = args[j];
    // Offsets in the superclass expressions are slots of d itself.
    int slot = firstSuperSlot(inst(in).cls);
    for (Cell bs = inst(in).builder; isPair(bs); bs = snd(bs), ++slot) {
        Cell super = buildDictionary(fst(bs), d);
        dictSlot(d, slot) = super;
    }
    Cell& pending = state().pendingDictionaries;
    if (pending == NO_PENDING_DICTIONARIES) {
        fillMemberSlots(in, d);
    } else {
        Cell entry = mkPendingFill(in, d);
        pending = cons(entry, pending);
    }
    return d;
}

Name requireSystemName(Name& known, const char* text) {
    Name n = detail::systemName(known, text);
    if (n == NIL) driver::internalError("fillMemberSlots");
    return n;
}

}  // namespace

Cell evalDictionary() { return state().evalDictionary; }
Cell& pendingDictionaries() { return state().pendingDictionaries; }

Cell buildDictionary(Cell e, Cell current) {
    if (isTagged(e, DICT_BLOCK)) return e;
    if (isOffset(e)) {
        if (current == NIL) driver::internalError("mkDict1");
        return dictSlot(current, offsetOf(e));
    }
    if (isSlotSelection(e)) {
        Cell d = buildDictionary(snd(e), current);
        return dictSlot(d, dictSlotOf(fst(e)));
    }
    // The argument expressions are parts of e, which may be the only thing
    // that holds them while the first arguments are built.
    Root keep(e);
    std::vector<Cell> argExprs;
    Cell head = e;
    for (; isAp(head); head = fst(head)) argExprs.push_back(snd(head));
    if (!isInst(head)) driver::internalError("mkDict2");
    // Built left to right.  Each result is already a root (on some
    // instance's list), so the vector needs no protection of its own.
    std::vector<Cell> args;
    for (auto a = argExprs.rbegin(); a != argExprs.rend(); ++a) args.push_back(buildDictionary(*a, current));
    Inst in = head;
    if (inst(in).numSpecifics != static_cast<int>(args.size())) driver::internalError("mkDict2");
    Class c = inst(in).cls;
    if (c != NIL && c == builtins().classEval) return evalDictionary();
    Cell shared = sharedDictionary(in, args);
    return shared != NIL ? shared : newDictionary(in, args);
}

// Member i takes the instance's implementation, else the class default,
// else _undefined_member applied to (instance, member).  An implementation
// that needs dictionaries of its own is wrapped in _makeMember, which
// builds them from this dictionary when the member is first used.
void fillMemberSlots(Inst in, Cell dict) {
    const ClassRecord& c = cclass(inst(in).cls);
    Builtins& b = builtins();
    Cell impls = inst(in).implements;
    Cell defaults = c.defaults;
    Cell members = c.members;
    for (int i = 1; i <= c.numMembers; ++i) {
        Cell chosen = isPair(impls) ? fst(impls) : Cell{NIL};
        if (chosen == NIL && isPair(defaults)) chosen = fst(defaults);
        Cell value;
        if (chosen == NIL) {
            Name undefined = requireSystemName(b.nameUndefinedMember, "_undefined_member");
            Cell which = makePair(in, isPair(members) ? fst(members) : Cell{NIL});
            value = ap(undefined, which);
        } else if (isMemberImplementation(chosen) && memberEvidence(chosen) != NIL) {
            Name make = requireSystemName(b.nameMakeMember, "_makeMember");
            Cell partial = ap(make, dict);
            value = ap(partial, chosen);
        } else {
            value = chosen;
        }
        dictSlot(dict, i) = value;
        if (isPair(impls)) impls = snd(impls);
        if (isPair(defaults)) defaults = snd(defaults);
        if (isPair(members)) members = snd(members);
    }
}

void fillPendingDictionaries() {
    Cell& pending = state().pendingDictionaries;
    if (pending != NO_PENDING_DICTIONARIES)
        for (Cell ps = pending; isPair(ps); ps = snd(ps))
            fillMemberSlots(fillInstance(fst(ps)), fillDictionary(fst(ps)));
    pending = NO_PENDING_DICTIONARIES;
}

// The dictionaries a script's type check made are all pending until its
// end; when the check is abandoned (an error, an interruption) their member
// slots stay empty, and an instance older than the script would share
// them with every later use.  Each is unlinked from its instance's list,
// without allocating, and is collected with the rest of the script.
void forgetPendingDictionaries() {
    Cell& pending = state().pendingDictionaries;
    if (pending == NO_PENDING_DICTIONARIES) return;
    for (Cell ps = pending; isPair(ps); ps = snd(ps)) {
        const Cell dict = fillDictionary(fst(ps));
        Cell* link = &inst(fillInstance(fst(ps))).dicts;
        while (isPair(*link) && fst(*link) != dict) link = &snd(*link);
        if (isPair(*link)) *link = snd(*link);
    }
    pending = NO_PENDING_DICTIONARIES;
}

Cell shortCutSelections(Cell e) {
    while (isAp(e) && fst(e) == makeDictSelector(0)) e = snd(e);
    if (isAp(e)) {
        Cell f = shortCutSelections(fst(e));
        fst(e) = f;
        Cell x = shortCutSelections(snd(e));
        snd(e) = x;
    }
    return e;
}

// The type is instantiated before the entailment test, so that its
// quantified variables are slots (which prove nothing) rather than
// offsets with nothing behind them.
Cell dictionaryForShow(Class c, Cell scheme) {
    Root keep(scheme);
    Cell body = isScheme(scheme) ? schemeBody(scheme) : scheme;
    if (isQualified(body)) return NIL;
    emptySubstitution();
    instantiate(scheme);
    Cell t = currentType();
    int b = currentBase();
    Cell dict = NIL;
    if (instanceEntails(c, t, b)) {
        Rooted pred = ap(c, t);
        Cell e = dictionaryFor(pred, b);
        dict = buildDictionary(e, NIL);
    }
    emptySubstitution();
    return dict;
}

void detail::installDictionaries() {
    state().pendingDictionaries = NO_PENDING_DICTIONARIES;
    state().evalDictionary = makeDictionary(1);
}

}  // namespace types
