// The cut blocks read back as a cutter's software reads them: every piece
// rebuilt from the blocks' sizes, transforms and subdivisions must be one of
// the layout's trimmed pieces, and every piece of the layout must be rebuilt.

#include "cut_block_pieces.h"
#include "cut_blocks.h"
#include "cutting_sheet.h"
#include "layout.h"
#include "layout_sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <random>
#include <string>

using namespace tolvane;

namespace {

bool isTurned(const CutBlock& block) {
    return block.Transform[0] == 0;
}

// What holds for the blocks of any layout, beside rebuilding its pieces: the
// names, a transform that only moves or turns a quarter, and cells that are
// the bled piece as typed.
::testing::AssertionResult wellFormed(const CutBlockSheet& blocks, const LayoutInputs& in) {
    using Matrix = std::array<double, 6>;
    for (std::size_t i = 0; i < blocks.Blocks.size(); ++i) {
        const CutBlock& b = blocks.Blocks[i];
        const Matrix& t = b.Transform;
        if (b.Name != "B" + std::to_string(i + 1)) {
            return ::testing::AssertionFailure() << "block " << i << " named " << b.Name;
        }
        const bool moved = Matrix{1, 0, 0, 1, t[4], t[5]} == t;
        const bool turned = Matrix{0, 1, -1, 0, t[4], t[5]} == t;
        if (!moved && !turned) {
            return ::testing::AssertionFailure() << b.Name << " neither moved nor turned";
        }
        if (turned && in.PA == in.PB) {
            return ::testing::AssertionFailure() << b.Name << " of square pieces turned";
        }
        std::string trouble;
        const auto whole = [&trouble](double points) {
            return blocks::wholeMillimetres(points, trouble);
        };
        // The cells are the piece as the first block lies it, alike in all.
        const CutBlock& first = blocks.Blocks.front();
        const bool across = whole(first.ElementWidth) != in.PA;
        const std::int32_t pa = across ? in.PB : in.PA;
        const std::int32_t pb = across ? in.PA : in.PB;
        if (b.Columns < 1 || b.Rows < 1 || whole(b.Width / b.Columns) != pa + 2 * in.BL ||
            whole(b.Height / b.Rows) != pb + 2 * in.BL || whole(b.ElementWidth) != pa ||
            whole(b.ElementHeight) != pb || !trouble.empty()) {
            return ::testing::AssertionFailure() << b.Name << " cells are not the piece";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult rebuildsItsPieces(const CuttingSheet& sheet, const LayoutInputs& in) {
    const CutBlockSheet blocks = MakeCutBlocks(sheet, in);
    if (blocks.SheetWidth != MillimetresToPoints(in.SL) ||
        blocks.SheetHeight != MillimetresToPoints(in.SW)) {
        return ::testing::AssertionFailure() << "the sheet's size";
    }
    if (blocks.Blocks.size() != sheet.Blocks.size()) {
        return ::testing::AssertionFailure()
               << blocks.Blocks.size() << " blocks for " << sheet.Blocks.size();
    }
    if (auto formed = wellFormed(blocks, in); !formed) {
        return formed;
    }
    std::string trouble;
    const std::vector<SheetRect> rebuilt = blocks::rebuiltPieces(blocks, trouble);
    if (!trouble.empty()) {
        return ::testing::AssertionFailure() << trouble;
    }
    const std::string difference = blocks::firstDifference(rebuilt, blocks::layoutPieces(sheet));
    if (!difference.empty()) {
        return ::testing::AssertionFailure() << difference;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(CutBlocksTest, EveryNamedLayoutRebuildsItsPieces) {
    // How the blocks' pieces lie against the first block's: a sheet of one
    // way turns no block, however the piece was typed.
    enum class Lie { Along, Both };
    struct Case {
        const char* name;
        LayoutInputs in;
        bool guillotine;
        Lie lie;
    };
    const Case cases[] = {
        {"the defaults", {1194, 889, 285, 210, 0, 0, 0}, false, Lie::Along},
        {"the defaults typed 210 x 285", {1194, 889, 210, 285, 0, 0, 0}, false, Lie::Along},
        {"210 x 297, bleed 3, gripper 10", {1092, 787, 210, 297, 3, 10, 0}, false, Lie::Along},
        {"hint: 88 x 63 on 787 x 546, bleed 2", {787, 546, 88, 63, 2, 0, 0}, true, Lie::Both},
        {"hint: 116 x 207, grippers 15 10", {1194, 889, 116, 207, 2, 15, 10}, true, Lie::Both},
        {"hint: 181 business cards", {889, 1194, 90, 54, 3, 0, 0}, true, Lie::Both},
        {"hint: 312 x 264, bleed 3", {1194, 889, 312, 264, 3, 0, 0}, true, Lie::Both},
        {"square pieces", {1200, 900, 300, 300, 0, 0, 0}, false, Lie::Along},
        {"hint: square pieces, grippers", {1194, 889, 140, 140, 2, 17, 8}, true, Lie::Along},
    };
    for (const Case& c : cases) {
        const CuttingSheet sheet = test::sheetFor(c.in, c.guillotine);
        ASSERT_FALSE(sheet.Blocks.empty()) << c.name;
        EXPECT_TRUE(rebuildsItsPieces(sheet, c.in)) << c.name;
        const CutBlockSheet blocks = MakeCutBlocks(sheet, c.in);
        const auto turned = std::count_if(blocks.Blocks.begin(), blocks.Blocks.end(), isTurned);
        EXPECT_EQ(turned > 0, c.lie == Lie::Both) << c.name;
        EXPECT_FALSE(isTurned(blocks.Blocks.front())) << c.name;
        // The identity, moved to the block's corner: (0, 0) is its lower left.
        const CutBlock& first = blocks.Blocks.front();
        const SheetBlock& placed = sheet.Blocks.front();
        EXPECT_EQ(first.Transform,
                  (std::array<double, 6>{1, 0, 0, 1, MillimetresToPoints(placed.Left),
                                         MillimetresToPoints(sheet.SheetWidth - placed.Top -
                                                             placed.Rows * placed.PieceHeight)}))
            << c.name;
    }
}

TEST(CutBlocksTest, NothingFitsGivesNoBlocks) {
    const LayoutInputs in{500, 400, 600, 450, 0, 0, 0};
    const CutBlockSheet blocks = MakeCutBlocks(test::sheetFor(in, false), in);
    EXPECT_TRUE(blocks.Blocks.empty());
    EXPECT_EQ(blocks.SheetWidth, 500 * 72.0 / 25.4);
    EXPECT_EQ(blocks.SheetHeight, 400 * 72.0 / 25.4);
}

// Many jobs, the page's arrangement and the hint's guillotine layout of each:
// every one rebuilds to its pieces.
TEST(CutBlocksTest, RandomLayoutsRebuildTheirPieces) {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> sheetSide(250, 1300), pieceSide(15, 400), bleed(0, 5),
        gripper(0, 30);
    const auto draw = [&random](std::uniform_int_distribution<int>& size) {
        return std::int16_t(size(random));
    };
    int turnedBlocks = 0;
    for (int i = 0; i < 400; ++i) {
        const LayoutInputs in{draw(sheetSide), draw(sheetSide), draw(pieceSide), draw(pieceSide),
                              draw(bleed),     draw(gripper),   draw(gripper)};
        const std::string name = std::to_string(in.SL) + "x" + std::to_string(in.SW) + " piece " +
                                 std::to_string(in.PA) + "x" + std::to_string(in.PB) + " bleed " +
                                 std::to_string(in.BL) + " grippers " + std::to_string(in.GL) +
                                 " " + std::to_string(in.GW);
        for (const bool guillotine : {false, true}) {
            const CuttingSheet sheet = test::sheetFor(in, guillotine);
            EXPECT_TRUE(rebuildsItsPieces(sheet, in))
                << (guillotine ? "guillotine " : "arrangement ") << name;
            for (const CutBlock& b : MakeCutBlocks(sheet, in).Blocks) {
                turnedBlocks += isTurned(b) ? 1 : 0;
            }
        }
    }
    // Both kinds of block were tried.
    EXPECT_GT(turnedBlocks, 100);
}
