#include "numeric.h"

#include <cstdlib>

namespace tolvane {

namespace {

char gDecimalSeparator = '.';

// An operation on finite operands that gives infinity has overflowed.
Extended checkResult(Extended r, Extended a, Extended b) {
    if (isnan(a) || isnan(b))
        throw EInvalidOp();
    if (isnan(r))
        throw EInvalidOp();
    if (isinf(r) && isfinite(a) && isfinite(b))
        throw EOverflow();
    return r;
}

// x * 10^p, split into steps when 10^|p| itself leaves the extended range,
// so that only the result can overflow or underflow.
Extended scaleByPowerOfTen(Extended x, int p) {
    constexpr int kStep = 4000;
    if (p >= 0) {
        while (p > kStep && isfinite(x) && x != 0) {
            x *= powerOfTen(kStep);
            p -= kStep;
        }
        return x * powerOfTen(p);
    }
    int n = -p;
    while (n > kStep && x != 0) {
        x /= powerOfTen(kStep);
        n -= kStep;
    }
    return x / powerOfTen(n);
}

// Whether x < 10^4900, the most the digits of a text may add up to. Below
// 2^16277 that is clear without the power itself.
bool belowAccumulatorLimit(Extended x) {
    if (x.biasedExponent() < Extended::kExponentBias + 16277)
        return true;
    return x < powerOfTen(4900);
}

} // namespace

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

Extended checkedAdd(Extended a, Extended b) {
    return checkResult(a + b, a, b);
}
Extended checkedSub(Extended a, Extended b) {
    return checkResult(a - b, a, b);
}
Extended checkedMul(Extended a, Extended b) {
    return checkResult(a * b, a, b);
}

Extended checkedDiv(Extended a, Extended b) {
    if (isnan(a) || isnan(b))
        throw EInvalidOp();
    if (b == 0) {
        if (a == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return checkResult(a / b, a, b);
}

double storeDouble(Extended x) {
    if (isnan(x))
        throw EInvalidOp();
    const double d = static_cast<double>(x);
    const bool infinite = d == std::numeric_limits<double>::infinity() ||
                          d == -std::numeric_limits<double>::infinity();
    if (infinite && isfinite(x))
        throw EOverflow();
    return d;
}

char DecimalSeparator() {
    return gDecimalSeparator;
}
void SetDecimalSeparator(char separator) {
    gDecimalSeparator = separator;
}

std::int32_t PowerOfTen(std::int32_t N) {
    // Unsigned arithmetic gives the two's-complement wrap past 10^9; from
    // 10^32 on every factor 2 has left the low 32 bits, so the loop can stop.
    if (N >= 32)
        return 0;
    std::uint32_t result = 1;
    for (std::int32_t i = 0; i < N; ++i)
        result *= 10u;
    return static_cast<std::int32_t>(result);
}

std::int64_t Trunc(Extended X) {
    // -2^63 - 1 and 2^63 are both exact in extended.
    static constexpr std::uint64_t kTwoTo63 = 0x8000000000000000ULL;
    if (!(X > -Extended(kTwoTo63) - Extended(1) && X < Extended(kTwoTo63)))
        throw EInvalidOp();
    return static_cast<std::int64_t>(X);
}

Extended Frac(Extended X) {
    const Extended whole = trunc(X);
    const Extended f = X - whole;
    // Keep the sign of X when the fraction is zero (Frac(-2) is -0).
    return copysign(f, X);
}

std::int32_t Ceil(Extended X) {
    std::uint32_t low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(Trunc(X)));
    if (Frac(X) > 0)
        low += 1u;
    return static_cast<std::int32_t>(low);
}

double RoundUp(std::int32_t Digits, double Value) {
    if (Value == 0)
        return 0.0;
    // A double this large is already whole: rounding up at any place keeps it.
    if (!(Value < 4503599627370496.0 && Value > -4503599627370496.0)) // 2^52
        return Value;
    if (Digits == 0) {
        const std::int64_t whole = Trunc(Value);
        return static_cast<double>(Frac(Value) > 0 ? whole + 1 : whole);
    }
    // The whole part is split off first, so a large whole part weighs the
    // double's excess in the fraction more.
    const std::int64_t W = Trunc(Value);
    const double F = static_cast<double>(Frac(Value));
    const std::int32_t scale = PowerOfTen(Digits);
    const double P = static_cast<double>(static_cast<Extended>(scale) * static_cast<Extended>(F));
    const std::int32_t C = Ceil(P);
    const double R =
        storeDouble(checkedDiv(static_cast<Extended>(C), static_cast<Extended>(scale)));
    return storeDouble(checkedAdd(static_cast<Extended>(W), static_cast<Extended>(R)));
}

std::string FloatToStr(Extended X) {
    if (isnan(X))
        return "NAN";
    if (isinf(X))
        return X < 0 ? "-INF" : "INF";
    if (X == 0 || fabs(X) < std::numeric_limits<Extended>::min())
        return "0";

    const Extended magnitude = fabs(X);

    // 18 significant digits: magnitude = 0.d1..d18 * 10^E, E decided exactly.
    int E = decimalExponent(magnitude);
    const Extended upper = 1000000000000000000ULL;
    Extended scaled = rint(scaleByPowerOfTen(magnitude, 18 - E));
    if (scaled >= upper) {
        scaled = rint(scaled / 10);
        ++E;
    }
    std::uint64_t digits18 = static_cast<std::uint64_t>(scaled);

    // Cut to 15 digits, rounding half up on the 16th.
    std::uint64_t digits15 = digits18 / 1000;
    const std::uint64_t d16 = (digits18 / 100) % 10;
    if (d16 >= 5) {
        ++digits15;
        if (digits15 >= 1000000000000000ULL) {
            digits15 /= 10;
            ++E;
        }
    }
    std::string digits = std::to_string(digits15);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out;
    if (X < 0)
        out += '-';
    const char sep = gDecimalSeparator;
    if (E > 15 || E < -3) {
        out += digits[0];
        if (digits.size() > 1) {
            out += sep;
            out.append(digits, 1, std::string::npos);
        }
        out += 'E';
        const int exponent = E - 1;
        if (exponent < 0)
            out += '-';
        out += std::to_string(std::abs(exponent));
    } else if (E <= 0) {
        out += '0';
        out += sep;
        out.append(std::size_t(-E), '0');
        out += digits;
    } else {
        const std::size_t whole = std::size_t(E);
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += sep;
            out.append(digits, whole, std::string::npos);
        }
    }
    return out;
}

Extended StrToFloat(const std::string& S) {
    const auto reject = [&S]() {
        return EConvertError("'" + S + "' is not a valid floating point value");
    };
    const char sep = gDecimalSeparator;
    const std::size_t n = S.size();
    std::size_t i = 0;

    while (i < n && S[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (S[i] == '+' || S[i] == '-')) {
        negative = S[i] == '-';
        ++i;
    }

    Extended whole = 0;
    int extraPower = 0; // digits too many to accumulate count as powers of ten
    bool readSomething = false;
    int fractionDigits = 0;
    const auto takeDigit = [&](char c, bool afterSeparator) {
        readSomething = true;
        const Extended next = whole * 10 + (c - '0');
        if (isfinite(next) && belowAccumulatorLimit(next)) {
            whole = next;
            if (afterSeparator)
                ++fractionDigits;
        } else if (!afterSeparator) {
            ++extraPower;
        }
    };
    while (i < n && S[i] >= '0' && S[i] <= '9')
        takeDigit(S[i++], false);
    if (i < n && S[i] == sep) {
        readSomething = true;
        ++i;
        while (i < n && S[i] >= '0' && S[i] <= '9')
            takeDigit(S[i++], true);
    }
    if (!readSomething)
        throw reject();

    int exponent = 0;
    if (i < n && (S[i] == 'E' || S[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (S[i] == '+' || S[i] == '-')) {
            negativeExponent = S[i] == '-';
            ++i;
        }
        while (i < n && S[i] >= '0' && S[i] <= '9' && exponent < 500)
            exponent = exponent * 10 + (S[i++] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && S[i] == ' ')
        ++i;
    if (i != n)
        throw reject();

    Extended value = whole;
    const int power = exponent - fractionDigits + extraPower;
    if (value != 0 && power != 0)
        value = scaleByPowerOfTen(value, power);
    if (!isfinite(value))
        throw reject();
    return negative ? -value : value;
}

std::string IntToStr(std::int64_t N) {
    return std::to_string(N);
}

} // namespace tolvane
