// The grammar's trees: expressions, sections, lists, tuples, bindings with
// guards and where, the declarations handed to static analysis, modules,
// imports and exports, and the syntax errors with their contexts.
#include <string>

#include "input_fixture.h"

namespace {

using input_test::InputTest;
using input_test::show;
using input_test::showList;
using namespace storage;

// Ranges turn into applications of the enumFrom family. A right section swaps its operator's
// arguments with flip, while a left section is a plain partial application. `(- 1)` is the
// exception: it is the negative literal, not a section. A trailing `where` gives the same LET_EXPR
// as a let would. The last two rows show that patterns are accepted by the expression grammar and
// get their own tags.
TEST_F(InputTest, ExpressionShapes) {
    struct Case {
        const char* text;
        const char* tree;
    } cases[] = {
        {"[1 ..]", "(enumFrom 1)"},
        {"[1, 3 ..]", "(enumFromThen 1 3)"},
        {"[1 .. 9]", "(enumFromTo 1 9)"},
        {"[1, 3 .. 9]", "(enumFromThenTo 1 3 9)"},
        {"[]", "[]"},
        {"(x, y, z)", "((,,) x y z)"},
        {"(,,)", "(,,)"},
        {"()", "()"},
        {"(+ 1)", "(flip + 1)"},
        {"(`div` 2)", "(flip div 2)"},
        {"(x +)", "(+ x)"},
        {"(- 1)", "-1"},
        {"(-)", "-"},
        {"\\x y -> x", "LAMBDA([x, y]; x)"},
        {"if a then b else c", "IF_EXPR(a; b; c)"},
        {"x :: Int", "SIG_EXPR(x; Int)"},
        {"f x where x = 1", "LET_EXPR([x = 1]; (f x))"},
        {"runST m", "RUNST(m)"},
        {"~(a, _)", "LAZY_PAT(((,) a WILDCARD))"},
        {"xs@(x:_)", "AS_PAT(xs; (: x WILDCARD))"},
    };
    for (const Case& c : cases) EXPECT_EQ(expr(c.text), c.tree) << c.text;
}

TEST_F(InputTest, ComprehensionsAndDoBlocks) {
    // The result expression comes first in the tree, then the qualifiers in source order.
    EXPECT_EQ(expr("[x | x <- xs, x > 0]"), "LIST_COMP(x; [GEN_QUAL(x; xs), GUARD_QUAL((> x 0))])");
    EXPECT_EQ(expr("[a, b]"), "LIST_EXPR([a, b])");
    // The last statement is taken out of the list and becomes the result, so the list holds the
    // statements before it. A bare `m` is an EXPR_QUAL, and an `if` without branches becomes a
    // guard.
    EXPECT_EQ(expr("do { m; return 1 }"), "DO_EXPR((return 1); [EXPR_QUAL(m)])");
    EXPECT_EQ(expr("do { x <- m; if x; return x }"),
              "DO_EXPR((return x); [GEN_QUAL(x; m), GUARD_QUAL(x)])");
    // A generator in last place leaves nothing to serve as the result, so it is refused.
    EXPECT_EQ(exprError("do { x <- m }"), "Last generator in do {...} must be an expression");
}

TEST_F(InputTest, BindingsWithGuardsAndWhere) {
    parseScript("f x | x > 0 = 1 | otherwise = 0 where y = 2\n");
    // The script has one binding, so the head of the list is taken directly. It is a pair of
    // left-hand and right-hand side.
    Cell binding = fst(analysis::valueDecls());
    EXPECT_EQ(show(fst(binding)), "(f x)");
    Cell rhs = snd(binding);
    // The `where` wraps the whole guard list, so its names are visible in both guards. The tag is
    // asserted first because the fst and snd steps below make sense only for this shape.
    ASSERT_TRUE(isTagged(rhs, LET_EXPR));
    EXPECT_EQ(input_test::showDecls(fst(snd(rhs))), "[y = 2]");
    Cell guards = snd(snd(rhs));
    ASSERT_TRUE(isTagged(guards, GUARD_LIST));
    EXPECT_EQ(show(guards), "GUARD_LIST((> x 0) = 1; otherwise = 0)");
    // A new script replaces the declarations of the previous one, so the binding of f no longer
    // appears. The names of the signature come out last first.
    parseScript("f, g :: Int\n");
    EXPECT_EQ(decls(), "[[g, f] :: Int]");
}

TEST_F(InputTest, DeclarationsHandedOver) {
    // One script covers the declaration kinds, and the order of its lines fixes the indices used
    // below: T, U, V, N and P are type declarations 0 to 4.
    parseScript("data T a = C a | D\n"
                "data U = K { f, g :: Int }\n"
                "data V = S !Int Bool\n"
                "newtype N = N Int deriving (Eq, Show)\n"
                "type P = (Int, Int)\n"
                "class Eq a => Ord a where { x :: a }\n"
                "instance Eq a => Eq [a]\n"
                "default (Int, Double)\n"
                "primitive plus \"primPlusInt\", minus :: Int -> Int -> Int\n");
    const analysis::Declarations& d = analysis::declarations();
    // Lists are last first; each entry is pair(line, parts).
    auto nthEntry = [](Cell list, int k) { return snd(nth(listLength(list) - 1 - k, list)); };
    // The parts of a type declaration nest as pair(head, pair(pair(constructors, deriving),
    // kind)). The checks below follow this layout: fst(fst(...)) reaches the constructors,
    // snd(fst(...)) the deriving list and snd(snd(...)) the kind. Constructors, unlike
    // declarations, keep source order.
    Cell t = nthEntry(d.typeDecls, 0);
    EXPECT_EQ(show(fst(t)), "(T a)");
    EXPECT_EQ(showList(fst(fst(snd(t)))), "[(C a), D]");
    EXPECT_EQ(snd(snd(t)), DATA_TYPE);
    Cell u = nthEntry(d.typeDecls, 1);
    // The innermost pair's first part is the constructor list, and the outermost fst takes its
    // first element. A labelled constructor holds pair(constructor, field groups), and a group
    // begins with its names, here in source order.
    Cell labelled = fst(fst(fst(snd(u))));
    ASSERT_TRUE(isTagged(labelled, LABELLED_CON));
    EXPECT_EQ(show(fst(snd(labelled))), "K");
    EXPECT_EQ(showList(fst(fst(snd(snd(labelled))))), "[f, g]");
    // The strictness mark wraps just the field written with `!`; Bool stays bare.
    EXPECT_EQ(showList(fst(fst(snd(nthEntry(d.typeDecls, 2))))), "[(S STRICT_MARK(Int) Bool)]");
    Cell n = nthEntry(d.typeDecls, 3);
    EXPECT_EQ(showList(snd(fst(snd(n)))), "[Eq, Show]");
    EXPECT_EQ(snd(snd(n)), NEW_TYPE);
    EXPECT_EQ(snd(snd(nthEntry(d.typeDecls, 4))), TYPE_SYNONYM);
    // The class and the instance share a shape: after the line number is dropped, the first part
    // is pair(context, head). In the instance head, `[a]` appears as the list constructor applied
    // to a.
    Cell cls = snd(fst(d.classDecls));
    EXPECT_EQ(showList(fst(fst(cls))), "[(Eq a)]");
    EXPECT_EQ(show(snd(fst(cls))), "(Ord a)");
    EXPECT_EQ(show(snd(fst(snd(fst(d.instanceDecls))))), "(Eq ([] a))");
    EXPECT_EQ(showList(snd(fst(d.defaultDecls))), "[Int, Double]");
    Cell prim = snd(fst(d.primDecls));
    // The names are last first. One with an explicit string is an application to that string, and
    // one without stays a bare name.
    EXPECT_EQ(showList(fst(prim)), "[minus, (plus \"primPlusInt\")]");
}

TEST_F(InputTest, ModulesImportsAndExports) {
    parseScript("module M (f, T(..), module N) where\n"
                "import N hiding (f)\n"
                "import qualified Q as R (g)\n"
                "import \"nowhere.hs\"\n"
                "f = 1\n");
    Module m = currentModule();
    EXPECT_STREQ(textString(module(m).text), "M");
    // Exports are last first. `T(..)` becomes T paired with ALL_ITEMS, and a re-exported module
    // has its own tag.
    EXPECT_EQ(showList(module(m).exports), "[MODULE_EXPORT(N), (T ALL_ITEMS), f]");
    // The pairs are (name used as qualifier, module). The plain import of N is here too, as (N N),
    // because its names may also be written qualified; `as R` gives (R Q).
    EXPECT_EQ(showList(module(m).qualImports), "[(\"nowhere.hs\" \"nowhere.hs\"), (R Q), (N N)]");
    // Q is missing because a qualified import brings no unqualified names. An import without a
    // list stands for everything, and `hiding` keeps the names to leave out.
    EXPECT_EQ(showList(analysis::declarations().unqualImports), "[(\"nowhere.hs\" ALL_ITEMS), (N HIDING_LIST([f]))]");
    EXPECT_EQ(showList(input::importNames()), "[\"nowhere.hs\", Q, N]");

    // Without a header the script is the module Main exporting itself.
    parseScript("g = 2\n");
    EXPECT_STREQ(textString(module(currentModule()).text), "Main");
    EXPECT_EQ(showList(module(currentModule()).exports), "[MODULE_EXPORT(Main)]");
}

TEST_F(InputTest, FixityDeclarationsOnlyAtTheStart) {
    parseScript("infixr 5 +++\ninfix ***\nx = a +++ b +++ c\n");
    // Associativity and precedence are stored as one sum. An operator declared without a number
    // gets precedence 9, as `***` shows.
    EXPECT_EQ(operatorSyntax(internText("+++")), RIGHT_ASS + 5);
    EXPECT_EQ(operatorSyntax(internText("***")), NON_ASS + 9);
    // The fixity takes effect within the same script: right associativity groups a +++ b +++ c
    // from the right.
    EXPECT_EQ(decls(), "[x = (+++ a (+++ b c))]");
    EXPECT_EQ(showList(analysis::declarations().fixityOps), "[***, +++]");
    // One binding is enough to end the stretch where fixity declarations are allowed, so the
    // keyword itself becomes the unexpected token.
    EXPECT_EQ(scriptError("x = 1\ninfixl 6 <+>\n"), "Syntax error in input (unexpected keyword \"infixl\")");
    EXPECT_EQ(scriptError("infixl 10 <+>\n"), "Precedence value must be an integer in the range [0..9]");
}

// The context in a message names the construct being parsed when the bad token arrives. The first
// three scripts contain no brace: the unexpected `}' is the one the layout rule supplies at the
// end of input. The later rows parse as syntax but break a rule on the form of a class, instance
// or data head, such as one argument per class or distinct variables under an instance's type
// constructor.
TEST_F(InputTest, SyntaxErrorsNameTheirContext) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"f x = (x\n", "Syntax error in expression (unexpected `}')"},
        {"f x = \n", "Syntax error in expression (unexpected `}')"},
        {"f x\n", "Syntax error in declaration (unexpected `}')"},
        {"module 1\n", "Syntax error in module definition (unexpected numeric literal)"},
        {"import 2\n", "Syntax error in import declaration (unexpected numeric literal)"},
        {"type 3 = Int\n", "Syntax error in type defn lhs (unexpected numeric literal)"},
        {"data T = 4\n", "Syntax error in data type definition (unexpected numeric literal)"},
        {"primitive 5 :: Int\n", "Syntax error in primitive defn (unexpected numeric literal)"},
        {"f :: Int -> 6\n", "Syntax error in type expression (unexpected numeric literal)"},
        {"f = case x of A = 7\n", "Syntax error in case expression (unexpected `=')"},
        {"class C a b\n", "Class \"C\" must have exactly one argument"},
        {"class C [a]\n", "Argument of class \"C\" must be a variable"},
        {"instance Eq (Maybe Int)\n", "Type variable expected in instance type"},
        {"instance Eq a\n", "Illegal type expression in instance declaration"},
        {"data T (Maybe a) = C\n", "Illegal left hand side in datatype definition"},
        {"data M.T = C\n", "Illegal left hand side in datatype definition"},
        {"f :: (a \\ b) => a\n",
         "Attempt to use Typed Records with Extensions\nwhile parsing a type context. This feature is disabled in "
         "this build of Tarn."},
        {"f = (x = 1)\n",
         "Attempt to use Typed Records with Extensions\nwhile parsing an expression. This feature is disabled in "
         "this build of Tarn."},
    };
    for (const Case& c : cases) EXPECT_EQ(scriptError(c.script), c.message) << c.script;
    // These are the accepted neighbours of the rejected heads above: `Maybe a` passes where `Maybe
    // Int` fails, and a tuple, list, unit or function type may head an instance.
    for (const char* fine : {"class Eq a => Ord a\n", "instance Eq (a, b)\n", "instance Eq [a]\n",
                             "instance Eq (Maybe a)\n", "instance Eq ()\n", "instance Eq (a -> b)\n"})
        EXPECT_EQ(storage_test::failureOf([&] { parseScript(fine); }), "<no error>") << fine;
}

TEST_F(InputTest, ParserOverflow) {
    // The parentheses are never closed, yet the error is not about the end of input: the parser
    // runs out of room while still reading them.
    std::string deep(200, '(');
    EXPECT_EQ(exprError(deep.c_str()), "Parser overflow");
}

}  // namespace
