#pragma once

// What a millimetre less would gain: the smallest change of one input of
// the layout page that raises the guillotine optimum.

#include "layout.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

enum class LayoutInput {
    Bleed,
    GripperLength,
    GripperWidth,
    PieceA,
    PieceB,
    SheetLength,
    SheetWidth
};

struct LayoutGain {
    LayoutInput Input = LayoutInput::Bleed;
    std::int32_t Value = 0;  // the input's new value, mm
    std::int32_t Change = 0; // how far it moved, mm
    std::int64_t Count = 0;  // the guillotine optimum with it
    std::int64_t More = 0;   // Count less the optimum of `in`
};

// The usable sides and the bled piece's longer and shorter side of `in`,
// as the guillotine search takes them.
struct GuillotineSizes {
    std::int32_t L, W, a, b;
};
GuillotineSizes GuillotineSizesOf(const LayoutInputs& in);

// The guillotine optimum of the usable area and bled piece of `in`.
std::int64_t GuillotineOptimum(const LayoutInputs& in);

// For each input, the smallest change that raises the guillotine optimum
// above `optimum` (that of `in`): the bleed, either gripper or either piece
// side less by 1 to 5 mm or (bleed and grippers) down to 0, a sheet side
// more by 1 to 20 mm. The gains sorted by the change, then in the order
// above; at most `most` of them. None when `stop` is seen set. Raises nothing.
std::optional<std::vector<LayoutGain>> SmallestGains(const LayoutInputs& in, std::int64_t optimum,
                                                     std::size_t most,
                                                     const std::atomic<bool>* stop = nullptr);

// "出血改为 2：多 8 张".
std::string GainText(const LayoutGain& gain);

// The cutting sheet's lines about a count of `shown` pieces: whether it is
// the most any guillotine layout holds, or which count is ("另一种切法可开
// 10 张，已是最多"), and "可多排：" with the gains; nothing about the
// optimum while it is unknown (below 0). `proven` as GuillotineLayout::
// Proven: an optimum not proven is checked, and said to be so ("应已是最多
// （已核对，未证明）"). Raises nothing.
std::vector<std::string> CountNotes(std::int64_t shown, std::int64_t optimum, bool proven,
                                    const std::vector<LayoutGain>& gains);

} // namespace tolvane
