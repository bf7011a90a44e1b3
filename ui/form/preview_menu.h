#pragma once

// The preview's context menu: the sheet comparison window (also Ctrl+K on
// the layout page), 书刊报价 (Ctrl+B) and 报价记录 (Ctrl+J), and the cutting sheet of the layout it shows, copied as
// a picture, printed or exported as PDF, its cut program exported as CSV,
// and its blocks exported as JDF for programmable guillotines, and the lift
// its program piles by. Opened by a right click on the
// preview, or from the keyboard (the Menu key, Shift+F10) while the focus is on the layout page and
// not in a field, which has its own menu.

#include "cut_program.h"

#include <QObject>
#include <QString>

#include <optional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace tolvane {

class SheetDialogs;
class TFrmCal;
struct CuttingSheetPage;

class PreviewMenu : public QObject {
    Q_OBJECT
  public:
    explicit PreviewMenu(TFrmCal* form);

    QMenu* menu() const { return FMenu; }

    // Opens the comparison window for the layout page's job.
    void compareSheets();
    // What the cutting-sheet entries do; each reports its own failures in a box.
    void copyPicture();
    void printSheet();
    void exportPdf();
    void exportCsv();
    void exportJdf();
    // Asks for the stocks' height on the cutter's table (叠料设置…), which
    // the cutting sheet's program piles by from then on in this run.
    void setUpLift();
    const CutLift& lift() const { return FLift; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void popup(const QPoint& globalPos);
    // The page for what the preview shows now; none after a calculation
    // that failed and left the preview empty.
    std::optional<CuttingSheetPage> currentPage() const;
    // Where the dialog starts: the folder last saved to in this run, and a
    // name made of the job and `suffix`.
    QString suggestedPath(const QString& suffix) const;
    // Asks where to save the page as a `suffix` file and writes it there;
    // what went wrong is told in a box titled `caption`.
    using AskPath = QString (SheetDialogs::*)(QWidget*, const QString&);
    using WriteFile = QString (*)(const CuttingSheetPage&, const QString&);
    void saveFile(const CuttingSheetPage& page, const QString& caption, const QString& suffix,
                  AskPath ask, WriteFile write);

    TFrmCal* FForm;
    QMenu* FMenu;
    QAction* FCompare;
    QAction* FCopy;
    QAction* FPrint;
    QAction* FExport;
    QAction* FExportCsv;
    QAction* FExportJdf;
    QAction* FLiftSettings;
    QString FLastFolder; // for this run only
    CutLift FLift;       // for this run only
};

} // namespace tolvane
