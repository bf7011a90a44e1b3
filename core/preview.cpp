#include "preview.h"

#include "numeric.h"

namespace tolvane {

namespace {

std::int32_t truncated(Extended x) {
    return static_cast<std::int32_t>(Trunc(x));
}

Extended ext(std::int64_t v) {
    return static_cast<Extended>(v);
}

std::int64_t q(Extended a, Extended b) {
    return Trunc(checkedDiv(a, b));
}

} // namespace

OutlineGeometry PlaceOutline(std::int32_t panelWidth, std::int32_t panelHeight, std::int16_t SL,
                             std::int16_t SW) {
    OutlineGeometry outline;
    outline.Left = 5;
    outline.Top = 5;
    if (SL >= SW) {
        outline.Width = panelWidth - 10;
        outline.Height = truncated(checkedDiv(ext(outline.Width), checkedDiv(ext(SL), ext(SW))));
    } else {
        outline.Height = panelHeight - 10;
        outline.Width = truncated(checkedDiv(ext(outline.Height), checkedDiv(ext(SW), ext(SL))));
    }
    return outline;
}

std::int32_t PieceBlock::CellLeft(std::int32_t c) const {
    return static_cast<std::int32_t>(std::int64_t(FirstLeft) + std::int64_t(c - 1) * CellWidth);
}

std::int32_t PieceBlock::CellTop(std::int32_t r) const {
    return static_cast<std::int32_t>(std::int64_t(FirstTop) + std::int64_t(r - 1) * CellHeight);
}

std::string PieceBlock::CellName(std::int32_t r, std::int32_t c) {
    return "Shape" + IntToStr(r) + IntToStr(c);
}

PieceBlock DrawPieces(const std::string& Digit, std::int32_t BlockLeft, double RowQuotient,
                      double ColumnQuotient, std::int32_t BlockTop, std::int32_t AreaWidth,
                      std::int32_t AreaHeight, const LayoutInputs& in,
                      const OutlineGeometry& outline) {
    PieceBlock block;
    block.Digit = Digit;
    block.BlockLeft = BlockLeft;
    block.RowQuotient = RowQuotient;
    block.ColumnQuotient = ColumnQuotient;
    block.BlockTop = BlockTop;
    block.AreaWidth = AreaWidth;
    block.AreaHeight = AreaHeight;

    const std::int64_t rows = Trunc(RowQuotient);
    const std::int64_t cols = Trunc(ColumnQuotient);
    if (rows < 1 || cols < 1)
        return block;
    block.Rows = static_cast<std::int32_t>(rows);
    block.Columns = static_cast<std::int32_t>(cols);
    // The cell divides the area by the untruncated quotient, so a block covers
    // only the share of its area that whole pieces cover.
    block.CellWidth = truncated(checkedDiv(ext(AreaWidth), ColumnQuotient));
    block.CellHeight = truncated(checkedDiv(ext(AreaHeight), RowQuotient));
    if (Digit == "1" || Digit == "2") {
        const std::int32_t product = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(in.BL) * static_cast<std::uint32_t>(block.CellWidth));
        block.PenWidth = truncated(checkedDiv(ext(product), ext(in.SL)));
    } else {
        const std::int32_t product = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(in.BL) * static_cast<std::uint32_t>(block.CellHeight));
        block.PenWidth = truncated(checkedDiv(ext(product), ext(in.SW)));
    }
    block.FirstLeft = BlockLeft + outline.Left;
    block.FirstTop = BlockTop + outline.Top;
    return block;
}

std::vector<PieceBlock> PreviewBlocks(const LayoutInputs& in, LayoutWorkingState& state,
                                      const OutlineGeometry& outline) {
    std::vector<PieceBlock> blocks;
    state.FAreaWidth = outline.Width;
    state.FAreaHeight = outline.Height;

    const std::string& path = state.FBestPath;
    const std::string first = path.substr(0, 1);
    const std::string second = path.size() > 1 ? path.substr(1, 1) : std::string();
    const double L = state.FUsableLength;
    const double W = state.FUsableWidth;
    const double PL = state.FPieceLong;
    const double PS = state.FPieceShort;
    const Extended SL = ext(in.SL);
    const Extended SW = ext(in.SW);
    const Extended GL = ext(in.GL);
    const Extended GW = ext(in.GW);
    const auto quotient = [](Extended a, Extended b) { return storeDouble(checkedDiv(a, b)); };
    const auto draw = [&](const std::string& digit, std::int32_t left, double rowQ, double colQ,
                          std::int32_t top) {
        blocks.push_back(DrawPieces(digit, left, rowQ, colQ, top, state.FAreaWidth,
                                    state.FAreaHeight, in, outline));
    };

    // Stacked blocks shift down by the widthwise gripper, side-by-side blocks
    // shift right by the lengthwise one.
    const Extended shiftDown = checkedMul(checkedDiv(ext(state.FAreaHeight), SW), GW);
    const Extended shiftRight = checkedMul(checkedDiv(ext(state.FAreaWidth), SL), GL);
    if (first == "1")
        draw(first, 0, quotient(W, PL), quotient(L, PS), truncated(shiftDown));
    else if (first == "2")
        draw(first, 0, quotient(W, PS), quotient(L, PL), truncated(shiftDown));
    else if (first == "4")
        draw(first, truncated(shiftRight), quotient(W, PS), quotient(L, PL), 0);

    if (second == "2" && first == "1") {
        const Extended height = ext(outline.Height);
        const Extended used = checkedMul(ext(q(W, PL)), PL);
        const std::int64_t R = Trunc(checkedSub(W, used));
        state.FAreaHeight = truncated(checkedMul(checkedDiv(height, W), ext(R)));
        const Extended top = checkedAdd(checkedMul(checkedDiv(height, SW), GW),
                                        checkedMul(used, checkedDiv(height, W)));
        draw(second, 0, quotient(ext(R), PS), quotient(L, PL), truncated(top));
    } else if (second == "1" && first == "4") {
        const Extended width = ext(outline.Width);
        const Extended used = checkedMul(ext(q(L, PL)), PL);
        const std::int64_t R = Trunc(checkedSub(L, used));
        state.FAreaWidth = truncated(checkedMul(checkedDiv(width, L), ext(R)));
        const Extended left = checkedAdd(checkedMul(checkedDiv(width, SL), GL),
                                         checkedMul(used, checkedDiv(width, L)));
        draw(second, truncated(left), quotient(W, PL), quotient(ext(R), PS), 0);
    }
    return blocks;
}

} // namespace tolvane
