// The control primitives (fall-through, catching, selection, conditionals,
// strictness, tracing, member dictionaries) and the primitives behind
// derived instances of an enumeration.
#include <functional>

#include "prims_fixture.h"
#include "types/types.h"

namespace {

using namespace prims_test;
using namespace storage;

class ControlTest : public PrimsTest {
protected:
    static Cell failName() { return prims::names().fail; }
    static Cell errorOf(const char* message) { return apply("error", {string(message)}); }
    static Cell just(Cell x) { return apply(types::builtins().nameJust, {x}); }
    static Cell nothing() { return types::builtins().nameNothing; }
    static Cell tru() { return types::builtins().nameTrue; }
    static Cell fals() { return types::builtins().nameFalse; }
    // f on: the program error as printed; f off: what the catching
    // evaluation returned, checked to be the given expression.
    static void expectFailure(std::function<Cell()> build, std::function<Cell(Cell)> failing) {
        driver::setToggle('f', true);
        std::string shown = value(build());
        EXPECT_NE(shown.find("Program error: "), std::string::npos) << shown;
        driver::setToggle('f', false);
        Cell e = build();
        EXPECT_EQ(value(e), "{fail}");
        EXPECT_EQ(machine::failingExpression(), failing(e));
        driver::setToggle('f', true);
    }
};

// fatbar falls back to its second argument exactly when the first fails
// with _FAIL, also while f reports every other failure at once.
TEST_F(ControlTest, FatbarFallsThroughOnlyOnFail) {
    for (bool terminate : {true, false}) {
        driver::setToggle('f', terminate);
        EXPECT_EQ(value(apply("fatbar", {failName(), number(2)})), "2");
        EXPECT_EQ(value(apply("fatbar", {number(1), number(2)})), "1");
        EXPECT_EQ(value(apply("fatbar", {apply("fatbar", {failName(), failName()}), number(3)})), "3");
        // A fall-through that fails again is the failure of _FAIL.
        Cell both = apply("fatbar", {failName(), failName()});
        if (terminate) {
            EXPECT_NE(value(both).find("Program error: "), std::string::npos);
        } else {
            EXPECT_EQ(value(both), "{fail}");
            EXPECT_EQ(machine::failingExpression(), failName());
        }
    }
    // Any other failure is not recovered from: error "x" is reported, not y.
    driver::setToggle('f', true);
    std::string shown = value(apply("fatbar", {errorOf("x"), number(2)}));
    EXPECT_NE(shown.find("Program error: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("x"), std::string::npos) << shown;
    driver::setToggle('f', false);
    Cell error = errorOf("x");
    EXPECT_EQ(value(apply("fatbar", {error, number(2)})), "{fail}");
    EXPECT_EQ(machine::failingExpression(), error);
    // _FAIL inside a catching evaluation that is not a fatbar's is an
    // ordinary failure there, with f on too.
    driver::setToggle('f', true);
    shown = value(apply("fatbar", {apply("catchError", {failName()}), number(2)}));
    EXPECT_NE(shown.find("Program error: "), std::string::npos) << shown;
}

TEST_F(ControlTest, CatchErrorWithFOff) {
    driver::setToggle('f', false);
    EXPECT_EQ(value(apply("catchError", {apply("primQuotInt", {number(1), number(0)})})), "Nothing");
    EXPECT_EQ(value(apply("catchError", {errorOf("boom")})), "Nothing");
    EXPECT_EQ(value(apply("catchError", {number(5)})), "Just(5)");
    // Only the failure of x itself is caught, not of what x holds.
    EXPECT_EQ(value(apply("catchError", {just(errorOf("inner"))})), "Just(Just({fail}))");
}

TEST_F(ControlTest, ErrorRowsFailWithTheirRedex) {
    expectFailure([] { return errorOf("message"); }, [](Cell e) { return e; });
    expectFailure([] { return keep(failName()); }, [](Cell) { return failName(); });
    expectFailure([] { return keep(prims::names().blackHole); }, [](Cell) { return prims::names().blackHole; });
    expectFailure([] { return apply("undefMem", {number(0)}); }, [](Cell e) { return e; });
    expectFailure([] { return apply("outBounds", {number(0), number(1)}); }, [](Cell e) { return e; });
    expectFailure([] { return keep(prims::names().undefinedArrayElement); },
                  [](Cell) { return prims::names().undefinedArrayElement; });
}

TEST_F(ControlTest, SelectionConditionalsAndStrictness) {
    Cell pairCon = makeTuple(2);
    EXPECT_EQ(value(apply("sel", {types::builtins().nameJust, just(number(7)), number(1)})), "7");
    EXPECT_EQ(value(apply("sel", {pairCon, pair(number(1), number(2)), number(2)})), "2");
    expectFailure([] { return apply("sel", {types::builtins().nameJust, nothing(), number(1)}); },
                  [](Cell e) { return e; });
    EXPECT_EQ(value(apply("if", {apply("primEqInt", {number(1), number(1)}), number(1), errorOf("no")})), "1");
    EXPECT_EQ(value(apply("if", {fals(), errorOf("no"), number(2)})), "2");
    EXPECT_EQ(value(apply("seq", {number(1), number(2)})), "2");
    EXPECT_EQ(value(apply("primUnsafeCoerce", {number(3)})), "3");
    driver::setToggle('f', false);
    // seq and strict evaluate what they are given before going on; a lazy
    // application would fail only inside the constructor's field.
    EXPECT_EQ(value(apply("seq", {errorOf("first"), number(2)})), "{fail}");
    EXPECT_EQ(value(apply("strict", {types::builtins().nameJust, errorOf("arg")})), "{fail}");
    EXPECT_EQ(value(apply(types::builtins().nameJust, {errorOf("arg")})), "Just({fail})");
    EXPECT_EQ(value(apply("strict", {prim("primNegInt"), apply("primPlusInt", {number(1), number(2)})})), "-3");
    EXPECT_EQ(value(apply("primUnsafeCoerce", {just(errorOf("lazy"))})), "Just({fail})");
}

TEST_F(ControlTest, TraceWritesItsStringFirst) {
    EXPECT_EQ(value(apply("trace", {string("hi\\\\there"), number(5)})), "5");
    EXPECT_EQ(output(), "hi\\there");
}

// makeMem d m applies m to one dictionary per entry of its evidence list,
// each built relative to d: here a dictionary cell as it stands and slot 1
// of d.
TEST_F(ControlTest, MakeMemberBuildsTheEvidence) {
    Cell d = keep(makeDictionary(2));
    Cell other = keep(makeDictionary(1));
    Cell inSlot = keep(makeDictionary(1));
    dictSlot(d, 1) = inSlot;
    Name member = addName(internText("member"), NIL);
    name(member).arity = 3;  // still a partial application with two dictionaries
    types::memberEvidence(member) = cons(other, cons(makeOffset(1), NIL));
    machine::eval(apply("makeMem", {d, member}));
    EXPECT_EQ(machine::resultHead, member);
    ASSERT_EQ(machine::resultArgCount, 2);
    EXPECT_EQ(machine::top(), other);
    EXPECT_EQ(stackAt(stackPointer() - 1), inSlot);
}

TEST_F(ControlTest, EnumerationPrimitives) {
    auto bounds = [this](Name l, Name h) { return pair(l, h); };
    EXPECT_EQ(value(apply("conCmp", {red, blue})), "LT");
    EXPECT_EQ(value(apply("conCmp", {blue, blue})), "EQ");
    EXPECT_EQ(value(apply("conCmp", {just(number(1)), nothing()})), "GT");
    EXPECT_EQ(value(apply("enRange", {bounds(red, blue)})), "[Red,Green,Blue]");
    EXPECT_EQ(value(apply("enRange", {bounds(blue, red)})), "[]");
    EXPECT_EQ(value(apply("enIndex", {bounds(red, blue), green})), "1");
    EXPECT_EQ(value(apply("enIndex", {bounds(green, blue), blue})), "1");
    EXPECT_EQ(value(apply("enInRng", {bounds(green, blue), red})), "False");
    EXPECT_EQ(value(apply("enInRng", {bounds(green, blue), blue})), "True");
    EXPECT_EQ(value(apply("enToEn", {red, number(2)})), "Blue");
    EXPECT_EQ(value(apply("enToEn", {one, number(0)})), "One");
    EXPECT_EQ(value(apply("enFrEn", {blue})), "2");
    EXPECT_EQ(value(apply("enFrEn", {one})), "0");
    EXPECT_EQ(value(apply("enFrom", {green})), "[Green,Blue]");
    EXPECT_EQ(value(apply("enFrom", {blue})), "[Blue]");
    EXPECT_EQ(value(apply("enFrom", {one})), "[One]");
    EXPECT_EQ(value(apply("enFrTo", {blue, red})), "[]");
    EXPECT_EQ(value(apply("enFrTo", {green, green})), "[Green]");
    EXPECT_EQ(value(apply("enFrTo", {red, blue})), "[Red,Green,Blue]");
    EXPECT_EQ(value(apply("enFrTh", {red, green})), "[Red,Green,Blue]");
    EXPECT_EQ(value(apply("enFrTh", {blue, green})), "[Blue,Green,Red]");
    EXPECT_EQ(value(apply("enFrTh", {red, blue})), "[Red,Blue]");
    EXPECT_EQ(value(apply("enFrTh", {blue, red})), "[Blue,Red]");
    // The same constructor twice repeats it for ever: take three.
    Cell repeated = apply("enFrTh", {one, one});
    machine::eval(repeated);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(machine::resultHead, types::builtins().nameCons);
        EXPECT_EQ(machine::top(), one);
        machine::eval(stackAt(stackPointer() - 1));
    }
    for (int n : {3, -1}) expectFailure([this, n] { return apply("enToEn", {red, number(n)}); }, [](Cell e) { return e; });
    expectFailure([this] { return apply("enToEn", {one, number(1)}); }, [](Cell e) { return e; });
    expectFailure([this, bounds] { return apply("enIndex", {bounds(green, blue), red}); }, [](Cell e) { return e; });
}

}  // namespace
