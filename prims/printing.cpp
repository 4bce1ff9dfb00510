// The lazy value printer and the number printers.  Each printing primitive
// renders one level of a value and defers its parts to further printing
// applications, so that a long or infinite structure is printed while it
// is evaluated and a part whose evaluation fails is shown in braces in its
// place (with the f toggle off; with it on the failure ends the command).
#include <cctype>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "driver/driver.h"
#include "input/input.h"
#include "prims/printer.h"
#include "types/types.h"

namespace prims::detail {

using namespace storage;
using machine::evalCatching;
using machine::resultArgCount;
using machine::resultHead;

// ---------------------------------------------------------------- the accumulator

namespace {

Cell accumulator = NIL;

}  // namespace

void startOutput() { accumulator = NIL; }

void addChar(int c) { accumulator = makePair(consChar(c), accumulator); }

void addText(const char* text) {
    for (; *text; ++text) addChar(static_cast<unsigned char>(*text));
}

void addDeferred(Name p, int d, int slot) {
    Cell partial = ap(p, makeInt(d));
    Cell piece = ap(partial, stackAt(slot));
    accumulator = makePair(piece, accumulator);
}

void addDeferredTail(Name tailPrinter, int slot) {
    Cell piece = ap(tailPrinter, stackAt(slot));
    accumulator = makePair(piece, accumulator);
}

void addBraced(int slot) {
    addChar('{');
    addDeferred(names().nprint, 0, slot);
    addChar('}');
}

Cell finishOutput(Cell tail) {
    Cell output = reverseOnto(accumulator, tail);
    accumulator = NIL;
    return output;
}

namespace {

// ---------------------------------------------------------------- pieces of text

Name consName() { return types::builtins().nameCons; }
Name nilName() { return types::builtins().nameNil; }

bool startsWithLetter(const std::string& text) {
    return !text.empty() && std::isalpha(static_cast<unsigned char>(text[0]));
}

// A character as it is written between the given quotes.
void addEscaped(int c, int quote) {
    std::string text = input::charToSource(c, quote);
    addText(text.c_str());
}

// A number's text, in parentheses when it is negative and stands where
// the precedence d is 7 or more (an operand of most operators, or an
// argument).
void addNumber(const char* text, int d) {
    bool parenthesise = text[0] == '-' && d >= 7;
    if (parenthesise) addChar('(');
    addText(text);
    if (parenthesise) addChar(')');
}

// A name in prefix position: unchanged when it starts with a letter, "_",
// "[" or "(", otherwise in parentheses, as (+).
void addPrefixName(const std::string& text) {
    char first = text.empty() ? '\0' : text[0];
    bool plain = std::isalpha(static_cast<unsigned char>(first)) || first == '_' || first == '[' || first == '(';
    if (!plain) addChar('(');
    addText(text.c_str());
    if (!plain) addChar(')');
}

// A name in operator position: in backquotes when it starts with a letter.
void addOperatorName(const std::string& text) {
    bool quoted = startsWithLetter(text);
    if (quoted) addChar('`');
    addText(text.c_str());
    if (quoted) addChar('`');
}

std::string plainText(Text t) { return textString(t); }

std::string tyconText(Cell head) {
    if (isTycon(head)) return plainText(tycon(head).text);
    return "?";
}

// The text of a name as the printer shows it.  The implementations of
// class members and lifted local definitions have generated texts, so
// they are shown by what they belong to: Class_Type_member for an
// instance's member, Class_member for a class's default, and
// enclosing_local for a local definition.
std::string nameText(Name n) {
    const NameRecord& r = name(n);
    Cell parent = r.parent;
    if (isPair(parent) && isName(snd(parent))) {
        Cell owner = fst(parent);
        std::string member = plainText(name(snd(parent)).text);
        if (isInst(owner))
            return plainText(cclass(inst(owner).cls).text) + "_" + tyconText(inst(owner).head) + "_" + member;
        if (isClass(owner)) return plainText(cclass(owner).text) + "_" + member;
    }
    if (isName(parent) && r.number == 0) return nameText(parent) + "_" + plainText(r.text);
    return plainText(r.text);
}

// An instance value: the class, "-", and the type it is for.
void addInstance(Inst i) {
    addText(plainText(cclass(inst(i).cls).text).c_str());
    addChar('-');
    Cell head = inst(i).head;
    if (isTycon(head)) {
        addText(plainText(tycon(head).text).c_str());
    } else if (isTuple(head)) {
        addChar('(');
        for (int k = 1; k < tupleArity(head); ++k) addChar(',');
        addChar(')');
    } else {
        addText("???");
    }
}

// ---------------------------------------------------------------- showGraph

// The slot of argument i (1 = first) of a value whose arguments were pushed
// by eval or unwindValue with the first on top at slot top.
inline int argumentSlot(int top, int i) { return top + 1 - i; }

// A cons cell whose head is at slot top and tail at top - 1: a string when
// the head is a character, a bracketed list otherwise.  With "print" the
// head is evaluated (a failure shows in braces), with "nprint" only
// unwound.
void showCons(Name p, int top) {
    const InternalNames& in = names();
    const bool evaluate = p == in.print;
    Cell head;
    if (evaluate) {
        Cell failed = evalCatching(stackAt(top));
        stackPointer() = top;
        if (failed != NIL) {
            machine::push(failed);
            startOutput();
            addChar('[');
            addBraced(top + 1);
            addDeferredTail(in.lprint, top - 1);
            return;
        }
        head = resultHead;
    } else {
        machine::unwindValue(stackAt(top));
        head = resultHead;
        stackPointer() = top;
    }
    startOutput();
    if (isChar(head)) {
        addChar('"');
        addEscaped(charCode(head), '"');
        addDeferredTail(evaluate ? in.sprint : in.nsprint, top - 1);
    } else {
        addChar('[');
        addDeferred(p, 0, top);
        addDeferredTail(evaluate ? in.lprint : in.nlprint, top - 1);
    }
}

// A tuple constructor of arity k applied to n arguments: the given ones in
// order with one comma between each two component positions, so that a
// pair constructor applied to 1 shows as (1,) and alone as (,).
void showTuple(Name p, int k, int n, int top) {
    startOutput();
    addChar('(');
    for (int i = 1; i <= k; ++i) {
        if (i > 1) addChar(',');
        if (i <= n) addDeferred(p, 0, argumentSlot(top, i));
    }
    addChar(')');
}

// A name applied to n arguments: a constructor, or a function in a graph
// printed without evaluation.
void showName(Name p, int d, Name h, int n, int top) {
    if (h == consName() && n == 2) {
        showCons(p, top);
        return;
    }
    const NameRecord& r = name(h);
    // The arguments are evaluated only under a constructor applied to all
    // its fields; anything else is a graph shown as it stands.
    Name argumentPrinter = r.number >= 2 && n == r.arity ? p : names().nprint;
    const int syntax = operatorSyntax(r.text);
    const std::string text = nameText(h);
    const bool infix = syntax != NO_FIXITY && n >= 1;
    const int used = !infix ? 0 : n == 1 ? 1 : 2;
    const bool parenthesise = n > used && d > 10;

    startOutput();
    if (parenthesise) addChar('(');
    if (infix && n == 1) {
        // A left section: (x op).
        addChar('(');
        addDeferred(argumentPrinter, 10, argumentSlot(top, 1));
        addChar(' ');
        addOperatorName(text);
        addChar(')');
    } else if (infix) {
        const int q = syntaxPrec(syntax);
        const int assoc = syntaxAssoc(syntax);
        const bool inner = n > 2 || q < d;
        if (inner) addChar('(');
        addDeferred(argumentPrinter, assoc == LEFT_ASS ? q : q + 1, argumentSlot(top, 1));
        addChar(' ');
        addOperatorName(text);
        addChar(' ');
        addDeferred(argumentPrinter, assoc == RIGHT_ASS ? q : q + 1, argumentSlot(top, 2));
        if (inner) addChar(')');
    } else {
        addPrefixName(text);
    }
    for (int i = used + 1; i <= n; ++i) {
        addChar(' ');
        addDeferred(argumentPrinter, 11, argumentSlot(top, i));
    }
    if (parenthesise) addChar(')');
}

// Renders the value eval or unwindValue has just produced (resultHead,
// with its arguments on the stack) at precedence d, deferring its parts
// to the printer p.
void showGraph(Name p, int d) {
    console::consolePumpMessages();
    const Cell head = resultHead;
    const int n = resultArgCount;
    const int top = stackPointer();
    switch (cellKind(head)) {
    case INT_VALUE: {
        char text[16];
        std::snprintf(text, sizeof text, "%d", machine::resultInt);
        startOutput();
        addNumber(text, d);
        break;
    }
    case BOXED_FLOAT: {
        std::string text = floatToText(machine::resultFloat);
        startOutput();
        addNumber(text.c_str(), d);
        break;
    }
    case BOXED_DOUBLE: {
        std::string text = doubleToText(machine::resultDouble);
        startOutput();
        addNumber(text.c_str(), d);
        break;
    }
    case BIG_POS:
    case BIG_NEG:
    case BIG_ZERO: {
        startOutput();
        Cell text = bigToText(head, NIL, d >= 7);
        // The text is a list of (c :) pairs in reading order; reversed, it
        // is a run of pieces of the accumulator.
        accumulator = reverseOnto(text, accumulator);
        break;
    }
    case CHAR_VALUE:
        startOutput();
        addChar('\'');
        addEscaped(charCode(head), '\'');
        addChar('\'');
        break;
    case HANDLE:
        startOutput();
        addText("{handle}");
        break;
    case DICT_BLOCK:
        startOutput();
        addText("{dict}");
        break;
    case ARRAY:
        startOutput();
        addText("{array}");
        break;
    case MUT_VAR:
        startOutput();
        addText("{mutable variable}");
        break;
    case INSTANCE:
        startOutput();
        addInstance(head);
        break;
    case TUPLE: showTuple(p, tupleArity(head), n, top); break;
    case NAME: showName(p, d, head, n, top); break;
    default: driver::internalError("Error in graph");
    }
}

// ---------------------------------------------------------------- the rows

// Frames: "print", "nprint" and the number printers take d (slot 3), x
// (slot 2) and the continuation s (slot 1); the list-tail printers take x
// (slot 2) and s (slot 1).
constexpr int PRINTED = 2;
constexpr int CONTINUATION = 1;
constexpr int PRECEDENCE = 3;

int precedenceOf(int base) {
    machine::eval(stackAt(base + PRECEDENCE));
    return machine::resultInt;
}

// The redex becomes the accumulated output followed by s.
void handOver(int base) { machine::overwriteRedex(base, finishOutput(stackAt(base + CONTINUATION))); }

// "print" d x s: x evaluated and rendered at d; if evaluating it fails,
// the failing expression in braces.
void printValue(int base) {
    int d = precedenceOf(base);
    Cell failed = evalCatching(stackAt(base + PRINTED));
    if (failed != NIL) {
        machine::push(failed);
        startOutput();
        addBraced(stackPointer());
    } else {
        showGraph(names().print, d);
    }
    handOver(base);
}

// "nprint" d x s: x as it stands in the graph, nothing reduced.
void printGraph(int base) {
    int d = precedenceOf(base);
    machine::unwindValue(stackAt(base + PRINTED));
    showGraph(names().nprint, d);
    handOver(base);
}

// "primShowsInt" (and Integer, Float, Double) d x s: no failure catching.
void showsNumber(int base) {
    int d = precedenceOf(base);
    machine::eval(stackAt(base + PRINTED));
    showGraph(names().print, d);
    handOver(base);
}

// The rest x of a list being printed, evaluated with catching by "lprint"
// and "sprint", only unwound by "nlprint" and "nsprint".  Anything but a
// cons cell ends the text after the closing character (] or "):
//   x fails          closing ++ {failing}
//   x = []           closing
//   anything else    closing ++ {x}, or x as an operand of ++ unevaluated
// and the answer is false; for a cons cell it is true, with the head on
// top of the stack and the tail below it.
bool consOrEnd(int base, bool evaluate, char closing) {
    if (evaluate) {
        Cell failed = evalCatching(stackAt(base + PRINTED));
        if (failed != NIL) {
            machine::push(failed);
            startOutput();
            addChar(closing);
            addText(" ++ ");
            addBraced(stackPointer());
            return false;
        }
    } else {
        machine::unwindValue(stackAt(base + PRINTED));
    }
    if (resultHead == consName() && resultArgCount == 2) return true;
    startOutput();
    addChar(closing);
    if (resultHead == nilName()) return false;
    addText(" ++ ");
    if (evaluate)
        addBraced(base + PRINTED);
    else
        addDeferred(names().nprint, 10, base + PRINTED);
    return false;
}

// "lprint" x s and "nlprint" x s: the rest of a list inside brackets, each
// element after ", ".
void listTail(int base, bool evaluate) {
    const InternalNames& in = names();
    if (consOrEnd(base, evaluate, ']')) {
        const int top = stackPointer();
        startOutput();
        addText(", ");
        addDeferred(evaluate ? in.print : in.nprint, 0, top);
        addDeferredTail(evaluate ? in.lprint : in.nlprint, top - 1);
    }
    handOver(base);
}

// "sprint" x s and "nsprint" x s: the rest of a string inside double
// quotes, each character escaped.  A head that is not a character (or,
// evaluated, fails) closes the string and goes on as a list:
// " ++ [{head} then lprint, or " ++ [head then nlprint.
void stringTail(int base, bool evaluate) {
    const InternalNames& in = names();
    if (consOrEnd(base, evaluate, '"')) {
        const int top = stackPointer();
        Cell failed = NIL;
        if (evaluate)
            failed = evalCatching(stackAt(top));
        else
            machine::unwindValue(stackAt(top));
        Cell head = resultHead;
        stackPointer() = top;
        if (failed == NIL && isChar(head)) {
            startOutput();
            addEscaped(charCode(head), '"');
            addDeferredTail(evaluate ? in.sprint : in.nsprint, top - 1);
        } else if (evaluate) {
            if (failed != NIL) machine::push(failed);
            startOutput();
            addText("\" ++ [");
            addBraced(stackPointer());
            addDeferredTail(in.lprint, top - 1);
        } else {
            startOutput();
            addText("\" ++ [");
            addDeferred(in.nprint, 0, top);
            addDeferredTail(in.nlprint, top - 1);
        }
    }
    handOver(base);
}

void printListTail(int base) { listTail(base, true); }
void printGraphListTail(int base) { listTail(base, false); }
void printStringTail(int base) { stringTail(base, true); }
void printGraphStringTail(int base) { stringTail(base, false); }

const PrimEntry TABLE[] = {
    {"print", 3, printValue},
    {"nprint", 3, printGraph},
    {"lprint", 2, printListTail},
    {"nlprint", 2, printGraphListTail},
    {"sprint", 2, printStringTail},
    {"nsprint", 2, printGraphStringTail},
    {"primShowsInt", 3, showsNumber},
    {"primShowsInteger", 3, showsNumber},
    {"primShowsFloat", 3, showsNumber},
    {"primShowsDouble", 3, showsNumber},
    {nullptr, 0, nullptr},
};

// The printer names themselves are made with the other internal names;
// what is left here is the accumulator, a root while a primitive builds
// it and empty between commands.
void printingControl(int code) {
    switch (code) {
    case driver::MARK: accumulator = markLive(accumulator); break;
    case driver::RESET:
    case driver::BREAK:
    case driver::EXIT:
        accumulator = NIL;
        resetProgramErrorReport();
        break;
    default: break;
    }
}

PrimModule module_ = {printingControl, TABLE, nullptr};

}  // namespace

PrimModule& printingModule() { return module_; }

}  // namespace prims::detail
