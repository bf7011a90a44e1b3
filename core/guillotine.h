#pragma once

// The best guillotine layout of identical pieces, rotation allowed: every
// piece is reached by a sequence of straight cuts running edge to edge, as a
// guillotine cutter makes them. Found by dynamic programming over the cut
// positions that are sums of piece sides.

#include <cstdint>
#include <vector>

namespace tolvane {

// A full grid of identically oriented pieces, in millimetres from the usable
// area's top-left corner; PieceWidth runs along the length.
struct GuillotineBlock {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t PieceWidth = 0;
    std::int32_t PieceHeight = 0;
    std::int32_t Rows = 0;
    std::int32_t Columns = 0;

    std::int64_t PieceCount() const { return std::int64_t(Rows) * Columns; }
};

// One rectangle of a guillotine layout: either one block, or two parts
// either side of one straight cut running through the whole rectangle.
struct GuillotineNode {
    enum class Split : std::uint8_t { None, X, Y };
    // X: the cut runs from top to bottom, at a distance At from the usable
    // area's left edge; Y: from left to right, At from its top edge.
    Split Cut = Split::None;
    std::int32_t At = 0;
    std::int32_t Block = -1;  // without a cut: the index of its block, or -1 for no piece
    std::int32_t First = -1;  // the part left of or above the cut; -1 when it holds no piece
    std::int32_t Second = -1; // the part right of or below it
};

struct GuillotineLayout {
    bool Computed = false; // false when the work would exceed the budget
    std::int64_t Count = 0;
    std::vector<GuillotineBlock> Blocks; // empty when nothing fits
    // How the search separated the blocks: Tree[0] is the whole usable
    // area; empty when nothing fits.
    std::vector<GuillotineNode> Tree;
};

// Upper bounds on the work of one search. States are pairs of cut positions
// along the length and the width; steps are the cuts tried over all states.
struct GuillotineBudget {
    std::int64_t States;
    std::int64_t Steps;
};

// Sized so that one search stays within about a millisecond on a desktop
// machine, since it runs on every keystroke.
inline constexpr GuillotineBudget DefaultGuillotineBudget{40000, 200000};

// The guillotine layout of pieces pieceLong x pieceShort (either way round)
// in a usableLength x usableWidth area with the most pieces, and among those
// the fewest blocks. A usable side of zero or less gives a computed count of
// 0. Not computed when the budget would be exceeded, when a piece side is
// below 1, or when a side is beyond 2^20. Raises nothing.
GuillotineLayout BestGuillotineLayout(std::int32_t usableLength, std::int32_t usableWidth,
                                      std::int32_t pieceLong, std::int32_t pieceShort,
                                      const GuillotineBudget& budget = DefaultGuillotineBudget);

} // namespace tolvane
