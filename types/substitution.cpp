// The substitution: a growable array of type-variable slots, binding and
// dereferencing, kinds of types, and the marking, numbering and copying out
// of variables when a type is generalised.
#include <algorithm>
#include <cstring>
#include <new>

#include "driver/driver.h"
#include "types/internal.h"

namespace types {

using namespace storage;
using detail::deref;
using detail::slotAt;
using detail::state;
using detail::varCell;
using detail::varSlot;

namespace {

// Slot numbers and bases are 16-bit cells, so the array can never hold more.
constexpr int MAX_SLOTS = 32767;

// Grows the array by one step for a request of n more slots; the slots in
// use are copied into a fresh zero-filled array.
void growFor(int n) {
    detail::State& s = state();
    int capacity = s.capacity + SUBSTITUTION_STEP;
    if (s.count + n > capacity) driver::errorMessage(0, "Substitution expanding too quickly");
    TypeVarSlot* fresh = capacity <= MAX_SLOTS ? new (std::nothrow) TypeVarSlot[capacity]() : nullptr;
    if (fresh == nullptr) driver::errorMessage(0, "Too many variables (%d) in type checker", capacity);
    if (s.count > 0) std::copy(s.slots.get(), s.slots.get() + s.count, fresh);
    s.capacity = 0;
    s.slots.reset(fresh);
    s.capacity = capacity;
}

bool listHasVar(Cell vars, int v) {
    for (; isPair(vars); vars = snd(vars))
        if (intValue(fst(vars)) == v) return true;
    return false;
}

// Gives unbound slot v the next generic number.
int numberGeneric(int v) {
    detail::State& s = state();
    int g = s.genericCount++;
    if (s.genericCount >= MAX_GENERICS) driver::errorMessage(0, "Too many quantified type variables");
    slotAt(v).base = static_cast<int16_t>(GEN_FIRST + g);
    Cell cell = varCell(v);
    s.genericList = cons(cell, s.genericList);
    return g;
}

}  // namespace

// ---------------------------------------------------------------- registers

TypeVarSlot& typeVarSlot(int v) { return slotAt(v); }
int substitutionSize() { return state().count; }
Cell& currentType() { return state().currentType; }
int& currentBase() { return state().currentBase; }
Cell& pendingContext() { return state().pendingContext; }

// A substitution that grew for one large definition is given back; one of
// the usual size is kept for the next.
void emptySubstitution() {
    detail::State& s = state();
    s.count = 0;
    if (s.capacity != SUBSTITUTION_STEP) {
        s.slots.reset();
        s.capacity = 0;
    }
    s.currentType = NIL;
    s.currentBase = 0;
    s.pendingContext = NIL;
    s.genericCount = 0;
    s.genericList = NIL;
}

// ---------------------------------------------------------------- slots

int freshTypeVars(int n) {
    detail::State& s = state();
    if (s.count + n > s.capacity) growFor(n);
    int first = s.count;
    for (int i = 0; i < n; ++i) s.slots[first + i] = TypeVarSlot{NIL, GEN_FREE, STAR};
    s.count += n;
    return first;
}

int freshTypeVarsForKind(Cell kind) {
    int n = 0;
    for (Cell k = kind; isAp(k); k = snd(k)) ++n;
    return detail::freshSlotsForKindPrefix(kind, n);
}

int detail::freshSlotsForKindPrefix(Cell kind, int arity) {
    int first = freshTypeVars(arity);
    for (int i = 0; i < arity; ++i) {
        if (!isAp(kind)) break;  // an ill-formed kind leaves the rest at *
        slotAt(first + i).kind = fst(kind);
        kind = snd(kind);
    }
    return first;
}

int slotOf(Cell c, int base) { return varSlot(c, base); }

void bindTypeVar(int v, Cell t, int base) {
    TypeVarSlot& s = slotAt(v);
    s.binding = t;
    s.base = static_cast<int16_t>(base);
}

void derefTypeVar(int v) {
    Cell t = makeOffset(0);
    int b = v;
    deref(t, b);
    state().currentType = t;
    state().currentBase = b;
}

int derefType(Cell& t, int& b) { return deref(t, b); }

Cell typeHead(Cell t, int b, int& args, int& headBase) {
    args = 0;
    for (;;) {
        if (isAp(t)) {
            t = fst(t);
            ++args;
            continue;
        }
        int v = varSlot(t, b);
        if (v >= 0 && slotAt(v).binding != NIL) {
            t = slotAt(v).binding;
            b = slotAt(v).base;
            continue;
        }
        headBase = b;
        return t;
    }
}

// Nothing is copied: the quantified variables become fresh slots and the
// body is read at the first of them.
void instantiate(Cell scheme) {
    detail::State& s = state();
    Cell body = scheme;
    if (isScheme(scheme)) {
        int base = freshTypeVarsForKind(schemeKinds(scheme));
        s.currentBase = base;
        body = schemeBody(scheme);
    } else {
        s.currentBase = 0;
    }
    if (isQualified(body)) {
        s.pendingContext = qualifiedContext(body);
        s.currentType = qualifiedType(body);
    } else {
        s.pendingContext = NIL;
        s.currentType = body;
    }
}

// ---------------------------------------------------------------- kinds of types

// The kind of an application is what remains of its head's kind after one
// arrow per argument.
Cell getKind(Cell t, int b) {
    int args = 0;
    for (; isAp(t); t = fst(t)) ++args;
    Cell k;
    int v = varSlot(t, b);
    if (v >= 0)
        k = slotAt(v).kind;
    else if (isTycon(t))
        k = tycon(t).kind;
    else if (isTuple(t))
        k = simpleKind(tupleArity(t));
    else
        driver::internalError("getKind");
    for (; args > 0; --args) {
        if (!isAp(k)) driver::internalError("getKind");
        k = snd(k);
    }
    return k;
}

bool kindsEqual(Cell k1, Cell k2) {
    for (;;) {
        if (k1 == k2) return true;
        if (!isAp(k1) || !isAp(k2)) return false;
        if (!kindsEqual(fst(k1), fst(k2))) return false;
        k1 = snd(k1);
        k2 = snd(k2);
    }
}

// ---------------------------------------------------------------- generalisation

void markType(Cell t, int b) {
    for (;;) {
        if (isAp(t)) {
            markType(snd(t), b);
            t = fst(t);
            continue;
        }
        int v = varSlot(t, b);
        if (v >= 0) {
            TypeVarSlot& s = slotAt(v);
            if (s.binding == NIL) {
                s.base = GEN_FIXED;
                return;
            }
            t = s.binding;
            b = s.base;
            continue;
        }
        if (isTycon(t) || isTuple(t)) return;
        driver::internalError("markType");
    }
}

void clearGenericMarks() {
    detail::State& s = state();
    for (int v = 0; v < s.count; ++v)
        if (s.slots[v].binding == NIL) s.slots[v].base = GEN_FREE;
    s.genericCount = 0;
    s.genericList = NIL;
}

void resetGenerics(int keep) {
    detail::State& s = state();
    int drop = listLength(s.genericList) - keep;
    for (; drop > 0; --drop) s.genericList = snd(s.genericList);
    for (int v = 0; v < s.count; ++v)
        if (s.slots[v].binding == NIL && s.slots[v].base >= keep + GEN_FIRST) s.slots[v].base = GEN_FREE;
    s.genericCount = keep;
}

int genericCount() { return state().genericCount; }

// Fixed variables stay as their integer cells (free monomorphic variables);
// free ones are numbered as generic in the order they are met, function
// parts before arguments, so a -> b numbers a before b.
Cell copyGeneralised(Cell t, int b) {
    if (isAp(t)) {
        Rooted f = copyGeneralised(fst(t), b);
        Cell x = copyGeneralised(snd(t), b);
        return ap(f, x);
    }
    int v = varSlot(t, b);
    if (v < 0) return t;
    const TypeVarSlot& s = slotAt(v);
    if (s.binding != NIL) return copyGeneralised(s.binding, s.base);
    if (s.base == GEN_FIXED) return varCell(v);
    if (s.base == GEN_FREE) return makeOffset(numberGeneric(v));
    return makeOffset(s.base - GEN_FIRST);
}

Cell collectFreeVars(Cell t, int b, Cell vars) {
    Root keep(vars);
    for (;;) {
        int v = deref(t, b);
        if (v >= 0) {
            int gen = slotAt(v).base;
            if (gen == GEN_FIXED || listHasVar(vars, v)) return vars;
            if (gen == GEN_FREE) numberGeneric(v);
            Cell cell = varCell(v);
            return cons(cell, vars);
        }
        if (!isAp(t)) return vars;
        vars = collectFreeVars(snd(t), b, vars);
        t = fst(t);
    }
}

// The generic list is newest first, so prepending each kind to * yields
// the kinds in generic-number order.
Cell makeTypeScheme(Cell skeleton, Cell context) {
    Rooted t = skeleton;
    if (context != NIL) t = mkQualified(context, t);
    Cell generics = state().genericList;
    if (generics == NIL) return t;
    Rooted kinds = STAR;
    for (; isPair(generics); generics = snd(generics)) kinds = mkArrowKind(slotAt(intValue(fst(generics))).kind, kinds);
    return mkScheme(kinds, t);
}

bool equalTypes(Cell t1, Cell t2) {
    for (;;) {
        if (isAp(t1)) {
            if (!isAp(t2) || !equalTypes(snd(t1), snd(t2))) return false;
            t1 = fst(t1);
            t2 = fst(t2);
            continue;
        }
        if (isInt(t1)) return isInt(t2) && intValue(t1) == intValue(t2);
        if (isTycon(t1) || isTuple(t1) || isOffset(t1)) return t1 == t2;
        driver::internalError("equalTypes");
    }
}

// ---------------------------------------------------------------- shared helpers

Cell detail::spineArgument(Cell t, int b, int count, int k, int& argBase, const char* shortTag, const char* endTag) {
    for (int i = 0; i < count - 1 - k; ++i) {
        deref(t, b);
        if (!isAp(t)) driver::internalError(shortTag);
        t = fst(t);
    }
    deref(t, b);
    if (!isAp(t)) driver::internalError(endTag);
    argBase = b;
    return snd(t);
}

// The system's internal names are made once at start-up and never rolled
// back, so the first entry with the string is the one.
Name detail::systemName(Name& known, const char* text) {
    if (known != NIL) return known;
    for (Name n = NAME_BASE; n < nameHwm(); ++n)
        if (std::strcmp(textString(name(n).text), text) == 0) return known = n;
    return NIL;
}

// ---------------------------------------------------------------- roots

// Kinds are marked with the bindings: a slot's kind may be a copied arrow
// kind that nothing else holds.
void detail::markSubstitution() {
    State& s = state();
    for (int v = 0; v < s.count; ++v) {
        s.slots[v].binding = markLive(s.slots[v].binding);
        s.slots[v].kind = markLive(s.slots[v].kind);
    }
    s.currentType = markLive(s.currentType);
    s.pendingContext = markLive(s.pendingContext);
    s.genericList = markLive(s.genericList);
}

}  // namespace types
