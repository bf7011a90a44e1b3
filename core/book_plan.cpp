#include "book_plan.h"

#include "guillotine.h"
#include "numeric.h"
#include "spine.h"

#include <algorithm>

namespace tolvane {

namespace {

constexpr std::int32_t MaxGridCells = 64; // 2^3 by 2^3: 64 pages a side at most
constexpr std::int32_t MaxPagesPerSide = MaxSectionPages / 2;
constexpr std::int32_t LargestBookSheetParts = 8; // 八开

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}

// How many of `cell` fit along `side`, as a power of two.
std::int32_t powerOfTwoFit(std::int32_t side, std::int32_t cell) {
    std::int32_t n = 1;
    while (n * 2 <= MaxGridCells && std::int64_t(n) * 2 * cell <= side) {
        n *= 2;
    }
    return std::int64_t(n) * cell <= side ? n : 0;
}

PrintingJob textPrinting(const BookJob& job, bool workAndTurn) {
    PrintingJob printing;
    printing.FrontColours = job.TextFront;
    printing.BackColours = job.TextBack;
    printing.Method = workAndTurn ? PrintMethod::WorkAndTurn : PrintMethod::Sheetwise;
    printing.Conventions = job.Conventions;
    return printing;
}

PrintingJob coverPrinting(const BookJob& job) {
    PrintingJob printing;
    printing.FrontColours = job.CoverFront;
    printing.BackColours = job.CoverBack;
    printing.Method = job.CoverBack > 0 ? PrintMethod::Sheetwise : PrintMethod::OneSide;
    printing.Conventions = job.Conventions;
    return printing;
}

Fraction parentsOf(std::int64_t pressSheets, const PressSheet& sheet) {
    Fraction parents(pressSheets);
    return parents.dividedBy(sheet.Parts);
}

// One run through the cheapest press that takes the sheet, its paper
// included (a press of fewer colour units makes ready more sheets); ties
// go to the earlier press.
struct RunCost {
    std::optional<std::size_t> PressIndex;
    std::int64_t Gross = 0;
    PrintingCost Cost;
    Fraction Paper;
};

RunCost cheapestRun(const BookJob& job, const BookPaper& paper, const PressSheet& sheet,
                    const PrintingJob& printing, std::int64_t net) {
    RunCost best;
    std::optional<Fraction> bestTotal;
    for (std::size_t i = 0; i < job.Presses.size(); ++i) {
        const Press& press = job.Presses[i];
        if (!Takes(press, sheet.Length, sheet.Width)) {
            continue;
        }
        const std::int64_t gross = GrossSheets(&press, printing, net, job.Spoilage, job.MakeReady);
        const PrintingCost cost =
            CostOn(press, printing, printing.Conventions.ChargeOnNet ? net : gross);
        const Fraction paperCost = PaperCost(paper, sheet, parentsOf(gross, sheet));
        Fraction total = cost.Printing;
        total.plus(cost.Plates).plus(paperCost).reduce();
        if (!bestTotal || total.compare(*bestTotal).value_or(0) < 0) {
            bestTotal = total;
            best = RunCost{i, gross, cost, paperCost};
        }
    }
    return best;
}

Fraction perThousandBooks(const Decimal& rate, std::int64_t sections, std::int64_t quantity) {
    Fraction cost(sections);
    return cost.times(quantity).times(rate).dividedBy(1000);
}

void workOutPlan(const BookJob& job, const BookCommon& common, BookPlan& plan) {
    const PageCell cell = PageCellOf(job);
    plan.Cells = FoldableCells(plan.Sheet.Length - job.GripperLength,
                               plan.Sheet.Width - job.GripperWidth, cell);
    if (!plan.Folds()) {
        return;
    }
    plan.Imposition = std::int64_t(plan.Cells) * plan.Sheet.Parts;
    plan.Sections = PlanSections(PrintedPages(job), plan.Cells);
    plan.Sheets = Fraction(plan.Sections.FoldedPages);
    plan.Sheets.dividedBy(plan.Imposition);
    bool printable = true;
    for (SectionRun& run : plan.Sections.Runs) {
        const PrintingJob printing = textPrinting(job, run.WorkAndTurn);
        const std::int64_t net = ceilDiv(job.Quantity, run.PerSheet);
        const RunCost cost = cheapestRun(job, job.Text, plan.Sheet, printing, net);
        if (!cost.PressIndex) {
            printable = false;
            continue;
        }
        if (!plan.PressIndex) {
            plan.PressIndex = cost.PressIndex;
        }
        run.PressSheets = cost.Gross;
        run.Plates = Plates(printing);
        plan.PressSheets += cost.Gross * run.Count;
        plan.Plates += run.Plates * run.Count;
        Fraction printingCost = cost.Cost.Printing;
        plan.Printing.plus(printingCost.times(run.Count));
        Fraction plateCost = cost.Cost.Plates;
        plan.PlateCost.plus(plateCost.times(run.Count));
    }
    if (!printable) {
        plan.PressIndex.reset();
        return;
    }
    plan.Reams = parentsOf(plan.PressSheets, plan.Sheet);
    plan.Reams.dividedBy(500);
    plan.TextPaper = PaperCost(job.Text, plan.Sheet, parentsOf(plan.PressSheets, plan.Sheet));
    const std::int64_t sections = plan.Sections.Sections();
    const BookFinishing& f = job.Finishing;
    plan.Folding = perThousandBooks(f.Folding, sections, job.Quantity);
    plan.Gathering = perThousandBooks(f.Gathering, sections, job.Quantity);
    Fraction perBook(job.Quantity);
    perBook.times(f.BindingPerBook);
    Fraction perSection(job.Quantity);
    perSection.times(sections).times(f.BindingPerSection);
    plan.Binding = perBook.plus(perSection);
    if (!common.CoverSheet && !job.SelfCover) {
        return;
    }
    // Each term reduced as it is added: the papers' denominators alone
    // would multiply past the exact range.
    Fraction total = plan.TextPaper;
    for (const Fraction* term : std::initializer_list<const Fraction*>{
             &plan.Printing, &plan.PlateCost, &plan.Folding, &plan.Gathering, &plan.Binding,
             &common.Lamination, &common.Extras}) {
        total.reduce().plus(*term).reduce();
    }
    if (common.CoverSheet) {
        total.plus(*common.CoverSheet->Total).reduce();
    }
    plan.Total = total;
}

CoverRow coverOn(const BookJob& job, const BookCover& cover, const PressSheet& sheet) {
    CoverRow row;
    row.Sheet = sheet;
    const std::int32_t usableLength = sheet.Length - job.GripperLength;
    const std::int32_t usableWidth = sheet.Width - job.GripperWidth;
    if (usableLength <= 0 || usableWidth <= 0) {
        return row;
    }
    row.PerSheet = BestGuillotineCount(usableLength, usableWidth,
                                       std::max(cover.LaidWidth, cover.SpreadHeight),
                                       std::min(cover.LaidWidth, cover.SpreadHeight));
    if (row.PerSheet == 0) {
        return row;
    }
    const PrintingJob printing = coverPrinting(job);
    const RunCost cost =
        cheapestRun(job, job.Cover, sheet, printing, ceilDiv(job.Quantity, row.PerSheet));
    if (!cost.PressIndex) {
        return row;
    }
    row.PressIndex = cost.PressIndex;
    row.PressSheets = cost.Gross;
    row.Paper = cost.Paper;
    row.Printing = cost.Cost.Printing;
    row.Plates = cost.Cost.Plates;
    Fraction total = row.Paper;
    total.plus(row.Printing).plus(row.Plates).reduce();
    row.Total = total;
    return row;
}

// Cheapest first; those without a total after, fewer press sheets first.
bool coverBefore(const CoverRow& a, const CoverRow& b) {
    if (a.Total.has_value() != b.Total.has_value()) {
        return a.Total.has_value();
    }
    if (a.Total) {
        const int order = a.Total->compare(*b.Total).value_or(0);
        if (order != 0) {
            return order < 0;
        }
    }
    return a.PressSheets < b.PressSheets;
}

} // namespace

PageCell PageCellOf(const BookJob& job) {
    return PageCell{job.TrimWidth + 2 * job.Bleed + job.Milling, job.TrimHeight + 2 * job.Bleed};
}

std::int32_t FoldableCells(std::int32_t usableLength, std::int32_t usableWidth,
                           const PageCell& cell) {
    if (usableLength <= 0 || usableWidth <= 0 || cell.Width <= 0 || cell.Height <= 0) {
        return 0;
    }
    const auto grid = [&](std::int32_t along, std::int32_t across) {
        return std::min(powerOfTwoFit(usableLength, along) * powerOfTwoFit(usableWidth, across),
                        MaxGridCells);
    };
    return std::max(grid(cell.Width, cell.Height), grid(cell.Height, cell.Width));
}

std::int64_t SectionPlan::Sections() const {
    std::int64_t sections = 0;
    for (const SectionRun& run : Runs) {
        sections += run.Count;
    }
    return sections;
}

SectionPlan PlanSections(std::int64_t pages, std::int32_t cells) {
    SectionPlan plan;
    // A leaf alone does not fold: a 帖 has at least four pages.
    plan.FoldedPages = std::max<std::int64_t>(ceilDiv(pages, 4) * 4, 4);
    plan.Blanks = plan.FoldedPages - pages;
    if (cells < 2) {
        return plan;
    }
    const std::int32_t full = 2 * std::min(cells, MaxPagesPerSide);
    // A 帖 whose pages all fit one side is printed work-and-turn: the same
    // sheets, half the plates.
    const auto run = [cells](std::int32_t pagesOfSection, std::int64_t count) {
        return SectionRun{pagesOfSection, count, pagesOfSection <= cells,
                          2 * std::int64_t(cells) / pagesOfSection};
    };
    if (const std::int64_t count = plan.FoldedPages / full; count > 0) {
        plan.Runs.push_back(run(full, count));
    }
    std::int64_t rest = plan.FoldedPages % full;
    for (std::int32_t size = full / 2; size >= 4; size /= 2) {
        if (rest >= size) {
            plan.Runs.push_back(run(size, 1));
            rest -= size;
        }
    }
    return plan;
}

std::string SectionPlanText(const SectionPlan& plan) {
    std::string text;
    for (const SectionRun& run : plan.Runs) {
        if (!text.empty()) {
            text += " + ";
        }
        if (run.Count > 1) {
            text += IntToStr(run.Count) + "×";
        }
        text += IntToStr(run.Pages) + "面 " + (run.WorkAndTurn ? "自翻" : "正反版");
        if (run.PerSheet > 1) {
            text += " " + IntToStr(run.PerSheet) + "拼";
        }
    }
    return text;
}

BookCover CoverOf(const BookJob& job, std::int64_t foldedPages) {
    BookCover cover;
    std::string grammage = DecimalText(job.Text.Grammage);
    std::replace(grammage.begin(), grammage.end(), '.', DecimalSeparator());
    // Page 3's own figure, so the cover agrees with what page 3 shows.
    const auto caption = SpineCaption(grammage, IntToStr(foldedPages));
    std::string figure = caption.value_or("");
    const std::string head = "厚度：";
    if (figure.rfind(head, 0) == 0) {
        figure = figure.substr(head.size());
    }
    figure = figure.substr(0, figure.find(' '));
    const Decimal spine = ReadDecimal(figure, 4).value_or(Decimal{});
    // In hundredths of a millimetre: page 3 rounds up to two places.
    std::int64_t spineHundredths = spine.Units;
    for (std::int32_t i = spine.Places; i < 2; ++i) {
        spineHundredths *= 10;
    }
    for (std::int32_t i = 2; i < spine.Places; ++i) {
        spineHundredths = ceilDiv(spineHundredths, 10);
    }
    cover.Spine = Decimal{spineHundredths, 2};
    const std::int64_t spread =
        100 * (2 * std::int64_t(job.TrimWidth) + 2 * job.Flap + 2 * job.Bleed) + spineHundredths;
    cover.SpreadWidth = Decimal{spread, 2};
    cover.SpreadHeight = job.TrimHeight + 2 * job.Bleed;
    cover.LaidWidth = static_cast<std::int32_t>(ceilDiv(spread, 100));
    cover.TooThickToStitch =
        job.Bind == Binding::SaddleStitch &&
        (foldedPages > StitchMaxPages || spineHundredths > StitchMaxThicknessHundredths);
    return cover;
}

std::vector<PressSheet> BookSheets() {
    std::vector<PressSheet> sheets = StandardSheets(Grain::Long, Grain::Long);
    std::erase_if(sheets, [](const PressSheet& s) { return s.Parts > LargestBookSheetParts; });
    return sheets;
}

Fraction PaperCost(const BookPaper& paper, const PressSheet& sheet, const Fraction& parents) {
    Fraction cost = parents;
    if (paper.Unit == PaperPriceUnit::Ream) {
        return cost.times(paper.Price).dividedBy(500);
    }
    // Weight in tonnes: parents × L × W (mm²) × g (g/m²) / 10^12.
    cost.times(sheet.ParentLength).times(sheet.ParentWidth).times(paper.Grammage);
    return cost.times(paper.Price).dividedBy(1'000'000'000'000);
}

BookEstimate EstimateBook(const BookJob& job, const std::vector<PressSheet>& sheets) {
    BookEstimate estimate;
    BookCommon& common = estimate.Common;
    const std::int64_t folded = PlanSections(PrintedPages(job), 0).FoldedPages;
    common.Cover = CoverOf(job, folded);
    common.SelfCover = job.SelfCover;
    for (const PressSheet& sheet : sheets) {
        if (!job.SelfCover) {
            estimate.CoverRows.push_back(coverOn(job, common.Cover, sheet));
        }
    }
    std::stable_sort(estimate.CoverRows.begin(), estimate.CoverRows.end(), coverBefore);
    if (!estimate.CoverRows.empty() && estimate.CoverRows.front().Total) {
        common.CoverSheet = estimate.CoverRows.front();
    }
    // Laminated is the cover as trimmed, flaps and spine included.
    Fraction area(common.Cover.SpreadWidth.Units - 200 * std::int64_t(job.Bleed));
    area.times(job.TrimHeight).dividedBy(100'000'000);
    common.Lamination = area.times(job.Quantity).times(job.Finishing.Lamination);
    for (const ExtraCost& extra : job.Extras) {
        common.Extras.plus(ExtraCostFor(extra, job.Quantity, job.TrimHeight, job.TrimWidth))
            .reduce();
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        BookPlan plan;
        plan.Sheet = sheets[i];
        plan.ListIndex = i;
        workOutPlan(job, common, plan);
        estimate.Plans.push_back(std::move(plan));
    }
    std::sort(estimate.Plans.begin(), estimate.Plans.end(),
              [](const BookPlan& a, const BookPlan& b) {
                  if (a.Folds() != b.Folds()) {
                      return a.Folds();
                  }
                  if (a.Total.has_value() != b.Total.has_value()) {
                      return a.Total.has_value();
                  }
                  if (a.Total) {
                      const int order = a.Total->compare(*b.Total).value_or(0);
                      if (order != 0) {
                          return order < 0;
                      }
                  }
                  if (a.PressSheets != b.PressSheets) {
                      return a.PressSheets < b.PressSheets;
                  }
                  return a.ListIndex < b.ListIndex;
              });
    return estimate;
}

std::string MoneyText(const Fraction& value) {
    return value.roundedUpFixed(2).value_or("超出范围");
}

std::string FigureText(const Fraction& value, std::int32_t places) {
    return value.roundedUp(places).value_or("超出范围");
}

} // namespace tolvane
