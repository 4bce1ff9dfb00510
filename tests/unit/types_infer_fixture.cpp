/*
 * Builds a miniature environment of types, classes, instances and names straight in the storage
 * tables, and assembles expression and binding trees in the shape the type checker reads. SetUp
 * must run first: handles made early, such as stringT and eq, go into the signatures, superclass
 * lists and instances made later. The tree builders only combine cells; typeOf and checkGroups
 * hand the result to the checker. checkGroups leaves types in the name table, where typeOfName
 * reads them back by interned text.
 */
#include "types_infer_fixture.h"

#include <algorithm>
#include <functional>

namespace types_test {

using namespace storage;
using namespace types;

void InferTest::SetUp() {
    TypesTest::SetUp();
    // A reference, so the assignments below change the shared table that later callers of
    // builtins() read.
    types::Builtins& b = builtins();
    // The skeletons inference reads at fresh bases, over this fixture's
    // list and arrow constructors.
    b.skelFunction = arr(var(0), var(1));
    b.skelList = listOf(var(0));
    b.skelEndo = arr(var(0), var(0));
    b.kindUnary = kindArrow(STAR, STAR);
    // A synonym of arity 0 that expands to [Char], so a type such as show's a -> String can only
    // meet a list of characters through expansion.
    stringT = addType("String", 0, STAR, TYPE_SYNONYM, listOf(charT));
    b.typeBool = boolT;
    b.typeChar = charT;
    b.typeInt = intT;
    b.typeString = stringT;
    b.defaultTypes = cons(intT, NIL);

    // Numbers are passed by hand while the type's constructor list grows in call order, so True is
    // listed before False although its number is higher.
    trueN = constructor("True", boolT, 4, 0, boolT);
    falseN = constructor("False", boolT, 3, 0, boolT);
    justN = constructor("Just", maybe, 4, 1, scheme(1, arr(var(0), ap(maybe, var(0)))));
    nothingN = constructor("Nothing", maybe, 3, 0, scheme(1, ap(maybe, var(0))));
    nilN = constructor("[]", list, 3, 0, scheme(1, listOf(var(0))));
    consN = constructor(":", list, 4, 2, scheme(1, arr(var(0), arr(listOf(var(0)), listOf(var(0))))));

    eq = addClass("Eq", {}, 0);
    member(eq, 1, "==", arr(var(0), arr(var(0), boolT)));
    ord = addClass("Ord", {eq}, 0);
    member(ord, 1, "<=", arr(var(0), arr(var(0), boolT)));
    show = addClass("Show", {}, 0);
    member(show, 1, "show", arr(var(0), stringT));
    num = addClass("Num", {eq, show}, 0);
    member(num, 1, "+", arr(var(0), arr(var(0), var(0))));
    // Member numbers must rise by one per class, since each call also stores its number as the
    // member count; this second member leaves the count at 2.
    b.nameFromInt = member(num, 2, "fromInt", arr(intT, var(0)));
    Cell unary = kindArrow(STAR, STAR);
    monad = addClass("Monad", {}, 0);
    cclass(monad).kind = unary;
    // One position per offset: the type constructor at 0 has kind * -> *, the element types at 1
    // and 2 have kind *. The last * is the result, not a variable.
    Cell monadKinds = kindArrow(unary, kindArrow(STAR, kindArrow(STAR, STAR)));
    member(monad, 1, "return", arr(var(1), ap(var(0), var(1))), monadKinds);
    member(monad, 2, ">>=", arr(ap(var(0), var(1)), arr(arr(var(1), ap(var(0), var(2))), ap(var(0), var(2)))),
           monadKinds);
    monadZero = addClass("MonadZero", {monad}, 0);
    cclass(monadZero).kind = unary;
    member(monadZero, 1, "zero", ap(var(0), var(1)), kindArrow(unary, kindArrow(STAR, STAR)));
    b.classEq = eq;
    b.classOrd = ord;
    b.classShow = show;
    b.classNum = num;
    b.classMonad = monad;
    b.classMonadZero = monadZero;
    b.predNum = ap(num, var(0));
    b.predMonad = ap(monad, var(0));
    b.predMonadZero = ap(monadZero, var(0));

    Inst eqInt = addInstance(eq, intT, 0);
    Inst showInt = addInstance(show, intT, 0);
    Inst ordInt = addInstance(ord, intT, 0);
    inst(ordInt).builder = cons(eqInt, NIL);
    Inst numInt = addInstance(num, intT, 0);
    // Superclass instances stand in the order in which addClass was given the superclasses: Num
    // was made with Eq, then Show.
    inst(numInt).builder = cons(eqInt, cons(showInt, NIL));
    addInstance(eq, charT, 0);
    addInstance(eq, boolT, 0);
    // One variable and one condition on offset 0, which reads as Eq a => Eq [a].
    addInstance(eq, list, 1, {{eq, 0}});
    // Constructor classes: the instance heads are applied to no variables.
    Inst monadList = addInstance(monad, list, 0);
    Inst zeroList = addInstance(monadZero, list, 0);
    inst(zeroList).builder = cons(monadList, NIL);
    addInstance(monad, maybe, 0);
    addName(internText("_undefined_member"), NIL);

    global("not", arr(boolT, boolT));
    global("id", scheme(1, arr(var(0), var(0))));
    global("map", scheme(2, arr(arr(var(0), var(1)), arr(listOf(var(0)), listOf(var(1))))));
    global("undefined", scheme(1, var(0)));
    clearOutput();
}

Name InferTest::global(const char* text, Cell type) {
    Name n = addName(internText(text), NIL);
    name(n).type = type;
    return n;
}

// Offset 0 of the type must be the class's own variable, because the predicate placed in front is
// c applied to var(0). The default kinds suit variables of kind * only; a class over type
// constructors has to pass its own chain.
Name InferTest::member(Class c, int k, const char* text, Cell type, Cell kinds) {
    Name n = addName(internText(text), c);
    name(n).number = static_cast<int16_t>(-k);
    name(n).arity = 1;
    // Starts at 1 because the predicate uses offset 0 even when the type does not mention it.
    int vars = 1;
    Cell body = mkQualified(cons(ap(c, var(0)), NIL), type);
    if (kinds == NIL) {
        // One kind position per variable of the type, all of kind *.
        int highest = 0;
        std::function<void(Cell)> scan = [&](Cell t) {
            if (isAp(t)) {
                scan(fst(t));
                scan(snd(t));
            } else if (isOffset(t)) {
                // Offsets count from 0, so a -> b with highest offset 1 needs 2 positions.
                highest = std::max(highest, offsetOf(t) + 1);
            }
        };
        scan(type);
        vars = std::max(vars, highest);
        kinds = simpleKindChain(vars);
    }
    name(n).type = mkScheme(kinds, body);
    cclass(c).members = appendOnto(cclass(c).members, cons(n, NIL));
    cclass(c).numMembers = static_cast<int16_t>(k);
    return n;
}

Name InferTest::constructor(const char* text, Tycon t, int number, int arity, Cell type) {
    Name n = addName(internText(text), t);
    name(n).number = static_cast<int16_t>(number);
    name(n).arity = static_cast<int16_t>(arity);
    name(n).type = type;
    tycon(t).defn = appendOnto(tycon(t).defn, cons(n, NIL));
    return n;
}

Cell InferTest::simpleKindChain(int vars) {
    Cell k = STAR;
    // Adds one argument per variable in front of the result kind: 0 gives *, 2 gives * -> * -> *.
    for (int i = 0; i < vars; ++i) k = kindArrow(STAR, k);
    return k;
}

Cell InferTest::scheme(int vars, Cell body) { return mkScheme(simpleKindChain(vars), body); }

Cell InferTest::qualified(std::initializer_list<Cell> context, Cell type) {
    Cell ps = NIL;
    // cons adds at the front, so walking backwards keeps the written order.
    for (auto p = std::rbegin(context); p != std::rend(context); ++p) ps = cons(*p, ps);
    return mkQualified(ps, type);
}

Cell InferTest::app(Cell f, std::initializer_list<Cell> args) {
    // Nests to the left: f with x and y becomes ap(ap(f, x), y).
    for (Cell a : args) f = ap(f, a);
    return f;
}

Cell InferTest::cells(std::initializer_list<Cell> xs) {
    Cell l = NIL;
    for (auto x = std::rbegin(xs); x != std::rend(xs); ++x) l = cons(*x, l);
    return l;
}

Cell InferTest::lambda(std::initializer_list<Cell> patterns, Cell body) {
    return makePair(LAMBDA, makePair(cells(patterns), rhs(body)));
}

Cell InferTest::ifThenElse(Cell c, Cell t, Cell e) { return makePair(IF_EXPR, makePair(c, makePair(t, e))); }

Cell InferTest::equation(std::initializer_list<Cell> patterns, Cell body, int line) {
    return makePair(cells(patterns), rhs(body, line));
}

Cell InferTest::funBinding(Cell var, Cell sig, std::initializer_list<Cell> equations) {
    return makePair(var, makePair(sig, cells(equations)));
}

Cell InferTest::patBinding(std::initializer_list<Cell> vars, Cell pattern, Cell body, int line) {
    Cell sigs = NIL;
    // One empty signature slot per variable keeps both lists equally long.
    for (std::size_t i = 0; i < vars.size(); ++i) sigs = cons(NIL, sigs);
    return makePair(cells(vars), makePair(sigs, makePair(pattern, rhs(body, line))));
}

Cell InferTest::group(std::initializer_list<Cell> bindings) { return keep(cells(bindings)); }

std::string InferTest::typeOf(Cell e, bool defaults) {
    Cell t = types::typeCheckExpression(e, defaults);
    return typeText(t);
}

void InferTest::checkGroups(std::initializer_list<Cell> groups, Cell instances, Cell classes) {
    for (Cell g : groups)
        for (Cell bs = g; isPair(bs); bs = snd(bs)) {
            Cell b = fst(bs);
            // A function binding starts with its variable, a pattern binding with a list of
            // variables; the names must exist before checking so that types can be stored in them.
            if (isVar(fst(b))) {
                addName(textOf(fst(b)), NIL);
            } else {
                for (Cell vs = fst(b); isPair(vs); vs = snd(vs)) addName(textOf(fst(vs)), NIL);
            }
        }
    types::typeChecking(NIL, keep(cells(groups)), instances, classes);
}

std::string InferTest::typeOfName(const char* text) {
    Name n = findName(internText(text));
    // Returns a text instead of failing, so a missing name or type shows up in the caller's string
    // comparison.
    if (n == NIL || name(n).type == NIL) return "<no type>";
    return typeText(name(n).type);
}

}  // namespace types_test
