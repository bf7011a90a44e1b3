#pragma once

// What the files of the cut program share and nobody else needs: the
// geometry of stocks on the cutter's table, and the planner itself.

#include "cut_program.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tolvane::cut_internal {

using Split = GuillotineNode::Split;

inline CutAxis across(CutAxis axis) {
    return axis == CutAxis::X ? CutAxis::Y : CutAxis::X;
}

inline CutAxis axisOf(Split split) {
    return split == Split::X ? CutAxis::X : CutAxis::Y;
}

inline std::int32_t nearSide(const SheetRect& r, CutAxis axis) {
    return axis == CutAxis::X ? r.Left : r.Top;
}

inline std::int32_t farSide(const SheetRect& r, CutAxis axis) {
    return axis == CutAxis::X ? r.Right() : r.Bottom();
}

inline std::int32_t extent(const SheetRect& r, CutAxis axis) {
    return axis == CutAxis::X ? r.Width : r.Height;
}

// `r` with its extent along `axis` replaced by [from, to).
inline SheetRect spanning(SheetRect r, CutAxis axis, std::int32_t from, std::int32_t to) {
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

inline Side opposite(Side side) {
    return side == Side::Near ? Side::Far : Side::Near;
}

inline StockEdge edgeAt(CutAxis axis, Side side) {
    if (axis == CutAxis::X) {
        return side == Side::Near ? StockEdge::Left : StockEdge::Right;
    }
    return side == Side::Near ? StockEdge::Top : StockEdge::Bottom;
}

// Quarter turns clockwise, seen from above with the face up: the edge at
// the gauge goes top, left, bottom, right.
inline int quarters(StockEdge edge) {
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

inline Turn turnBetween(std::optional<StockEdge> from, StockEdge to) {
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

inline Extent trimmedExtent(const SheetBlock& block, std::int32_t bleed) {
    if (block.Rows < 1 || block.Columns < 1) {
        return {};
    }
    const SheetRect first = block.Trimmed(0, 0, bleed);
    const SheetRect last = block.Trimmed(block.Rows - 1, block.Columns - 1, bleed);
    return {true, {first.Left, first.Top, last.Right() - first.Left, last.Bottom() - first.Top}};
}

// Floor division for offsets that may lie before a block.
inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The rows or columns of a block whose trimmed pieces lie within [from, to)
// along `axis`, as first and last index; empty when last < first.
inline std::pair<std::int32_t, std::int32_t>
within(const SheetBlock& b, std::int32_t bleed, CutAxis axis, std::int32_t from, std::int32_t to) {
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

// A stroke being filled: the knife's length its stocks take side by side,
// and the piles among them that may take one more stock.
struct StrokeRoom {
    struct Pile {
        std::int32_t Wide = 0; // under the knife
        std::int32_t Deep = 0; // across it
        Turn Turned;
        std::int64_t Stocks = 0;
        std::int32_t Number = 0;
    };
    std::int32_t Used = 0;
    std::vector<Pile> Piles;
};

// The separating cuts of blocks put together without their tree: a straight
// line that leaves every block whole on one side, found recursively; -1
// when none does.
std::int32_t deriveTree(const std::vector<SheetBlock>& blocks, std::vector<std::int32_t> members,
                        std::vector<GuillotineNode>& tree);

// "第 3 块", "第 1–5 条": indices from 0, numbered from 1.
std::string numbered(std::int32_t first, std::int32_t last, const char* unit);

// Plans the program of one sheet. Its work is spread over files by job: the
// cut order and the choice of plans (cut_program.cpp), the layout's
// structure and the blocks parted (cut_separation.cpp), the pieces along an
// axis and the count of a program too long to list (cut_counting.cpp), the
// passes and stacks (cut_stacking.cpp) and the stocks' names (cut_names.cpp).
class Programmer {
  public:
    Programmer(const CuttingSheet& sheet, const CutLift& lift);
    // Listed up to `mostListed` cuts, counted beyond.
    CutProgram make(std::int64_t mostListed);

  private:
    // The layout's structure.
    Extent extentOf(std::int32_t node);
    bool holdsPieces(std::int32_t node) const;
    std::int32_t effective(std::int32_t node) const;
    void separate(const Stock& stock, std::int32_t node);

    // Names.
    void nameBlocks(std::int32_t root);
    std::string nameOf(const SheetRect& r) const;

    // Pieces along an axis, and the count.
    std::vector<std::pair<std::int32_t, std::int32_t>> spans(const SheetRect& r,
                                                             CutAxis axis) const;
    std::vector<std::int32_t> edgesInside(const SheetRect& r, CutAxis axis) const;
    bool holdsAny(const SheetRect& r) const;
    std::int64_t countBlock(const Stock& stock, std::int32_t index) const;
    std::int64_t countBlockStrokes(const Stock& stock, std::int32_t index) const;

    // Passes and stacks.
    std::vector<std::vector<Stock>> pass(std::vector<Stock> stack, CutAxis axis,
                                         const std::vector<std::int32_t>& at);
    Member member(const Stock& stock, CutAxis axis) const;
    void record(const SheetRect& current, std::optional<StockEdge>& facing, CutAxis axis,
                std::int32_t position, Side side, bool newStroke, StrokeRoom& room);
    void cutMember(Member& m, std::int32_t setting, Side side, StrokeRoom& room, bool newStroke,
                   std::vector<Stock>& parts);
    std::vector<Stock> feed(const std::vector<std::pair<Stock, CutAxis>>& stocks);
    void cutBlocks(const std::vector<std::pair<Stock, std::int32_t>>& blocks);
    const BlockPlan& planOf(const SheetRect& r) const;

    // The cost of a choice of plans, and the totals.
    Cost trial(const std::vector<std::pair<Stock, std::int32_t>>& blocks, std::size_t separation);
    static void tally(CutProgram& program);

    const CuttingSheet& FSheet;
    std::vector<GuillotineNode> FTree;
    std::int32_t FRoom;
    std::int64_t FPerPile; // stocks one pile holds
    std::vector<Extent> FExtents;
    std::vector<std::string> FBlockNames;
    std::vector<BlockPlan> FPlans;
    std::vector<std::pair<Stock, std::int32_t>> FBlockStocks;
    std::vector<Cut> FCuts;
    std::int32_t FPass = 0;
    std::int32_t FStroke = 0;
    std::int32_t FPile = 0;
    bool FNamed = true;
};

} // namespace tolvane::cut_internal
