// The preview paints a block as one repeated cell picture; that must give
// exactly the pixels of drawing every cell on its own.

#include "preview_panel.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace tolvane;

Q_DECLARE_METATYPE(tolvane::PieceBlock)

namespace {

PieceBlock grid(int rows, int columns, int cellWidth, int cellHeight, int pen, int left, int top) {
    PieceBlock b;
    b.Digit = "2";
    b.Rows = rows;
    b.Columns = columns;
    b.CellWidth = cellWidth;
    b.CellHeight = cellHeight;
    b.PenWidth = pen;
    b.FirstLeft = left;
    b.FirstTop = top;
    return b;
}

QImage paint(const PieceBlock& block, const QRect& area, qreal ratio, PiecePainting mode,
             std::int64_t* cells) {
    QImage image(QSize(277, 281) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(192, 220, 192));
    QPainter painter(&image);
    painter.setClipRect(area);
    *cells = paintPieceBlock(painter, block, area, mode);
    painter.end();
    return image;
}

} // namespace

class PreviewPaintTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void tiledPictureEqualsCellByCell_data() {
        QTest::addColumn<PieceBlock>("block");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qint64>("visibleCells");
        const QRect panel(0, 0, 277, 281);
        QTest::newRow("one-pixel cells")
            << grid(250, 250, 1, 1, 0, 5, 5) << panel << 1.0 << qint64(250 * 250);
        QTest::newRow("two-pixel cells")
            << grid(100, 120, 2, 2, 0, 5, 5) << panel << 1.0 << qint64(100 * 120);
        QTest::newRow("wide pen") << grid(30, 40, 6, 5, 2, 11, 9) << panel << 1.0
                                  << qint64(30 * 40);
        QTest::newRow("pen wider than the cell")
            << grid(40, 30, 3, 4, 5, 5, 5) << panel << 1.0 << qint64(40 * 30);
        // An exposed area that cuts cells in half must keep the grid in phase.
        // Columns 10 to 29 (x 52 to 148) and rows 10 to 30 (y 41 to 123).
        QTest::newRow("partial repaint")
            << grid(60, 50, 5, 4, 1, 5, 5) << QRect(52, 41, 97, 83) << 1.0 << qint64(20 * 21);
        QTest::newRow("scale 2") << grid(100, 120, 2, 2, 0, 5, 5) << panel << 2.0
                                 << qint64(100 * 120);
        QTest::newRow("scale 2, wide pen")
            << grid(30, 40, 6, 5, 2, 11, 9) << panel << 2.0 << qint64(30 * 40);
        QTest::newRow("scale 1.5, three-pixel cells")
            << grid(80, 80, 3, 3, 0, 5, 5) << panel << 1.5 << qint64(80 * 80);
        QTest::newRow("scale 1.25, four-pixel cells")
            << grid(66, 66, 4, 4, 1, 5, 5) << panel << 1.25 << qint64(66 * 66);
        QTest::newRow("cells beyond the area are not visited")
            << grid(10000, 10000, 1, 1, 0, 5, 5) << panel << 1.0 << qint64(272 * 276);
        QTest::newRow("cells of no width show nothing")
            << grid(10000, 10000, 0, 0, 0, 5, 5) << panel << 1.0 << qint64(0);
    }
    void tiledPictureEqualsCellByCell() {
        QFETCH(PieceBlock, block);
        QFETCH(QRect, area);
        QFETCH(qreal, ratio);
        QFETCH(qint64, visibleCells);
        std::int64_t fastCells = 0;
        std::int64_t slowCells = 0;
        const QImage fast = paint(block, area, ratio, PiecePainting::Fastest, &fastCells);
        // The reference walks only the visible cells too, so it stays affordable.
        const QImage slow = paint(block, area, ratio, PiecePainting::CellByCell, &slowCells);
        QCOMPARE(fastCells, visibleCells);
        QCOMPARE(slowCells, visibleCells);
        QVERIFY(fast == slow);
        if (visibleCells > 0) {
            // The pen shows at the first visible cell's top-left corner.
            const int x = std::max(block.FirstLeft, area.left());
            const int y = std::max(block.FirstTop, area.top());
            const bool onCellCorner = (x - block.FirstLeft) % block.CellWidth == 0 &&
                                      (y - block.FirstTop) % block.CellHeight == 0;
            if (onCellCorner) {
                QCOMPARE(fast.pixelColor(QPoint(x, y) * ratio), QColor(Qt::blue));
            }
        }
    }
};

QTEST_MAIN(PreviewPaintTest)
#include "tst_preview_paint.moc"
