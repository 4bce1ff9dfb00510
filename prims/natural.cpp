// Natural numbers in binary (natural.h).
#include "prims/natural.h"

#include <utility>

namespace prims::detail {

using namespace storage;

Natural::Natural(uint64_t n) {
    // Zero pushes no limb, so the empty vector is the only form of zero.
    for (; n != 0; n >>= 32) limbs_.push_back(static_cast<uint32_t>(n));
}

// From the base-100 digits, the most significant first.
Natural Natural::ofInteger(Cell big) {
    Natural x;
    if (big == BIG_ZERO) return x;
    std::vector<int> digits;
    // The sign lives in the header's tag, which is not read here, so the result is the magnitude.
    for (Cell ds = snd(big); ds != NIL; ds = snd(ds)) digits.push_back(intValue(fst(ds)));
    // Horner's rule: 1234 is stored as 34, 12, so x goes 0, 12, 12 * 100 + 34 = 1234.
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) x.multiplyAdd(100, static_cast<uint32_t>(*d));
    return x;
}

void Natural::trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int Natural::bitLength() const {
    if (limbs_.empty()) return 0;
    // Limbs below the top count in full: 2^32 is {0, 1}, giving 32 + 1 = 33.
    int bits = 32 * static_cast<int>(limbs_.size() - 1);
    for (uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
}

uint64_t Natural::low64() const {
    uint64_t n = 0;
    // With more than two limbs the higher ones are shifted out, leaving the value modulo 2^64.
    for (size_t i = limbs_.size(); i-- > 0;) n = (n << 32) | limbs_[i];
    return n;
}

Natural& Natural::shiftLeft(int bits) {
    if (limbs_.empty() || bits == 0) return *this;
    const int whole = bits / 32, rest = bits % 32;
    std::vector<uint32_t> shifted(limbs_.size() + whole + 1, 0);
    for (size_t i = 0; i < limbs_.size(); ++i) {
        // Widened so that the bits pushed out of the limb land in t's upper half; a shift by 35
        // moves one limb and 3 bits.
        uint64_t t = static_cast<uint64_t>(limbs_[i]) << rest;
        shifted[i + whole] |= static_cast<uint32_t>(t);
        shifted[i + whole + 1] |= static_cast<uint32_t>(t >> 32);
    }
    limbs_ = std::move(shifted);
    trim();
    return *this;
}

Natural& Natural::shiftRightOne() {
    // Ascending order matters: each limb takes the low bit of the next before that one is shifted.
    for (size_t i = 0; i < limbs_.size(); ++i)
        limbs_[i] = (limbs_[i] >> 1) | (i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0);
    trim();
    return *this;
}

Natural& Natural::multiplyAdd(uint32_t m, uint32_t a) {
    uint64_t carry = a;
    for (uint32_t& limb : limbs_) {
        // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is below 2^64.
        uint64_t t = static_cast<uint64_t>(limb) * m + carry;
        limb = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
    // Needed when m is 0, which can leave zero limbs on top.
    trim();
    return *this;
}

Natural& Natural::add(const Natural& other) {
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
        uint64_t t = static_cast<uint64_t>(limbs_[i]) + (i < other.limbs_.size() ? other.limbs_[i] : 0) + carry;
        limbs_[i] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
    return *this;
}

Natural& Natural::subtract(const Natural& other) {
    uint64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
        // 64 bits wide because a limb of 2^32 - 1 plus a borrow is 2^32.
        uint64_t take = (i < other.limbs_.size() ? other.limbs_[i] : 0) + borrow;
        borrow = limbs_[i] < take;
        limbs_[i] = static_cast<uint32_t>(limbs_[i] - take);
    }
    trim();
    return *this;
}

int compare(const Natural& a, const Natural& b) {
    // More limbs means a larger number only because the top limb is never zero.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
}

}  // namespace prims::detail
