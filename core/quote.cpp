#include "quote.h"

#include "numeric.h"

#include <optional>

namespace tolvane {

namespace {

bool sameSheet(const PressSheet& a, const PressSheet& b) {
    return a.Kind == b.Kind && a.Length == b.Length && a.Width == b.Width && a.Parts == b.Parts &&
           a.SheetGrain == b.SheetGrain && a.ShortSideFirst == b.ShortSideFirst;
}

// The sheet that costs least in all, and by how much less than `own`; empty
// when `own` is the cheapest or totals cannot be compared.
std::string cheaperSheet(const ComparisonJob& job, const ComparisonRow& own,
                         const std::vector<ComparisonRow>& rows) {
    if (!own.ExactTotal || job.ExtrasUnreadable) {
        return {};
    }
    const ComparisonRow* best = nullptr;
    for (const ComparisonRow& row : rows) {
        if (row.Fits() && row.ExactTotal &&
            row.ExactTotal->compare(best != nullptr ? *best->ExactTotal : *own.ExactTotal)
                    .value_or(0) < 0) {
            best = &row;
        }
    }
    if (best == nullptr) {
        return {};
    }
    // The difference of the two totals as shown, in fen, so that it is the
    // one a reader of the quote works out; the exact fractions' own
    // difference can outgrow their range.
    const auto fen = [](const ComparisonRow& row) -> std::optional<std::int64_t> {
        const auto total = ReadDecimal(row.Total, 2, '.');
        if (!total) {
            return std::nullopt;
        }
        return total->Places == 2 ? total->Units
               : total->Places == 1 ? total->Units * 10
                                    : total->Units * 100;
    };
    const auto ownFen = fen(own);
    const auto bestFen = fen(*best);
    const std::string name = SheetName(best->Sheet);
    if (!ownFen || !bestFen) {
        return name + "更省";
    }
    if (*ownFen == *bestFen) {
        // Less by a part of a fen, which both totals round up alike.
        return name + "，少不到 0.01 元";
    }
    return name + "，少 " +
           Fraction(*ownFen - *bestFen).dividedBy(100).roundedUpFixed(2).value_or("") + " 元";
}

} // namespace

std::optional<std::vector<std::int64_t>> ReadQuantityBreaks(const std::string& typed) {
    // Full-width commas and 、 become ',' here.
    const std::string text = NormalisedNumberText(typed);
    std::vector<std::int64_t> quantities;
    std::string number;
    const auto take = [&]() {
        if (number.empty()) {
            return true;
        }
        const auto q = ReadWholeNumber(number, 1, 1'000'000'000);
        number.clear();
        if (!q || quantities.size() == MaxQuantityBreaks) {
            return false;
        }
        quantities.push_back(*q);
        return true;
    };
    for (const char c : text) {
        if (c == ',' || c == ' ') {
            if (!take()) {
                return std::nullopt;
            }
        } else {
            number += c;
        }
    }
    if (!take() || quantities.empty()) {
        return std::nullopt;
    }
    return quantities;
}

const std::vector<std::string>& QuoteHeader() {
    static const std::vector<std::string> header{
        "数量",       "印张",       "令数",       "纸张费（元）", "印刷费（元）", "版费（元）",
        "其他（元）", "合计（元）", "单价（元）", "上机纸",       "印刷机",       "更省的上机纸"};
    return header;
}

std::vector<std::vector<std::string>> QuoteLines(const ComparisonJob& job, const PressSheet& sheet,
                                                 const std::vector<PressSheet>& sheets,
                                                 const std::vector<std::int64_t>& quantities) {
    std::vector<std::vector<std::string>> lines;
    std::vector<PressSheet> all = sheets;
    bool listed = false;
    for (const PressSheet& s : sheets) {
        listed = listed || sameSheet(s, sheet);
    }
    if (!listed) {
        all.push_back(sheet);
    }
    for (const std::int64_t q : quantities) {
        ComparisonJob at = job;
        at.Quantity = q;
        const std::vector<ComparisonRow> rows = CompareSheets(at, all);
        const ComparisonRow* own = nullptr;
        for (const ComparisonRow& row : rows) {
            if (sameSheet(row.Sheet, sheet)) {
                own = &row;
            }
        }
        if (own == nullptr || !own->Fits()) {
            lines.push_back({IntToStr(q), "放不下"});
            lines.back().resize(QuoteHeader().size());
            continue;
        }
        lines.push_back({IntToStr(q), IntToStr(own->WithSpoilage), own->Reams, own->Cost,
                         own->PrintingCost, own->PlateCost, own->Extras, own->Total,
                         own->TotalPerPiece, SheetName(sheet), own->PressName,
                         cheaperSheet(job, *own, rows)});
    }
    return lines;
}

} // namespace tolvane
