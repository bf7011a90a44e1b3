#pragma once

// The cutting sheet of a layout: where every piece lies on the press sheet,
// where the knife falls and what is cut away at the far edges, in whole
// millimetres from the sheet's top-left corner as the preview draws it: x
// along the sheet length (left to right), y along its width (top to bottom).
//
// Every input is a whole number of millimetres and the pieces are laid from
// the gripper edges without centring, so every position is a whole number
// too: the figures are exact integer sums, with no rounding anywhere.

#include "guillotine.h"
#include "layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane {

struct SheetRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    std::int32_t Right() const { return Left + Width; }
    std::int32_t Bottom() const { return Top + Height; }
    bool operator==(const SheetRect&) const = default;
};

// A block of the layout on the sheet: a full grid of identically oriented
// bled pieces, its corner measured from the sheet's top-left corner.
struct SheetBlock : GuillotineBlock {
    // The piece in row r and column c, both from 0, with its bleed; and the
    // same piece trimmed, `bleed` in from every edge.
    SheetRect Bled(std::int32_t r, std::int32_t c) const;
    SheetRect Trimmed(std::int32_t r, std::int32_t c, std::int32_t bleed) const;
};

// What the far edges leave after the last knife position: the strip from
// From to the sheet's edge; Size 0 when the last cut is the edge itself or
// when nothing fits.
struct WasteStrip {
    std::int32_t From = 0;
    std::int32_t Size = 0;
    bool operator==(const WasteStrip&) const = default;
};

struct CuttingSheet {
    std::int32_t SheetLength = 0;
    std::int32_t SheetWidth = 0;
    // The lengthwise gripper is a strip along the left edge, the widthwise
    // one along the top edge; the pieces start where they end.
    std::int32_t GripperLength = 0;
    std::int32_t GripperWidth = 0;
    std::int32_t Bleed = 0;

    std::vector<SheetBlock> Blocks; // empty when nothing fits
    std::int64_t Count = 0;
    // How the blocks are separated by straight cuts, At measured from the
    // sheet's left or top edge: Tree[0] is the usable area. Empty when
    // nothing fits, or for a sheet put together without it.
    std::vector<GuillotineNode> Tree;

    // The knife positions: the trim edges of all pieces that are not an edge
    // of the sheet, sorted and distinct. LengthCuts from the left edge,
    // WidthCuts from the top edge. With no bleed, neighbouring pieces share
    // a cut; with bleed, each piece has two of its own per axis.
    std::vector<std::int32_t> LengthCuts;
    std::vector<std::int32_t> WidthCuts;
    WasteStrip RightWaste;  // beyond the last trim edge, the whole width
    WasteStrip BottomWaste; // beyond the last trim edge, the whole length

    // The gripper strips, clipped to the sheet; empty when there is none.
    SheetRect LengthGripper() const;
    SheetRect WidthGripper() const;
};

// The sheet of the two-block arrangement that the last calculation left in
// `state` (sizes and best path), for the inputs it was made from.
CuttingSheet ArrangementCuttingSheet(const LayoutInputs& in, const LayoutWorkingState& state);

// The sheet of a guillotine layout of the usable area of `in`.
CuttingSheet GuillotineCuttingSheet(const LayoutInputs& in, const GuillotineLayout& layout);

// The result line of a guillotine layout, in the form of the page's own:
// "另一种切法：", each block's rows*columns joined by "+", "=", the count,
// "   纸张利用率：", the utilisation reckoned as the page reckons its own, and
// "%". Raises EInvalidOp when a usable side is 0.
std::string GuillotineResultLine(const LayoutInputs& in, const GuillotineLayout& layout);

} // namespace tolvane
