// Type inference for expressions and patterns: typeExpr infers a type into
// the current type and rewrites the tree on the way (overloaded names and
// literals take dictionary variables, comprehensions carry their monad's
// dictionaries, occurrences of a group's own variables become cells that
// can later receive the group's dictionary parameters).  Every check of a
// subexpression is a unification whose failure is a type error naming its
// syntactic context.
#include <vector>

#include "compiler/compiler.h"
#include "console/console.h"
#include "driver/driver.h"
#include "output/output.h"
#include "static/analysis.h"
#include "types/internal.h"

namespace types {

using namespace storage;
using detail::deref;
using detail::slotAt;
using detail::state;
using detail::varCell;

namespace detail {

namespace {

// ---------------------------------------------------------------- node shapes

inline Cell& ifCondition(Cell e) { return fst(snd(e)); }
inline Cell& ifThen(Cell e) { return fst(snd(snd(e))); }
inline Cell& ifElse(Cell e) { return snd(snd(snd(e))); }
inline Cell& letGroups(Cell e) { return fst(snd(e)); }
inline Cell& letBody(Cell e) { return snd(snd(e)); }
inline Cell& caseScrutinee(Cell e) { return fst(snd(e)); }
inline Cell caseAlternatives(Cell e) { return snd(snd(e)); }
inline Cell& altPattern(Cell alt) { return fst(alt); }
inline Cell& altRhs(Cell alt) { return snd(alt); }
inline Cell& asVariable(Cell e) { return fst(snd(e)); }
inline Cell& asPattern(Cell e) { return snd(snd(e)); }
inline Cell& sigExpression(Cell e) { return fst(snd(e)); }
inline Cell sigType(Cell e) { return snd(snd(e)); }
// DO_EXPR(pair(final expression, qualifiers)); LIST_COMP(pair(element,
// qualifiers)); afterwards pair(pair(Monad dictionary, MonadZero
// dictionary or NIL), that pair).
inline Cell& compFinal(Cell e) { return fst(snd(e)); }
inline Cell compQualifiers(Cell e) { return snd(snd(e)); }
inline Cell& genPattern(Cell q) { return fst(snd(q)); }
inline Cell& genExpression(Cell q) { return snd(snd(q)); }
// RECORD_CON(pair(constructor, fields)); RECORD_UPD(pair(e, pair(
// candidate constructors, fields))); a field binding pair(selector, value).
inline Cell recordConstructor(Cell e) { return fst(snd(e)); }
inline Cell recordFields(Cell e) { return snd(snd(e)); }
inline Cell& updateRecord(Cell e) { return fst(snd(e)); }
inline Cell updateCandidates(Cell e) { return fst(snd(snd(e))); }
inline Cell updateFields(Cell e) { return snd(snd(snd(e))); }
inline Cell& fieldValue(Cell f) { return snd(f); }
inline Name fieldSelector(Cell f) { return fst(f); }
// LAMBDA(pair(patterns, right-hand side)): the alternative is its snd.
inline Cell lambdaAlternative(Cell e) { return snd(e); }

void setCurrent(Cell t, int b) {
    state().currentType = t;
    state().currentBase = b;
}
void setCurrentSlot(int v) { setCurrent(varCell(v), 0); }

// ---------------------------------------------------------------- scopes

// Levels are searched innermost first; in each level the pattern
// variables before the declared ones.  A declared variable is answered
// with its occurrence cell for the level, made at its first use, so that
// all uses of one variable inside its group share a cell.
Cell lookupLocal(Text t, Cell& assumed) {
    State& s = state();
    Cell ds = s.declaredLevels, ps = s.patternLevels, os = s.occurrenceLevels;
    for (; isPair(ps); ds = snd(ds), ps = snd(ps), os = snd(os)) {
        for (Cell vs = fst(ps); isPair(vs); vs = snd(vs))
            if (textOf(fst(fst(vs))) == t) {
                assumed = snd(fst(vs));
                return fst(fst(vs));
            }
        for (Cell vs = fst(ds); isPair(vs); vs = snd(vs)) {
            if (textOf(fst(fst(vs))) != t) continue;
            assumed = snd(fst(vs));
            Cell v = fst(fst(vs));
            if (fst(os) == NO_RECORDING) return v;
            for (Cell oc = fst(os); isPair(oc); oc = snd(oc))
                if (textOf(fst(oc)) == t) return fst(oc);
            Cell occurrence = makePair(fst(v), t);
            fst(os) = cons(occurrence, fst(os));
            return occurrence;
        }
    }
    return NIL;
}

void addPatternVariable(Cell v, int slot) {
    Cell entry = makePair(v, varCell(slot));
    innermostPatterns() = cons(entry, innermostPatterns());
}

// ---------------------------------------------------------------- helpers

// The type of a tuple constructor of arity n over n fresh variables.
Cell tupleConstructorType(int n) {
    State& s = state();
    if (n < CACHED_KINDS && s.tupleTypes[n] != NIL) return s.tupleTypes[n];
    Cell result = makeTuple(n);
    for (int i = 0; i < n; ++i) result = ap(result, makeOffset(i));
    Rooted t = result;
    for (int i = n - 1; i >= 0; --i) t = ap(ap(builtins().typeArrow, makeOffset(i)), t);
    Cell scheme = n == 0 ? Cell{t} : mkScheme(simpleKind(n), t);
    if (n < CACHED_KINDS) s.tupleTypes[n] = scheme;
    return scheme;
}

// The argument and result of a function type (t, b), dereferencing; false
// when it is not an arrow.
bool splitArrow(Cell& t, int& b, Cell& arg, int& argBase) {
    deref(t, b);
    if (!isAp(t) || !isAp(fst(t))) return false;
    Cell head = fst(fst(t));
    int hb = b;
    deref(head, hb);
    if (head != builtins().typeArrow) return false;
    arg = snd(fst(t));
    argBase = b;
    t = snd(t);
    return true;
}

// A literal: a fresh variable constrained by the literal's class, and the
// literal passed with its dictionary to the conversion.
Cell typeLiteral(Cell e, Cell pred, Name conversion) {
    int a = freshTypeVars(1);
    Cell dv = recordPredicate(pred, a);
    setCurrentSlot(a);
    return ap(ap(conversion, dv), e);
}

Name requireName(Name n, const char* tag) {
    if (n == NIL) driver::internalError(tag);
    return n;
}

// ---------------------------------------------------------------- the forms

Cell typeVariable(int line, Cell e) {
    State& s = state();
    if (s.typingMode == MODE_PATTERN) {
        int v = freshTypeVars(1);
        addPatternVariable(e, v);
        setCurrentSlot(v);
        return e;
    }
    (void)line;
    Cell assumed = NIL;
    Cell found = lookupLocal(textOf(e), assumed);
    if (found != NIL) {
        if (isDeclared(assumed)) {
            if (s.typingMode == MODE_LHS) {
                setCurrent(declaredSlot(assumed), 0);
                return found;
            }
            assumed = declaredScheme(assumed);
        }
        return instantiateWithDictionaries(found, assumed);
    }
    Name n = findName(textOf(e));
    if (n == NIL || name(n).type == NIL) driver::internalError("typeExpr2");
    return instantiateWithDictionaries(n, name(n).type);
}

// Every constructor records its context but takes no dictionaries.
Cell typeName(Name n) {
    if (name(n).type == NIL) driver::internalError("typeExpr1");
    if (name(n).number >= 2) {
        instantiateWithDictionaries(n, name(n).type);
        return n;
    }
    return instantiateWithDictionaries(n, name(n).type);
}

// f a1 ... an: s0 = s1 -> s3 -> ... -> s(2n-1) -> s(2n); the head is
// checked against s0, then the arguments from the last to the first.
Cell typeApplication(int line, Cell e) {
    std::vector<Cell> nodes;  // outermost first
    for (Cell x = e; isAp(x); x = fst(x)) nodes.push_back(x);
    int n = static_cast<int>(nodes.size());
    int s0 = functionChain(n);
    Cell innermost = nodes.back();
    Cell head = typeExpr(line, fst(innermost));
    fst(innermost) = head;
    checkType(line, head, e, "application", varCell(s0), 0);
    for (int i = n; i >= 1; --i) {
        Cell node = nodes[n - i];
        Cell arg = typeExpr(line, snd(node));
        snd(node) = arg;
        checkType(line, arg, e, "application", varCell(s0 + 2 * i - 1), 0);
    }
    setCurrentSlot(s0 + 2 * n);
    return e;
}

Cell typeIf(int line, Cell e) {
    int beta = freshTypeVars(1);
    Cell c = typeExpr(line, ifCondition(e));
    ifCondition(e) = c;
    checkType(line, c, e, "conditional", builtins().typeBool, 0);
    Cell t = typeExpr(line, ifThen(e));
    ifThen(e) = t;
    checkType(line, t, e, "conditional", varCell(beta), 0);
    Cell f = typeExpr(line, ifElse(e));
    ifElse(e) = f;
    checkType(line, f, e, "conditional", varCell(beta), 0);
    setCurrentSlot(beta);
    return e;
}

Cell typeList(int line, Cell e) {
    int alpha = freshTypeVars(1);
    for (Cell xs = snd(e); isPair(xs); xs = snd(xs)) {
        Cell x = typeExpr(line, fst(xs));
        fst(xs) = x;
        checkType(line, x, NIL, "list", varCell(alpha), 0);
    }
    setCurrent(builtins().skelList, alpha);
    return e;
}

void typeGroups(Cell groups) {
    for (Cell gs = groups; isPair(gs); gs = snd(gs)) typeBindings(fst(gs));
}

Cell typeLet(int line, Cell e) {
    openScope();
    typeGroups(letGroups(e));
    Cell body = typeExpr(line, letBody(e));
    letBody(e) = body;
    closeScope();
    return e;
}

Cell typeCase(int line, Cell e) {
    int sigma = freshTypeVars(1);
    int rho = freshTypeVars(1);
    Cell scrutinee = typeExpr(line, caseScrutinee(e));
    caseScrutinee(e) = scrutinee;
    checkType(line, scrutinee, NIL, "case discriminant", varCell(sigma), 0);
    for (Cell as = caseAlternatives(e); isPair(as); as = snd(as)) {
        Cell alt = fst(as);
        Cell saved = innermostPatterns();
        Cell p = typePattern(line, altPattern(alt));
        altPattern(alt) = p;
        checkType(line, p, NIL, "case pattern", varCell(sigma), 0);
        typeRhs(altRhs(alt));
        checkType(rhsLine(altRhs(alt)), rhsExpression(altRhs(alt)), NIL, "case expression", varCell(rho), 0);
        innermostPatterns() = saved;
    }
    setCurrentSlot(rho);
    return e;
}

Cell typeAsPattern(int line, Cell e) {
    int alpha = freshTypeVars(1);
    Cell p = typeExpr(line, asPattern(e));
    asPattern(e) = p;
    bindTypeVar(alpha, currentType(), currentBase());
    Cell v = typeExpr(line, asVariable(e));
    asVariable(e) = v;
    checkType(line, v, e, "as (@) pattern", varCell(alpha), 0);
    setCurrentSlot(alpha);
    return e;
}

// e :: t.  The signature's context is the evidence e may use; the type
// inferred for e, generalised, must be no more general than t.
Cell typeSignatureExpr(int line, Cell e) {
    State& s = state();
    Rooted outer = s.pendingPreds;
    s.pendingPreds = NIL;
    int delta = freshTypeVars(1);
    Cell t = sigType(e);
    instantiate(t);
    bindTypeVar(delta, currentType(), currentBase());
    s.pendingPreds = recordPredicates(pendingContext(), currentBase());
    Cell inner = typeExpr(line, sigExpression(e));
    sigExpression(e) = inner;
    checkType(line, inner, NIL, "type signature expression", varCell(delta), 0);
    outer = fixAndResolve(line, outer, true);
    if (s.deferredPreds != NIL && applyDefaults(collectFreeVars(varCell(delta), 0, NIL), s.deferredPreds))
        outer = resolvePreds(line, outer);
    resetGenerics(0);
    Rooted copied = copyGeneralised(varCell(delta), 0);
    Rooted context = copyPredicates(s.deferredPreds);
    Rooted inferred = makeTypeScheme(copied, context);
    if (!declaredTypeOK(t, inferred)) {
        console::consoleSetForeground(console::ERROR_COLOUR);
        driver::errorHeader(line);
        console::streamPrintf(stderr, "Declared type too general");
        console::streamPrintf(stderr, "\n*** Expression    : ");
        output::printExpression(stderr, inner);
        console::streamPrintf(stderr, "\n*** Declared type : ");
        output::printType(stderr, t);
        console::streamPrintf(stderr, "\n*** Inferred type : ");
        output::printType(stderr, inferred);
        console::streamPrintf(stderr, "\n");
        console::consoleSetForeground(console::NORMAL_COLOUR);
        driver::errorEnd();
    }
    s.pendingPreds = appendOnto(s.pendingPreds, outer);
    s.deferredPreds = NIL;
    setCurrentSlot(delta);
    return inner;
}

// runST e: e must have type ST s t for a state variable s that nothing
// else constrains, and the result is t.  Predicates on t's variables go
// outwards with t (runST (return 1) is Num a => a); one that constrains s
// ties the state to something outside, as does s escaping into t or into
// the environment.
Cell typeRunST(int line, Cell e) {
    State& s = state();
    Builtins& b = builtins();
    Rooted outer = s.pendingPreds;
    s.pendingPreds = NIL;
    int sigma = freshTypeVars(2);  // the state, then the result (tau)
    int tau = sigma + 1;
    Cell inner = typeExpr(line, snd(e));
    snd(e) = inner;
    checkType(line, inner, e, "encapsulation", b.skelST, sigma);
    outer = fixAndResolve(line, outer, true);
    if (s.deferredPreds != NIL && applyDefaults(collectFreeVars(b.skelST, sigma, NIL), s.deferredPreds))
        outer = resolvePreds(line, outer);
    markType(varCell(tau), 0);
    Cell st = varCell(sigma);
    int stBase = 0;
    int v = deref(st, stBase);
    bool stateConstrained = false;
    for (Cell as = s.pendingPreds; v >= 0 && isPair(as); as = snd(as))
        if (occursIn(v, predType(assumptionPred(fst(as))), assumptionBase(fst(as)))) stateConstrained = true;
    if (stateConstrained || v < 0 || slotAt(v).base == GEN_FIXED) {
        // The expected type: ST with a state variable of its own.
        int expected = freshTypeVars(2);
        bindTypeVar(expected + 1, varCell(tau), 0);
        clearGenericMarks();
        Rooted inferred = copyGeneralised(b.skelST, sigma);
        if (s.deferredPreds != NIL) inferred = mkQualified(copyPredicates(s.deferredPreds), inferred);
        Rooted wanted = copyGeneralised(b.skelST, expected);
        reportTypeError(line, e, inner, "encapsulation", inferred, wanted, nullptr);
    }
    s.pendingPreds = appendOnto(s.pendingPreds, outer);
    s.deferredPreds = NIL;
    setCurrentSlot(tau);
    return e;
}

// ---------------------------------------------------------------- comprehensions and do

struct Monadic {
    int mu;         // the monad variable, of kind * -> *
    Cell monad;     // mu applied to offset 0: "M at b" is this read at b
    bool needZero;  // a guard or a refutable generator was met
};

void typeQualifiers(int line, Cell quals, Cell node, Monadic& m) {
    if (!isPair(quals)) {
        Cell final = typeExpr(line, compFinal(node));
        compFinal(node) = final;
        return;
    }
    Cell q = fst(quals);
    switch (fst(q)) {
    case GUARD_QUAL: {
        Cell g = typeExpr(line, snd(q));
        snd(q) = g;
        checkType(line, g, NIL, "boolean qualifier", builtins().typeBool, 0);
        m.needZero = true;
        typeQualifiers(line, snd(quals), node, m);
        break;
    }
    case LET_QUAL:
        openScope();
        typeGroups(snd(q));
        typeQualifiers(line, snd(quals), node, m);
        closeScope();
        break;
    case GEN_QUAL: {
        int gamma = freshTypeVars(1);
        Cell saved = innermostPatterns();
        Cell x = typeExpr(line, genExpression(q));
        genExpression(q) = x;
        checkType(line, x, NIL, "generator", m.monad, gamma);
        Cell p = typePattern(line, genPattern(q));
        genPattern(q) = p;
        checkType(line, p, NIL, "generator", varCell(gamma), 0);
        if (!compiler::isIrrefutable(p)) m.needZero = true;
        typeQualifiers(line, snd(quals), node, m);
        innermostPatterns() = saved;
        break;
    }
    case EXPR_QUAL: {
        int any = freshTypeVars(1);
        Cell x = typeExpr(line, snd(q));
        snd(q) = x;
        checkType(line, x, NIL, "generator", m.monad, any);
        typeQualifiers(line, snd(quals), node, m);
        break;
    }
    default: driver::internalError("typeExpr3");
    }
}

Cell typeComprehension(int line, Cell e, bool isDo) {
    Builtins& b = builtins();
    int alpha = freshTypeVars(2);
    int mu = alpha + 1;
    slotAt(mu).kind = b.kindUnary;
    Monadic m{mu, NIL, false};
    Root keepMonad(m.monad);
    m.monad = ap(varCell(mu), makeOffset(0));
    Cell monadDict = recordPredicate(b.predMonad, mu);
    typeQualifiers(line, compQualifiers(e), e, m);
    if (isDo) {
        checkType(line, compFinal(e), e, "final generator", m.monad, alpha);
    } else {
        bindTypeVar(alpha, currentType(), currentBase());
    }
    Cell zeroDict = m.needZero ? recordPredicate(b.predMonadZero, mu) : Cell{NIL};
    Rooted dicts = makePair(monadDict, zeroDict);
    Cell result;
    if (isDo) {
        Cell rest = snd(e);
        snd(e) = makePair(dicts, rest);
        result = e;
    } else {
        Cell inner = makePair(dicts, snd(e));
        result = makePair(MONAD_COMP, inner);
    }
    setCurrent(m.monad, alpha);
    return result;
}

// ---------------------------------------------------------------- records

// The type (t, b) after n arrows, the argument at 1-based position k (if
// any) in arg/argBase.
bool walkArrows(Cell& t, int& b, int n, int k, Cell& arg, int& argBase) {
    for (int i = 1; i <= n; ++i) {
        Cell a = NIL;
        int ab = 0;
        if (!splitArrow(t, b, a, ab)) return false;
        if (i == k) {
            arg = a;
            argBase = ab;
        }
    }
    return true;
}

Cell typeRecordConstruction(int line, Cell e) {
    Name con = recordConstructor(e);
    instantiate(name(con).type);
    Cell conType = currentType();
    int conBase = currentBase();
    for (Cell ps = pendingContext(); isPair(ps); ps = snd(ps)) recordPredicate(fst(ps), conBase);
    for (Cell fs = recordFields(e); isPair(fs); fs = snd(fs)) {
        Cell f = fst(fs);
        int pos = sfunPos(fieldSelector(f), con);
        Cell t = conType, arg = NIL;
        int b = conBase, argBase = 0;
        if (!walkArrows(t, b, pos, pos, arg, argBase)) driver::internalError("sfunPos");
        Cell value = typeExpr(line, fieldValue(f));
        fieldValue(f) = value;
        checkType(line, value, e, "value construction", arg, argBase);
    }
    Cell t = conType, unused = NIL;
    int b = conBase, unusedBase = 0;
    if (!walkArrows(t, b, name(con).arity, 0, unused, unusedBase)) driver::internalError("typeExpr3");
    setCurrent(t, b);
    return e;
}

// e { f1 = e1, ... }: every constructor that has all the fields takes the
// old record's type to the new one; the fields not updated keep their
// types, so the type changes only where every field that mentions a type
// parameter is updated.
Cell typeRecordUpdate(int line, Cell e) {
    int iota = freshTypeVars(2);  // old record, then the new one (omicron)
    int omicron = iota + 1;
    std::vector<int> fieldSlots;
    for (Cell fs = updateFields(e); isPair(fs); fs = snd(fs)) {
        int v = freshTypeVars(1);
        Cell value = typeExpr(line, fieldValue(fst(fs)));
        fieldValue(fst(fs)) = value;
        bindTypeVar(v, currentType(), currentBase());
        fieldSlots.push_back(v);
    }
    // Fix the environment, then generalise each field's type by itself.
    clearGenericMarks();
    State& s = state();
    for (Cell ls = s.declaredLevels; isPair(ls); ls = snd(ls))
        for (Cell vs = fst(ls); isPair(vs); vs = snd(vs)) markAssumed(snd(fst(vs)));
    for (Cell ls = s.patternLevels; isPair(ls); ls = snd(ls))
        for (Cell vs = fst(ls); isPair(vs); vs = snd(vs)) markAssumed(snd(fst(vs)));
    Rooted fieldTypes = NIL;  // each field's type generalised on its own, last first
    for (int v : fieldSlots) {
        resetGenerics(0);
        Rooted copied = copyGeneralised(varCell(v), 0);
        Cell scheme = makeTypeScheme(copied, NIL);
        fieldTypes = cons(scheme, fieldTypes);
    }
    fieldTypes = reverseList(fieldTypes);
    Cell record = typeExpr(line, updateRecord(e));
    updateRecord(e) = record;
    bindTypeVar(iota, currentType(), currentBase());
    for (Cell cs = updateCandidates(e); isPair(cs); cs = snd(cs)) {
        Name con = fst(cs);
        instantiate(name(con).type);
        Cell oldT = currentType();
        Root keepOld(oldT);
        int oldB = currentBase();
        for (Cell ps = pendingContext(); isPair(ps); ps = snd(ps)) recordPredicate(fst(ps), oldB);
        instantiate(name(con).type);
        Cell newT = currentType();
        Root keepNew(newT);
        int newB = currentBase();
        for (Cell ps = pendingContext(); isPair(ps); ps = snd(ps)) recordPredicate(fst(ps), newB);
        for (int pos = 1; pos <= name(con).arity; ++pos) {
            Cell oldArg = NIL, newArg = NIL;
            int oldArgB = 0, newArgB = 0;
            if (!splitArrow(oldT, oldB, oldArg, oldArgB) || !splitArrow(newT, newB, newArg, newArgB))
                driver::internalError("typeUpdFlds");
            int which = 0;
            Cell field = NIL;
            for (Cell fs = updateFields(e); isPair(fs); fs = snd(fs), ++which)
                if (sfunPos(fieldSelector(fst(fs)), con) == pos) {
                    field = fst(fs);
                    break;
                }
            // sfunPos reports a constructor the selector does not know; only
            // the candidates that have every field are listed here.
            if (field != NIL) {
                instantiate(nth(which, fieldTypes));
                checkType(line, fieldValue(field), NIL, "update", newArg, newArgB);
            } else if (!unifyTypes(oldArg, oldArgB, newArg, newArgB)) {
                driver::internalError("typeUpdFlds");
            }
        }
        setCurrent(oldT, oldB);
        checkType(line, record, NIL, "update", varCell(iota), 0);
        setCurrent(newT, newB);
        checkType(line, e, NIL, "update", varCell(omicron), 0);
    }
    setCurrentSlot(omicron);
    return e;
}

}  // namespace

// ---------------------------------------------------------------- shared steps

int rhsLine(Cell rhs) {
    if (isTagged(rhs, LET_EXPR)) return rhsLine(letBody(rhs));
    if (isTagged(rhs, GUARD_LIST)) return isPair(snd(rhs)) ? lineValue(fst(fst(snd(rhs)))) : 0;
    return lineValue(fst(rhs));
}

Cell rhsExpression(Cell rhs) {
    if (isTagged(rhs, LET_EXPR)) return rhsExpression(letBody(rhs));
    if (isTagged(rhs, GUARD_LIST)) return isPair(snd(rhs)) ? snd(snd(fst(snd(rhs)))) : Cell{NIL};
    return snd(rhs);
}

void openScope() {
    State& s = state();
    s.declaredLevels = cons(NIL, s.declaredLevels);
    s.patternLevels = cons(NIL, s.patternLevels);
    s.occurrenceLevels = cons(NIL, s.occurrenceLevels);
}

void closeScope() {
    State& s = state();
    s.declaredLevels = snd(s.declaredLevels);
    s.patternLevels = snd(s.patternLevels);
    s.occurrenceLevels = snd(s.occurrenceLevels);
}

int scopeDepth() { return listLength(state().patternLevels); }

// "Type error in %s" with the expression (if any), the term, its type
// and the type it should have had, and why they do not unify; the two
// types already copied out of the substitution.
[[noreturn]] void reportTypeError(int line, Cell expression, Cell term, const char* context, Cell inferred,
                                  Cell expected, const char* reason) {
    console::consoleSetForeground(console::ERROR_COLOUR);
    driver::errorHeader(line);
    console::streamPrintf(stderr, "Type error in %s", context);
    if (expression != NIL) {
        console::streamPrintf(stderr, "\n*** expression     : ");
        output::printExpression(stderr, expression);
    }
    console::streamPrintf(stderr, "\n*** term           : ");
    output::printExpression(stderr, term);
    console::streamPrintf(stderr, "\n*** type           : ");
    output::printType(stderr, inferred);
    console::streamPrintf(stderr, "\n*** does not match : ");
    output::printType(stderr, expected);
    if (reason != nullptr) console::streamPrintf(stderr, "\n*** because        : %s", reason);
    console::streamPrintf(stderr, "\n");
    console::consoleSetForeground(console::NORMAL_COLOUR);
    driver::errorEnd();
}

void typeError(int line, Cell expression, Cell term, const char* context, Cell t1, int b1, Cell t2, int b2) {
    const char* reason = unifyReason();
    clearGenericMarks();
    Rooted inferred = copyGeneralised(t1, b1);
    Rooted expected = copyGeneralised(t2, b2);
    reportTypeError(line, expression, term, context, inferred, expected, reason);
}

void checkType(int line, Cell term, Cell expression, const char* context, Cell t, int b) {
    Cell inferred = currentType();
    int inferredBase = currentBase();
    if (!unifyTypes(inferred, inferredBase, t, b))
        typeError(line, expression, term, context, inferred, inferredBase, t, b);
}

int functionChain(int n) {
    int s0 = freshTypeVars(2 * n + 1);
    for (int i = 0; i < n; ++i) bindTypeVar(s0 + 2 * i, builtins().skelFunction, s0 + 2 * i + 1);
    return s0;
}

Cell instantiateWithDictionaries(Cell e, Cell type) {
    Root keep(e);
    instantiate(type);
    Cell context = pendingContext();
    int base = currentBase();
    for (; isPair(context); context = snd(context)) {
        Cell dv = recordPredicate(fst(context), base);
        e = ap(e, dv);
    }
    return e;
}

Cell typePattern(int line, Cell p) {
    State& s = state();
    int mode = s.typingMode;
    s.typingMode = MODE_PATTERN;
    Cell typed = typeExpr(line, p);
    s.typingMode = mode;
    return typed;
}

// Patterns in pattern mode, each binding its argument slot; the right-hand
// side binds the result slot.
void typeAlternative(int line, Cell alt) {
    (void)line;
    Cell rhs = snd(alt);
    int rline = rhsLine(rhs);
    int n = listLength(fst(alt));
    int s0 = functionChain(n);
    Cell saved = innermostPatterns();
    int i = 0;
    for (Cell ps = fst(alt); isPair(ps); ps = snd(ps), ++i) {
        Cell p = typePattern(rline, fst(ps));
        fst(ps) = p;
        bindTypeVar(s0 + 2 * i + 1, currentType(), currentBase());
    }
    typeRhs(rhs);
    bindTypeVar(s0 + 2 * n, currentType(), currentBase());
    innermostPatterns() = saved;
    setCurrentSlot(s0);
}

void typeRhs(Cell rhs) {
    if (isTagged(rhs, LET_EXPR)) {
        openScope();
        typeGroups(letGroups(rhs));
        typeRhs(letBody(rhs));
        closeScope();
        return;
    }
    if (isTagged(rhs, GUARD_LIST)) {
        int beta = freshTypeVars(1);
        for (Cell gs = snd(rhs); isPair(gs); gs = snd(gs)) {
            Cell g = fst(gs);
            int line = lineValue(fst(g));
            Cell guard = typeExpr(line, fst(snd(g)));
            fst(snd(g)) = guard;
            checkType(line, guard, NIL, "guard", builtins().typeBool, 0);
            Cell x = typeExpr(line, snd(snd(g)));
            snd(snd(g)) = x;
            checkType(line, x, NIL, "guarded expression", varCell(beta), 0);
        }
        setCurrentSlot(beta);
        return;
    }
    Cell x = typeExpr(lineValue(fst(rhs)), snd(rhs));
    snd(rhs) = x;
}

Cell copyPredicates(Cell assumptions) {
    Root keep(assumptions);
    Rooted reversed = NIL;
    for (Cell as = assumptions; isPair(as); as = snd(as)) {
        Cell a = fst(as);
        Rooted t = copyGeneralised(predType(assumptionPred(a)), assumptionBase(a));
        Cell p = ap(predClass(assumptionPred(a)), t);
        reversed = cons(p, reversed);
    }
    return reverseList(reversed);
}

// Fixes what the enclosing scope knows: the declared and pattern variables
// of the levels outside the one being generalised (of every level for
// signatures and encapsulation), the outer predicates and, for a group
// whose predicates must go outwards, its own; then resolves the pending
// predicates against the outer list.
Cell fixAndResolve(int line, Cell outer, bool innermostToo, bool pendingToo) {
    Root keep(outer);
    State& s = state();
    clearGenericMarks();
    if (pendingToo)
        for (Cell as = s.pendingPreds; isPair(as); as = snd(as))
            markType(predType(assumptionPred(fst(as))), assumptionBase(fst(as)));
    Cell ds = s.declaredLevels, ps = s.patternLevels;
    if (!innermostToo && isPair(ds)) {
        ds = snd(ds);
        ps = snd(ps);
    }
    for (; isPair(ds); ds = snd(ds))
        for (Cell vs = fst(ds); isPair(vs); vs = snd(vs)) markAssumed(snd(fst(vs)));
    for (; isPair(ps); ps = snd(ps))
        for (Cell vs = fst(ps); isPair(vs); vs = snd(vs)) markAssumed(snd(fst(vs)));
    for (Cell as = outer; isPair(as); as = snd(as))
        markType(predType(assumptionPred(fst(as))), assumptionBase(fst(as)));
    return resolvePreds(line, outer);
}

// A finished variable's scheme has nothing to fix; a monomorphic one (a
// slot, or a type copied out with fixed variables) has.
void markAssumed(Cell a) {
    if (isDeclared(a)) a = declaredSlot(a);
    if (isScheme(a)) return;
    if (isQualified(a)) a = qualifiedType(a);
    markType(a, 0);
}

}  // namespace detail

using namespace detail;

// ---------------------------------------------------------------- typeExpr

Cell typeExpr(int line, Cell e) {
    Builtins& b = builtins();
    if (!isPair(e)) {
        if (isName(e)) return typeName(e);
        if (isTuple(e)) {
            instantiate(tupleConstructorType(tupleArity(e)));
            return e;
        }
        if (isChar(e)) {
            setCurrent(b.typeChar, 0);
            return e;
        }
        if (isInt(e)) return typeLiteral(e, b.predNum, requireName(b.nameFromInt, "typeExpr3"));
        if (e == BIG_ZERO) return typeLiteral(e, b.predNum, requireName(b.nameFromInteger, "typeExpr3"));
        if (e == WILDCARD) {
            setCurrentSlot(freshTypeVars(1));
            return e;
        }
        driver::internalError("typeExpr3");
    }
    if (isAp(e)) return typeApplication(line, e);
    switch (fst(e)) {
    case VAR_NAME:
    case VAR_SYMBOL: return typeVariable(line, e);
    case STRING_LIT: setCurrent(b.typeString, 0); return e;
    case INT_VALUE: return typeLiteral(e, b.predNum, requireName(b.nameFromInt, "typeExpr3"));
    case DOUBLE_TAG: return typeLiteral(e, b.predFractional, requireName(b.nameFromDouble, "typeExpr3"));
    case BIG_POS:
    case BIG_NEG: return typeLiteral(e, b.predNum, requireName(b.nameFromInteger, "typeExpr3"));
    case ADDPAT: {
        int a = freshTypeVars(1);
        Cell dv = recordPredicate(b.predIntegral, a);
        setCurrent(b.skelEndo, a);
        return ap(e, dv);
    }
    case LAMBDA: typeAlternative(line, lambdaAlternative(e)); return e;
    case IF_EXPR: return typeIf(line, e);
    case LIST_EXPR: return typeList(line, e);
    case LET_EXPR: return typeLet(line, e);
    case CASE_EXPR: return typeCase(line, e);
    case AS_PAT: return typeAsPattern(line, e);
    case LAZY_PAT: {
        Cell inner = typeExpr(line, snd(e));
        snd(e) = inner;
        return e;
    }
    case SIG_EXPR: return typeSignatureExpr(line, e);
    case RUNST: return typeRunST(line, e);
    case DO_EXPR: return typeComprehension(line, e, true);
    case LIST_COMP: return typeComprehension(line, e, false);
    case RECORD_CON: return typeRecordConstruction(line, e);
    case RECORD_UPD: return typeRecordUpdate(line, e);
    default: driver::internalError("typeExpr3");
    }
}

// ---------------------------------------------------------------- the prompt

// The expression is typed in a scope of its own; whatever context is left
// is its type's context, and the expression becomes a lambda over the
// dictionaries of that context.
Cell typeCheckExpression(Cell e, bool useDefaults) {
    State& s = state();
    types::control(driver::RESET);
    Root keepExpression(e);
    openScope();
    e = typeExpr(0, e);
    Rooted type = currentType();
    int base = currentBase();
    clearGenericMarks();
    if (resolvePreds(0, NIL) != NIL) driver::internalError("typeCheckExp");
    if (useDefaults && s.pendingPreds != NIL && applyDefaults(NIL, s.pendingPreds))
        if (resolvePreds(0, NIL) != NIL) driver::internalError("typeCheckExp");
    resetGenerics(0);
    Rooted copied = copyGeneralised(type, base);
    Rooted context = copyPredicates(s.deferredPreds);
    Rooted scheme = makeTypeScheme(copied, context);
    if (s.pendingPreds != NIL) {
        if (!isTagged(e, LAMBDA)) {
            Cell rhs = makePair(makeLine(0), e);
            Cell alt = makePair(NIL, rhs);
            e = makePair(LAMBDA, alt);
        }
        Rooted dicts = NIL;
        for (Cell ps = s.pendingPreds; isPair(ps); ps = snd(ps)) dicts = cons(assumptionDict(fst(ps)), dicts);
        dicts = reverseList(dicts);
        fst(snd(e)) = appendOnto(dicts, fst(snd(e)));
    }
    s.typedExpression = e;
    types::control(driver::RESET);
    s.typedExpression = e;
    return scheme;
}

Cell typeCheckExp(bool useDefaults) { return typeCheckExpression(analysis::checkedExpression(), useDefaults); }

Cell typedExpression() { return state().typedExpression; }

// ---------------------------------------------------------------- lifecycle

void detail::resetInference() {
    State& s = state();
    s.typingMode = MODE_EXPRESSION;
    s.declaredLevels = NIL;
    s.patternLevels = NIL;
    s.occurrenceLevels = NIL;
    s.typedExpression = NIL;
}

void detail::markInference() {
    State& s = state();
    s.declaredLevels = markLive(s.declaredLevels);
    s.patternLevels = markLive(s.patternLevels);
    s.occurrenceLevels = markLive(s.occurrenceLevels);
    s.typedExpression = markLive(s.typedExpression);
    s.typedMembers = markLive(s.typedMembers);
    for (Cell& t : s.tupleTypes) t = markLive(t);
}

}  // namespace types
