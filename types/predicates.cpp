// Class predicates: recording them with their dictionary variables,
// entailment through superclasses, simplification, reduction through
// instances, resolution at the end of a binding group, and defaulting.
#include <array>
#include <type_traits>
#include <vector>

#include "console/console.h"
#include "driver/driver.h"
#include "output/output.h"
#include "types/internal.h"

namespace types {

using namespace storage;
using detail::deref;
using detail::slotAt;
using detail::state;
using detail::varCell;
using detail::varSlot;

namespace {

// Room for n classes, or for a superclass path of n steps: an array on the
// machine stack for the standard profile's 30 classes, a vector of the
// length asked for among the large profile's many.
template <typename T>
struct ClassBuffer {
    explicit ClassBuffer(int n) {
        if constexpr (LARGE_PROFILE) items.resize(static_cast<size_t>(n));
    }
    std::conditional_t<LARGE_PROFILE, std::vector<T>, std::array<T, CLASS_CAPACITY>> items;
    T* get() { return items.data(); }
    int capacity() const { return static_cast<int>(items.size()); }
};

bool listHasVar(Cell vars, int v) {
    for (; isPair(vars); vars = snd(vars))
        if (intValue(fst(vars)) == v) return true;
    return false;
}

// The superclass path from a to b as dictionary slots of a's dictionaries
// and so on down; b's level below a's bounds the search.
bool findPath(Class a, Class b, int* path, int& length) {
    if (a == b) return true;
    if (cclass(b).level >= cclass(a).level) return false;
    int slot = firstSuperSlot(a);
    for (Cell ss = cclass(a).supers; isPair(ss); ss = snd(ss), ++slot) {
        path[length++] = slot;
        if (findPath(fst(ss), b, path, length)) return true;
        --length;
    }
    return false;
}

Cell applyPath(const int* path, int length, Cell evidence) {
    for (int i = 0; i < length; ++i) evidence = ap(makeDictSelector(path[i]), evidence);
    return evidence;
}

// Follows bindings and expands synonyms until (t, b) is an unbound
// variable (its slot is returned) or has a constant or variable head.
int normalise(Cell& t, int& b) {
    for (;;) {
        int v = deref(t, b);
        if (v >= 0) return v;
        if (!expandSynonymHead(t, b)) return -1;
    }
}

Inst instanceFor(Class c, Cell head) { return isTycon(head) || isTuple(head) ? findInstance(c, head) : Inst{NIL}; }

// "" type " is not an instance of class \"%s\""
[[noreturn]] void noInstance(Class c, Cell t, int b) {
    Rooted copy = copyGeneralised(t, b);
    console::consoleSetForeground(console::ERROR_COLOUR);
    driver::errorHeader(state().resolutionLine);
    output::printType(stderr, copy);
    console::streamPrintf(stderr, " is not an instance of class \"%s\"", textString(cclass(c).text));
    console::consoleSetForeground(console::NORMAL_COLOUR);
    driver::errorEnd();
}

// Searches t for a variable, arguments (last first) before the head: true
// at the first unbound variable that is not fixed; fixed ones are counted.
bool findFreeVar(Cell t, int b) {
    for (;;) {
        int v = deref(t, b);
        if (v >= 0) {
            if (slotAt(v).base != GEN_FIXED) return true;
            ++state().fixedVarCount;
            return false;
        }
        if (!isAp(t)) return false;
        if (findFreeVar(snd(t), b)) return true;
        t = fst(t);
    }
}

// A constructor-headed type with an instance that needs no context.
bool hasPlainInstance(Class c, Cell t, int b) {
    if (normalise(t, b) >= 0) return false;
    int args = 0;
    int headBase = 0;
    Cell head = typeHead(t, b, args, headBase);
    Inst in = instanceFor(c, head);
    return in != NIL && inst(in).arity == args && inst(in).specifics == NIL;
}

void buildAtOnce(Cell assumption) {
    Cell e = dictionaryFor(assumptionPred(assumption), assumptionBase(assumption));
    Cell dict = buildDictionary(e, NIL);
    resolveDictVariable(assumptionDict(assumption), dict);
}

bool isDefaultableClass(Class c, bool& numeric) {
    const Builtins& b = builtins();
    const Class numericClasses[] = {b.classNum,      b.classReal,     b.classIntegral, b.classFractional,
                                    b.classFloating, b.classRealFrac, b.classRealFloat};
    const Class otherClasses[] = {b.classEq, b.classOrd,  b.classShow, b.classRead,
                                  b.classIx, b.classEnum, b.classEval, b.classBounded};
    for (Class k : numericClasses)
        if (k != NIL && k == c) return numeric = true;
    for (Class k : otherClasses)
        if (k != NIL && k == c) return true;
    return false;
}

// Tries the default types in order for slot v, constrained by the given
// assumptions; binds it to the first type that every class admits.
bool defaultVariable(int v, Cell assumptions) {
    ClassBuffer<Class> buffer(LARGE_PROFILE ? listLength(assumptions) : 0);
    Class* classes = buffer.get();
    int count = 0;
    for (Cell as = assumptions; isPair(as); as = snd(as)) {
        Cell pred = assumptionPred(fst(as));
        if (!occursIn(v, predType(pred), assumptionBase(fst(as)))) continue;
        Class c = predClass(pred);
        bool seen = false;
        for (int i = 0; i < count; ++i) seen = seen || classes[i] == c;
        if (!seen && count < buffer.capacity()) classes[count++] = c;
    }
    bool numeric = false;
    for (int i = 0; i < count; ++i)
        if (!isDefaultableClass(classes[i], numeric)) return false;
    if (!numeric) return false;
    for (Cell ds = builtins().defaultTypes; isPair(ds); ds = snd(ds)) {
        bool all = true;
        for (int i = 0; all && i < count; ++i) all = instanceEntails(classes[i], fst(ds), 0);
        if (all) {
            bindTypeVar(v, fst(ds), 0);
            return true;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- assumptions

Cell mkAssumption(Cell pred, int base, Cell dictVar) {
    Root keepPred(pred), keepVar(dictVar);
    Cell b = makeInt(base);
    Cell rest = makePair(b, dictVar);
    return makePair(pred, rest);
}

int assumptionBase(Cell a) { return intValue(fst(snd(a))); }

Cell& pendingPreds() { return state().pendingPreds; }
Cell& evidenceList() { return state().evidenceList; }
Cell& deferredPreds() { return state().deferredPreds; }

Cell newDictVariable() { return makePair(DICT_PARAM, newDictText()); }

Cell recordPredicate(Cell pred, int base) {
    Cell v = newDictVariable();
    Cell a = mkAssumption(pred, base, v);
    state().pendingPreds = cons(a, state().pendingPreds);
    return v;
}

Cell recordPredicates(Cell context, int base) {
    Root keep(context);
    Rooted reversed = NIL;
    for (Cell ps = context; isPair(ps); ps = snd(ps)) {
        Cell v = newDictVariable();
        Cell a = mkAssumption(fst(ps), base, v);
        reversed = cons(a, reversed);
    }
    return reverseList(reversed);
}

// Every occurrence already placed in an expression sees the overwrite.  A
// slot selection is copied; anything else is reached through slot 0.
void resolveDictVariable(Cell v, Cell e) {
    if (isAp(e) && isDictSelector(fst(e))) {
        fst(v) = fst(e);
        snd(v) = snd(e);
    } else {
        fst(v) = makeDictSelector(0);
        snd(v) = e;
    }
}

// ---------------------------------------------------------------- entailment

// A path from a class has fewer steps than the class's level.
Cell superclassEvidence(Class from, Class to, Cell evidence) {
    ClassBuffer<int> path(cclass(from).level);
    int length = 0;
    if (!findPath(from, to, path.get(), length)) return NIL;
    return applyPath(path.get(), length, evidence);
}

Cell entailedBy(Cell pred, int base, Cell assumptions) {
    Class wanted = predClass(pred);
    for (Cell as = assumptions; isPair(as); as = snd(as)) {
        Cell given = assumptionPred(fst(as));
        ClassBuffer<int> path(cclass(predClass(given)).level);
        int length = 0;
        if (!findPath(predClass(given), wanted, path.get(), length)) continue;
        if (!sameTypes(predType(pred), base, predType(given), assumptionBase(fst(as)))) continue;
        return applyPath(path.get(), length, assumptionDict(fst(as)));
    }
    return NIL;
}

// Each assumption is visited once: dropped (its variable resolved) when
// the ones after it in the current list entail it, otherwise moved to the
// end, so survivors keep their order and duplicates leave one behind.
Cell simplifyPreds(Cell assumptions) {
    Rooted list = assumptions;  // the reordering detaches the caller's head
    for (int n = listLength(list); n > 0; --n) {
        Cell first = list;
        Cell rest = snd(list);
        Cell a = fst(first);
        Cell evidence = entailedBy(assumptionPred(a), assumptionBase(a), rest);
        if (evidence != NIL) {
            resolveDictVariable(assumptionDict(a), evidence);
            list = rest;
        } else {
            snd(first) = NIL;
            list = appendOnto(rest, first);
        }
    }
    return list;
}

// ---------------------------------------------------------------- reduction

Cell dictionaryFor(Cell pred, int base) {
    Root keep(pred);
    Class c = predClass(pred);
    Cell t = predType(pred);
    Root keepType(t);  // an expanded synonym leaves a spine only t holds
    int b = base;
    int v = normalise(t, b);
    if (v >= 0) {
        Rooted dv = newDictVariable();
        if (slotAt(v).base == GEN_FIXED) return dv;
        Cell p = ap(c, varCell(v));
        Cell a = mkAssumption(p, 0, dv);
        state().deferredPreds = cons(a, state().deferredPreds);
        return dv;
    }
    int args = 0;
    int headBase = 0;
    Cell head = typeHead(t, b, args, headBase);
    Inst in = instanceFor(c, head);
    if (in == NIL) noInstance(c, t, b);
    if (inst(in).arity != args) driver::internalError("arity mismatch");
    Rooted e = in;
    for (Cell ss = inst(in).specifics; isPair(ss); ss = snd(ss)) {
        Cell sp = fst(ss);
        int argBase = 0;
        Cell arg = detail::spineArgument(t, b, args, offsetOf(predType(sp)), argBase, "hS", "hS2");
        Cell p = ap(predClass(sp), arg);
        Cell d = dictionaryFor(p, argBase);
        e = ap(e, d);
    }
    return e;
}

Cell resolvePreds(int line, Cell outer) {
    Root keep(outer);
    detail::State& s = state();
    s.deferredPreds = NIL;
    s.evidenceList = NIL;
    s.resolutionLine = line;
    s.pendingPreds = simplifyPreds(s.pendingPreds);
    Rooted retained = NIL;
    for (Cell ps = s.pendingPreds; isPair(ps); ps = snd(ps)) {
        Cell a = fst(ps);
        Cell pred = assumptionPred(a);
        int b = assumptionBase(a);
        if (hasPlainInstance(predClass(pred), predType(pred), b)) {
            buildAtOnce(a);
            continue;
        }
        s.fixedVarCount = 0;
        if (findFreeVar(predType(pred), b)) {
            retained = cons(a, retained);
            Cell e = dictionaryFor(pred, b);
            s.evidenceList = cons(e, s.evidenceList);
        } else if (s.fixedVarCount > 0) {
            outer = cons(a, outer);  // a variable of an enclosing scope
        } else {
            buildAtOnce(a);
        }
    }
    s.pendingPreds = retained;
    s.deferredPreds = simplifyPreds(s.deferredPreds);
    return outer;
}

// ---------------------------------------------------------------- defaulting

bool applyDefaults(Cell generics, Cell assumptions) {
    Root keepGenerics(generics), keepAssumptions(assumptions);
    resetGenerics(0);
    Rooted vars = NIL;
    for (Cell as = assumptions; isPair(as); as = snd(as))
        vars = collectFreeVars(predType(assumptionPred(fst(as))), assumptionBase(fst(as)), vars);
    bool defaulted = false;
    for (Cell vs = vars; isPair(vs); vs = snd(vs)) {
        int v = intValue(fst(vs));
        if (listHasVar(generics, v)) continue;
        if (defaultVariable(v, assumptions)) defaulted = true;
    }
    return defaulted;
}

// Whether instances alone prove c of (t, b).  Synonyms at the head are
// expanded, so String admits what [Char] admits; a variable (even one
// read at a base with no slots behind it) proves nothing.
bool instanceEntails(Class c, Cell t, int b) {
    Root keep(t);  // an expanded synonym leaves a spine only t holds
    for (;;) {
        int v = varSlot(t, b);
        if (v >= 0) {
            if (v >= substitutionSize() || slotAt(v).binding == NIL) return false;
            t = slotAt(v).binding;
            b = slotAt(v).base;
            continue;
        }
        if (!expandSynonymHead(t, b)) break;
    }
    int args = 0;
    Cell head = t;
    for (; isAp(head); head = fst(head)) ++args;
    if (varSlot(head, b) >= 0) {
        // A variable head: follow it only when it is a bound slot.
        int headBase = 0;
        int v = varSlot(head, b);
        if (v >= substitutionSize() || slotAt(v).binding == NIL) return false;
        head = typeHead(t, b, args, headBase);
    }
    Inst in = instanceFor(c, head);
    if (in == NIL) return false;
    if (inst(in).arity != args) driver::internalError("arity mismatch");
    for (Cell ss = inst(in).specifics; isPair(ss); ss = snd(ss)) {
        Cell sp = fst(ss);
        int argBase = 0;
        Cell arg = detail::spineArgument(t, b, args, offsetOf(predType(sp)), argBase, "hS", "hS2");
        if (!instanceEntails(predClass(sp), arg, argBase)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- lifecycle

void detail::resetPredicates() {
    State& s = state();
    s.pendingPreds = NIL;
    s.evidenceList = NIL;
    s.deferredPreds = NIL;
    s.fixedVarCount = 0;
    s.resolutionLine = 0;
    forgetPendingDictionaries();
}

void detail::markPredicates() {
    State& s = state();
    s.pendingPreds = markLive(s.pendingPreds);
    s.evidenceList = markLive(s.evidenceList);
    s.deferredPreds = markLive(s.deferredPreds);
    s.pendingDictionaries = markLive(s.pendingDictionaries);
    s.evalDictionary = markLive(s.evalDictionary);
    s.builtins.defaultTypes = markLive(s.builtins.defaultTypes);
}

}  // namespace types
