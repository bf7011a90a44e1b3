#pragma once

// Test vectors for Float80: random operands aimed at the hard places (ties,
// denormal results, overflow, signed zeros, infinities, NaNs), each with the
// result of one operation. Where long double is the x87 format the hardware
// computes the results; the text form lets other machines replay them.

#include "extended.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane::oracle {

enum class Op : int {
    Add,
    Sub,
    Mul,
    Div,
    Compare,  // result: a bit per relation ==, <, <=, >, >=, !=
    Negate,
    Abs,
    Trunc,
    Rint,
    ToDouble, // result: the double's bits
    ToInt64,  // any operand: outside the range, the integer indefinite
    ToUInt64, // only for operands in range
    FromDouble, // operand: aux holds the double's bits
    FromInt64,  // operand: aux holds the integer
    PowerOfTen, // operand: aux holds n
    Classify,   // result: a bit each for isnan, isinf, isfinite, signbit
    Count
};

const char* name(Op op);

struct Vector {
    Op op = Op::Add;
    Float80 a;
    Float80 b;
    std::uint64_t aux = 0;
    // The result: a Float80 for arithmetic, bits or an integer otherwise.
    Float80 value;
    std::uint64_t bits = 0;
};

// Deterministic inputs (the results left empty) for every operation.
std::vector<Vector> randomInputs(std::uint64_t seed, std::size_t count);

// The vector with its result computed by Float80.
Vector computeWithFloat80(Vector v);

// Whether long double is the x87 format here, and the result computed by it.
bool hardwareIsX87();
Vector computeWithHardware(Vector v);

bool sameResult(const Vector& a, const Vector& b);
std::string describe(const Vector& v);

// One line of text per vector, and back.
std::string toLine(const Vector& v);
bool fromLine(const std::string& line, Vector& v);

} // namespace tolvane::oracle
