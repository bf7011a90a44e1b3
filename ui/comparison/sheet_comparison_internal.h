#pragma once

// What the parts of the comparison window (sheet_comparison_*.cpp) share,
// and no one else.

#include "quote_window.h"
#include "sheet_comparison.h"

#include <QComboBox>
#include <QString>

#include <cstdint>

namespace tolvane::sheet_comparison_detail {

inline const char* const OwnSheet = "自定义";
inline const char* const CurrentSheet = "当前纸张";
inline constexpr std::int64_t LargestSheetSide = 10000; // as the layout page's spin fields

// Why a field's text was not taken, shown as its tooltip and read out as
// its description; its hint when it was.
inline const char* const HintProperty = "hint";

// 名称, 固定, 单价 and the unit's list.
inline constexpr int ExtraColumns = 4;

inline Grain grainOf(const QComboBox* choice) {
    return choice->currentIndex() == 1 ? Grain::Short : Grain::Long;
}

} // namespace tolvane::sheet_comparison_detail
