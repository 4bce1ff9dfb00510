// Natural numbers of any size in binary, for the large profile's Double:
// the exact arithmetic behind rounding an Integer quotient to a double
// (rounding.cpp) and behind the fewest digits that show one (float_text.cpp).
// 32-bit limbs, least significant first, never a zero limb at the top.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/storage.h"

namespace prims::detail {

class Natural {
public:
    Natural() = default;
    explicit Natural(uint64_t n);
    // The magnitude of an Integer (BIG_ZERO, or a BIG_POS or BIG_NEG header).
    static Natural ofInteger(storage::Cell big);

    bool isZero() const { return limbs_.empty(); }
    int bitLength() const;
    // The value when it has at most 64 bits.
    uint64_t low64() const;

    Natural& shiftLeft(int bits);
    Natural& shiftRightOne();
    Natural& multiplyAdd(uint32_t m, uint32_t a);  // this * m + a
    Natural& add(const Natural& other);
    Natural& subtract(const Natural& other);       // other <= this
    friend int compare(const Natural& a, const Natural& b);  // -1, 0 or 1

private:
    void trim();
    std::vector<uint32_t> limbs_;
};

}  // namespace prims::detail
