#include "guillotine_internal.h"

#include <algorithm>
#include <limits>

namespace tolvane::guillotine_detail {

namespace {

bool better(std::int32_t count, std::int32_t blocks, const State& than) {
    return count > than.Count || (count == than.Count && blocks < than.Blocks);
}

// Block counts are kept in 16 bits, so that the largest searches fit in
// memory; a layout of more blocks than that ties on blocks, never on count.
constexpr std::int32_t MostBlocks = 0xFFFF;

std::int32_t blocksOf(std::int32_t first, std::int32_t second) {
    return std::min(first + second, MostBlocks);
}

} // namespace

CutPositions cutPositions(std::int32_t side, std::int32_t a, std::int32_t b) {
    std::vector<char> normal(std::size_t(side) + 1, 0);
    std::vector<std::int32_t> below(std::size_t(side) + 1, 0); // largest normal length <= x
    normal[0] = 1;
    for (std::int32_t x = 1; x <= side; ++x) {
        normal[std::size_t(x)] =
            (x >= a && normal[std::size_t(x - a)]) || (x >= b && normal[std::size_t(x - b)]);
        below[std::size_t(x)] = normal[std::size_t(x)] ? x : below[std::size_t(x - 1)];
    }
    std::vector<char> raster(std::size_t(side) + 1, 0);
    raster[0] = 1;
    for (std::int32_t n = 0; n <= side; ++n) {
        if (normal[std::size_t(n)]) {
            raster[std::size_t(below[std::size_t(side - n)])] = 1;
        }
    }
    CutPositions positions;
    positions.FloorIndex.resize(std::size_t(side) + 1);
    for (std::int32_t x = 0; x <= side; ++x) {
        if (raster[std::size_t(x)]) {
            positions.Lengths.push_back(x);
        }
        positions.FloorIndex[std::size_t(x)] = positions.size() - 1;
    }
    return positions;
}

CutPositions normalPositions(std::int32_t side, std::int32_t a, std::int32_t b) {
    std::vector<char> normal(std::size_t(side) + 1, 0);
    normal[0] = 1;
    CutPositions positions;
    positions.FloorIndex.resize(std::size_t(side) + 1);
    for (std::int32_t x = 0; x <= side; ++x) {
        if (x > 0) {
            normal[std::size_t(x)] =
                (x >= a && normal[std::size_t(x - a)]) || (x >= b && normal[std::size_t(x - b)]);
        }
        if (normal[std::size_t(x)]) {
            positions.Lengths.push_back(x);
        }
        positions.FloorIndex[std::size_t(x)] = positions.size() - 1;
    }
    return positions;
}

std::int64_t searchSteps(const CutPositions& along, const CutPositions& across) {
    std::int64_t steps = 0;
    for (const std::int32_t x : along.Lengths) {
        steps += std::int64_t(along.reduce(x / 2)) * across.size();
    }
    for (const std::int32_t y : across.Lengths) {
        steps += std::int64_t(across.reduce(y / 2)) * along.size();
    }
    return steps;
}

std::int32_t gridWaste(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, bool longerX,
                       bool longerY) {
    const std::int64_t columns = x / w;
    const std::int64_t rows = y / h;
    if (columns == 0 || rows == 0) {
        return (x > 0 || longerX) && (y > 0 || longerY) ? 1 : 0;
    }
    return std::int32_t(longerX || x > columns * w) + std::int32_t(longerY || y > rows * h);
}

Search::Search(const CutPositions& along, const CutPositions& across, std::int32_t pieceLong,
               std::int32_t pieceShort)
    : FX(along), FY(across), FLong(pieceLong), FShort(pieceShort),
      FCounts(std::size_t(along.size()) * std::size_t(across.size()), 0),
      FCountsAcross(FCounts.size(), 0), FBlocks(FCounts.size(), 0) {}

bool Search::run(const std::atomic<bool>* stop) {
    for (std::int32_t i = 0; i < FX.size(); ++i) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            return false;
        }
        for (std::int32_t j = 0; j < FY.size(); ++j) {
            solve(i, j);
        }
    }
    return true;
}

std::int32_t Search::collect(std::int32_t i, std::int32_t j, bool longerX, bool longerY,
                             std::int32_t left, std::int32_t top, std::int32_t unit,
                             std::vector<GuillotineBlock>& blocks,
                             std::vector<GuillotineNode>& tree) {
    if (count(i, j) == 0) {
        return -1;
    }
    const State s = leastWaste(i, j, longerX, longerY).Choice;
    const auto node = static_cast<std::int32_t>(tree.size());
    tree.emplace_back();
    const std::int32_t x = FX.Lengths[std::size_t(i)];
    const std::int32_t y = FY.Lengths[std::size_t(j)];
    GuillotineNode made;
    switch (s.How) {
    case Choice::LongAlongLength:
    case Choice::ShortAlongLength: {
        const bool longAlong = s.How == Choice::LongAlongLength;
        const std::int32_t width = longAlong ? FLong : FShort;
        const std::int32_t height = longAlong ? FShort : FLong;
        GuillotineBlock block;
        block.Left = left * unit;
        block.Top = top * unit;
        block.PieceWidth = width * unit;
        block.PieceHeight = height * unit;
        block.Columns = x / width;
        block.Rows = y / height;
        made.Block = static_cast<std::int32_t>(blocks.size());
        blocks.push_back(block);
        break;
    }
    case Choice::CutAcross: {
        const std::int32_t c = FX.Lengths[std::size_t(s.Cut)];
        made.Cut = GuillotineNode::Split::X;
        made.At = (left + c) * unit;
        const std::int32_t rest = FX.reduce(x - c);
        made.First = collect(s.Cut, j, false, longerY, left, top, unit, blocks, tree);
        made.Second = collect(rest, j, longerX || x - c > FX.Lengths[std::size_t(rest)], longerY,
                              left + c, top, unit, blocks, tree);
        break;
    }
    case Choice::TrimAcross:
        made.Cut = GuillotineNode::Split::X;
        made.At = (left + FX.Lengths[std::size_t(s.Cut)]) * unit;
        made.First = collect(s.Cut, j, false, longerY, left, top, unit, blocks, tree);
        break;
    case Choice::TrimAlong:
        made.Cut = GuillotineNode::Split::Y;
        made.At = (top + FY.Lengths[std::size_t(s.Cut)]) * unit;
        made.First = collect(i, s.Cut, longerX, false, left, top, unit, blocks, tree);
        break;
    case Choice::CutAlong: {
        const std::int32_t c = FY.Lengths[std::size_t(s.Cut)];
        made.Cut = GuillotineNode::Split::Y;
        made.At = (top + c) * unit;
        const std::int32_t rest = FY.reduce(y - c);
        made.First = collect(i, s.Cut, longerX, false, left, top, unit, blocks, tree);
        made.Second = collect(i, rest, longerX, longerY || y - c > FY.Lengths[std::size_t(rest)],
                              left, top + c, unit, blocks, tree);
        break;
    }
    }
    tree[std::size_t(node)] = made;
    return node;
}

State Search::grid(std::int32_t x, std::int32_t y, Choice how) const {
    const bool longAlong = how == Choice::LongAlongLength;
    const std::int32_t width = longAlong ? FLong : FShort;
    const std::int32_t height = longAlong ? FShort : FLong;
    const std::int32_t columns = x / width;
    const std::int32_t rows = y / height;
    if (columns == 0 || rows == 0) {
        return State{};
    }
    return State{columns * rows, 1, 0, how};
}

State Search::bestGrid(std::int32_t x, std::int32_t y) const {
    State best = grid(x, y, Choice::LongAlongLength);
    if (FShort != FLong) {
        const State turned = grid(x, y, Choice::ShortAlongLength);
        if (better(turned.Count, turned.Blocks, best)) {
            best = turned;
        }
    }
    return best;
}

State Search::split(std::int32_t first, std::int32_t second, std::int32_t firstBlocks,
                    std::int32_t secondBlocks, Choice how, std::int32_t k) const {
    return State{first + second, blocksOf(firstBlocks, secondBlocks), k, how};
}

State Search::across(std::int32_t i, std::int32_t j, std::int32_t k) const {
    const std::int32_t rest = FX.reduce(FX.Lengths[std::size_t(i)] - FX.Lengths[std::size_t(k)]);
    return split(count(k, j), count(rest, j), FBlocks[index(k, j)], FBlocks[index(rest, j)],
                 Choice::CutAcross, k);
}

State Search::along(std::int32_t i, std::int32_t j, std::int32_t k) const {
    const std::int32_t rest = FY.reduce(FY.Lengths[std::size_t(j)] - FY.Lengths[std::size_t(k)]);
    return split(count(i, k), count(i, rest), FBlocks[index(i, k)], FBlocks[index(i, rest)],
                 Choice::CutAlong, k);
}

// Splits that already hold as many pieces as the part can hold, in as
// few as two blocks, end the search of the part: no other split has
// fewer blocks than two.
void Search::solve(std::int32_t i, std::int32_t j) {
    const std::int32_t x = FX.Lengths[std::size_t(i)];
    const std::int32_t y = FY.Lengths[std::size_t(j)];
    State best = bestGrid(x, y);
    const auto most = static_cast<std::int32_t>(upperBound(x, y, FLong, FShort));
    const auto full = [&best, most] { return best.Count == most && best.Blocks <= 2; };
    if (best.Count != most) {
        const std::int32_t lastAcross = FX.reduce(x / 2);
        // The counts of the parts of one width lie side by side in
        // their own table, so this loop reads memory in order.
        const std::int32_t* counts = &FCountsAcross[std::size_t(j) * std::size_t(FX.size())];
        for (std::int32_t k = 1; k <= lastAcross && !full(); ++k) {
            const std::int32_t rest = FX.reduce(x - FX.Lengths[std::size_t(k)]);
            if (counts[k] + counts[rest] < best.Count) {
                continue;
            }
            const State made = across(i, j, k);
            if (better(made.Count, made.Blocks, best)) {
                best = made;
            }
        }
        const std::int32_t lastAlong = FY.reduce(y / 2);
        const std::int32_t* row = &FCounts[index(i, 0)];
        for (std::int32_t k = 1; k <= lastAlong && !full(); ++k) {
            const std::int32_t rest = FY.reduce(y - FY.Lengths[std::size_t(k)]);
            if (row[k] + row[rest] < best.Count) {
                continue;
            }
            const State made = along(i, j, k);
            if (better(made.Count, made.Blocks, best)) {
                best = made;
            }
        }
    }
    FCounts[index(i, j)] = best.Count;
    FCountsAcross[std::size_t(j) * std::size_t(FX.size()) + std::size_t(i)] = best.Count;
    FBlocks[index(i, j)] = static_cast<std::uint16_t>(best.Blocks);
}

Search::Tie Search::leastWaste(std::int32_t i, std::int32_t j, bool longerX, bool longerY) {
    const std::int32_t x = FX.Lengths[std::size_t(i)];
    const std::int32_t y = FY.Lengths[std::size_t(j)];
    const std::int32_t wanted = count(i, j);
    if (wanted == 0) {
        return Tie{(x > 0 || longerX) && (y > 0 || longerY) ? 1 : 0, State{}};
    }
    const std::uint64_t key =
        (std::uint64_t(index(i, j)) << 2) | (std::uint64_t(longerX) << 1) | std::uint64_t(longerY);
    if (const auto known = FTies.find(key); known != FTies.end()) {
        return known->second;
    }
    const std::int32_t blocks = FBlocks[index(i, j)];
    const auto reaches = [&](const State& s) { return s.Count == wanted && s.Blocks == blocks; };
    Tie best{std::numeric_limits<std::int32_t>::max(), State{}};
    const auto settled = [&] {
        return best.Choice.Count > 0 &&
               (FFirstFound || FTieSteps > TieSteps || FTies.size() > MostTies);
    };
    const auto consider = [&](const State& s, std::int32_t waste) {
        if (waste < best.Waste) {
            best = Tie{waste, s};
        }
    };
    // The grid the search prefers first, so that it is the one taken
    // once the steps are spent.
    const State preferred = bestGrid(x, y);
    for (const Choice how :
         {preferred.How, preferred.How == Choice::LongAlongLength ? Choice::ShortAlongLength
                                                                  : Choice::LongAlongLength}) {
        const State g = grid(x, y, how);
        if (reaches(g) && !settled()) {
            const bool longAlong = how == Choice::LongAlongLength;
            consider(g, gridWaste(x, y, longAlong ? FLong : FShort, longAlong ? FShort : FLong,
                                  longerX, longerY));
        }
    }
    const std::int32_t lastAcross = FX.reduce(x / 2);
    for (std::int32_t k = 1; k <= lastAcross && !settled(); ++k) {
        if (const State made = across(i, j, k); reaches(made)) {
            const std::int32_t c = FX.Lengths[std::size_t(k)];
            const std::int32_t rest = FX.reduce(x - c);
            const bool longer = longerX || x - c > FX.Lengths[std::size_t(rest)];
            consider(made, leastWaste(k, j, false, longerY).Waste +
                               leastWaste(rest, j, longer, longerY).Waste);
        }
    }
    const std::int32_t lastAlong = FY.reduce(y / 2);
    for (std::int32_t k = 1; k <= lastAlong && !settled(); ++k) {
        if (const State made = along(i, j, k); reaches(made)) {
            const std::int32_t c = FY.Lengths[std::size_t(k)];
            const std::int32_t rest = FY.reduce(y - c);
            const bool longer = longerY || y - c > FY.Lengths[std::size_t(rest)];
            consider(made, leastWaste(i, k, longerX, false).Waste +
                               leastWaste(i, rest, longerX, longer).Waste);
        }
    }
    // A trim shared by the parts beyond it saves their own; the part
    // left holds the same pieces, so it is no wider than needed.
    std::int32_t trims = 0;
    for (std::int32_t k = longerX ? i : i - 1; k >= 0 && count(k, j) == wanted && !settled();
         --k, ++trims) {
        if (FBlocks[index(k, j)] == blocks) {
            consider(State{wanted, blocks, k, Choice::TrimAcross},
                     1 + leastWaste(k, j, false, longerY).Waste);
        }
    }
    for (std::int32_t k = longerY ? j : j - 1; k >= 0 && count(i, k) == wanted && !settled();
         --k, ++trims) {
        if (FBlocks[index(i, k)] == blocks) {
            consider(State{wanted, blocks, k, Choice::TrimAlong},
                     1 + leastWaste(i, k, longerX, false).Waste);
        }
    }
    FTieSteps += lastAcross + lastAlong + trims + 2;
    FTies.emplace(key, best);
    return best;
}

} // namespace tolvane::guillotine_detail
