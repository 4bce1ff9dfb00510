// Type inference for bindings: the binding groups of a script and of every
// let and where, with the monomorphism restriction, generalisation,
// declared signatures and the dictionary parameters of overloaded
// bindings; field selectors; the member implementations of instances and
// the default members of classes; and the type check of a whole script.
#include <vector>

#include "compiler/compiler.h"
#include "console/console.h"
#include "driver/driver.h"
#include "output/output.h"
#include "static/analysis.h"
#include "types/internal.h"

namespace types {

using namespace storage;
using detail::slotAt;
using detail::state;
using detail::varCell;

namespace detail {

namespace {

// ---------------------------------------------------------------- binding shapes

// A function binding pair(variable, pair(signature, equations)); a pattern
// binding pair(variables, pair(signatures, pair(pattern, rhs))).  Once its
// group is typed, the signature component is dropped.
inline bool isFunctionBinding(Cell b) { return isVar(fst(b)); }
inline Cell bindingVar(Cell b) { return fst(b); }
inline Cell bindingVars(Cell b) { return fst(b); }
inline Cell bindingSig(Cell b) { return fst(snd(b)); }
inline Cell bindingSigs(Cell b) { return fst(snd(b)); }
inline Cell bindingEqns(Cell b) { return snd(snd(b)); }
inline Cell& bindingPattern(Cell b) { return fst(snd(snd(b))); }
inline Cell bindingRhs(Cell b) { return snd(snd(snd(b))); }
inline Cell eqnRhs(Cell eqn) { return snd(eqn); }

int bindingLine(Cell b) {
    if (isFunctionBinding(b)) return isPair(bindingEqns(b)) ? rhsLine(eqnRhs(fst(bindingEqns(b)))) : 0;
    return rhsLine(bindingRhs(b));
}

const char* varString(Cell v) { return textString(textOf(v)); }

// ---------------------------------------------------------------- assumptions

// The declared-level entry of a group variable.
Cell assumptionOf(Cell var, const char* tag) {
    for (Cell as = innermostDeclared(); isPair(as); as = snd(as))
        if (fst(fst(as)) == var) return fst(as);
    driver::internalError(tag);
}

Cell assumedSlot(Cell assumed) { return isDeclared(assumed) ? declaredSlot(assumed) : assumed; }

// A fresh slot, bound to the instantiated signature when there is one.
// The signature's context is the evidence the declaration provides; a
// restricted binding may not be overloaded at all.
void addAssumption(int line, Cell var, Cell sig, bool restricted) {
    int v = freshTypeVars(1);
    Rooted assumed = varCell(v);
    if (sig != NIL) {
        instantiate(sig);
        bindTypeVar(v, currentType(), currentBase());
        Cell context = pendingContext();
        int base = currentBase();
        if (context != NIL && restricted) {
            driver::errorMessage(line, "Explicit overloaded type for \"%s\" not permitted in restricted binding",
                                 varString(var));
        }
        // The pending list is newest first: recording the context from its
        // end keeps the declared order, which the stored type's context
        // (and so the order of the dictionary parameters) then follows.
        Rooted ps = reverseList(copyList(context));
        for (; isPair(ps); ps = snd(ps)) recordPredicate(fst(ps), base);
        if (isScheme(sig) && pendingContext() == NIL) assumed = mkDeclared(varCell(v), sig);
    }
    Cell entry = makePair(var, assumed);
    innermostDeclared() = cons(entry, innermostDeclared());
}

void typeBind(Cell b) {
    State& s = state();
    if (isFunctionBinding(b)) {
        Cell var = bindingVar(b);
        Cell slot = assumedSlot(snd(assumptionOf(var, "typeBind")));
        for (Cell es = bindingEqns(b); isPair(es); es = snd(es)) {
            int line = rhsLine(eqnRhs(fst(es)));
            typeAlternative(line, fst(es));
            checkType(line, var, NIL, "function binding", slot, 0);
        }
        return;
    }
    int line = rhsLine(bindingRhs(b));
    int beta = freshTypeVars(1);
    int mode = s.typingMode;
    s.typingMode = MODE_LHS;
    Cell p = typeExpr(line, bindingPattern(b));
    s.typingMode = mode;
    bindingPattern(b) = p;
    checkType(line, p, NIL, "lhs pattern", varCell(beta), 0);
    typeRhs(bindingRhs(b));
    checkType(line, rhsExpression(bindingRhs(b)), NIL, "right hand side", varCell(beta), 0);
}

// The dictionary variables of a list of assumptions, in order.
Cell dictionaryVariables(Cell assumptions) {
    Cell reversed = NIL;
    for (Cell as = assumptions; isPair(as); as = snd(as)) reversed = cons(assumptionDict(fst(as)), reversed);
    return reverseList(reversed);
}

// Every alternative takes the dictionaries first.
void prependToAlternatives(Cell dicts, Cell alternatives) {
    Root keep(dicts);
    for (Cell as = alternatives; isPair(as); as = snd(as)) fst(fst(as)) = appendOnto(copyList(dicts), fst(fst(as)));
}

void qualifyBinding(Cell retained, Cell b) {
    if (!isFunctionBinding(b)) driver::internalError("qualifyBinding");
    Rooted dicts = dictionaryVariables(retained);
    prependToAlternatives(dicts, bindingEqns(b));
}

// A use of a group variable inside its own group passes the group's
// dictionary parameters on: the occurrence becomes the variable applied
// to them.
void addEvidParams(Cell retained, Cell occurrence) {
    if (retained == NIL) return;
    if (!isVar(occurrence)) driver::internalError("addEvidParams");
    Cell e = makePair(fst(occurrence), snd(occurrence));
    for (Cell as = retained; isPair(as); as = snd(as)) e = ap(e, assumptionDict(fst(as)));
    overwrite(occurrence, e);
}

[[noreturn]] void reportAmbiguity(int line, Cell scheme, Cell var) {
    console::consoleSetForeground(console::ERROR_COLOUR);
    driver::errorHeader(line);
    console::streamPrintf(stderr, "Ambiguous type signature in %s", "inferred type");
    console::streamPrintf(stderr, "\n*** ambiguous type : ");
    output::printType(stderr, scheme);
    console::streamPrintf(stderr, "\n*** assigned to    : ");
    output::printExpression(stderr, var);
    console::streamPrintf(stderr, "\n");
    console::consoleSetForeground(console::NORMAL_COLOUR);
    driver::errorEnd();
}

[[noreturn]] void reportTooGeneral(int line, Cell term, Cell declared, Cell inferred) {
    console::consoleSetForeground(console::ERROR_COLOUR);
    driver::errorHeader(line);
    console::streamPrintf(stderr, "Declared type too general");
    console::streamPrintf(stderr, "\n*** Expression    : ");
    output::printExpression(stderr, term);
    console::streamPrintf(stderr, "\n*** Declared type : ");
    output::printType(stderr, declared);
    console::streamPrintf(stderr, "\n*** Inferred type : ");
    output::printType(stderr, inferred);
    console::streamPrintf(stderr, "\n");
    console::consoleSetForeground(console::NORMAL_COLOUR);
    driver::errorEnd();
}

// The final scheme of a group variable.  The deferred predicates (on bare
// variables) decide ambiguity and are compared with the declaration; the
// stored type has the retained ones as context, so that its context lists
// exactly the binding's dictionary parameters, in their order.
void genAss(int line, Cell retained, Cell deferred, Cell var, Cell declared) {
    Cell entry = assumptionOf(var, "genAss");
    Cell slot = assumedSlot(snd(entry));
    resetGenerics(0);
    Rooted t = copyGeneralised(slot, 0);
    int generics = genericCount();
    Rooted context = copyPredicates(deferred);
    Rooted scheme = makeTypeScheme(t, context);
    if (genericCount() > generics) reportAmbiguity(line, scheme, var);
    if (declared != NIL && !declaredTypeOK(declared, scheme)) reportTooGeneral(line, var, declared, scheme);
    resetGenerics(0);
    t = copyGeneralised(slot, 0);
    context = copyPredicates(retained);
    Cell stored = makeTypeScheme(t, context);
    snd(entry) = stored;
}

// Every variable the group binds, with its signature (NIL without one).
struct GroupVar {
    Cell var;
    Cell sig;
};
std::vector<GroupVar> groupVariables(Cell group) {
    std::vector<GroupVar> vars;
    for (Cell bs = group; isPair(bs); bs = snd(bs)) {
        Cell b = fst(bs);
        if (isFunctionBinding(b)) {
            vars.push_back(GroupVar{bindingVar(b), bindingSig(b)});
            continue;
        }
        Cell sigs = bindingSigs(b);
        for (Cell vs = bindingVars(b); isPair(vs); vs = snd(vs)) {
            Cell sig = isPair(sigs) ? fst(sigs) : Cell{NIL};
            vars.push_back(GroupVar{fst(vs), sig});
            if (isPair(sigs)) sigs = snd(sigs);
        }
    }
    return vars;
}

// The free variables of one group variable's type.
Cell freeVarsOf(Cell var) { return collectFreeVars(assumedSlot(snd(assumptionOf(var, "genAss"))), 0, NIL); }

bool hasVar(Cell vars, Cell v) {
    for (; isPair(vars); vars = snd(vars))
        if (intValue(fst(vars)) == intValue(v)) return true;
    return false;
}

void typeUnrestricted(Cell group) {
    State& s = state();
    int line = bindingLine(fst(group));
    Rooted outer = s.pendingPreds;
    s.pendingPreds = NIL;
    std::vector<GroupVar> vars = groupVariables(group);  // cells of the group's own tree
    for (const GroupVar& g : vars) addAssumption(line, g.var, g.sig, false);
    for (Cell bs = group; isPair(bs); bs = snd(bs)) typeBind(fst(bs));
    outer = fixAndResolve(line, outer, false);
    if (s.deferredPreds != NIL) {
        // Only the variables every one of the group's types mentions are
        // spared: a constrained variable missing from some type could
        // never be fixed by that binding's uses.
        Rooted common = NIL;
        for (std::size_t i = 0; i < vars.size(); ++i) {
            Rooted mine = freeVarsOf(vars[i].var);
            if (i == 0) {
                common = mine;
                continue;
            }
            Rooted kept = NIL;
            for (Cell cs = common; isPair(cs); cs = snd(cs))
                if (hasVar(mine, fst(cs))) kept = cons(fst(cs), kept);
            common = kept;
        }
        if (applyDefaults(common, s.deferredPreds)) outer = resolvePreds(line, outer);
    }
    Rooted retained = s.pendingPreds;
    Rooted deferred = s.deferredPreds;
    for (const GroupVar& g : vars) genAss(line, retained, deferred, g.var, g.sig);
    if (retained != NIL) {
        for (Cell os = innermostOccurrences(); isPair(os); os = snd(os)) addEvidParams(retained, fst(os));
        for (Cell bs = group; isPair(bs); bs = snd(bs)) qualifyBinding(retained, fst(bs));
    }
    s.pendingPreds = outer;
    s.deferredPreds = NIL;
}

// "Unresolved top-level overloading" with the binding and its context.
[[noreturn]] void reportUnresolved(int line, Cell var, Cell retained) {
    Rooted context = copyPredicates(retained);
    console::consoleSetForeground(console::ERROR_COLOUR);
    driver::errorHeader(line);
    console::streamPrintf(stderr, "Unresolved top-level overloading");
    console::streamPrintf(stderr, "\n*** Binding             : %s", varString(var));
    console::streamPrintf(stderr, "\n*** Outstanding context : ");
    output::printContext(stderr, context);
    console::streamPrintf(stderr, "\n");
    console::consoleSetForeground(console::NORMAL_COLOUR);
    driver::errorEnd();
}

// Restricted bindings take no dictionary parameters: their predicates go
// to the enclosing binding, or must be resolved (by defaulting, if need
// be) at the top level.
void typeRestricted(Cell group) {
    State& s = state();
    int line = bindingLine(fst(group));
    Rooted outer = s.pendingPreds;
    s.pendingPreds = NIL;
    innermostOccurrences() = NO_RECORDING;
    std::vector<GroupVar> vars = groupVariables(group);
    for (const GroupVar& g : vars) addAssumption(line, g.var, g.sig, true);
    for (Cell bs = group; isPair(bs); bs = snd(bs)) typeBind(fst(bs));
    bool topLevel = scopeDepth() == 1;
    outer = fixAndResolve(line, outer, false, !topLevel);
    if (topLevel) {
        if (s.deferredPreds != NIL) {
            Rooted all = NIL;
            for (const GroupVar& g : vars)
                all = collectFreeVars(assumedSlot(snd(assumptionOf(g.var, "genAss"))), 0, all);
            if (applyDefaults(all, s.deferredPreds)) outer = resolvePreds(line, outer);
        }
        if (s.pendingPreds != NIL && applyDefaults(NIL, s.pendingPreds)) outer = resolvePreds(line, outer);
        if (s.pendingPreds != NIL) reportUnresolved(line, vars.front().var, s.pendingPreds);
    }
    s.pendingPreds = appendOnto(outer, s.pendingPreds);
    s.deferredPreds = NIL;
    for (const GroupVar& g : vars) genAss(line, NIL, NIL, g.var, NIL);
}

bool isRestrictedGroup(Cell group) {
    for (Cell bs = group; isPair(bs); bs = snd(bs)) {
        Cell b = fst(bs);
        if (!isFunctionBinding(b)) return true;
        Cell eqns = bindingEqns(b);
        if (isPair(eqns) && fst(fst(eqns)) == NIL && bindingSig(b) == NIL) return true;
    }
    return false;
}

// ---------------------------------------------------------------- declared types

// Two copied-out types equal up to a one-to-one renaming of their
// quantified variables.  A declaration numbers its variables as static
// analysis met them, an inferred type in the order copying meets them, so
// the numbers may differ while the types agree.
struct Renaming {
    int16_t to[MAX_GENERICS];
    int16_t from[MAX_GENERICS];
    Renaming() {
        for (int i = 0; i < MAX_GENERICS; ++i) to[i] = from[i] = -1;
    }
};

bool sameUpToRenaming(Cell declared, Cell inferred, Renaming& r) {
    for (;;) {
        if (isAp(declared)) {
            if (!isAp(inferred) || !sameUpToRenaming(snd(declared), snd(inferred), r)) return false;
            declared = fst(declared);
            inferred = fst(inferred);
            continue;
        }
        if (isOffset(declared)) {
            if (!isOffset(inferred)) return false;
            int d = offsetOf(declared), i = offsetOf(inferred);
            if (r.to[i] < 0 && r.from[d] < 0) {
                r.to[i] = static_cast<int16_t>(d);
                r.from[d] = static_cast<int16_t>(i);
            }
            return r.to[i] == d && r.from[d] == i;
        }
        if (isInt(declared)) return isInt(inferred) && intValue(declared) == intValue(inferred);
        if (isTycon(declared) || isTuple(declared)) return declared == inferred;
        driver::internalError("equalTypes");
    }
}

bool predicateIn(Cell pred, Cell context, Renaming& r) {
    for (Cell ps = context; isPair(ps); ps = snd(ps)) {
        if (predClass(fst(ps)) != predClass(pred)) continue;
        Renaming trial = r;
        if (sameUpToRenaming(predType(fst(ps)), predType(pred), trial)) {
            r = trial;
            return true;
        }
    }
    return false;
}

Cell kindAt(Cell kinds, int k) {
    for (; k > 0 && isAp(kinds); --k) kinds = snd(kinds);
    return isAp(kinds) ? fst(kinds) : Cell{NIL};
}

// ---------------------------------------------------------------- member implementations

// The evidence for a predicate on a variable of the instance type: the
// first context predicate on the same variable whose class reaches the
// wanted one through superclasses, from its slot of the instance's
// dictionary.
Cell contextEvidence(Cell deferred, Cell context, int firstSlot, int iota) {
    Cell pred = assumptionPred(deferred);
    int k = 0;
    for (Cell cs = context; isPair(cs); cs = snd(cs), ++k) {
        Cell c = fst(cs);
        if (!sameTypes(predType(c), iota, predType(pred), assumptionBase(deferred))) continue;
        Cell e = superclassEvidence(predClass(c), predClass(pred), makeOffset(firstSlot + k));
        if (e != NIL) return e;
    }
    return NIL;
}

[[noreturn]] void reportInsufficient(int line, const char* where, Cell context, Cell deferred) {
    Cell pred = assumptionPred(deferred);
    clearGenericMarks();
    Rooted t = copyGeneralised(predType(pred), assumptionBase(deferred));
    Rooted required = ap(predClass(pred), t);
    console::consoleSetForeground(console::ERROR_COLOUR);
    driver::errorHeader(line);
    console::streamPrintf(stderr, "Insufficient class constraints in %s", where);
    console::streamPrintf(stderr, "\n*** Context  : ");
    output::printContext(stderr, context);
    console::streamPrintf(stderr, "\n*** Required : ");
    output::printPredicate(stderr, required);
    console::streamPrintf(stderr, "\n");
    console::consoleSetForeground(console::NORMAL_COLOUR);
    driver::errorEnd();
}

// Names and dictionaries applied to each other: a value the evaluator can
// take as it stands, with nothing left for the compiler to resolve.
bool isClosedValue(Cell e) {
    if (isName(e)) return true;
    if (isTagged(e, DICT_BLOCK)) return true;
    return isAp(e) && isClosedValue(fst(e)) && isClosedValue(snd(e));
}

// One member implementation against the member's type at the instance
// (or, for a default, at the class variable).  What the implementation
// needs beyond the member's own context must come from the instance
// context: it is recorded as evidence built from the instance's
// dictionary when the member is first used.
//
// An alias (m = v, kept by static analysis as a MEMBER_ALIAS of its equations)
// whose right-hand side is, once typed, a closed value needing no evidence
// becomes that value itself in the list of implementations: the dictionary
// slot holds it, and no Name or code is spent on it.  Otherwise the alias
// gets its implementation Name here, owned by (owner, member) like any other.
//
// The implementation is the fst of the list cell `slot`, which is written
// through the pair and not through a reference taken before: typing
// allocates, and the heap may move to a bigger block meanwhile.
void typeMember(const char* where, Name member, Cell slot, Cell owner, Cell context, int firstSlot, Cell kinds,
                Cell headType) {
    State& s = state();
    Cell impl = fst(slot);
    emptySubstitution();
    innermostDeclared() = NIL;
    innermostOccurrences() = NO_RECORDING;
    s.pendingPreds = NIL;
    bool alias = isTagged(impl, MEMBER_ALIAS);
    Cell alternatives = alias ? snd(impl) : name(impl).defn;
    int line = alias ? rhsLine(snd(fst(alternatives))) : name(impl).line;
    int mu = freshTypeVars(1);
    int count = listLength(kinds);
    int iota = freshTypeVars(count);
    int i = 0;
    for (Cell ks = kinds; isPair(ks); ks = snd(ks), ++i) slotAt(iota + i).kind = fst(ks);
    instantiate(name(member).type);
    bindTypeVar(mu, currentType(), currentBase());
    int memberBase = currentBase();
    Rooted memberContext = pendingContext();
    bindTypeVar(memberBase, headType, iota);
    Rooted gamma = recordPredicates(isPair(memberContext) ? snd(memberContext) : Cell{NIL}, memberBase);
    clearGenericMarks();
    Rooted expected = copyGeneralised(varCell(mu), 0);
    for (Cell as = alternatives; isPair(as); as = snd(as)) {
        int l = rhsLine(snd(fst(as)));
        typeAlternative(l, fst(as));
        checkType(l, member, NIL, "function binding", varCell(mu), 0);
    }
    if (gamma != NIL) {
        Rooted kept = NIL;
        for (Cell ps = s.pendingPreds; isPair(ps); ps = snd(ps)) {
            Cell a = fst(ps);
            Cell e = entailedBy(assumptionPred(a), assumptionBase(a), gamma);
            if (e != NIL)
                resolveDictVariable(assumptionDict(a), e);
            else
                kept = cons(a, kept);
        }
        s.pendingPreds = reverseList(kept);
        prependToAlternatives(dictionaryVariables(gamma), alternatives);
    }
    clearGenericMarks();
    if (resolvePreds(line, NIL) != NIL) driver::internalError("typeMember");
    if (s.deferredPreds != NIL && applyDefaults(collectFreeVars(varCell(mu), 0, NIL), s.deferredPreds))
        if (resolvePreds(line, NIL) != NIL) driver::internalError("typeMember");
    resetGenerics(0);
    Rooted inferred = copyGeneralised(varCell(mu), 0);
    if (!equalTypes(expected, inferred)) reportTooGeneral(line, member, expected, inferred);
    for (Cell ds = s.deferredPreds; isPair(ds); ds = snd(ds)) {
        Cell e = contextEvidence(fst(ds), context, firstSlot, iota);
        if (e == NIL) reportInsufficient(line, where, context, fst(ds));
        resolveDictVariable(assumptionDict(fst(ds)), e);
    }
    for (Cell es = s.evidenceList; isPair(es); es = snd(es)) {
        Cell e = shortCutSelections(fst(es));
        fst(es) = e;
    }
    prependToAlternatives(dictionaryVariables(s.pendingPreds), alternatives);
    if (alias) {
        Cell value = shortCutSelections(rhsExpression(snd(fst(alternatives))));
        if (s.evidenceList == NIL && fst(fst(alternatives)) == NIL && isClosedValue(value)) {
            fst(slot) = value;
            return;
        }
        Name n = addName(newVarText(), makePair(owner, member));
        name(n).line = storedLine(line);
        name(n).defn = alternatives;
        impl = n;
        fst(slot) = n;
    }
    memberEvidence(impl) = s.evidenceList;
    s.typedMembers = cons(impl, s.typedMembers);
}

// The argument kinds of a type constructor's kind, as a list.
Cell argumentKinds(Cell head, int arity) {
    Cell kind = isTycon(head) ? tycon(head).kind : simpleKind(arity);
    Cell reversed = NIL;
    for (int i = 0; i < arity && isAp(kind); ++i, kind = snd(kind)) reversed = cons(fst(kind), reversed);
    return reverseList(reversed);
}

void typeInstanceMembers(Inst in) {
    Class k = inst(in).cls;
    Cell head = inst(in).head;
    int arity = inst(in).arity;
    Rooted headType = head;
    for (int i = 0; i < arity; ++i) headType = ap(headType, makeOffset(i));
    Rooted kinds = argumentKinds(head, arity);
    Cell members = cclass(k).members;
    for (Cell is = inst(in).implements; isPair(is) && isPair(members); is = snd(is), members = snd(members))
        if (fst(is) != NIL)
            typeMember("instance member binding", fst(members), is, in, inst(in).specifics, firstContextSlot(k),
                       kinds, headType);
}

void typeClassDefaults(Class k) {
    Rooted kinds = cons(cclass(k).kind, NIL);
    Rooted context = cons(ap(k, makeOffset(0)), NIL);
    Cell members = cclass(k).members;
    for (Cell ds = cclass(k).defaults; isPair(ds) && isPair(members); ds = snd(ds), members = snd(members))
        if (fst(ds) != NIL)
            typeMember("default member binding", fst(members), ds, k, context, 0, kinds, makeOffset(0));
}

// A restricted synonym is transparent only to the groups that define the
// variables its declaration lists.
void setRestrictedSynonyms(Cell group) {
    for (Cell rs = analysis::restrictedSyns(); isPair(rs); rs = snd(rs)) {
        Tycon t = fst(fst(rs));
        bool listed = false;
        for (Cell vs = snd(fst(rs)); isPair(vs) && !listed; vs = snd(vs)) {
            if (!isVar(fst(vs))) continue;
            for (Cell bs = group; isPair(bs) && !listed; bs = snd(bs)) {
                Cell b = fst(bs);
                if (isFunctionBinding(b)) {
                    listed = textOf(bindingVar(b)) == textOf(fst(vs));
                } else {
                    for (Cell ws = bindingVars(b); isPair(ws) && !listed; ws = snd(ws))
                        listed = textOf(fst(ws)) == textOf(fst(vs));
                }
            }
        }
        tycon(t).what = listed ? TYPE_SYNONYM : RESTRICTED_SYN;
    }
}

}  // namespace

// ---------------------------------------------------------------- groups

void typeBindings(Cell group) {
    innermostDeclared() = NIL;
    innermostOccurrences() = NIL;
    if (isRestrictedGroup(group))
        typeRestricted(group);
    else
        typeUnrestricted(group);
    for (Cell bs = group; isPair(bs); bs = snd(bs)) {
        Cell b = fst(bs);
        snd(b) = snd(snd(b));
    }
    innermostPatterns() = appendOnto(innermostDeclared(), innermostPatterns());
    innermostDeclared() = NIL;
    innermostOccurrences() = NIL;
}

}  // namespace detail

using namespace detail;

// If either is polymorphic both must be, with the same quantifier kinds;
// every inferred predicate must be declared, and the types the same.
bool declaredTypeOK(Cell declared, Cell inferred) {
    Cell kd = NIL, ki = NIL;
    if (isScheme(declared) || isScheme(inferred)) {
        if (!isScheme(declared) || !isScheme(inferred)) return false;
        kd = schemeKinds(declared);
        ki = schemeKinds(inferred);
        if (listLength(kd) != listLength(ki)) return false;
        declared = schemeBody(declared);
        inferred = schemeBody(inferred);
    }
    Cell cd = isQualified(declared) ? qualifiedContext(declared) : Cell{NIL};
    Cell ci = isQualified(inferred) ? qualifiedContext(inferred) : Cell{NIL};
    Cell td = isQualified(declared) ? qualifiedType(declared) : declared;
    Cell ti = isQualified(inferred) ? qualifiedType(inferred) : inferred;
    Renaming r;
    if (!sameUpToRenaming(td, ti, r)) return false;
    for (Cell ps = ci; isPair(ps); ps = snd(ps))
        if (!predicateIn(fst(ps), cd, r)) return false;
    if (!isQualified(declared) || !isQualified(inferred)) {
        if (cd != NIL || ci != NIL) return false;
    }
    for (int i = 0; i < MAX_GENERICS; ++i)
        if (r.to[i] >= 0 && !kindsEqual(kindAt(ki, i), kindAt(kd, r.to[i]))) return false;
    return true;
}

void typeDefnGroup(Cell group) {
    State& s = state();
    emptySubstitution();
    innermostDeclared() = NIL;
    s.pendingPreds = NIL;
    setRestrictedSynonyms(group);
    typeBindings(group);
    if (s.pendingPreds != NIL) driver::internalError("typeDefnGroup");
    for (Cell as = innermostPatterns(); isPair(as); as = snd(as)) {
        Name n = findName(textOf(fst(fst(as))));
        if (n == NIL) driver::internalError("typeDefnGroup");
        name(n).type = snd(fst(as));
    }
    innermostPatterns() = NIL;
}

// A selector's type is the record type to the field type, the same field
// type for every constructor that has the field.
void typeSel(Name selector) {
    State& s = state();
    emptySubstitution();
    s.pendingPreds = NIL;
    Cell firstRecord = NIL, firstField = NIL;
    int recordBase = 0, fieldBase = 0;
    Rooted firstExpanded = NIL;
    for (Cell ds = name(selector).defn; isPair(ds); ds = snd(ds)) {
        Name con = fst(fst(ds));
        int pos = intValue(snd(fst(ds)));
        instantiate(name(con).type);
        Cell t = currentType();
        int b = currentBase();
        for (Cell ps = pendingContext(); isPair(ps); ps = snd(ps)) recordPredicate(fst(ps), b);
        Cell field = NIL;
        int fb = 0;
        for (int i = 1; i <= name(con).arity; ++i) {
            detail::deref(t, b);
            if (!isAp(t) || !isAp(fst(t))) driver::internalError("typeSel");
            if (i == pos) {
                field = snd(fst(t));
                fb = b;
            }
            t = snd(t);
        }
        if (firstRecord == NIL) {
            firstRecord = t;
            recordBase = b;
            firstField = field;
            fieldBase = fb;
        } else if (!unifyTypes(t, b, firstRecord, recordBase)) {
            driver::internalError("typeSel");
        }
        clearGenericMarks();
        copyGeneralised(t, b);
        Cell copied = copyGeneralised(field, fb);
        Rooted expanded = analysis::expandSynonyms(copied);
        if (firstExpanded == NIL) {
            firstExpanded = expanded;
        } else if (!equalTypes(firstExpanded, expanded)) {
            console::consoleSetForeground(console::ERROR_COLOUR);
            driver::errorHeader(name(selector).line);
            console::streamPrintf(stderr, "Mismatch in field types for selector \"%s\"",
                                  textString(name(selector).text));
            console::streamPrintf(stderr, "\n*** Field type     : ");
            output::printType(stderr, firstExpanded);
            console::streamPrintf(stderr, "\n*** Does not match : ");
            output::printType(stderr, expanded);
            console::streamPrintf(stderr, "\n");
            console::consoleSetForeground(console::NORMAL_COLOUR);
            driver::errorEnd();
        }
    }
    s.pendingPreds = simplifyPreds(s.pendingPreds);
    resetGenerics(0);
    Rooted record = copyGeneralised(firstRecord, recordBase);
    Rooted field = copyGeneralised(firstField, fieldBase);
    Rooted context = copyPredicates(s.pendingPreds);
    Rooted type = ap(ap(builtins().typeArrow, record), field);
    name(selector).type = makeTypeScheme(type, context);
    name(selector).arity = static_cast<int16_t>(listLength(context) + 1);
    s.pendingPreds = NIL;
    compiler::generateSelector(selector);
}

void typeChecking(Cell selectors, Cell groups, Cell instances, Cell classes) {
    State& s = state();
    long total = listLength(selectors) + listLength(groups) + listLength(instances) + listLength(classes);
    long done = 0;
    driver::setGoal("Type checking", total);
    types::control(driver::RESET);
    openScope();
    pendingDictionaries() = NIL;
    s.typedMembers = NIL;
    for (Cell ss = selectors; isPair(ss); ss = snd(ss)) {
        typeSel(fst(ss));
        driver::soFar(++done);
    }
    for (Cell gs = groups; isPair(gs); gs = snd(gs)) {
        typeDefnGroup(fst(gs));
        driver::soFar(++done);
    }
    for (Cell rs = analysis::restrictedSyns(); isPair(rs); rs = snd(rs)) tycon(fst(fst(rs))).what = RESTRICTED_SYN;
    for (Cell is = instances; isPair(is); is = snd(is)) {
        typeInstanceMembers(fst(is));
        driver::soFar(++done);
    }
    for (Cell cs = classes; isPair(cs); cs = snd(cs)) {
        typeClassDefaults(fst(cs));
        driver::soFar(++done);
    }
    fillPendingDictionaries();
    Cell typed = s.typedMembers;
    types::control(driver::RESET);
    s.typedMembers = typed;
    driver::goalDone();
}

void typeCheckScript() {
    typeChecking(analysis::scriptSelectors(), analysis::bindingGroups(), analysis::scriptInstances(),
                 analysis::scriptClasses());
}

Cell typedMembers() { return state().typedMembers; }

}  // namespace types
