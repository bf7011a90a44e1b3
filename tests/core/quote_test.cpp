#include "numeric.h"
#include "quote.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace tolvane;

TEST(QuoteTest, QuantityBreaksAreReadAsTyped) {
    const struct {
        const char* text;
        std::vector<std::int64_t> quantities; // empty: rejected
    } cases[] = {
        {"1000, 2000, 5000, 10000", {1000, 2000, 5000, 10000}},
        {"1000 2000、5000", {1000, 2000, 5000}},
        {" 500 ", {500}},
        {"1,2,3,4,5,6", {1, 2, 3, 4, 5, 6}},
        {"1,2,3,4,5,6,7", {}},
        {"1000, 0", {}},
        {"1000, abc", {}},
        {"1000.5", {}},
        {"", {}},
        {" , ", {}},
        // As a Chinese input method types them.
        {"1000，2000", {1000, 2000}},
        {"１０００、２０００\u3000５０００", {1000, 2000, 5000}},
        {"1000，，2000", {1000, 2000}},
        {"1000；2000", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadQuantityBreaks(c.text).value_or(std::vector<std::int64_t>{}), c.quantities)
            << '"' << c.text << '"';
    }
}

// The comparison's hand-worked job printed 4+4 正反版 on 大度 全开 with 覆膜
// (200 元 + 0.05 元 a piece). At 10,000 the line is the worked row. At
// 20,000: N = 1250, 5 % is 62.5, up to 63, G = 1250 + 63 + 100 = 1413,
// 2.826 令, paper 1413 x 1.061466 m² x 157 g x 6000 元/t = 1412.86..., up to
// 1412.87; ⌈1413 / 1000⌉ = 2 = 起印: 8 x 2 x 60 = 960; plates 1920; 覆膜 200
// + 1000 = 1200; total 5492.86..., up to 5492.87; 0.27464..., up to 0.2747.
TEST(QuoteTest, EachQuantityIsWorkedAsTheComparisonWorksIt) {
    SetDecimalSeparator('.');
    ComparisonJob job;
    job.Layout = LayoutInputs{0, 0, 284, 214, 3, 10, 5};
    job.Spoilage = 500;
    job.MakeReady = 100;
    job.Grammage = WholeDecimal(157);
    job.TonnePrice = WholeDecimal(6000);
    job.Printing = PrintingJob{
        4, 4, PrintMethod::Sheetwise, {ExtraCost{"覆膜", WholeDecimal(200), Decimal{5, 2}}}};
    job.Presses = ExamplePresses();
    const PressSheet dadu{"大度", 1194, 889, 1, 1194, 889, Grain::Long};
    const auto lines = QuoteLines(job, dadu, {dadu}, {10000, 20000});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"10000", "757", "1.514", "756.93", "960.00",
                                                  "1920.00", "700.00", "4336.93", "0.4337",
                                                  "大度 全开 1194×889", "全张机（示例）", ""}));
    EXPECT_EQ(lines[1], (std::vector<std::string>{"20000", "1413", "2.826", "1412.87", "960.00",
                                                  "1920.00", "1200.00", "5492.87", "0.2747",
                                                  "大度 全开 1194×889", "全张机（示例）", ""}));
    EXPECT_EQ(QuoteHeader().size(), lines[0].size());
}

// Paper at 0 元 a tonne leaves printing and plates, worked by hand: 10,000
// pieces of 284 x 214 (290 x 220 bled), 4+0, no spoilage. 大度 全开 holds 16:
// 625 sheets on the 全张机, 4 x max(1, 2) x 60 + 4 x 240 = 1440. 大度 对开
// (889 x 597, usable 879 x 592) holds 3 x 2 = 6 at least: at most 1,667
// sheets on the 对开机, 4 x 2 x 35 + 4 x 100 = 680, 760 less. At 1,000,000
// the 全开 needs 62,500 sheets: 4 x 63 x 60 + 960 = 16,080; the 对开 at least
// 125,000: 4 x 125 x 35 + 400 = 17,900 or more, so the 全开 is the cheaper.
TEST(QuoteTest, EachLineSaysWhichSheetCostsLessAndByHowMuch) {
    SetDecimalSeparator('.');
    ComparisonJob job;
    job.Layout = LayoutInputs{0, 0, 284, 214, 3, 10, 5};
    job.Grammage = WholeDecimal(157);
    job.TonnePrice = WholeDecimal(0);
    job.Printing = PrintingJob{4, 0, PrintMethod::OneSide, {}};
    job.Presses = ExamplePresses();
    const PressSheet quanKai{"大度", 1194, 889, 1, 1194, 889, Grain::Long};
    const PressSheet duiKai{"大度", 889, 597, 2, 1194, 889, Grain::Short};
    const auto whole = QuoteLines(job, quanKai, {quanKai, duiKai}, {10000, 1000000});
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[0].at(7), "1440.00");
    EXPECT_EQ(whole[0].at(11), "大度 对开 889×597，少 760.00 元");
    EXPECT_EQ(whole[1].at(7), "16080.00");
    EXPECT_EQ(whole[1].at(11), "");
    const auto half = QuoteLines(job, duiKai, {quanKai, duiKai}, {10000});
    EXPECT_EQ(half.at(0).at(9), "大度 对开 889×597");
    EXPECT_EQ(half.at(0).at(10), "对开机（示例）");
    EXPECT_EQ(half.at(0).at(11), "");

    // With the paper at 6,000 元 a tonne, a 大度 parent sheet costs
    // 1.061466 m² x 157 g x 6000 / 10^6 = 0.999900972 元. 全开: 625 sheets,
    // 624.938..., total 2064.938..., shown 2064.94. 对开 lays 6: 1,667 press
    // sheets, 834 parents, 833.917..., total 1513.917..., shown 1513.92. The
    // saving is the difference of the totals as shown, 551.02 (the exact
    // fractions are too fine to subtract within their range).
    job.TonnePrice = WholeDecimal(6000);
    const auto paid = QuoteLines(job, quanKai, {quanKai, duiKai}, {10000});
    EXPECT_EQ(paid.at(0).at(7), "2064.94");
    EXPECT_EQ(paid.at(0).at(11), "大度 对开 889×597，少 551.02 元");

    // Totals that leave a line out are compared with nothing.
    job.ExtrasUnreadable = true;
    const auto blocked = QuoteLines(job, quanKai, {quanKai, duiKai}, {10000});
    EXPECT_EQ(blocked.at(0).at(7), "—");
    EXPECT_EQ(blocked.at(0).at(11), "");
}
