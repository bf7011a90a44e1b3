#include "money.h"
#include "numeric.h"
#include "sheet_comparison.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace tolvane;

namespace {

class MoneyTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator('.'); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

// `sheets` sheets of length x width bought whole, one piece each: the
// parent sheets are the quantity itself.
ComparisonRow paperFor(std::int64_t sheets, std::int32_t length, std::int32_t width,
                       const char* grammage, const char* tonnePrice) {
    ComparisonJob job;
    job.Layout = LayoutInputs{0, 0, std::int16_t(length), std::int16_t(width), 0, 0, 0};
    job.Quantity = sheets;
    job.Grammage = ReadDecimal(grammage, 2).value();
    job.TonnePrice = ReadDecimal(tonnePrice, 2).value();
    return CompareSheets(job, {WholeSheet("自定义", length, width, Grain::Long)}).at(0);
}

} // namespace

TEST_F(MoneyTest, DecimalsAreReadDigitByDigit) {
    const struct {
        const char* text;
        std::int64_t units;
        std::int32_t places; // -1: rejected
    } cases[] = {
        {"157", 157, 0},
        {" 157.5 ", 1575, 1},
        {"5800.25", 580025, 2},
        {"0.07", 7, 2},
        {"-7800", -7800, 0},
        {".5", 5, 1},
        {"5.", 5, 0},
        {"0", 0, 0},
        {"999999999999999999", 999999999999999999, 0},
        {"1000000000000000000", 0, -1}, // 19 digits
        {"1.125", 0, -1},               // three places
        {"1e4930", 0, -1},
        {"1e20", 0, -1},
        {"6,000", 0, -1},
        {"--1", 0, -1},
        {"1-", 0, -1},
        {"", 0, -1},
        {"-", 0, -1},
        {".", 0, -1},
        {"1 0", 0, -1},
        {"+1", 0, -1},
    };
    for (const auto& c : cases) {
        const auto read = ReadDecimal(c.text, 2);
        if (c.places < 0) {
            EXPECT_FALSE(read) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(read, (Decimal{c.units, c.places})) << '"' << c.text << '"';
        }
    }
    SetDecimalSeparator(',');
    EXPECT_EQ(ReadDecimal("157,5", 2), (Decimal{1575, 1}));
    EXPECT_FALSE(ReadDecimal("157.5", 2));
}

// Paper bills that land exactly on a cent, worked with exact fractions:
// P * L * W * g * T / 10^12 元. Each must show as that cent, not one more.
TEST_F(MoneyTest, ExactCentsStayExact) {
    const struct {
        std::int64_t sheets;
        std::int32_t length, width;
        const char* grammage;
        const char* tonnePrice;
        const char* cost;
    } cases[] = {
        {2000, 1092, 787, "250", "5000", "2148.51"},
        {5000, 1092, 787, "250", "6000", "6445.53"},
        {10000, 787, 546, "200", "5000", "4297.02"},
        {4000, 546, 393, "250", "5000", "1072.89"},
        {10000, 1194, 889, "300", "5000", "15921.99"},
        {5000, 1092, 787, "200", "5000", "4297.02"},
        {10000, 1092, 787, "250", "5000", "10742.55"},
        {5000, 1194, 889, "200", "5000", "5307.33"},
        {10000, 1092, 787, "300", "5000", "12891.06"},
        {10000, 1194, 889, "250", "6000", "15921.99"},
        {10000, 546, 393, "300", "5000", "3218.67"},
        {4000, 1194, 889, "250", "5000", "5307.33"},
        // With decimals typed: 100000 * 1000 * 1000 * 125.5 * 4000.4 / 10^12.
        {100000, 1000, 1000, "125.5", "4000.4", "50205.02"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paperFor(c.sheets, c.length, c.width, c.grammage, c.tonnePrice).Cost, c.cost)
            << c.sheets << " of " << c.length << "x" << c.width << " at " << c.grammage << " g, "
            << c.tonnePrice << " 元/t";
    }
}

// Either side of a cent: the smallest excess goes up, and nothing below the
// cent does.
TEST_F(MoneyTest, TheSmallestExcessRoundsUp) {
    const struct {
        std::int64_t sheets;
        std::int32_t length, width;
        const char* grammage;
        const char* tonnePrice;
        const char* cost;
        const char* perPiece;
        const char* weight;
    } cases[] = {
        // 0.001 元, 0.1 g.
        {1, 1000, 1000, "100", "10", "0.01", "0.0010", "0.10"},
        // 999.900972 元 for 1000 大度 sheets.
        {1000, 1194, 889, "157", "6000", "999.91", "1.0000", "166.66"},
        // 0.01 元 exactly over 1 sheet; then 0.0025 a piece over 4.
        {1, 1000, 100, "100", "1000", "0.01", "0.0100", "0.01"},
        {4, 1000, 25, "100", "1000", "0.01", "0.0025", "0.01"},
        // A price of nothing costs nothing.
        {2000, 1092, 787, "250", "0", "0.00", "0.0000", "429.71"},
    };
    for (const auto& c : cases) {
        const ComparisonRow row = paperFor(c.sheets, c.length, c.width, c.grammage, c.tonnePrice);
        EXPECT_EQ(row.Cost, c.cost) << c.sheets << " of " << c.length << "x" << c.width;
        EXPECT_EQ(row.CostPerPiece, c.perPiece) << c.sheets << " of " << c.length << "x" << c.width;
        EXPECT_EQ(row.Weight, c.weight) << c.sheets << " of " << c.length << "x" << c.width;
    }
}

TEST_F(MoneyTest, FractionsRoundUpTowardsPlusInfinityAndReportOverflow) {
    EXPECT_EQ(Fraction(1).dividedBy(3).roundedUp(4), "0.3334");
    EXPECT_EQ(Fraction(-1).dividedBy(3).roundedUp(4), "-0.3333");
    EXPECT_EQ(Fraction(2).dividedBy(-3).roundedUp(2), "-0.66");
    EXPECT_EQ(Fraction(6).dividedBy(3).roundedUp(2), "2");
    EXPECT_EQ(Fraction(6).dividedBy(3).roundedUpFixed(2), "2.00");
    EXPECT_EQ(Fraction(-1).dividedBy(20).roundedUpFixed(2), "-0.05");
    EXPECT_EQ(Fraction(301).dividedBy(100).roundedUp(1), "3.1");
    EXPECT_EQ(Fraction(1).dividedBy(3).roundedUpFixed(0), "1");
    EXPECT_EQ(DecimalText(Decimal{15700, 2}), "157");
    EXPECT_EQ(DecimalText(Decimal{157, 0}), "157");
    EXPECT_EQ(Fraction(7).dividedBy(2).roundedUp(0), "4");
    EXPECT_EQ(DecimalText(Decimal{-5, 3}), "-0.005");
    EXPECT_FALSE(Fraction(1).dividedBy(0).roundedUp(2));
    Fraction huge(999'999'999'999'999'999);
    huge.times(999'999'999'999'999'999);
    EXPECT_FALSE(huge.overflowed());
    EXPECT_EQ(huge.roundedUp(2), "999999999999999998000000000000000001");
    EXPECT_FALSE(huge.roundedUp(3)); // its thousandths no longer fit
    huge.times(1000);
    EXPECT_TRUE(huge.overflowed());
    EXPECT_EQ(Fraction(1).dividedBy(3).compare(Fraction(333).dividedBy(1000)), 1);
    EXPECT_EQ(Fraction(2).dividedBy(6).compare(Fraction(1).dividedBy(3)), 0);
    EXPECT_FALSE(huge.compare(Fraction(1)));
}
