// Types read at bases: unification with its failure reasons and the occurs
// check, synonym expansion, test-only comparison, generalisation and the
// growth limits of the substitution.
#include <functional>
#include <string>

#include "types/types.h"
#include "types_fixture.h"

namespace {

using namespace storage;
using namespace types;
using types_test::failureOf;

// A type is read as a cell together with a base: offset i at base b stands for slot b + i of the
// substitution. One cell can thus stand for different variables, and a type without offsets can be
// read at base 0.
class TypesUnify : public types_test::TypesTest {
protected:
    // n fresh variables of kind *; variable i is offset i at the result.
    static int vars(int n) { return freshTypeVars(n); }
    static Cell starToStar() { return ap(STAR, STAR); }
};

TEST_F(TypesUnify, ResultsAndFailureReasons) {
    struct Case {
        const char* what;
        std::function<void(Cell&, Cell&)> build;  // both sides, read at base b
        bool ok;
        const char* reason;
        const char* left;  // the left side afterwards, or nullptr
    };
    // Declared before the table because the lambdas capture it by reference; they see the value
    // the loop sets for the current case.
    int b = 0;
    const Case cases[] = {
        {"variable and constructor", [&](Cell& l, Cell& r) { l = var(0); r = intT; }, true, nullptr, "Int"},
        {"arrows", [&](Cell& l, Cell& r) { l = arr(var(0), var(1)); r = arr(intT, listOf(var(0))); }, true, nullptr,
         "Int -> [Int]"},
        {"occurs check", [&](Cell& l, Cell& r) { l = var(0); r = listOf(var(0)); }, false,
         "unification would give infinite type", nullptr},
        {"occurs check through a binding",
         [&](Cell& l, Cell& r) {
             // Slot b + 1 now stands for [var(0)], so the right side is really Int -> [var(0)].
             // Binding var(0) to it would put the variable inside its own value, which shows only
             // if the check follows bindings.
             bindTypeVar(b + 1, listOf(var(0)), b);
             l = var(0);
             r = arr(intT, var(1));
         },
         false, "unification would give infinite type", nullptr},
        {"applications of different lengths", [&](Cell& l, Cell& r) { l = ap(either, var(0)); r = fn2(either, var(1), var(2)); },
         false, "incompatible constructors", nullptr},
        {"kinds of variable and type",
         [&](Cell& l, Cell& r) {
             // Fresh variables have kind *, so the slot is changed to make var(0) a constructor
             // variable that cannot stand for Int.
             typeVarSlot(b).kind = starToStar();
             l = var(0);
             r = intT;
         },
         false, "kinds do not match", nullptr},
        {"kinds of two variables",
         [&](Cell& l, Cell& r) {
             // Only the first variable changes kind; var(1) keeps *. Two unbound variables have a
             // failure text of their own.
             typeVarSlot(b).kind = starToStar();
             l = var(0);
             r = var(1);
         },
         false, "constructor variable kinds do not match", nullptr},
        {"constructor variable and list",
         [&](Cell& l, Cell& r) {
             typeVarSlot(b).kind = starToStar();
             l = ap(var(0), var(1));
             r = listOf(intT);
         },
         true, nullptr, "[Int]"},
        {"constructor variable takes what is left of the spine",
         [&](Cell& l, Cell& r) {
             typeVarSlot(b).kind = starToStar();
             l = ap(var(0), var(1));
             r = fn2(either, charT, intT);
         },
         true, nullptr, "Either Char Int"},
        {"constructor variable against a constant", [&](Cell& l, Cell& r) {
             typeVarSlot(b).kind = starToStar();
             l = ap(var(0), var(1));
             // Int is not an application, so there is no argument for var(1) to take.
             r = intT;
         },
         false, nullptr, nullptr},
        {"different constants", [&](Cell& l, Cell& r) { l = intT; r = charT; }, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        emptySubstitution();
        // Must come before build, which uses b to set kinds and bindings.
        b = vars(3);
        Cell l = NIL, r = NIL;
        c.build(l, r);
        // Left over on purpose: a failure that has no reason must reset the pointer to null, and a
        // failure that has one must replace this text.
        unifyReason() = "stale";
        EXPECT_EQ(unifyTypes(l, b, r, b), c.ok) << c.what;
        if (c.ok) {
            if (c.left) {
                EXPECT_EQ(shown(l, b), c.left) << c.what;
            }
        } else if (c.reason == nullptr) {
            EXPECT_EQ(unifyReason(), nullptr) << c.what;
        } else {
            EXPECT_STREQ(unifyReason(), c.reason) << c.what;
        }
    }
}

TEST_F(TypesUnify, ConstructorVariableBindsToPartialApplication) {
    int b = vars(2);
    typeVarSlot(b).kind = ap(STAR, STAR);
    // Either Char Int is ap(ap(Either, Char), Int). The outermost argument Int goes to var(1), and
    // what remains, Either Char, goes to var(0).
    ASSERT_TRUE(unifyTypes(ap(var(0), var(1)), b, fn2(either, charT, intT), 0));
    EXPECT_EQ(shown(var(0), b), "Either Char");
    EXPECT_EQ(shown(var(1), b), "Int");
}

TEST_F(TypesUnify, VariablesAreSharedAcrossBases) {
    // One skeleton read at two bases gives two independent instances.
    Cell pairLike = arr(var(0), var(0));
    int first = vars(1);
    int second = vars(1);
    // The first use of the variable binds it to Int, and the second then meets itself on the
    // right. Only the slot at this base changes, so the next line can still bind the other one to
    // Char.
    ASSERT_TRUE(unifyTypes(pairLike, first, arr(intT, var(0)), first));
    ASSERT_TRUE(unifyTypes(pairLike, second, arr(charT, var(0)), second));
    EXPECT_EQ(shown(var(0), first), "Int");
    EXPECT_EQ(shown(var(0), second), "Char");
}

TEST_F(TypesUnify, SynonymsExpandOnDemand) {
    // type S a = [a];  type E = Either Char;  type F a = Either a
    Tycon s = addType("S", 1, ap(STAR, STAR), TYPE_SYNONYM, listOf(var(0)));
    Tycon e = addType("E", 0, ap(STAR, STAR), TYPE_SYNONYM, ap(either, charT));
    // Arity 1 but kind * -> * -> *: F expands once it has one argument, and a second is applied to
    // the expansion, so F a Int becomes Either a Int.
    Tycon f = addType("F", 1, ap(STAR, ap(STAR, STAR)), TYPE_SYNONYM, ap(either, var(0)));
    struct Case {
        Cell left, right;
        bool ok;
        const char* left0;  // variable 0 afterwards
    };
    const Case cases[] = {
        {ap(s, var(0)), listOf(intT), true, "Int"},
        {listOf(intT), ap(s, var(0)), true, "Int"},
        {var(0), ap(s, charT), true, "[Char]"},
        {ap(s, intT), ap(s, charT), false, nullptr},  // same synonym: arguments compared
        {ap(e, var(0)), fn2(either, charT, boolT), true, "Bool"},  // more arguments than its arity
        {ap(e, intT), fn2(either, intT, intT), false, nullptr},
        {fn2(f, var(0), intT), fn2(either, boolT, intT), true, "Bool"},
        {fn2(either, charT, var(0)), ap(ap(f, charT), ap(s, intT)), true, "[Int]"},
    };
    for (const Case& c : cases) {
        // Drops the previous case's binding of variable 0, which would otherwise decide the next
        // result.
        emptySubstitution();
        int b = vars(1);
        EXPECT_EQ(unifyTypes(c.left, b, c.right, b), c.ok) << typeText(c.left) << " ~ " << typeText(c.right);
        if (c.ok) {
            EXPECT_EQ(shown(var(0), b), c.left0) << typeText(c.left);
        }
    }
}

TEST_F(TypesUnify, SynonymOfHigherKindThroughVariableHead) {
    // m a against E Int, where the synonym E = Either Char has arity 0.
    Tycon e = addType("E", 0, ap(STAR, STAR), TYPE_SYNONYM, ap(either, charT));
    int b = vars(2);
    typeVarSlot(b).kind = ap(STAR, STAR);
    ASSERT_TRUE(unifyTypes(ap(var(0), var(1)), b, ap(e, intT), 0));
    // The printed type shows the synonym expanded, although the right side was written as E Int.
    EXPECT_EQ(shown(ap(var(0), var(1)), b), "Either Char Int");
}

TEST_F(TypesUnify, TestOnlyModeNeverBinds) {
    Tycon s = addType("S", 1, ap(STAR, STAR), TYPE_SYNONYM, listOf(var(0)));
    int b = vars(2);
    // Two different unbound variables count as unequal here, where unifyTypes would bind one to
    // the other.
    EXPECT_FALSE(sameTypes(var(0), b, var(1), b));
    EXPECT_FALSE(sameTypes(var(0), b, intT, 0));
    EXPECT_STREQ(unifyReason(), "types do not match");
    // The failed comparison with Int has left the variable unbound.
    EXPECT_EQ(typeVarSlot(b).binding, NIL);
    EXPECT_TRUE(sameTypes(arr(var(0), intT), b, arr(var(0), intT), b));
    EXPECT_TRUE(sameTypes(ap(s, charT), 0, listOf(charT), 0));
    // Afterwards unification binds again.
    EXPECT_TRUE(unifyTypes(var(0), b, intT, 0));

    EXPECT_TRUE(typesEquivalent(listOf(charT), ap(s, charT)));
    // A scheme differs from its bare body, and a qualified type differs from the plain one even
    // when its context is empty.
    EXPECT_FALSE(typesEquivalent(mkScheme(ap(STAR, STAR), listOf(var(0))), listOf(var(0))));
    EXPECT_FALSE(typesEquivalent(mkQualified(NIL, intT), intT));
}

TEST_F(TypesUnify, GeneralisationNumbersFreeVariablesInOrder) {
    int b = vars(3);
    // Numbers follow the first meeting from left to right, not the offsets: var(2) comes first and
    // becomes a, var(0) becomes b.
    Cell t = arr(var(2), arr(var(0), var(2)));
    markType(var(1), b);  // a fixed variable stays as itself
    Cell copy = copyGeneralised(arr(t, var(1)), b);
    // The fixed variable gets no letter and is printed with its slot number, b + 1.
    EXPECT_EQ(typeText(copy), "(a -> b -> a) -> _" + std::to_string(b + 1));
    EXPECT_EQ(genericCount(), 2);
    // Slot b + 2 was numbered first, so its kind * -> * leads the scheme's kinds.
    typeVarSlot(b + 2).kind = ap(STAR, STAR);
    EXPECT_EQ(kindText(schemeKinds(makeTypeScheme(copy, NIL))), "(* -> *) -> * -> *");

    // resetGenerics keeps the oldest numbers only.
    resetGenerics(1);
    EXPECT_EQ(typeText(copyGeneralised(arr(var(0), var(2)), b)), "b -> a");
    clearGenericMarks();
    EXPECT_EQ(typeText(copyGeneralised(arr(var(0), var(1)), b)), "a -> b");  // no longer fixed
}

TEST_F(TypesUnify, BindingsAreFollowedWhenMarking) {
    int b = vars(2);
    // Slot b is now a list of slot b + 1, so marking var(0) has to reach the free variable behind
    // the binding.
    bindTypeVar(b, listOf(var(1)), b);
    markType(var(0), b);
    EXPECT_EQ(typeVarSlot(b + 1).base, GEN_FIXED);
    // The result is left in currentType and currentBase. The base is b because that is where the
    // binding's own type is read.
    derefTypeVar(b);
    EXPECT_EQ(typeText(currentType()), "[b]");
    EXPECT_EQ(currentBase(), b);
}

// 1023 quantified variables fit in one type; the 1024th does not.
TEST_F(TypesUnify, QuantifiedVariableLimit) {
    // Builds an arrow type of n distinct variables. makeInt names a variable by its absolute slot
    // number, so the result is read at base 0; for n = 3 it is first+2 -> first+1 -> first.
    auto chain = [](int first, int n) {
        Cell t = makeInt(first);
        for (int i = 1; i < n; ++i) t = ap(ap(types::builtins().typeArrow, makeInt(first + i)), t);
        return t;
    };
    int first = vars(SUBSTITUTION_STEP);
    // The slots are reserved in two calls because a single request may not exceed
    // SUBSTITUTION_STEP.
    vars(MAX_GENERICS - SUBSTITUTION_STEP);
    copyGeneralised(chain(first, MAX_GENERICS - 1), 0);
    EXPECT_EQ(genericCount(), MAX_GENERICS - 1);
    // Without this the numbers already given would count towards the limit in the second copy.
    clearGenericMarks();
    EXPECT_EQ(failureOf([&] { copyGeneralised(chain(first, MAX_GENERICS), 0); }),
              "ERROR: Too many quantified type variables\n");
}

TEST_F(TypesUnify, SubstitutionGrowsInSteps) {
    // The limit applies to a single request: one slot more than a step fails even on an empty
    // substitution.
    EXPECT_EQ(failureOf([] { vars(SUBSTITUTION_STEP + 1); }), "ERROR: Substitution expanding too quickly\n");
    emptySubstitution();
    int first = vars(SUBSTITUTION_STEP);
    bindTypeVar(first, intT, 0);
    int next = vars(SUBSTITUTION_STEP);  // grows to two steps, keeping the slots in use
    // The first request began at slot 0, so the second begins right after its last slot.
    EXPECT_EQ(next, SUBSTITUTION_STEP);
    EXPECT_EQ(typeVarSlot(first).binding, intT);
    EXPECT_EQ(substitutionSize(), 2 * SUBSTITUTION_STEP);
    emptySubstitution();
    EXPECT_EQ(substitutionSize(), 0);
    // Numbering starts again at 0 once the substitution has been emptied.
    EXPECT_EQ(vars(1), 0);
}

TEST_F(TypesUnify, KindsOfTypes) {
    int b = vars(1);
    typeVarSlot(b).kind = ap(STAR, STAR);
    // An application has its head's kind with one argument removed: f of kind * -> * applied to
    // Int leaves *, and Either Int leaves * -> *.
    EXPECT_EQ(kindText(getKind(ap(var(0), intT), b)), "*");
    EXPECT_EQ(kindText(getKind(ap(either, intT), 0)), "* -> *");
    EXPECT_EQ(kindText(getKind(makeTuple(3), 0)), "* -> * -> * -> *");
    // A character cell is not a type, so getKind stops with an internal error instead of returning
    // a kind.
    EXPECT_EQ(failureOf([] { getKind(makeChar('x'), 0); }), "INTERNAL ERROR: getKind\n");
}

TEST_F(TypesUnify, InstantiationReadsTheSchemeAtFreshSlots) {
    Class eqClass = TypesTest::addClass("Eq", {});
    Cell body = mkQualified(cons(ap(eqClass, var(0)), NIL), arr(var(0), var(1)));
    Cell scheme = mkScheme(ap(STAR, ap(STAR, STAR)), body);
    // Uses up slots 0 to 4 so that a fresh base can be told from 0: the scheme's two variables
    // take slots 5 and 6, making the size 7.
    vars(5);
    instantiate(scheme);
    EXPECT_EQ(currentBase(), 5);
    EXPECT_EQ(substitutionSize(), 7);
    EXPECT_EQ(typeText(currentType()), "a -> b");
    EXPECT_EQ(predClass(fst(pendingContext())), eqClass);
    // A type without quantifiers takes no slots and is read at base 0; the context left by the
    // previous call must be gone.
    instantiate(intT);
    EXPECT_EQ(currentBase(), 0);
    EXPECT_EQ(pendingContext(), NIL);
}

}  // namespace
