// The collector's roots, indirection collapsing, the flat
// resource space, the 'g' messages and the failure to reclaim enough.
#include <string>

#include "storage_fixture.h"

namespace {

using namespace storage;
using storage_test::failureOf;
using storage_test::push;

class storageCollector : public storage_test::StorageTest {
protected:
    // Allocates n pairs of garbage, so that every free pair is reused.
    static void churn(int n) {
        for (int i = 0; i < n; ++i) makePair(makeChar('#'), NIL);
    }
};

// Boxed integers (values outside the immediate range) make every element a
// pair of its own.
Cell boxedList(int n) {
    Cell xs = NIL;
    for (int i = n - 1; i >= 0; --i) xs = cons(makeInt(20000 + i), xs);
    return xs;
}

bool isBoxedList(Cell xs, int n) {
    for (int i = 0; i < n; ++i, xs = snd(xs))
        if (!isPair(xs) || !isTagged(fst(xs), INT_VALUE) || intValue(fst(xs)) != 20000 + i) return false;
    return xs == NIL;
}

TEST_F(storageCollector, CellsHeldOnlyInLocalsSurvive) {
    ASSERT_TRUE(stackScanEnabled());
    Cell xs = boxedList(300);
    Cell ys = boxedList(10);
    int before = collectionCount();
    collectGarbage();
    EXPECT_EQ(collectionCount(), before + 1);
    churn(2 * MIN_HEAP_SIZE);  // overwrite everything that was freed
    EXPECT_TRUE(isBoxedList(xs, 300));
    EXPECT_TRUE(isBoxedList(ys, 10));
}

TEST_F(storageCollector, AllocationArgumentsSurviveTheCollectionTheyTrigger) {
    setStackScan(false);
    push(makeInt(20001));
    push(makeInt(20002));
    if (!stress()) churn(freeCount());  // now the free list is empty
    Cell a = stackAt(0);
    Cell b = stackAt(1);
    stackPointer() = -1;
    int before = collectionCount();
    Cell c = makePair(a, b);  // a and b live only in the allocation roots
    EXPECT_EQ(collectionCount(), before + 1);
    push(c);
    churn(2 * MIN_HEAP_SIZE);
    EXPECT_EQ(intValue(fst(c)), 20001);
    EXPECT_EQ(intValue(snd(c)), 20002);
}

// A boxed Int's value is data, not a cell, even while it waits in the
// allocation roots: a value that is the number of a live indirection must
// not be replaced by the indirection's target.
TEST_F(storageCollector, AnIntValueThatLooksLikeAnIndirectionSurvivesItsAllocation) {
    reinstall(DEFAULT_HEAP_SIZE);  // pairs numbered beyond the immediate Ints
    setStackScan(false);
    Cell target = makeInt(20003);
    push(target);
    Cell indirection = NIL;
    for (int i = 0; i < DEFAULT_HEAP_SIZE && indirection >= MIN_SMALL_INT; ++i) indirection = makePair(INDIRECT, target);
    ASSERT_LT(indirection, MIN_SMALL_INT);
    push(indirection);
    if (!stress()) churn(freeCount());  // now the box's allocation collects
    int before = collectionCount();
    Cell box = makeInt(indirection);
    EXPECT_EQ(collectionCount(), before + 1);
    EXPECT_EQ(intValue(box), indirection);
    EXPECT_EQ(intValue(target), 20003);
}

TEST_F(storageCollector, UnreachableCellsAreFreed) {
    int freeBefore = freeCount();
    push(boxedList(50));
    setStackScan(false);
    collectGarbage();
    EXPECT_EQ(lastRecovered(), freeBefore - 100);
    stackPointer() = -1;
    for (int i = 0; i < 100; ++i) makePair(NIL, NIL);
    collectGarbage();
    EXPECT_EQ(freeCount(), freeBefore);
    EXPECT_EQ(lastRecovered(), freeBefore);

}

TEST_F(storageCollector, IndirectionChainsCollapse) {
    Cell value = makeInt(20007);
    Cell outer = makePair(NIL, NIL);
    Cell inner = makePair(NIL, NIL);
    Cell app = makePair(mkVar(internText("f")), NIL);
    // outer -> inner -> value, once nothing more is allocated
    fst(inner) = INDIRECT;
    snd(inner) = value;
    fst(outer) = INDIRECT;
    snd(outer) = inner;
    snd(app) = outer;
    push(outer);
    push(app);
    setStackScan(false);
    collectGarbage();
    EXPECT_EQ(stackAt(0), value);
    EXPECT_EQ(snd(app), value);
    churn(2 * MIN_HEAP_SIZE);
    EXPECT_EQ(intValue(stackAt(0)), 20007);
}

// Three pairs made into the cycle x -> z -> y -> x after all allocation is
// done: an indirection in a root would be collapsed by the next collection.
struct Cycle {
    Cell x, y, z;
};
Cycle makeCycle() {
    Cycle c{makePair(NIL, NIL), makePair(NIL, NIL), makePair(NIL, NIL)};
    fst(c.x) = INDIRECT;
    snd(c.x) = c.z;
    fst(c.z) = INDIRECT;
    snd(c.z) = c.y;
    fst(c.y) = INDIRECT;
    snd(c.y) = c.x;
    return c;
}

TEST_F(storageCollector, CycleOfIndirectionsBecomesTheBlackHole) {
    Name blackHole = addName(internText("_Gc Black Hole"), NIL);
    Cell app = makePair(mkVar(internText("g")), NIL);
    Cycle cycle = makeCycle();
    snd(app) = cycle.y;
    push(cycle.x);
    push(app);
    setStackScan(false);
    collectGarbage();
    EXPECT_EQ(stackAt(0), blackHole);
    EXPECT_EQ(snd(stackAt(1)), blackHole);
}

TEST_F(storageCollector, CycleBeforeTheBlackHoleExists) {
    Name standIn = addName(internText("standIn"), NIL);
    push(makeCycle().x);
    setStackScan(false);
    collectGarbage();
    // Until the name exists the cycle shrinks to one self-indirection.
    Cell kept = stackAt(0);
    ASSERT_TRUE(isTagged(kept, INDIRECT));
    EXPECT_EQ(snd(kept), kept);
    churn(2 * MIN_HEAP_SIZE);
    EXPECT_TRUE(isTagged(kept, INDIRECT));
    EXPECT_EQ(snd(kept), kept);
    // Announced by the primitives, the name replaces it at the next collection.
    setBlackHole(standIn);
    collectGarbage();
    EXPECT_EQ(stackAt(0), standIn);
}

TEST_F(storageCollector, StackWordsKeepIndirections) {
    Cell value = makeInt(20009);
    Cell indirection = makePair(INDIRECT, value);
    collectGarbage();
    churn(2 * MIN_HEAP_SIZE);
    EXPECT_TRUE(isTagged(indirection, INDIRECT));
    EXPECT_EQ(snd(indirection), value);
    EXPECT_EQ(intValue(value), 20009);
}

TEST_F(storageCollector, DictionaryReachedFromADictionaryMoves) {
    Cell garbage = makeDictionary(5);
    Cell outer = makeDictionary(2);
    Cell inner = makeDictionary(1);
    dictSlot(outer, 1) = inner;
    dictSlot(outer, 2) = boxedList(3);
    dictSlot(inner, 1) = makeInt(20005);
    (void)garbage;
    push(outer);
    setStackScan(false);
    Cell outerStart = snd(outer);
    Cell innerStart = snd(inner);
    collectGarbage();
    ASSERT_EQ(fst(outer), DICT_BLOCK);
    ASSERT_EQ(fst(inner), DICT_BLOCK);
    if (!stress()) {  // there every allocation has compacted the space already
        EXPECT_NE(snd(outer), outerStart);
        EXPECT_NE(snd(inner), innerStart);
    }
    EXPECT_EQ(snd(outer), 0);  // compacted: the dead block is gone
    EXPECT_EQ(snd(inner), 4);  // after outer's 2 + 2 words
    EXPECT_EQ(dictSize(outer), 2);
    EXPECT_EQ(dictSize(inner), 1);
    EXPECT_EQ(dictSlot(outer, 0), outer);
    EXPECT_EQ(dictSlot(inner, 0), inner);
    EXPECT_EQ(dictSlot(outer, 1), inner);
    churn(2 * MIN_HEAP_SIZE);
    EXPECT_EQ(intValue(dictSlot(inner, 1)), 20005);
    EXPECT_TRUE(isBoxedList(dictSlot(outer, 2), 3));
}

TEST_F(storageCollector, DictionariesReclaimFlatSpace) {
    setStackScan(false);
    for (int i = 0; i < 50; ++i) makeDictionary(100);  // garbage: space is reclaimed
    push(makeDictionary(997));
    EXPECT_EQ(dictSize(stackAt(0)), 997);
    EXPECT_EQ(failureOf([] { makeDictionary(1); }), "ERROR: Flat resource space exhausted\n");
    stackPointer() = -1;
    EXPECT_EQ(dictSize(makeDictionary(1)), 1);
    EXPECT_EQ(failureOf([] { makeDictionary(998); }), "ERROR: Flat resource space exhausted\n");
}

TEST_F(storageCollector, VerboseCollection) {
    driver::setToggle('g', true);
    setStackScan(false);
    storage_test::clearOutput();
    collectGarbage();
    EXPECT_EQ(storage_test::output(), "{{Gc:" + std::to_string(lastRecovered()) + "}}");
}

TEST_F(storageCollector, FailureToReclaimEnoughSpaceThenRecovery) {
    push(NIL);
    std::string message = failureOf([] {
        for (;;) stackAt(0) = cons(makeChar('a'), stackAt(0));
    });
    EXPECT_EQ(message, "ERROR: Garbage collection fails to reclaim sufficient space\n");
    EXPECT_LT(freeCount(), 1000);
    // The command loop resets and drops the list; the next command works.
    // A stale stack word pointing into the dead list would keep the rest
    // of it, so the scan stays off and the new list is built in a root.
    storage::control(driver::RESET);
    setStackScan(false);
    push(NIL);
    for (int i = 99; i >= 0; --i) stackAt(0) = cons(makeInt(20000 + i), stackAt(0));
    churn(3 * MIN_HEAP_SIZE);
    EXPECT_TRUE(isBoxedList(stackAt(0), 100));
    EXPECT_GT(lastRecovered(), MIN_HEAP_SIZE - 1000);
}

// Explicit roots, with the scan off once the lists are built, so that
// nothing else can keep the cells: a guarded variable survives (and may be
// reassigned while guarded), nested guards pop in order, and the error
// jump pops the guards of the frames it leaves.
TEST_F(storageCollector, GuardedVariablesSurviveAndAreUpdated) {
    int before = rootCount();
    Cell xs = boxedList(40);
    Root keep(xs);
    Rooted ys = boxedList(5);
    {
        Rooted inner = boxedList(7);
        setStackScan(false);
        EXPECT_EQ(rootCount(), before + 3);
        churn(2 * MIN_HEAP_SIZE);
        EXPECT_TRUE(isBoxedList(inner, 7));
    }
    EXPECT_EQ(rootCount(), before + 2);
    ys = cons(makeInt(20000), ys);  // reassigned: the guard follows the variable
    churn(2 * MIN_HEAP_SIZE);
    EXPECT_TRUE(isBoxedList(xs, 40));
    EXPECT_TRUE(isBoxedList(snd(ys), 5));
    EXPECT_EQ(intValue(fst(ys)), 20000);
    // An indirection held in a guarded variable is collapsed, and the
    // variable now holds its target.
    Rooted indirect = makePair(INDIRECT, makeInt(20003));
    collectGarbage();
    EXPECT_TRUE(isTagged(indirect, INT_VALUE));
    EXPECT_EQ(intValue(indirect), 20003);
}

TEST_F(storageCollector, TheErrorJumpPopsTheGuardsOfTheFramesItLeaves) {
    int before = rootCount();
    Rooted kept = boxedList(3);
    setStackScan(false);
    std::string message = failureOf([] {
        Rooted lost = makeInt(20001);
        Root again(lost.cell());
        driver::errorMessage(0, "stop");
    });
    EXPECT_EQ(message, "ERROR: stop\n");
    EXPECT_EQ(rootCount(), before + 1);
    churn(2 * MIN_HEAP_SIZE);
    EXPECT_TRUE(isBoxedList(kept, 3));
}

// Inside PreciseRoots the stack is not scanned: a cell held in a local only
// is reclaimed, a guarded one survives, and no collection counts as a
// scan; outside, the scan is back.
TEST_F(storageCollector, PreciseRootsTurnTheScanOff) {
    ASSERT_TRUE(stackScanEnabled());
    Rooted guarded = boxedList(10);
    Cell local = boxedList(30);
    {
        PreciseRoots precise;
        EXPECT_TRUE(preciseRootsActive());
        clearGcStatistics();
        collectGarbage();
        EXPECT_TRUE(isTagged(local, FREE_PAIR));
        EXPECT_TRUE(isBoxedList(guarded, 10));
        EXPECT_EQ(gcStatistics().collections, 1);
        EXPECT_EQ(gcStatistics().scans, 0);
    }
    EXPECT_FALSE(preciseRootsActive());
    Cell scanned = boxedList(20);
    collectGarbage();
    EXPECT_GE(gcStatistics().scans, 1);
    churn(2 * MIN_HEAP_SIZE);
    EXPECT_TRUE(isBoxedList(scanned, 20));
}

TEST_F(storageCollector, ResetRestoresTheScanAndEmptiesTheStack) {
    setStackScan(false);
    push(makeInt(1));
    storage::control(driver::RESET);
    EXPECT_TRUE(stackScanEnabled());
    EXPECT_EQ(stackPointer(), -1);
}

}  // namespace
