#include "guillotine.h"
#include "numeric.h"
#include "sheet_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace tolvane;

namespace {

class SheetComparisonTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator('.'); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

// The job worked by hand below: a 284 x 214 piece with 3 mm bleed (290 x 220
// bled), grippers of 10 off the length and 5 off the width; 10,000 pieces,
// 5 % spoilage, 100 make-ready sheets, 157 g/m², 6000 元 a tonne.
ComparisonJob handJob() {
    ComparisonJob job;
    job.Layout = LayoutInputs{0, 0, 284, 214, 3, 10, 5};
    job.Quantity = 10000;
    job.Spoilage = 500;
    job.MakeReady = 100;
    job.Grammage = WholeDecimal(157);
    job.TonnePrice = WholeDecimal(6000);
    return job;
}

const PressSheet Dadu1{"大度", 1194, 889, 1, 1194, 889, Grain::Long};
const PressSheet Zhengdu4{"正度", 546, 393, 4, 1092, 787, Grain::Long};
const PressSheet Dadu16{"大度", 298, 222, 16, 1194, 889, Grain::Long};

// Pieces a x b laid on a sheet of exactly that size: one per sheet, so the
// parent sheets to buy are the quantity itself (no spoilage, K = 1).
ComparisonRow onePerSheet(std::int64_t quantity) {
    ComparisonJob job;
    job.Layout = LayoutInputs{0, 0, 100, 70, 0, 0, 0};
    job.Quantity = quantity;
    job.Grammage = WholeDecimal(100);
    return CompareSheets(job, {WholeSheet("自定义", 100, 70, Grain::Long)}).at(0);
}

} // namespace

// Worked on paper, not by the program:
//
// 大度 全开 1194 x 889, K = 1: usable 1184 x 884; 4 pieces of 290 along
// (1160) by 4 of 220 across (880) = 16, and 1184 * 884 / (290 * 220) = 16.4,
// so no layout holds more. Utilisation 16 * 63800 / 1046656 = 0.97529...,
// up to 0.9753: 97.53 %. N = ceil(10000 / 16) = 625; 5 % of 625 = 31.25, up
// to 32; G = 625 + 32 + 100 = 757; P = 757; 757 / 500 = 1.514 令.
// A = 1.194 * 0.889 = 1.061466 m²; a sheet weighs 157 * A / 1000 =
// 0.166650162 kg; 757 of them 126.154172634 kg, up to 126.16. S = 6000 *
// (157 * A / 2) / 1000 / 500 = 0.999900972; 757 * S = 756.925035804 元, up
// to 756.93; a piece 0.0756925..., up to 0.0757.
//
// 正度 4开 546 x 393 (parent 1092 x 787, K = 4; 长纹, 短纹, 长纹 from 全开
// down): usable 536 x 388. Two bled pieces stacked across need 440 > 388,
// so no line along the length meets two pieces and their extents along the
// length are disjoint; three need at least 660 > 536. Two fit (220 + 220
// along, 290 across): U = 2. Utilisation 2 * 63800 / 207968 = 0.61355...,
// 61.36 %. N = 5000; 5 % of 5000 is exactly 250; G = 5350; P = ceil(5350 /
// 4) = 1338; 2.676 令. A = 0.787 * 1.092 = 0.859404; a parent sheet weighs
// 0.134926428 kg, 1338 of them 180.531560664, up to 180.54. S = 6000 *
// 67.463214 / 1000 / 500 = 0.809558568; 1338 * S = 1083.189363984, up to
// 1083.19; a piece 0.10831893..., up to 0.1084.
//
// 大度 16开 298 x 222: usable 288 x 217, below 290 x 220 either way round.
TEST_F(SheetComparisonTest, JobsWorkedByHand) {
    const std::vector<ComparisonRow> rows = CompareSheets(handJob(), {Dadu16, Zhengdu4, Dadu1});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(ComparisonCells(rows[0]),
              (std::vector<std::string>{"大度", "1194×889", "全开", "长纹", "16", "两块，已是最多",
                                        "97.53%", "625", "757", "757", "1.514", "126.16", "756.93",
                                        "0.0757"}));
    EXPECT_EQ(
        ComparisonCells(rows[1]),
        (std::vector<std::string>{"正度", "546×393", "4开", "长纹", "2", "两块，已是最多", "61.36%",
                                  "5000", "5350", "1338", "2.676", "180.54", "1083.19", "0.1084"}));
    EXPECT_EQ(ComparisonCells(rows[2]),
              (std::vector<std::string>{"大度", "298×222", "16开", "长纹", "放不下", "", "", "", "",
                                        "", "", "", "", ""}));
    EXPECT_FALSE(rows[2].Fits());
}

TEST_F(SheetComparisonTest, StandardSheetsHalveAndTurnTheGrain) {
    std::vector<std::string> listed;
    for (const PressSheet& s : StandardSheets(Grain::Long, Grain::Short)) {
        listed.push_back(s.Kind + " " + IntToStr(s.Length) + "x" + IntToStr(s.Width) + " K" +
                         IntToStr(s.Parts) + " of " + IntToStr(s.ParentLength) + "x" +
                         IntToStr(s.ParentWidth) +
                         (s.SheetGrain == Grain::Long ? " 长纹" : " 短纹"));
    }
    EXPECT_EQ(listed,
              (std::vector<std::string>{
                  "正度 1092x787 K1 of 1092x787 长纹", "正度 787x546 K2 of 1092x787 短纹",
                  "正度 546x393 K4 of 1092x787 长纹", "正度 393x273 K8 of 1092x787 短纹",
                  "正度 273x196 K16 of 1092x787 长纹", "大度 1194x889 K1 of 1194x889 短纹",
                  "大度 889x597 K2 of 1194x889 长纹", "大度 597x444 K4 of 1194x889 短纹",
                  "大度 444x298 K8 of 1194x889 长纹", "大度 298x222 K16 of 1194x889 短纹"}));
    const PressSheet own = WholeSheet("自定义", 700, 1000, Grain::Short);
    EXPECT_EQ(own.Length, 1000);
    EXPECT_EQ(own.Width, 700);
    EXPECT_EQ(own.Parts, 1);
    EXPECT_EQ(own.ParentLength * own.ParentWidth, 700000);
}

// r in hundredths of a percent, exactly: the rows marked "double" are where
// N * r / 100 in binary floating point lands above the whole number and a
// ceiling would add one sheet too many.
TEST_F(SheetComparisonTest, SpoilageIsExactAtItsBoundaries) {
    const struct {
        std::int64_t net;
        std::int32_t spoilage;
        std::int32_t makeReady;
        std::int64_t expected;
    } cases[] = {
        {1000, 500, 0, 1050},                    // 50 extra, not 51
        {10000, 7, 0, 10007},                    // double: 7.000000000000001 -> 8
        {10000, 14, 0, 10014},                   // double: 14.000000000000002 -> 15
        {3000, 35, 0, 3011},                     // 10.5 -> 11
        {1, 1, 0, 2},                            // any part of a sheet is a sheet
        {10000, 1, 0, 10001},                    // exactly 1
        {10001, 1, 0, 10003},                    // 1.0001 -> 2
        {625, 500, 100, 757},                    // the worked job
        {1000, 0, 250, 1250},                    // no spoilage, make-ready only
        {1000000000, 10000, 100000, 2000100000}, // the largest job
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PressSheetsWithSpoilage(c.net, c.spoilage, c.makeReady), c.expected)
            << c.net << " at " << c.spoilage << " hundredths";
    }
}

TEST_F(SheetComparisonTest, SpoilageRateIsReadInHundredthsWithoutBinaryRounding) {
    const struct {
        const char* text;
        std::int32_t hundredths; // -1: rejected
    } cases[] = {
        {"5", 500},        {"0.29", 29}, // 0.29 * 100 is 28.999999999999996 in double
        {"0.57", 57},      {"4.35", 435},  {"1.1", 110},  {"0.07", 7}, {"100", 10000},
        {"100.00", 10000}, {" 3.5 ", 350}, {"5.", 500},   {".5", 50},  {"0", 0},
        {"100.01", -1},    {"101", -1},    {"5.125", -1}, {"-1", -1},  {"+1", -1},
        {"", -1},          {".", -1},      {"5%", -1},    {"1,5", -1}, {"1e1", -1},
    };
    for (const auto& c : cases) {
        const auto read = ReadSpoilageRate(c.text);
        EXPECT_EQ(read.value_or(-1), c.hundredths) << '"' << c.text << '"';
    }
    SetDecimalSeparator(',');
    EXPECT_EQ(ReadSpoilageRate("1,25").value_or(-1), 125);
    EXPECT_FALSE(ReadSpoilageRate("1.25"));
}

TEST_F(SheetComparisonTest, WholeNumbersTakeThousandsSeparatorsOnlyBetweenDigits) {
    const struct {
        const char* text;
        std::int64_t value; // -1: rejected
    } cases[] = {
        {"10000", 10000},   {"10,000", 10000},
        {" 7 ", 7},         {"1000000000", 1000000000},
        {"1000000001", -1}, {"0", -1},
        {"", -1},           {",100", -1},
        {"100,", -1},       {"1,,0", -1},
        {"1 0", -1},        {"-5", -1},
        {"5.0", -1},        {"99999999999999999999", -1},
        // As a Chinese input method types them.
        {"１００００", 10000}, {"10，000", 10000},
        {"\u3000７\u3000", 7}, {"１，，０", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadWholeNumber(c.text, 1, 1000000000).value_or(-1), c.value)
            << '"' << c.text << '"';
    }
}

TEST_F(SheetComparisonTest, UnreadableFieldsAreEachNamed) {
    const LayoutInputs layout{0, 0, 285, 210, 0, 0, 0};
    const JobReading good =
        ReadJob({"1,000", "3.5", "0", "157", ""}, layout, GrainRequirement::None);
    ASSERT_TRUE(good.Job);
    EXPECT_TRUE(good.Errors.empty());
    EXPECT_EQ(good.Job->Quantity, 1000);
    EXPECT_EQ(good.Job->Spoilage, 350);
    EXPECT_FALSE(good.Job->TonnePrice);

    const JobReading bad =
        ReadJob({"0", "abc", "100001", "0", "6,000"}, layout, GrainRequirement::None);
    EXPECT_FALSE(bad.Job);
    std::vector<JobField> fields;
    for (const FieldError& e : bad.Errors) {
        fields.push_back(e.Field);
        EXPECT_FALSE(e.Message.empty());
    }
    EXPECT_EQ(fields,
              (std::vector<JobField>{JobField::Quantity, JobField::Spoilage, JobField::MakeReady,
                                     JobField::Grammage, JobField::TonnePrice}));
    EXPECT_EQ(ReadJob({"1", "0", "0", "", ""}, layout, GrainRequirement::None).Errors.at(0).Field,
              JobField::Grammage);
}

// P / 500 is an exact decimal of at most three places; the extended quotient
// must show as that decimal, never one thousandth off.
TEST_F(SheetComparisonTest, ReamsShowAsTheExactDecimal) {
    const auto decimal = [](std::int64_t sheets) {
        const std::int64_t thousandths = sheets * 2;
        std::string fraction = std::to_string(thousandths % 1000);
        fraction = std::string(3 - fraction.size(), '0') + fraction;
        while (!fraction.empty() && fraction.back() == '0') {
            fraction.pop_back();
        }
        return std::to_string(thousandths / 1000) + (fraction.empty() ? "" : "." + fraction);
    };
    EXPECT_EQ(onePerSheet(909).Reams, "1.818");
    std::uint64_t seed = 42;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // Small counts one by one, then counts up to the largest job.
        const std::int64_t sheets = i < 1000 ? i + 1 : std::int64_t(seed >> 33) % 1000000000 + 1;
        ASSERT_EQ(onePerSheet(sheets).Reams, decimal(sheets)) << sheets << " sheets";
    }
}

// A grain requirement allows one orientation only: the full grid of it on
// the usable sheet, never more than the free choice finds.
TEST_F(SheetComparisonTest, GrainRequirementGivesTheGridAndNeverRaisesTheCount) {
    std::uint64_t seed = 2024;
    const auto next = [&seed](std::int32_t from, std::int32_t to) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return from + std::int32_t((seed >> 33) % std::uint64_t(to - from + 1));
    };
    int lockedOut = 0;
    int lowered = 0;
    for (int i = 0; i < 300; ++i) {
        ComparisonJob job;
        job.Layout = LayoutInputs{0,
                                  0,
                                  std::int16_t(next(20, 700)),
                                  std::int16_t(next(20, 700)),
                                  std::int16_t(next(0, 5)),
                                  std::int16_t(next(0, 30)),
                                  std::int16_t(next(0, 30))};
        job.Quantity = next(1, 100000);
        job.Grammage = WholeDecimal(128);
        std::vector<PressSheet> sheets = StandardSheets(next(0, 1) ? Grain::Long : Grain::Short,
                                                        next(0, 1) ? Grain::Long : Grain::Short);
        sheets.push_back(WholeSheet("自定义", next(100, 2000), next(100, 2000),
                                    next(0, 1) ? Grain::Long : Grain::Short));

        const auto perSheet = [&](GrainRequirement requirement) {
            job.Requirement = requirement;
            std::vector<std::int64_t> counts(sheets.size());
            for (const ComparisonRow& row : CompareSheets(job, sheets)) {
                counts[row.ListIndex] = row.PerSheet;
            }
            return counts;
        };
        const auto free = perSheet(GrainRequirement::None);
        for (const auto requirement :
             {GrainRequirement::AlongPieceLong, GrainRequirement::AlongPieceShort}) {
            const auto locked = perSheet(requirement);
            for (std::size_t s = 0; s < sheets.size(); ++s) {
                const PressSheet& sheet = sheets[s];
                const LayoutInputs& in = job.Layout;
                const int pieceLong = std::max(in.PA, in.PB) + 2 * in.BL;
                const int pieceShort = std::min(in.PA, in.PB) + 2 * in.BL;
                const int usableLength = sheet.Length - in.GL;
                const int usableWidth = sheet.Width - in.GW;
                // Grain along the sheet's length and along the piece's long
                // side both, or neither: the long side lies along the length.
                const bool longAlong = (sheet.SheetGrain == Grain::Long) ==
                                       (requirement == GrainRequirement::AlongPieceLong);
                const int along = longAlong ? pieceLong : pieceShort;
                const int across = longAlong ? pieceShort : pieceLong;
                const std::int64_t grid =
                    usableLength >= along && usableWidth >= across
                        ? std::int64_t(usableLength / along) * (usableWidth / across)
                        : 0;
                ASSERT_EQ(locked[s], grid) << "job " << i << ", sheet " << s;
                ASSERT_LE(locked[s], free[s]) << "job " << i << ", sheet " << s;
                lockedOut += free[s] > 0 && locked[s] == 0;
                lowered += locked[s] > 0 && locked[s] < free[s];
            }
        }
    }
    // The jobs reach both ways a requirement bites.
    EXPECT_GT(lockedOut, 0);
    EXPECT_GT(lowered, 0);
}

TEST_F(SheetComparisonTest, GuillotineLayoutCountsWhereItFitsMore) {
    // 312 x 264 with 3 mm bleed is 318 x 270. On 1194 x 889 the two blocks
    // fit 3 x 3 = 9 (four of 270 along leave 253 across, too little for a
    // second block). Cut into columns instead: two of 318 holding three
    // each and two of 270 holding two each take 636 + 540 = 1176 mm: 10.
    ComparisonJob job;
    job.Layout = LayoutInputs{0, 0, 312, 264, 3, 0, 0};
    job.Quantity = 100;
    job.Grammage = WholeDecimal(157);
    const auto rows = CompareSheets(job, {Dadu1});
    EXPECT_EQ(rows.at(0).PerSheet, 10);
    EXPECT_EQ(rows.at(0).Method, LayoutMethod::Guillotine);
    EXPECT_EQ(ComparisonCells(rows.at(0))[5], "另一种切法，已是最多");
    // Under a grain requirement only the grid counts.
    job.Requirement = GrainRequirement::AlongPieceLong;
    // Under a grain requirement only the grid counts, and nothing is proven.
    job.Requirement = GrainRequirement::AlongPieceLong;
    EXPECT_EQ(CompareSheets(job, {Dadu1}).at(0).PerSheet, 3 * 3);
    EXPECT_EQ(ComparisonCells(CompareSheets(job, {Dadu1}).at(0))[5], "两块");

    // Small pieces that no two grids fit as far as the bound: the proven
    // guillotine count, here 7 x 5 on 1001 x 997.
    job.Layout = LayoutInputs{0, 0, 7, 5, 0, 0, 0};
    job.Requirement = GrainRequirement::None;
    const auto dense = CompareSheets(job, {WholeSheet("自定义", 1001, 997, Grain::Long)});
    EXPECT_EQ(dense.at(0).PerSheet, BestGuillotineLayout(1001, 997, 7, 5).Count);
    EXPECT_TRUE(dense.at(0).Proven);
    EXPECT_EQ(ComparisonCells(dense.at(0))[5], "另一种切法，已是最多");

    // 21 x 11 (ab = 231) on 2000 x 1500 is cut down by strips, a step
    // checked but not proven for pieces this large: the same count, said
    // to be most likely the most.
    job.Layout = LayoutInputs{0, 0, 21, 11, 0, 0, 0};
    const auto checked = CompareSheets(job, {WholeSheet("自定义", 2000, 1500, Grain::Long)});
    EXPECT_EQ(checked.at(0).PerSheet, BestGuillotineLayout(2000, 1500, 21, 11).Count);
    EXPECT_FALSE(checked.at(0).Proven);
    EXPECT_TRUE(checked.at(0).Checked);
    EXPECT_EQ(ComparisonCells(checked.at(0))[5], "另一种切法，应已是最多");
}

TEST_F(SheetComparisonTest, RowsSortByCostThenFewerSheetsThenListOrder) {
    ComparisonJob job = handJob();
    // The same sheet twice ties on everything: list order decides.
    const PressSheet same = WholeSheet("当前纸张", 889, 1194, Grain::Long);
    std::vector<ComparisonRow> rows = CompareSheets(job, {Dadu16, Zhengdu4, same, Dadu1});
    std::vector<std::size_t> order;
    for (const ComparisonRow& row : rows) {
        order.push_back(row.ListIndex);
    }
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 3, 1, 0}));

    // Without a price the order is that of any positive price.
    job.TonnePrice.reset();
    rows = CompareSheets(job, {Dadu16, Zhengdu4, same, Dadu1});
    EXPECT_EQ(rows[0].ListIndex, 2u);
    EXPECT_EQ(rows[2].ListIndex, 1u);
    EXPECT_EQ(rows[0].Cost, "");
    EXPECT_EQ(rows[0].CostPerPiece, "");
    EXPECT_EQ(rows[0].Weight, "126.16");

    // At a price of 0 every sheet costs nothing: fewer press sheets first
    // (大度 全开 prints 757, 正度 4开 5350).
    job.TonnePrice = WholeDecimal(0);
    rows = CompareSheets(job, {Zhengdu4, Dadu1, Dadu16});
    EXPECT_EQ(rows[0].ListIndex, 1u);
    EXPECT_EQ(rows[1].ListIndex, 0u);
    EXPECT_EQ(rows[2].ListIndex, 2u);
    EXPECT_EQ(rows[1].CostPerPiece, "0.0000");

    // Nothing fits anywhere: every row is 放不下, in list order.
    job.Layout.PA = 2000;
    rows = CompareSheets(job, {Dadu16, Dadu1, Zhengdu4});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i].Fits());
        EXPECT_EQ(rows[i].ListIndex, i);
    }
}

TEST_F(SheetComparisonTest, FigureBeyondTheExactRangeShowsInItsCellOnly) {
    ComparisonJob job = handJob();
    // Figures no reading lets through, set directly: the cost's numerator
    // no longer fits, the weight's still does.
    job.Grammage = Decimal{999'999'999'999'999'999, 0};
    job.TonnePrice = Decimal{999'999'999'999'999'999, 0};
    const ComparisonRow row = CompareSheets(job, {Dadu1}).at(0);
    // 757 * 1194 * 889 * (10^18 - 1) / 10^9 kg is 803529761999999999.196...
    EXPECT_EQ(row.Weight, "803529761999999999.20");
    EXPECT_EQ(row.Cost, "超出范围");
    EXPECT_EQ(row.CostPerPiece, "超出范围");
    EXPECT_EQ(row.Reams, "1.514");
}

TEST_F(SheetComparisonTest, TableTextIsTabSeparatedWithTheHeader) {
    const std::string text = ComparisonTableText(CompareSheets(handJob(), {Dadu16, Dadu1}));
    EXPECT_EQ(
        text,
        "纸张\t上机尺寸\t开数\t纸纹\t拼数\t排法\t利用率\t净印张\t加放后印张\t全张数\t令数\t"
        "重量（千克）\t纸价（元）\t每件（元）\n"
        "大度\t1194×889\t全开\t长纹\t16\t两块，已是最多\t97.53%\t625\t757\t757\t1.514\t126.16\t"
        "756.93\t0.0757\n"
        "大度\t298×222\t16开\t长纹\t放不下\t\t\t\t\t\t\t\t\t\n");
}

// Grammage and tonne price are exact decimals within sensible ranges; what
// falls outside is named, never read as some other figure.
TEST_F(SheetComparisonTest, PaperFiguresAreReadWithinTheirRanges) {
    const LayoutInputs layout{0, 0, 285, 210, 0, 0, 0};
    const struct {
        const char* grammage;
        const char* tonnePrice;
        const char* grammageError; // empty: read
        const char* priceError;
    } cases[] = {
        {"157", "6000", "", ""},
        {"157.5", "5800.25", "", ""},
        {"2000", "1000000", "", ""},
        {"157", "0", "", ""},
        {"157", "-7800", "", "吨价不能为负"},
        {"157", "1000000.01", "", "吨价不超过 1,000,000 元"},
        {"157", "6000.125", "", "吨价须为数字，最多两位小数"},
        {"157", "1e4", "", "吨价须为数字，最多两位小数"},
        {"0", "6000", "克重须大于 0，不超过 2,000", ""},
        {"-157", "6000", "克重须大于 0，不超过 2,000", ""},
        {"2000.01", "6000", "克重须大于 0，不超过 2,000", ""},
        {"100000000000000000000", "6000", "克重须为数字，最多两位小数", ""},
        {"1e20", "6000", "克重须为数字，最多两位小数", ""},
        {"1e4930", "6000", "克重须为数字，最多两位小数", ""},
    };
    for (const auto& c : cases) {
        const JobReading reading =
            ReadJob({"1000", "0", "0", c.grammage, c.tonnePrice}, layout, GrainRequirement::None);
        std::string grammageError;
        std::string priceError;
        for (const FieldError& e : reading.Errors) {
            (e.Field == JobField::Grammage ? grammageError : priceError) = e.Message;
        }
        EXPECT_EQ(grammageError, c.grammageError) << c.grammage << " / " << c.tonnePrice;
        EXPECT_EQ(priceError, c.priceError) << c.grammage << " / " << c.tonnePrice;
        EXPECT_EQ(reading.Job.has_value(), reading.Errors.empty());
    }
    const JobReading exact =
        ReadJob({"1000", "0", "0", "157.5", "5800.25"}, layout, GrainRequirement::None);
    ASSERT_TRUE(exact.Job);
    EXPECT_EQ(exact.Job->Grammage, (Decimal{1575, 1}));
    EXPECT_EQ(exact.Job->TonnePrice, (Decimal{580025, 2}));
}

// Full-width figures read as their plain digits in every field of the job.
TEST_F(SheetComparisonTest, JobFieldsTakeWhatAChineseInputMethodTypes) {
    const JobReading wide = ReadJob({"５，０００", "５．５", "１００", "１５７", "６０００．５"},
                                    LayoutInputs{0, 0, 285, 210, 0, 0, 0}, GrainRequirement::None);
    ASSERT_TRUE(wide.Job) << wide.Errors.at(0).Message;
    EXPECT_EQ(wide.Job->Quantity, 5000);
    EXPECT_EQ(wide.Job->Spoilage, 550);
    EXPECT_EQ(wide.Job->MakeReady, 100);
    EXPECT_EQ(wide.Job->Grammage, WholeDecimal(157));
    EXPECT_EQ(wide.Job->TonnePrice, (Decimal{60005, 1}));
    EXPECT_EQ(NormalisedNumberText("a１、２．"), "a1,2.");
}

namespace {

// 5,000 pieces of 420 x 285 with 3 mm bleed, 4+4 正反版, on 大度 全开 with
// the example presses: only the other costs differ between the cases.
ComparisonRow finishedOn(const std::vector<ExtraCost>& extras, bool unreadable = false) {
    ComparisonJob job = handJob();
    job.Layout = LayoutInputs{0, 0, 420, 285, 3, 10, 5};
    job.Quantity = 5000;
    job.Printing = PrintingJob{4, 4, PrintMethod::Sheetwise, extras};
    job.Presses = ExamplePresses();
    job.ExtrasUnreadable = unreadable;
    return CompareSheets(job, {Dadu1}).at(0);
}

} // namespace

// Each unit worked by hand for 5,000 pieces of 420 x 285 (0.1197 m² each,
// without the bleed; 598.5 m² in all).
TEST_F(SheetComparisonTest, FinishingLinesAreChargedOnTheirUnit) {
    const struct {
        const char* what;
        std::vector<ExtraCost> extras;
        const char* cell;
    } cases[] = {
        {"none", {}, "0.00"},
        // 50 + 0.05 x 5000 = 300, and 30 + 0.012 x 5000 = 90.
        {"fixed and per piece to the 厘",
         {{"覆膜", WholeDecimal(50), Decimal{5, 2}, ExtraUnit::PerPiece},
          {"折页", WholeDecimal(30), Decimal{12, 3}, ExtraUnit::PerPiece}},
         "390.00"},
        {"fixed alone", {{"运费", Decimal{1234, 2}, {}, ExtraUnit::PerPiece}}, "12.34"},
        // 0.0001 x 5000 = 0.5: the fourth place counts.
        {"a rate of four places", {{"", {}, Decimal{1, 4}, ExtraUnit::PerPiece}}, "0.50"},
        // 30 + 12.5 x 5000 / 1000 = 92.5.
        {"per thousand pieces",
         {{"折页", WholeDecimal(30), Decimal{125, 1}, ExtraUnit::PerThousand}},
         "92.50"},
        // 0.0001 x 5000 / 1000 = 0.0005, up to 0.01.
        {"a part of a cent per thousand",
         {{"", {}, Decimal{1, 4}, ExtraUnit::PerThousand}},
         "0.01"},
        // 0.35 x 598.5 = 209.475, up to 209.48; with the bleed it would be
        // 0.35 x 5000 x 0.426 x 0.291 = 216.93.
        {"per square metre of finished area",
         {{"覆膜", {}, Decimal{35, 2}, ExtraUnit::PerSquareMetre}},
         "209.48"},
    };
    for (const auto& c : cases) {
        const ComparisonRow row = finishedOn(c.extras);
        ASSERT_TRUE(row.PressIndex) << c.what;
        EXPECT_EQ(row.Extras, c.cell) << c.what;
    }
    // The other cost is in the total: printing, plates and paper are those
    // of the row without it.
    const ComparisonRow without = finishedOn({});
    const ComparisonRow with = finishedOn(cases[1].extras);
    Fraction difference = *without.ExactTotal;
    difference.times(-1).plus(*with.ExactTotal);
    EXPECT_EQ(difference.roundedUp(4), "390");
}

// An unreadable line never leaves a total that looks complete.
TEST_F(SheetComparisonTest, AnUnreadableLineBlocksTheFiguresItFeeds) {
    const ComparisonRow row =
        finishedOn({{"覆膜", WholeDecimal(50), Decimal{5, 2}, ExtraUnit::PerPiece}}, true);
    const std::vector<std::string> cells = ComparisonCells(row);
    const std::vector<std::string> tail(cells.end() - 3, cells.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"待更正", "—", "—"}));
    // The paper and the printing are still shown.
    EXPECT_EQ(cells.at(12), finishedOn({}).Cost);
    EXPECT_EQ(cells.at(17), finishedOn({}).PrintingCost);
}

TEST_F(SheetComparisonTest, FinishingLinesAreReadToFourPlacesWithinTheirRanges) {
    const std::string pasted(100000, '9');
    const struct {
        const char* fixed;
        const char* rate;
        const char* problem; // empty: read
    } cases[] = {
        {"30", "0.012", ""},
        {"", "", ""},
        {" ３０ ", "０．０１２３", ""},
        {"1000000000", "1000000", ""},
        {"30", "0.01234", "单价：须为数字，最多四位小数"},
        {"30", "-5", "单价：不能为负"},
        {"30", "1e30", "单价：须为数字，最多四位小数"},
        {"abc", "0.01", "固定：须为数字，最多四位小数"},
        {"30", pasted.c_str(), "单价：须为数字，最多四位小数"},
        {"1000000000.0001", "0", "固定：不超过 1,000,000,000 元"},
        {"0", "1000000.0001", "单价：不超过 1,000,000 元"},
        {"-1", "abc", "固定：不能为负"},
    };
    for (const auto& c : cases) {
        const ExtraCostsReading reading =
            ReadExtraCosts({{"覆膜", "50", "0.05", ExtraUnit::PerPiece},
                            {"折页", c.fixed, c.rate, ExtraUnit::PerThousand}});
        const std::string expected =
            *c.problem == '\0' ? "" : std::string("其他费用第 2 行（折页）") + c.problem;
        EXPECT_EQ(reading.Problem, expected) << c.fixed << " | " << c.rate;
        EXPECT_EQ(reading.Extras.size(), *c.problem == '\0' ? 2u : 1u);
        EXPECT_EQ(reading.BadLines, *c.problem == '\0' ? std::vector<std::size_t>{}
                                                       : std::vector<std::size_t>{1});
    }
    const ExtraCostsReading read = ReadExtraCosts({{"折页", "30", "0.0123", ExtraUnit::PerThousand}});
    ASSERT_EQ(read.Extras.size(), 1u);
    EXPECT_EQ(read.Extras[0].Fixed, WholeDecimal(30));
    EXPECT_EQ(read.Extras[0].Rate, (Decimal{123, 4}));
    EXPECT_EQ(read.Extras[0].Unit, ExtraUnit::PerThousand);
    // A line with no name is named by its place alone.
    EXPECT_EQ(ReadExtraCosts({{"", "x", "", ExtraUnit::PerPiece}}).Problem,
              "其他费用第 1 行固定：须为数字，最多四位小数");
}

