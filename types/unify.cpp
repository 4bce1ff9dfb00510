// Unification of types read at bases, with synonym expansion on demand,
// the occurs check and the test-only mode that compares without binding.
//
// A failed unification is not an error by itself: it returns false with
// unifyReason telling why (or nullptr), and the caller reports.  Bindings
// made before the failure stay; every caller abandons its check then.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/console.h"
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

inline void setReason(const char* reason) { state().unifyReason = reason; }

inline bool isSynonymWithArgs(Cell head, int args) {
    return isTycon(head) && tycon(head).what == TYPE_SYNONYM && args >= tycon(head).arity;
}

// A synonym applied to exactly its arity of arguments: one fresh slot per
// parameter, bound to the arguments taken from the spine last first, and
// the right-hand side read at the first of them.
void expandExactly(Cell& t, int& b, Tycon syn) {
    int arity = tycon(syn).arity;
    int first = detail::freshSlotsForKindPrefix(tycon(syn).kind, arity);
    Cell node = t;
    int nodeBase = b;
    for (int i = arity - 1; i >= 0; --i) {
        deref(node, nodeBase);
        if (!isAp(node)) driver::internalError("expandSyn1");
        bindTypeVar(first + i, snd(node), nodeBase);
        node = fst(node);
    }
    t = tycon(syn).defn;
    b = first;
}

// A synonym for a constructor of higher kind applied to more arguments
// than its arity: the inner application is expanded into a fresh slot, and
// the type becomes that slot applied to the surplus arguments.  The
// rebuilt spine is read at the base of its outermost node; an argument
// that was reached through a binding (and so belongs to another base) is
// put behind a slot of its own, whose integer cell reads the same anywhere.
void expandWithSurplus(Cell& t, int& b, Tycon syn, int args) {
    struct Arg {
        Cell type;
        int base;
    };
    std::vector<Arg> surplus;
    Cell node = t;
    int nodeBase = b;
    deref(node, nodeBase);
    int outerBase = nodeBase;
    for (int i = args - tycon(syn).arity; i > 0; --i) {
        deref(node, nodeBase);
        if (!isAp(node)) driver::internalError("expandSyn1");
        surplus.push_back(Arg{snd(node), nodeBase});
        node = fst(node);
    }
    expandExactly(node, nodeBase, syn);
    int v = freshTypeVars(1);
    bindTypeVar(v, node, nodeBase);
    slotAt(v).kind = getKind(node, nodeBase);
    Rooted rebuilt = varCell(v);
    for (auto a = surplus.rbegin(); a != surplus.rend(); ++a) {
        Cell arg = a->type;
        if (a->base != outerBase) {
            int w = freshTypeVars(1);
            bindTypeVar(w, arg, a->base);
            slotAt(w).kind = getKind(arg, a->base);
            arg = varCell(w);
        }
        rebuilt = ap(rebuilt, arg);
    }
    t = rebuilt;
    b = outerBase;
}

void expandAt(Cell& t, int& b, Tycon syn, int args) {
    if (args == tycon(syn).arity)
        expandExactly(t, b, syn);
    else
        expandWithSurplus(t, b, syn, args);
}

bool bindVarToVar(int s, int t) {
    if (s == t) return true;
    if (state().testOnly) {
        setReason(nullptr);
        return false;
    }
    if (!kindsEqual(slotAt(s).kind, slotAt(t).kind)) {
        setReason("constructor variable kinds do not match");
        return false;
    }
    bindTypeVar(s, makeOffset(0), t);
    return true;
}

bool bindVarToType(int v, Cell t, int b) {
    if (state().testOnly) {
        setReason("types do not match");
        return false;
    }
    if (occursIn(v, t, b)) {
        setReason("unification would give infinite type");
        return false;
    }
    if (!kindsEqual(slotAt(v).kind, getKind(t, b))) {
        setReason("kinds do not match");
        return false;
    }
    bindTypeVar(v, t, b);
    return true;
}

// Two spines with the same constant head and n arguments each: the
// arguments pairwise, last first.
bool unifyArguments(Cell t1, int b1, Cell t2, int b2, int n) {
    for (int i = 0; i < n; ++i) {
        deref(t1, b1);
        deref(t2, b2);
        if (!unifyTypes(snd(t1), b1, snd(t2), b2)) return false;
        t1 = fst(t1);
        t2 = fst(t2);
    }
    setReason(nullptr);
    return true;
}

// A variable head with no more arguments than the other side: the spines
// are matched from the outside, so the variable takes what is left of the
// other spine (m a against Either String Int binds m to Either String).
bool unifyFromOutside(Cell t1, int b1, Cell t2, int b2) {
    for (;;) {
        int s = deref(t1, b1);
        int t = deref(t2, b2);
        if (s >= 0) return t >= 0 ? bindVarToVar(s, t) : bindVarToType(s, t2, b2);
        if (t >= 0) return bindVarToType(t, t1, b1);
        if (isAp(t1) && isAp(t2)) {
            if (!unifyTypes(snd(t1), b1, snd(t2), b2)) return false;
            t1 = fst(t1);
            t2 = fst(t2);
            continue;
        }
        setReason(nullptr);
        return t1 == t2;
    }
}

}  // namespace

const char*& unifyReason() { return state().unifyReason; }

bool expandSynonymHead(Cell& t, int& b) {
    int args = 0;
    int headBase = 0;
    Cell head = typeHead(t, b, args, headBase);
    if (!isSynonymWithArgs(head, args)) return false;
    expandAt(t, b, head, args);
    return true;
}

// Unifying two large types that share their parts walks every path of both;
// the pump keeps such a check interruptible.
// An expansion may leave a side as a rebuilt spine that only this frame
// holds, so both sides are roots.
bool unifyTypes(Cell t1, int b1, Cell t2, int b2) {
    Root keep1(t1), keep2(t2);
    for (;;) {
        console::consolePumpMessages();
        int s = deref(t1, b1);
        int t = deref(t2, b2);
        if (s >= 0) {
            if (t >= 0) return bindVarToVar(s, t);
            if (expandSynonymHead(t2, b2)) continue;
            return bindVarToType(s, t2, b2);
        }
        if (t >= 0) {
            if (expandSynonymHead(t1, b1)) continue;
            return bindVarToType(t, t1, b1);
        }
        int n1 = 0, n2 = 0, hb1 = 0, hb2 = 0;
        Cell h1 = typeHead(t1, b1, n1, hb1);
        Cell h2 = typeHead(t2, b2, n2, hb2);
        bool var1 = varSlot(h1, hb1) >= 0;
        bool var2 = varSlot(h2, hb2) >= 0;
        // Two applications of one synonym are compared argument by
        // argument, without expanding either.
        if (!var1 && !var2 && h1 == h2) {
            if (n1 == n2) return unifyArguments(t1, b1, t2, b2, n1);
            setReason("incompatible constructors");
            return false;
        }
        if (isSynonymWithArgs(h1, n1)) {
            expandAt(t1, b1, h1, n1);
            continue;
        }
        if (isSynonymWithArgs(h2, n2)) {
            expandAt(t2, b2, h2, n2);
            continue;
        }
        if ((var1 && n1 <= n2) || (var2 && n2 <= n1)) return unifyFromOutside(t1, b1, t2, b2);
        setReason(nullptr);
        return false;
    }
}

bool sameTypes(Cell t1, int b1, Cell t2, int b2) {
    bool was = state().testOnly;
    state().testOnly = true;
    bool same = unifyTypes(t1, b1, t2, b2);
    state().testOnly = was;
    return same;
}

bool typesEquivalent(Cell scheme, Cell skeleton) {
    if (isScheme(scheme) || isQualified(scheme)) return false;
    emptySubstitution();
    bool same = sameTypes(scheme, 0, skeleton, 0);
    emptySubstitution();
    return same;
}

// The occurs check walks the type as a graph: a bound slot is shared by
// every node that names it, so a type such as ((a, a), (a, a)) built by
// repeated instantiation is small as a graph and exponential as a tree.
// Every slot reached is stamped with the number of the current check, and
// a slot already stamped has been searched (without finding v) before.
// The walk calls the message pump, so a check of a huge type can still be
// interrupted.
namespace {

struct OccursMarks {
    std::vector<uint32_t> stamp;  // per slot: number of the check that last reached it
    uint32_t current = 0;
};
OccursMarks occursMarks;

void startOccursCheck() {
    OccursMarks& m = occursMarks;
    size_t slots = static_cast<size_t>(state().capacity);
    if (m.stamp.size() < slots) m.stamp.resize(slots, 0);
    if (++m.current == 0) {  // the numbering wrapped: old stamps could look current
        std::fill(m.stamp.begin(), m.stamp.end(), 0);
        m.current = 1;
    }
}

// True when slot u was reached before in this check; stamps it otherwise.
bool reachedBefore(int u) {
    uint32_t& s = occursMarks.stamp[u];
    if (s == occursMarks.current) return true;
    s = occursMarks.current;
    return false;
}

bool occursWalk(int v, Cell t, int b) {
    for (;;) {
        console::consolePumpMessages();
        for (int u; (u = varSlot(t, b)) >= 0;) {
            if (reachedBefore(u)) return false;
            const TypeVarSlot& slot = slotAt(u);
            if (slot.binding == NIL) return u == v;
            t = slot.binding;
            b = slot.base;
        }
        if (!isAp(t)) return false;
        if (occursWalk(v, snd(t), b)) return true;
        t = fst(t);
    }
}

}  // namespace

bool occursIn(int v, Cell t, int b) {
    startOccursCheck();
    return occursWalk(v, t, b);
}

}  // namespace types
