// Patterns and bindings: the flat list of equations and signatures the
// parser delivers becomes a list of bindings (the equations of one function
// grouped, pattern bindings recognised, signatures attached), and every
// expression used as a pattern is checked and its constructors resolved.
#include <string_view>

#include "driver/driver.h"
#include "static/internal.h"

namespace analysis {

using namespace storage;
using namespace detail;

namespace {

bool isLiteral(Cell p) {
    return isInt(p) || isBignum(p) || isDouble(p) || isChar(p) || isTagged(p, STRING_LIT);
}

// Compares spelling only, before any scope lookup, so a rebound + still marks an n+k pattern.
bool isPlusVar(Cell v) {
    return (isTagged(v, VAR_SYMBOL) || isTagged(v, VAR_NAME)) && std::string_view(textString(textOf(v))) == "+";
}

// Puts each variable in front of state().patternVars, which therefore holds them last first until
// takePatternVars reverses it. Duplicates are found by text among everything collected since the
// last startPatternVars.
void collectVar(int line, Cell v) {
    for (Cell vs = state().patternVars; isPair(vs); vs = snd(vs))
        if (textOf(fst(vs)) == textOf(v))
            driver::errorMessage(line, "Repeated variable \"%s\" in pattern", textString(textOf(v)));
    state().patternVars = cons(v, state().patternVars);
}

// A constructor (or tuple constructor) applied to `args` patterns; the head
// comes back resolved to its Name.
Cell checkConstructorHead(int line, Cell h, int args) {
    if (isTuple(h)) {
        if (tupleArity(h) != args) driver::errorMessage(line, "Illegal tuple pattern");
        return h;
    }
    if (isQualIdent(h) && !isCon(qualIdent(h))) driver::errorMessage(line, "Illegal use of qualified variable in pattern");
    if (!(isName(h) || isCon(h) || isQualIdent(h))) driver::errorMessage(line, "Illegal pattern syntax");
    Name n = lookupConstructor(line, h);
    // Constructors must be fully applied: a two-argument constructor given one pattern is an
    // error, as is a bare one, which checkPattern passes with args 0.
    if (name(n).arity != args)
        driver::errorMessage(line, "Constructor function \"%s\" needs %d args in pattern", textString(name(n).text),
                             name(n).arity);
    return n;
}

// The arguments of an application spine, first first, and its head.
Cell spineOf(Cell e, Cell& args) {
    // Collects the application nodes rather than their arguments, so that the caller can overwrite
    // head and arguments in place. For ap(ap(C, x), y) the list is ap(C, x), then the whole
    // expression, and C is returned.
    args = NIL;
    while (isAp(e)) {
        args = cons(e, args);  // the application nodes, innermost (first argument) first
        e = fst(e);
    }
    return e;
}

// Looks at the head alone, to tell a pattern binding from a malformed left-hand side; checkPattern
// does the full check afterwards. Literals are absent, so a bare literal on the left is refused.
bool isPatternHead(Cell h) {
    return isCon(h) || (isQualIdent(h) && isCon(qualIdent(h))) || isTagged(h, LIST_EXPR) || isTagged(h, AS_PAT) ||
           isTagged(h, LAZY_PAT) || isTagged(h, RECORD_CON) || isName(h) || isTuple(h) || h == WILDCARD;
}

}  // namespace

// Strips the let wrappers around a right-hand side first, then takes the line of the first guard,
// or 0 when the guard list is empty.
int detail::rhsLine(Cell rhs) {
    while (isLetExpr(rhs)) rhs = letBody(rhs);
    if (isGuardList(rhs)) return isPair(guardedList(rhs)) ? guardLine(fst(guardedList(rhs))) : 0;
    return plainRhsLine(rhs);
}

// ---------------------------------------------------------------- patterns

void detail::startPatternVars() { state().patternVars = NIL; }

Cell detail::takePatternVars() {
    Cell vars = reverseList(state().patternVars);
    state().patternVars = NIL;
    return vars;
}

// A cell that is already a Name skips the lookup but must still pass the number test. Neither
// error returns, so callers can use the result without a NIL check.
Name detail::lookupConstructor(int line, Cell c) {
    Name n = isName(c) ? c : findQualName(c);
    if (n == NIL) driver::errorMessage(line, "Undefined constructor function \"%s\"", identToStr(c));
    if (name(n).number < 2) driver::errorMessage(line, "\"%s\" is not a constructor function", textString(name(n).text));
    return n;
}

// Mostly rewrites the pattern in place, but constructor identifiers come back as Names and n+k
// patterns as new nodes, so callers must store the result. Variables go to the shared patternVars
// list, which the caller has to start and take.
Cell detail::checkPattern(int line, Cell p) {
    if (isVar(p)) {
        collectVar(line, p);
        return p;
    }
    if (isLiteral(p) || p == WILDCARD) return p;
    if (isCon(p) || isQualIdent(p) || isName(p) || isTuple(p)) return checkConstructorHead(line, p, 0);
    if (isTagged(p, LIST_EXPR)) {
        for (Cell es = snd(p); isPair(es); es = snd(es)) fst(es) = checkPattern(line, fst(es));
        return p;
    }
    if (isTagged(p, AS_PAT)) {
        // The name is collected before the inner pattern, so x@(y:z) yields x, y, z, and x@x is
        // reported as a repetition.
        collectVar(line, fst(snd(p)));
        snd(snd(p)) = checkPattern(line, snd(snd(p)));
        return p;
    }
    if (isTagged(p, LAZY_PAT)) {
        snd(p) = checkPattern(line, snd(p));
        return p;
    }
    if (isTagged(p, RECORD_CON)) return depConFlds(line, p, true);
    if (isAp(p)) {
        Cell nodes = NIL;
        Root keepNodes(nodes);
        Cell head = spineOf(p, nodes);
        int args = listLength(nodes);
        // Here p is ap(ap(+, n), k). For n+3 the result is ap(pair(ADDPAT, 3), n), with 3 stored
        // as a raw number in the pair instead of an Int cell. This test must precede
        // checkConstructorHead, which would reject + as a head.
        if (isPlusVar(head) && args == 2) {
            Cell k = snd(p);
            if (!isInt(k)) driver::errorMessage(line, "Second argument in (n+k) pattern must be an integer");
            if (intValue(k) < 1) driver::errorMessage(line, "Integer k in (n+k) pattern must be > 0");
            Rooted n = checkPattern(line, snd(fst(p)));
            Cell addpat = makePair(ADDPAT, static_cast<Cell>(intValue(k)));
            return ap(addpat, n);
        }
        Cell resolved = checkConstructorHead(line, head, args);
        // The first node is the innermost application, so its fst is the head of the whole spine.
        // For x:xs this replaces the : in ap(:, x), and the loop then checks x and xs within their
        // own nodes.
        fst(fst(nodes)) = resolved;
        for (Cell ns = nodes; isPair(ns); ns = snd(ns)) snd(fst(ns)) = checkPattern(line, snd(fst(ns)));
        return p;
    }
    driver::errorMessage(line, "Illegal pattern syntax");
}

Cell detail::checkPatterns(int line, Cell ps) {
    // Started once for the whole list, so a variable repeated across two arguments, as in f x x,
    // is an error. The variables join the innermost scope only after every pattern has passed, and
    // that scope must already be open.
    startPatternVars();
    for (Cell xs = ps; isPair(xs); xs = snd(xs)) fst(xs) = checkPattern(line, fst(xs));
    Cell vars = takePatternVars();
    innermostBounds() = appendOnto(vars, innermostBounds());
    return ps;
}

Cell detail::checkSinglePattern(int line, Cell p) {
    startPatternVars();
    p = checkPattern(line, p);
    Cell vars = takePatternVars();
    innermostBounds() = appendOnto(vars, innermostBounds());
    return p;
}

// ---------------------------------------------------------------- bindings

Cell detail::bindingOf(Text t, Cell bindings) {
    // A function binding carries one variable and a pattern binding a list of them, so each
    // variable of (a, b) = e finds the same binding. NIL means that nothing binds t.
    for (Cell bs = bindings; isPair(bs); bs = snd(bs)) {
        Cell b = fst(bs);
        if (isFunctionBinding(b)) {
            if (textOf(bindingVar(b)) == t) return b;
        } else {
            for (Cell vs = bindingVars(b); isPair(vs); vs = snd(vs))
                if (textOf(fst(vs)) == t) return b;
        }
    }
    return NIL;
}

// The declarations arrive last first, so each equation that continues the
// function of the one after it goes in front of that binding's equations,
// and new bindings go in front of the list: both end up in source order.
Cell detail::equationsToBindings(Cell decls) {
    Rooted bindings = NIL;
    Cell previous = NIL;  // the function binding of the equation handled last
    for (Cell ds = decls; isPair(ds); ds = snd(ds)) {
        Cell d = fst(ds);
        // Skipping leaves previous alone, so a signature standing between two equations of one
        // function does not separate them.
        if (isSigDecl(d)) continue;
        Cell lhs = eqnLhs(d);
        Cell rhs = eqnRhs(d);
        int line = rhsLine(rhs);
        Cell args = NIL;
        Cell head = lhs;
        // Unwinds f x y into head f and args x, y. The arguments of a function equation are stored
        // as parsed; only pattern bindings are checked here.
        for (; isAp(head); head = fst(head)) args = cons(snd(head), args);
        if (isVar(head)) {
            Cell eqn = makePair(args, rhs);
            if (previous != NIL && textOf(bindingVar(previous)) == textOf(head)) {
                if (listLength(eqnArgs(fst(bindingEqns(previous)))) != listLength(args))
                    driver::errorMessage(line, "Equations give different arities for \"%s\"", textString(textOf(head)));
                bindingEqns(previous) = cons(eqn, bindingEqns(previous));
                continue;
            }
            // Reached when the equation does not continue the neighbouring binding, so equations
            // for f, g and f again are reported here rather than merged.
            if (bindingOf(textOf(head), bindings) != NIL)
                driver::errorMessage(line, "\"%s\" multiply defined", textString(textOf(head)));
            Cell eqns = cons(eqn, NIL);
            // The NIL is the signature slot, which checkBindings fills later.
            Cell rest = makePair(NIL, eqns);
            Cell b = makePair(head, rest);
            bindings = cons(b, bindings);
            previous = b;
            continue;
        }
        if (isQualIdent(head) && isVar(qualIdent(head)))
            driver::errorMessage(line, "Binding for qualified variable \"%s\" not allowed", identToStr(head));
        if (!isPatternHead(head)) driver::errorMessage(line, "Improper left hand side");
        startPatternVars();
        Rooted pattern = checkPattern(line, lhs);
        Rooted vars = takePatternVars();
        // A pattern such as _ or [] on its own binds nothing and is refused.
        if (vars == NIL) driver::errorMessage(line, "No variables defined in lhs pattern");
        for (Cell vs = vars; isPair(vs); vs = snd(vs))
            if (bindingOf(textOf(fst(vs)), bindings) != NIL)
                driver::errorMessage(line, "\"%s\" multiply defined", textString(textOf(fst(vs))));
        Cell inner = makePair(pattern, rhs);
        Cell rest = makePair(NIL, inner);
        Cell b = makePair(vars, rest);
        bindings = cons(b, bindings);
        // A pattern binding ends the run, so equations of one function on either side of it count
        // as multiple definitions.
        previous = NIL;
    }
    return bindings;
}

Cell detail::extractSignatures(Cell decls) {
    Cell sigs = NIL;
    for (Cell ds = decls; isPair(ds); ds = snd(ds)) {
        Cell d = fst(ds);
        if (!isSigDecl(d)) continue;
        for (Cell vs = sigVars(d); isPair(vs); vs = snd(vs))
            if (isQualIdent(fst(vs)))
                driver::errorMessage(sigLine(d), "Type signature for qualified variable \"%s\" is not allowed",
                                     identToStr(fst(vs)));
        // Keeps only the part under the signature tag. Consing while walking a list that is last
        // first leaves the signatures in source order.
        sigs = cons(snd(d), sigs);
    }
    return sigs;
}

Cell checkBindings(Cell decls) {
    // Bindings must exist before signatures are attached, because each signature is written into
    // the slot of the binding that defines its variable.
    Rooted bindings = equationsToBindings(decls);
    Rooted sigs = extractSignatures(decls);
    for (Cell ss = sigs; isPair(ss); ss = snd(ss)) {
        Cell sig = fst(ss);  // pair(line, pair(variables, type))
        int line = lineValue(fst(sig));
        Cell vars = reverseList(copyList(fst(snd(sig))));
        Root keepVars(vars);
        // Checked once per declaration, so all the variables of a, b :: T share the one resulting
        // type.
        Cell type = checkSignatureType(line, "type declaration", fst(vars), snd(snd(sig)));
        Root keepType(type);
        for (Cell vs = vars; isPair(vs); vs = snd(vs)) {
            Text t = textOf(fst(vs));
            Cell b = bindingOf(t, bindings);
            if (b == NIL) driver::errorMessage(line, "Type declaration for variable \"%s\" with no body", textString(t));
            Cell* slot;
            if (isFunctionBinding(b)) {
                slot = &bindingSig(b);
            } else {
                // A pattern binding's slot becomes a list parallel to its variables, made at the
                // first signature. For (a, b) with only b :: T it ends as NIL, T.
                if (bindingSig(b) == NIL) bindingSig(b) = replicateList(listLength(bindingVars(b)), NIL);
                int k = 0;
                // Needs no end test, since bindingOf has already found t among these variables.
                for (Cell ws = bindingVars(b); textOf(fst(ws)) != t; ws = snd(ws)) ++k;
                Cell cell = bindingSig(b);
                for (int i = 0; i < k; ++i) cell = snd(cell);
                slot = &fst(cell);
            }
            // A filled slot means an earlier signature for the same variable, whether from another
            // declaration or from the same one, as in x, x :: T.
            if (*slot != NIL) driver::errorMessage(line, "Repeated type declaration for \"%s\"", textString(t));
            *slot = type;
        }
    }
    return bindings;
}

}  // namespace analysis
