// Integer literals too large for an Int.  An Integer is BIG_ZERO, or a
// header pair tagged BIG_POS or BIG_NEG whose snd is a list of base-100
// digits, least significant first, the most significant never 0.  The
// lexer builds these itself; the Integer arithmetic of the primitives uses
// the same representation.
#include <cstring>

#include "input/detail.h"

namespace input::detail {

using namespace storage;

namespace {

constexpr int BASE = 100;

inline Cell digitCell(int d) { return makeInt(d); }
inline int digitOf(Cell c) { return intValue(c); }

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

}  // namespace input::detail
