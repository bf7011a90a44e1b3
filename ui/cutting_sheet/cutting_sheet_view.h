#pragma once

// The cutting sheet as A4 landscape pages: on the first the job, the result
// line, the sheet to scale with its grippers, pieces and knife positions, the
// first steps of the cut program and the waste at the far edges; the steps
// that do not fit go on over further pages. One drawing function serves the
// clipboard (the first page), the printer and the PDF.

#include "cut_program.h"
#include "cutting_sheet.h"
#include "edge_labels.h"
#include "guillotine.h"
#include "layout.h"
#include "layout_gain.h"
#include "print_prices.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPaintDevice;

namespace tolvane {

// What the preview shows, kept when it is drawn so that the sheet describes
// the very same layout even after a confirmation was refused.
struct ShownLayout {
    LayoutInputs Inputs{};
    LayoutWorkingState State;
    QString ResultLine;
    // The guillotine layout the hint offers; no blocks when there is none.
    GuillotineLayout Guillotine;
    // The guillotine optimum once found (-1 before), whether it is proven,
    // and what a millimetre less would gain; for the sheet's notes.
    std::int64_t Optimum = -1;
    bool OptimumProven = false;
    std::vector<LayoutGain> Gains;
};

struct CuttingSheetPage {
    LayoutInputs Inputs{};
    CuttingSheet Sheet;
    CutProgram Program;
    QString ResultLine;
    QFont Font; // the window's font; the page sets its own sizes
    // Whether the count is the most there is, and what would gain more.
    QStringList Notes;
    // A whole sheet printed 自翻版 or 天地翻 (see work_and_turn.h): its
    // turning line is drawn and named, with the gripper edges.
    std::optional<PrintMethod> Turning;
    // When the hint offers more pieces, on the sheet of either plan: both
    // plans' strokes, settings and turns, and what the hint's costs more.
    QStringList Work;
    // The stocks' height on the cutter's table, which the program piles by.
    CutLift Lift;
};

// The page for what the preview shows: the arrangement, or the guillotine
// layout when `guillotineShown`, its program piled by `lift`. Raises what
// the result line's arithmetic raises.
CuttingSheetPage cuttingSheetPage(const ShownLayout& shown, bool guillotineShown,
                                  const QFont& font, const CutLift& lift = {});

// Both plans' work where the hint offers more pieces, as the sheet of
// either plan gives it, for the hint's tooltip: empty where either program
// has more than MostCutsWeighed cuts, so that typing never waits for a plan
// and no figure is guessed. Raises what the result line's arithmetic raises.
QStringList quickWorkLines(const ShownLayout& shown);

// A4 landscape, in millimetres.
inline constexpr double PageLength = 297;
inline constexpr double PageWidth = 210;

// Knife lines and labels beyond this many on one edge would only blacken
// the drawing; the table still lists the cuts.
inline constexpr std::size_t MostDrawnCuts = 300;

// The drawn sheet and its knife positions' labels, in millimetres on the
// first page, as they are placed with the text measured on `device`.
struct SheetDrawing {
    QRectF Sheet;
    double Scale = 0; // page millimetres per sheet millimetre
    EdgeLabelStyle TopStyle;
    EdgeLabelPlan Top;     // the LengthCuts, along the top edge
    EdgeLabelPlan Left;    // the WidthCuts, along the left edge
    bool TopDrawn = false; // false beyond MostDrawnCuts
    bool LeftDrawn = false;
};
SheetDrawing layOutSheetDrawing(const CuttingSheetPage& page, QPaintDevice& device);

// One line of the cut table: one stroke of the knife, its setting keyed
// once for one stock or for several lying side by side ("× 4"). A long list
// of stocks goes on over lines that give the stocks alone (no Steps).
struct CutTableRow {
    QString Steps;   // "6" or "6–9"
    QString Stock;   // "整张", "第 1–4 条（4 条）", "第 2 块第 1 条 + 第 4 块第 1–3 条"
    QString Knife;   // the edge the position is measured from: "距上边"; empty across axes
    QString At;      // the position on the sheet: "630"; empty for stocks in several places
    QString Setting; // "630"
    QString Times;   // "× 4" for four stocks in the stroke, "2 叠" for them in two piles; empty for one
    QString Edge;    // the stock's edge against the gauge: "上边"
    // The turn before the cut, "转90°", "调头" or both; for stocks turned
    // differently, how many take which: "3 条转90° + 5 条".
    QString Turn;
    QString Note; // "窄" for a sliver of waste, "垫" below the gauge's reach
};
std::vector<CutTableRow> cutTableRows(const CutProgram& program);

// How many pages the sheet takes: the first, and as many more as the rest
// of the table needs.
int cuttingSheetPageCount(const CuttingSheetPage& page);

// Draws the pages on a white ground, each as large as fits in the device's
// paint area and centred in it: every page on a printer or PDF writer, the
// first on any other device. False when no painter could be opened on the
// device (a printer that cannot start its job) or a new page not begun.
bool drawCuttingSheet(QPaintDevice& device, const CuttingSheetPage& page);

// The first page as a picture of `dotsPerInch` (its size at that
// resolution), as it goes to the clipboard.
inline constexpr int PictureDotsPerInch = 150;
QImage cuttingSheetPicture(const CuttingSheetPage& page, int dotsPerInch = PictureDotsPerInch);

} // namespace tolvane
