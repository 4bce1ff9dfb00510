// Scripts compiled through the loader and evaluated: each case loads one
// small script and checks the values of expressions over it.  The cases
// group the constructs of the language: local definitions and lifting,
// pattern matching with fall-through, records, comprehensions and do,
// classes and instances, constructors.
#include "compiler_fixture.h"

namespace {

using compiler_test::CompilerTest;

// Gives these cases a suite of their own on the shared fixture. A test loads its script once, and
// the reset after each evaluation rolls back that expression's temporary objects but leaves the
// script in place. TearDown drops the script's names, so a later test may define the same ones
// again, as `both` or `single` would be.
class CompilerEvalTest : public CompilerTest {};

// Prefixed to the scripts of the cases that do without number primitives. Values built from Z and
// S are rendered by constructor name, so two reads as (S (S Z)). `add` recurs on its first
// argument and rebuilds it around the second.
const char* const NATURALS =
    "data Nat = Z | S Nat\n"
    "add Z n = n\n"
    "add (S m) n = S (add m n)\n"
    "isZero Z = True\n"
    "isZero _ = False\n";

// NATURALS ends in a newline, so the added text starts at the left margin as new top-level
// definitions. The result owns its characters: keep it in a variable, or use c_str() within the
// same full expression.
std::string with(const char* more) { return std::string(NATURALS) + more; }

TEST_F(CompilerEvalTest, LocalDefinitionsAreLifted) {
    // The local functions differ in what they capture: `g` and the lambda in `addAll` use an
    // argument of the enclosing function, `go` captures nothing, `ev` and `od` call each other,
    // and `evens` is a local value that refers to itself. In `pairUp` the value `v` also depends
    // on the local function `f`, which holds `x`.
    std::string script = with(
        "double x = g x where g y = add x y\n"
        "addAll x ys = map (\\y -> add x y) ys\n"
        "pred' m = case m of { Z -> Z; S n -> n }\n"
        "twice f = f . f\n"
        "evens = e where e = Z : map (\\n -> S (S n)) e\n"
        "count xs = go xs Z where { go [] n = n; go (_:ys) n = go ys (S n) }\n"
        "evenOdd n = (ev n, od n) where { ev Z = True; ev (S m) = od m; od Z = False; od (S m) = ev m }\n"
        "pairUp x = let { f y = (x, y); v = f Z } in (v, f x)\n");
    // `evens` has no end, so the expression cuts it with `take 3`; otherwise render would stop at
    // the fixture's limit and add "...". For `evenOdd` at three, `ev` goes through od 2 and ev 1
    // to od 0, which is False, while `od` ends at ev 0, which is True.
    expectValues(script.c_str(), {
        {"double (S Z)", "(S (S Z))"},
        {"addAll (S Z) [Z, S Z]", "[(S Z),(S (S Z))]"},
        {"pred' (S (S Z))", "(S Z)"},
        {"twice S Z", "(S (S Z))"},
        {"take 3 evens", "[Z,(S (S Z)),(S (S (S (S Z))))]"},
        {"count \"abc\"", "(S (S (S Z)))"},
        {"evenOdd (S (S (S Z)))", "(False,True)"},
        {"pairUp (S Z)", "(((S Z),Z),((S Z),(S Z)))"},
        {"let idf x = x in (idf Z, idf True)", "(Z,True)"},
        {"(\\x y -> add y x) (S Z) Z", "(S Z)"},
    });
}

TEST_F(CompilerEvalTest, EquationsFallThroughInOrder) {
    // A guard that fails with no `otherwise` must go on to the next equation, not end the match.
    // For S Z, `classify` fails its guard and then matches the second equation; for S (S Z) the
    // outer S matches there but the inner Z does not, so the third answers. `both` likewise has to
    // try its first argument again after the second has failed.
    std::string script = with(
        "classify n | isZero n = \"zero\"\n"
        "classify (S Z) = \"one\"\n"
        "classify _ = \"many\"\n"
        "firstTwo (x:y:_) = Just (x, y)\n"
        "firstTwo _ = Nothing\n"
        "dup all@(x:_) = x : all\n"
        "vowel 'a' = True\n"
        "vowel 'e' = True\n"
        "vowel _ = False\n"
        "greet \"hi\" = \"hello\"\n"
        "greet s = s\n"
        "both (Just a) (Just b) = [a, b]\n"
        "both _ (Just b) = [b]\n"
        "both (Just a) _ = [a]\n"
        "both _ _ = []\n"
        "guarded x | isZero x = 'z' | otherwise = 'n'\n"
        "andAlso a b = if isZero a && isZero b then 'y' else 'n'\n"
        "orElse a b | isZero a || isZero b = 'y'\n"
        "orElse _ _ = 'n'\n");
    // "ho" and "h" fail the literal "hi" at different points, one on a differing character and one
    // on a list that ends early, and both must come back whole from `greet s`. A list of
    // characters is rendered in quotes, but an empty one prints as [] since no element shows its
    // type.
    expectValues(script.c_str(), {
        {"map classify [Z, S Z, S (S Z)]", "[\"zero\",\"one\",\"many\"]"},
        {"firstTwo \"xyz\"", "(Just ('x','y'))"},
        {"firstTwo \"x\"", "Nothing"},
        {"dup \"ab\"", "\"aab\""},
        {"map vowel \"abe\"", "[True,False,True]"},
        {"(greet \"hi\", greet \"ho\", greet \"h\")", "(\"hello\",\"ho\",\"h\")"},
        {"(both (Just 'a') (Just 'b'), both Nothing (Just 'b'), both (Just 'a') Nothing, both Nothing Nothing)",
         "(\"ab\",\"b\",\"a\",[])"},
        {"(guarded Z, guarded (S Z))", "('z','n')"},
        {"(andAlso Z Z, andAlso Z (S Z), andAlso (S Z) Z)", "('y','n','n')"},
        {"(orElse (S Z) Z, orElse (S Z) (S Z))", "('y','n')"},
    });
}

TEST_F(CompilerEvalTest, ANonExhaustiveMatchIsAProgramError) {
    // Neither equation covers one: S Z matches the outer S, its Z fails the inner S, and the
    // second equation wants Z itself. Two works because it steps straight down to Z.
    load(with("half (S (S n)) = S (half n)\nhalf Z = Z\n").c_str());
    EXPECT_EQ(eval("half (S (S Z))"), "(S Z)");
    EXPECT_NE(evalError("half (S Z)").find("Program error: {half (S Z)}"), std::string::npos)
        << evalError("half (S Z)");
}

TEST_F(CompilerEvalTest, RecordsAreConstructedSelectedAndUpdated) {
    // Field `a` belongs to both constructors, so `bump` must keep whichever constructor it is
    // given and copy the fields it does not name. The pattern `R {}` tests the constructor without
    // binding a field.
    std::string script = with(
        "data R = R { a :: Nat, b :: Bool } | Q { a :: Nat }\n"
        "r0 = R { a = Z, b = True }\n"
        "bump r = r { a = S (a r) }\n"
        "isR (R {}) = True\n"
        "isR _ = False\n"
        "flag R { b = x } = x\n");
    expectValues(script.c_str(), {
        {"(a r0, b r0)", "(Z,True)"},
        {"a (bump (bump r0))", "(S (S Z))"},
        {"b (bump r0)", "True"},
        {"a (bump (Q { a = Z }))", "(S Z)"},
        {"(isR r0, isR (Q Z))", "(True,False)"},
        {"flag (r0 { b = False })", "False"},
    });
    // This passes the type checker because Q is a constructor of the same type as R, so the
    // failure can appear only on evaluation.
    EXPECT_NE(evalError("b (Q Z)").find("Program error: {b (Q Z)}"), std::string::npos)
        << "a selector of a constructor without the field fails";
}

TEST_F(CompilerEvalTest, ComprehensionsAndDo) {
    // A pattern that does not match is no error here: `justs` skips the element, and `firstJust`
    // gives Nothing. The `if` without branches in `guardDo` is a guard statement. In `lets` the
    // guard tests `n`, not the new `m`, so [S Z, Z] keeps only Z and yields [S Z].
    std::string script = with(
        "pairs xs ys = [(x, y) | x <- xs, y <- ys]\n"
        "justs ms = [x | Just x <- ms]\n"
        "zeros ns = [n | n <- ns, isZero n]\n"
        "lets ns = [m | n <- ns, let m = S n, isZero n]\n"
        "step m = do { x <- m; Just (S x) }\n"
        "firstJust m = do { Just x <- m; return x }\n"
        "seqDo m = do { m; Just Z }\n"
        "guardDo n = do { x <- Just n; if isZero x; return x }\n");
    expectValues(script.c_str(), {
        {"pairs \"ab\" [Z]", "[('a',Z),('b',Z)]"},
        {"justs [Just 'a', Nothing, Just 'b']", "\"ab\""},
        {"zeros [Z, S Z, Z]", "[Z,Z]"},
        {"lets [S Z, Z]", "[(S Z)]"},
        {"(step (Just Z), step Nothing)", "((Just (S Z)),Nothing)"},
        {"(firstJust (Just (Just 'x')), firstJust (Just Nothing))", "((Just 'x'),Nothing)"},
        {"(seqDo (Just 'q'), seqDo (Nothing :: Maybe Char))", "((Just Z),Nothing)"},
        {"(guardDo Z, guardDo (S Z))", "((Just Z),Nothing)"},
    });
}

TEST_F(CompilerEvalTest, ClassesInstancesAndDerivedEquality) {
    // `sizes` has no signature and uses `size` at two types, the element and a list of it, so the
    // list instance must be built from the element's. For True, the list [x, x] adds one and one
    // to give two.
    std::string script = with(
        "class Size a where { size :: a -> Nat }\n"
        "instance Size Bool where { size True = S Z; size False = Z }\n"
        "instance Size a => Size [a] where { size [] = Z; size (x:xs) = add (size x) (size xs) }\n"
        "data T = L | N T T deriving Eq\n"
        "data C = Red | Green | Blue deriving (Eq, Enum)\n"
        "sizes x = (size x, size [x, x])\n");
    expectValues(script.c_str(), {
        {"size [True, False, True]", "(S (S Z))"},
        {"sizes True", "((S Z),(S (S Z)))"},
        {"(N L L == N L L, N L L == N L (N L L), L == N L L)", "(True,False,False)"},
        {"(Red == Red, Red == Blue)", "(True,False)"},
    });
}

TEST_F(CompilerEvalTest, ConstructorsStrictAndNewtype) {
    // `stop` fails when evaluated, because Z does not match S n. It therefore shows whether a
    // field has been forced.
    std::string script = with(
        "data P = P !Nat Nat\n"
        "newtype W = W Nat\n"
        "unW (W n) = n\n"
        "stop :: Nat\n"
        "stop = case Z of S n -> n\n"
        "firstP (P x _) = x\n"
        "secondP (P _ y) = y\n");
    // `stop` sits in the lazy second field of P in the first case and under the newtype
    // constructor in the last. Both must give their value without evaluating it; matching on W
    // forces nothing.
    expectValues(script.c_str(), {
        {"firstP (P (S Z) stop)", "(S Z)"},
        {"unW (W (S Z))", "(S Z)"},
        {"map unW [W Z]", "[Z]"},
        {"(\\(W n) -> n) (W (S Z))", "(S Z)"},
        {"(\\(W {}) -> 'w') (W stop)", "'w'"},
    });
    // `secondP` ignores the first field, so the error can come only from building P.
    EXPECT_NE(evalError("secondP (P stop Z)").find("Program error"), std::string::npos)
        << "a strict field is evaluated when the value is built: " << evalError("secondP (P stop Z)");
}

// The cases below need the arithmetic, comparison and control primitives.

TEST_F(CompilerEvalTest, NumericLiteralAndNPlusKPatterns) {
    // The second equation for 0 in `pick` can never be chosen, as the first one wins. An n+k
    // pattern matches only numbers of at least k: `down 5` binds n to 3, while `down 1` falls to
    // the next equation and returns 1. The literal in `huge` does not fit in 32 bits. `half`
    // answers with characters because render has no branch for a Double.
    expectValues(
        "fact :: Int -> Int\n"
        "fact 0 = 1\n"
        "fact (n+1) = (n+1) * fact n\n"
        "pick :: Int -> Char\n"
        "pick 0 = 'a'\n"
        "pick 1 = 'b'\n"
        "pick 0 = 'c'\n"
        "pick _ = 'd'\n"
        "half :: Double -> Char\n"
        "half 0.5 = 'h'\n"
        "half _ = 'n'\n"
        "huge :: Integer -> Char\n"
        "huge 123456789012 = 'y'\n"
        "huge _ = 'n'\n"
        "down (n+2) = n\n"
        "down n = n\n"
        "caseOne x = case x of { 1 -> 'a'; _ -> 'b' }\n",
        {
            {"fact 7", "5040"},
            {"map pick [0, 1, 2]", "\"abd\""},
            {"(half 0.5, half 1.5)", "('h','n')"},
            {"(huge 123456789012, huge 12)", "('y','n')"},
            {"(down (5 :: Int), down (1 :: Int))", "(3,1)"},
            {"(caseOne (1 :: Int), caseOne (2 :: Int))", "('a','b')"},
        });
}

TEST_F(CompilerEvalTest, PatternBindingsAndLazyPatterns) {
    // Loading must not match these bindings, or `[bad]` against the two characters of "no" would
    // spoil the whole script. The guards of `(u, v)` read `p`, itself bound by another pattern.
    expectValues(
        "(p, q) = (1 :: Int, 'q')\n"
        "[single] = \"s\"\n"
        "[bad] = \"no\"\n"
        "Just (r, s) = Just (2 :: Int, 3 :: Int)\n"
        "lazy ~(a, b) = 'l'\n"
        "lazier ~(a, b) = a + b\n"
        "whereBound x = y + z where (y, z) = (x, x + 1)\n"
        "letBound x = let (m:ms) = x in (m, ms)\n"
        "(u, v) | p > 0 = ('+', '+')\n"
        "       | otherwise = ('-', '-')\n",
        {
            {"(p, q, single)", "(1,'q','s')"},
            {"r + s", "5"},
            {"lazy undefined", "'l'"},
            {"lazier (3, 4)", "7"},
            {"whereBound (5 :: Int)", "11"},
            {"letBound \"abc\"", "('a',\"bc\")"},
            {"(u, v)", "('+','+')"},
        });
    EXPECT_NE(evalError("bad").find("Program error"), std::string::npos)
        << "a refutable pattern binding fails when its variable is used: " << evalError("bad");
}

TEST_F(CompilerEvalTest, ClassDefaultsSuperclassesAndLocalOverloading) {
    // The default `single` goes through the instance's own `insert` and `empty`, and the default
    // `same` takes == from the superclass Eq. `isEven` and `isOdd` count down to 0, so their
    // arguments must not be negative.
    expectValues(
        "class Container f where\n"
        "    empty :: f a\n"
        "    insert :: a -> f a -> f a\n"
        "    toL :: f a -> [a]\n"
        "    single :: a -> f a\n"
        "    single x = insert x empty\n"
        "newtype Box a = Box [a]\n"
        "instance Container Box where\n"
        "    empty = Box []\n"
        "    insert x (Box xs) = Box (x : xs)\n"
        "    toL (Box xs) = xs\n"
        "class Eq a => Named a where\n"
        "    name :: a -> String\n"
        "    same :: a -> a -> Bool\n"
        "    same x y = x == y\n"
        "data Colour = Red | Green | Blue deriving (Eq, Ord, Enum, Bounded, Show)\n"
        "instance Named Colour where name c = show c\n"
        "double x = let twice y = y + y in (twice x, twice (x * 1.5))\n"
        "isEven 0 = True\n"
        "isEven n = isOdd (n - 1)\n"
        "isOdd 0 = False\n"
        "isOdd n = isEven (n - 1)\n",
        {
            {"toL (single 'x' :: Box Char)", "\"x\""},
            {"(same Red Red, same Red Blue, name Green)", "(True,False,\"Green\")"},
            {"[minBound .. maxBound :: Colour]", "[Red,Green,Blue]"},
            {"(compare Red Blue, succ Red, fromEnum Blue)", "(LT,Green,2)"},
            {"double (2 :: Double) == (4, 6)", "True"},
            {"(isEven (10 :: Int), isOdd (7 :: Int))", "(True,True)"},
        });
}

TEST_F(CompilerEvalTest, ConditionalsAndStrictnessInLazyPositions) {
    // `choose` puts its conditional inside a list element, where it is delayed rather than tested
    // on entry. `forced` returns a constant, so only `seq` makes its argument matter.
    expectValues(
        "choose c = [if c then 'y' else 'n']\n"
        "forced x = x `seq` 'f'\n"
        "guardValue x = v where v | x > 0 = 'p' | otherwise = 'q'\n",
        {
            {"(choose True, choose False)", "(\"y\",\"n\")"},
            {"forced (1 :: Int)", "'f'"},
            {"(guardValue (1 :: Int), guardValue (0 :: Int))", "('p','q')"},
            {"strict (\\x -> 'k') (2 :: Int)", "'k'"},
        });
    EXPECT_NE(evalError("forced (undefined :: Int)").find("Program error"), std::string::npos);
}

}  // namespace
