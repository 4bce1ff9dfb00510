// A parse survives garbage collections in its middle: in the
// collect-at-every-allocation build every allocation of the lexer, the
// parser's actions and the fixity resolution runs a full collection, with
// the machine-stack scan off, so a partial tree held anywhere but the
// evaluation stack and the subsystems' roots would be lost and reused.
#include "input_fixture.h"

namespace {

using input_test::InputTest;
using namespace storage;

class StressParse : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        setStackScan(false);
        recordSyntax(0, internText("+"), LEFT_ASS + 6);
        recordSyntax(0, internText("*"), LEFT_ASS + 7);
    }
    void TearDown() override {
        setStackScan(true);
        InputTest::TearDown();
    }
};

TEST_F(StressParse, ExpressionTreesSurviveCollections) {
    EXPECT_EQ(expr("(\\x -> [x * 2 + 1, - 3, 70000]) (let y = 'c' in y) \"s\""),
              "(LAMBDA([x]; LIST_EXPR([(+ (* x 2) 1), -3, 70000I])) LET_EXPR([y = 'c']; y) \"s\")");
    EXPECT_EQ(expr("[(a, b) | a <- [1 .. 10], let b = a * a, b + 1 > 3]").substr(0, 21), "LIST_COMP(((,) a b); ");
}

TEST_F(StressParse, ScriptDeclarationsSurviveCollections) {
    parseScript("module S where\n"
                "data T a = C a !Int | D deriving Eq\n"
                "class Eq a => K a where { k :: a -> a }\n"
                "f x | x > 0 = x * 2\n"
                "    | otherwise = g x where g y = y + 1\n"
                "h = do { a <- m; return (a, 0x10000) }\n");
    EXPECT_EQ(listLength(analysis::valueDecls()), 2);
    Cell t = snd(fst(analysis::declarations().typeDecls));
    EXPECT_EQ(input_test::showList(fst(fst(snd(t)))), "[(C a STRICT_MARK(Int)), D]");
    Cell h = fst(analysis::valueDecls());
    EXPECT_EQ(input_test::show(snd(snd(h))), "DO_EXPR((return ((,) a 65536I)); [GEN_QUAL(a; m)])");
}

}  // namespace
