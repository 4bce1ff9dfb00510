// List and application-spine utilities.  A list is NIL or a pair
// of element and rest; an application f a1 ... an is a left-nested chain of
// application pairs.  The walks stop at the first cell that is not a pair
// (lists) or not an application node (spines).
//
// Functions that allocate keep their own partial results in arguments of
// makePair; the lists they read must be held by the caller (in a root, or
// in a local while the machine-stack scan is on).
#include "driver/driver.h"
#include "storage/storage.h"

namespace storage {

int spineLength = 0;

namespace {

bool isMember(Cell x, Cell xs) {
    for (; isPair(xs); xs = snd(xs))
        if (fst(xs) == x) return true;
    return false;
}

}  // namespace

int listLength(Cell xs) {
    int n = 0;
    for (; isPair(xs); xs = snd(xs)) ++n;
    return n;
}

Cell appendOnto(Cell xs, Cell ys) {
    if (!isPair(xs)) return ys;
    Cell last = xs;
    while (isPair(snd(last))) last = snd(last);
    snd(last) = ys;
    return xs;
}

Cell copyOnto(Cell xs, Cell ys) {
    for (; isPair(xs); xs = snd(xs)) ys = cons(fst(xs), ys);
    return ys;
}

Cell copyList(Cell xs) { return reverseOnto(copyOnto(xs, NIL), NIL); }

Cell reverseOnto(Cell xs, Cell ys) {
    while (isPair(xs)) {
        Cell rest = snd(xs);
        snd(xs) = ys;
        ys = xs;
        xs = rest;
    }
    return ys;
}

Cell memberOf(Cell x, Cell xs) {
    if (isMember(x, xs)) return x;
    return NIL;
}

Cell assocFst(Cell x, Cell xs) {
    for (; isPair(xs); xs = snd(xs))
        if (fst(fst(xs)) == x) return fst(xs);
    return NIL;
}

Cell assocSnd(Cell x, Cell xs) {
    for (; isPair(xs); xs = snd(xs))
        if (snd(fst(xs)) == x) return fst(xs);
    return NIL;
}

Cell assocInt(int n, Cell xs) {
    for (; isPair(xs); xs = snd(xs))
        if (intValue(fst(xs)) == n) return fst(xs);
    return NIL;
}

Cell replicateList(int n, Cell x) {
    Cell xs = NIL;
    for (; n > 0; --n) xs = cons(x, xs);
    return xs;
}

Cell removeAll(Cell xs, Cell ys) {
    Cell result = xs;
    Cell prev = NIL;
    for (Cell p = xs; isPair(p); p = snd(p)) {
        if (!isMember(fst(p), ys)) {
            prev = p;
        } else if (prev == NIL) {
            result = snd(p);
        } else {
            snd(prev) = snd(p);
        }
    }
    return result;
}

Cell takeList(int n, Cell xs) {
    if (n <= 0) return NIL;
    Cell last = xs;
    for (; n > 1 && isPair(last); --n) last = snd(last);
    if (isPair(last)) snd(last) = NIL;
    return xs;
}

Cell nth(int n, Cell xs) {
    for (; n > 0 && isPair(xs); --n) xs = snd(xs);
    if (n < 0 || !isPair(xs)) driver::internalError("nth");
    return fst(xs);
}

Cell dropLast(Cell xs) {
    if (!isPair(xs) || !isPair(snd(xs))) return NIL;
    Cell beforeLast = xs;
    while (isPair(snd(snd(beforeLast)))) beforeLast = snd(beforeLast);
    snd(beforeLast) = NIL;
    return xs;
}

Cell removeCell(Cell x, Cell xs) {
    if (!isPair(xs)) return xs;
    if (fst(xs) == x) return snd(xs);
    for (Cell prev = xs, p = snd(xs); isPair(p); prev = p, p = snd(p)) {
        if (fst(p) == x) {
            snd(prev) = snd(p);
            break;
        }
    }
    return xs;
}

// ---------------------------------------------------------------- spines

Cell spineHead(Cell e) {
    int n = 0;
    for (; isAp(e); e = fst(e)) ++n;
    spineLength = n;
    return e;
}

// Walking from the outermost application meets the arguments right to
// left, so consing them gives left-to-right order.
Cell spineArgs(Cell e) {
    Cell args = NIL;
    for (; isAp(e); e = fst(e)) args = cons(snd(e), args);
    return args;
}

int spineArgCount(Cell e) {
    int n = 0;
    for (; isAp(e); e = fst(e)) ++n;
    return n;
}

Cell spineArg(int k, Cell e) {
    for (int skip = spineArgCount(e) - 1 - k; skip > 0; --skip) e = fst(e);
    return snd(e);
}

// Each list pair (a_i, rest) becomes the application (f a1 ... a_{i-1}, a_i).
Cell applyToArgs(Cell f, Cell args) {
    while (isPair(args)) {
        Cell rest = snd(args);
        snd(args) = fst(args);
        fst(args) = f;
        f = args;
        args = rest;
    }
    return f;
}

}  // namespace storage
