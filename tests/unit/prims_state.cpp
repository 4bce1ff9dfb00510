// The state-thread primitives: running, sequencing and interleaving
// threads, mutable variables, mutable arrays and the identity tests.
#include "prims_array_fixture.h"

namespace {

using namespace prims_test;
using namespace storage;

class StateTest : public ArrayFixture {
protected:
    Cell run(Cell action) const { return apply("STRun", {action}); }
    Cell ret(Cell x) const { return apply("STReturn", {x}); }
    Cell bind(Cell m, Cell k) const { return apply("STBind", {m, k}); }
    Cell then(Cell m, Cell next) const { return bind(m, constant(next)); }
    Cell variable(Cell contents) const { return keep(makePair(MUT_VAR, contents)); }
    Cell assign(Cell v, Cell x) const { return apply("STAssign", {v, x}); }
    Cell deref(Cell v) const { return apply("STDeref", {v}); }
    // The array an expression evaluates to, kept.  (The expression itself
    // becomes an indirection, which a collection may free once the stack
    // slot holding it has been pointed past it.)
    static Cell evaluatedArray(Cell e) {
        const int mark = stackPointer();
        machine::eval(e);
        Cell array = machine::resultHead;
        stackPointer() = mark;
        return keep(array);
    }
    // A mutable array of Int indices made outside any thread: fst of the
    // pair "STNewArr" gives for the token ().
    Cell newArray(int l, int h, Cell z) const {
        Cell made = apply("STNewArr", {offsetFrom(l), bounds(l, h), z, types::builtins().nameUnit});
        return evaluatedArray(apply(prims::names().fst, {made}));
    }
    Cell write(Cell a, int i, Cell x) const { return apply("STWriteArr", {indexFunction(), a, number(i), x}); }
    Cell read(Cell a, int i) const { return apply("STReadArr", {indexFunction(), a, number(i)}); }
    Cell freeze(Cell a) const { return apply("STFreeze", {a}); }
    // The result of an action that yields a Bool or Int without a thread
    // of its own (the identity rows take a token too).
    Cell result(Cell action) const { return run(action); }
};

TEST_F(StateTest, ThreadsRunTheirActionsInOrder) {
    EXPECT_EQ(value(run(ret(number(5)))), "5");
    Cell v = variable(number(1));
    EXPECT_EQ(value(run(then(assign(v, number(2)), deref(v)))), "2");
    EXPECT_EQ(value(run(bind(apply("STNew", {number(7)}), keep(prim("STDeref"))))), "7");
    // The variable keeps what the last thread wrote.
    EXPECT_EQ(value(run(then(assign(v, number(3)), then(assign(v, number(4)), deref(v))))), "4");
    EXPECT_EQ(value(run(deref(v))), "4");
}

// A bind forces nothing: an action whose result and token are never
// demanded does not run, so STNew here never evaluates the failing token.
TEST_F(StateTest, AnActionNobodyDemandsDoesNotRun) {
    Name boom = routine("boom", 0, [](int base) { machine::failEvaluation(base); });
    Cell chain = bind(apply("STNew", {number(1)}), constant(ret(number(5))));
    EXPECT_EQ(value(apply(prims::names().fst, {apply(chain, {boom})})), "5");
    // STInter runs its action only when its result is demanded, on the
    // token it is given, and hands that token on.
    Cell v = variable(number(1));
    EXPECT_EQ(value(run(then(apply("STInter", {assign(v, number(2))}), deref(v)))), "1");
    Cell demanded = apply("strict", {constant(deref(v))});
    EXPECT_EQ(value(run(bind(apply("STInter", {assign(v, number(2))}), demanded))), "2");
}

// The rows and the routine of the long thread below.
Name assignRow = 0, derefRow = 0, bindRow = 0, constRow = 0, countdownName = 0;

// countdown v n = writeVar v n >> countdown v (n - 1), down to readVar v at
// 0, made as the thread runs (as mapM_ makes its actions).
void countdown(int base) {
    using machine::push;
    using machine::top;
    machine::eval(machine::argument(base, 2, 2));
    const int n = machine::resultInt;
    const int v = base + 2;
    if (n == 0) {
        machine::overwriteRedexAp(base, derefRow, stackAt(v));
        return;
    }
    push(ap(assignRow, stackAt(v)));
    top() = ap(top(), makeInt(n));
    const int action = stackPointer();
    push(ap(countdownName, stackAt(v)));
    top() = ap(top(), makeInt(n - 1));
    top() = ap(constRow, top());
    Cell partial = ap(bindRow, stackAt(action));
    machine::overwriteRedexAp(base, partial, top());
}

// Five hundred actions in one thread: each token is evaluated after the
// one before it, not inside it, so the control stack does not grow with
// the thread (nested, a few hundred overflow it).
TEST_F(StateTest, ALongThreadDoesNotOverflowTheControlStack) {
    assignRow = prim("STAssign");
    derefRow = prim("STDeref");
    bindRow = prim("STBind");
    constRow = constName;
    countdownName = routine("countdown", 2, countdown);
    Cell v = variable(number(-1));
    EXPECT_EQ(value(run(apply(countdownName, {v, number(500)}))), "1");
}

TEST_F(StateTest, MutableArraysAreWrittenInPlaceAndFrozenCopies) {
    Cell a = newArray(1, 3, number(0));
    Cell frozen = evaluatedArray(run(then(write(a, 2, number(5)), freeze(a))));
    EXPECT_EQ(value(elems(frozen)), "[0,5,0]");
    EXPECT_EQ(value(run(then(write(a, 2, number(9)), read(a, 2)))), "9");
    // The frozen copy keeps its values after the array is written again.
    EXPECT_EQ(value(elems(frozen)), "[0,5,0]");
    EXPECT_EQ(value(elems(run(freeze(a)))), "[0,9,0]");
    EXPECT_EQ(value(apply("STBounds", {a})), "(1,3)");
    EXPECT_EQ(value(apply("STArrEq", {a, a})), "True");
    EXPECT_EQ(value(apply("STArrEq", {a, newArray(1, 3, number(0))})), "False");
    EXPECT_EQ(value(elems(run(freeze(newArray(4, 2, number(0)))))), "[]");
    // Reading or writing outside the array is the out-of-range report
    // (which ends the command and empties the stack).
    for (int i : {4, 0}) {
        Cell b = newArray(1, 3, number(0));
        std::string shown = value(run(i == 4 ? read(b, i) : write(b, i, number(1))));
        EXPECT_NE(shown.find("{_out_of_bounds (1,3) " + std::to_string(i) + "}"), std::string::npos) << shown;
    }
}

TEST_F(StateTest, VariablesAndValuesCompareByIdentity) {
    Cell v = variable(number(1));
    EXPECT_EQ(value(apply("STMutVarEq", {v, v})), "True");
    EXPECT_EQ(value(apply("STMutVarEq", {v, variable(number(1))})), "False");
    // Ints by value, even as separate boxed cells; everything else by
    // identity.
    Cell big = number(20000), other = number(20000);
    EXPECT_NE(big, other);
    EXPECT_EQ(value(result(apply("STEql", {big, other}))), "True");
    Cell list = ints({1, 2});
    EXPECT_EQ(value(result(apply("STEql", {list, ints({1, 2})}))), "False");
    EXPECT_EQ(value(result(apply("STEql", {list, list}))), "True");
    EXPECT_EQ(value(result(apply("STHash", {number(-7)}))), "-7");
    EXPECT_EQ(value(result(apply("STHash", {keep(makeChar('A'))}))), "65");
    EXPECT_EQ(value(result(apply("STHash", {list}))), std::to_string(list));
}

// A type-correct program never gets here: the rows say what went wrong.
TEST_F(StateTest, ANonVariableIsAnInternalError) {
    std::string shown = value(run(assign(number(1), number(2))));
    EXPECT_NE(shown.find("INTERNAL ERROR: type error in assign"), std::string::npos) << shown;
    shown = value(run(deref(number(1))));
    EXPECT_NE(shown.find("INTERNAL ERROR: type error in deref"), std::string::npos) << shown;
}

}  // namespace
