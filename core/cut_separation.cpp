// The layout's structure as the cutter meets it: the tree of separating
// cuts, where each part's pieces lie, and the blocks parted from the sheet.

#include "cut_program_internal.h"

namespace tolvane::cut_internal {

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

// Fills in the extents of `node` and everything below it.
Extent Programmer::extentOf(std::int32_t node) {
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

bool Programmer::holdsPieces(std::int32_t node) const {
    return node >= 0 && std::size_t(node) < FExtents.size() && FExtents[std::size_t(node)].Pieces;
}

// The node itself, or the one part of it that holds pieces when the
// other holds none; -1 when it holds none.
std::int32_t Programmer::effective(std::int32_t node) const {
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

// A part of the sheet holding more than one block is cut in two along
// its separating cut, with the trims along that axis in the same pass;
// trims across wait for a pass that cuts across anyway.
void Programmer::separate(const Stock& stock, std::int32_t node) {
    const GuillotineNode& n = FTree[std::size_t(node)];
    if (n.Cut == Split::None) {
        FBlockStocks.emplace_back(stock, n.Block);
        return;
    }
    const CutAxis axis = axisOf(n.Cut);
    const SheetRect box = FExtents[std::size_t(node)].Box;
    const std::int32_t first = effective(n.First);
    const std::int32_t second = effective(n.Second);
    const std::int32_t firstEnd = farSide(FExtents[std::size_t(first)].Box, axis);
    const std::int32_t secondStart = nearSide(FExtents[std::size_t(second)].Box, axis);
    std::vector<std::int32_t> at;
    if (nearSide(box, axis) > nearSide(stock.Rect, axis)) {
        at.push_back(nearSide(box, axis));
    }
    at.push_back(firstEnd);
    // Whatever lies between the two parts falls out as a strip of waste.
    if (secondStart != firstEnd) {
        at.push_back(secondStart);
    }
    if (farSide(box, axis) < farSide(stock.Rect, axis)) {
        at.push_back(farSide(box, axis));
    }
    const std::vector<Stock> parts = pass({stock}, axis, at).front();
    for (const Stock& part : parts) {
        if (!holdsAny(part.Rect)) {
            continue;
        }
        separate(part, nearSide(part.Rect, axis) < firstEnd ? first : second);
    }
}

} // namespace tolvane::cut_internal
