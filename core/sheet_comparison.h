#pragma once

// Which paper to buy: one job laid on a list of press sheets, each with its
// pieces per sheet, the press sheets with spoilage, the parent sheets to buy,
// their weight and their cost, ranked by paper cost per finished piece.
// Counts are exact integers; money and weight are exact fractions of the
// typed decimals, rounded up only at the end.

#include "guillotine.h"
#include "layout.h"
#include "money.h"
#include "numeric.h"
#include "print_prices.h"
#include "work_and_turn.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// The direction of the fibres, along a sheet's longer side (长纹) or its
// shorter side (短纹).
enum class Grain { Long, Short };

// Where the job wants the grain: anywhere, or along the piece's longer or
// shorter side.
enum class GrainRequirement { None, AlongPieceLong, AlongPieceShort };

// A press sheet, cut from a parent sheet into Parts equal press sheets.
struct PressSheet {
    std::string Kind;        // "正度", "大度", "当前纸张", "自定义"
    std::int32_t Length = 0; // the longer side, mm
    std::int32_t Width = 0;  // the shorter side, mm
    std::int32_t Parts = 1;  // K, press sheets per parent sheet
    std::int32_t ParentLength = 0;
    std::int32_t ParentWidth = 0;
    Grain SheetGrain = Grain::Long;
    // Laid as typed shorter side first (page 1's own sheet): the grippers
    // then stay on the edges page 1 puts them on.
    bool ShortSideFirst = false;
};

// The ten standard press sheets: 正度 (787 x 1092) and 大度 (889 x 1194) from
// 全开 to 16开, each halving the one before across its longer side. Each
// halving turns the grain from long to short or back, starting from the
// parent's grain of its family.
std::vector<PressSheet> StandardSheets(Grain zhengduParent, Grain daduParent);

// A sheet bought as it is (K = 1, its own parent), longer side first.
PressSheet WholeSheet(const std::string& kind, std::int32_t a, std::int32_t b, Grain grain);

// The job as the comparison reads it.
struct ComparisonJob {
    LayoutInputs Layout{};      // piece, bleed and grippers; SL and SW are not used
    std::int64_t Quantity = 1;  // Q, finished pieces
    std::int32_t Spoilage = 0;  // r in hundredths of a percent (0 to 10000)
    std::int32_t MakeReady = 0; // M, make-ready press sheets
    Decimal Grammage{};         // g/m², above 0
    std::optional<Decimal>
        TonnePrice; // 元 per tonne, 0 or more; none leaves the money columns empty
    GrainRequirement Requirement = GrainRequirement::None;
    // The printing and the presses; without printing only paper is compared.
    std::optional<PrintingJob> Printing;
    std::vector<Press> Presses;
    // A 其他费用 line could not be read: 其他, 合计 and 每件合计 are not
    // given (ExactTotal still ranks the rows, as every sheet bears the same
    // other costs).
    bool ExtrasUnreadable = false;
    // The guillotine count of a usable length and width and a bled piece,
    // or none while it is still being found (the row then shows its two
    // blocks); unset, every count is found before CompareSheets returns.
    std::function<std::optional<FoundGuillotineCount>(
        std::int32_t usableLength, std::int32_t usableWidth, std::int32_t pieceLong,
        std::int32_t pieceShort)>
        GuillotineCount;
};

// Whether rows rank by the whole job per piece: a tonne price, the printing
// and at least one press. Otherwise they rank by paper.
bool RanksByTotal(const ComparisonJob& job);

// How a row's pieces per sheet were found.
enum class LayoutMethod {
    TwoBlocks,  // the layout page's search (or, under a grain requirement, its grid)
    Guillotine, // the guillotine layout, which fits more
};

// A figure's text, or the reason it has none: a figure beyond the exact
// arithmetic's range shows as "超出范围", so it cannot take the table down.
struct ComparisonRow {
    PressSheet Sheet;
    std::size_t ListIndex = 0; // place in the list the rows were made from
    std::int64_t PerSheet = 0; // U; 0 means nothing fits (放不下)
    LayoutMethod Method = LayoutMethod::TwoBlocks;
    // No guillotine layout fits more; never under a grain requirement,
    // which the guillotine search does not know.
    bool Proven = false;
    // The guillotine count is the search's but rests on a step checked,
    // not proven, for these pieces (GuillotineLayout::Proven): most likely
    // the most, not certainly.
    bool Checked = false;
    // The guillotine count is still being found: PerSheet is the two blocks'.
    bool Pending = false;
    std::string Utilisation;       // the cell, e.g. "90.22%"
    std::int64_t Net = 0;          // N = ceil(Q / U)
    std::int64_t WithSpoilage = 0; // G
    std::int64_t Parents = 0;      // P = ceil(G / K)
    std::string Reams;             // P / 500, exact
    std::string Weight;            // kg, every one of 2 places, rounded up exactly
    std::string Cost;              // 元, 2 places, rounded up exactly; empty without a tonne price
    std::string CostPerPiece;      // 元, 4 places, likewise

    // With printing: G is the impressions per side. Under 自翻版 and 天地翻
    // U is twice the count of the half laid (Half); the figures above
    // (method, proof, pending, utilisation) are the half's.
    bool Printed = false;
    std::optional<HalfSheet> Half;
    std::optional<std::size_t> PressIndex; // none: no press takes the sheet
    std::string PressName;                 // or "无合适机器"
    std::int64_t PlateCount = 0;
    std::string PrintingCost; // 元, 2 places; empty without a press
    std::string PlateCost;
    std::string Extras;
    std::string Total; // paper + printing + plates + other; empty without a tonne price or press
    std::string TotalPerPiece; // 4 places
    std::optional<Fraction> ExactTotal;

    bool Fits() const { return PerSheet > 0; }
};

// The figures of every sheet, sorted: rows where nothing fits go last; when
// RanksByTotal, rows no press takes go before them and the others rank by
// the whole job per piece; otherwise by paper cost per finished piece. Ties
// go to fewer press sheets G, then to the place in the list. Raises nothing.
std::vector<ComparisonRow> CompareSheets(const ComparisonJob& job,
                                         const std::vector<PressSheet>& sheets);

// G = N + ceil(N * r / 100) + M, with r in hundredths of a percent, exactly.
std::int64_t PressSheetsWithSpoilage(std::int64_t net, std::int32_t spoilage,
                                     std::int32_t makeReady);

// ---- Reading the job's texts ------------------------------------------------

enum class JobField { Quantity, Spoilage, MakeReady, Grammage, TonnePrice };

struct FieldError {
    JobField Field;
    std::string Message; // what to tell the user, in Chinese
};

struct JobTexts {
    std::string Quantity;
    std::string Spoilage;
    std::string MakeReady;
    std::string Grammage;
    std::string TonnePrice; // may be empty
};

struct JobReading {
    std::optional<ComparisonJob> Job; // set when there is no error
    std::vector<FieldError> Errors;   // one per unreadable field, in field order
};

// The ranges a job's paper figures are read in.
constexpr std::int64_t MaxGrammage = 2000;      // g/m²; board stays well below
constexpr std::int64_t MaxTonnePrice = 1000000; // 元 per tonne
constexpr std::int32_t MaxPricePlaces = 2;

// Reads every field, normalised as above; the decimal separator is the current one. Grammage and
// tonne price are exact decimals of at most two places within their ranges;
// a negative price is named as such. Raises nothing.
JobReading ReadJob(const JobTexts& texts, const LayoutInputs& layout, GrainRequirement requirement);

// The text with what a Chinese input method types in a number mapped to
// plain ASCII: full-width digits, ，and 、 to ',', ． to '.', the
// ideographic and full-width spaces to ' '. Anything else is kept.
std::string NormalisedNumberText(const std::string& text);

// A whole number from min to max: digits, with optional commas between them
// and spaces around, as normalised above. None for anything else.
std::optional<std::int64_t> ReadWholeNumber(const std::string& text, std::int64_t min,
                                            std::int64_t max);

// A percentage (normalised as above) from 0 to 100 with at most two decimals, in hundredths of a
// percent ("5" is 500, "0.07" is 7), read digit by digit without binary
// rounding. None for anything else.
std::optional<std::int32_t> ReadSpoilageRate(const std::string& text);

// A 其他费用 line as typed: its two amounts empty count as 0.
struct ExtraCostTexts {
    std::string Name;
    std::string Fixed;
    std::string Rate;
    ExtraUnit Unit = ExtraUnit::PerPiece;
};

// The ranges a finishing line's amounts are read in, in 元.
constexpr std::int64_t MaxExtraFixed = 1'000'000'000;
constexpr std::int64_t MaxExtraRate = 1'000'000;

struct ExtraCostsReading {
    std::vector<ExtraCost> Extras;     // the readable lines
    std::vector<std::size_t> BadLines; // the others, from 0
    // The first unreadable cell named for the status line, e.g.
    // "其他费用第 2 行（折页）单价：须为数字，最多四位小数"; empty when all read.
    std::string Problem;
};

// Reads every line: amounts are exact decimals of at most four places, not
// negative, the fixed one up to 10^9 元 and the rate up to 10^6 元. Raises
// nothing.
ExtraCostsReading ReadExtraCosts(const std::vector<ExtraCostTexts>& lines);

// The unit's words: "每件", "每千件", "每平方米".
std::string ExtraUnitText(ExtraUnit unit);

// The tonne price a ream price of a length x width (mm) sheet at `grammage`
// comes to: R * 2 * 10^9 / (g * L * W), rounded up to the fen, as text.
// Empty when either text is no positive plain decimal. Raises nothing.
std::string TonnePriceFromReamPrice(const std::string& reamPrice, const std::string& grammage,
                                    std::int32_t length, std::int32_t width);

// ---- The table's text -----------------------------------------------------------

// The fourteen column captions, in order, and eight more for printing.
const std::vector<std::string>& ComparisonHeader(bool printed = false);

// A sheet as a quote names it: "大度 全开 1194×889".
std::string SheetName(const PressSheet& sheet);

// The cells of a row, in the header's order: eight more when it is printed.
std::vector<std::string> ComparisonCells(const ComparisonRow& row);

// The header and every row as tab-separated lines, each ending in "\n".
std::string ComparisonTableText(const std::vector<ComparisonRow>& rows);

} // namespace tolvane
