// The code the compiler emits for the shapes whose code matters: calls that
// reuse the redex, strict and lazy conditionals, case analysis, literal
// tests, lifted local functions, local values, selectors, wrappers of
// strict constructors, constructor tables and the label limit.
#include <algorithm>

#include "compiler_fixture.h"

namespace {

using compiler_test::CompilerTest;
using namespace storage;

class CompilerCodeTest : public CompilerTest {};

const char* const NATURALS =
    "data Nat = Z | S Nat\n"
    "add Z n = n\n"
    "add (S m) n = S (add m n)\n";

std::string with(const char* more) { return std::string(NATURALS) + more; }

TEST_F(CompilerCodeTest, ACallWithTheSameFirstArgumentsReusesTheRedex) {
    load(with("loop x = loop x\n"
              "count n acc = count n (S acc)\n")
             .c_str());
    EXPECT_EQ(listing("loop"), "PUSH_ROOT 0\nRETURN_IND\n");
    // The node (count n) of the redex carries the first argument.
    EXPECT_EQ(listing("count"), "PUSH_SLOT 1\nPUSH_CELL S\nAPPLY 1\nPUSH_ROOT 1\nRETURN_APP\n");
}

TEST_F(CompilerCodeTest, ConditionalsAreTestsInStrictPositionsAndGraphsInLazyOnes) {
    ASSERT_EQ(loadError("both x y = x && y\n"
         "orr x y = x || y\n"
         "pick c = if c then 'a' else 'b'\n"
         "wrap c = Just (if c then 'a' else 'b')\n"), "<no error>");
    EXPECT_EQ(listing("both"),
              "EVAL_SLOT 2\nTEST_CON True else +6\nPUSH_SLOT 1\nRETURN_IND\nPUSH_CELL False\nRETURN_IND\n")
        << "x && y tests x without building a call of &&";
    EXPECT_EQ(listing("orr"),
              "EVAL_SLOT 2\nTEST_CON True else +6\nPUSH_CELL True\nRETURN_IND\nPUSH_SLOT 1\nRETURN_IND\n");
    EXPECT_EQ(listing("pick"),
              "EVAL_SLOT 1\nTEST_CON True else +6\nPUSH_CHAR 97\nRETURN_IND\nPUSH_CHAR 98\nRETURN_IND\n");
    EXPECT_EQ(listing("wrap"),
              "PUSH_CHAR 98\nPUSH_CHAR 97\nPUSH_SLOT 1\nPUSH_CELL _IF\nAPPLY 3\nPUSH_CELL Just\nRETURN_APP\n");
}

TEST_F(CompilerCodeTest, CaseAnalysisTestsOnlyTypesWithSeveralConstructors) {
    load(with("first (a, b) = a\n"
              "pred' (S n) = n\n"
              "pred' Z = Z\n"
              "three 3 = 'y'\n"
              "three _ = 'n'\n"
              "three :: Int -> Char\n")
             .c_str());
    EXPECT_EQ(listing("first"), "EVAL_SLOT 1\nPUSH_SLOT 3\nRETURN_IND\n") << "a pair needs no TEST_CON";
    EXPECT_EQ(listing("pred'"),
              "EVAL_SLOT 1\nTEST_CON S else +6\nPUSH_SLOT 2\nRETURN_IND\nTEST_CON Z else FAIL\nPUSH_CELL Z\n"
              "RETURN_IND\n");
    // The literal, the Num dictionary and the argument go to primPmInt.
    std::string code = listing("three");
    EXPECT_EQ(code.substr(0, code.find("PUSH_CELL pair")), "PUSH_SLOT 1\nPUSH_INT 3\n") << code;
    EXPECT_NE(code.find("(dictionary)\nPUSH_CELL primPmInt\nAPPLY 3\nEVAL_TOP\nTEST_CON True else +"),
              std::string::npos)
        << code;
}

TEST_F(CompilerCodeTest, LocalFunctionsTakeTheirFreeValuesFirst) {
    load(with("outer x = g Z where g y = add x y\n"
              "parity x = ev (S Z) where { ev Z = x; ev (S n) = od n; od Z = Z; od (S n) = ev n }\n"
              "shared x = (v, v) where v = add x x\n")
             .c_str());
    // g becomes a function of two arguments, x first.
    EXPECT_EQ(listing("outer").substr(0, 24), "PUSH_CELL Z\nPUSH_SLOT 1\n");
    std::vector<Name> pushed = namesPushed(nameOf("outer"));
    ASSERT_EQ(pushed.size(), 2u);
    Name g = pushed[1];
    EXPECT_EQ(name(g).arity, 2);
    EXPECT_EQ(listing(g), "PUSH_SLOT 1\nPUSH_SLOT 2\nPUSH_CELL add\nAPPLY 1\nRETURN_APP\n");
    // od never mentions x, but calls ev, which does: both take x.
    std::vector<Name> calls = namesPushed(nameOf("parity"));
    Name ev = calls.back();
    EXPECT_EQ(name(ev).arity, 2);
    std::vector<Name> fromEv = namesPushed(ev);
    ASSERT_FALSE(fromEv.empty());
    Name od = fromEv.back();
    EXPECT_EQ(name(od).arity, 2);
    // A where-bound value is a local value of the frame, built once.
    EXPECT_EQ(listing("shared").substr(0, 14), "ALLOC_HOLES 1\n");
}

TEST_F(CompilerCodeTest, ListComprehensionsRecurseOverTheListDirectly) {
    // With a guard the Monad dictionary is the list MonadZero's superclass;
    // it is still the list monad, so no >>= is called.
    load("positives :: [Int] -> [Int]\n"
         "positives xs = [x | x <- xs, x > 0]\n");
    std::string code = listing("positives");
    EXPECT_EQ(code.substr(0, 22), "PUSH_SLOT 1\nPUSH_CELL ");
    EXPECT_EQ(std::count(code.begin(), code.end(), '\n'), 3) << code;
    Name generator = namesPushed(nameOf("positives")).front();
    EXPECT_EQ(name(generator).arity, 1);
}

TEST_F(CompilerCodeTest, AConstantIsComputedOnce) {
    load(with("two = add (S Z) (S Z)\n").c_str());
    EXPECT_EQ(name(nameOf("two")).arity, 0);
    EXPECT_EQ(listing("two"),
              "PUSH_CELL Z\nPUSH_CELL S\nAPPLY 1\nPUSH_CELL Z\nPUSH_CELL S\nAPPLY 1\nPUSH_CELL add\nAPPLY 2\nRETURN\n");
    machine::reductionCount = 0;
    EXPECT_EQ(eval("two"), "(S (S Z))");
    int32_t first = machine::reductionCount;
    machine::reductionCount = 0;
    EXPECT_EQ(eval("two"), "(S (S Z))");
    EXPECT_LT(machine::reductionCount, first) << "the second use finds the value in the Name";
}

TEST_F(CompilerCodeTest, SelectorsWrappersAndConstructorTables) {
    load(with("data R = R { a :: Nat } | Q { a :: Nat, b :: Nat }\n"
              "data P = P !Nat Nat | P2 Nat !Nat !Nat\n"
              "data C = Red | Green | Blue deriving (Eq, Enum)\n")
             .c_str());
    EXPECT_EQ(listing("b"), "EVAL_SLOT 1\nTEST_CON Q else FAIL\nPUSH_SLOT 2\nRETURN_IND\n");
    // One test per constructor with the field; the last one fails to label 0.
    EXPECT_EQ(listing("a"),
              "EVAL_SLOT 1\nTEST_CON Q else +6\nPUSH_SLOT 3\nRETURN_IND\nTEST_CON R else FAIL\nPUSH_SLOT 2\n"
              "RETURN_IND\n");
    for (const char* k : {"P", "P2"}) {
        Cell defn = name(nameOf(k)).defn;
        ASSERT_TRUE(isPair(defn)) << k << " has strict fields";
        Name wrapper = snd(defn);
        EXPECT_EQ(name(wrapper).arity, name(nameOf(k)).arity);
        EXPECT_EQ(listing(wrapper), std::string("PUSH_CELL ") + k +
                                        (k[1] ? "\nAPPLY 1\nEVAL_APPLY\nEVAL_APPLY\nRETURN_IND\n" : "\nEVAL_APPLY\nRETURN_APP\n"));
    }
    EXPECT_EQ(name(nameOf("S")).defn, nameOf("S")) << "a constructor without strict fields stands for itself";
    Name red = nameOf("Red"), blue = nameOf("Blue");
    EXPECT_EQ(machine::constructorWithIndex(red, 2), blue);
    EXPECT_EQ(machine::constructorWithIndex(blue, 3), NIL);
    EXPECT_EQ(machine::constructorIndex(blue), 2);
}

TEST_F(CompilerCodeTest, CompiledDefinitionsKeepNoSyntaxTrees) {
    Name first = nameHwm();
    load(with("class C a where { c :: a -> Nat; c _ = Z }\n"
              "instance C Bool where { c True = S Z }\n"
              "f x = g x where g y = add y y\n"
              "(p, q) = (Z, S Z)\n")
             .c_str());
    // Functions, members and lifted functions hold their code; their
    // equations are gone.  Constructors and selectors keep what they stand for.
    for (Name n = first; n < nameHwm(); ++n) {
        if (name(n).number <= 0) {
            EXPECT_EQ(name(n).defn, NIL) << textString(name(n).text);
        }
    }
    for (Cell gs = analysis::bindingGroups(); isPair(gs); gs = snd(gs)) EXPECT_EQ(fst(gs), NIL);
}

TEST_F(CompilerCodeTest, NinetyNineLabelsFitInOneFunction) {
    // Each guard but the last needs a label of its own.
    auto guards = [](int n) {
        std::string s = std::string(NATURALS) + "isZ Z = True\nisZ _ = False\nf x";
        for (int i = 0; i < n; ++i) s += " | isZ x = Z";
        return s + "\n";
    };
    EXPECT_EQ(loadError(guards(100).c_str()), "<no error>");
    driver::dropScriptNamesFrom(1);
    EXPECT_EQ(loadError(guards(101).c_str()), "Compiled code too complex");
}

}  // namespace
