#include "preview_panel.h"

#include "controls.h"

#include <QPaintEvent>
#include <QPainter>

#include <QPixmap>

#include <algorithm>
#include <cmath>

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
    FLastPaintedCells = 0;
    for (const PieceBlock& block : FBlocks) {
        FLastPaintedCells += paintPieceBlock(painter, block, event->rect());
    }
}

namespace {

// Below this many visible cells drawing each one costs less than a tile.
constexpr std::int64_t kCellByCellLimit = 256;

} // namespace

std::int64_t paintPieceBlock(QPainter& painter, const PieceBlock& block, const QRect& area,
                             PiecePainting mode) {
    // Empty cells show nothing, however many there are.
    if (block.Rows < 1 || block.Columns < 1 || block.CellWidth <= 0 || block.CellHeight <= 0) {
        return 0;
    }
    const std::int64_t w = block.CellWidth;
    const std::int64_t h = block.CellHeight;
    const std::int64_t left = std::max<std::int64_t>(block.FirstLeft, area.left());
    const std::int64_t top = std::max<std::int64_t>(block.FirstTop, area.top());
    const std::int64_t right =
        std::min<std::int64_t>(block.FirstLeft + block.Columns * w, std::int64_t(area.right()) + 1);
    const std::int64_t bottom =
        std::min<std::int64_t>(block.FirstTop + block.Rows * h, std::int64_t(area.bottom()) + 1);
    if (left >= right || top >= bottom) {
        return 0;
    }
    // Every cell the area touches, whole.
    const std::int64_t c0 = (left - block.FirstLeft) / w;
    const std::int64_t c1 = (right - 1 - block.FirstLeft) / w;
    const std::int64_t r0 = (top - block.FirstTop) / h;
    const std::int64_t r1 = (bottom - 1 - block.FirstTop) / h;
    const std::int64_t cells = (c1 - c0 + 1) * (r1 - r0 + 1);

    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const bool wholeRatio = ratio == std::floor(ratio);
    // At a fractional pixel ratio cells fall on fractional device pixels and
    // a repeated tile would drift from them, so each visible cell is drawn;
    // their number is bounded by the panel, not by the piece count.
    const bool oneByOne =
        mode == PiecePainting::CellByCell || cells <= kCellByCellLimit || !wholeRatio;
    if (oneByOne) {
        for (std::int64_t r = r0; r <= r1; ++r) {
            for (std::int64_t c = c0; c <= c1; ++c) {
                paintShapeRect(painter,
                               QRect(int(block.FirstLeft + c * w), int(block.FirstTop + r * h),
                                     int(w), int(h)),
                               Qt::white, Qt::blue, block.PenWidth);
            }
        }
        return cells;
    }
    // Every cell is the same picture on a regular grid: one tile repeated
    // gives the same pixels as drawing each cell.
    QPixmap tile(QSize(int(w), int(h)) * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    {
        QPainter tilePainter(&tile);
        paintShapeRect(tilePainter, QRect(0, 0, int(w), int(h)), Qt::white, Qt::blue,
                       block.PenWidth);
    }
    const QRect cellsRect(int(block.FirstLeft + c0 * w), int(block.FirstTop + r0 * h),
                          int((c1 - c0 + 1) * w), int((r1 - r0 + 1) * h));
    painter.drawTiledPixmap(cellsRect, tile);
    return cells;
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
