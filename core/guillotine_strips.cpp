#include "guillotine_internal.h"

#include <algorithm>

namespace tolvane::guillotine_detail {

namespace {

// A strip ab wide holds as many pieces as every line across it can, and a
// part longer than 2ab - a - b (ab more than ab - a - b, the longest length
// no row of pieces fills) holds exactly the pieces of the part ab shorter
// plus one such strip. So a large sheet is solved as a part under 2ab wide
// and high plus whole strips, and only that part is searched. The step rests on a
// finite base (the induction on the sheet leaves only parts under 2ab wide
// and 4ab high to check), checked by the tests for every piece with ab up
// to CheckedProduct; beyond it the sheet is reduced only where the whole
// search would be out of reach.
constexpr std::int64_t CheckedProduct = GuillotineCheckedProduct;

// Above this many cuts the whole search takes longer than reducing it.
constexpr std::int64_t DirectSteps = 20'000'000;

// Beyond this many cuts the whole search would take seconds.
constexpr std::int64_t MostSteps = 1'500'000'000;

} // namespace

Filled filledUpTo(std::int64_t z, std::int64_t a, std::int64_t b) {
    Filled best;
    // A pieces of side b fill what b of side a do, so fewer than b of side
    // a always reach the longest; one kind alone is one grid, not two.
    const auto consider = [&](std::int64_t i) {
        const std::int64_t j = (z - i * a) / b;
        const Filled f{i * a + j * b, i, j};
        const bool single = f.OfA == 0 || f.OfB == 0;
        const bool bestSingle = best.OfA == 0 || best.OfB == 0;
        if (f.Length > best.Length || (f.Length == best.Length && single && !bestSingle)) {
            best = f;
        }
    };
    for (std::int64_t i = 0; i <= std::min(z / a, b); ++i) {
        consider(i);
    }
    consider(z / a);
    return best;
}

Reduction reduction(std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t b) {
    const std::int64_t ab = std::int64_t(a) * b;
    // The part keeps at least one piece's length so that it starts at the corner.
    const std::int64_t least = std::max<std::int64_t>(ab - a - b + 1, a);
    Reduction r{x, y, 0, 0};
    if (x < b || y < b) {
        return r; // nothing fits, and strips would be empty
    }
    if (x >= least + ab) {
        r.StripsAcross = (x - least) / ab;
        r.X = static_cast<std::int32_t>(x - r.StripsAcross * ab);
    }
    if (y >= least + ab) {
        r.StripsAlong = (y - least) / ab;
        r.Y = static_cast<std::int32_t>(y - r.StripsAlong * ab);
    }
    return r;
}

bool provenReduction(const Reduction& r, std::int32_t a, std::int32_t b) {
    return !reduces(r) || std::int64_t(a) * b <= CheckedProduct;
}

bool worthReducing(const Reduction& r, std::int64_t wholeSteps, std::int32_t a, std::int32_t b) {
    if (!reduces(r) || wholeSteps <= DirectSteps) {
        return false;
    }
    return std::int64_t(a) * b <= CheckedProduct || wholeSteps > MostSteps;
}

std::int32_t addStrips(std::int32_t left, std::int32_t top, std::int64_t across, std::int64_t along,
                       bool alongIsY, std::int32_t a, std::int32_t b, std::int32_t unit,
                       GuillotineLayout& layout) {
    const Filled fill = filledUpTo(along, a, b);
    if (across <= 0 || fill.Length == 0) {
        return -1;
    }
    const auto grid = [&](std::int64_t offset, std::int64_t rows, std::int32_t deep,
                          std::int32_t wide) -> std::int32_t {
        if (rows == 0) {
            return -1;
        }
        GuillotineBlock block;
        if (alongIsY) {
            block = GuillotineBlock{left * unit,        std::int32_t(top + offset) * unit,
                                    wide * unit,        deep * unit,
                                    std::int32_t(rows), std::int32_t(across / wide)};
        } else {
            block = GuillotineBlock{
                std::int32_t(left + offset) * unit, top * unit,        deep * unit, wide * unit,
                std::int32_t(across / wide),        std::int32_t(rows)};
        }
        layout.Blocks.push_back(block);
        layout.Tree.push_back(GuillotineNode{GuillotineNode::Split::None, 0,
                                             std::int32_t(layout.Blocks.size()) - 1, -1, -1});
        return std::int32_t(layout.Tree.size()) - 1;
    };
    if (fill.OfA > 0 && fill.OfB > 0) {
        const auto node = std::int32_t(layout.Tree.size());
        const std::int64_t at = fill.OfB * b;
        layout.Tree.push_back(
            GuillotineNode{alongIsY ? GuillotineNode::Split::Y : GuillotineNode::Split::X,
                           std::int32_t((alongIsY ? top : left) + at) * unit, -1, -1, -1});
        const std::int32_t first = grid(0, fill.OfB, b, a);
        const std::int32_t second = grid(at, fill.OfA, a, b);
        layout.Tree[std::size_t(node)].First = first;
        layout.Tree[std::size_t(node)].Second = second;
        return node;
    }
    return fill.OfB > 0 ? grid(0, fill.OfB, b, a) : grid(0, fill.OfA, a, b);
}

} // namespace tolvane::guillotine_detail
