#pragma once

// The cut program of a cutting sheet: every cut a guillotine operator makes,
// in the order they make them, from the whole press sheet down to the
// trimmed pieces. Each cut runs edge to edge through one piece of stock, so
// the program can be followed on a real cutter: blocks are separated first,
// then strips, then pieces.
//
// Every stock is first trimmed to its pieces, then split. Along one axis its
// cuts run from the far side in, with its left or top edge (the side of the
// sheet's grippers) against the back gauge, so every cut drops a strip, a
// piece or waste in front of the knife and all settings of that stock are
// measured from one edge. Only a last trim that would leave waste against
// the gauge is made with the stock turned end for end, its kept part against
// the gauge. Like strips are cut setting by setting, so one setting serves
// each of them in turn.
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

// An edge of a stock, named as the uncut sheet is drawn.
enum class StockEdge : char { Left = 'L', Right = 'R', Top = 'T', Bottom = 'B' };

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
    // The edge BackGauge is measured from: Left or Right for an X cut, Top
    // or Bottom for a Y cut.
    StockEdge AgainstGauge = StockEdge::Left;
};

struct CutProgram {
    std::vector<Cut> Cuts;
    // False when the sheet needs more cuts than can sensibly be listed; Cuts
    // is then empty and the sheet says so instead.
    bool Listed = true;
    // How many cuts the program has, listed or not.
    std::int64_t CutCount = 0;
};

// Programs of more cuts than this are counted, not listed: a sheet of them
// would run to dozens of pages (the largest sheets need 10^8 cuts).
inline constexpr std::int64_t MostListedCuts = 5000;

// The program that cuts `sheet` into its trimmed pieces plus waste. No cut
// lies on a sheet edge or runs through a trimmed piece; at the end every
// piece of stock is either one trimmed piece or waste. The number of cuts is
// reckoned before any is listed, so the largest sheets cost no more than
// small ones. Raises nothing.
CutProgram MakeCutProgram(const CuttingSheet& sheet);

// The program as CSV for cutting software and spreadsheets: UTF-8 without a
// byte-order mark, lines ended by CR LF, the header row
// "step,x0,y0,x1,y1,axis,position,back_gauge,turned,stock,gauge_edge", then
// one row per cut. x1 and y1 are the stock's right and bottom edges, axis is
// X or Y, turned is 1 or 0, gauge_edge is left, right, top or bottom. Raises
// nothing.
std::string CutProgramCsv(const CutProgram& program);

} // namespace tolvane
