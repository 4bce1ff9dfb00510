// The nearest double to an exact quotient of Integers, for the large
// profile's Double: fromInteger, encodeFloat and fromRational round once,
// to nearest with ties to even, so that every decimal read back gives the
// double nearest to it.
//
// The quotient is computed in binary to 55 or 56 bits, with a sticky bit
// that tells whether anything is left: enough to round to the 53 bits of
// a double, or to the fewer bits a subnormal keeps.  Nothing here
// allocates a cell, so the operands need no protection.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "prims/natural.h"
#include "prims/prims.h"

namespace prims {

using namespace storage;
using detail::Natural;

namespace {

constexpr int BASE = 100;
constexpr int DOUBLE_DIGITS = 53;
constexpr long LEAST_EXPONENT = -1074;  // of the least subnormal, 2^-1074
constexpr long BEYOND_EXPONENT = 1024;  // 2^1024 and above round to infinity
constexpr int QUOTIENT_BITS = 55;       // the quotient's bits from 2^55 down
constexpr int EXACT_DIGITS = 7;         // 100^7 < 2^53: 7 digits add up exactly
constexpr long SCALE_LIMIT = 4096;      // beyond it a 7-digit value is 0 or infinite

// The nearest double to n / d * 2^scale, for non-zero n and d.
double nearest(Natural n, Natural d, long scale) {
    // With 2^(bits - 1) <= x < 2^bits for both, n * 2^s / d lies between
    // 2^54 and 2^56: its floor q has 55 or 56 bits.
    const int s = QUOTIENT_BITS - (n.bitLength() - d.bitLength());
    if (s >= 0)
        n.shiftLeft(s);
    else
        d.shiftLeft(-s);
    // Long division, one quotient bit at a time from 2^55 down.
    d.shiftLeft(QUOTIENT_BITS);
    uint64_t q = 0;
    for (int i = QUOTIENT_BITS; i >= 0; --i) {
        if (compare(n, d) >= 0) {
            n.subtract(d);
            q |= uint64_t{1} << i;
        }
        d.shiftRightOne();
    }
    const bool sticky = !n.isZero();
    // The value is q * 2^low; the double keeps the bits of q from its 53rd
    // highest down, or only those at or above 2^-1074.
    const long low = scale - s;
    const int qBits = Natural(q).bitLength();
    const long kept = std::max(low + qBits - DOUBLE_DIGITS, LEAST_EXPONENT);
    const long dropped = kept - low;
    if (kept > BEYOND_EXPONENT) return HUGE_VAL;  // ldexp takes the rest
    if (dropped > qBits) return 0;                // below half the least subnormal
    uint64_t m = q >> dropped;
    const uint64_t rest = q & ((uint64_t{1} << dropped) - 1);
    const uint64_t half = uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (sticky || (m & 1)))) ++m;
    return std::ldexp(static_cast<double>(m), static_cast<int>(kept));
}

bool isNegative(Cell big) { return isTagged(big, BIG_NEG); }

}  // namespace

double bigScaledToDouble(Cell big, long scale) {
    if (big == BIG_ZERO) return 0;
    // A value of up to 7 digits is exact, and one scaling by a power of two
    // rounds once.
    double exact = 0, weight = 1;
    int digits = 0;
    Cell ds = snd(big);
    for (; ds != NIL && digits < EXACT_DIGITS; ds = snd(ds), ++digits, weight *= BASE)
        exact += intValue(fst(ds)) * weight;
    double magnitude;
    if (ds == NIL)
        magnitude = std::ldexp(exact, static_cast<int>(std::clamp(scale, -SCALE_LIMIT, SCALE_LIMIT)));
    else
        magnitude = nearest(Natural::ofInteger(big), Natural(1), scale);
    return isNegative(big) ? -magnitude : magnitude;
}

double bigQuotientToDouble(Cell n, Cell d) {
    if (d == BIG_ZERO) return n == BIG_ZERO ? NAN : isNegative(n) ? -HUGE_VAL : HUGE_VAL;
    if (n == BIG_ZERO) return 0;
    double magnitude = nearest(Natural::ofInteger(n), Natural::ofInteger(d), 0);
    return isNegative(n) != isNegative(d) ? -magnitude : magnitude;
}

}  // namespace prims
