#pragma once

// The layout as cut blocks for a programmable guillotine: each block of the
// cutting sheet as a rectangle of the sheet with its own frame, divided into
// a grid of equal cells, each holding one trimmed piece centred in it, so
// that the bleed is the margin round every piece. The cutter's software
// works out its own cuts from them.
//
// Everything is in points (1/72 inch) in the frame cutting software uses:
// the origin at the sheet's lower-left corner, x along the sheet length to
// the right, y along its width upwards (the cutting sheet's y runs down).

#include "cutting_sheet.h"
#include "layout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvane {

inline constexpr double PointsPerInch = 72.0;
inline constexpr double MillimetresPerInch = 25.4;

// `millimetres` in points, as a double. Raises nothing.
double MillimetresToPoints(double millimetres);

struct CutBlock {
    std::string Name; // "B1", "B2", ... in the order of the sheet's blocks
    // The bled extent along the block's own x and y.
    double Width = 0;
    double Height = 0;
    // a b c d tx ty: the block's point (u, v) lies on the sheet at
    // (a*u + c*v + tx, b*u + d*v + ty).
    std::array<double, 6> Transform{1, 0, 0, 1, 0, 0};
    // The cells along the block's x and y.
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
    // The trimmed piece, as typed: its length along the block's x.
    double ElementWidth = 0;
    double ElementHeight = 0;
};

struct CutBlockSheet {
    double SheetWidth = 0;        // the sheet length, along x
    double SheetHeight = 0;       // the sheet width, along y
    std::vector<CutBlock> Blocks; // empty when nothing fits
};

// The cut blocks of `sheet`, laid out for the job `in` (the piece and its
// bleed). The cells are the piece as the first block lies it, and every
// block lying its pieces so has the identity transform, moved to its place;
// a block whose pieces lie the other way round is turned a quarter about its
// own origin: its x runs up the sheet and its y to the left. Square pieces
// are never turned. Raises nothing.
CutBlockSheet MakeCutBlocks(const CuttingSheet& sheet, const LayoutInputs& in);

} // namespace tolvane
