// Type inference for expressions: the types of the expression forms, the
// dictionaries overloaded names and literals receive, defaulting at the
// prompt, and the type errors with their detail lines.
#include <functional>
#include <string>

#include "types_infer_fixture.h"

namespace {

using namespace storage;
using namespace types;
using types_test::failureOf;
using types_test::InferTest;

class TypesInferExpr : public InferTest {
protected:
    // The dictionary a dictionary variable has become, through the
    // indirections of entailment.
    static Cell dictionaryOf(Cell e) {
        while (isAp(e) && fst(e) == makeDictSelector(0)) e = snd(e);
        while (isTagged(e, DICT_PARAM)) return NIL;
        return e;
    }
};

TEST_F(TypesInferExpr, TypesOfExpressionForms) {
    struct Case {
        const char* what;
        std::function<Cell()> make;
        bool defaults;
        const char* type;
    };
    const Case cases[] = {
        {"a global", [] { return v("map"); }, false, "(a -> b) -> [a] -> [b]"},
        {"identity lambda", [] { return lambda({v("x")}, v("x")); }, false, "a -> a"},
        {"application", [] { return app(v("map"), {v("not")}); }, false, "[Bool] -> [Bool]"},
        {"constant function", [] { return lambda({v("x"), v("y")}, v("x")); }, false, "a -> b -> a"},
        {"literal", [] { return makeInt(1); }, false, "Num a => a"},
        {"literal defaulted", [] { return makeInt(1); }, true, "Int"},
        {"overloaded operator",
         [] { return lambda({v("x")}, app(mkVar(internText("==")), {v("x"), v("x")})); }, false,
         "Eq a => a -> Bool"},
        {"list", [] { return makePair(LIST_EXPR, cells({makeChar('a'), makeChar('b')})); }, false, "[Char]"},
        {"string", [] { return makePair(STRING_LIT, internText("hi")); }, false, "String"},
        {"tuple", [] { return app(makeTuple(2), {makeChar('a'), v("not")}); }, false, "(Char,Bool -> Bool)"},
        {"if", [this] { return ifThenElse(trueN, makeChar('a'), makeChar('b')); }, false, "Char"},
        {"superclass entailment",
         [] {
             // \x -> x <= x && x == x: Eq a follows from Ord a
             Cell le = app(mkVar(internText("<=")), {v("x"), v("x")});
             Cell eqx = app(mkVar(internText("==")), {v("x"), v("x")});
             return lambda({v("x")}, app(v("pairUp"), {le, eqx}));
         },
         false, "Ord a => a -> Bool"},
    };
    global("pairUp", arr(boolT, arr(boolT, boolT)));
    for (const Case& c : cases) {
        Cell e = keep(c.make());
        EXPECT_EQ(typeOf(e, c.defaults), c.type) << c.what;
    }
}

TEST_F(TypesInferExpr, OverloadedNamesAndLiteralsTakeDictionaries) {
    // 1 + 2 with defaulting: (+) and both literals get the Num Int dictionary.
    Cell plus = mkVar(internText("+"));
    Cell e = keep(app(plus, {makeInt(1), makeInt(2)}));
    EXPECT_EQ(typeOf(e, true), "Int");
    Cell typed = types::typedExpression();
    // ((+ d) (fromInt d 1)) (fromInt d 2), d resolved to one dictionary.
    Cell head = fst(fst(typed));
    ASSERT_TRUE(isAp(head));
    EXPECT_EQ(fst(head), findName(internText("+")));
    Cell d = dictionaryOf(snd(head));
    ASSERT_TRUE(isTagged(d, DICT_BLOCK));
    Cell lit = snd(typed);
    EXPECT_EQ(fst(fst(lit)), types::builtins().nameFromInt);
    EXPECT_EQ(dictionaryOf(snd(fst(lit))), d) << "the literal's dictionary is the same one";
    EXPECT_EQ(expText(typed), "1 + 2");
}

TEST_F(TypesInferExpr, RemainingContextMakesALambdaOverDictionaries) {
    Cell e = keep(app(mkVar(internText("==")), {makeInt(1)}));
    EXPECT_EQ(typeOf(e, false), "Num a => a -> Bool");
    Cell typed = types::typedExpression();
    ASSERT_TRUE(isTagged(typed, LAMBDA));
    Cell patterns = fst(snd(typed));
    ASSERT_EQ(listLength(patterns), 1) << "Eq a follows from Num a, one dictionary remains";
    EXPECT_TRUE(isTagged(fst(patterns), DICT_PARAM));
}

TEST_F(TypesInferExpr, TypeErrorsNameTheirContext) {
    struct Case {
        const char* what;
        std::function<Cell()> make;
        const char* report;
    };
    const Case cases[] = {
        {"application", [] { return app(v("not"), {makeChar('a')}); },
         "ERROR: Type error in application\n"
         "*** expression     : not 'a'\n"
         "*** term           : 'a'\n"
         "*** type           : Char\n"
         "*** does not match : Bool\n\n"},
        {"conditional", [&] { return ifThenElse(makeChar('a'), makeInt(1), makeInt(2)); },
         "ERROR: Type error in conditional\n"
         "*** expression     : if 'a' then 1 else 2\n"
         "*** term           : 'a'\n"
         "*** type           : Char\n"
         "*** does not match : Bool\n\n"},
        {"list", [this] { return makePair(LIST_EXPR, cells({makeChar('a'), trueN})); },
         "ERROR: Type error in list\n"
         "*** term           : True\n"
         "*** type           : Bool\n"
         "*** does not match : Char\n\n"},
        {"infinite type", [] { return lambda({v("x")}, app(v("x"), {v("x")})); },
         "ERROR: Type error in application\n"
         "*** expression     : x x\n"
         "*** term           : x\n"
         "*** type           : a -> b\n"
         "*** does not match : a\n"
         "*** because        : unification would give infinite type\n\n"},
    };
    for (const Case& c : cases) {
        Cell e = keep(c.make());
        EXPECT_EQ(failureOf([&] { typeOf(e); }), c.report) << c.what;
    }
}

TEST_F(TypesInferExpr, MissingInstances) {
    // if 1 then 2 else 3: the literal's variable becomes Bool, which has no Num.
    Cell e = keep(ifThenElse(makeInt(1), makeInt(2), makeInt(3)));
    EXPECT_EQ(failureOf([&] { typeOf(e); }), "ERROR: Bool is not an instance of class \"Num\"\n");
    Cell sum = keep(app(mkVar(internText("+")), {makeChar('a'), makeChar('b')}));
    EXPECT_EQ(failureOf([&] { typeOf(sum); }), "ERROR: Char is not an instance of class \"Num\"\n");
}

TEST_F(TypesInferExpr, DefaultingNeedsANumericClassAndAnInstance) {
    // show 1 at the prompt: Num and Show, defaulted to Int.
    Cell shown = keep(app(v("show"), {makeInt(1)}));
    EXPECT_EQ(typeOf(shown, true), "[Char]");
    // Without defaulting the variable is ambiguous but kept.
    Cell again = keep(app(v("show"), {makeInt(1)}));
    EXPECT_EQ(typeOf(again, false), "Num a => [Char]");
    // Eq alone is not numeric: nothing is defaulted.
    Cell eqOnly = keep(app(mkVar(internText("==")), {v("undefined"), v("undefined")}));
    EXPECT_EQ(typeOf(eqOnly, true), "Eq a => Bool");
}

TEST_F(TypesInferExpr, LetBindingsArePolymorphicAndCaseAlternativesAgree) {
    // let f = \x -> x in (f 'a', f True)
    Cell f = v("f");
    Cell binding = funBinding(f, NIL, {equation({v("x")}, v("x"))});
    Cell body = app(makeTuple(2), {app(v("f"), {makeChar('a')}), app(v("f"), {trueN})});
    Cell let = keep(makePair(LET_EXPR, makePair(cells({cells({binding})}), body)));
    EXPECT_EQ(typeOf(let), "(Char,Bool)");
    // case Just 'a' of { Just y -> y; Nothing -> 'b' }
    Cell alt1 = makePair(app(justN, {v("y")}), rhs(v("y")));
    Cell alt2 = makePair(nothingN, rhs(makeChar('b')));
    Cell scrutinee = app(justN, {makeChar('a')});
    Cell kase = keep(makePair(CASE_EXPR, makePair(scrutinee, cells({alt1, alt2}))));
    EXPECT_EQ(typeOf(kase), "Char");
    // case 'a' of { True -> 1 }
    Cell bad = keep(makePair(CASE_EXPR, makePair(makeChar('a'), cells({makePair(trueN, rhs(makeInt(1)))}))));
    EXPECT_EQ(failureOf([&] { typeOf(bad); }),
              "ERROR: Type error in case pattern\n"
              "*** term           : True\n"
              "*** type           : Bool\n"
              "*** does not match : Char\n\n");
}

TEST_F(TypesInferExpr, ComprehensionsAndDoRecordTheirMonad) {
    // [x | x <- "ab"] and [x | Just x <- ms, x] (a refutable generator and a guard)
    Cell gen = makePair(GEN_QUAL, makePair(v("x"), makePair(STRING_LIT, internText("ab"))));
    Cell comp = keep(makePair(LIST_COMP, makePair(v("x"), cells({gen}))));
    EXPECT_EQ(typeOf(comp), "[Char]");
    Cell typed = types::typedExpression();
    ASSERT_TRUE(isTagged(typed, MONAD_COMP));
    Cell node = typed;
    EXPECT_EQ(snd(fst(snd(node))), NIL) << "no MonadZero without a guard or a refutable pattern";

    global("ms", listOf(ap(maybe, boolT)));
    Cell refutable = makePair(GEN_QUAL, makePair(app(justN, {v("x")}), v("ms")));
    Cell guard = makePair(GUARD_QUAL, v("x"));
    Cell comp2 = keep(makePair(LIST_COMP, makePair(v("x"), cells({refutable, guard}))));
    EXPECT_EQ(typeOf(comp2), "[Bool]");
    EXPECT_NE(snd(fst(snd(types::typedExpression()))), NIL) << "MonadZero recorded";

    // do { x <- Just 'a'; return x }
    Cell doGen = makePair(GEN_QUAL, makePair(v("x"), app(justN, {makeChar('a')})));
    Cell doE = keep(makePair(DO_EXPR, makePair(app(v("return"), {v("x")}), cells({doGen}))));
    EXPECT_EQ(typeOf(doE), "Maybe Char");
    Cell dicts = fst(snd(types::typedExpression()));
    EXPECT_TRUE(isTagged(fst(dicts), DICT_PARAM) || isAp(fst(dicts)));
    EXPECT_EQ(snd(dicts), NIL);
}

TEST_F(TypesInferExpr, ExpressionSignatures) {
    // (\x -> x) :: Char -> Char, and 1 :: Int
    Cell sig = keep(makePair(SIG_EXPR, makePair(lambda({v("x")}, v("x")), arr(charT, charT))));
    EXPECT_EQ(typeOf(sig), "Char -> Char");
    Cell lit = keep(makePair(SIG_EXPR, makePair(makeInt(1), intT)));
    EXPECT_EQ(typeOf(lit), "Int");
    // not :: a -> a is too general.
    Cell bad = keep(makePair(SIG_EXPR, makePair(v("not"), scheme(1, arr(var(0), var(0))))));
    EXPECT_EQ(failureOf([&] { typeOf(bad); }),
              "ERROR: Declared type too general\n"
              "*** Expression    : not\n"
              "*** Declared type : a -> a\n"
              "*** Inferred type : Bool -> Bool\n\n");
}

TEST_F(TypesInferExpr, RunSTRejectsAnEscapingState) {
    Tycon st = builtins().typeST;
    builtins().skelST = fn2(st, var(0), var(1));
    global("newVar", scheme(1, ap(ap(st, var(0)), var(0))));  // forall s. ST s s
    global("pureST", scheme(1, ap(ap(st, var(0)), charT)));   // forall s. ST s Char
    global("returnST", scheme(2, arr(var(1), ap(ap(st, var(0)), var(1)))));  // a -> ST s a
    global("stateST", scheme(1, arr(var(0), ap(ap(st, var(0)), charT))));    // s -> ST s Char
    // forall s. Show s => ST s Char: a predicate on the state itself.
    global("showST", scheme(1, qualified({ap(show, var(0))}, ap(ap(st, var(0)), charT))));
    Cell ok = keep(makePair(RUNST, v("pureST")));
    EXPECT_EQ(typeOf(ok), "Char");
    // A predicate on the result goes outwards with it.
    Cell literal = keep(makePair(RUNST, app(v("returnST"), {makeInt(1)})));
    EXPECT_EQ(typeOf(literal), "Num a => a");
    Cell defaulted = keep(makePair(RUNST, app(v("returnST"), {makeInt(1)})));
    EXPECT_EQ(typeOf(defaulted, true), "Int");
    auto firstLine = [](const std::string& report) { return report.substr(0, report.find('\n')); };
    const char* escapes[] = {"the state in the result", "the state in the environment", "a predicate on the state"};
    std::function<Cell()> makes[] = {
        [] { return makePair(RUNST, v("newVar")); },
        [] { return lambda({v("x")}, makePair(RUNST, app(v("stateST"), {v("x")}))); },
        [] { return makePair(RUNST, v("showST")); },
    };
    for (int i = 0; i < 3; ++i) {
        Cell bad = keep(makes[i]());
        std::string report = failureOf([&] { typeOf(bad); });
        EXPECT_EQ(firstLine(report), "ERROR: Type error in encapsulation") << escapes[i] << "\n" << report;
    }
    Cell bad = keep(makePair(RUNST, v("newVar")));
    std::string report = failureOf([&] { typeOf(bad); });
    EXPECT_NE(report.find("*** term           : newVar\n"), std::string::npos) << report;
}

}  // namespace
