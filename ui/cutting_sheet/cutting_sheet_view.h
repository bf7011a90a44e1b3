#pragma once

// The cutting sheet as one A4 landscape page: the job, the result line, the
// sheet to scale with its grippers, pieces and knife positions, and a table
// of the cuts. One drawing function serves the clipboard, the printer and
// the PDF, so all three show the same page.

#include "cutting_sheet.h"
#include "guillotine.h"
#include "layout.h"

#include <QFont>
#include <QImage>
#include <QString>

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
};

struct CuttingSheetPage {
    LayoutInputs Inputs{};
    CuttingSheet Sheet;
    QString ResultLine;
    QFont Font; // the window's font; the page sets its own sizes
};

// The page for what the preview shows: the arrangement, or the guillotine
// layout when `guillotineShown`. Raises what the result line's arithmetic
// raises.
CuttingSheetPage cuttingSheetPage(const ShownLayout& shown, bool guillotineShown,
                                  const QFont& font);

// A4 landscape, in millimetres.
inline constexpr double PageLength = 297;
inline constexpr double PageWidth = 210;

// Draws the page on a white ground, as large as fits in the device's paint
// area and centred in it. False when no painter could be opened on the
// device (a printer that cannot start its job).
bool drawCuttingSheet(QPaintDevice& device, const CuttingSheetPage& page);

// The page as a picture of `dotsPerInch` (its size at that resolution), as
// it goes to the clipboard.
inline constexpr int PictureDotsPerInch = 150;
QImage cuttingSheetPicture(const CuttingSheetPage& page, int dotsPerInch = PictureDotsPerInch);

// Writes the page as a one-page PDF with selectable text. The file appears
// complete or not at all: an existing file is replaced only once the new one
// is written. Returns an empty text, or what went wrong for the user.
QString writeCuttingSheetPdf(const CuttingSheetPage& page, const QString& path);

} // namespace tolvane
