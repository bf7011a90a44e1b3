#include "guillotine.h"
#include "layout.h"
#include "layout_gain.h"
#include "numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace tolvane;

namespace {

// Count, fewest blocks and then fewest pieces of waste of the best
// guillotine layout for every rectangle up to size x size, trying every
// whole-millimetre cut: slow, but obviously right, so the fast search is
// measured against it.
class BruteForce {
  public:
    BruteForce(int size, int a, int b) : FSize(size), FTable(std::size_t((size + 1) * (size + 1))) {
        for (int x = 0; x <= size; ++x) {
            for (int y = 0; y <= size; ++y) {
                Best best{0, 0, x > 0 && y > 0 ? 1 : 0};
                consider(best, grid(x, y, a, b));
                consider(best, grid(x, y, b, a));
                for (int c = 1; c < x; ++c) {
                    consider(best, sum(at(c, y), at(x - c, y)));
                }
                for (int c = 1; c < y; ++c) {
                    consider(best, sum(at(x, c), at(x, y - c)));
                }
                FTable[index(x, y)] = best;
            }
        }
    }

    struct Best {
        int count;
        int blocks;
        int waste; // pieces of waste: a trim at each side a grid leaves, or an empty part
    };
    const Best& at(int x, int y) const { return FTable[index(x, y)]; }

  private:
    static Best grid(int x, int y, int w, int h) {
        const int columns = x / w;
        const int rows = y / h;
        if (columns == 0 || rows == 0) {
            return Best{0, 0, x > 0 && y > 0 ? 1 : 0};
        }
        return Best{columns * rows, 1, int(x > columns * w) + int(y > rows * h)};
    }
    static Best sum(const Best& first, const Best& second) {
        return Best{first.count + second.count, first.blocks + second.blocks,
                    first.waste + second.waste};
    }
    static void consider(Best& best, const Best& made) {
        if (std::tie(best.count, made.blocks, made.waste) <
            std::tie(made.count, best.blocks, best.waste)) {
            best = made;
        }
    }
    std::size_t index(int x, int y) const { return std::size_t(x * (FSize + 1) + y); }

    int FSize;
    std::vector<Best> FTable;
};

// Whatever the layout, its blocks must be real pieces of the given size,
// lie inside the area, never overlap, and add up to the count.
::testing::AssertionResult drawable(const GuillotineLayout& layout, int L, int W, int a, int b) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < layout.Blocks.size(); ++i) {
        const GuillotineBlock& p = layout.Blocks[i];
        const bool sized =
            (p.PieceWidth == a && p.PieceHeight == b) || (p.PieceWidth == b && p.PieceHeight == a);
        if (!sized || p.Rows < 1 || p.Columns < 1) {
            return ::testing::AssertionFailure() << "block " << i << " is not a grid of pieces";
        }
        if (p.Left < 0 || p.Top < 0 || p.Left + p.Columns * p.PieceWidth > L ||
            p.Top + p.Rows * p.PieceHeight > W) {
            return ::testing::AssertionFailure() << "block " << i << " leaves the area";
        }
        for (std::size_t j = 0; j < i; ++j) {
            const GuillotineBlock& q = layout.Blocks[j];
            const bool apart = p.Left + p.Columns * p.PieceWidth <= q.Left ||
                               q.Left + q.Columns * q.PieceWidth <= p.Left ||
                               p.Top + p.Rows * p.PieceHeight <= q.Top ||
                               q.Top + q.Rows * q.PieceHeight <= p.Top;
            if (!apart) {
                return ::testing::AssertionFailure()
                       << "blocks " << j << " and " << i << " overlap";
            }
        }
        sum += p.PieceCount();
    }
    if (sum != layout.Count) {
        return ::testing::AssertionFailure()
               << "blocks hold " << sum << ", count says " << layout.Count;
    }
    return ::testing::AssertionSuccess();
}

// The recorded tree names every block once, and each of its cuts runs
// through its whole part with the first side's blocks before it and the
// second side's after it, so straight cuts really do separate them.
::testing::AssertionResult separable(const GuillotineLayout& layout, std::int32_t node, int left,
                                     int top, int right, int bottom, std::vector<int>& seen) {
    if (node < 0) {
        return ::testing::AssertionSuccess();
    }
    if (std::size_t(node) >= layout.Tree.size()) {
        return ::testing::AssertionFailure() << "node " << node << " missing";
    }
    const GuillotineNode& n = layout.Tree[std::size_t(node)];
    if (n.Cut == GuillotineNode::Split::None) {
        if (n.Block < 0 || std::size_t(n.Block) >= layout.Blocks.size()) {
            return ::testing::AssertionFailure() << "leaf " << node << " holds no block";
        }
        const GuillotineBlock& b = layout.Blocks[std::size_t(n.Block)];
        if (b.Left < left || b.Top < top || b.Left + b.Columns * b.PieceWidth > right ||
            b.Top + b.Rows * b.PieceHeight > bottom) {
            return ::testing::AssertionFailure() << "block " << n.Block << " leaves its part";
        }
        ++seen[std::size_t(n.Block)];
        return ::testing::AssertionSuccess();
    }
    const bool x = n.Cut == GuillotineNode::Split::X;
    if (x ? (n.At <= left || n.At >= right) : (n.At <= top || n.At >= bottom)) {
        return ::testing::AssertionFailure() << "cut of node " << node << " outside its part";
    }
    const auto first = x ? separable(layout, n.First, left, top, n.At, bottom, seen)
                         : separable(layout, n.First, left, top, right, n.At, seen);
    if (!first) {
        return first;
    }
    return x ? separable(layout, n.Second, n.At, top, right, bottom, seen)
             : separable(layout, n.Second, left, n.At, right, bottom, seen);
}

::testing::AssertionResult separable(const GuillotineLayout& layout, int L, int W) {
    if (layout.Blocks.empty()) {
        return layout.Tree.empty() ? ::testing::AssertionSuccess()
                                   : ::testing::AssertionFailure() << "a tree without blocks";
    }
    std::vector<int> seen(layout.Blocks.size(), 0);
    const auto result = separable(layout, 0, 0, 0, L, W, seen);
    if (result && std::count(seen.begin(), seen.end(), 1) != std::ptrdiff_t(seen.size())) {
        return ::testing::AssertionFailure() << "a block is not named exactly once";
    }
    return result;
}

constexpr std::size_t LayoutsOffered = 8;

int twoBlockCount(int L, int W, int a, int b) {
    LayoutWorkingState state;
    state.SearchLayout(0, L, W, std::max(a, b), std::min(a, b));
    return state.FBestCount;
}

} // namespace

TEST(GuillotineTest, MatchesEveryCutTriedOnSmallAreas) {
    constexpr int size = 40;
    for (int a = 3; a <= 12; ++a) {
        for (int b = 3; b <= a; ++b) {
            const BruteForce brute(size, a, b);
            for (int L = 1; L <= size; ++L) {
                for (int W = 1; W <= size; ++W) {
                    const std::string name = "area " + std::to_string(L) + "x" + std::to_string(W) +
                                             ", piece " + std::to_string(a) + "x" +
                                             std::to_string(b);
                    const GuillotineLayout layout = BestGuillotineLayout(L, W, a, b);
                    ASSERT_TRUE(layout.Computed) << name;
                    ASSERT_TRUE(layout.Proven) << name;
                    ASSERT_EQ(layout.Count, brute.at(L, W).count) << name;
                    ASSERT_GE(GuillotineUpperBound(L, W, a, b), layout.Count) << name;
                    ASSERT_EQ(int(layout.Blocks.size()), brute.at(L, W).blocks) << name;
                    // Among those, no layout is parted with fewer cuts.
                    const std::int64_t cuts = GuillotineCutCount(layout, L, W);
                    if (layout.Count > 0) {
                        ASSERT_EQ(cuts, layout.Count - 1 + brute.at(L, W).waste) << name;
                    }
                    ASSERT_EQ(BestGuillotineCount(L, W, a, b), layout.Count) << name;
                    // The layouts offered in its place are as good but for
                    // their cuts, and the first is the layout itself.
                    const std::vector<GuillotineLayout> equal =
                        EqualGuillotineLayouts(L, W, a, b, LayoutsOffered);
                    ASSERT_TRUE(equal.front().Blocks == layout.Blocks &&
                                equal.front().Tree == layout.Tree)
                        << name;
                    for (const GuillotineLayout& other : equal) {
                        ASSERT_EQ(other.Count, layout.Count) << name;
                        ASSERT_EQ(other.Blocks.size(), layout.Blocks.size()) << name;
                        ASSERT_GE(GuillotineCutCount(other, L, W), cuts) << name;
                        ASSERT_TRUE(drawable(other, L, W, a, b)) << name;
                        ASSERT_TRUE(separable(other, L, W)) << name;
                    }
                    ASSERT_TRUE(drawable(layout, L, W, a, b)) << name;
                    ASSERT_TRUE(separable(layout, L, W)) << name;
                    // The preview draws from the usable area's corner.
                    if (!layout.Blocks.empty()) {
                        ASSERT_EQ(layout.Blocks[0].Left, 0) << name;
                        ASSERT_EQ(layout.Blocks[0].Top, 0) << name;
                    }
                    // Every two-block arrangement is a guillotine layout too.
                    ASSERT_GE(layout.Count, twoBlockCount(L, W, a, b)) << name;
                    // Either way round is the same piece.
                    ASSERT_EQ(BestGuillotineLayout(L, W, b, a).Count, layout.Count) << name;
                }
            }
        }
    }
}

TEST(GuillotineTest, FullSizeSheets) {
    struct Case {
        const char* name;
        int L, W, a, b;
        std::int64_t count;
        int twoBlocks;
    };
    // 318 x 270 (also 312 x 264 with 3 mm bleed): two columns of three
    // lengthwise pieces beside two columns of two turned ones make 10.
    const Case cases[] = {
        {"bled 318x270 beats the two blocks", 1194, 889, 318, 270, 10, 9},
        {"defaults 285x210: two blocks are already best", 1194, 889, 285, 210, 16, 16},
    };
    for (const Case& c : cases) {
        const GuillotineLayout layout = BestGuillotineLayout(c.L, c.W, c.a, c.b);
        ASSERT_TRUE(layout.Computed) << c.name;
        EXPECT_EQ(layout.Count, c.count) << c.name;
        EXPECT_EQ(twoBlockCount(c.L, c.W, c.a, c.b), c.twoBlocks) << c.name;
        EXPECT_TRUE(drawable(layout, c.L, c.W, c.a, c.b)) << c.name;
        EXPECT_TRUE(separable(layout, c.L, c.W)) << c.name;
    }
}

// Instances from the literature, each also checked against every cut tried.
TEST(GuillotineTest, ClassicInstances) {
    struct Case {
        const char* name;
        int L, W, a, b;
        std::int64_t count;
    };
    const Case cases[] = {
        // Ask Dr. Math, "Maximizing the Number of Rectangles" (2000): 3 x 2
        // pieces on 13 x 8 give 16 by a grid and a turned grid, and 17 when
        // rearranged, which is the area bound.
        {"13 x 8 of 3 x 2", 13, 8, 3, 2, 17},
        // Birgin, Lobato and Morabito, recursive partitioning for the
        // manufacturer's pallet loading problem: (49, 28, 8, 3) packs 56 by
        // five-block (first-order non-guillotine) patterns and 57 by
        // L-shaped ones; straight cuts through the whole part reach 56.
        {"(49, 28, 8, 3)", 49, 28, 8, 3, 56},
        // The pinwheel: four 3 x 2 pieces turn about the centre of 5 x 5,
        // but no straight cut runs through it; cut by guillotine, 3.
        {"the pinwheel 5 x 5 of 3 x 2", 5, 5, 3, 2, 3},
    };
    for (const Case& c : cases) {
        const GuillotineLayout layout = BestGuillotineLayout(c.L, c.W, c.a, c.b);
        EXPECT_EQ(layout.Count, c.count) << c.name;
        EXPECT_EQ(BruteForce(std::max(c.L, c.W), c.a, c.b).at(c.L, c.W).count, c.count) << c.name;
        EXPECT_TRUE(drawable(layout, c.L, c.W, c.a, c.b)) << c.name;
        EXPECT_TRUE(separable(layout, c.L, c.W)) << c.name;
    }
    EXPECT_EQ(GuillotineUpperBound(13, 8, 3, 2), 17);
}

TEST(GuillotineTest, FewestBlocksAmongEqualCounts) {
    struct Case {
        const char* name;
        int L, W, a, b;
        std::int64_t count;
        std::size_t blocks;
    };
    const Case cases[] = {
        // Cutting 12 x 6 in half gives 2 + 2 as well; one grid needs fewer cuts.
        {"one grid rather than halves", 12, 6, 6, 3, 4, 1},
        {"square pieces are one grid", 30, 20, 10, 10, 6, 1},
        // One grid holds at most 9 of these; the 10 take a lengthwise and a
        // turned block.
        {"mixed orientations need two blocks", 1194, 889, 318, 270, 10, 2},
    };
    for (const Case& c : cases) {
        const GuillotineLayout layout = BestGuillotineLayout(c.L, c.W, c.a, c.b);
        EXPECT_EQ(layout.Count, c.count) << c.name;
        EXPECT_EQ(layout.Blocks.size(), c.blocks) << c.name;
        EXPECT_TRUE(drawable(layout, c.L, c.W, c.a, c.b)) << c.name;
    }
}

TEST(GuillotineTest, NothingFitsOrNoPiece) {
    struct Case {
        const char* name;
        int L, W, a, b;
        bool computed;
    };
    const Case cases[] = {
        {"zero usable length", 0, 889, 285, 210, true},
        {"negative usable sides", -10, -20, 1, 1, true},
        {"piece larger than the area", 200, 150, 285, 210, true},
        {"no piece side", 100, 100, 0, 0, false},
        {"no short side", 100, 100, 5, 0, false},
        {"no long side", 100, 100, 0, 5, false},
    };
    for (const Case& c : cases) {
        const GuillotineLayout layout = BestGuillotineLayout(c.L, c.W, c.a, c.b);
        EXPECT_EQ(layout.Computed, c.computed) << c.name;
        EXPECT_EQ(layout.Count, 0) << c.name;
        EXPECT_TRUE(layout.Blocks.empty()) << c.name;
        EXPECT_TRUE(layout.Tree.empty()) << c.name;
    }
}

// Sheets and pieces the old budgeted search gave up on, and the largest
// sheet of the smallest pieces: each gets its count, a drawable layout
// and, where searched, the proof.
TEST(GuillotineTest, EveryInputInRangeGetsALayout) {
    struct Case {
        const char* name;
        int L, W, a, b;
        std::int64_t count;
        bool proven;
    };
    const Case cases[] = {
        // Two grids reach the bound of 1000 x 700 / 35 exactly.
        {"7 x 5 on 1000 x 700, full", 1000, 700, 7, 5, 20000, true},
        {"44 x 33 just over the old step budget", 1090, 650, 44, 33, 486, true},
        {"one millimetre pieces on the largest sheet", 10000, 10000, 1, 1, 100000000, true},
        {"1 x 2 on the largest sheet", 10000, 10000, 2, 1, 50000000, true},
        {"a long thin strip of small pieces", 10000, 3, 2, 1, 15000, true},
        {"3 x 2 on the largest sheet", 10000, 10000, 3, 2, 16666666, true},
        // ab = 231 is past the strips' checked base: the count is the
        // search's (the whole search, too slow here, finds the same), but
        // checked, not proven.
        {"21 x 11 cut down by strips", 2000, 1500, 21, 11, 12982, false},
    };
    for (const Case& c : cases) {
        const GuillotineLayout layout = BestGuillotineLayout(c.L, c.W, c.a, c.b);
        EXPECT_TRUE(layout.Computed) << c.name;
        EXPECT_EQ(layout.Proven, c.proven) << c.name;
        EXPECT_EQ(layout.Count, c.count) << c.name;
        EXPECT_EQ(BestGuillotineCount(c.L, c.W, c.a, c.b), c.count) << c.name;
        EXPECT_EQ(FindGuillotineCount(c.L, c.W, c.a, c.b),
                  (FoundGuillotineCount{c.count, c.proven}))
            << c.name;
        EXPECT_TRUE(drawable(layout, c.L, c.W, c.a, c.b)) << c.name;
        EXPECT_TRUE(separable(layout, c.L, c.W)) << c.name;
    }
}

// The largest sheet of pieces no two grids fill as far as the bound: the
// part searched is small, the rest whole strips, and the count proven.
TEST(GuillotineTest, TheLargestSheetsAreSolvedExactly) {
    struct Case {
        const char* name;
        int L, W, a, b;
    };
    const Case cases[] = {
        {"13 x 11 on the largest sheet", 10000, 10000, 13, 11},
        {"7 x 3 past where the whole search took seconds", 1700, 1240, 7, 3},
        {"a long narrow sheet", 10000, 40, 7, 3},
        {"pieces with a common divisor", 9999, 7777, 26, 22},
    };
    for (const Case& c : cases) {
        const GuillotineLayout layout = BestGuillotineLayout(c.L, c.W, c.a, c.b);
        EXPECT_TRUE(layout.Computed) << c.name;
        EXPECT_TRUE(layout.Proven) << c.name;
        EXPECT_GE(layout.Count, twoBlockCount(c.L, c.W, c.a, c.b)) << c.name;
        EXPECT_LE(layout.Count, GuillotineUpperBound(c.L, c.W, c.a, c.b)) << c.name;
        EXPECT_EQ(layout.Count, ReducedGuillotineLayout(c.L, c.W, c.a, c.b).Count) << c.name;
        EXPECT_EQ(layout.Count, BestGuillotineCount(c.L, c.W, c.a, c.b)) << c.name;
        EXPECT_TRUE(drawable(layout, c.L, c.W, c.a, c.b)) << c.name;
        EXPECT_TRUE(separable(layout, c.L, c.W)) << c.name;
    }
}

// The reduced search (a part under 2ab searched, whole strips of ab added)
// against every cut tried, on sheets several strips wide.
TEST(GuillotineTest, ReducedSheetsMatchEveryCutTried) {
    constexpr int size = 64;
    const std::pair<int, int> pieces[] = {{3, 2}, {4, 3}, {5, 2}, {5, 3}, {7, 3},
                                          {5, 4}, {7, 4}, {6, 4}, {9, 6}, {4, 1}};
    for (const auto& [a, b] : pieces) {
        const BruteForce brute(size, a, b);
        for (int L = 1; L <= size; ++L) {
            for (int W = 1; W <= size; ++W) {
                const std::string name = "area " + std::to_string(L) + "x" + std::to_string(W) +
                                         ", piece " + std::to_string(a) + "x" + std::to_string(b);
                const GuillotineLayout layout = ReducedGuillotineLayout(L, W, a, b);
                ASSERT_EQ(layout.Count, brute.at(L, W).count) << name;
                ASSERT_TRUE(drawable(layout, L, W, a, b)) << name;
                ASSERT_TRUE(separable(layout, L, W)) << name;
                if (!layout.Blocks.empty()) {
                    ASSERT_EQ(layout.Blocks[0].Left, 0) << name;
                    ASSERT_EQ(layout.Blocks[0].Top, 0) << name;
                }
            }
        }
    }
}

// The reduction rests on one step: a part longer than 2ab - a - b holds
// exactly the pieces of the part ab shorter plus those of one strip ab
// wide, the longest length up to its height that a column of pieces fills. By
// induction on the sheet (a cut through a longer part leaves a part that is
// longer still, or two parts under it) the step holds everywhere once it
// holds on parts under 2ab - a - b + 1 wide and under 4ab high: checked here
// for every piece of coprime sides whose product is at most
// GuillotineCheckedProduct, by a plain search of every cut.
TEST(GuillotineTest, TheStripStepHoldsForEveryCheckedPiece) {
    const auto filled = [](int z, int a, int b) {
        int most = 0;
        for (int i = 0; i * a <= z; ++i) {
            most = std::max(most, i * a + (z - i * a) / b * b);
        }
        return most;
    };
    int checked = 0;
    for (int a = 1; a <= GuillotineCheckedProduct; ++a) {
        for (int b = 1; b <= a && a * b <= GuillotineCheckedProduct; ++b) {
            if (std::gcd(a, b) != 1) {
                continue;
            }
            const int ab = a * b;
            const int least = std::max(0, ab - a - b + 1);
            const int wide = least + ab - 1;
            const int high = 2 * least + 2 * ab - 2;
            // Each count twice, by width and by height, so that both loops
            // over cuts read memory in order.
            std::vector<int> byWidth(std::size_t(wide + 1) * std::size_t(high + 1));
            std::vector<int> byHeight(byWidth.size());
            const auto at = [&](int x, int y) -> int {
                return byWidth[std::size_t(x) * std::size_t(high + 1) + std::size_t(y)];
            };
            for (int x = 0; x <= wide; ++x) {
                const int* column = &byWidth[std::size_t(x) * std::size_t(high + 1)];
                for (int y = 0; y <= high; ++y) {
                    const int* row = &byHeight[std::size_t(y) * std::size_t(wide + 1)];
                    int best = std::max((x / a) * (y / b), (x / b) * (y / a));
                    for (int c = 1; c <= x / 2; ++c) {
                        best = std::max(best, row[c] + row[x - c]);
                    }
                    for (int c = 1; c <= y / 2; ++c) {
                        best = std::max(best, column[c] + column[y - c]);
                    }
                    byWidth[std::size_t(x) * std::size_t(high + 1) + std::size_t(y)] = best;
                    byHeight[std::size_t(y) * std::size_t(wide + 1) + std::size_t(x)] = best;
                }
            }
            for (int x = 0; x <= wide; ++x) {
                for (int y = least + ab; y <= high; ++y) {
                    ASSERT_EQ(at(x, y), at(x, y - ab) + filled(x, a, b))
                        << "piece " << a << "x" << b << ", part " << x << "x" << y;
                }
            }
            ++checked;
        }
    }
    // Every coprime pair up to the product was reached, the largest included.
    EXPECT_GT(checked, GuillotineCheckedProduct);
}

TEST(GuillotineTest, UpperBound) {
    struct Case {
        const char* name;
        int L, W, a, b;
        std::int64_t bound;
    };
    const Case cases[] = {
        {"nothing usable", 0, 100, 3, 2, 0},
        {"exact fit", 12, 6, 3, 2, 12},
        // 13 x 13 of 3 x 2: strips of 3 waste 1 x 1, of 2 waste 1 x 1: 168 / 6.
        {"one corner lost", 13, 13, 3, 2, 28},
        // 2000 x 2000 of 13 x 11: 13-strips leave 11 x 11 = 121.
        {"the 13 strips bind", 2000, 2000, 13, 11, (4000000 - 121) / 143},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GuillotineUpperBound(c.L, c.W, c.a, c.b), c.bound) << c.name;
        EXPECT_EQ(GuillotineUpperBound(c.L, c.W, c.b, c.a), c.bound) << c.name;
    }
}

TEST(GuillotineTest, AStoppedSearchGivesNothingAndAGoingOneTheSameLayout) {
    // 46 x 33 on 989 x 687 is among the slowest realistic searches: no two
    // grids reach its bound.
    std::atomic<bool> stop{true};
    EXPECT_FALSE(BestGuillotineLayout(989, 687, 46, 33, stop).has_value());
    stop = false;
    const auto going = BestGuillotineLayout(989, 687, 46, 33, stop);
    ASSERT_TRUE(going.has_value());
    const GuillotineLayout plain = BestGuillotineLayout(989, 687, 46, 33);
    EXPECT_EQ(going->Count, plain.Count);
    EXPECT_EQ(going->Blocks.size(), plain.Blocks.size());
    EXPECT_TRUE(drawable(*going, 989, 687, 46, 33));
}

namespace {

// The gains worked out the plain way: every value of every input tried in
// turn, each count from the every-cut table.
std::vector<LayoutGain> bruteGains(const LayoutInputs& in) {
    const auto count = [](const LayoutInputs& job) {
        LayoutWorkingState s;
        DeriveSizes(job, s);
        const int L = int(s.FUsableLength);
        const int W = int(s.FUsableWidth);
        if (L <= 0 || W <= 0) {
            return 0;
        }
        const BruteForce brute(std::max(L, W), int(s.FPieceLong), int(s.FPieceShort));
        return brute.at(L, W).count;
    };
    const int optimum = count(in);
    std::vector<LayoutGain> gains;
    const auto tryValues = [&](LayoutInput input, std::int16_t LayoutInputs::*member,
                               std::vector<int> values) {
        for (const int v : values) {
            LayoutInputs job = in;
            job.*member = std::int16_t(v);
            const int n = count(job);
            if (n > optimum) {
                gains.push_back(
                    LayoutGain{input, v, std::abs(v - int(in.*member)), n, n - optimum});
                return;
            }
        }
    };
    const auto less = [](int v, int least, bool toZero) {
        std::vector<int> values;
        for (int d = 1; d <= 5 && v - d >= least; ++d) {
            values.push_back(v - d);
        }
        if (toZero && v > 5) {
            values.push_back(0);
        }
        return values;
    };
    const auto more = [](int v) {
        std::vector<int> values;
        for (int d = 1; d <= 20 && v + d <= 10000; ++d) {
            values.push_back(v + d);
        }
        return values;
    };
    tryValues(LayoutInput::Bleed, &LayoutInputs::BL, less(in.BL, 0, true));
    tryValues(LayoutInput::GripperLength, &LayoutInputs::GL, less(in.GL, 0, true));
    tryValues(LayoutInput::GripperWidth, &LayoutInputs::GW, less(in.GW, 0, true));
    tryValues(LayoutInput::PieceA, &LayoutInputs::PA, less(in.PA, 1, false));
    tryValues(LayoutInput::PieceB, &LayoutInputs::PB, less(in.PB, 1, false));
    tryValues(LayoutInput::SheetLength, &LayoutInputs::SL, more(in.SL));
    tryValues(LayoutInput::SheetWidth, &LayoutInputs::SW, more(in.SW));
    std::stable_sort(gains.begin(), gains.end(),
                     [](const LayoutGain& a, const LayoutGain& b) { return a.Change < b.Change; });
    if (gains.size() > 3) {
        gains.resize(3);
    }
    return gains;
}

std::string gainsText(const std::vector<LayoutGain>& gains) {
    std::string text;
    for (const LayoutGain& g : gains) {
        text += GainText(g) + "\n";
    }
    return text;
}

} // namespace

TEST(LayoutGainTest, MatchesEveryValueTriedOnSmallSheets) {
    struct Case {
        const char* name;
        LayoutInputs in;
    };
    const Case cases[] = {
        {"bled small cards", {60, 45, 8, 5, 1, 0, 0}},
        {"grippers both ways", {64, 50, 9, 6, 0, 3, 2}},
        {"square pieces", {55, 41, 7, 7, 1, 2, 0}},
        {"nothing fits yet", {20, 15, 18, 14, 1, 0, 0}},
        {"a large bleed", {70, 60, 6, 4, 7, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto fast = SmallestGains(c.in, GuillotineOptimum(c.in), 3);
        ASSERT_TRUE(fast.has_value()) << c.name;
        EXPECT_EQ(gainsText(*fast), gainsText(bruteGains(c.in))) << c.name;
    }
    // The tables agree on something: the bled cards do gain.
    EXPECT_FALSE(bruteGains(cases[0].in).empty());
    EXPECT_EQ(GainText(LayoutGain{LayoutInput::Bleed, 2, 1, 36, 8}), "出血改为 2：多 8 张");
}

TEST(LayoutGainTest, RandomJobsMatchEveryValueTried) {
    std::mt19937 random(24);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int job = 0; job < 40; ++job) {
        const LayoutInputs in{std::int16_t(pick(20, 70)), std::int16_t(pick(20, 70)),
                              std::int16_t(pick(3, 20)),  std::int16_t(pick(3, 20)),
                              std::int16_t(pick(0, 3)),   std::int16_t(pick(0, 4)),
                              std::int16_t(pick(0, 4))};
        const auto fast = SmallestGains(in, GuillotineOptimum(in), 3);
        ASSERT_TRUE(fast.has_value()) << "job " << job;
        ASSERT_EQ(gainsText(*fast), gainsText(bruteGains(in)))
            << "job " << job << ": " << in.SL << "x" << in.SW << " piece " << in.PA << "x" << in.PB
            << " bleed " << in.BL << " grippers " << in.GL << "," << in.GW;
    }
}

TEST(LayoutGainTest, CountNotes) {
    SetDecimalSeparator('.');
    const std::vector<LayoutGain> two{{LayoutInput::Bleed, 2, 1, 18, 8},
                                      {LayoutInput::SheetWidth, 900, 11, 12, 2}};
    struct Case {
        const char* name;
        std::int64_t shown, optimum;
        bool proven;
        std::vector<LayoutGain> gains;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"still searching", 9, -1, false, {}, {}},
        {"the count is the most", 16, 16, true, {}, {"16 张已是最多"}},
        {"a guillotine layout holds more",
         9,
         10,
         true,
         two,
         {"另一种切法可开 10 张，已是最多",
          "可多排：出血改为 2：多 8 张；上机纸张宽改为 900：多 2 张"}},
        {"checked, not proven, and more",
         50,
         60,
         false,
         {},
         {"另一种切法可开 60 张，应已是最多（已核对，未证明）"}},
        {"checked, not proven, and equal",
         60,
         60,
         false,
         {},
         {"60 张应已是最多（已核对，未证明）"}},
        {"nothing fits, a change would", 0, 0, true, {two[0]}, {"可多排：出血改为 2：多 8 张"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountNotes(c.shown, c.optimum, c.proven, c.gains), c.notes) << c.name;
    }
}
