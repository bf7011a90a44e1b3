#pragma once

// The x87 80-bit extended format in plain integer code, so that every figure
// comes out the same bits on every CPU and compiler: a 64-bit significand with
// an explicit integer bit, a 15-bit exponent, round to nearest with ties to
// even, gradual underflow, overflow to infinity and the x87 default NaN.
//
// The memory image is the x87 one: the first ten bytes are the significand
// (little-endian) followed by the sign and the biased exponent, so values can
// be exchanged bit for bit with x87 hardware and with recorded test vectors.
//
// Arithmetic never raises: faults show as infinities and NaNs, exactly as the
// x87 with every exception masked. The checked operations of numeric.h turn
// them into the program's exceptions.

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "the x87 memory image of Float80 assumes a little-endian machine");

namespace tolvane {

class Float80 {
  public:
    static constexpr int kExponentBias = 16383;
    static constexpr std::uint16_t kMaxExponent = 0x7FFF;
    static constexpr std::uint64_t kIntegerBit = 0x8000000000000000ULL;
    static constexpr std::uint64_t kQuietBit = 0x4000000000000000ULL;

    constexpr Float80() = default;

    // Every integer is exact, up to 64 bits of magnitude.
    template <std::integral I>
    constexpr Float80(I value) { // NOLINT(google-explicit-constructor)
        if constexpr (std::is_signed_v<I>) {
            const bool negative = value < 0;
            // Negating in unsigned arithmetic keeps the smallest value exact.
            std::uint64_t magnitude = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
            if (negative)
                magnitude = 0 - magnitude;
            *this = fromInteger(negative, magnitude);
        } else {
            *this = fromInteger(false, static_cast<std::uint64_t>(value));
        }
    }

    // Binary floating-point values of any IEEE width the compiler offers:
    // float, double and an x87 long double convert exactly; a quadruple long
    // double (as on aarch64) is rounded to nearest, ties to even. Signalling
    // NaNs arrive quiet, as the x87 loads them.
    template <std::floating_point F>
    constexpr Float80(F value) { // NOLINT(google-explicit-constructor)
        *this = fromBinary(value);
    }

    // The parts of the memory image, as they are.
    static constexpr Float80 fromBits(bool negative, std::uint16_t biasedExponent,
                                      std::uint64_t significand) {
        Float80 r;
        r.FSignificand = significand;
        r.FSignExponent =
            static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | (biasedExponent & 0x7FFFu));
        return r;
    }
    // significand * 2^power2, for a significand with its top bit set and a
    // result in the normal range (the constants of the program).
    static constexpr Float80 fromSignificand(std::uint64_t significand, int power2) {
        return fromBits(false, static_cast<std::uint16_t>(power2 + 63 + kExponentBias), significand);
    }

    constexpr std::uint64_t significand() const { return FSignificand; }
    constexpr std::uint16_t biasedExponent() const { return FSignExponent & 0x7FFFu; }
    constexpr bool sign() const { return (FSignExponent & 0x8000u) != 0; }

    static constexpr Float80 infinity(bool negative = false) {
        return fromBits(negative, kMaxExponent, kIntegerBit);
    }
    // What the x87 produces for an invalid operation: the negative quiet NaN
    // with no payload ("real indefinite").
    static constexpr Float80 defaultNaN() {
        return fromBits(true, kMaxExponent, kIntegerBit | kQuietBit);
    }

    // Rounded to nearest double, ties to even, denormals included; beyond the
    // double range it gives infinity. A NaN keeps its sign and top payload bits.
    explicit operator double() const;
    // Rounded toward zero; outside the range (and for NaN) the x87's integer
    // indefinite, the smallest 64-bit integer.
    explicit operator std::int64_t() const;
    // Rounded toward zero, for values from 0 up to 2^64; anything else gives 0.
    explicit operator std::uint64_t() const;

    friend Float80 operator+(Float80 a, Float80 b);
    friend Float80 operator-(Float80 a, Float80 b);
    friend Float80 operator*(Float80 a, Float80 b);
    friend Float80 operator/(Float80 a, Float80 b);
    friend constexpr Float80 operator-(Float80 a) {
        a.FSignExponent ^= 0x8000u;
        return a;
    }
    Float80& operator+=(Float80 b) { return *this = *this + b; }
    Float80& operator-=(Float80 b) { return *this = *this - b; }
    Float80& operator*=(Float80 b) { return *this = *this * b; }
    Float80& operator/=(Float80 b) { return *this = *this / b; }

    // IEEE comparisons: a NaN (or an encoding the x87 rejects) is unordered,
    // and the two zeros are equal.
    friend bool operator==(Float80 a, Float80 b) { return compare(a, b) == 0; }
    friend std::partial_ordering operator<=>(Float80 a, Float80 b) {
        switch (compare(a, b)) {
        case -1:
            return std::partial_ordering::less;
        case 0:
            return std::partial_ordering::equivalent;
        case 1:
            return std::partial_ordering::greater;
        default:
            return std::partial_ordering::unordered;
        }
    }

  private:
    static constexpr Float80 fromInteger(bool negative, std::uint64_t magnitude) {
        if (magnitude == 0)
            return fromBits(negative, 0, 0);
        const int shift = std::countl_zero(magnitude);
        return fromBits(negative, static_cast<std::uint16_t>(kExponentBias + 63 - shift),
                        magnitude << shift);
    }

    template <std::floating_point F>
    static constexpr Float80 fromBinary(F value);

    // -1, 0, 1, or 2 for unordered.
    static int compare(Float80 a, Float80 b);

    std::uint64_t FSignificand = 0;
    std::uint16_t FSignExponent = 0;
};

static_assert(std::is_trivially_copyable_v<Float80>);
static_assert(sizeof(Float80) >= 10);

// ---- Classification and sign ----------------------------------------------

constexpr bool isnan(Float80 x) {
    // Infinity is the one all-ones exponent whose significand is the integer
    // bit alone; every other one, and the encodings the x87 rejects, are NaNs.
    if (x.biasedExponent() == Float80::kMaxExponent)
        return x.significand() != Float80::kIntegerBit;
    return x.biasedExponent() != 0 && (x.significand() & Float80::kIntegerBit) == 0;
}
constexpr bool isinf(Float80 x) {
    return x.biasedExponent() == Float80::kMaxExponent && x.significand() == Float80::kIntegerBit;
}
constexpr bool isfinite(Float80 x) {
    return !isnan(x) && !isinf(x);
}
constexpr bool signbit(Float80 x) {
    return x.sign();
}
constexpr Float80 fabs(Float80 x) {
    return Float80::fromBits(false, x.biasedExponent(), x.significand());
}
constexpr Float80 copysign(Float80 magnitude, Float80 sign) {
    return Float80::fromBits(sign.sign(), magnitude.biasedExponent(), magnitude.significand());
}

// Rounded toward zero to a whole number, keeping the sign (trunc(-0.5) is -0).
Float80 trunc(Float80 x);
// Rounded to the nearest whole number, ties to even, keeping the sign.
Float80 rint(Float80 x);

// ---- Exact decimal helpers --------------------------------------------------

// 10^n correctly rounded to the extended format, for 0 <= n <= 4932 (the whole
// range: 10^4933 is beyond it and gives infinity).
Float80 powerOfTen(int n);

// The decimal exponent E of a finite non-zero x: 10^(E-1) <= |x| < 10^E,
// decided exactly.
int decimalExponent(Float80 x);

// ---- Conversion from the compiler's binary formats -----------------------------

namespace detail {

// A 128-bit magnitude as two halves, with the shifts the rounding needs.
struct U128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

constexpr int countLeadingZeros(U128 v) {
    return v.high != 0 ? std::countl_zero(v.high) : 64 + std::countl_zero(v.low);
}

constexpr U128 shiftLeft(U128 v, int n) {
    if (n == 0)
        return v;
    if (n >= 64)
        return {v.low << (n - 64), 0};
    return {(v.high << n) | (v.low >> (64 - n)), v.low << n};
}

// Shifts right, ORing every bit shifted out into the lowest bit, so that a
// later rounding still sees that something was lost.
constexpr U128 shiftRightJamming(U128 v, int n) {
    if (n == 0)
        return v;
    if (n >= 128)
        return {0, (v.high | v.low) != 0 ? 1u : 0u};
    if (n >= 64) {
        const std::uint64_t lost = (n == 64 ? 0 : v.high << (128 - n)) | v.low;
        return {0, (n == 64 ? v.high : v.high >> (n - 64)) | (lost != 0 ? 1u : 0u)};
    }
    const std::uint64_t lost = v.low << (64 - n);
    return {v.high >> n, (v.high << (64 - n)) | (v.low >> n) | (lost != 0 ? 1u : 0u)};
}

// Rounds magnitude * 2^power2 to the extended format, to nearest with ties to
// even: denormal results are rounded once at their own precision, and results
// beyond the range become infinity.
constexpr Float80 roundToFloat80(bool negative, U128 magnitude, int power2) {
    if (magnitude.high == 0 && magnitude.low == 0)
        return Float80::fromBits(negative, 0, 0);
    const int leading = countLeadingZeros(magnitude);
    magnitude = shiftLeft(magnitude, leading);
    power2 -= leading;
    // The high half is the significand of magnitude * 2^(power2 + 64).
    int biased = power2 + 64 + 63 + Float80::kExponentBias;
    if (biased <= 0) {
        magnitude = shiftRightJamming(magnitude, 1 - biased);
        biased = 0;
    }
    std::uint64_t significand = magnitude.high;
    const std::uint64_t rest = magnitude.low;
    const std::uint64_t half = 0x8000000000000000ULL;
    if (rest > half || (rest == half && (significand & 1))) {
        ++significand;
        if (significand == 0) {
            significand = Float80::kIntegerBit;
            ++biased;
        }
    }
    // A denormal that rounds up into the integer bit is the smallest normal.
    if (biased == 0 && (significand & Float80::kIntegerBit))
        biased = 1;
    if (biased >= Float80::kMaxExponent)
        return Float80::infinity(negative);
    return Float80::fromBits(negative, static_cast<std::uint16_t>(biased), significand);
}

} // namespace detail

template <std::floating_point F>
constexpr Float80 Float80::fromBinary(F value) {
    using Limits = std::numeric_limits<F>;
    if constexpr (Limits::digits == 64) {
        // The x87 format itself: the first ten bytes are the image.
        struct Image {
            unsigned char bytes[sizeof(F)];
        };
        const Image image = std::bit_cast<Image>(value);
        std::uint64_t significand = 0;
        for (int i = 7; i >= 0; --i)
            significand = (significand << 8) | image.bytes[i];
        const std::uint16_t signExponent =
            static_cast<std::uint16_t>(image.bytes[8] | (image.bytes[9] << 8));
        return fromBits((signExponent & 0x8000u) != 0, signExponent & 0x7FFFu, significand);
    } else if constexpr (Limits::digits == 113) {
        struct Image {
            std::uint64_t low;
            std::uint64_t high;
        };
        const Image image = std::bit_cast<Image>(value);
        const bool negative = (image.high >> 63) != 0;
        const int biased = static_cast<int>((image.high >> 48) & 0x7FFF);
        if (biased == 0x7FFF) {
            const std::uint64_t fraction =
                ((image.high & 0x0000FFFFFFFFFFFFULL) << 15) | (image.low >> 49);
            if ((image.high & 0x0000FFFFFFFFFFFFULL) == 0 && image.low == 0)
                return infinity(negative);
            return fromBits(negative, kMaxExponent, kIntegerBit | kQuietBit | fraction);
        }
        // 1 + 112 fraction bits (no integer bit below the smallest normal).
        detail::U128 magnitude{image.high & 0x0000FFFFFFFFFFFFULL, image.low};
        if (biased != 0)
            magnitude.high |= 0x0001000000000000ULL;
        return detail::roundToFloat80(negative, magnitude, (biased == 0 ? 1 : biased) - 16383 - 112);
    } else if constexpr (Limits::digits == 53 || Limits::digits == 24) {
        constexpr int fractionBits = Limits::digits - 1;
        constexpr int exponentBits = Limits::digits == 53 ? 11 : 8;
        constexpr int bias = (1 << (exponentBits - 1)) - 1;
        using Bits = std::conditional_t<Limits::digits == 53, std::uint64_t, std::uint32_t>;
        const Bits bits = std::bit_cast<Bits>(value);
        const bool negative = (bits >> (fractionBits + exponentBits)) != 0;
        const int biased = static_cast<int>((bits >> fractionBits) & ((1u << exponentBits) - 1));
        const std::uint64_t fraction =
            static_cast<std::uint64_t>(bits) & ((std::uint64_t(1) << fractionBits) - 1);
        if (biased == (1 << exponentBits) - 1) {
            if (fraction == 0)
                return infinity(negative);
            return fromBits(negative, kMaxExponent,
                            kIntegerBit | kQuietBit | (fraction << (63 - fractionBits)));
        }
        if (biased == 0) {
            if (fraction == 0)
                return fromBits(negative, 0, 0);
            // A denormal of the narrow format is a normal extended number.
            const int shift = std::countl_zero(fraction);
            return fromBits(negative,
                            static_cast<std::uint16_t>(kExponentBias - bias - fractionBits + 63 - shift + 1),
                            fraction << shift);
        }
        return fromBits(negative, static_cast<std::uint16_t>(biased - bias + kExponentBias),
                        kIntegerBit | (fraction << (63 - fractionBits)));
    } else {
        static_assert(Limits::digits == 53, "unsupported floating-point format");
        return Float80();
    }
}

} // namespace tolvane

// The limits of the format, so generic code and tests can ask for them.
template <>
class std::numeric_limits<tolvane::Float80> {
  public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent10 = 4932;
    static constexpr std::float_round_style round_style = std::round_to_nearest;

    static constexpr tolvane::Float80 min() noexcept {
        return tolvane::Float80::fromBits(false, 1, tolvane::Float80::kIntegerBit);
    }
    static constexpr tolvane::Float80 max() noexcept {
        return tolvane::Float80::fromBits(false, 0x7FFE, ~0ULL);
    }
    static constexpr tolvane::Float80 lowest() noexcept {
        return tolvane::Float80::fromBits(true, 0x7FFE, ~0ULL);
    }
    static constexpr tolvane::Float80 epsilon() noexcept {
        return tolvane::Float80::fromSignificand(tolvane::Float80::kIntegerBit, -63);
    }
    static constexpr tolvane::Float80 denorm_min() noexcept {
        return tolvane::Float80::fromBits(false, 0, 1);
    }
    static constexpr tolvane::Float80 infinity() noexcept { return tolvane::Float80::infinity(); }
    static constexpr tolvane::Float80 quiet_NaN() noexcept {
        return tolvane::Float80::fromBits(false, 0x7FFF,
                                          tolvane::Float80::kIntegerBit | tolvane::Float80::kQuietBit);
    }
    static constexpr tolvane::Float80 signaling_NaN() noexcept {
        return tolvane::Float80::fromBits(false, 0x7FFF, tolvane::Float80::kIntegerBit | 1);
    }
};
