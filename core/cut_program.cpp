// The cut order: the program of a sheet, from the blocks parted to the
// pieces, with the way each block is cut into strips chosen for the least
// work; and of equal layouts, the one a cutter would choose.

#include "cut_program.h"

#include "cut_program_internal.h"
#include "layout_gain.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace tolvane {

namespace cut_internal {

namespace {

// Up to this many blocks every way of cutting them into strips is tried.
constexpr std::size_t MostPlansTried = 8;

} // namespace

Programmer::Programmer(const CuttingSheet& sheet, const CutLift& lift)
    : FSheet(sheet), FTree(sheet.Tree), FRoom(StackRoom(sheet)), FPerPile(lift.stocksPerPile()) {
    if (FTree.empty() && !sheet.Blocks.empty()) {
        std::vector<std::int32_t> all(sheet.Blocks.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = static_cast<std::int32_t>(i);
        }
        if (deriveTree(sheet.Blocks, all, FTree) < 0) {
            FTree.clear();
        }
    }
    FExtents.resize(FTree.size());
    if (!FTree.empty()) {
        extentOf(0);
    }
    FPlans.assign(sheet.Blocks.size(), BlockPlan{});
}

CutProgram Programmer::make(std::int64_t mostListed) {
    CutProgram program;
    const std::int32_t root = effective(0);
    if (root < 0) {
        return program;
    }
    nameBlocks(root);
    // The separation of the blocks is the same whatever becomes of them.
    FNamed = false;
    separate({{0, 0, FSheet.SheetLength, FSheet.SheetWidth}, std::nullopt}, root);
    const std::vector<std::pair<Stock, std::int32_t>> blocks = std::move(FBlockStocks);
    const std::size_t separation = FCuts.size();
    for (const auto& [stock, index] : blocks) {
        FPlans[std::size_t(index)].Strips =
            stock.Facing.has_value() &&
                    (*stock.Facing == StockEdge::Top || *stock.Facing == StockEdge::Bottom)
                ? CutAxis::Y
                : CutAxis::X;
    }
    // The pieces of a large sheet are counted, never listed one by one.
    program.CutCount = std::int64_t(separation);
    for (const auto& [stock, index] : blocks) {
        program.CutCount += countBlock(stock, index);
    }
    if (program.CutCount > mostListed) {
        program.Listed = false;
        program.Strokes = std::int64_t(separation);
        for (const auto& [stock, index] : blocks) {
            program.Strokes += countBlockStrokes(stock, index);
        }
        FCuts.clear();
        return program;
    }

    // Every way of cutting the blocks into strips where there are few
    // blocks; otherwise each block's way in turn, from the way it lies
    // and from strips of like pieces throughout, while one saves.
    const std::vector<BlockPlan> lying = FPlans;
    std::vector<BlockPlan> chosen = FPlans;
    Cost best = trial(blocks, separation);
    const auto consider = [&] {
        const Cost cost = trial(blocks, separation);
        if (cost.Cuts <= MostListedCuts && cost < best) {
            best = cost;
            chosen = FPlans;
            return true;
        }
        return false;
    };
    const std::size_t n = FPlans.size();
    if (n <= MostPlansTried) {
        for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
            for (std::size_t i = 0; i < n; ++i) {
                FPlans[i].Strips = (mask >> i) & 1u ? CutAxis::Y : CutAxis::X;
            }
            consider();
        }
    } else {
        std::vector<std::vector<BlockPlan>> starts{lying, lying, lying};
        for (std::size_t i = 0; i < n; ++i) {
            const SheetBlock& b = FSheet.Blocks[i];
            const bool wide = b.PieceWidth >= b.PieceHeight;
            starts[1][i].Strips = wide ? CutAxis::X : CutAxis::Y;
            starts[2][i].Strips = wide ? CutAxis::Y : CutAxis::X;
        }
        for (const std::vector<BlockPlan>& start : starts) {
            FPlans = start;
            consider();
            for (bool better = true; better;) {
                better = false;
                for (std::size_t i = 0; i < n; ++i) {
                    FPlans = chosen;
                    FPlans[i].Strips = across(FPlans[i].Strips);
                    better = consider() || better;
                }
            }
        }
    }
    FPlans = chosen;

    FNamed = true;
    FCuts.clear();
    FPass = 0;
    FStroke = 0;
    FPile = 0;
    separate({{0, 0, FSheet.SheetLength, FSheet.SheetWidth}, std::nullopt}, root);
    FBlockStocks.clear();
    cutBlocks(blocks);
    program.Cuts = std::move(FCuts);
    program.CutCount = std::int64_t(program.Cuts.size());
    // Stacks may cut waste a few times more than the count foresaw.
    if (program.CutCount > MostListedCuts) {
        program.Listed = false;
        program.Cuts.clear();
        return program;
    }
    tally(program);
    return program;
}

// The cost of cutting the blocks with the present plans, the separation
// being made already.
Cost Programmer::trial(const std::vector<std::pair<Stock, std::int32_t>>& blocks,
                       std::size_t separation) {
    FCuts.resize(separation);
    const std::int32_t pass = FPass;
    const std::int32_t stroke = FStroke;
    const std::int32_t pile = FPile;
    cutBlocks(blocks);
    CutProgram program;
    program.Cuts = std::move(FCuts);
    tally(program);
    Cost cost{program.Settings, program.QuarterTurns + program.EndForEndTurns, 0,
              std::int64_t(program.Cuts.size())};
    std::int32_t lastStroke = 0;
    for (const Cut& c : program.Cuts) {
        if ((c.Turned || c.EndForEnd) && c.Stroke != lastStroke) {
            cost.TurnedArea += std::int64_t(c.Stock.Width) * c.Stock.Height;
        }
        lastStroke = c.Stroke;
    }
    FCuts = std::move(program.Cuts);
    FPass = pass;
    FStroke = stroke;
    FPile = pile;
    return cost;
}

void Programmer::tally(CutProgram& program) {
    std::int32_t stroke = 0;
    const Cut* previous = nullptr;
    bool quarter = false;
    bool half = false;
    for (const Cut& c : program.Cuts) {
        if (c.Stroke != stroke) {
            ++program.Strokes;
            stroke = c.Stroke;
            quarter = false;
            half = false;
        }
        if (c.Turned && !quarter) {
            ++program.QuarterTurns;
            quarter = true;
        }
        if (c.EndForEnd && !half) {
            ++program.EndForEndTurns;
            half = true;
        }
        // The gauge does not know which way the stock lies on the table.
        if (previous == nullptr || previous->BackGauge != c.BackGauge) {
            ++program.Settings;
        }
        previous = &c;
    }
    // A pile is turned as one; its stocks all take the same turn.
    std::map<std::int32_t, std::pair<std::int64_t, bool>> piles;
    for (const Cut& c : program.Cuts) {
        auto& [stocks, turned] = piles[c.Pile];
        ++stocks;
        turned = c.Turned || c.EndForEnd;
    }
    for (const auto& [number, pile] : piles) {
        if (pile.second) {
            ++(pile.first > 1 ? program.TurnedPiles : program.TurnedStocks);
        }
    }
}

} // namespace cut_internal

std::int32_t StackRoom(const CuttingSheet& sheet) {
    return std::max(sheet.SheetLength, sheet.SheetWidth);
}

CutProgram MakeCutProgram(const CuttingSheet& sheet, const CutLift& lift) {
    return cut_internal::Programmer(sheet, lift).make(MostListedCuts);
}

std::optional<CutProgram> QuickCutProgram(const CuttingSheet& sheet) {
    CutProgram program = cut_internal::Programmer(sheet, {}).make(MostCutsWeighed);
    if (!program.Listed) {
        return std::nullopt;
    }
    return program;
}

namespace {

// How a program weighs for the cutter: each stroke of the knife and each
// turn of the stock is work; then each setting keyed, then each stock cut.
std::tuple<std::int64_t, std::int64_t, std::int64_t> weight(const CutProgram& p) {
    if (!p.Listed) {
        return {0, 0, p.CutCount}; // only its cuts are reckoned
    }
    return {p.Strokes + p.QuarterTurns + p.EndForEndTurns, p.Settings, p.CutCount};
}

GuillotineLayout lightest(const LayoutInputs& in, const GuillotineSizes& s,
                          std::vector<GuillotineLayout>& layouts) {
    std::size_t best = 0;
    if (layouts.size() > 1 && GuillotineCutCount(layouts[0], s.L, s.W) <= MostCutsWeighed) {
        auto least = weight(MakeCutProgram(GuillotineCuttingSheet(in, layouts[0])));
        for (std::size_t i = 1; i < layouts.size(); ++i) {
            const auto w = weight(MakeCutProgram(GuillotineCuttingSheet(in, layouts[i])));
            if (w < least) {
                least = w;
                best = i;
            }
        }
    }
    return std::move(layouts[best]);
}

} // namespace

GuillotineLayout CuttersGuillotineLayout(const LayoutInputs& in) {
    const GuillotineSizes s = GuillotineSizesOf(in);
    std::vector<GuillotineLayout> layouts =
        EqualGuillotineLayouts(s.L, s.W, s.a, s.b, LayoutsWeighed);
    return lightest(in, s, layouts);
}

std::optional<GuillotineLayout> CuttersGuillotineLayout(const LayoutInputs& in,
                                                        const std::atomic<bool>& stop) {
    const GuillotineSizes s = GuillotineSizesOf(in);
    std::optional<std::vector<GuillotineLayout>> layouts =
        EqualGuillotineLayouts(s.L, s.W, s.a, s.b, LayoutsWeighed, stop);
    if (!layouts) {
        return std::nullopt;
    }
    return lightest(in, s, *layouts);
}

} // namespace tolvane
