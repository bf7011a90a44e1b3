#include "guillotine_internal.h"

#include <algorithm>
#include <tuple>

namespace tolvane::guillotine_detail {

namespace {

// Calls `visit` with every layout of one or two grids, in the order the
// search prefers among equals: one grid, then the first grid growing from
// one column (or row). A shared trim is offered after the same layout
// without it. `longerX`, `longerY`: the area runs a fraction of a unit further.
// `singles`: only the layouts that may be one grid.
template <typename Visit>
void everyTwoGrids(std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t b, bool longerX,
                   bool longerY, bool singles, Visit visit) {
    const auto grid = [](std::int32_t w, std::int32_t h, std::int32_t pw, std::int32_t ph,
                         TwoGrids& t) {
        const std::int32_t columns = w / pw;
        const std::int32_t rows = h / ph;
        if (columns > 0 && rows > 0) {
            t.Count += std::int64_t(columns) * rows;
            t.Blocks += 1;
        }
    };
    // n columns (or rows) of pieces long side along the length, then a grid
    // of turned ones in what is left; none when the first grid is empty but
    // the second would not start at the corner.
    const auto twoGrids = [&](bool across, std::int32_t n) {
        TwoGrids t;
        t.Across = across;
        t.First = n;
        const std::int32_t c = n * (across ? a : b);
        across ? grid(c, y, a, b, t) : grid(x, c, a, b, t);
        if (n > 0 && t.Blocks == 0) {
            return;
        }
        across ? grid(x - c, y, b, a, t) : grid(x, y - c, b, a, t);
        t.Waste = across ? gridWaste(c, y, a, b, false, longerY) +
                               gridWaste(x - c, y, b, a, longerX, longerY)
                         : gridWaste(x, c, a, b, longerX, false) +
                               gridWaste(x, y - c, b, a, longerX, longerY);
        visit(t);
        if (t.Blocks == 2) {
            // How far each grid reaches across the cut.
            const std::int64_t first = across ? std::int64_t(y / b) * b : std::int64_t(x / a) * a;
            const std::int64_t second = across ? std::int64_t(y / a) * a : std::int64_t(x / b) * b;
            const bool stopShort = across ? (first < y || longerY) : (first < x || longerX);
            if (first == second && stopShort) {
                t.SharedTrim = true;
                t.Waste -= 1;
                visit(t);
            }
        }
    };
    twoGrids(true, 0);
    twoGrids(true, x / a);
    twoGrids(false, y / b);
    if (singles) {
        return;
    }
    for (const bool across : {true, false}) {
        const std::int32_t last = across ? x / a : y / b;
        for (std::int32_t n = 1; n < last; ++n) {
            twoGrids(across, n);
        }
    }
}

bool better(const TwoGrids& t, const TwoGrids& than) {
    return std::tie(than.Count, t.Blocks, t.Waste) < std::tie(t.Count, than.Blocks, than.Waste);
}

} // namespace

TwoGrids bestTwoGrids(std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t b, bool longerX,
                      bool longerY) {
    TwoGrids best;
    const auto consider = [&best](const TwoGrids& t) {
        if (better(t, best)) {
            best = t;
        }
    };
    // One grid that holds as many as the area allows needs nothing more.
    everyTwoGrids(x, y, a, b, longerX, longerY, true, consider);
    if (best.Blocks == 1 && best.Count == upperBound(x, y, a, b)) {
        return best;
    }
    everyTwoGrids(x, y, a, b, longerX, longerY, false, consider);
    return best;
}

std::vector<TwoGrids> equalTwoGrids(const TwoGrids& best, std::int32_t x, std::int32_t y,
                                    std::int32_t a, std::int32_t b, bool longerX, bool longerY) {
    std::vector<TwoGrids> equal;
    everyTwoGrids(x, y, a, b, longerX, longerY, best.Blocks == 1, [&](const TwoGrids& t) {
        if (t.Count == best.Count && t.Blocks == best.Blocks) {
            equal.push_back(t);
        }
    });
    std::stable_sort(equal.begin(), equal.end(),
                     [](const TwoGrids& l, const TwoGrids& r) { return l.Waste < r.Waste; });
    return equal;
}

void placeTwoGrids(const TwoGrids& t, std::int32_t x, std::int32_t y, std::int32_t a,
                   std::int32_t b, std::int32_t unit, GuillotineLayout& layout) {
    const std::int32_t c = t.First * (t.Across ? a : b);
    const auto add = [&](std::int32_t left, std::int32_t top, std::int32_t w, std::int32_t h,
                         std::int32_t pw, std::int32_t ph) {
        const std::int32_t columns = w / pw;
        const std::int32_t rows = h / ph;
        if (columns == 0 || rows == 0) {
            return -1;
        }
        layout.Blocks.push_back(
            GuillotineBlock{left * unit, top * unit, pw * unit, ph * unit, rows, columns});
        layout.Tree.push_back(GuillotineNode{GuillotineNode::Split::None, 0,
                                             std::int32_t(layout.Blocks.size()) - 1, -1, -1});
        return std::int32_t(layout.Tree.size()) - 1;
    };
    // The shared trim comes first, then the cut between the grids.
    std::int32_t x2 = x;
    std::int32_t y2 = y;
    if (t.SharedTrim) {
        if (t.Across) {
            y2 = (y / b) * b;
        } else {
            x2 = (x / a) * a;
        }
        layout.Tree.push_back(
            GuillotineNode{t.Across ? GuillotineNode::Split::Y : GuillotineNode::Split::X,
                           (t.Across ? y2 : x2) * unit, -1, 1, -1});
    }
    const auto split = std::int32_t(layout.Tree.size());
    if (t.Blocks == 2) {
        layout.Tree.push_back(GuillotineNode{
            t.Across ? GuillotineNode::Split::X : GuillotineNode::Split::Y, c * unit, -1, -1, -1});
    }
    const std::int32_t first = t.Across ? add(0, 0, c, y2, a, b) : add(0, 0, x2, c, a, b);
    const std::int32_t second =
        t.Across ? add(c, 0, x2 - c, y2, b, a) : add(0, c, x2, y2 - c, b, a);
    if (t.Blocks == 2) {
        layout.Tree[std::size_t(split)].First = first;
        layout.Tree[std::size_t(split)].Second = second;
    }
    layout.Count = t.Count;
}

} // namespace tolvane::guillotine_detail
