// The Integer services: conversions, text, comparison and arithmetic on
// base-100 digit lists (the representation is described in prims.h).  The
// lexer uses them for literals too large for an Int, the compiler for
// literal patterns, the printers for the decimal text.
//
// Every routine keeps the cells it needs on the evaluation stack or in one
// of the two work cells while it allocates, since the collector does not
// scan the machine stack while a program runs.  A result is built under
// its header, which sits in the work cell `building` from its first
// allocation on, so a partial digit list survives any collection.  Digit
// pointers into operands are safe as long as the operands' headers are on
// the stack: pairs never move.
//
// Addition and subtraction walk the lists and link the untouched upper
// part of the longer operand into the result.  Multiplication and division
// read the operands' digits into plain arrays, compute there, and build
// the result list once; the message pump runs once per digit step.
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "driver/driver.h"
#include "machine/machine.h"
#include "prims/results.h"

namespace prims {

using namespace storage;

namespace {

constexpr int BASE = 100;

inline Cell digitCell(int d) { return makeInt(d); }
inline int digitOf(Cell c) { return intValue(c); }

void pushSlot(Cell c) { machine::push(c); }

// The two work cells: the Integer under construction and the remainder of
// the last division.  Both are roots (integerControl's MARK).
struct WorkCells {
    Cell building = NIL;
    Cell remainder = NIL;
};
WorkCells work;

// Builds a digit list least significant digit first under a header held in
// a work cell.  `last` is the header or the last digit pair, both reachable
// from the work cell.
class DigitBuilder {
public:
    DigitBuilder(Cell tag, Cell& workCell) : workCell_(workCell) {
        workCell_ = makePair(tag, NIL);
        last_ = workCell_;
    }
    void append(int d) {
        Cell digit = cons(digitCell(d), NIL);
        snd(last_) = digit;
        last_ = digit;
    }
    // Links the rest of an operand's list in, unchanged.
    void link(Cell rest) { snd(last_) = rest; }
    Cell result() const { return workCell_; }

private:
    Cell& workCell_;
    Cell last_;
};

inline void pump() { console::consolePumpMessages(); }

inline Cell signTag(bool negative) { return negative ? Cell{BIG_NEG} : Cell{BIG_POS}; }

}  // namespace

Cell bigFromInt(int n) {
    if (n == 0) return BIG_ZERO;
    long magnitude = n < 0 ? -static_cast<long>(n) : n;
    // The header is made first and the digits appended under it, so every
    // partial result is reachable from the allocation's own arguments.
    Cell header = makePair(n < 0 ? Cell{BIG_NEG} : Cell{BIG_POS}, NIL);
    pushSlot(header);
    Cell last = NIL;
    for (; magnitude > 0; magnitude /= BASE) {
        Cell digit = cons(digitCell(static_cast<int>(magnitude % BASE)), NIL);
        if (last == NIL)
            snd(header) = digit;
        else
            snd(last) = digit;
        last = digit;
    }
    --stackPointer();
    return header;
}

// Decimal digits, the most significant first: an odd count makes the first
// digit a base-100 digit of its own, every later pair forms one.
Cell bigFromDecimalText(const char* text) {
    bool negative = *text == '-';
    if (negative) ++text;
    while (*text == '0') ++text;
    int length = static_cast<int>(std::strlen(text));
    if (length == 0) return BIG_ZERO;
    Cell header = makePair(negative ? Cell{BIG_NEG} : Cell{BIG_POS}, NIL);
    pushSlot(header);
    // Digits are consed on from the most significant end, so the list ends
    // least significant first.
    int i = 0;
    if (length % 2 == 1) {
        snd(header) = cons(digitCell(text[0] - '0'), NIL);
        i = 1;
    }
    for (; i < length; i += 2)
        snd(header) = cons(digitCell((text[i] - '0') * 10 + (text[i + 1] - '0')), snd(header));
    --stackPointer();
    return header;
}

// big * multiplier + add for a non-negative Integer, in place.
Cell bigMulAddSmall(Cell big, int add, int multiplier) {
    if (big == BIG_ZERO) return add == 0 ? Cell{BIG_ZERO} : bigFromInt(add);
    pushSlot(big);
    int carry = add;
    Cell p = snd(big);
    for (;;) {
        int v = digitOf(fst(p)) * multiplier + carry;
        fst(p) = digitCell(v % BASE);
        carry = v / BASE;
        if (snd(p) == NIL) break;
        p = snd(p);
    }
    while (carry > 0) {
        snd(p) = cons(digitCell(carry % BASE), NIL);
        p = snd(p);
        carry /= BASE;
    }
    --stackPointer();
    return big;
}

Cell bigNegate(Cell big) {
    if (big == BIG_ZERO) return big;
    Cell tag = fst(big) == BIG_POS ? Cell{BIG_NEG} : Cell{BIG_POS};
    return makePair(tag, snd(big));
}

// Every digit but the most significant gives two decimal characters.
std::string bigDecimalText(Cell big) {
    if (big == BIG_ZERO) return "0";
    std::string reversed;
    for (Cell ds = snd(big); ds != NIL; ds = snd(ds)) {
        int d = digitOf(fst(ds));
        reversed += static_cast<char>('0' + d % 10);
        if (snd(ds) != NIL || d >= 10) reversed += static_cast<char>('0' + d / 10);
    }
    if (fst(big) == BIG_NEG) reversed += '-';
    return std::string(reversed.rbegin(), reversed.rend());
}

// The text is consed on from its end, so it comes out in reading order;
// the message pump runs once per two characters, a base-100 digit's worth.
Cell bigToText(Cell big, Cell tail, bool parenthesise) {
    std::string text = bigDecimalText(big);
    if (parenthesise && text[0] == '-') text = "(" + text + ")";
    int base = stackPointer();
    pushSlot(tail);
    for (size_t i = text.size(); i-- > 0;) {
        stackAt(base + 1) = ap(consChar(text[i]), stackAt(base + 1));
        if (i % 2 == 0) console::consolePumpMessages();
    }
    Cell result = stackAt(base + 1);
    stackPointer() = base;
    return result;
}

namespace {

// Compares two digit lists: the longer is larger; between equal lengths the
// most significant differing digit, which is the last one met, decides.
int compareMagnitudes(Cell a, Cell b) {
    int result = 0;
    for (; a != NIL && b != NIL; a = snd(a), b = snd(b)) {
        int x = digitOf(fst(a)), y = digitOf(fst(b));
        if (x != y) result = x < y ? -1 : 1;
    }
    if (a != NIL) return 1;
    if (b != NIL) return -1;
    return result;
}

int signOf(Cell big) {
    if (big == BIG_ZERO) return 0;
    return fst(big) == BIG_NEG ? -1 : 1;
}

}  // namespace

int bigCompare(Cell a, Cell b) {
    int sa = signOf(a), sb = signOf(b);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    int m = compareMagnitudes(snd(a), snd(b));
    return sa > 0 ? m : -m;
}

// ---------------------------------------------------------------- conversions

// The Int value, accumulated from the least significant digit.  In the
// standard profile a fourth digit or a magnitude beyond 32767 (so -32768
// too) has none; in the large profile a sixth digit or a value outside the
// 32-bit range.
bool bigToInt(Cell big, int& result) {
    if (big == BIG_ZERO) {
        result = 0;
        return true;
    }
    constexpr int MAX_DIGITS = LARGE_PROFILE ? 5 : 3;
    const bool negative = fst(big) == BIG_NEG;
    const long long limit = LARGE_PROFILE && negative ? 2147483648LL : LARGE_PROFILE ? 2147483647LL : 32767;
    long long magnitude = 0, scale = 1;
    int digits = 0;
    for (Cell ds = snd(big); ds != NIL; ds = snd(ds)) {
        if (++digits > MAX_DIGITS) return false;
        magnitude += digitOf(fst(ds)) * scale;
        if (magnitude > limit) return false;
        scale *= BASE;
    }
    result = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

// Accumulated in single precision from the least significant digit.  Zero
// digits add nothing: once the scale has overflowed to infinity, 0 times it
// would make the sum NaN instead of infinity.
float bigToFloat(Cell big) {
    if (big == BIG_ZERO) return 0;
    float sum = 0, scale = 1;
    for (Cell ds = snd(big); ds != NIL; ds = snd(ds)) {
        if (int d = digitOf(fst(ds))) sum += static_cast<float>(d) * scale;
        scale *= BASE;
    }
    return fst(big) == BIG_NEG ? -sum : sum;
}

// The digits of floor(|x|).  Division by 100 in floating point is exact
// only below 2^53, so a larger value is taken apart as its 53-bit integer
// mantissa times a power of two, and the doubling is done on the digits.
// A value without integer digits (|x| < 1, an infinity, NaN) gives zero.
Cell bigFromDouble(double x) {
    if (!std::isfinite(x)) return BIG_ZERO;
    double magnitude = std::floor(std::fabs(x));
    if (magnitude == 0) return BIG_ZERO;
    int exponent = 0;
    if (magnitude >= 9007199254740992.0) {  // 2^53
        int k = 0;
        double fraction = std::frexp(magnitude, &k);
        magnitude = std::ldexp(fraction, 53);
        exponent = k - 53;
    }
    std::vector<int> digits;
    for (; magnitude > 0; magnitude = std::floor(magnitude / BASE)) digits.push_back(static_cast<int>(std::fmod(magnitude, BASE)));
    for (; exponent > 0; --exponent) {
        int carry = 0;
        for (int& d : digits) {
            d = d * 2 + carry;
            carry = d >= BASE;
            if (carry) d -= BASE;
        }
        if (carry) digits.push_back(carry);
    }
    DigitBuilder out(signTag(x < 0), work.building);
    for (int d : digits) out.append(d);
    return out.result();
}

// ---------------------------------------------------------------- addition and subtraction

namespace {

[[noreturn]] void bignumExpected() { driver::internalError("Bignum expected"); }

// Sum of two digit lists under the sign tag.  Once one list has ended and
// no carry is left, the rest of the other is linked in as it is.
Cell addMagnitudes(Cell p, Cell q, Cell tag) {
    DigitBuilder out(tag, work.building);
    int carry = 0;
    for (; p != NIL && q != NIL; p = snd(p), q = snd(q)) {
        int sum = digitOf(fst(p)) + digitOf(fst(q)) + carry;
        carry = sum >= BASE;
        out.append(carry ? sum - BASE : sum);
        pump();
    }
    Cell rest = p != NIL ? p : q;
    for (; carry && rest != NIL; rest = snd(rest)) {
        int sum = digitOf(fst(rest)) + 1;
        carry = sum >= BASE;
        out.append(carry ? sum - BASE : sum);
        pump();
    }
    if (carry)
        out.append(1);
    else
        out.link(rest);
    return out.result();
}

// p - q, negative when q is the larger.  Zero digits are only counted until
// a non-zero digit (or p's untouched upper part) follows them, so the
// result never ends in zeros.
Cell subMagnitudes(Cell p, Cell q) {
    int order = compareMagnitudes(p, q);
    if (order == 0) return BIG_ZERO;
    if (order < 0) std::swap(p, q);
    DigitBuilder out(signTag(order < 0), work.building);
    int borrow = 0, zeros = 0;
    auto put = [&](int d) {
        if (d == 0) {
            ++zeros;
            return;
        }
        for (; zeros > 0; --zeros) out.append(0);
        out.append(d);
    };
    for (; q != NIL; p = snd(p), q = snd(q)) {
        int d = digitOf(fst(p)) - digitOf(fst(q)) - borrow;
        borrow = d < 0;
        put(borrow ? d + BASE : d);
        pump();
    }
    for (; borrow; p = snd(p)) {
        int d = digitOf(fst(p)) - 1;
        borrow = d < 0;
        put(borrow ? d + BASE : d);
        pump();
    }
    if (p != NIL) {
        for (; zeros > 0; --zeros) out.append(0);
        out.link(p);
    }
    return out.result();
}

// The operands stay on the stack while the result is built.
template <typename F>
Cell withOperands(Cell a, Cell b, F f) {
    if (!isBignum(a) || !isBignum(b)) bignumExpected();
    const int mark = stackPointer();
    machine::push(a);
    machine::push(b);
    Cell result = f();
    stackPointer() = mark;
    return result;
}

}  // namespace

Cell bigAdd(Cell a, Cell b) {
    return withOperands(a, b, [a, b] {
        if (a == BIG_ZERO) return b;
        if (b == BIG_ZERO) return a;
        if (fst(a) == fst(b)) return addMagnitudes(snd(a), snd(b), fst(a));
        return fst(a) == BIG_POS ? subMagnitudes(snd(a), snd(b)) : subMagnitudes(snd(b), snd(a));
    });
}

Cell bigSub(Cell a, Cell b) {
    return withOperands(a, b, [a, b] {
        if (b == BIG_ZERO) return a;
        if (a == BIG_ZERO) return bigNegate(b);
        if (fst(a) != fst(b)) return addMagnitudes(snd(a), snd(b), fst(a));
        return fst(a) == BIG_POS ? subMagnitudes(snd(a), snd(b)) : subMagnitudes(snd(b), snd(a));
    });
}

// ---------------------------------------------------------------- multiplication and division

namespace {

// A digit list as an array, least significant digit first.
std::vector<int> digitsOf(Cell big) {
    std::vector<int> digits;
    for (Cell ds = snd(big); ds != NIL; ds = snd(ds)) digits.push_back(digitOf(fst(ds)));
    return digits;
}

// An Integer from digits (least significant first) of which the upper ones
// may be zero; no digits left means zero.
Cell fromDigits(const std::vector<int>& digits, bool negative, Cell& workCell) {
    std::size_t length = digits.size();
    while (length > 0 && digits[length - 1] == 0) --length;
    if (length == 0) return BIG_ZERO;
    DigitBuilder out(signTag(negative), workCell);
    for (std::size_t i = 0; i < length; ++i) out.append(digits[i]);
    return out.result();
}

// Short division of u by the one-digit t from the most significant digit;
// u becomes the quotient, the remainder is returned.
int divideBySmall(std::vector<int>& u, int t) {
    int r = 0;
    for (std::size_t i = u.size(); i-- > 0;) {
        r = r * BASE + u[i];
        u[i] = r / t;
        r %= t;
        pump();
    }
    return r;
}

// u times the one-digit factor, in place, growing by a digit for the carry.
void multiplyBySmall(std::vector<int>& u, int factor) {
    int carry = 0;
    for (int& d : u) {
        int p = d * factor + carry;
        d = p % BASE;
        carry = p / BASE;
    }
    u.push_back(carry);
}

// Long division of u by v (at least two digits, u at least as long), the
// normalised schoolbook method in base 100.  u becomes the remainder,
// normalised back; the quotient digits are returned.
std::vector<int> divideLong(std::vector<int>& u, std::vector<int> v) {
    const std::size_t n = v.size();
    const std::size_t m = u.size() - n;
    // Scaling both by this factor makes the divisor's top digit at least 50,
    // so each estimate below is at most two too large.
    const int factor = BASE / (v[n - 1] + 1);
    multiplyBySmall(u, factor);  // one more digit, possibly 0
    multiplyBySmall(v, factor);
    v.pop_back();                // the carry is 0 for the divisor
    const int vTop = v[n - 1], vSecond = v[n - 2];
    std::vector<int> q(m + 1, 0);
    for (std::size_t j = m + 1; j-- > 0;) {
        const int topTwo = u[j + n] * BASE + u[j + n - 1];
        int w = u[j + n] == vTop ? BASE - 1 : topTwo / vTop;
        while ((topTwo - vTop * w) * BASE + u[j + n - 2] < vSecond * w) --w;
        // Subtract w times the divisor from the window u[j .. j+n].
        int carry = 0, borrow = 0;
        for (std::size_t i = 0; i < n; ++i) {
            int p = w * v[i] + carry;
            carry = p / BASE;
            int d = u[i + j] - p % BASE - borrow;
            borrow = d < 0;
            u[i + j] = borrow ? d + BASE : d;
        }
        int d = u[j + n] - carry - borrow;
        borrow = d < 0;
        u[j + n] = borrow ? d + BASE : d;
        // The estimate was one too large: add the divisor back.
        if (borrow) {
            --w;
            carry = 0;
            for (std::size_t i = 0; i < n; ++i) {
                int s = u[i + j] + v[i] + carry;
                carry = s >= BASE;
                u[i + j] = carry ? s - BASE : s;
            }
            u[j + n] = (u[j + n] + carry) % BASE;
        }
        q[j] = w;
        pump();
    }
    u.resize(n);
    divideBySmall(u, factor);
    return q;
}

}  // namespace

Cell bigMul(Cell a, Cell b) {
    if (!isBignum(a) || !isBignum(b)) bignumExpected();
    if (a == BIG_ZERO || b == BIG_ZERO) return BIG_ZERO;
    // Nothing is allocated until the product is built, so the operands need
    // no protection once their digits are read.
    std::vector<int> x = digitsOf(a), y = digitsOf(b);
    std::vector<int> product(x.size() + y.size(), 0);
    for (std::size_t j = 0; j < y.size(); ++j) {
        int carry = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            int t = product[i + j] + x[i] * y[j] + carry;
            product[i + j] = t % BASE;
            carry = t / BASE;
        }
        product[j + x.size()] = carry;
        pump();
    }
    return fromDigits(product, fst(a) != fst(b), work.building);
}

// Truncating division: the quotient is negative when the signs differ, the
// remainder takes the sign of a.  The remainder is built first and kept in
// its work cell while the quotient and the pair are built.
Cell bigQuotRem(Cell a, Cell b) {
    if (!isBignum(a) || !isBignum(b)) bignumExpected();
    if (b == BIG_ZERO) return NIL;
    Cell quotient = BIG_ZERO;
    work.remainder = BIG_ZERO;
    if (a != BIG_ZERO) {
        std::vector<int> u = digitsOf(a), v = digitsOf(b);
        bool quotientNegative = fst(a) != fst(b), remainderNegative = fst(a) == BIG_NEG;
        std::vector<int> q;
        if (v.size() == 1) {
            int r = divideBySmall(u, v[0]);
            q = std::move(u);
            u.assign(1, r);
        } else if (u.size() >= v.size()) {
            q = divideLong(u, std::move(v));
        }
        work.remainder = fromDigits(u, remainderNegative, work.remainder);
        quotient = fromDigits(q, quotientNegative, work.building);
    }
    Cell partial = ap(makeTuple(2), quotient);
    return ap(partial, work.remainder);
}

// ---------------------------------------------------------------- control

namespace detail {

void integerControl(int code) {
    switch (code) {
    case driver::RESET:
    case driver::INSTALL:
    case driver::EXIT: work = WorkCells{}; break;
    case driver::MARK:
        work.building = markLive(work.building);
        work.remainder = markLive(work.remainder);
        break;
    default: break;
    }
}

}  // namespace detail

}  // namespace prims
