// Kind inference for groups of type constructors and classes, instance
// declarations, signatures and default types.  Kind variables are slots of
// the same substitution that type inference uses; a kind is read at a base
// like a type, and the kind pattern p0 -> ... -> pn of an n-ary constructor
// is one shared skeleton read at n + 1 fresh slots.
#include "console/console.h"
#include "driver/driver.h"
#include "output/output.h"
#include "types/internal.h"

namespace types {

using namespace storage;
using detail::deref;
using detail::slotAt;
using detail::state;
using detail::varCell;

namespace {

bool isSynonymTycon(Cell c) {
    return isTycon(c) && (tycon(c).what == TYPE_SYNONYM || tycon(c).what == RESTRICTED_SYN);
}
bool isDataTycon(Tycon t) { return tycon(t).what == DATA_TYPE || tycon(t).what == NEW_TYPE; }

// A data declaration's constructor list ends at the first entry that is not
// a constructor function (its selectors follow).
bool isConstructorFunction(Cell c) { return isName(c) && name(c).number >= 2; }

// A scheme waiting for its quantifier kinds: (first kind slot, scheme).
Cell mkPendingScheme(int first, Cell scheme) { return makePair(varCell(first), scheme); }
int pendingFirstSlot(Cell entry) { return intValue(fst(entry)); }
Cell pendingScheme(Cell entry) { return snd(entry); }

// A signature declaration: SIG_DECL, (line, (variables, type)).
bool isSigDecl(Cell d) { return isPair(d) && fst(d) == SIG_DECL; }
int sigDeclLine(Cell d) { return lineValue(fst(snd(d))); }
Cell sigDeclType(Cell d) { return snd(snd(snd(d))); }

int quantifiedCount(Cell scheme) {
    int n = 0;
    for (Cell k = schemeKinds(scheme); isPair(k); k = snd(k)) ++n;
    return n;
}

// Kind error in %s, short or (with the k toggle) in full.  The inferred
// kind is the current type.
[[noreturn]] void kindError(int line, const char* context, Cell constructor, Cell expression, Cell expected,
                            int expectedBase) {
    clearGenericMarks();
    Rooted inferred = copyGeneralised(currentType(), currentBase());
    Rooted wanted = copyGeneralised(expected, expectedBase);
    const char* reason = unifyReason();
    console::consoleSetForeground(console::ERROR_COLOUR);
    driver::errorHeader(line);
    if (!driver::toggle('k')) {
        console::streamPrintf(stderr, "Illegal type");
        if (expression != NIL) {
            console::streamPrintf(stderr, " \"");
            output::printType(stderr, expression);
            console::streamPrintf(stderr, "\"");
        }
        console::streamPrintf(stderr, " in %s\n", context);
    } else {
        console::streamPrintf(stderr, "Kind error in %s", context);
        if (expression != NIL) {
            console::streamPrintf(stderr, "\n*** expression     : ");
            output::printType(stderr, expression);
        }
        console::streamPrintf(stderr, "\n*** constructor    : ");
        output::printType(stderr, constructor);
        console::streamPrintf(stderr, "\n*** kind           : ");
        output::printKind(stderr, inferred);
        console::streamPrintf(stderr, "\n*** does not match : ");
        output::printKind(stderr, wanted);
        if (reason != nullptr) console::streamPrintf(stderr, "\n*** because        : %s", reason);
        console::streamPrintf(stderr, "\n");
    }
    console::consoleSetForeground(console::NORMAL_COLOUR);
    driver::errorEnd();
}

// Kind variables carry no kind of their own, so two of them are simply
// linked; the occurs check keeps kinds finite.
bool unifyKinds(Cell k1, int b1, Cell k2, int b2) {
    int s = deref(k1, b1);
    int t = deref(k2, b2);
    if (s >= 0 && t >= 0) {
        if (s != t) bindTypeVar(s, makeOffset(0), t);
        return true;
    }
    if (s >= 0 || t >= 0) {
        int v = s >= 0 ? s : t;
        Cell other = s >= 0 ? k2 : k1;
        int otherBase = s >= 0 ? b2 : b1;
        if (occursIn(v, other, otherBase)) {
            unifyReason() = "unification would give infinite kind";
            return false;
        }
        bindTypeVar(v, other, otherBase);
        return true;
    }
    if (k1 == STAR && k2 == STAR) return true;
    if (isAp(k1) && isAp(k2)) return unifyKinds(fst(k1), b1, fst(k2), b2) && unifyKinds(snd(k1), b1, snd(k2), b2);
    unifyReason() = nullptr;
    return false;
}

// The kind of a constructor, a tuple or a type variable of the checked type.
Cell kindAtom(Cell c) {
    if (isTycon(c)) return tycon(c).kind;
    if (isTuple(c)) return simpleKind(tupleArity(c));
    if (isOffset(c)) return varCell(state().kindBase + offsetOf(c));
    driver::internalError("kindAtom");
}

void setCurrent(Cell t, int b) {
    currentType() = t;
    currentBase() = b;
}

// Infers the kind of type expression t into the current type.
void kindOfType(int line, Cell t) {
    Cell head = t;
    int n = 0;
    for (; isAp(head); head = fst(head)) ++n;
    if (isSynonymTycon(head) && n < tycon(head).arity)
        driver::errorMessage(line, "Not enough arguments for type synonym \"%s\"", textString(tycon(head).text));
    if (n == 0) {
        setCurrent(kindAtom(t), 0);
        return;
    }
    int first = freshTypeVars(n + 1);
    Rooted pattern = kindPattern(n);  // cached only for small n
    Rooted headKind = kindAtom(head);
    if (!unifyKinds(headKind, 0, pattern, first)) {
        setCurrent(headKind, 0);
        kindError(line, "constructor application", head, t, pattern, first);
    }
    Cell node = t;
    for (int i = n - 1; i >= 0; --i, node = fst(node)) {
        Cell arg = snd(node);
        kindOfType(line, arg);
        if (!unifyKinds(currentType(), currentBase(), makeOffset(i), first))
            kindError(line, "constructor application", arg, t, makeOffset(i), first);
    }
    Cell result = makeOffset(n);
    int resultBase = first;
    deref(result, resultBase);
    setCurrent(result, resultBase);
}

void kindCheckPredicate(int line, Cell pred) {
    Cell type = predType(pred);
    Cell classKind = cclass(predClass(pred)).kind;
    kindOfType(line, type);
    if (!unifyKinds(currentType(), currentBase(), classKind, 0))
        kindError(line, "class constraint", type, NIL, classKind, 0);
}

// A type of kind *, possibly a scheme (whose variables get fresh kind
// slots, remembered so that its quantifier kinds can be filled in) and
// possibly qualified.
void kindCheckClosed(int line, const char* context, Cell type) {
    detail::State& s = state();
    s.kindBase = 0;
    if (isScheme(type)) {
        int first = freshTypeVars(quantifiedCount(type));
        s.kindBase = first;
        Cell entry = mkPendingScheme(first, type);
        s.pendingSchemes = cons(entry, s.pendingSchemes);
        type = schemeBody(type);
    }
    if (isQualified(type)) {
        for (Cell ps = qualifiedContext(type); isPair(ps); ps = snd(ps)) kindCheckPredicate(line, fst(ps));
        type = qualifiedType(type);
    }
    kindOfType(line, type);
    if (!unifyKinds(currentType(), currentBase(), STAR, 0)) kindError(line, context, type, NIL, STAR, 0);
}

// Quantifier position i of each pending scheme receives the kind of slot
// first + i; the chain is closed by *.
void fillPendingSchemes() {
    detail::State& s = state();
    for (Cell ps = s.pendingSchemes; isPair(ps); ps = snd(ps)) {
        int first = pendingFirstSlot(fst(ps));
        Cell position = schemeKinds(pendingScheme(fst(ps)));
        for (int i = 0; isPair(position); ++i, position = snd(position)) {
            Cell kind = detail::copyKind(varCell(first + i), 0);
            fst(position) = kind;
            if (!isPair(snd(position))) {
                snd(position) = STAR;
                break;
            }
        }
    }
    s.pendingSchemes = NIL;
}

void startEntry() {
    emptySubstitution();
    state().kindBase = 0;
}

// A class member signature: a member name (once the members are entered)
// or a signature declaration (SIG_DECL, (line, (variables, type))).
void checkMemberSignature(Class c, Cell member) {
    if (isName(member)) {
        kindCheckClosed(name(member).line, "member function type signature", name(member).type);
    } else if (isSigDecl(member)) {
        int line = sigDeclLine(member);
        kindCheckClosed(line != 0 ? line : cclass(c).line, "member function type signature", sigDeclType(member));
    }
}

void checkTyconDefinition(Tycon t) {
    TyconRecord& r = tycon(t);
    int kappa = intValue(r.kind);
    int first = slotAt(kappa).base;  // the kind pattern's slots
    if (isDataTycon(t)) {
        state().kindBase = first;
        if (isQualified(r.defn)) {
            for (Cell ps = qualifiedContext(r.defn); isPair(ps); ps = snd(ps)) kindCheckPredicate(r.line, fst(ps));
            r.defn = qualifiedType(r.defn);
        }
        for (Cell cs = r.defn; isPair(cs) && isConstructorFunction(fst(cs)); cs = snd(cs))
            kindCheckClosed(r.line, "constructor function", name(fst(cs)).type);
    } else {
        state().kindBase = first;
        kindOfType(r.line, r.defn);
        if (!unifyKinds(currentType(), currentBase(), makeOffset(r.arity), first))
            kindError(r.line, "synonym definition", r.defn, NIL, makeOffset(r.arity), first);
    }
}

void checkClassDefinition(Class c) {
    ClassRecord& r = cclass(c);
    for (Cell ss = r.supers; isPair(ss); ss = snd(ss)) {
        Class super = fst(ss);
        if (!unifyKinds(cclass(super).kind, 0, r.kind, 0))
            driver::errorMessage(r.line, "Kind of class \"%s\" does not match superclass \"%s\"", textString(r.text),
                                 textString(cclass(super).text));
    }
    for (Cell ms = r.members; isPair(ms); ms = snd(ms)) checkMemberSignature(c, fst(ms));
}

}  // namespace

// ---------------------------------------------------------------- shared kinds

Cell simpleKind(int arrows) {
    detail::State& s = state();
    if (arrows < detail::CACHED_KINDS && s.simpleKinds[arrows] != NIL) return s.simpleKinds[arrows];
    Cell k = STAR;
    for (int i = 0; i < arrows; ++i) k = mkArrowKind(STAR, k);
    if (arrows < detail::CACHED_KINDS) s.simpleKinds[arrows] = k;
    return k;
}

Cell kindPattern(int arity) {
    detail::State& s = state();
    if (arity < detail::CACHED_KINDS && s.kindPatterns[arity] != NIL) return s.kindPatterns[arity];
    Cell k = makeOffset(arity);
    for (int i = arity - 1; i >= 0; --i) k = mkArrowKind(makeOffset(i), k);
    if (arity < detail::CACHED_KINDS) s.kindPatterns[arity] = k;
    return k;
}

Cell detail::copyKind(Cell k, int b) {
    if (deref(k, b) >= 0) return STAR;
    if (!isAp(k)) return k;
    Rooted from = copyKind(fst(k), b);
    Cell to = copyKind(snd(k), b);
    return mkArrowKind(from, to);
}

// ---------------------------------------------------------------- entry points

// Each member first gets a kind variable: a constructor of arity n the
// pattern p0 -> ... -> pn (with pn = * for a data type or newtype), a class
// one free variable.  The definitions then constrain them, and what is left
// unconstrained at the end is *.
void kindCheckGroup(Cell group) {
    startEntry();
    for (Cell gs = group; isPair(gs); gs = snd(gs)) {
        Cell m = fst(gs);
        int kappa = freshTypeVars(1);
        if (isTycon(m)) {
            int n = tycon(m).arity;
            int first = freshTypeVars(n + 1);
            bindTypeVar(kappa, kindPattern(n), first);
            if (isDataTycon(m)) bindTypeVar(first + n, STAR, 0);
            tycon(m).kind = varCell(kappa);
        } else if (isClass(m)) {
            cclass(m).kind = varCell(kappa);
        } else {
            driver::internalError("kindCheckGroup");
        }
    }
    for (Cell gs = group; isPair(gs); gs = snd(gs)) {
        if (isTycon(fst(gs)))
            checkTyconDefinition(fst(gs));
        else
            checkClassDefinition(fst(gs));
    }
    for (Cell gs = group; isPair(gs); gs = snd(gs)) {
        Cell m = fst(gs);
        if (isTycon(m)) {
            Cell k = detail::copyKind(tycon(m).kind, 0);
            tycon(m).kind = k;
        } else {
            Cell k = detail::copyKind(cclass(m).kind, 0);
            cclass(m).kind = k;
        }
    }
    fillPendingSchemes();
    startEntry();
}

void kindCheckInstance(Inst in, Cell predicate) {
    startEntry();
    int line = inst(in).line;
    state().kindBase = freshTypeVars(inst(in).arity);
    kindCheckPredicate(line, predicate);
    for (Cell ps = inst(in).specifics; isPair(ps); ps = snd(ps)) kindCheckPredicate(line, fst(ps));
    startEntry();
}

void kindCheckSignature(int line, Cell scheme) {
    startEntry();
    kindCheckClosed(line, "type expression", scheme);
    fillPendingSchemes();
    startEntry();
}

void kindCheckDefaults(int line, Cell typeList) {
    startEntry();
    for (Cell ts = typeList; isPair(ts); ts = snd(ts)) kindCheckClosed(line, "default type", fst(ts));
    fillPendingSchemes();
    startEntry();
}

// ---------------------------------------------------------------- lifecycle

void detail::resetKinds() {
    state().kindBase = 0;
    state().pendingSchemes = NIL;
}

void detail::installKinds() {
    for (int i = 0; i < CACHED_KINDS; ++i) {
        state().simpleKinds[i] = NIL;
        state().kindPatterns[i] = NIL;
    }
}

void detail::markKinds() {
    detail::State& s = state();
    s.pendingSchemes = markLive(s.pendingSchemes);
    for (int i = 0; i < CACHED_KINDS; ++i) {
        s.simpleKinds[i] = markLive(s.simpleKinds[i]);
        s.kindPatterns[i] = markLive(s.kindPatterns[i]);
    }
}

}  // namespace types
