#pragma once

// The cut program of a cutting sheet: every cut a guillotine operator makes,
// in the order they make them, from the whole press sheet down to the
// trimmed pieces. Each cut runs edge to edge through one piece of stock, so
// the program can be followed on a real cutter: blocks are separated first,
// then strips, then pieces.
//
// Every rectangle and position is in whole millimetres in the frame of the
// uncut sheet as the cutting sheet draws it (x from the left edge along the
// sheet length, y from the top edge along its width), however the stock has
// been turned on the cutter's table.

#include "cutting_sheet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane {

// X: the knife at a distance from the sheet's left edge (a line from top to
// bottom); Y: at a distance from the top edge (a line from left to right).
enum class CutAxis : char { X = 'X', Y = 'Y' };

struct Cut {
    std::int32_t Step = 0;  // from 1, in cutting order
    SheetRect Stock;        // the stock this cut goes through, whole, as it lies before the cut
    std::string StockName;  // how the sheet names that stock for the cutter ("整张", "左块", ...)
    CutAxis Axis = CutAxis::X;
    std::int32_t Position = 0; // on the sheet, from the left (X) or top (Y) edge
    // What the operator keys in: the distance from the knife to the stock's
    // edge that lies against the back gauge, one of the stock's two edges
    // across the cut.
    std::int32_t BackGauge = 0;
    // The stock is turned 90 degrees before this cut: its axis differs from
    // the axis of the last cut made on this stock or, for its first cut, on
    // the stock it was cut from. The first cut of the sheet is never turned.
    bool Turned = false;
};

struct CutProgram {
    std::vector<Cut> Cuts;
    // False when the sheet needs more cuts than can sensibly be listed; Cuts
    // is then empty and the sheet says so instead.
    bool Listed = true;
};

// The program that cuts `sheet` into its trimmed pieces plus waste. No cut
// lies on a sheet edge or runs through a trimmed piece; at the end every
// piece of stock is either one trimmed piece or waste. Raises nothing.
CutProgram MakeCutProgram(const CuttingSheet& sheet);

} // namespace tolvane
