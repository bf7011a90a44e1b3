#pragma once

// The file and print dialogs of the cutting sheet, behind an interface so
// that tests can answer them, as the message boxes are.

#include "cut_program.h"

#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace tolvane {

class SheetDialogs {
  public:
    virtual ~SheetDialogs() = default;
    // Ask where to save the PDF, the cut program's CSV or the cut blocks'
    // JDF, starting from `suggested`; an empty text when the user cancelled.
    virtual QString savePdfPath(QWidget* parent, const QString& suggested) = 0;
    virtual QString saveCsvPath(QWidget* parent, const QString& suggested) = 0;
    virtual QString saveJdfPath(QWidget* parent, const QString& suggested) = 0;
    // Lets the user choose and set up the printer; false when cancelled.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // Whether choosePrinter has a printer to offer at all.
    virtual bool printerAvailable() { return true; }
    // Asks for the stocks' height on the cutter's table, starting from
    // `current`: the sheets in the lift, the grammage or a typed caliper,
    // and the pile's height; none when the user cancelled.
    virtual std::optional<CutLift> askLift(QWidget* parent, const CutLift& current) {
        (void)parent;
        (void)current;
        return std::nullopt;
    }
};

// The dialogs in use: the real Qt dialogs unless a replacement is installed.
SheetDialogs& sheetDialogs();
// Installs a replacement (not owned); nullptr restores the real dialogs.
void setSheetDialogs(SheetDialogs* dialogs);

} // namespace tolvane
