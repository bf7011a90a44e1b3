#pragma once

// What the parts of the guillotine search share, for guillotine*.cpp only:
// the bound, the cut positions and the search over them, the layouts of
// one or two grids, the strips a large sheet is cut down by, and the plan
// that ties them together. Lengths are in the piece sides' common unit.

#include "guillotine.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tolvane::guillotine_detail {

constexpr std::int32_t LongestSide = 1 << 20;

// No guillotine layout of a x b pieces in an x by y area holds more
// (guillotine_bound.cpp).
std::int64_t upperBound(std::int64_t x, std::int64_t y, std::int64_t a, std::int64_t b);

// ---- The search (guillotine_search.cpp) ----

// The reduced raster points along one side: the lengths a stack of pieces
// fills exactly (the normal positions) that are also the largest such
// length below the side less another one; and for every length up to the
// side the index of the longest of them that fits in it. Some best layout
// has all its cuts there, pushed towards the near corner.
struct CutPositions {
    std::vector<std::int32_t> Lengths;
    std::vector<std::int32_t> FloorIndex;

    std::int32_t size() const { return static_cast<std::int32_t>(Lengths.size()); }
    std::int32_t reduce(std::int32_t length) const { return FloorIndex[std::size_t(length)]; }
};

CutPositions cutPositions(std::int32_t side, std::int32_t a, std::int32_t b);

// Every length up to the side that a stack of pieces fills exactly: more
// positions than the reduced ones, but with them every layout of the
// fewest cuts is among those the search can build, as it cuts each part
// down to the pieces it holds.
CutPositions normalPositions(std::int32_t side, std::int32_t a, std::int32_t b);

// The cuts the search would try, over all its parts.
std::int64_t searchSteps(const CutPositions& along, const CutPositions& across);

// TrimAcross and TrimAlong: one cut through the whole part takes off its
// far side as waste, and what is left is laid out as a part of its own.
enum class Choice : std::uint8_t {
    LongAlongLength,
    ShortAlongLength,
    CutAcross,
    CutAlong,
    TrimAcross,
    TrimAlong
};

// The pieces of waste a grid of w x h pieces leaves in a part x by y: a
// trim at each side it does not fill, or the whole part when it holds no
// piece. `longerX` and `longerY`: the part really runs further that way
// than x and y say, so that side needs a trim whatever the grid.
std::int32_t gridWaste(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, bool longerX,
                       bool longerY);

// A part's count and fewest blocks; the search finds them, and among the
// choices that reach them the one that leaves the fewest pieces of waste
// (so the fewest cuts: a cut parts one stock in two) is picked afterwards.
struct State {
    std::int32_t Count = 0;
    std::int32_t Blocks = 0;
    std::int32_t Cut = 0; // index of the cut position
    Choice How = Choice::LongAlongLength;
};

// Every part keeps only its count (twice, in the order each loop reads
// them) and its blocks; the choice that made them is found again, among
// equals the one of least waste, for the few parts the best layout is
// built from.
class Search {
  public:
    Search(const CutPositions& along, const CutPositions& across, std::int32_t pieceLong,
           std::int32_t pieceShort);

    // False when `stop` was seen set before every part was solved.
    bool run(const std::atomic<bool>* stop);

    std::int32_t count(std::int32_t i, std::int32_t j) const { return FCounts[index(i, j)]; }

    // From now on collect() takes the first choice that reaches a part's
    // count and blocks, in the order the search tries them, whatever its waste.
    void takeFirstFound() {
        FFirstFound = true;
        FTies.clear();
    }

    // Appends the blocks of part (i, j), placed at (left, top), and the
    // nodes that separate them, every length times `unit`; returns its
    // node, or -1 when it holds no piece. `longerX`, `longerY`: the part
    // really runs further than its cut position says.
    std::int32_t collect(std::int32_t i, std::int32_t j, bool longerX, bool longerY,
                         std::int32_t left, std::int32_t top, std::int32_t unit,
                         std::vector<GuillotineBlock>& blocks, std::vector<GuillotineNode>& tree);

  private:
    std::size_t index(std::int32_t i, std::int32_t j) const {
        return std::size_t(i) * std::size_t(FY.size()) + std::size_t(j);
    }

    State grid(std::int32_t x, std::int32_t y, Choice how) const;
    State bestGrid(std::int32_t x, std::int32_t y) const;
    State split(std::int32_t first, std::int32_t second, std::int32_t firstBlocks,
                std::int32_t secondBlocks, Choice how, std::int32_t k) const;
    State across(std::int32_t i, std::int32_t j, std::int32_t k) const;
    State along(std::int32_t i, std::int32_t j, std::int32_t k) const;
    void solve(std::int32_t i, std::int32_t j);

    // Among the choices that reach part (i, j)'s count and blocks, the one
    // whose layout leaves the fewest pieces of waste, and how many. Once
    // TieSteps are spent, the first choice found is taken instead, so that
    // a sheet of very many equal ways costs no more than the search.
    struct Tie {
        std::int32_t Waste = 0;
        State Choice;
    };
    Tie leastWaste(std::int32_t i, std::int32_t j, bool longerX, bool longerY);

    // About a few milliseconds and megabytes of choosing among equal layouts.
    static constexpr std::int64_t TieSteps = 5'000'000;
    static constexpr std::size_t MostTies = 250'000;

    const CutPositions& FX;
    const CutPositions& FY;
    std::int32_t FLong;
    std::int32_t FShort;
    std::vector<std::int32_t> FCounts;       // [i][j]
    std::vector<std::int32_t> FCountsAcross; // [j][i], the same counts
    std::vector<std::uint16_t> FBlocks;      // [i][j]
    std::unordered_map<std::uint64_t, Tie> FTies;
    std::int64_t FTieSteps = 0;
    bool FFirstFound = false;
};

// ---- One or two grids (guillotine_grids.cpp) ----

// The best layout of at most two grids, side by side or one above the
// other, each of one orientation: the most pieces, then the fewest blocks,
// then the fewest pieces of waste; found in time linear in the sides.
struct TwoGrids {
    std::int64_t Count = 0;
    std::int32_t Blocks = 0;
    std::int32_t Waste = 0;
    bool Across = true;     // the grids side by side (a cut across the length)
    std::int32_t First = 0; // columns (or rows) of the first grid, long side along the length
    // Both grids stop short of the far side across the cut at the same
    // place, so one trim there serves them both.
    bool SharedTrim = false;
};

// `longerX`, `longerY`: the area runs a fraction of a unit further.
TwoGrids bestTwoGrids(std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t b,
                      bool longerX = false, bool longerY = false);

// The layouts of one or two grids with the count and blocks of `best`,
// fewest pieces of waste first, and among equals in the order the search
// prefers them.
std::vector<TwoGrids> equalTwoGrids(const TwoGrids& best, std::int32_t x, std::int32_t y,
                                    std::int32_t a, std::int32_t b, bool longerX, bool longerY);

// The layout of `t` in the usable area, every length times `unit`.
void placeTwoGrids(const TwoGrids& t, std::int32_t x, std::int32_t y, std::int32_t a,
                   std::int32_t b, std::int32_t unit, GuillotineLayout& layout);

// ---- The strips of a large sheet (guillotine_strips.cpp) ----

// The largest length up to z that a row of pieces fills exactly, as i
// pieces of side a and j of side b (one side alone where that fills it as
// far, so that it is one grid).
struct Filled {
    std::int64_t Length = 0, OfA = 0, OfB = 0;
};

Filled filledUpTo(std::int64_t z, std::int64_t a, std::int64_t b);

// Up to this many cuts the search runs over every length pieces fill, so
// that the fewest cuts are found as well as the most pieces.
constexpr std::int64_t NormalSteps = 2'000'000;

struct Reduction {
    std::int32_t X = 0, Y = 0;     // the part searched, from the corner
    std::int64_t StripsAcross = 0; // strips ab wide right of it, full height
    std::int64_t StripsAlong = 0;  // strips ab high below it, its width
};

Reduction reduction(std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t b);

inline bool reduces(const Reduction& r) {
    return r.StripsAcross > 0 || r.StripsAlong > 0;
}

// Whether the count of a sheet cut down by `r` is proven: nothing was cut
// off, or the strip step is checked for these pieces; otherwise the count
// rests on a step checked off-line only.
bool provenReduction(const Reduction& r, std::int32_t a, std::int32_t b);

// Whether to search the reduced part rather than the whole area.
bool worthReducing(const Reduction& r, std::int64_t wholeSteps, std::int32_t a, std::int32_t b);

// Adds the grids that fill a part `across` by `along` (units) whose side
// `across` is a whole number of ab: rows of pieces lying each way, as many
// as the filled length of `along` allows; `alongIsY` when `along` runs
// down the sheet. Returns the part's node, or -1 when it holds nothing.
std::int32_t addStrips(std::int32_t left, std::int32_t top, std::int64_t across, std::int64_t along,
                       bool alongIsY, std::int32_t a, std::int32_t b, std::int32_t unit,
                       GuillotineLayout& layout);

// ---- The plan and the layout built from it (guillotine.cpp) ----

// Every cut of some best layout lies at a sum of piece sides, so all lie
// on multiples of the sides' common divisor: the search runs in that unit,
// on far fewer positions. The usable sides, then the piece's longer and
// shorter side, in that unit.
struct CommonUnit {
    std::int32_t Unit, X, Y, A, B;
};

enum class Goal { Layout, Count, ReducedLayout };

// What the search of an area takes: the area in the common unit, the two
// grids, and where no two grids reach the bound, the part to search and
// its cut positions.
struct Plan {
    CommonUnit Sizes{};
    bool LongerX = false, LongerY = false; // the area runs a fraction of a unit further
    std::int64_t Most = 0;
    TwoGrids Two;
    bool Searched = false;
    Reduction Part;
    CutPositions Along, Across;
};

// None when nothing can be searched: a piece side below 1, a side beyond
// LongestSide, or an empty area.
std::optional<Plan> plan(std::int32_t usableLength, std::int32_t usableWidth,
                         std::int32_t pieceLong, std::int32_t pieceShort, Goal goal);

// The layout of the searched part, its strips and the tree over them.
GuillotineLayout build(const Plan& p, Search& search);

// ---- The equal layouts (guillotine_equal.cpp) ----

// The best layout first, then up to most - 1 others of its count and
// blocks; none when stopped.
std::optional<std::vector<GuillotineLayout>>
layouts(std::int32_t usableLength, std::int32_t usableWidth, std::int32_t pieceLong,
        std::int32_t pieceShort, const std::atomic<bool>* stop, std::size_t most,
        Goal goal = Goal::Layout);

} // namespace tolvane::guillotine_detail
