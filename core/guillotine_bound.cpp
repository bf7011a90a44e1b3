#include "guillotine_internal.h"

#include <algorithm>

namespace tolvane::guillotine_detail {

namespace {

// The least waste that strips of 1 x n leave in an x by y rectangle cut by
// guillotine: each cut splits the leftovers x mod n of its two parts so that
// they add up to at least that of the whole, and a part narrower than n
// either way wastes all of its x mod n by y mod n corner.
std::int64_t stripWaste(std::int64_t x, std::int64_t y, std::int64_t n) {
    return (x % n) * (y % n);
}

} // namespace

std::int64_t upperBound(std::int64_t x, std::int64_t y, std::int64_t a, std::int64_t b) {
    if (x <= 0 || y <= 0) {
        return 0;
    }
    const std::int64_t waste = std::max(stripWaste(x, y, a), stripWaste(x, y, b));
    return (x * y - waste) / (a * b);
}

} // namespace tolvane::guillotine_detail

namespace tolvane {

std::int64_t GuillotineUpperBound(std::int32_t usableLength, std::int32_t usableWidth,
                                  std::int32_t pieceLong, std::int32_t pieceShort) {
    if (pieceLong < 1 || pieceShort < 1) {
        return 0;
    }
    return guillotine_detail::upperBound(usableLength, usableWidth, std::max(pieceLong, pieceShort),
                                         std::min(pieceLong, pieceShort));
}

} // namespace tolvane
