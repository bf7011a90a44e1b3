#include "guillotine.h"

#include "guillotine_internal.h"

#include <algorithm>
#include <numeric>

namespace tolvane::guillotine_detail {

namespace {

CommonUnit inCommonUnit(std::int32_t usableLength, std::int32_t usableWidth, std::int32_t pieceLong,
                        std::int32_t pieceShort) {
    const std::int32_t unit = std::gcd(pieceLong, pieceShort);
    return CommonUnit{unit, usableLength / unit, usableWidth / unit,
                      std::max(pieceLong, pieceShort) / unit,
                      std::min(pieceLong, pieceShort) / unit};
}

// The count of the part searched plus its strips.
std::int64_t countWithStrips(const Plan& p, const Search& search) {
    const auto [unit, x, y, a, b] = p.Sizes;
    return search.count(p.Along.size() - 1, p.Across.size() - 1) +
           p.Part.StripsAlong * filledUpTo(p.Part.X, a, b).Length +
           p.Part.StripsAcross * filledUpTo(y, a, b).Length;
}

} // namespace

std::optional<Plan> plan(std::int32_t usableLength, std::int32_t usableWidth,
                         std::int32_t pieceLong, std::int32_t pieceShort, Goal goal) {
    if (pieceLong < 1 || pieceShort < 1 || usableLength <= 0 || usableWidth <= 0 ||
        usableLength > LongestSide || usableWidth > LongestSide) {
        return std::nullopt;
    }
    Plan p;
    p.Sizes = inCommonUnit(usableLength, usableWidth, pieceLong, pieceShort);
    const auto [unit, x, y, a, b] = p.Sizes;
    p.LongerX = usableLength % unit != 0;
    p.LongerY = usableWidth % unit != 0;
    // Most sheets are filled as far as the bound allows by one or two
    // grids, and then nothing needs searching.
    p.Most = upperBound(x, y, a, b);
    p.Two = bestTwoGrids(x, y, a, b, p.LongerX, p.LongerY);
    if (p.Two.Count == p.Most && goal != Goal::ReducedLayout) {
        return p;
    }
    p.Searched = true;
    p.Along = cutPositions(x, a, b);
    p.Across = cutPositions(y, a, b);
    p.Part = Reduction{x, y, 0, 0};
    if (const Reduction r = reduction(x, y, a, b);
        goal == Goal::ReducedLayout ? reduces(r)
                                    : worthReducing(r, searchSteps(p.Along, p.Across), a, b)) {
        p.Part = r;
        p.Along = cutPositions(p.Part.X, a, b);
        p.Across = cutPositions(p.Part.Y, a, b);
    }
    if (goal != Goal::Count) {
        CutPositions along = normalPositions(p.Part.X, a, b);
        CutPositions across = normalPositions(p.Part.Y, a, b);
        if (searchSteps(along, across) <= NormalSteps) {
            p.Along = std::move(along);
            p.Across = std::move(across);
        }
    }
    return p;
}

GuillotineLayout build(const Plan& p, Search& search) {
    GuillotineLayout layout;
    layout.Computed = true;
    layout.Proven = provenReduction(p.Part, p.Sizes.A, p.Sizes.B);
    const auto [unit, x, y, a, b] = p.Sizes;
    const Reduction& part = p.Part;
    const std::int32_t top = p.Along.size() - 1;
    const std::int32_t right = p.Across.size() - 1;
    const std::int64_t ab = std::int64_t(a) * b;
    // The searched part, then the strips below it, then those right of both.
    std::int32_t root = -1;
    std::int32_t left = -1;
    if (part.StripsAcross > 0) {
        root = 0;
        layout.Tree.push_back(GuillotineNode{GuillotineNode::Split::X, part.X * unit, -1, -1, -1});
    }
    if (part.StripsAlong > 0) {
        left = std::int32_t(layout.Tree.size());
        layout.Tree.push_back(GuillotineNode{GuillotineNode::Split::Y, part.Y * unit, -1, -1, -1});
    }
    const std::int32_t searched = search.collect(
        top, right,
        p.Along.Lengths[std::size_t(top)] < part.X || (part.StripsAcross == 0 && p.LongerX),
        p.Across.Lengths[std::size_t(right)] < part.Y || (part.StripsAlong == 0 && p.LongerY), 0, 0,
        unit, layout.Blocks, layout.Tree);
    if (left >= 0) {
        const std::int32_t below =
            addStrips(0, part.Y, part.StripsAlong * ab, part.X, false, a, b, unit, layout);
        layout.Tree[std::size_t(left)].First = searched;
        layout.Tree[std::size_t(left)].Second = below;
    }
    if (root >= 0) {
        const std::int32_t strips =
            addStrips(part.X, 0, part.StripsAcross * ab, y, true, a, b, unit, layout);
        layout.Tree[std::size_t(root)].First = left >= 0 ? left : searched;
        layout.Tree[std::size_t(root)].Second = strips;
    }
    layout.Count = countWithStrips(p, search);
    return layout;
}

} // namespace tolvane::guillotine_detail

namespace tolvane {

using namespace guillotine_detail;

namespace {

std::optional<FoundGuillotineCount> count(std::int32_t usableLength, std::int32_t usableWidth,
                                          std::int32_t pieceLong, std::int32_t pieceShort,
                                          const std::atomic<bool>* stop) {
    const std::optional<Plan> p =
        plan(usableLength, usableWidth, pieceLong, pieceShort, Goal::Count);
    if (!p) {
        // An empty area holds nothing, for certain; bad sides are not counted.
        const bool computed = pieceLong >= 1 && pieceShort >= 1 && usableLength <= LongestSide &&
                              usableWidth <= LongestSide;
        return FoundGuillotineCount{0, computed};
    }
    if (!p->Searched) {
        return FoundGuillotineCount{p->Two.Count, true};
    }
    Search search(p->Along, p->Across, p->Sizes.A, p->Sizes.B);
    if (!search.run(stop)) {
        return std::nullopt;
    }
    return FoundGuillotineCount{countWithStrips(*p, search),
                                provenReduction(p->Part, p->Sizes.A, p->Sizes.B)};
}

std::int64_t work(std::int32_t usableLength, std::int32_t usableWidth, std::int32_t pieceLong,
                  std::int32_t pieceShort, Goal goal) {
    const std::optional<Plan> p = plan(usableLength, usableWidth, pieceLong, pieceShort, goal);
    return p && p->Searched ? searchSteps(p->Along, p->Across) : 0;
}

} // namespace

GuillotineLayout BestGuillotineLayout(std::int32_t usableLength, std::int32_t usableWidth,
                                      std::int32_t pieceLong, std::int32_t pieceShort) {
    return layouts(usableLength, usableWidth, pieceLong, pieceShort, nullptr, 1)->front();
}

std::optional<GuillotineLayout>
BestGuillotineLayout(std::int32_t usableLength, std::int32_t usableWidth, std::int32_t pieceLong,
                     std::int32_t pieceShort, const std::atomic<bool>& stop) {
    auto found = layouts(usableLength, usableWidth, pieceLong, pieceShort, &stop, 1);
    if (!found) {
        return std::nullopt;
    }
    return std::move(found->front());
}

GuillotineLayout ReducedGuillotineLayout(std::int32_t usableLength, std::int32_t usableWidth,
                                         std::int32_t pieceLong, std::int32_t pieceShort) {
    return layouts(usableLength, usableWidth, pieceLong, pieceShort, nullptr, 1,
                   Goal::ReducedLayout)
        ->front();
}

std::int64_t BestGuillotineCount(std::int32_t usableLength, std::int32_t usableWidth,
                                 std::int32_t pieceLong, std::int32_t pieceShort) {
    return count(usableLength, usableWidth, pieceLong, pieceShort, nullptr)->Count;
}

std::optional<std::int64_t> BestGuillotineCount(std::int32_t usableLength, std::int32_t usableWidth,
                                                std::int32_t pieceLong, std::int32_t pieceShort,
                                                const std::atomic<bool>& stop) {
    const auto found = count(usableLength, usableWidth, pieceLong, pieceShort, &stop);
    if (!found) {
        return std::nullopt;
    }
    return found->Count;
}

FoundGuillotineCount FindGuillotineCount(std::int32_t usableLength, std::int32_t usableWidth,
                                         std::int32_t pieceLong, std::int32_t pieceShort) {
    return *count(usableLength, usableWidth, pieceLong, pieceShort, nullptr);
}

std::optional<FoundGuillotineCount>
FindGuillotineCount(std::int32_t usableLength, std::int32_t usableWidth, std::int32_t pieceLong,
                    std::int32_t pieceShort, const std::atomic<bool>& stop) {
    return count(usableLength, usableWidth, pieceLong, pieceShort, &stop);
}

std::int64_t GuillotineSearchWork(std::int32_t usableLength, std::int32_t usableWidth,
                                  std::int32_t pieceLong, std::int32_t pieceShort) {
    return work(usableLength, usableWidth, pieceLong, pieceShort, Goal::Layout);
}

std::int64_t GuillotineCountWork(std::int32_t usableLength, std::int32_t usableWidth,
                                 std::int32_t pieceLong, std::int32_t pieceShort) {
    return work(usableLength, usableWidth, pieceLong, pieceShort, Goal::Count);
}

namespace {

std::int64_t wastePieces(const GuillotineLayout& layout, std::int32_t node, std::int32_t left,
                         std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (right <= left || bottom <= top) {
        return 0;
    }
    if (node < 0) {
        return 1;
    }
    const GuillotineNode& n = layout.Tree[std::size_t(node)];
    if (n.Cut == GuillotineNode::Split::None) {
        const GuillotineBlock& b = layout.Blocks[std::size_t(n.Block)];
        return std::int64_t(b.Left > left) + std::int64_t(b.Top > top) +
               std::int64_t(b.Left + b.Columns * b.PieceWidth < right) +
               std::int64_t(b.Top + b.Rows * b.PieceHeight < bottom);
    }
    if (n.Cut == GuillotineNode::Split::X) {
        return wastePieces(layout, n.First, left, top, n.At, bottom) +
               wastePieces(layout, n.Second, n.At, top, right, bottom);
    }
    return wastePieces(layout, n.First, left, top, right, n.At) +
           wastePieces(layout, n.Second, left, n.At, right, bottom);
}

} // namespace

std::int64_t GuillotineCutCount(const GuillotineLayout& layout, std::int32_t usableLength,
                                std::int32_t usableWidth) {
    if (layout.Count == 0) {
        return 0;
    }
    return layout.Count - 1 + wastePieces(layout, 0, 0, 0, usableLength, usableWidth);
}

} // namespace tolvane
