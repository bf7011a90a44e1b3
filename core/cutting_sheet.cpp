#include "cutting_sheet.h"

#include "numeric.h"

#include <algorithm>

namespace tolvane {

namespace {

std::int32_t whole(double millimetres) {
    return static_cast<std::int32_t>(millimetres);
}

// Both trim edges of every piece along one axis of a block, appended.
void addTrimEdges(std::vector<std::int32_t>& cuts, std::int32_t start, std::int32_t piece,
                  std::int32_t count, std::int32_t bleed) {
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t bledStart = start + i * piece;
        cuts.push_back(bledStart + bleed);
        cuts.push_back(bledStart + piece - bleed);
    }
}

void sortDistinct(std::vector<std::int32_t>& cuts) {
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
}

WasteStrip beyond(const std::vector<std::int32_t>& edges, std::int32_t edge) {
    if (edges.empty()) {
        return {};
    }
    return {edges.back(), edge - edges.back()};
}

// A sheet edge is where the knife never has to fall.
void dropSheetEdges(std::vector<std::int32_t>& edges, std::int32_t sheetEdge) {
    std::erase_if(edges, [sheetEdge](std::int32_t x) { return x <= 0 || x >= sheetEdge; });
}

// The sheet around `blocks` and the tree that separates them, both given
// relative to the usable area's corner.
CuttingSheet sheetOf(const LayoutInputs& in, std::vector<SheetBlock> blocks,
                     std::vector<GuillotineNode> tree) {
    CuttingSheet sheet;
    sheet.SheetLength = in.SL;
    sheet.SheetWidth = in.SW;
    sheet.GripperLength = in.GL;
    sheet.GripperWidth = in.GW;
    sheet.Bleed = in.BL;
    std::vector<std::int32_t> kept(blocks.size(), -1);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SheetBlock block = blocks[i];
        if (block.Rows < 1 || block.Columns < 1) {
            continue;
        }
        block.Left += in.GL;
        block.Top += in.GW;
        addTrimEdges(sheet.LengthCuts, block.Left, block.PieceWidth, block.Columns, in.BL);
        addTrimEdges(sheet.WidthCuts, block.Top, block.PieceHeight, block.Rows, in.BL);
        sheet.Count += block.PieceCount();
        kept[i] = static_cast<std::int32_t>(sheet.Blocks.size());
        sheet.Blocks.push_back(block);
    }
    for (GuillotineNode& node : tree) {
        if (node.Cut == GuillotineNode::Split::X) {
            node.At += in.GL;
        } else if (node.Cut == GuillotineNode::Split::Y) {
            node.At += in.GW;
        } else if (node.Block >= 0) {
            node.Block = kept[std::size_t(node.Block)];
        }
    }
    if (!sheet.Blocks.empty()) {
        sheet.Tree = std::move(tree);
    }
    sortDistinct(sheet.LengthCuts);
    sortDistinct(sheet.WidthCuts);
    sheet.RightWaste = beyond(sheet.LengthCuts, sheet.SheetLength);
    sheet.BottomWaste = beyond(sheet.WidthCuts, sheet.SheetWidth);
    dropSheetEdges(sheet.LengthCuts, sheet.SheetLength);
    dropSheetEdges(sheet.WidthCuts, sheet.SheetWidth);
    return sheet;
}

GuillotineNode leaf(std::int32_t block) {
    GuillotineNode node;
    node.Block = block;
    return node;
}

SheetBlock grid(std::int32_t left, std::int32_t top, std::int32_t pieceWidth,
                std::int32_t pieceHeight, std::int32_t rows, std::int32_t columns) {
    return SheetBlock{{left, top, pieceWidth, pieceHeight, rows, columns}};
}

} // namespace

SheetRect SheetBlock::Bled(std::int32_t r, std::int32_t c) const {
    return {Left + c * PieceWidth, Top + r * PieceHeight, PieceWidth, PieceHeight};
}

SheetRect SheetBlock::Trimmed(std::int32_t r, std::int32_t c, std::int32_t bleed) const {
    const SheetRect bled = Bled(r, c);
    return {bled.Left + bleed, bled.Top + bleed, bled.Width - 2 * bleed, bled.Height - 2 * bleed};
}

SheetRect CuttingSheet::LengthGripper() const {
    return {0, 0, std::clamp(GripperLength, 0, SheetLength), GripperLength > 0 ? SheetWidth : 0};
}

SheetRect CuttingSheet::WidthGripper() const {
    return {0, 0, GripperWidth > 0 ? SheetLength : 0, std::clamp(GripperWidth, 0, SheetWidth)};
}

CuttingSheet ArrangementCuttingSheet(const LayoutInputs& in, const LayoutWorkingState& state) {
    const std::string& path = state.FBestPath;
    const char first = path.size() > 0 ? path[0] : '\0';
    const char second = path.size() > 1 ? path[1] : '\0';
    std::vector<SheetBlock> blocks;
    if (first == '\0') {
        return sheetOf(in, blocks, {});
    }
    // A path is found only when the usable sides hold a piece, so all four
    // sizes are whole, positive millimetres here.
    const std::int32_t L = whole(state.FUsableLength);
    const std::int32_t W = whole(state.FUsableWidth);
    const std::int32_t PL = whole(state.FPieceLong);
    const std::int32_t PS = whole(state.FPieceShort);
    // Rows run across the width, columns along the length, as in the formula.
    if (first == '1') {
        blocks.push_back(grid(0, 0, PS, PL, W / PL, L / PS));
    } else {
        blocks.push_back(grid(0, 0, PL, PS, W / PS, L / PL));
    }
    // The second block lies beyond the first one's extent, across the
    // whole usable area, so one straight cut separates the two.
    GuillotineNode split;
    split.First = 1;
    split.Second = 2;
    if (first == '1' && second == '2') {
        const std::int32_t used = W / PL * PL;
        blocks.push_back(grid(0, used, PL, PS, (W - used) / PS, L / PL));
        split.Cut = GuillotineNode::Split::Y;
        split.At = used;
    } else if (first == '4' && second == '1') {
        const std::int32_t used = L / PL * PL;
        blocks.push_back(grid(used, 0, PS, PL, W / PL, (L - used) / PS));
        split.Cut = GuillotineNode::Split::X;
        split.At = used;
    }
    if (blocks.size() == 1) {
        return sheetOf(in, blocks, {leaf(0)});
    }
    return sheetOf(in, blocks, {split, leaf(0), leaf(1)});
}

CuttingSheet GuillotineCuttingSheet(const LayoutInputs& in, const GuillotineLayout& layout) {
    std::vector<SheetBlock> blocks;
    for (const GuillotineBlock& g : layout.Blocks) {
        blocks.push_back(SheetBlock{g});
    }
    return sheetOf(in, blocks, layout.Tree);
}

std::string GuillotineResultLine(const LayoutInputs& in, const GuillotineLayout& layout) {
    std::string formula;
    for (const GuillotineBlock& g : layout.Blocks) {
        formula += (formula.empty() ? "" : "+") + IntToStr(g.Rows) + "*" + IntToStr(g.Columns);
    }
    LayoutWorkingState sizes;
    DeriveSizes(in, sizes);
    return "另一种切法：" + formula + "=" + IntToStr(layout.Count) + "   纸张利用率：" +
           UtilisationText(sizes, layout.Count) + "%";
}

} // namespace tolvane
