// Pattern-match compilation: a function given as equations becomes a match
// tree of tests on frame offsets (CASE_EXPR for constructors, DISCRTEST
// for numeric literals and (n+k)), with the right-hand sides at the leaves
// and FATBAR where a later equation must be tried when an earlier one
// fails.  On the way every variable is resolved: to the offset of a value
// in the frame (or in an enclosing one, which makes it free), to a local
// function, or to a global Name.
//
// OFFSETS.  A function's parameters take offsets first .. first+arity-1,
// the first parameter the highest (so they lie in the order the evaluator
// puts them above the frame base); each constructor test binds the fields
// to the next offsets, the last field lowest; each local value of a let
// takes the next offset.  The depth is the highest offset in use.
#include "compiler/internal.h"
#include "console/console.h"
#include "driver/driver.h"
#include "prims/prims.h"
#include "types/types.h"

namespace compiler {

using namespace storage;

namespace detail {

namespace {

// A match row: pair(pair(patterns, offsets), pair(environment, rhs)); an
// environment entry pair(variable, offset or local function record).
Cell mkRow(Cell patterns, Cell offsets, Cell env, Cell rhs) {
    Rooted tests = makePair(patterns, offsets);
    Cell rest = makePair(env, rhs);
    return makePair(tests, rest);
}
inline Cell& rowPatterns(Cell r) { return fst(fst(r)); }
inline Cell& rowOffsets(Cell r) { return snd(fst(r)); }
inline Cell& rowEnv(Cell r) { return fst(snd(r)); }
inline Cell& rowRhs(Cell r) { return snd(snd(r)); }

Cell offsetCell(int n) {
    if (n > MAX_OFFSET) driver::errorMessage(0, "Compiled code too complex");
    return makeOffset(n);
}

void bind(Cell row, Cell var, Cell meaning) {
    Cell entry = makePair(var, meaning);
    rowEnv(row) = cons(entry, rowEnv(row));
}

void dropFirst(Cell row) {
    rowPatterns(row) = snd(rowPatterns(row));
    rowOffsets(row) = snd(rowOffsets(row));
}

// ---------------------------------------------------------------- discriminators

// The discriminator of a pattern tidyMatch stopped at: a constructor Name,
// a tuple constructor or a character; for a numeric literal the whole
// application of its conversion; for (n+k) the ADDPAT node applied to its
// dictionary.
Cell discriminator(Cell p) {
    if (isName(p) || isTuple(p) || isChar(p)) return p;
    if (isTagged(p, RECORD_CON)) return recordConstructor(p);
    if (isAp(p)) {
        if (isAddPattern(p)) return fst(p);
        Cell k = constructorHead(p);
        return k == NIL ? p : k;
    }
    driver::internalError("tidyMatch");
}

Cell literalOf(Cell discr) { return snd(discr); }

// The first pattern of a row that is not complete, replaced by its
// sub-patterns: argument i of k at offset depth + k - i + 1; a record
// pattern only its named fields, at the offsets of their positions; the
// variable of (n+k) at depth + 1; nothing for a literal.
void expandFirst(Cell row, int depth) {
    Cell p = fst(rowPatterns(row));
    Rooted patterns = snd(rowPatterns(row));
    Rooted offsets = snd(rowOffsets(row));
    if (isTagged(p, RECORD_CON)) {
        Name k = recordConstructor(p);
        int arity = name(k).arity;
        for (Cell fs = recordFields(p); isPair(fs); fs = snd(fs)) {
            int position = sfunPos(fst(fst(fs)), k);
            patterns = cons(snd(fst(fs)), patterns);
            offsets = cons(offsetCell(depth + arity - position + 1), offsets);
        }
    } else if (isAddPattern(p)) {
        patterns = cons(addPatternVar(p), patterns);
        offsets = cons(offsetCell(depth + 1), offsets);
    } else if (isAp(p) && constructorHead(p) != NIL) {
        // The arguments from the last (offset depth + 1) to the first.
        int i = 1;
        for (Cell x = p; isAp(x); x = fst(x), ++i) {
            patterns = cons(snd(x), patterns);
            offsets = cons(offsetCell(depth + i), offsets);
        }
    }
    rowPatterns(row) = patterns;
    rowOffsets(row) = offsets;
}

// ---------------------------------------------------------------- dictionaries

// The type checker resolves a dictionary placeholder that stands for
// another by making it a slot-0 selection of the other, so the n uses of
// one dictionary in a function form a chain whose i-th element is i
// selections deep: linear in the graph, quadratic once the shared chain is
// copied into a tree.  Slot 0 is the dictionary itself, so every selection
// of the chain is skipped; the chain is pointed at its end on the way, so
// that the next use of any of its elements steps once.
Cell skipDictionaryIndirections(Cell e) {
    Cell target = e;
    while (isDictionaryIndirection(target)) target = snd(target);
    while (isDictionaryIndirection(e)) {
        Cell next = snd(e);
        snd(e) = target;
        e = next;
    }
    return target;
}

Cell firstPattern(Cell row) { return fst(rowPatterns(row)); }
Cell firstOffset(Cell row) { return fst(rowOffsets(row)); }

// ---------------------------------------------------------------- leaves

// Whether a resolved right-hand side can fail: guards can, also inside
// local definitions.
bool canFail(Cell t) {
    if (isTagged(t, GUARD_LIST)) return true;
    if (isTagged(t, LET_EXPR)) return canFail(letBody(t));
    if (isTagged(t, FATBAR)) return canFail(fatbarRest(t));
    return false;
}

// The right-hand sides of consecutive complete rows: the first, and the
// others only as long as each before them can fail.
Cell chainOfRows(int depth, Cell rows, int count) {
    Cell row = fst(rows);
    Rooted t = pmcTerm(depth, rowEnv(row), rowRhs(row));
    if (count > 1 && canFail(t)) {
        Cell rest = chainOfRows(depth, snd(rows), count - 1);
        return mkFatbar(t, rest);
    }
    return t;
}

// ---------------------------------------------------------------- variables

// The environment entry for a variable: the first with its identifier.  A
// variable that is already the stand-in of a local function (a shared
// node met a second time) finds its record too.
Cell lookupEntry(Cell env, Text t) {
    for (Cell es = env; isPair(es); es = snd(es)) {
        Cell entry = fst(es);
        if (textOf(fst(entry)) == t) return entry;
        Cell meaning = snd(entry);
        if (isPair(meaning) && isVar(recordVar(meaning)) && textOf(recordVar(meaning)) == t) return entry;
    }
    return NIL;
}

Cell resolveVariable(Cell env, Cell v) {
    State& s = state();
    Text t = textOf(v);
    Cell entry = lookupEntry(env, t);
    if (entry != NIL) {
        Cell meaning = snd(entry);
        if (isOffset(meaning)) {
            if (offsetOf(meaning) <= s.boundary) addOnce(s.freeOffsets, meaning);
            return meaning;
        }
        addOnce(s.usedFunctions, meaning);
        return recordVar(meaning);
    }
    // A top-level binding made by translation (for a pattern binding's
    // value) is compiled after the bindings that use it: its Name is made
    // by the first use.
    Name n = findName(t);
    if (n == NIL) n = addName(t, s.owner);
    return n;
}

// ---------------------------------------------------------------- local definitions

// A local function: its equations matched in a frame of its own above the
// enclosing depth, whose values are free in it.  What it uses from
// enclosing frames is also used by the function around it.
void compileLocalFunction(Cell record, int depth, Cell env) {
    State& s = state();
    int savedBoundary = s.boundary;
    Rooted savedFree = s.freeOffsets;
    Rooted savedUsed = s.usedFunctions;
    int k = recordArity(record);
    Rooted rows = matchRows(depth + 1, k, env, recordAlts(record));
    s.boundary = depth;
    s.freeOffsets = NIL;
    s.usedFunctions = NIL;
    Rooted tree = compileMatch(depth + k, rows);
    Cell info = makePair(s.usedFunctions, tree);
    info = makePair(s.freeOffsets, info);
    recordAlts(record) = info;
    Cell free = s.freeOffsets;
    Cell used = s.usedFunctions;
    s.boundary = savedBoundary;
    s.freeOffsets = savedFree;
    s.usedFunctions = savedUsed;
    for (Cell os = free; isPair(os); os = snd(os))
        if (offsetOf(fst(os)) <= savedBoundary) addOnce(s.freeOffsets, fst(os));
    for (Cell us = used; isPair(us); us = snd(us)) addOnce(s.usedFunctions, fst(us));
}

// A binding group: bindings with patterns become local functions, the
// others local values at the next offsets.  The node becomes
// LET_EXPR(pair(pair(values, records), body)), both in source order.
Cell pmcLet(int depth, Cell outer, Cell let) {
    State& s = state();
    Rooted env = outer;
    Rooted values = NIL;   // alternatives of the values, last first
    Rooted records = NIL;  // last first
    int d = depth;
    for (Cell bs = letBindings(let); isPair(bs); bs = snd(bs)) {
        Cell b = fst(bs);
        Cell alternatives = bindingAlts(b);
        Cell meaning;
        if (altPatterns(fst(alternatives)) != NIL) {
            int arity = listLength(altPatterns(fst(alternatives)));
            Rooted f = freshVar();
            Cell what = makePair(makeInt(arity), alternatives);
            meaning = makePair(f, what);
            records = cons(meaning, records);
        } else {
            meaning = offsetCell(++d);
            values = cons(alternatives, values);
        }
        Cell entry = makePair(bindingVar(b), meaning);
        env = cons(entry, env);
    }
    values = reverseList(values);
    records = reverseList(records);
    Rooted node = mkLet(makePair(values, records), NIL);
    // Each value is the chain of its alternatives' right-hand sides.
    for (Cell vs = values; isPair(vs); vs = snd(vs)) {
        Cell alternatives = fst(vs);
        Rooted t = pmcTerm(d, env, altRhs(fst(alternatives)));
        for (Cell as = snd(alternatives); isPair(as) && canFail(t); as = snd(as)) {
            Cell next = pmcTerm(d, env, altRhs(fst(as)));
            t = mkFatbar(t, next);
        }
        fst(vs) = t;
    }
    for (Cell rs = records; isPair(rs); rs = snd(rs)) compileLocalFunction(fst(rs), d, env);
    Cell body = pmcTerm(d, env, letBody(let));
    letBody(node) = body;
    s.usedFunctions = removeAll(s.usedFunctions, records);
    return node;
}

}  // namespace

// ---------------------------------------------------------------- the interfaces

void resetMatching(Name owner) {
    State& s = state();
    s.owner = owner;
    s.boundary = 0;
    s.freeOffsets = NIL;
    s.usedFunctions = NIL;
}

Cell matchRows(int first, int arity, Cell env, Cell alternatives) {
    Rooted rows = NIL;  // last first
    for (Cell as = alternatives; isPair(as); as = snd(as)) {
        Rooted offsets = NIL;
        for (int i = 0; i < arity; ++i) offsets = cons(offsetCell(first + i), offsets);
        Rooted patterns = copyList(altPatterns(fst(as)));
        Cell row = mkRow(patterns, offsets, env, altRhs(fst(as)));
        rows = cons(row, rows);
    }
    return reverseList(rows);
}

// Consumes the leading patterns that need no test: variables and wildcards
// (as-patterns keep testing their inner pattern, lazy patterns become
// local bindings around the right-hand side, newtype constructors are
// transparent), and rewrites strings and lists as `:` chains.
bool tidyMatch(Cell row) {
    while (isPair(rowPatterns(row))) {
        Cell p = firstPattern(row);
        Cell o = firstOffset(row);
        if (isVar(p)) {
            bind(row, p, o);
            dropFirst(row);
            continue;
        }
        if (p == WILDCARD) {
            dropFirst(row);
            continue;
        }
        if (!isPair(p)) {
            if (isName(p) || isTuple(p) || isChar(p)) return false;
            driver::internalError("tidyMatch");
        }
        if (isAp(p)) {
            if (isNewtypeConstructor(fst(p))) {
                fst(rowPatterns(row)) = snd(p);
                continue;
            }
            return false;
        }
        switch (fst(p)) {
        case AS_PAT:
            bind(row, asVar(p), o);
            fst(rowPatterns(row)) = asPattern(p);
            continue;
        case LAZY_PAT: {
            Rooted x = freshVar();
            Cell bindings = patternBindings(snd(p), x, NIL);
            if (bindings != NIL) rowRhs(row) = mkLet(bindings, rowRhs(row));
            bind(row, x, o);
            dropFirst(row);
            continue;
        }
        case STRING_LIT: fst(rowPatterns(row)) = stringPattern(textOf(p)); return false;
        case LIST_EXPR: fst(rowPatterns(row)) = consChain(snd(p)); return false;
        case RECORD_CON:
            // A newtype's record pattern is its one field's pattern.
            if (isNewtypeConstructor(recordConstructor(p))) {
                Cell fields = recordFields(p);
                fst(rowPatterns(row)) = isPair(fields) ? snd(fst(fields)) : Cell{WILDCARD};
                continue;
            }
            return false;
        default: driver::internalError("tidyMatch");
        }
    }
    return true;
}

bool isNumDiscr(Cell d) {
    if (isAp(d)) return true;
    if (isName(d) || isTuple(d) || isChar(d)) return false;
    driver::internalError("isNumDiscr");
}

int discrArity(Cell d) {
    if (isName(d)) return name(d).arity;
    if (isTuple(d)) return tupleArity(d);
    if (isChar(d)) return 0;
    if (isAp(d)) return isTagged(fst(d), ADDPAT) ? 1 : 0;
    driver::internalError("discrArity");
}

// (n+k) tests are equal for equal k; literals for equal values of the
// same kind.
bool eqNumDiscr(Cell a, Cell b) {
    bool addA = isTagged(fst(a), ADDPAT), addB = isTagged(fst(b), ADDPAT);
    if (addA || addB) return addA && addB && snd(fst(a)) == snd(fst(b));
    Cell x = literalOf(a), y = literalOf(b);
    if (isInt(x) || isInt(y)) return isInt(x) && isInt(y) && intValue(x) == intValue(y);
    if (isDouble(x) || isDouble(y)) return isDouble(x) && isDouble(y) && doubleValue(x) == doubleValue(y);
    if (isBignum(x) || isBignum(y)) return isBignum(x) && isBignum(y) && prims::bigCompare(x, y) == 0;
    driver::internalError("eqNumDiscr");
}

Cell compileMatch(int depth, Cell rows) {
    if (!isPair(rows)) driver::internalError("compileMatch");
    Cell row = fst(rows);
    Rooted tree = NIL;
    Cell rest;
    if (tidyMatch(row)) {
        int count = 1;
        rest = snd(rows);
        while (isPair(rest) && tidyMatch(fst(rest))) {
            ++count;
            rest = snd(rest);
        }
        tree = chainOfRows(depth, rows, count);
        // Rows after a leaf that cannot fail are never reached.
        if (!canFail(tree)) return tree;
    } else {
        Cell o = firstOffset(row);
        Cell delta = discriminator(firstPattern(row));
        rest = snd(rows);
        if (isNumDiscr(delta)) {
            Rooted joined = cons(row, NIL);  // last first
            while (isPair(rest)) {
                Cell r = fst(rest);
                if (tidyMatch(r) || firstOffset(r) != o) break;
                Cell d = discriminator(firstPattern(r));
                if (!isNumDiscr(d) || !eqNumDiscr(d, delta)) break;
                joined = cons(r, joined);
                rest = snd(rest);
            }
            joined = reverseList(joined);
            Rooted test = pmcTerm(depth, rowEnv(row), delta);
            for (Cell js = joined; isPair(js); js = snd(js)) expandFirst(fst(js), depth);
            Rooted subtree = compileMatch(depth + discrArity(delta), joined);
            Cell inner = makePair(test, subtree);
            tree = makePair(DISCRTEST, makePair(o, inner));
        } else {
            // The joining rows, grouped by discriminator in order of first
            // appearance: pair(discriminator, rows last first).
            Cell entry = makePair(delta, cons(row, NIL));
            Rooted groups = cons(entry, NIL);  // last first
            while (isPair(rest)) {
                Cell r = fst(rest);
                if (tidyMatch(r) || firstOffset(r) != o) break;
                Cell d = discriminator(firstPattern(r));
                if (isNumDiscr(d)) break;
                Cell group = assocFst(d, groups);
                if (group == NIL) {
                    group = makePair(d, NIL);
                    groups = cons(group, groups);
                }
                snd(group) = cons(r, snd(group));
                rest = snd(rest);
            }
            groups = reverseList(groups);
            for (Cell gs = groups; isPair(gs); gs = snd(gs)) {
                Cell group = fst(gs);
                snd(group) = reverseList(snd(group));
                Cell members = snd(group);
                for (Cell ms = members; isPair(ms); ms = snd(ms)) expandFirst(fst(ms), depth);
                Cell subtree = compileMatch(depth + discrArity(fst(group)), members);
                snd(group) = subtree;
            }
            tree = makePair(CASE_EXPR, makePair(o, groups));
        }
    }
    if (!isPair(rest)) return tree;
    Cell fallBack = compileMatch(depth, rest);
    return mkFatbar(tree, fallBack);
}

Cell pmcTerm(int depth, Cell env, Cell term) {
    term = skipDictionaryIndirections(term);
    // Names, offsets, tuples, characters, Ints, dictionary selectors.
    if (!isPair(term) || isLeafNode(term)) return term;
    if (isAp(term)) {
        // Rebuilt rather than changed in place: a node reached twice (an
        // occurrence cell shared by several uses, a dictionary expression)
        // may resolve differently in different functions.
        Rooted f = pmcTerm(depth, env, fst(term));
        Cell x = pmcTerm(depth, env, snd(term));
        return ap(f, x);
    }
    switch (fst(term)) {
    case VAR_NAME:
    case VAR_SYMBOL:
    case DICT_PARAM: return resolveVariable(env, term);
    case IF_EXPR: {
        Rooted c = pmcTerm(depth, env, ifCondition(term));
        Rooted t = pmcTerm(depth, env, ifThen(term));
        Cell e = pmcTerm(depth, env, ifElse(term));
        return mkIf(c, t, e);
    }
    case GUARD_LIST: {
        Rooted guards = NIL;  // last first
        for (Cell gs = snd(term); isPair(gs); gs = snd(gs)) {
            Rooted g = pmcTerm(depth, env, guardCondition(fst(gs)));
            Cell x = pmcTerm(depth, env, guardExpression(fst(gs)));
            guards = cons(makePair(g, x), guards);
        }
        return makePair(GUARD_LIST, reverseList(guards));
    }
    case LET_EXPR: return pmcLet(depth, env, term);
    default: driver::internalError("pmcTerm");
    }
}

}  // namespace detail

}  // namespace compiler
