// Control primitives (match failure and fall-through, field selection,
// conditionals, strictness, tracing, member dictionaries), the list walks
// of length, (!!), elem and the lists' (==) and compare, and the
// primitives behind derived instances, which work on constructor numbers
// through the machine's constructor tables.
#include "console/console.h"
#include "prims/results.h"

namespace prims::detail {

using namespace storage;
using machine::argument;
using machine::eval;
using machine::overwriteRedex;
using machine::overwriteRedexAp;
using machine::resultHead;

// The redex is what the program-error report shows: error s, the
// undefined member with its (instance, member) pair, the black hole, ...
void failPrimitive(int base) { machine::failEvaluation(base); }

void identityPrimitive(int base) { overwriteRedex(base, argument(base, 1, 1)); }

namespace {

// The constructor number of an evaluated value (declaration order); values
// without a constructor Name at their head all count as 0.
inline int constructorNumber(Cell head) { return isName(head) ? name(head).number : 0; }

// The head an argument evaluates to, and for an enumeration the 0-based
// index of its constructor.
inline Name evaluatedHead(Cell c) {
    eval(c);
    return resultHead;
}
inline int evaluatedIndex(Cell c) { return machine::constructorIndex(evaluatedHead(c)); }

// ---------------------------------------------------------------- control

// fatbar a b: a, or b when a falls through with _FAIL.  Any other failure
// stays a failure of this redex, which now stands for the failing
// expression.
void fatbar(int base) {
    Cell failed = machine::evalCatchingFail(argument(base, 2, 1));
    if (failed == NIL) {
        overwriteRedex(base, argument(base, 2, 1));
    } else if (failed == names().fail) {
        overwriteRedex(base, argument(base, 2, 2));
    } else {
        overwriteRedex(base, failed);
        machine::failEvaluation(base);
    }
}

// catchError x: Just x, or Nothing when x fails.  The redex is reused as
// the application Just x, so success allocates nothing.
void catchError(int base) {
    if (machine::evalCatching(argument(base, 1, 1)) != NIL)
        overwriteRedex(base, types::builtins().nameNothing);
    else
        overwriteRedexAp(base, types::builtins().nameJust, argument(base, 1, 1));
}

// sel c e i: field i (from 1) of e when e is built with c.  The compiler
// writes c as the constructor Name and i as an Int literal.
void select(int base) {
    Cell constructor = argument(base, 3, 1);
    int field = intValue(argument(base, 3, 3));
    eval(argument(base, 3, 2));
    if (resultHead != constructor) machine::failEvaluation(base);
    // The first field is on top.
    overwriteRedex(base, stackAt(stackPointer() + 1 - field));
}

// if c t e
void condition(int base) {
    eval(argument(base, 3, 1));
    overwriteRedex(base, argument(base, 3, resultHead == types::builtins().nameTrue ? 2 : 3));
}

// strict f x: x is evaluated before f is applied to it.
void strict(int base) {
    eval(argument(base, 2, 2));
    overwriteRedexAp(base, argument(base, 2, 1), argument(base, 2, 2));
}

// seq a b
void seq(int base) {
    eval(argument(base, 2, 1));
    overwriteRedex(base, argument(base, 2, 2));
}

// trace s x: s goes to the console, after whatever the program has written
// to standard output, then the result is x.
void trace(int base) {
    console::streamFlush(stdout);
    Name cons = types::builtins().nameCons;
    eval(argument(base, 2, 1));
    while (resultHead == cons) {
        eval(machine::pop());
        console::consolePutChar(charCode(resultHead));
        eval(machine::pop());
    }
    overwriteRedex(base, argument(base, 2, 2));
}

// makeMem d m: the member implementation m applied to the dictionaries its
// evidence list asks for, each built relative to the instance dictionary d.
// The application grows on top of the stack, where d also stays, because
// building a dictionary allocates.
void makeMember(int base) {
    Cell dictionary = argument(base, 2, 1);
    Name member = argument(base, 2, 2);
    const int dictionarySlot = stackPointer() + 1;
    machine::push(dictionary);
    machine::push(member);
    for (Cell es = types::memberEvidence(member); isPair(es); es = snd(es)) {
        Cell built = types::buildDictionary(fst(es), stackAt(dictionarySlot));
        Cell applied = ap(machine::top(), built);
        machine::top() = applied;
    }
    overwriteRedex(base, machine::top());
}

// ---------------------------------------------------------------- derived instances

// conCmp a b: compare by constructor number.
void constructorCompare(int base) {
    eval(argument(base, 2, 1));
    int a = constructorNumber(resultHead);
    eval(argument(base, 2, 2));
    int b = constructorNumber(resultHead);
    overwriteRedex(base, orderingValue(a - b));
}

// enRange (l, h) = _FromTo l h
void enumRange(int base) {
    eval(argument(base, 1, 1));
    // l is on top, h below it.
    Cell partial = ap(names().fromTo, machine::top());
    overwriteRedexAp(base, partial, stackAt(stackPointer() - 1));
}

// The index of i within the bounds (l, h), or -1 when it lies outside.
int indexInRange(Cell bounds, Cell i) {
    eval(bounds);
    const int low = stackPointer();
    int l = evaluatedIndex(stackAt(low));
    int h = evaluatedIndex(stackAt(low - 1));
    int k = evaluatedIndex(i);
    return l <= k && k <= h ? k - l : -1;
}

// enIndex (l, h) i
void enumIndex(int base) {
    int k = indexInRange(argument(base, 2, 1), argument(base, 2, 2));
    if (k < 0) machine::failEvaluation(base);
    overwriteRedex(base, makeInt(k));
}

// enInRng (l, h) i
void enumInRange(int base) {
    overwriteRedex(base, boolValue(indexInRange(argument(base, 2, 1), argument(base, 2, 2)) >= 0));
}

// enToEn x n: the constructor with index n of x's type.
void enumToEnum(int base) {
    Name k = evaluatedHead(argument(base, 2, 1));
    eval(argument(base, 2, 2));
    Name c = machine::constructorWithIndex(k, machine::resultInt);
    if (c == NIL) machine::failEvaluation(base);
    overwriteRedex(base, c);
}

// enFrEn x
void enumFromEnum(int base) { overwriteRedex(base, makeInt(evaluatedIndex(argument(base, 1, 1)))); }

// enFrom x = x : _From (next x), or [x] for the last constructor.
void enumFrom(int base) {
    Name x = evaluatedHead(argument(base, 1, 1));
    Name next = machine::constructorWithIndex(x, machine::constructorIndex(x) + 1);
    Cell rest = next == NIL ? types::builtins().nameNil : ap(names().from, next);
    redexCons(base, x, rest);
}

// enFrTo x y = x : _FromTo (next x) y while x comes before y.
void enumFromTo(int base) {
    Name x = evaluatedHead(argument(base, 2, 1));
    Name y = evaluatedHead(argument(base, 2, 2));
    Name nil = types::builtins().nameNil;
    int ix = machine::constructorIndex(x), iy = machine::constructorIndex(y);
    if (ix > iy) {
        overwriteRedex(base, nil);
    } else if (ix == iy) {
        redexCons(base, x, nil);
    } else {
        Cell partial = ap(names().fromTo, machine::constructorWithIndex(x, ix + 1));
        redexCons(base, x, ap(partial, y));
    }
}

// enFrTh x y = x : _FromThen y z with z one step beyond y, or x : [y] when
// the step leaves the type.
void enumFromThen(int base) {
    Name x = evaluatedHead(argument(base, 2, 1));
    Name y = evaluatedHead(argument(base, 2, 2));
    Name z = machine::constructorWithIndex(x, 2 * machine::constructorIndex(y) - machine::constructorIndex(x));
    Cell partial = z == NIL ? ap(types::builtins().nameCons, y) : ap(names().fromThen, y);
    Cell rest = ap(partial, z == NIL ? types::builtins().nameNil : z);
    redexCons(base, x, rest);
}

// ---------------------------------------------------------------- list walks

// length, (!!), elem and the lists' (==) and compare walk their lists here
// rather than by a few reductions a step.  Each tail is evaluated by eval,
// as the prelude's own recursion would evaluate it.  The redex keeps the
// start of the list until it is overwritten, so after WALK_CHUNK steps it becomes the call for the rest
// of the walk and the evaluator reduces that: no more of a long list than
// one chunk stays alive because of the walk.
constexpr int WALK_CHUNK = 1024;

// Evaluates the list in the slot.  A cons leaves its tail in the slot and
// its head on top of the stack, and the answer is true; [] leaves the stack
// as it was.
bool walkStep(int slot) {
    const int mark = stackPointer();
    eval(stackAt(slot));
    if (resultHead != types::builtins().nameCons) return false;
    // The head is on top, the tail below it.
    stackAt(slot) = stackAt(mark + 1);
    stackAt(mark + 1) = stackAt(mark + 2);
    machine::pop();
    return true;
}

// The redex becomes the call of its own function on the list in the slot
// and the Int on top of the stack, in the primitive's order of arguments.
void continueWalk(int base, int listSlot, bool listFirst) {
    Cell partial = ap(redexFunction(base), listFirst ? stackAt(listSlot) : machine::top());
    overwriteRedexAp(base, partial, listFirst ? machine::top() : stackAt(listSlot));
}

// primLength n xs: n plus the length of xs, wrapping as Int addition does.
void listLength(int base) {
    const int listSlot = base + 1;  // argument 2 of 2
    eval(argument(base, 2, 1));
    IntValue count = static_cast<IntValue>(machine::resultInt);
    for (int step = 0; step < WALK_CHUNK; ++step) {
        if (!walkStep(listSlot)) {
            overwriteRedex(base, makeInt(count));
            return;
        }
        machine::pop();
        count = static_cast<IntValue>(count + 1);
    }
    machine::push(makeInt(count));
    continueWalk(base, listSlot, false);
}

// primIndex xs n: element n of xs for n >= 0 (the caller has checked the
// sign), or primIndexError when the list is shorter.
void listIndex(int base) {
    const int listSlot = base + 2;  // argument 1 of 2
    eval(argument(base, 2, 2));
    IntValue n = static_cast<IntValue>(machine::resultInt);
    for (int step = 0; step < WALK_CHUNK; ++step) {
        if (!walkStep(listSlot)) {
            overwriteRedex(base, names().indexError);
            return;
        }
        if (n == 0) {
            overwriteRedex(base, machine::top());
            return;
        }
        machine::pop();
        --n;
    }
    machine::push(makeInt(n));
    continueWalk(base, listSlot, true);
}

// The sign of the element relation applied to the heads x and y: for an
// equality 0 when they are equal and 1 when not, for a comparison -1, 0 or
// 1 as compare answers LT, EQ or GT.  Int's and Char's relations are
// applied in place, evaluating x and then y as they would; any other is
// called on the two.
int elementSign(ElementRelation known, int relationSlot, int xSlot, int ySlot) {
    const types::Builtins& b = types::builtins();
    switch (known) {
    case ElementRelation::intEquality:
    case ElementRelation::intComparison: {
        eval(stackAt(xSlot));
        const int x = machine::resultInt;
        eval(stackAt(ySlot));
        const int y = machine::resultInt;
        return known == ElementRelation::intEquality ? x != y : (x > y) - (x < y);
    }
    case ElementRelation::charEquality:
    case ElementRelation::charComparison: {
        const int x = charCode(evaluatedHead(stackAt(xSlot)));
        const int y = charCode(evaluatedHead(stackAt(ySlot)));
        return known == ElementRelation::charEquality ? x != y : (x > y) - (x < y);
    }
    case ElementRelation::other: break;
    }
    Cell partial = ap(stackAt(relationSlot), stackAt(xSlot));
    machine::push(partial);
    Cell applied = ap(machine::top(), stackAt(ySlot));
    machine::top() = applied;
    Name answer = evaluatedHead(applied);
    return answer == b.nameTrue || answer == b.nameEQ ? 0 : answer == b.nameLT ? -1 : 1;
}

// The relation in the first of the frame's three slots, evaluated, and
// what the walk knows of it; the stack is left as on entry.
ElementRelation knownRelation(int base) {
    const Name relation = evaluatedHead(stackAt(base + 3));
    const ElementRelation known =
        machine::resultArgCount == 0 ? elementRelation(relation) : ElementRelation::other;
    stackPointer() = base + 3;
    return known;
}

// The redex of a walk of arity 3 becomes its call for the rest of the walk,
// with the arguments now in its slots.
void continueRelationWalk(int base) {
    Cell partial = ap(redexFunction(base), stackAt(base + 3));
    machine::push(partial);
    Cell applied = ap(machine::top(), stackAt(base + 2));
    overwriteRedexAp(base, applied, stackAt(base + 1));
}

// primEqList eq xs ys and primCompareList cmp xs ys: the lists' (==) and
// compare for the elements' relation, both lists evaluated cell by cell,
// xs before ys, and a pair of heads compared before the tails.
void listRelation(int base, bool ordering) {
    const int relationSlot = base + 3, xsSlot = base + 2, ysSlot = base + 1;
    const Name cons = types::builtins().nameCons;
    const ElementRelation known = knownRelation(base);
    for (int step = 0; step < WALK_CHUNK; ++step) {
        const int mark = stackPointer();
        const bool xCons = evaluatedHead(stackAt(xsSlot)) == cons;
        const bool yCons = evaluatedHead(stackAt(ysSlot)) == cons;
        // x's head and tail lie at mark + 2 and mark + 1, y's above them.
        const int yMark = xCons ? mark + 2 : mark;
        int sign = xCons == yCons ? 0 : xCons ? 1 : -1;
        if (xCons && yCons) sign = elementSign(known, relationSlot, mark + 2, yMark + 2);
        if (sign != 0 || !xCons || !yCons) {
            overwriteRedex(base, ordering ? orderingValue(sign) : boolValue(sign == 0));
            return;
        }
        stackAt(xsSlot) = stackAt(mark + 1);
        stackAt(ysSlot) = stackAt(yMark + 1);
        stackPointer() = mark;
    }
    continueRelationWalk(base);
}

// primElem eq x ys: whether some y of ys has y `eq` x, the list evaluated
// up to the first such y.
void listElem(int base) {
    const int relationSlot = base + 3, xSlot = base + 2, ysSlot = base + 1;
    const ElementRelation known = knownRelation(base);
    for (int step = 0; step < WALK_CHUNK; ++step) {
        const int mark = stackPointer();
        if (!walkStep(ysSlot)) {
            overwriteRedex(base, boolValue(false));
            return;
        }
        if (elementSign(known, relationSlot, mark + 1, xSlot) == 0) {
            overwriteRedex(base, boolValue(true));
            return;
        }
        stackPointer() = mark;
    }
    continueRelationWalk(base);
}

void listEqual(int base) { listRelation(base, false); }
void listCompare(int base) { listRelation(base, true); }

const PrimEntry TABLE[] = {
    {"fatbar", 2, fatbar},
    {"fail", 0, failPrimitive},
    {"catchError", 1, catchError},
    {"undefMem", 1, failPrimitive},
    {"gcBhole", 0, failPrimitive},
    {"error", 1, failPrimitive},
    {"sel", 3, select},
    {"if", 3, condition},
    {"trace", 2, trace},
    {"makeMem", 2, makeMember},
    {"strict", 2, strict},
    {"seq", 2, seq},
    {"primUnsafeCoerce", 1, identityPrimitive},
    {"conCmp", 2, constructorCompare},
    {"enRange", 1, enumRange},
    {"enIndex", 2, enumIndex},
    {"enInRng", 2, enumInRange},
    {"enToEn", 2, enumToEnum},
    {"enFrEn", 1, enumFromEnum},
    {"enFrom", 1, enumFrom},
    {"enFrTh", 2, enumFromThen},
    {"enFrTo", 2, enumFromTo},
    {"primLength", 2, listLength},
    {"primIndex", 2, listIndex},
    {"primEqList", 3, listEqual},
    {"primCompareList", 3, listCompare},
    {"primElem", 3, listElem},
    {nullptr, 0, nullptr},
};

PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& controlModule() { return module_; }

}  // namespace prims::detail
