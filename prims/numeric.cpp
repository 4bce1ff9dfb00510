// Int, Char, Float and Double primitives.  Int is 16-bit two's complement
// and wraps without a report; Char codes are 0..255; Float and Double are
// both IEEE singles, so every Double row shares its Float twin's routine.
// Two-argument rows evaluate the first argument and read its value from
// the result registers before the second evaluation overwrites them.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "prims/results.h"

namespace prims::detail {

using namespace storage;
using machine::argument;
using machine::eval;
using machine::failEvaluation;
using machine::overwriteRedex;

namespace {

inline int intArgument(int base, int arity, int k) {
    eval(argument(base, arity, k));
    return machine::resultInt;
}
inline int charArgument(int base, int arity, int k) {
    eval(argument(base, arity, k));
    return charCode(machine::resultHead);
}
inline float floatArgument(int base, int arity, int k) {
    eval(argument(base, arity, k));
    return machine::resultFloat;
}

// The low 16 bits, as a signed Int.
inline int wrap(int n) { return static_cast<int16_t>(n); }
inline void intResult(int base, int n) { overwriteRedex(base, makeInt(wrap(n))); }
inline void floatResult(int base, double x) { overwriteRedex(base, makeFloat(x)); }

// ---------------------------------------------------------------- Int

void minInt(int) { machine::push(makeInt(-32768)); }
void maxInt(int) { machine::push(makeInt(32767)); }

template <int (*Op)(int, int)>
void intArithmetic(int base) {
    int x = intArgument(base, 2, 1);
    int y = intArgument(base, 2, 2);
    intResult(base, Op(x, y));
}
int plus(int x, int y) { return x + y; }
int minus(int x, int y) { return x - y; }
int times(int x, int y) { return x * y; }

// The operands are 16-bit values computed in int, so -32768 / -1 is the
// representable 32768, which wraps to -32768 like every other overflow.
template <int (*Op)(int, int)>
void intDivision(int base) {
    int x = intArgument(base, 2, 1);
    int y = intArgument(base, 2, 2);
    if (y == 0) failEvaluation(base);
    intResult(base, Op(x, y));
}
int quot(int x, int y) { return x / y; }
int rem(int x, int y) { return x % y; }
// Rounded toward negative infinity: the truncated quotient, one less when
// the division is inexact and the operands differ in sign.
int div(int x, int y) { return x / y - (x % y != 0 && (x < 0) != (y < 0)); }
// The result takes the sign of y.
int mod(int x, int y) {
    int r = x % y;
    return r != 0 && (r < 0) != (y < 0) ? r + y : r;
}

void quotRemInt(int base) {
    int x = intArgument(base, 2, 1);
    int y = intArgument(base, 2, 2);
    if (y == 0) failEvaluation(base);
    machine::push(makeInt(wrap(x / y)));
    machine::push(makeInt(x % y));
    redexPairOfTop(base);
}

void negInt(int base) { intResult(base, -intArgument(base, 1, 1)); }
void evenInt(int base) { overwriteRedex(base, boolValue(intArgument(base, 1, 1) % 2 == 0)); }
void eqInt(int base) {
    int x = intArgument(base, 2, 1);
    overwriteRedex(base, boolValue(x == intArgument(base, 2, 2)));
}
void cmpInt(int base) {
    int x = intArgument(base, 2, 1);
    overwriteRedex(base, orderingValue(x - intArgument(base, 2, 2)));
}

// ---------------------------------------------------------------- Char

void intToChar(int base) {
    int x = intArgument(base, 1, 1);
    if (x < 0 || x > 255) failEvaluation(base);
    overwriteRedex(base, makeChar(x));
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

// ---------------------------------------------------------------- Float and Double

template <float (*Op)(float, float)>
void floatArithmetic(int base) {
    float x = floatArgument(base, 2, 1);
    float y = floatArgument(base, 2, 2);
    floatResult(base, Op(x, y));
}
float fplus(float x, float y) { return x + y; }
float fminus(float x, float y) { return x - y; }
float ftimes(float x, float y) { return x * y; }

// A divisor that is neither below nor above zero (zero, or not a number)
// has no quotient.
void divFloat(int base) {
    float x = floatArgument(base, 2, 1);
    float y = floatArgument(base, 2, 2);
    if (!(y < 0 || y > 0)) failEvaluation(base);
    floatResult(base, x / y);
}

void negFloat(int base) { floatResult(base, -floatArgument(base, 1, 1)); }

// Computed in double by the maths library, rounded to single by makeFloat.
template <double (*F)(double)>
void elementary(int base) {
    floatResult(base, F(floatArgument(base, 1, 1)));
}
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double arcSine(double x) { return std::asin(x); }
double arcCosine(double x) { return std::acos(x); }
double arcTangent(double x) { return std::atan(x); }
double exponential(double x) { return std::exp(x); }

void logFloat(int base) {
    float x = floatArgument(base, 1, 1);
    if (x <= 0) failEvaluation(base);
    floatResult(base, std::log(static_cast<double>(x)));
}
// -0.0 is not below zero: its root is -0.0.
void sqrtFloat(int base) {
    float x = floatArgument(base, 1, 1);
    if (x < 0) failEvaluation(base);
    floatResult(base, std::sqrt(static_cast<double>(x)));
}

// Truncated toward zero, then the low 16 bits of that integer.  The
// remainder by 2^16 is exact for every finite double, so values beyond any
// integer type wrap as well; infinities and NaN give 0.
void floatToInt(int base) {
    double t = std::trunc(static_cast<double>(floatArgument(base, 1, 1)));
    double low = std::fmod(t, 65536.0);
    intResult(base, std::isfinite(low) ? static_cast<int>(low) : 0);
}

void piFloat(int) { machine::push(makeFloat(3.14159265358979323846)); }
void floatRadix(int) { machine::push(bigFromInt(2)); }
void floatDigits(int) { machine::push(makeInt(24)); }
void floatMinExp(int) { machine::push(makeInt(-125)); }
void floatMaxExp(int) { machine::push(makeInt(128)); }

// (m, e) with x = m * 2^e and m of 24 bits: frexp's fraction scaled by 2^24.
// Zero gives (0, -24).  An infinity or NaN has no fraction; it is decoded
// from its bits as if its exponent field were an ordinary one, so that
// encoding the pair gives back an infinity.
void floatDecode(int base) {
    float x = floatArgument(base, 1, 1);
    Cell mantissa;
    int exponent;
    if (std::isfinite(x)) {
        int k = 0;
        double fraction = std::frexp(static_cast<double>(x), &k);
        mantissa = bigFromDouble(std::ldexp(fraction, 24));
        exponent = k - 24;
    } else {
        uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        int m = static_cast<int>((bits & 0x7fffff) | 0x800000);
        mantissa = bigFromDouble(bits >> 31 ? -m : m);
        exponent = 255 - 150;
    }
    machine::push(mantissa);
    machine::push(makeInt(exponent));
    redexPairOfTop(base);
}

// m * 2^e: the exponent is evaluated first, then m is converted to a float
// and scaled.
void floatEncode(int base) {
    int e = intArgument(base, 2, 2);
    eval(argument(base, 2, 1));
    float m = bigToFloat(machine::resultHead);
    floatResult(base, std::ldexp(static_cast<double>(m), e));
}

void intToFloat(int base) { floatResult(base, intArgument(base, 1, 1)); }

// Equal unless one is below or above the other.
void eqFloat(int base) {
    float x = floatArgument(base, 2, 1);
    float y = floatArgument(base, 2, 2);
    overwriteRedex(base, boolValue(!(x < y || x > y)));
}
void cmpFloat(int base) {
    float x = floatArgument(base, 2, 1);
    float y = floatArgument(base, 2, 2);
    overwriteRedex(base, orderingValue(x > y ? 1 : x == y ? 0 : -1));
}

// The twenty-two rows of one floating type: Double's are Float's under
// another name, since both types are singles.
#define FLOATING_ROWS(T)                         \
    {"primPlus" T, 2, floatArithmetic<fplus>},   \
    {"primMinus" T, 2, floatArithmetic<fminus>}, \
    {"primMul" T, 2, floatArithmetic<ftimes>},   \
    {"primDiv" T, 2, divFloat},                  \
    {"primNeg" T, 1, negFloat},                  \
    {"primPi" T, 0, piFloat},                    \
    {"primSin" T, 1, elementary<sine>},          \
    {"primCos" T, 1, elementary<cosine>},        \
    {"primTan" T, 1, elementary<tangent>},       \
    {"primAsin" T, 1, elementary<arcSine>},      \
    {"primAcos" T, 1, elementary<arcCosine>},    \
    {"primAtan" T, 1, elementary<arcTangent>},   \
    {"primExp" T, 1, elementary<exponential>},   \
    {"primLog" T, 1, logFloat},                  \
    {"primSqrt" T, 1, sqrtFloat},                \
    {"prim" T "ToInt", 1, floatToInt},           \
    {"prim" T "Radix", 0, floatRadix},           \
    {"prim" T "Digits", 0, floatDigits},         \
    {"prim" T "MinExp", 0, floatMinExp},         \
    {"prim" T "MaxExp", 0, floatMaxExp},         \
    {"prim" T "Decode", 1, floatDecode},         \
    {"prim" T "Encode", 2, floatEncode}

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
    FLOATING_ROWS("Float"),
    FLOATING_ROWS("Double"),
    {"primIntToFloat", 1, intToFloat},
    {"primIntToDouble", 1, intToFloat},
    {"primDoubleToFloat", 1, identityPrimitive},
    {"primEqFloat", 2, eqFloat},
    {"primCmpFloat", 2, cmpFloat},
    {"primEqDouble", 2, eqFloat},
    {"primCmpDouble", 2, cmpFloat},
    {nullptr, 0, nullptr},
};

#undef FLOATING_ROWS

PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& numericModule() { return module_; }

}  // namespace prims::detail
