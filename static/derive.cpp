// Derived instances: the instances a deriving clause asks for (and those of
// the tuples), their member definitions generated as ordinary syntax trees
// that then go through the same checks as written members, and their
// contexts, computed as the least fixed point of what the constructor
// argument types require.
#include <cstring>
#include <string_view>
#include <vector>

#include "compiler/compiler.h"
#include "console/console.h"
#include "driver/driver.h"
#include "output/output.h"
#include "static/internal.h"
#include "types/types.h"

namespace analysis {

using namespace storage;
using namespace detail;

namespace {

// Showing tests 10 <= d and reading tests d > 9, so for prefix constructors both ask for
// parentheses from the same precedence on: in Just (Just 1) the inner value is handled at 10 and
// gets them, while a value handled at 0 does not.
constexpr int ARGUMENT_PRECEDENCE = 10;      // showsPrec/readsPrec of a constructor argument
constexpr int ORDINARY_READ_PRECEDENCE = 9;  // readParen (d > 9) around a prefix constructor
// The classes the tuples the prelude links get.  Read and Ix stop at
// triples: a derived reader compiles to a dozen local functions, and those
// and each instance take room in the tables that user scripts need.
constexpr int TUPLE_SIZES[] = {2, 3, 4, 5};
constexpr const char* TUPLE_CLASSES[] = {"Eq", "Ord", "Show", "Read", "Ix"};
constexpr int LARGEST_READ_OR_IX_TUPLE = 3;

// ---------------------------------------------------------------- building blocks

// Generated code is built by nested calls whose arguments are built in any
// order, so every piece is also put on one list that is a root while the
// members of an instance are generated (generateMembers): nothing built
// for the instance can be lost to a collection before it is linked in.
Cell generatedPieces = NIL;

Cell hold(Cell c) {
    generatedPieces = cons(c, generatedPieces);
    return c;
}
Cell apH(Cell f, Cell x) { return hold(ap(f, x)); }
Cell pairH(Cell a, Cell b) { return hold(makePair(a, b)); }
Cell consH(Cell x, Cell xs) { return hold(cons(x, xs)); }

// The state of one generated instance: its line and class, and the next
// free entry of the pool of fresh variable Texts (reset per equation, so
// that the variables of one equation are all distinct).
struct Gen {
    int line;
    Class cls;
    int next;
};

// Gives entry k of the variable pool, which is kept in the shared state and grows on demand, so
// later equations and instances reuse the same names. With two entries and k = 4, three are added.
// Each entry is an Int cell holding the Text.
Text poolText(int k) {
    Cell pool = state().freshVars;
    int n = listLength(pool);
    while (n <= k) {
        Cell t = makeInt(newVarText());
        pool = appendOnto(pool, consH(t, NIL));
        state().freshVars = pool;
        ++n;
    }
    return static_cast<Text>(intValue(nth(k, pool)));
}

Text fresh(Gen& g) { return poolText(g.next++); }
std::vector<Text> freshList(Gen& g, int n) {
    std::vector<Text> v;
    for (int i = 0; i < n; ++i) v.push_back(fresh(g));
    return v;
}
// Every use of a variable is a cell of its own; the analysis links the
// uses to the defining one.
Cell var(Text t) { return hold(mkVar(t)); }

// A Prelude entity the generated code uses.  While the prelude itself is
// analysed, a name its bindings are still to define is entered as pending,
// for them to complete; the system's own names (starting with '_') must
// exist already.
Name need(Gen& g, const char* text) {
    Name n = preludeName(text);
    if (n != NIL) return n;
    if (scriptCount() == 0 && text[0] != '_') {
        n = addName(internText(text), NIL);
        name(n).defn = PENDING_DEF;
        return n;
    }
    driver::errorMessage(g.line, "Derived instance of class \"%s\" needs \"%s\", which is not available in this version of Tarn",
                         textString(cclass(g.cls).text), text);
}

Name consName() {
    Name n = types::builtins().nameCons;
    return n != NIL ? n : preludeName(":");
}

Cell app2(Cell f, Cell x, Cell y) { return apH(apH(f, x), y); }
Cell str(const char* s) { return pairH(STRING_LIT, internText(s)); }
Cell strText(Text t) { return pairH(STRING_LIT, t); }
Cell intLit(int n) { return hold(makeInt(n)); }
Cell rhsOf(const Gen& g, Cell e) { return pairH(makeLine(g.line), e); }
Cell pairOf(Cell a, Cell b) { return app2(makeTuple(2), a, b); }
Cell compose(Gen& g, Cell f, Cell h) { return app2(need(g, "."), f, h); }
// The section (c :), and below it ("text" ++): functions that put text before their argument,
// which composeAll chains into one showing function.
Cell charSection(char c) { return apH(consName(), makeChar(c)); }
Cell prependString(Gen& g, Text t) { return apH(need(g, "++"), strText(t)); }

// Generated pieces are collected in heap lists, last piece first.
void push(Cell& list, Cell x) { list = consH(x, list); }

// Right-nested composition of the pieces (given last first).
Cell composeAll(Gen& g, Cell pieces) {
    // The pieces must not be empty. Pushed as a, b, c they arrive as c, b, a; e starts as c and
    // grows to b . c and then a . (b . c), which is the order of output.
    Cell e = fst(pieces);
    for (Cell ps = snd(pieces); isPair(ps); ps = snd(ps)) e = compose(g, fst(ps), e);
    return e;
}

// A function binding of the member with the given equations (last first).
Cell memberBinding(Name member, Cell eqns) {
    // Equations were pushed last first; reversing restores the order of matching, which matters
    // where a catch-all equation was pushed at the end.
    Cell list = reverseList(eqns);
    Cell rest = pairH(NIL, list);
    return pairH(var(name(member).text), rest);
}

Cell equation(Cell args, Cell rhs) { return pairH(args, rhs); }
Cell args1(Cell a) { return consH(a, NIL); }
Cell args2(Cell a, Cell b) { return consH(a, consH(b, NIL)); }

// ---------------------------------------------------------------- the type's constructors

struct Constructor {
    Cell cell;     // the constructor Name, or the tuple constructor
    int arity;
    Text text;     // its name (for a tuple: unused)
    Cell fields;   // its selectors in field order, NIL without labelled fields
};

// Gives the constructors in the order of the type's definition list. The first entry numbered
// below 2, such as a selector, ends the walk. A tuple stands for its own single constructor,
// without name or labels.
std::vector<Constructor> constructorsOf(Cell head) {
    std::vector<Constructor> result;
    if (isTuple(head)) {
        result.push_back({head, tupleArity(head), 0, NIL});
        return result;
    }
    Cell defn = tycon(head).defn;
    if (isQualifiedType(defn)) defn = qualType(defn);
    for (Cell cs = defn; isPair(cs); cs = snd(cs)) {
        Name k = fst(cs);
        if (!isName(k) || name(k).number < 2) break;
        result.push_back({k, name(k).arity, name(k).text, fieldsOfConstructor(k)});
    }
    return result;
}

bool isEnumeration(const std::vector<Constructor>& cs, Cell head) {
    // An empty type does not count, so the generators may take the first and last constructor of
    // an enumeration. A single constructor without fields does count.
    if (isTuple(head) || cs.empty()) return false;
    for (const Constructor& c : cs)
        if (c.arity != 0) return false;
    return true;
}

Cell applied(const Constructor& c, const std::vector<Text>& vars) {
    Cell e = c.cell;
    for (Text t : vars) e = apH(e, var(t));
    return e;
}

Cell appliedTo(const Constructor& c, Cell x, int n) {
    Cell e = c.cell;
    for (int i = 0; i < n; ++i) e = apH(e, x);
    return e;
}

bool symbolic(Text t) { return textString(t)[0] == ':'; }

// A two-argument constructor with a fixity: an operator, or any one with a
// declared fixity.  Records never count.
bool hasFixity(const Constructor& c, int& syntax) {
    // syntax is meaningful only when the result is true: for other shapes it may not have been
    // set.
    if (c.arity != 2 || c.fields != NIL || isTuple(c.cell)) return false;
    syntax = operatorSyntax(c.text);
    return syntax != NO_FIXITY;
}

// ---------------------------------------------------------------- Eq, Ord

Cell deriveEq(Gen& g, const std::vector<Constructor>& cs) {
    Name eq = need(g, "==");
    Cell eqns = NIL;
    for (const Constructor& c : cs) {
        // The numbering restarts for each equation, and xs and ys are drawn one after the other,
        // so no variable occurs twice in the two patterns.
        g.next = 0;
        std::vector<Text> xs = freshList(g, c.arity), ys = freshList(g, c.arity);
        Cell body;
        if (c.arity == 0) {
            body = need(g, "True");
        } else {
            // The chain is built from the last field backwards so that it nests to the right:
            // three fields give x1 == y1 && (x2 == y2 && x3 == y3).
            body = app2(eq, var(xs.back()), var(ys.back()));
            for (int i = c.arity - 2; i >= 0; --i) body = app2(need(g, "&&"), app2(eq, var(xs[i]), var(ys[i])), body);
        }
        push(eqns, equation(args2(applied(c, xs), applied(c, ys)), rhsOf(g, body)));
    }
    // With two or more constructors, a pair that no equation above matched has different
    // constructors and is unequal. With a single one this equation could never be reached.
    if (cs.size() > 1) push(eqns, equation(args2(WILDCARD, WILDCARD), rhsOf(g, need(g, "False"))));
    return consH(memberBinding(eq, eqns), NIL);
}

Cell deriveOrd(Gen& g, const std::vector<Constructor>& cs, bool enumeration) {
    Name compare = need(g, "compare");
    Cell eqns = NIL;
    if (enumeration) {
        push(eqns, equation(NIL, rhsOf(g, need(g, "_concmp"))));
        return consH(memberBinding(compare, eqns), NIL);
    }
    for (const Constructor& c : cs) {
        g.next = 0;
        std::vector<Text> xs = freshList(g, c.arity), ys = freshList(g, c.arity);
        Cell body;
        if (c.arity == 0) {
            body = need(g, "EQ");
        } else {
            body = app2(compare, var(xs.back()), var(ys.back()));
            // Each earlier field wraps the comparison of the later ones as third argument: two
            // fields give primCompAux x1 y1 (compare x2 y2).
            for (int i = c.arity - 2; i >= 0; --i) body = apH(app2(need(g, "primCompAux"), var(xs[i]), var(ys[i])), body);
        }
        push(eqns, equation(args2(applied(c, xs), applied(c, ys)), rhsOf(g, body)));
    }
    // This equation must come after those above, which take all pairs with equal constructors;
    // what is left differs in the constructor and goes to _concmp.
    if (cs.size() > 1) {
        g.next = 0;
        Text a = fresh(g), b = fresh(g);
        push(eqns, equation(args2(var(a), var(b)), rhsOf(g, app2(need(g, "_concmp"), var(a), var(b)))));
    }
    return consH(memberBinding(compare, eqns), NIL);
}

// ---------------------------------------------------------------- Enum, Ix, Bounded

// member = value, one equation without arguments.
Cell simpleBinding(Gen& g, const char* member, Cell value) {
    Cell eqns = NIL;
    push(eqns, equation(NIL, rhsOf(g, value)));
    return memberBinding(need(g, member), eqns);
}

Cell deriveEnum(Gen& g, const std::vector<Constructor>& cs, bool enumeration) {
    if (!enumeration) driver::errorMessage(g.line, "Can only derive instances of Enum for enumeration types");
    Cell bindings = NIL;
    bindings = consH(simpleBinding(g, "enumFromThen", need(g, "_FromThen")), bindings);
    bindings = consH(simpleBinding(g, "enumFromTo", need(g, "_FromTo")), bindings);
    bindings = consH(simpleBinding(g, "enumFrom", need(g, "_From")), bindings);
    bindings = consH(simpleBinding(g, "fromEnum", need(g, "_FrEnum")), bindings);
    // toEnum is given just an Int, from which the type cannot be seen, so _ToEnum also gets the
    // first constructor.
    bindings = consH(simpleBinding(g, "toEnum", apH(need(g, "_ToEnum"), cs.front().cell)), bindings);
    return bindings;
}

Cell deriveIx(Gen& g, const std::vector<Constructor>& cs, bool enumeration) {
    if (enumeration) {
        Cell bindings = NIL;
        bindings = consH(simpleBinding(g, "inRange", need(g, "_inRange")), bindings);
        bindings = consH(simpleBinding(g, "index", need(g, "_index")), bindings);
        bindings = consH(simpleBinding(g, "range", need(g, "_range")), bindings);
        return bindings;
    }
    if (cs.size() != 1) driver::errorMessage(g.line, "Can only derive instances of Ix for enumeration or product types");
    const Constructor& c = cs.front();
    int n = c.arity;
    Name range = need(g, "range"), index = need(g, "index"), inRange = need(g, "inRange");
    auto bounds = [&](const std::vector<Text>& ls, const std::vector<Text>& us) {
        return pairOf(applied(c, ls), applied(c, us));
    };
    auto lu = [&](const std::vector<Text>& ls, const std::vector<Text>& us, int k) {
        return pairOf(var(ls[k]), var(us[k]));
    };
    Cell bindings = NIL;

    // range (K l.., K u..) = [K i.. | i1 <- range (l1, u1), ...]
    g.next = 0;
    std::vector<Text> ls = freshList(g, n), us = freshList(g, n), is = freshList(g, n);
    Cell quals = NIL;
    // Built from the last field to the first, so the first field's generator leads the
    // comprehension and varies slowest: bounds (0,0) and (1,2) give (0,0), (0,1), (0,2), (1,0) and
    // so on.
    for (int k = n - 1; k >= 0; --k) {
        Cell gen = pairH(GEN_QUAL, pairH(var(is[k]), apH(range, lu(ls, us, k))));
        quals = consH(gen, quals);
    }
    Cell comp = pairH(LIST_COMP, pairH(applied(c, is), quals));
    Cell rangeEqns = NIL;
    push(rangeEqns, equation(args1(bounds(ls, us)), rhsOf(g, comp)));
    Cell rangeBinding = memberBinding(range, rangeEqns);

    // index (K l.., K u..) (K i..) = index (ln, un) in + rangeSize (ln, un) * (...)
    g.next = 0;
    ls = freshList(g, n), us = freshList(g, n), is = freshList(g, n);
    Cell acc = app2(index, lu(ls, us, 0), var(is[0]));
    // Each step multiplies the index so far by the size of field k and adds the index within that
    // field, matching the order of range. For bounds (0,0) and (1,2) and the value (1,1), acc
    // starts at 1 and becomes 1 + 3 * 1 = 4, the fifth element of range.
    for (int k = 1; k < n; ++k) {
        Cell here = app2(index, lu(ls, us, k), var(is[k]));
        Cell size = apH(need(g, "rangeSize"), lu(ls, us, k));
        acc = app2(need(g, "+"), here, app2(need(g, "*"), size, acc));
    }
    if (n == 0) acc = intLit(0);
    Cell indexEqns = NIL;
    push(indexEqns, equation(args2(bounds(ls, us), applied(c, is)), rhsOf(g, acc)));
    Cell indexBinding = memberBinding(index, indexEqns);

    // inRange (K l.., K u..) (K i..) = inRange (l1, u1) i1 && (...)
    g.next = 0;
    ls = freshList(g, n), us = freshList(g, n), is = freshList(g, n);
    Cell all = n == 0 ? need(g, "True") : app2(inRange, lu(ls, us, n - 1), var(is[n - 1]));
    for (int k = n - 2; k >= 0; --k) all = app2(need(g, "&&"), app2(inRange, lu(ls, us, k), var(is[k])), all);
    Cell inRangeEqns = NIL;
    push(inRangeEqns, equation(args2(bounds(ls, us), applied(c, is)), rhsOf(g, all)));
    Cell inRangeBinding = memberBinding(inRange, inRangeEqns);

    bindings = consH(inRangeBinding, bindings);
    bindings = consH(indexBinding, bindings);
    bindings = consH(rangeBinding, bindings);
    return bindings;
}

Cell deriveBounded(Gen& g, const std::vector<Constructor>& cs, bool enumeration) {
    Name minB = need(g, "minBound"), maxB = need(g, "maxBound");
    Cell lo, hi;
    // In an enumeration the bounds are the first and last constructor as declared. A product
    // applies its constructor to minBound or maxBound once per field; the type of each field then
    // selects the instance.
    if (enumeration) {
        lo = cs.front().cell;
        hi = cs.back().cell;
    } else if (cs.size() == 1) {
        lo = appliedTo(cs.front(), minB, cs.front().arity);
        hi = appliedTo(cs.front(), maxB, cs.front().arity);
    } else {
        driver::errorMessage(g.line, "Can only derive instances of Bounded for enumeration and product types");
    }
    Cell bindings = NIL;
    bindings = consH(simpleBinding(g, "maxBound", hi), bindings);
    bindings = consH(simpleBinding(g, "minBound", lo), bindings);
    return bindings;
}

// ---------------------------------------------------------------- Show

Cell showBody(Gen& g, const Constructor& c, const std::vector<Text>& xs, Text d) {
    // Gives an expression for a function from string to string, not for a string, so that nested
    // values are joined by composition. d is the variable holding the surrounding precedence;
    // tuples and constructors without fields ignore it.
    Name showsPrec = need(g, "showsPrec");
    auto showArg = [&](int prec, Text x) { return app2(showsPrec, intLit(prec), var(x)); };
    if (isTuple(c.cell)) {
        Cell pieces = NIL;
        push(pieces, charSection('('));
        for (int i = 0; i < c.arity; ++i) {
            if (i > 0) push(pieces, charSection(','));
            push(pieces, showArg(0, xs[i]));
        }
        push(pieces, charSection(')'));
        return composeAll(g, pieces);
    }
    if (c.arity == 0) return prependString(g, c.text);
    if (c.fields != NIL) {
        Cell pieces = NIL;
        push(pieces, prependString(g, c.text));
        push(pieces, charSection('{'));
        int i = 0;
        for (Cell fs = c.fields; isPair(fs); fs = snd(fs), ++i) {
            if (i > 0) push(pieces, charSection(','));
            push(pieces, app2(need(g, "showField"), strText(name(fst(fs)).text), var(xs[i])));
        }
        push(pieces, charSection('}'));
        return composeAll(g, pieces);
    }
    int syntax;
    if (hasFixity(c, syntax)) {
        int p = syntaxPrec(syntax);
        // The side the operator associates to is shown at p, the other at p + 1. With infixr 5 the
        // left argument gets 6 and the right 5: the same operator nested on the right needs no
        // parentheses (6 <= 5 fails), on the left it does (6 <= 6 holds).
        int pl = syntaxAssoc(syntax) == LEFT_ASS ? p : p + 1;
        int pr = syntaxAssoc(syntax) == RIGHT_ASS ? p : p + 1;
        Cell op;
        if (symbolic(c.text)) {
            op = prependString(g, c.text);
        } else {
            Cell quoted = NIL;
            push(quoted, charSection('`'));
            push(quoted, prependString(g, c.text));
            push(quoted, charSection('`'));
            op = composeAll(g, quoted);
        }
        Cell pieces = NIL;
        push(pieces, showArg(pl, xs[0]));
        push(pieces, charSection(' '));
        push(pieces, op);
        push(pieces, charSection(' '));
        push(pieces, showArg(pr, xs[1]));
        Cell inner = composeAll(g, pieces);
        Cell test = app2(need(g, "<="), intLit(p + 1), var(d));
        return app2(need(g, "showParen"), test, inner);
    }
    Cell pieces = NIL;
    push(pieces, prependString(g, c.text));
    for (int i = 0; i < c.arity; ++i) {
        push(pieces, charSection(' '));
        push(pieces, showArg(ARGUMENT_PRECEDENCE, xs[i]));
    }
    Cell test = app2(need(g, "<="), intLit(ARGUMENT_PRECEDENCE), var(d));
    return app2(need(g, "showParen"), test, composeAll(g, pieces));
}

Cell deriveShow(Gen& g, const std::vector<Constructor>& cs) {
    Name showsPrec = need(g, "showsPrec");
    Cell eqns = NIL;
    for (const Constructor& c : cs) {
        g.next = 0;
        Text d = fresh(g);
        std::vector<Text> xs = freshList(g, c.arity);
        Cell body = showBody(g, c, xs, d);
        push(eqns, equation(args2(var(d), applied(c, xs)), rhsOf(g, body)));
    }
    return consH(memberBinding(showsPrec, eqns), NIL);
}

// ---------------------------------------------------------------- Read

// Builds the qualifiers of one reader, each generator (pattern <- e).
struct Reader {
    // Each step reads from rest and leaves a new variable there, so the generators form a chain
    // through which the remaining input passes. A step that cannot match yields no results, and
    // with it the whole alternative fails.
    Gen& g;
    Cell quals = NIL;  // last first
    Text rest;         // the variable holding the input still to read
    void gen(Cell pattern, Cell e) {
        Cell q = pairH(GEN_QUAL, pairH(pattern, e));
        quals = consH(q, quals);
    }
    // (token, t') <- lex rest
    void token(Cell literal) {
        Text next = fresh(g);
        gen(pairOf(literal, var(next)), apH(need(g, "lex"), var(rest)));
        rest = next;
    }
    // (x, t') <- reader rest
    void value(Text x, Cell reader) {
        Text next = fresh(g);
        gen(pairOf(var(x), var(next)), apH(reader, var(rest)));
        rest = next;
    }
    // \t -> [(result, rest) | quals]
    Cell lambda(Text t, Cell result) {
        // Must be called last, when rest names the input left after the final step; quals is
        // reversed into reading order. t must be the variable the first step read from.
        Cell head = pairOf(result, var(rest));
        Cell comp = pairH(LIST_COMP, pairH(head, reverseList(quals)));
        Cell body = pairH(makeLine(g.line), comp);
        return pairH(LAMBDA, pairH(consH(var(t), NIL), body));
    }
};

Cell reader(Gen& g, const Constructor& c, int& prec) {
    Name readsPrec = need(g, "readsPrec");
    Text t = fresh(g);
    Reader r{g, NIL, t};
    std::vector<Text> xs = freshList(g, c.arity);
    // The value -1 tells deriveRead that parentheses are optional; other forms set the precedence
    // above which they are demanded.
    prec = -1;  // no parentheses needed
    if (isTuple(c.cell)) {
        r.token(str("("));
        for (int i = 0; i < c.arity; ++i) {
            if (i > 0) r.token(str(","));
            r.value(xs[i], apH(readsPrec, intLit(0)));
        }
        r.token(str(")"));
        return r.lambda(t, applied(c, xs));
    }
    int syntax;
    if (c.fields != NIL) {
        prec = ORDINARY_READ_PRECEDENCE;
        r.token(strText(c.text));
        r.token(str("{"));
        int i = 0;
        for (Cell fs = c.fields; isPair(fs); fs = snd(fs), ++i) {
            if (i > 0) r.token(str(","));
            r.value(xs[i], apH(need(g, "readField"), strText(name(fst(fs)).text)));
        }
        r.token(str("}"));
    } else if (hasFixity(c, syntax)) {
        int p = syntaxPrec(syntax);
        prec = p;
        int pl = syntaxAssoc(syntax) == LEFT_ASS ? p : p + 1;
        int pr = syntaxAssoc(syntax) == RIGHT_ASS ? p : p + 1;
        r.value(xs[0], apH(readsPrec, intLit(pl)));
        r.token(strText(c.text));
        r.value(xs[1], apH(readsPrec, intLit(pr)));
    } else {
        if (c.arity > 0) prec = ORDINARY_READ_PRECEDENCE;
        r.token(strText(c.text));
        for (int i = 0; i < c.arity; ++i) r.value(xs[i], apH(readsPrec, intLit(ARGUMENT_PRECEDENCE)));
    }
    return r.lambda(t, applied(c, xs));
}

Cell deriveRead(Gen& g, const std::vector<Constructor>& cs) {
    Name readsPrec = need(g, "readsPrec");
    // Restarted once, not per constructor: all readers end up in this one equation, and continuing
    // the numbering keeps their variables apart.
    g.next = 0;
    Text d = fresh(g), s = fresh(g);
    Cell body = NIL;
    // Going from the last constructor back to the first makes the ++ chain nest to the right with
    // the alternatives in declaration order: three give r1 ++ (r2 ++ r3).
    for (auto c = cs.rbegin(); c != cs.rend(); ++c) {
        int prec;
        Cell rd = reader(g, *c, prec);
        Cell applied;
        if (isTuple(c->cell)) {
            applied = apH(rd, var(s));
        } else {
            // readParen demands parentheses when given True and merely allows them when given
            // False. With d = 10 and prec = 9 the test 10 > 9 holds, so a prefix constructor with
            // fields has to stand in parentheses as an argument.
            Cell parens = prec < 0 ? need(g, "False") : app2(need(g, ">"), var(d), intLit(prec));
            applied = apH(app2(need(g, "readParen"), parens, rd), var(s));
        }
        body = body == NIL ? applied : app2(need(g, "++"), applied, body);
    }
    Cell eqns = NIL;
    push(eqns, equation(args2(var(d), var(s)), rhsOf(g, body)));
    return consH(memberBinding(readsPrec, eqns), NIL);
}

// ---------------------------------------------------------------- members

Cell generateMembers(Inst in) {
    generatedPieces = NIL;
    Root keep(generatedPieces);  // the list dies with this frame, also on an error
    Class c = inst(in).cls;
    Gen g{inst(in).line, c, 0};
    std::vector<Constructor> cs = constructorsOf(inst(in).head);
    bool enumeration = isEnumeration(cs, inst(in).head);
    if (enumeration) {
        // The enumeration primitives find the constructors in a table.
        Cell constructors = NIL;
        // Walked backwards because cons builds from the front, so the list ends up in declaration
        // order. The table is made for an enumeration whatever the class is, before the members
        // are generated.
        for (auto c = cs.rbegin(); c != cs.rend(); ++c) constructors = cons(c->cell, constructors);
        compiler::generateConstructorTable(constructors);
    }
    const char* cname = textString(cclass(c).text);
    std::string_view k = cname;
    if (k == "Eq") return deriveEq(g, cs);
    if (k == "Ord") return deriveOrd(g, cs, enumeration);
    if (k == "Enum") return deriveEnum(g, cs, enumeration);
    if (k == "Ix") return deriveIx(g, cs, enumeration);
    if (k == "Bounded") return deriveBounded(g, cs, enumeration);
    if (k == "Show") return deriveShow(g, cs);
    if (k == "Read") return deriveRead(g, cs);
    driver::errorMessage(g.line, "Cannot derive instances of class \"%s\"", cname);
}

// ---------------------------------------------------------------- contexts

bool containsPred(Cell context, Cell p) {
    // Types are compared as cells, not by structure. That suffices for require, which asks about
    // type variables (offsets) only.
    for (Cell ps = context; isPair(ps); ps = snd(ps))
        if (predClass(fst(ps)) == predClass(p) && predType(fst(ps)) == predType(p)) return true;
    return false;
}

[[noreturn]] void missingInstance(Inst in, Cell pred) {
    Root keep(pred);
    console::consoleSetForeground(console::ERROR_COLOUR);
    driver::errorHeader(inst(in).line);
    console::streamPrintf(stderr, "An instance of ");
    output::printPredicate(stderr, pred);
    console::streamPrintf(stderr, " is required to derive ");
    output::printPredicate(stderr, instanceHead(in));
    console::consoleSetForeground(console::NORMAL_COLOUR);
    driver::errorEnd();
}

// Adds to in's context what predicate K t requires; true when it grew.
bool require(Inst in, Class k, Cell t) {
    // Breaks a requirement down until type variables are left: Eq (Maybe a) leads to the instance
    // for Maybe, whose context asks for Eq of its parameter, and the recursive call then adds Eq
    // a. The loop here finds the head constructor and its number of arguments n.
    Cell head = t;
    int n = 0;
    for (; isAp(head); head = fst(head)) ++n;
    if (isOffset(t)) {
        Cell p = makePair(k, t);
        if (containsPred(derivedContext(in), p)) return false;
        derivedContext(in) = appendOnto(derivedContext(in), cons(p, NIL));
        return true;
    }
    // Only a type constructor or tuple can be looked up; another head, such as an applied type
    // variable, counts as having no instance and ends in the error.
    Inst j = (isTycon(head) || isTuple(head)) ? findInstance(k, head) : Cell{NIL};
    if (j == NIL) missingInstance(in, ap(k, t));
    // An instance still being derived answers with the context found so far, which may be
    // incomplete. That is why finishDerivedInstances repeats the whole pass until nothing grows.
    Cell context = isDerivedPending(j) ? derivedContext(j) : inst(j).specifics;
    bool changed = false;
    for (Cell ps = context; isPair(ps); ps = snd(ps)) {
        int i = offsetOf(predType(fst(ps)));
        Cell arg = t;
        // Argument i of n is reached by dropping the later ones. For T a b, n is 2: offset 1 takes
        // snd of t itself, offset 0 first steps to T a. This needs t to have more than i
        // arguments.
        for (int m = n - 1; m > i; --m) arg = fst(arg);
        if (require(in, predClass(fst(ps)), snd(arg))) changed = true;
    }
    return changed;
}

// The context without the predicates that follow from the others through
// superclasses.
Cell simplified(Cell context) {
    Cell kept = NIL;
    for (Cell ps = context; isPair(ps); ps = snd(ps)) {
        Cell p = fst(ps);
        bool implied = false;
        // Each predicate is tested against the whole context, so the order does not matter: from
        // Eq a and Ord a only Ord a stays, whichever comes first, Eq being a superclass of Ord.
        for (Cell qs = context; isPair(qs) && !implied; qs = snd(qs)) {
            Cell q = fst(qs);
            if (q == p || predType(q) != predType(p)) continue;
            if (predClass(q) == predClass(p)) {
                // Of equal predicates the first is kept; asking that q be in kept stops two copies
                // from removing each other.
                implied = memberOf(q, kept) != NIL;  // a duplicate already kept
            } else {
                implied = superclassReaches(predClass(q), predClass(p));
            }
        }
        if (!implied) kept = cons(p, kept);
    }
    return reverseList(kept);
}

}  // namespace

// ---------------------------------------------------------------- the steps

void detail::deriveRequest(Tycon t, Cell context, Cell argTypes, Cell className) {
    int line = tycon(t).line;
    Class c = findQualClass(className);
    if (c == NIL) driver::errorMessage(line, "Unknown class \"%s\" in derived instance", identToStr(className));
    if (c == preludeClass("Eval")) driver::errorMessage(line, "Instances of \"Eval\" are derived automatically");
    Rooted required = NIL;
    // Each argument type gives the requirement that it belong to c. The types stay as written for
    // now; synonyms are expanded in finishDerivedInstances.
    for (Cell as = argTypes; isPair(as); as = snd(as)) required = cons(makePair(c, fst(as)), required);
    newDerivedInstance(line, c, context, reverseList(required), t, tycon(t).arity);
}

Inst detail::newDerivedInstance(int line, Class c, Cell context, Cell required, Cell head, int arity) {
    Root keepContext(context), keepRequired(required);
    if (findInstance(c, head) != NIL)
        driver::errorMessage(line, "Duplicate derived instance for class \"%s\"", textString(cclass(c).text));
    Inst in = addInst();
    InstRecord& r = inst(in);
    r.cls = c;
    r.head = head;
    r.arity = static_cast<int16_t>(arity);
    r.line = storedLine(line);
    // Until the contexts are final, specifics holds pair(INST_TAG, pair(context, required)). The
    // context is copied because require appends to it, and the list passed in may serve other
    // classes of the same deriving clause.
    Cell parts = makePair(copyList(context), required);
    inst(in).specifics = makePair(INST_TAG, parts);
    Cell instances = appendOnto(cclass(c).instances, cons(in, NIL));
    // Entered in the class at once, so that findInstance meets it both for the duplicate check and
    // when another derived type requires it.
    cclass(c).instances = instances;
    state().derivedInsts = cons(in, state().derivedInsts);
    return in;
}

// Repeated calls add nothing, as a class that is missing or already has the instance is passed
// over. If all five classes are there and none has tuple instances yet, sizes 2 and 3 get five
// each and sizes 4 and 5 get three each, 16 in all.
void deriveTupleInstances() {
    for (int n : TUPLE_SIZES) {
        for (const char* className : TUPLE_CLASSES) {
            if (n > LARGEST_READ_OR_IX_TUPLE && (std::strcmp(className, "Ix") == 0 || std::strcmp(className, "Read") == 0))
                continue;
            Class c = preludeClass(className);
            if (c == NIL || findInstance(c, makeTuple(n)) != NIL) continue;
            Rooted required = NIL;
            for (int i = n - 1; i >= 0; --i) required = cons(makePair(c, makeOffset(i)), required);
            newDerivedInstance(0, c, NIL, required, makeTuple(n), n);
        }
    }
}

void detail::finishDerivedInstances() {
    Rooted list = reverseList(copyList(state().derivedInsts));
    for (Cell is = list; isPair(is); is = snd(is)) {
        Inst in = fst(is);
        Rooted bindings = generateMembers(in);
        Cell impls = memberBindings(bindings, inst(in).cls, in, "derived instance");
        inst(in).implements = impls;
        for (Cell ps = derivedRequired(in); isPair(ps); ps = snd(ps)) {
            // require looks instances up by the head of the type, so a synonym has to be replaced
            // by what it stands for before the loop below.
            Cell t = expandSynonyms(predType(fst(ps)));
            fst(ps) = makePair(predClass(fst(ps)), t);
        }
    }
    // Contexts only grow here, and a round without growth ends the loop. Suppose U b contains T b,
    // T a contains a and U a, both derive Eq, and U comes first: round one gives T the predicate
    // Eq a, round two gives U its Eq b, and round three changes nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (Cell is = list; isPair(is); is = snd(is))
            for (Cell ps = derivedRequired(fst(is)); isPair(ps); ps = snd(ps))
                if (require(fst(is), predClass(fst(ps)), predType(fst(ps)))) changed = true;
    }
    // All contexts are final: they become the instances' own.
    for (Cell is = list; isPair(is); is = snd(is)) {
        // Writing specifics takes away the pending form that require reads through derivedContext,
        // so this waits until the loop above has ended for all instances.
        Cell context = simplified(derivedContext(fst(is)));
        inst(fst(is)).specifics = context;
        inst(fst(is)).numSpecifics = static_cast<int16_t>(listLength(context));
    }
    // From here on they count as ordinary instances, which is how analyseMemberBindings gets to
    // resolve the generated members. The request list is emptied so that they are not processed
    // again.
    state().instanceDecls = appendOnto(state().instanceDecls, list);
    state().derivedInsts = NIL;
}

}  // namespace analysis
