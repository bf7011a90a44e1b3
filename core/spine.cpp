#include "spine.h"

#include "numeric.h"

namespace tolvane {

namespace {

// The extended value nearest 0.135, not the double: 40 g/m2 at 70 pages must
// stay at 1.89 mm.
constexpr Extended kLeafThickness = Extended::fromSignificand(0x8A3D70A3D70A3D71ULL, -66);

} // namespace

std::optional<std::string> SpineCaption(const std::string& grammageText,
                                        const std::string& pageCountText) {
    if (grammageText.empty() || pageCountText.empty())
        return std::nullopt;
    const Extended P = StrToFloat(pageCountText);
    const Extended G = StrToFloat(grammageText);
    const Extended leaves = checkedDiv(checkedMul(P, kLeafThickness), 2);
    const Extended thickness = checkedDiv(checkedMul(leaves, G), 100);
    return "厚度：" + FloatToStr(RoundUp(2, storeDouble(thickness))) + "  MM";
}

} // namespace tolvane
