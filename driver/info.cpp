// ":info names": a description of each named object, in the order type
// constructor, class, value, since one name may denote all three.  With no
// names the session list is printed instead.
#include <cctype>
#include <string>

#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "output/output.h"
#include "storage/storage.h"
#include "types/types.h"

namespace driver {

using namespace storage;

namespace {

void print(const char* text) { console::streamPrintf(stdout, "%s", text); }

bool isOperatorText(const char* s) {
    char c = s[0];
    return !(std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '[' || c == '(');
}

// A name as written in the scope of m, in prefix position: an operator
// (qualified or not) is enclosed in parentheses.
std::string prefixName(Module m, Cell object) {
    std::string text = objToStr(m, object);
    const char* own = isName(object) ? textString(name(object).text) : text.c_str();
    return isOperatorText(own) ? "(" + text + ")" : text;
}

// T a b ...: the type constructor applied to variables named by position.
Cell appliedToVariables(Cell head, int arity) {
    for (int i = 0; i < arity; ++i) head = ap(head, makeOffset(i));
    return head;
}

// instance [context =>] C (T a ...)
void printInstance(Inst i) {
    print("instance ");
    if (inst(i).specifics != NIL) {
        output::printContext(stdout, inst(i).specifics);
        print(" => ");
    }
    output::printPredicate(stdout, instanceHead(i));
    print("\n");
}

void printNameAndType(Module m, Name n) {
    console::streamPrintf(stdout, "\n%s :: ", prefixName(m, n).c_str());
    output::printType(stdout, name(n).type);
}

void describeTycon(Module m, Tycon t) {
    print("-- type constructor");
    if (toggle('k')) {
        print(" with kind ");
        output::printKind(stdout, tycon(t).kind);
    }
    print("\n");
    Cell head = appliedToVariables(t, tycon(t).arity);
    Cell what = tycon(t).what;
    if (what == TYPE_SYNONYM || what == RESTRICTED_SYN) {
        print("type ");
        output::printType(stdout, head);
        if (what == RESTRICTED_SYN) {
            print(" = <restricted>");
        } else {
            print(" = ");
            output::printType(stdout, tycon(t).defn);
        }
    } else {
        print(what == NEW_TYPE ? "newtype " : "data ");
        output::printType(stdout, head);
        // The definition lists the constructors, then the selectors.
        Cell entries = tycon(t).defn;
        if (isPair(entries) && isName(fst(entries)) && name(fst(entries)).number >= 2) {
            print("\n\n-- constructors:");
            for (; isPair(entries) && name(fst(entries)).number >= 2; entries = snd(entries))
                printNameAndType(m, fst(entries));
            if (isPair(entries)) {
                print("\n\n-- selectors:");
                for (; isPair(entries); entries = snd(entries)) printNameAndType(m, fst(entries));
            }
        }
    }
    print("\n");
    if (firstInstanceFor(t) != NIL) {
        print("\n-- instances:\n");
        for (Inst i = firstInstanceFor(t); i != NIL; i = nextInstanceFor(t, i)) printInstance(i);
    }
    print("\n");
}

// A member's type as the class declares it: the class's own predicate
// (always first) is left out, the member's further context kept.
Cell memberTypeInClass(Name member) {
    Cell t = name(member).type;
    Cell body = types::isScheme(t) ? types::schemeBody(t) : t;
    if (!types::isQualified(body)) return body;
    Cell rest = snd(types::qualifiedContext(body));
    Cell type = types::qualifiedType(body);
    return rest == NIL ? type : types::mkQualified(rest, type);
}

void describeClass(Module m, Class c) {
    ClassRecord& r = cclass(c);
    if (r.kind == STAR) {
        print("-- type class");
    } else {
        print("-- constructor class");
        if (toggle('k')) {
            print(" with instances of kind ");
            output::printKind(stdout, r.kind);
        }
    }
    print("\nclass ");
    if (r.numSupers > 0) {
        if (r.numSupers > 1) print("(");
        for (Cell ss = r.supers; isPair(ss); ss = snd(ss))
            console::streamPrintf(stdout, "%s a%s", objToStr(m, fst(ss)).c_str(), snd(ss) != NIL ? ", " : "");
        if (r.numSupers > 1) print(")");
        print(" => ");
    }
    console::streamPrintf(stdout, "%s a", objToStr(m, c).c_str());
    if (r.numMembers > 0) {
        print(" where");
        for (Cell ms = cclass(c).members; isPair(ms); ms = snd(ms)) {
            console::streamPrintf(stdout, "\n  ");
            output::putName(name(fst(ms)).text);
            print(" :: ");
            output::printType(stdout, memberTypeInClass(fst(ms)));
        }
    }
    print("\n");
    if (cclass(c).instances != NIL) {
        print("\n-- instances:\n");
        for (Cell is = cclass(c).instances; isPair(is); is = snd(is)) printInstance(fst(is));
    }
    print("\n");
}

void describeValue(Module m, Name n) {
    console::streamPrintf(stdout, "%s :: ", prefixName(m, n).c_str());
    if (name(n).type == NIL) {
        print("<unknown type>");
    } else {
        // The type the name has as an expression, as ":type" would give it.
        Cell type = types::typeCheckExpression(n, false);
        output::printType(stdout, type);
    }
    int number = name(n).number;
    if (number >= 2)
        print("  -- data constructor");
    else if (number < 0)
        print("  -- class member");
    else if (number == 1)
        print("  -- selector function");
    if (name(n).primDef != nullptr) print("   -- primitive");
    print("\n\n");
}

// A name typed as "(op)" is the operator op.
std::string withoutParentheses(const char* word) {
    std::string s = word;
    if (s.size() > 2 && s.front() == '(' && s.back() == ')') return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

void infoCommand() {
    Module m = currentEvaluationModule();
    setCurrentModule(m);
    addScriptMark(nullptr);
    const char* word = input::readFileArgument();
    if (word == nullptr) {
        showSession();
        return;
    }
    for (; word != nullptr; word = input::readFileArgument()) {
        std::string text = withoutParentheses(word);
        Text t = internText(text.c_str());
        Tycon tc = findTycon(t);
        Class c = findClass(t);
        Name n = findName(t);
        if (tc != NIL) describeTycon(m, tc);
        if (c != NIL) describeClass(m, c);
        if (n != NIL) describeValue(m, n);
        if (tc == NIL && c == NIL && n == NIL) console::streamPrintf(stdout, "Unknown reference `%s'\n", text.c_str());
    }
}

}  // namespace driver
