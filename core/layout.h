#pragma once

// The sheet-layout calculator: the block search, the result line and the
// sizes it works on, free of any window.

#include <cstdint>
#include <string>

namespace tolvane {

// The seven spin positions of the layout page, in millimetres.
struct LayoutInputs {
    std::int16_t SL; // press-sheet length
    std::int16_t SW; // press-sheet width
    std::int16_t PA; // piece length as entered
    std::int16_t PB; // piece width as entered
    std::int16_t BL; // bleed on every edge
    std::int16_t GL; // gripper allowance off the length
    std::int16_t GW; // gripper allowance off the width
};

// The working state of one layout calculation. The form keeps one of these
// for its whole life; the search reads and writes only the count and paths.
struct LayoutWorkingState {
    std::int32_t FBestCount = 0;
    std::int32_t FAreaWidth = 0;
    std::int32_t FAreaHeight = 0;
    std::string FPath;
    std::string FBestPath;
    double FUsableLength = 0;
    double FUsableWidth = 0;
    double FPieceLong = 0;
    double FPieceShort = 0;

    // Depth-first search over the block choices "1" to "4". Raises FBestCount
    // (and copies FPath to FBestPath) only on strictly more pieces; leaves
    // FPath as it found it.
    void SearchLayout(std::int32_t PlacedCount, double FreeLength, double FreeWidth,
                      double PieceLong, double PieceShort);
};

// The usable sheet (sheet less grippers) and the bled piece, longer side first.
void DeriveSizes(const LayoutInputs& in, LayoutWorkingState& state);

// True when the usable area is strictly more than 500 bled piece areas.
bool NeedsConfirmation(const LayoutInputs& in);

struct LayoutResult {
    std::int32_t Count = 0;
    std::string Path;        // the best arrangement's choice digits
    std::string Formula;     // e.g. "3*6+1*5"; empty when nothing fits
    std::string Utilisation; // the percentage text, e.g. "90.22"
    double UsableLength = 0;
    double UsableWidth = 0;
    double PieceLong = 0;
    double PieceShort = 0;
    std::string Caption; // the whole result line
};

// The utilisation text of `count` bled pieces on the usable area of `sizes`,
// e.g. "90.22". Raises EInvalidOp for 0 / 0 when a usable side is 0.
std::string UtilisationText(const LayoutWorkingState& sizes, std::int64_t count);

// Sizes, search, formula, utilisation and result line for the inputs, left in
// `state` as well. Raises EInvalidOp when a usable side is 0 (0 / 0 in the
// utilisation); the sizes and the search are already in `state` by then.
LayoutResult CalculateLayout(const LayoutInputs& in, LayoutWorkingState& state);
LayoutResult CalculateLayout(const LayoutInputs& in);

} // namespace tolvane
