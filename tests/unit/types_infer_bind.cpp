// Type inference for bindings: binding groups with mutual recursion and
// overloading, declared signatures, ambiguity, the monomorphism restriction
// with its defaulting, classes with default members and instances whose
// members need their context.
#include <string>

#include "types_infer_fixture.h"

namespace {

using namespace storage;
using namespace types;
using types_test::failureOf;
using types_test::InferTest;

class TypesInferBind : public InferTest {
protected:
    // The error report of a script check, after its progress line.
    template <typename F>
    static std::string checkFailure(F&& f) {
        std::string text = failureOf(f);
        std::size_t at = text.find("ERROR");
        return at == std::string::npos ? text : text.substr(at);
    }
    Cell eqOp() { return mkVar(internText("==")); }
    Cell plusOp() { return mkVar(internText("+")); }
};

TEST_F(TypesInferBind, MutuallyRecursiveOverloadedGroupSharesItsDictionary) {
    // isEven n = if n == 0 then True else isOdd n;  isOdd m = isEven m
    Cell isEven = v("isEven"), isOdd = v("isOdd");
    Cell body = ifThenElse(app(eqOp(), {v("n"), makeInt(0)}), trueN, app(v("isOdd"), {v("n")}));
    Cell even = funBinding(isEven, NIL, {equation({v("n")}, body)});
    Cell oddCall = app(v("isEven"), {v("m")});
    Cell odd = funBinding(isOdd, NIL, {equation({v("m")}, oddCall)});
    checkGroups({group({even, odd})});
    EXPECT_EQ(typeOfName("isEven"), "Num a => a -> Bool");
    EXPECT_EQ(typeOfName("isOdd"), "Num a => a -> Bool");
    // Each takes one dictionary parameter, and the recursive call passes it on.
    Cell oddEquation = fst(snd(odd));
    ASSERT_EQ(listLength(fst(oddEquation)), 2);
    Cell dict = fst(fst(oddEquation));
    EXPECT_TRUE(isTagged(dict, DICT_PARAM));
    Cell call = snd(snd(oddEquation));
    Cell callee = fst(call);
    ASSERT_TRUE(isAp(callee)) << "the occurrence of isEven became isEven applied to a dictionary";
    EXPECT_EQ(textOf(fst(callee)), textOf(isEven));
    EXPECT_EQ(snd(callee), dict);
}

TEST_F(TypesInferBind, SignaturesAreCheckedAndMayBeMoreSpecific) {
    // twice :: (Char -> Char) -> Char -> Char;  twice f x = f (f x)
    Cell twiceSig = arr(arr(charT, charT), arr(charT, charT));
    Cell twice = funBinding(v("twice"), twiceSig,
                            {equation({v("f"), v("x")}, app(v("f"), {app(v("f"), {v("x")})}))});
    // same :: Eq a => a -> a -> Bool;  same = (==)  (not restricted: it has a signature)
    Cell sameSig = scheme(1, qualified({ap(eq, var(0))}, arr(var(0), arr(var(0), boolT))));
    Cell same = funBinding(v("same"), sameSig, {equation({}, eqOp())});
    checkGroups({group({twice}), group({same})});
    EXPECT_EQ(typeOfName("twice"), "(Char -> Char) -> Char -> Char");
    EXPECT_EQ(typeOfName("same"), "Eq a => a -> a -> Bool");

    // g :: a -> a;  g x = not x
    Cell g = funBinding(v("g"), scheme(1, arr(var(0), var(0))), {equation({v("x")}, app(v("not"), {v("x")}))});
    EXPECT_EQ(checkFailure([&] { checkGroups({group({g})}); }),
              "ERROR: Declared type too general\n"
              "*** Expression    : g\n"
              "*** Declared type : a -> a\n"
              "*** Inferred type : Bool -> Bool\n\n");
}

TEST_F(TypesInferBind, AnAmbiguousInferredTypeIsRejected) {
    // h y = undefined == undefined: Eq on a variable the type never mentions.
    Cell h = funBinding(v("h"), NIL, {equation({v("y")}, app(eqOp(), {v("undefined"), v("undefined")}))});
    EXPECT_EQ(checkFailure([&] { checkGroups({group({h})}); }),
              "ERROR: Ambiguous type signature in inferred type\n"
              "*** ambiguous type : Eq b => a -> Bool\n"
              "*** assigned to    : h\n\n");
}

TEST_F(TypesInferBind, MonomorphismRestriction) {
    // x = 3 at the top level is restricted, and defaulting makes it Int.
    Cell x = funBinding(v("x"), NIL, {equation({}, makeInt(3))});
    // k y = let z = 3 in z + y: z passes its Num outwards to k.
    Cell zBinding = funBinding(v("z"), NIL, {equation({}, makeInt(3))});
    Cell letBody = app(plusOp(), {v("z"), v("y")});
    Cell let = makePair(LET_EXPR, makePair(cells({cells({zBinding})}), letBody));
    Cell k = funBinding(v("k"), NIL, {equation({v("y")}, let)});
    checkGroups({group({x}), group({k})});
    EXPECT_EQ(typeOfName("x"), "Int");
    EXPECT_EQ(typeOfName("k"), "Num a => a -> a");

    // f = (==) has no signature: its Eq cannot be resolved.
    Cell f = funBinding(v("f"), NIL, {equation({}, eqOp())});
    EXPECT_EQ(checkFailure([&] { checkGroups({group({f})}); }),
              "ERROR: Unresolved top-level overloading\n"
              "*** Binding             : f\n"
              "*** Outstanding context : Eq a\n\n");

    // (p, q) = (1, 'c') with p :: Num a => a
    Cell pair = app(makeTuple(2), {v("p"), v("q")});
    Cell pat = patBinding({v("p"), v("q")}, pair, app(makeTuple(2), {makeInt(1), makeChar('c')}));
    fst(fst(snd(pat))) = scheme(1, qualified({ap(num, var(0))}, var(0)));
    EXPECT_EQ(checkFailure([&] { checkGroups({group({pat})}); }),
              "ERROR: Explicit overloaded type for \"p\" not permitted in restricted binding\n");
}

TEST_F(TypesInferBind, PatternBindingsGiveEachVariableItsType) {
    Cell pair = app(makeTuple(2), {v("p"), v("q")});
    Cell pat = patBinding({v("p"), v("q")}, pair, app(makeTuple(2), {trueN, makeChar('c')}));
    checkGroups({group({pat})});
    EXPECT_EQ(typeOfName("p"), "Bool");
    EXPECT_EQ(typeOfName("q"), "Char");
}

class TypesInferClasses : public TypesInferBind {
protected:
    Class c = 0;
    Name c1 = 0;
    // An implementation: a generated name whose definition holds the
    // equations, as static analysis leaves a member binding.
    Name implementation(Cell owner, std::initializer_list<Cell> equations) {
        Name n = addName(newVarText(), makePair(owner, c1));
        name(n).line = 7;
        name(n).defn = cells(equations);
        return n;
    }
    void SetUp() override {
        TypesInferBind::SetUp();
        // class C a where { c1 :: a -> Bool; c1 x = True }
        c = addClass("C", {}, 0);
        c1 = member(c, 1, "c1", arr(var(0), boolT));
        cclass(c).defaults = cons(implementation(c, {equation({v("x")}, trueN)}), NIL);
        global("ordered", scheme(1, qualified({ap(ord, var(0))}, arr(listOf(var(0)), boolT))));
    }
};

TEST_F(TypesInferClasses, InstanceMembersUseTheInstanceContext) {
    // instance Eq a => C [a] where c1 xs = xs == xs
    Inst in = addInstance(c, list, 1, {{eq, 0}});
    Name impl = implementation(in, {equation({v("xs")}, app(eqOp(), {v("xs"), v("xs")}))});
    inst(in).implements = cons(impl, NIL);
    Name byDefault = fst(cclass(c).defaults);
    checkGroups({}, cons(in, NIL), cons(c, NIL));
    // The default needs nothing; the instance member needs Eq a, found in
    // the instance dictionary's first context slot.
    EXPECT_EQ(memberEvidence(byDefault), NIL);
    Cell evidence = memberEvidence(impl);
    ASSERT_EQ(listLength(evidence), 1);
    Cell e = fst(evidence);
    // Eq [a] from the instance Eq [] applied to that slot.
    ASSERT_TRUE(isAp(e));
    EXPECT_TRUE(isInst(fst(e)));
    EXPECT_EQ(snd(e), makeOffset(firstContextSlot(c)));
    Cell alt = fst(name(impl).defn);
    EXPECT_EQ(listLength(fst(alt)), 2) << "the implementation takes its dictionary first";
    EXPECT_NE(memberOf(impl, typedMembers()), NIL);
}

TEST_F(TypesInferClasses, InsufficientInstanceContext) {
    // instance Eq a => C [a] where c1 xs = ordered xs  -- needs Ord a
    Inst in = addInstance(c, list, 1, {{eq, 0}});
    inst(in).implements = cons(implementation(in, {equation({v("xs")}, app(v("ordered"), {v("xs")}))}), NIL);
    EXPECT_EQ(checkFailure([&] { checkGroups({}, cons(in, NIL), NIL); }),
              "ERROR: Insufficient class constraints in instance member binding\n"
              "*** Context  : Eq a\n"
              "*** Required : Ord a\n\n");
}

TEST_F(TypesInferClasses, MemberImplementationMustHaveTheMemberType) {
    // instance C Int where c1 x = x  -- Int -> Int, not Int -> Bool
    Inst in = addInstance(c, intT, 0);
    inst(in).implements = cons(implementation(in, {equation({v("x")}, v("x"))}), NIL);
    std::string report = checkFailure([&] { checkGroups({}, cons(in, NIL), NIL); });
    EXPECT_EQ(report.substr(0, report.find('\n')), "ERROR: Type error in function binding");
    EXPECT_NE(report.find("*** term           : c1\n"), std::string::npos) << report;
}

}  // namespace

namespace {

using namespace storage;
using types_test::failureOf;

class TypesInferSelectors : public types_test::InferTest {};

TEST_F(TypesInferSelectors, ASelectorHasOneFieldTypeForAllItsConstructors) {
    // data R a = A { f :: a, g :: Int } | B { f :: a }
    Tycon r = addType("R", 1, kindArrow(STAR, STAR));
    Cell ra = ap(r, var(0));
    Name a = constructor("A", r, 3, 2, scheme(1, arr(var(0), arr(intT, ra))));
    Name b = constructor("B", r, 4, 1, scheme(1, arr(var(0), ra)));
    Name f = global("f", NIL);
    name(f).number = 1;
    name(f).defn = cons(makePair(b, makeInt(1)), cons(makePair(a, makeInt(1)), NIL));
    types::typeSel(f);
    EXPECT_EQ(typeText(name(f).type), "R a -> a");
    EXPECT_EQ(name(f).arity, 1);

    // data S = C { h :: Int } | D { h :: Char }
    Tycon s = addType("S", 0, STAR);
    Name c = constructor("C", s, 3, 1, arr(intT, s));
    Name d = constructor("D", s, 4, 1, arr(charT, s));
    Name h = global("h", NIL);
    name(h).number = 1;
    name(h).defn = cons(makePair(d, makeInt(1)), cons(makePair(c, makeInt(1)), NIL));
    EXPECT_EQ(failureOf([&] { types::typeSel(h); }),
              "ERROR: Mismatch in field types for selector \"h\"\n"
              "*** Field type     : Char\n"
              "*** Does not match : Int\n\n");
}

}  // namespace
