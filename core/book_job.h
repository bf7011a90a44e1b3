#pragma once

// A book or brochure as the estimator types it: trim size, 印数, 页码 in 面,
// binding, the text and cover papers, their colours, bleed, flaps, milling,
// the shop's spoilage and the finishing rates. Read field by field, each
// unreadable one named, as the comparison reads its job.

#include "money.h"
#include "print_prices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

enum class Binding {
    SaddleStitch, // 骑马订: 帖 nested and stapled through the fold
    PerfectBound, // 胶订 (无线胶订): 帖 stacked, the spine milled and glued
    SewnBound,    // 锁线胶订: 帖 sewn, then glued; nothing milled
};

// "骑马订", "胶订", "锁线胶订".
std::string BindingName(Binding binding);

// A trim size the estimator picks rather than types, width (spine to fore
// edge) by height.
struct TrimPick {
    std::string Name; // "正度 16开"
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// 正度 16开 185×260, 大度 16开 210×285, 正度 32开 130×184, 大度 32开
// 140×203, A4 and A5.
const std::vector<TrimPick>& TrimPicks();

// How a paper's price is quoted.
enum class PaperPriceUnit {
    Tonne, // 吨价: 元 per tonne
    Ream,  // 令价: 元 per 令, 500 parent sheets
};

struct BookPaper {
    std::string Name; // "双胶纸", "铜版纸"; shown in the quote
    Decimal Grammage{};
    Decimal Price{};
    PaperPriceUnit Unit = PaperPriceUnit::Tonne;
};

// The finishing rates, each 0 when the shop does not charge it.
struct BookFinishing {
    Decimal Folding{};           // 折页: 元 per 帖 per 1,000 books
    Decimal Gathering{};         // 配页: 元 per 帖 per 1,000 books
    Decimal BindingPerBook{};    // 元 per book
    Decimal BindingPerSection{}; // 元 per 帖 per book (sewing counts 帖)
    Decimal Lamination{};        // 覆膜: 元 per m² of the cover
    std::string LaminationName;  // "覆哑膜", "覆光膜"; empty for none
};

// Milling takes this much off the spine edge of every 帖 under 胶订 unless
// the estimator says otherwise.
constexpr std::int32_t DefaultMilling = 3;

// The pages printed on the text paper: 页码, and the cover's four under 自封面.
std::int64_t PrintedPages(const struct BookJob& job);

struct BookJob {
    std::int32_t TrimWidth = 0;  // mm, spine to fore edge
    std::int32_t TrimHeight = 0; // mm, head to foot
    std::int64_t Quantity = 1;   // 印数, books
    std::int64_t Pages = 4;      // 页码, in 面 (one side of a leaf)
    Binding Bind = Binding::PerfectBound;
    // 骑马订 only: the cover is the outer leaves of the outermost 帖, on the
    // text paper in the text's colours (自封面); no cover of its own.
    bool SelfCover = false;
    BookPaper Text;
    BookPaper Cover;
    std::int32_t TextFront = 1; // colours of the text sheet's two sides
    std::int32_t TextBack = 1;
    std::int32_t CoverFront = 4;
    std::int32_t CoverBack = 0;
    std::int32_t Bleed = 3;         // mm on every trimmed edge
    std::int32_t Flap = 0;          // 勒口 width, mm; 0 for none
    std::int32_t Milling = 0;       // 铣背, mm on the spine side; 胶订 only
    std::int32_t GripperLength = 0; // taken off the press sheet's longer side
    std::int32_t GripperWidth = 0;  // and off its shorter side, as page 1 does
    std::int32_t Spoilage = 0;      // 加放, hundredths of a percent
    std::int32_t MakeReady = 0;     // 校版 sheets per run
    PrintConventions Conventions{};
    std::vector<Press> Presses;
    BookFinishing Finishing;
    std::vector<ExtraCost> Extras; // 其他, per book as the comparison's lines
};

// ---- Reading the texts -----------------------------------------------------

enum class BookField {
    TrimWidth,
    TrimHeight,
    Quantity,
    Pages,
    TextGrammage,
    TextPrice,
    CoverGrammage,
    CoverPrice,
    Bleed,
    Flap,
    Milling,
    Spoilage,
    MakeReady,
    Folding,
    Gathering,
    BindingPerBook,
    BindingPerSection,
    Lamination,
};

// The field's caption as the window shows it: "成品宽", "印数", "内文克重"...
std::string BookFieldName(BookField field);

struct BookFieldError {
    BookField Field;
    std::string Message; // names the field: "页码须为 4 到 10,000 之间的整数"
};

struct BookPaperTexts {
    std::string Name;
    std::string Grammage;
    std::string Price;
    PaperPriceUnit Unit = PaperPriceUnit::Tonne;
};

struct BookTexts {
    std::string TrimWidth;
    std::string TrimHeight;
    std::string Quantity;
    std::string Pages;
    Binding Bind = Binding::PerfectBound;
    bool SelfCover = false; // read only under 骑马订; the cover paper is then not read
    BookPaperTexts Text;
    BookPaperTexts Cover;
    std::int32_t TextFront = 1; // from spin boxes, 0 to 8
    std::int32_t TextBack = 1;
    std::int32_t CoverFront = 4;
    std::int32_t CoverBack = 0;
    std::string Bleed;
    std::string Flap;
    std::string Milling; // empty: DefaultMilling under 胶订
    std::string Spoilage;
    std::string MakeReady;
    std::string Folding;
    std::string Gathering;
    std::string BindingPerBook;
    std::string BindingPerSection;
    std::string Lamination;
    std::string LaminationName;
};

struct BookReading {
    std::optional<BookJob> Job;         // set when there is no error
    std::vector<BookFieldError> Errors; // one per unreadable field, in field order
};

constexpr std::int64_t MaxBookPages = 10'000;
constexpr std::int32_t MaxTrimSide = 2000;  // mm
constexpr std::int32_t MaxBookMargin = 200; // bleed, flap, milling, mm

// Reads every field; numbers as the comparison reads them (full-width digits
// and commas allowed). Empty finishing rates and an empty flap are 0; a
// paper's price must be given. The presses, conventions and grippers are not texts: the caller
// sets them on the job. Raises nothing.
BookReading ReadBook(const BookTexts& texts);

} // namespace tolvane
