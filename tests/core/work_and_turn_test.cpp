#include "cut_program.h"
#include "cut_replay.h"
#include "layout_sheets.h"
#include "sheet_comparison.h"
#include "work_and_turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace tolvane;

namespace {

// The most a x b pieces (either way round) any guillotine layout puts on an
// l x w area, trying every cut at every whole millimetre: slow and plain,
// and sharing nothing with the searches under test.
std::int64_t plainOptimum(std::int32_t l, std::int32_t w, std::int32_t a, std::int32_t b) {
    if (l <= 0 || w <= 0) {
        return 0;
    }
    const std::size_t stride = std::size_t(w) + 1;
    std::vector<std::int64_t> most((std::size_t(l) + 1) * stride, 0);
    const auto at = [&](std::int32_t x, std::int32_t y) -> std::int64_t& {
        return most[std::size_t(x) * stride + std::size_t(y)];
    };
    for (std::int32_t x = 1; x <= l; ++x) {
        for (std::int32_t y = 1; y <= w; ++y) {
            std::int64_t best = (x >= a && y >= b) || (x >= b && y >= a) ? 1 : 0;
            for (std::int32_t c = 1; c <= x / 2; ++c) {
                best = std::max(best, at(c, y) + at(x - c, y));
            }
            for (std::int32_t c = 1; c <= y / 2; ++c) {
                best = std::max(best, at(x, c) + at(x, y - c));
            }
            at(x, y) = best;
        }
    }
    return at(l, w);
}

// A job as the layout page holds it: its sheet SL x SW as typed, so SL may
// be the shorter side, and the gripper edge is the side GW runs along.
struct TurnJob {
    LayoutInputs In;
    PrintMethod Method;
};

std::string describe(const TurnJob& job) {
    const LayoutInputs& in = job.In;
    std::ostringstream text;
    text << (job.Method == PrintMethod::WorkAndTumble ? "天地翻 " : "自翻版 ") << in.SL << "x"
         << in.SW << " piece " << in.PA << "x" << in.PB << " bleed " << in.BL << " GL " << in.GL
         << " GW " << in.GW;
    return text.str();
}

// Twice the optimum of the half: under 自翻版 SL is halved, under 天地翻 SW,
// and the half keeps both gripper margins.
std::int64_t twiceTheHalf(const TurnJob& job) {
    const LayoutInputs& in = job.In;
    const bool tumble = job.Method == PrintMethod::WorkAndTumble;
    const std::int32_t length = (tumble ? in.SL : in.SL / 2) - in.GL;
    const std::int32_t width = (tumble ? in.SW / 2 : in.SW) - in.GW;
    return 2 * plainOptimum(length, width, in.PA + 2 * in.BL, in.PB + 2 * in.BL);
}

// The sheet as the comparison lists it: longer side first, laid as typed.
PressSheet sheetOf(const LayoutInputs& in) {
    PressSheet sheet = WholeSheet("当前纸张", in.SL, in.SW, Grain::Long);
    sheet.ShortSideFirst = in.SL < in.SW;
    return sheet;
}

ComparisonJob comparisonJob(const TurnJob& job) {
    ComparisonJob c;
    c.Layout = job.In;
    c.Quantity = 10000;
    c.Grammage = WholeDecimal(157);
    c.Printing = PrintingJob{4, 4, job.Method, {}};
    return c;
}

ComparisonRow rowOf(const TurnJob& job) {
    return CompareSheets(comparisonJob(job), {sheetOf(job.In)}).at(0);
}

// The whole sheet the cutting sheet draws is sound: each piece inside the
// sheet and clear of every gripper margin, none across the turning line or
// over another, each with its mirror image, and a cut program that cuts
// every piece out when replayed. Empty, or what is wrong.
std::string wholeSheetFault(const TurnJob& job, const CuttingSheet& sheet) {
    const LayoutInputs& in = job.In;
    const bool tumble = job.Method == PrintMethod::WorkAndTumble;
    const SheetRect far = MirroredGripper(in, job.Method);
    std::vector<SheetRect> bled;
    for (const SheetBlock& b : sheet.Blocks) {
        for (std::int32_t r = 0; r < b.Rows; ++r) {
            for (std::int32_t c = 0; c < b.Columns; ++c) {
                bled.push_back(b.Bled(r, c));
            }
        }
    }
    const auto overlap = [](const SheetRect& a, const SheetRect& b) {
        return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
    };
    for (std::size_t i = 0; i < bled.size(); ++i) {
        const SheetRect& p = bled[i];
        if (p.Left < in.GL || p.Top < in.GW || p.Right() > in.SL || p.Bottom() > in.SW) {
            return "a piece off the usable sheet at " + replay::describe(p);
        }
        if (far.Width > 0 && overlap(p, far)) {
            return "a piece on the mirrored gripper at " + replay::describe(p);
        }
        const double line = TurningLinePosition(in, job.Method);
        const double from = tumble ? p.Top : p.Left;
        const double to = tumble ? p.Bottom() : p.Right();
        if (from < line && to > line) {
            return "a piece across the turning line at " + replay::describe(p);
        }
        SheetRect image = p;
        if (tumble) {
            image.Top = in.SW - p.Bottom();
        } else {
            image.Left = in.SL - p.Right();
        }
        if (std::find(bled.begin(), bled.end(), image) == bled.end()) {
            return "no mirror image of " + replay::describe(p);
        }
        for (std::size_t k = i + 1; k < bled.size(); ++k) {
            if (overlap(p, bled[k])) {
                return "overlapping pieces at " + replay::describe(p);
            }
        }
    }
    const CutProgram program = MakeCutProgram(sheet);
    if (program.Listed) {
        const replay::Outcome outcome = replay::replayCuts(sheet, program.Cuts);
        if (!outcome.ok()) {
            return "cut program: " + outcome.Failure;
        }
        if (outcome.Pieces != sheet.Count) {
            return "cut program cuts " + std::to_string(outcome.Pieces) + " pieces";
        }
    }
    return {};
}

// The row's count, the half it names, and the whole sheet drawn from the
// half's layout, against twice the plain optimum of the half.
void checkJob(const TurnJob& job, const std::string& context) {
    const std::int64_t expected = twiceTheHalf(job);
    const ComparisonRow row = rowOf(job);
    EXPECT_EQ(row.PerSheet, expected) << describe(job) << context;
    ASSERT_TRUE(row.Half.has_value()) << describe(job) << context;
    EXPECT_EQ(2 * row.Half->PerHalf, row.PerSheet) << describe(job) << context;

    const CuttingSheet half = test::sheetFor(HalfSheetInputs(job.In, job.Method), true);
    const CuttingSheet whole = WholeTurnedSheet(job.In, job.Method, half);
    EXPECT_EQ(whole.Count, expected) << describe(job) << context;
    EXPECT_EQ(wholeSheetFault(job, whole), "") << describe(job) << context;
}

LayoutInputs inputs(std::int32_t sl, std::int32_t sw, std::int32_t pa, std::int32_t pb,
                    std::int32_t bleed, std::int32_t gl, std::int32_t gw) {
    return LayoutInputs{std::int16_t(sl),    std::int16_t(sw), std::int16_t(pa), std::int16_t(pb),
                        std::int16_t(bleed), std::int16_t(gl), std::int16_t(gw)};
}

const PrintMethod Turns[] = {PrintMethod::WorkAndTurn, PrintMethod::WorkAndTumble};

} // namespace

// Every small sheet either way round, odd and even sides, with and without
// bleed and either gripper: the count is twice the half's optimum.
TEST(WorkAndTurnTest, SmallSheetsAgainstThePlainSearch) {
    const std::int32_t sides[] = {9, 16, 21, 30};
    const std::int32_t pieces[][2] = {{3, 2}, {4, 4}, {5, 3}, {7, 2}};
    const std::int32_t grippers[][2] = {{0, 0}, {0, 2}, {3, 1}};
    for (const std::int32_t sl : sides) {
        for (const std::int32_t sw : sides) {
            for (const auto& piece : pieces) {
                for (const std::int32_t bleed : {0, 1}) {
                    for (const auto& gripper : grippers) {
                        for (const PrintMethod method : Turns) {
                            checkJob(
                                {inputs(sl, sw, piece[0], piece[1], bleed, gripper[0], gripper[1]),
                                 method},
                                "");
                        }
                    }
                }
            }
        }
    }
}

// Seeded random jobs; TOLVANE_TURN_SEED tries others.
TEST(WorkAndTurnTest, RandomJobsAgainstThePlainSearch) {
    std::uint32_t seed = 20261217;
    if (const char* given = std::getenv("TOLVANE_TURN_SEED")) {
        seed = std::uint32_t(std::strtoul(given, nullptr, 10));
    }
    std::mt19937 random(seed);
    const auto between = [&random](std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(random);
    };
    for (int i = 0; i < 120; ++i) {
        const TurnJob job{inputs(between(30, 220), between(30, 220), between(5, 70), between(5, 70),
                                 between(0, 3), between(0, 12), between(0, 14)),
                          Turns[between(0, 1)]};
        checkJob(job, " (seed " + std::to_string(seed) + ", job " + std::to_string(i) + ")");
        if (HasFailure()) {
            return;
        }
    }
}

// The two jobs the evening got wrong: 200 x 200 and 210 x 99, bleed 3,
// 横向咬口 10. The halves, worked by hand: 546 x 777 holds 2 x 3 of 206;
// 393 x 536 holds 7 of 216 x 105 (5 across in two rows, 2 beside them).
TEST(WorkAndTurnTest, NamedJobsOnStandardSheets) {
    const std::vector<PressSheet> sheets = StandardSheets(Grain::Long, Grain::Long);
    const auto row = [&sheets](std::int16_t pa, std::int16_t pb, PrintMethod method,
                               std::int32_t parts) {
        ComparisonJob job = comparisonJob({inputs(0, 0, pa, pb, 3, 0, 10), method});
        for (const ComparisonRow& r : CompareSheets(job, sheets)) {
            if (r.Sheet.Kind == "正度" && r.Sheet.Parts == parts) {
                return r;
            }
        }
        ADD_FAILURE() << "no 正度 row of " << parts;
        return ComparisonRow{};
    };
    const struct {
        std::int16_t pa, pb;
        PrintMethod method;
        std::int32_t parts;
        std::int64_t count;
        const char* words;
    } cases[] = {
        {200, 200, PrintMethod::WorkAndTurn, 1, 12, "自翻版：半张 546×787 拼 6，整张 12"},
        {210, 99, PrintMethod::WorkAndTurn, 2, 14, "自翻版：半张 393×546 拼 7，整张 14"},
        {200, 200, PrintMethod::WorkAndTumble, 1, 10, "天地翻：半张 1092×393 拼 5，整张 10"},
        {210, 99, PrintMethod::WorkAndTumble, 2, 14, "天地翻：半张 787×273 拼 7，整张 14"},
    };
    for (const auto& c : cases) {
        const ComparisonRow r = row(c.pa, c.pb, c.method, c.parts);
        EXPECT_EQ(r.PerSheet, c.count) << c.words;
        const std::vector<std::string> cells = ComparisonCells(r);
        ASSERT_GT(cells.size(), 5u);
        EXPECT_EQ(cells[4], std::to_string(c.count));
        EXPECT_EQ(cells[5].rfind(std::string(c.words) + "；", 0), 0u) << cells[5];
    }
}

// The copied table names the half where the method is said, and nothing is
// evened any more; 正反版 names no half.
TEST(WorkAndTurnTest, TheTableSaysTheHalf) {
    ComparisonJob job = comparisonJob({inputs(0, 0, 200, 200, 3, 0, 10), PrintMethod::WorkAndTurn});
    const std::vector<PressSheet> sheets = StandardSheets(Grain::Long, Grain::Long);
    const std::string text = ComparisonTableText(CompareSheets(job, sheets));
    EXPECT_NE(text.find("\t12\t自翻版：半张 546×787 拼 6，整张 12；"), std::string::npos) << text;
    EXPECT_EQ(text.find("取偶数"), std::string::npos);

    job.Printing->Method = PrintMethod::Sheetwise;
    for (const ComparisonRow& r : CompareSheets(job, sheets)) {
        EXPECT_FALSE(r.Half.has_value());
        EXPECT_EQ(ComparisonCells(r)[5].find("半张"), std::string::npos);
    }
}

// A half whose guillotine count is found later: the row counts the half's
// two blocks meanwhile, asks for the half's own usable area, and doubles
// the count once it is known. The half is 大度 全开, where 318 x 270 (312 x
// 264 with 3 mm bleed) fits 3 x 3 in two blocks but 10 cut into columns.
TEST(WorkAndTurnTest, TheLaterCountIsTheHalfs) {
    const TurnJob turn{inputs(2388, 889, 312, 264, 3, 0, 0), PrintMethod::WorkAndTurn};
    ComparisonJob job = comparisonJob(turn);
    std::vector<std::vector<std::int32_t>> asked;
    std::optional<FoundGuillotineCount> answer;
    job.GuillotineCount = [&](std::int32_t l, std::int32_t w, std::int32_t a, std::int32_t b) {
        asked.push_back({l, w, a, b});
        return answer;
    };
    const ComparisonRow pending = CompareSheets(job, {sheetOf(turn.In)}).at(0);
    ASSERT_EQ(asked, (std::vector<std::vector<std::int32_t>>{{1194, 889, 318, 270}}));
    EXPECT_TRUE(pending.Pending);
    EXPECT_EQ(pending.PerSheet, 2 * 9);

    answer = FoundGuillotineCount{10, true};
    const ComparisonRow found = CompareSheets(job, {sheetOf(turn.In)}).at(0);
    EXPECT_FALSE(found.Pending);
    EXPECT_EQ(found.PerSheet, 20);
    EXPECT_EQ(found.Method, LayoutMethod::Guillotine);
    EXPECT_EQ(ComparisonCells(found)[5],
              "自翻版：半张 1194×889 拼 10，整张 20；另一种切法，已是最多");
}

// Where the half holds nothing, nothing is laid, though the whole sheet
// would hold one piece across the turning line.
TEST(WorkAndTurnTest, APieceWiderThanTheHalfDoesNotFit) {
    const TurnJob job{inputs(300, 100, 200, 90, 0, 0, 0), PrintMethod::WorkAndTurn};
    EXPECT_FALSE(rowOf(job).Fits());
    const CuttingSheet whole = WholeTurnedSheet(
        job.In, job.Method, test::sheetFor(HalfSheetInputs(job.In, job.Method), false));
    EXPECT_EQ(whole.Count, 0);
    EXPECT_TRUE(whole.Blocks.empty());
}

// A grain requirement lays one grid, and the grain keeps its direction on
// the half. 300 x 100 with the grain along its long side, on 正度 全开 of
// long grain typed short side first (787 x 1092, so the grain runs along
// SW): three along 1092 and seven across 787, not 2 x 10; under 自翻版 the
// half is 393 x 1092, three by three.
TEST(WorkAndTurnTest, TheGrainKeepsItsDirectionOnTheHalf) {
    ComparisonJob job = comparisonJob({inputs(787, 1092, 300, 100, 0, 0, 0), PrintMethod::OneSide});
    job.Requirement = GrainRequirement::AlongPieceLong;
    EXPECT_EQ(CompareSheets(job, {sheetOf(job.Layout)}).at(0).PerSheet, 21);
    job.Printing->Method = PrintMethod::WorkAndTurn;
    const ComparisonRow row = CompareSheets(job, {sheetOf(job.Layout)}).at(0);
    EXPECT_EQ(row.PerSheet, 18);
    EXPECT_EQ(ComparisonCells(row)[5].rfind("自翻版：半张 1092×393 拼 9，整张 18；", 0), 0u)
        << ComparisonCells(row)[5];
}
