#include "customer_quote.h"

#include "book_job.h"
#include "numeric.h"

namespace tolvane {

namespace {

bool within(const Decimal& value, std::int64_t low, std::int64_t high) {
    return CompareDecimals(value, WholeDecimal(low)) >= 0 &&
           CompareDecimals(value, WholeDecimal(high)) <= 0;
}

Fraction fractionOf(const Decimal& value) {
    Fraction f(1);
    f.times(value);
    return f;
}

// Money as it is shown: two places, or more where the value has them (up
// to `places`); the value is exact at `places`, so nothing is rounded.
std::optional<std::string> moneyText(const Fraction& value, std::int32_t places) {
    std::optional<std::string> text = value.roundedUpFixed(places);
    if (!text) {
        return std::nullopt;
    }
    while (places > 2 && text->back() == '0') {
        text->pop_back();
        --places;
    }
    return text;
}

} // namespace

std::optional<PricedLine> PriceLine(std::int64_t quantity, const Decimal& cost,
                                    const QuoteTerms& terms) {
    if (quantity < 1 || terms.Places < 2 || terms.Places > 4 || CompareDecimals(cost, {}) < 0 ||
        !within(terms.MarginRate, 0, 1000) || CompareDecimals(terms.Profit, {}) < 0) {
        return std::nullopt;
    }
    Fraction price = fractionOf(cost);
    if (terms.MarginKind == QuoteTerms::Margin::Rate) {
        Fraction margin = fractionOf(cost);
        margin.times(terms.MarginRate).dividedBy(100);
        price.plus(margin);
    } else {
        price.plus(fractionOf(terms.Profit));
    }
    price.dividedBy(quantity).reduce();
    // Up, so that 单价 × 数量 is never below the price.
    const auto unitText = price.roundedUpFixed(terms.Places);
    const auto unit = unitText ? ReadDecimal(*unitText, terms.Places, '.') : std::nullopt;
    if (!unit) {
        return std::nullopt;
    }
    Fraction amount = fractionOf(*unit);
    amount.times(quantity);
    Fraction margin = amount;
    margin.plus(Fraction(-1).times(cost));
    const auto costText = moneyText(fractionOf(cost), std::max<std::int32_t>(cost.Places, 2));
    const auto amountText = moneyText(amount, terms.Places);
    const auto marginText = moneyText(margin, std::max<std::int32_t>(terms.Places, cost.Places));
    if (!costText || !amountText || !marginText) {
        return std::nullopt;
    }
    return PricedLine{quantity, *costText, *marginText, *unitText, *amountText};
}

std::string TaxNote(const QuoteTerms& terms) {
    const std::string rate = DecimalText(terms.TaxRate) + "%";
    return terms.TaxIncluded ? "以上价格含税（税率 " + rate + "）"
                             : "以上价格不含税（如需发票，另加税 " + rate + "）";
}

std::string MarginText(const QuoteTerms& terms) {
    if (terms.MarginKind == QuoteTerms::Margin::Rate) {
        return "加价率 " + DecimalText(terms.MarginRate) + "%";
    }
    return "利润 " + moneyText(fractionOf(terms.Profit), 2).value_or("—") + " 元/单";
}

std::string SheetJobDescription(std::int32_t pieceLength, std::int32_t pieceWidth,
                                const Decimal& grammage, const std::string& paperName,
                                std::int32_t frontColours, std::int32_t backColours,
                                const std::vector<std::string>& finishing) {
    const std::int32_t narrow = std::min(pieceLength, pieceWidth);
    const std::int32_t wide = std::max(pieceLength, pieceWidth);
    std::string size = IntToStr(narrow) + "×" + IntToStr(wide);
    for (const TrimPick& pick : TrimPicks()) {
        if (std::min(pick.Width, pick.Height) == narrow &&
            std::max(pick.Width, pick.Height) == wide) {
            size = pick.Name + " (" + size + ")";
            break;
        }
    }
    std::string text = size + "，" + DecimalText(grammage) + " 克" + paperName + "，" +
                       IntToStr(frontColours) + "/" + IntToStr(backColours) + " 色";
    for (const std::string& item : finishing) {
        if (!item.empty()) {
            text += "，" + item;
        }
    }
    return text;
}

const std::vector<std::string>& CustomerQuoteHeader() {
    static const std::vector<std::string> header{"数量", "单价（元）", "金额（元）"};
    return header;
}

const std::vector<std::string>& CostSheetHeader() {
    static const std::vector<std::string> header{"数量", "成本（元）", "加价（元）", "单价（元）",
                                                 "金额（元）"};
    return header;
}

} // namespace tolvane
