#pragma once

// The arithmetic every figure of the program runs in: extended precision,
// decimal round-up toward positive infinity, and the number <-> text rules.

#include "extended.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <utility>

namespace tolvane {

// The x87 80-bit format, in software: every intermediate result is rounded
// to it, the same bits on every machine.
using Extended = Float80;
static_assert(std::numeric_limits<double>::digits == 53 && std::numeric_limits<double>::is_iec559,
              "double must be IEEE binary64");

// ---- Exceptions -----------------------------------------------------------

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const noexcept { return FMessage; }

  private:
    std::string FMessage;
};

class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

class EExternal : public Exception {
  public:
    using Exception::Exception;
};

class EMathError : public EExternal {
  public:
    using EExternal::EExternal;
};

class EZeroDivide : public EMathError {
  public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
  public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
  public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// The text of the error box for a message: a full stop is added when the
// message is not empty and its last character sorts after ".".
std::string ErrorBoxText(const std::string& message);
// Our own exceptions keep their whole message, even a NUL byte a pasted text
// brought along; what() would stop there.
inline std::string ErrorBoxText(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return ErrorBoxText(own->Message());
    return ErrorBoxText(std::string(e.what()));
}

// ---- Checked extended arithmetic ------------------------------------------
// Each performs one operation rounded to extended and raises where the x87
// would fault: EZeroDivide (non-zero / 0), EInvalidOp (0 / 0, or an operand
// that is not a number) and EOverflow (a finite operation giving infinity).

Extended checkedAdd(Extended a, Extended b);
Extended checkedSub(Extended a, Extended b);
Extended checkedMul(Extended a, Extended b);
Extended checkedDiv(Extended a, Extended b);
// Rounds an extended value to double; raises EOverflow beyond the double range.
double storeDouble(Extended x);

// ---- Decimal separator ----------------------------------------------------

// The separator used by FloatToStr and StrToFloat; "." until set.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// ---- Number rules ---------------------------------------------------------

// 10 to the power N in wrapping 32-bit arithmetic; 1 when N <= 0.
std::int32_t PowerOfTen(std::int32_t N);

// X rounded toward zero; raises EInvalidOp outside the 64-bit integer range.
std::int64_t Trunc(Extended X);

// X minus X rounded toward zero, exact, with the sign of X.
Extended Frac(Extended X);

// The low 32 bits of Trunc(X), plus 1 when Frac(X) > 0; raises as Trunc does.
std::int32_t Ceil(Extended X);

// Value rounded toward positive infinity to Digits decimal places, acting on
// the double's exact value. Never raises for a finite Value.
double RoundUp(std::int32_t Digits, double Value);

// General format, 15 significant digits, the current decimal separator.
std::string FloatToStr(Extended X);

// Reads a decimal number with the current separator; raises EConvertError
// ("'S' is not a valid floating point value") for any other text.
Extended StrToFloat(const std::string& S);

// Plain decimal digits, "-" for negatives.
std::string IntToStr(std::int64_t N);

} // namespace tolvane
