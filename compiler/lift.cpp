// Lambda lifting and the compiler driver.  Every local function becomes a
// global Name (a supercombinator) that takes the enclosing values it needs
// as extra leading arguments, and every use of it that Name applied to
// them; preComp renumbers a body's offsets to the frame of the finished
// function, and code generation takes over.  The driver compiles a
// script's binding groups and member implementations, and the expression
// typed at the prompt.
//
// FRAME OF A FINISHED FUNCTION of k parameters and nfree free values
// (offsets counted from the frame base):
//   1 .. k                the parameters, the last at 1 and the first at k
//   k+1 .. k+nfree        the free values, the first listed at k + nfree
//   above k + nfree       local values and constructor fields
#include "compiler/internal.h"
#include "console/console.h"
#include "driver/driver.h"
#include "static/analysis.h"
#include "static/declarations.h"
#include "types/types.h"

namespace compiler {

using namespace storage;

namespace detail {

namespace {

// ---------------------------------------------------------------- groups

// The free values of every record of a group, closed: a record also needs
// the free values of the functions of enclosing groups it calls, and the
// mutually recursive functions of one group share what any of them needs.
// Each record's used list becomes the list of the group's records it calls.
void closeFreeValues(Cell records) {
    for (Cell rs = records; isPair(rs); rs = snd(rs)) {
        Cell r = fst(rs);
        Rooted inGroup = NIL;
        for (Cell us = recordUsed(r); isPair(us); us = snd(us)) {
            Cell u = fst(us);
            if (memberOf(u, records) != NIL) {
                inGroup = cons(u, inGroup);
            } else {
                for (Cell os = recordFree(u); isPair(os); os = snd(os))
                    if (memberOf(fst(os), recordFree(r)) == NIL) recordFree(r) = cons(fst(os), recordFree(r));
            }
        }
        recordUsed(r) = inGroup;
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (Cell rs = records; isPair(rs); rs = snd(rs)) {
            Cell r = fst(rs);
            for (Cell us = recordUsed(r); isPair(us); us = snd(us))
                for (Cell os = recordFree(fst(us)); isPair(os); os = snd(os))
                    if (memberOf(fst(os), recordFree(r)) == NIL) {
                        recordFree(r) = cons(fst(os), recordFree(r));
                        changed = true;
                    }
        }
    }
}

// A LET_EXPR(pair(pair(values, records), body)) at depth d: its records
// become Names and are compiled; what is left is a LET_EXPR of the values,
// or the body alone.
Cell liftGroup(int depth, Cell outer, Cell let) {
    State& s = state();
    Rooted env = outer;
    Cell values = letValues(let);
    Cell records = letFunctions(let);
    int h = listLength(values);
    closeFreeValues(records);
    int d = depth + h;
    for (Cell rs = records; isPair(rs); rs = snd(rs)) {
        Cell r = fst(rs);
        Name n = addName(textOf(recordVar(r)), s.owner);
        Cell replacement = n;
        for (Cell os = recordFree(r); isPair(os); os = snd(os)) replacement = ap(replacement, fst(os));
        Cell entry = makePair(recordVar(r), replacement);
        env = cons(entry, env);
        recordVar(r) = n;
    }
    for (Cell rs = records; isPair(rs); rs = snd(rs)) {
        Cell r = fst(rs);
        int k = recordArity(r);
        Rooted body = lift(d + k, env, recordTree(r));
        finishFunction(recordVar(r), k, recordFree(r), d + k, body);
    }
    if (h == 0) return lift(depth, env, letBody(let));
    for (Cell vs = values; isPair(vs); vs = snd(vs)) {
        Cell v = lift(d, env, fst(vs));
        fst(vs) = v;
    }
    Cell body = lift(d, env, letBody(let));
    return mkLet(values, body);
}

// ---------------------------------------------------------------- renumbering

// Offset n of the function being finished, in its final frame.
int renumber(int n) {
    const State& s = state();
    int D = s.finishDepth, k = s.finishArity, B = D - k;
    if (n > D) return n - D + k + s.nfree;
    if (n > B) return n - D + k;
    int i = 0;
    for (Cell os = s.finishFree; isPair(os); os = snd(os), ++i)
        if (offsetOf(fst(os)) == n) return k + s.nfree - i;
    driver::internalError("preComp");
}

}  // namespace

// ---------------------------------------------------------------- the interfaces

Cell liftVar(Cell env, Cell var) {
    Text t = textOf(var);
    for (Cell es = env; isPair(es); es = snd(es))
        if (textOf(fst(fst(es))) == t) return snd(fst(es));
    driver::internalError("liftVar");
}

// The match tree comes from pmcTerm and is not shared, so it is changed in
// place.
Cell lift(int depth, Cell env, Cell term) {
    if (!isPair(term) || isLeafNode(term)) return term;
    if (isAp(term)) {
        Cell f = lift(depth, env, fst(term));
        fst(term) = f;
        Cell x = lift(depth, env, snd(term));
        snd(term) = x;
        return term;
    }
    switch (fst(term)) {
    case VAR_NAME:
    case VAR_SYMBOL: return liftVar(env, term);
    case LET_EXPR: return liftGroup(depth, env, term);
    case IF_EXPR: {
        Cell c = lift(depth, env, ifCondition(term));
        ifCondition(term) = c;
        Cell t = lift(depth, env, ifThen(term));
        ifThen(term) = t;
        Cell e = lift(depth, env, ifElse(term));
        ifElse(term) = e;
        return term;
    }
    case FATBAR: {
        Cell a = lift(depth, env, fatbarFirst(term));
        fatbarFirst(term) = a;
        Cell b = lift(depth, env, fatbarRest(term));
        fatbarRest(term) = b;
        return term;
    }
    case GUARD_LIST:
        for (Cell gs = snd(term); isPair(gs); gs = snd(gs)) {
            Cell g = lift(depth, env, guardCondition(fst(gs)));
            guardCondition(fst(gs)) = g;
            Cell x = lift(depth, env, guardExpression(fst(gs)));
            guardExpression(fst(gs)) = x;
        }
        return term;
    case CASE_EXPR:
        for (Cell as = caseAlternatives(term); isPair(as); as = snd(as)) {
            Cell sub = lift(depth + discrArity(fst(fst(as))), env, snd(fst(as)));
            snd(fst(as)) = sub;
        }
        return term;
    case DISCRTEST: {
        Cell d = lift(depth, env, testDiscriminator(term));
        testDiscriminator(term) = d;
        Cell sub = lift(depth + discrArity(d), env, testSubtree(term));
        testSubtree(term) = sub;
        return term;
    }
    default: driver::internalError("lift");
    }
}

// A new tree with the offsets of the function being finished renumbered.
Cell preComp(Cell term) {
    if (isOffset(term)) return makeOffset(renumber(offsetOf(term)));
    if (!isPair(term) || isLeafNode(term)) return term;
    if (isAp(term)) {
        Rooted f = preComp(fst(term));
        Cell x = preComp(snd(term));
        return ap(f, x);
    }
    switch (fst(term)) {
    case LET_EXPR: {
        Rooted values = NIL;  // last first
        for (Cell vs = letBindings(term); isPair(vs); vs = snd(vs)) values = cons(preComp(fst(vs)), values);
        values = reverseList(values);
        Cell body = preComp(letBody(term));
        return mkLet(values, body);
    }
    case IF_EXPR: {
        Rooted c = preComp(ifCondition(term));
        Rooted t = preComp(ifThen(term));
        Cell e = preComp(ifElse(term));
        return mkIf(c, t, e);
    }
    case FATBAR: {
        Rooted a = preComp(fatbarFirst(term));
        Cell b = preComp(fatbarRest(term));
        return mkFatbar(a, b);
    }
    case GUARD_LIST: {
        Rooted guards = NIL;  // last first
        for (Cell gs = snd(term); isPair(gs); gs = snd(gs)) {
            Rooted g = preComp(guardCondition(fst(gs)));
            Cell x = preComp(guardExpression(fst(gs)));
            guards = cons(makePair(g, x), guards);
        }
        return makePair(GUARD_LIST, reverseList(guards));
    }
    case CASE_EXPR: {
        Rooted alternatives = NIL;  // last first
        for (Cell as = caseAlternatives(term); isPair(as); as = snd(as)) {
            Cell sub = preComp(snd(fst(as)));
            alternatives = cons(makePair(fst(fst(as)), sub), alternatives);
        }
        alternatives = reverseList(alternatives);
        Cell o = preComp(caseOffset(term));
        return makePair(CASE_EXPR, makePair(o, alternatives));
    }
    case DISCRTEST: {
        Rooted d = preComp(testDiscriminator(term));
        Cell sub = preComp(testSubtree(term));
        Cell o = preComp(testOffset(term));
        Cell inner = makePair(d, sub);
        return makePair(DISCRTEST, makePair(o, inner));
    }
    default: driver::internalError("preComp");
    }
}

void clearFinishing() {
    State& s = state();
    s.finishFree = NIL;
    s.nfree = 0;
    s.finishDepth = 0;
    s.finishArity = 0;
}

void finishFunction(Name n, int arity, Cell free, int depth, Cell body) {
    State& s = state();
    s.finishFree = free;
    s.nfree = listLength(free);
    s.finishDepth = depth;
    s.finishArity = arity;
    int total = arity + s.nfree;
    name(n).arity = static_cast<int16_t>(total);
    Rooted renumbered = preComp(body);
    generateCode(n, total, renumbered);
    clearFinishing();
}

// A top-level binding (variable, alternatives) or a member implementation:
// its equations matched from offset 1, lifted, finished.
void compileFunction(Name n, Cell alternatives) {
    int k = listLength(altPatterns(fst(alternatives)));
    resetMatching(n);
    Rooted rows = matchRows(1, k, NIL, alternatives);
    Rooted tree = compileMatch(k, rows);
    tree = lift(k, NIL, tree);
    finishFunction(n, k, NIL, k, tree);
    resetMatching(NIL);
}

void compileGlobalFunction(Cell binding) {
    Name n = findName(textOf(bindingVar(binding)));
    if (n == NIL) driver::internalError("compileGlobalFunction");
    compileFunction(n, bindingAlts(binding));
}

void compileMember(Name implementation) {
    Cell alternatives = name(implementation).defn;
    for (Cell as = alternatives; isPair(as); as = snd(as)) {
        Cell rhs = translateRhs(altRhs(fst(as)));
        altRhs(fst(as)) = rhs;
    }
    compileFunction(implementation, alternatives);
}

}  // namespace detail

using namespace detail;

// "Compiling": the groups in dependency order, then the member
// implementations.  The declarations the parser handed over and each group
// once compiled are dropped, so the syntax trees become garbage as the
// phase goes on.
void compileScript() {
    State& s = state();
    analysis::clearDeclarations();
    Cell groups = analysis::bindingGroups();
    Cell members = types::typedMembers();
    long total = listLength(groups) + listLength(members);
    long done = 0;
    driver::setGoal("Compiling", total);
    for (Cell gs = groups; isPair(gs); gs = snd(gs)) {
        s.compiling = translateGroup(fst(gs));
        fst(gs) = NIL;
        for (Cell bs = s.compiling; isPair(bs); bs = snd(bs)) {
            console::consolePumpMessages();
            compileGlobalFunction(fst(bs));
        }
        s.compiling = NIL;
        driver::soFar(++done);
    }
    for (Cell ms = members; isPair(ms); ms = snd(ms)) {
        console::consolePumpMessages();
        compileMember(fst(ms));
        driver::soFar(++done);
    }
    driver::goalDone();
}

int32_t compileExpression(Cell e) {
    State& s = state();
    resetMatching(NIL);
    s.compiling = e;
    Cell core = translate(e);
    s.compiling = core;
    Cell resolved = pmcTerm(0, NIL, core);
    s.compiling = resolved;
    Cell lifted = lift(0, NIL, resolved);
    s.compiling = lifted;
    clearFinishing();
    Cell body = preComp(lifted);
    s.compiling = body;
    int32_t address = generateCode(NIL, 0, body);
    s.compiling = NIL;
    return address;
}

}  // namespace compiler
