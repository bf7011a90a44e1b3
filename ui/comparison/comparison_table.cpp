#include "comparison_table.h"

#include "sheet_comparison.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace tolvane {

namespace {

// Figures line up on their last digit; names and sizes read from the left:
// the sheet, its size, 开数 and grain, 排法 and the press.
bool isFigureColumn(int column) {
    return column == 4 || (column >= 6 && column != 14);
}

} // namespace

ComparisonTable::ComparisonTable(QWidget* parent) : QTableWidget(parent) {
    QStringList header;
    for (const std::string& caption : ComparisonHeader(true)) {
        header << QString::fromStdString(caption);
    }
    setColumnCount(int(header.size()));
    setHorizontalHeaderLabels(header);
    // The trade's words, said plainly.
    const std::pair<int, const char*> tips[] = {
        {2, "一张全张纸裁成几张上机纸"},
        {4, "每张上机纸排下几件成品"},
        {5, "两块：印刷开版页的排法；另一种切法：一刀切到底、能多排的排法"},
        {8, "净印张加上加放率和校版张数"},
        {9, "要买的全张纸"},
        {10, "500 张全张纸为一令"},
        {14, "能印这张上机纸、纸张加印刷加印版最便宜的机器"},
        {15, "每面过机的张数"},
        {16, "要出的印版数"},
        {17, "每遍色数 × max(⌈印张 ÷ 1000⌉, 起印) × 千印价（色令价按机型折算）＋遍数 × "
             "开机费；印张按印刷价格里选的加放后或净印张"},
        {18, "印版数 × 版价"},
        {20, "纸价＋印刷费＋版费＋其他"},
        {21, "合计 ÷ 数量"},
    };
    for (const auto& [column, tip] : tips) {
        horizontalHeaderItem(column)->setToolTip(QString::fromUtf8(tip));
    }
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control instead of walking its cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // What the rows rank by, next to the sheet, so a screen too narrow for
    // every column still shows it; copies keep the columns in their order.
    constexpr int PerPieceTotal = 21;
    constexpr int Total = 20;
    for (const int column : {Total, PerPieceTotal}) {
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(column), 2);
    }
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
