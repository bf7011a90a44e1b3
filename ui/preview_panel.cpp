#include "preview_panel.h"

#include "controls.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace tolvane {

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    // Lowered outer bevel: dark above and left, light below and right.
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(pal.color(QPalette::Light));
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());
    // Raised inner bevel: the other way round.
    painter.setPen(pal.color(QPalette::Light));
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
}

PieceLayer::PieceLayer(QWidget* panel) : QWidget(panel) {
    setObjectName(QStringLiteral("PieceLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void PieceLayer::setBlocks(std::vector<PieceBlock> blocks) {
    FBlocks = std::move(blocks);
    update();
}

void PieceLayer::clear() {
    FBlocks.clear();
    update();
}

void PieceLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect clip = event->rect();
    FLastPaintedCells = 0;
    for (const PieceBlock& block : FBlocks) {
        // Empty cells show nothing, however many there are.
        if (block.Rows < 1 || block.Columns < 1 || block.CellWidth <= 0 || block.CellHeight <= 0) {
            continue;
        }
        // Cells start at FirstLeft/FirstTop and step by their size, so only
        // the columns and rows inside the clip need visiting.
        const auto firstIndex = [](int start, int step, int clipStart) {
            return clipStart <= start ? 1 : (clipStart - start) / step + 1;
        };
        const std::int32_t c0 = firstIndex(block.FirstLeft, block.CellWidth, clip.left());
        const std::int32_t r0 = firstIndex(block.FirstTop, block.CellHeight, clip.top());
        for (std::int32_t r = r0; r <= block.Rows; ++r) {
            const std::int32_t top = block.CellTop(r);
            if (top > clip.bottom()) {
                break;
            }
            for (std::int32_t c = c0; c <= block.Columns; ++c) {
                const std::int32_t left = block.CellLeft(c);
                if (left > clip.right()) {
                    break;
                }
                paintShapeRect(painter, QRect(left, top, block.CellWidth, block.CellHeight),
                               Qt::white, Qt::blue, block.PenWidth);
                ++FLastPaintedCells;
            }
        }
    }
}

TPreviewPanel::TPreviewPanel(QWidget* parent) : TPanel(parent), FPieces(new PieceLayer(this)) {
    FPieces->setGeometry(rect());
}

void TPreviewPanel::keepPiecesOnTop() {
    FPieces->raise();
}

void TPreviewPanel::resizeEvent(QResizeEvent* event) {
    TPanel::resizeEvent(event);
    FPieces->setGeometry(rect());
}

} // namespace tolvane
