#include "layout.h"
#include "numeric.h"
#include "preview.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tolvane;

namespace {

constexpr int kPanelWidth = 277;
constexpr int kPanelHeight = 281;

struct Drawn {
    OutlineGeometry outline;
    std::vector<PieceBlock> blocks;
    LayoutWorkingState state;
};

Drawn drawLayout(const LayoutInputs& in) {
    Drawn d;
    d.outline = PlaceOutline(kPanelWidth, kPanelHeight, in.SL, in.SW);
    CalculateLayout(in, d.state);
    d.blocks = PreviewBlocks(in, d.state, d.outline);
    return d;
}

struct Grid {
    int rows, cols, cellWidth, cellHeight, pen, firstLeft, firstTop;
};

void expectGrid(const PieceBlock& b, const Grid& g, const char* name) {
    EXPECT_EQ(b.Rows, g.rows) << name;
    EXPECT_EQ(b.Columns, g.cols) << name;
    EXPECT_EQ(b.CellWidth, g.cellWidth) << name;
    EXPECT_EQ(b.CellHeight, g.cellHeight) << name;
    EXPECT_EQ(b.PenWidth, g.pen) << name;
    EXPECT_EQ(b.FirstLeft, g.firstLeft) << name;
    EXPECT_EQ(b.FirstTop, g.firstTop) << name;
}

} // namespace

TEST(PreviewTest, OutlineKeepsTheSheetProportions) {
    struct Case {
        const char* name;
        std::int16_t SL, SW;
        int width, height;
    };
    const Case cases[] = {
        {"defaults", 1194, 889, 267, 198},
        {"upright sheet", 889, 1194, 201, 271},
        {"square takes the width branch", 700, 700, 267, 267},
        {"very flat sheet", 10000, 1, 267, 0},
        {"very tall sheet", 1, 10000, 0, 271},
        // 267 / (801 / 171) is 57 in exact arithmetic, just under it here.
        {"height ratio exactly whole", 801, 171, 267, 56},
    };
    for (const Case& c : cases) {
        const OutlineGeometry o = PlaceOutline(kPanelWidth, kPanelHeight, c.SL, c.SW);
        EXPECT_EQ(o.Left, 5) << c.name;
        EXPECT_EQ(o.Top, 5) << c.name;
        EXPECT_EQ(o.Width, c.width) << c.name;
        EXPECT_EQ(o.Height, c.height) << c.name;
    }
}

TEST(PreviewTest, DefaultsDrawFourRowsOfFour) {
    const Drawn d = drawLayout({1194, 889, 285, 210, 0, 0, 0});
    ASSERT_EQ(d.blocks.size(), 1u);
    const PieceBlock& b = d.blocks[0];
    EXPECT_EQ(b.Digit, "2");
    EXPECT_EQ(b.RowQuotient, 889.0 / 210.0);
    EXPECT_EQ(b.ColumnQuotient, 1194.0 / 285.0);
    expectGrid(b, {4, 4, 63, 46, 0, 5, 5}, "defaults");
    const int lefts[] = {5, 68, 131, 194};
    const int tops[] = {5, 51, 97, 143};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.CellLeft(i + 1), lefts[i]);
        EXPECT_EQ(b.CellTop(i + 1), tops[i]);
    }
    EXPECT_EQ(PieceBlock::CellName(1, 1), "Shape11");
    EXPECT_EQ(PieceBlock::CellName(4, 4), "Shape44");
    // Row 1 column 11 and row 11 column 1 share a name.
    EXPECT_EQ(PieceBlock::CellName(1, 11), PieceBlock::CellName(11, 1));
}

TEST(PreviewTest, SecondBlockBelowStartsUnderTheFirst) {
    struct Case {
        const char* name;
        std::int16_t GW;
        Grid first;
        int secondAreaHeight, secondBlockTop;
        Grid second;
    };
    // The second block's top adds the gripper's shift to the first block's
    // extent before truncating.
    const Case cases[] = {
        {"no gripper", 0, {3, 6, 40, 50, 0, 5, 5}, 47, 150, {1, 5, 50, 39, 0, 5, 155}},
        {"widthwise gripper 20", 20, {3, 6, 40, 51, 0, 5, 9}, 44, 158, {1, 5, 50, 40, 0, 5, 163}},
    };
    for (const Case& c : cases) {
        const Drawn d = drawLayout({1194, 889, 225, 180, 0, 0, c.GW});
        ASSERT_EQ(d.blocks.size(), 2u) << c.name;
        expectGrid(d.blocks[0], c.first, c.name);
        EXPECT_EQ(d.blocks[0].Digit, "1") << c.name;
        EXPECT_EQ(d.blocks[1].Digit, "2") << c.name;
        EXPECT_EQ(d.blocks[1].AreaHeight, c.secondAreaHeight) << c.name;
        EXPECT_EQ(d.blocks[1].BlockTop, c.secondBlockTop) << c.name;
        expectGrid(d.blocks[1], c.second, c.name);
        EXPECT_EQ(d.blocks[1].CellLeft(5), 205) << c.name;
        EXPECT_EQ(d.state.FAreaHeight, c.secondAreaHeight) << c.name;
        EXPECT_EQ(d.state.FAreaWidth, 267) << c.name;
    }
    EXPECT_EQ(drawLayout({1194, 889, 225, 180, 0, 0, 0}).blocks[0].CellTop(3), 105);
}

TEST(PreviewTest, SecondBlockBesideStartsAtTheFirstBlocksRightEdge) {
    const Drawn d = drawLayout({1194, 889, 240, 170, 0, 30, 0});
    ASSERT_EQ(d.blocks.size(), 2u);
    const PieceBlock& first = d.blocks[0];
    EXPECT_EQ(first.BlockLeft, 6);
    expectGrid(first, {5, 4, 55, 37, 0, 11, 5}, "first block");
    const int rightEdge = first.CellLeft(first.Columns) + first.CellWidth;
    EXPECT_EQ(rightEdge, 231);

    const PieceBlock& second = d.blocks[1];
    EXPECT_EQ(second.Digit, "1");
    EXPECT_EQ(second.AreaWidth, 46);
    EXPECT_EQ(second.BlockLeft, 226);
    expectGrid(second, {3, 1, 38, 53, 0, 231, 5}, "second block");
    EXPECT_EQ(second.CellTop(2), 58);
    EXPECT_EQ(second.CellTop(3), 111);
    EXPECT_EQ(second.FirstLeft, rightEdge);
}

TEST(PreviewTest, PenWidthFollowsTheBleed) {
    struct Case {
        const char* name;
        std::int16_t BL;
        const char* digit;
        Grid grid;
    };
    // Blocks "1" and "2" scale the bleed by the cell width over the sheet
    // length, others by the height over the width.
    const Case cases[] = {
        {"bleed 300, one piece", 300, "1", {1, 1, 181, 197, 45, 5, 5}},
        {"bleed 100, block 2", 100, "2", {2, 2, 108, 91, 9, 5, 5}},
    };
    for (const Case& c : cases) {
        const Drawn d = drawLayout({1194, 889, 285, 210, c.BL, 0, 0});
        ASSERT_EQ(d.blocks.size(), 1u) << c.name;
        EXPECT_EQ(d.blocks[0].Digit, c.digit) << c.name;
        expectGrid(d.blocks[0], c.grid, c.name);
    }
}

TEST(PreviewTest, GrippersShiftTheBlocks) {
    // A single block "2" moves down by the widthwise allowance.
    const Drawn d = drawLayout({1194, 889, 285, 210, 0, 10, 20});
    ASSERT_EQ(d.blocks.size(), 1u);
    EXPECT_EQ(d.blocks[0].BlockLeft, 0);
    EXPECT_EQ(d.blocks[0].BlockTop, 4); // 198 / 889 * 20 = 4.45
    EXPECT_EQ(d.blocks[0].FirstTop, 9);
}

TEST(PreviewTest, NothingDrawnWhenNothingFits) {
    const Drawn d = drawLayout({200, 150, 285, 210, 0, 0, 0});
    EXPECT_TRUE(d.blocks.empty());
    EXPECT_EQ(d.outline.Width, 267);
    EXPECT_EQ(d.outline.Height, 200);

    const PieceBlock empty =
        DrawPieces("2", 0, 0.5, 3.0, 0, 267, 198, {1194, 889, 285, 210, 0, 0, 0}, d.outline);
    EXPECT_EQ(empty.Rows, 0);
    EXPECT_EQ(empty.PieceCount(), 0);
}

TEST(PreviewTest, HugeBlockIsOneGridDescription) {
    const Drawn d = drawLayout({10000, 10000, 1, 1, 0, 0, 0});
    ASSERT_EQ(d.blocks.size(), 1u);
    const PieceBlock& b = d.blocks[0];
    EXPECT_EQ(b.PieceCount(), 100000000);
    EXPECT_EQ(b.CellWidth, 0);
    EXPECT_EQ(b.CellHeight, 0);
    EXPECT_EQ(b.CellLeft(10000), 5);
    EXPECT_EQ(PieceBlock::CellName(10000, 10000), "Shape1000010000");
}

TEST(PreviewTest, FlatSheetGivesZeroHeightPieces) {
    const Drawn d = drawLayout({10000, 1, 100, 1, 0, 0, 0});
    EXPECT_EQ(d.outline.Height, 0);
    ASSERT_FALSE(d.blocks.empty());
    EXPECT_EQ(d.blocks[0].CellHeight, 0);
    EXPECT_EQ(d.blocks[0].PieceCount(), 100);
}
