// Int, Char, Float and Double primitives.  Int is two's complement of the
// profile's width (16 bits, or 32 in the large profile) and wraps without a
// report; Char codes are 0..255; Float is an IEEE single.  Double is an
// IEEE double in the large profile; in the standard profile it is a single
// too, and every Double row shares its Float twin's routine.
//
// The prelude declares the rows whose arguments tell the type (arithmetic,
// comparison, the elementary functions, truncation, decoding) once for
// both floating types, so in the large profile their routines look at the
// box of the first argument.  The rows whose result type alone decides
// (pi, the conversion of an Int, encoding, the digit and exponent
// constants) have a Float and a Double form.
//
// Two-argument rows evaluate the first argument and read its value from
// the result registers before the second evaluation overwrites them.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>

#include "prims/results.h"

namespace prims::detail {

using namespace storage;
using machine::argument;
using machine::eval;
using machine::failEvaluation;
using machine::overwriteRedex;

namespace {

// Wide enough for any sum, difference, product or quotient of two Ints,
// so that the result wraps when it is made an Int instead of overflowing.
using Wide = std::conditional_t<LARGE_PROFILE, int64_t, int>;
using IntLimits = std::numeric_limits<IntValue>;
// 2^(width of Int): the modulus of the wrap.
constexpr double INT_MODULUS = 2.0 * (static_cast<double>(IntLimits::max()) + 1);

inline Wide intArgument(int base, int arity, int k) {
    eval(argument(base, arity, k));
    return machine::resultInt;
}
inline int charArgument(int base, int arity, int k) {
    eval(argument(base, arity, k));
    return charCode(machine::resultHead);
}

// n taken modulo 2^(width of Int), as a signed Int.
inline void intResult(int base, Wide n) { overwriteRedex(base, makeInt(static_cast<IntValue>(n))); }

// ---------------------------------------------------------------- Int

void minInt(int) { machine::push(makeInt(IntLimits::min())); }
void maxInt(int) { machine::push(makeInt(IntLimits::max())); }

template <Wide (*Op)(Wide, Wide)>
void intArithmetic(int base) {
    Wide x = intArgument(base, 2, 1);
    Wide y = intArgument(base, 2, 2);
    intResult(base, Op(x, y));
}
Wide plus(Wide x, Wide y) { return x + y; }
Wide minus(Wide x, Wide y) { return x - y; }
Wide times(Wide x, Wide y) { return x * y; }

// The operands are computed in Wide, so the least Int divided by -1 is the
// representable quotient 2^(width - 1), which wraps to the least Int like
// every other overflow.
template <Wide (*Op)(Wide, Wide)>
void intDivision(int base) {
    Wide x = intArgument(base, 2, 1);
    Wide y = intArgument(base, 2, 2);
    if (y == 0) failEvaluation(base);
    intResult(base, Op(x, y));
}
Wide quot(Wide x, Wide y) { return x / y; }
Wide rem(Wide x, Wide y) { return x % y; }
// Rounded toward negative infinity: the truncated quotient, one less when
// the division is inexact and the operands differ in sign.
Wide div(Wide x, Wide y) { return x / y - (x % y != 0 && (x < 0) != (y < 0)); }
// The result takes the sign of y.
Wide mod(Wide x, Wide y) {
    Wide r = x % y;
    return r != 0 && (r < 0) != (y < 0) ? r + y : r;
}

void quotRemInt(int base) {
    Wide x = intArgument(base, 2, 1);
    Wide y = intArgument(base, 2, 2);
    if (y == 0) failEvaluation(base);
    machine::push(makeInt(static_cast<IntValue>(x / y)));
    machine::push(makeInt(static_cast<IntValue>(x % y)));
    redexPairOfTop(base);
}

void negInt(int base) { intResult(base, -intArgument(base, 1, 1)); }
void evenInt(int base) { overwriteRedex(base, boolValue(intArgument(base, 1, 1) % 2 == 0)); }
void eqInt(int base) {
    Wide x = intArgument(base, 2, 1);
    overwriteRedex(base, boolValue(x == intArgument(base, 2, 2)));
}
void cmpInt(int base) {
    Wide x = intArgument(base, 2, 1);
    overwriteRedex(base, orderingValue(x - intArgument(base, 2, 2)));
}

// Int's and Char's relations (see results.h); the first argument's value
// waits in its slot while the second is evaluated.
inline int sign(Wide difference) { return difference < 0 ? -1 : difference > 0; }
template <Relation R>
void intRelation(int base) {
    Wide x = intArgument(base, 2, 1);
    overwriteRedex(base, boolValue(R(sign(x - intArgument(base, 2, 2)))));
}
template <Relation R>
void intChoice(int base) {
    Wide x = intArgument(base, 2, 1);
    argument(base, 2, 1) = machine::resultHead;
    Wide y = intArgument(base, 2, 2);
    overwriteRedex(base, R(sign(x - y)) ? argument(base, 2, 1) : machine::resultHead);
}

// ---------------------------------------------------------------- Char

void intToChar(int base) {
    Wide x = intArgument(base, 1, 1);
    if (x < 0 || x > 255) failEvaluation(base);
    overwriteRedex(base, makeChar(static_cast<int>(x)));
}
void charToInt(int base) { overwriteRedex(base, makeInt(charArgument(base, 1, 1))); }
void eqChar(int base) {
    int x = charArgument(base, 2, 1);
    overwriteRedex(base, boolValue(x == charArgument(base, 2, 2)));
}
void cmpChar(int base) {
    int x = charArgument(base, 2, 1);
    overwriteRedex(base, orderingValue(x - charArgument(base, 2, 2)));
}

template <Relation R>
void charRelation(int base) {
    int x = charArgument(base, 2, 1);
    overwriteRedex(base, boolValue(R(x - charArgument(base, 2, 2))));
}
template <Relation R>
void charChoice(int base) {
    int x = charArgument(base, 2, 1);
    int y = charArgument(base, 2, 2);
    overwriteRedex(base, makeChar(R(x - y) ? x : y));
}

// ---------------------------------------------------------------- the floating types

// A floating representation: its value type, the register eval leaves an
// evaluated box's value in, how a result is boxed, and its constants.  A
// non-finite value is decoded from its bits, as if its exponent field were
// an ordinary one (INFINITE_EXPONENT is then the exponent of the unit in
// the last place), so that encoding the pair gives back an infinity.
struct SingleBox {
    using Value = float;
    using Bits = uint32_t;
    static constexpr int DIGITS = 24, MIN_EXP = -125, MAX_EXP = 128;
    static constexpr int INFINITE_EXPONENT = 255 - 150;
    static Value value() { return machine::resultFloat; }
    static Cell box(double x) { return makeFloat(x); }
    // m * 2^e: m converted to a single, then scaled.
    static double encode(Cell m, int e) { return std::ldexp(static_cast<double>(bigToFloat(m)), e); }
};
// (The standard profile's Double is a single: it reads none of these.)
struct DoubleBox {
    using Value = double;
    using Bits = uint64_t;
    [[maybe_unused]] static constexpr int DIGITS = 53, MIN_EXP = -1021, MAX_EXP = 1024;
    [[maybe_unused]] static constexpr int INFINITE_EXPONENT = 2047 - 1075;
    static Value value() { return machine::resultDouble; }
    static Cell box(double x) { return makeDouble(x); }
    // m * 2^e rounded once.
    static double encode(Cell m, int e) { return bigScaledToDouble(m, e); }
};
// Double's representation in this profile.
using DoubleKind = std::conditional_t<LARGE_PROFILE, DoubleBox, SingleBox>;

template <typename K>
typename K::Value floatingArgument(int base, int arity, int k) {
    eval(argument(base, arity, k));
    return K::value();
}
// Rounded to the precision of K's box.
template <typename K>
void floatingResult(int base, double x) {
    overwriteRedex(base, K::box(x));
}

// A row the prelude shares between Float and Double: the first argument is
// evaluated, and the routine for its representation goes on with its value.
template <int Arity, void (*OnSingle)(int, float), void (*OnDouble)(int, DoubleKind::Value)>
void byFirstArgument(int base) {
    eval(argument(base, Arity, 1));
    if constexpr (LARGE_PROFILE)
        if (isTagged(machine::resultHead, BOXED_DOUBLE)) return OnDouble(base, machine::resultDouble);
    OnSingle(base, machine::resultFloat);
}
// The routine of such a row: `routine` takes its parameters, then the
// representation.
#define SHARED(arity, routine, ...) \
    byFirstArgument<arity, routine<__VA_ARGS__ __VA_OPT__(, ) SingleBox>, routine<__VA_ARGS__ __VA_OPT__(, ) DoubleKind>>

template <typename Op, typename K>
void arithmeticOf(int base, typename K::Value x) {
    typename K::Value y = floatingArgument<K>(base, 2, 2);
    floatingResult<K>(base, Op{}(x, y));
}

// A divisor that is neither below nor above zero (zero, or not a number)
// has no quotient.
template <typename K>
void divideOf(int base, typename K::Value x) {
    typename K::Value y = floatingArgument<K>(base, 2, 2);
    if (!(y < 0 || y > 0)) failEvaluation(base);
    floatingResult<K>(base, x / y);
}

template <typename K>
void negateOf(int base, typename K::Value x) {
    floatingResult<K>(base, -x);
}

// Computed in double by the maths library, then rounded to K's precision.
template <double (*F)(double), typename K>
void elementaryOf(int base, typename K::Value x) {
    floatingResult<K>(base, F(x));
}
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double arcSine(double x) { return std::asin(x); }
double arcCosine(double x) { return std::acos(x); }
double arcTangent(double x) { return std::atan(x); }
double exponential(double x) { return std::exp(x); }

template <typename K>
void logOf(int base, typename K::Value x) {
    if (x <= 0) failEvaluation(base);
    floatingResult<K>(base, std::log(static_cast<double>(x)));
}
// -0.0 is not below zero: its root is -0.0.
template <typename K>
void sqrtOf(int base, typename K::Value x) {
    if (x < 0) failEvaluation(base);
    floatingResult<K>(base, std::sqrt(static_cast<double>(x)));
}

// Truncated toward zero, then the low bits of that integer as an Int.  The
// remainder by 2^(width of Int) is exact for every finite double, so
// values beyond any integer type wrap as well; infinities and NaN give 0.
template <typename K>
void toIntOf(int base, typename K::Value x) {
    double t = std::trunc(static_cast<double>(x));
    double low = std::fmod(t, INT_MODULUS);
    intResult(base, std::isfinite(low) ? static_cast<Wide>(low) : 0);
}

// (m, e) with x = m * 2^e and m of K::DIGITS bits: frexp's fraction scaled
// by 2^DIGITS.  Zero gives (0, -DIGITS).
template <typename K>
void decodeOf(int base, typename K::Value x) {
    Cell mantissa;
    int exponent;
    if (std::isfinite(x)) {
        int k = 0;
        double fraction = std::frexp(static_cast<double>(x), &k);
        mantissa = bigFromDouble(std::ldexp(fraction, K::DIGITS));
        exponent = k - K::DIGITS;
    } else {
        typename K::Bits bits;
        std::memcpy(&bits, &x, sizeof bits);
        constexpr typename K::Bits hidden = typename K::Bits{1} << (K::DIGITS - 1);
        double m = static_cast<double>((bits & (hidden - 1)) | hidden);
        mantissa = bigFromDouble(std::signbit(x) ? -m : m);
        exponent = K::INFINITE_EXPONENT;
    }
    machine::push(mantissa);
    machine::push(makeInt(exponent));
    redexPairOfTop(base);
}

// Equal unless one is below or above the other.
template <typename K>
void equalOf(int base, typename K::Value x) {
    typename K::Value y = floatingArgument<K>(base, 2, 2);
    overwriteRedex(base, boolValue(!(x < y || x > y)));
}
template <typename K>
void compareOf(int base, typename K::Value x) {
    typename K::Value y = floatingArgument<K>(base, 2, 2);
    overwriteRedex(base, orderingValue(x > y ? 1 : x == y ? 0 : -1));
}

// The relations of the floating types, on compare's sign (so that they
// agree with it where a value is not a number); /= is the negation of ==.
template <typename K>
int floatingSign(typename K::Value x, typename K::Value y) {
    return x > y ? 1 : x == y ? 0 : -1;
}
template <Relation R, typename K>
void relationOf(int base, typename K::Value x) {
    typename K::Value y = floatingArgument<K>(base, 2, 2);
    bool holds = R == unequal ? x < y || x > y : R(floatingSign<K>(x, y));
    overwriteRedex(base, boolValue(holds));
}
template <Relation R>
constexpr storage::Prim floatRelation = SHARED(2, relationOf, R);
template <Relation R, typename K>
void choiceOf(int base, typename K::Value x) {
    argument(base, 2, 1) = machine::resultHead;
    typename K::Value y = floatingArgument<K>(base, 2, 2);
    overwriteRedex(base, R(floatingSign<K>(x, y)) ? argument(base, 2, 1) : machine::resultHead);
}
template <Relation R>
constexpr storage::Prim floatChoice = SHARED(2, choiceOf, R);

// The rows of one result type.

template <typename K>
void piOf(int) {
    machine::push(K::box(3.14159265358979323846));
}
void floatRadix(int) { machine::push(bigFromInt(2)); }
template <typename K>
void digitsOf(int) {
    machine::push(makeInt(K::DIGITS));
}
template <typename K>
void minExpOf(int) {
    machine::push(makeInt(K::MIN_EXP));
}
template <typename K>
void maxExpOf(int) {
    machine::push(makeInt(K::MAX_EXP));
}

// m * 2^e: the exponent is evaluated first, then m.
template <typename K>
void encodeOf(int base) {
    int e = static_cast<int>(intArgument(base, 2, 2));
    eval(argument(base, 2, 1));
    floatingResult<K>(base, K::encode(machine::resultHead, e));
}

template <typename K>
void fromIntOf(int base) {
    floatingResult<K>(base, static_cast<double>(intArgument(base, 1, 1)));
}

// A Double rounded to single.  In the standard profile the two are one
// representation and the argument is the result, unevaluated.
void doubleToFloat(int base) {
    eval(argument(base, 1, 1));
    if (isTagged(machine::resultHead, BOXED_DOUBLE))
        floatingResult<SingleBox>(base, machine::resultDouble);
    else
        overwriteRedex(base, machine::resultHead);
}

// The quotient behind Double's fromRational (the prelude applies
// "primQuotientToDouble" to each part given to "primQuotientPartOfDouble"):
// in the large profile the parts are the Integers themselves and their
// quotient is rounded once; in the standard profile each part is converted
// to a single and the quotient is their division, as for Float.
void quotientToDouble(int base) {
    eval(argument(base, 2, 1));
    argument(base, 2, 1) = machine::resultHead;
    eval(argument(base, 2, 2));
    floatingResult<DoubleBox>(base, bigQuotientToDouble(argument(base, 2, 1), machine::resultHead));
}
constexpr storage::Prim DOUBLE_TO_FLOAT = LARGE_PROFILE ? doubleToFloat : identityPrimitive;
constexpr storage::Prim QUOTIENT_TO_DOUBLE = LARGE_PROFILE ? quotientToDouble : SHARED(2, divideOf);
constexpr storage::Prim QUOTIENT_PART_OF_DOUBLE = LARGE_PROFILE ? identityPrimitive : integerToFloat;

// The twenty-two rows of one floating type; K is the representation of its
// results.
#define FLOATING_ROWS(T, K)                                          \
    {"primPlus" T, 2, SHARED(2, arithmeticOf, std::plus<>)},         \
    {"primMinus" T, 2, SHARED(2, arithmeticOf, std::minus<>)},       \
    {"primMul" T, 2, SHARED(2, arithmeticOf, std::multiplies<>)},    \
    {"primDiv" T, 2, SHARED(2, divideOf)},                           \
    {"primNeg" T, 1, SHARED(1, negateOf)},                           \
    {"primPi" T, 0, piOf<K>},                                        \
    {"primSin" T, 1, SHARED(1, elementaryOf, sine)},                 \
    {"primCos" T, 1, SHARED(1, elementaryOf, cosine)},               \
    {"primTan" T, 1, SHARED(1, elementaryOf, tangent)},              \
    {"primAsin" T, 1, SHARED(1, elementaryOf, arcSine)},             \
    {"primAcos" T, 1, SHARED(1, elementaryOf, arcCosine)},           \
    {"primAtan" T, 1, SHARED(1, elementaryOf, arcTangent)},          \
    {"primExp" T, 1, SHARED(1, elementaryOf, exponential)},          \
    {"primLog" T, 1, SHARED(1, logOf)},                              \
    {"primSqrt" T, 1, SHARED(1, sqrtOf)},                            \
    {"prim" T "ToInt", 1, SHARED(1, toIntOf)},                       \
    {"prim" T "Radix", 0, floatRadix},                               \
    {"prim" T "Digits", 0, digitsOf<K>},                             \
    {"prim" T "MinExp", 0, minExpOf<K>},                             \
    {"prim" T "MaxExp", 0, maxExpOf<K>},                             \
    {"prim" T "Decode", 1, SHARED(1, decodeOf)},                     \
    {"prim" T "Encode", 2, encodeOf<K>}

const PrimEntry TABLE[] = {
    {"primMinInt", 0, minInt},
    {"primMaxInt", 0, maxInt},
    {"primPlusInt", 2, intArithmetic<plus>},
    {"primMinusInt", 2, intArithmetic<minus>},
    {"primMulInt", 2, intArithmetic<times>},
    {"primDivInt", 2, intDivision<div>},
    {"primQuotInt", 2, intDivision<quot>},
    {"primModInt", 2, intDivision<mod>},
    {"primRemInt", 2, intDivision<rem>},
    {"primNegInt", 1, negInt},
    {"primEvenInt", 1, evenInt},
    {"primQrmInt", 2, quotRemInt},
    {"primIntToChar", 1, intToChar},
    {"primCharToInt", 1, charToInt},
    {"primEqInt", 2, eqInt},
    {"primCmpInt", 2, cmpInt},
    {"primEqChar", 2, eqChar},
    {"primCmpChar", 2, cmpChar},
    RELATION_ROWS("Int", intRelation, intChoice),
    RELATION_ROWS("Char", charRelation, charChoice),
    FLOATING_ROWS("Float", SingleBox),
    FLOATING_ROWS("Double", DoubleKind),
    {"primIntToFloat", 1, fromIntOf<SingleBox>},
    {"primIntToDouble", 1, fromIntOf<DoubleKind>},
    {"primDoubleToFloat", 1, DOUBLE_TO_FLOAT},
    {"primEqFloat", 2, SHARED(2, equalOf)},
    {"primCmpFloat", 2, SHARED(2, compareOf)},
    {"primEqDouble", 2, SHARED(2, equalOf)},
    {"primCmpDouble", 2, SHARED(2, compareOf)},
    RELATION_ROWS("Float", floatRelation, floatChoice),
    RELATION_ROWS("Double", floatRelation, floatChoice),
    {"primQuotientToDouble", 2, QUOTIENT_TO_DOUBLE},
    {"primQuotientPartOfDouble", 1, QUOTIENT_PART_OF_DOUBLE},
    {nullptr, 0, nullptr},
};

#undef FLOATING_ROWS
#undef SHARED

PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& numericModule() { return module_; }

ElementRelation elementRelation(Cell f) {
    if (!isName(f)) return ElementRelation::other;
    Prim routine = name(f).primDef;
    return routine == eqInt     ? ElementRelation::intEquality
           : routine == cmpInt  ? ElementRelation::intComparison
           : routine == eqChar  ? ElementRelation::charEquality
           : routine == cmpChar ? ElementRelation::charComparison
                                : ElementRelation::other;
}

}  // namespace prims::detail
