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

// How a press's printing price is quoted.
enum class PriceUnit {
    Thousand,   // 千印价: 元 per 1,000 impressions of one colour
    ColourReam, // 色令价: 元 per 色令, 1,000 impressions of one colour on a 对开 sheet
};

constexpr std::int32_t MaxColourUnits = 8;

// One press and its prices.
struct Press {
    std::string Name;
    std::int32_t Length = 0; // the largest sheet it takes, mm, either way round
    std::int32_t Width = 0;
    Decimal ThousandPrice{};           // the printing price as entered, per Unit
    std::int64_t MinimumThousands = 0; // 起印: the least thousands charged per colour
    Decimal PlatePrice{};              // 版价: 元 per plate
    PriceUnit Unit = PriceUnit::Thousand;
    Decimal SetupFee{};             // 开机费: 元 per pass through the press
    std::int32_t ColourUnits = 4;   // 色组: colours printed in one pass
    std::int32_t MinimumLength = 0; // the smallest sheet it takes, mm; 0 for none
    std::int32_t MinimumWidth = 0;

    friend bool operator==(const Press&, const Press&) = default;
};

// The example presses the program ships with, one per common sheet class;
// their names say they are examples to be changed.
std::vector<Press> ExamplePresses();

// Whether the press takes a sheet of a x b, either way round: no larger
// than its largest sheet and no smaller than its smallest.
bool Takes(const Press& press, std::int32_t a, std::int32_t b);

enum class PrintMethod {
    OneSide,       // 单面: the front only
    Sheetwise,     // 正反版: front plates and back plates
    WorkAndTurn,   // 自翻版: one set of plates prints both sides, the sheet turned side to side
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

// How the shop charges printing; the defaults are what an estimate without
// them has always been.
struct PrintConventions {
    // Printing charged on the net sheets; by default on the sheets with 加放
    // and 校版, which are the sheets the press really runs.
    bool ChargeOnNet = false;
    // 加放 and 校版 for each colour on each side (4+4 needs twice those of
    // 4+0); by default once for the sheet.
    bool SpoilagePerColourSide = false;

    friend bool operator==(const PrintConventions&, const PrintConventions&) = default;
};

struct PrintingJob {
    std::int32_t FrontColours = 4; // 0 to 8
    std::int32_t BackColours = 0;  // 0 to 8; not printed under 单面
    PrintMethod Method = PrintMethod::OneSide;
    std::vector<ExtraCost> Extras;
    PrintConventions Conventions{};
};

constexpr std::int32_t MaxColours = 8;

// The plates: the front's colours, plus the back's under 正反版, or the
// larger of the two under 自翻版 (the same plates print both sides).
std::int64_t Plates(const PrintingJob& job);

// The colours of each run of the sheet through the press: one per printed
// side; under 自翻版 and 天地翻 the plates print both sides, so the press
// runs the larger count twice (4+1 runs 4 colours both times).
std::vector<std::int32_t> SideRuns(const PrintingJob& job);

// The passes through the press: each side in as many passes as its colours
// need of the press's colour units.
std::int64_t Passes(const Press& press, const PrintingJob& job);

// Impressions to one 色令 on the press's sheet class, which follows from its
// largest sheet: a press that takes 正度全开 (1092 x 787) is a 全张 press, 500;
// one that takes its 对开 1,000; its 四开 2,000; anything smaller 4,000.
std::int64_t ImpressionsPerColourReam(const Press& press);

// The price of 1,000 impressions of one colour, exact.
Fraction ThousandPriceOf(const Press& press);

// G, the press sheets per side with 加放 (r, hundredths of a percent) and
// 校版 (M sheets): per sheet, N + ceil(N r) + M for each pass beyond one a
// side; per colour and side, with k the colours over all runs, N +
// ceil(N r k) + M k. Without a press, as if every side ran in one pass.
std::int64_t GrossSheets(const Press* press, const PrintingJob& job, std::int64_t net,
                         std::int32_t spoilage, std::int32_t makeReady);

// The printing of a job on one press, charged on `chargedSheets` (G, or N
// when the shop charges on the net sheets).
struct PrintingCost {
    // Σ runs colours × max(⌈sheets / 1000⌉, 起印) × 千印价 + passes × 开机费
    Fraction Printing;
    Fraction Plates; // plates × 版价
};
PrintingCost CostOn(const Press& press, const PrintingJob& job, std::int64_t chargedSheets);

// One line's cost for Q pieces of pieceLength x pieceWidth mm (without
// bleed): fixed + rate × Q, × Q / 1000 or × Q × area in m².
Fraction ExtraCostFor(const ExtraCost& extra, std::int64_t quantity, std::int32_t pieceLength,
                      std::int32_t pieceWidth);
// The other costs for Q pieces: the sum of every line's.
Fraction ExtraCosts(const PrintingJob& job, std::int64_t quantity, std::int32_t pieceLength,
                    std::int32_t pieceWidth);

// ---- Saving the presses -------------------------------------------------------

// One press a line, tab-separated, under a first line that names the
// columns: name, length, width, price, 起印, 版价 (the six columns files
// have always had), then 计价 (千印 or 色令), 开机费, 色组, smallest length
// and width.
std::string PressesText(const std::vector<Press>& presses);

// Reads what PressesText writes, and files of six columns. None, with the
// line's number in *badLine, for a line that is not a press. Raises nothing.
std::optional<std::vector<Press>> ReadPresses(const std::string& text, int* badLine = nullptr);

} // namespace tolvane
