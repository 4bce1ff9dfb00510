// Cell ranges, boxing, floats, identifier tests, lists, spines.
#include <cstring>
#include <vector>

#include "storage_fixture.h"

namespace {

using namespace storage;
using storage_test::failureOf;
using storage_test::push;

class storageCells : public storage_test::StorageTest {};

// Probes most ranges at their first and last cell, so a table that grows or shrinks shifts a
// boundary and fails here. Cells up to 200 stand for themselves, and above that the number alone
// decides the kind.
TEST_F(storageCells, KindsByRange) {
    EXPECT_EQ(cellKind(NIL), NIL);
    EXPECT_EQ(cellKind(LAMBDA), LAMBDA);
    EXPECT_EQ(cellKind(200), 200);
    EXPECT_EQ(cellKind(201), TUPLE);
    EXPECT_EQ(cellKind(300), TUPLE);
    EXPECT_EQ(cellKind(301), OFFSET);
    EXPECT_EQ(cellKind(1324), OFFSET);
    EXPECT_EQ(cellKind(1325), MODULE);
    EXPECT_EQ(cellKind(1388), MODULE);
    EXPECT_EQ(cellKind(1389), TYCON);
    EXPECT_EQ(cellKind(1448), TYCON);
    EXPECT_EQ(cellKind(1449), NAME);
    EXPECT_EQ(cellKind(2448), NAME);
    EXPECT_EQ(cellKind(2449), DICT_SELECTOR);
    EXPECT_EQ(cellKind(2548), DICT_SELECTOR);
    EXPECT_EQ(cellKind(2549), INSTANCE);
    EXPECT_EQ(cellKind(2748), INSTANCE);
    EXPECT_EQ(cellKind(2749), CLASS);
    EXPECT_EQ(cellKind(2778), CLASS);
    EXPECT_EQ(cellKind(2779), CHAR_VALUE);
    EXPECT_EQ(cellKind(3034), CHAR_VALUE);
    EXPECT_EQ(charCode(3034), 255);
    EXPECT_EQ(cellKind(3035), INT_VALUE);
    // An immediate Int is stored as its value plus SMALL_INT_ZERO. The last one, 32767, holds
    // 14867, so zero sits at 17900 and the first, 3035, reads as 3035 - 17900 = -14865.
    EXPECT_EQ(intValue(3035), -14865);
    EXPECT_EQ(cellKind(32767), INT_VALUE);
}

TEST_F(storageCells, PairKinds) {
    Cell app = makePair(NIL, makeInt(1));
    EXPECT_EQ(cellKind(app), AP);
    EXPECT_TRUE(isAp(app));
    // A special cell in the first half makes a pair something other than AP only if it is a pair
    // tag. TC_MARKER is not one, and neither is a character or another pair.
    EXPECT_EQ(cellKind(makePair(TC_MARKER, NIL)), AP);
    EXPECT_EQ(cellKind(makePair(makeChar('x'), NIL)), AP);
    EXPECT_EQ(cellKind(makePair(app, app)), AP);
    Cell lambda = makePair(LAMBDA, NIL);
    EXPECT_EQ(cellKind(lambda), LAMBDA);
    EXPECT_FALSE(isAp(lambda));
    EXPECT_EQ(tagName(LAMBDA), std::string("LAMBDA"));
    EXPECT_EQ(tagName(STAR), std::string("STAR"));
    EXPECT_EQ(tagName(99), nullptr);
}

TEST_F(storageCells, IntegerBoxing) {
    EXPECT_EQ(makeInt(14867), 32767);
    EXPECT_EQ(makeInt(-14865), 3035);
    EXPECT_EQ(makeInt(0), SMALL_INT_ZERO);
    // One step past each immediate limit, then the 16-bit extremes. 14868 would need cell 14868 +
    // 17900 = 32768, which a 16-bit cell cannot hold, so the value moves into a pair tagged
    // INT_VALUE.
    for (int n : {14868, -14866, 32767, -32768}) {
        Cell c = makeInt(n);
        EXPECT_TRUE(isPair(c)) << n;
        EXPECT_EQ(fst(c), INT_VALUE);
        EXPECT_TRUE(isInt(c));
        EXPECT_EQ(intValue(c), n);
    }
    EXPECT_EQ(intValue(makeInt(14867)), 14867);
    EXPECT_EQ(intValue(makeInt(-14865)), -14865);
    EXPECT_TRUE(isInt(makeInt(5)));
    EXPECT_FALSE(isInt(makeChar('a')));
    // Int arithmetic wraps at 16 bits.
    EXPECT_EQ(intValue(makeInt(32768)), -32768);
}

TEST_F(storageCells, Immediates) {
    // Character codes are taken modulo 256, and they read back unsigned: 200 stays 200 and does
    // not turn into -56.
    EXPECT_EQ(makeChar('A' + 256), makeChar('A'));
    EXPECT_EQ(charCode(makeChar(200)), 200);
    EXPECT_TRUE(isChar(makeChar(0)));
    // The arity is the distance from the first tuple cell, 201, so arity 2 is cell 203. Offsets
    // work the same way from 301, which puts offset 1023 on 1324, the last of its range.
    EXPECT_EQ(makeTuple(0), 201);
    EXPECT_EQ(makeTuple(2), 203);
    EXPECT_EQ(tupleArity(makeTuple(7)), 7);
    EXPECT_EQ(offsetOf(makeOffset(1023)), 1023);
    EXPECT_EQ(cellKind(makeOffset(1023)), OFFSET);
    EXPECT_TRUE(isBignum(BIG_ZERO));
    EXPECT_TRUE(isBignum(makePair(BIG_NEG, NIL)));
    EXPECT_FALSE(isBignum(makePair(BIG_NEG + 1, NIL)));
}

TEST_F(storageCells, Floats) {
    for (double x : {3.5, -0.1, 1e30, 0.0, 65536.0, -1.0}) {
        Cell f = makeFloat(x);
        EXPECT_TRUE(isFloat(f));
        // Floats are kept in single precision, so the expected value is narrowed too; -0.1 and
        // 1e30 would not compare equal as doubles.
        EXPECT_EQ(floatValue(f), static_cast<float>(x)) << x;
    }
    Cell f = makeFloat(1.25);
    push(f);
    collectGarbage();
    // The stored bits must come through a collection unchanged, although the pair holding them is
    // marked like any other.
    EXPECT_EQ(floatValue(f), 1.25f);
}

// The text keeps a digit after the point even for whole mantissas, so 1e20 gives "1.0e+20", and it
// switches to an exponent for very large and very small values.
TEST_F(storageCells, FloatText) {
    EXPECT_STREQ(floatToText(2.0), "2.0");
    EXPECT_STREQ(floatToText(1e20), "1.0e+20");
    EXPECT_STREQ(floatToText(0.5), "0.5");
    EXPECT_STREQ(floatToText(-4.0), "-4.0");
    EXPECT_STREQ(floatToText(1.5e-7), "1.5e-07");
    EXPECT_STREQ(floatToText(3.25e10), "3.25e+10");
}

TEST_F(storageCells, IdentifierTests) {
    Cell var = mkVar(internText("x"));
    Cell con = mkCon(internText("C"));
    // A dictionary parameter passes isVar but neither isQVar nor isIdent, so these tests cannot be
    // swapped for one another.
    Cell dict = makePair(DICT_PARAM, newDictText());
    // A qualified name is a QUAL_NAME pair around (module, identifier). The inner identifier
    // decides between isQVar and isQCon.
    Cell qualVar = makePair(QUAL_NAME, makePair(mkCon(internText("M")), var));
    Cell qualCon = makePair(QUAL_NAME, makePair(mkCon(internText("M")), con));
    EXPECT_TRUE(isVar(var));
    EXPECT_TRUE(isVar(dict));
    EXPECT_FALSE(isVar(con));
    EXPECT_TRUE(isCon(con));
    EXPECT_TRUE(isQVar(var));
    EXPECT_FALSE(isQVar(dict));
    EXPECT_TRUE(isQVar(qualVar));
    EXPECT_FALSE(isQVar(qualCon));
    EXPECT_TRUE(isQCon(qualCon));
    EXPECT_TRUE(isQualIdent(qualCon));
    EXPECT_TRUE(isIdent(var));
    EXPECT_TRUE(isIdent(qualVar));
    EXPECT_FALSE(isIdent(dict));
    EXPECT_FALSE(isIdent(makeInt(3)));
    EXPECT_EQ(textOf(qualIdent(qualVar)), internText("x"));
}

TEST_F(storageCells, Overwrite) {
    Cell a = makePair(makeChar('a'), makeInt(1));
    Cell b = makePair(LAMBDA, NIL);
    // Both halves of a are copied into b, so whoever already holds b now sees a's contents. The
    // target must be a pair; the immediate Int below is refused with an internal error.
    overwrite(b, a);
    EXPECT_EQ(fst(b), makeChar('a'));
    EXPECT_EQ(snd(b), makeInt(1));
    EXPECT_EQ(failureOf([&] { overwrite(makeInt(1), a); }), "INTERNAL ERROR: overwrite\n");
}

// A list of small integers from..to.
Cell range(int from, int to) {
    // Consing from the highest number down leaves the list ascending, and from > to gives NIL. The
    // partial list is held only in this local, so callers need the stack scan on while it grows.
    Cell xs = NIL;
    for (int n = to; n >= from; --n) xs = cons(makeInt(n), xs);
    return xs;
}

std::string show(Cell xs) {
    std::string s;
    for (; isPair(xs); xs = snd(xs)) s += std::to_string(intValue(fst(xs))) + (isPair(snd(xs)) ? "," : "");
    return s;
}

TEST_F(storageCells, ListBuilding) {
    Cell xs = range(1, 3);
    EXPECT_EQ(listLength(xs), 3);
    EXPECT_EQ(listLength(NIL), 0);
    // Despite its name, copyOnto puts the copied elements in reverse order before the second list.
    // The next check shows that xs itself is left as it was.
    EXPECT_EQ(show(copyOnto(xs, range(7, 8))), "3,2,1,7,8");
    EXPECT_EQ(show(xs), "1,2,3");
    Cell copy = copyList(xs);
    EXPECT_NE(copy, xs);
    EXPECT_EQ(show(copy), "1,2,3");
    // The copy is not read again after this call, so the test leaves open whether reverseOnto
    // reuses its pairs. The same holds for xs after the last appendOnto.
    EXPECT_EQ(show(reverseOnto(copy, range(9, 9))), "3,2,1,9");
    EXPECT_EQ(appendOnto(NIL, xs), xs);
    EXPECT_EQ(show(appendOnto(xs, range(4, 5))), "1,2,3,4,5");
    EXPECT_EQ(show(replicateList(3, makeInt(0))), "0,0,0");
    EXPECT_EQ(replicateList(0, makeInt(0)), NIL);
    EXPECT_EQ(replicateList(-2, makeInt(0)), NIL);
}

TEST_F(storageCells, ListSearching) {
    Cell xs = range(1, 4);
    // Equal small Ints are the same cell, so the 3 sought here is the very cell in the list. A
    // failed search yields NIL.
    EXPECT_EQ(memberOf(makeInt(3), xs), makeInt(3));
    EXPECT_EQ(memberOf(makeInt(9), xs), NIL);
    EXPECT_EQ(nth(0, xs), makeInt(1));
    EXPECT_EQ(nth(3, xs), makeInt(4));
    EXPECT_EQ(failureOf([&] { nth(4, xs); }), "INTERNAL ERROR: nth\n");
    EXPECT_EQ(assocInt(2, xs), makeInt(2));
    EXPECT_EQ(assocInt(7, xs), NIL);
    Cell pairs = cons(makePair(makeChar('a'), makeInt(1)), cons(makePair(makeChar('b'), makeInt(2)), NIL));
    // The association searches return the whole matching pair, not its other half.
    EXPECT_EQ(assocFst(makeChar('b'), pairs), fst(snd(pairs)));
    EXPECT_EQ(assocSnd(makeInt(1), pairs), fst(pairs));
    EXPECT_EQ(assocFst(makeChar('z'), pairs), NIL);
}

TEST_F(storageCells, ListCutting) {
    EXPECT_EQ(takeList(0, range(1, 3)), NIL);
    EXPECT_EQ(show(takeList(2, range(1, 3))), "1,2");
    // Asking for more elements than there are yields the whole list, without an error.
    EXPECT_EQ(show(takeList(5, range(1, 3))), "1,2,3");
    EXPECT_EQ(dropLast(range(1, 1)), NIL);
    EXPECT_EQ(dropLast(NIL), NIL);
    EXPECT_EQ(show(dropLast(range(1, 3))), "1,2");
    EXPECT_EQ(show(removeCell(makeInt(1), range(1, 3))), "2,3");
    EXPECT_EQ(show(removeCell(makeInt(2), range(1, 3))), "1,3");
    EXPECT_EQ(show(removeCell(makeInt(7), range(1, 3))), "1,2,3");
    EXPECT_EQ(show(removeAll(range(1, 6), cons(makeInt(1), cons(makeInt(4), cons(makeInt(6), NIL))))), "2,3,5");
    EXPECT_EQ(removeAll(range(1, 2), range(1, 2)), NIL);
}

TEST_F(storageCells, Spines) {
    Cell f = mkVar(internText("f"));
    // Builds ((f 1) 2) 3, where the outermost pair holds the last argument. Argument indices still
    // count from the left, so index 0 is the innermost argument.
    Cell e = ap(ap(ap(f, makeInt(1)), makeInt(2)), makeInt(3));
    EXPECT_EQ(spineHead(e), f);
    // spineHead leaves the number of arguments it passed in the global spineLength, so it has to
    // be read before another walk replaces it.
    EXPECT_EQ(spineLength, 3);
    EXPECT_EQ(spineArgCount(e), 3);
    EXPECT_EQ(show(spineArgs(e)), "1,2,3");
    EXPECT_EQ(spineArg(0, e), makeInt(1));
    EXPECT_EQ(spineArg(2, e), makeInt(3));
    // A tagged pair ends the walk.
    EXPECT_EQ(spineHead(f), f);
    EXPECT_EQ(spineLength, 0);
    Cell built = applyToArgs(f, range(1, 3));
    EXPECT_EQ(spineHead(built), f);
    EXPECT_EQ(show(spineArgs(built)), "1,2,3");
    EXPECT_EQ(applyToArgs(f, NIL), f);
}

TEST_F(storageCells, FreshHeapAndSweepOrder) {
    EXPECT_EQ(heapSize(), MIN_HEAP_SIZE);
    EXPECT_TRUE(heapInstalled());
    clearAllocationCount();
    makePair(NIL, NIL);
    EXPECT_EQ(allocationCount(), 1);
    // After a collection the most negative pairs come first.
    setStackScan(false);
    // With the scan off, no leftover stack word can keep the pair made above, so the lowest pair
    // is free again.
    collectGarbage();
    EXPECT_EQ(makePair(NIL, NIL), -MIN_HEAP_SIZE);
    // (Under the stress switch the next allocation collects that pair again.)
    if (!stress()) {
        EXPECT_EQ(makePair(NIL, NIL), -MIN_HEAP_SIZE + 1);
    }
}

// Live pairs in runs and gaps of every length, across the words of the
// mark bits and the stretches of four words the sweep passes over at once:
// the free list hands out exactly the other pairs, most negative first.
TEST_F(storageCells, SweepFreesEveryUnmarkedPairInOrder) {
    if (stress()) return;  // there every allocation would sweep again
    setStackScan(false);
    collectGarbage();
    // 400 consecutive mark bits contain at least five whole stretches of 64, so each of the three
    // patterns below occurs in full at least once.
    constexpr int SPAN = 400;
    // By the pair's mark bit m: stretches of 64 all live, stretches whose
    // last word only is partly free, and scattered runs of five.
    auto kept = [](int i) {
        int m = MIN_HEAP_SIZE - 1 - i;  // pair -MIN_HEAP_SIZE + i
        switch (m / 64 % 3) {
        case 0: return true;
        case 1: return m % 64 < 56;
        // For example, m = 130 gives 26, even, so the pair lives, while m = 135 gives 27 and the
        // pair is freed.
        default: return m / 5 % 2 == 0;
        }
    };
    Cell live = NIL;
    Root keep(live);
    std::vector<Cell> span;
    for (int i = 0; i < SPAN; ++i) {
        // Each kept pair links to the one kept before it, so the single root reaches them all. The
        // others are recorded only in the vector, which is no root.
        Cell p = makePair(NIL, kept(i) ? live : static_cast<Cell>(NIL));
        ASSERT_EQ(p, -MIN_HEAP_SIZE + i);
        span.push_back(p);
        if (kept(i)) live = p;
    }
    collectGarbage();
    Cell previous = static_cast<Cell>(-MIN_HEAP_SIZE - 1);
    int handedOut = 0;
    for (int i = 0; i < SPAN; ++i) {
        if (kept(i)) continue;
        Cell p = makePair(NIL, NIL);
        EXPECT_EQ(p, span[i]) << "pair " << i << " of the span";
        EXPECT_GT(p, previous);
        previous = p;
        ++handedOut;
    }
    // Makes sure the loop really compared a fair number of pairs and did not pass by skipping
    // them.
    EXPECT_GT(handedOut, 50);
    setStackScan(true);
}

TEST_F(storageCells, HeapSizeIsClamped) {
    // Changes nothing in the installed heap; a new size takes effect only at the next install,
    // which raises 100 to the minimum and cuts 40000 to the maximum.
    setHeapSize(100);
    EXPECT_EQ(heapSize(), MIN_HEAP_SIZE);  // the size in force
    reinstall(100);
    EXPECT_EQ(heapSize(), MIN_HEAP_SIZE);
    reinstall(40000);
    EXPECT_EQ(heapSize(), MAX_HEAP_SIZE);
    EXPECT_EQ(freeCount(), MAX_HEAP_SIZE - 3);  // the standard handles
    reinstall(MIN_HEAP_SIZE);
}

}  // namespace
