// Any bytes: StrToFloat returns a value or raises the conversion error, and
// any value it returns can be written back as text.
#include "fuzz_input.h"
#include "numeric.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    if (size == 0)
        return 0;
    SetDecimalSeparator(data[0] % 2 ? ',' : '.');
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Extended value = 0;
    try {
        value = StrToFloat(text);
    } catch (const EConvertError& e) {
        if (e.Message() != "'" + text + "' is not a valid floating point value")
            std::abort();
        return 0;
    }
    if (!isfinite(value))
        std::abort();
    const std::string written = FloatToStr(value);
    if (written.empty())
        std::abort();
    // What is written reads back (15 digits are kept, so only the text must be valid).
    (void)StrToFloat(written);
    try {
        (void)RoundUp(static_cast<std::int32_t>(data[0] % 6), storeDouble(value));
    } catch (const EOverflow&) {
    }
    return 0;
}
