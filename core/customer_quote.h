#pragma once

// The customer's quote (报价单) and the shop's cost sheet (成本明细): a cost
// per quantity becomes a price by the shop's margin, its 单价 rounded up to
// the shop's places and its 金额 exactly 单价 × 数量, so that the figures a
// customer multiplies agree and the price never falls below the cost.

#include "money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

struct QuoteTerms {
    enum class Margin {
        Rate,   // 加价率: the cost times (1 + Rate %)
        Profit, // 利润: a fixed sum per quote, shared over its quantity
    };
    Margin MarginKind = Margin::Rate;
    Decimal MarginRate{}; // percent, 0 to 1000
    Decimal Profit{};     // 元 per quote, 0 or more
    bool TaxIncluded = true;
    Decimal TaxRate{13, 0};  // percent, 0 to 100
    std::int32_t Places = 4; // 单价's places, 2 to 4
};

// One quantity's figures, as shown: money with two places at least, more
// only where 单价's places need them.
struct PricedLine {
    std::int64_t Quantity = 0;
    std::string Cost;      // 成本, as the estimate gave it
    std::string Margin;    // 金额 − 成本: the margin with the rounding of 单价
    std::string UnitPrice; // 单价, with the set places
    std::string Amount;    // 金额 = 单价 × 数量
};

// The price of `quantity` pieces that cost `cost` in all (元, 0 or more).
// None when the figures leave the exact arithmetic's range or a term is out
// of its range. Raises nothing.
std::optional<PricedLine> PriceLine(std::int64_t quantity, const Decimal& cost,
                                    const QuoteTerms& terms);

// "以上价格含税（税率 13%）" or "以上价格不含税（如需发票，另加税 13%）".
std::string TaxNote(const QuoteTerms& terms);

// "加价率 15%" or "利润 200.00 元/单".
std::string MarginText(const QuoteTerms& terms);

// A piece of a sheet job in the trade's words: "大度 16开 (210×285)，157 克
// 铜版纸，4/4 色，覆哑膜". The size is named where it is one of the usual
// 开本 either way round; an empty paper name leaves the grammage alone;
// each finishing follows the colours.
std::string SheetJobDescription(std::int32_t pieceLength, std::int32_t pieceWidth,
                                const Decimal& grammage, const std::string& paperName,
                                std::int32_t frontColours, std::int32_t backColours,
                                const std::vector<std::string>& finishing);

// The columns of the customer's quote and of the cost sheet.
const std::vector<std::string>& CustomerQuoteHeader(); // 数量, 单价（元）, 金额（元）
const std::vector<std::string>& CostSheetHeader();     // 数量, 成本, 加价, 单价, 金额

} // namespace tolvane
