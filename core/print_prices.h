#pragma once

// What printing a job costs on each press sheet: the presses with their
// prices, the job's colours and printing method, and its other costs.
// Money is exact (see money.h) and rounded up only when shown.

#include "money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// One press and its prices.
struct Press {
    std::string Name;
    std::int32_t Length = 0; // the largest sheet it takes, mm, either way round
    std::int32_t Width = 0;
    Decimal ThousandPrice{};           // 千印价: 元 per 1,000 impressions of one colour
    std::int64_t MinimumThousands = 0; // 起印: the least thousands charged per colour
    Decimal PlatePrice{};              // 版价: 元 per plate

    friend bool operator==(const Press&, const Press&) = default;
};

// The example presses the program ships with, one per common sheet class;
// their names say they are examples to be changed.
std::vector<Press> ExamplePresses();

// Whether the press takes a sheet of a x b, either way round.
bool Takes(const Press& press, std::int32_t a, std::int32_t b);

enum class PrintMethod {
    OneSide,     // 单面: the front only
    Sheetwise,   // 正反版: front plates and back plates
    WorkAndTurn, // 自翻版: one set of plates prints both sides, the sheet turned side to side
    WorkAndTumble, // 天地翻: likewise, the sheet turned head to foot
};

// What a finishing line's rate is charged on.
enum class ExtraUnit {
    PerPiece,       // 每件: 元 per finished piece
    PerThousand,    // 每千件: 元 per 1,000 finished pieces, pro rata
    PerSquareMetre, // 每平方米: 元 per m² of finished area (the piece without bleed)
};

// A cost of the job beyond paper and printing (finishing work): a fixed
// sum and a rate on a unit, either of them 0. The two-amount line of older
// copies (fixed + per piece) is the same line with the unit 每件.
struct ExtraCost {
    std::string Name;
    Decimal Fixed{}; // 元
    Decimal Rate{};  // 元 per Unit
    ExtraUnit Unit = ExtraUnit::PerPiece;
};

// The places an amount of a finishing line is typed to: finishing is often
// priced to the 厘 and below.
constexpr std::int32_t ExtraCostPlaces = 4;

struct PrintingJob {
    std::int32_t FrontColours = 4; // 0 to 8
    std::int32_t BackColours = 0;  // 0 to 8; not printed under 单面
    PrintMethod Method = PrintMethod::OneSide;
    std::vector<ExtraCost> Extras;
};

constexpr std::int32_t MaxColours = 8;

// The plates: the front's colours, plus the back's under 正反版, or the
// larger of the two under 自翻版 (the same plates print both sides).
std::int64_t Plates(const PrintingJob& job);

// The printing of G press sheets per side on one press.
struct PrintingCost {
    Fraction Printing; // Σ printed sides colours × max(⌈G / 1000⌉, 起印) × 千印价
    Fraction Plates;   // plates × 版价
};
PrintingCost CostOn(const Press& press, const PrintingJob& job, std::int64_t pressSheets);

// One line's cost for Q pieces of pieceLength x pieceWidth mm (without
// bleed): fixed + rate × Q, × Q / 1000 or × Q × area in m².
Fraction ExtraCostFor(const ExtraCost& extra, std::int64_t quantity, std::int32_t pieceLength,
                      std::int32_t pieceWidth);
// The other costs for Q pieces: the sum of every line's.
Fraction ExtraCosts(const PrintingJob& job, std::int64_t quantity, std::int32_t pieceLength,
                    std::int32_t pieceWidth);

// The cheapest press that takes an a x b sheet for G press sheets, by
// printing and plates together; ties go to the earlier press. None when no
// press takes it.
std::optional<std::size_t> CheapestPress(const std::vector<Press>& presses, const PrintingJob& job,
                                         std::int32_t a, std::int32_t b, std::int64_t pressSheets);

// ---- Saving the presses -------------------------------------------------------

// One press a line: name, length, width, 千印价, 起印, 版价, tab-separated,
// under a first line that names the columns.
std::string PressesText(const std::vector<Press>& presses);

// Reads what PressesText writes. None, with the line's number in *badLine,
// for a line that is not a press. Raises nothing.
std::optional<std::vector<Press>> ReadPresses(const std::string& text, int* badLine = nullptr);

} // namespace tolvane
