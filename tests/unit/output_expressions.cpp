// Printing expressions: operators by fixity with the fewest parentheses,
// hidden dictionary arguments and literal conversions, tuples, literals
// with their escapes, abbreviated constructs and the depth limit.
#include <string>

#include "output/output.h"
#include "prims/prims.h"
#include "types/types.h"
#include "types_fixture.h"

namespace {

using namespace storage;

// Expression graphs are built by hand with the helpers below, and each test compares the text from
// expText with the exact string expected. The fixities recorded in SetUp decide where that text
// needs parentheses.
class OutputExpressions : public types_test::TypesTest {
protected:
    void SetUp() override {
        TypesTest::SetUp();
        // Levels 6 and 7 let x + y * z stand bare while (x + y) * z keeps its parentheses. Within
        // one left-associative level x - y - z is bare, but x - (y - z) is not.
        fixity("+", LEFT_ASS, 6);
        fixity("-", LEFT_ASS, 6);
        fixity("*", LEFT_ASS, 7);
        // An ordinary name with a fixity prints infix in backquotes, x `div` y; map, which gets
        // none here, stays in prefix form.
        fixity("div", LEFT_ASS, 7);
        // With no associativity, an == inside another == at the same level is parenthesized even
        // on the left: (x == y) == z.
        fixity("==", NON_ASS, 4);
        fixity(">", NON_ASS, 4);
        // The mirror image of minus: f $ x $ y is the bare form of nesting on the right, and
        // nesting on the left gives (f $ x) $ y.
        fixity("$", RIGHT_ASS, 0);
    }
    // Associativity and precedence are added into one number, so prec must be too small to reach
    // the next associativity's values.
    static void fixity(const char* op, int assoc, int prec) { recordSyntax(0, internText(op), assoc + prec); }
    static Cell v(const char* s) { return makePair(VAR_NAME, internText(s)); }
    // Differs from v in the tag alone, which makes the name print as (+) when it stands by itself.
    static Cell op(const char* s) { return makePair(VAR_SYMBOL, internText(s)); }
    static Cell con(const char* s) { return makePair(CON_NAME, internText(s)); }
    static Cell app(Cell f, Cell x) { return ap(f, x); }
    // Application is curried: the result is (f x) y, so wrapping it in another app adds a third
    // argument.
    static Cell app(Cell f, Cell x, Cell y) { return ap(ap(f, x), y); }
    static Cell infix(const char* o, Cell l, Cell r) { return app(op(o), l, r); }
    // The text is in stored form: a NUL is spelled backslash 0 and a backslash is doubled, because
    // a raw NUL would end the C string.
    static Cell str(const char* text) { return makePair(STRING_LIT, internText(text)); }
    static Cell tagged(Cell tag, Cell a, Cell b) { return makePair(tag, makePair(a, b)); }
    // An Integer as the lexer makes it for a literal too large for an Int.
    static Cell big(const char* decimal) { return prims::bigFromDecimalText(decimal); }
};

TEST_F(OutputExpressions, OperatorsAndApplications) {
    Cell x = v("x"), y = v("y"), z = v("z"), f = v("f");
    // Stands for a dictionary argument, which must leave no trace in the printed text.
    Cell dict = makePair(DICT_PARAM, newDictText());
    Name equals = addName(internText("=="), NIL);
    Name fromInt = addName(internText("fromInt"), NIL);
    // The literal conversion is recognized through this entry. Applied to a dictionary and 3 it
    // prints as 3, but with the variable n it stays visible as fromInt n.
    types::builtins().nameFromInt = fromInt;
    struct Case {
        Cell e;
        const char* text;
    };
    // Hidden dictionaries do not count as operands: == with a dictionary and x is still a section,
    // (x ==). With an operand too many, the infix part becomes a parenthesized function, (x + y)
    // z.
    const Case cases[] = {
        {infix("+", x, infix("*", y, z)), "x + y * z"},
        {infix("*", infix("+", x, y), z), "(x + y) * z"},
        {infix("-", x, infix("-", y, z)), "x - (y - z)"},
        {infix("-", infix("-", x, y), z), "x - y - z"},
        {infix("$", f, infix("$", x, y)), "f $ x $ y"},
        {infix("$", infix("$", f, x), y), "(f $ x) $ y"},
        {infix("==", infix("==", x, y), z), "(x == y) == z"},
        {app(f, app(v("g"), x), y), "f (g x) y"},
        {app(v("div"), x, y), "x `div` y"},
        {app(v("div"), x), "(x `div`)"},
        {app(op("+"), x), "(x +)"},
        {app(app(op("+"), x, y), z), "(x + y) z"},
        {app(v("map"), op("+"), v("xs")), "map (+) xs"},
        // A method applied to its dictionary and two arguments.
        {app(app(equals, dict), x, y), "x == y"},
        {app(f, app(ap(equals, ap(makeDictSelector(2), dict)), x)), "f (x ==)"},
        {equals, "(==)"},
        {app(app(fromInt, dict), makeInt(3)), "3"},
        {app(f, x, app(app(fromInt, dict), v("n"))), "f x (fromInt n)"},
        {app(makeTuple(2), x, y), "(x,y)"},
        {app(makeTuple(2), x), "(x,)"},
        {app(makeTuple(3), x), "(x,,)"},
        {makeTuple(2), "(,)"},
        {makeTuple(0), "()"},
        {app(app(makeTuple(2), x, y), z), "(x,y) z"},
        {app(f, app(app(makeTuple(2), x, y), z)), "f ((x,y) z)"},
        {app(makePair(ADDPAT, 1), v("n")), "n + 1"},
        {app(f, app(makePair(ADDPAT, 1), v("n"))), "f (n + 1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(expText(c.e), c.text);
}

TEST_F(OutputExpressions, Constructs) {
    Cell x = v("x"), f = v("f"), c = v("c");
    Cell dict = makePair(DICT_PARAM, newDictText());
    Cell rhsX = makePair(makeInt(5), x);  // a right-hand side (line, expression)
    // The parameter list starts with a dictionary, which is skipped, leaving \x y.
    Cell lambda = tagged(LAMBDA, cons(dict, cons(x, cons(v("y"), NIL))), rhsX);
    // With no visible parameter left, the whole lambda disappears and just its body x is printed.
    Cell onlyDicts = tagged(LAMBDA, cons(dict, NIL), rhsX);
    Cell cond = makePair(IF_EXPR, makePair(c, makePair(x, v("y"))));
    Cell sig = tagged(SIG_EXPR, x, intT);
    Class eq = addClass("Eq", {});
    // The scheme binds one type variable, var(0) in both the predicate and the type, and it is
    // printed as the letter a.
    Cell sigScheme = tagged(SIG_EXPR, x,
                            types::mkScheme(ap(STAR, STAR), types::mkQualified(cons(ap(eq, var(0)), NIL), arr(var(0), var(0)))));
    Cell gen = tagged(GEN_QUAL, x, v("xs"));
    Cell guard = makePair(GUARD_QUAL, infix(">", x, makeInt(0)));
    Cell comp = tagged(LIST_COMP, x, cons(gen, cons(guard, cons(makePair(LET_QUAL, NIL), NIL))));
    // The three shapes of a field: a value (a = 1), a bare name (b), and a name bound to itself,
    // which is shortened to c.
    Cell fields = cons(ap(v("a"), makeInt(1)), cons(v("b"), cons(ap(v("c"), v("c")), NIL)));
    struct Case {
        Cell e;
        const char* text;
    };
    // Constructs such as if, let, lambda and signatures are bare at the top but parenthesized as
    // an argument or operand. A negative Integer is treated alike, f (-12345), and 10005 checks
    // that inner zeros survive the conversion to decimal.
    const Case cases[] = {
        {lambda, "\\x y -> x"},
        {app(f, lambda), "f (\\x y -> x)"},
        {onlyDicts, "x"},
        {cond, "if c then x else y"},
        {app(f, cond), "f (if c then x else y)"},
        {infix("+", x, cond), "x + (if c then x else y)"},
        {tagged(LET_EXPR, NIL, x), "let {...} in x"},
        {infix("+", tagged(LET_EXPR, NIL, x), x), "(let {...} in x) + x"},
        {tagged(CASE_EXPR, x, NIL), "case x of {...}"},
        {makePair(DO_EXPR, NIL), "do {...}"},
        {sig, "x :: Int"},
        {app(f, sig), "f (x :: Int)"},
        {sigScheme, "x :: Eq a => a -> a"},
        {makePair(LIST_EXPR, cons(makeInt(1), cons(x, NIL))), "[1,x]"},
        {comp, "[ x | x<-xs, x > 0, let {...} ]"},
        {tagged(AS_PAT, x, app(con("Just"), v("y"))), "x@(Just y)"},
        {makePair(LAZY_PAT, app(makeTuple(2), x, v("y"))), "~(x,y)"},
        {app(f, makePair(RUNST, v("m"))), "f (runST m)"},
        {tagged(RECORD_CON, con("R"), fields), "R{a = 1, b, c}"},
        {makePair(RECORD_UPD, makePair(x, makePair(NIL, cons(ap(v("a"), makeInt(2)), NIL)))), "x{a = 2}"},
        {makePair(INDIRECT, x), "^x"},
        {WILDCARD, "_"},
        {makeDictSelector(3), "#3"},
        {makeFloat(2.0), "2.0"},
        {big("-12345"), "-12345"},
        {app(f, big("-12345")), "f (-12345)"},
        {big("10005"), "10005"},
        {big("12345678901234567890"), "12345678901234567890"},
        {BIG_ZERO, "0"},
        {addInstance(eq, list, 1), "Eq_[]"},
    };
    for (const Case& t : cases) EXPECT_EQ(expText(t.e), t.text);
}

TEST_F(OutputExpressions, Literals) {
    struct Case {
        Cell e;
        const char* text;
    };
    // Each kind of literal escapes its own quote and leaves the other alone. Some C++ strings are
    // split in two because a hex escape takes every hex digit after it: unsplit, the a after \x0e
    // would become part of the escape.
    const Case cases[] = {
        {makeChar('a'), "'a'"},
        {makeChar('\''), "'\\''"},
        {makeChar('\n'), "'\\n'"},
        {makeChar('"'), "'\"'"},
        {str("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\""},
        {str("\x0eH"), "\"\\SO\\&H\""},     // \SOH would read back as one character
        {str("\x0e" "a"), "\"\\SOa\""},
        {str("\x80" "5x"), "\"\\128\\&5x\""},  // a numeric escape before a digit
        {str("\\0z\\\\"), "\"\\NULz\\\\\""},   // stored NUL and backslash
    };
    for (const Case& c : cases) EXPECT_EQ(expText(c.e), c.text);
}

TEST_F(OutputExpressions, DeepNestingIsCutOff) {
    // Wraps x in n applications of f from the inside out, so x is the deepest part: nested(2) is f
    // (f x).
    auto nested = [&](int n) {
        Cell e = v("x");
        for (int i = 0; i < n; ++i) e = ap(v("f"), e);
        return e;
    };
    // Ten levels must print in full and twenty must not, which leaves the exact limit open between
    // them.
    EXPECT_EQ(expText(nested(10)), "f (f (f (f (f (f (f (f (f (f x)))))))))");
    std::string deep = expText(nested(20));
    // The x occurs just once, at the bottom, so its absence shows that printing stopped before
    // reaching it.
    EXPECT_EQ(deep.find('x'), std::string::npos) << deep;
    EXPECT_NE(deep.find("..."), std::string::npos) << deep;
    // A second expression starts again at the top.
    EXPECT_EQ(expText(nested(2)), "f (f x)");
}

}  // namespace
