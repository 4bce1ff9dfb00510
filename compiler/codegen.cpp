// Code generation: the body of one function (a match tree after lifting
// and renumbering) becomes machine instructions.  `build` emits code that
// constructs the graph of an expression without evaluating anything;
// `make` emits the code of an expression in a strict position, where
// conditionals, case analysis, guards and fall-through become tests and
// jumps.  A function of arity >= 1 ends by overwriting its redex with its
// result (continuation CONT_UPDATE), one of arity 0 by leaving its value
// on the stack (CONT_RETURN).  Also the code of field selectors and of
// the wrappers of constructors with strict fields.
//
// The frame depth d counts offsets (the numbering of lift.cpp); the
// emission depth (machine::depth) counts the slots in use above the frame
// base; stackPos maps the one to the other.
#include <cstdio>
#include <cstring>

#include "compiler/internal.h"
#include "driver/driver.h"
#include "machine/machine.h"
#include "prims/prims.h"
#include "types/types.h"

namespace compiler {

using namespace storage;
using namespace machine;

namespace detail {

namespace {

void build(Cell e, int d);
void make(Cell e, int d, int fail, int cont);

int slotOfOffset(Cell o) {
    int n = offsetOf(o);
    if (n < 0 || n > MAX_OFFSET) driver::internalError("build");
    return state().stackPos[n];
}

void setSlot(int offset, int slot) {
    if (offset > MAX_OFFSET) driver::errorMessage(0, "Compiled code too complex");
    state().stackPos[offset] = slot;
}

// ---------------------------------------------------------------- literals

// A big Integer is rebuilt afresh each time: its digit list (least
// significant first), consed from the last digit, then its sign tag
// applied to it.
void buildDigits(Cell digits) {
    if (!isPair(digits)) {
        emitPush(PUSH_CELL, NIL);
        return;
    }
    buildDigits(snd(digits));
    emitPush(PUSH_CELL, fst(digits));
    emitApply(1);
}

void buildBignum(Cell big) {
    buildDigits(snd(big));
    emitPush(PUSH_CELL, fst(big));
    emitApply(1);
}

// The forms both schemes push as they are; false for anything else.
bool buildAtom(Cell e) {
    if (!isPair(e)) {
        if (isOffset(e)) {
            emitPush(PUSH_SLOT, slotOfOffset(e));
        } else if (isInt(e)) {
            emitPush(PUSH_INT, intValue(e));
        } else if (isChar(e)) {
            emitPush(PUSH_CHAR, charCode(e));
        } else if (isName(e) || isTuple(e) || e == BIG_ZERO) {
            emitPush(PUSH_CELL, e);
        } else {
            return false;
        }
        return true;
    }
    switch (fst(e)) {
    case STRING_LIT: emitPush(PUSH_STRING, textOf(e)); return true;
    case INT_VALUE: emitPush(PUSH_INT, intValue(e)); return true;
    case DOUBLE_TAG: emitPushFloat(doubleValue(e)); return true;
    case BIG_POS:
    case BIG_NEG: buildBignum(e); return true;
    case DICT_BLOCK: emitPush(PUSH_CELL, e); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- known conversions

// The dictionary an expression stands for when it is a constant one (through
// any slot-0 selections the checker left), or NIL.
Cell constantDictionary(Cell d) {
    while (isAp(d) && isDictSelector(fst(d)) && dictSlotOf(fst(d)) == 0) d = snd(d);
    return isTagged(d, DICT_BLOCK) ? d : Cell{NIL};
}

// The prelude's type constructor of that name, or NIL.
Tycon preludeTycon(const char* text) {
    Module prelude = moduleOfScript(0);
    for (Tycon t = TYCON_BASE; t < tyconHwm(); ++t)
        if (tycon(t).mod == prelude && std::strcmp(textString(tycon(t).text), text) == 0) return t;
    return NIL;
}

bool isDictionaryOf(Cell d, Class c, Tycon t) {
    if (c == NIL || t == NIL) return false;
    Inst i = findInstance(c, t);
    return i != NIL && memberOf(d, inst(i).dicts) != NIL;
}

// A numeric literal converted at a type whose conversion changes nothing:
// fromInt at Int, fromInteger at Integer, fromDouble at Double, and at
// Float too in the standard profile, where the two share a representation
// (in the large profile a Float literal is rounded to single at run time).
// The literal is then pushed as it is, instead of a call that would give
// it back at run time.  Anything else is NIL.
Cell identityConversion(Cell e) {
    if (!isAp(e) || !isAp(fst(e))) return NIL;
    const types::Builtins& b = types::builtins();
    Cell member = fst(fst(e));
    Cell literal = snd(e);
    Cell d = constantDictionary(snd(fst(e)));
    if (d == NIL || !isName(member)) return NIL;
    if (member == b.nameFromInt && isInt(literal) && isDictionaryOf(d, b.classNum, b.typeInt)) return literal;
    if (member == b.nameFromInteger && (isBignum(literal) || literal == BIG_ZERO) &&
        isDictionaryOf(d, b.classNum, preludeTycon("Integer")))
        return literal;
    if (member == b.nameFromDouble && isDouble(literal) &&
        (isDictionaryOf(d, b.classFractional, b.typeDouble) ||
         (!LARGE_PROFILE && isDictionaryOf(d, b.classFractional, preludeTycon("Float")))))
        return literal;
    return NIL;
}

// ---------------------------------------------------------------- local values

// m values at frame depth d: their holes first, so that recursive values
// refer to them, then each built and its hole updated.
void localValues(Cell values, int d) {
    int m = listLength(values);
    for (int i = 1; i <= m; ++i) setSlot(d + i, depth() + i);
    emitAllocHoles(m);
    int i = 1;
    for (Cell vs = values; isPair(vs); vs = snd(vs), ++i) {
        build(fst(vs), d + m);
        emitUpdate(state().stackPos[d + i]);
    }
}

// ---------------------------------------------------------------- applications

// The arguments of an application, the head, and the dictionary slots.
// A call of the function being compiled whose first arguments are its own
// first parameters in order reuses the redex's spine (PUSH_ROOT).
void application(Cell e, int d, int fail, bool strict) {
    const State& s = state();
    if (Cell literal = identityConversion(e); literal != NIL) {
        buildAtom(literal);
        return;
    }
    Cell head = e;
    int n = 0;
    for (; isAp(head); head = fst(head)) ++n;
    int shared = 0;
    if (head == s.function && s.function != NIL) {
        for (int m = 1; m <= n && m <= s.arity; ++m) {
            if (spineArg(m - 1, e) != makeOffset(s.arity - m + 1)) break;
            shared = m;
        }
    }
    // The extra arguments, from the last to the first.
    int extra = n - shared;
    for (Cell x = e; isAp(x) && extra > 0; x = fst(x), --extra) build(snd(x), d);
    extra = n - shared;
    if (isDictSelector(head)) {
        emitDictSlot(dictSlotOf(head));
        return;
    }
    if (isName(head) && name(head).number < 0 && extra > 0) {
        // A class member: its slot of the dictionary argument (on top).
        emitDictSlot(-name(head).number);
        --extra;
    } else if (shared > 0) {
        emitPush(PUSH_ROOT, s.arity - shared);
    } else if (strict) {
        make(head, d, fail, CONT_FALL_THROUGH);
    } else {
        build(head, d);
    }
    emitApply(extra);
}

// ---------------------------------------------------------------- make

// if c then t else e: c is tested; both branches continue with cont (the
// then-branch jumps to the join label when cont falls through).
void conditional(Cell c, Cell t, Cell e, int d, int fail, int cont) {
    int elseLabel = newLabel(CONT_FALL_THROUGH);
    int join = newLabel(cont);
    make(c, d, fail, CONT_FALL_THROUGH);
    emitEval();
    emitTest(types::builtins().nameTrue, elseLabel);
    int saved = depth();
    make(t, d, fail, join);
    depth() = saved;
    placeLabel(elseLabel);
    make(e, d, fail, cont);
    if (cont == CONT_FALL_THROUGH) placeLabel(join);
}

// One alternative of a case: the test, then the fields above the depth.
void alternative(Cell discr, Cell subtree, int d, int mismatch, int fail, int cont) {
    emitTest(discr, mismatch);
    int k = discrArity(discr);
    for (int i = 1; i <= k; ++i) setSlot(d + i, depth() + i);
    depth() += k;
    make(subtree, d + k, fail, cont);
}

void caseExpression(Cell e, int d, int fail, int cont) {
    make(caseOffset(e), d, fail, CONT_FALL_THROUGH);
    emitEval();
    int join = newLabel(cont);
    int saved = depth();
    for (Cell as = caseAlternatives(e); isPair(as); as = snd(as)) {
        Cell alt = fst(as);
        if (isPair(snd(as))) {
            int next = newLabel(CONT_FALL_THROUGH);
            alternative(fst(alt), snd(alt), d, next, fail, join);
            placeLabel(next);
            depth() = saved;
        } else {
            alternative(fst(alt), snd(alt), d, fail, fail, cont);
        }
    }
    if (cont == CONT_FALL_THROUGH) placeLabel(join);
}

// A numeric literal or (n+k) test on the value at the offset, through the
// Prelude's primPm functions (dictionary, literal, scrutinee).
void numericTest(Cell e, int d, int fail, int cont) {
    const prims::InternalNames& in = prims::names();
    const types::Builtins& b = types::builtins();
    Cell discr = testDiscriminator(e);
    make(testOffset(e), d, fail, CONT_FALL_THROUGH);
    if (isTagged(fst(discr), ADDPAT)) {
        emitPush(PUSH_INT, snd(fst(discr)));
        make(snd(discr), d, fail, CONT_FALL_THROUGH);
        emitPush(PUSH_CELL, in.primPmNpk);
        emitApply(3);
        emitEval();
        emitTest(b.nameJust, fail);
        setSlot(d + 1, depth() + 1);
        depth() += 1;
        make(testSubtree(e), d + 1, fail, cont);
        return;
    }
    Cell conversion = fst(fst(discr));
    Cell dict = snd(fst(discr));
    Cell literal = snd(discr);
    Name test;
    if (conversion == b.nameFromInt) {
        emitPush(PUSH_INT, intValue(literal));
        test = in.primPmInt;
    } else if (conversion == b.nameFromInteger) {
        buildAtom(literal);
        test = in.primPmInteger;
    } else if (conversion == b.nameFromDouble) {
        emitPushFloat(doubleValue(literal));
        test = in.primPmFlt;
    } else {
        driver::internalError("make");
    }
    make(dict, d, fail, CONT_FALL_THROUGH);
    emitPush(PUSH_CELL, test);
    emitApply(3);
    emitEval();
    emitTest(b.nameTrue, fail);
    make(testSubtree(e), d, fail, cont);
}

void fatbar(Cell e, int d, int fail, int cont) {
    int fallBack = newLabel(CONT_FALL_THROUGH);
    int join = newLabel(cont);
    int saved = depth();
    make(fatbarFirst(e), d, fallBack, join);
    placeLabel(fallBack);
    depth() = saved;
    emitSetDepth(saved);
    make(fatbarRest(e), d, fail, join);
    if (cont == CONT_FALL_THROUGH) placeLabel(join);
}

// Guards in order; the last one false goes to the fail label.
void guards(Cell list, int d, int fail, int cont) {
    Name trueName = types::builtins().nameTrue;
    int join = newLabel(cont);
    int saved = depth();
    for (Cell gs = list; isPair(gs); gs = snd(gs)) {
        bool last = !isPair(snd(gs));
        int next = last ? fail : newLabel(CONT_FALL_THROUGH);
        Cell g = guardCondition(fst(gs));
        if (g != trueName) {
            make(g, d, fail, CONT_FALL_THROUGH);
            emitEval();
            emitTest(trueName, next);
        }
        make(guardExpression(fst(gs)), d, fail, last ? cont : join);
        if (!last) {
            placeLabel(next);
            depth() = saved;
        }
    }
    if (cont == CONT_FALL_THROUGH) placeLabel(join);
}

bool isBooleanOperator(Cell e, Cell& x, Cell& y, bool& conjunction) {
    if (!isAp(e) || !isAp(fst(e))) return false;
    Cell op = fst(fst(e));
    const prims::InternalNames& in = prims::names();
    if (op == NIL || (op != in.conjunction && op != in.disjunction)) return false;
    conjunction = op == in.conjunction;
    x = snd(fst(e));
    y = snd(e);
    return true;
}

void make(Cell e, int d, int fail, int cont) {
    if (buildAtom(e)) {
        emitContinuation(cont);
        return;
    }
    if (isAp(e)) {
        Cell x, y;
        bool conjunction;
        if (isBooleanOperator(e, x, y, conjunction)) {
            const types::Builtins& b = types::builtins();
            if (conjunction)
                conditional(x, y, b.nameFalse, d, fail, cont);
            else
                conditional(x, b.nameTrue, y, d, fail, cont);
            return;
        }
        application(e, d, fail, true);
        emitContinuation(cont);
        return;
    }
    switch (isPair(e) ? fst(e) : Cell{NIL}) {
    case LET_EXPR: {
        Cell values = letBindings(e);
        int m = listLength(values);
        localValues(values, d);
        if (cont == CONT_UPDATE || cont == CONT_RETURN) {
            make(letBody(e), d + m, fail, cont);
        } else {
            make(letBody(e), d + m, fail, CONT_FALL_THROUGH);
            emitDrop(m);
            emitContinuation(cont);
        }
        return;
    }
    case IF_EXPR: conditional(ifCondition(e), ifThen(e), ifElse(e), d, fail, cont); return;
    case CASE_EXPR: caseExpression(e, d, fail, cont); return;
    case DISCRTEST: numericTest(e, d, fail, cont); return;
    case FATBAR: fatbar(e, d, fail, cont); return;
    case GUARD_LIST: guards(snd(e), d, fail, cont); return;
    default: driver::internalError("make");
    }
}

// ---------------------------------------------------------------- build

// Guards as nested conditionals, the last one's else-part a failure.
void buildGuards(Cell list, int d) {
    const prims::InternalNames& in = prims::names();
    if (!isPair(list)) {
        emitPush(PUSH_CELL, in.fail);
        return;
    }
    buildGuards(snd(list), d);
    build(guardExpression(fst(list)), d);
    build(guardCondition(fst(list)), d);
    emitPush(PUSH_CELL, in.condition);
    emitApply(3);
}

void build(Cell e, int d) {
    if (buildAtom(e)) return;
    if (isAp(e)) {
        application(e, d, FAIL_LABEL, false);
        return;
    }
    const prims::InternalNames& in = prims::names();
    switch (isPair(e) ? fst(e) : Cell{NIL}) {
    case LET_EXPR: {
        Cell values = letBindings(e);
        int m = listLength(values);
        localValues(values, d);
        build(letBody(e), d + m);
        emitDrop(m);
        return;
    }
    case IF_EXPR:
        build(ifElse(e), d);
        build(ifThen(e), d);
        build(ifCondition(e), d);
        emitPush(PUSH_CELL, in.condition);
        emitApply(3);
        return;
    case FATBAR:
        build(fatbarRest(e), d);
        build(fatbarFirst(e), d);
        emitPush(PUSH_CELL, in.fatbar);
        emitApply(2);
        return;
    case GUARD_LIST: buildGuards(snd(e), d); return;
    default: driver::internalError("build");
    }
}

}  // namespace

int32_t generateCode(Name n, int arity, Cell body) {
    State& s = state();
    beginBlock();
    s.function = n;
    s.arity = n != NIL ? arity : 0;
    if (n != NIL) {
        for (int i = 1; i <= arity; ++i) setSlot(i, i);
        depth() = arity;
        make(body, arity, FAIL_LABEL, arity > 0 ? CONT_UPDATE : CONT_RETURN);
    } else {
        build(body, 0);
        emitReturn();
    }
    // With the disassembly switch on, each listing is headed by its Name.
    if (disassembly()) std::fprintf(stdout, "%s:\n", n != NIL ? textString(name(n).text) : "<expression>");
    int32_t address = fixAddresses();
    if (n != NIL) {
        name(n).code = address;
        name(n).defn = NIL;
    }
    s.function = NIL;
    s.arity = 0;
    return address;
}

}  // namespace detail

using namespace detail;

// The record is the selector's last argument (slot 1); once evaluated, its
// k fields lie above the a arguments, the first on top.
void generateSelector(Name selector) {
    int a = name(selector).arity;
    beginBlock();
    emitPush(PUSH_SLOT, 1);
    emitEval();
    for (Cell ps = name(selector).defn; isPair(ps); ps = snd(ps)) {
        Name k = fst(fst(ps));
        int position = intValue(snd(fst(ps)));
        bool last = !isPair(snd(ps));
        int mismatch = last ? FAIL_LABEL : newLabel(CONT_FALL_THROUGH);
        emitTest(k, mismatch);
        emitPush(PUSH_SLOT, a + name(k).arity - position + 1);
        emitEnd();
        if (!last) placeLabel(mismatch);
    }
    name(selector).code = fixAddresses();
}

// W x1 .. xk = K x1 .. xk with the strict arguments evaluated, each in
// place just below the top as it is applied.
void generateConstructorWrapper(Name constructor, Cell strictPositions) {
    int k = name(constructor).arity;
    if (k == 0 || strictPositions == NIL) {
        name(constructor).defn = constructor;
        return;
    }
    // The positions are kept before anything else is allocated.
    name(constructor).defn = makePair(strictPositions, NIL);
    Name w = addName(newVarText(), constructor);
    snd(name(constructor).defn) = w;
    name(w).arity = static_cast<int16_t>(k);
    beginBlock();
    emitPush(PUSH_CELL, constructor);
    Cell next = strictPositions;
    for (int i = 1; i <= k; ++i) {
        if (isPair(next) && intValue(fst(next)) == i) {
            emitEvalApply();
            next = snd(next);
        } else {
            emitApply(1);
        }
    }
    emitEnd();
    name(w).code = fixAddresses();
}

void generateConstructorTable(Cell constructors) {
    if (!isPair(constructors) || !isPair(snd(constructors))) return;
    Name first = fst(constructors);
    int32_t table = name(first).code;
    if (table != FAIL_ADDRESS && codeStore()[table] == CON_TABLE) return;
    makeConTable(constructors);
}

}  // namespace compiler
