// The Integer services: conversions, text, comparison and arithmetic on
// base-100 digit lists (the representation is described in prims.h).  The
// lexer uses them for literals too large for an Int, the compiler for
// literal patterns, the printers for the decimal text.
//
// Every routine keeps the cells it is building on the evaluation stack
// while it allocates, since the collector does not scan the machine stack
// while a program runs.
#include <cstring>

#include "machine/machine.h"
#include "console/console.h"
#include "prims/prims.h"

namespace prims {

using namespace storage;

namespace {

constexpr int BASE = 100;

inline Cell digitCell(int d) { return makeInt(d); }
inline int digitOf(Cell c) { return intValue(c); }

void pushSlot(Cell c) { machine::push(c); }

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

// Every digit but the most significant gives two decimal characters; the
// text is consed on from the least significant end, so it comes out in
// reading order.
Cell bigToText(Cell big, Cell tail, bool parenthesise) {
    if (big == BIG_ZERO) return cons(consChar('0'), tail);
    bool negative = fst(big) == BIG_NEG;
    int base = stackPointer();
    pushSlot(big);
    pushSlot(tail);
    if (negative && parenthesise) stackAt(base + 2) = ap(consChar(')'), stackAt(base + 2));
    for (Cell ds = snd(stackAt(base + 1)); ds != NIL; ds = snd(ds)) {
        pushSlot(ds);
        int d = digitOf(fst(ds));
        bool mostSignificant = snd(ds) == NIL;
        stackAt(base + 2) = ap(consChar('0' + d % 10), stackAt(base + 2));
        if (!mostSignificant || d >= 10) stackAt(base + 2) = ap(consChar('0' + d / 10), stackAt(base + 2));
        ds = stackAt(stackPointer()--);
        console::consolePumpMessages();
    }
    if (negative) stackAt(base + 2) = ap(consChar('-'), stackAt(base + 2));
    if (negative && parenthesise) stackAt(base + 2) = ap(consChar('('), stackAt(base + 2));
    Cell text = stackAt(base + 2);
    stackPointer() = base;
    return text;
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

}  // namespace prims
