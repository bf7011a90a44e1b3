// Any two texts: the spine caption is returned, absent, or one of the
// program's exceptions.
#include "fuzz_input.h"
#include "numeric.h"
#include "spine.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    fuzz::FuzzInput input(data, size);
    SetDecimalSeparator('.');
    const std::string grammage = input.takeText();
    const std::string pages = input.takeText();
    try {
        const auto caption = SpineCaption(grammage, pages);
        if (caption && caption->rfind("厚度：", 0) != 0)
            std::abort();
        if (!caption && !grammage.empty() && !pages.empty())
            std::abort();
    } catch (const EConvertError&) {
    } catch (const EMathError&) {
    }
    return 0;
}
