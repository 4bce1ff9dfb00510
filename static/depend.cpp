// Dependency analysis: every expression of a script is walked once, each
// variable resolved to its definition, pattern-only forms rejected in
// expressions, record construction and update checked; every list of
// bindings is split into strongly connected components, each after the
// components it uses, which is the order the type checker needs.
#include <vector>

#include "console/console.h"
#include "driver/driver.h"
#include "output/output.h"
#include "static/internal.h"

namespace analysis {

using namespace storage;
using namespace detail;

namespace {

// A scope frame: pair(bounds, pair(bindings, depends)).
Cell& frameBounds(Cell f) { return fst(f); }
Cell& frameBindings(Cell f) { return fst(snd(f)); }
// Holds the bindings of this frame that the binding under analysis has used so far.
// analyseBindingList empties it before each binding and moves it into that binding's slot
// afterwards.
Cell& frameDepends(Cell f) { return snd(snd(f)); }
Cell innermostFrame() { return fst(state().frames); }

// While a binding list is analysed every binding carries a dependency
// slot after its variables: pair(variables, pair(slot, rest)).
Cell& slotOf(Cell b) { return fst(snd(b)); }
Cell& restOf(Cell b) { return snd(snd(b)); }
// Fits function bindings only, whose rest is pair(signature, equations). While the slot is in
// place bindingEqns and bindingRhs would land one pair too early, so the slotted accessors must be
// used.
Cell& slottedEqns(Cell b) { return snd(restOf(b)); }
Cell& slottedRhs(Cell b) { return snd(snd(restOf(b))); }

// ---------------------------------------------------------------- variables

Cell lookupVariable(int line, Cell v) {
    Text t = textOf(v);
    // Frames are searched from the innermost outwards, and within a frame the pattern variables
    // before the bindings, so the nearest definition wins. A pattern variable creates no
    // dependency.
    for (Cell fs = state().frames; isPair(fs); fs = snd(fs)) {
        Cell f = fst(fs);
        for (Cell bs = frameBounds(f); isPair(bs); bs = snd(bs))
            if (textOf(fst(bs)) == t) return fst(bs);
        Cell b = bindingOf(t, frameBindings(f));
        if (b != NIL) {
            // The use is recorded in the frame that owns the binding, not in the innermost one. If
            // f's body contains a local let whose right-hand side calls g, a neighbour of f, then
            // g lands in the outer frame's list and becomes a dependency of f. The membership test
            // keeps each binding in the list once.
            if (memberOf(b, frameDepends(f)) == NIL) frameDepends(f) = cons(b, frameDepends(f));
            return isFunctionBinding(b) ? bindingVar(b) : v;
        }
    }
    Name n = findName(t);
    if (n == NIL) driver::errorMessage(line, "Undefined variable \"%s\"", textString(t));
    if (madeByScript(n)) return v;
    return n;
}

[[noreturn]] void fieldsError(int line, const char* text, Cell e) {
    console::consoleSetForeground(console::ERROR_COLOUR);
    driver::errorHeader(line);
    console::streamPrintf(stderr, "%s", text);
    output::printExpression(stderr, e);
    // The colour is put back before errorEnd, which does not return.
    console::consoleSetForeground(console::NORMAL_COLOUR);
    driver::errorEnd();
}

// The qualifiers' expression is the fst of `holder`, written through the
// pair: analysis allocates, and the heap may move to a bigger block
// meanwhile, leaving a reference into it behind.
Cell analyseQualifiers(int line, Cell holder, Cell quals) {
    // The qualifiers are walked by recursion, so that whatever one of them brings into scope
    // covers the later ones and the head expression, which is analysed last, at the end of the
    // list. Scopes are undone as the recursion unwinds.
    if (!isPair(quals)) {
        Cell head = depExpr(line, fst(holder));
        fst(holder) = head;
        return quals;
    }
    Cell q = fst(quals);
    if (isTagged(q, LET_QUAL)) {
        Cell bindings = checkBindings(snd(q));
        snd(q) = bindings;
        // The frame is pushed before the bindings are analysed because they may refer to each
        // other, and analyseBindings collects dependencies in the innermost frame.
        pushFrame(bindings);
        Cell groups = analyseBindings(bindings);
        // The tree receives the groups, while the frame keeps the flat list of bindings, which is
        // the form bindingOf searches for the remaining qualifiers.
        snd(q) = groups;
        analyseQualifiers(line, holder, snd(quals));
        popFrame();
    } else if (isTagged(q, GEN_QUAL)) {
        Cell saved = innermostBounds();
        // The source expression is resolved before the pattern is checked, so in x <- f x the
        // second x is one from an enclosing scope, not the variable being bound.
        Cell e = depExpr(line, snd(snd(q)));
        snd(snd(q)) = e;
        Cell p = checkSinglePattern(line, fst(snd(q)));
        fst(snd(q)) = p;
        analyseQualifiers(line, holder, snd(quals));
        innermostBounds() = saved;
    } else if (isTagged(q, GUARD_QUAL) || isTagged(q, EXPR_QUAL)) {
        Cell e = depExpr(line, snd(q));
        snd(q) = e;
        analyseQualifiers(line, holder, snd(quals));
    } else {
        driver::internalError("in depExpr");
    }
    return quals;
}

Cell analyseUpdate(int line, Cell e) {
    if (updateFields(e) == NIL) driver::errorMessage(line, "Empty field list in update");
    Cell inner = depExpr(line, updateExpr(e));
    updateExpr(e) = inner;
    // The candidates are the constructors that have all the updated fields. They are stored in the
    // node beside the field list.
    Cell candidates = analyseFields(line, e, updateFields(e), false);
    updateCandidates(e) = candidates;
    return e;
}

// The selector of a constructor's field position, or NIL.
Name selectorAt(Name con, int position) {
    for (Cell ns = tycon(name(con).parent).defn; isPair(ns); ns = snd(ns)) {
        if (!isName(fst(ns)) || name(fst(ns)).number != 1) continue;
        // A selector's defn lists pairs of constructor and position, one for each constructor with
        // that field. A field that is second in A and first in B has the pairs (A, 2) and (B, 1),
        // so asking for A and 2 finds it.
        for (Cell ps = name(fst(ns)).defn; isPair(ps); ps = snd(ps))
            if (fst(fst(ps)) == con && intValue(snd(fst(ps))) == position) return fst(ns);
    }
    return NIL;
}

// ---------------------------------------------------------------- components

struct Search {
    // Gives the place where a node keeps its search state: its dependency list before the visit, a
    // positive number while it is on the stack, and 0 once its component is complete.
    Cell& (*numberSlot)(Cell node) = nullptr;
    // Numbering starts at 1 because 0 marks a finished node.
    int counter = 1;
    std::vector<Cell> stack;
    Cell components = NIL;
};

Cell& bindingSlot(Cell b) { return slotOf(b); }
// Types and classes have no slot of their own, so their kind field serves: it must hold the
// dependency list on entry and holds the Int 0 afterwards.
Cell& tyconOrClassSlot(Cell n) { return isTycon(n) ? tycon(n).kind : cclass(n).kind; }

// Tarjan's algorithm. The result is the lowest number on the stack found reachable from n. Suppose
// a and b use each other: a gets 1, b gets 2, b sees a's 1 and returns 1, so b closes no group;
// back in a, low equals 1 and both are popped as one group.
int visit(Search& s, Cell n) {
    Cell& slot = s.numberSlot(n);
    Rooted deps = slot;  // the slot takes the number: deps is all that holds them
    int k = s.counter++;
    slot = makeInt(k);
    s.stack.push_back(n);
    int low = k;
    for (Cell ds = deps; isPair(ds); ds = snd(ds)) {
        Cell m = fst(ds);
        Cell mslot = s.numberSlot(m);
        int x = isInt(mslot) ? intValue(mslot) : visit(s, m);
        // A 0 belongs to a component already closed and must not count: it would pull low below
        // every number in use, and n's component would never be closed.
        if (x != 0 && x < low) low = x;
    }
    // Nothing below n on the stack is reachable from it, so n and all that lies above it form one
    // component.
    if (low == k) {
        Cell group = NIL;
        for (;;) {
            Cell top = s.stack.back();
            s.stack.pop_back();
            s.numberSlot(top) = makeInt(0);
            group = cons(top, group);
            if (top == n) break;
        }
        s.components = cons(group, s.components);
    }
    return low;
}

Cell components(Cell nodes, Cell& (*numberSlot)(Cell)) {
    Search s;  // the nodes on its stack are reachable from nodes
    Root keep(s.components);
    s.numberSlot = numberSlot;
    // Nodes reached from an earlier one already carry a number and are skipped, which puts each
    // node in exactly one component.
    for (Cell ns = nodes; isPair(ns); ns = snd(ns))
        if (!isInt(numberSlot(fst(ns)))) visit(s, fst(ns));
    // A component is closed only after those it uses, and consing put the latest first. If f uses
    // g, the list is f's group then g's, and reversing it gives g's first.
    return reverseList(s.components);
}

}  // namespace

// ---------------------------------------------------------------- frames

void detail::pushFrame(Cell bindings) {
    Cell inner = makePair(bindings, NIL);
    Cell frame = makePair(NIL, inner);
    state().frames = cons(frame, state().frames);
}

// Pushes and pops must balance; an empty stack is not checked for.
void detail::popFrame() { state().frames = snd(state().frames); }

// The reference points into the heap and may go stale at the next allocation. Callers therefore
// save the value, not the reference, and call again to restore it.
Cell& detail::innermostBounds() { return frameBounds(innermostFrame()); }

// ---------------------------------------------------------------- expressions

void detail::analyseRhs(Cell rhs) {
    if (isLetExpr(rhs)) {
        Cell bindings = checkBindings(letBindings(rhs));
        letBindings(rhs) = bindings;
        pushFrame(bindings);
        Cell groups = analyseBindings(bindings);
        letBindings(rhs) = groups;
        // The body is itself a right-hand side, so these bindings are in scope in all its guards
        // and guarded expressions.
        analyseRhs(letBody(rhs));
        popFrame();
    } else if (isGuardList(rhs)) {
        for (Cell gs = guardedList(rhs); isPair(gs); gs = snd(gs)) {
            Cell g = fst(gs);
            int line = guardLine(g);
            Cell c = depExpr(line, guardCond(g));
            guardCond(g) = c;
            Cell e = depExpr(line, guardExpr(g));
            guardExpr(g) = e;
        }
    } else {
        Cell e = depExpr(plainRhsLine(rhs), plainRhsExpr(rhs));
        plainRhsExpr(rhs) = e;
    }
}

void detail::analyseEquation(Cell eqn) {
    // Restoring the bounds afterwards keeps the variables of one equation's patterns out of the
    // next equation.
    Cell saved = innermostBounds();
    checkPatterns(rhsLine(eqnRhs(eqn)), eqnArgs(eqn));
    analyseRhs(eqnRhs(eqn));
    innermostBounds() = saved;
}

// Resolves an expression in place and returns the cell that must stand where e stood: the same
// node for compound forms, but possibly another cell for a variable or constructor. Callers must
// therefore store the result back into the tree.
Cell detail::depExpr(int line, Cell e) {
    if (isTagged(e, VAR_NAME) || isTagged(e, VAR_SYMBOL)) return lookupVariable(line, e);
    if (isQualIdent(e)) {
        if (isCon(qualIdent(e))) return lookupConstructor(line, e);
        Name n = findQualName(e);
        if (n == NIL) driver::errorMessage(line, "Undefined qualified variable \"%s\"", identToStr(e));
        if (name(n).mod == currentModule()) return lookupVariable(line, qualIdent(e));
        return n;
    }
    if (isCon(e)) return lookupConstructor(line, e);
    if (isAp(e)) {
        Cell f = depExpr(line, fst(e));
        fst(e) = f;
        Cell x = depExpr(line, snd(e));
        snd(e) = x;
        return e;
    }
    if (!isPair(e)) {
        if (e == WILDCARD) driver::errorMessage(line, "Illegal `_' in expression");
        return e;  // names, tuple constructors, characters, small integers
    }
    switch (fst(e)) {
    case LET_EXPR: {
        Cell bindings = checkBindings(letBindings(e));
        letBindings(e) = bindings;
        pushFrame(bindings);
        Cell groups = analyseBindings(bindings);
        letBindings(e) = groups;
        Cell body = depExpr(line, letBody(e));
        letBody(e) = body;
        popFrame();
        return e;
    }
    case IF_EXPR: {
        Cell c = depExpr(line, fst(snd(e)));
        fst(snd(e)) = c;
        Cell t = depExpr(line, fst(snd(snd(e))));
        fst(snd(snd(e))) = t;
        Cell f = depExpr(line, snd(snd(snd(e))));
        snd(snd(snd(e))) = f;
        return e;
    }
    case LAMBDA:
        // A lambda's content has the shape of an equation, pair(arguments, right-hand side), so
        // the same scoping applies.
        analyseEquation(snd(e));
        return e;
    case LIST_EXPR:
        for (Cell xs = snd(e); isPair(xs); xs = snd(xs)) {
            Cell x = depExpr(line, fst(xs));
            fst(xs) = x;
        }
        return e;
    case DO_EXPR:
    case LIST_COMP:
        // Both forms hold pair(expression, qualifiers), the expression being the one that sees all
        // the qualifiers' variables.
        analyseQualifiers(line, snd(e), snd(snd(e)));
        return e;
    // No break is needed here or in the next case, since errorMessage does not return.
    case AS_PAT: driver::errorMessage(line, "Illegal `@' in expression");
    case LAZY_PAT: driver::errorMessage(line, "Illegal `~' in expression");
    case SIG_EXPR: {
        Cell x = depExpr(line, fst(snd(e)));
        fst(snd(e)) = x;
        Cell t = checkSignatureType(line, "expression", NIL, snd(snd(e)));
        snd(snd(e)) = t;
        return e;
    }
    case CASE_EXPR: {
        Cell scrutinee = depExpr(line, fst(snd(e)));
        fst(snd(e)) = scrutinee;
        for (Cell as = snd(snd(e)); isPair(as); as = snd(as)) {
            Cell alt = fst(as);
            // Each alternative starts from the same bounds, so its pattern variables are not
            // visible in the other alternatives or after the case.
            Cell saved = innermostBounds();
            int altLine = rhsLine(snd(alt));
            Cell p = checkSinglePattern(altLine, fst(alt));
            fst(alt) = p;
            analyseRhs(snd(alt));
            innermostBounds() = saved;
        }
        return e;
    }
    case RUNST: {
        Cell x = depExpr(line, snd(e));
        snd(e) = x;
        return e;
    }
    case RECORD_CON: return depConFlds(line, e, false);
    case RECORD_UPD: return analyseUpdate(line, e);
    case INT_VALUE:
    case STRING_LIT:
    case DOUBLE_TAG:
    case BIG_POS:
    case BIG_NEG:
        return e;
    default:
        driver::internalError("in depExpr");
    }
}

// ---------------------------------------------------------------- records

Cell detail::analyseFields(int line, Cell e, Cell fields, bool isPattern) {
    // The candidates are narrowed field by field to the constructors that have them all. If x
    // occurs in A and B, and y in B and C, the set is A, B after x and only B after y. An empty
    // field list gives NIL, so callers deal with that case before calling.
    Rooted candidates = NIL;
    bool first = true;
    Rooted seen = NIL;
    for (Cell fs = fields; isPair(fs); fs = snd(fs)) {
        // A field given as a bare variable stands for itself: x becomes pair(x, x). The first half
        // is then replaced by the selector and the second analysed as the value or pattern.
        if (isVar(fst(fs))) {
            Cell binding = makePair(fst(fs), fst(fs));
            fst(fs) = binding;
        }
        Cell field = fst(fs);
        Name sel = isName(fst(field)) ? fst(field) : findQualName(fst(field));
        if (sel == NIL || name(sel).number != 1)
            driver::errorMessage(line, "\"%s\" is not a selector function/field name", identToStr(fst(field)));
        // Repeats are found by comparing resolved selectors, not spellings, so a qualified and an
        // unqualified mention of one field count as the same.
        if (memberOf(sel, seen) != NIL)
            driver::errorMessage(line, "Repeated field name \"%s\" in field list", textString(name(sel).text));
        seen = cons(sel, seen);
        fst(field) = sel;
        Rooted having = NIL;
        for (Cell ps = name(sel).defn; isPair(ps); ps = snd(ps)) having = cons(fst(fst(ps)), having);
        // The flag separates having seen no field yet from having no constructor left, as both
        // would show as NIL.
        if (first) {
            candidates = having;
            first = false;
        } else {
            Rooted narrowed = NIL;
            for (Cell cs = candidates; isPair(cs); cs = snd(cs))
                if (memberOf(fst(cs), having) != NIL) narrowed = cons(fst(cs), narrowed);
            candidates = narrowed;
        }
        if (candidates == NIL) fieldsError(line, "No constructor has all of the fields specified in ", e);
        Cell value = isPattern ? checkPattern(line, snd(field)) : depExpr(line, snd(field));
        snd(field) = value;
    }
    return candidates;
}

Cell detail::depConFlds(int line, Cell e, bool isPattern) {
    Name con = lookupConstructor(line, recordCon(e));
    recordCon(e) = con;
    if (recordFields(e) != NIL) {
        Rooted candidates = analyseFields(line, e, recordFields(e), isPattern);
        // Some constructor has all the fields, or analyseFields would have stopped, but it need
        // not be the one written here.
        if (memberOf(con, candidates) == NIL) {
            console::consoleSetForeground(console::ERROR_COLOUR);
            driver::errorHeader(line);
            console::streamPrintf(stderr, "Constructor \"%s\" does not have selected fields in ", textString(name(con).text));
            output::printExpression(stderr, e);
            console::consoleSetForeground(console::NORMAL_COLOUR);
            driver::errorEnd();
        }
    }
    // A pattern may leave out any field; only a construction has to supply the strict ones.
    if (isPattern) return e;
    for (int position = 1; position <= name(con).arity; ++position) {
        if (!isStrictPosition(con, position)) continue;
        Name sel = selectorAt(con, position);
        if (sel == NIL) driver::internalError("depConFlds");
        bool given = false;
        // The comparison by Name works because analyseFields has already replaced the written
        // field names with their selectors.
        for (Cell fs = recordFields(e); isPair(fs); fs = snd(fs))
            if (fst(fst(fs)) == sel) given = true;
        if (given) continue;
        console::consoleSetForeground(console::ERROR_COLOUR);
        driver::errorHeader(line);
        console::streamPrintf(stderr, "Construction does not define strict field");
        console::streamPrintf(stderr, "\nExpression : ");
        output::printExpression(stderr, e);
        console::streamPrintf(stderr, "\nField      : %s", textString(name(sel).text));
        console::consoleSetForeground(console::NORMAL_COLOUR);
        driver::errorEnd();
    }
    return e;
}

// ---------------------------------------------------------------- binding lists

namespace {

// The top level shows its progress ("Dependency analysis"); local lists
// are too small to be worth it.
Cell analyseBindingList(Cell bindings, bool topLevel) {
    // The bindings must already be those of the innermost frame, because lookupVariable records
    // their uses of each other there.
    int count = listLength(bindings);
    if (topLevel) driver::setGoal("Dependency analysis", count);
    // All slots are inserted before any binding is analysed and removed only after the components
    // are found. The variables stay first in the pair, so lookups work unchanged in between.
    for (Cell bs = bindings; isPair(bs); bs = snd(bs)) {
        Cell slotted = makePair(NIL, snd(fst(bs)));
        snd(fst(bs)) = slotted;
    }
    Cell f = innermostFrame();
    int done = 0;
    for (Cell bs = bindings; isPair(bs); bs = snd(bs)) {
        Cell b = fst(bs);
        frameDepends(f) = NIL;
        if (isFunctionBinding(b)) {
            for (Cell es = slottedEqns(b); isPair(es); es = snd(es)) analyseEquation(fst(es));
        } else {
            analyseRhs(slottedRhs(b));
        }
        // Only uses of bindings in this same list are collected here; uses of outer bindings went
        // to the outer frames and count for the binding being analysed there.
        slotOf(b) = frameDepends(f);
        frameDepends(f) = NIL;
        if (topLevel) driver::soFar(++done);
    }
    Cell groups = components(bindings, bindingSlot);
    // Taking the slot out restores the ordinary shape of a binding that the other accessors
    // expect. The groups hold the same binding cells, so they change with it.
    for (Cell bs = bindings; isPair(bs); bs = snd(bs)) snd(fst(bs)) = restOf(fst(bs));
    if (topLevel) driver::goalDone();
    return groups;
}

}  // namespace

Cell analyseBindings(Cell bindings) { return analyseBindingList(bindings, false); }

Cell strongComponents(Cell nodes) { return components(nodes, tyconOrClassSlot); }

void detail::analyseTopLevel() {
    // The frame keeps the flat list after valueDecls has become a list of groups, so the member
    // bindings analysed next can still find top-level variables through it.
    pushFrame(state().valueDecls);
    Cell groups = analyseBindingList(state().valueDecls, true);
    state().valueDecls = groups;
}

// Class defaults and instance members are analysed inside the top-level
// frame (left on the frame stack by analyseTopLevel); they are not split
// into groups.
void detail::analyseMemberBindings() {
    auto analyseList = [](Cell impls) {
        for (Cell is = impls; isPair(is); is = snd(is)) {
            Cell impl = fst(is);
            // An implementation is either a Name whose defn holds the equations or a MEMBER_ALIAS
            // node carrying them; anything else yields NIL and is passed over.
            Cell eqns = isName(impl) ? name(impl).defn : isTagged(impl, MEMBER_ALIAS) ? snd(impl) : Cell{NIL};
            for (Cell es = eqns; isPair(es); es = snd(es)) analyseEquation(fst(es));
        }
    };
    for (Cell cs = state().classDecls; isPair(cs); cs = snd(cs)) analyseList(cclass(fst(cs)).defaults);
    for (Cell is = state().instanceDecls; isPair(is); is = snd(is)) analyseList(inst(fst(is)).implements);
    // Matches the push in analyseTopLevel, which must therefore have run first. Dependencies noted
    // in the frame by the member bodies are dropped with it.
    popFrame();
}

}  // namespace analysis
