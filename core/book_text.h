#pragma once

// The book estimate as the window and the quote show it: the plans' cells,
// the cover's line and the job's description as an estimator writes it.

#include "book_plan.h"

#include <string>
#include <vector>

namespace tolvane {

// 上机纸, 开数, 帖, 空白页, 印张, 令数, 印刷机, 内文纸, 印刷费, 版费, 装订后道,
// 合计, 每本.
const std::vector<std::string>& BookPlanHeader();

// A plan's cells in the header's order. A sheet the page does not fold on
// says so, and one no press takes names none; their money is "—".
std::vector<std::string> BookPlanCells(const BookJob& job, const BookEstimate& estimate,
                                       const BookPlan& plan);

// Each run of 帖 of a plan worked out on a press, one line each: "16面 正反版
// ×2：每帖上机纸 5100 张，每面印 5100 次，印版 4+4 块，用纸 2.55 令".
std::vector<std::string> BookPlanDetail(const BookJob& job, const BookPlan& plan);

// "书脊 4.24 mm，封面展开 380.24×266 mm（含出血），正度 对开 787×546 每张 4 个：
// 纸 675.00 元，印刷 320.00 元，版 320.00 元".
std::string BookCoverText(const BookEstimate& estimate);

// "16开 (185×260)，内文 256 面 80 克双胶纸 1/1 色，封面 250 克铜版纸 4/0 色
// 覆哑膜，胶订": the 开本 is named when the trim is one of the quick picks'.
std::string BookDescription(const BookJob& job);

// ---- 报价单 -------------------------------------------------------------------

// 印数, 印张, 令数, 内文纸, 封面, 印刷费, 版费, 装订后道, 合计, 每本, then the
// sheet, its press and a sheet that would cost less.
const std::vector<std::string>& BookQuoteHeader();
constexpr std::size_t BookQuoteFigures = 10; // 印数 to 每本

// One line per 印数, the book worked out again on `sheet` (its cover on the
// cheapest sheet, as in the window): the figures, then the sheet, its press
// and the sheet that costs least at that 印数 with how much less ("大度 全开
// 1194×889，少 12.50 元"; empty where `sheet` is the cheapest). Raises what
// EstimateBook raises.
std::vector<std::vector<std::string>> BookQuoteLines(const BookJob& job, const PressSheet& sheet,
                                                     const std::vector<std::int64_t>& quantities);

} // namespace tolvane
