// Every cut program is replayed cut by cut on a simulated sheet: the named
// jobs of the print shop, and many pseudo-random ones of both kinds. The
// replay trusts only the trimmed pieces of the cutting sheet.

#include "cut_program.h"
#include "cut_replay.h"
#include "cutting_sheet.h"
#include "guillotine.h"
#include "layout.h"
#include "numeric.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace tolvane;

namespace {

CuttingSheet arrangementSheet(const LayoutInputs& in, std::int64_t* resultCount = nullptr) {
    LayoutWorkingState state;
    SetDecimalSeparator('.');
    const LayoutResult result = CalculateLayout(in, state);
    if (resultCount != nullptr) {
        *resultCount = result.Count;
    }
    return ArrangementCuttingSheet(in, state);
}

// The layout the hint offers the cutter.
GuillotineLayout guillotineOf(const LayoutInputs& in) {
    return CuttersGuillotineLayout(in);
}

// The search's own best, of the fewest cuts; it may share trims between blocks.
GuillotineLayout fewestCutsOf(const LayoutInputs& in) {
    LayoutWorkingState sizes;
    DeriveSizes(in, sizes);
    return BestGuillotineLayout(static_cast<std::int32_t>(sizes.FUsableLength),
                                static_cast<std::int32_t>(sizes.FUsableWidth),
                                static_cast<std::int32_t>(sizes.FPieceLong),
                                static_cast<std::int32_t>(sizes.FPieceShort));
}

std::string describe(const LayoutInputs& in) {
    return std::to_string(in.SL) + "x" + std::to_string(in.SW) + " piece " + std::to_string(in.PA) +
           "x" + std::to_string(in.PB) + " bleed " + std::to_string(in.BL) + " grippers " +
           std::to_string(in.GL) + "/" + std::to_string(in.GW);
}

// A sheet of 100 x 60 with a 2 x 2 block of 40 x 30 pieces in its corner and
// the far 20 mm waste, and the program a cutter would follow on it.
CuttingSheet smallSheet(std::int32_t bleed = 0) {
    CuttingSheet sheet;
    sheet.SheetLength = 100;
    sheet.SheetWidth = 60;
    sheet.Bleed = bleed;
    sheet.Blocks.push_back(SheetBlock{{0, 0, 40, 30, 2, 2}});
    sheet.Count = 4;
    return sheet;
}

Cut cut(std::int32_t step, SheetRect stock, CutAxis axis, std::int32_t at, std::int32_t gauge,
        bool turned, StockEdge edge = StockEdge::Left) {
    Cut c{step, stock, "料", axis, at, gauge, turned};
    c.AgainstGauge = edge;
    return c;
}

// The columns cut off with the left edge at the gauge, then both columns
// turned a quarter clockwise, which brings their bottom edges to the gauge.
std::vector<Cut> smallProgram() {
    return {
        cut(1, {0, 0, 100, 60}, CutAxis::X, 80, 80, false),
        cut(2, {0, 0, 80, 60}, CutAxis::X, 40, 40, false),
        cut(3, {0, 0, 40, 60}, CutAxis::Y, 30, 30, true, StockEdge::Bottom),
        cut(4, {40, 0, 40, 60}, CutAxis::Y, 30, 30, true, StockEdge::Bottom),
    };
}

} // namespace

// The replay must fail on each way a program can ruin or miss a piece;
// otherwise its passing proves nothing.
TEST(CutReplayTest, RefusesEveryUnsoundProgram) {
    const replay::Outcome sound = replay::replayCuts(smallSheet(), smallProgram());
    ASSERT_TRUE(sound.ok()) << sound.Failure;
    EXPECT_EQ(sound.Pieces, 4);
    EXPECT_EQ(sound.Waste, 1);

    struct Case {
        const char* name;
        std::function<void(std::vector<Cut>&)> spoil;
        const char* says;
    };
    const Case cases[] = {
        {"through a piece", [](auto& p) { p[1].Position = 20, p[1].BackGauge = 20; },
         "runs through piece [0,0 40x30]"},
        {"on the sheet edge", [](auto& p) { p[0].Position = 100, p[0].BackGauge = 100; },
         "misses the inside"},
        {"a stock not yet cut free", [](auto& p) { std::swap(p[0], p[1]); }, "step 1: numbered 2"},
        {"a stock not yet cut free, renumbered",
         [](auto& p) {
             std::swap(p[0], p[1]);
             p[0].Step = 1, p[1].Step = 2;
         },
         "step 1: the stock [0,0 80x60] is not a piece of stock"},
        {"the same stock twice", [](auto& p) { p[3].Stock = p[2].Stock; },
         "step 4: the stock [0,0 40x60] is not a piece of stock"},
        {"a back gauge from no edge", [](auto& p) { p[0].BackGauge = 79; }, "back gauge 79"},
        {"a turn not said", [](auto& p) { p[2].Turned = false; },
         "turned as marked, the stock has its left edge at the gauge, not its bottom"},
        {"a turn that is not one", [](auto& p) { p[1].Turned = true; },
         "turned as marked, the stock has its bottom edge at the gauge, not its left"},
        {"a quarter turn the other way, marked as clockwise",
         [](auto& p) { p[2].AgainstGauge = StockEdge::Top; },
         "has its bottom edge at the gauge, not its top"},
        {"an end-for-end turn marked only by the gauge edge",
         [](auto& p) { p[1].AgainstGauge = StockEdge::Right; },
         "has its left edge at the gauge, not its right"},
        {"a setting keyed from the other edge", [](auto& p) { p[0].BackGauge = 20; },
         "the knife falls at 20, not 80"},
        {"the far waste kept under the clamp",
         [](auto& p) { p[0].BackGauge = 20, p[0].AgainstGauge = StockEdge::Right; },
         "leaves waste under the clamp"},
        {"a turn before the sheet lies anywhere", [](auto& p) { p[0].EndForEnd = true; },
         "turns a sheet that lies nowhere yet"},
        {"no name", [](auto& p) { p[2].StockName.clear(); }, "names no stock"},
        {"the last cut missing", [](auto& p) { p.pop_back(); }, "still holds 2 pieces"},
        {"waste cut again",
         [](auto& p) {
             p.push_back(cut(5, {80, 0, 20, 60}, CutAxis::X, 90, 10, false));
         },
         "which holds no piece"},
    };
    for (const Case& c : cases) {
        std::vector<Cut> program = smallProgram();
        c.spoil(program);
        const replay::Outcome outcome = replay::replayCuts(smallSheet(), program);
        EXPECT_NE(outcome.Failure.find(c.says), std::string::npos)
            << c.name << ": " << outcome.Failure;
    }

    // With bleed the pieces lie 2 mm inside their cells: cutting the cells
    // apart leaves every piece untrimmed.
    const replay::Outcome bled = replay::replayCuts(smallSheet(2), smallProgram());
    EXPECT_NE(bled.Failure.find("is left untrimmed"), std::string::npos) << bled.Failure;
}

// Two blocks: cutting the upper block's columns across the whole sheet, as a
// table of sorted knife positions would, runs through the lower block.
TEST(CutReplayTest, RefusesACutThroughTheOtherBlock) {
    CuttingSheet sheet;
    sheet.SheetLength = 100;
    sheet.SheetWidth = 70;
    sheet.Blocks.push_back(SheetBlock{{0, 0, 40, 30, 1, 2}});
    sheet.Blocks.push_back(SheetBlock{{0, 30, 30, 40, 1, 3}});
    sheet.Count = 5;
    const std::vector<Cut> sorted{cut(1, {0, 0, 100, 70}, CutAxis::X, 30, 30, false),
                                  cut(2, {30, 0, 70, 70}, CutAxis::X, 40, 10, false)};
    const replay::Outcome outcome = replay::replayCuts(sheet, sorted);
    EXPECT_NE(outcome.Failure.find("step 1: the knife at 30 runs through piece [0,0 40x30]"),
              std::string::npos)
        << outcome.Failure;
}

TEST(CutReplayTest, NamedJobsReplayToTheirPieces) {
    struct Case {
        const char* name;
        LayoutInputs in;
        bool guillotine; // the hint's layout instead of the search's
        std::int64_t count;
        bool uncut = false; // all one piece with no bleed, or all waste
    };
    const Case cases[] = {
        {"the defaults", {1194, 889, 285, 210, 0, 0, 0}, false, 16},
        {"225 x 180: two blocks", {1194, 889, 225, 180, 0, 0, 0}, false, 23},
        {"90 x 54 bleed 3, the hint's plan", {889, 1194, 90, 54, 3, 0, 0}, true, 181},
        {"90 x 54 bleed 3, the search's blocks", {889, 1194, 90, 54, 3, 0, 0}, false, 0},
        {"312 x 264 bleed 3, the search's blocks", {1194, 889, 312, 264, 3, 0, 0}, false, 9},
        {"312 x 264 bleed 3, the hint's plan", {1194, 889, 312, 264, 3, 0, 0}, true, 10},
        {"both grippers", {1194, 889, 285, 210, 0, 30, 20}, false, 0},
        {"both grippers and bleed", {1194, 889, 285, 210, 3, 15, 10}, false, 0},
        {"both grippers, the hint's plan", {1194, 889, 312, 264, 3, 30, 20}, true, 0},
        {"one piece filling the sheet", {285, 210, 285, 210, 0, 0, 0}, false, 1, true},
        {"one bled piece filling the sheet", {291, 216, 285, 210, 3, 0, 0}, false, 1},
        {"nothing fits", {200, 150, 285, 210, 0, 0, 0}, false, 0, true},
    };
    for (const Case& c : cases) {
        std::int64_t resultCount = 0;
        CuttingSheet sheet = arrangementSheet(c.in, &resultCount);
        if (c.guillotine) {
            const GuillotineLayout layout = guillotineOf(c.in);
            ASSERT_TRUE(layout.Computed) << c.name;
            resultCount = layout.Count;
            sheet = GuillotineCuttingSheet(c.in, layout);
        }
        if (c.count != 0) {
            ASSERT_EQ(resultCount, c.count) << c.name;
        }
        const CutProgram program = MakeCutProgram(sheet);
        ASSERT_TRUE(program.Listed) << c.name;
        const replay::Outcome outcome = replay::replayCuts(sheet, program.Cuts);
        EXPECT_TRUE(outcome.ok()) << c.name << ": " << outcome.Failure;
        EXPECT_EQ(replay::strokeFault(program), "") << c.name;
        EXPECT_EQ(outcome.Pieces, resultCount) << c.name;
        if (c.uncut) {
            // A sheet edge is never a cut.
            EXPECT_TRUE(program.Cuts.empty()) << c.name;
        }
    }
}

// Large sheets are solved as a searched part and whole strips of grids
// around it; those layouts must cut as soundly. Small sheets of smaller
// pieces, laid the same way, keep the programs short enough to list.
TEST(CutReplayTest, ReducedLayoutsReplayToTheirPieces) {
    const std::pair<std::int16_t, std::int16_t> pieces[] = {
        {7, 5}, {5, 3}, {7, 3}, {9, 4}, {11, 6}};
    int replayed = 0;
    for (const auto& [a, b] : pieces) {
        for (std::int16_t length = 60; length <= 200; length += 23) {
            for (std::int16_t width = 50; width <= 180; width += 26) {
                for (const std::int16_t bleed : {0, 1}) {
                    const LayoutInputs in{length,
                                          width,
                                          a,
                                          b,
                                          bleed,
                                          std::int16_t(bleed * 6),
                                          std::int16_t(bleed * 4)};
                    LayoutWorkingState sizes;
                    DeriveSizes(in, sizes);
                    const GuillotineLayout layout =
                        ReducedGuillotineLayout(static_cast<std::int32_t>(sizes.FUsableLength),
                                                static_cast<std::int32_t>(sizes.FUsableWidth),
                                                static_cast<std::int32_t>(sizes.FPieceLong),
                                                static_cast<std::int32_t>(sizes.FPieceShort));
                    ASSERT_EQ(layout.Count, guillotineOf(in).Count) << describe(in);
                    if (layout.Count == 0) {
                        continue;
                    }
                    const CuttingSheet sheet = GuillotineCuttingSheet(in, layout);
                    const CutProgram program = MakeCutProgram(sheet);
                    ASSERT_TRUE(program.Listed) << describe(in);
                    const replay::Outcome outcome = replay::replayCuts(sheet, program.Cuts);
                    ASSERT_TRUE(outcome.ok()) << describe(in) << ": " << outcome.Failure;
                    ASSERT_EQ(outcome.Pieces, layout.Count) << describe(in);
                    ++replayed;
                }
            }
        }
    }
    EXPECT_GT(replayed, 300);
}

// Pseudo-random jobs within the fields' ranges, mostly of print-shop sizes and
// now and then at the extremes; each replays the search's arrangement, the
// guillotine layout offered and, where it differs, the one of fewest cuts,
// whichever has pieces and a listed program.
TEST(CutReplayTest, RandomJobsReplayToTheirPieces) {
    constexpr int Wanted = 10000;
    std::mt19937_64 rng(20261216);
    const auto pick = [&rng](int lo, int hi) {
        return static_cast<std::int16_t>(std::uniform_int_distribution<int>(lo, hi)(rng));
    };
    // Lifts from their own generator, so that the jobs stay those drawn
    // before piling was planned: unknown now and then, else a few hundred
    // sheets of common grammages, some piling and some not.
    std::mt19937_64 lifts(20261218);
    const auto lift = [&lifts] {
        const auto draw = [&lifts](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(lifts);
        };
        return draw(0, 3) == 0
                   ? CutLift{}
                   : CutLift{draw(1, 1000), CaliperOfGrammage(draw(40, 350)), draw(40, 160)};
    };
    int arrangements = 0;
    int guillotines = 0;
    int others = 0;
    int piled = 0;
    for (int draw = 0; draw < 20 * Wanted && (arrangements < Wanted || guillotines < Wanted);
         ++draw) {
        LayoutInputs in{};
        if (pick(1, 20) == 1) {
            in = {pick(1, 10000), pick(1, 10000), pick(1, 10000), pick(1, 10000),
                  pick(0, 1000),  pick(0, 1000),  pick(0, 1000)};
        } else {
            in.SL = pick(150, 1300);
            in.SW = pick(150, 1300);
            in.PA = pick(in.SL / 25 + 1, in.SL);
            in.PB = pick(in.SW / 25 + 1, in.SW);
            in.BL = pick(0, 1) == 0 ? 0 : pick(1, 5);
            in.GL = pick(0, 1) == 0 ? 0 : pick(1, 40);
            in.GW = pick(0, 1) == 0 ? 0 : pick(1, 40);
        }
        if (NeedsConfirmation(in) && pick(0, 1) == 0) {
            continue; // keep the dense jobs to about half
        }
        std::int64_t resultCount = 0;
        CuttingSheet sheets[3];
        try {
            sheets[0] = arrangementSheet(in, &resultCount);
        } catch (const Exception&) {
            continue; // a usable side of 0: the page shows the error box
        }
        const GuillotineLayout layout = guillotineOf(in);
        const bool haveGuillotine = layout.Computed && layout.Count > 0;
        int kinds = 1;
        if (haveGuillotine) {
            sheets[kinds++] = GuillotineCuttingSheet(in, layout);
            const GuillotineLayout fewest = fewestCutsOf(in);
            ASSERT_EQ(fewest.Count, layout.Count) << describe(in);
            ASSERT_EQ(fewest.Blocks.size(), layout.Blocks.size()) << describe(in);
            if (fewest.Tree != layout.Tree || fewest.Blocks != layout.Blocks) {
                sheets[kinds++] = GuillotineCuttingSheet(in, fewest);
                ++others;
            }
        }
        for (int kind = 0; kind < kinds; ++kind) {
            const CuttingSheet& sheet = sheets[kind];
            const std::int64_t count = kind == 0 ? resultCount : layout.Count;
            if (count == 0) {
                continue;
            }
            const CutLift used = lift();
            const CutProgram program = MakeCutProgram(sheet, used);
            if (!program.Listed) {
                // Too many cuts to list: never a job of the 90 x 54 card's size.
                ASSERT_GT(count, 200) << describe(in);
                continue;
            }
            const replay::Outcome outcome = replay::replayCuts(sheet, program.Cuts);
            ASSERT_TRUE(outcome.ok()) << (kind == 0 ? "search " : "guillotine ") << describe(in)
                                      << ": " << outcome.Failure;
            ASSERT_EQ(replay::strokeFault(program), "") << describe(in);
            ASSERT_EQ(replay::pileFault(sheet, program, used), "")
                << describe(in) << " lift " << used.Sheets << " x " << used.Caliper;
            ASSERT_EQ(outcome.Pieces, count) << describe(in);
            ++(kind == 0 ? arrangements : guillotines);
            piled += program.TurnedPiles > 0 ? 1 : 0;
        }
    }
    EXPECT_GE(arrangements, Wanted);
    EXPECT_GE(guillotines, Wanted);
    EXPECT_GT(others, 0);
    EXPECT_GT(piled, 0);
}
