#pragma once

// Splits a fuzzer's bytes into the fields of one calculator call.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvane::fuzz {

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

    std::uint16_t takeU16() {
        std::uint16_t v = 0;
        for (int i = 0; i < 2; ++i)
            v = std::uint16_t((v << 8) | takeByte());
        return v;
    }

    std::int32_t takeI32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | takeByte();
        return static_cast<std::int32_t>(v);
    }

    // A whole number from lo to hi, as a spin control would hold it.
    std::int16_t takeInRange(int lo, int hi) {
        return static_cast<std::int16_t>(lo + takeU16() % (hi - lo + 1));
    }

    // The text up to the next 0 byte (or the end).
    std::string takeText() {
        std::string s;
        while (FPos < FSize && FData[FPos] != 0)
            s += static_cast<char>(FData[FPos++]);
        if (FPos < FSize)
            ++FPos;
        return s;
    }

    std::uint8_t takeByte() { return FPos < FSize ? FData[FPos++] : 0; }

  private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

} // namespace tolvane::fuzz
