// Class, instance, default and primitive declarations, and the checking of
// explicit signature types that top-level and local signatures share.
//
// Inside a class the class variable is always offset 0; inside an instance
// the variables of the instance type are offsets 0..n-1 in order.  Member
// implementations (class defaults and instance members) are kept in
// member-indexed lists: element i belongs to the member numbered -(i + 1).
#include <initializer_list>

#include "console/console.h"
#include "driver/driver.h"
#include "output/output.h"
#include "static/internal.h"
#include "types/types.h"

namespace analysis {

using namespace storage;
using namespace detail;

namespace {

// Type variables of a type in order of first occurrence, added to vars
// (kept last first).
Cell collectTyvars(Cell t, Cell vars) {
    // A variable already on the list leaves it unchanged. From NIL, a -> b -> a gives a, then (b
    // a), then finds a again, so callers reverse the result to number a as 0 and b as 1.
    if (isTagged(t, VAR_NAME)) {
        for (Cell vs = vars; isPair(vs); vs = snd(vs))
            if (textOf(fst(vs)) == textOf(t)) return vars;
        return cons(t, vars);
    }
    // The function part is walked before the argument, which is what makes the order that of first
    // occurrence from left to right.
    if (isAp(t)) {
        vars = collectTyvars(fst(t), vars);
        return collectTyvars(snd(t), vars);
    }
    return vars;
}

// Callers pass in the variables of the type body, so those that occur only in the context get the
// highest offsets. The ambiguity checks depend on this.
Cell collectContextTyvars(Cell context, Cell vars) {
    for (Cell ps = context; isPair(ps); ps = snd(ps)) vars = collectTyvars(predType(fst(ps)), vars);
    return vars;
}

// True if t contains an offset of at least first. With first set to the number of variables found
// in the type body, that means a variable which only the context mentions.
bool mentionsOffsetFrom(Cell t, int first) {
    if (isOffset(t)) return offsetOf(t) >= first;
    return isAp(t) && (mentionsOffsetFrom(fst(t), first) || mentionsOffsetFrom(snd(t), first));
}

// "Ambiguous type signature in %s" with its two detail lines.
[[noreturn]] void ambiguous(int line, const char* where, Cell type, Cell who) {
    console::consoleSetForeground(console::ERROR_COLOUR);
    driver::errorHeader(line);
    console::streamPrintf(stderr, "Ambiguous type signature in %s", where);
    console::streamPrintf(stderr, "\n*** ambiguous type : ");
    output::printType(stderr, type);
    console::streamPrintf(stderr, "\n*** assigned to    : %s", who == NIL ? "" : entityString(who));
    console::consoleSetForeground(console::NORMAL_COLOUR);
    driver::errorEnd();
}

// Notes c once, and only if this script declares it. checkClassHeader empties the list before a
// class and stores what was gathered afterwards.
void mentionClass(Class c) {
    if (memberOf(c, state().classDecls) != NIL && memberOf(c, state().mentioned) == NIL)
        state().mentioned = cons(c, state().mentioned);
}

// The member of class c with Text t, or NIL.
Name memberNamed(Class c, Text t) {
    for (Cell ms = cclass(c).members; isPair(ms); ms = snd(ms))
        if (name(fst(ms)).text == t) return fst(ms);
    return NIL;
}

// A function binding is placed at the right-hand side of its first equation, any other binding at
// its only right-hand side.
int lineOfBinding(Cell b) {
    if (isFunctionBinding(b)) return rhsLine(snd(fst(bindingEqns(b))));
    return rhsLine(bindingRhs(b));
}

// The predicate cls (T offset0 ... offset(n-1)) of an instance.
Cell instancePredicate(Inst i) { return instanceHead(i); }

void printInstance(Inst i) { output::printPredicate(stderr, instancePredicate(i)); }

// The type of the instance's head applied to its variables, as a predicate
// of class c.
Cell superPredicate(Class c, Inst i) {
    // For arity 2 the loop builds ap(ap(T, offset 0), offset 1), matching the way instance
    // variables are numbered.
    Cell type = inst(i).head;
    for (int k = 0; k < inst(i).arity; ++k) type = ap(type, makeOffset(k));
    return ap(c, type);
}

// The level is one more than the highest superclass level: 1 without superclasses, 3 with
// superclasses at levels 1 and 2. A level of 0 means not yet computed and a positive one is
// reused.
int computeLevel(Class c) {
    ClassRecord& r = cclass(c);
    if (r.level == -1) driver::errorMessage(r.line, "Class hierarchy for \"%s\" is not acyclic", textString(r.text));
    if (r.level > 0) return r.level;
    // Marks c as in progress before its superclasses are visited. Meeting -1 again during the
    // recursion means that c is its own ancestor, which is reported above.
    r.level = -1;
    int level = 1;
    for (Cell ss = r.supers; isPair(ss); ss = snd(ss)) {
        int l = computeLevel(fst(ss)) + 1;
        if (l > level) level = l;
    }
    cclass(c).level = static_cast<int16_t>(level);
    return level;
}

}  // namespace

// ---------------------------------------------------------------- shared

bool detail::superclassReaches(Class from, Class to) {
    // A class reaches itself, and NIL reaches nothing. Visited classes are not remembered, so the
    // search counts on the acyclic hierarchy that computeLevel enforces.
    if (from == NIL || to == NIL) return false;
    if (from == to) return true;
    for (Cell ss = cclass(from).supers; isPair(ss); ss = snd(ss))
        if (isClass(fst(ss)) && superclassReaches(fst(ss), to)) return true;
    return false;
}

// Resolves a predicate in place: the class identifier becomes a Class and the type is replaced by
// its resolved form. The order of tyvars matters, as the callers rely on the first one becoming
// offset 0. A predicate that already holds a Class skips the lookup.
Cell detail::checkPredicate(int line, Cell tyvars, Cell pred) {
    Class c = predClass(pred);
    if (!isClass(c)) {
        c = findQualClass(c);
        // c is NIL by now, so the name for the message is read from the predicate, which still
        // holds the identifier.
        if (c == NIL) driver::errorMessage(line, "Undefined class \"%s\"", identToStr(predClass(pred)));
        predClass(pred) = c;
    }
    Cell t = depTypeExp(line, tyvars, predType(pred));
    predType(pred) = t;
    mentionClass(c);
    return pred;
}

// One equation without arguments whose right-hand side is a variable (or,
// in a derived instance, a Name): the member is another name under the
// member's own.
bool detail::isMemberAlias(Cell eqns) {
    if (!isPair(eqns) || snd(eqns) != NIL || eqnArgs(fst(eqns)) != NIL) return false;
    Cell rhs = eqnRhs(fst(eqns));
    // Guards and local definitions are ruled out first, because only a plain right-hand side has
    // its expression directly in snd.
    if (isTagged(rhs, GUARD_LIST) || isTagged(rhs, LET_EXPR)) return false;
    Cell e = snd(rhs);
    return isVar(e) || isQVar(e) || isName(e);
}

// Each binding of a class or instance body becomes a generated name at the
// index of the member it defines, or a MEMBER_ALIAS of its equations.
Cell detail::memberBindings(Cell bindings, Class c, Cell owner, const char* what) {
    // The loop allocates list cells and names, so the bindings are kept rooted until it is done.
    Root keep(bindings);
    Rooted list = NIL;
    int length = 0;
    for (Cell bs = bindings; isPair(bs); bs = snd(bs)) {
        Cell b = fst(bs);
        int line = lineOfBinding(b);
        if (!isFunctionBinding(b)) driver::errorMessage(line, "Pattern binding illegal in %s declaration", what);
        Name member = memberNamed(c, textOf(bindingVar(b)));
        if (member == NIL)
            driver::errorMessage(line, "No member \"%s\" in class \"%s\"", textString(textOf(bindingVar(b))),
                                 textString(cclass(c).text));
        // Member -1 goes to index 0 and member -3 to index 2.
        int index = -name(member).number - 1;
        // Grows the list just far enough. If only member -3 is bound, the result is (NIL NIL
        // impl). NIL stands for a member without a binding, and members after the last bound one
        // have no element at all, so the list can be shorter than the class's member count.
        while (length <= index) {
            list = appendOnto(list, cons(NIL, NIL));
            ++length;
        }
        Cell impl;
        if (isMemberAlias(bindingEqns(b))) {
            // m = v needs no code of its own when v turns out to be a plain
            // value: the type checker decides, and makes a Name only when
            // one is needed.
            impl = makePair(MEMBER_ALIAS, bindingEqns(b));
        } else {
            // The parent pair records both the class or instance that owns the code and the member
            // it implements. The equations themselves wait in defn.
            Cell parent = makePair(owner, member);
            impl = addName(newVarText(), parent);
            name(impl).line = storedLine(line);
            name(impl).defn = bindingEqns(b);
        }
        Cell slot = list;  // the list pair at the member's position
        for (int k = 0; k < index; ++k) slot = snd(slot);
        fst(slot) = impl;
    }
    return list;
}

// ---------------------------------------------------------------- creation

void detail::createClass(int line, Cell head, Cell decls) {
    Cell pred = headPredicate(head);
    Cell ident = fst(pred);
    Text t = textOf(isQualIdent(ident) ? qualIdent(ident) : ident);
    // Classes and type constructors may not share a name, so both tables are searched before the
    // class is added.
    if (findClass(t) != NIL) driver::errorMessage(line, "Repeated definition of class \"%s\"", textString(t));
    if (findTycon(t) != NIL) driver::errorMessage(line, "\"%s\" used as both class and type constructor", textString(t));
    Class c = addClass(t);
    ClassRecord& r = cclass(c);
    r.line = storedLine(line);
    // supers and members hold the unchecked head and declarations for now. checkClassHeader takes
    // them from there and puts the real lists in their place.
    r.supers = head;
    r.members = decls;
    r.level = 0;
    state().classDecls = cons(c, state().classDecls);
}

// Only parks the declaration: specifics holds the unchecked head and implements the unchecked body
// until checkInstance replaces them. Duplicates cannot be detected yet, since the class and the
// type are still unresolved.
void detail::createInstance(int line, Cell head, Cell decls) {
    Inst i = addInst();
    InstRecord& r = inst(i);
    r.line = storedLine(line);
    r.specifics = head;
    r.implements = decls;
    state().instanceDecls = cons(i, state().instanceDecls);
}

// A defaultLine of 0 means that no default declaration has been seen, so an empty list of types
// still counts as a declaration.
void detail::recordDefaults(int line, Cell types) {
    if (state().defaultLine != 0)
        driver::errorMessage(line, "Multiple default declarations are not permitted in\na single script file.\n");
    state().defaultTypes = types;
    state().defaultLine = line;
}

// ---------------------------------------------------------------- classes

void detail::checkClassHeader(Class c) {
    int line = cclass(c).line;
    Cell head = cclass(c).supers;
    Cell pred = headPredicate(head);
    Cell classVar = predType(pred);
    Rooted tyvars = cons(classVar, NIL);
    // Starts a fresh list, which the checkPredicate calls below fill through mentionClass, for
    // superclasses and member constraints alike.
    state().mentioned = NIL;

    // The parser lists a context last predicate first; consing each in
    // turn puts the superclasses back in the order they were written.
    Rooted supers = NIL;
    for (Cell ps = headContext(head); isPair(ps); ps = snd(ps)) {
        Cell p = checkPredicate(line, tyvars, fst(ps));
        supers = cons(predClass(p), supers);
    }
    cclass(c).supers = supers;
    cclass(c).numSupers = static_cast<int16_t>(listLength(supers));

    Cell decls = cclass(c).members;
    Rooted bindings = equationsToBindings(decls);
    Rooted signatures = extractSignatures(decls);
    // These are still plain bindings. checkClassMembers turns them into the member-indexed list
    // once the members have numbers.
    cclass(c).defaults = bindings;

    predClass(pred) = c;
    predType(pred) = makeOffset(0);

    Rooted members = NIL;
    for (Cell ss = signatures; isPair(ss); ss = snd(ss)) {
        Cell sig = fst(ss);  // pair(line, pair(variables, type))
        int sline = lineValue(fst(sig));
        Cell vars = fst(snd(sig));
        Cell type = snd(snd(sig));
        // The variables are kept last first, so the reversed copy yields the first one written,
        // which names the member in messages.
        Cell firstVar = fst(reverseList(copyList(vars)));
        Cell context = NIL;
        Cell body = type;
        if (isQualifiedType(type)) {
            context = qualContext(type);
            body = qualType(type);
        }
        // Starting from the class variable gives it offset 0 even where the body does not mention
        // it. For class variable a and the type D c => b -> a the list grows to (c b a) and is
        // reversed to a = 0, b = 1, c = 2.
        Rooted sigVarsList = collectContextTyvars(context, collectTyvars(body, cons(classVar, NIL)));
        sigVarsList = reverseList(sigVarsList);
        // Counts the class variable and the body's variables without those of the context. In the
        // example above this is 2 while count is 3, so the constraint on c, at offset 2, is
        // ambiguous.
        int inType = listLength(reverseList(collectTyvars(body, cons(classVar, NIL))));
        int count = listLength(sigVarsList);
        if (count >= MAX_TYPE_VARIABLES)
            driver::errorMessage(sline, "Too many type variables in %s\n", "class declaration");
        Rooted checked = NIL;
        for (Cell ps = context; isPair(ps); ps = snd(ps)) {
            Cell p = checkPredicate(sline, sigVarsList, fst(ps));
            // This refuses a constraint on the bare class variable. One on a larger type that
            // contains it passes this test.
            if (predType(p) == makeOffset(0))
                driver::errorMessage(sline, "Illegal constraints on class variable \"%s\" in type of member function \"%s\"",
                                     textString(textOf(classVar)), textString(textOf(firstVar)));
            checked = cons(p, checked);
        }
        checked = reverseList(checked);
        Rooted resolved = depTypeExp(sline, sigVarsList, body);
        for (Cell ps = checked; isPair(ps); ps = snd(ps))
            if (mentionsOffsetFrom(predType(fst(ps)), inType)) ambiguous(sline, "class declaration", mkQualified(checked, resolved), firstVar);
        // The class's own predicate goes in front of the written constraints, so a member's type
        // always begins with it.
        Cell self = makePair(c, makeOffset(0));
        Rooted qualified = mkQualified(cons(self, checked), resolved);
        Rooted scheme = mkScheme(replicateList(count, NIL), qualified);
        // One signature may declare several members. It stays a single entry here, and
        // checkClassMembers splits it into names.
        members = cons(mkSigDecl(sline, vars, scheme), members);
    }
    cclass(c).members = reverseList(members);
    // For the time being the kind field carries the list of this script's classes that the header
    // and member constraints mention, not a kind.
    cclass(c).kind = state().mentioned;
    state().mentioned = NIL;
}

// Replaces the signatures left by checkClassHeader with Names, so it must run after it, and once
// only for each class.
void detail::checkClassMembers(Class c) {
    Rooted names = NIL;
    int number = 0;
    for (Cell ss = cclass(c).members; isPair(ss); ss = snd(ss)) {
        Cell sig = fst(ss);
        Rooted vars = reverseList(copyList(sigVars(sig)));
        for (Cell vs = vars; isPair(vs); vs = snd(vs)) {
            Text t = textOf(fst(vs));
            Name n = findName(t);
            // A name whose definition is pending is taken over as the member. Any other existing
            // name with this text is a clash.
            if (n != NIL && name(n).defn != PENDING_DEF)
                driver::errorMessage(sigLine(sig), "Repeated definition for member function \"%s\"", textString(t));
            if (n == NIL) n = addName(t, c);
            NameRecord& r = name(n);
            r.line = storedLine(sigLine(sig));
            r.parent = c;
            r.arity = 1;
            // Numbers run on across signatures: with x, y :: t followed by z :: u, the members get
            // -1, -2 and -3.
            r.number = static_cast<int16_t>(-(++number));
            r.type = sigType(sig);
            r.defn = NIL;
            names = cons(n, names);
        }
    }
    // The members must be stored before memberBindings runs, because it finds each default's
    // member by searching this list.
    cclass(c).members = reverseList(names);
    cclass(c).numMembers = static_cast<int16_t>(number);
    Cell defaults = memberBindings(cclass(c).defaults, c, c, "class");
    cclass(c).defaults = defaults;
}

// Called for its effects: it stores the level and rejects cycles. The superclass lists must
// already hold Classes, so the headers come first.
void detail::checkClassLevel(Class c) { computeLevel(c); }

// ---------------------------------------------------------------- instances

void detail::checkInstance(Inst i) {
    int line = inst(i).line;
    Cell head = inst(i).specifics;
    Cell pred = headPredicate(head);
    Rooted tyvars = NIL;
    Cell t = predType(pred);
    // The last argument is peeled off first and consing reverses that, so T a b gives (a b), with
    // a at offset 0 and b at offset 1.
    for (; isAp(t); t = fst(t)) tyvars = cons(snd(t), tyvars);
    for (Cell vs = tyvars; isPair(vs); vs = snd(vs))
        for (Cell ws = snd(vs); isPair(ws); ws = snd(ws))
            if (textOf(fst(ws)) == textOf(fst(vs)))
                driver::errorMessage(line, "Repeated type variable \"%s\" in instance predicate",
                                     textString(textOf(fst(vs))));
    checkPredicate(line, tyvars, pred);
    Class c = predClass(pred);
    if (c == preludeClass("Eval"))
        driver::errorMessage(line, "Instances of class \"%s\" are generated automatically", textString(cclass(c).text));
    Rooted context = NIL;
    // Written order, as for a class's superclasses.
    for (Cell ps = headContext(head); isPair(ps); ps = snd(ps)) context = cons(checkPredicate(line, tyvars, fst(ps)), context);
    int arity = 0;
    // From here on the type is the resolved one, so its head can be tested as a type constructor
    // or tuple.
    Cell h = predType(pred);
    for (; isAp(h); h = fst(h)) ++arity;
    if (!isTycon(h) && !isTuple(h)) driver::errorMessage(line, "Simple type required in instance declaration");
    if (isTycon(h) && tycon(h).what == TYPE_SYNONYM)
        driver::errorMessage(line, "Type synonym \"%s\" not permitted in instance of \"%s\"", textString(tycon(h).text),
                             textString(cclass(c).text));
    InstRecord& r = inst(i);
    r.cls = c;
    r.head = h;
    r.arity = static_cast<int16_t>(arity);
    // specifics changes meaning here, from the parsed head to the checked context alone.
    r.specifics = context;
    r.numSpecifics = static_cast<int16_t>(listLength(context));
    types::kindCheckInstance(i, pred);
    // The search comes before i is added to the class's list, so that an instance found here is an
    // earlier one.
    if (findInstance(c, h) != NIL) {
        console::consoleSetForeground(console::ERROR_COLOUR);
        driver::errorHeader(line);
        console::streamPrintf(stderr, "Repeated instance declaration for ");
        output::printPredicate(stderr, pred);
        console::consoleSetForeground(console::NORMAL_COLOUR);
        driver::errorEnd();
    }
    Cell instances = appendOnto(cclass(c).instances, cons(i, NIL));
    cclass(c).instances = instances;
    Cell decls = inst(i).implements;
    for (Cell ds = decls; isPair(ds); ds = snd(ds))
        if (isSigDecl(fst(ds))) driver::errorMessage(sigLine(fst(ds)), "Type signature decls not permitted in instance decl");
    Rooted bindings = equationsToBindings(decls);
    Cell implements = memberBindings(bindings, c, i, "instance");
    inst(i).implements = implements;
}

// Builds, for each superclass, the evidence that a dictionary of instance i needs. All instances
// must have been through checkInstance, since the superclass instance may be declared later in the
// script.
void detail::checkSuperclassInstances(Inst i) {
    Class c = inst(i).cls;
    Rooted builder = NIL;
    int firstContext = types::firstContextSlot(c);
    for (Cell ss = cclass(c).supers; isPair(ss); ss = snd(ss)) {
        Class super = fst(ss);
        Inst j = findInstance(super, inst(i).head);
        if (j == NIL) {
            console::consoleSetForeground(console::ERROR_COLOUR);
            driver::errorHeader(inst(i).line);
            console::streamPrintf(stderr, "Definition of ");
            printInstance(i);
            console::streamPrintf(stderr, " requires superclass instance ");
            output::printPredicate(stderr, superPredicate(super, i));
            console::consoleSetForeground(console::NORMAL_COLOUR);
            driver::errorEnd();
        }
        Rooted evidence = j;
        // Each predicate that instance j requires must follow from the context of i. For Ord a =>
        // Ord [a] with superclass Eq, the Eq instance for lists requires Eq a, which is obtained
        // from Ord a, context predicate 0, at offset firstContext. The evidence is then j applied
        // to it.
        for (Cell ps = inst(j).specifics; isPair(ps); ps = snd(ps)) {
            Cell required = fst(ps);
            Cell found = NIL;
            int k = 0;
            // k keeps step with the context and gives the slot of the predicate being tried. The
            // search goes on past predicates on the same type whose class does not lead to the
            // required one.
            for (Cell qs = inst(i).specifics; isPair(qs) && found == NIL; qs = snd(qs), ++k)
                if (predType(fst(qs)) == predType(required))
                    found = types::superclassEvidence(predClass(fst(qs)), predClass(required), makeOffset(firstContext + k));
            if (found == NIL) {
                console::consoleSetForeground(console::ERROR_COLOUR);
                driver::errorHeader(inst(i).line);
                console::streamPrintf(stderr, "Cannot build superclass instance ");
                output::printPredicate(stderr, superPredicate(super, i));
                console::streamPrintf(stderr, " of ");
                printInstance(i);
                console::streamPrintf(stderr, ":\n*** Context  : ");
                output::printContext(stderr, inst(i).specifics);
                console::streamPrintf(stderr, "\n*** Required : ");
                output::printPredicate(stderr, required);
                console::consoleSetForeground(console::NORMAL_COLOUR);
                driver::errorEnd();
            }
            // Arguments are applied in the order of j's own context.
            evidence = ap(evidence, found);
        }
        builder = cons(evidence, builder);
    }
    inst(i).builder = reverseList(builder);
}

// ---------------------------------------------------------------- defaults

void detail::checkDefaults() {
    State& s = state();
    // The script's own declaration comes first, then the defaults already in force, and last the
    // standard pair.
    if (s.defaultLine != 0) {
        Rooted resolved = NIL;
        // No type variables are in scope, hence the NIL.
        for (Cell ts = s.defaultTypes; isPair(ts); ts = snd(ts)) resolved = cons(depTypeExp(s.defaultLine, NIL, fst(ts)), resolved);
        resolved = reverseList(resolved);
        types::kindCheckDefaults(s.defaultLine, resolved);
        Rooted expanded = NIL;
        // Synonyms are expanded so that the Num check below sees the real type constructor at the
        // head.
        for (Cell ts = resolved; isPair(ts); ts = snd(ts)) expanded = cons(expandSynonyms(fst(ts)), expanded);
        s.currentDefaults = reverseList(expanded);
    } else if (types::builtins().defaultTypes != NIL) {
        s.currentDefaults = types::builtins().defaultTypes;
    } else {
        // Consing puts the later name in front, giving Int before Double. A type that the Prelude
        // lacks is left out.
        Cell standard = NIL;
        for (const char* t : {"Double", "Int"})
            if (Tycon tc = preludeTycon(t); tc != NIL) standard = cons(tc, standard);
        s.currentDefaults = standard;
    }
    // Defaulting in the type checker tries the defaults in force.
    types::builtins().defaultTypes = s.currentDefaults;
    // Looked up once and then kept, as resetScriptState carries it over from script to script.
    if (s.numClass == NIL) s.numClass = preludeClass("Num");
    for (Cell ts = s.currentDefaults; isPair(ts); ts = snd(ts)) {
        Cell head = fst(ts);
        while (isAp(head)) head = fst(head);
        // Without a Num class every default type fails, while an empty list of defaults passes.
        if (s.numClass == NIL || findInstance(s.numClass, head) == NIL)
            driver::errorMessage(s.defaultLine, "Default types must be instances of the Num class");
    }
}

// ---------------------------------------------------------------- primitives

void detail::bindPrimitiveDecl(Cell decl) {
    int line = declLine(decl);
    // An item is either an identifier or a pair of an identifier and its external name. The list
    // is held last first, so a reversed copy is used.
    Rooted items = reverseList(copyList(fst(declParts(decl))));
    Cell first = fst(items);
    // The type is checked once and shared by all the items; the first one stands for them in an
    // ambiguity message.
    Rooted type = checkSignatureType(line, "primitive definition", isIdent(first) ? first : fst(first), snd(declParts(decl)));
    for (Cell is = items; isPair(is); is = snd(is)) {
        Cell item = fst(is);
        Cell var = isIdent(item) ? item : fst(item);
        // Without a separate external name, the primitive is looked up under the identifier
        // itself.
        Text external = isIdent(item) ? textOf(item) : textOf(snd(item));
        Text t = textOf(var);
            Name n = findName(t);
        if (n != NIL && name(n).defn != PENDING_DEF) {
            if (name(n).mod == currentModule())
                driver::errorMessage(line, "Repeated definition for %s \"%s\"", "primitive", textString(t));
            driver::errorMessage(line, "Definition of %s \"%s\" clashes with import", "primitive", textString(t));
        }
        if (n == NIL) n = addName(t, NIL);
        bindPrimitive(line, n, textString(external), type);
    }
}

// ---------------------------------------------------------------- signatures

Cell checkSignatureType(int line, const char* where, Cell who, Cell t) {
    Cell context = NIL;
    Cell body = t;
    if (isQualifiedType(t)) {
        context = qualContext(t);
        body = qualType(t);
    }
    Rooted inTypeVars = collectTyvars(body, NIL);
    // The length is taken before the context's variables are consed on and the list is reversed.
    // For D b => a -> a it is 1, and b gets offset 1, which the test below reports as ambiguous.
    int inType = listLength(inTypeVars);
    Rooted tyvars = reverseList(collectContextTyvars(context, inTypeVars));
    int count = listLength(tyvars);
    if (count >= MAX_TYPE_VARIABLES) driver::errorMessage(line, "Too many type variables in %s\n", where);
    // The checked predicates are written back into the context list, which then becomes part of
    // the finished type.
    for (Cell ps = context; isPair(ps); ps = snd(ps)) fst(ps) = checkPredicate(line, tyvars, fst(ps));
    Rooted resolved = depTypeExp(line, tyvars, body);
    Rooted type = context != NIL ? mkQualified(context, resolved) : Cell{resolved};
    for (Cell ps = context; isPair(ps); ps = snd(ps))
        if (mentionsOffsetFrom(predType(fst(ps)), inType)) ambiguous(line, where, type, who);
    // A type without variables stays as it is, with no quantifier around it. Kind checking comes
    // last because it works on the finished type.
    if (count > 0) type = mkScheme(replicateList(count, NIL), type);
    types::kindCheckSignature(line, type);
    return type;
}

}  // namespace analysis
