#include "layout_gain.h"

#include "guillotine.h"
#include "numeric.h"

#include <algorithm>
#include <array>

namespace tolvane {

namespace {

constexpr std::int32_t LargestSide = 10000;
constexpr std::int32_t MostLess = 5;
constexpr std::int32_t MostMore = 20;

std::int16_t& field(LayoutInputs& in, LayoutInput input) {
    switch (input) {
    case LayoutInput::Bleed:
        return in.BL;
    case LayoutInput::GripperLength:
        return in.GL;
    case LayoutInput::GripperWidth:
        return in.GW;
    case LayoutInput::PieceA:
        return in.PA;
    case LayoutInput::PieceB:
        return in.PB;
    case LayoutInput::SheetLength:
        return in.SL;
    case LayoutInput::SheetWidth:
        break;
    }
    return in.SW;
}

// The values to try for one input, nearest first.
std::vector<std::int32_t> candidates(LayoutInput input, std::int32_t value) {
    std::vector<std::int32_t> values;
    if (input == LayoutInput::SheetLength || input == LayoutInput::SheetWidth) {
        for (std::int32_t more = 1; more <= MostMore && value + more <= LargestSide; ++more) {
            values.push_back(value + more);
        }
        return values;
    }
    const bool piece = input == LayoutInput::PieceA || input == LayoutInput::PieceB;
    const std::int32_t least = piece ? 1 : 0;
    for (std::int32_t less = 1; less <= MostLess && value - less >= least; ++less) {
        values.push_back(value - less);
    }
    if (!piece && value - MostLess > 0) {
        values.push_back(0);
    }
    return values;
}

} // namespace

GuillotineSizes GuillotineSizesOf(const LayoutInputs& in) {
    LayoutWorkingState state;
    DeriveSizes(in, state);
    return GuillotineSizes{std::int32_t(state.FUsableLength), std::int32_t(state.FUsableWidth),
                           std::int32_t(state.FPieceLong), std::int32_t(state.FPieceShort)};
}

std::int64_t GuillotineOptimum(const LayoutInputs& in) {
    const GuillotineSizes s = GuillotineSizesOf(in);
    return BestGuillotineCount(s.L, s.W, s.a, s.b);
}

std::optional<std::vector<LayoutGain>> SmallestGains(const LayoutInputs& in, std::int64_t optimum,
                                                     std::size_t most,
                                                     const std::atomic<bool>* stop) {
    static constexpr std::array inputs{LayoutInput::Bleed,        LayoutInput::GripperLength,
                                       LayoutInput::GripperWidth, LayoutInput::PieceA,
                                       LayoutInput::PieceB,       LayoutInput::SheetLength,
                                       LayoutInput::SheetWidth};
    std::vector<LayoutGain> gains;
    for (const LayoutInput input : inputs) {
        LayoutInputs changed = in;
        std::int16_t& f = field(changed, input);
        const std::int32_t original = f;
        for (const std::int32_t value : candidates(input, original)) {
            if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
                return std::nullopt;
            }
            f = static_cast<std::int16_t>(value);
            const GuillotineSizes s = GuillotineSizesOf(changed);
            // Most changes cannot gain by the bound alone.
            if (GuillotineUpperBound(s.L, s.W, s.a, s.b) <= optimum) {
                continue;
            }
            std::int64_t count = 0;
            if (stop != nullptr) {
                const auto found = BestGuillotineCount(s.L, s.W, s.a, s.b, *stop);
                if (!found) {
                    return std::nullopt;
                }
                count = *found;
            } else {
                count = BestGuillotineCount(s.L, s.W, s.a, s.b);
            }
            if (count > optimum) {
                const std::int32_t change = value > original ? value - original : original - value;
                gains.push_back(LayoutGain{input, value, change, count, count - optimum});
                break;
            }
        }
    }
    std::stable_sort(gains.begin(), gains.end(),
                     [](const LayoutGain& x, const LayoutGain& y) { return x.Change < y.Change; });
    if (gains.size() > most) {
        gains.resize(most);
    }
    return gains;
}

std::string GainText(const LayoutGain& gain) {
    static const char* const names[] = {"出血",   "纵向咬口",   "横向咬口",  "印品长",
                                        "印品宽", "上机纸张长", "上机纸张宽"};
    return std::string(names[static_cast<int>(gain.Input)]) + "改为 " + IntToStr(gain.Value) +
           "：多 " + IntToStr(gain.More) + " 张";
}

std::vector<std::string> CountNotes(std::int64_t shown, std::int64_t optimum, bool proven,
                                    const std::vector<LayoutGain>& gains) {
    std::vector<std::string> notes;
    // A count the strip step gives for large pieces is checked, not proven:
    // said so, so that no one reads it as certain.
    const std::string most = proven ? "已是最多" : "应已是最多（已核对，未证明）";
    if (optimum >= 0 && shown > 0 && shown >= optimum) {
        notes.push_back(IntToStr(shown) + " 张" + most);
    } else if (optimum > shown) {
        notes.push_back("另一种切法可开 " + IntToStr(optimum) + " 张，" + most);
    }
    if (!gains.empty()) {
        std::string line = "可多排：";
        for (std::size_t i = 0; i < gains.size(); ++i) {
            line += (i > 0 ? "；" : "") + GainText(gains[i]);
        }
        notes.push_back(line);
    }
    return notes;
}

} // namespace tolvane
