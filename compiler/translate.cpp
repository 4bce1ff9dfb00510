// Translation to the core form: every construct the pattern-match compiler
// does not handle is rewritten, in place where the shape allows, into
// local functions, applications and conditionals.  Lambdas and case
// expressions become local functions; list literals `:` chains;
// comprehensions and do blocks local functions passed to `>>=` (or, for
// lists, a direct recursion); records constructor applications and local
// update functions; pattern bindings one variable binding per variable,
// with a checking function when the pattern can fail.
#include <vector>

#include "compiler/internal.h"
#include "driver/driver.h"
#include "prims/prims.h"
#include "types/types.h"

namespace compiler {

using namespace storage;
using namespace detail;

namespace {

// A local function f with the given alternatives, applied by `use`:
// LET_EXPR {f = alternatives} in use.
Cell localFunction(Cell f, Cell alternatives, Cell use) {
    Cell binding = makePair(f, alternatives);
    return mkLet(cons(binding, NIL), use);
}

Cell oneAlternative(Cell pattern, Cell rhs) {
    Cell patterns = cons(pattern, NIL);
    return cons(mkAlt(patterns, rhs), NIL);
}

Cell apply2(Cell f, Cell x, Cell y) { return ap(ap(f, x), y); }
Cell apply3(Cell f, Cell x, Cell y, Cell z) { return ap(ap(ap(f, x), y), z); }

// ---------------------------------------------------------------- names

// `otherwise` is True; a newtype's constructor is `id`; a constructor with
// strict fields is its wrapper.
Cell translateName(Name n) {
    const prims::InternalNames& in = prims::names();
    if (n == in.otherwise && n != NIL) return types::builtins().nameTrue;
    if (name(n).number < 2) return n;
    Cell defn = name(n).defn;
    if (isName(defn) && defn != n) return defn;
    if (isPair(defn)) return snd(defn);
    return n;
}

// A constructor applied to its arguments in order, as an expression: a
// newtype's constructor vanishes.
Cell construct(Name k, Cell args) {
    Cell head = translateName(k);
    if (head == prims::names().id && isPair(args) && snd(args) == NIL) return fst(args);
    Cell e = head;
    for (Cell as = args; isPair(as); as = snd(as)) e = ap(e, fst(as));
    return e;
}

// ---------------------------------------------------------------- local groups

// Each binding group of a let becomes a LET_EXPR around the next one, the
// innermost around the body.
Cell translateGroups(Cell groups, Cell body) {
    if (!isPair(groups)) return body;
    Rooted inner = translateGroups(snd(groups), body);
    Cell bindings = translateGroup(fst(groups));
    return mkLet(bindings, inner);
}

// ---------------------------------------------------------------- records

// K {f = e, ...}: K applied to `undefined` in every position but the named
// fields.
Cell translateRecordConstruction(Cell e) {
    Name k = recordConstructor(e);
    Cell fields = recordFields(e);
    for (Cell fs = fields; isPair(fs); fs = snd(fs)) {
        Cell value = translate(snd(fst(fs)));
        snd(fst(fs)) = value;
    }
    Rooted args = NIL;
    for (int position = name(k).arity; position >= 1; --position) {
        Cell value = prims::names().undefined;
        for (Cell fs = fields; isPair(fs); fs = snd(fs))
            if (sfunPos(fst(fst(fs)), k) == position) value = snd(fst(fs));
        args = cons(value, args);
    }
    return construct(k, args);
}

// e {f1 = e1, ..., fk = ek}: a local function d with one alternative per
// constructor that has all the fields, (K x1 .. xn) u1 .. uk giving K with
// the updated positions replaced, applied to e and e1 .. ek.
Cell translateRecordUpdate(Cell e) {
    Cell record = translate(fst(snd(e)));
    fst(snd(e)) = record;
    Cell fields = snd(snd(snd(e)));
    Rooted updates = NIL;  // u1 .. uk, last first
    for (Cell fs = fields; isPair(fs); fs = snd(fs)) {
        Cell value = translate(snd(fst(fs)));
        snd(fst(fs)) = value;
        updates = cons(freshVar(), updates);
    }
    updates = reverseList(updates);
    Rooted alternatives = NIL;
    for (Cell cs = fst(snd(snd(e))); isPair(cs); cs = snd(cs)) {
        Name k = fst(cs);
        Rooted pattern = k;
        Rooted args = NIL;  // the new arguments, last first
        for (int position = 1; position <= name(k).arity; ++position) {
            pattern = ap(pattern, freshVar());
            Cell value = snd(pattern);
            Cell us = updates;
            for (Cell fs = fields; isPair(fs); fs = snd(fs), us = snd(us))
                if (sfunPos(fst(fst(fs)), k) == position) value = fst(us);
            args = cons(value, args);
        }
        args = reverseList(args);
        Rooted rhs = construct(k, args);
        Cell patterns = cons(pattern, copyList(updates));
        alternatives = cons(mkAlt(patterns, rhs), alternatives);
    }
    alternatives = reverseList(alternatives);
    Rooted d = freshVar();
    Rooted use = ap(d, fst(snd(e)));
    for (Cell fs = fields; isPair(fs); fs = snd(fs)) use = ap(use, snd(fst(fs)));
    return localFunction(d, alternatives, use);
}

// ---------------------------------------------------------------- comprehensions and do

// The dictionary an evidence expression stands for when it is known
// already: a dictionary, or a selection of a dictionary slot (slot 0 is the
// dictionary itself, a superclass slot holds another) from a known one.
// NIL for one that depends on a parameter.
Cell knownDictionary(Cell e) {
    if (isTagged(e, DICT_BLOCK)) return e;
    if (!isAp(e) || !isDictSelector(fst(e))) return NIL;
    Cell d = knownDictionary(snd(e));
    int slot = dictSlotOf(fst(e));
    if (d == NIL || slot == 0) return d;
    if (slot > dictSize(d)) return NIL;
    Cell inner = dictSlot(d, slot);
    return isTagged(inner, DICT_BLOCK) ? inner : Cell{NIL};
}

// Whether a comprehension's Monad dictionary is the one dictionary built
// for the list monad; with none or several the comprehension stays a
// monad comprehension.
bool isListMonad(Cell monad) {
    const types::Builtins& b = types::builtins();
    Cell d = knownDictionary(monad);
    if (d == NIL || b.classMonad == NIL || b.typeList == NIL) return false;
    Inst in = findInstance(b.classMonad, b.typeList);
    if (in == NIL) return false;
    Cell only = NIL;
    for (Cell ds = inst(in).dicts; isPair(ds); ds = snd(ds)) {
        if (!isTagged(fst(ds), DICT_BLOCK)) continue;
        if (only != NIL) return false;
        only = fst(ds);
    }
    return only == d;
}

// [e | quals] with tail t, for the list monad.
Cell listComprehension(Cell quals, Cell e, Cell t) {
    if (!isPair(quals)) return apply2(consName(), e, t);
    Cell q = fst(quals);
    switch (fst(q)) {
    case GUARD_QUAL: {
        Rooted guard = translate(snd(q));
        Rooted rest = listComprehension(snd(quals), e, t);
        return mkIf(guard, rest, t);
    }
    case LET_QUAL: {
        Rooted rest = listComprehension(snd(quals), e, t);
        return translateGroups(snd(q), rest);
    }
    case GEN_QUAL: {
        // f [] = t; f (p : y) = [rest] with tail (f y); f (_ : y) = f y
        // when p can fail.
        Cell pattern = fst(snd(q));
        Rooted list = translate(snd(snd(q)));
        Rooted f = freshVar();
        Rooted y = freshVar();
        Rooted next = ap(f, y);
        Rooted alternatives = NIL;
        if (!isIrrefutable(pattern)) {
            Rooted skip = apply2(consName(), WILDCARD, y);
            alternatives = oneAlternative(skip, next);
        }
        Rooted rest = listComprehension(snd(quals), e, next);
        Rooted matched = apply2(consName(), pattern, y);
        matched = cons(matched, NIL);
        alternatives = cons(mkAlt(matched, rest), alternatives);
        Cell nil = cons(nilName(), NIL);
        alternatives = cons(mkAlt(nil, t), alternatives);
        Rooted use = ap(f, list);
        return localFunction(f, alternatives, use);
    }
    default: driver::internalError("translate");
    }
}

// do {quals; z} and monad comprehensions, through >>= of the Monad
// dictionary m and zero of the MonadZero dictionary z (NIL when the
// type checker recorded none).
Cell doQualifiers(Cell quals, Cell final, Cell m, Cell z) {
    if (!isPair(quals)) return final;
    const types::Builtins& b = types::builtins();
    Cell q = fst(quals);
    switch (fst(q)) {
    case GUARD_QUAL: {
        Rooted guard = translate(snd(q));
        Rooted rest = doQualifiers(snd(quals), final, m, z);
        Rooted failed = ap(b.nameZero, z);
        return mkIf(guard, rest, failed);
    }
    case LET_QUAL: {
        Rooted rest = doQualifiers(snd(quals), final, m, z);
        return translateGroups(snd(q), rest);
    }
    case EXPR_QUAL: {
        Rooted statement = translate(snd(q));
        Rooted rest = doQualifiers(snd(quals), final, m, z);
        Rooted h = freshVar();
        Rooted alternatives = oneAlternative(WILDCARD, rest);
        Rooted use = apply3(b.nameBind, m, statement, h);
        return localFunction(h, alternatives, use);
    }
    case GEN_QUAL: {
        Cell pattern = fst(snd(q));
        Rooted statement = translate(snd(snd(q)));
        Rooted rest = doQualifiers(snd(quals), final, m, z);
        Rooted h = freshVar();
        Rooted alternatives = NIL;
        if (!isIrrefutable(pattern) && z != NIL) {
            Rooted failed = ap(b.nameZero, z);
            alternatives = oneAlternative(WILDCARD, failed);
        }
        Cell patterns = cons(pattern, NIL);
        alternatives = cons(mkAlt(patterns, rest), alternatives);
        Rooted use = apply3(b.nameBind, m, statement, h);
        return localFunction(h, alternatives, use);
    }
    default: driver::internalError("translate");
    }
}

// DO_EXPR and MONAD_COMP: pair(pair(Monad dictionary, MonadZero dictionary
// or NIL), pair(final or element, qualifiers)).
inline Cell compMonad(Cell e) { return fst(fst(snd(e))); }
inline Cell compZero(Cell e) { return snd(fst(snd(e))); }
inline Cell& compFinal(Cell e) { return fst(snd(snd(e))); }
inline Cell compQualifiers(Cell e) { return snd(snd(snd(e))); }

Cell translateMonadComprehension(Cell e) {
    Cell element = translate(compFinal(e));
    compFinal(e) = element;
    if (isListMonad(compMonad(e))) return listComprehension(compQualifiers(e), element, nilName());
    Rooted final = apply2(types::builtins().nameReturn, compMonad(e), element);
    return doQualifiers(compQualifiers(e), final, compMonad(e), compZero(e));
}

// ---------------------------------------------------------------- pattern bindings

// The checking pattern: what the value must match, with no variables.
Cell checkingPattern(Cell p) {
    if (isVar(p) || p == WILDCARD || isTagged(p, LAZY_PAT)) return WILDCARD;
    if (!isPair(p)) {
        if (isName(p) || isTuple(p) || isChar(p) || isInt(p) || p == BIG_ZERO) return p;
        driver::internalError("refutePat");
    }
    if (isAp(p)) {
        if (isAddPattern(p)) return ap(fst(p), WILDCARD);
        if (constructorHead(p) == NIL) return p;  // a numeric literal, whole
        Rooted f = checkingPattern(fst(p));
        Cell x = checkingPattern(snd(p));
        return ap(f, x);
    }
    switch (fst(p)) {
    case STRING_LIT:
    case INT_VALUE:
    case DOUBLE_TAG:
    case BIG_POS:
    case BIG_NEG: return p;
    case AS_PAT: return checkingPattern(asPattern(p));
    case LIST_EXPR: {
        Rooted elements = NIL;
        for (Cell es = snd(p); isPair(es); es = snd(es)) elements = cons(checkingPattern(fst(es)), elements);
        elements = reverseList(elements);
        return consChain(elements);
    }
    case RECORD_CON: {
        Rooted fields = NIL;
        for (Cell fs = recordFields(p); isPair(fs); fs = snd(fs)) {
            Cell check = checkingPattern(snd(fst(fs)));
            fields = cons(makePair(fst(fst(fs)), check), fields);
        }
        fields = reverseList(fields);
        Cell inner = makePair(recordConstructor(p), fields);
        return makePair(RECORD_CON, inner);
    }
    default: driver::internalError("refutePat");
    }
}

// The binding skeleton: the pattern with every part that binds no variable
// replaced by a wildcard.
Cell skeleton(Cell p) {
    if (isVar(p)) return p;
    if (!isPair(p)) {
        if (p == WILDCARD || isName(p) || isTuple(p) || isChar(p) || isInt(p) || p == BIG_ZERO) return WILDCARD;
        driver::internalError("matchPat");
    }
    if (isAp(p)) {
        if (isAddPattern(p)) return p;
        if (constructorHead(p) == NIL) return WILDCARD;  // a numeric literal
        bool binds = false;
        Rooted args = NIL;  // first first
        Cell head = p;
        for (; isAp(head); head = fst(head)) {
            Cell s = skeleton(snd(head));
            if (s != WILDCARD) binds = true;
            args = cons(s, args);
        }
        if (!binds) return WILDCARD;
        Cell e = head;
        for (Cell as = args; isPair(as); as = snd(as)) e = ap(e, fst(as));
        return e;
    }
    switch (fst(p)) {
    case STRING_LIT:
    case INT_VALUE:
    case DOUBLE_TAG:
    case BIG_POS:
    case BIG_NEG: return WILDCARD;
    case AS_PAT: {
        Cell inner = skeleton(asPattern(p));
        if (inner == WILDCARD) return asVar(p);
        return makePair(AS_PAT, makePair(asVar(p), inner));
    }
    case LAZY_PAT: {
        Cell inner = skeleton(snd(p));
        return inner == WILDCARD ? Cell{WILDCARD} : makePair(LAZY_PAT, inner);
    }
    case LIST_EXPR: {
        // Trailing elements that bind nothing are left out; the chain ends
        // in a wildcard, since the checking function tests the length.
        Rooted elements = NIL;  // last first
        for (Cell es = snd(p); isPair(es); es = snd(es)) elements = cons(skeleton(fst(es)), elements);
        while (isPair(elements) && fst(elements) == WILDCARD) elements = snd(elements);
        if (!isPair(elements)) return WILDCARD;
        Rooted chain = WILDCARD;
        for (Cell es = elements; isPair(es); es = snd(es)) chain = apply2(consName(), fst(es), chain);
        return chain;
    }
    case RECORD_CON: {
        Rooted fields = NIL;
        for (Cell fs = recordFields(p); isPair(fs); fs = snd(fs)) {
            Cell s = skeleton(snd(fst(fs)));
            if (s != WILDCARD) fields = cons(makePair(fst(fst(fs)), s), fields);
        }
        if (!isPair(fields)) return WILDCARD;
        fields = reverseList(fields);
        Cell inner = makePair(recordConstructor(p), fields);
        return makePair(RECORD_CON, inner);
    }
    default: driver::internalError("matchPat");
    }
}

// A value that is used more than once is bound to a variable first (acc
// must be a root of the caller's).
Cell shared(Cell b, Cell& acc) {
    if (isVar(b) || isName(b)) return b;
    Rooted t = freshVar();
    acc = cons(valueBinding(t, b), acc);
    return t;
}

// One binding per variable of the skeleton s, against the value b, in
// front of acc.
Cell selectorBindings(Cell s, Cell b, Cell acc) {
    if (isVar(s)) return cons(valueBinding(s, b), acc);
    if (!isPair(s)) {
        if (s == WILDCARD || isChar(s) || isInt(s) || s == BIG_ZERO) return acc;
        driver::internalError("remPat1");
    }
    Rooted bindings = acc;
    if (isAp(s)) {
        if (isAddPattern(s)) {
            Cell k = makeInt(addPatternK(s));
            Rooted value = apply3(prims::names().primPmSub, addPatternDict(s), k, b);
            return selectorBindings(addPatternVar(s), value, bindings);
        }
        Cell k = constructorHead(s);
        if (k == NIL) return acc;  // a numeric literal
        if (isNewtypeConstructor(k) && fst(s) == k) return selectorBindings(snd(s), b, acc);
        Rooted whole = shared(b, bindings.cell());
        int n = spineArgCount(s);
        for (int i = 1; i <= n; ++i) {
            Rooted value = apply3(prims::names().select, k, whole, makeInt(i));
            bindings = selectorBindings(spineArg(i - 1, s), value, bindings);
        }
        return bindings;
    }
    switch (fst(s)) {
    case STRING_LIT:
    case INT_VALUE:
    case DOUBLE_TAG:
    case BIG_POS:
    case BIG_NEG: return acc;
    case LIST_EXPR: {
        Rooted chain = consChain(snd(s));
        return selectorBindings(chain, b, acc);
    }
    case AS_PAT:
        bindings = cons(valueBinding(asVar(s), b), bindings);
        return selectorBindings(asPattern(s), asVar(s), bindings);
    case LAZY_PAT: {
        Rooted whole = shared(b, bindings.cell());
        return patternBindings(snd(s), whole, bindings);
    }
    case RECORD_CON: {
        Name k = recordConstructor(s);
        Rooted e = k;
        for (int position = 1; position <= name(k).arity; ++position) {
            Cell q = WILDCARD;
            for (Cell fs = recordFields(s); isPair(fs); fs = snd(fs))
                if (sfunPos(fst(fst(fs)), k) == position) q = snd(fst(fs));
            e = ap(e, q);
        }
        return selectorBindings(e, b, acc);
    }
    default: driver::internalError("remPat1");
    }
}

}  // namespace

// ---------------------------------------------------------------- shared with matching

Cell detail::consChain(Cell elements) {
    if (!isPair(elements)) return nilName();
    Rooted rest = consChain(snd(elements));
    return apply2(consName(), fst(elements), rest);
}

// A backslash pair stands for one backslash, a backslash before any other
// character for the character of code 0 (as the evaluator reads literals).
Cell detail::stringPattern(Text t) {
    std::vector<int> codes;
    for (const char* s = textString(t); *s; ++s) {
        int c = static_cast<unsigned char>(*s);
        if (c == '\\') {
            c = s[1] == '\\' ? '\\' : 0;
            if (s[1] != '\0') ++s;
        }
        codes.push_back(c);
    }
    Rooted chain = nilName();
    for (auto c = codes.rbegin(); c != codes.rend(); ++c) chain = apply2(consName(), makeChar(*c), chain);
    return chain;
}

// 1. A pattern that can fail is checked by a local function d whose one
// alternative x@p' gives x (p' the checking pattern), applied to the value;
// x stands for the checked value.  2. The skeleton is taken apart with
// selectors.
Cell detail::patternBindings(Cell p, Cell r, Cell acc) {
    Rooted bindings = acc;
    Rooted value = r;
    if (!isIrrefutable(p)) {
        if (isTagged(value, GUARD_LIST)) {
            Rooted g = freshVar();
            bindings = cons(valueBinding(g, value), bindings);
            value = g;
        }
        Rooted x = NIL;
        if (isTagged(p, AS_PAT)) {
            x = asVar(p);
            p = asPattern(p);
        } else {
            x = freshVar();
        }
        Rooted check = checkingPattern(p);
        Rooted pattern = makePair(AS_PAT, makePair(x, check));
        Rooted d = freshVar();
        Rooted alternatives = oneAlternative(pattern, x);
        Rooted use = ap(d, value);
        Rooted checked = localFunction(d, alternatives, use);
        bindings = cons(valueBinding(x, checked), bindings);
        value = x;
    }
    Rooted s = skeleton(p);
    return selectorBindings(s, value, bindings);
}

// ---------------------------------------------------------------- the interfaces

Cell translate(Cell e) {
    if (!isPair(e)) return isName(e) ? translateName(e) : e;
    if (isAp(e)) {
        const types::Builtins& b = types::builtins();
        Cell f = translate(fst(e));
        fst(e) = f;
        if (f == prims::names().id && f != NIL) return translate(snd(e));
        // strict and seq take the Eval dictionary first, which carries
        // nothing: the primitives take over from there.
        if (f == b.nameStrict && f != NIL) return prims::names().strict;
        if (f == b.nameSeq && f != NIL) return prims::names().seq;
        Cell x = translate(snd(e));
        snd(e) = x;
        return e;
    }
    if (isVar(e) || isLeafNode(e)) return e;
    switch (fst(e)) {
    case IF_EXPR: {
        Cell c = translate(ifCondition(e));
        ifCondition(e) = c;
        Cell t = translate(ifThen(e));
        ifThen(e) = t;
        Cell f = translate(ifElse(e));
        ifElse(e) = f;
        return e;
    }
    case LET_EXPR: {
        Cell body = translate(letBody(e));
        letBody(e) = body;
        return translateGroups(letBindings(e), body);
    }
    case LAMBDA: {
        // \p1 .. pn -> e: a local function of n patterns.
        Cell alt = snd(e);
        Cell rhs = translateRhs(altRhs(alt));
        altRhs(alt) = rhs;
        Rooted v = freshVar();
        Rooted alternatives = cons(alt, NIL);
        return localFunction(v, alternatives, v);
    }
    case CASE_EXPR: {
        Cell scrutinee = translate(fst(snd(e)));
        fst(snd(e)) = scrutinee;
        Rooted alternatives = NIL;
        for (Cell as = snd(snd(e)); isPair(as); as = snd(as)) {
            Cell rhs = translateRhs(snd(fst(as)));
            snd(fst(as)) = rhs;
            Cell patterns = cons(fst(fst(as)), NIL);
            alternatives = cons(mkAlt(patterns, rhs), alternatives);
        }
        alternatives = reverseList(alternatives);
        Rooted v = freshVar();
        Rooted use = ap(v, scrutinee);
        return localFunction(v, alternatives, use);
    }
    case LIST_EXPR: {
        for (Cell xs = snd(e); isPair(xs); xs = snd(xs)) {
            Cell x = translate(fst(xs));
            fst(xs) = x;
        }
        return consChain(snd(e));
    }
    case RUNST: {
        Cell x = translate(snd(e));
        snd(e) = x;
        return ap(prims::names().runST, x);
    }
    case RECORD_CON: return translateRecordConstruction(e);
    case RECORD_UPD: return translateRecordUpdate(e);
    case DO_EXPR: {
        Cell final = translate(compFinal(e));
        compFinal(e) = final;
        return doQualifiers(compQualifiers(e), final, compMonad(e), compZero(e));
    }
    case MONAD_COMP: return translateMonadComprehension(e);
    default: driver::internalError("translate");
    }
}

Cell translateRhs(Cell rhs) {
    if (isTagged(rhs, LET_EXPR)) {
        Cell inner = translateRhs(letBody(rhs));
        letBody(rhs) = inner;
        return translateGroups(letBindings(rhs), inner);
    }
    if (isTagged(rhs, GUARD_LIST)) {
        for (Cell gs = snd(rhs); isPair(gs); gs = snd(gs)) {
            Cell g = snd(fst(gs));  // the line goes
            fst(gs) = g;
            Cell c = translate(guardCondition(g));
            guardCondition(g) = c;
            Cell x = translate(guardExpression(g));
            guardExpression(g) = x;
        }
        return rhs;
    }
    return translate(snd(rhs));
}

// A function binding keeps its shape; a pattern binding becomes the
// bindings of its variables.  The result lists the bindings in the reverse
// of the order they were made, so that a variable generated for a pattern
// binding's value comes after the bindings that use it.
Cell translateGroup(Cell group) {
    Rooted acc = NIL;
    for (Cell bs = group; isPair(bs); bs = snd(bs)) {
        Cell b = fst(bs);
        if (isVar(fst(b))) {
            for (Cell as = snd(b); isPair(as); as = snd(as)) {
                Cell rhs = translateRhs(altRhs(fst(as)));
                altRhs(fst(as)) = rhs;
            }
            acc = cons(b, acc);
        } else {
            Cell r = translateRhs(snd(snd(b)));
            snd(snd(b)) = r;
            acc = patternBindings(fst(snd(b)), r, acc);
        }
    }
    return acc;
}

bool isIrrefutable(Cell p) {
    if (isVar(p) || p == WILDCARD || isTagged(p, LAZY_PAT)) return true;
    if (isTagged(p, AS_PAT)) return isIrrefutable(asPattern(p));
    if (isTagged(p, RECORD_CON)) {
        Name k = recordConstructor(p);
        if (!isName(k) || name(k).number != 2) return false;
        for (Cell fs = recordFields(p); isPair(fs); fs = snd(fs))
            if (!isIrrefutable(snd(fst(fs)))) return false;
        return true;
    }
    Cell head = p;
    for (; isAp(head); head = fst(head))
        if (!isIrrefutable(snd(head))) return false;
    if (isTuple(head)) return true;
    return isName(head) && name(head).number == 2;
}

}  // namespace compiler
