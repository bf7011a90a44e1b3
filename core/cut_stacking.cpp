// Passes and stacks: each stock fed along one axis setting by setting, its
// gauge side chosen, and stocks whose settings agree cut as one stack.

#include "cut_program_internal.h"

namespace tolvane::cut_internal {

// A pass over `stack` (stocks alike in size and pieces) along `axis` at
// the positions `at` (ascending, inside the first stock, the others
// offset alike). Returns every stock's parts in order along the axis.
std::vector<std::vector<Stock>> Programmer::pass(std::vector<Stock> stack, CutAxis axis,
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
        StrokeRoom room;
        for (std::size_t m = 0; m < stack.size(); ++m) {
            Stock& s = stack[m];
            const std::int32_t offset = nearSide(s.Rect, axis) - low;
            const SheetRect current =
                spanning(s.Rect, axis, bounds[lo] + offset, bounds[hi + 1] + offset);
            record(current, s.Facing, axis, at[i] + offset, side, m == 0, room);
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
        parts[m][lo] = {spanning(stack[m].Rect, axis, bounds[lo] + offset, bounds[lo + 1] + offset),
                        stack[m].Facing};
    }
    return parts;
}

Member Programmer::member(const Stock& stock, CutAxis axis) const {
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

// Lists one cut through `current` at `position`, with the edge at `side`
// against the gauge: in a stroke of its own when `newStroke` or when the
// stocks beside it already fill the knife. A narrow stock goes on a pile of
// the stroke that is alike in size and turn and not yet at the lift's
// height; any other starts a pile of its own beside them. Turns `facing` to
// that edge.
void Programmer::record(const SheetRect& current, std::optional<StockEdge>& facing, CutAxis axis,
                        std::int32_t position, Side side, bool newStroke, StrokeRoom& room) {
    const std::int32_t wide = extent(current, across(axis));
    const std::int32_t deep = extent(current, axis);
    const Turn turn = turnBetween(facing, edgeAt(axis, side));
    StrokeRoom::Pile* pile = nullptr;
    if (!newStroke && FPerPile > 1 && 2 * std::int64_t(wide) <= deep) {
        for (StrokeRoom::Pile& p : room.Piles) {
            if (p.Wide == wide && p.Deep == deep && p.Turned.Quarter == turn.Quarter &&
                p.Turned.EndForEnd == turn.EndForEnd && p.Stocks < FPerPile) {
                pile = &p;
                break;
            }
        }
    }
    if (pile == nullptr) {
        if (newStroke || room.Used + wide > FRoom) {
            ++FStroke;
            room = {};
        }
        room.Used += wide;
        room.Piles.push_back({wide, deep, turn, 0, ++FPile});
        pile = &room.Piles.back();
    }
    ++pile->Stocks;
    const StockEdge edge = edgeAt(axis, side);
    Cut c;
    c.Step = std::int32_t(FCuts.size()) + 1;
    c.Stock = current;
    if (FNamed) {
        c.StockName = nameOf(current);
    }
    c.Axis = axis;
    c.Position = position;
    c.BackGauge =
        side == Side::Near ? position - nearSide(current, axis) : farSide(current, axis) - position;
    c.Turned = turn.Quarter;
    c.EndForEnd = turn.EndForEnd;
    c.AgainstGauge = edge;
    c.Pass = FPass;
    c.Stroke = FStroke;
    c.Pile = pile->Number;
    const SheetRect dropped = side == Side::Near
                                  ? spanning(current, axis, position, farSide(current, axis))
                                  : spanning(current, axis, nearSide(current, axis), position);
    c.Sliver = extent(dropped, axis) < SliverWidth && !holdsAny(dropped);
    FCuts.push_back(std::move(c));
    facing = edge;
}

// One cut of a member at `setting` from the edge at `side`.
void Programmer::cutMember(Member& m, std::int32_t setting, Side side, StrokeRoom& room,
                           bool newStroke, std::vector<Stock>& parts) {
    Stock& s = m.Piece;
    const CutAxis axis = m.Axis;
    const std::int32_t at =
        side == Side::Near ? nearSide(s.Rect, axis) + setting : farSide(s.Rect, axis) - setting;
    record(s.Rect, s.Facing, axis, at, side, newStroke, room);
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
std::vector<Stock> Programmer::feed(const std::vector<std::pair<Stock, CutAxis>>& stocks) {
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
        const auto joins =
            std::find_if(groups.begin(), groups.end(), [&](const Stack& g) { return g.admits(m); });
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
        StrokeRoom room;
        for (std::size_t i = 0; i < trimmed.size(); ++i) {
            Member& m = *trimmed[i];
            cutMember(m, *m.PreTrim, opposite(m.Gauge), room,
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
                    cutMember(m, setting, m.Gauge, room, first, parts);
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
void Programmer::cutBlocks(const std::vector<std::pair<Stock, std::int32_t>>& blocks) {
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
const BlockPlan& Programmer::planOf(const SheetRect& r) const {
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

} // namespace tolvane::cut_internal
