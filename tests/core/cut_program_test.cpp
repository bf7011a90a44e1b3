// The cut program as the cutter reads it: which stock, where the knife
// falls, what the back gauge is set to and when the stock is turned; the
// order of separating, strip and piece cuts; the cap on listing; the CSV.

#include "cut_program.h"
#include "cut_replay.h"
#include "cutting_sheet.h"
#include "guillotine.h"
#include "layout.h"
#include "layout_gain.h"
#include "numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace tolvane;

namespace {

CuttingSheet arrangement(const LayoutInputs& in) {
    SetDecimalSeparator('.');
    LayoutWorkingState state;
    CalculateLayout(in, state);
    return ArrangementCuttingSheet(in, state);
}

CuttingSheet guillotine(const LayoutInputs& in) {
    LayoutWorkingState sizes;
    DeriveSizes(in, sizes);
    const GuillotineLayout layout =
        BestGuillotineLayout(std::int32_t(sizes.FUsableLength), std::int32_t(sizes.FUsableWidth),
                             std::int32_t(sizes.FPieceLong), std::int32_t(sizes.FPieceShort));
    EXPECT_TRUE(layout.Computed);
    return GuillotineCuttingSheet(in, layout);
}

// The hint's plan for 90 x 54 with 3 mm bleed on a portrait 889 x 1194 sheet:
// four blocks, 181 pieces.
const LayoutInputs BusinessCards{889, 1194, 90, 54, 3, 0, 0};

// A cut as the sheet's table reads: stock, axis and position, setting and
// the edge it is measured from, and a turn.
std::string row(const Cut& c) {
    const char edge[] = {static_cast<char>(c.AgainstGauge), '\0'};
    return c.StockName + " " + static_cast<char>(c.Axis) + std::to_string(c.Position) + " " +
           std::to_string(c.BackGauge) + edge + (c.Turned ? " turned" : "") +
           (c.EndForEnd ? " end" : "");
}

std::vector<SheetRect> trimmedPieces(const CuttingSheet& sheet) {
    std::vector<SheetRect> pieces;
    for (const SheetBlock& b : sheet.Blocks) {
        for (std::int32_t r = 0; r < b.Rows; ++r) {
            for (std::int32_t c = 0; c < b.Columns; ++c) {
                pieces.push_back(b.Trimmed(r, c, sheet.Bleed));
            }
        }
    }
    return pieces;
}

bool inside(const SheetRect& piece, const SheetRect& stock) {
    return piece.Left >= stock.Left && piece.Top >= stock.Top && piece.Right() <= stock.Right() &&
           piece.Bottom() <= stock.Bottom();
}

// The two parts a cut leaves: the one against the gauge, then the other.
std::pair<SheetRect, SheetRect> parts(const Cut& c) {
    SheetRect nearPart = c.Stock;
    SheetRect farPart = c.Stock;
    if (c.Axis == CutAxis::X) {
        nearPart.Width = c.Position - c.Stock.Left;
        farPart.Left = c.Position;
        farPart.Width = c.Stock.Right() - c.Position;
    } else {
        nearPart.Height = c.Position - c.Stock.Top;
        farPart.Top = c.Position;
        farPart.Height = c.Stock.Bottom() - c.Position;
    }
    const bool nearAgainst = c.AgainstGauge == StockEdge::Left || c.AgainstGauge == StockEdge::Top;
    return nearAgainst ? std::pair{nearPart, farPart} : std::pair{farPart, nearPart};
}

} // namespace

// On one block every setting is the position along the sheet's own edge:
// the far waste goes first, the rows drop off in front of the knife, and the
// four like strips, lying side by side, take each setting in one stroke after
// one quarter turn clockwise.
TEST(CutProgramTest, DefaultsAreMeasuredFromTheSheetsEdges) {
    const CutProgram program = MakeCutProgram(arrangement({1194, 889, 285, 210, 0, 0, 0}));
    std::vector<std::string> rows;
    for (const Cut& c : program.Cuts) {
        rows.push_back(row(c));
    }
    const std::vector<std::string> expected = {
        "整张 Y840 840T",
        "整张 Y630 630T",
        "第 1–3 条（3 条） Y420 420T",
        "第 1–2 条（2 条） Y210 210T",
        "第 4 条 X1140 1140L turned",
        "第 3 条 X1140 1140L turned",
        "第 2 条 X1140 1140L turned",
        "第 1 条 X1140 1140L turned",
        "第 4 条 X855 855L",
        "第 3 条 X855 855L",
        "第 2 条 X855 855L",
        "第 1 条 X855 855L",
        "第 4 条 X570 570L",
        "第 3 条 X570 570L",
        "第 2 条 X570 570L",
        "第 1 条 X570 570L",
        "第 4 条 X285 285L",
        "第 3 条 X285 285L",
        "第 2 条 X285 285L",
        "第 1 条 X285 285L",
    };
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(program.Listed);
    EXPECT_EQ(program.CutCount, 20);
    for (std::size_t i = 0; i < program.Cuts.size(); ++i) {
        EXPECT_EQ(program.Cuts[i].Step, std::int32_t(i + 1));
    }
    // 4 settings for the strips and 4 for the stack of them; one stroke each.
    EXPECT_EQ(program.Settings, 8);
    EXPECT_EQ(program.Strokes, 8);
    EXPECT_EQ(program.QuarterTurns, 1);
    EXPECT_EQ(program.EndForEndTurns, 0);
}

// Waste at the gauge end is cut off first with the other end at the gauge,
// then the stock is turned end for end, so the settings that follow are
// measured from a trimmed edge and the waste never lies under the clamp.
TEST(CutProgramTest, WasteAtTheGaugeEndIsTrimmedFirstThenTheStockTurned) {
    const CutProgram program = MakeCutProgram(arrangement({1194, 889, 285, 210, 3, 10, 20}));
    std::vector<std::string> sheet;
    for (const Cut& c : program.Cuts) {
        if (c.StockName == "整张") {
            sheet.push_back(row(c));
        }
    }
    // Pieces 291 x 216 bled, from (10, 20): trims at 23 and 881 across, at
    // 13 and 1171 along, and 6 mm of bleed between the rows.
    const std::vector<std::string> expected = {"整张 Y23 866B", "整张 Y881 858T end",
                                               "整张 Y671 648T"};
    EXPECT_EQ(sheet, expected);
    // The first strip: its bleed strip dropped, then turned a quarter for
    // the far trim, then end for end for the gripper side.
    const std::vector<std::string> strip = {"第 1 条 Y233 210T", "第 1 条 X1171 1171L turned",
                                            "第 1 条 X13 1158R end"};
    std::vector<std::string> first;
    for (const Cut& c : program.Cuts) {
        if (c.StockName == "第 1 条" && first.size() < 3) {
            first.push_back(row(c));
        }
    }
    EXPECT_EQ(first, strip);
}

// Hand-counted: every trim edge inside a stock is cut once for every stock
// it runs through, and no more.
TEST(CutProgramTest, NumberOfCuts) {
    struct Case {
        const char* name;
        CuttingSheet sheet;
        std::int64_t cuts;
    };
    const Case cases[] = {
        {"defaults: a far trim and 3 between rows, then 4 cuts in each of 4 rows",
         arrangement({1194, 889, 285, 210, 0, 0, 0}), 4 + 4 * 4},
        {"bleed 3: 2 trims and 6 between rows, then 8 in each row",
         arrangement({1194, 889, 285, 210, 3, 0, 0}), 8 + 4 * 8},
        {"grippers 10 and 20: 2 trims and 3 between rows, then 5 in each row",
         arrangement({1194, 889, 285, 210, 0, 10, 20}), 5 + 4 * 5},
        {"a sheet 12 pieces fill exactly: 2 between rows, 3 in each row",
         arrangement({1200, 900, 300, 300, 0, 0, 0}), 2 + 3 * 3},
        {"225 x 180, two blocks: the far trim and the separation, 5 cuts in the lower, "
         "2 between the upper's rows, 6 in each of them",
         arrangement({1194, 889, 225, 180, 0, 0, 0}), 2 + 5 + 2 + 3 * 6},
        {"one piece that fills the sheet: nothing to cut",
         arrangement({300, 200, 300, 200, 0, 0, 0}), 0},
        {"nothing fits: nothing to cut", arrangement({200, 150, 285, 210, 0, 0, 0}), 0},
    };
    for (const Case& c : cases) {
        const CutProgram program = MakeCutProgram(c.sheet);
        EXPECT_EQ(program.CutCount, c.cuts) << c.name;
        EXPECT_EQ(std::int64_t(program.Cuts.size()), c.cuts) << c.name;
        EXPECT_TRUE(program.Listed) << c.name;
    }
}

// Each stock is named for the cutter by what it still holds: the sheet until
// pieces are parted from pieces, a side of the one separating cut when there
// are two blocks, blocks by their numbers in the result line when there are
// more, and a block's strips.
TEST(CutProgramTest, StockNames) {
    struct Case {
        const char* name;
        CuttingSheet sheet;
        std::vector<std::string> names; // the first few, in order of their first cut
    };
    const Case cases[] = {
        {"one block",
         arrangement({1194, 889, 285, 210, 0, 0, 0}),
         {"整张", "第 1–3 条（3 条）", "第 1–2 条（2 条）", "第 4 条", "第 3 条", "第 2 条",
          "第 1 条"}},
        {"blocks one above the other",
         arrangement({1194, 889, 225, 180, 0, 0, 0}),
         {"整张", "下块", "下块第 1–4 条（4 条）", "下块第 1–3 条（3 条）", "上块",
          "下块第 1–2 条（2 条）", "上块第 1–2 条（2 条）", "上块第 3 条", "上块第 2 条",
          "上块第 1 条"}},
        {"blocks side by side",
         arrangement({1194, 889, 240, 170, 0, 0, 0}),
         {"整张", "左块", "右块", "左块第 1–3 条（3 条）", "左块第 1–2 条（2 条）",
          "右块第 1–2 条（2 条）", "左块第 4 条", "左块第 3 条", "左块第 2 条", "左块第 1 条"}},
        {"the hint's four blocks",
         guillotine(BusinessCards),
         {"整张", "第 2–4 块", "第 3–4 块", "第 4 块", "第 1 块", "第 1 块第 2–19 条（18 条）"}},
        {"116 x 207 bleed 2, grippers 15 and 10: no 整张 once a column is off",
         guillotine({1194, 889, 116, 207, 2, 15, 10}),
         {"整张", "第 2–4 块", "第 3–4 块", "第 4 块", "第 2 块", "第 4 块第 1–6 条（6 条）"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const Cut& cut : MakeCutProgram(c.sheet).Cuts) {
            if (std::find(names.begin(), names.end(), cut.StockName) == names.end()) {
                names.push_back(cut.StockName);
            }
        }
        names.resize(std::min(names.size(), c.names.size()));
        EXPECT_EQ(names, c.names) << c.name;
    }
}

// Read off the pieces each cut divides: a cut that parts pieces of two
// blocks comes before any cut inside a block, and inside a block every cut
// between strips of several rows and columns before any cut between the
// pieces of one strip.
TEST(CutProgramTest, BlocksAreSeparatedFirstThenStripsThenPieces) {
    const CuttingSheet sheets[] = {
        arrangement({1194, 889, 225, 180, 0, 0, 0}),
        arrangement({1194, 889, 240, 170, 3, 30, 20}),
        guillotine(BusinessCards),
        guillotine({1194, 889, 312, 264, 3, 0, 0}),
        guillotine({1244, 939, 312, 264, 3, 50, 50}),
    };
    for (const CuttingSheet& sheet : sheets) {
        std::vector<std::pair<int, SheetRect>> pieces; // block, trimmed piece
        for (std::size_t b = 0; b < sheet.Blocks.size(); ++b) {
            const SheetBlock& block = sheet.Blocks[b];
            for (std::int32_t r = 0; r < block.Rows; ++r) {
                for (std::int32_t c = 0; c < block.Columns; ++c) {
                    pieces.emplace_back(int(b), block.Trimmed(r, c, sheet.Bleed));
                }
            }
        }
        const CutProgram program = MakeCutProgram(sheet);
        ASSERT_FALSE(program.Cuts.empty());
        int lastSeparation = 0;
        std::vector<int> lastStrip(sheet.Blocks.size(), 0);
        std::vector<int> firstPiece(sheet.Blocks.size(), 1 << 30);
        int firstInBlock = 1 << 30;
        for (const Cut& cut : program.Cuts) {
            const auto [kept, dropped] = parts(cut);
            std::set<int> blocks, rows, columns;
            bool both[2] = {false, false};
            for (const auto& [block, piece] : pieces) {
                if (inside(piece, cut.Stock)) {
                    blocks.insert(block);
                    rows.insert(piece.Top);
                    columns.insert(piece.Left);
                    both[0] = both[0] || inside(piece, kept);
                    both[1] = both[1] || inside(piece, dropped);
                }
            }
            if (!both[0] || !both[1]) {
                continue; // a trim
            }
            if (blocks.size() > 1) {
                lastSeparation = cut.Step;
            } else if (rows.size() > 1 && columns.size() > 1) {
                lastStrip[std::size_t(*blocks.begin())] = cut.Step;
                firstInBlock = std::min(firstInBlock, cut.Step);
            } else {
                const std::size_t b = std::size_t(*blocks.begin());
                firstPiece[b] = std::min(firstPiece[b], cut.Step);
                firstInBlock = std::min(firstInBlock, cut.Step);
            }
        }
        EXPECT_LT(lastSeparation, firstInBlock) << sheet.Blocks.size() << " blocks";
        for (std::size_t b = 0; b < sheet.Blocks.size(); ++b) {
            EXPECT_LT(lastStrip[b], firstPiece[b]) << "block " << b;
        }
    }
}

// Over many layouts of both kinds: the part left against the back gauge
// always holds a piece, so no setting is keyed in for a strip of waste, and
// the setting is the distance to the edge the cut names.
TEST(CutProgramTest, TheGaugeNeverHoldsWaste) {
    std::mt19937 random(20261216);
    const auto draw = [&random](int low, int high) {
        return std::int16_t(std::uniform_int_distribution<int>(low, high)(random));
    };
    int programs = 0;
    for (int i = 0; i < 600; ++i) {
        const LayoutInputs in{draw(100, 1500), draw(100, 1500), draw(20, 500), draw(20, 500),
                              draw(0, 5),      draw(0, 40),     draw(0, 40)};
        std::vector<CuttingSheet> sheets;
        try {
            sheets.push_back(arrangement(in));
        } catch (const Exception&) {
            continue; // a usable side of 0
        }
        LayoutWorkingState sizes;
        DeriveSizes(in, sizes);
        const GuillotineLayout layout = BestGuillotineLayout(
            std::int32_t(sizes.FUsableLength), std::int32_t(sizes.FUsableWidth),
            std::int32_t(sizes.FPieceLong), std::int32_t(sizes.FPieceShort));
        if (layout.Computed) {
            sheets.push_back(GuillotineCuttingSheet(in, layout));
        }
        for (const CuttingSheet& sheet : sheets) {
            const std::vector<SheetRect> pieces = trimmedPieces(sheet);
            const CutProgram program = MakeCutProgram(sheet);
            ++programs;
            for (const Cut& cut : program.Cuts) {
                const auto [kept, dropped] = parts(cut);
                const std::int32_t width = cut.Axis == CutAxis::X ? kept.Width : kept.Height;
                ASSERT_EQ(cut.BackGauge, width) << "step " << cut.Step;
                ASSERT_TRUE(std::any_of(pieces.begin(), pieces.end(),
                                        [&](const SheetRect& p) { return inside(p, kept); }))
                    << in.SL << "x" << in.SW << " " << in.PA << "x" << in.PB << " step "
                    << cut.Step;
            }
        }
    }
    EXPECT_GT(programs, 800);
}

// The count is reckoned before anything is listed: the largest sheet needs
// one cut fewer than its 10^8 pieces and lists none; a strip of 5001 pieces
// is still listed in full, one more piece is not.
TEST(CutProgramTest, TheLargestSheetsAreCountedNotListed) {
    struct Case {
        const char* name;
        LayoutInputs in;
        bool listed;
        std::int64_t cuts;
    };
    const Case cases[] = {
        {"10000 x 10000 of 1 x 1", {10000, 10000, 1, 1, 0, 0, 0}, false, 99999999},
        {"5001 pieces in a row", {5001, 1, 1, 1, 0, 0, 0}, true, 5000},
        {"5002 pieces in a row", {5002, 1, 1, 1, 0, 0, 0}, false, 5001},
        {"the hint's 181 business cards", BusinessCards, true, 372},
    };
    for (const Case& c : cases) {
        const CuttingSheet sheet =
            c.in.PA == BusinessCards.PA ? guillotine(c.in) : arrangement(c.in);
        const CutProgram program = MakeCutProgram(sheet);
        EXPECT_EQ(program.Listed, c.listed) << c.name;
        EXPECT_EQ(program.CutCount, c.cuts) << c.name;
        EXPECT_EQ(std::int64_t(program.Cuts.size()), c.listed ? c.cuts : 0) << c.name;
    }
}

// Blocks put together without the search's tree are separated by the cuts
// their own placement allows, just the same.
TEST(CutProgramTest, BlocksWithoutTheirTree) {
    CuttingSheet sheet = guillotine({1194, 889, 312, 264, 3, 0, 0});
    const CutProgram recorded = MakeCutProgram(sheet);
    sheet.Tree.clear();
    const CutProgram derived = MakeCutProgram(sheet);
    std::vector<std::string> a, b;
    for (const Cut& c : recorded.Cuts) {
        a.push_back(row(c));
    }
    for (const Cut& c : derived.Cuts) {
        b.push_back(row(c));
    }
    EXPECT_EQ(a, b);

    // Four blocks turning round a fifth, beside a sixth: no straight cut
    // parts the five, so there is no program rather than one that cuts the
    // sixth and leaves the rest uncut.
    CuttingSheet pinwheel;
    pinwheel.SheetLength = 400;
    pinwheel.SheetWidth = 300;
    for (const GuillotineBlock& g :
         {GuillotineBlock{0, 0, 100, 100, 1, 2}, GuillotineBlock{200, 0, 100, 100, 2, 1},
          GuillotineBlock{100, 200, 100, 100, 1, 2}, GuillotineBlock{0, 100, 100, 100, 2, 1},
          GuillotineBlock{100, 100, 100, 100, 1, 1}, GuillotineBlock{300, 0, 100, 100, 3, 1}}) {
        pinwheel.Blocks.push_back(SheetBlock{g});
    }
    EXPECT_TRUE(MakeCutProgram(pinwheel).Cuts.empty());
}

// What cutting software reads: a header, then a row per cut, comma
// separated, CR LF ended, no byte-order mark; a field with a comma or a
// quote is quoted.
TEST(CutProgramTest, Csv) {
    const CutProgram program = MakeCutProgram(arrangement({1194, 889, 285, 210, 0, 0, 0}));
    const std::string csv = CutProgramCsv(program);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(csv.substr(start, end - start));
    }
    EXPECT_EQ(start, csv.size()) << "the last line ends in CR LF";
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0],
              "step,x0,y0,x1,y1,axis,position,back_gauge,turned,stock,gauge_edge,end_for_end,"
              "stroke");
    EXPECT_EQ(lines[1], "1,0,0,1194,889,Y,840,840,0,整张,top,0,1");
    EXPECT_EQ(lines[5], "5,0,630,1194,840,X,1140,1140,1,第 4 条,left,0,5");
    // The four strips lie side by side under one stroke at each setting.
    EXPECT_EQ(lines[17], "17,0,630,570,840,X,285,285,0,第 4 条,left,0,8");
    EXPECT_EQ(lines[20], "20,0,0,570,210,X,285,285,0,第 1 条,left,0,8");

    // The gripper strip cut off with the bottom edge at the gauge, then the
    // sheet turned end for end.
    const std::string grippers =
        CutProgramCsv(MakeCutProgram(arrangement({1194, 889, 285, 210, 3, 10, 20})));
    EXPECT_NE(grippers.find("\r\n1,0,0,1194,889,Y,23,866,0,整张,bottom,0,1\r\n"
                            "2,0,23,1194,889,Y,881,858,0,整张,top,1,2\r\n"),
              std::string::npos);

    CutProgram odd;
    Cut c;
    c.Step = 1;
    c.Stock = {0, 0, 100, 50};
    c.StockName = "a, \"b\"";
    c.Axis = CutAxis::X;
    c.Position = 60;
    c.BackGauge = 40;
    c.AgainstGauge = StockEdge::Right;
    c.Stroke = 1;
    odd.Cuts.push_back(c);
    EXPECT_EQ(CutProgramCsv(odd).substr(CutProgramCsv(odd).find("\r\n") + 2),
              "1,0,0,100,50,X,60,40,0,\"a, \"\"b\"\"\",right,0,1\r\n");
}

// What the operator pays on named jobs, against what a good operator needs:
// each setting is keyed once for a whole stack, so no setting repeats within
// a pass, and the totals stay at or under what stacking like strips across
// blocks allows. The program still replays as the operator follows it.
TEST(CutProgramTest, HandlingOfNamedLayouts) {
    struct Case {
        const char* name;
        CuttingSheet sheet;
        std::int64_t settings; // at most
        std::int64_t turns;    // quarter and end-for-end marks, at most
    };
    const Case cases[] = {
        {"defaults", arrangement({1194, 889, 285, 210, 0, 0, 0}), 8, 1},
        {"210 x 297 bleed 3, gripper 10", arrangement({1092, 787, 210, 297, 3, 10, 0}), 14, 4},
        {"225 x 180: no block turned twice", arrangement({1194, 889, 225, 180, 0, 0, 0}), 13, 2},
        {"88 x 63 bleed 2, the hint's plan", guillotine({787, 546, 88, 63, 2, 0, 0}), 54, 20},
        {"116 x 207 bleed 2, grippers 15 and 10, the hint's plan",
         guillotine({1194, 889, 116, 207, 2, 15, 10}), 37, 14},
        {"the hint's business cards", guillotine(BusinessCards), 80, 16},
    };
    for (const Case& c : cases) {
        const CutProgram program = MakeCutProgram(c.sheet);
        ASSERT_TRUE(program.Listed) << c.name;
        EXPECT_LE(program.Settings, c.settings) << c.name;
        EXPECT_LE(program.QuarterTurns + program.EndForEndTurns, c.turns) << c.name;
        // The lower bound of each pass: its distinct knife lines, each keyed
        // once; and the totals are the runs of settings of the whole program.
        std::map<std::int32_t, std::set<std::int32_t>> lines;
        std::map<std::int32_t, std::int64_t> keyedIn;
        std::int64_t runs = 0;
        const Cut* previous = nullptr;
        for (const Cut& cut : program.Cuts) {
            lines[cut.Pass].insert(cut.BackGauge);
            const bool keyed = previous == nullptr || previous->BackGauge != cut.BackGauge;
            runs += keyed ? 1 : 0;
            keyedIn[cut.Pass] += keyed || previous->Pass != cut.Pass ? 1 : 0;
            previous = &cut;
        }
        for (const auto& [pass, distinct] : lines) {
            EXPECT_EQ(keyedIn[pass], std::int64_t(distinct.size())) << c.name << " pass " << pass;
        }
        EXPECT_EQ(program.Settings, runs) << c.name;
        const replay::Outcome outcome = replay::replayCuts(c.sheet, program.Cuts);
        EXPECT_TRUE(outcome.ok()) << c.name << ": " << outcome.Failure;
    }
}

// A sliver is waste narrower than 3 mm falling in front of the knife, read
// off the cut itself: what lies beyond the knife from the gauge holds no piece.
TEST(CutProgramTest, SliversAreMarked) {
    int slivers = 0;
    for (const CuttingSheet& sheet :
         {guillotine({787, 546, 88, 63, 2, 0, 0}), arrangement({1092, 787, 210, 297, 3, 10, 0}),
          arrangement({1194, 889, 285, 210, 1, 2, 0})}) {
        const std::vector<SheetRect> pieces = trimmedPieces(sheet);
        for (const Cut& cut : MakeCutProgram(sheet).Cuts) {
            const auto [kept, dropped] = parts(cut);
            const std::int32_t wide = cut.Axis == CutAxis::X ? dropped.Width : dropped.Height;
            const bool waste = std::none_of(pieces.begin(), pieces.end(),
                                            [&](const SheetRect& p) { return inside(p, dropped); });
            EXPECT_EQ(cut.Sliver, waste && wide < SliverWidth) << "step " << cut.Step;
            slivers += cut.Sliver ? 1 : 0;
        }
    }
    EXPECT_GT(slivers, 0);
}

// Of layouts of equal pieces and blocks, the hint offers the one the cutter
// parts with the fewest strokes and turns.
TEST(CutProgramTest, TheHintOffersTheLayoutOfLeastWork) {
    const auto work = [](const LayoutInputs& in, const GuillotineLayout& layout) {
        const CutProgram p = MakeCutProgram(GuillotineCuttingSheet(in, layout));
        return p.Strokes + p.QuarterTurns + p.EndForEndTurns;
    };
    // 60 cards of 286 x 54 with 2 mm bleed fill 1194 x 889 as 15 rows of 4
    // or as 3 rows of 20: the 4 columns, stacked, are cut in 38 strokes;
    // the 3 long strips would take 46.
    const LayoutInputs cards{1194, 889, 286, 54, 2, 0, 0};
    const GuillotineLayout chosen = CuttersGuillotineLayout(cards);
    ASSERT_EQ(chosen.Count, 60);
    ASSERT_EQ(chosen.Blocks.size(), 1u);
    EXPECT_EQ(chosen.Blocks[0].Rows, 15);
    EXPECT_EQ(chosen.Blocks[0].Columns, 4);
    const CutProgram program = MakeCutProgram(GuillotineCuttingSheet(cards, chosen));
    EXPECT_EQ(program.Strokes, 38);
    const GuillotineLayout turned = BestGuillotineLayout(1194, 889, 290, 58);
    ASSERT_EQ(turned.Blocks.size(), 1u);
    ASSERT_EQ(turned.Blocks[0].Rows, 3);
    EXPECT_EQ(MakeCutProgram(GuillotineCuttingSheet(cards, turned)).Strokes, 46);

    // Over print-shop jobs the offer never costs more work than the layout
    // of fewest cuts, and holds as many pieces in as few blocks.
    std::mt19937 random(2026);
    const auto pick = [&random](int low, int high) {
        return std::int16_t(std::uniform_int_distribution<int>(low, high)(random));
    };
    int lighter = 0;
    for (int job = 0; job < 600; ++job) {
        const LayoutInputs in{pick(500, 1200),
                              pick(350, 900),
                              pick(30, 400),
                              pick(30, 400),
                              pick(0, 3),
                              pick(0, 1) ? pick(10, 30) : std::int16_t(0),
                              0};
        LayoutWorkingState sizes;
        DeriveSizes(in, sizes);
        const GuillotineLayout fewest = BestGuillotineLayout(
            std::int32_t(sizes.FUsableLength), std::int32_t(sizes.FUsableWidth),
            std::int32_t(sizes.FPieceLong), std::int32_t(sizes.FPieceShort));
        const GuillotineLayout offered = CuttersGuillotineLayout(in);
        ASSERT_EQ(offered.Count, fewest.Count);
        ASSERT_EQ(offered.Blocks.size(), fewest.Blocks.size());
        if (fewest.Count == 0) {
            continue;
        }
        const auto offeredWork = work(in, offered);
        const auto fewestWork = work(in, fewest);
        ASSERT_LE(offeredWork, fewestWork) << in.SL << "x" << in.SW << " " << in.PA << "x" << in.PB;
        lighter += offeredWork < fewestWork;
    }
    EXPECT_GT(lighter, 0);
}

// The hint's plans of the jobs where one stroke used to be printed over
// several rows: every stroke's cuts are listed together at one setting, and
// the settings keyed stay where they were.
TEST(CutProgramTest, NamedHintPlansListEachStrokeTogether) {
    struct Case {
        const char* name;
        LayoutInputs in;
        std::int64_t settings; // at most; 0 where only the strokes are checked
    };
    const Case cases[] = {
        {"88 x 63 bleed 2 on 787 x 546", {787, 546, 88, 63, 2, 0, 0}, 39},
        {"116 x 207 bleed 2, grippers 15 and 10", {1194, 889, 116, 207, 2, 15, 10}, 32},
        {"20 x 37 bleed 2, grippers 15 and 7 on 949 x 816", {949, 816, 20, 37, 2, 15, 7}, 0},
        {"93 x 159 bleed 4, grippers 15 and 15 on 1156 x 623", {1156, 623, 93, 159, 4, 15, 15}, 0},
    };
    for (const Case& c : cases) {
        const CutProgram program =
            MakeCutProgram(GuillotineCuttingSheet(c.in, CuttersGuillotineLayout(c.in)));
        ASSERT_TRUE(program.Listed) << c.name;
        EXPECT_EQ(replay::strokeFault(program), "") << c.name;
        if (c.settings > 0) {
            EXPECT_LE(program.Settings, c.settings) << c.name;
        }
    }
}

// Of equal layouts that weigh alike for the cutter, the search's own is
// offered: 295 x 191 with 2 mm bleed and grippers of 1 and 10 on 537 x 533
// has several, and the last of them is another.
TEST(CutProgramTest, OfLayoutsThatWeighAlikeTheSearchsOwn) {
    const LayoutInputs in{537, 533, 295, 191, 2, 1, 10};
    const GuillotineSizes s = GuillotineSizesOf(in);
    const std::vector<GuillotineLayout> equal =
        EqualGuillotineLayouts(s.L, s.W, s.a, s.b, LayoutsWeighed);
    ASSERT_GT(equal.size(), 1u);
    ASSERT_NE(equal.front().Blocks, equal.back().Blocks);
    const GuillotineLayout offered = CuttersGuillotineLayout(in);
    EXPECT_EQ(offered.Tree, equal.front().Tree);
    EXPECT_EQ(offered.Blocks, equal.front().Blocks);
}

// What the hint's plan costs beyond the page's, as the estimator reads it:
// each figure once, "多" or "少" said where the sign changes, and nothing
// for what is alike.
TEST(CutProgramTest, ExtraWorkText) {
    const auto program = [](std::int64_t strokes, std::int64_t quarter, std::int64_t half,
                            bool listed = true) {
        CutProgram p;
        p.Listed = listed;
        p.Strokes = strokes;
        p.QuarterTurns = quarter;
        p.EndForEndTurns = half;
        return p;
    };
    struct Case {
        std::int64_t pieces;
        CutProgram base;
        CutProgram other;
        std::string text;
    };
    const Case cases[] = {
        {4, program(32, 3, 0), program(52, 15, 3), "多 4 张，多 20 刀、15 次转向"},
        {4, program(32, 3, 0), program(52, 1, 0), "多 4 张，多 20 刀、少 2 次转向"},
        {3, program(42, 2, 1), program(42, 4, 1), "多 3 张，多 2 次转向"},
        {1, program(40, 2, 0), program(40, 1, 1), "多 1 张"},
        {2, program(40, 2, 0), program(120, 0, 0, false), "多 2 张，多 80 刀"},
        {0, program(0, 0, 0), program(0, 0, 0), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtraWorkText(c.pieces, c.base, c.other), c.text) << c.text;
    }
}

// Narrow strips jogged into piles up to the lift: 21 x 48 with 1 mm bleed
// and grippers of 4 on 1158 x 889 lays up to 38 strips side by side in one
// stroke; 250 sheets of 80 g/m² stand 27 mm, so three go on a pile under
// 100 mm. The 77 strips turned loose before one stroke become 26 piles and
// one strip, and the replay still finds every piece.
TEST(CutProgramTest, NarrowStripsArePiledUpToTheLift) {
    const CuttingSheet sheet = arrangement({1158, 889, 21, 48, 1, 4, 4});
    const CutLift lift{250, CaliperOfGrammage(80), DefaultLiftHeight};
    ASSERT_EQ(lift.stocksPerPile(), 3);
    const CutProgram loose = MakeCutProgram(sheet);
    const CutProgram piled = MakeCutProgram(sheet, lift);
    ASSERT_TRUE(loose.Listed);
    ASSERT_TRUE(piled.Listed);
    using Widest = std::pair<std::size_t, std::size_t>;
    using Turned = std::pair<std::int64_t, std::int64_t>;
    // The most stocks, and the most piles, under one stroke of the knife.
    const auto widest = [](const CutProgram& p) {
        std::map<std::int32_t, std::set<std::int32_t>> piles;
        std::map<std::int32_t, std::size_t> stocks;
        for (const Cut& c : p.Cuts) {
            piles[c.Stroke].insert(c.Pile);
            ++stocks[c.Stroke];
        }
        Widest most;
        for (const auto& [stroke, inStroke] : piles) {
            most.first = std::max(most.first, stocks[stroke]);
            most.second = std::max(most.second, inStroke.size());
        }
        return most;
    };
    EXPECT_EQ(widest(loose), (Widest{38, 38}));
    EXPECT_EQ(widest(piled), (Widest{38, 13}));
    EXPECT_LE(piled.Strokes, loose.Strokes);
    EXPECT_EQ(piled.QuarterTurns + piled.EndForEndTurns, loose.QuarterTurns + loose.EndForEndTurns);
    EXPECT_EQ(std::pair(loose.TurnedPiles, loose.TurnedStocks), (Turned{0, 77}));
    EXPECT_EQ(std::pair(piled.TurnedPiles, piled.TurnedStocks), (Turned{26, 1}));
    for (const auto& [program, used] : {std::pair{&loose, CutLift{}}, std::pair{&piled, lift}}) {
        EXPECT_EQ(replay::pileFault(sheet, *program, used), "");
        EXPECT_EQ(replay::strokeFault(*program), "");
        const replay::Outcome outcome = replay::replayCuts(sheet, program->Cuts);
        EXPECT_TRUE(outcome.ok()) << outcome.Failure;
    }
}

// The rule the sheet states, and what the turns take in handling.
TEST(CutProgramTest, LiftAndHandlingTexts) {
    const struct {
        CutLift lift;
        std::string text;
    } rules[] = {
        {{}, "未给每刀张数和纸厚：窄条并排裁切，不叠放"},
        {{500, 0, 100}, "未给每刀张数和纸厚：窄条并排裁切，不叠放"},
        {{500, 10000, 100},
         "窄条叠放至 100 mm 高后一刀（纸厚 0.1 mm × 500 张 = 50 mm，每叠 2 条）"},
        {{250, CaliperOfGrammage(80), 100},
         "窄条叠放至 100 mm 高后一刀（纸厚 0.108 mm × 250 张 = 27 mm，每叠 3 条）"},
        {{500, CaliperOfGrammage(157), 120},
         "窄条不叠放，并排裁切（纸厚 0.21195 mm × 500 张 = 105.975 mm，两条叠起高于 120 mm）"},
    };
    for (const auto& r : rules) {
        EXPECT_EQ(LiftRuleText(r.lift), r.text);
    }
    const auto turned = [](std::int64_t piles, std::int64_t stocks) {
        CutProgram p;
        p.TurnedPiles = piles;
        p.TurnedStocks = stocks;
        return TurnHandlingText(p);
    };
    EXPECT_EQ(turned(0, 0), "");
    EXPECT_EQ(turned(26, 1), "动料 26 叠、1 块散料");
    EXPECT_EQ(turned(3, 0), "动料 3 叠");
    EXPECT_EQ(turned(0, 77), "动料 77 块散料");
}
