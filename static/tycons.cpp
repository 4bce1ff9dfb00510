// Type declarations: type synonyms (plain and restricted), data types and
// newtypes with their constructor functions, labelled fields and selectors,
// strictness annotations, and the automatic Eval instances.
//
// A declared type refers to its own parameters by offset: the first
// parameter of the left-hand side is offset 0.  While a declaration is
// checked, the script's own type constructors and classes it mentions are
// collected (in the kind field of the Tycon until kind inference), which is
// what the synonym cycle test and the kind-inference groups are built on.
#include "compiler/compiler.h"
#include "console/console.h"
#include "driver/driver.h"
#include "output/output.h"
#include "static/internal.h"

namespace analysis {

using namespace storage;
using namespace detail;

namespace {

// Both numbers stay above 1, the number makeSelectors gives to a selector, so checkStrictness can
// tell where the constructors in a definition list end.
constexpr int SINGLE_CONSTRUCTOR_NUMBER = 2;  // the only constructor of a type: number 0 + 2
constexpr int FIRST_OF_SEVERAL = 3;           // constructors of a sum type count from 1

// Applications nest to the left, so T a b is ap(ap(T, a), b): two steps through fst reach T and
// leave args at 2. A type that is no application comes back as it is, with args 0.
Cell typeSpineHead(Cell t, int& args) {
    args = 0;
    while (isAp(t)) {
        t = fst(t);
        ++args;
    }
    return t;
}

// The argument at 0-based position k of a spine of n arguments.
Cell spineArgAt(Cell t, int n, int k) {
    // The outermost application holds the last argument. With n = 3 and k = 0 the loop strips two
    // applications, and snd then gives the first argument. k must lie in 0 to n - 1, which
    // evalNeed checks before it calls.
    for (int i = n - 1; i > k; --i) t = fst(t);
    return snd(t);
}

void mention(Cell entity) {
    // Each entity enters the list once, however often a declaration names it.
    if (memberOf(entity, state().mentioned) == NIL) state().mentioned = cons(entity, state().mentioned);
}

// The variables of a left-hand side T a1 ... an, in order.
Cell lhsVariables(Cell lhs) {
    Cell vars = NIL;
    // The walk meets the last argument first, and consing at the front turns that round. The
    // position in the resulting list is therefore the offset that depTypeExp gives the variable.
    for (; isAp(lhs); lhs = fst(lhs)) vars = cons(snd(lhs), vars);
    return vars;
}

// What a message calls a type declaration of the given kind.
const char* declarationKind(Cell what) {
    if (what == DATA_TYPE) return "data type definition";
    if (what == NEW_TYPE) return "newtype definition";
    return "type synonym definition";
}

// ---------------------------------------------------------------- Eval instances

Class evalClass() { return preludeClass("Eval"); }

// NIL means either an empty declared context or a type for which buildConstructors recorded none;
// callers treat both as no predicates.
Cell declaredContextOf(Tycon t) {
    Cell entry = assocFst(t, state().dataContexts);
    return entry == NIL ? Cell{NIL} : snd(entry);
}

// Which Eval predicates a type needs: the offsets (type variables) whose
// Eval the type's own Eval instance requires, or `ok` false when the type
// has no Eval instance at all.
struct EvalNeed {
    bool ok;
    Cell vars;  // offsets, each at most once
};

EvalNeed evalNeed(Cell t, Cell path);

// Examines a newtype or restricted synonym of this script before a type
// that uses it is judged, so that its Eval instance (if any) exists.
void examineNewtype(Tycon t, Cell path);

// Finds the instance of the type's head and carries each predicate of that instance over to the
// actual argument, recursively. If the instance of N asks for Eval of offset 0, then N applied to
// offset 2 needs Eval of offset 2. path lists the newtypes and restricted synonyms now being
// examined, and is only handed through to examineNewtype.
EvalNeed evalNeed(Cell t, Cell path) {
    Root keepType(t), keepPath(path);
    // Plain synonyms have to go first, because the instance lookup below works on the head
    // constructor. A restricted synonym stays as the head and is judged by its own instance.
    t = expandSynonyms(t);
    int n;
    Cell head = typeSpineHead(t, n);
    if (isOffset(head)) {
        // A bare variable needs Eval of itself, but for a variable applied to arguments there is
        // no head to look up, so the answer is no.
        if (n > 0) return {false, NIL};
        return {true, cons(head, NIL)};
    }
    Class eval = evalClass();
    if (eval == NIL || !(isTycon(head) || isTuple(head))) return {false, NIL};
    // The instance of such a type may not have been made yet when another type uses it, so it is
    // worked out on demand here, whatever the order of the declarations.
    if (isTycon(head) && (tycon(head).what == NEW_TYPE || tycon(head).what == RESTRICTED_SYN) &&
        memberOf(head, state().typeDecls) != NIL)
        examineNewtype(head, path);
    Inst in = findInstance(eval, head);
    if (in == NIL) return {false, NIL};
    EvalNeed need{true, NIL};
    Root keepNeed(need.vars);
    for (Cell ps = inst(in).specifics; isPair(ps); ps = snd(ps)) {
        int k = offsetOf(predType(fst(ps)));
        // A partial application may lack the very argument the predicate is about; such a type has
        // no usable instance.
        if (k >= n) return {false, NIL};
        EvalNeed inner = evalNeed(spineArgAt(t, n, k), path);
        Root keepInner(inner.vars);
        if (!inner.ok) return inner;
        // Two arguments may need the same variable, so duplicates are dropped to keep each offset
        // in vars at most once.
        for (Cell vs = inner.vars; isPair(vs); vs = snd(vs))
            if (memberOf(fst(vs), need.vars) == NIL) need.vars = cons(fst(vs), need.vars);
    }
    return need;
}

// The type a newtype or restricted synonym stands for.
Cell underlyingType(Tycon t) {
    if (tycon(t).what == RESTRICTED_SYN) return tycon(t).defn;
    Name con = fst(tycon(t).defn);
    Cell type = name(con).type;
    // buildConstructors puts the qualification inside the scheme, so the scheme must be peeled off
    // first. What is left is ap(ap(->, argument), result), where fst and then snd give the
    // argument.
    if (isTagged(type, SCHEME)) type = snd(snd(type));
    if (isQualifiedType(type)) type = qualType(type);
    return snd(fst(type));  // the argument of a1 -> T p0 ...
}

// Gives t an Eval instance if the type it stands for has one, with one Eval predicate for each
// variable that type needs. When it has none, t is silently left without an instance.
void examineNewtype(Tycon t, Cell path) {
    Class eval = evalClass();
    // The path test ends the recursion for types defined through each other. A type met again on
    // its own path still has no instance, so evalNeed fails for it and the whole cycle ends up
    // without Eval instances.
    if (eval == NIL || findInstance(eval, t) != NIL || memberOf(t, path) != NIL) return;
    Rooted here = cons(t, path);
    EvalNeed need = evalNeed(underlyingType(t), here);
    Root keepNeed(need.vars);
    // evalNeed can add instances on its way, and addEvalInstance treats a second one for the same
    // head as an internal error, hence the repeated lookup.
    if (!need.ok || findInstance(eval, t) != NIL) return;
    Inst in = addEvalInstance(t, tycon(t).arity, tycon(t).line);
    Rooted context = NIL;
    for (Cell vs = need.vars; isPair(vs); vs = snd(vs)) context = cons(makePair(eval, fst(vs)), context);
    inst(in).specifics = context;
    inst(in).numSpecifics = static_cast<int16_t>(listLength(context));
}

// Every strict argument must be an Eval instance under the declared
// context of its data type.
void checkStrictness(Tycon t) {
    Class eval = evalClass();
    Cell context = declaredContextOf(t);
    for (Cell cs = tycon(t).defn; isPair(cs); cs = snd(cs)) {
        Name con = fst(cs);
        if (name(con).number < SINGLE_CONSTRUCTOR_NUMBER) break;  // the selectors follow
        Cell type = name(con).type;
        if (isTagged(type, SCHEME)) type = snd(snd(type));
        if (isQualifiedType(type)) type = qualType(type);
        // type moves along the function type in step with position: for a1 -> a2 -> T, position 1
        // sees a1, and snd then leaves a2 -> T for position 2.
        for (int position = 1; position <= name(con).arity; ++position, type = snd(type)) {
            if (!isStrictPosition(con, position)) continue;
            Cell arg = snd(fst(type));
            EvalNeed need = evalNeed(arg, NIL);
            Root keepNeed(need.vars);
            bool fine = need.ok;
            for (Cell vs = need.vars; fine && isPair(vs); vs = snd(vs)) {
                // Each variable needed must be covered by a predicate of the declared context on
                // that same variable. The class there need not be Eval itself; one that reaches
                // Eval through its superclasses is enough.
                bool given = false;
                for (Cell ps = context; isPair(ps); ps = snd(ps))
                    if (predType(fst(ps)) == fst(vs) && superclassReaches(predClass(fst(ps)), eval)) given = true;
                fine = given;
            }
            if (fine) continue;
            console::consoleSetForeground(console::ERROR_COLOUR);
            driver::errorHeader(name(con).line);
            console::streamPrintf(stderr, "Illegal datatype strictness annotation:");
            console::streamPrintf(stderr, "\n*** Constructor : %s", textString(name(con).text));
            console::streamPrintf(stderr, "\n*** Context     : ");
            output::printContext(stderr, context);
            console::streamPrintf(stderr, "\n*** Required    : ");
            Rooted required = ap(eval != NIL ? eval : Cell{NIL}, arg);
            output::printPredicate(stderr, required);
            console::consoleSetForeground(console::NORMAL_COLOUR);
            driver::errorEnd();
        }
    }
}

// ---------------------------------------------------------------- constructors

// The constructor name of one constructor declaration, its argument types
// (parsed, possibly STRICT_MARK) and its field names (NIL for a plain one).
struct ConstructorShape {
    Cell con;
    Cell args;    // pairs (type, strict) in order
    Cell fields;  // field identifier cells in order, or NIL
};

// Brings both forms of constructor declaration to one shape, in which args and fields run in
// declaration order and strictness marks have moved from the type into a flag beside it.
ConstructorShape shapeOf(Cell decl) {
    ConstructorShape s{NIL, NIL, NIL};
    Root keepArgs(s.args), keepFields(s.fields);
    if (isTagged(decl, LABELLED_CON)) {
        s.con = fst(snd(decl));
        for (Cell gs = snd(snd(decl)); isPair(gs); gs = snd(gs)) {
            Cell group = fst(gs);
            Cell type = snd(group);
            bool strict = isTagged(type, STRICT_MARK);
            if (strict) type = snd(type);
            for (Cell ns = fst(group); isPair(ns); ns = snd(ns)) {
                // A group of several field names yields one argument per name: x, y :: !Int gives
                // two strict Int arguments and the fields x and y. All names of a group share the
                // same type cell, which depTypeExp therefore meets more than once.
                s.args = cons(makePair(type, strict ? Cell{1} : Cell{NIL}), s.args);
                s.fields = cons(fst(ns), s.fields);
            }
        }
        s.args = reverseList(s.args);
        s.fields = reverseList(s.fields);
        return s;
    }
    Cell t = decl;
    while (isAp(t)) {
        Cell arg = snd(t);
        bool strict = isTagged(arg, STRICT_MARK);
        if (strict) arg = snd(arg);
        // The spine is walked from the last argument to the first, so consing already leaves the
        // list in order and no reversal is needed, unlike in the labelled case.
        s.args = cons(makePair(arg, strict ? Cell{1} : Cell{NIL}), s.args);
        t = fst(t);
    }
    s.con = t;
    return s;
}

bool occursIn(Cell var, Cell t) {
    if (t == var) return true;
    return isAp(t) && (occursIn(var, fst(t)) || occursIn(var, snd(t)));
}

// The predicates of the declared context whose variables all occur among
// the argument types.
Cell restrictedContext(Cell context, Cell argTypes) {
    Cell result = NIL;
    for (Cell ps = context; isPair(ps); ps = snd(ps)) {
        bool occurs = false;
        for (Cell as = argTypes; isPair(as) && !occurs; as = snd(as)) occurs = occursIn(predType(fst(ps)), fst(as));
        if (occurs) result = cons(fst(ps), result);
    }
    return reverseList(result);
}

// The left-hand side in offset form: for arity 2 this is T applied to offset 0 and then to offset
// 1.
Cell resultType(Tycon t) {
    Cell type = t;
    for (int i = 0; i < tycon(t).arity; ++i) type = ap(type, makeOffset(i));
    return type;
}

// A name a new definition may take: one still waiting for a definition,
// else a new one.  Anything else is a clash, reported with `what`.
Name claimName(int line, Text text, const char* what) {
    Name n = findName(text);
    // A name with PENDING_DEF is taken over instead of being a clash. For the rest, the module of
    // the existing name decides which message is given, and the code counts on errorMessage not
    // returning.
    if (n != NIL && name(n).defn != PENDING_DEF) {
        if (name(n).mod == currentModule())
            driver::errorMessage(line, "Repeated definition for %s \"%s\"", what, textString(text));
        driver::errorMessage(line, "Definition of %s \"%s\" clashes with import", what, textString(text));
    }
    if (n == NIL) n = addName(text, NIL);
    return n;
}

// Selectors of constructor con with fields f1..fn; made holds the
// selectors already made for this type.
Cell makeSelectors(int line, Name con, Cell fields, Cell made) {
    Root keepFields(fields), keepMade(made);
    Rooted selectors = NIL;
    int position = 1;
    for (Cell fs = fields; isPair(fs); fs = snd(fs), ++position) {
        Text t = textOf(fst(fs));
        // Each field is compared with those after it. Without this check a repeated name would
        // find its own selector in made and be added to it a second time.
        for (Cell gs = snd(fs); isPair(gs); gs = snd(gs))
            if (textOf(fst(gs)) == t)
                driver::errorMessage(line, "Repeated field name \"%s\" for constructor \"%s\"", textString(t),
                                     textString(name(con).text));
        Name sel = NIL;
        for (Cell ms = made; isPair(ms); ms = snd(ms))
            if (name(fst(ms)).text == t) sel = fst(ms);
        Rooted entry = makePair(con, makeInt(position));
        if (sel != NIL) {
            name(sel).defn = cons(entry, name(sel).defn);
        } else {
            // Only selectors of the same type may be shared, so a name that exists but is not in
            // made is an error.
            if (findName(t) != NIL) driver::errorMessage(line, "Repeated definition for selector \"%s\"", textString(t));
            sel = addName(t, con);
            name(sel).line = storedLine(line);
            name(sel).number = 1;
            name(sel).defn = cons(entry, NIL);
            made = cons(sel, made);
        }
        selectors = cons(sel, selectors);
    }
    // The field names of con, in order, for record construction and update.
    Cell entry = makePair(con, reverseList(selectors));
    // fieldsOfConstructor looks up this entry; a constructor without fields gets none.
    state().labelledCons = cons(entry, state().labelledCons);
    return made;
}

// Turns the parsed right-hand side, a pair of constructors and deriving list, into the type's
// definition list: constructors first, then selectors. Each constructor gets a number, an arity, a
// type and a definition, and the parsed cells are overwritten on the way, so it can run only once
// per declaration.
Cell buildConstructors(Tycon t, Cell tyvars, Cell rhs) {
    int line = tycon(t).line;
    Cell cons_ = fst(rhs);
    Cell deriving = snd(rhs);
    Cell context = NIL;
    if (isQualifiedType(cons_)) {
        context = qualContext(cons_);
        // The checked predicates replace the parsed ones inside the same list, so every later use
        // of context sees the checked form.
        for (Cell ps = context; isPair(ps); ps = snd(ps)) fst(ps) = checkPredicate(line, tyvars, fst(ps));
        cons_ = qualType(cons_);
    }
    Cell entry = makePair(t, context);
    state().dataContexts = cons(entry, state().dataContexts);
    int count = listLength(cons_);
    // A lone constructor gets 2, while three constructors get 3, 4 and 5.
    int number = count == 1 ? SINGLE_CONSTRUCTOR_NUMBER : FIRST_OF_SEVERAL;
    Rooted names = NIL;
    Rooted selectors = NIL;
    Rooted allArgs = NIL;
    Name id = preludeName("id");
    for (Cell cs = cons_; isPair(cs); cs = snd(cs), ++number) {
        ConstructorShape shape = shapeOf(fst(cs));
        Root keepArgs(shape.args), keepFields(shape.fields);
        Rooted argTypes = NIL;
        Rooted strict = NIL;
        int position = 1;
        for (Cell as = shape.args; isPair(as); as = snd(as), ++position) {
            Cell type = depTypeExp(line, tyvars, fst(fst(as)));
            argTypes = cons(type, argTypes);
            if (snd(fst(as)) != NIL) strict = cons(makeInt(position), strict);
        }
        argTypes = reverseList(argTypes);
        // allArgs collects the argument types of all constructors for the deriving requests. It
        // takes a copy so that argTypes stays a separate list, still read below for the context
        // and the arity.
        allArgs = appendOnto(allArgs, copyList(argTypes));
        Rooted type = resultType(t);
        Rooted reversed = reverseList(copyList(argTypes));
        // The function type is built from the result outwards, so the arguments are taken last
        // first: for a1, a2 the steps are a2 -> T and then a1 -> a2 -> T.
        for (Cell as = reversed; isPair(as); as = snd(as)) type = mkFunctionType(fst(as), type);
        Rooted restricted = restrictedContext(context, argTypes);
        if (restricted != NIL) type = mkQualified(restricted, type);
        if (tycon(t).arity > 0) type = mkScheme(replicateList(tycon(t).arity, NIL), type);
        Name n = claimName(line, textOf(shape.con), "constructor function");
        NameRecord& r = name(n);
        r.line = storedLine(line);
        r.parent = t;
        r.arity = static_cast<int16_t>(listLength(argTypes));
        r.number = static_cast<int16_t>(number);
        r.type = type;
        // A newtype's constructor is the identity; a data constructor with
        // strict arguments gets a wrapper that evaluates them.
        if (tycon(t).what == NEW_TYPE)
            r.defn = id;
        else
            compiler::generateConstructorWrapper(n, reverseList(strict));
        names = cons(n, names);
        fst(cs) = n;
        if (shape.fields != NIL) selectors = makeSelectors(line, n, shape.fields, selectors);
    }
    selectors = reverseList(selectors);
    for (Cell ss = selectors; isPair(ss); ss = snd(ss))
        state().selectorNames = cons(fst(ss), state().selectorNames);
    names = reverseList(names);
    // checkStrictness and underlyingType depend on the constructors standing before the selectors.
    Rooted defn = appendOnto(names, copyList(selectors));
    for (Cell ds = deriving; isPair(ds); ds = snd(ds)) deriveRequest(t, context, allArgs, fst(ds));
    if (context != NIL) return mkQualified(context, defn);
    return defn;
}

// Substitutes args (a vector of cells by offset) into a synonym's defn.
Cell substitute(Cell t, Cell args) {
    // args may be longer than the synonym's arity, since the offsets pick only what they need.
    // Applications are built anew, so the synonym's stored definition stays unchanged for its next
    // use.
    if (isOffset(t)) return nth(offsetOf(t), args);
    if (isAp(t)) {
        Rooted f = substitute(fst(t), args);
        Cell x = substitute(snd(t), args);
        return ap(f, x);
    }
    return t;
}

// Depth-first walk over the synonyms that s mentions. They are finished before s, so expanding s
// once is enough: with type A = [B] and type B = Int, B is done first and A becomes [Int]. pending
// is the caller's own list, and shrinks as synonyms are finished.
void visitSynonym(Tycon s, Cell path, Cell& pending) {
    // This test must come before the one on pending, because a synonym on the path is still
    // pending. The second name in the message is the synonym whose definition led back to s.
    if (memberOf(s, path) != NIL)
        driver::errorMessage(tycon(s).line, "Type synonyms \"%s\" and \"%s\" are mutually recursive",
                             textString(tycon(s).text), textString(tycon(fst(path)).text));
    if (memberOf(s, pending) == NIL) return;
    Rooted here = cons(s, path);
    for (Cell ms = tycon(s).kind; isPair(ms); ms = snd(ms))
        if (isTycon(fst(ms)) && memberOf(fst(ms), pending) != NIL) visitSynonym(fst(ms), here, pending);
    tycon(s).defn = expandSynonyms(tycon(s).defn);
    pending = removeCell(s, pending);
}

}  // namespace

// ---------------------------------------------------------------- services

Cell detail::mkFunctionType(Cell from, Cell to) {
    Root keep(to);
    return ap(ap(arrowTycon(), from), to);
}

// A constructor with strict fields has pair(positions, wrapper) as its
// definition.
bool detail::isStrictPosition(Name con, int position) {
    // A newtype's constructor is defined as the identity and has no position list, so its
    // arguments never count as strict.
    if (!isPair(name(con).defn) || tycon(name(con).parent).what != DATA_TYPE) return false;
    for (Cell ps = fst(name(con).defn); isPair(ps); ps = snd(ps))
        if (isInt(fst(ps)) && intValue(fst(ps)) == position) return true;
    return false;
}

Cell detail::fieldsOfConstructor(Name con) {
    Cell entry = assocFst(con, state().labelledCons);
    return entry == NIL ? Cell{NIL} : snd(entry);
}

// Resolves a parsed type: variables become offsets, names become type constructors, and this
// script's own constructors are recorded through mention. Applications are updated in place, so
// the parsed tree itself becomes the result.
Cell depTypeExp(int line, Cell tyvars, Cell t) {
    if (isTagged(t, VAR_NAME)) {
        int k = 0;
        // The position in tyvars is the offset: for T a b, the variable b becomes offset 1.
        for (Cell vs = tyvars; isPair(vs); vs = snd(vs), ++k)
            if (textOf(fst(vs)) == textOf(t)) return makeOffset(k);
        driver::errorMessage(line, "Undefined type variable \"%s\"", textString(textOf(t)));
    }
    if (isTagged(t, CON_NAME) || isTagged(t, CON_SYMBOL) || isTagged(t, QUAL_NAME)) {
        if (isQualIdent(t) && isVar(qualIdent(t))) driver::errorMessage(line, "Qualified type variables not allowed");
        Tycon tc = findQualTycon(t);
        if (tc == NIL) driver::errorMessage(line, "Undefined type constructor \"%s\"", identToStr(t));
        if (tc >= state().firstTycon && memberOf(tc, state().typeDecls) != NIL) mention(tc);
        return tc;
    }
    if (isAp(t)) {
        Cell f = depTypeExp(line, tyvars, fst(t));
        fst(t) = f;
        Cell x = depTypeExp(line, tyvars, snd(t));
        snd(t) = x;
        return t;
    }
    // Parts already resolved pass through unchanged. This happens when several field names share
    // one type cell, where the second visit finds the results of the first.
    if (isTycon(t) || isTuple(t) || isOffset(t)) {
        if (isTycon(t) && t >= state().firstTycon && memberOf(t, state().typeDecls) != NIL) mention(t);
        return t;
    }
    driver::internalError("depTypeExp");
}

// Replaces plain synonyms throughout a type, arguments included. A substituted definition is not
// expanded again, so the result is complete only once visitSynonym has expanded the definitions
// themselves. In a qualified type the context is left alone.
Cell expandSynonyms(Cell t) {
    Root keep(t);
    if (isQualifiedType(t)) {
        Cell inner = expandSynonyms(qualType(t));
        return mkQualified(qualContext(t), inner);
    }
    int n;
    Cell head = typeSpineHead(t, n);
    if (n == 0) {
        // A synonym that takes parameters but stands here without arguments cannot be replaced,
        // and stays as it is.
        if (isTycon(head) && tycon(head).what == TYPE_SYNONYM && tycon(head).arity == 0) return tycon(head).defn;
        return t;
    }
    Rooted args = NIL;  // expanded arguments, first first
    for (Cell s = t; isAp(s); s = fst(s)) {
        Cell x = expandSynonyms(snd(s));
        args = cons(x, args);
    }
    Rooted result = NIL;
    Cell rest = args;
    // Arguments beyond the arity are applied to the substituted body: a synonym of arity 1 with
    // two arguments consumes the first and keeps the second. With too few arguments the synonym
    // remains as the head and only its arguments are expanded.
    if (isTycon(head) && tycon(head).what == TYPE_SYNONYM && n >= tycon(head).arity) {
        result = substitute(tycon(head).defn, args);
        for (int i = 0; i < tycon(head).arity; ++i) rest = snd(rest);
    } else {
        result = head;
    }
    for (; isPair(rest); rest = snd(rest)) result = ap(result, fst(rest));
    return result;
}

// ---------------------------------------------------------------- the steps

void detail::createTycon(int line, Cell lhs, Cell rhs, Cell what) {
    Cell head = lhs;
    int arity = 0;
    for (; isAp(head); head = fst(head)) ++arity;
    Text t = textOf(head);
    if (findTycon(t) != NIL) driver::errorMessage(line, "Repeated definition of type constructor \"%s\"", textString(t));
    if (findClass(t) != NIL) driver::errorMessage(line, "\"%s\" used as both class and type constructor", textString(t));
    Tycon tc = addTycon(t);
    TyconRecord& r = tycon(tc);
    r.line = storedLine(line);
    r.arity = static_cast<int16_t>(arity);
    r.what = what;
    if (what == RESTRICTED_SYN) {
        // The right-hand side of a restricted synonym is a pair of the type and the list of values
        // it is restricted to. The list is kept apart, so from here on rhs is just the type, as
        // for a plain synonym.
        Cell entry = makePair(tc, snd(rhs));
        state().restrictedSyns = cons(entry, state().restrictedSyns);
        rhs = fst(rhs);
    }
    r.defn = makePair(lhs, rhs);
    state().typeDecls = cons(tc, state().typeDecls);
}

// Expects the (lhs, rhs) pair that createTycon stored and replaces it with the checked definition,
// so it must run exactly once per type.
void detail::checkTyconDefn(Tycon t) {
    int line = tycon(t).line;
    Cell lhs = fst(tycon(t).defn);
    Cell rhs = snd(tycon(t).defn);
    Cell tyvars = lhsVariables(lhs);
    // The limit itself is already refused, so a type has at most MAX_TYPE_VARIABLES - 1
    // parameters.
    if (listLength(tyvars) >= MAX_TYPE_VARIABLES)
        driver::errorMessage(line, "Too many type variables in %s\n", declarationKind(tycon(t).what));
    for (Cell vs = tyvars; isPair(vs); vs = snd(vs))
        for (Cell ws = snd(vs); isPair(ws); ws = snd(ws))
            if (textOf(fst(ws)) == textOf(fst(vs)))
                driver::errorMessage(line, "Repeated type variable \"%s\" on left hand side", textString(textOf(fst(vs))));
    // The list must start empty, since everything collected from here to the end is taken to be
    // what t mentions.
    state().mentioned = NIL;
    Root keepTyvars(tyvars);
    Cell what = tycon(t).what;
    Cell defn;
    if (what == DATA_TYPE || what == NEW_TYPE) {
        defn = buildConstructors(t, tyvars, rhs);
    } else if (what == TYPE_SYNONYM || what == RESTRICTED_SYN) {
        defn = depTypeExp(line, tyvars, rhs);
        // Catches only a synonym that names itself; longer cycles are left to checkSynonymCycles,
        // which needs the mention lists of all the synonyms involved.
        if (memberOf(t, state().mentioned) != NIL)
            driver::errorMessage(line, "Recursive type synonym \"%s\"", textString(tycon(t).text));
    } else {
        driver::internalError("checkTyconDefn");
    }
    tycon(t).defn = defn;
    tycon(t).kind = state().mentioned;
    state().mentioned = NIL;
}

// Needs every type in the list to have been through checkTyconDefn, as the walk follows the
// mention lists in the kind fields. Each visit removes at least the synonym it started from, so
// the loop ends.
void detail::checkSynonymCycles(Cell tycons) {
    Cell pending = NIL;
    Root keep(pending);
    for (Cell ts = tycons; isPair(ts); ts = snd(ts))
        if (tycon(fst(ts)).what == TYPE_SYNONYM || tycon(fst(ts)).what == RESTRICTED_SYN)
            pending = cons(fst(ts), pending);
    pending = reverseList(pending);
    while (isPair(pending)) visitSynonym(fst(pending), NIL, pending);
}

// The order of the three passes matters. Data types get their instances first, with no predicates
// added, then newtypes and restricted synonyms are judged against them, and strict arguments are
// checked last, when each lookup can give its final answer.
void detail::finishTypeDecls(Cell tycons) {
    for (Cell ts = tycons; isPair(ts); ts = snd(ts)) {
        Tycon t = fst(ts);
        if (tycon(t).what != DATA_TYPE || evalClass() == NIL) continue;
        if (findInstance(evalClass(), t) != NIL) driver::internalError("addEvalInst");
        addEvalInstance(t, tycon(t).arity, tycon(t).line);
    }
    for (Cell ts = tycons; isPair(ts); ts = snd(ts))
        if (tycon(fst(ts)).what == NEW_TYPE || tycon(fst(ts)).what == RESTRICTED_SYN) examineNewtype(fst(ts), NIL);
    for (Cell ts = tycons; isPair(ts); ts = snd(ts))
        if (tycon(fst(ts)).what == DATA_TYPE) checkStrictness(fst(ts));
}

// At most one Eval instance may exist for a head, so callers look first. Predicates are not set
// here; examineNewtype fills them in on the returned instance.
Inst addEvalInstance(Cell head, int arity, int line) {
    Class eval = preludeClass("Eval");
    if (eval == NIL) driver::internalError("addEvalInst");
    if (findInstance(eval, head) != NIL) driver::internalError("addEvalInst");
    Inst in = addInst();
    InstRecord& r = inst(in);
    r.cls = eval;
    r.head = head;
    r.arity = static_cast<int16_t>(arity);
    r.line = storedLine(line);
    Cell instances = appendOnto(cclass(eval).instances, cons(in, NIL));
    cclass(eval).instances = instances;
    return in;
}

// Each signature in a restricted synonym's list joins the ordinary value declarations, and its
// variable takes its place in the list. This has to come before checkRestrictedBindings, which
// reads every element as an identifier.
void detail::moveRestrictedSignatures() {
    for (Cell rs = state().restrictedSyns; isPair(rs); rs = snd(rs))
        for (Cell vs = snd(fst(rs)); isPair(vs); vs = snd(vs))
            if (isSigDecl(fst(vs))) {
                Cell sig = fst(vs);
                state().valueDecls = cons(sig, state().valueDecls);
                fst(vs) = fst(sigVars(sig));
            }
}

// Each listed value needs a binding among the script's own value declarations; the error is placed
// at the line of the synonym.
void detail::checkRestrictedBindings() {
    for (Cell rs = state().restrictedSyns; isPair(rs); rs = snd(rs)) {
        Tycon t = fst(fst(rs));
        for (Cell vs = snd(fst(rs)); isPair(vs); vs = snd(vs))
            if (bindingOf(textOf(fst(vs)), state().valueDecls) == NIL)
                driver::errorMessage(tycon(t).line, "No top level binding of \"%s\" for restricted synonym \"%s\"",
                                     textString(textOf(fst(vs))), textString(tycon(t).text));
    }
}

}  // namespace analysis
