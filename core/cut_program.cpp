#include "cut_program.h"

#include "numeric.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace tolvane {

namespace {

using Split = GuillotineNode::Split;

CutAxis across(CutAxis axis) {
    return axis == CutAxis::X ? CutAxis::Y : CutAxis::X;
}

CutAxis axisOf(Split split) {
    return split == Split::X ? CutAxis::X : CutAxis::Y;
}

std::int32_t nearSide(const SheetRect& r, CutAxis axis) {
    return axis == CutAxis::X ? r.Left : r.Top;
}

std::int32_t farSide(const SheetRect& r, CutAxis axis) {
    return axis == CutAxis::X ? r.Right() : r.Bottom();
}

// `r` with its extent along `axis` replaced by [from, to).
SheetRect spanning(SheetRect r, CutAxis axis, std::int32_t from, std::int32_t to) {
    if (axis == CutAxis::X) {
        r.Left = from;
        r.Width = to - from;
    } else {
        r.Top = from;
        r.Height = to - from;
    }
    return r;
}

// Where the trimmed pieces of a part lie; `Pieces` false when it holds none.
struct Extent {
    bool Pieces = false;
    SheetRect Box;

    void add(const Extent& other) {
        if (!other.Pieces) {
            return;
        }
        if (!Pieces) {
            *this = other;
            return;
        }
        const std::int32_t left = std::min(Box.Left, other.Box.Left);
        const std::int32_t top = std::min(Box.Top, other.Box.Top);
        const std::int32_t right = std::max(Box.Right(), other.Box.Right());
        const std::int32_t bottom = std::max(Box.Bottom(), other.Box.Bottom());
        Box = {left, top, right - left, bottom - top};
    }
};

Extent trimmedExtent(const SheetBlock& block, std::int32_t bleed) {
    if (block.Rows < 1 || block.Columns < 1) {
        return {};
    }
    const SheetRect first = block.Trimmed(0, 0, bleed);
    const SheetRect last = block.Trimmed(block.Rows - 1, block.Columns - 1, bleed);
    return {true, {first.Left, first.Top, last.Right() - first.Left, last.Bottom() - first.Top}};
}

// The separating cuts of blocks put together without their tree: a straight
// line that leaves every block whole on one side, found recursively.
std::int32_t deriveTree(const std::vector<SheetBlock>& blocks, std::vector<std::int32_t> members,
                        std::vector<GuillotineNode>& tree) {
    const auto node = static_cast<std::int32_t>(tree.size());
    tree.emplace_back();
    if (members.size() == 1) {
        tree[std::size_t(node)].Block = members.front();
        return node;
    }
    for (const CutAxis axis : {CutAxis::X, CutAxis::Y}) {
        const auto bled = [&](std::int32_t i) {
            const SheetBlock& b = blocks[std::size_t(i)];
            return SheetRect{b.Left, b.Top, b.Columns * b.PieceWidth, b.Rows * b.PieceHeight};
        };
        std::sort(members.begin(), members.end(), [&](std::int32_t a, std::int32_t b) {
            return nearSide(bled(a), axis) < nearSide(bled(b), axis);
        });
        std::int32_t reach = farSide(bled(members.front()), axis);
        for (std::size_t k = 1; k < members.size(); ++k) {
            if (nearSide(bled(members[k]), axis) >= reach) {
                GuillotineNode split;
                split.Cut = axis == CutAxis::X ? Split::X : Split::Y;
                split.At = nearSide(bled(members[k]), axis);
                split.First = deriveTree(
                    blocks, {members.begin(), members.begin() + std::ptrdiff_t(k)}, tree);
                split.Second =
                    deriveTree(blocks, {members.begin() + std::ptrdiff_t(k), members.end()}, tree);
                tree[std::size_t(node)] = split;
                return split.First < 0 || split.Second < 0 ? -1 : node;
            }
            reach = std::max(reach, farSide(bled(members[k]), axis));
        }
    }
    // Blocks no straight cut separates are not a guillotine layout: no
    // program at all rather than one that leaves some of them uncut.
    return -1;
}

std::string blockNumber(std::int32_t first, std::int32_t last) {
    return first == last ? "第 " + IntToStr(first + 1) + " 块"
                         : "第 " + IntToStr(first + 1) + "–" + IntToStr(last + 1) + " 块";
}

// A piece of stock on the cutter's table while the program is made.
struct Stock {
    SheetRect Rect;
    std::string Name;
    // The axis of the last cut made on it, or of the cut that made it; none
    // for the uncut sheet.
    std::optional<CutAxis> LastAxis;
};

// A block's stock, squared and cut into strips, waiting for its pieces to
// be cut from every strip.
struct StripGroup {
    std::vector<Stock> Strips;
    CutAxis Axis = CutAxis::X;
    std::vector<std::int32_t> Positions; // ascending
};

class Programmer {
  public:
    explicit Programmer(const CuttingSheet& sheet) : FSheet(sheet), FTree(sheet.Tree) {
        if (FTree.empty() && !sheet.Blocks.empty()) {
            std::vector<std::int32_t> all(sheet.Blocks.size());
            for (std::size_t i = 0; i < all.size(); ++i) {
                all[i] = static_cast<std::int32_t>(i);
            }
            if (deriveTree(sheet.Blocks, all, FTree) < 0) {
                FTree.clear();
            }
        }
        FExtents.resize(FTree.size());
        if (!FTree.empty()) {
            extentOf(0);
        }
    }

    CutProgram make() {
        CutProgram program;
        const std::int32_t root = effective(0);
        if (root < 0) {
            return program;
        }
        nameBlocks(root);
        part({{0, 0, FSheet.SheetLength, FSheet.SheetWidth}, "整张", std::nullopt}, root);
        std::vector<StripGroup> groups;
        for (std::size_t i = 0; i < FBlockStocks.size(); ++i) {
            groups.push_back(block(FBlockStocks[i].first, FBlockStocks[i].second));
        }
        // The pieces of a large sheet are counted, never listed one by one.
        std::int64_t count = std::int64_t(FCuts.size());
        for (const StripGroup& g : groups) {
            count += std::int64_t(g.Strips.size()) * std::int64_t(g.Positions.size());
        }
        program.CutCount = count;
        if (count > MostListedCuts) {
            program.Listed = false;
            return program;
        }
        for (StripGroup& g : groups) {
            // One setting serves each like strip in turn before the gauge moves.
            for (auto at = g.Positions.rbegin(); at != g.Positions.rend(); ++at) {
                for (Stock& strip : g.Strips) {
                    cut(strip, g.Axis, *at, false);
                }
            }
        }
        program.Cuts = std::move(FCuts);
        return program;
    }

  private:
    // Fills in the extents of `node` and everything below it.
    Extent extentOf(std::int32_t node) {
        if (node < 0) {
            return {};
        }
        const GuillotineNode& n = FTree[std::size_t(node)];
        Extent e;
        if (n.Cut == Split::None) {
            if (n.Block >= 0) {
                e = trimmedExtent(FSheet.Blocks[std::size_t(n.Block)], FSheet.Bleed);
            }
        } else {
            e.add(extentOf(n.First));
            e.add(extentOf(n.Second));
        }
        FExtents[std::size_t(node)] = e;
        return e;
    }

    bool holdsPieces(std::int32_t node) const {
        return node >= 0 && std::size_t(node) < FExtents.size() &&
               FExtents[std::size_t(node)].Pieces;
    }

    // The node itself, or the one part of it that holds pieces when the
    // other holds none; -1 when it holds none.
    std::int32_t effective(std::int32_t node) const {
        while (holdsPieces(node) && FTree[std::size_t(node)].Cut != Split::None) {
            const GuillotineNode& n = FTree[std::size_t(node)];
            if (!holdsPieces(n.First)) {
                node = n.Second;
            } else if (!holdsPieces(n.Second)) {
                node = n.First;
            } else {
                break;
            }
        }
        return holdsPieces(node) ? node : -1;
    }

    // Each block keeps one name: the side of the separating cut it lies on
    // when there are two, its number as in the result line otherwise.
    void nameBlocks(std::int32_t root) {
        FBlockNames.assign(FSheet.Blocks.size(), std::string());
        for (std::size_t i = 0; i < FBlockNames.size(); ++i) {
            FBlockNames[i] = blockNumber(std::int32_t(i), std::int32_t(i));
        }
        const GuillotineNode& r = FTree[std::size_t(root)];
        if (r.Cut == Split::None) {
            FBlockNames[std::size_t(r.Block)] = "整张";
            return;
        }
        const std::int32_t first = effective(r.First);
        const std::int32_t second = effective(r.Second);
        const GuillotineNode& a = FTree[std::size_t(first)];
        const GuillotineNode& b = FTree[std::size_t(second)];
        if (FSheet.Blocks.size() == 2 && a.Cut == Split::None && b.Cut == Split::None) {
            const bool x = r.Cut == Split::X;
            FBlockNames[std::size_t(a.Block)] = x ? "左块" : "上块";
            FBlockNames[std::size_t(b.Block)] = x ? "右块" : "下块";
        }
    }

    std::string partName(std::int32_t node) const {
        const GuillotineNode& n = FTree[std::size_t(node)];
        if (n.Cut == Split::None) {
            return FBlockNames[std::size_t(n.Block)];
        }
        std::int32_t lowest = std::int32_t(FSheet.Blocks.size());
        std::int32_t highest = -1;
        for (std::int32_t i : blocksIn(node)) {
            lowest = std::min(lowest, i);
            highest = std::max(highest, i);
        }
        return blockNumber(lowest, highest);
    }

    std::vector<std::int32_t> blocksIn(std::int32_t node) const {
        if (!holdsPieces(node)) {
            return {};
        }
        const GuillotineNode& n = FTree[std::size_t(node)];
        if (n.Cut == Split::None) {
            return {n.Block};
        }
        std::vector<std::int32_t> all = blocksIn(n.First);
        const std::vector<std::int32_t> more = blocksIn(n.Second);
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }

    // One cut through `stock` at `at`. The gauge holds the stock's near
    // (left or top) edge, or its far edge when `fromFar`; what lies between
    // the knife and the gauge stays as `stock`.
    void cut(Stock& stock, CutAxis axis, std::int32_t at, bool fromFar) {
        Cut c;
        c.Step = std::int32_t(FCuts.size()) + 1;
        c.Stock = stock.Rect;
        c.StockName = stock.Name;
        c.Axis = axis;
        c.Position = at;
        c.Turned = stock.LastAxis.has_value() && *stock.LastAxis != axis;
        const std::int32_t nearEdge = nearSide(stock.Rect, axis);
        const std::int32_t farEdge = farSide(stock.Rect, axis);
        if (fromFar) {
            c.BackGauge = farEdge - at;
            c.AgainstGauge = axis == CutAxis::X ? StockEdge::Right : StockEdge::Bottom;
            stock.Rect = spanning(stock.Rect, axis, at, farEdge);
        } else {
            c.BackGauge = at - nearEdge;
            c.AgainstGauge = axis == CutAxis::X ? StockEdge::Left : StockEdge::Top;
            stock.Rect = spanning(stock.Rect, axis, nearEdge, at);
        }
        stock.LastAxis = axis;
        FCuts.push_back(std::move(c));
    }

    // Cuts `stock` at `positions` (ascending, inside it) from the far side
    // in, each dropping what lies beyond the knife. When the part left
    // against the gauge at the end is waste (`nearWaste`), the last cut is
    // made from the far edge instead, so the gauge never holds waste.
    void run(Stock& stock, CutAxis axis, const std::vector<std::int32_t>& positions,
             bool nearWaste) {
        for (auto at = positions.rbegin(); at != positions.rend(); ++at) {
            cut(stock, axis, *at, nearWaste && std::next(at) == positions.rend());
        }
    }

    // Trims `stock` along `axis` to `box`, far side first.
    void trim(Stock& stock, CutAxis axis, const SheetRect& box) {
        std::vector<std::int32_t> positions;
        const bool nearWaste = nearSide(box, axis) > nearSide(stock.Rect, axis);
        if (nearWaste) {
            positions.push_back(nearSide(box, axis));
        }
        if (farSide(box, axis) < farSide(stock.Rect, axis)) {
            positions.push_back(farSide(box, axis));
        }
        run(stock, axis, positions, nearWaste);
    }

    // A part of the sheet holding more than one block: squared across its
    // separating cut, then cut in two, each side a part of its own.
    void part(Stock stock, std::int32_t node) {
        const GuillotineNode& n = FTree[std::size_t(node)];
        if (n.Cut == Split::None) {
            stock.Name = FBlockNames[std::size_t(n.Block)];
            FBlockStocks.emplace_back(stock, n.Block);
            return;
        }
        const CutAxis axis = axisOf(n.Cut);
        const SheetRect box = FExtents[std::size_t(node)].Box;
        trim(stock, across(axis), box);
        const SheetRect squared = stock.Rect;
        const std::int32_t first = effective(n.First);
        const std::int32_t second = effective(n.Second);
        const std::int32_t firstEnd = farSide(FExtents[std::size_t(first)].Box, axis);
        const std::int32_t secondStart = nearSide(FExtents[std::size_t(second)].Box, axis);
        std::vector<std::int32_t> positions;
        const bool nearWaste = nearSide(box, axis) > nearSide(squared, axis);
        if (nearWaste) {
            positions.push_back(nearSide(box, axis));
        }
        positions.push_back(firstEnd);
        // Whatever lies between the two parts falls out as a strip of waste.
        if (secondStart != firstEnd) {
            positions.push_back(secondStart);
        }
        if (farSide(box, axis) < farSide(squared, axis)) {
            positions.push_back(farSide(box, axis));
        }
        run(stock, axis, positions, nearWaste);
        part({spanning(squared, axis, nearSide(box, axis), firstEnd), partName(first), axis},
             first);
        part({spanning(squared, axis, secondStart, farSide(box, axis)), partName(second), axis},
             second);
    }

    // The knife positions between the pieces of a block along `axis`: one
    // between neighbours, or with bleed one each side of the shared bleed.
    std::vector<std::int32_t> between(const SheetBlock& b, CutAxis axis) const {
        const std::int32_t start = axis == CutAxis::X ? b.Left : b.Top;
        const std::int32_t piece = axis == CutAxis::X ? b.PieceWidth : b.PieceHeight;
        const std::int32_t count = axis == CutAxis::X ? b.Columns : b.Rows;
        const std::int32_t bleed = FSheet.Bleed;
        std::vector<std::int32_t> positions;
        for (std::int32_t i = 1; i < count; ++i) {
            const std::int32_t edge = start + i * piece;
            if (bleed == 0) {
                positions.push_back(edge);
            } else {
                positions.push_back(edge - bleed);
                positions.push_back(edge + bleed);
            }
        }
        return positions;
    }

    // How often the stock is turned if it is trimmed across `strips` first,
    // then trimmed and cut into strips along it, then the strips into pieces.
    std::int64_t turns(const Stock& stock, const SheetBlock& b, const SheetRect& box,
                       CutAxis strips) const {
        const CutAxis pieces = across(strips);
        std::optional<CutAxis> last = stock.LastAxis;
        std::int64_t turned = 0;
        const auto pass = [&](CutAxis axis, bool cuts) {
            if (cuts) {
                turned += last.has_value() && *last != axis ? 1 : 0;
                last = axis;
            }
        };
        const auto trims = [&](CutAxis axis) {
            return nearSide(box, axis) > nearSide(stock.Rect, axis) ||
                   farSide(box, axis) < farSide(stock.Rect, axis);
        };
        pass(pieces, trims(pieces));
        pass(strips, trims(strips) || !between(b, strips).empty());
        if (!between(b, pieces).empty() && last.has_value() && *last != pieces) {
            turned += strips == CutAxis::X ? b.Columns : b.Rows;
        }
        return turned;
    }

    // A block: squared on both axes, then cut into strips of pieces along
    // the axis that needs the fewest turns (lengthwise strips on a tie).
    StripGroup block(Stock stock, std::int32_t index) {
        const SheetBlock& b = FSheet.Blocks[std::size_t(index)];
        const SheetRect box = trimmedExtent(b, FSheet.Bleed).Box;
        const CutAxis strips = turns(stock, b, box, CutAxis::Y) < turns(stock, b, box, CutAxis::X)
                                   ? CutAxis::Y
                                   : CutAxis::X;
        const CutAxis pieces = across(strips);
        trim(stock, pieces, box);
        const SheetRect squared = stock.Rect;
        std::vector<std::int32_t> positions = between(b, strips);
        const bool nearWaste = nearSide(box, strips) > nearSide(squared, strips);
        if (nearWaste) {
            positions.insert(positions.begin(), nearSide(box, strips));
        }
        if (farSide(box, strips) < farSide(squared, strips)) {
            positions.push_back(farSide(box, strips));
        }
        run(stock, strips, positions, nearWaste);

        StripGroup group;
        group.Axis = pieces;
        group.Positions = between(b, pieces);
        const std::int32_t count = strips == CutAxis::X ? b.Columns : b.Rows;
        if (group.Positions.empty()) {
            return group;
        }
        const std::int32_t piece = strips == CutAxis::X ? b.PieceWidth : b.PieceHeight;
        const std::int32_t start = nearSide(box, strips) - FSheet.Bleed;
        const std::string prefix = FSheet.Blocks.size() > 1 ? stock.Name : std::string();
        // Counted before they are listed: a block may hold ten thousand strips.
        if (std::int64_t(count) * std::int64_t(group.Positions.size()) +
                std::int64_t(FCuts.size()) >
            MostListedCuts) {
            group.Strips.resize(std::size_t(count));
            return group;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            Stock strip = stock;
            if (count > 1) {
                const std::int32_t from = start + i * piece + FSheet.Bleed;
                strip.Rect = spanning(squared, strips, from, from + piece - 2 * FSheet.Bleed);
                strip.Name = prefix + "第 " + IntToStr(i + 1) + " 条";
                strip.LastAxis = strips;
            }
            group.Strips.push_back(std::move(strip));
        }
        return group;
    }

    const CuttingSheet& FSheet;
    std::vector<GuillotineNode> FTree;
    std::vector<Extent> FExtents;
    std::vector<std::string> FBlockNames;
    std::vector<std::pair<Stock, std::int32_t>> FBlockStocks;
    std::vector<Cut> FCuts;
};

void appendField(std::string& line, const std::string& field) {
    if (!line.empty()) {
        line += ',';
    }
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        line += field;
        return;
    }
    line += '"';
    for (const char c : field) {
        line += c;
        if (c == '"') {
            line += '"';
        }
    }
    line += '"';
}

const char* edgeName(StockEdge edge) {
    switch (edge) {
    case StockEdge::Left:
        return "left";
    case StockEdge::Right:
        return "right";
    case StockEdge::Top:
        return "top";
    case StockEdge::Bottom:
        break;
    }
    return "bottom";
}

} // namespace

CutProgram MakeCutProgram(const CuttingSheet& sheet) {
    return Programmer(sheet).make();
}

std::string CutProgramCsv(const CutProgram& program) {
    std::string text = "step,x0,y0,x1,y1,axis,position,back_gauge,turned,stock,gauge_edge\r\n";
    for (const Cut& c : program.Cuts) {
        std::string line;
        for (const std::int64_t n :
             {std::int64_t(c.Step), std::int64_t(c.Stock.Left), std::int64_t(c.Stock.Top),
              std::int64_t(c.Stock.Right()), std::int64_t(c.Stock.Bottom())}) {
            appendField(line, IntToStr(n));
        }
        appendField(line, std::string(1, static_cast<char>(c.Axis)));
        appendField(line, IntToStr(c.Position));
        appendField(line, IntToStr(c.BackGauge));
        appendField(line, c.Turned ? "1" : "0");
        appendField(line, c.StockName);
        appendField(line, edgeName(c.AgainstGauge));
        text += line + "\r\n";
    }
    return text;
}

} // namespace tolvane
