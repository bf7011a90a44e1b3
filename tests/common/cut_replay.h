#pragma once

// Replays a cut program on a simulated sheet, as the cutter would follow it,
// without trusting anything the generator computed beyond the cuts it lists.
// The sheet's trimmed pieces are the only truth: every cut must take one
// current piece of stock and split it in two, edge to edge, without running
// through a piece, and at the end every piece of stock must be one trimmed
// piece or hold no part of any.

#include "cut_program.h"
#include "cutting_sheet.h"

#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tolvane::replay {

struct Outcome {
    std::string Failure; // empty when the program is sound
    std::int64_t Pieces = 0; // finished pieces at the end
    std::int64_t Waste = 0;  // pieces of stock holding no part of a piece

    bool ok() const { return Failure.empty(); }
};

inline std::string describe(const SheetRect& r) {
    std::ostringstream text;
    text << "[" << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height << "]";
    return text.str();
}

// The trimmed pieces of the sheet, block by block, row by row.
inline std::vector<SheetRect> trimmedPieces(const CuttingSheet& sheet) {
    std::vector<SheetRect> pieces;
    for (const SheetBlock& block : sheet.Blocks) {
        for (std::int32_t r = 0; r < block.Rows; ++r) {
            for (std::int32_t c = 0; c < block.Columns; ++c) {
                pieces.push_back(block.Trimmed(r, c, sheet.Bleed));
            }
        }
    }
    return pieces;
}

inline Outcome replayCuts(const CuttingSheet& sheet, const std::vector<Cut>& cuts) {
    struct Stock {
        SheetRect Rect;
        std::vector<std::size_t> Pieces; // indices of the trimmed pieces inside
        std::optional<CutAxis> LastAxis; // of the last cut on it or on its parent
    };
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
    const auto key = [](const SheetRect& r) { return Key{r.Left, r.Top, r.Width, r.Height}; };
    const auto fail = [](const std::string& why) {
        Outcome outcome;
        outcome.Failure = why;
        return outcome;
    };

    const std::vector<SheetRect> pieces = trimmedPieces(sheet);
    const SheetRect whole{0, 0, sheet.SheetLength, sheet.SheetWidth};
    Stock first{whole, {}, std::nullopt};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const SheetRect& p = pieces[i];
        if (p.Width < 1 || p.Height < 1 || p.Left < 0 || p.Top < 0 || p.Right() > whole.Width ||
            p.Bottom() > whole.Height) {
            return fail("piece " + describe(p) + " is not on the sheet");
        }
        first.Pieces.push_back(i);
    }
    std::map<Key, Stock> stocks;
    stocks.emplace(key(whole), std::move(first));

    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const Cut& cut = cuts[i];
        const std::string step = "step " + std::to_string(i + 1) + ": ";
        if (cut.Step != static_cast<std::int32_t>(i + 1)) {
            return fail(step + "numbered " + std::to_string(cut.Step));
        }
        if (cut.StockName.empty()) {
            return fail(step + "names no stock");
        }
        const auto found = stocks.find(key(cut.Stock));
        if (found == stocks.end()) {
            return fail(step + "the stock " + describe(cut.Stock) +
                        " is not a piece of stock on the table");
        }
        Stock stock = std::move(found->second);
        stocks.erase(found);

        const bool alongX = cut.Axis == CutAxis::X;
        if (!alongX && cut.Axis != CutAxis::Y) {
            return fail(step + "has no axis");
        }
        const std::int32_t low = alongX ? stock.Rect.Left : stock.Rect.Top;
        const std::int32_t high = alongX ? stock.Rect.Right() : stock.Rect.Bottom();
        const std::int32_t at = cut.Position;
        if (!(low < at && at < high)) {
            return fail(step + "the knife at " + std::to_string(at) + " misses the inside of " +
                        describe(stock.Rect));
        }
        if (stock.Pieces.empty()) {
            return fail(step + "cuts " + describe(stock.Rect) + ", which holds no piece");
        }
        if (cut.BackGauge != at - low && cut.BackGauge != high - at) {
            return fail(step + "back gauge " + std::to_string(cut.BackGauge) +
                        " is the distance to neither edge of " + describe(stock.Rect));
        }
        const bool turned = stock.LastAxis.has_value() && *stock.LastAxis != cut.Axis;
        if (cut.Turned != turned) {
            return fail(step + (turned ? "turns the stock without saying so"
                                       : "says the stock is turned, but it lies as it did"));
        }

        Stock before{stock.Rect, {}, cut.Axis};
        Stock after{stock.Rect, {}, cut.Axis};
        if (alongX) {
            before.Rect.Width = at - low;
            after.Rect.Left = at;
            after.Rect.Width = high - at;
        } else {
            before.Rect.Height = at - low;
            after.Rect.Top = at;
            after.Rect.Height = high - at;
        }
        for (const std::size_t p : stock.Pieces) {
            const SheetRect& piece = pieces[p];
            const std::int32_t from = alongX ? piece.Left : piece.Top;
            const std::int32_t to = alongX ? piece.Right() : piece.Bottom();
            if (to <= at) {
                before.Pieces.push_back(p);
            } else if (from >= at) {
                after.Pieces.push_back(p);
            } else {
                return fail(step + "the knife at " + std::to_string(at) + " runs through piece " +
                            describe(piece));
            }
        }
        stocks.emplace(key(before.Rect), std::move(before));
        stocks.emplace(key(after.Rect), std::move(after));
    }

    Outcome outcome;
    for (const auto& [where, stock] : stocks) {
        if (stock.Pieces.empty()) {
            ++outcome.Waste;
        } else if (stock.Pieces.size() == 1 && pieces[stock.Pieces.front()] == stock.Rect) {
            ++outcome.Pieces;
        } else if (stock.Pieces.size() == 1) {
            return fail("piece " + describe(pieces[stock.Pieces.front()]) +
                        " is left untrimmed in " + describe(stock.Rect));
        } else {
            return fail(describe(stock.Rect) + " still holds " +
                        std::to_string(stock.Pieces.size()) + " pieces");
        }
    }
    if (outcome.Pieces != static_cast<std::int64_t>(pieces.size())) {
        return fail("only " + std::to_string(outcome.Pieces) + " of " +
                    std::to_string(pieces.size()) + " pieces are cut out");
    }
    return outcome;
}

} // namespace tolvane::replay
