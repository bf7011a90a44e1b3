#include "print_prices.h"

#include <algorithm>

namespace tolvane {

namespace {

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}

// 正度全开, the sheet the 色令's 对开 is half of.
constexpr std::int32_t FullLength = 1092;
constexpr std::int32_t FullWidth = 787;

bool fitsWithin(const Press& press, std::int32_t a, std::int32_t b) {
    return (a <= press.Length && b <= press.Width) || (b <= press.Length && a <= press.Width);
}

} // namespace

std::vector<Press> ExamplePresses() {
    return {
        {"全张机（示例）", 1200, 900, Decimal{60, 0}, 2, Decimal{240, 0}},
        {"对开机（示例）", 900, 640, Decimal{35, 0}, 2, Decimal{100, 0}},
        {"四开机（示例）", 640, 460, Decimal{25, 0}, 2, Decimal{50, 0}},
        {"八开机（示例）", 460, 330, Decimal{20, 0}, 2, Decimal{30, 0}},
    };
}

bool Takes(const Press& press, std::int32_t a, std::int32_t b) {
    const std::int32_t length = std::max(a, b);
    const std::int32_t width = std::min(a, b);
    return fitsWithin(press, a, b) && length >= press.MinimumLength && width >= press.MinimumWidth;
}

std::int64_t Plates(const PrintingJob& job) {
    switch (job.Method) {
    case PrintMethod::Sheetwise:
        return job.FrontColours + job.BackColours;
    case PrintMethod::WorkAndTurn:
    case PrintMethod::WorkAndTumble:
        return std::max(job.FrontColours, job.BackColours);
    case PrintMethod::OneSide:
        break;
    }
    return job.FrontColours;
}

std::vector<std::int32_t> SideRuns(const PrintingJob& job) {
    switch (job.Method) {
    case PrintMethod::Sheetwise:
        return {job.FrontColours, job.BackColours};
    case PrintMethod::WorkAndTurn:
    case PrintMethod::WorkAndTumble: {
        const std::int32_t colours = std::max(job.FrontColours, job.BackColours);
        return {colours, colours};
    }
    case PrintMethod::OneSide:
        break;
    }
    return {job.FrontColours};
}

std::int64_t Passes(const Press& press, const PrintingJob& job) {
    std::int64_t passes = 0;
    for (const std::int32_t colours : SideRuns(job)) {
        passes += ceilDiv(colours, std::max(press.ColourUnits, 1));
    }
    return passes;
}

std::int64_t ImpressionsPerColourReam(const Press& press) {
    std::int32_t length = FullLength;
    std::int32_t width = FullWidth;
    std::int64_t impressions = 500;
    // Halve the 全开 across its longer side until the press takes it.
    while (impressions < 4000 && !fitsWithin(press, length, width)) {
        const std::int32_t half = length / 2;
        length = std::max(width, half);
        width = std::min(width, half);
        impressions *= 2;
    }
    return impressions;
}

Fraction ThousandPriceOf(const Press& press) {
    Fraction price(1);
    price.times(press.ThousandPrice);
    if (press.Unit == PriceUnit::ColourReam) {
        price.times(1000).dividedBy(ImpressionsPerColourReam(press));
    }
    return price;
}

std::int64_t GrossSheets(const Press* press, const PrintingJob& job, std::int64_t net,
                         std::int32_t spoilage, std::int32_t makeReady) {
    const std::vector<std::int32_t> runs = SideRuns(job);
    if (job.Conventions.SpoilagePerColourSide) {
        std::int64_t colours = 0;
        for (const std::int32_t c : runs) {
            colours += c;
        }
        return net + ceilDiv(net * spoilage * colours, 10000) + makeReady * colours;
    }
    // The plates of a side are hung once; every further pass of that side
    // hangs the rest and makes ready again.
    std::int64_t extraPasses = 0;
    if (press != nullptr) {
        for (const std::int32_t c : runs) {
            extraPasses +=
                std::max<std::int64_t>(ceilDiv(c, std::max(press->ColourUnits, 1)) - 1, 0);
        }
    }
    return net + ceilDiv(net * spoilage, 10000) + makeReady * (1 + extraPasses);
}

PrintingCost CostOn(const Press& press, const PrintingJob& job, std::int64_t chargedSheets) {
    std::int64_t colours = 0;
    for (const std::int32_t c : SideRuns(job)) {
        colours += c;
    }
    // Every colour of every run is charged its thousands, at least 起印.
    const std::int64_t thousands = std::max(ceilDiv(chargedSheets, 1000), press.MinimumThousands);
    PrintingCost cost{ThousandPriceOf(press), Fraction(Plates(job))};
    cost.Printing.times(colours).times(thousands);
    Fraction setup(Passes(press, job));
    cost.Printing.plus(setup.times(press.SetupFee));
    cost.Plates.times(press.PlatePrice);
    return cost;
}

Fraction ExtraCostFor(const ExtraCost& extra, std::int64_t quantity, std::int32_t pieceLength,
                      std::int32_t pieceWidth) {
    Fraction charged(quantity);
    charged.times(extra.Rate);
    switch (extra.Unit) {
    case ExtraUnit::PerThousand:
        charged.dividedBy(1000);
        break;
    case ExtraUnit::PerSquareMetre:
        // mm² to m².
        charged.times(pieceLength).times(pieceWidth).dividedBy(1'000'000);
        break;
    case ExtraUnit::PerPiece:
        break;
    }
    Fraction total(1);
    total.times(extra.Fixed).plus(charged);
    return total;
}

Fraction ExtraCosts(const PrintingJob& job, std::int64_t quantity, std::int32_t pieceLength,
                    std::int32_t pieceWidth) {
    Fraction total(0);
    for (const ExtraCost& extra : job.Extras) {
        total.plus(ExtraCostFor(extra, quantity, pieceLength, pieceWidth));
    }
    return total;
}

} // namespace tolvane
