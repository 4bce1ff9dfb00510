// The code store's emission merges and labels, and the evaluator on small
// hand-assembled functions.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "machine/machine.h"
#include "prims/prims.h"
#include "storage/storage.h"
#include "test_console.h"
#include "types/types.h"

namespace {

using namespace storage;
using namespace machine;

// Sets up a newly installed system on the smallest heap. A typical test emits code between
// beginBlock and fixAddresses, stores the returned offset in a Name and evaluates a term applying
// it. The outcome is read from resultHead, resultInt and resultArgCount, with any arguments left
// on the evaluator's stack.
class MachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_console::install();
        driver::setCurrentFile(nullptr);
        driver::setToggle('g', false);
        setHeapSize(MIN_HEAP_SIZE);
        driver::broadcastControl(driver::INSTALL);
        driver::broadcastControl(driver::RESET);
        // With the scan off, a cell held only in a C++ local does not survive a collection.
        setStackScan(false);
    }
    void TearDown() override { driver::broadcastControl(driver::EXIT); }

    // A function Name of the given arity whose code the test emits.
    Name function(const char* text, int arity) {
        Name n = addName(internText(text), NIL);
        name(n).arity = static_cast<int16_t>(arity);
        return n;
    }
    // Takes a plain function pointer, so a lambda passed here cannot capture; what it needs comes
    // through c or a static. Clearing the captured output first keeps earlier text out of the
    // result.
    std::string failure(void (*f)(Cell), Cell c) {
        testing_console::capture().out.clear();
        try {
            f(c);
        } catch (const driver::RecoveryJump&) {
            return testing_console::capture().out;
        }
        return "<no error>";
    }
    // fixAddresses returns an offset into the code store, not a pointer; the word just before that
    // offset is the block's header.
    const Word* lastBlock(int32_t first) { return codeStore() + first; }
};

TEST_F(MachineTest, EmissionMergesAndLabels) {
    beginBlock();
    emitPush(PUSH_SLOT, 3);
    emitEval();  // folds into EVAL_SLOT 3
    emitPush(PUSH_SLOT, 1);
    emitPush(PUSH_SLOT, 2);
    emitPush(PUSH_CELL, NIL);
    emitApply(1);
    emitApply(1);  // one APPLY 2
    int next = newLabel(CONT_FALL_THROUGH);
    emitJump(next);
    placeLabel(next);
    emitPush(PUSH_SLOT, 1);
    emitApply(1);
    emitUpdate(4);  // UPDATE_APP with no APPLY
    emitEnd();
    int32_t first = fixAddresses();
    // Each merge shortens the block, so the indexes below check the merges too: EVAL_SLOT 3 takes
    // words 0-1, the three pushes 2-7, APPLY 2 words 8-9, JUMP 10-11, PUSH_SLOT 12-13, UPDATE_APP
    // 14-15 and RETURN_IND 16, 17 in all.
    const Word* w = lastBlock(first);
    EXPECT_EQ(w[0], EVAL_SLOT);
    EXPECT_EQ(w[1], 3);
    EXPECT_EQ(w[8], APPLY);
    EXPECT_EQ(w[9], 2);
    EXPECT_EQ(w[10], JUMP);
    // Displacements count from the operand word: the operand is at 11 and the target at 12.
    EXPECT_EQ(w[11], 1) << "a jump to the next instruction has displacement 1";
    EXPECT_EQ(w[14], UPDATE_APP);
    EXPECT_EQ(w[16], RETURN_IND);
    EXPECT_EQ(codeStore()[first - 1], 17) << "the header holds the block's length";
}

TEST_F(MachineTest, LabelsRunOutAtOneHundred) {
    beginBlock();
    for (int i = 1; i < LABEL_CAPACITY; ++i) EXPECT_EQ(newLabel(CONT_FALL_THROUGH), i);
    EXPECT_EQ(newLabel(5), 5) << "a continuation label is returned unchanged";
    EXPECT_EQ(failure([](Cell) { newLabel(CONT_FALL_THROUGH); }, NIL), "ERROR: Compiled code too complex\n");
}

// K x y = x, and its partial application.
TEST_F(MachineTest, EvaluatesCodeAndStopsAtPartialApplications) {
    Name k = function("k", 2);
    beginBlock();
    // Slots count back from the last argument: in k 1 2, slot 1 holds 2 and slot 2 holds 1.
    emitPush(PUSH_SLOT, 2);
    emitEnd();
    name(k).code = fixAddresses();
    int before = stackPointer();
    eval(ap(ap(k, makeInt(1)), makeInt(2)));
    EXPECT_EQ(resultInt, 1);
    EXPECT_EQ(resultArgCount, 0);
    EXPECT_EQ(stackPointer(), before);
    // One argument is too few for arity 2, so k's code does not run: k is the head and 7 stays on
    // the stack.
    eval(ap(k, makeInt(7)));
    EXPECT_EQ(resultHead, k);
    EXPECT_EQ(resultArgCount, 1);
    EXPECT_EQ(stackAt(stackPointer()), makeInt(7));
}

TEST_F(MachineTest, StringLiteralsExpandOneCharacterAtATime) {
    Cell s = makePair(STRING_LIT, internText("ab"));
    eval(s);
    EXPECT_EQ(resultHead, types::builtins().nameCons);
    ASSERT_EQ(resultArgCount, 2);
    EXPECT_EQ(stackAt(stackPointer()), makeChar('a'));
    // The first argument of the cons is on top of the stack and the second below it. The tail is
    // again a string literal, expanded only when it is evaluated.
    Cell rest = stackAt(stackPointer() - 1);
    ASSERT_TRUE(isTagged(rest, STRING_LIT));
    EXPECT_STREQ(textString(snd(rest)), "b");
    eval(makePair(STRING_LIT, internText("")));
    EXPECT_EQ(resultHead, types::builtins().nameNil);
}

// c = k 5 6 is computed once and kept.
TEST_F(MachineTest, ConstantApplicativeFormsAreComputedOnce) {
    Name k = function("k", 2);
    beginBlock();
    emitPush(PUSH_SLOT, 2);
    emitEnd();
    name(k).code = fixAddresses();
    Name c = function("c", 0);
    beginBlock();
    // Arguments are pushed last first and the function on top, so APPLY 2 builds k 5 6.
    emitPush(PUSH_INT, 6);
    emitPush(PUSH_INT, 5);
    emitPush(PUSH_CELL, k);
    emitApply(2);
    emitReturn();
    name(c).code = fixAddresses();
    reductionCount = 0;
    eval(c);
    EXPECT_EQ(resultInt, 5);
    EXPECT_EQ(reductionCount, 2);
    eval(c);
    EXPECT_EQ(reductionCount, 2) << "the second evaluation reuses the value";
}

// s x = x after evaluating x: nesting 2000 calls needs more than the stack.
TEST_F(MachineTest, DeepEvaluationReportsStackOverflow) {
    Name s = function("s", 1);
    beginBlock();
    emitPush(PUSH_SLOT, 1);
    emitEval();
    emitPush(PUSH_SLOT, 1);
    emitEnd();
    name(s).code = fixAddresses();
    Cell e = makeInt(0);
    // Builds s (s (... 0)); every call must finish evaluating its argument before it returns, so
    // all 2000 would be active at once.
    for (int i = 0; i < 2000; ++i) e = ap(s, e);
    // Keeps the term reachable from the evaluator's stack should a collection happen.
    stackAt(++stackPointer()) = e;
    EXPECT_EQ(failure(eval, e), "ERROR: Control stack overflow\n");
}

// Holes, like pushes, may take the stack up to its last cell, and not past.
TEST_F(MachineTest, HolesMayFillTheStackToItsLastCell) {
    beginBlock();
    emitAllocHoles(3);
    emitReturn();
    // Static so that the captureless lambda below can use it.
    static int32_t threeHoles;
    threeHoles = fixAddresses();
    // The stack pointer is about to be moved by hand, so the cells beneath it must hold valid
    // values.
    for (int i = 0; i < STACK_SIZE; ++i) stackAt(i) = NIL;
    // Three holes raise the pointer from STACK_SIZE - 4 to STACK_SIZE - 1, the last index;
    // starting one higher would need index STACK_SIZE, which must be refused.
    stackPointer() = STACK_SIZE - 4;
    runCode(threeHoles, stackPointer());
    EXPECT_EQ(stackPointer(), STACK_SIZE - 1);
    stackPointer() = STACK_SIZE - 3;
    EXPECT_EQ(failure([](Cell) { runCode(threeHoles, stackPointer()); }, NIL), "ERROR: Control stack overflow\n");
}

// A selection by constructor: TEST_CON falls through on a match and jumps
// on a mismatch; an unfilled hole is a black hole, not garbage.
TEST_F(MachineTest, TestsConstructorsAndFailsOnMismatch) {
    Name isNil = function("isNil", 1);
    Name nil = types::builtins().nameNil;
    beginBlock();
    emitPush(PUSH_SLOT, 1);
    emitEval();
    int other = newLabel(CONT_FALL_THROUGH);
    // The test names no slot: it looks at the value just evaluated, so the evaluation has to come
    // directly before it.
    emitTest(nil, other);
    emitPush(PUSH_INT, 1);
    emitEnd();
    placeLabel(other);
    emitPush(PUSH_INT, 0);
    emitEnd();
    name(isNil).code = fixAddresses();
    eval(ap(isNil, nil));
    EXPECT_EQ(resultInt, 1);
    // A non-empty string evaluates to a cons, so the test against nil jumps to other and yields 0.
    eval(ap(isNil, makePair(STRING_LIT, internText("x"))));
    EXPECT_EQ(resultInt, 0);
    driver::setToggle('f', true);
    Name hole = function("hole", 0);
    beginBlock();
    emitAllocHoles(1);
    // With arity 0 there are no arguments, so slot 1 is the hole itself, evaluated before anything
    // fills it.
    emitPush(PUSH_SLOT, 1);
    emitEval();
    emitReturn();
    name(hole).code = fixAddresses();
    EXPECT_NE(failure(eval, hole).find("_Gc Black Hole"), std::string::npos);
}

}  // namespace
