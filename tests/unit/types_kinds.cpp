// Kind inference: groups of (mutually recursive) data types, synonyms and
// classes, the quantifier kinds of their schemes, and kind errors in both
// the short and the full form.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "types/types.h"
#include "types_fixture.h"

namespace {

using namespace storage;
using namespace types;
using types_test::failureOf;

// The source line given to declarations and signatures; it appears in a message once a current
// file is set, as in the Test.hs case.
constexpr int LINE = 3;

// Makes declarations whose kinds are still open, as they stand before kindCheckGroup runs. The
// tests then read the inferred kinds back from the same type, class and name entries.
class TypesKinds : public types_test::TypesTest {
protected:
    using Constructor = std::pair<const char*, std::vector<Cell>>;

    // A list of n kind positions for kind inference to fill.
    static Cell kindSlots(int n) {
        Cell k = NIL;
        for (int i = 0; i < n; ++i) k = cons(NIL, k);
        return k;
    }
    // With no variables there is nothing to quantify, so the body stays a plain type instead of a
    // scheme with an empty kind list.
    static Cell scheme(int vars, Cell body) { return vars == 0 ? body : mkScheme(kindSlots(vars), body); }

    Tycon newType(const char* text, int arity, Cell what = DATA_TYPE) {
        Tycon t = addTycon(internText(text));
        tycon(t).arity = static_cast<int16_t>(arity);
        tycon(t).what = what;
        tycon(t).line = LINE;
        return t;
    }

    // The constructor functions of data type t as static analysis leaves
    // them: K :: a1 -> ... -> an -> t p0 ... p(m-1), quantified over the
    // parameters, with the declared context around the constructor list.
    void setConstructors(Tycon t, const std::vector<Constructor>& constructors, Cell context = NIL) {
        // The vectors live outside the machine stack, where the collector
        // does not look.
        for (const Constructor& c : constructors)
            for (Cell a : c.second) keep(a);
        keep(context);
        int m = tycon(t).arity;
        Cell result = t;
        // Applies the type to its parameters in order: arity 2 gives ap(ap(t, var(0)), var(1)), so
        // offset i is parameter i in the fields too.
        for (int i = 0; i < m; ++i) result = ap(result, var(i));
        Cell names = NIL;
        int k = 0;
        // Runs from the last constructor to the first because cons adds at the front; the finished
        // list is in declaration order.
        for (auto c = constructors.rbegin(); c != constructors.rend(); ++c, ++k) {
            Cell type = result;
            // Folds the fields from the right: fields A and B give A -> (B -> result).
            for (auto a = c->second.rbegin(); a != c->second.rend(); ++a) type = arr(*a, type);
            Name n = addName(internText(c->first), t);
            // k counts from the end, so numbers rise from 2 in declaration order: for Nil and
            // Cons, Cons has k = 0 and gets 2 - 1 - 0 + 2 = 3, and Nil has k = 1 and gets 2.
            name(n).number = static_cast<int16_t>(constructors.size() - 1 - k + 2);
            name(n).type = scheme(m, type);
            names = cons(n, names);
        }
        // A declared context wraps the whole list, so until kindCheckGroup has run, tycon(t).defn
        // may be a qualified cell and not a list.
        tycon(t).defn = context == NIL ? names : mkQualified(context, names);
    }

    Tycon synonym(const char* text, int arity, Cell rhs) {
        Tycon t = newType(text, arity, TYPE_SYNONYM);
        // The right-hand side refers to the parameters by offset, so the f of type Ap f = f Int is
        // var(0).
        tycon(t).defn = rhs;
        return t;
    }

    static Cell group(std::initializer_list<Cell> members) {
        Cell g = NIL;
        for (auto m = std::rbegin(members); m != std::rend(members); ++m) g = cons(*m, g);
        return g;
    }

    // A class with one member whose signature is given; kind left open.
    Class classWithMember(const char* text, int vars, Cell type, std::initializer_list<Class> supers = {}) {
        Class c = TypesTest::addClass(text, supers, 1);
        Name member = fst(cclass(c).members);
        name(member).line = LINE;
        // vars includes the class parameter, which must be offset 0 to match the predicate: empty
        // :: f a passes 2, with f at 0 and a at 1. The member's type is replaced here, before any
        // kind checking.
        name(member).type = scheme(vars, mkQualified(cons(ap(c, var(0)), NIL), type));
        return c;
    }
};

TEST_F(TypesKinds, MutuallyRecursiveDataTypes) {
    // data Rose f a = Rose a (f (Forest f a));  data Forest f a = Forest [Rose f a]
    Tycon rose = newType("Rose", 2);
    // Both types must exist before either gets its constructors, since each one's fields hold the
    // other's handle.
    Tycon forest = newType("Forest", 2);
    // Offset 0 is f and offset 1 is a. Applying f to a type gives it kind * -> *, and a is a field
    // by itself, so it has kind *.
    setConstructors(rose, {{"Rose", {var(1), ap(var(0), fn2(forest, var(0), var(1)))}}});
    setConstructors(forest, {{"Forest", {listOf(fn2(rose, var(0), var(1)))}}});
    // The two go in as one group because neither kind can be settled without the other.
    kindCheckGroup(group({rose, forest}));
    EXPECT_EQ(kindText(tycon(rose).kind), "(* -> *) -> * -> *");
    EXPECT_EQ(kindText(tycon(forest).kind), "(* -> *) -> * -> *");
    // The constructors' quantifier kinds are filled in as well.
    EXPECT_EQ(kindText(schemeKinds(name(fst(tycon(forest).defn)).type)), "(* -> *) -> * -> *");
    // The slots used during inference have been given back.
    EXPECT_EQ(substitutionSize(), 0);
}

TEST_F(TypesKinds, KindsOfSingleDeclarations) {
    struct Case {
        const char* what;
        // A function, so that each type is declared only when its turn in the loop comes.
        std::function<Tycon()> declare;
        const char* kind;
    };
    const Case cases[] = {
        {"data T f = K (f Int)",
         [&] {
             Tycon t = newType("T", 1);
             setConstructors(t, {{"K", {ap(var(0), intT)}}});
             return t;
         },
         "(* -> *) -> *"},
        {"data P a = P (unconstrained parameter)",
         [&] {
             Tycon t = newType("P", 1);
             // No field mentions the parameter, so nothing constrains its kind and it ends as *.
             setConstructors(t, {{"P", {}}});
             return t;
         },
         "* -> *"},
        {"data (Eq a) => Set a = Nil | Cons a (Set a)",
         [&] {
             Tycon t = newType("Set", 1);
             Class eq = TypesTest::addClass("Eq", {});
             setConstructors(t, {{"Nil", {}}, {"Cons", {var(0), ap(t, var(0))}}}, cons(ap(eq, var(0)), NIL));
             return t;
         },
         "* -> *"},
        {"type Ap f = f Int", [&] { return synonym("Ap", 1, ap(var(0), intT)); }, "(* -> *) -> *"},
        {"type E = Either Char", [&] { return synonym("E", 0, ap(either, charT)); }, "* -> *"},
    };
    for (const Case& c : cases) {
        Tycon t = c.declare();
        kindCheckGroup(group({t}));
        EXPECT_EQ(kindText(tycon(t).kind), c.kind) << c.what;
        // A synonym's defn is its expansion, so the check is for data types alone. Set is the one
        // case that goes in with a context, and its list must come out unwrapped.
        if (tycon(t).what == DATA_TYPE) {
            EXPECT_FALSE(isQualified(tycon(t).defn)) << c.what << ": the context stays with the constructors";
        }
    }
}

TEST_F(TypesKinds, ClassesTakeTheKindOfTheirParameter) {
    // class Container f where empty :: f a;  class Container f => Sized f where size :: f a -> Int
    Class container = classWithMember("Container", 2, ap(var(0), var(1)));
    Class sized = classWithMember("Sized", 2, arr(ap(var(0), var(1)), intT), {container});
    // The superclass is checked in a group of its own first, so its kind * -> * is known when
    // Sized is compared with it.
    kindCheckGroup(group({container}));
    kindCheckGroup(group({sized}));
    EXPECT_EQ(kindText(cclass(container).kind), "* -> *");
    EXPECT_EQ(kindText(cclass(sized).kind), "* -> *");
    EXPECT_EQ(kindText(schemeKinds(name(fst(cclass(sized).members)).type)), "(* -> *) -> * -> *");
}

TEST_F(TypesKinds, SignatureQuantifierKinds) {
    Cell sig = scheme(2, arr(ap(var(0), var(1)), var(1)));  // f a -> a
    // The empty kind slots are filled in place, which is why the same cell is read again below.
    kindCheckSignature(LINE, sig);
    EXPECT_EQ(kindText(schemeKinds(sig)), "(* -> *) -> * -> *");
}

TEST_F(TypesKinds, Errors) {
    Class functor = TypesTest::addClass("Fun", {});
    // Set by hand to * -> * so that the instance at Int and the superclass case below have a fixed
    // kind to clash with.
    cclass(functor).kind = ap(STAR, STAR);
    struct Case {
        const char* what;
        std::function<void()> check;
        const char* brief;  // with the k toggle off
        const char* full;   // with it on
    };
    const Case cases[] = {
        {"data T = K Maybe",
         [&] {
             Tycon t = newType("T", 0);
             // The constructor gets type Maybe -> T, and an arrow takes operands of kind *, while
             // Maybe alone has kind * -> *.
             setConstructors(t, {{"K", {maybe}}});
             kindCheckGroup(group({t}));
         },
         "ERROR: Illegal type \"Maybe -> T\" in constructor application\n\n",
         "ERROR: Kind error in constructor application\n"
         "*** expression     : Maybe -> T\n"
         "*** constructor    : Maybe\n"
         "*** kind           : * -> *\n"
         "*** does not match : *\n\n"},
        {"type F = Int Int",
         [&] { kindCheckGroup(group({synonym("F", 0, ap(intT, intT))})); },
         "ERROR: Illegal type \"Int Int\" in constructor application\n\n",
         "ERROR: Kind error in constructor application\n"
         "*** expression     : Int Int\n"
         "*** constructor    : Int\n"
         "*** kind           : *\n"
         "*** does not match : a -> b\n\n"},
        {"f :: a a -> Int, in a file",
         [&] {
             driver::setCurrentFile("Test.hs");
             // Applying a to itself needs a kind k equal to k -> b. No finite kind satisfies that,
             // hence the extra "because" line in the full form.
             kindCheckSignature(LINE, scheme(1, arr(ap(var(0), var(0)), intT)));
         },
         "ERROR \"Test.hs\" (line 3): Illegal type \"a a\" in constructor application\n\n",
         "ERROR \"Test.hs\" (line 3): Kind error in constructor application\n"
         "*** expression     : a a\n"
         "*** constructor    : a\n"
         "*** kind           : a -> b\n"
         "*** does not match : a\n"
         "*** because        : unification would give infinite kind\n\n"},
        {"instance Fun Int",
         [&] {
             Inst in = addInstance(functor, intT, 0);
             kindCheckInstance(in, ap(functor, intT));
         },
         "ERROR: Illegal type in class constraint\n\n",
         "ERROR: Kind error in class constraint\n"
         "*** constructor    : Int\n"
         "*** kind           : *\n"
         "*** does not match : * -> *\n\n"},
        {"default (Maybe)", [&] { kindCheckDefaults(LINE, cons(maybe, NIL)); },
         "ERROR: Illegal type in default type\n\n",
         "ERROR: Kind error in default type\n"
         "*** constructor    : Maybe\n"
         "*** kind           : * -> *\n"
         "*** does not match : *\n\n"},
        {"type S a = [a] used alone",
         [&] {
             Tycon s = synonym("S", 1, listOf(var(0)));
             // S has arity 1 but stands alone. The complaint is about the number of arguments, not
             // about kinds, so both toggle settings print the same text.
             kindCheckSignature(LINE, arr(s, intT));
         },
         "ERROR: Not enough arguments for type synonym \"S\"\n",
         "ERROR: Not enough arguments for type synonym \"S\"\n"},
        {"superclass of another kind",
         [&] {
             // Sub's kind is fixed to * by a data type's context in the same
             // group before its superclass Fun (kind * -> *) is compared.
             Class sub = TypesTest::addClass("Sub", {functor});
             Tycon t = newType("U", 1);
             // The field gives the parameter kind *, and the context Sub a passes that kind on to
             // Sub.
             setConstructors(t, {{"U", {var(0)}}}, cons(ap(sub, var(0)), NIL));
             kindCheckGroup(group({t, sub}));
         },
         "ERROR: Kind of class \"Sub\" does not match superclass \"Fun\"\n",
         "ERROR: Kind of class \"Sub\" does not match superclass \"Fun\"\n"},
    };
    // Each check runs twice, once per setting of the k toggle, so its declarations are made anew
    // on each call.
    for (const Case& c : cases) {
        driver::setToggle('k', false);
        EXPECT_EQ(failureOf(c.check), c.brief) << c.what;
        driver::setToggle('k', true);
        EXPECT_EQ(failureOf(c.check), c.full) << c.what;
        // Brings the checker back to its starting state between cases; those after the Test.hs
        // case expect messages without a file name.
        types::control(driver::RESET);
    }
}

}  // namespace
