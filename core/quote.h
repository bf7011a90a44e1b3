#pragma once

// 报价单: one press sheet's figures for a few quantities of the same job.

#include "sheet_comparison.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

constexpr std::size_t MaxQuantityBreaks = 6;

// Quantities separated by commas, spaces or 、 ("1000, 2000 5000"), each a
// whole number from 1 to 1,000,000,000, at most six; full-width digits,
// commas and spaces read as a Chinese input method types them
// ("１０００，２０００"). None for anything else.
std::optional<std::vector<std::int64_t>> ReadQuantityBreaks(const std::string& text);

// The captions of a quote's columns, in order.
const std::vector<std::string>& QuoteHeader();

// One line per quantity: 数量, 印张, 令数, 纸张费, 印刷费, 版费, 其他, 合计,
// 单价, as the comparison works them out for `sheet`, then the sheet, its
// press, and which of `sheets` would cost less at that quantity and by how
// much ("正度 对开 1092×787，少 12.50 元"; empty where none does, or where
// totals are not given). Raises nothing.
std::vector<std::vector<std::string>> QuoteLines(const ComparisonJob& job, const PressSheet& sheet,
                                                 const std::vector<PressSheet>& sheets,
                                                 const std::vector<std::int64_t>& quantities);

} // namespace tolvane
