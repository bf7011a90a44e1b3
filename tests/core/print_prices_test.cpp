#include "numeric.h"
#include "print_prices.h"
#include "sheet_comparison.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace tolvane;

namespace {

class PrintPricesTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator('.'); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

// The paper job worked by hand in the comparison's tests: 284 x 214 with 3 mm
// bleed, grippers 10 and 5; 10,000 pieces, 5 %, 100 make-ready sheets,
// 157 g/m², 6000 元/t; printed on the example presses.
ComparisonJob handJob(PrintMethod method) {
    ComparisonJob job;
    job.Layout = LayoutInputs{0, 0, 284, 214, 3, 10, 5};
    job.Quantity = 10000;
    job.Spoilage = 500;
    job.MakeReady = 100;
    job.Grammage = WholeDecimal(157);
    job.TonnePrice = WholeDecimal(6000);
    job.Printing = PrintingJob{4, 4, method, {}};
    job.Presses = ExamplePresses();
    return job;
}

const PressSheet Dadu1{"大度", 1194, 889, 1, 1194, 889, Grain::Long};
const PressSheet Zhengdu4{"正度", 546, 393, 4, 1092, 787, Grain::Long};

std::vector<std::string> printingCells(const ComparisonRow& row) {
    const std::vector<std::string> cells = ComparisonCells(row);
    return std::vector<std::string>(cells.begin() + 14, cells.end());
}

} // namespace

// Worked on paper:
//
// 正反版 4+4 on 大度 全开 (U = 16, G = 757, paper 756.925035804 元): only the
// 全张机 (1200 x 900) takes 1194 x 889. ⌈757 / 1000⌉ = 1 is below 起印 2, so
// 2 thousands are charged: (4 + 4) x 2 x 60 = 960 元; plates 4 + 4 = 8 x 240
// = 1920 元; other: 覆膜 200 元 + 0.05 元 x 10,000 = 700 元. Total
// 756.925035804 + 960 + 1920 + 700 = 4336.925035804, up to 4336.93; per
// piece 0.4336925..., up to 0.4337.
//
// 自翻版 4+4 on 正度 4开 (U = 2, even already; G = 5350, paper 1083.18936...
// 元): plates max(4, 4) = 4. ⌈5350 / 1000⌉ = 6 is above 起印. The 四开机
// prints it for (4 + 4) x 6 x 25 = 1200 + 4 x 50 = 200, the 对开机 for
// 1680 + 400 and the 全张机 for more: 四开机. Total 2483.18936..., up to
// 2483.19; per piece 0.2484.
TEST_F(PrintPricesTest, HandWorkedJobs) {
    ComparisonJob sheetwise = handJob(PrintMethod::Sheetwise);
    sheetwise.Printing->Extras = {ExtraCost{"覆膜", WholeDecimal(200), Decimal{5, 2}}};
    const ComparisonRow a = CompareSheets(sheetwise, {Dadu1}).at(0);
    EXPECT_EQ(a.Cost, "756.93");
    EXPECT_EQ(printingCells(a),
              (std::vector<std::string>{"全张机（示例）", "757", "8", "960.00", "1920.00", "700.00",
                                        "4336.93", "0.4337"}));

    const ComparisonRow b = CompareSheets(handJob(PrintMethod::WorkAndTurn), {Zhengdu4}).at(0);
    EXPECT_EQ(b.PerSheet, 2);
    ASSERT_TRUE(b.Half.has_value());
    EXPECT_EQ(b.Half->PerHalf, 1);
    EXPECT_EQ(b.Cost, "1083.19");
    EXPECT_EQ(printingCells(b), (std::vector<std::string>{"四开机（示例）", "5350", "4", "1200.00",
                                                          "200.00", "0.00", "2483.19", "0.2484"}));
}

TEST_F(PrintPricesTest, MethodsGivePlatesSidesAndCounts) {
    const struct {
        PrintMethod method;
        std::int32_t front, back;
        std::int64_t plates;
        const char* printing; // 1,500 press sheets on 60 元, 起印 1: 2 thousands
    } cases[] = {
        {PrintMethod::OneSide, 4, 1, 4, "480"},
        {PrintMethod::Sheetwise, 4, 1, 5, "600"},
        // The same plates print both sides: 4 colours run twice.
        {PrintMethod::WorkAndTurn, 4, 1, 4, "960"},
        {PrintMethod::WorkAndTurn, 1, 4, 4, "960"},
        {PrintMethod::WorkAndTumble, 2, 1, 2, "480"},
        {PrintMethod::Sheetwise, 0, 0, 0, "0"},
    };
    const Press press{"试", 1000, 700, WholeDecimal(60), 1, WholeDecimal(100)};
    for (const auto& c : cases) {
        const PrintingJob job{c.front, c.back, c.method, {}};
        EXPECT_EQ(Plates(job), c.plates) << c.front << "+" << c.back;
        EXPECT_EQ(CostOn(press, job, 1500).Printing.roundedUp(2), c.printing)
            << c.front << "+" << c.back;
    }

    // Three 100 x 100 pieces on a 300 x 100 sheet: under 自翻版 the half,
    // 150 x 100, holds one, so the sheet two.
    ComparisonJob job = handJob(PrintMethod::WorkAndTurn);
    job.Layout = LayoutInputs{0, 0, 100, 100, 0, 0, 0};
    const ComparisonRow row =
        CompareSheets(job, {WholeSheet("自定义", 300, 100, Grain::Long)}).at(0);
    EXPECT_EQ(ComparisonCells(row)[4], "2");
    // A sheet no press takes says so and ranks after those priced.
    const auto rows = CompareSheets(job, {WholeSheet("自定义", 1300, 100, Grain::Long),
                                          WholeSheet("自定义", 300, 100, Grain::Long)});
    EXPECT_EQ(rows.at(0).ListIndex, 1u);
    EXPECT_EQ(ComparisonCells(rows.at(1))[14], "无合适机器");
    EXPECT_EQ(rows.at(1).Total, "");
}

// Paper alone favours small sheets; the whole job does not. 20,000 pieces of
// 285 x 210 with the example presses, 4 colours one side.
TEST_F(PrintPricesTest, RankingMovesFromPaperToTheWholeJob) {
    ComparisonJob job = handJob(PrintMethod::OneSide);
    job.Layout = LayoutInputs{0, 0, 285, 210, 3, 10, 5};
    job.Quantity = 20000;
    job.Printing = PrintingJob{4, 0, PrintMethod::OneSide, {}};
    const std::vector<PressSheet> sheets = StandardSheets(Grain::Long, Grain::Long);

    ComparisonJob paperOnly = job;
    paperOnly.Printing.reset();
    ASSERT_FALSE(RanksByTotal(paperOnly));
    EXPECT_EQ(CompareSheets(paperOnly, sheets).at(0).Sheet.Parts, 8);

    ASSERT_TRUE(RanksByTotal(job));
    const std::vector<ComparisonRow> rows = CompareSheets(job, sheets);
    // A sheet of four or more pages' size, where paper alone chose an 8开.
    EXPECT_LE(rows.at(0).Sheet.Parts, 4) << rows.at(0).Sheet.Kind << rows.at(0).Sheet.Parts;
    // In order of the total, which the per-piece figure follows.
    for (std::size_t i = 1; i < rows.size() && rows[i].ExactTotal; ++i) {
        EXPECT_LE(rows[i - 1].ExactTotal->compare(*rows[i].ExactTotal).value_or(1), 0);
    }
    // Without a price the whole job cannot be ranked.
    job.TonnePrice.reset();
    EXPECT_FALSE(RanksByTotal(job));
}

TEST_F(PrintPricesTest, PressesSaveAndReadBack) {
    std::vector<Press> presses = ExamplePresses();
    presses.push_back(Press{"二号对开", 720, 1020, Decimal{355, 1}, 3, Decimal{8525, 2}});
    presses.push_back(Press{"双色\t“小”,机", 600, 450, WholeDecimal(50), 0, WholeDecimal(40),
                            PriceUnit::ColourReam, WholeDecimal(120), 2, 280, 390});
    int bad = -1;
    const auto read = ReadPresses(PressesText(presses), &bad);
    ASSERT_TRUE(read);
    // Sides are kept longer first.
    presses[4].Length = 1020;
    presses[4].Width = 720;
    presses[5].MinimumLength = 390;
    presses[5].MinimumWidth = 280;
    EXPECT_EQ(*read, presses);

    const struct {
        const char* text;
        int line;
    } broken[] = {
        {"a\t1\t1\t1\t1\n", 1},
        {"名称\t最大长\t最大宽\t千印价\t起印\t版价\nx\t1\t1\t-1\t1\t1\n", 2},
        {"x\t0\t1\t1\t1\t1\n", 1},
        {"x\t1\t1\t1\t1\t1\n\t1\t1\t1\t1\t1\n", 2},
        {"x\t1\t1\t1.005\t1\t1\n", 1},
    };
    for (const auto& b : broken) {
        bad = -1;
        EXPECT_FALSE(ReadPresses(b.text, &bad)) << b.text;
        EXPECT_EQ(bad, b.line) << b.text;
    }
}

// The two presses change places between the net and the gross count, so the
// choice must be made on the sheets the press runs. 284 x 214 on 大度全开 (U =
// 16), 62,400 pieces: N = 3900, G = 3900 + 195 + 100 = 4195, 5 thousands.
// 甲: 4 x 5 x 10 + 4 x 500 = 2200; 乙: 4 x 5 x 100 + 4 x 100 = 2400. On N
// (4 thousands) 乙 would win, 2000 to 2160. Paper 4195 x 1194 x 889 x 157
// x 6000 / 10^12 = 4194.584577540, total 6394.58457754, up to 6394.59.
TEST_F(PrintPricesTest, PressIsChosenOnTheSheetsWithSpoilage) {
    ComparisonJob job = handJob(PrintMethod::OneSide);
    job.Quantity = 62400;
    job.Printing = PrintingJob{4, 0, PrintMethod::OneSide, {}};
    job.Presses = {Press{"甲", 1200, 900, WholeDecimal(10), 0, WholeDecimal(500)},
                   Press{"乙", 1200, 900, WholeDecimal(100), 0, WholeDecimal(100)}};
    const ComparisonRow row = CompareSheets(job, {Dadu1}).at(0);
    EXPECT_EQ(row.PressName, "甲");
    EXPECT_EQ(row.WithSpoilage, 4195);
    EXPECT_EQ(row.Total, "6394.59");
}

// Each convention on the hand job's 284 x 214 on 大度全开 (U = 16, 10,000
// pieces: N = 625, 加放 5 % = 32, 校版 100; paper per press sheet
// 1194 x 889 x 157 x 6000 / 10^12 = 0.999900972 元).
TEST_F(PrintPricesTest, ConventionsWorkedByHand) {
    const Press fourColour{"四色", 1200, 900, WholeDecimal(60), 0, WholeDecimal(0)};

    // Two colour units for 4+0: two passes, each with its 校版 and 开机费.
    // G = 625 + 32 + 2 x 100 = 857; paper 856.915133004; printing 4 x
    // max(1, 起印 1) x 60 + 2 x 150 = 540; plates 4 x 100 = 400. Total
    // 1796.915133004, up to 1796.92.
    ComparisonJob twoUnits = handJob(PrintMethod::OneSide);
    twoUnits.Printing = PrintingJob{4, 0, PrintMethod::OneSide, {}};
    twoUnits.Presses = {Press{"双色", 1200, 900, WholeDecimal(60), 1, WholeDecimal(100),
                              PriceUnit::Thousand, WholeDecimal(150), 2}};
    const ComparisonRow a = CompareSheets(twoUnits, {Dadu1}).at(0);
    EXPECT_EQ(a.WithSpoilage, 857);
    EXPECT_EQ(printingCells(a), (std::vector<std::string>{"双色", "857", "4", "540.00", "400.00",
                                                          "0.00", "1796.92", "0.1797"}));

    // Charged on the net sheets: 16,000 pieces 4+4, N = 1000, G = 1150.
    // Gross: 8 x 2 x 60 = 960, total 1149.886117800 + 960 = 2109.89; net:
    // 8 x 1 x 60 = 480, total 1629.89. The paper is G's either way.
    ComparisonJob net = handJob(PrintMethod::Sheetwise);
    net.Quantity = 16000;
    net.Presses = {fourColour};
    EXPECT_EQ(CompareSheets(net, {Dadu1}).at(0).Total, "2109.89");
    net.Printing->Conventions.ChargeOnNet = true;
    const ComparisonRow b = CompareSheets(net, {Dadu1}).at(0);
    EXPECT_EQ(b.WithSpoilage, 1150);
    EXPECT_EQ(b.PrintingCost, "480.00");
    EXPECT_EQ(b.Total, "1629.89");

    // 加放 and 校版 per colour and side: 4+4 is 8 colour-sides, 625 +
    // ceil(625 x 5 % x 8) + 8 x 100 = 1675; 4+0 is 4, 625 + 125 + 400 =
    // 1150: twice the 校版. Per sheet both are 757.
    PrintingJob perColour{4, 4, PrintMethod::Sheetwise, {}};
    EXPECT_EQ(GrossSheets(&fourColour, perColour, 625, 500, 100), 757);
    perColour.Conventions.SpoilagePerColourSide = true;
    EXPECT_EQ(GrossSheets(&fourColour, perColour, 625, 500, 100), 1675);
    perColour.Method = PrintMethod::OneSide;
    EXPECT_EQ(GrossSheets(&fourColour, perColour, 625, 500, 100), 1150);
    ComparisonJob perSide = handJob(PrintMethod::Sheetwise);
    perSide.Printing->Conventions.SpoilagePerColourSide = true;
    perSide.Presses = {fourColour};
    EXPECT_EQ(CompareSheets(perSide, {Dadu1}).at(0).WithSpoilage, 1675);

    // 色令价: a 色令 is 1,000 对开 impressions, so 2,000 on a 四开 press and
    // 500 on a 全张 press. 色令价 50 on a 四开 press is 25 per thousand, as
    // the example 四开机; on the 全张 press 30 is 60.
    const std::int64_t perReam[] = {500, 1000, 2000, 4000};
    for (std::size_t i = 0; i < ExamplePresses().size(); ++i) {
        EXPECT_EQ(ImpressionsPerColourReam(ExamplePresses()[i]), perReam[i]) << i;
    }
    std::vector<Press> reams = ExamplePresses();
    reams[2].Unit = PriceUnit::ColourReam;
    reams[2].ThousandPrice = WholeDecimal(50);
    EXPECT_EQ(ThousandPriceOf(reams[2]).roundedUp(2), "25");
    reams[0].Unit = PriceUnit::ColourReam;
    reams[0].ThousandPrice = WholeDecimal(30);
    EXPECT_EQ(ThousandPriceOf(reams[0]).roundedUp(2), "60");
    ComparisonJob colourReams = handJob(PrintMethod::WorkAndTurn);
    colourReams.Presses = reams;
    EXPECT_EQ(printingCells(CompareSheets(colourReams, {Zhengdu4}).at(0)),
              printingCells(CompareSheets(handJob(PrintMethod::WorkAndTurn), {Zhengdu4}).at(0)));

    // A press takes no sheet below its smallest: the 全张 press with a
    // smallest of 700 x 500 leaves 正度4开 (546 x 393) to the others.
    Press large = fourColour;
    large.MinimumLength = 700;
    large.MinimumWidth = 500;
    EXPECT_TRUE(Takes(large, 889, 1194));
    EXPECT_FALSE(Takes(large, 546, 393));
    EXPECT_FALSE(Takes(large, 699, 600));
}
