#pragma once

// Pixel geometry of the layout preview: the sheet outline and each block of
// the best arrangement as a grid of equal cells. Nothing is stored per piece:
// a block may hold 10000 x 10000 of them.

#include <cstdint>
#include <string>
#include <vector>

#include "layout.h"

namespace tolvane {

struct OutlineGeometry {
    std::int32_t Left = 5;
    std::int32_t Top = 5;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// The outline of an SL x SW sheet fitted into a panel of the given size.
OutlineGeometry PlaceOutline(std::int32_t panelWidth, std::int32_t panelHeight, std::int16_t SL,
                             std::int16_t SW);

// One block of pieces: the arguments it is drawn with and the grid they give.
struct PieceBlock {
    std::string Digit;
    std::int32_t BlockLeft = 0; // offset from the outline's left edge
    double RowQuotient = 0;
    double ColumnQuotient = 0;
    std::int32_t BlockTop = 0; // offset from the outline's top edge
    std::int32_t AreaWidth = 0;
    std::int32_t AreaHeight = 0;

    std::int32_t Rows = 0; // 0 when the block draws nothing
    std::int32_t Columns = 0;
    std::int32_t CellWidth = 0;
    std::int32_t CellHeight = 0;
    std::int32_t PenWidth = 0;  // 0 means the thinnest line
    std::int32_t FirstLeft = 0; // panel coordinates of cell (1, 1)
    std::int32_t FirstTop = 0;

    // Panel coordinates and name of the cell in row r, column c (from 1).
    std::int32_t CellLeft(std::int32_t c) const;
    std::int32_t CellTop(std::int32_t r) const;
    static std::string CellName(std::int32_t r, std::int32_t c);
    std::int64_t PieceCount() const { return std::int64_t(Rows) * Columns; }
};

// The grid of one block, as the block's draw call lays it out.
PieceBlock DrawPieces(const std::string& Digit, std::int32_t BlockLeft, double RowQuotient,
                      double ColumnQuotient, std::int32_t BlockTop, std::int32_t AreaWidth,
                      std::int32_t AreaHeight, const LayoutInputs& in,
                      const OutlineGeometry& outline);

// The blocks of the arrangement in `state` (after CalculateLayout), first
// block first; sets FAreaWidth and FAreaHeight as the drawing goes.
std::vector<PieceBlock> PreviewBlocks(const LayoutInputs& in, LayoutWorkingState& state,
                                      const OutlineGeometry& outline);

} // namespace tolvane
