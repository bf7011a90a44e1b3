#include "money.h"

#include "numeric.h"

namespace tolvane {

namespace {

constexpr int MaxDigits = 18; // every 18-digit number fits an int64

Int128 tenToThe(std::int32_t exponent) {
    Int128 value = 1;
    for (std::int32_t i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

// Floor division for a positive divisor.
Int128 floorDiv(Int128 a, Int128 b) {
    const Int128 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::string digits(Int128 value) {
    if (value == 0) {
        return "0";
    }
    std::string text;
    for (; value > 0; value /= 10) {
        text.insert(text.begin(), char('0' + int(value % 10)));
    }
    return text;
}

} // namespace

int CompareDecimals(const Decimal& a, const Decimal& b) {
    // Both to the larger number of places: at most 18 + 18 digits.
    const std::int32_t places = a.Places > b.Places ? a.Places : b.Places;
    const Int128 x = Int128(a.Units) * tenToThe(places - a.Places);
    const Int128 y = Int128(b.Units) * tenToThe(places - b.Places);
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::optional<Decimal> ReadDecimal(const std::string& text, std::int32_t maxPlaces) {
    return ReadDecimal(text, maxPlaces, DecimalSeparator());
}

std::optional<Decimal> ReadDecimal(const std::string& text, std::int32_t maxPlaces,
                                   char separator) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::string t = text.substr(first, text.find_last_not_of(' ') - first + 1);
    Decimal value;
    bool negative = false;
    bool afterSeparator = false;
    int count = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '-' && i == 0) {
            negative = true;
        } else if (c == separator && !afterSeparator) {
            afterSeparator = true;
        } else if (c >= '0' && c <= '9') {
            if (++count > MaxDigits || (afterSeparator && value.Places == maxPlaces)) {
                return std::nullopt;
            }
            value.Units = value.Units * 10 + (c - '0');
            value.Places += afterSeparator ? 1 : 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    if (negative) {
        value.Units = -value.Units;
    }
    return value;
}

std::string DecimalText(const Decimal& value) {
    // Exact at its own places, so rounding changes nothing.
    return Fraction(value.Units)
        .times(Decimal{1, value.Places})
        .roundedUp(value.Places)
        .value_or("");
}

void Fraction::multiply(Int128& into, Int128 factor) {
    if (!FOverflow && __builtin_mul_overflow(into, factor, &into)) {
        FOverflow = true;
    }
}

Fraction& Fraction::times(std::int64_t factor) {
    multiply(FNumerator, factor);
    return *this;
}

Fraction& Fraction::times(const Decimal& factor) {
    multiply(FNumerator, factor.Units);
    multiply(FDenominator, tenToThe(factor.Places));
    return *this;
}

Fraction& Fraction::dividedBy(std::int64_t divisor) {
    // A negative divisor moves its sign to the numerator, so the
    // denominator stays positive; zero is no divisor.
    if (divisor == 0) {
        FOverflow = true;
        return *this;
    }
    multiply(FDenominator, divisor < 0 ? -Int128(divisor) : Int128(divisor));
    multiply(FNumerator, divisor < 0 ? -1 : 1);
    return *this;
}

Fraction& Fraction::dividedBy(const Decimal& divisor) {
    multiply(FNumerator, tenToThe(divisor.Places));
    return dividedBy(divisor.Units);
}

Fraction& Fraction::plus(const Fraction& other) {
    if (other.FOverflow) {
        FOverflow = true;
    }
    if (FOverflow) {
        return *this;
    }
    Int128 left = 0;
    Int128 right = 0;
    if (__builtin_mul_overflow(FNumerator, other.FDenominator, &left) ||
        __builtin_mul_overflow(other.FNumerator, FDenominator, &right) ||
        __builtin_add_overflow(left, right, &FNumerator)) {
        FOverflow = true;
        return *this;
    }
    multiply(FDenominator, other.FDenominator);
    return *this;
}

Fraction& Fraction::reduce() {
    if (FOverflow) {
        return *this;
    }
    Int128 a = FNumerator < 0 ? -FNumerator : FNumerator;
    Int128 b = FDenominator;
    while (b != 0) {
        const Int128 r = a % b;
        a = b;
        b = r;
    }
    if (a > 1) {
        FNumerator /= a;
        FDenominator /= a;
    }
    return *this;
}

std::optional<std::string> Fraction::roundedUp(std::int32_t places) const {
    std::optional<std::string> text = roundedUpFixed(places);
    if (text && places > 0) {
        text->erase(text->find_last_not_of('0') + 1);
        if (text->back() == '.') {
            text->pop_back();
        }
    }
    return text;
}

std::optional<std::string> Fraction::roundedUpFixed(std::int32_t places) const {
    Int128 scaled = FNumerator;
    if (FOverflow || __builtin_mul_overflow(scaled, tenToThe(places), &scaled)) {
        return std::nullopt;
    }
    // Up is the ceiling: minus the floor of the negated value.
    const Int128 up = -floorDiv(-scaled, FDenominator);
    const Int128 magnitude = up < 0 ? -up : up;
    std::string whole = digits(magnitude / tenToThe(places));
    std::string fraction = places > 0 ? digits(magnitude % tenToThe(places)) : std::string();
    fraction.insert(0, std::size_t(places) - fraction.size(), '0');
    return (up < 0 ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

std::optional<int> Fraction::compare(const Fraction& other) const {
    Int128 left = 0;
    Int128 right = 0;
    if (FOverflow || other.FOverflow ||
        __builtin_mul_overflow(FNumerator, other.FDenominator, &left) ||
        __builtin_mul_overflow(other.FNumerator, FDenominator, &right)) {
        return std::nullopt;
    }
    return left < right ? -1 : (left > right ? 1 : 0);
}

} // namespace tolvane
