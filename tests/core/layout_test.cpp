#include "layout.h"
#include "numeric.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace tolvane;

namespace {

class LayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator('.'); }
};

std::string resultLine(const std::string& formula, const std::string& count,
                       const std::string& util) {
    return "结果：" + formula + "=" + count + "   纸张利用率：" + util + "%";
}

} // namespace

TEST_F(LayoutTest, SearchFindsTheFirstBestArrangement) {
    struct Case {
        const char* name;
        double length, width, pieceLong, pieceShort;
        int count;
        const char* path;
    };
    const Case cases[] = {
        {"defaults 285x210", 1194, 889, 285, 210, 16, "2"},
        {"225x180 needs a second block", 1194, 889, 225, 180, 23, "12"},
        {"240x170 second block beside", 1194, 889, 240, 170, 23, "41"},
        {"square piece: first choice wins the tie", 1194, 889, 180, 180, 24, "1"},
        {"piece fills both sides exactly", 1200, 900, 300, 300, 12, "1"},
        {"piece equals the usable area", 500, 300, 500, 300, 1, "2"},
        {"fits only long side along the length", 1000, 300, 500, 200, 2, "2"},
        {"fits only short side along the length", 300, 1000, 500, 200, 2, "1"},
        {"105x100 tie at 88", 1194, 889, 105, 100, 88, "1"},
        {"130x65 tie at 117 goes to the two-block path", 1194, 889, 130, 65, 117, "12"},
        {"piece larger than the sheet", 200, 150, 285, 210, 0, ""},
        {"zero usable length", 0, 889, 285, 210, 0, ""},
        {"negative usable sides", -10, -20, 1, 1, 0, ""},
        {"one millimetre pieces on the largest sheet", 10000, 10000, 1, 1, 100000000, "1"},
    };
    for (const Case& c : cases) {
        LayoutWorkingState state;
        state.SearchLayout(0, c.length, c.width, c.pieceLong, c.pieceShort);
        EXPECT_EQ(state.FBestCount, c.count) << c.name;
        EXPECT_EQ(state.FBestPath, c.path) << c.name;
        EXPECT_EQ(state.FPath, "") << c.name;
    }
}

TEST_F(LayoutTest, SearchKeepsItsPathInvariantAndEndsInOneOfFivePaths) {
    // The search is at most two blocks deep, whatever the sizes.
    const std::set<std::string> allowed = {"", "1", "12", "2", "41"};
    const int sides[] = {1, 7, 50, 99, 150, 210, 285, 333, 500, 889, 1194};
    for (int length : sides)
        for (int width : sides)
            for (int a : sides)
                for (int b : sides) {
                    if (b > a)
                        continue;
                    LayoutWorkingState state;
                    state.SearchLayout(0, length, width, a, b);
                    ASSERT_EQ(state.FPath, "");
                    ASSERT_TRUE(allowed.count(state.FBestPath))
                        << length << "x" << width << " piece " << a << "x" << b << ": "
                        << state.FBestPath;

                    // Entered with a branch already under way, it hands that branch back intact.
                    LayoutWorkingState nested;
                    nested.FPath = "4";
                    nested.SearchLayout(5, length, width, a, b);
                    ASSERT_EQ(nested.FPath, "4");
                    ASSERT_EQ(nested.FBestCount, state.FBestCount + 5);
                    ASSERT_EQ(nested.FBestPath, "4" + state.FBestPath);
                }
}

TEST_F(LayoutTest, ResultLineTable) {
    struct Case {
        const char* name;
        LayoutInputs in;
        const char* path;
        const char* formula;
        const char* count;
        const char* utilisation;
        bool confirm;
    };
    const Case cases[] = {
        {"defaults", {1194, 889, 285, 210, 0, 0, 0}, "2", "4*4", "16", "90.22", false},
        {"swapped piece sides", {1194, 889, 210, 285, 0, 0, 0}, "2", "4*4", "16", "90.22", false},
        {"bleed 3", {1194, 889, 285, 210, 3, 0, 0}, "2", "4*4", "16", "94.75", false},
        {"grippers 10 and 20", {1194, 889, 285, 210, 0, 10, 20}, "2", "4*4", "16", "93.08", false},
        {"square piece", {1194, 889, 180, 180, 0, 0, 0}, "1", "4*6", "24", "73.26", false},
        {"second block below",
         {1194, 889, 225, 180, 0, 0, 0},
         "12",
         "3*6+1*5",
         "23",
         "87.76",
         false},
        {"second block beside",
         {1194, 889, 240, 170, 0, 0, 0},
         "41",
         "5*4+3*1",
         "23",
         "88.41",
         false},
        {"second block beside, gripper 30",
         {1194, 889, 240, 170, 0, 30, 0},
         "41",
         "5*4+3*1",
         "23",
         "90.69",
         false},
        {"piece does not fit", {200, 150, 285, 210, 0, 0, 0}, "", "", "0", "0", false},
        {"ratio exactly 500", {1000, 500, 100, 10, 0, 0, 0}, "1", "5*100", "500", "100", false},
        {"ratio 500.5", {1001, 500, 100, 10, 0, 0, 0}, "1", "5*100", "500", "99.91", true},
        {"both usable sides negative", {10, 10, 1, 1, 0, 1000, 1000}, "", "", "0", "0", true},
        {"one usable side negative", {10, 10, 1, 1, 0, 1000, 0}, "", "", "0", "0", false},
    };
    for (const Case& c : cases) {
        const LayoutResult r = CalculateLayout(c.in);
        EXPECT_EQ(r.Path, c.path) << c.name;
        EXPECT_EQ(r.Caption, resultLine(c.formula, c.count, c.utilisation)) << c.name;
        EXPECT_EQ(NeedsConfirmation(c.in), c.confirm) << c.name;
    }
    EXPECT_EQ(CalculateLayout({1194, 889, 285, 210, 0, 0, 0}).Caption,
              "结果：4*4=16   纸张利用率：90.22%");
}

TEST_F(LayoutTest, BleedIsAddedToEveryEdgeAndTheLongerSideLeads) {
    LayoutWorkingState state;
    DeriveSizes({1194, 889, 210, 285, 3, 10, 20}, state);
    EXPECT_EQ(state.FUsableLength, 1184.0);
    EXPECT_EQ(state.FUsableWidth, 869.0);
    EXPECT_EQ(state.FPieceLong, 291.0);
    EXPECT_EQ(state.FPieceShort, 216.0);
}

TEST_F(LayoutTest, ZeroUsableSideIsAnInvalidOperationAfterTheSearch) {
    const LayoutInputs zeroSides[] = {
        {1000, 889, 285, 210, 0, 1000, 0}, // length equals its gripper
        {1194, 20, 285, 210, 0, 0, 20},    // width equals its gripper
    };
    for (const LayoutInputs& in : zeroSides) {
        LayoutWorkingState state;
        state.FBestCount = 7;
        state.FBestPath = "2";
        EXPECT_THROW(CalculateLayout(in, state), EInvalidOp);
        EXPECT_EQ(state.FBestCount, 0);
        EXPECT_EQ(state.FBestPath, "");
    }
}

TEST_F(LayoutTest, ConfirmationIsStrictlyAboveFiveHundred) {
    EXPECT_FALSE(NeedsConfirmation({1000, 500, 100, 10, 0, 0, 0}));
    EXPECT_TRUE(NeedsConfirmation({1001, 500, 100, 10, 0, 0, 0}));
    // Typing 3 over the default piece length: 3 x 210 on 1194 x 889.
    EXPECT_TRUE(NeedsConfirmation({1194, 889, 3, 210, 0, 0, 0}));
    EXPECT_FALSE(NeedsConfirmation({1194, 889, 30, 210, 0, 0, 0}));
    EXPECT_TRUE(NeedsConfirmation({10000, 10000, 1, 1, 0, 0, 0}));
}
