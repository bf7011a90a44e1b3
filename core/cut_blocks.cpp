#include "cut_blocks.h"

namespace tolvane {

double MillimetresToPoints(double millimetres) {
    return millimetres * PointsPerInch / MillimetresPerInch;
}

CutBlockSheet MakeCutBlocks(const CuttingSheet& sheet, const LayoutInputs& in) {
    CutBlockSheet result;
    result.SheetWidth = MillimetresToPoints(sheet.SheetLength);
    result.SheetHeight = MillimetresToPoints(sheet.SheetWidth);
    if (sheet.Blocks.empty()) {
        return result;
    }
    // The pieces as the first block lies them are the job's cells; a block
    // lying them so is not turned, whichever way the piece was typed, and
    // cutting software reads it with the identity transform.
    const std::int32_t bledLength = std::int32_t(in.PA) + 2 * std::int32_t(in.BL);
    const bool typedAcross = sheet.Blocks.front().PieceWidth != bledLength;
    const double elementWidth = MillimetresToPoints(typedAcross ? in.PB : in.PA);
    const double elementHeight = MillimetresToPoints(typedAcross ? in.PA : in.PB);
    const std::int32_t cellWidth = sheet.Blocks.front().PieceWidth;
    for (std::size_t i = 0; i < sheet.Blocks.size(); ++i) {
        const SheetBlock& b = sheet.Blocks[i];
        CutBlock block;
        block.Name = "B" + std::to_string(i + 1);
        block.ElementWidth = elementWidth;
        block.ElementHeight = elementHeight;
        const std::int32_t across = b.Columns * b.PieceWidth; // along the sheet length
        const std::int32_t down = b.Rows * b.PieceHeight;     // along the sheet width
        // The block's lower edge, measured up from the sheet's.
        const double bottom = MillimetresToPoints(sheet.SheetWidth - (b.Top + down));
        // A square piece fits either way, so it is never taken as turned.
        const bool turned = b.PieceWidth != cellWidth;
        if (!turned) {
            block.Width = MillimetresToPoints(across);
            block.Height = MillimetresToPoints(down);
            block.Columns = b.Columns;
            block.Rows = b.Rows;
            block.Transform = {1, 0, 0, 1, MillimetresToPoints(b.Left), bottom};
        } else {
            // A quarter turn anticlockwise about the block's own origin, then
            // moved onto the sheet: its x runs up the sheet and its y to the
            // left, so its origin lands on its lower-right corner.
            block.Width = MillimetresToPoints(down);
            block.Height = MillimetresToPoints(across);
            block.Columns = b.Rows;
            block.Rows = b.Columns;
            block.Transform = {0, 1, -1, 0, MillimetresToPoints(b.Left + across), bottom};
        }
        result.Blocks.push_back(block);
    }
    return result;
}

} // namespace tolvane
