// Printing expressions in Haskell syntax: parse trees, trees after type
// checking (whose dictionary arguments are hidden) and run-time graphs.
// Operators are printed infix by their fixity with the fewest parentheses;
// local definitions, case alternatives and do blocks are abbreviated.
#include <algorithm>
#include <vector>

#include "console/console.h"
#include "input/input.h"
#include "output/internal.h"
#include "prims/prims.h"
#include "types/types.h"

namespace output {

using namespace storage;
using detail::putChar;
using detail::putNumber;
using detail::putStr;
using detail::state;

namespace {

// Node shapes, as the parser and the type checker build them.
inline Cell ifCondition(Cell e) { return fst(snd(e)); }      // IF_EXPR(c, (t, e))
inline Cell ifThen(Cell e) { return fst(snd(snd(e))); }
inline Cell ifElse(Cell e) { return snd(snd(snd(e))); }
inline Cell lambdaPatterns(Cell e) { return fst(snd(e)); }   // LAMBDA(patterns, rhs)
inline Cell lambdaBody(Cell e) { return snd(snd(e)); }
inline Cell letBody(Cell e) { return snd(snd(e)); }          // LET_EXPR(bindings, body)
inline Cell caseScrutinee(Cell e) { return fst(snd(e)); }    // CASE_EXPR(e, alternatives)
inline Cell sigExpression(Cell e) { return fst(snd(e)); }    // SIG_EXPR(e, type)
inline Cell sigType(Cell e) { return snd(snd(e)); }
inline Cell asVariable(Cell e) { return fst(snd(e)); }       // AS_PAT(v, pattern)
inline Cell asPattern(Cell e) { return snd(snd(e)); }
inline Cell compElement(Cell e) { return fst(snd(e)); }      // LIST_COMP(e, qualifiers)
inline Cell compQualifiers(Cell e) { return snd(snd(e)); }
// MONAD_COMP((dictionaries), (e, qualifiers))
inline Cell monadCompElement(Cell e) { return fst(snd(snd(e))); }
inline Cell monadCompQualifiers(Cell e) { return snd(snd(snd(e))); }
inline Cell genPattern(Cell q) { return fst(snd(q)); }       // GEN_QUAL(pattern, e)
inline Cell genExpression(Cell q) { return snd(snd(q)); }
inline Cell recordConstructor(Cell e) { return fst(snd(e)); }  // RECORD_CON(K, fields)
inline Cell recordFields(Cell e) { return snd(snd(e)); }
inline Cell updateRecord(Cell e) { return fst(snd(e)); }     // RECORD_UPD(e, (constructors, fields))
// The first snd steps over the tag, the second over the record and the third over the
// constructors, which are never printed.
inline Cell updateFields(Cell e) { return snd(snd(snd(e))); }
// A right-hand side (line, expression).
inline bool isPlainRhs(Cell r) { return isAp(r) && isInt(fst(r)); }
inline Cell rhsExpression(Cell r) { return snd(r); }

constexpr int CHAR_SHIFT_OUT = 14;  // \SO, which a following H would turn into \SOH

// Letters as the lexer classes them: ASCII and the ISO-8859-1 letters.
bool isLetter(int c) {
    // 215 and 247 are the multiplication and division signs, the two codes in the upper ISO-8859-1
    // range that are not letters. The ranges need a code of 0 to 255, so characters taken from a
    // string must come through firstChar.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 255 && c != 215 && c != 247);
}
bool isDigit(int c) { return c >= '0' && c <= '9'; }
// Without the cast, a char above 127 would be negative where char is signed, and accented letters
// would fail isLetter. An empty string gives 0, which is neither a letter nor a digit.
int firstChar(const char* s) { return static_cast<unsigned char>(s[0]); }

// Dictionary arguments are inserted by the type checker; they are not
// part of what the user wrote.
bool isDictionaryArgument(Cell a) {
    // The last case is a dictionary selected out of another one, an application whose function is
    // a selector. Only the outermost function is looked at, so a selection from a selection is
    // recognised too.
    return isTagged(a, DICT_PARAM) || isTagged(a, DICT_BLOCK) || (isAp(a) && isDictSelector(fst(a)));
}

// A right-hand side (line, expression) stands for its expression.
void putBody(Cell body, int context) {
    if (isPlainRhs(body))
        putExp(rhsExpression(body), context);
    else
        putExp(body, context);
}

void putCharLiteral(int c) {
    putChar('\'');
    putStr(input::charToSource(c, '\''));
    putChar('\'');
}

// The text store keeps a NUL as backslash-0 and a backslash as two
// backslashes.  "\&" keeps an escape from absorbing the next character on
// reading back: \SO before H, and a numeric escape before a digit.
void putStringLiteral(Text t) {
    const char* s = textString(t);
    putChar('"');
    bool afterShiftOut = false;
    bool afterNumeric = false;
    while (*s != '\0') {
        int c = static_cast<unsigned char>(*s++);
        // At this point s is already past the backslash, so *s is the second byte of a stored
        // pair. Backslash and 0 give code 0, two backslashes give one, and s moves on so that the
        // second byte is not printed again. A backslash before anything else stands for itself.
        if (c == '\\' && (*s == '0' || *s == '\\')) c = *s++ == '0' ? 0 : '\\';
        // Both flags still describe the previous character here, so this test must come before
        // they are set anew below. A character shown as \200 and followed by the digit 1 comes out
        // as \200\&1.
        if ((afterShiftOut && c == 'H') || (afterNumeric && isDigit(c))) putStr("\\&");
        const char* source = input::charToSource(c, '"');
        putStr(source);
        afterShiftOut = c == CHAR_SHIFT_OUT;
        // The flag is taken from the printed form, not from the code, so it follows whatever
        // charToSource chose. The test for the backslash comes first and keeps source + 1 inside
        // the string.
        afterNumeric = source[0] == '\\' && isDigit(firstChar(source + 1));
    }
    putChar('"');
}

void putBignum(Cell big, int context) {
    // A minus sign in argument position would read as a subtraction, so a negative number is
    // wrapped there: f (-5).
    bool paren = isTagged(big, BIG_NEG) && context > PREC_APPLY;
    if (paren) putChar('(');
    putStr(prims::bigDecimalText(big).c_str());
    if (paren) putChar(')');
}

void putQualName(Cell q) {
    const char* ident = textString(textOf(qualIdent(q)));
    // The identifier part alone decides about the parentheses, because the full text starts with
    // the qualifier even when the name is an operator. The parentheses then go round the whole
    // qualified name.
    bool plain = isLetter(firstChar(ident)) || ident[0] == '_';
    if (!plain) putChar('(');
    putStr(identToStr(q));
    if (!plain) putChar(')');
}

// o with left operand l and right operand r at context c: parenthesised
// when o binds less tightly than c; an operand on o's associative side is
// printed at o's own precedence, the other one level tighter.
void putInfixCells(Text op, int syntax, Cell left, Cell right, int context) {
    int p = syntaxPrec(syntax);
    int assoc = syntaxAssoc(syntax);
    if (p < context) putChar('(');
    // With a left-associative operator of precedence 6, the left operand is printed at 6 and the
    // right one at 7. So (a - b) - c needs no parentheses, while a - (b - c) keeps them because 6
    // < 7. A non-associative operator gets p + 1 on both sides.
    putExp(left, assoc == LEFT_ASS ? p : p + 1);
    putChar(' ');
    putOperator(op);
    putChar(' ');
    putExp(right, assoc == RIGHT_ASS ? p : p + 1);
    if (p < context) putChar(')');
}

// n+k: the variable and the number k, with the fixity of "+".
void putAddPattern(Cell addpat, Cell var, int context) {
    Text plus = internText("+");
    int syntax = operatorSyntax(plus);
    int p = syntaxPrec(syntax);
    if (p < context) putChar('(');
    putExp(var, syntaxAssoc(syntax) == LEFT_ASS ? p : p + 1);
    putStr(" + ");
    // The second half of the ADDPAT cell is the number k itself and not an expression, so it must
    // not go through putExp.
    putNumber(snd(addpat));
    if (p < context) putChar(')');
}

void putTuple(int k, const std::vector<Cell>& args, int context) {
    int i = static_cast<int>(args.size());
    // Only a tuple constructor with more arguments than components is an application that may need
    // outer parentheses; otherwise the tuple's own are enough.
    bool paren = k < i && context > PREC_APPLY;
    if (paren) putChar('(');
    putChar('(');
    if (i >= k) {
        for (int j = 0; j < k; ++j) {
            if (j > 0) putChar(',');
            putExp(args[j], PREC_TOP);
        }
    } else {
        // A partly applied tuple shows its missing components as empty places. For k = 3 and one
        // argument, this loop prints the argument and a comma and the next adds k - i - 1 = 1
        // comma, giving (a,,), with k - 1 commas in all.
        for (int j = 0; j < i; ++j) {
            putExp(args[j], PREC_TOP);
            putChar(',');
        }
        for (int j = 0; j < k - i - 1; ++j) putChar(',');
    }
    putChar(')');
    for (int j = k; j < i; ++j) {
        putChar(' ');
        putExp(args[j], PREC_ARGUMENT);
    }
    if (paren) putChar(')');
}

void putPrefix(Cell head, const char* headText, const std::vector<Cell>& args, int context) {
    bool paren = context > PREC_APPLY;
    if (paren) putChar('(');
    // A headText replaces the head for cells that have no useful printed form of their own;
    // otherwise the head is printed as an argument, so that a lambda or another application in
    // function position gets parentheses.
    if (headText != nullptr)
        putStr(headText);
    else
        putExp(head, PREC_ARGUMENT);
    for (Cell a : args) {
        putChar(' ');
        putExp(a, PREC_ARGUMENT);
    }
    if (paren) putChar(')');
}

// A numeric literal is typed into a conversion applied to it; only the
// literal is shown.
bool isLiteralConversion(Cell head, Cell arg) {
    const types::Builtins& b = types::builtins();
    return (head == b.nameFromInt && isInt(arg)) || (head == b.nameFromInteger && isBignum(arg)) ||
           (head == b.nameFromDouble && isDouble(arg));
}

void putApplication(Cell e, int context) {
    // The spine is walked from the outermost application inwards, so the arguments are collected
    // last first and must be reversed. Dictionary arguments are dropped on the way, and every
    // count below is of the visible arguments only.
    std::vector<Cell> args;
    Cell head = e;
    for (; isAp(head); head = fst(head))
        if (!isDictionaryArgument(snd(head))) args.push_back(snd(head));
    std::reverse(args.begin(), args.end());
    int i = static_cast<int>(args.size());
    // An overloaded name applied to nothing but dictionaries prints as the bare name, in the
    // caller's context since no application is left to see.
    if (i == 0) {
        putExp(head, context);
        return;
    }
    Text op = 0;
    bool haveOp = false;
    if (isTagged(head, VAR_NAME) || isTagged(head, VAR_SYMBOL) || isTagged(head, CON_NAME) ||
        isTagged(head, CON_SYMBOL)) {
        op = textOf(head);
        haveOp = true;
    } else if (isName(head)) {
        // This test needs the dictionaries gone already: fromInteger applied to a dictionary and 5
        // has one visible argument here and prints as 5.
        if (i == 1 && isLiteralConversion(head, args[0])) {
            putExp(args[0], context);
            return;
        }
        op = name(head).text;
        haveOp = true;
    } else if (isTagged(head, ADDPAT)) {
        if (i == 1)
            putAddPattern(head, args[0], context);
        else
            putPrefix(head, "ADDPAT", args, context);
        return;
    } else if (isTuple(head)) {
        putTuple(tupleArity(head), args, context);
        return;
    }
    // A head without a text, such as a lambda or a let, counts as having no fixity and so goes to
    // the prefix form.
    int syntax = haveOp ? operatorSyntax(op) : NO_FIXITY;
    if (syntax == NO_FIXITY) {
        putPrefix(head, nullptr, args, context);
    } else if (i == 1) {
        // One argument makes a left section. Its operand is printed at PREC_APPLY, so f x stays
        // bare but an infix expression of precedence 9 or less is wrapped, as in ((a + b) *).
        putChar('(');
        putExp(args[0], PREC_APPLY);
        putChar(' ');
        putOperator(op);
        putChar(')');
    } else if (i == 2) {
        putInfixCells(op, syntax, args[0], args[1], context);
    } else {
        bool paren = context > PREC_APPLY;
        if (paren) putChar('(');
        // PREC_ARGUMENT is above every operator precedence, which forces parentheses round the
        // infix part before the further arguments follow, as in (f . g) x.
        putInfixCells(op, syntax, args[0], args[1], PREC_ARGUMENT);
        for (int j = 2; j < i; ++j) {
            putChar(' ');
            putExp(args[j], PREC_ARGUMENT);
        }
        if (paren) putChar(')');
    }
}

// Leading dictionary parameters were added by the type checker and are
// skipped; a lambda of nothing else is just its body.
void putLambda(Cell e, int context) {
    Cell patterns = lambdaPatterns(e);
    Cell body = lambdaBody(e);
    while (isPair(patterns) && isTagged(fst(patterns), DICT_PARAM)) patterns = snd(patterns);
    if (patterns == NIL) {
        // The lambda vanishes here, so its body takes over the caller's context; PREC_TOP would
        // lose parentheses the body needs where it stands.
        putBody(body, context);
        return;
    }
    // PREC_TOP is the only context below this threshold, so a lambda is bare only there. Its body
    // extends as far right as possible and would swallow whatever came after it.
    bool paren = context >= PREC_LAMBDA;
    if (paren) putChar('(');
    putChar('\\');
    for (Cell ps = patterns; isPair(ps); ps = snd(ps)) {
        if (ps != patterns) putChar(' ');
        putExp(fst(ps), PREC_ARGUMENT);
    }
    putStr(" -> ");
    putBody(body, PREC_TOP);
    if (paren) putChar(')');
}

void putQualifier(Cell q) {
    if (isTagged(q, GUARD_QUAL)) {
        putExp(snd(q), PREC_TOP);
    } else if (isTagged(q, LET_QUAL)) {
        putStr("let {...}");
    } else if (isTagged(q, GEN_QUAL)) {
        // A generator's pattern is printed as an argument, so an infix pattern is wrapped: (x :
        // xs)<-ys.
        putExp(genPattern(q), PREC_ARGUMENT);
        putStr("<-");
        putExp(genExpression(q), PREC_TOP);
    }
    // An expression statement (EXPR_QUAL) prints nothing.
}

void putComprehension(Cell element, Cell qualifiers) {
    putStr("[ ");
    putExp(element, PREC_TOP);
    for (Cell qs = qualifiers; isPair(qs); qs = snd(qs)) {
        // The first qualifier is told by its list cell, not its content, and gets the bar; later
        // ones get a comma, as in [ x | x<-xs, p ].
        putStr(qs == qualifiers ? " | " : ", ");
        putQualifier(fst(qs));
    }
    putStr(" ]");
}

Text fieldText(Cell c) {
    if (isVar(c)) return textOf(c);
    if (isName(c)) return name(c).text;
    // -1 marks a cell that is neither a variable nor a Name. Callers must test for it before
    // comparing two results, or two unrelated expressions would seem to have the same text.
    return -1;
}

// A field binding is f = e, or f alone (a variable standing for itself).
void putFieldBindings(Cell bindings) {
    putChar('{');
    for (Cell bs = bindings; isPair(bs); bs = snd(bs)) {
        if (bs != bindings) putStr(", ");
        Cell b = fst(bs);
        if (!isAp(b)) {
            putExp(b, PREC_TOP);
        } else if (fieldText(fst(b)) != -1 && fieldText(fst(b)) == fieldText(snd(b))) {
            putExp(fst(b), PREC_TOP);
        } else {
            putExp(fst(b), PREC_TOP);
            putStr(" = ");
            putExp(snd(b), PREC_TOP);
        }
    }
    putChar('}');
}

void putInstance(Inst in) {
    putStr(textString(cclass(inst(in).cls).text));
    putChar('_');
    putType(inst(in).head, PREC_TOP);
}

void putCell(Cell e, int context) {
    // Reached only through putExp, which counts the nesting. Subexpressions must go back through
    // putExp and not call this directly, or the depth limit would not see them.
    switch (cellKind(e)) {
    case INDIRECT:
        // The indirection is shown instead of being followed silently, and it uses up a nesting
        // level, so a chain of indirections that loops ends in "..." too.
        putChar('^');
        putExp(snd(e), PREC_ARGUMENT);
        break;
    case FREE_PAIR: putStr("{free!}"); break;
    case VAR_NAME:
    case VAR_SYMBOL:
    case DICT_PARAM:
    case CON_NAME:
    case CON_SYMBOL: putName(textOf(e)); break;
    case QUAL_NAME: putQualName(e); break;
    case STRING_LIT: putStringLiteral(textOf(e)); break;
    case INT_VALUE: putNumber(intValue(e)); break;
    case DICT_BLOCK:
        putStr("{dict");
        // The cell's own number is printed to tell dictionaries apart; their contents are not
        // walked.
        putNumber(e);
        putChar('}');
        break;
    case DICTMOVED: putStr("{...}"); break;
    case LET_EXPR: {
        bool paren = context >= PREC_LET;
        if (paren) putChar('(');
        putStr("let {...} in ");
        // At PREC_LET a let or a lambda directly in the body is itself parenthesised, while an if
        // is not, because PREC_LET lies below PREC_IF.
        putBody(letBody(e), PREC_LET);
        if (paren) putChar(')');
        break;
    }
    case IF_EXPR: {
        // The three parts are printed at PREC_IF as well, so a nested if, let or lambda is
        // wrapped, but an operator expression, whose precedence is at least 0, is not.
        bool paren = context >= PREC_IF;
        if (paren) putChar('(');
        putStr("if ");
        putExp(ifCondition(e), PREC_IF);
        putStr(" then ");
        putExp(ifThen(e), PREC_IF);
        putStr(" else ");
        putExp(ifElse(e), PREC_IF);
        if (paren) putChar(')');
        break;
    }
    case LAMBDA: putLambda(e, context); break;
    case LIST_EXPR:
        putChar('[');
        for (Cell xs = snd(e); isPair(xs); xs = snd(xs)) {
            if (xs != snd(e)) putChar(',');
            putExp(fst(xs), PREC_TOP);
        }
        putChar(']');
        break;
    case DO_EXPR: putStr("do {...}"); break;
    case LIST_COMP: putComprehension(compElement(e), compQualifiers(e)); break;
    case MONAD_COMP: putComprehension(monadCompElement(e), monadCompQualifiers(e)); break;
    case AS_PAT:
        putExp(asVariable(e), PREC_TOP);
        putChar('@');
        putExp(asPattern(e), PREC_ARGUMENT);
        break;
    case SIG_EXPR: {
        bool paren = context >= PREC_SIG;
        if (paren) putChar('(');
        // At PREC_IF an if, let or lambda is wrapped; left bare, its last part would take the type
        // signature for its own.
        putExp(sigExpression(e), PREC_IF);
        putStr(" :: ");
        Cell type = sigType(e);
        // putQualifiedType expects the type without its scheme wrapper, so a scheme is opened
        // first and any other type is passed as it is.
        detail::putQualifiedType(types::isScheme(type) ? types::schemeBody(type) : type);
        if (paren) putChar(')');
        break;
    }
    case CASE_EXPR:
        putStr("case ");
        putExp(caseScrutinee(e), PREC_TOP);
        putStr(" of {...}");
        break;
    case LAZY_PAT:
        putChar('~');
        putExp(snd(e), PREC_ARGUMENT);
        break;
    case RUNST: {
        // Printed by hand as a prefix application, with the same threshold as putPrefix.
        bool paren = context > PREC_APPLY;
        if (paren) putChar('(');
        putStr("runST ");
        putExp(snd(e), PREC_ARGUMENT);
        if (paren) putChar(')');
        break;
    }
    case BOXED_FLOAT: putStr(floatToText(floatValue(e))); break;
    case BOXED_DOUBLE: putStr(prims::doubleToText(doubleValue(e))); break;
    case BIG_POS:
    case BIG_NEG:
    case BIG_ZERO: putBignum(e, context); break;
    case RECORD_CON:
        putExp(recordConstructor(e), PREC_ARGUMENT);
        putFieldBindings(recordFields(e));
        break;
    case RECORD_UPD:
        putExp(updateRecord(e), PREC_ARGUMENT);
        putFieldBindings(updateFields(e));
        break;
    case WILDCARD: putChar('_'); break;
    case NAME: putName(name(e).text); break;
    case DICT_SELECTOR:
        putChar('#');
        putNumber(dictSlotOf(e));
        break;
    case INSTANCE: putInstance(e); break;
    case TUPLE:
        putChar('(');
        // Starting at 1 gives one comma fewer than the arity: (,,) for 3.
        for (int i = 1; i < tupleArity(e); ++i) putChar(',');
        putChar(')');
        break;
    case AP: putApplication(e, context); break;
    case CHAR_VALUE: putCharLiteral(charCode(e)); break;
    default:
        // A kind with no case above still leaves a trace, its cell number, instead of printing
        // nothing.
        putChar('$');
        putNumber(e);
        break;
    }
}

}  // namespace

void putExp(Cell e, int context) {
    detail::State& s = state();
    // Depths 0 to 15 are printed, and an expression nested inside 16 open ones becomes "...". The
    // return comes before the increment, so the count stays balanced.
    if (s.depth >= MAX_PRINT_DEPTH) {
        putStr("...");
        return;
    }
    ++s.depth;
    putCell(e, context);
    --s.depth;
}

void printExpression(FILE* stream, Cell e) {
    state().stream = stream;
    // Each top-level print gets the full nesting allowance. For the same reason this must not be
    // called while putExp is running: the reset would spoil the outer count, which putExp would
    // then decrement below 0. Nested printing uses putExp.
    state().depth = 0;
    putExp(e, PREC_TOP);
}

void putName(Text t) {
    const char* s = textString(t);
    int c = firstChar(s);
    // The two brackets let names such as [] and () through without a second pair of parentheses,
    // and an empty name prints as nothing at all. A symbol such as + becomes (+).
    bool plain = c == '\0' || isLetter(c) || c == '_' || c == '[' || c == '(';
    if (!plain) putChar('(');
    putStr(s);
    if (!plain) putChar(')');
}

void putOperator(Text t) {
    const char* s = textString(t);
    // A name starting with a letter needs backquotes to stand between operands, constructors
    // included; symbols are printed as they are.
    bool identifier = isLetter(firstChar(s));
    if (identifier) putChar('`');
    putStr(s);
    if (identifier) putChar('`');
}

}  // namespace output
