#include "customer_quote.h"
#include "money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace tolvane;

namespace {

QuoteTerms rate(std::int64_t percent, std::int32_t places) {
    QuoteTerms terms;
    terms.MarginRate = WholeDecimal(percent);
    terms.Places = places;
    return terms;
}

QuoteTerms profit(Decimal sum, std::int32_t places) {
    QuoteTerms terms;
    terms.MarginKind = QuoteTerms::Margin::Profit;
    terms.Profit = sum;
    terms.Places = places;
    return terms;
}

} // namespace

// The sheet job worked by hand: 2,026.64 元 for 5,000 pieces, where the old
// quote's 0.4054 × 5,000 came to 2,027.00 against its 合计.
TEST(CustomerQuoteTest, UnitPriceTimesQuantityIsTheAmount) {
    const Decimal cost{202664, 2};
    const struct {
        const char* what;
        std::int64_t quantity;
        Decimal cost;
        QuoteTerms terms;
        const char* unit;
        const char* amount;
        const char* margin;
    } cases[] = {
        {"no margin, 4 places", 5000, cost, rate(0, 4), "0.4054", "2027.00", "0.36"},
        {"no margin, 2 places", 5000, cost, rate(0, 2), "0.41", "2050.00", "23.36"},
        // 2,330.636 ÷ 5,000 = 0.4661272
        {"15 %", 5000, cost, rate(15, 4), "0.4662", "2331.00", "304.36"},
        {"15 %, 2 places", 5000, cost, rate(15, 2), "0.47", "2350.00", "323.36"},
        // 2,226.64 ÷ 5,000 = 0.445328
        {"200 元 profit", 5000, cost, profit(WholeDecimal(200), 4), "0.4454", "2227.00", "200.36"},
        {"200 元 profit, 2 places", 5000, cost, profit(WholeDecimal(200), 2), "0.45", "2250.00",
         "223.36"},
        {"a profit with fen", 7, WholeDecimal(100), profit(Decimal{50, 2}, 2), "14.36", "100.52",
         "0.52"},
        // The amount keeps the third place 单价 × 数量 gives, rather than
        // rounding it away.
        {"3 places", 3, WholeDecimal(100), rate(0, 3), "33.334", "100.002", "0.002"},
        {"exact", 1000, WholeDecimal(100), rate(0, 4), "0.1000", "100.00", "0.00"},
        {"no cost", 1000, WholeDecimal(0), rate(20, 2), "0.00", "0.00", "0.00"},
        {"one piece", 1, Decimal{12345, 2}, rate(10, 2), "135.80", "135.80", "12.35"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto line = PriceLine(c.quantity, c.cost, c.terms);
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->Quantity, c.quantity);
        EXPECT_EQ(line->UnitPrice, c.unit);
        EXPECT_EQ(line->Amount, c.amount);
        EXPECT_EQ(line->Margin, c.margin);
        // Never below the cost, and the customer's own multiplication agrees.
        const auto unit = ReadDecimal(line->UnitPrice, 4, '.');
        const auto amount = ReadDecimal(line->Amount, 4, '.');
        ASSERT_TRUE(unit && amount);
        Fraction product(1);
        product.times(*unit).times(c.quantity);
        Fraction shown(1);
        shown.times(*amount);
        EXPECT_EQ(product.compare(shown), 0);
        Fraction exactCost(1);
        exactCost.times(c.cost);
        EXPECT_GE(shown.compare(exactCost).value_or(-1), 0);
    }
}

TEST(CustomerQuoteTest, OutOfRangeTermsAndFiguresGiveNoLine) {
    const Decimal cost{202664, 2};
    EXPECT_FALSE(PriceLine(0, cost, rate(0, 4)));
    EXPECT_FALSE(PriceLine(5000, cost, rate(0, 1)));
    EXPECT_FALSE(PriceLine(5000, cost, rate(0, 5)));
    EXPECT_FALSE(PriceLine(5000, cost, rate(1001, 4)));
    EXPECT_FALSE(PriceLine(5000, Decimal{-1, 2}, rate(0, 4)));
    EXPECT_FALSE(PriceLine(5000, cost, profit(Decimal{-1, 2}, 4)));
    // A 单价 of more digits than a decimal holds.
    EXPECT_FALSE(PriceLine(1, WholeDecimal(900'000'000'000'000'000), rate(0, 4)));
}

TEST(CustomerQuoteTest, TaxAndMarginAreStated) {
    QuoteTerms terms = rate(15, 4);
    EXPECT_EQ(TaxNote(terms), "以上价格含税（税率 13%）");
    terms.TaxIncluded = false;
    terms.TaxRate = Decimal{65, 1};
    EXPECT_EQ(TaxNote(terms), "以上价格不含税（如需发票，另加税 6.5%）");
    EXPECT_EQ(MarginText(terms), "加价率 15%");
    EXPECT_EQ(MarginText(profit(WholeDecimal(200), 2)), "利润 200.00 元/单");
}

TEST(CustomerQuoteTest, SheetJobIsDescribedInTheTradesWords) {
    EXPECT_EQ(SheetJobDescription(285, 210, WholeDecimal(157), "铜版纸", 4, 4, {"覆哑膜"}),
              "大度 16开 (210×285)，157 克铜版纸，4/4 色，覆哑膜");
    EXPECT_EQ(SheetJobDescription(90, 54, Decimal{1575, 1}, "", 4, 0, {"", "模切", "烫金"}),
              "54×90，157.5 克，4/0 色，模切，烫金");
}
