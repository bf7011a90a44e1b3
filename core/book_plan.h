#pragma once

// How a book is printed on each standard press sheet: the pages a side
// takes, the 帖 they fold into, the remainder and its blanks, the 印张 and
// 令数, the cover from page 3's spine, and the money of the whole book,
// exact until shown. The plans rank as the comparison ranks its sheets.

#include "book_job.h"
#include "sheet_comparison.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// The largest 帖 folded: 32 pages, 16 a side, four folds.
constexpr std::int32_t MaxSectionPages = 32;
// Past either, a saddle stitcher no longer holds the book well.
constexpr std::int64_t StitchMaxPages = 96;
constexpr std::int32_t StitchMaxThicknessHundredths = 600; // 6 mm

// One page as it is laid on the press sheet: trim plus bleed, plus the
// milling on the spine side under 胶订; width across the spine.
struct PageCell {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};
PageCell PageCellOf(const BookJob& job);

// The most page cells a usable area holds as a grid of 2^i by 2^j, all the
// same way round, up to 64: 0 or 1 when nothing folds.
std::int32_t FoldableCells(std::int32_t usableLength, std::int32_t usableWidth,
                           const PageCell& cell);

// A run of identical 帖.
struct SectionRun {
    std::int32_t Pages = 0;    // 4, 8, 16 or 32
    std::int64_t Count = 0;    // 帖 of this size in each book
    bool WorkAndTurn = false;  // the whole 帖 on one side, turned (自翻版)
    std::int64_t PerSheet = 0; // copies of the 帖 one press sheet yields
    // Worked out on a press: per 帖, the press sheets with 加放 and 校版
    // (each printed on both sides, so also the impressions per side), and
    // the plates.
    std::int64_t PressSheets = 0;
    std::int64_t Plates = 0;
};

// The 帖 of a book of `pages` with full 帖 of `fullPages` on a sheet of
// `cells` a side: as many full 帖 as fit, the rest as smaller 帖 of 16, 8
// and 4 (each once at most), the pages rounded up to a multiple of 4.
struct SectionPlan {
    std::int64_t FoldedPages = 0;  // 页码 rounded up to what folds
    std::int64_t Blanks = 0;       // FoldedPages - pages
    std::vector<SectionRun> Runs;  // largest first
    std::int64_t Sections() const; // 帖 per book
};
SectionPlan PlanSections(std::int64_t pages, std::int32_t cells);

// "15×16面 正反版 + 8面 自翻 + 4面 自翻".
std::string SectionPlanText(const SectionPlan& plan);

// The cover from the spine.
struct BookCover {
    Decimal Spine{};               // mm, page 3's figure for the text's 克重 and 页码
    Decimal SpreadWidth{};         // 2 × trim width + spine + 2 × 勒口 + 2 × bleed
    std::int32_t SpreadHeight = 0; // trim height + 2 × bleed
    std::int32_t LaidWidth = 0;    // the spread rounded up to the millimetre, as laid
    bool TooThickToStitch = false; // 骑马订 past what a stitcher holds
};
// Raises what page 3's spine figure raises for a grammage it cannot read.
BookCover CoverOf(const BookJob& job, std::int64_t foldedPages);

// The cover on one press sheet.
struct CoverRow {
    PressSheet Sheet;
    std::int64_t PerSheet = 0;    // covers per press sheet, the guillotine optimum
    std::int64_t PressSheets = 0; // with 加放 and 校版
    std::optional<std::size_t> PressIndex;
    Fraction Paper, Printing, Plates;
    std::optional<Fraction> Total; // none when nothing fits or no press takes it
};

// The figures of the book on one press sheet.
struct BookPlan {
    PressSheet Sheet;
    std::size_t ListIndex = 0;
    std::int32_t Cells = 0;      // page cells a side of the press sheet
    std::int64_t Imposition = 0; // 开数: pages a side of the parent sheet
    SectionPlan Sections;
    Fraction Sheets;              // 印张 = folded 页码 ÷ 开数, exact
    std::int64_t PressSheets = 0; // all 帖, with 加放 and 校版
    std::int64_t Plates = 0;
    Fraction Reams;                        // text paper in 令
    std::optional<std::size_t> PressIndex; // of the full 帖; none: no press takes it
    Fraction TextPaper, Printing, PlateCost;
    // Each 帖 of each book is folded and gathered; binding per book and per 帖.
    Fraction Folding, Gathering, Binding;
    std::optional<Fraction> Total; // with cover and finishing; none when it cannot be printed

    bool Folds() const { return Cells >= 2; }
};

// The money that is the same on every sheet: the cover's best sheet and the
// finishing.
struct BookCommon {
    BookCover Cover;
    bool SelfCover = false; // the cover is printed with the text: no CoverSheet
    std::optional<CoverRow> CoverSheet; // the cheapest; none when no sheet takes it
    Fraction Lamination, Extras;
};

struct BookEstimate {
    BookCommon Common;
    std::vector<BookPlan> Plans;     // ranked: cheapest first, then those that cannot be printed
    std::vector<CoverRow> CoverRows; // every sheet's cover, cheapest first
};

// The standard sheets a book is printed on: 正度 and 大度 from 全开 to 八开.
std::vector<PressSheet> BookSheets();

// The estimate of the book on every sheet. Ties go to fewer press sheets,
// then to the place in the list. Raises what CoverOf raises.
BookEstimate EstimateBook(const BookJob& job, const std::vector<PressSheet>& sheets);

// The parent sheets of a paper, in 令 at its price: 吨价 by weight, 令价 by
// the 令 of 500. Exact.
Fraction PaperCost(const BookPaper& paper, const PressSheet& sheet, const Fraction& parents);

// ---- The shown figures ----------------------------------------------------------

// Money to the cent, rounded up; "超出范围" past the exact range.
std::string MoneyText(const Fraction& value);
// A figure rounded up to `places`, trailing zeros dropped.
std::string FigureText(const Fraction& value, std::int32_t places);

} // namespace tolvane
