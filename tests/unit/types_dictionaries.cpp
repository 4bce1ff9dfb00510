// Class predicates and dictionaries: entailment through superclasses,
// resolution of pending predicates, dictionaries built for instances with
// contexts (shared, with superclass and member slots, surviving a
// collection), defaulting, and the internal errors of dictionary building.
#include <functional>
#include <string>

#include "types/types.h"
#include "types_fixture.h"

namespace {

using namespace storage;
using namespace types;
using types_test::failureOf;

class TypesDictionaries : public types_test::TypesTest {
protected:
    Class eq = 0, ord = 0, real = 0;
    Inst eqInt = 0, ordInt = 0, eqList = 0, ordList = 0;
    Name undefinedMember = 0;

    void SetUp() override {
        TypesTest::SetUp();
        // class Eq a (2 members); class Eq a => Ord a (1 member);
        // class Ord a => Real a (1 member)
        eq = addClass("Eq", {}, 2);
        ord = addClass("Ord", {eq}, 1);
        real = addClass("Real", {ord}, 1);
        eqInt = addInstance(eq, intT, 0);
        ordInt = addInstance(ord, intT, 0);
        inst(ordInt).builder = cons(eqInt, NIL);
        eqList = addInstance(eq, list, 1, {{eq, 0}});
        // instance Ord a => Ord [a]: its Eq [a] superclass dictionary is
        // Eq [] applied to the Eq dictionary inside the Ord a argument.
        ordList = addInstance(ord, list, 1, {{ord, 0}});
        Cell eqOfArgument = ap(makeDictSelector(firstSuperSlot(ord)), makeOffset(firstContextSlot(ord)));
        inst(ordList).builder = cons(ap(eqList, eqOfArgument), NIL);
        undefinedMember = addName(internText("_undefined_member"), NIL);
    }

    static Cell pred(Class c, Cell t) { return ap(c, t); }
    Cell dictFor(Class c, Cell t) { return buildDictionary(dictionaryFor(pred(c, t), 0), NIL); }
    // The selection of slot s applied to x.
    static bool isSelection(Cell e, int s, Cell x) { return isAp(e) && fst(e) == makeDictSelector(s) && snd(e) == x; }
};

TEST_F(TypesDictionaries, SuperclassEntailmentDropsPredicates) {
    int b = freshTypeVars(2);
    Cell eqA = mkAssumption(pred(eq, var(0)), b, newDictVariable());
    Cell ordA = mkAssumption(pred(ord, var(0)), b, newDictVariable());
    Cell eqB = mkAssumption(pred(eq, var(1)), b, newDictVariable());
    Cell eqA2 = mkAssumption(pred(eq, var(0)), b, newDictVariable());
    Cell eqADict = assumptionDict(eqA);
    Cell survivors = simplifyPreds(cons(eqA, cons(eqB, cons(ordA, cons(eqA2, NIL)))));
    // Eq a follows from Ord a through Ord's superclass slot; the repeated
    // Eq a from nothing once the first is gone; Eq b stays.
    ASSERT_EQ(listLength(survivors), 2);
    EXPECT_EQ(fst(survivors), eqB);
    EXPECT_EQ(fst(snd(survivors)), ordA);
    EXPECT_TRUE(isSelection(eqADict, firstSuperSlot(ord), assumptionDict(ordA)));
    EXPECT_TRUE(isSelection(assumptionDict(eqA2), firstSuperSlot(ord), assumptionDict(ordA)));

    // Two superclass steps from Real to Eq, and none the other way.
    Cell v = newDictVariable();
    Cell evidence = superclassEvidence(real, eq, v);
    ASSERT_TRUE(isAp(evidence));
    EXPECT_EQ(fst(evidence), makeDictSelector(firstSuperSlot(ord)));
    EXPECT_TRUE(isSelection(snd(evidence), firstSuperSlot(real), v));
    EXPECT_EQ(superclassEvidence(eq, real, v), NIL);
    EXPECT_EQ(superclassEvidence(eq, eq, v), v);
}

TEST_F(TypesDictionaries, ResolutionBuildsRetainsOrPassesOutwards) {
    int b = freshTypeVars(2);
    markType(var(1), b);  // b belongs to an enclosing scope
    Cell closed = keep(recordPredicate(pred(eq, listOf(intT)), 0));
    Cell open = keep(recordPredicate(pred(eq, listOf(var(0))), b));
    Cell outerPred = keep(recordPredicate(pred(eq, var(1)), b));
    Cell outer = keep(resolvePreds(7, NIL));

    // Eq [Int] is closed: its variable now selects slot 0 of the dictionary.
    ASSERT_TRUE(isAp(closed));
    EXPECT_EQ(fst(closed), makeDictSelector(0));
    EXPECT_EQ(snd(closed), dictFor(eq, listOf(intT)));
    // Eq [a] is retained, with Eq [] applied to a deferred Eq a as evidence.
    ASSERT_EQ(listLength(pendingPreds()), 1);
    EXPECT_EQ(assumptionDict(fst(pendingPreds())), open);
    Cell evidence = fst(evidenceList());
    EXPECT_EQ(fst(evidence), eqList);
    ASSERT_EQ(listLength(deferredPreds()), 1);
    EXPECT_EQ(snd(evidence), assumptionDict(fst(deferredPreds())));
    EXPECT_EQ(predText(assumptionPred(fst(deferredPreds()))), "Eq _" + std::to_string(b));
    // Eq b concerns a fixed variable: it goes to the outer list untouched.
    ASSERT_EQ(listLength(outer), 1);
    EXPECT_EQ(assumptionDict(fst(outer)), outerPred);
    EXPECT_TRUE(isTagged(outerPred, DICT_PARAM));
}

TEST_F(TypesDictionaries, DictionariesForInstancesWithContexts) {
    Cell eqIntDict = dictFor(eq, intT);
    Cell eqListInt = dictFor(eq, listOf(intT));
    EXPECT_EQ(dictFor(eq, listOf(intT)), eqListInt);  // shared by its arguments
    EXPECT_EQ(dictSlot(eqListInt, 0), eqListInt);
    EXPECT_EQ(dictSize(eqListInt), 2 + 0 + 1);
    EXPECT_EQ(dictSlot(eqListInt, firstContextSlot(eq)), eqIntDict);
    EXPECT_NE(dictFor(eq, listOf(listOf(intT))), eqListInt);

    // Ord [Int]: its superclass slot holds the very Eq [Int] dictionary.
    Cell ordListInt = dictFor(ord, listOf(intT));
    EXPECT_EQ(dictSlot(ordListInt, firstSuperSlot(ord)), eqListInt);
    EXPECT_EQ(dictSlot(ordListInt, firstContextSlot(ord)), dictFor(ord, intT));
    EXPECT_EQ(dictSlot(dictFor(ord, intT), firstSuperSlot(ord)), eqIntDict);

    // No member is defined anywhere: each slot says which one is missing.
    Cell member = dictSlot(eqListInt, 2);
    ASSERT_TRUE(isAp(member));
    EXPECT_EQ(fst(member), undefinedMember);
    EXPECT_EQ(fst(snd(member)), eqList);
    EXPECT_EQ(snd(snd(member)), nth(1, cclass(eq).members));

    EXPECT_EQ(failureOf([&] { dictFor(eq, boolT); }), "ERROR: Bool is not an instance of class \"Eq\"\n");
    EXPECT_EQ(failureOf([&] { dictFor(eq, listOf(boolT)); }), "ERROR: Bool is not an instance of class \"Eq\"\n");
}

TEST_F(TypesDictionaries, DictionariesSurviveCollection) {
    Cell ordListInt = dictFor(ord, listOf(intT));
    Cell eqListInt = dictSlot(ordListInt, firstSuperSlot(ord));
    Cell ordIntDict = dictSlot(ordListInt, firstContextSlot(ord));
    setStackScan(false);  // only the instances' lists keep them
    collectGarbage();
    for (int i = 0; i < 2 * MIN_HEAP_SIZE; ++i) makePair(makeChar('#'), NIL);
    collectGarbage();
    setStackScan(true);
    for (Cell d : {ordListInt, eqListInt, ordIntDict}) {
        ASSERT_TRUE(isTagged(d, DICT_BLOCK));
        EXPECT_EQ(dictSlot(d, 0), d);
    }
    EXPECT_EQ(dictSlot(ordListInt, firstSuperSlot(ord)), eqListInt);
    EXPECT_EQ(dictSlot(ordListInt, firstContextSlot(ord)), ordIntDict);
    EXPECT_EQ(dictFor(ord, listOf(intT)), ordListInt);
    EXPECT_EQ(fst(dictSlot(eqListInt, 1)), undefinedMember);
}

TEST_F(TypesDictionaries, MemberSlotsWaitForTheEndOfAScript) {
    Name makeMember = addName(internText("_makeMember"), NIL);
    // Implementations are owned by (instance, member), as the checker makes them.
    Name plainImpl = addName(newVarText(), makePair(eqList, nth(0, cclass(eq).members)));
    Name overloadedImpl = addName(newVarText(), makePair(eqList, nth(1, cclass(eq).members)));
    memberEvidence(overloadedImpl) = cons(makeOffset(firstContextSlot(eq)), NIL);
    inst(eqList).implements = cons(plainImpl, cons(overloadedImpl, NIL));

    pendingDictionaries() = NIL;  // a script's type check has started
    Cell d = dictFor(eq, listOf(intT));
    EXPECT_EQ(dictSlot(d, 1), NIL);
    fillPendingDictionaries();
    EXPECT_EQ(pendingDictionaries(), NO_PENDING_DICTIONARIES);
    EXPECT_EQ(dictSlot(d, 1), plainImpl);
    Cell wrapped = dictSlot(d, 2);
    ASSERT_TRUE(isAp(wrapped) && isAp(fst(wrapped)));
    EXPECT_EQ(fst(fst(wrapped)), makeMember);
    EXPECT_EQ(snd(fst(wrapped)), d);
    EXPECT_EQ(snd(wrapped), overloadedImpl);
}

TEST_F(TypesDictionaries, EvalDictionaryIsShared) {
    Class eval = addClass("Eval", {});
    builtins().classEval = eval;
    addInstance(eval, list, 1);
    addInstance(eval, intT, 0);
    EXPECT_EQ(dictFor(eval, listOf(intT)), evalDictionary());
    EXPECT_EQ(dictFor(eval, intT), evalDictionary());
    EXPECT_TRUE(isTagged(evalDictionary(), DICT_BLOCK));
}

TEST_F(TypesDictionaries, DefaultingPicksTheFirstTypeWithAllInstances) {
    Class num = addClass("Num", {eq}, 0);
    Class show = addClass("Show", {}, 0);
    Class mine = addClass("Mine", {}, 0);
    Tycon doubleT = addType("Double", 0, STAR);
    addInstance(num, intT, 0);
    addInstance(num, doubleT, 0);
    addInstance(show, doubleT, 0);
    addInstance(mine, intT, 0);
    Builtins& bi = builtins();
    bi.classNum = num;
    bi.classShow = show;
    bi.classEq = eq;
    bi.defaultTypes = cons(intT, cons(doubleT, NIL));

    int b = freshTypeVars(4);
    Cell preds = NIL;
    auto constrain = [&](Class c, int v) { preds = cons(mkAssumption(pred(c, var(v)), b, newDictVariable()), preds); };
    constrain(num, 0);
    constrain(show, 0);  // Int has no Show instance: Double
    constrain(eq, 1);    // no numeric class: not defaulted
    constrain(num, 2);
    constrain(mine, 2);  // a class defaulting does not know
    constrain(num, 3);   // excluded as a generic variable of the binding
    Cell generics = cons(makeInt(b + 3), NIL);
    EXPECT_TRUE(applyDefaults(generics, preds));
    EXPECT_EQ(shown(var(0), b), "Double");
    for (int v : {1, 2, 3}) EXPECT_EQ(typeVarSlot(b + v).binding, NIL) << v;

    EXPECT_TRUE(instanceEntails(eq, listOf(listOf(intT))));
    EXPECT_FALSE(instanceEntails(eq, listOf(boolT)));
    EXPECT_FALSE(instanceEntails(eq, var(1), b));
    EXPECT_EQ(dictionaryForShow(eq, listOf(intT)), dictFor(eq, listOf(intT)));
    EXPECT_EQ(dictionaryForShow(eq, mkScheme(ap(STAR, STAR), listOf(var(0)))), NIL);
    EXPECT_EQ(dictionaryForShow(eq, mkQualified(NIL, intT)), NIL);
}

TEST_F(TypesDictionaries, MalformedDictionaryExpressions) {
    struct Case {
        std::function<void()> build;
        const char* message;
    };
    const Case cases[] = {
        {[&] { buildDictionary(makeOffset(3), NIL); }, "INTERNAL ERROR: mkDict1\n"},
        {[&] { buildDictionary(eqList, NIL); }, "INTERNAL ERROR: mkDict2\n"},
        {[&] { buildDictionary(ap(eqInt, eqInt), NIL); }, "INTERNAL ERROR: mkDict2\n"},
        {[&] {
             addInstance(eq, maybe, 2);  // declared for two variables, used with one
             dictionaryFor(pred(eq, ap(maybe, intT)), 0);
         },
         "INTERNAL ERROR: arity mismatch\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.build), c.message);
}

}  // namespace
