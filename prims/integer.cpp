// Integer primitives, on the services of bignum.cpp.  Of two arguments the
// first is evaluated first and stays on the stack while the second is
// evaluated, so that it survives a collection: its own slot in the frame
// takes its value, so nothing more is pushed and a chain of nested
// arithmetic costs no more than its frames.
#include "prims/results.h"

namespace prims::detail {

using namespace storage;
using machine::argument;
using machine::eval;
using machine::overwriteRedex;

namespace {

inline Cell integerArgument(int base, int arity, int k) {
    eval(argument(base, arity, k));
    return machine::resultHead;
}

// Returns y; x is then firstValue(base).
inline Cell bothArguments(int base) {
    argument(base, 2, 1) = integerArgument(base, 2, 1);
    return integerArgument(base, 2, 2);
}
inline Cell firstValue(int base) { return argument(base, 2, 1); }

template <Cell (*Op)(Cell, Cell)>
void arithmetic(int base) {
    Cell y = bothArguments(base);
    overwriteRedex(base, Op(firstValue(base), y));
}

void quotRemInteger(int base) {
    Cell y = bothArguments(base);
    Cell pair = bigQuotRem(firstValue(base), y);
    if (pair == NIL) machine::failEvaluation(base);
    overwriteRedex(base, pair);
}

void negInteger(int base) { overwriteRedex(base, bigNegate(integerArgument(base, 1, 1))); }

// Zero is even; otherwise the least significant base-100 digit decides.
void evenInteger(int base) {
    Cell x = integerArgument(base, 1, 1);
    overwriteRedex(base, boolValue(x == BIG_ZERO || intValue(fst(snd(x))) % 2 == 0));
}

void intToInteger(int base) {
    eval(argument(base, 1, 1));
    overwriteRedex(base, bigFromInt(machine::resultInt));
}

void integerToInt(int base) {
    int n;
    if (!bigToInt(integerArgument(base, 1, 1), n)) machine::failEvaluation(base);
    overwriteRedex(base, makeInt(n));
}

// In the large profile a Double is the nearest double to the Integer.
void integerToDouble(int base) {
    overwriteRedex(base, makeDouble(bigScaledToDouble(integerArgument(base, 1, 1), 0)));
}
constexpr Prim INTEGER_TO_DOUBLE = LARGE_PROFILE ? integerToDouble : integerToFloat;

void eqInteger(int base) {
    Cell y = bothArguments(base);
    overwriteRedex(base, boolValue(bigCompare(firstValue(base), y) == 0));
}

void cmpInteger(int base) {
    Cell y = bothArguments(base);
    overwriteRedex(base, orderingValue(bigCompare(firstValue(base), y)));
}

template <Relation R>
void relation(int base) {
    Cell y = bothArguments(base);
    overwriteRedex(base, boolValue(R(bigCompare(firstValue(base), y))));
}
template <Relation R>
void choice(int base) {
    Cell y = bothArguments(base);
    Cell x = firstValue(base);
    overwriteRedex(base, R(bigCompare(x, y)) ? x : y);
}

const PrimEntry TABLE[] = {
    {"primPlusInteger", 2, arithmetic<bigAdd>},
    {"primMinusInteger", 2, arithmetic<bigSub>},
    {"primMulInteger", 2, arithmetic<bigMul>},
    {"primQrmInteger", 2, quotRemInteger},
    {"primNegInteger", 1, negInteger},
    {"primEvenInteger", 1, evenInteger},
    {"primIntToInteger", 1, intToInteger},
    {"primIntegerToInt", 1, integerToInt},
    {"primIntegerToFloat", 1, integerToFloat},
    {"primIntegerToDouble", 1, INTEGER_TO_DOUBLE},
    {"primEqInteger", 2, eqInteger},
    {"primCmpInteger", 2, cmpInteger},
    RELATION_ROWS("Integer", relation, choice),
    {nullptr, 0, nullptr},
};

PrimModule module_ = {integerControl, TABLE, nullptr};

}  // namespace

void integerToFloat(int base) { overwriteRedex(base, makeFloat(bigToFloat(integerArgument(base, 1, 1)))); }

PrimModule& integerModule() { return module_; }

}  // namespace prims::detail
