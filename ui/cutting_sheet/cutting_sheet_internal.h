#pragma once

// What the files of the cutting sheet share and nobody else needs: where
// things stand on the page, the painter in paper millimetres, and the parts
// one file draws for another. The sheet's drawing is in sheet_drawing.cpp,
// its labels' placement in sheet_labels.cpp, the cut table in cut_table.cpp,
// the pages and their pagination in cutting_sheet_view.cpp.

#include "cutting_sheet_view.h"

#include <QBrush>
#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvane::sheet_internal {

inline const QColor SheetColour(192, 220, 192); // the preview's sheet
inline const QColor GripperColour(200, 200, 200);
inline const QColor BleedColour(170, 200, 255);
inline const QColor BleedEdge(90, 140, 220);
inline const QColor KnifeColour(220, 0, 0);
inline const QColor ResultColour(0, 0, 255);
inline const QColor WasteHatch(120, 150, 120);

// Pieces smaller than this on paper are drawn as their block's area.
inline constexpr double SmallestDrawnPiece = 1.0;

// Where things stand on the pages, in millimetres.
inline constexpr double DrawingLeft = 12;
inline constexpr double DrawingTop = 47;
inline constexpr double DrawingWidth = 180;
inline constexpr double DrawingHeight = 151;
inline constexpr double TableLeft = 198;
inline constexpr double TableTop = 47;
inline constexpr double TableWidth = 87;
inline constexpr double TableBottom = 147;
inline constexpr double MarksTop = 148;
inline constexpr double FooterTop = 161;
inline constexpr double PageBottom = 198;
inline constexpr double RowHeight = 4.0;
inline constexpr double FirstRowsTop = TableTop + 14.5;
inline constexpr int FirstPageRows = int((TableBottom - FirstRowsTop) / RowHeight);
inline constexpr double FurtherRowsTop = 35.5;
inline constexpr int FurtherColumns = 3;
inline constexpr double ColumnGap = 6;
inline constexpr int FurtherRows = int((PageBottom - FurtherRowsTop) / RowHeight);
inline constexpr int FurtherPageRows = FurtherColumns * FurtherRows;

inline constexpr double TableFont = 2.8;
// The cut table's room for the stocks of a row, in millimetres.
inline constexpr double StockRoom = 23.5;
inline constexpr double LabelFont = 2.6;
// Around a label's digits, so that nothing touches them.
inline constexpr double LabelPad = 0.4;

// Hatching is drawn as lines rather than a pattern brush, whose pattern
// PDF viewers shrink to a grey film.
enum class Hatch { None, Rising, Falling, Both };

// Text sizes in paper millimetres on a device that shows the page at `k`
// device pixels per millimetre.
class Measure {
  public:
    Measure(const QFont& font, const QPaintDevice& device, double k)
        : FFont(font), FDevice(device), FK(k) {}

    QFont font(double sizeMm, bool bold = false) const {
        QFont font = FFont;
        font.setPixelSize(std::max(1, int(std::lround(sizeMm * FK))));
        font.setBold(bold);
        return font;
    }
    QSizeF size(const QString& text, double sizeMm, bool bold = false) const {
        const QFontMetricsF metrics(font(sizeMm, bold), &FDevice);
        return QSizeF(metrics.horizontalAdvance(text) / FK, metrics.height() / FK);
    }
    // How far the font's baseline lies below the top of its line.
    double ascent(double sizeMm) const {
        return QFontMetricsF(font(sizeMm), &FDevice).ascent() / FK;
    }
    // How far the digits reach above and below their baseline.
    QRectF digits(double sizeMm) const {
        const QFontMetricsF metrics(font(sizeMm), &FDevice);
        const QRectF ink = metrics.tightBoundingRect(QStringLiteral("0123456789"));
        return QRectF(ink.left() / FK, ink.top() / FK, ink.width() / FK, ink.height() / FK);
    }
    double k() const { return FK; }

  private:
    QFont FFont;
    const QPaintDevice& FDevice;
    double FK;
};

// Paints in paper millimetres onto a device whose paint area holds the
// page scaled by `k` device pixels per millimetre.
class PagePainter {
  public:
    PagePainter(QPainter& painter, const QPointF& origin, const Measure& measure)
        : FPainter(painter), FOrigin(origin), FMeasure(measure), FK(measure.k()) {}

    QPointF at(double x, double y) const { return FOrigin + QPointF(x * FK, y * FK); }
    QRectF rect(double x, double y, double w, double h) const {
        return QRectF(at(x, y), QSizeF(w * FK, h * FK));
    }
    QPainter& painter() { return FPainter; }
    const Measure& measure() const { return FMeasure; }

    void setFont(double sizeMm, bool bold = false) {
        FSize = sizeMm;
        FBold = bold;
        FPainter.setFont(FMeasure.font(sizeMm, bold));
    }
    QSizeF textSize(const QString& text) const { return FMeasure.size(text, FSize, FBold); }
    void setPen(const QColor& colour, double widthMm, Qt::PenStyle style = Qt::SolidLine) {
        QPen pen(colour, std::max(1.0, widthMm * FK), style);
        pen.setCapStyle(Qt::FlatCap);
        FPainter.setPen(pen);
    }
    // Text placed by one of its corners or edges, given by `align`.
    void text(double x, double y, const QString& text, Qt::Alignment align,
              const QColor& colour = Qt::black) {
        const QSizeF size = textSize(text);
        double left = x;
        double top = y;
        if (align & Qt::AlignRight) {
            left -= size.width();
        } else if (align & Qt::AlignHCenter) {
            left -= size.width() / 2;
        }
        if (align & Qt::AlignBottom) {
            top -= size.height();
        } else if (align & Qt::AlignVCenter) {
            top -= size.height() / 2;
        }
        FPainter.setPen(colour);
        FPainter.drawText(rect(left, top, size.width() + 1, size.height()),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    // Text from a point on its baseline, read left to right or, when
    // `upright`, bottom to top.
    void baselineText(double x, double y, const QString& text, bool upright,
                      const QColor& colour = Qt::black) {
        FPainter.save();
        FPainter.setPen(colour);
        FPainter.translate(at(x, y));
        if (upright) {
            FPainter.rotate(-90);
        }
        FPainter.drawText(QPointF(0, 0), text);
        FPainter.restore();
    }
    void line(double x1, double y1, double x2, double y2) {
        FPainter.drawLine(at(x1, y1), at(x2, y2));
    }
    void line(const QPointF& from, const QPointF& to) { line(from.x(), from.y(), to.x(), to.y()); }
    void polyline(const QPolygonF& points) {
        for (qsizetype i = 1; i < points.size(); ++i) {
            line(points[i - 1], points[i]);
        }
    }
    void fill(double x, double y, double w, double h, const QBrush& brush) {
        FPainter.fillRect(rect(x, y, w, h), brush);
    }
    void hatch(double x, double y, double w, double h, const QColor& colour, Hatch kind) {
        if (kind == Hatch::None || w <= 0 || h <= 0) {
            return;
        }
        const double spacing = 1.2;
        FPainter.save();
        FPainter.setClipRect(rect(x, y, w, h), Qt::IntersectClip);
        setPen(colour, 0.1);
        for (double d = 0; d <= w + h; d += spacing) {
            if (kind != Hatch::Falling) {
                line(x + d, y, x + d - h, y + h);
            }
            if (kind != Hatch::Rising) {
                line(x + d - h, y, x + d, y + h);
            }
        }
        FPainter.restore();
    }
    void frame(double x, double y, double w, double h, const QColor& colour, double widthMm) {
        setPen(colour, widthMm);
        FPainter.setBrush(Qt::NoBrush);
        FPainter.drawRect(rect(x, y, w, h));
    }
    // A filled triangle for a dimension line's arrowhead pointing at (x, y).
    void arrow(double x, double y, double dx, double dy) {
        const double len = 1.6;
        const double half = 0.5;
        QPainterPath head;
        head.moveTo(at(x, y));
        head.lineTo(at(x - dx * len - dy * half, y - dy * len - dx * half));
        head.lineTo(at(x - dx * len + dy * half, y - dy * len + dx * half));
        head.closeSubpath();
        FPainter.fillPath(head, Qt::black);
    }

  private:
    QPainter& FPainter;
    QPointF FOrigin;
    const Measure& FMeasure;
    double FK;
    double FSize = 3;
    bool FBold = false;
};

inline QString number(std::int64_t value) {
    return QString::number(value);
}

// Device pixels per page millimetre, and where the page's corner lies, for
// the page as large as fits in the device's paint area, centred.
inline double scaleOf(const QPaintDevice& device) {
    return std::min(double(device.width()) / PageLength, double(device.height()) / PageWidth);
}

inline QPointF originOf(const QPaintDevice& device, double k) {
    return QPointF((device.width() - PageLength * k) / 2, (device.height() - PageWidth * k) / 2);
}

// The sheet to scale, its grippers, pieces, knife lines and their labels.
void drawSheet(PagePainter& p, const CuttingSheetPage& page, const SheetDrawing& drawing);

// The cut table as the pages lay it out: its rows, and how many pages the
// sheet takes for them.
struct Table {
    std::vector<CutTableRow> Rows;
    int Pages = 1;
};
Table tableOf(const CuttingSheetPage& page);
void drawFirstTable(PagePainter& p, const CuttingSheetPage& page, const Table& table);
void drawFurtherTable(PagePainter& p, const Table& table, int index);

// A text set smaller where it would run into the next column.
// It keeps the row's baseline, so that the row reads as one line.
void fitted(PagePainter& p, double x, double y, const QString& text, double room);

} // namespace tolvane::sheet_internal
