#include "cut_program.h"

#include "layout_gain.h"
#include "numeric.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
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

std::int32_t extent(const SheetRect& r, CutAxis axis) {
    return axis == CutAxis::X ? r.Width : r.Height;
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

// Which side of a stock along the cut's axis lies against the back gauge.
enum class Side { Near, Far };

Side opposite(Side side) {
    return side == Side::Near ? Side::Far : Side::Near;
}

StockEdge edgeAt(CutAxis axis, Side side) {
    if (axis == CutAxis::X) {
        return side == Side::Near ? StockEdge::Left : StockEdge::Right;
    }
    return side == Side::Near ? StockEdge::Top : StockEdge::Bottom;
}

// Quarter turns clockwise, seen from above with the face up: the edge at
// the gauge goes top, left, bottom, right.
int quarters(StockEdge edge) {
    switch (edge) {
    case StockEdge::Top:
        return 0;
    case StockEdge::Left:
        return 1;
    case StockEdge::Bottom:
        return 2;
    case StockEdge::Right:
        break;
    }
    return 3;
}

struct Turn {
    bool Quarter = false;
    bool EndForEnd = false;

    int weight() const { return int(Quarter) + int(EndForEnd); }
};

Turn turnBetween(std::optional<StockEdge> from, StockEdge to) {
    if (!from.has_value()) {
        return {};
    }
    switch ((quarters(to) - quarters(*from) + 4) % 4) {
    case 1:
        return {true, false};
    case 2:
        return {false, true};
    case 3:
        return {true, true};
    default:
        return {};
    }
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

std::string numbered(std::int32_t first, std::int32_t last, const char* unit) {
    return first == last ? "第 " + IntToStr(first + 1) + " " + unit
                         : "第 " + IntToStr(first + 1) + "–" + IntToStr(last + 1) + " " + unit;
}

// Floor division for offsets that may lie before a block.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The rows or columns of a block whose trimmed pieces lie within [from, to)
// along `axis`, as first and last index; empty when last < first.
std::pair<std::int32_t, std::int32_t> within(const SheetBlock& b, std::int32_t bleed, CutAxis axis,
                                             std::int32_t from, std::int32_t to) {
    const std::int64_t start = axis == CutAxis::X ? b.Left : b.Top;
    const std::int64_t pitch = axis == CutAxis::X ? b.PieceWidth : b.PieceHeight;
    const std::int64_t count = axis == CutAxis::X ? b.Columns : b.Rows;
    // Piece i spans [start + i*pitch + bleed, start + (i+1)*pitch - bleed).
    const std::int64_t first =
        std::max<std::int64_t>(0, -floorDiv(-(std::int64_t(from) - start - bleed), pitch));
    const std::int64_t last =
        std::min<std::int64_t>(count - 1, floorDiv(std::int64_t(to) - start + bleed, pitch) - 1);
    return {std::int32_t(first), std::int32_t(std::max<std::int64_t>(last, first - 1))};
}

// A piece of stock on the cutter's table.
struct Stock {
    SheetRect Rect;
    // The edge that faced the back gauge at the last cut on it, or on the
    // stock it was cut from; none for the uncut sheet.
    std::optional<StockEdge> Facing;
};

// How each block is cut once it is free: into strips along `Strips`.
struct BlockPlan {
    CutAxis Strips = CutAxis::X;
    bool operator==(const BlockPlan&) const = default;
};

// Up to this many blocks every way of cutting them into strips is tried.
constexpr std::size_t MostPlansTried = 8;

// What the operator pays for a program, most important first.
struct Cost {
    std::int64_t Settings = 0;
    std::int64_t Turns = 0;
    std::int64_t TurnedArea = 0; // mm² of stock turned, so that large stock is turned seldom
    std::int64_t Cuts = 0;

    bool operator<(const Cost& o) const {
        return std::tie(Settings, Turns, TurnedArea, Cuts) <
               std::tie(o.Settings, o.Turns, o.TurnedArea, o.Cuts);
    }
};

class Programmer {
  public:
    explicit Programmer(const CuttingSheet& sheet)
        : FSheet(sheet), FTree(sheet.Tree), FRoom(StackRoom(sheet)) {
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
        FPlans.assign(sheet.Blocks.size(), BlockPlan{});
    }

    CutProgram make() {
        CutProgram program;
        const std::int32_t root = effective(0);
        if (root < 0) {
            return program;
        }
        nameBlocks(root);
        // The separation of the blocks is the same whatever becomes of them.
        FNamed = false;
        separate({{0, 0, FSheet.SheetLength, FSheet.SheetWidth}, std::nullopt}, root);
        const std::vector<std::pair<Stock, std::int32_t>> blocks = std::move(FBlockStocks);
        const std::size_t separation = FCuts.size();
        for (const auto& [stock, index] : blocks) {
            FPlans[std::size_t(index)].Strips =
                stock.Facing.has_value() &&
                        (*stock.Facing == StockEdge::Top || *stock.Facing == StockEdge::Bottom)
                    ? CutAxis::Y
                    : CutAxis::X;
        }
        // The pieces of a large sheet are counted, never listed one by one.
        program.CutCount = std::int64_t(separation);
        for (const auto& [stock, index] : blocks) {
            program.CutCount += countBlock(stock, index);
        }
        if (program.CutCount > MostListedCuts) {
            program.Listed = false;
            program.Strokes = std::int64_t(separation);
            for (const auto& [stock, index] : blocks) {
                program.Strokes += countBlockStrokes(stock, index);
            }
            FCuts.clear();
            return program;
        }

        // Every way of cutting the blocks into strips where there are few
        // blocks; otherwise each block's way in turn, from the way it lies
        // and from strips of like pieces throughout, while one saves.
        const std::vector<BlockPlan> lying = FPlans;
        std::vector<BlockPlan> chosen = FPlans;
        Cost best = trial(blocks, separation);
        const auto consider = [&] {
            const Cost cost = trial(blocks, separation);
            if (cost.Cuts <= MostListedCuts && cost < best) {
                best = cost;
                chosen = FPlans;
                return true;
            }
            return false;
        };
        const std::size_t n = FPlans.size();
        if (n <= MostPlansTried) {
            for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
                for (std::size_t i = 0; i < n; ++i) {
                    FPlans[i].Strips = (mask >> i) & 1u ? CutAxis::Y : CutAxis::X;
                }
                consider();
            }
        } else {
            std::vector<std::vector<BlockPlan>> starts{lying, lying, lying};
            for (std::size_t i = 0; i < n; ++i) {
                const SheetBlock& b = FSheet.Blocks[i];
                const bool wide = b.PieceWidth >= b.PieceHeight;
                starts[1][i].Strips = wide ? CutAxis::X : CutAxis::Y;
                starts[2][i].Strips = wide ? CutAxis::Y : CutAxis::X;
            }
            for (const std::vector<BlockPlan>& start : starts) {
                FPlans = start;
                consider();
                for (bool better = true; better;) {
                    better = false;
                    for (std::size_t i = 0; i < n; ++i) {
                        FPlans = chosen;
                        FPlans[i].Strips = across(FPlans[i].Strips);
                        better = consider() || better;
                    }
                }
            }
        }
        FPlans = chosen;

        FNamed = true;
        FCuts.clear();
        FPass = 0;
        FStroke = 0;
        separate({{0, 0, FSheet.SheetLength, FSheet.SheetWidth}, std::nullopt}, root);
        FBlockStocks.clear();
        cutBlocks(blocks);
        program.Cuts = std::move(FCuts);
        program.CutCount = std::int64_t(program.Cuts.size());
        // Stacks may cut waste a few times more than the count foresaw.
        if (program.CutCount > MostListedCuts) {
            program.Listed = false;
            program.Cuts.clear();
            return program;
        }
        tally(program);
        return program;
    }

  private:
    // ---- The layout's structure -----------------------------------------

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

    // ---- Names -------------------------------------------------------------

    // Each block keeps one name: the side of the separating cut it lies on
    // when there are two, its number as in the result line otherwise.
    void nameBlocks(std::int32_t root) {
        FBlockNames.assign(FSheet.Blocks.size(), std::string());
        for (std::size_t i = 0; i < FBlockNames.size(); ++i) {
            FBlockNames[i] = numbered(std::int32_t(i), std::int32_t(i), "块");
        }
        const GuillotineNode& r = FTree[std::size_t(root)];
        if (r.Cut == Split::None) {
            return;
        }
        const GuillotineNode& a = FTree[std::size_t(effective(r.First))];
        const GuillotineNode& b = FTree[std::size_t(effective(r.Second))];
        if (FSheet.Blocks.size() == 2 && a.Cut == Split::None && b.Cut == Split::None) {
            const bool x = r.Cut == Split::X;
            FBlockNames[std::size_t(a.Block)] = x ? "左块" : "上块";
            FBlockNames[std::size_t(b.Block)] = x ? "右块" : "下块";
        }
    }

    // What a stock holds, in the cutter's words: the whole sheet until
    // pieces are parted from pieces, then its blocks, or a block's strips.
    std::string nameOf(const SheetRect& r) const {
        std::vector<std::int32_t> whole;
        std::vector<std::string> parts;
        for (std::size_t i = 0; i < FSheet.Blocks.size(); ++i) {
            const SheetBlock& b = FSheet.Blocks[i];
            const auto [c0, c1] = within(b, FSheet.Bleed, CutAxis::X, r.Left, r.Right());
            const auto [r0, r1] = within(b, FSheet.Bleed, CutAxis::Y, r.Top, r.Bottom());
            if (c1 < c0 || r1 < r0) {
                continue;
            }
            if (c0 == 0 && r0 == 0 && c1 == b.Columns - 1 && r1 == b.Rows - 1) {
                whole.push_back(std::int32_t(i));
                continue;
            }
            // Part of a block: its strips, numbered from the gripper side,
            // with their count when the stock still holds several, so that
            // one stock of five strips never reads like five stocks. A block
            // of a single strip is that strip: it keeps the block's name.
            const bool columns = FPlans[i].Strips == CutAxis::X;
            const std::int32_t from = columns ? c0 : r0;
            const std::int32_t to = columns ? c1 : r1;
            if ((columns ? b.Columns : b.Rows) == 1 && FSheet.Blocks.size() > 1) {
                parts.push_back(FBlockNames[i]);
                continue;
            }
            const std::string prefix = FSheet.Blocks.size() > 1 ? FBlockNames[i] : std::string();
            std::string strips = prefix + numbered(from, to, "条");
            if (to > from) {
                strips += "（" + IntToStr(to - from + 1) + " 条）";
            }
            parts.push_back(strips);
        }
        if (parts.empty() && whole.size() == FSheet.Blocks.size()) {
            return "整张";
        }
        std::string name;
        std::size_t k = 0;
        while (k < whole.size()) {
            std::size_t end = k;
            while (end + 1 < whole.size() && whole[end + 1] == whole[end] + 1) {
                ++end;
            }
            const std::string run = k == end ? FBlockNames[std::size_t(whole[k])]
                                             : numbered(whole[k], whole[end], "块");
            name += (name.empty() ? "" : " + ") + run;
            k = end + 1;
        }
        for (const std::string& part : parts) {
            name += (name.empty() ? "" : " + ") + part;
        }
        return name;
    }

    // ---- Pieces along an axis -------------------------------------------

    // The spans [from, to) along `axis` of the trimmed pieces that lie in
    // `r`, sorted and distinct.
    std::vector<std::pair<std::int32_t, std::int32_t>> spans(const SheetRect& r,
                                                             CutAxis axis) const {
        std::vector<std::pair<std::int32_t, std::int32_t>> all;
        for (const SheetBlock& b : FSheet.Blocks) {
            const auto [c0, c1] = within(b, FSheet.Bleed, CutAxis::X, r.Left, r.Right());
            const auto [r0, r1] = within(b, FSheet.Bleed, CutAxis::Y, r.Top, r.Bottom());
            if (c1 < c0 || r1 < r0) {
                continue;
            }
            const bool x = axis == CutAxis::X;
            const std::int32_t start = x ? b.Left : b.Top;
            const std::int32_t pitch = x ? b.PieceWidth : b.PieceHeight;
            for (std::int32_t i = x ? c0 : r0; i <= (x ? c1 : r1); ++i) {
                all.emplace_back(start + i * pitch + FSheet.Bleed,
                                 start + (i + 1) * pitch - FSheet.Bleed);
            }
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }

    // Every trim edge of the pieces in `r` along `axis` that lies inside it:
    // the knife lines that cut it right through along that axis.
    std::vector<std::int32_t> edgesInside(const SheetRect& r, CutAxis axis) const {
        std::vector<std::int32_t> edges;
        for (const auto& [from, to] : spans(r, axis)) {
            for (const std::int32_t e : {from, to}) {
                if (e > nearSide(r, axis) && e < farSide(r, axis)) {
                    edges.push_back(e);
                }
            }
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        return edges;
    }

    bool holdsAny(const SheetRect& r) const {
        for (const SheetBlock& b : FSheet.Blocks) {
            const auto [c0, c1] = within(b, FSheet.Bleed, CutAxis::X, r.Left, r.Right());
            const auto [r0, r1] = within(b, FSheet.Bleed, CutAxis::Y, r.Top, r.Bottom());
            if (c1 >= c0 && r1 >= r0) {
                return true;
            }
        }
        return false;
    }

    // ---- Passes -------------------------------------------------------------

    // A pass over `stack` (stocks alike in size and pieces) along `axis` at
    // the positions `at` (ascending, inside the first stock, the others
    // offset alike). Returns every stock's parts in order along the axis.
    std::vector<std::vector<Stock>> pass(std::vector<Stock> stack, CutAxis axis,
                                         const std::vector<std::int32_t>& at) {
        std::vector<std::vector<Stock>> parts(stack.size());
        if (at.empty()) {
            for (std::size_t m = 0; m < stack.size(); ++m) {
                parts[m].push_back(stack[m]);
            }
            return parts;
        }
        const SheetRect& first = stack.front().Rect;
        const std::int32_t low = nearSide(first, axis);
        std::vector<std::int32_t> bounds{low};
        bounds.insert(bounds.end(), at.begin(), at.end());
        bounds.push_back(farSide(first, axis));
        const std::size_t k = at.size();
        std::vector<bool> waste(k + 1);
        for (std::size_t s = 0; s <= k; ++s) {
            waste[s] = !holdsAny(spanning(first, axis, bounds[s], bounds[s + 1]));
        }

        // The gauge side: the larger part under the clamp at every cut, then
        // no waste left at the gauge for the last cut, then the least turning.
        const auto cost = [&](Side side) {
            std::int64_t frontHeavy = 0;
            for (std::size_t i = 0; i < k; ++i) {
                const std::int32_t cutAt = bounds[i + 1];
                // With the gauge near, cut i leaves [low, cut) and drops
                // [cut, next bound); far is the mirror.
                const std::int32_t keptLength =
                    side == Side::Near ? cutAt - low : bounds[k + 1] - cutAt;
                const std::size_t dropped = side == Side::Near ? i + 1 : i;
                const std::int32_t droppedLength = bounds[dropped + 1] - bounds[dropped];
                frontHeavy += !waste[dropped] && droppedLength > keptLength ? 1 : 0;
            }
            const bool flip = waste[side == Side::Near ? 0 : k];
            std::int64_t turning = 0;
            for (const Stock& s : stack) {
                turning += turnBetween(s.Facing, edgeAt(axis, side)).weight();
            }
            return std::tuple(frontHeavy, flip ? 1 : 0, turning);
        };
        const Side gauge = cost(Side::Far) < cost(Side::Near) ? Side::Far : Side::Near;

        // Like turns lie together, so the sheet can say each once.
        std::stable_sort(stack.begin(), stack.end(), [&](const Stock& a, const Stock& b) {
            const Turn ta = turnBetween(a.Facing, edgeAt(axis, gauge));
            const Turn tb = turnBetween(b.Facing, edgeAt(axis, gauge));
            return std::pair(ta.Quarter, ta.EndForEnd) < std::pair(tb.Quarter, tb.EndForEnd);
        });
        for (auto& p : parts) {
            p.resize(k + 1);
        }
        ++FPass;
        // Segments [lo, hi] (by index) still under the clamp.
        std::size_t lo = 0;
        std::size_t hi = k;
        for (std::size_t step = 0; step < k; ++step) {
            const bool last = step + 1 == k;
            const std::size_t i = gauge == Side::Near ? k - 1 - step : step; // the cut at at[i]
            Side side = gauge;
            if (last && waste[gauge == Side::Near ? 0 : k]) {
                side = opposite(gauge);
            }
            // Which segment falls in front of the knife.
            const std::size_t dropped = (side == Side::Near) == (gauge == Side::Near)
                                            ? (gauge == Side::Near ? hi : lo)
                                            : (gauge == Side::Near ? lo : hi);
            const StockEdge edge = edgeAt(axis, side);
            std::int32_t used = 0;
            for (std::size_t m = 0; m < stack.size(); ++m) {
                Stock& s = stack[m];
                const std::int32_t offset = nearSide(s.Rect, axis) - low;
                const SheetRect current =
                    spanning(s.Rect, axis, bounds[lo] + offset, bounds[hi + 1] + offset);
                record(current, s.Facing, axis, at[i] + offset, side, m == 0, used);
                parts[m][dropped] = {
                    spanning(s.Rect, axis, bounds[dropped] + offset, bounds[dropped + 1] + offset),
                    edge};
            }
            if (dropped == lo) {
                ++lo;
            } else {
                --hi;
            }
        }
        for (std::size_t m = 0; m < stack.size(); ++m) {
            const std::int32_t offset = nearSide(stack[m].Rect, axis) - low;
            parts[m][lo] = {
                spanning(stack[m].Rect, axis, bounds[lo] + offset, bounds[lo + 1] + offset),
                stack[m].Facing};
        }
        return parts;
    }

    // ---- The blocks parted --------------------------------------------------

    // A part of the sheet holding more than one block is cut in two along
    // its separating cut, with the trims along that axis in the same pass;
    // trims across wait for a pass that cuts across anyway.
    void separate(const Stock& stock, std::int32_t node) {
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

    // The trims of `r` along `axis`: its pieces' outermost edges inside it.
    std::vector<std::int32_t> trims(const SheetRect& r, CutAxis axis) const {
        const auto s = spans(r, axis);
        std::vector<std::int32_t> at;
        if (!s.empty() && s.front().first > nearSide(r, axis)) {
            at.push_back(s.front().first);
        }
        if (!s.empty() && s.back().second < farSide(r, axis)) {
            at.push_back(s.back().second);
        }
        return at;
    }

    // How many cuts a block takes with its present plan, without listing
    // them: its strips times the cuts of one strip.
    std::int64_t countBlock(const Stock& stock, std::int32_t index) const {
        const BlockPlan& plan = FPlans[std::size_t(index)];
        const CutAxis pieces = across(plan.Strips);
        const std::vector<std::int32_t> stripCuts = edgesInside(stock.Rect, plan.Strips);
        const std::size_t strips = spans(stock.Rect, plan.Strips).size();
        const SheetBlock& b = FSheet.Blocks[std::size_t(index)];
        // One strip: a single row or column of the block, as long as the stock.
        SheetRect strip = stock.Rect;
        const std::int32_t pitch = plan.Strips == CutAxis::X ? b.PieceWidth : b.PieceHeight;
        strip = spanning(
            strip, plan.Strips, nearSide(trimmedExtent(b, FSheet.Bleed).Box, plan.Strips),
            nearSide(trimmedExtent(b, FSheet.Bleed).Box, plan.Strips) + pitch - 2 * FSheet.Bleed);
        return std::int64_t(stripCuts.size()) +
               std::int64_t(strips) * std::int64_t(edgesInside(strip, pieces).size());
    }

    // About how many strokes a block takes with its present plan: each
    // strip parted in a stroke of its own, then each setting of a strip's
    // pieces over as many strips as lie side by side under the knife.
    std::int64_t countBlockStrokes(const Stock& stock, std::int32_t index) const {
        const BlockPlan& plan = FPlans[std::size_t(index)];
        const std::int64_t stripCuts = std::int64_t(edgesInside(stock.Rect, plan.Strips).size());
        const std::int64_t strips = std::int64_t(spans(stock.Rect, plan.Strips).size());
        const std::int64_t cuts = countBlock(stock, index) - stripCuts;
        if (strips == 0 || cuts == 0) {
            return stripCuts;
        }
        const SheetBlock& b = FSheet.Blocks[std::size_t(index)];
        const std::int64_t pitch = plan.Strips == CutAxis::X ? b.PieceWidth : b.PieceHeight;
        const std::int64_t beside = std::max<std::int64_t>(1, FRoom / std::max<std::int64_t>(1, pitch));
        return stripCuts + cuts / strips * ((strips + beside - 1) / beside);
    }

    // A member of a stack: a stock fed along `Axis` into pieces of one
    // pitch, its gauge edge at `Clean` once the waste there is trimmed.
    struct Member {
        Stock Piece;
        CutAxis Axis = CutAxis::X;
        Side Gauge = Side::Near;
        std::int32_t Clean = 0;              // the gauge edge's position, once clean
        std::int32_t Length = 0;             // from it to the far end
        std::optional<std::int32_t> PreTrim; // the setting that trims the gauge end first
        std::vector<std::int32_t> Offsets;   // the settings, descending
    };

    Member member(const Stock& stock, CutAxis axis) const {
        const auto s = spans(stock.Rect, axis);
        const std::int32_t low = nearSide(stock.Rect, axis);
        const std::int32_t high = farSide(stock.Rect, axis);
        const bool wasteNear = s.front().first > low;
        const bool wasteFar = s.back().second < high;
        // The clean end goes to the gauge; with both ends alike, the end that
        // takes the least turning to bring to the gauge first (when both
        // hold waste, the first cut trims the end that is to go there).
        Side gauge = Side::Near;
        if (wasteNear != wasteFar) {
            gauge = wasteNear ? Side::Far : Side::Near;
        } else {
            const auto first = [&](Side side) {
                return turnBetween(stock.Facing, edgeAt(axis, wasteNear ? opposite(side) : side))
                    .weight();
            };
            if (first(Side::Far) < first(Side::Near)) {
                gauge = Side::Far;
            }
        }
        Member m;
        m.Piece = stock;
        m.Axis = axis;
        m.Gauge = gauge;
        m.Clean = gauge == Side::Near ? s.front().first : s.back().second;
        m.Length = gauge == Side::Near ? high - m.Clean : m.Clean - low;
        if (gauge == Side::Near ? wasteNear : wasteFar) {
            m.PreTrim = gauge == Side::Near ? high - m.Clean : m.Clean - low;
        }
        for (const auto& [from, to] : s) {
            for (const std::int32_t e : {from, to}) {
                const std::int32_t d = gauge == Side::Near ? e - m.Clean : m.Clean - e;
                if (d > 0 && d < m.Length) {
                    m.Offsets.push_back(d);
                }
            }
        }
        std::sort(m.Offsets.begin(), m.Offsets.end(), std::greater<>());
        m.Offsets.erase(std::unique(m.Offsets.begin(), m.Offsets.end()), m.Offsets.end());
        return m;
    }

    // Stocks cut as one stack: each setting of any of them is keyed once.
    struct Stack {
        std::vector<Member> Members;
        std::vector<std::int32_t> Settings; // ascending, distinct
        std::int32_t Reach = 0;             // the largest last setting of a member

        // Whether every member would still be cut at exactly the stack's
        // settings that fall inside it, `extra` among them: a setting not
        // its own would cut a piece. Beyond its last piece a stock holds
        // only waste, which the knife may cut as often as the stack needs.
        bool admits(const Member& extra) const {
            const std::int32_t last = extra.Offsets.empty() ? 0 : extra.Offsets.front();
            for (const std::int32_t setting : Settings) {
                if (setting > last) {
                    break;
                }
                if (!std::binary_search(extra.Offsets.begin(), extra.Offsets.end(), setting,
                                        std::greater<>())) {
                    return false;
                }
            }
            return std::all_of(extra.Offsets.begin(), extra.Offsets.end(), [&](std::int32_t d) {
                return d > Reach || std::binary_search(Settings.begin(), Settings.end(), d);
            });
        }

        void add(Member m) {
            Settings.insert(Settings.end(), m.Offsets.begin(), m.Offsets.end());
            std::sort(Settings.begin(), Settings.end());
            Settings.erase(std::unique(Settings.begin(), Settings.end()), Settings.end());
            Reach = std::max(Reach, m.Offsets.empty() ? 0 : m.Offsets.front());
            Members.push_back(std::move(m));
        }
    };

    // Lists one cut through `current` at `position`, with the edge at `side`
    // against the gauge: in a stroke of its own when `newStroke` or when the
    // stocks beside it already fill the knife. Turns `facing` to that edge.
    void record(const SheetRect& current, std::optional<StockEdge>& facing, CutAxis axis,
                std::int32_t position, Side side, bool newStroke, std::int32_t& used) {
        const std::int32_t wide = extent(current, across(axis));
        if (newStroke || used + wide > FRoom) {
            ++FStroke;
            used = 0;
        }
        used += wide;
        const StockEdge edge = edgeAt(axis, side);
        Cut c;
        c.Step = std::int32_t(FCuts.size()) + 1;
        c.Stock = current;
        if (FNamed) {
            c.StockName = nameOf(current);
        }
        c.Axis = axis;
        c.Position = position;
        c.BackGauge = side == Side::Near ? position - nearSide(current, axis)
                                         : farSide(current, axis) - position;
        const Turn turn = turnBetween(facing, edge);
        c.Turned = turn.Quarter;
        c.EndForEnd = turn.EndForEnd;
        c.AgainstGauge = edge;
        c.Pass = FPass;
        c.Stroke = FStroke;
        const SheetRect dropped = side == Side::Near
                                      ? spanning(current, axis, position, farSide(current, axis))
                                      : spanning(current, axis, nearSide(current, axis), position);
        c.Sliver = extent(dropped, axis) < SliverWidth && !holdsAny(dropped);
        FCuts.push_back(std::move(c));
        facing = edge;
    }

    // One cut of a member at `setting` from the edge at `side`.
    void cutMember(Member& m, std::int32_t setting, Side side, std::int32_t& used, bool newStroke,
                   std::vector<Stock>& parts) {
        Stock& s = m.Piece;
        const CutAxis axis = m.Axis;
        const std::int32_t at =
            side == Side::Near ? nearSide(s.Rect, axis) + setting : farSide(s.Rect, axis) - setting;
        record(s.Rect, s.Facing, axis, at, side, newStroke, used);
        const bool near = side == Side::Near;
        parts.push_back({near ? spanning(s.Rect, axis, at, farSide(s.Rect, axis))
                              : spanning(s.Rect, axis, nearSide(s.Rect, axis), at),
                         s.Facing});
        s.Rect = near ? spanning(s.Rect, axis, nearSide(s.Rect, axis), at)
                      : spanning(s.Rect, axis, at, farSide(s.Rect, axis));
    }

    // Stocks that are all to be cut into pieces of one pitch along their
    // axes, stacked wherever their settings agree: each setting is keyed
    // once and serves every stock it falls inside, from the largest setting
    // down, so shorter stocks join the stack as the gauge comes forward.
    // Returns every part the stocks are cut into.
    std::vector<Stock> feed(const std::vector<std::pair<Stock, CutAxis>>& stocks) {
        std::vector<Stack> groups;
        std::vector<Stock> parts;
        for (const auto& [stock, axis] : stocks) {
            Member m = member(stock, axis);
            if (m.Offsets.empty() && !m.PreTrim.has_value()) {
                parts.push_back(stock); // nothing to cut along this axis
                continue;
            }
            // Stocks cut along different axes of the sheet share a stack as
            // well: on the cutter's table they lie alike.
            const auto joins = std::find_if(groups.begin(), groups.end(),
                                            [&](const Stack& g) { return g.admits(m); });
            if (joins == groups.end()) {
                groups.emplace_back();
                groups.back().add(std::move(m));
            } else {
                joins->add(std::move(m));
            }
        }
        for (Stack& group : groups) {
            std::vector<Member>& stack = group.Members;
            ++FPass;
            // The gauge ends that hold waste are trimmed first, the far edge
            // against the gauge, and like settings together.
            std::vector<Member*> trimmed;
            for (Member& m : stack) {
                if (m.PreTrim.has_value()) {
                    trimmed.push_back(&m);
                }
            }
            std::stable_sort(trimmed.begin(), trimmed.end(), [](const Member* a, const Member* b) {
                return *a->PreTrim > *b->PreTrim;
            });
            std::int32_t used = 0;
            for (std::size_t i = 0; i < trimmed.size(); ++i) {
                Member& m = *trimmed[i];
                cutMember(m, *m.PreTrim, opposite(m.Gauge), used,
                          i == 0 || *trimmed[i - 1]->PreTrim != *m.PreTrim, parts);
            }
            // Stocks lying alike and turned alike are listed together, so the
            // sheet can say each once.
            std::stable_sort(stack.begin(), stack.end(), [](const Member& a, const Member& b) {
                const Turn ta = turnBetween(a.Piece.Facing, edgeAt(a.Axis, a.Gauge));
                const Turn tb = turnBetween(b.Piece.Facing, edgeAt(b.Axis, b.Gauge));
                return std::tuple(a.Axis, a.Gauge, ta.Quarter, ta.EndForEnd) <
                       std::tuple(b.Axis, b.Gauge, tb.Quarter, tb.EndForEnd);
            });
            for (auto at = group.Settings.rbegin(); at != group.Settings.rend(); ++at) {
                const std::int32_t setting = *at;
                bool first = true;
                for (Member& m : stack) {
                    if (setting < m.Length) {
                        cutMember(m, setting, m.Gauge, used, first, parts);
                        first = false;
                    }
                }
            }
            for (const Member& m : stack) {
                parts.push_back(m.Piece);
            }
        }
        return parts;
    }

    // The blocks cut into strips, then every strip into pieces, stocks of
    // one pitch stacked together whichever block they came from.
    void cutBlocks(const std::vector<std::pair<Stock, std::int32_t>>& blocks) {
        std::vector<std::pair<Stock, CutAxis>> freed;
        for (const auto& [stock, index] : blocks) {
            freed.emplace_back(stock, FPlans[std::size_t(index)].Strips);
        }
        std::vector<std::pair<Stock, CutAxis>> strips;
        for (const Stock& part : feed(freed)) {
            if (holdsAny(part.Rect)) {
                strips.emplace_back(part, across(planOf(part.Rect).Strips));
            }
        }
        feed(strips);
    }

    // The plan of the block a stock belongs to.
    const BlockPlan& planOf(const SheetRect& r) const {
        for (std::size_t i = 0; i < FSheet.Blocks.size(); ++i) {
            const SheetBlock& b = FSheet.Blocks[i];
            const auto [c0, c1] = within(b, FSheet.Bleed, CutAxis::X, r.Left, r.Right());
            const auto [r0, r1] = within(b, FSheet.Bleed, CutAxis::Y, r.Top, r.Bottom());
            if (c1 >= c0 && r1 >= r0) {
                return FPlans[i];
            }
        }
        return FPlans.front();
    }

    // The cost of cutting the blocks with the present plans, the separation
    // being made already.
    Cost trial(const std::vector<std::pair<Stock, std::int32_t>>& blocks, std::size_t separation) {
        FCuts.resize(separation);
        const std::int32_t pass = FPass;
        const std::int32_t stroke = FStroke;
        cutBlocks(blocks);
        CutProgram program;
        program.Cuts = std::move(FCuts);
        tally(program);
        Cost cost{program.Settings, program.QuarterTurns + program.EndForEndTurns, 0,
                  std::int64_t(program.Cuts.size())};
        std::int32_t lastStroke = 0;
        for (const Cut& c : program.Cuts) {
            if ((c.Turned || c.EndForEnd) && c.Stroke != lastStroke) {
                cost.TurnedArea += std::int64_t(c.Stock.Width) * c.Stock.Height;
            }
            lastStroke = c.Stroke;
        }
        FCuts = std::move(program.Cuts);
        FPass = pass;
        FStroke = stroke;
        return cost;
    }

    static void tally(CutProgram& program) {
        std::int32_t stroke = 0;
        const Cut* previous = nullptr;
        bool quarter = false;
        bool half = false;
        for (const Cut& c : program.Cuts) {
            if (c.Stroke != stroke) {
                ++program.Strokes;
                stroke = c.Stroke;
                quarter = false;
                half = false;
            }
            if (c.Turned && !quarter) {
                ++program.QuarterTurns;
                quarter = true;
            }
            if (c.EndForEnd && !half) {
                ++program.EndForEndTurns;
                half = true;
            }
            // The gauge does not know which way the stock lies on the table.
            if (previous == nullptr || previous->BackGauge != c.BackGauge) {
                ++program.Settings;
            }
            previous = &c;
        }
    }

    const CuttingSheet& FSheet;
    std::vector<GuillotineNode> FTree;
    std::int32_t FRoom;
    std::vector<Extent> FExtents;
    std::vector<std::string> FBlockNames;
    std::vector<BlockPlan> FPlans;
    std::vector<std::pair<Stock, std::int32_t>> FBlockStocks;
    std::vector<Cut> FCuts;
    std::int32_t FPass = 0;
    std::int32_t FStroke = 0;
    bool FNamed = true;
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

std::int32_t StackRoom(const CuttingSheet& sheet) {
    return std::max(sheet.SheetLength, sheet.SheetWidth);
}

CutProgram MakeCutProgram(const CuttingSheet& sheet) {
    return Programmer(sheet).make();
}

namespace {

// How a program weighs for the cutter: each stroke of the knife and each
// turn of the stock is work; then each setting keyed, then each stock cut.
std::tuple<std::int64_t, std::int64_t, std::int64_t> weight(const CutProgram& p) {
    if (!p.Listed) {
        return {0, 0, p.CutCount}; // only its cuts are reckoned
    }
    return {p.Strokes + p.QuarterTurns + p.EndForEndTurns, p.Settings, p.CutCount};
}

// Planning a program of many blocks and cuts takes milliseconds; past
// this many cuts the search's layout of fewest cuts stands unweighed.
constexpr std::int64_t MostCutsWeighed = 300;

GuillotineLayout lightest(const LayoutInputs& in, const GuillotineSizes& s,
                          std::vector<GuillotineLayout>& layouts) {
    std::size_t best = 0;
    if (layouts.size() > 1 && GuillotineCutCount(layouts[0], s.L, s.W) <= MostCutsWeighed) {
        auto least = weight(MakeCutProgram(GuillotineCuttingSheet(in, layouts[0])));
        for (std::size_t i = 1; i < layouts.size(); ++i) {
            const auto w = weight(MakeCutProgram(GuillotineCuttingSheet(in, layouts[i])));
            if (w < least) {
                least = w;
                best = i;
            }
        }
    }
    return std::move(layouts[best]);
}

} // namespace

GuillotineLayout CuttersGuillotineLayout(const LayoutInputs& in) {
    const GuillotineSizes s = GuillotineSizesOf(in);
    std::vector<GuillotineLayout> layouts =
        EqualGuillotineLayouts(s.L, s.W, s.a, s.b, LayoutsWeighed);
    return lightest(in, s, layouts);
}

std::optional<GuillotineLayout> CuttersGuillotineLayout(const LayoutInputs& in,
                                                        const std::atomic<bool>& stop) {
    const GuillotineSizes s = GuillotineSizesOf(in);
    std::optional<std::vector<GuillotineLayout>> layouts =
        EqualGuillotineLayouts(s.L, s.W, s.a, s.b, LayoutsWeighed, stop);
    if (!layouts) {
        return std::nullopt;
    }
    return lightest(in, s, *layouts);
}

std::string ExtraWorkText(std::int64_t extraPieces, const CutProgram& base,
                          const CutProgram& other) {
    const auto said = [](std::int64_t difference, const char* unit) {
        return (difference > 0 ? "多 " : "少 ") + IntToStr(difference > 0 ? difference : -difference) +
               unit;
    };
    std::string text = extraPieces != 0 ? said(extraPieces, " 张") : std::string();
    // The work: strokes, then turns, "多" said once for a run of the same sign.
    std::string work;
    int sign = 0;
    const auto add = [&](std::int64_t difference, const char* unit) {
        if (difference == 0) {
            return;
        }
        const int own = difference > 0 ? 1 : -1;
        if (work.empty()) {
            work = said(difference, unit);
        } else {
            work += "、" + (own == sign ? IntToStr(difference > 0 ? difference : -difference) + unit
                                       : said(difference, unit));
        }
        sign = own;
    };
    if (base.Strokes > 0 && other.Strokes > 0) {
        add(other.Strokes - base.Strokes, " 刀");
    }
    if (base.Listed && other.Listed) {
        add(other.QuarterTurns + other.EndForEndTurns - base.QuarterTurns - base.EndForEndTurns,
            " 次转向");
    }
    if (!work.empty()) {
        text += (text.empty() ? "" : "，") + work;
    }
    return text;
}

std::string CutProgramCsv(const CutProgram& program) {
    std::string text =
        "step,x0,y0,x1,y1,axis,position,back_gauge,turned,stock,gauge_edge,end_for_end,stroke\r\n";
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
        appendField(line, c.EndForEnd ? "1" : "0");
        appendField(line, IntToStr(c.Stroke));
        text += line + "\r\n";
    }
    return text;
}

} // namespace tolvane
