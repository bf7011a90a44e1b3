#include "extended.h"

#include <vector>

namespace tolvane {

namespace detail {

// ---- The one place that needs a 128-bit integer type ----------------------
// Another compiler needs only these two functions written again (with its
// own 64 x 64 multiply and 128 / 64 divide intrinsics).

__extension__ typedef unsigned __int128 Wide;

U128 multiply(std::uint64_t a, std::uint64_t b) {
    const Wide p = static_cast<Wide>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

// (high:low) / divisor for high < divisor, so that the quotient fits.
std::uint64_t divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                     std::uint64_t& remainder) {
    const Wide n = (static_cast<Wide>(high) << 64) | low;
    const std::uint64_t q = static_cast<std::uint64_t>(n / divisor);
    remainder = static_cast<std::uint64_t>(n - static_cast<Wide>(q) * divisor);
    return q;
}

} // namespace detail

namespace {

using detail::U128;

enum class Kind { Zero, Finite, Infinity, NaN, Unsupported };

// A value taken apart: a finite non-zero value is significand * 2^exponent
// with the top bit of the significand set.
struct Unpacked {
    Kind kind;
    bool negative;
    int exponent;
    std::uint64_t significand;
};

constexpr int kMinExponent = 1 - Float80::kExponentBias - 63; // of the lowest significand bit

Unpacked unpack(Float80 x) {
    const std::uint16_t biased = x.biasedExponent();
    const std::uint64_t m = x.significand();
    const bool negative = x.sign();
    if (biased == Float80::kMaxExponent) {
        // Without the integer bit these are the pseudo-infinities and
        // pseudo-NaNs, which the x87 refuses as operands.
        if (!(m & Float80::kIntegerBit))
            return {Kind::Unsupported, negative, 0, m};
        return {m == Float80::kIntegerBit ? Kind::Infinity : Kind::NaN, negative, 0, m};
    }
    if (biased == 0) {
        if (m == 0)
            return {Kind::Zero, negative, 0, 0};
        // Denormals, and pseudo-denormals with the integer bit set, both
        // scale as the smallest exponent.
        const int shift = std::countl_zero(m);
        return {Kind::Finite, negative, kMinExponent - shift, m << shift};
    }
    if (!(m & Float80::kIntegerBit))
        return {Kind::Unsupported, negative, 0, m}; // an unnormal
    return {Kind::Finite, negative, int(biased) - Float80::kExponentBias - 63, m};
}

Float80 quiet(Float80 x) {
    return Float80::fromBits(x.sign(), x.biasedExponent(), x.significand() | Float80::kQuietBit);
}

// What the x87 gives when an operand is not a number: the refused encodings
// make the default NaN, otherwise the NaN with the larger significand wins
// (the positive one on a tie), made quiet.
Float80 nanResult(Float80 a, const Unpacked& ua, Float80 b, const Unpacked& ub) {
    if (ua.kind == Kind::Unsupported || ub.kind == Kind::Unsupported)
        return Float80::defaultNaN();
    if (ua.kind != Kind::NaN)
        return quiet(b);
    if (ub.kind != Kind::NaN)
        return quiet(a);
    if (a.significand() != b.significand())
        return quiet(a.significand() > b.significand() ? a : b);
    return quiet(a.sign() ? b : a);
}

bool eitherNotANumber(const Unpacked& a, const Unpacked& b) {
    return a.kind == Kind::NaN || a.kind == Kind::Unsupported || b.kind == Kind::NaN ||
           b.kind == Kind::Unsupported;
}

Float80 zero(bool negative) {
    return Float80::fromBits(negative, 0, 0);
}

Float80 round(bool negative, U128 magnitude, int power2) {
    return detail::roundToFloat80(negative, magnitude, power2);
}

// The sum of two finite values, |a| >= |b| and neither zero.
Float80 addMagnitudes(const Unpacked& a, const Unpacked& b, bool subtract) {
    const U128 big{a.significand, 0};
    // Bits shifted out of the 128-bit frame lie far below the rounding point;
    // jamming them into the lowest bit keeps the rounding exact.
    const U128 small = detail::shiftRightJamming(U128{b.significand, 0}, a.exponent - b.exponent);
    if (!subtract) {
        U128 sum{big.high + small.high, big.low + small.low};
        if (sum.low < big.low)
            ++sum.high;
        int power2 = a.exponent - 64;
        if (sum.high < big.high) { // carried out of the frame
            sum = detail::shiftRightJamming(sum, 1);
            sum.high |= 0x8000000000000000ULL;
            ++power2;
        }
        return round(a.negative, sum, power2);
    }
    U128 difference{big.high - small.high, big.low - small.low};
    if (big.low < small.low)
        --difference.high;
    if (difference.high == 0 && difference.low == 0)
        return zero(false); // an exact cancellation is +0 when rounding to nearest
    return round(a.negative, difference, a.exponent - 64);
}

bool magnitudeBelow(const Unpacked& a, const Unpacked& b) {
    return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

Float80 add(Float80 a, Float80 b, bool subtract) {
    Unpacked ua = unpack(a);
    Unpacked ub = unpack(b);
    if (eitherNotANumber(ua, ub))
        return nanResult(a, ua, b, ub);
    if (subtract)
        ub.negative = !ub.negative;
    if (ua.kind == Kind::Infinity || ub.kind == Kind::Infinity) {
        if (ua.kind == Kind::Infinity && ub.kind == Kind::Infinity && ua.negative != ub.negative)
            return Float80::defaultNaN();
        return Float80::infinity(ua.kind == Kind::Infinity ? ua.negative : ub.negative);
    }
    if (ua.kind == Kind::Zero && ub.kind == Kind::Zero)
        return zero(ua.negative && ub.negative);
    // Through the rounding, a lone denormal or pseudo-denormal comes out in
    // its canonical encoding, as the x87 writes it.
    if (ua.kind == Kind::Zero)
        return round(ub.negative, U128{0, ub.significand}, ub.exponent);
    if (ub.kind == Kind::Zero)
        return round(ua.negative, U128{0, ua.significand}, ua.exponent);
    const bool opposite = ua.negative != ub.negative;
    return magnitudeBelow(ua, ub) ? addMagnitudes(ub, ua, opposite) : addMagnitudes(ua, ub, opposite);
}

} // namespace

Float80 operator+(Float80 a, Float80 b) {
    return add(a, b, false);
}

Float80 operator-(Float80 a, Float80 b) {
    return add(a, b, true);
}

Float80 operator*(Float80 a, Float80 b) {
    const Unpacked ua = unpack(a);
    const Unpacked ub = unpack(b);
    if (eitherNotANumber(ua, ub))
        return nanResult(a, ua, b, ub);
    const bool negative = ua.negative != ub.negative;
    if (ua.kind == Kind::Infinity || ub.kind == Kind::Infinity) {
        if (ua.kind == Kind::Zero || ub.kind == Kind::Zero)
            return Float80::defaultNaN();
        return Float80::infinity(negative);
    }
    if (ua.kind == Kind::Zero || ub.kind == Kind::Zero)
        return zero(negative);
    return round(negative, detail::multiply(ua.significand, ub.significand),
                 ua.exponent + ub.exponent);
}

Float80 operator/(Float80 a, Float80 b) {
    const Unpacked ua = unpack(a);
    const Unpacked ub = unpack(b);
    if (eitherNotANumber(ua, ub))
        return nanResult(a, ua, b, ub);
    const bool negative = ua.negative != ub.negative;
    if (ua.kind == Kind::Infinity)
        return ub.kind == Kind::Infinity ? Float80::defaultNaN() : Float80::infinity(negative);
    if (ub.kind == Kind::Infinity)
        return zero(negative);
    if (ub.kind == Kind::Zero)
        return ua.kind == Kind::Zero ? Float80::defaultNaN() : Float80::infinity(negative);
    if (ua.kind == Kind::Zero)
        return zero(negative);

    // a / b = (a * 2^64 / b) * 2^-64: one 64-bit quotient digit; the
    // remainder tells the rounding bit and whether anything lies beyond it.
    const std::uint64_t divisor = ub.significand;
    std::uint64_t numerator = ua.significand;
    const bool top = numerator >= divisor;
    if (top)
        numerator -= divisor;
    std::uint64_t remainder = 0;
    const std::uint64_t digits = detail::divide(numerator, 0, divisor, remainder);
    const bool atLeastHalf = remainder >= divisor - remainder;
    const bool beyond = remainder != 0 && remainder != divisor - remainder;
    U128 quotient{digits, (atLeastHalf ? 0x8000000000000000ULL : 0) | (beyond ? 1u : 0u)};
    int power2 = ua.exponent - ub.exponent - 128; // the frame holds the quotient times 2^128
    if (top) {
        quotient = detail::shiftRightJamming(quotient, 1);
        quotient.high |= 0x8000000000000000ULL;
        ++power2;
    }
    return round(negative, quotient, power2);
}

int Float80::compare(Float80 a, Float80 b) {
    const Unpacked ua = unpack(a);
    const Unpacked ub = unpack(b);
    if (eitherNotANumber(ua, ub))
        return 2;
    if (ua.kind == Kind::Zero && ub.kind == Kind::Zero)
        return 0;
    // Order on the real line: -infinity, negatives, zero, positives, infinity.
    const auto rank = [](const Unpacked& u) {
        if (u.kind == Kind::Zero)
            return 0;
        return u.negative ? -1 : 1;
    };
    if (rank(ua) != rank(ub))
        return rank(ua) < rank(ub) ? -1 : 1;
    if (ua.kind == Kind::Zero)
        return 0;
    const bool negative = ua.negative;
    int magnitudeOrder = 0;
    if (ua.kind == Kind::Infinity || ub.kind == Kind::Infinity) {
        magnitudeOrder = ua.kind == ub.kind ? 0 : (ua.kind == Kind::Infinity ? 1 : -1);
    } else if (magnitudeBelow(ua, ub)) {
        magnitudeOrder = -1;
    } else if (magnitudeBelow(ub, ua)) {
        magnitudeOrder = 1;
    }
    return negative ? -magnitudeOrder : magnitudeOrder;
}

Float80::operator double() const {
    const Unpacked u = unpack(*this);
    const std::uint64_t sign = u.negative ? 0x8000000000000000ULL : 0;
    switch (u.kind) {
    case Kind::Zero:
        return std::bit_cast<double>(sign);
    case Kind::Infinity:
        return std::bit_cast<double>(sign | 0x7FF0000000000000ULL);
    case Kind::Unsupported:
        return std::bit_cast<double>(0xFFF8000000000000ULL);
    case Kind::NaN:
        // Quiet, with the top 51 payload bits.
        return std::bit_cast<double>(sign | 0x7FF8000000000000ULL |
                                     ((u.significand >> 11) & 0x000FFFFFFFFFFFFFULL));
    case Kind::Finite:
        break;
    }
    // 2^top <= |x| < 2^(top + 1)
    const int top = u.exponent + 63;
    if (top > 1023)
        return std::bit_cast<double>(sign | 0x7FF0000000000000ULL);
    // Below 2^-1022 fewer bits are kept, so denormals round once, at their
    // own precision.
    const int shift = 11 + (top < -1022 ? -1022 - top : 0);
    const U128 kept = detail::shiftRightJamming(U128{u.significand, 0}, shift > 128 ? 128 : shift);
    std::uint64_t mantissa = kept.high;
    const std::uint64_t half = 0x8000000000000000ULL;
    if (kept.low > half || (kept.low == half && (mantissa & 1)))
        ++mantissa;
    // The implicit bit adds into the exponent field, so a carry out of the
    // mantissa (or a denormal rounding up to the smallest normal) lands right.
    const std::uint64_t field = top < -1022 ? 0 : std::uint64_t(top + 1023 - 1);
    std::uint64_t bits = (field << 52) + mantissa;
    if (bits >= 0x7FF0000000000000ULL)
        bits = 0x7FF0000000000000ULL;
    return std::bit_cast<double>(sign | bits);
}

Float80::operator std::int64_t() const {
    const Unpacked u = unpack(*this);
    if (u.kind == Kind::Zero)
        return 0;
    if (u.kind != Kind::Finite)
        return std::numeric_limits<std::int64_t>::min();
    const int top = u.exponent + 63;
    if (top < 0)
        return 0;
    if (top >= 63) // only -2^63 fits, and it is the indefinite value too
        return std::numeric_limits<std::int64_t>::min();
    const std::uint64_t magnitude = u.significand >> (63 - top);
    return static_cast<std::int64_t>(u.negative ? 0 - magnitude : magnitude);
}

Float80::operator std::uint64_t() const {
    const Unpacked u = unpack(*this);
    if (u.kind != Kind::Finite)
        return 0;
    const int top = u.exponent + 63;
    if (top < 0)
        return 0;
    if (u.negative || top > 63)
        return 0;
    return u.significand >> (63 - top);
}

namespace {

// Whole-number rounding of a finite value; `mode` decides on the dropped part.
enum class WholeRounding { TowardZero, NearestEven };

Float80 toWhole(Float80 x, WholeRounding mode) {
    const Unpacked u = unpack(x);
    switch (u.kind) {
    case Kind::Zero:
    case Kind::Infinity:
        return x;
    case Kind::NaN:
        return quiet(x);
    case Kind::Unsupported:
        return Float80::defaultNaN();
    case Kind::Finite:
        break;
    }
    const int top = u.exponent + 63;
    if (top >= 63)
        return round(u.negative, U128{0, u.significand}, u.exponent); // already whole
    std::uint64_t whole = 0;
    std::uint64_t rest = 0;
    std::uint64_t half = 0;
    if (top >= 0) {
        const int drop = 63 - top;
        whole = u.significand >> drop;
        rest = u.significand & ((std::uint64_t(1) << drop) - 1);
        half = std::uint64_t(1) << (drop - 1);
    } else if (top == -1) {
        rest = u.significand; // 0.5 <= |x| < 1
        half = 0x8000000000000000ULL;
    } else {
        rest = 1; // below one half
        half = 2;
    }
    if (mode == WholeRounding::NearestEven && (rest > half || (rest == half && (whole & 1))))
        ++whole;
    if (whole == 0)
        return zero(u.negative);
    return round(u.negative, U128{0, whole}, 0);
}

} // namespace

Float80 trunc(Float80 x) {
    return toWhole(x, WholeRounding::TowardZero);
}

Float80 rint(Float80 x) {
    return toWhole(x, WholeRounding::NearestEven);
}

// ---- Exact decimal helpers ----------------------------------------------------

namespace {

// A non-negative whole number of any size, in 32-bit limbs, least
// significant first: just what comparing with and rounding powers of ten takes.
class BigNatural {
  public:
    explicit BigNatural(std::uint64_t v) {
        while (v != 0) {
            FLimbs.push_back(static_cast<std::uint32_t>(v));
            v >>= 32;
        }
    }

    void multiplyByPowerOfFive(int n) {
        // 5^13 is the largest power of five below 2^32.
        for (; n >= 13; n -= 13)
            multiply(1220703125u);
        std::uint32_t rest = 1;
        for (; n > 0; --n)
            rest *= 5;
        multiply(rest);
    }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : FLimbs) {
            const std::uint64_t p = std::uint64_t(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0)
            FLimbs.push_back(static_cast<std::uint32_t>(carry));
    }

    void shiftLeft(int bits) {
        if (FLimbs.empty() || bits == 0)
            return;
        const int limbs = bits / 32;
        const int rest = bits % 32;
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : FLimbs) {
                const std::uint32_t next = limb >> (32 - rest);
                limb = (limb << rest) | carry;
                carry = next;
            }
            if (carry != 0)
                FLimbs.push_back(carry);
        }
        FLimbs.insert(FLimbs.begin(), std::size_t(limbs), 0u);
    }

    int bitLength() const {
        if (FLimbs.empty())
            return 0;
        return int(FLimbs.size()) * 32 - std::countl_zero(FLimbs.back());
    }

    // Bit i, counted from the least significant.
    bool bit(int i) const {
        const std::size_t limb = std::size_t(i / 32);
        return limb < FLimbs.size() && ((FLimbs[limb] >> (i % 32)) & 1u) != 0;
    }

    bool anyBitBelow(int i) const {
        for (int limb = 0; limb * 32 < i && std::size_t(limb) < FLimbs.size(); ++limb) {
            const int width = i - limb * 32;
            const std::uint32_t mask = width >= 32 ? ~0u : ((1u << width) - 1);
            if ((FLimbs[std::size_t(limb)] & mask) != 0)
                return true;
        }
        return false;
    }

    // The top 128 bits, with every lower bit jammed into the lowest one, and
    // the power of two they stand for.
    U128 top128(int& power2) const {
        const int length = bitLength();
        const int low = length > 128 ? length - 128 : 0;
        U128 r;
        for (int i = length - 1; i >= low; --i) {
            r.high = (r.high << 1) | (r.low >> 63);
            r.low = (r.low << 1) | (bit(i) ? 1u : 0u);
        }
        power2 = low;
        if (anyBitBelow(low))
            r.low |= 1;
        return r;
    }

    friend int compare(const BigNatural& a, const BigNatural& b) {
        if (a.FLimbs.size() != b.FLimbs.size())
            return a.FLimbs.size() < b.FLimbs.size() ? -1 : 1;
        for (std::size_t i = a.FLimbs.size(); i-- > 0;) {
            if (a.FLimbs[i] != b.FLimbs[i])
                return a.FLimbs[i] < b.FLimbs[i] ? -1 : 1;
        }
        return 0;
    }

  private:
    std::vector<std::uint32_t> FLimbs;
};

constexpr int kLargestPowerOfTen = 4932;

// 5^n for 0 <= n <= 27, which fits in 64 bits.
std::uint64_t smallPowerOfFive(int n) {
    std::uint64_t five = 1;
    for (int i = 0; i < n; ++i)
        five *= 5;
    return five;
}

int compareBits(int exponentA, std::uint64_t significandA, int exponentB, std::uint64_t significandB) {
    if (exponentA != exponentB)
        return exponentA < exponentB ? -1 : 1;
    if (significandA != significandB)
        return significandA < significandB ? -1 : 1;
    return 0;
}

// Every power of ten of the range, correctly rounded, made once from the
// exact powers of five (a few milliseconds, the first time one is needed).
const std::vector<Float80>& powersOfTen() {
    static const std::vector<Float80> table = [] {
        std::vector<Float80> t(std::size_t(kLargestPowerOfTen) + 1);
        BigNatural five(1);
        for (int n = 0; n <= kLargestPowerOfTen; ++n) {
            if (n > 0)
                five.multiply(5);
            int power2 = 0;
            const U128 top = five.top128(power2);
            t[std::size_t(n)] = round(false, top, power2 + n);
        }
        return t;
    }();
    return table;
}

// The sign of x - 10^n when the correctly rounded power tells it: the
// power is within half a unit of its last place of 10^n, so a difference of
// more than one unit decides; 0 when x is too close to tell.
int clearSideOfPowerOfTen(Float80 x, int n) {
    if (n >= 0) {
        const Float80 power = powerOfTen(n);
        const Float80 unit = Float80::fromBits(false, power.biasedExponent() - 63, Float80::kIntegerBit);
        const Float80 difference = x - power;
        if (fabs(difference) > unit)
            return difference > 0 ? 1 : -1;
        return 0;
    }
    // x * 10^-n against one: two roundings of at most 2^-64 each.
    const Float80 scaled = x * powerOfTen(-n);
    const Float80 margin = Float80::fromSignificand(Float80::kIntegerBit, -63 - 60);
    if (scaled > Float80(1) + margin)
        return 1;
    if (scaled < Float80(1) - margin)
        return -1;
    return 0;
}

// The sign of significand * 2^exponent - 10^n, exactly, for a significand
// with its top bit set.
int compareWithPowerOfTen(std::uint64_t significand, int exponent, int n) {
    if (n >= 0 && n <= 27) {
        // 10^n itself is exact in 64 bits of significand.
        const std::uint64_t five = smallPowerOfFive(n);
        const int shift = std::countl_zero(five);
        return compareBits(exponent, significand, n - shift, five << shift);
    }
    if (n < 0 && n >= -27) {
        // significand * 5^-n against 2^(n - exponent), in 128 bits.
        const U128 product = detail::multiply(significand, smallPowerOfFive(-n));
        const int topBit = 127 - detail::countLeadingZeros(product);
        const int power = n - exponent;
        if (topBit != power)
            return topBit > power ? 1 : -1;
        // The product is at least 2^63: equal only when that top bit is all.
        const U128 rest = topBit >= 64 ? U128{product.high & ~(1ULL << (topBit - 64)), product.low}
                                       : U128{0, product.low & ~(1ULL << topBit)};
        return (rest.high | rest.low) != 0 ? 1 : 0;
    }
    if (n > kLargestPowerOfTen)
        return -1; // beyond the largest finite value
    if (n >= -kLargestPowerOfTen) {
        const int side = clearSideOfPowerOfTen(round(false, U128{0, significand}, exponent), n);
        if (side != 0)
            return side;
    }
    // 10^n = 5^n * 2^n: compare significand * 2^(exponent - n) with 5^n, or,
    // for negative n, significand * 5^-n with 2^(n - exponent).
    BigNatural left(significand);
    BigNatural right(1);
    int shift = 0;
    if (n >= 0) {
        right.multiplyByPowerOfFive(n);
        shift = exponent - n;
    } else {
        left.multiplyByPowerOfFive(-n);
        shift = exponent - n;
    }
    if (shift >= 0)
        left.shiftLeft(shift);
    else
        right.shiftLeft(-shift);
    return compare(left, right);
}

} // namespace

Float80 powerOfTen(int n) {
    if (n < 0)
        n = 0;
    if (n <= 27) // exact, and common enough to spare building the table
        return round(false, U128{0, smallPowerOfFive(n)}, n);
    if (n > kLargestPowerOfTen)
        return Float80::infinity();
    return powersOfTen()[std::size_t(n)];
}

int decimalExponent(Float80 x) {
    const Unpacked u = unpack(x);
    // 2^top <= |x| < 2^(top + 1). With log10(2) cut to 32 fractional bits,
    // the estimate is never above the exponent of 2^top over the whole range,
    // so only a step up can be needed.
    const std::int64_t top = u.exponent + 63;
    int E = static_cast<int>((top * 1292913986LL) >> 32) + 1;
    while (compareWithPowerOfTen(u.significand, u.exponent, E) >= 0)
        ++E;
    return E;
}

} // namespace tolvane
