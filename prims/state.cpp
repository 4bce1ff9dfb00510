// State threads and mutable variables.
//
// An action of type ST s a is a function from a state token to the pair
// (result, new state); the token is the unit value throughout.  Effects
// happen when a primitive is reduced, in order, because every primitive
// with an effect evaluates the token it was given first, and that token is
// snd of the pair of the action before it.  runST starts a thread with ()
// and takes the result component.  That no thread leaks out of runST is
// the type checker's business; nothing here checks it.
//
// A mutable variable is a pair tagged MUT_VAR whose snd is its contents,
// unevaluated (the I/O references are the same structure).
#include "console/console.h"
#include "driver/driver.h"
#include "prims/results.h"

namespace prims::detail {

using namespace storage;

namespace {

using machine::eval;
using machine::push;

inline Cell followIndirections(Cell c) {
    while (isTagged(c, INDIRECT)) c = snd(c);
    return c;
}

// A token not evaluated yet, as a bind passes it on: snd r, where r is the
// application of the previous action to its own token (or, once that has
// run, the pair it became, whose snd is the token it passed on).  The
// token of r's last argument is the previous token.
bool isPendingToken(Cell c, Cell& previous) {
    if (!isAp(c) || followIndirections(fst(c)) != names().snd) return false;
    Cell r = followIndirections(snd(c));
    if (!isAp(r)) return false;
    previous = snd(r);
    return true;
}

}  // namespace

// Every action hands on a token that forces the token it received (the
// effectful primitives evaluate theirs first; the others pass theirs on).
// So a thread of n actions, evaluated from its last token, nests n
// evaluations, and a few hundred overflow the control stack.  Instead the
// oldest token not yet evaluated is found by walking back along the chain
// and evaluated first, then the next one: each evaluation finds its
// predecessor done and stays shallow.  The effects happen in the same order
// as the nested evaluation would have made them.
void evaluateState(int slot) {
    for (;;) {
        Cell oldest = NIL;
        Cell previous = NIL;
        for (Cell c = followIndirections(stackAt(slot)); isPendingToken(c, previous);
             c = followIndirections(previous))
            oldest = c;
        if (oldest == NIL) break;
        const int mark = stackPointer();
        eval(oldest);
        stackPointer() = mark;
    }
    const int mark = stackPointer();
    eval(stackAt(slot));
    stackPointer() = mark;
}

void stateResult(int base, Cell x, int stateSlot) {
    push(x);
    push(stackAt(stateSlot));
    redexPairOfTop(base);
}

namespace {

const types::Builtins& builtins() { return types::builtins(); }

// ---------------------------------------------------------------- running and sequencing

// "STRun" m = fst (m ()): the thread runs when, and as far as, its result
// is demanded.
void runST(int base) {
    Cell thread = ap(stackAt(base + 1), builtins().nameUnit);
    machine::overwriteRedexAp(base, names().fst, thread);
}

// "STReturn" x: the partial application (,) x, which pairs x with the
// token it is given.
void returnST(int base) { machine::overwriteRedexAp(base, makeTuple(2), stackAt(base + 1)); }

// "STBind" m k s = k (fst r) (snd r) with r = m s, built once and shared.
// Nothing is forced: an action whose result and token are never demanded
// does not run.
void bindST(int base) {
    const int action = base + 3, continuation = base + 2, state = base + 1;
    push(ap(stackAt(action), stackAt(state)));
    const int r = stackPointer();
    push(ap(names().fst, stackAt(r)));
    const int result = stackPointer();
    push(ap(names().snd, stackAt(r)));
    Cell applied = ap(stackAt(continuation), stackAt(result));
    machine::overwriteRedexAp(base, applied, machine::top());
}

// "STInter" m s = (fst (m s), s): m runs on the current token only when
// its result is demanded, and the token handed on is the old one.
void interleaveST(int base) {
    const int action = base + 2, state = base + 1;
    push(ap(stackAt(action), stackAt(state)));
    machine::top() = ap(names().fst, machine::top());
    push(stackAt(state));
    redexPairOfTop(base);
}

// ---------------------------------------------------------------- mutable variables

// Evaluates the cell in the slot to a mutable variable; anything else is
// the internal error with the given tag (a type-correct program never
// gives one).
Cell mutableVariable(int slot, const char* tag) {
    eval(stackAt(slot));
    Cell v = machine::resultHead;
    if (!isTagged(v, MUT_VAR)) driver::internalError(tag);
    return v;
}

// "STNew" x s
void newVar(int base) {
    const int state = base + 1;
    evaluateState(state);
    Cell v = makePair(MUT_VAR, stackAt(base + 2));
    stateResult(base, v, state);
}

// "STAssign" v x s
void assignVar(int base) {
    const int state = base + 1;
    evaluateState(state);
    Cell v = mutableVariable(base + 3, "type error in assign");
    snd(v) = stackAt(base + 2);
    stateResult(base, builtins().nameUnit, state);
}

// "STDeref" v s
void derefVar(int base) {
    const int state = base + 1;
    evaluateState(state);
    Cell v = mutableVariable(base + 2, "type error in deref");
    stateResult(base, snd(v), state);
}

// "STMutVarEq" v w: the same variable.
void sameVar(int base) {
    eval(stackAt(base + 2));
    Cell first = machine::resultHead;
    eval(stackAt(base + 1));
    machine::overwriteRedex(base, boolValue(first == machine::resultHead));
}

// ---------------------------------------------------------------- identity

// The cell that stands for the evaluated value in the slot: indirections
// and constants followed to what they hold, with the interruption check
// at each step.
Cell evaluatedCell(int slot) {
    const int mark = stackPointer();
    eval(stackAt(slot));
    stackPointer() = mark;
    Cell c = stackAt(slot);
    for (;;) {
        if (isTagged(c, INDIRECT)) {
            c = snd(c);
        } else if (isName(c) && name(c).arity == 0 && name(c).number < 2 && name(c).defn != NIL &&
                   name(c).defn != PENDING_DEF) {
            c = name(c).defn;
        } else {
            break;
        }
        console::consolePumpMessages();
    }
    return c;
}

// "STEql" a b s: Ints by value, everything else by identity.
void pointerEqual(int base) {
    Cell a = evaluatedCell(base + 3);
    push(a);
    Cell b = evaluatedCell(base + 2);
    a = machine::pop();
    bool same = isInt(a) && isInt(b) ? intValue(a) == intValue(b) : a == b;
    stateResult(base, boolValue(same), base + 1);
}

// "STHash" x s: an Int's value, a character's code, otherwise the cell
// itself (a heap node's index).  The token is passed on unevaluated.
void pointerHash(int base) {
    Cell x = evaluatedCell(base + 2);
    int hash = isInt(x) ? intValue(x) : isChar(x) ? charCode(x) : x;
    stateResult(base, makeInt(hash), base + 1);
}

const PrimEntry TABLE[] = {
    {"STRun", 1, runST},
    {"STReturn", 1, returnST},
    {"STBind", 3, bindST},
    {"STInter", 2, interleaveST},
    {"STNew", 2, newVar},
    {"STAssign", 3, assignVar},
    {"STDeref", 2, derefVar},
    {"STMutVarEq", 2, sameVar},
    {"STEql", 3, pointerEqual},
    {"STHash", 2, pointerHash},
    {nullptr, 0, nullptr},
};

// "runST" is made with the other internal names.
PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& stateModule() { return module_; }

}  // namespace prims::detail
