// Int, Char, Float and Double primitives: 16-bit wrap-around, floor
// division, the Char range, single precision for both floating types,
// decoding and encoding, and the failures that end in a program error.
#include <cmath>
#include <functional>
#include <limits>

#include "prims_fixture.h"

namespace {

using namespace prims_test;
using namespace storage;

// One table row: a primitive's name, makers for up to two arguments, and the text its result must
// print as. An empty maker, written {} in the tables, means the argument is absent, so the makers
// also give the number of arguments the primitive is applied to.
struct Case {
    const char* row;
    std::function<Cell()> argument1, argument2;
    const char* expected;
};

class NumericTest : public PrimsTest {
protected:
    // Each case builds its arguments afresh: a failure resets the stack.
    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            Cell e;
            // The first empty maker decides the shape of the call. A row with no arguments is a
            // constant, kept and evaluated as it stands. A second argument given without a first
            // would be ignored, so tables must fill them in order.
            if (!c.argument1)
                e = keep(prim(c.row));
            else if (!c.argument2)
                e = apply(c.row, {c.argument1()});
            else
                e = apply(c.row, {c.argument1(), c.argument2()});
            // The comparison is on printed text, and the row name labels a mismatch, since the
            // loop carries on with the next case.
            EXPECT_EQ(value(e), c.expected) << c.row;
        }
    }
    static std::function<Cell()> I(int n) {
        return [n] { return number(n); };
    }
    static std::function<Cell()> F(double x) {
        return [x] { return real(x); };
    }
    static std::function<Cell()> C(int code) {
        return [code] { return keep(makeChar(code)); };
    }
    // Only the pointer is captured, not the digits, so the text must outlive the table; string
    // literals do. Text is used because these mantissas may be far wider than an int.
    static std::function<Cell()> Z(const char* decimal) {
        return [decimal] { return integer(decimal); };
    }
};

TEST_F(NumericTest, IntArithmeticWrapsAtSixteenBits) {
    // Results are reduced modulo 65536 into -32768..32767. So 20000 + 20000 = 40000 becomes 40000
    // - 65536 = -25536, and -300 * 300 = -90000 becomes -90000 + 65536 = -24464. Negating -32768
    // gives 32768, which wraps back to itself.
    check({
        {"primPlusInt", I(32767), I(1), "-32768"},
        {"primPlusInt", I(20000), I(20000), "-25536"},  // both operands and the result boxed
        {"primMinusInt", I(-32768), I(1), "32767"},
        {"primMulInt", I(256), I(256), "0"},
        {"primMulInt", I(-300), I(300), "-24464"},
        {"primNegInt", I(-32768), {}, "-32768"},
        {"primNegInt", I(14867), {}, "-14867"},
        {"primMinInt", {}, {}, "-32768"},
        {"primMaxInt", {}, {}, "32767"},
        {"primEvenInt", I(-4), {}, "True"},
        {"primEvenInt", I(-3), {}, "False"},
        {"primEqInt", I(-14866), I(-14866), "True"},
        {"primEqInt", I(1), I(2), "False"},
        {"primCmpInt", I(-1), I(1), "LT"},
        {"primCmpInt", I(32767), I(-32768), "GT"},
        {"primCmpInt", I(5), I(5), "EQ"},
    });
}

// Floor division rounds toward negative infinity and its modulus takes the
// divisor's sign; quot and rem truncate.
TEST_F(NumericTest, IntDivisionSigns) {
    // For -7 and 2 the exact quotient is -3.5. Floor gives -4 and leaves -7 - (-4 * 2) = 1, while
    // truncation gives -3 and leaves -7 - (-3 * 2) = -1. Both pairs satisfy quotient * divisor +
    // remainder = dividend, and they agree when the division is exact, as for -6 and 2.
    check({
        {"primDivInt", I(-7), I(2), "-4"},
        {"primModInt", I(-7), I(2), "1"},
        {"primQuotInt", I(-7), I(2), "-3"},
        {"primRemInt", I(-7), I(2), "-1"},
        {"primDivInt", I(7), I(-2), "-4"},
        {"primModInt", I(7), I(-2), "-1"},
        {"primDivInt", I(-7), I(-2), "3"},
        {"primModInt", I(-7), I(-2), "-1"},
        {"primDivInt", I(-6), I(2), "-3"},
        {"primModInt", I(-6), I(2), "0"},
        {"primQrmInt", I(-7), I(2), "(-3,-1)"},
        {"primQrmInt", I(7), I(-2), "(-3,1)"},
        // The one quotient that does not fit wraps like any other overflow.
        {"primQuotInt", I(-32768), I(-1), "-32768"},
        {"primDivInt", I(-32768), I(-1), "-32768"},
        {"primRemInt", I(-32768), I(-1), "0"},
        {"primQrmInt", I(-32768), I(-1), "(-32768,0)"},
    });
}

TEST_F(NumericTest, CharactersHaveCodesUpTo255) {
    // Code 255 is the top of the range and must stay positive. Treated as a signed byte it would
    // be -1, and would then compare below 'a' (97) instead of above it.
    auto code255 = [] { return apply("primIntToChar", {number(255)}); };
    check({
        {"primIntToChar", I(65), {}, "'A'"},
        {"primCharToInt", code255, {}, "255"},
        {"primCmpChar", code255, C('a'), "GT"},
        {"primCmpChar", C('a'), C('b'), "LT"},
        {"primEqChar", C('x'), C('x'), "True"},
        {"primEqChar", C('x'), C('y'), "False"},
        {"primCharToInt", C(0), {}, "0"},
    });
}

TEST_F(NumericTest, FloatAndDoubleAreSinglePrecision) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Near 1.0e20 neighbouring floating-point values lie much further apart than 1, so adding 1.0
    // rounds back to the same number.
    auto sumLarge = [] { return apply("primPlusDouble", {real(1.0e20), real(1.0)}); };
    // The row with 16777217 tells single from double precision: it is 2^24 + 1, which needs 25
    // bits, so a single rounds it to 16777216 and the two compare equal. The nine-digit results,
    // such as 0.333333343 for 1/3, show the same rounding under the Double names.
    check({
        {"primEqDouble", sumLarge, F(1.0e20), "True"},
        {"primEqDouble", F(16777217), F(16777216), "True"},
        {"primDivDouble", F(1), F(3), "0.333333343"},
        {"primMulFloat", F(1.5), F(-2), "-3"},
        {"primMinusFloat", F(0.5), F(0.25), "0.25"},
        {"primNegDouble", F(2.5), {}, "-2.5"},
        {"primMulFloat", F(1e30), F(1e30), "inf"},  // overflow is infinity, not an error
        {"primPiFloat", {}, {}, "3.14159274"},
        {"primPiDouble", {}, {}, "3.14159274"},
        {"primSinFloat", F(0), {}, "0"},
        {"primCosDouble", F(0), {}, "1"},
        {"primExpFloat", F(1), {}, "2.71828175"},
        {"primAtanDouble", F(1), {}, "0.785398185"},
        {"primLogFloat", F(1), {}, "0"},
        {"primSqrtDouble", F(2), {}, "1.41421354"},
        {"primSqrtFloat", F(-0.0), {}, "-0"},
        {"primIntToFloat", I(-32768), {}, "-32768"},
        {"primIntToDouble", I(7), {}, "7"},
        {"primDoubleToFloat", F(0.1), {}, "0.100000001"},
        {"primEqFloat", F(nan), F(nan), "True"},  // neither below nor above
        {"primCmpFloat", F(nan), F(1), "LT"},
        {"primCmpDouble", F(2), F(1), "GT"},
        {"primCmpFloat", F(-0.0), F(0), "EQ"},
        {"primFloatRadix", {}, {}, "2"},
        {"primDoubleDigits", {}, {}, "24"},
        {"primFloatMinExp", {}, {}, "-125"},
        {"primDoubleMaxExp", {}, {}, "128"},
    });
}

TEST_F(NumericTest, FloatToIntTruncatesAndWraps) {
    // The fraction is dropped toward zero first and the whole number is then wrapped: 40000 -
    // 65536 = -25536. In the row beyond 32 bits the 5 is already lost when the value is rounded to
    // single, which leaves 3 * 2^32, whose low 16 bits are zero.
    check({
        {"primFloatToInt", F(2.9), {}, "2"},
        {"primFloatToInt", F(-2.9), {}, "-2"},
        {"primDoubleToInt", F(40000.0), {}, "-25536"},
        {"primFloatToInt", F(-32768.5), {}, "-32768"},
        {"primFloatToInt", F(65536.0 * 65536.0 * 3 + 5), {}, "0"},  // beyond 32 bits: the low 16
        {"primFloatToInt", F(1e30), {}, "0"},
        {"primFloatToInt", F(INFINITY), {}, "0"},
    });
}

// x = m * 2^e with a 24-bit m; zero decodes to (0, -24).
TEST_F(NumericTest, DecodeAndEncode) {
    // Nonzero mantissas are scaled to at least 2^23 in size, so 1.0 is 8388608 * 2^-23, and even
    // the least subnormal, 2^-149, becomes 2^23 * 2^-172. Infinity decodes as 2^23 * 2^105 =
    // 2^128, and encoding that pair gives infinity again. Encoding also takes mantissas of other
    // widths and rounds the result to single.
    check({
        {"primFloatDecode", F(1.0), {}, "(8388608,-23)"},
        {"primDoubleDecode", F(-0.375), {}, "(-12582912,-25)"},
        {"primFloatDecode", F(0.0), {}, "(0,-24)"},
        {"primFloatDecode", F(3.0e38), {}, "(14791142,104)"},
        {"primFloatDecode", F(1.0e-45), {}, "(8388608,-172)"},  // the least subnormal
        {"primFloatDecode", F(INFINITY), {}, "(8388608,105)"},
        {"primFloatEncode", Z("8388608"), I(-23), "1"},
        {"primDoubleEncode", Z("-12582912"), I(-25), "-0.375"},
        {"primFloatEncode", Z("0"), I(100), "0"},
        {"primFloatEncode", Z("8388608"), I(105), "inf"},
        {"primFloatEncode", Z("1"), I(-149), "1.40129846e-45"},
        {"primFloatEncode", Z("123456789012345678901234567890"), I(-80), "102121.07"},
    });
}

// The failures of these rows are program errors: reported at once with f
// on, seen by a catching evaluation with f off.
TEST_F(NumericTest, UndefinedResultsFail) {
    // The expected text is left empty because the loop below does not read it; what counts as
    // failing depends on the toggle.
    const std::vector<Case> failing = {
        {"primQuotInt", I(1), I(0), ""},       {"primRemInt", I(1), I(0), ""},
        {"primDivInt", I(-1), I(0), ""},       {"primModInt", I(1), I(0), ""},
        {"primQrmInt", I(0), I(0), ""},        {"primIntToChar", I(256), {}, ""},
        {"primIntToChar", I(-1), {}, ""},      {"primDivFloat", F(1), F(0), ""},
        {"primDivDouble", F(1), F(-0.0), ""},  {"primDivFloat", F(1), F(NAN), ""},
        {"primLogFloat", F(0), {}, ""},        {"primLogDouble", F(-1), {}, ""},
        {"primSqrtFloat", F(-1), {}, ""},      {"primSqrtDouble", F(-1e-30), {}, ""},
    };
    for (bool terminate : {true, false}) {
        driver::setToggle('f', terminate);
        for (const Case& c : failing) {
            // The first maker is called without a check, so each row here needs at least one
            // argument; calling an empty std::function throws.
            Cell e = c.argument2 ? apply(c.row, {c.argument1(), c.argument2()}) : apply(c.row, {c.argument1()});
            std::string shown = value(e);
            if (terminate) {
                // Only the prefix is looked for, so one check serves rows whose failing
                // expressions differ.
                EXPECT_NE(shown.find("Program error: "), std::string::npos) << c.row << ": " << shown;
            } else {
                EXPECT_EQ(shown, "{fail}") << c.row;
                // The failing expression is the redex: the row applied to
                // its arguments.
                EXPECT_EQ(spineHead(machine::failingExpression()), spineHead(e)) << c.row;
            }
        }
    }
}

}  // namespace
