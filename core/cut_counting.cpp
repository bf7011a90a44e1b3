// The trimmed pieces along an axis of a stock, and how many cuts and
// strokes a block takes, reckoned without listing them.

#include "cut_program_internal.h"

namespace tolvane::cut_internal {

// The spans [from, to) along `axis` of the trimmed pieces that lie in
// `r`, sorted and distinct.
std::vector<std::pair<std::int32_t, std::int32_t>> Programmer::spans(const SheetRect& r,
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
std::vector<std::int32_t> Programmer::edgesInside(const SheetRect& r, CutAxis axis) const {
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

bool Programmer::holdsAny(const SheetRect& r) const {
    for (const SheetBlock& b : FSheet.Blocks) {
        const auto [c0, c1] = within(b, FSheet.Bleed, CutAxis::X, r.Left, r.Right());
        const auto [r0, r1] = within(b, FSheet.Bleed, CutAxis::Y, r.Top, r.Bottom());
        if (c1 >= c0 && r1 >= r0) {
            return true;
        }
    }
    return false;
}

// How many cuts a block takes with its present plan, without listing
// them: its strips times the cuts of one strip.
std::int64_t Programmer::countBlock(const Stock& stock, std::int32_t index) const {
    const BlockPlan& plan = FPlans[std::size_t(index)];
    const CutAxis pieces = across(plan.Strips);
    const std::vector<std::int32_t> stripCuts = edgesInside(stock.Rect, plan.Strips);
    const std::size_t strips = spans(stock.Rect, plan.Strips).size();
    const SheetBlock& b = FSheet.Blocks[std::size_t(index)];
    // One strip: a single row or column of the block, as long as the stock.
    SheetRect strip = stock.Rect;
    const std::int32_t pitch = plan.Strips == CutAxis::X ? b.PieceWidth : b.PieceHeight;
    strip = spanning(strip, plan.Strips, nearSide(trimmedExtent(b, FSheet.Bleed).Box, plan.Strips),
                     nearSide(trimmedExtent(b, FSheet.Bleed).Box, plan.Strips) + pitch -
                         2 * FSheet.Bleed);
    return std::int64_t(stripCuts.size()) +
           std::int64_t(strips) * std::int64_t(edgesInside(strip, pieces).size());
}

// About how many strokes a block takes with its present plan: each
// strip parted in a stroke of its own, then each setting of a strip's
// pieces over as many strips as lie side by side under the knife.
std::int64_t Programmer::countBlockStrokes(const Stock& stock, std::int32_t index) const {
    const BlockPlan& plan = FPlans[std::size_t(index)];
    const std::int64_t stripCuts = std::int64_t(edgesInside(stock.Rect, plan.Strips).size());
    const std::int64_t strips = std::int64_t(spans(stock.Rect, plan.Strips).size());
    const std::int64_t cuts = countBlock(stock, index) - stripCuts;
    if (strips == 0 || cuts == 0) {
        return stripCuts;
    }
    const SheetBlock& b = FSheet.Blocks[std::size_t(index)];
    const std::int64_t pitch = plan.Strips == CutAxis::X ? b.PieceWidth : b.PieceHeight;
    std::int64_t beside = std::max<std::int64_t>(1, FRoom / std::max<std::int64_t>(1, pitch));
    // Narrow strips go on piles first, the piles side by side.
    if (2 * pitch <= extent(stock.Rect, across(plan.Strips))) {
        beside *= FPerPile;
    }
    return stripCuts + cuts / strips * ((strips + beside - 1) / beside);
}

} // namespace tolvane::cut_internal
