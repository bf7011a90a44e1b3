#pragma once

// The best guillotine layout of identical pieces, rotation allowed: every
// piece is reached by a sequence of straight cuts running edge to edge, as a
// guillotine cutter makes them. Found exactly by dynamic programming over
// the lengths pieces fill, or where those are too many over the reduced
// raster points (those lengths seen from the far edge as well), with an
// upper bound that ends the work on a part as soon as it is full. Large
// sheets of small pieces are cut down by whole strips first, which leaves
// the count exact.

#include <atomic>
#include <cstdint>
#include <optional>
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
    bool operator==(const GuillotineBlock&) const = default;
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
    bool operator==(const GuillotineNode&) const = default;
};

struct GuillotineLayout {
    bool Computed = false; // false only for a piece side below 1 or a side beyond 2^20
    // True when it is proven that no guillotine layout holds more. False
    // when not computed, and where a large sheet of pieces whose side
    // product ab (in their common unit) is above GuillotineCheckedProduct
    // was cut down by strips: that step is checked, not proven, for them,
    // and the count is the search's all the same.
    bool Proven = false;
    std::int64_t Count = 0;
    std::vector<GuillotineBlock> Blocks; // empty when nothing fits
    // How the search separated the blocks: Tree[0] is the whole usable
    // area; empty when nothing fits.
    std::vector<GuillotineNode> Tree;
};

// The guillotine layout of pieces pieceLong x pieceShort (either way round)
// in a usableLength x usableWidth area with the most pieces, among those
// the fewest blocks, and among those the fewest cuts (GuillotineCutCount):
// exactly where the search runs over every length pieces fill, otherwise
// the fewest among the layouts the reduced positions build. A usable side
// of zero or less gives a computed count of 0. Not computed when a piece
// side is below 1 or a side is beyond 2^20. Raises nothing.
GuillotineLayout BestGuillotineLayout(std::int32_t usableLength, std::int32_t usableWidth,
                                      std::int32_t pieceLong, std::int32_t pieceShort);

// The same search, given up (none) as soon as `stop` is seen set, so that a
// newer question need not wait for an older answer. Raises nothing.
std::optional<GuillotineLayout>
BestGuillotineLayout(std::int32_t usableLength, std::int32_t usableWidth, std::int32_t pieceLong,
                     std::int32_t pieceShort, const std::atomic<bool>& stop);

// That layout first, then up to most - 1 others of the same count and
// blocks, for a caller that weighs them by more than their cuts: the first
// the search finds, and for one or two grids the others by their cuts. The
// second gives up (none) once `stop` is seen set. Raise nothing.
std::vector<GuillotineLayout> EqualGuillotineLayouts(std::int32_t usableLength,
                                                     std::int32_t usableWidth,
                                                     std::int32_t pieceLong,
                                                     std::int32_t pieceShort, std::size_t most);
std::optional<std::vector<GuillotineLayout>>
EqualGuillotineLayouts(std::int32_t usableLength, std::int32_t usableWidth, std::int32_t pieceLong,
                       std::int32_t pieceShort, std::size_t most, const std::atomic<bool>& stop);

// The count of that layout alone: the same search without building the
// layout or choosing among equal ones, so less work. 0 where the layout is
// not computed. The second gives up (none) once `stop` is seen set. Raise
// nothing.
std::int64_t BestGuillotineCount(std::int32_t usableLength, std::int32_t usableWidth,
                                 std::int32_t pieceLong, std::int32_t pieceShort);
std::optional<std::int64_t> BestGuillotineCount(std::int32_t usableLength, std::int32_t usableWidth,
                                                std::int32_t pieceLong, std::int32_t pieceShort,
                                                const std::atomic<bool>& stop);

// That count, and whether it is proven as GuillotineLayout::Proven says.
struct FoundGuillotineCount {
    std::int64_t Count = 0;
    bool Proven = false;
    bool operator==(const FoundGuillotineCount&) const = default;
};
FoundGuillotineCount FindGuillotineCount(std::int32_t usableLength, std::int32_t usableWidth,
                                         std::int32_t pieceLong, std::int32_t pieceShort);
std::optional<FoundGuillotineCount>
FindGuillotineCount(std::int32_t usableLength, std::int32_t usableWidth, std::int32_t pieceLong,
                    std::int32_t pieceShort, const std::atomic<bool>& stop);

// Pieces whose sides, in their common unit, multiply to at most this have
// the strip step that large sheets are reduced by checked by the tests.
inline constexpr std::int64_t GuillotineCheckedProduct = 200;

// The layout the search gives a large sheet, whatever its size: the part
// left after whole strips of ab (the piece sides' product, in their common
// unit) are taken off while what is left stays longer than ab - a - b
// (the longest length no row of pieces fills), searched, and the strips
// filled. Its count is the optimum; its blocks may be more
// than the fewest. For the tests, which compare it with the whole search.
// Raises nothing.
GuillotineLayout ReducedGuillotineLayout(std::int32_t usableLength, std::int32_t usableWidth,
                                         std::int32_t pieceLong, std::int32_t pieceShort);

// The cuts that part the usable area of `layout` into its pieces and waste
// when each part of its tree is cut on its own, one for every stock a knife
// line runs through: the pieces and the pieces of waste, less one; 0 when
// nothing fits. Among layouts of equal count and blocks the search keeps
// one with the fewest. Raises nothing.
std::int64_t GuillotineCutCount(const GuillotineLayout& layout, std::int32_t usableLength,
                                std::int32_t usableWidth);

// About how many cuts the search for the layout (GuillotineSearchWork) or
// for the count alone tries: 0 when two grids already hold as many pieces
// as the upper bound allows. Linear in the sides. Raise nothing.
std::int64_t GuillotineSearchWork(std::int32_t usableLength, std::int32_t usableWidth,
                                  std::int32_t pieceLong, std::int32_t pieceShort);
std::int64_t GuillotineCountWork(std::int32_t usableLength, std::int32_t usableWidth,
                                 std::int32_t pieceLong, std::int32_t pieceShort);

// No guillotine layout of these pieces holds more than this: the area, less
// the waste that strips of 1 x pieceLong and of 1 x pieceShort must leave
// (each guillotine layout of the pieces is one of such strips). 0 for a
// usable side of zero or less. Raises nothing.
std::int64_t GuillotineUpperBound(std::int32_t usableLength, std::int32_t usableWidth,
                                  std::int32_t pieceLong, std::int32_t pieceShort);

} // namespace tolvane
