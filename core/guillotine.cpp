#include "guillotine.h"

#include <algorithm>

namespace tolvane {

namespace {

constexpr std::int32_t LongestSide = 1 << 20;

// The lengths a stack of pieces can fill exactly along one side, plus the
// side itself, ascending; and for every length up to the side the index of
// the longest of them that fits in it. Any guillotine layout can be pushed
// towards the corner until every cut lies at such a length.
struct CutPositions {
    std::vector<std::int32_t> Lengths;
    std::vector<std::int32_t> FloorIndex;

    std::int32_t size() const { return static_cast<std::int32_t>(Lengths.size()); }
    std::int32_t reduce(std::int32_t length) const { return FloorIndex[std::size_t(length)]; }
};

CutPositions cutPositions(std::int32_t side, std::int32_t a, std::int32_t b) {
    CutPositions positions;
    std::vector<char> fills(std::size_t(side) + 1, 0);
    positions.FloorIndex.resize(std::size_t(side) + 1);
    fills[0] = 1;
    for (std::int32_t x = 0; x <= side; ++x) {
        if (x > 0) {
            fills[std::size_t(x)] =
                (x >= a && fills[std::size_t(x - a)]) || (x >= b && fills[std::size_t(x - b)]);
        }
        if (fills[std::size_t(x)] || x == side) {
            positions.Lengths.push_back(x);
        }
        positions.FloorIndex[std::size_t(x)] = positions.size() - 1;
    }
    return positions;
}

// Cuts tried over all states along one side: a cut at c and one at x - c
// give the same pair of parts, so only cuts up to half of x are tried.
std::int64_t cutsAlong(const CutPositions& positions) {
    std::int64_t cuts = 0;
    for (const std::int32_t x : positions.Lengths) {
        cuts += positions.reduce(x / 2);
    }
    return cuts;
}

enum class Choice : std::uint8_t { LongAlongLength, ShortAlongLength, CutAcross, CutAlong };

struct State {
    std::int64_t Count = 0;
    std::int32_t Blocks = 0;
    Choice How = Choice::LongAlongLength;
    std::int32_t Cut = 0; // index of the cut position
};

bool better(std::int64_t count, std::int32_t blocks, const State& than) {
    return count > than.Count || (count == than.Count && blocks < than.Blocks);
}

class Search {
  public:
    Search(const CutPositions& along, const CutPositions& across, std::int32_t pieceLong,
           std::int32_t pieceShort)
        : FX(along), FY(across), FLong(pieceLong), FShort(pieceShort),
          FStates(std::size_t(along.size()) * std::size_t(across.size())) {}

    void run() {
        for (std::int32_t i = 0; i < FX.size(); ++i) {
            for (std::int32_t j = 0; j < FY.size(); ++j) {
                solve(i, j);
            }
        }
    }

    const State& at(std::int32_t i, std::int32_t j) const {
        return FStates[std::size_t(i) * std::size_t(FY.size()) + std::size_t(j)];
    }

    // Appends the blocks of state (i, j), placed at (left, top), and the
    // nodes that separate them; returns its node, or -1 when it holds no
    // piece.
    std::int32_t collect(std::int32_t i, std::int32_t j, std::int32_t left, std::int32_t top,
                         std::vector<GuillotineBlock>& blocks,
                         std::vector<GuillotineNode>& tree) const {
        const State& s = at(i, j);
        if (s.Count == 0) {
            return -1;
        }
        const auto node = static_cast<std::int32_t>(tree.size());
        tree.emplace_back();
        const std::int32_t x = FX.Lengths[std::size_t(i)];
        const std::int32_t y = FY.Lengths[std::size_t(j)];
        GuillotineNode made;
        switch (s.How) {
        case Choice::LongAlongLength:
        case Choice::ShortAlongLength: {
            const bool longAlong = s.How == Choice::LongAlongLength;
            GuillotineBlock block;
            block.Left = left;
            block.Top = top;
            block.PieceWidth = longAlong ? FLong : FShort;
            block.PieceHeight = longAlong ? FShort : FLong;
            block.Columns = x / block.PieceWidth;
            block.Rows = y / block.PieceHeight;
            made.Block = static_cast<std::int32_t>(blocks.size());
            blocks.push_back(block);
            break;
        }
        case Choice::CutAcross: {
            const std::int32_t c = FX.Lengths[std::size_t(s.Cut)];
            made.Cut = GuillotineNode::Split::X;
            made.At = left + c;
            made.First = collect(s.Cut, j, left, top, blocks, tree);
            made.Second = collect(FX.reduce(x - c), j, left + c, top, blocks, tree);
            break;
        }
        case Choice::CutAlong: {
            const std::int32_t c = FY.Lengths[std::size_t(s.Cut)];
            made.Cut = GuillotineNode::Split::Y;
            made.At = top + c;
            made.First = collect(i, s.Cut, left, top, blocks, tree);
            made.Second = collect(i, FY.reduce(y - c), left, top + c, blocks, tree);
            break;
        }
        }
        tree[std::size_t(node)] = made;
        return node;
    }

  private:
    void solve(std::int32_t i, std::int32_t j) {
        const std::int32_t x = FX.Lengths[std::size_t(i)];
        const std::int32_t y = FY.Lengths[std::size_t(j)];
        State best;
        best.Count = std::int64_t(x / FLong) * (y / FShort);
        best.Blocks = best.Count > 0 ? 1 : 0;
        if (FShort != FLong) {
            const std::int64_t turned = std::int64_t(x / FShort) * (y / FLong);
            if (turned > best.Count) {
                best.Count = turned;
                best.Blocks = 1;
                best.How = Choice::ShortAlongLength;
            }
        }
        const std::int32_t lastAcross = FX.reduce(x / 2);
        for (std::int32_t k = 1; k <= lastAcross; ++k) {
            const State& first = at(k, j);
            const State& second = at(FX.reduce(x - FX.Lengths[std::size_t(k)]), j);
            if (better(first.Count + second.Count, first.Blocks + second.Blocks, best)) {
                best = State{first.Count + second.Count, first.Blocks + second.Blocks,
                             Choice::CutAcross, k};
            }
        }
        const std::int32_t lastAlong = FY.reduce(y / 2);
        for (std::int32_t k = 1; k <= lastAlong; ++k) {
            const State& first = at(i, k);
            const State& second = at(i, FY.reduce(y - FY.Lengths[std::size_t(k)]));
            if (better(first.Count + second.Count, first.Blocks + second.Blocks, best)) {
                best = State{first.Count + second.Count, first.Blocks + second.Blocks,
                             Choice::CutAlong, k};
            }
        }
        FStates[std::size_t(i) * std::size_t(FY.size()) + std::size_t(j)] = best;
    }

    const CutPositions& FX;
    const CutPositions& FY;
    std::int32_t FLong;
    std::int32_t FShort;
    std::vector<State> FStates;
};

} // namespace

GuillotineLayout BestGuillotineLayout(std::int32_t usableLength, std::int32_t usableWidth,
                                      std::int32_t pieceLong, std::int32_t pieceShort,
                                      const GuillotineBudget& budget) {
    GuillotineLayout layout;
    if (pieceLong < 1 || pieceShort < 1 || usableLength > LongestSide ||
        usableWidth > LongestSide) {
        return layout;
    }
    if (usableLength <= 0 || usableWidth <= 0) {
        layout.Computed = true;
        return layout;
    }
    const std::int32_t a = std::max(pieceLong, pieceShort);
    const std::int32_t b = std::min(pieceLong, pieceShort);
    // Every multiple of the shorter side is a cut position, so many small
    // pieces are turned away before any position is listed.
    const std::int64_t fewestStates =
        (std::int64_t(usableLength / b) + 1) * (std::int64_t(usableWidth / b) + 1);
    if (fewestStates > budget.States) {
        return layout;
    }
    const CutPositions along = cutPositions(usableLength, a, b);
    const CutPositions across = cutPositions(usableWidth, a, b);
    const std::int64_t states = std::int64_t(along.size()) * across.size();
    const std::int64_t steps = cutsAlong(along) * across.size() + cutsAlong(across) * along.size();
    if (states > budget.States || steps > budget.Steps) {
        return layout;
    }
    Search search(along, across, a, b);
    search.run();
    const std::int32_t top = along.size() - 1;
    const std::int32_t right = across.size() - 1;
    layout.Computed = true;
    layout.Count = search.at(top, right).Count;
    search.collect(top, right, 0, 0, layout.Blocks, layout.Tree);
    return layout;
}

} // namespace tolvane
