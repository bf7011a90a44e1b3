#include "cutting_sheet_view.h"

#include "numeric.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace tolvane {

CuttingSheetPage cuttingSheetPage(const ShownLayout& shown, bool guillotineShown,
                                  const QFont& font) {
    CuttingSheetPage page;
    page.Inputs = shown.Inputs;
    page.Font = font;
    if (guillotineShown && !shown.Guillotine.Blocks.empty()) {
        page.Sheet = GuillotineCuttingSheet(shown.Inputs, shown.Guillotine);
        page.ResultLine =
            QString::fromStdString(GuillotineResultLine(shown.Inputs, shown.Guillotine));
    } else {
        page.Sheet = ArrangementCuttingSheet(shown.Inputs, shown.State);
        page.ResultLine = shown.ResultLine;
    }
    return page;
}

namespace {

const QColor SheetColour(192, 220, 192); // the preview's sheet
const QColor GripperColour(200, 200, 200);
const QColor BleedColour(170, 200, 255);
const QColor BleedEdge(90, 140, 220);
const QColor KnifeColour(220, 0, 0);
const QColor ResultColour(0, 0, 255);
const QColor WasteHatch(120, 150, 120);

// Knife lines and labels beyond this many on one axis would only blacken
// the sheet; the table still lists the cuts.
constexpr std::size_t MostDrawnCuts = 300;
// Pieces smaller than this on paper are drawn as their block's area.
constexpr double SmallestDrawnPiece = 1.0;

// Hatching is drawn as lines rather than a pattern brush, whose pattern
// PDF viewers shrink to a grey film.
enum class Hatch { None, Rising, Falling, Both };

// Paints in paper millimetres onto a device whose paint area holds the
// page scaled by `k` device pixels per millimetre.
class PagePainter {
  public:
    PagePainter(QPainter& painter, const QPointF& origin, double k, const QFont& font)
        : FPainter(painter), FOrigin(origin), FK(k), FFont(font) {}

    QPointF at(double x, double y) const { return FOrigin + QPointF(x * FK, y * FK); }
    QRectF rect(double x, double y, double w, double h) const {
        return QRectF(at(x, y), QSizeF(w * FK, h * FK));
    }
    double k() const { return FK; }
    QPainter& painter() { return FPainter; }

    void setFont(double sizeMm, bool bold = false) {
        QFont font = FFont;
        font.setPixelSize(std::max(1, int(std::lround(sizeMm * FK))));
        font.setBold(bold);
        FPainter.setFont(font);
    }
    // Width and height of a text in the current font, in millimetres.
    QSizeF textSize(const QString& text) const {
        const QFontMetricsF metrics(FPainter.font(), FPainter.device());
        return QSizeF(metrics.horizontalAdvance(text) / FK, metrics.height() / FK);
    }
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
    void line(double x1, double y1, double x2, double y2) {
        FPainter.drawLine(at(x1, y1), at(x2, y2));
    }
    void line(const QPointF& from, const QPointF& to) { line(from.x(), from.y(), to.x(), to.y()); }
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
    double FK;
    QFont FFont;
};

QString number(std::int64_t value) {
    return QString::number(value);
}

void drawHeader(PagePainter& p, const CuttingSheetPage& page) {
    const LayoutInputs& in = page.Inputs;
    p.setFont(8, true);
    p.text(12, 10, QStringLiteral("印刷开版"), Qt::AlignLeft | Qt::AlignTop);
    p.setFont(3);
    p.text(285, 11, QStringLiteral("Tolvane"), Qt::AlignRight | Qt::AlignTop, Qt::darkGray);
    p.text(285, 16, QStringLiteral("尺寸单位：毫米"), Qt::AlignRight | Qt::AlignTop);

    // The job, captioned as the window captions its fields.
    p.setFont(3.5);
    const double row1 = 23;
    const double row2 = 28.5;
    p.text(12, row1, QStringLiteral("上机纸张：长：%1　宽：%2").arg(number(in.SL), number(in.SW)),
           Qt::AlignLeft | Qt::AlignTop);
    p.text(100, row1, QStringLiteral("印品大小：长：%1　宽：%2").arg(number(in.PA), number(in.PB)),
           Qt::AlignLeft | Qt::AlignTop);
    p.text(12, row2, QStringLiteral("出　　血：%1").arg(number(in.BL)),
           Qt::AlignLeft | Qt::AlignTop);
    p.text(100, row2, QStringLiteral("纵向咬口：%1").arg(number(in.GL)),
           Qt::AlignLeft | Qt::AlignTop);
    p.text(188, row2, QStringLiteral("横向咬口：%1").arg(number(in.GW)),
           Qt::AlignLeft | Qt::AlignTop);

    p.setFont(4, true);
    p.text(12, 35, page.ResultLine, Qt::AlignLeft | Qt::AlignTop, ResultColour);

    p.setPen(Qt::black, 0.3);
    p.line(12, 43, 285, 43);
}

// Labels along one edge, in up to two staggered rows so that close cuts
// (the two trim edges around a bleed) both get theirs; a label that still
// collides is left to the table.
struct EdgeLabels {
    std::vector<double> Positions; // on paper, along the edge
    std::vector<QString> Texts;
    std::vector<int> Rows; // 0, 1, or -1 for no label
};

EdgeLabels placeLabels(PagePainter& p, const std::vector<std::int32_t>& cuts, double start,
                       double scale, bool horizontal) {
    EdgeLabels labels;
    double rowEnd[2] = {-1e9, -1e9};
    const double gap = 0.8;
    for (const std::int32_t cut : cuts) {
        const double pos = start + cut * scale;
        const QString text = number(cut);
        const QSizeF size = p.textSize(text);
        const double extent = horizontal ? size.width() : size.height();
        int row = -1;
        for (int r = 0; r < 2 && row < 0; ++r) {
            if (pos - extent / 2 >= rowEnd[r] + gap) {
                row = r;
                rowEnd[r] = pos + extent / 2;
            }
        }
        labels.Positions.push_back(pos);
        labels.Texts.push_back(text);
        labels.Rows.push_back(row);
    }
    return labels;
}

// Where a knife at `cut` runs across the sheet without passing through a
// piece: a guillotine layout's cut may stop at a block of other pieces.
// `along` is true for a cut at a position along the length (a line down
// the sheet). Spans are [from, to] in millimetres across the sheet.
std::vector<std::pair<std::int32_t, std::int32_t>> knifeSpans(const CuttingSheet& sheet,
                                                              std::int32_t cut, bool along) {
    std::vector<std::pair<std::int32_t, std::int32_t>> blocked;
    for (const SheetBlock& b : sheet.Blocks) {
        const std::int32_t start = along ? b.Left : b.Top;
        const std::int32_t piece = along ? b.PieceWidth : b.PieceHeight;
        const std::int32_t count = along ? b.Columns : b.Rows;
        const std::int32_t offset = cut - start;
        if (offset < 0 || offset >= piece * count) {
            continue;
        }
        const std::int32_t within = offset % piece;
        if (within > sheet.Bleed && within < piece - sheet.Bleed) {
            blocked.emplace_back(along ? b.Top : b.Left, along ? b.Top + b.Rows * b.PieceHeight
                                                               : b.Left + b.Columns * b.PieceWidth);
        }
    }
    std::sort(blocked.begin(), blocked.end());
    std::vector<std::pair<std::int32_t, std::int32_t>> spans;
    std::int32_t from = 0;
    for (const auto& [start, end] : blocked) {
        if (start > from) {
            spans.emplace_back(from, start);
        }
        from = std::max(from, end);
    }
    const std::int32_t edge = along ? sheet.SheetWidth : sheet.SheetLength;
    if (from < edge) {
        spans.emplace_back(from, edge);
    }
    return spans;
}

void drawSheet(PagePainter& p, const CuttingSheetPage& page, const QRectF& area) {
    const CuttingSheet& sheet = page.Sheet;
    const double SL = sheet.SheetLength;
    const double SW = sheet.SheetWidth;

    p.setFont(2.6);
    double widestWidthLabel = 0;
    for (const std::int32_t cut : sheet.WidthCuts) {
        widestWidthLabel = std::max(widestWidthLabel, p.textSize(number(cut)).width());
    }
    const double labelHeight = p.textSize(QStringLiteral("0")).height();
    const double tick = 1.2;
    const double reserveTop = tick + 2 * labelHeight + 0.5;
    const double reserveLeft = tick + 2 * (widestWidthLabel + 1.0) + 0.5;
    p.setFont(3);
    const double reserveRight = 3.5 + p.textSize(number(sheet.SheetWidth)).width() + 1.5;
    const double reserveBottom = 3.5 + p.textSize(QStringLiteral("0")).height() + 1;

    const double room = area.width() - reserveLeft - reserveRight;
    const double roomHigh = area.height() - reserveTop - reserveBottom;
    const double scale = std::min(room / SL, roomHigh / SW);
    const double x0 = area.left() + reserveLeft + (room - SL * scale) / 2;
    const double y0 = area.top() + reserveTop;
    const double w = SL * scale;
    const double h = SW * scale;

    p.fill(x0, y0, w, h, SheetColour);

    // Waste beyond the last cuts, then the gripper strips on the near edges.
    if (sheet.RightWaste.Size > 0) {
        p.hatch(x0 + sheet.RightWaste.From * scale, y0, sheet.RightWaste.Size * scale, h,
                WasteHatch, Hatch::Falling);
    }
    if (sheet.BottomWaste.Size > 0) {
        p.hatch(x0, y0 + sheet.BottomWaste.From * scale, w, sheet.BottomWaste.Size * scale,
                WasteHatch, Hatch::Falling);
    }
    for (const SheetRect& strip : {sheet.LengthGripper(), sheet.WidthGripper()}) {
        if (strip.Width > 0 && strip.Height > 0) {
            const QRectF r(x0 + strip.Left * scale, y0 + strip.Top * scale, strip.Width * scale,
                           strip.Height * scale);
            p.fill(r.x(), r.y(), r.width(), r.height(), GripperColour);
            p.hatch(r.x(), r.y(), r.width(), r.height(), Qt::darkGray, Hatch::Rising);
        }
    }

    // The pieces: bleed shaded, the trimmed piece white with a blue edge.
    for (const SheetBlock& block : sheet.Blocks) {
        const double pw = block.PieceWidth * scale;
        const double ph = block.PieceHeight * scale;
        if (pw < SmallestDrawnPiece || ph < SmallestDrawnPiece) {
            const double bx = x0 + block.Left * scale;
            const double by = y0 + block.Top * scale;
            p.fill(bx, by, block.Columns * pw, block.Rows * ph, Qt::white);
            p.hatch(bx, by, block.Columns * pw, block.Rows * ph, Qt::blue, Hatch::Both);
            p.frame(bx, by, block.Columns * pw, block.Rows * ph, Qt::blue, 0.2);
            continue;
        }
        const double b = sheet.Bleed * scale;
        for (std::int32_t r = 0; r < block.Rows; ++r) {
            for (std::int32_t c = 0; c < block.Columns; ++c) {
                const SheetRect bled = block.Bled(r, c);
                const double bx = x0 + bled.Left * scale;
                const double by = y0 + bled.Top * scale;
                if (sheet.Bleed > 0) {
                    p.fill(bx, by, pw, ph, BleedColour);
                    p.frame(bx, by, pw, ph, BleedEdge, 0.1);
                }
                p.fill(bx + b, by + b, pw - 2 * b, ph - 2 * b, Qt::white);
                p.frame(bx + b, by + b, pw - 2 * b, ph - 2 * b, Qt::blue, 0.2);
            }
        }
    }
    p.frame(x0, y0, w, h, Qt::black, 0.3);

    // Knife lines across the sheet, ticks and positions along the top and
    // left edges.
    p.setFont(2.6);
    for (const bool along : {true, false}) {
        const std::vector<std::int32_t>& cuts = along ? sheet.LengthCuts : sheet.WidthCuts;
        if (cuts.size() > MostDrawnCuts) {
            continue;
        }
        // A cut's position runs from `start`; its label stands off `edge`.
        const double start = along ? x0 : y0;
        const double edge = along ? y0 : x0;
        const double rowDepth = along ? labelHeight : widestWidthLabel + 1.0;
        const auto at = [along](double position, double across) {
            return along ? QPointF(position, across) : QPointF(across, position);
        };
        const EdgeLabels labels = placeLabels(p, cuts, start, scale, along);
        for (std::size_t i = 0; i < labels.Positions.size(); ++i) {
            const double position = labels.Positions[i];
            p.setPen(KnifeColour, 0.15, Qt::DashLine);
            for (const auto& [from, to] : knifeSpans(sheet, cuts[i], along)) {
                p.line(at(position, edge + from * scale), at(position, edge + to * scale));
            }
            const int row = labels.Rows[i];
            const double labelEnd = edge - tick - (row > 0 ? rowDepth : 0);
            p.setPen(KnifeColour, 0.15);
            p.line(at(position, edge), at(position, row >= 0 ? labelEnd : edge - tick));
            if (row >= 0) {
                const QPointF anchor = at(position, along ? labelEnd : labelEnd - 0.3);
                p.text(anchor.x(), anchor.y(), labels.Texts[i],
                       along ? Qt::AlignHCenter | Qt::AlignBottom
                             : Qt::AlignRight | Qt::AlignVCenter);
            }
        }
    }

    // Dimension lines for the sheet's length (below) and width (right).
    p.setFont(3);
    p.setPen(Qt::black, 0.15);
    const double dimY = y0 + h + 2.5;
    p.line(x0, y0 + h + 0.5, x0, dimY + 1);
    p.line(x0 + w, y0 + h + 0.5, x0 + w, dimY + 1);
    p.line(x0, dimY, x0 + w, dimY);
    p.arrow(x0, dimY, -1, 0);
    p.arrow(x0 + w, dimY, 1, 0);
    p.text(x0 + w / 2, dimY + 0.6, number(sheet.SheetLength), Qt::AlignHCenter | Qt::AlignTop);
    const double dimX = x0 + w + 2.5;
    p.setPen(Qt::black, 0.15);
    p.line(x0 + w + 0.5, y0, dimX + 1, y0);
    p.line(x0 + w + 0.5, y0 + h, dimX + 1, y0 + h);
    p.line(dimX, y0, dimX, y0 + h);
    p.arrow(dimX, y0, 0, -1);
    p.arrow(dimX, y0 + h, 0, 1);
    p.text(dimX + 1, y0 + h / 2, number(sheet.SheetWidth), Qt::AlignLeft | Qt::AlignVCenter);
}

// One text cell of the cut table, in millimetres from the table's corner.
struct TableCell {
    double Left;
    double Top;
    QString Text;
    Qt::Alignment Align;
    QColor Colour;
};

// The cuts one a row with their order and edge while they fit; otherwise
// each axis as rows of five positions in order, headed by its edge, each
// row led by the order of its first cut; what still does not fit ends in a
// count of all.
std::vector<TableCell> cutTable(const CuttingSheet& sheet, int lines, double width) {
    std::vector<TableCell> cells;
    const double rowHeight = 4.2;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    const struct {
        QString edge;
        const std::vector<std::int32_t>& cuts;
    } axes[] = {{QStringLiteral("距左边"), sheet.LengthCuts},
                {QStringLiteral("距上边"), sheet.WidthCuts}};
    const std::size_t total = sheet.LengthCuts.size() + sheet.WidthCuts.size();
    if (total == 0) {
        cells.push_back({0, 0, QStringLiteral("无可开印品，没有刀位。"), left, Qt::black});
        return cells;
    }
    const std::size_t rowsPerColumn = std::size_t(lines - 1);
    if (total <= 2 * rowsPerColumn) {
        const int columns = total > rowsPerColumn ? 2 : 1;
        const double columnWidth = width / 2;
        for (int c = 0; c < columns; ++c) {
            cells.push_back({c * columnWidth, 0, QStringLiteral("刀序"), left, Qt::darkGray});
            cells.push_back({c * columnWidth + 9, 0, QStringLiteral("位置"), left, Qt::darkGray});
        }
        std::size_t i = 0;
        for (const auto& axis : axes) {
            for (const std::int32_t cut : axis.cuts) {
                const double x = double(i / rowsPerColumn) * columnWidth;
                const double y = double(i % rowsPerColumn + 1) * rowHeight;
                ++i;
                cells.push_back({x + 5, y, number(std::int64_t(i)), right, Qt::black});
                cells.push_back({x + 9, y, axis.edge, left, Qt::black});
                cells.push_back({x + columnWidth - 4, y, number(cut), right, Qt::black});
            }
        }
        return cells;
    }
    const std::size_t perRow = 5;
    // Orders run to five digits on the largest sheets.
    const double orderWidth = 10;
    const double cellWidth = (width - orderWidth) / double(perRow);
    // Each axis gets its heading and the rows it needs, or half the lines.
    const std::size_t rowsOf[2] = {(axes[0].cuts.size() + perRow - 1) / perRow,
                                   (axes[1].cuts.size() + perRow - 1) / perRow};
    const std::size_t body = std::size_t(lines) - 2;
    const std::size_t spare = body > rowsOf[1] ? body - rowsOf[1] : 0;
    std::size_t allowed[2] = {std::min(rowsOf[0], std::max(body / 2, spare)), 0};
    allowed[1] = std::min(rowsOf[1], body - allowed[0]);
    std::size_t order = 0;
    double y = 0;
    for (int a = 0; a < 2; ++a) {
        const auto& axis = axes[a];
        cells.push_back({0, y, axis.edge + QStringLiteral("，共 %1 刀").arg(axis.cuts.size()), left,
                         Qt::darkGray});
        y += rowHeight;
        const std::size_t shown =
            std::min(axis.cuts.size(), allowed[a] * perRow - (allowed[a] < rowsOf[a] ? 1 : 0));
        for (std::size_t i = 0; i < shown; ++i) {
            if (i % perRow == 0) {
                cells.push_back({orderWidth - 1.5, y, number(std::int64_t(order + i + 1)), right,
                                 Qt::darkGray});
            }
            cells.push_back({orderWidth + double(i % perRow + 1) * cellWidth - 1.5, y,
                             number(axis.cuts[i]), right, Qt::black});
            if (i % perRow == perRow - 1 || i + 1 == shown) {
                y += rowHeight;
            }
        }
        if (shown < axis.cuts.size()) {
            cells.push_back({orderWidth + double(shown % perRow) * cellWidth, y - rowHeight,
                             QStringLiteral("……"), left, Qt::black});
        }
        order += axis.cuts.size();
    }
    return cells;
}

void drawCutTable(PagePainter& p, const CuttingSheet& sheet, const QRectF& area) {
    p.setFont(3.5, true);
    p.text(area.left(), area.top(), QStringLiteral("刀位（距纸边）"), Qt::AlignLeft | Qt::AlignTop);
    p.setFont(3);
    const double top = area.top() + 6.5;
    const int lines = int((area.bottom() - top) / 4.2);
    for (const TableCell& cell : cutTable(sheet, lines, area.width())) {
        p.text(area.left() + cell.Left, top + cell.Top + (cell.Top > 0 ? 0.8 : 0), cell.Text,
               cell.Align, cell.Colour);
    }
}

void drawFooter(PagePainter& p, const CuttingSheet& sheet, const QRectF& area) {
    p.setFont(3);
    double y = area.top();
    const auto strip = [](const WasteStrip& s) {
        return s.Size > 0 ? QStringLiteral("%1（%2 至 %3）")
                                .arg(number(s.Size), number(s.From), number(s.From + s.Size))
                          : QStringLiteral("无");
    };
    if (!sheet.Blocks.empty()) {
        p.text(area.left(), y, QStringLiteral("右侧废边：") + strip(sheet.RightWaste),
               Qt::AlignLeft | Qt::AlignTop);
        y += 4.5;
        p.text(area.left(), y, QStringLiteral("下侧废边：") + strip(sheet.BottomWaste),
               Qt::AlignLeft | Qt::AlignTop);
        y += 6;
    }

    // The legend, two entries a line.
    struct Entry {
        QString text;
        QColor fill;
        Hatch over;
        QColor hatch;
        QColor edge;
    };
    const Entry entries[] = {
        {QStringLiteral("咬口"), GripperColour, Hatch::Rising, Qt::darkGray, Qt::black},
        {QStringLiteral("出血"), BleedColour, Hatch::None, Qt::black, Qt::black},
        {QStringLiteral("成品"), Qt::white, Hatch::None, Qt::black, Qt::blue},
        {QStringLiteral("废边"), SheetColour, Hatch::Falling, WasteHatch, Qt::black},
    };
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const double x = area.left() + double(i % 2) * 26;
        const double top = y + double(i / 2) * 4.5;
        p.fill(x, top + 0.4, 5, 3, entries[i].fill);
        p.hatch(x, top + 0.4, 5, 3, entries[i].hatch, entries[i].over);
        p.frame(x, top + 0.4, 5, 3, entries[i].edge, 0.15);
        p.text(x + 6.5, top, entries[i].text, Qt::AlignLeft | Qt::AlignTop);
    }
    const double knifeTop = y + 9;
    p.setPen(KnifeColour, 0.2, Qt::DashLine);
    p.line(area.left(), knifeTop + 1.9, area.left() + 5, knifeTop + 1.9);
    p.text(area.left() + 6.5, knifeTop, QStringLiteral("刀位"), Qt::AlignLeft | Qt::AlignTop);
}

} // namespace

bool drawCuttingSheet(QPaintDevice& device, const CuttingSheetPage& page) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double k =
        std::min(double(device.width()) / PageLength, double(device.height()) / PageWidth);
    const QPointF origin((device.width() - PageLength * k) / 2,
                         (device.height() - PageWidth * k) / 2);
    painter.fillRect(QRectF(origin, QSizeF(PageLength * k, PageWidth * k)), Qt::white);

    PagePainter p(painter, origin, k, page.Font);
    drawHeader(p, page);
    drawSheet(p, page, QRectF(12, 47, 190, 151));
    drawCutTable(p, page.Sheet, QRectF(210, 47, 75, 117));
    drawFooter(p, page.Sheet, QRectF(210, 168, 75, 30));
    return painter.end();
}

QImage cuttingSheetPicture(const CuttingSheetPage& page, int dotsPerInch) {
    const QSize size(int(std::lround(PageLength / 25.4 * dotsPerInch)),
                     int(std::lround(PageWidth / 25.4 * dotsPerInch)));
    QImage picture(size, QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    picture.fill(Qt::white);
    drawCuttingSheet(picture, page);
    return picture;
}

QString writeCuttingSheetPdf(const CuttingSheetPage& page, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("印刷开版"));
        writer.setCreator(QStringLiteral("Tolvane"));
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        writer.setResolution(600);
        written = drawCuttingSheet(writer, page);
    }
    // Nothing replaces the old file unless every byte of the new one is down.
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("无法写入文件“%1”。\n请确认该文件夹存在并且可以写入，"
                              "或另选一个位置保存。\n（%2）")
            .arg(shown, reason);
    }
    return QString();
}

} // namespace tolvane
