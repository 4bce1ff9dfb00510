// The large profile's text of a Double: the fewest decimal digits that
// read back as the same double, laid out as Haskell's showFloat does.
//
// The digits are generated from exact integers.  With x = r / s, and the
// doubles next to x at distances 2 mDn / s below and 2 mUp / s above, any
// number strictly between the two midpoints reads back as x.  Digits of x
// are produced one at a time until the digits so far, or the same with
// the last one increased, lie strictly inside that interval; when both do,
// the nearer of the two is taken, and the greater one on a tie.  The
// bounds are exclusive whatever the last bit of x, so the text reads back
// as x under any rounding to nearest.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "prims/natural.h"
#include "prims/prims.h"

namespace prims {

using detail::Natural;

namespace {

constexpr int DOUBLE_DIGITS = 53;
constexpr int LEAST_EXPONENT = -1074;

struct Digits {
    std::string digits;  // d1 d2 ... dn, d1 not 0
    int exponent;        // x = 0.d1d2...dn * 10^exponent
};

// For finite x > 0.
Digits shortestDigits(double x) {
    int k2 = 0;
    const double fraction = std::frexp(x, &k2);
    // x = f * 2^e with f below 2^53, and e no less than the exponent of the
    // least subnormal.
    int e = std::max(k2 - DOUBLE_DIGITS, LEAST_EXPONENT);
    const uint64_t f = static_cast<uint64_t>(std::ldexp(fraction, k2 - e));
    // The gap below is half the gap above at the bottom of a binade.
    const bool narrowBelow = f == uint64_t{1} << (DOUBLE_DIGITS - 1) && e > LEAST_EXPONENT;
    Natural r(f), s(1), mUp(1), mDn(1);
    if (e >= 0) {
        r.shiftLeft(e + 1 + narrowBelow);
        s.shiftLeft(1 + narrowBelow);
        mUp.shiftLeft(e + narrowBelow);
        mDn.shiftLeft(e);
    } else {
        r.shiftLeft(1 + narrowBelow);
        s.shiftLeft(1 - e + narrowBelow);
        mUp.shiftLeft(narrowBelow);
    }
    // The least exponent k with r + mUp <= s * 10^k, from an estimate below
    // it.
    int k = static_cast<int>(std::floor(std::log10(x))) - 1;
    auto scaleBy10 = [](Natural& n, int times) {
        for (int i = 0; i < times; ++i) n.multiplyAdd(10, 0);
    };
    if (k >= 0) {
        scaleBy10(s, k);
    } else {
        scaleBy10(r, -k);
        scaleBy10(mUp, -k);
        scaleBy10(mDn, -k);
    }
    for (;;) {
        Natural high = r;
        high.add(mUp);
        if (compare(high, s) <= 0) break;
        s.multiplyAdd(10, 0);
        ++k;
    }
    Digits out{"", k};
    for (;;) {
        r.multiplyAdd(10, 0);
        mUp.multiplyAdd(10, 0);
        mDn.multiplyAdd(10, 0);
        int digit = 0;
        while (compare(r, s) >= 0) {
            r.subtract(s);
            ++digit;
        }
        const bool lowFits = compare(r, mDn) < 0;
        Natural high = r;
        high.add(mUp);
        const bool highFits = compare(high, s) > 0;
        if (!lowFits && !highFits) {
            out.digits += static_cast<char>('0' + digit);
            continue;
        }
        if (highFits && (!lowFits || compare(Natural(r).shiftLeft(1), s) >= 0)) ++digit;
        out.digits += static_cast<char>('0' + digit);
        return out;
    }
}

}  // namespace

// With x = 0.d1d2...dn * 10^e: a number from 0.1 up to (not including)
// 10^7 in positional form with at least one digit on each side of the
// point, any other as d1.d2...dn, "e" and e - 1, with at least one digit
// after the point.
const char* doubleToText(double x) {
    static char buffer[64];
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
    std::string text = std::signbit(x) ? "-" : "";
    if (x == 0) {
        text += "0.0";
    } else {
        const Digits d = shortestDigits(std::fabs(x));
        const std::string& ds = d.digits;
        const int e = d.exponent;
        const int n = static_cast<int>(ds.size());
        if (e < 0 || e > 7) {
            text += ds[0];
            text += '.';
            text += n == 1 ? "0" : ds.substr(1);
            text += 'e' + std::to_string(e - 1);
        } else if (e == 0) {
            text += "0." + ds;
        } else {
            text += n <= e ? ds + std::string(e - n, '0') : ds.substr(0, e);
            text += '.';
            text += n <= e ? "0" : ds.substr(e);
        }
    }
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    return buffer;
}

}  // namespace prims
