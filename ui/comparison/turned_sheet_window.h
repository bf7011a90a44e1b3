#pragma once

// The whole sheet of a comparison row printed 自翻版 or 天地翻, shown in a
// small window of its own: the cutting sheet's first page, to be copied
// or saved as PDF.

#include "cutting_sheet_view.h"

#include <QDialog>

namespace tolvane {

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
TurnedSheetWindow* showTurnedSheet(QWidget* parent, const LayoutInputs& whole, PrintMethod method);

} // namespace tolvane
