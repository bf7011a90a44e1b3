#pragma once

// Exact money and weight: the typed decimals and the whole-number counts are
// multiplied and divided as integers, and only the final figure is rounded,
// up, to its places. Wide enough for every figure the comparison's ranges
// allow; a figure beyond that is reported, never wrapped.

#include <cstdint>
#include <optional>
#include <string>

namespace tolvane {

// GCC and Clang on every platform we build for (MinGW included) have it;
// __extension__ keeps -Wpedantic quiet about it.
__extension__ typedef __int128 Int128;

// Units / 10^Places, e.g. 157.5 is {1575, 1}.
struct Decimal {
    std::int64_t Units = 0;
    std::int32_t Places = 0;

    friend bool operator==(const Decimal&, const Decimal&) = default;
};

// A decimal made of a whole number.
constexpr Decimal WholeDecimal(std::int64_t value) {
    return Decimal{value, 0};
}

// The exact quotient of two decimals compared: -1, 0 or 1.
int CompareDecimals(const Decimal& a, const Decimal& b);

// Reads a plain decimal: an optional minus, digits, at most one decimal
// separator (the current one) and at most `maxPlaces` digits after it;
// spaces around are allowed. No exponent, no thousands separator. None for
// anything else, and for more than 18 digits. Raises nothing.
std::optional<Decimal> ReadDecimal(const std::string& text, std::int32_t maxPlaces);
// The same with a given separator, for files, which always use '.'.
std::optional<Decimal> ReadDecimal(const std::string& text, std::int32_t maxPlaces, char separator);

// The exact decimal as plain digits, trailing zeros dropped: {15700, 2} is
// "157".
std::string DecimalText(const Decimal& value);

// An exact fraction numerator / denominator of integers, both kept as they
// are built up; denominator above 0.
class Fraction {
  public:
    explicit Fraction(std::int64_t numerator = 0) : FNumerator(numerator) {}

    // Multiplies or divides by a whole number or a decimal. Once a step
    // overflows, the fraction stays overflowed.
    Fraction& times(std::int64_t factor);
    Fraction& times(const Decimal& factor);
    Fraction& dividedBy(std::int64_t divisor);
    Fraction& dividedBy(const Decimal& divisor);
    // Adds another fraction exactly.
    Fraction& plus(const Fraction& other);

    // Divides numerator and denominator by their greatest common divisor,
    // so that a long sum of fractions stays within range. The value is
    // unchanged.
    Fraction& reduce();

    bool overflowed() const { return FOverflow; }

    // The value rounded up (towards plus infinity) to `places` decimals,
    // written with trailing zeros dropped ("2148.51", "0.0757", "0"); none
    // when the fraction overflowed or the rounding would. Raises nothing.
    std::optional<std::string> roundedUp(std::int32_t places) const;
    // The same with every place written, as money is shown: "2148.50", "0.00".
    std::optional<std::string> roundedUpFixed(std::int32_t places) const;

    // -1, 0 or 1, as the fractions compare; none when either overflowed or
    // the cross products would.
    std::optional<int> compare(const Fraction& other) const;

  private:
    void multiply(Int128& into, Int128 factor);

    Int128 FNumerator;
    Int128 FDenominator = 1;
    bool FOverflow = false;
};

} // namespace tolvane
