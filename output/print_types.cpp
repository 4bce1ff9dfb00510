// Printing types, predicates, contexts and kinds in Haskell syntax.
#include <cstddef>
#include <vector>

#include "console/console.h"
#include "output/internal.h"
#include "types/types.h"

namespace output {

using namespace storage;
using detail::putChar;
using detail::putNumber;
using detail::putStr;
using detail::state;

namespace {

// Thresholds of the arrow: an arrow type is parenthesised in a context
// above 8, and its argument is printed at 9, so an arrow to the left of an
// arrow gets parentheses and a chain to the right does not.
constexpr int PREC_ARROW = 8;
constexpr int PREC_ARROW_ARGUMENT = 9;

// Handles the type applications that putType meets. An application nests to the left, so the loop
// collects the arguments from last to first, and arg(i) turns the order round: ((f a) b) gives
// args {b, a}, n = 2 and arg(0) = a.
void putTypeApplication(Cell t, int context) {
    std::vector<Cell> args;
    Cell head = t;
    for (; isAp(head); head = fst(head)) args.push_back(snd(head));
    std::vector<Cell>::size_type n = args.size();
    auto arg = [&](std::size_t i) { return args[n - 1 - i]; };  // i-th from the left
    const types::Builtins& b = types::builtins();
    // The NIL test keeps a NIL head from matching a builtin cell that is itself NIL. The argument
    // count matters too: a list constructor with any other number of arguments falls through to
    // the general form.
    if (head == b.typeList && head != NIL && n == 1) {
        putChar('[');
        putType(arg(0), PREC_TOP);
        putChar(']');
    } else if (head == b.typeArrow && head != NIL && n == 2) {
        bool paren = context > PREC_ARROW;
        if (paren) putChar('(');
        putType(arg(0), PREC_ARROW_ARGUMENT);
        putStr(" -> ");
        putType(arg(1), PREC_TOP);
        if (paren) putChar(')');
    } else if (head == b.typeArrow && head != NIL && n == 1) {
        // An arrow with just its first argument is a section, printed like "(a->)". Its
        // parentheses belong to the syntax, so the context is not consulted.
        putChar('(');
        putType(arg(0), PREC_ARROW_ARGUMENT);
        putStr("->)");
    } else if (isTuple(head) && static_cast<std::size_t>(tupleArity(head)) == n) {
        // Taken when the tuple has exactly as many arguments as its arity. A triple constructor
        // with two arguments goes to the last branch instead and prints as "(,,) a b".
        putChar('(');
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) putChar(',');
            putType(arg(i), PREC_TOP);
        }
        putChar(')');
    } else {
        bool paren = context > PREC_APPLY;
        if (paren) putChar('(');
        // The head is no application after the loop, and putType uses the context for applications
        // alone, so the head never gains parentheses here.
        putType(head, PREC_ARGUMENT);
        for (std::size_t i = 0; i < n; ++i) {
            putChar(' ');
            putType(arg(i), PREC_ARGUMENT);
        }
        if (paren) putChar(')');
    }
}

void putContext(Cell preds) {
    if (preds == NIL) {
        putStr("()");
        return;
    }
    // The tail of a one-element list is not a pair. A lone predicate is printed without
    // parentheses, two or more as "(p, q)".
    if (!isPair(snd(preds))) {
        detail::putPredicate(fst(preds));
        return;
    }
    putChar('(');
    for (Cell ps = preds; isPair(ps); ps = snd(ps)) {
        if (ps != preds) putStr(", ");
        detail::putPredicate(fst(ps));
    }
    putChar(')');
}

void putKind(Cell k) {
    if (k == STAR) {
        putChar('*');
    } else if (isInt(k)) {
        putChar('_');
        putNumber(intValue(k));
    } else if (isOffset(k)) {
        putTypeVar(offsetOf(k));
    } else if (isAp(k)) {
        // A kind application is an arrow from fst to snd. Parentheses are needed just on the left,
        // as the arrow associates to the right: the output is "(* -> *) -> *" or "* -> * -> *".
        Cell from = fst(k);
        if (isAp(from)) {
            putChar('(');
            putKind(from);
            putChar(')');
        } else {
            putKind(from);
        }
        putStr(" -> ");
        putKind(snd(k));
    } else {
        putStr("(bad kind)");
    }
}

}  // namespace

namespace detail {

State theState;

// Writes to the stream held in state(), so a print function must have set it beforehand.
void putChar(int ch) { console::streamPutChar(ch, state().stream); }
void putStr(const char* s) {
    // The cast keeps bytes above 127 from reaching the stream as negative numbers where char is
    // signed.
    for (; *s != '\0'; ++s) console::streamPutChar(static_cast<unsigned char>(*s), state().stream);
}
void putNumber(int n) { console::streamPrintf(state().stream, "%d", n); }

void putQualifiedType(Cell t) {
    if (types::isQualified(t)) {
        putContext(types::qualifiedContext(t));
        putStr(" => ");
        t = types::qualifiedType(t);
    }
    putType(t, PREC_TOP);
}

// Before resolution a predicate names its class by a constructor
// identifier; afterwards by the class cell.
void putPredicate(Cell p) {
    if (isAp(p)) {
        // The recursion reaches the class first and prints the arguments on its way back, so ((C
        // a) b) comes out as "C a b".
        putPredicate(fst(p));
        putChar(' ');
        putType(snd(p), PREC_ARGUMENT);
    } else if (isClass(p)) {
        putStr(textString(cclass(p).text));
    } else if (isCon(p) || isQualIdent(p)) {
        putStr(identToStr(p));
    } else {
        putStr("<unknownPredicate>");
    }
}

}  // namespace detail

void putTypeVar(int n) {
    // Numbers below 26 are plain letters, and later ones get a count of full rounds: 0 is "a", 25
    // is "z", 26 is "a1" and 53 is "b2". The number must not be negative.
    putChar('a' + n % 26);
    if (n / 26 != 0) putNumber(n / 26);
}

void putType(Cell t, int context) {
    if (isInt(t)) {
        putChar('_');
        putNumber(intValue(t));
    } else if (isTycon(t)) {
        putStr(textString(tycon(t).text));
    } else if (isTuple(t)) {
        putChar('(');
        // A tuple constructor without arguments shows one comma fewer than its arity, so arity 3
        // gives "(,,)".
        for (int i = 1; i < tupleArity(t); ++i) putChar(',');
        putChar(')');
    } else if (isOffset(t)) {
        putTypeVar(offsetOf(t));
    } else if (isAp(t)) {
        putTypeApplication(t, context);
    } else {
        putStr("(bad type)");
    }
}

void printType(FILE* stream, Cell t) {
    state().stream = stream;
    // The quantifier is dropped before the context is looked for, because putQualifiedType does
    // not unwrap a scheme.
    if (types::isScheme(t)) t = types::schemeBody(t);
    detail::putQualifiedType(t);
}

void printContext(FILE* stream, Cell predicates) {
    state().stream = stream;
    putContext(predicates);
}

void printPredicate(FILE* stream, Cell p) {
    state().stream = stream;
    detail::putPredicate(p);
}

void printKind(FILE* stream, Cell k) {
    state().stream = stream;
    putKind(k);
}

}  // namespace output
