#pragma once

// Replays a cut program on a simulated sheet, as the cutter would follow it,
// without trusting anything the generator computed beyond the cuts it lists.
// The sheet's trimmed pieces are the only truth: every cut must take one
// current piece of stock and split it in two, edge to edge, without running
// through a piece, and at the end every piece of stock must be one trimmed
// piece or hold no part of any.
//
// The operator keeps each stock as the previous cut left it and turns it
// only where a step says so: a quarter turn clockwise seen from above, end
// for end, or both. Reading only those marks and the setting, they must cut
// where the program says, with a piece, never waste, under the clamp.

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
    std::string Failure;     // empty when the program is sound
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

inline std::string edgeWord(StockEdge edge) {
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

// The edge at the gauge after the marked turns, worked out on the table
// rather than from the generator's own arithmetic: seen from above, a
// clockwise quarter turn brings the edge that was on the operator's left
// (the gauge is behind the knife) to the gauge.
inline StockEdge turnedAsMarked(StockEdge atGauge, bool quarter, bool endForEnd) {
    // The edges round the stock, clockwise seen from above with the face up.
    const StockEdge round[] = {StockEdge::Top, StockEdge::Right, StockEdge::Bottom,
                               StockEdge::Left};
    int at = 0;
    while (round[at] != atGauge) {
        ++at;
    }
    // The edge at the gauge faces away from the operator; the one on their
    // left is the next anticlockwise.
    if (quarter) {
        at = (at + 3) % 4;
    }
    if (endForEnd) {
        at = (at + 2) % 4;
    }
    return round[at];
}

inline Outcome replayCuts(const CuttingSheet& sheet, const std::vector<Cut>& cuts) {
    struct Stock {
        SheetRect Rect;
        std::vector<std::size_t> Pieces; // indices of the trimmed pieces inside
        // The edge at the back gauge since the last cut on it or its parent.
        std::optional<StockEdge> Facing;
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
        // The sheet is first laid as its first step says; after that only
        // the marks turn a stock.
        StockEdge facing = cut.AgainstGauge;
        if (stock.Facing.has_value()) {
            facing = turnedAsMarked(*stock.Facing, cut.Turned, cut.EndForEnd);
        } else if (cut.Turned || cut.EndForEnd) {
            return fail(step + "turns a sheet that lies nowhere yet");
        }
        if (facing != cut.AgainstGauge) {
            return fail(step + "turned as marked, the stock has its " + edgeWord(facing) +
                        " edge at the gauge, not its " + edgeWord(cut.AgainstGauge));
        }
        const bool gaugeAcrossX = facing == StockEdge::Left || facing == StockEdge::Right;
        if (gaugeAcrossX != alongX) {
            return fail(step + "the " + edgeWord(facing) +
                        " edge at the gauge does not lie across the cut");
        }
        const bool gaugeLow = facing == StockEdge::Left || facing == StockEdge::Top;
        const std::int32_t knife = gaugeLow ? low + cut.BackGauge : high - cut.BackGauge;
        if (knife != at) {
            return fail(step + "keyed at " + std::to_string(cut.BackGauge) + " from the " +
                        edgeWord(facing) + " edge, the knife falls at " + std::to_string(knife) +
                        ", not " + std::to_string(at));
        }

        Stock before{stock.Rect, {}, facing};
        Stock after{stock.Rect, {}, facing};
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
        if ((gaugeLow ? before : after).Pieces.empty()) {
            return fail(step + "leaves waste under the clamp");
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

// What stands against reading the program one stroke to a row: a stroke's
// cuts not listed together, two settings in one stroke, a stroke count that
// is not the strokes listed, or two stocks of one stroke under one name.
// Empty when the program reads right.
inline std::string strokeFault(const CutProgram& program) {
    std::int64_t strokes = 0;
    const Cut* previous = nullptr;
    std::vector<std::string> names;
    for (const Cut& c : program.Cuts) {
        const std::string at = "step " + std::to_string(c.Step) + ": ";
        if (previous == nullptr || c.Stroke != previous->Stroke) {
            if (c.Stroke != (previous == nullptr ? 1 : previous->Stroke + 1)) {
                return at + "stroke " + std::to_string(c.Stroke) + " out of order";
            }
            ++strokes;
            names.clear();
        } else if (c.BackGauge != previous->BackGauge) {
            return at + "a second setting in stroke " + std::to_string(c.Stroke);
        }
        for (const std::string& name : names) {
            if (name == c.StockName) {
                return at + "two stocks named " + name + " in one stroke";
            }
        }
        names.push_back(c.StockName);
        previous = &c;
    }
    if (strokes != program.Strokes) {
        return std::to_string(strokes) + " strokes listed, " + std::to_string(program.Strokes) +
               " counted";
    }
    return {};
}

// What stands against the piles of a program cut with `lift`: a pile whose
// stocks lie in two strokes, differ in size, setting or turn, stand higher
// than the lift or are not narrow; a stroke whose piles side by side are
// longer than the knife; turned piles and loose stocks counted otherwise
// than the cuts show. Empty when the piles are sound.
inline std::string pileFault(const CuttingSheet& sheet, const CutProgram& program,
                             const CutLift& lift) {
    struct Pile {
        const Cut* First = nullptr;
        std::int64_t Stocks = 0;
    };
    std::map<std::int32_t, Pile> piles;
    std::map<std::int32_t, std::int64_t> knifeUsed; // by stroke
    const auto under = [](const Cut& c) {
        return c.Axis == CutAxis::X ? c.Stock.Height : c.Stock.Width;
    };
    const auto across = [](const Cut& c) {
        return c.Axis == CutAxis::X ? c.Stock.Width : c.Stock.Height;
    };
    for (const Cut& c : program.Cuts) {
        const std::string at = "step " + std::to_string(c.Step) + ": ";
        Pile& pile = piles[c.Pile];
        if (pile.First == nullptr) {
            pile.First = &c;
            knifeUsed[c.Stroke] += under(c);
        } else {
            const Cut& f = *pile.First;
            if (f.Stroke != c.Stroke) {
                return at + "pile " + std::to_string(c.Pile) + " lies in two strokes";
            }
            if (under(f) != under(c) || across(f) != across(c)) {
                return at + describe(c.Stock) + " is jogged on " + describe(f.Stock);
            }
            // Stocks cut along different axes of the sheet lie alike on the
            // table; what must agree is the setting and the turn.
            if (f.BackGauge != c.BackGauge || f.Turned != c.Turned || f.EndForEnd != c.EndForEnd) {
                return at + "lies otherwise than the pile it is on";
            }
            if (2 * std::int64_t(under(c)) > across(c)) {
                return at + describe(c.Stock) + " is piled but not narrow";
            }
        }
        if (++pile.Stocks > 1 && (!lift.known() || pile.Stocks * lift.Sheets * lift.Caliper >
                                                       std::int64_t(lift.Height) * 100000)) {
            return at + "pile " + std::to_string(c.Pile) + " stands higher than the lift";
        }
    }
    for (const auto& [stroke, used] : knifeUsed) {
        if (used > StackRoom(sheet)) {
            return "stroke " + std::to_string(stroke) + " lays " + std::to_string(used) +
                   " mm under the knife";
        }
    }
    std::int64_t turnedPiles = 0;
    std::int64_t turnedStocks = 0;
    for (const auto& [number, pile] : piles) {
        if (pile.First->Turned || pile.First->EndForEnd) {
            ++(pile.Stocks > 1 ? turnedPiles : turnedStocks);
        }
    }
    if (turnedPiles != program.TurnedPiles || turnedStocks != program.TurnedStocks) {
        return std::to_string(turnedPiles) + " piles and " + std::to_string(turnedStocks) +
               " loose stocks turned, counted " + std::to_string(program.TurnedPiles) + " and " +
               std::to_string(program.TurnedStocks);
    }
    return {};
}

} // namespace tolvane::replay
