// Parse-time checks run by the rule actions: precedences and fixity
// declarations, operator-chain resolution by fixity, class predicates and
// instance heads, do blocks, data type left-hand sides, and the disabled
// record extension.
#include "driver/driver.h"
#include "input/detail.h"
#include "prims/prims.h"
#include "input/input.h"
#include "static/declarations.h"

namespace input::detail {

using namespace storage;
using namespace shape;

namespace {

struct Fixity {
    int precedence;
    int associativity;
};

// Declared fixity by the operator's Text (a qualifier is ignored); any
// operator without a declaration is non-associative with precedence 9.
Fixity fixityOf(Cell op) {
    int syntax = identSyntax(op);
    if (syntax == NO_FIXITY) syntax = DEFAULT_SYNTAX;
    return {syntaxPrec(syntax), syntaxAssoc(syntax)};
}

// The head of a type application and the number of arguments below it.
Cell typeHead(Cell type, int& arguments) {
    arguments = 0;
    while (isAp(type)) {
        type = fst(type);
        ++arguments;
    }
    return type;
}

bool isConstructorName(Cell c) {
    return isTagged(c, CON_NAME) || (isQualIdent(c) && isTagged(qualIdent(c), CON_NAME));
}

// The operand field of the node under a negation: the right operand of an
// operator node, or the operand of the chain's head.
Cell& negatedOperand(Cell node) {
    return isTagged(node, INFIXHEAD) ? headOperand(node) : opNodeRight(node);
}

Cell negateOperand(Cell x) {
    if (isInt(x)) return makeInt(-intValue(x));
    if (isBignum(x)) return prims::bigNegate(x);
    if (isDouble(x)) return makeDouble(-doubleValue(x));
    return ap(input::builtin(input::Builtin::NEGATE), x);
}

}  // namespace

Cell checkPrecedence(Cell number) {
    if (!isInt(number) || intValue(number) < MIN_PRECEDENCE || intValue(number) > MAX_PRECEDENCE)
        driver::errorMessage(state().row, "Precedence value must be an integer in the range [%d..%d]",
                             MIN_PRECEDENCE, MAX_PRECEDENCE);
    return number;
}

void declareFixity(int line, Cell ops, Cell precedence, int associativity) {
    int syntax = associativity + intValue(precedence);
    for (Cell xs = ops; xs != NIL; xs = snd(xs)) {
        recordSyntax(line, textOf(fst(xs)), syntax);
        analysis::addFixityOperator(fst(xs));
    }
}

// Operator-precedence parsing of a chain, from its right end.  Operator
// nodes wait on a stack linked through their own chain fields until an
// operator of lower precedence (or the chain's head) is reached; a waiting
// node that binds tighter than the operator now looked at becomes that
// operator's right operand.  The chain and the stack are kept in two
// evaluation-stack slots because negating a literal allocates.
Cell resolveFixity(Cell chain) {
    pushSlot(chain);
    int base = stackPointer();
    pushSlot(NIL);
    Cell& e = stackAt(base);
    Cell& pending = stackAt(base + 1);
    while (!isTagged(e, INFIXHEAD)) {
        if (isTagged(e, INFIXNEG)) {
            Cell inner = negatedNode(e);
            if (pending != NIL) {
                Cell right = opNodeOperator(pending);
                Fixity f = fixityOf(right);
                if (f.precedence == NEGATION_PRECEDENCE && f.associativity != LEFT_ASS)
                    driver::errorMessage(state().row, "Ambiguous use of unary minus with \"%s\"", identToStr(right));
                if (f.precedence > NEGATION_PRECEDENCE) {
                    Cell t = pending;
                    pending = opNodeChain(t);
                    opNodeChain(t) = negatedOperand(inner);
                    negatedOperand(inner) = t;
                    continue;
                }
            }
            Cell negated = negateOperand(negatedOperand(inner));
            negatedOperand(inner) = negated;
            e = inner;
            continue;
        }
        if (pending != NIL) {
            Cell left = opNodeOperator(e);
            Cell right = opNodeOperator(pending);
            Fixity f1 = fixityOf(left);
            Fixity f2 = fixityOf(right);
            if (f1.precedence == f2.precedence && !(f1.associativity == f2.associativity && f1.associativity != NON_ASS))
                driver::errorMessage(state().row, "Ambiguous use of operator \"%s\" with \"%s\"", identToStr(left),
                                     identToStr(right));
            if (f2.precedence > f1.precedence ||
                (f2.precedence == f1.precedence && f1.associativity == RIGHT_ASS)) {
                Cell t = pending;
                pending = opNodeChain(t);
                opNodeChain(t) = opNodeRight(e);
                opNodeRight(e) = t;
                continue;
            }
        }
        Cell next = opNodeChain(e);
        opNodeChain(e) = pending;
        pending = e;
        e = next;
    }
    Cell result = headOperand(e);
    while (pending != NIL) {
        Cell t = pending;
        pending = opNodeChain(t);
        opNodeChain(t) = result;
        result = t;
    }
    stackPointer() = base - 1;
    return result;
}

// A class predicate C a: a constructor name applied to one type variable.
Cell checkPredicate(Cell type) {
    int arguments;
    Cell head = typeHead(type, arguments);
    if (!isConstructorName(head)) reportSyntaxError("class expression");
    if (arguments != 1)
        driver::errorMessage(state().row, "Class \"%s\" must have exactly one argument", identToStr(head));
    if (!isTagged(snd(type), VAR_NAME))
        driver::errorMessage(state().row, "Argument of class \"%s\" must be a variable", identToStr(head));
    return type;
}

Cell checkPredicates(Cell types) {
    for (Cell xs = types; xs != NIL; xs = snd(xs)) checkPredicate(fst(xs));
    return types;
}

Cell checkClassHeader(Cell type) { return checkPredicate(type); }

// An instance head C (T a1 ... an): T a type constructor (named, a tuple,
// or a built-in one) applied to type variables only.
Cell checkInstanceHeader(Cell type) {
    int arguments;
    Cell head = typeHead(type, arguments);
    if (!isConstructorName(head)) reportSyntaxError("class expression");
    if (arguments != 1)
        driver::errorMessage(state().row, "Class \"%s\" must have exactly one argument", identToStr(head));
    Cell instanceType = snd(type);
    int typeArguments;
    Cell tycon = typeHead(instanceType, typeArguments);
    bool builtinType = tycon == input::builtin(input::Builtin::ARROW_TYPE) ||
                       tycon == input::builtin(input::Builtin::LIST_TYPE) ||
                       tycon == input::builtin(input::Builtin::UNIT_TYPE);
    if (!isConstructorName(tycon) && !isTuple(tycon) && !builtinType)
        driver::errorMessage(state().row, "Illegal type expression in instance declaration");
    for (Cell t = instanceType; isAp(t); t = fst(t))
        if (!isTagged(snd(t), VAR_NAME)) driver::errorMessage(state().row, "Type variable expected in instance type");
    return type;
}

// Statements arrive last first; the result is pair(final expression, the
// other statements in source order).
Cell checkDoBlock(Cell statements) {
    Cell last = fst(statements);
    if (!isTagged(last, EXPR_QUAL))
        driver::errorMessage(state().row, "Last generator in do {...} must be an expression");
    Cell rest = reverseList(snd(statements));
    snd(statements) = rest;  // keeps the reversed statements reachable from the block's slot
    return makePair(snd(last), rest);
}

Cell checkDataLhs(Cell type) {
    Cell head = type;
    while (isAp(head) && isTagged(snd(head), VAR_NAME)) head = fst(head);
    if (!isTagged(head, CON_NAME)) driver::errorMessage(state().row, "Illegal left hand side in datatype definition");
    return type;
}

void recordsDisabled(const char* where) {
    driver::errorMessage(state().row,
                         "Attempt to use Typed Records with Extensions\nwhile parsing %s. "
                         "This feature is disabled in this build of Tarn.",
                         where);
}

}  // namespace input::detail
