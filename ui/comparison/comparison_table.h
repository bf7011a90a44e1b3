#pragma once

// The comparison's table: one row per press sheet, read-only, selected a
// whole row at a time. Copy, Enter and Delete are the window's to answer.

#include <QTableWidget>

#include <functional>

namespace tolvane {

class ComparisonTable : public QTableWidget {
    Q_OBJECT
  public:
    explicit ComparisonTable(QWidget* parent);

    std::function<void()> OnCopy;   // Ctrl+C (the platform's copy key)
    std::function<void()> OnUse;    // Enter on a row
    std::function<void()> OnRemove; // Delete on a row

    // Shows these rows of cells, keeping the cell items it already has.
    void setRows(const QList<QStringList>& rows, const QList<bool>& greyed);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tolvane
