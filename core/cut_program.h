#pragma once

// The cut program of a cutting sheet: every cut a guillotine operator makes,
// in the order they make them, from the whole press sheet down to the
// trimmed pieces. Each cut runs edge to edge through one piece of stock, so
// the program can be followed on a real cutter: blocks are separated first,
// then strips, then pieces.
//
// Along one axis a stock is fed from one side, the edge at the back gauge
// staying put, so each cut drops a strip, a piece or waste in front of the
// knife while the larger part stays under the clamp; only a last trim that
// would leave waste under the clamp is made with the stock turned end for
// end. Trims are taken in the pass that cuts along their axis anyway, so a
// block is not turned just to square it. Stocks alike in size and pieces,
// whichever block they came from, are cut as one stack: each setting is
// keyed once and serves all of them, side by side under the knife.
//
// Every rectangle and position is in whole millimetres in the frame of the
// uncut sheet as the cutting sheet draws it (x from the left edge along the
// sheet length, y from the top edge along its width), however the stock has
// been turned on the cutter's table. The printed face is up throughout.

#include "cutting_sheet.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// X: the knife at a distance from the sheet's left edge (a line from top to
// bottom); Y: at a distance from the top edge (a line from left to right).
enum class CutAxis : char { X = 'X', Y = 'Y' };

// An edge of a stock, named as the uncut sheet is drawn.
enum class StockEdge : char { Left = 'L', Right = 'R', Top = 'T', Bottom = 'B' };

// Narrower waste than this is a sliver: it slips from under the knife and
// is worth a word to the operator.
inline constexpr std::int32_t SliverWidth = 3;
// The back gauge cannot come closer to the knife than this on common
// cutters; a setting below it needs a spacer block (a false gauge).
inline constexpr std::int32_t MinimumBackGauge = 30;

struct Cut {
    std::int32_t Step = 0; // from 1, in cutting order
    SheetRect Stock;       // the stock this cut goes through, whole, as it lies before the cut
    std::string StockName; // how the sheet names that stock for the cutter ("整张", "左块", ...)
    CutAxis Axis = CutAxis::X;
    std::int32_t Position = 0; // on the sheet, from the left (X) or top (Y) edge
    // What the operator keys in: the distance from the knife to the stock's
    // edge that lies against the back gauge, one of the stock's two edges
    // across the cut.
    std::int32_t BackGauge = 0;
    // How the operator turns the stock on the table before this cut, from
    // the way the previous cut on it (or on the stock it was cut from) left
    // it: a quarter turn clockwise seen from above, a half turn (end for
    // end), or both, which is a quarter turn anticlockwise. The first cut of
    // the sheet is never turned.
    bool Turned = false;
    bool EndForEnd = false;
    // The edge BackGauge is measured from: Left or Right for an X cut, Top
    // or Bottom for a Y cut.
    StockEdge AgainstGauge = StockEdge::Left;
    // Cuts of one pass share it: one stock, or a stack of like stocks, fed
    // along one axis setting by setting.
    std::int32_t Pass = 0;
    // The knife's stroke, from 1: the stocks of one stroke lie side by side.
    std::int32_t Stroke = 0;
    // The pile the stock lies in, from 1: stocks of one stroke that share it
    // are jogged one on another and cut as one; a loose stock is a pile of
    // one, and a stock of no pile (0) lies loose too.
    std::int32_t Pile = 0;
    // What falls in front of the knife is waste narrower than SliverWidth.
    bool Sliver = false;
};

struct CutProgram {
    std::vector<Cut> Cuts;
    // False when the sheet needs more cuts than can sensibly be listed; Cuts
    // is then empty and the sheet says so instead.
    bool Listed = true;
    // How many cuts the program has, listed or not: one for every stock a
    // knife line runs through.
    std::int64_t CutCount = 0;
    // Of a listed program: strokes of the knife; settings keyed (runs of
    // consecutive cuts on one axis at one setting); strokes before which
    // stock is turned a quarter, and end for end. Of a program too long to
    // list, Strokes alone, reckoned from each block's strips and settings
    // with as many strips side by side as the knife takes.
    std::int64_t Strokes = 0;
    std::int64_t Settings = 0;
    std::int64_t QuarterTurns = 0;
    std::int64_t EndForEndTurns = 0;
    // Of a listed program: what the operator handles to make those turns,
    // piles of several stocks (each turned as one) and loose stocks.
    std::int64_t TurnedPiles = 0;
    std::int64_t TurnedStocks = 0;
};

// The stocks' height on the cutter's table. A stock holds as many press
// sheets as were cut together; narrow stocks alike in size are jogged one on
// another into a pile up to the clamp's opening and cut as one, so piling
// needs the sheets in the lift and the paper's caliper. A common guillotine
// opens about 100 mm.
inline constexpr std::int32_t DefaultLiftHeight = 100;
struct CutLift {
    std::int64_t Sheets = 0;  // press sheets in the lift; 0 when not known
    std::int64_t Caliper = 0; // one sheet's thickness in 1/100000 mm; 0 when not known
    std::int32_t Height = DefaultLiftHeight; // mm a pile may reach

    bool known() const { return Sheets > 0 && Caliper > 0 && Height > 0; }
    // Stocks in one pile: as many as stay within Height, at least one; one
    // when the lift is not known.
    std::int64_t stocksPerPile() const;
};

// One sheet's caliper from the grammage in g/m², in 1/100000 mm, as the
// spine page reckons a leaf: 0.00135 mm per g/m².
std::int64_t CaliperOfGrammage(std::int64_t grams);

// The rule the program follows, for the sheet: "窄条叠放至 100 mm 高后一刀
// （纸厚 0.1 mm × 500 张 = 50 mm，每叠 2 条）", or why nothing is piled.
// Raises nothing.
std::string LiftRuleText(const CutLift& lift);

// What the turns of a listed program take in handling: "动料 2 叠、30 块散料";
// empty when nothing is turned. Raises nothing.
std::string TurnHandlingText(const CutProgram& program);

// Programs of more cuts than this are counted, not listed: a sheet of them
// would run to dozens of pages (the largest sheets need 10^8 cuts).
inline constexpr std::int64_t MostListedCuts = 5000;

// The program that cuts `sheet` into its trimmed pieces plus waste. No cut
// lies on a sheet edge or runs through a trimmed piece, no waste is left
// under the clamp, and at the end every piece of stock is either one trimmed
// piece or waste. Among such orders it keys few settings and turns large
// stock seldom. The number of cuts is reckoned before any is listed, so the
// largest sheets cost no more than small ones. The stocks of a stroke lie
// side by side within the cutting length; with the lift known, narrow ones
// (no wider under the knife than half their depth) alike in size and turn
// are first jogged into piles up to its height. Raises nothing.
CutProgram MakeCutProgram(const CuttingSheet& sheet, const CutLift& lift = {});

// Planning a program of many blocks and cuts takes milliseconds; past this
// many cuts it is not planned where someone is typing, and the search's
// layout of fewest cuts stands unweighed.
inline constexpr std::int64_t MostCutsWeighed = 300;

// The program of `sheet` where it has at most MostCutsWeighed cuts, for
// what is said while the user types; none beyond. Raises nothing.
std::optional<CutProgram> QuickCutProgram(const CuttingSheet& sheet);

// Of the layouts of the most pieces and fewest blocks that the search
// offers for the usable area and bled piece of `in` (EqualGuillotineLayouts,
// at most LayoutsWeighed), the one whose program takes the fewest strokes
// and turns together (each is the operator's work), then keys the fewest
// settings, then cuts the fewest stocks; of equals, the search's own best,
// the first. Layouts of more than a few hundred cuts are not weighed: the
// search's own stands. The second gives up (none) once `stop` is seen set.
// Raise nothing.
inline constexpr std::size_t LayoutsWeighed = 8;
GuillotineLayout CuttersGuillotineLayout(const LayoutInputs& in);
std::optional<GuillotineLayout> CuttersGuillotineLayout(const LayoutInputs& in,
                                                        const std::atomic<bool>& stop);

// Stocks whose side across the knife adds up to no more than this lie side
// by side in one stroke: the knife that cut the whole sheet both ways is at
// least as long as its longer side.
std::int32_t StackRoom(const CuttingSheet& sheet);

// What one plan costs the operator beyond another, for the estimator who
// chooses between them: "多 4 张，多 20 刀、15 次转向". Pieces, strokes and
// turns (quarter and end for end together) each say 多 or 少 where they
// differ, and a figure that does not differ is left out; settings are not
// said, both plans' totals stand beside the line. Empty when neither
// program is listed and the pieces are alike. Raises nothing.
std::string ExtraWorkText(std::int64_t extraPieces, const CutProgram& base,
                          const CutProgram& other);

// The program as CSV for cutting software and spreadsheets: UTF-8 without a
// byte-order mark, lines ended by CR LF, the header row
// "step,x0,y0,x1,y1,axis,position,back_gauge,turned,stock,gauge_edge,end_for_end,stroke",
// then one row per cut; the cuts of one stroke share its number. x1 and y1 are the stock's right
// and bottom edges, axis is X or Y, turned and end_for_end are 1 or 0, gauge_edge is left, right,
// top or bottom. Raises nothing.
std::string CutProgramCsv(const CutProgram& program);

} // namespace tolvane
