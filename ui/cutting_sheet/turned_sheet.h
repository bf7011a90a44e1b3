#pragma once

// The cutting sheet of a whole sheet printed 自翻版 or 天地翻: the half's
// layout, its mirror image on the other half, the turning line and the
// gripper edges, with the cut program of the whole printed sheet. The
// comparison opens it for a row in a small window of its own.

#include "cutting_sheet_view.h"

#include <QDialog>

class QLabel;

namespace tolvane {

// The page of the sheet of `whole` (SL x SW as the layout page lays it)
// printed by `method`: the half's best layout, the layout page's two blocks
// or the cutter's guillotine layout where that holds more, mirrored about
// the turning line. Raises what the layout's arithmetic raises.
CuttingSheetPage turnedSheetPage(const LayoutInputs& whole, PrintMethod method, const QFont& font);

class TurnedSheetWindow : public QDialog {
    Q_OBJECT
  public:
    TurnedSheetWindow(QWidget* parent, CuttingSheetPage page);

    const CuttingSheetPage& page() const { return FPage; }
    // The picture to the clipboard, as the preview's 复制排版图 does.
    void copyPicture();
    // Asks where, then writes the PDF; what fails is told in a box.
    void exportPdf();

  private:
    CuttingSheetPage FPage;
};

// Shows the sheet of `whole` printed by `method` in a window over `parent`,
// replacing the one it shows already.
TurnedSheetWindow* showTurnedSheet(QWidget* parent, const LayoutInputs& whole,
                                   PrintMethod method);

} // namespace tolvane
