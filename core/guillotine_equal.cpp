#include "guillotine_internal.h"

namespace tolvane::guillotine_detail {

namespace {

void addNew(std::vector<GuillotineLayout>& layouts, GuillotineLayout layout) {
    for (const GuillotineLayout& known : layouts) {
        if (known.Blocks == layout.Blocks && known.Tree == layout.Tree) {
            return;
        }
    }
    layouts.push_back(std::move(layout));
}

} // namespace

std::optional<std::vector<GuillotineLayout>>
layouts(std::int32_t usableLength, std::int32_t usableWidth, std::int32_t pieceLong,
        std::int32_t pieceShort, const std::atomic<bool>* stop, std::size_t most, Goal goal) {
    GuillotineLayout none;
    if (pieceLong < 1 || pieceShort < 1 || usableLength > LongestSide ||
        usableWidth > LongestSide) {
        return std::vector<GuillotineLayout>{none};
    }
    none.Computed = true;
    none.Proven = true;
    const std::optional<Plan> p = plan(usableLength, usableWidth, pieceLong, pieceShort, goal);
    if (!p) {
        return std::vector<GuillotineLayout>{none};
    }
    const auto [unit, x, y, a, b] = p->Sizes;
    std::vector<GuillotineLayout> found;
    if (!p->Searched) {
        const auto place = [&](const TwoGrids& t) {
            GuillotineLayout layout = none;
            placeTwoGrids(t, x, y, a, b, unit, layout);
            addNew(found, std::move(layout));
        };
        place(p->Two);
        if (most > 1) {
            // The others by their waste, the first found among the fewest.
            const std::vector<TwoGrids> equal =
                equalTwoGrids(p->Two, x, y, a, b, p->LongerX, p->LongerY);
            for (std::size_t i = 0; i < equal.size() && found.size() < most; ++i) {
                place(equal[i]);
            }
        }
        return found;
    }
    Search search(p->Along, p->Across, a, b);
    if (!search.run(stop)) {
        return std::nullopt;
    }
    found.push_back(build(*p, search));
    if (most > 1) {
        search.takeFirstFound();
        addNew(found, build(*p, search));
    }
    return found;
}

} // namespace tolvane::guillotine_detail

namespace tolvane {

using guillotine_detail::layouts;

std::vector<GuillotineLayout> EqualGuillotineLayouts(std::int32_t usableLength,
                                                     std::int32_t usableWidth,
                                                     std::int32_t pieceLong,
                                                     std::int32_t pieceShort, std::size_t most) {
    return *layouts(usableLength, usableWidth, pieceLong, pieceShort, nullptr, most);
}

std::optional<std::vector<GuillotineLayout>>
EqualGuillotineLayouts(std::int32_t usableLength, std::int32_t usableWidth, std::int32_t pieceLong,
                       std::int32_t pieceShort, std::size_t most, const std::atomic<bool>& stop) {
    return layouts(usableLength, usableWidth, pieceLong, pieceShort, &stop, most);
}

} // namespace tolvane
