#pragma once

// The paper unit-price calculator.

#include <cstdint>
#include <functional>
#include <string>

namespace tolvane {

enum class PaperLabel { Label14, Label15, Label16, Label17, Label18, Label19 };

struct PaperPriceInputs {
    std::int32_t Length; // sheet length, mm
    std::int32_t Width;  // sheet width, mm
    std::string Grammage;
    std::string TonnePrice;
    std::string ReamPrice;
};

// Runs one calculation, handing each label's whole new caption to setCaption
// as soon as it is known. Stops silently on missing inputs; raises
// EConvertError for an unreadable number and EZeroDivide / EOverflow for a
// figure that faults, after the captions before it have been handed over.
void CalculatePaperPrice(const PaperPriceInputs& in,
                         const std::function<void(PaperLabel, const std::string&)>& setCaption);

} // namespace tolvane
