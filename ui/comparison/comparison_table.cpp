#include "comparison_table.h"

#include "sheet_comparison.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace tolvane {

namespace {

// Figures line up on their last digit; names and sizes read from the left.
bool isFigureColumn(int column) {
    return column == 4 || column >= 6;
}

} // namespace

ComparisonTable::ComparisonTable(QWidget* parent) : QTableWidget(parent) {
    QStringList header;
    for (const std::string& caption : ComparisonHeader()) {
        header << QString::fromStdString(caption);
    }
    setColumnCount(int(header.size()));
    setHorizontalHeaderLabels(header);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control instead of walking its cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
}

void ComparisonTable::setRows(const QList<QStringList>& rows, const QList<bool>& greyed) {
    setRowCount(int(rows.size()));
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    const QColor normal = palette().color(QPalette::Active, QPalette::Text);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            QTableWidgetItem* cell = item(r, c);
            if (cell == nullptr) {
                cell = new QTableWidgetItem;
                cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                cell->setTextAlignment(Qt::AlignVCenter |
                                       (isFigureColumn(c) ? Qt::AlignRight : Qt::AlignLeft));
                setItem(r, c, cell);
            }
            cell->setText(rows[r][c]);
            cell->setForeground(greyed.value(r) ? grey : normal);
        }
    }
    resizeColumnsToContents();
}

void ComparisonTable::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) && OnCopy) {
        event->accept();
        OnCopy();
        return;
    }
    const Qt::KeyboardModifiers plain = event->modifiers() & ~Qt::KeypadModifier;
    if (plain == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnUse) {
        event->accept();
        OnUse();
        return;
    }
    if (plain == Qt::NoModifier && event->key() == Qt::Key_Delete && OnRemove) {
        event->accept();
        OnRemove();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace tolvane
