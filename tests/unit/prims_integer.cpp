// Integers: the base-100 representation, conversions, carries and borrows,
// the sharing of digit tails, long division with its add-back step, the
// Integer rows and their failures, and that the work cells keep partial
// results through collections.
#include <cstdint>
#include <functional>
#include <string>

#include "prims_fixture.h"

namespace {

using namespace prims_test;
using namespace storage;
using prims::bigAdd;
using prims::bigCompare;
using prims::bigMul;
using prims::bigQuotRem;
using prims::bigSub;

// Operands are written as decimal text. row sends them through a primitive and the machine, so
// failures show up in its result, while sum and difference call the arithmetic functions directly
// and read the Integer back with text.
class IntegerTest : public PrimsTest {
protected:
    static std::string digitsOf(const char* decimal) { return digits(integer(decimal)); }
    // The Integer rows on decimal operands; each case builds afresh.
    static std::string row(const char* r, const char* x, const char* y = nullptr) {
        Cell e = y ? apply(r, {integer(x), integer(y)}) : apply(r, {integer(x)});
        return value(e);
    }
    static std::string sum(const char* x, const char* y) { return text(keep(bigAdd(integer(x), integer(y)))); }
    static std::string difference(const char* x, const char* y) { return text(keep(bigSub(integer(x), integer(y)))); }
};

TEST_F(IntegerTest, Representation) {
    EXPECT_EQ(digits(keep(prims::bigFromInt(100))), "[0,1]");
    EXPECT_EQ(digits(keep(prims::bigFromInt(99))), "[99]");
    EXPECT_EQ(digits(keep(prims::bigFromInt(-1))), "-[1]");
    EXPECT_EQ(digits(keep(prims::bigFromInt(0))), "0");
    // 32768 is 3 * 10000 + 27 * 100 + 68, and the sign is held apart from the digits.
    EXPECT_EQ(digits(keep(prims::bigFromInt(-32768))), "-[68,27,3]");
    EXPECT_EQ(digitsOf("12345"), "[45,23,1]");
    EXPECT_EQ(digitsOf("-007"), "-[7]");
    EXPECT_EQ(digitsOf("000"), "0");
    // The low digit 2 has to be written as 02 below the leading digit 10; without the padding the
    // text would be 102.
    EXPECT_EQ(text(integer("1002")), "1002");
    EXPECT_EQ(text(integer("100")), "100");
    Cell minusFive = integer("-5");
    Cell shown = keep(prims::bigToText(minusFive, types::builtins().nameNil, true));
    std::string out;
    for (Cell s = shown; isAp(s); s = snd(s)) out += static_cast<char>(charCode(snd(fst(s))));
    EXPECT_EQ(out, "(-5)");
}

TEST_F(IntegerTest, ConversionsToAndFromFloatingPoint) {
    auto fromDouble = [](double x) { return text(keep(prims::bigFromDouble(x))); };
    EXPECT_EQ(fromDouble(0.0), "0");
    EXPECT_EQ(fromDouble(0.75), "0");
    // The fraction is cut off towards zero; rounding down would give -3.
    EXPECT_EQ(fromDouble(-2.5), "-2");
    EXPECT_EQ(fromDouble(8388608.0), "8388608");
    // Beyond 2^53 every digit is still exact.
    EXPECT_EQ(fromDouble(1267650600228229401496703205376.0), "1267650600228229401496703205376");
    // The text is the exact value of the double nearest to 1e30, not the decimal literal.
    EXPECT_EQ(fromDouble(1e30), "1000000000000000019884624838656");
    EXPECT_EQ(fromDouble(-1.8446744073709552e19), "-18446744073709551616");
    // 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one, 16777216.
    EXPECT_EQ(prims::bigToFloat(integer("16777217")), 16777216.0f);
    EXPECT_EQ(prims::bigToFloat(integer("-123456")), -123456.0f);
    EXPECT_EQ(prims::bigToFloat(BIG_ZERO), 0.0f);
    EXPECT_EQ(row("primIntegerToDouble", "-32769"), "-32769");
    // 10^50 is above the largest float, about 3.4 * 10^38, so the result is infinity and not a
    // failure.
    std::string beyondFloat = "1" + std::string(50, '0');
    EXPECT_EQ(row("primIntegerToFloat", beyondFloat.c_str()), "inf");
}

TEST_F(IntegerTest, ToAndFromInt) {
    EXPECT_EQ(row("primIntegerToInt", "32767"), "32767");
    EXPECT_EQ(row("primIntegerToInt", "-32767"), "-32767");
    EXPECT_EQ(row("primIntegerToInt", "-15000"), "-15000");  // a boxed Int
    EXPECT_EQ(row("primIntegerToInt", "0"), "0");
    EXPECT_EQ(value(apply("primIntToInteger", {number(-32768)})), "-32768");
    EXPECT_EQ(value(apply("primIntToInteger", {number(0)})), "0");
    // The row takes -32767 to 32767. -32768 is refused here although primIntToInteger accepts it
    // above, so the two conversions do not cover the same range. Each refusal empties the stack,
    // which does no harm because row builds its operands afresh.
    for (const char* beyond : {"32768", "-32768", "1000000", "-99999999999"}) {
        std::string shown = row("primIntegerToInt", beyond);
        EXPECT_NE(shown.find("Program error: "), std::string::npos) << beyond << ": " << shown;
    }
}

TEST_F(IntegerTest, CarriesBorrowsAndSigns) {
    struct Case {
        char op;
        const char *x, *y, *expected;
    };
    // Operands of unlike sign make an addition a subtraction of magnitudes, and the reverse, so
    // both operators are tried with either order of size. The eighteen nines are nine digits of
    // 99, and the carry runs through all of them into a new tenth digit.
    for (const Case& c : {
             Case{'+', "99", "1", "100"},
             Case{'+', "-99", "-1", "-100"},
             Case{'+', "5", "-7", "-2"},
             Case{'+', "-5", "7", "2"},
             Case{'+', "123", "-123", "0"},
             Case{'+', "0", "-4", "-4"},
             Case{'+', "999999999999999999", "1", "1000000000000000000"},
             Case{'-', "1000000", "1", "999999"},
             Case{'-', "10000", "9999", "1"},
             Case{'-', "-5", "-5", "0"},
             Case{'-', "5", "7", "-2"},
             Case{'-', "-5", "3", "-8"},
             Case{'-', "3", "-5", "8"},
             Case{'-', "-3", "-5", "2"},
             Case{'-', "0", "12", "-12"},
             Case{'-', "12", "0", "12"},
         }) {
        EXPECT_EQ(c.op == '+' ? sum(c.x, c.y) : difference(c.x, c.y), c.expected) << c.x << c.op << c.y;
    }
    // No result ends in zero digits, however the borrows fall.
    EXPECT_EQ(digits(keep(bigAdd(integer("9999"), integer("1")))), "[0,0,1]");
    // Subtracting [0,0,0,1] from [1,0,0,1] leaves zeros in the three upper places, and these must
    // be dropped to give [1]. In the next case the zeros lie below a leading 1 and must stay.
    EXPECT_EQ(digits(keep(bigSub(integer("1000001"), integer("1000000")))), "[1]");
    EXPECT_EQ(digits(keep(bigSub(integer("10000000001"), integer("1")))), "[0,0,0,0,0,1]");
}

// Results link the part of the longer operand that no carry or borrow
// reaches; negation shares the whole list.
TEST_F(IntegerTest, ResultsShareUntouchedTails) {
    // Only the lowest digit takes part: 5 + 3 = 8 and 5 - 3 = 2, with no carry or borrow. The
    // checks compare cells, not values, so an equal copy of the tail would fail them. Because
    // tails are shared, a digit cell of a finished Integer must not be changed in place.
    Cell big = integer("100000000000000000000000000000000000005");
    Cell three = integer("3");
    Cell s = keep(bigAdd(big, three));
    EXPECT_EQ(snd(snd(s)), snd(snd(big)));
    EXPECT_EQ(text(s), "100000000000000000000000000000000000008");
    Cell d = keep(bigSub(big, three));
    EXPECT_EQ(snd(snd(d)), snd(snd(big)));
    Cell n = keep(prims::bigNegate(big));
    EXPECT_EQ(snd(n), snd(big));
    EXPECT_EQ(fst(n), BIG_NEG);
    EXPECT_EQ(text(keep(bigAdd(big, BIG_ZERO))), text(big));
}

TEST_F(IntegerTest, MultiplicationOfHundredsOfDigits) {
    const int mark = stackPointer();
    Cell product = keep(prims::bigFromInt(1));
    // The running product lives in the stack slot mark + 1, where a collection finds it. Storing
    // each new product there releases the one before, while the factors stay on the stack until
    // the test ends.
    for (int k = 2; k <= 200; ++k) stackAt(mark + 1) = bigMul(stackAt(mark + 1), keep(prims::bigFromInt(k)));
    // The local still names the first product, 1, so it is read again from the slot.
    product = stackAt(mark + 1);
    EXPECT_EQ(text(product),
              "7886578673647905035523632139321850622951359776871732632947425332443594499634033429203042840119846239"
              "0417721213891963883025764279024263710506192662495282993111346285727076331723739698894392244562145166"
              "4240254033291864131227428294853277524242407573903240321257405579568660226031904170324062351700858796"
              "178922222789623703897374720000000000000000000000000000000000000000000000000");
    for (int k = 201; k <= 300; ++k) stackAt(mark + 1) = bigMul(stackAt(mark + 1), keep(prims::bigFromInt(k)));
    EXPECT_EQ(text(stackAt(mark + 1)).size(), 615u);
    EXPECT_EQ(row("primMulInteger", "-12345678901234567890", "98765432109876543210"),
              "-1219326311370217952237463801111263526900");
    EXPECT_EQ(row("primMulInteger", "0", "-5"), "0");
    EXPECT_EQ(row("primMulInteger", "-3", "-5"), "15");
}

TEST_F(IntegerTest, TruncatingDivision) {
    // The quotient is cut towards zero and the remainder takes the dividend's sign: -7 = -3 * 2 +
    // -1. Rounding down would give (-4,1).
    EXPECT_EQ(row("primQrmInteger", "-7", "2"), "(-3,-1)");
    EXPECT_EQ(row("primQrmInteger", "7", "-2"), "(-3,1)");
    EXPECT_EQ(row("primQrmInteger", "-7", "-2"), "(3,-1)");
    EXPECT_EQ(row("primQrmInteger", "0", "5"), "(0,0)");
    EXPECT_EQ(row("primQrmInteger", "6", "3"), "(2,0)");
    EXPECT_EQ(row("primQrmInteger", "12345", "123456789"), "(0,12345)");
    // Multi-digit divisors, both needing the add-back step.
    EXPECT_EQ(row("primQrmInteger", "100000000000000000000", "10000000001"), "(9999999999,1)");
    // 195819 * 12272 + 194669 = 2403285437. The remainder is only 1150 short of the divisor, so
    // the true quotient lies just under 12273 and an estimated digit easily comes out one too
    // high.
    EXPECT_EQ(row("primQrmInteger", "2403285437", "195819"), "(12272,194669)");
    EXPECT_EQ(row("primQrmInteger",
                  "265613988875874769338781322035779626829233452653394495974574961739092490901302182994384699044001",
                  "1481113296616977741464105532513750734030421367552"),
              "(179334011437589360479496613097338405574429820217,64809625638645896391069900425018462734061645217)");
}

// q * b + r = a with |r| < |b| and r zero or of a's sign, for operands of
// every length up to 60 digits from a fixed pseudo-random sequence.
TEST_F(IntegerTest, DivisionIdentityHolds) {
    uint32_t seed = 12345;
    // The arithmetic wraps modulo 2^32. Callers shift by 16 because the low bits of such a
    // generator repeat after short periods. The fixed seed gives the same operands in each run, so
    // a failing case can be repeated.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    auto randomDecimal = [&](int length) {
        std::string s = (next() >> 16) % 3 == 0 ? "-" : "";
        for (int i = 0; i < length; ++i) {
            int d = (next() >> 16) % 10;
            // Runs of 9s and 0s make the estimates hard.
            if ((next() >> 16) % 4 == 0) d = (next() >> 16) % 2 ? 9 : 0;
            s += static_cast<char>('0' + d);
        }
        return s;
    };
    for (int i = 0; i < 400; ++i) {
        // Resetting the stack to this mark at the end of each round keeps 400 rounds of operands
        // and results from piling up.
        const int mark = stackPointer();
        std::string x = randomDecimal(1 + static_cast<int>((next() >> 16) % 60));
        std::string y = randomDecimal(1 + static_cast<int>((next() >> 16) % 30));
        Cell a = integer(x.c_str()), b = integer(y.c_str());
        // A string such as "0" or "-00" converts to zero, which cannot be a divisor, so the round
        // is skipped.
        if (b == BIG_ZERO) {
            stackPointer() = mark;
            continue;
        }
        Cell qr = keep(bigQuotRem(a, b));
        // The result is the tuple application ap(ap(pair, q), r). Keeping qr therefore keeps both
        // parts.
        Cell q = snd(fst(qr)), r = snd(qr);
        // The product is kept before bigAdd allocates, since nothing else refers to it.
        Cell back = keep(bigAdd(keep(bigMul(q, b)), r));
        EXPECT_EQ(bigCompare(back, a), 0) << x << " / " << y;
        // Zero is tested first because it has no sign to read with fst. b needs no such test, as
        // zero divisors were skipped above.
        Cell absR = r == BIG_ZERO || fst(r) == BIG_POS ? r : keep(prims::bigNegate(r));
        Cell absB = fst(b) == BIG_POS ? b : keep(prims::bigNegate(b));
        EXPECT_LT(bigCompare(absR, absB), 0) << x << " / " << y;
        // The identity alone allows several answers: 7 by 2 could be 3 rest 1, 4 rest -1 or 2 rest
        // 3. The bound on the size rules out the last, and this sign check the second.
        EXPECT_TRUE(r == BIG_ZERO || fst(r) == fst(a)) << x << " / " << y;
        stackPointer() = mark;
    }
}

TEST_F(IntegerTest, ComparisonAndParity) {
    struct Case {
        const char *x, *y, *order;
    };
    // Digit lists start at the least significant end, so the first difference met does not settle
    // the order: 100 is [0,1] and 99 is [99], yet 100 is greater. Two negative numbers compare the
    // other way round from their magnitudes.
    for (const Case& c : {Case{"-5", "3", "LT"}, Case{"3", "-5", "GT"}, Case{"0", "-1", "GT"}, Case{"0", "1", "LT"},
                          Case{"-1", "-2", "GT"}, Case{"100", "99", "GT"}, Case{"12345", "12346", "LT"},
                          Case{"-12345", "-12346", "GT"}, Case{"0", "0", "EQ"}, Case{"-700", "-700", "EQ"}}) {
        EXPECT_EQ(row("primCmpInteger", c.x, c.y), c.order) << c.x << " " << c.y;
        EXPECT_EQ(row("primEqInteger", c.x, c.y), std::string(c.order) == "EQ" ? "True" : "False");
    }
    EXPECT_EQ(row("primEvenInteger", "0"), "True");
    // 100 is even, so the lowest digit alone decides parity: 101 is [1,1], and its low digit 1 is
    // odd.
    EXPECT_EQ(row("primEvenInteger", "101"), "False");
    EXPECT_EQ(row("primEvenInteger", "-1000000000000000000000002"), "True");
    EXPECT_EQ(row("primNegInteger", "-12"), "12");
    EXPECT_EQ(row("primNegInteger", "0"), "0");
    EXPECT_EQ(row("primPlusInteger", "99999999999999999999", "1"), "100000000000000000000");
    // The borrow passes through all ten zero digits of 10^20 and removes the leading 1, leaving
    // ten digits of 99 and a negative sign.
    EXPECT_EQ(row("primMinusInteger", "1", "100000000000000000000"), "-99999999999999999999");
}

TEST_F(IntegerTest, FailuresAndOperandsThatAreNotIntegers) {
    for (bool terminate : {true, false}) {
        driver::setToggle('f', terminate);
        // The operands are built inside the loop because the failure with f on empties the stack
        // before the second round.
        std::string shown = row("primQrmInteger", "5", "0");
        if (terminate)
            EXPECT_NE(shown.find("Program error: "), std::string::npos) << shown;
        else
            EXPECT_EQ(shown, "{fail}");
    }
    driver::setToggle('f', true);
    // An Int or a float where an Integer is expected is reported as an internal error, not as a
    // program error. It also reaches value as a jump, hence the "error:" prefix. The two cases put
    // the wrong operand first and second.
    EXPECT_EQ(value(apply("primPlusInteger", {number(1), integer("2")})), "error:INTERNAL ERROR: Bignum expected\n");
    EXPECT_EQ(value(apply("primMulInteger", {integer("2"), real(1.0)})), "error:INTERNAL ERROR: Bignum expected\n");
}

}  // namespace
