// Printing types, contexts, predicates and kinds.
#include <functional>
#include <string>

#include "console/console.h"
#include "output/output.h"
#include "types/types.h"
#include "types_fixture.h"

namespace {

using namespace storage;
using namespace types;

class OutputTypes : public types_test::TypesTest {};

TEST_F(OutputTypes, Types) {
    Class eq = addClass("Eq", {});
    Class show = addClass("Show", {});
    // A synonym for [Char], which must print under its own name and not as its expansion.
    Tycon string = addType("String", 0, STAR, TYPE_SYNONYM, listOf(charT));
    Cell a = var(0), b = var(1), c = var(2);
    struct Case {
        Cell type;
        const char* text;
    };
    // The arrow groups to the right, so a function type needs parentheses as an argument but not
    // as a result. Variables run through the alphabet and then add a number: 25 would be z, 26 is
    // a1, 51 = 26 + 25 is z1 and 52 is a2. Integers, which stand for inference variables, print
    // with an underscore. A cell that is no type prints as a marker inside the otherwise normal
    // text.
    const Case cases[] = {
        {mkScheme(ap(STAR, ap(STAR, STAR)), arr(arr(a, b), arr(listOf(a), listOf(b)))), "(a -> b) -> [a] -> [b]"},
        {arr(a, arr(b, c)), "a -> b -> c"},
        {arr(arr(a, b), c), "(a -> b) -> c"},
        {mkScheme(ap(STAR, STAR), mkQualified(cons(ap(eq, a), NIL), arr(a, arr(a, boolT)))), "Eq a => a -> a -> Bool"},
        {mkQualified(cons(ap(eq, a), cons(ap(show, a), NIL)), arr(a, string)), "(Eq a, Show a) => a -> String"},
        {ap(maybe, ap(maybe, a)), "Maybe (Maybe a)"},
        {listOf(ap(maybe, a)), "[Maybe a]"},
        {fn2(either, a, arr(b, c)), "Either a (b -> c)"},
        {ap(maybe, arr(a, b)), "Maybe (a -> b)"},
        {ap(arrow, a), "(a->)"},
        {arrow, "->"},
        {list, "[]"},
        {fn2(makeTuple(2), a, listOf(b)), "(a,[b])"},
        {ap(makeTuple(2), a), "(,) a"},
        {makeTuple(3), "(,,)"},
        {unit, "()"},
        {makeTuple(0), "()"},
        {ap(a, b), "a b"},
        {arr(makeInt(12), var(26)), "_12 -> a1"},
        {fn2(either, var(51), var(52)), "Either z1 a2"},
        {arr(makeChar('x'), a), "(bad type) -> a"},
    };
    for (const Case& t : cases) EXPECT_EQ(typeText(t.type), t.text);
}

TEST_F(OutputTypes, ContextsAndPredicates) {
    Class eq = addClass("Eq", {});
    // Clears the captured output first, so the returned text comes from this one call.
    auto contextText = [](Cell preds) {
        types_test::clearOutput();
        output::printContext(stdout, preds);
        return types_test::output();
    };
    // The number of predicates decides the form: none gives `()`, one stands without parentheses,
    // and two are parenthesized with a comma.
    EXPECT_EQ(contextText(NIL), "()");
    EXPECT_EQ(contextText(cons(ap(eq, listOf(var(0))), NIL)), "Eq [a]");
    EXPECT_EQ(contextText(cons(ap(eq, var(0)), cons(ap(eq, ap(maybe, var(1))), NIL))), "(Eq a, Eq (Maybe b))");
    // Before resolution a predicate names its class by an identifier.
    EXPECT_EQ(predText(ap(mkCon(internText("Ord")), var(1))), "Ord b");
    EXPECT_EQ(predText(makeChar('x')), "<unknownPredicate>");
}

TEST_F(OutputTypes, Kinds) {
    struct Case {
        Cell kind;
        const char* text;
    };
    // A function kind is an application of argument kind to result kind, so ap(STAR, STAR) is `*
    // -> *`. As with types, just a function kind on the left of an arrow needs parentheses.
    const Case cases[] = {
        {STAR, "*"},
        {ap(STAR, STAR), "* -> *"},
        {ap(STAR, ap(STAR, STAR)), "* -> * -> *"},
        {ap(ap(STAR, STAR), STAR), "(* -> *) -> *"},
        {ap(ap(ap(STAR, STAR), STAR), ap(STAR, STAR)), "((* -> *) -> *) -> * -> *"},
        {ap(makeInt(3), var(1)), "_3 -> b"},
        {makeChar('x'), "(bad kind)"},
    };
    for (const Case& k : cases) EXPECT_EQ(kindText(k.kind), k.text);
}

TEST_F(OutputTypes, NullStreamCollectsText) {
    // With a null stream the text is collected in the shared buffer at this index, so it is set to
    // the start first.
    console::sharedTextIndex = 0;
    output::printType(nullptr, arr(intT, listOf(charT)));
    // The index now stands just past the last character written. The terminator is added here so
    // that the buffer can be compared as a C string.
    console::SharedTextBuffer[console::sharedTextIndex] = '\0';
    EXPECT_STREQ(console::SharedTextBuffer, "Int -> [Char]");
    // The collected text must not reach the console as well.
    EXPECT_EQ(types_test::output(), "");
}

}  // namespace
