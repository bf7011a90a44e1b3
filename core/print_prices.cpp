#include "print_prices.h"

#include <algorithm>
#include <sstream>

namespace tolvane {

namespace {

const char* const PressesHeader = "名称\t最大长\t最大宽\t千印价\t起印\t版价";

std::int64_t thousandsCharged(const Press& press, std::int64_t pressSheets) {
    return std::max((pressSheets + 999) / 1000, press.MinimumThousands);
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string::size_type start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return cells;
        }
        start = tab + 1;
    }
}

std::optional<std::int64_t> wholeNumber(const std::string& text, std::int64_t max) {
    const auto read = ReadDecimal(text, 0, '.');
    if (!read || read->Units < 0 || read->Units > max) {
        return std::nullopt;
    }
    return read->Units;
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
    return (a <= press.Length && b <= press.Width) || (b <= press.Length && a <= press.Width);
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

PrintingCost CostOn(const Press& press, const PrintingJob& job, std::int64_t pressSheets) {
    const std::int64_t sideColours =
        job.FrontColours + (job.Method == PrintMethod::OneSide ? 0 : job.BackColours);
    PrintingCost cost{Fraction(sideColours), Fraction(Plates(job))};
    cost.Printing.times(thousandsCharged(press, pressSheets)).times(press.ThousandPrice);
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

std::optional<std::size_t> CheapestPress(const std::vector<Press>& presses, const PrintingJob& job,
                                         std::int32_t a, std::int32_t b, std::int64_t pressSheets) {
    std::optional<std::size_t> best;
    Fraction bestCost;
    for (std::size_t i = 0; i < presses.size(); ++i) {
        if (!Takes(presses[i], a, b)) {
            continue;
        }
        const PrintingCost cost = CostOn(presses[i], job, pressSheets);
        Fraction total = cost.Printing;
        total.plus(cost.Plates);
        if (!best || total.compare(bestCost).value_or(0) < 0) {
            best = i;
            bestCost = total;
        }
    }
    return best;
}

std::string PressesText(const std::vector<Press>& presses) {
    std::string text = std::string(PressesHeader) + "\n";
    for (const Press& p : presses) {
        text += p.Name + "\t" + std::to_string(p.Length) + "\t" + std::to_string(p.Width) + "\t" +
                DecimalText(p.ThousandPrice) + "\t" + std::to_string(p.MinimumThousands) + "\t" +
                DecimalText(p.PlatePrice) + "\n";
    }
    return text;
}

std::optional<std::vector<Press>> ReadPresses(const std::string& text, int* badLine) {
    std::vector<Press> presses;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const auto bad = [&] {
        if (badLine != nullptr) {
            *badLine = number;
        }
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (number == 1 && line == PressesHeader) {
            continue;
        }
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> cells = splitTabs(line);
        if (cells.size() != 6 || cells[0].empty()) {
            return bad();
        }
        const auto length = wholeNumber(cells[1], 10000);
        const auto width = wholeNumber(cells[2], 10000);
        const auto thousand = ReadDecimal(cells[3], 2, '.');
        const auto minimum = wholeNumber(cells[4], 1000000);
        const auto plate = ReadDecimal(cells[5], 2, '.');
        if (!length || !width || *length == 0 || *width == 0 || !thousand || thousand->Units < 0 ||
            !minimum || !plate || plate->Units < 0) {
            return bad();
        }
        presses.push_back(Press{cells[0], std::int32_t(std::max(*length, *width)),
                                std::int32_t(std::min(*length, *width)), *thousand, *minimum,
                                *plate});
    }
    return presses;
}

} // namespace tolvane
