// Fixity resolution of operator chains: precedence, associativity, unary
// minus and negative literals, and the ambiguity errors.
#include "input_fixture.h"

namespace {

using input_test::InputTest;
using namespace storage;

class FixityTest : public InputTest {
protected:
    // The base SetUp has to run first, since the operators are interned in the storage it
    // installs.
    void SetUp() override {
        InputTest::SetUp();
        declare("+", LEFT_ASS, 6);
        declare("-", LEFT_ASS, 6);
        declare("*", LEFT_ASS, 7);
        declare(":", RIGHT_ASS, 5);
        declare("==", NON_ASS, 4);
        declare("&&", RIGHT_ASS, 3);
        declare("^", RIGHT_ASS, 8);
        declare("<+", LEFT_ASS, 5);
        declare("+>", RIGHT_ASS, 5);
        // This shares level 6 with unary minus, and <+ and +> share level 5 with opposite
        // associativity; the ambiguity cases rely on both clashes.
        declare("-|", NON_ASS, 6);
    }
    static void declare(const char* op, int associativity, int precedence) {
        // Associativity and precedence travel as one number, their sum.
        recordSyntax(0, internText(op), associativity + precedence);
    }
};

TEST_F(FixityTest, PrecedenceAndAssociativity) {
    // Unary minus binds like binary minus: it negates all of a * b but only the a of a + b.
    // Directly before a lone literal it folds into the number, yet in - 2 ^ 2 the power is taken
    // first. M.+ binds looser than *, as + does, while the undeclared :+ binds tighter than minus.
    struct Case {
        const char* text;
        const char* tree;
    } cases[] = {
        {"a + b * c", "(+ a (* b c))"},
        {"a * b + c", "(+ (* a b) c)"},
        {"a + b + c", "(+ (+ a b) c)"},
        {"a : b : c", "(: a (: b c))"},
        {"a == b && c", "(&& (== a b) c)"},
        {"a `f` b", "(f a b)"},
        {"a M.+ b * c", "(M.+ a (* b c))"},
        {"- a * b", "(negate (* a b))"},
        {"- a + b", "(+ (negate a) b)"},
        {"- 2 ^ 2", "(negate (^ 2 2))"},
        {"- 2", "-2"},
        {"- 2.5", "-2.5"},
        {"- 40000", "-40000I"},
        {"- x", "(negate x)"},
        {"a * - b", "(* a (negate b))"},
        {"- a :+ b", "(negate (:+ a b))"},
        {"f x - 1 == y", "(== (- (f x) 1) y)"},
    };
    for (const Case& c : cases) EXPECT_EQ(expr(c.text), c.tree) << c.text;
}

TEST_F(FixityTest, Ambiguities) {
    // Undeclared operators such as `div` and <*> do not associate, so chaining them is an error.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"a == b == c", "Ambiguous use of operator \"==\" with \"==\""},
        {"a <+ b +> c", "Ambiguous use of operator \"<+\" with \"+>\""},
        {"a `div` b `div` c", "Ambiguous use of operator \"div\" with \"div\""},
        {"a <*> b <*> c", "Ambiguous use of operator \"<*>\" with \"<*>\""},
        {"- a -| b", "Ambiguous use of unary minus with \"-|\""},
    };
    for (const Case& c : cases) EXPECT_EQ(exprError(c.text), c.message) << c.text;
}

// Uses the plain fixture, because FixityTest already declares + as left associative and the infixr
// line would clash with that.
TEST_F(InputTest, FixityDeclaredInTheScript) {
    parseScript("infixr 6 +\nx = a + b + c\n");
    EXPECT_EQ(decls(), "[x = (+ a (+ b c))]");
    // A different fixity for the same operator is refused.
    EXPECT_EQ(scriptError("infixl 6 +\n"), "Attempt to redefine syntax of operator \"+\"");
}

}  // namespace
