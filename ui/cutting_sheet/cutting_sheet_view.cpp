#include "cutting_sheet_view.h"

#include "work_and_turn.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace tolvane {

namespace {

QString totalsOf(const CutProgram& program) {
    if (!program.Listed) {
        return QStringLiteral("约 %1 刀").arg(program.Strokes);
    }
    return QStringLiteral("刀数 %1　规距设定 %2 次　转向 %3 次　调头 %4 次")
        .arg(program.Strokes)
        .arg(program.Settings)
        .arg(program.QuarterTurns)
        .arg(program.EndForEndTurns);
}

// The hint trades work for pieces: the estimator choosing between the plans
// sees both plans' work, whichever of them the sheet is for.
QStringList workLines(const ShownLayout& shown, bool guillotineShown,
                      const CuttingSheetPage& page) {
    if (shown.Guillotine.Blocks.empty()) {
        return {};
    }
    const CuttingSheet arrangement =
        guillotineShown ? ArrangementCuttingSheet(shown.Inputs, shown.State) : page.Sheet;
    if (shown.Guillotine.Count <= arrangement.Count || arrangement.Blocks.empty()) {
        return {};
    }
    const CutProgram own = guillotineShown ? MakeCutProgram(arrangement) : page.Program;
    const CutProgram other =
        guillotineShown ? page.Program
                        : MakeCutProgram(GuillotineCuttingSheet(shown.Inputs, shown.Guillotine));
    return {QStringLiteral("原切法：") + totalsOf(own),
            QStringLiteral("另一种切法：") + totalsOf(other),
            QStringLiteral("另一种切法") +
                QString::fromStdString(
                    ExtraWorkText(shown.Guillotine.Count - arrangement.Count, own, other))};
}

} // namespace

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
    page.Program = MakeCutProgram(page.Sheet);
    for (const std::string& note :
         CountNotes(page.Sheet.Count, shown.Optimum, shown.OptimumProven, shown.Gains)) {
        page.Notes << QString::fromStdString(note);
    }
    page.Work = workLines(shown, guillotineShown, page);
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

// Pieces smaller than this on paper are drawn as their block's area.
constexpr double SmallestDrawnPiece = 1.0;

// Where things stand on the pages, in millimetres.
constexpr double DrawingLeft = 12;
constexpr double DrawingTop = 47;
constexpr double DrawingWidth = 180;
constexpr double DrawingHeight = 151;
constexpr double TableLeft = 198;
constexpr double TableTop = 47;
constexpr double TableWidth = 87;
constexpr double TableBottom = 147;
constexpr double MarksTop = 148;
constexpr double FooterTop = 161;
constexpr double PageBottom = 198;
constexpr double RowHeight = 4.0;
constexpr double FirstRowsTop = TableTop + 14.5;
constexpr int FirstPageRows = int((TableBottom - FirstRowsTop) / RowHeight);
constexpr double FurtherRowsTop = 35.5;
constexpr int FurtherColumns = 3;
constexpr double ColumnGap = 6;
constexpr int FurtherRows = int((PageBottom - FurtherRowsTop) / RowHeight);
constexpr int FurtherPageRows = FurtherColumns * FurtherRows;

constexpr double TableFont = 2.8;
// The cut table's room for the stocks of a row, in millimetres.
constexpr double StockRoom = 23.5;
constexpr double LabelFont = 2.6;
// Around a label's digits, so that nothing touches them.
constexpr double LabelPad = 0.4;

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

QString number(std::int64_t value) {
    return QString::number(value);
}

// Device pixels per page millimetre, and where the page's corner lies, for
// the page as large as fits in the device's paint area, centred.
double scaleOf(const QPaintDevice& device) {
    return std::min(double(device.width()) / PageLength, double(device.height()) / PageWidth);
}

QPointF originOf(const QPaintDevice& device, double k) {
    return QPointF((device.width() - PageLength * k) / 2, (device.height() - PageWidth * k) / 2);
}

QString jobLine(const LayoutInputs& in) {
    return QStringLiteral("上机纸张：长：%1　宽：%2").arg(number(in.SL), number(in.SW));
}

QString pieceLine(const LayoutInputs& in) {
    return QStringLiteral("印品大小：长：%1　宽：%2").arg(number(in.PA), number(in.PB));
}

QString pageNumber(int index, int count) {
    return QStringLiteral("第 %1 页，共 %2 页").arg(index + 1).arg(count);
}

void drawHeader(PagePainter& p, const CuttingSheetPage& page, int pages) {
    const LayoutInputs& in = page.Inputs;
    p.setFont(8, true);
    p.text(12, 10, QStringLiteral("印刷开版"), Qt::AlignLeft | Qt::AlignTop);
    p.setFont(3);
    p.text(285, 11, QStringLiteral("Tolvane"), Qt::AlignRight | Qt::AlignTop, Qt::darkGray);
    p.text(285, 16, QStringLiteral("尺寸单位：毫米"), Qt::AlignRight | Qt::AlignTop);
    if (pages > 1) {
        p.text(285, 28.5, pageNumber(0, pages), Qt::AlignRight | Qt::AlignTop);
    }

    // The job, captioned as the window captions its fields.
    p.setFont(3.5);
    const double row1 = 23;
    const double row2 = 28.5;
    p.text(12, row1, jobLine(in), Qt::AlignLeft | Qt::AlignTop);
    p.text(100, row1, pieceLine(in), Qt::AlignLeft | Qt::AlignTop);
    p.text(12, row2, QStringLiteral("出　　血：%1").arg(number(in.BL)),
           Qt::AlignLeft | Qt::AlignTop);
    p.text(100, row2, QStringLiteral("纵向咬口：%1").arg(number(in.GL)),
           Qt::AlignLeft | Qt::AlignTop);
    p.text(188, row2, QStringLiteral("横向咬口：%1").arg(number(in.GW)),
           Qt::AlignLeft | Qt::AlignTop);

    p.setFont(4, true);
    p.text(12, 35, page.ResultLine, Qt::AlignLeft | Qt::AlignTop, ResultColour);

    // Whether the count is the most there is, and what would gain more.
    p.setFont(2.8);
    p.text(12, 39.8, page.Notes.join(QStringLiteral("　")), Qt::AlignLeft | Qt::AlignTop,
           Qt::darkGray);

    p.setPen(Qt::black, 0.3);
    p.line(12, 43, 285, 43);
}

// The pages after the first carry the job in short, so a loose page still
// says which sheet it belongs to.
void drawFurtherHeader(PagePainter& p, const CuttingSheetPage& page, int index, int pages) {
    const LayoutInputs& in = page.Inputs;
    p.setFont(6, true);
    p.text(12, 9, QStringLiteral("印刷开版　刀序（续）"), Qt::AlignLeft | Qt::AlignTop);
    p.setFont(3);
    p.text(285, 10, QStringLiteral("Tolvane"), Qt::AlignRight | Qt::AlignTop, Qt::darkGray);
    p.text(285, 15, pageNumber(index, pages), Qt::AlignRight | Qt::AlignTop);
    p.text(12, 18,
           jobLine(in) + QStringLiteral("　") + pieceLine(in) +
               QStringLiteral("　出血：%1　纵向咬口：%2　横向咬口：%3")
                   .arg(number(in.BL), number(in.GL), number(in.GW)),
           Qt::AlignLeft | Qt::AlignTop);
    p.setFont(3.2, true);
    p.text(12, 23, page.ResultLine, Qt::AlignLeft | Qt::AlignTop, ResultColour);
    p.setPen(Qt::black, 0.3);
    p.line(12, 28.5, 285, 28.5);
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

// The labels of one edge's knife positions, measured: as wide as their
// digits run, as high as their digits stand, with a little air around.
std::vector<EdgeLabel> edgeLabels(const std::vector<std::int32_t>& cuts, const Measure& measure,
                                  double start, double scale) {
    const QRectF digits = measure.digits(LabelFont);
    std::vector<EdgeLabel> labels;
    labels.reserve(cuts.size());
    for (const std::int32_t cut : cuts) {
        const double width = measure.size(number(cut), LabelFont).width();
        labels.push_back({start + cut * scale, QSizeF(width, digits.height() + LabelPad)});
    }
    return labels;
}

// Room for the width figure at the right and the length figure below.
double reserveRight(const CuttingSheetPage& page, const Measure& measure) {
    return 3.5 + measure.size(number(page.Sheet.SheetWidth), 3).width() + 1.5;
}

double reserveBottom(const Measure& measure) {
    return 3.5 + measure.size(QStringLiteral("0"), 3).height() + 1;
}

// The labels' styles, sparest first: the first that holds every label of
// both edges is used; the left edge's labels already stand across it.
const EdgeLabelStyle TopStyles[] = {{1, false}, {2, false}, {1, true}, {2, true}};
const EdgeLabelStyle LeftStyles[] = {{1, false}, {2, false}, {2, false}, {2, false}};

} // namespace

SheetDrawing layOutSheetDrawing(const CuttingSheetPage& page, QPaintDevice& device) {
    const Measure measure(page.Font, device, scaleOf(device));
    const CuttingSheet& sheet = page.Sheet;
    const bool topDrawn = sheet.LengthCuts.size() <= MostDrawnCuts;
    const bool leftDrawn = sheet.WidthCuts.size() <= MostDrawnCuts;
    const std::vector<std::int32_t> none;
    const std::vector<std::int32_t>& along = topDrawn ? sheet.LengthCuts : none;
    const std::vector<std::int32_t>& across = leftDrawn ? sheet.WidthCuts : none;
    const double SL = std::max(1, sheet.SheetLength);
    const double SW = std::max(1, sheet.SheetWidth);
    const std::vector<EdgeLabel> sizes = edgeLabels(along, measure, 0, 0);
    const std::vector<EdgeLabel> leftSizes = edgeLabels(across, measure, 0, 0);

    // The depth the labels need sets the room left for the sheet, so the
    // positions are measured afresh for every style tried.
    const auto attempt = [&](std::size_t level) {
        SheetDrawing drawing;
        drawing.TopDrawn = topDrawn;
        drawing.LeftDrawn = leftDrawn;
        const double top = edgeLabelDepth(SheetEdge::Top, sizes, TopStyles[level]);
        const double left = edgeLabelDepth(SheetEdge::Left, leftSizes, LeftStyles[level]);
        const double room = DrawingWidth - left - reserveRight(page, measure);
        const double roomHigh = DrawingHeight - top - reserveBottom(measure);
        const double scale = std::max(0.0, std::min(room / SL, roomHigh / SW));
        drawing.Scale = scale;
        drawing.Sheet = QRectF(DrawingLeft + left + (room - SL * scale) / 2, DrawingTop + top,
                               SL * scale, SW * scale);
        const QRectF& s = drawing.Sheet;
        // The top labels keep right of the left edge's labels and short of
        // the width figure; the left ones above the length figure.
        const std::vector<EdgeLabel> topLabels = edgeLabels(along, measure, s.left(), scale);
        const std::vector<EdgeLabel> leftLabels = edgeLabels(across, measure, s.top(), scale);
        for (std::size_t tried = 0; tried <= level; ++tried) {
            drawing.TopStyle = TopStyles[tried];
            drawing.Top = placeEdgeLabels(SheetEdge::Top, s.top(), s.left() - 1, s.right() + 3,
                                          topLabels, TopStyles[tried]);
            if (drawing.Top.Complete &&
                edgeLabelDepth(SheetEdge::Top, sizes, TopStyles[tried]) <= top + 1e-9) {
                break;
            }
        }
        for (std::size_t tried = 0; tried <= level; ++tried) {
            drawing.Left = placeEdgeLabels(SheetEdge::Left, s.left(), DrawingTop, s.bottom(),
                                           leftLabels, LeftStyles[tried]);
            if (drawing.Left.Complete) {
                break;
            }
        }
        return drawing;
    };
    const auto labelled = [](const SheetDrawing& d) {
        return int(d.Top.Complete) + int(d.Left.Complete);
    };
    // The sparest style that labels both edges; failing that, the sparest
    // that labels as many, which leaves the sheet drawn largest.
    SheetDrawing best = attempt(0);
    for (std::size_t level = 1; level < std::size(TopStyles) && labelled(best) < 2; ++level) {
        SheetDrawing next = attempt(level);
        if (labelled(next) > labelled(best)) {
            best = std::move(next);
        }
    }
    return best;
}

namespace {

// The turning line of a 自翻版 or 天地翻 sheet, named where it meets the
// far edge, and a bar on each edge the press grips.
void drawTurning(PagePainter& p, const CuttingSheetPage& page, const SheetDrawing& drawing) {
    const PrintMethod method = *page.Turning;
    const QRectF& s = drawing.Sheet;
    const bool tumble = method == PrintMethod::WorkAndTumble;
    const double at = TurningLinePosition(page.Inputs, method) * drawing.Scale;
    const QColor lineColour(160, 0, 160);
    p.setFont(2.8, true);
    const QString name = QString::fromStdString(TurningLineName(method));
    const QSizeF size = p.textSize(name);
    p.setPen(lineColour, 0.4, Qt::DashDotLine);
    if (tumble) {
        p.line(s.left() - 2, s.top() + at, s.right() + 2, s.top() + at);
        const double x = s.right() - size.width() - 1.5;
        p.fill(x - 0.5, s.top() + at - size.height() - 0.4, size.width() + 1, size.height(),
               Qt::white);
        p.text(x, s.top() + at - 0.4, name, Qt::AlignLeft | Qt::AlignBottom, lineColour);
    } else {
        p.line(s.left() + at, s.top() - 2, s.left() + at, s.bottom() + 2);
        const double y = s.bottom() - size.height() - 1.5;
        p.fill(s.left() + at + 0.4, y, size.width() + 1, size.height(), Qt::white);
        p.text(s.left() + at + 0.9, y, name, Qt::AlignLeft | Qt::AlignTop, lineColour);
    }
    // 自翻版 grips the top edge both times; 天地翻 the top, then the bottom.
    p.setFont(2.4);
    const QString grip = QStringLiteral("咬口");
    const QSizeF gripSize = p.textSize(grip);
    for (const bool bottom : {false, true}) {
        if (bottom && !tumble) {
            break;
        }
        const double y = bottom ? s.bottom() - 0.35 : s.top() + 0.35;
        p.setPen(Qt::black, 0.7);
        p.line(s.left(), y, s.right(), y);
        const double ty = bottom ? s.bottom() - 1.2 - gripSize.height() : s.top() + 1.2;
        p.fill(s.left() + 1.5, ty, gripSize.width() + 1, gripSize.height(), Qt::white);
        p.text(s.left() + 2, ty, grip, Qt::AlignLeft | Qt::AlignTop);
    }
}

// The gripper margin the mirror adds on the far side; empty for a sheet
// printed any other way.
SheetRect mirroredGripper(const CuttingSheetPage& page) {
    return page.Turning ? MirroredGripper(page.Inputs, *page.Turning) : SheetRect{};
}

void drawSheet(PagePainter& p, const CuttingSheetPage& page, const SheetDrawing& drawing) {
    const CuttingSheet& sheet = page.Sheet;
    const double scale = drawing.Scale;
    const double x0 = drawing.Sheet.left();
    const double y0 = drawing.Sheet.top();
    const double w = drawing.Sheet.width();
    const double h = drawing.Sheet.height();

    p.fill(x0, y0, w, h, SheetColour);

    // Whatever no piece or gripper covers is waste, between blocks as at the
    // far edges, so the whole sheet is hatched first and the rest drawn over.
    if (!sheet.Blocks.empty()) {
        p.hatch(x0, y0, w, h, WasteHatch, Hatch::Falling);
    }
    for (const SheetRect& strip :
         {sheet.LengthGripper(), sheet.WidthGripper(), mirroredGripper(page)}) {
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
    if (page.Turning) {
        drawTurning(p, page, drawing);
    }

    // Knife lines across the sheet, and each position's label off the top
    // or left edge, joined to its knife by a leader.
    const QRectF digits = p.measure().digits(LabelFont);
    p.setFont(LabelFont);
    for (const bool along : {true, false}) {
        if (!(along ? drawing.TopDrawn : drawing.LeftDrawn)) {
            continue;
        }
        const std::vector<std::int32_t>& cuts = along ? sheet.LengthCuts : sheet.WidthCuts;
        const EdgeLabelPlan& plan = along ? drawing.Top : drawing.Left;
        const double start = along ? x0 : y0;
        const double edge = along ? y0 : x0;
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            const double position = start + cuts[i] * scale;
            const auto at = [along](double pos, double across) {
                return along ? QPointF(pos, across) : QPointF(across, pos);
            };
            p.setPen(KnifeColour, 0.15, Qt::DashLine);
            for (const auto& [from, to] : knifeSpans(sheet, cuts[i], along)) {
                p.line(at(position, edge + from * scale), at(position, edge + to * scale));
            }
            p.setPen(KnifeColour, 0.15);
            if (!plan.Complete) {
                p.line(at(position, edge), at(position, edge - LeaderTick));
                continue;
            }
            const PlacedLabel& label = plan.Labels[i];
            p.polyline(label.Leader);
            // The digits sit in the middle of their box, whichever way up.
            const double below = digits.bottom() + LabelPad / 2;
            const bool upright = along && drawing.TopStyle.Upright;
            if (upright) {
                p.baselineText(label.Box.right() - below, label.Box.bottom(), number(cuts[i]),
                               true);
            } else {
                p.baselineText(label.Box.left(), label.Box.bottom() - below, number(cuts[i]),
                               false);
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

QString edgeName(StockEdge edge) {
    switch (edge) {
    case StockEdge::Left:
        return QStringLiteral("左边");
    case StockEdge::Right:
        return QStringLiteral("右边");
    case StockEdge::Top:
        return QStringLiteral("上边");
    case StockEdge::Bottom:
        break;
    }
    return QStringLiteral("下边");
}

// The stocks of one row: each name once, the strips of one block as a
// range ("第 4 块第 1–3 条").
QStringList stocksOf(const std::vector<Cut>& cuts, std::size_t first, std::size_t last) {
    static const QRegularExpression strip(QStringLiteral("^(.*)第 (\\d+) 条$"));
    struct Run {
        QString prefix; // the block's name, or the whole name when it is no strip
        qint64 from = -1;
        qint64 to = -1;
    };
    std::vector<Run> runs;
    for (std::size_t i = first; i <= last; ++i) {
        const QString name = QString::fromStdString(cuts[i].StockName);
        const QRegularExpressionMatch m = strip.match(name);
        Run run{name};
        if (m.hasMatch()) {
            run = {m.captured(1), m.captured(2).toLongLong(), m.captured(2).toLongLong()};
        }
        const auto same = std::find_if(runs.begin(), runs.end(), [&](const Run& r) {
            return r.prefix == run.prefix && (run.from < 0 ? r.from < 0 : r.from >= 0);
        });
        if (same == runs.end()) {
            runs.push_back(run);
        } else if (run.from >= 0 && (run.from == same->to + 1 || run.to == same->from - 1 ||
                                     (run.from >= same->from && run.from <= same->to))) {
            same->from = std::min(same->from, run.from);
            same->to = std::max(same->to, run.to);
        } else if (run.from >= 0) {
            runs.push_back(run);
        }
    }
    QStringList names;
    for (const Run& r : runs) {
        if (r.from < 0) {
            names << r.prefix;
        } else if (r.from == r.to) {
            names << QStringLiteral("%1第 %2 条").arg(r.prefix, number(r.from));
        } else {
            names << QStringLiteral("%1第 %2–%3 条").arg(r.prefix, number(r.from), number(r.to));
        }
    }
    return names;
}

// About how wide a text sets in the table's font, in millimetres: Chinese
// characters a full em, the rest a little over half. The row shrinks a text
// that still runs over.
double estimatedWidth(const QString& text) {
    double ems = 0;
    for (const QChar c : text) {
        ems += c.unicode() >= 0x2E80 ? 1.0 : 0.6;
    }
    return ems * TableFont;
}

QString turnText(bool quarter, bool endForEnd) {
    if (quarter && endForEnd) {
        return QStringLiteral("转90°调头");
    }
    return quarter ? QStringLiteral("转90°") : endForEnd ? QStringLiteral("调头") : QString();
}

struct Table {
    std::vector<CutTableRow> Rows;
    int Pages = 1;
};

Table tableOf(const CuttingSheetPage& page) {
    Table table;
    table.Rows = cutTableRows(page.Program);
    const int rows = int(table.Rows.size());
    if (rows > FirstPageRows) {
        table.Pages += (rows - FirstPageRows + FurtherPageRows - 1) / FurtherPageRows;
    }
    return table;
}

// Where the columns of the cut table stand, in millimetres from its left.
namespace column {
constexpr double Steps = 9; // right edge
constexpr double Stock = 10;
constexpr double Knife = 34;
constexpr double At = 49.5;      // right edge
constexpr double Setting = 57.5; // right edge
constexpr double Times = 58.5;
constexpr double Edge = 66.5;
constexpr double Turn = 72.5;
constexpr double TurnRoom = 12;
constexpr double Note = 85;
} // namespace column

void drawColumnHeads(PagePainter& p, double left, double top) {
    p.setFont(TableFont);
    const Qt::Alignment head = Qt::AlignLeft | Qt::AlignTop;
    p.text(left + column::Steps, top, QStringLiteral("刀序"), Qt::AlignRight | Qt::AlignTop,
           Qt::darkGray);
    p.text(left + column::Stock, top, QStringLiteral("料块"), head, Qt::darkGray);
    p.text(left + column::Knife, top, QStringLiteral("刀位"), head, Qt::darkGray);
    p.text(left + column::Setting, top, QStringLiteral("规距"), Qt::AlignRight | Qt::AlignTop,
           Qt::darkGray);
    p.text(left + column::Edge, top, QStringLiteral("靠规"), head, Qt::darkGray);
    p.text(left + column::Turn, top, QStringLiteral("转向"), head, Qt::darkGray);
    p.text(left + column::Note, top, QStringLiteral("注"), head, Qt::darkGray);
}

// A text set smaller where it would run into the next column.
// It keeps the row's baseline, so that the row reads as one line.
void fitted(PagePainter& p, double x, double y, const QString& text, double room) {
    const double wide = p.textSize(text).width();
    const double size = wide > room ? TableFont * room / wide : TableFont;
    p.setFont(size);
    p.text(x, y + p.measure().ascent(TableFont) - p.measure().ascent(size), text,
           Qt::AlignLeft | Qt::AlignTop);
    p.setFont(TableFont);
}

void drawRow(PagePainter& p, const CutTableRow& row, double left, double top) {
    p.setFont(TableFont);
    p.text(left + column::Steps, top, row.Steps, Qt::AlignRight | Qt::AlignTop);
    fitted(p, left + column::Stock, top, row.Stock, StockRoom);
    p.text(left + column::Knife, top, row.Knife, Qt::AlignLeft | Qt::AlignTop);
    p.text(left + column::At, top, row.At, Qt::AlignRight | Qt::AlignTop);
    p.text(left + column::Setting, top, row.Setting, Qt::AlignRight | Qt::AlignTop);
    fitted(p, left + column::Times, top, row.Times, column::Edge - column::Times - 0.5);
    fitted(p, left + column::Edge, top, row.Edge, column::Turn - column::Edge - 0.5);
    fitted(p, left + column::Turn, top, row.Turn, column::TurnRoom);
    p.text(left + column::Note, top, row.Note, Qt::AlignLeft | Qt::AlignTop, KnifeColour);
}

// What the operator can go by when the cuts are too many to list: where
// each block starts and its knife pitch along each edge.
QStringList pitchLines(const CuttingSheet& sheet) {
    QStringList lines;
    // Each line starts at the block's first cut: a sheet edge is never one.
    const auto firstCut = [&sheet](std::int32_t start, std::int32_t pitch) {
        return start + sheet.Bleed > 0 ? start + sheet.Bleed : pitch;
    };
    for (std::size_t i = 0; i < sheet.Blocks.size(); ++i) {
        const SheetBlock& b = sheet.Blocks[i];
        lines << QStringLiteral(
                     "第 %1 块：距左边 %2 起每 %3 一刀，%4 列；距上边 %5 起每 %6 一刀，%7 行")
                     .arg(number(std::int64_t(i) + 1), number(firstCut(b.Left, b.PieceWidth)),
                          number(b.PieceWidth), number(b.Columns),
                          number(firstCut(b.Top, b.PieceHeight)), number(b.PieceHeight),
                          number(b.Rows));
    }
    if (sheet.Bleed > 0) {
        lines << QStringLiteral("每张印品四边各修出血 %1。").arg(number(sheet.Bleed));
    }
    return lines;
}

void drawFirstTable(PagePainter& p, const CuttingSheetPage& page, const Table& table) {
    const CutProgram& program = page.Program;
    p.setFont(3.5, true);
    p.text(TableLeft, TableTop, QStringLiteral("刀序"), Qt::AlignLeft | Qt::AlignTop);
    p.setFont(2.6);
    if (program.Listed && !program.Cuts.empty()) {
        p.text(TableLeft + TableWidth, TableTop + 0.8,
               QStringLiteral("刀数 %1　规距设定 %2 次　转向 %3 次　调头 %4 次")
                   .arg(number(program.Strokes), number(program.Settings),
                        number(program.QuarterTurns), number(program.EndForEndTurns)),
               Qt::AlignRight | Qt::AlignTop, Qt::darkGray);
    }
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    double y = TableTop + 6;
    const auto say = [&](const QString& line) {
        p.text(TableLeft, y, line, left);
        y += 4.5;
    };
    if (page.Sheet.Blocks.empty()) {
        p.setFont(3);
        say(QStringLiteral("无可开印品，没有刀位。"));
        return;
    }
    if (!program.Listed) {
        p.setFont(3);
        // 刀 counts the knife's strokes, as the listed table does; the cap
        // is on the cuts of single stocks, which is what a listing runs to.
        say(QStringLiteral("本版约需 %1 刀（逐料裁切 %2 次），")
                .arg(number(program.Strokes), number(program.CutCount)));
        say(QStringLiteral("多于 %1 次，刀序不逐刀列出，").arg(number(MostListedCuts)));
        say(QStringLiteral("也不能导出刀序 CSV。"));
        say(QStringLiteral("请按刀距裁切："));
        p.setFont(2.6);
        for (const QString& line : pitchLines(page.Sheet)) {
            fitted(p, TableLeft, y, line, TableWidth);
            p.setFont(2.6);
            y += 3.8;
            if (y > TableBottom) {
                break;
            }
        }
        return;
    }
    if (program.Cuts.empty()) {
        p.setFont(3);
        say(QStringLiteral("印品与纸张同大，无需裁切。"));
        return;
    }
    p.setFont(2.6);
    p.text(TableLeft, TableTop + 5.5,
           QStringLiteral("规距：刀口到靠规一边的距离；靠规：贴后规的一边"), left, Qt::darkGray);
    drawColumnHeads(p, TableLeft, TableTop + 10);
    for (int i = 0; i < FirstPageRows && i < int(table.Rows.size()); ++i) {
        drawRow(p, table.Rows[std::size_t(i)], TableLeft, FirstRowsTop + i * RowHeight);
    }
    // What the marks ask of the operator.
    p.setFont(2.4);
    p.text(TableLeft, MarksTop,
           QStringLiteral("转90°：印面朝上，从上看顺时针转四分之一圈；调头：前后对调；"), left,
           Qt::darkGray);
    p.text(TableLeft, MarksTop + 3.2,
           QStringLiteral("两者都有：逆时针转四分之一圈。× n：n 块料并排，一刀裁下。"), left,
           Qt::darkGray);
    p.text(TableLeft, MarksTop + 6.4,
           QStringLiteral("注　窄：废边不足 %1 毫米，压紧再裁；垫：规距小于 %2 毫米，后规加垫块。")
               .arg(number(SliverWidth), number(MinimumBackGauge)),
           left, Qt::darkGray);
}

void drawFurtherTable(PagePainter& p, const Table& table, int index) {
    const int first = FirstPageRows + (index - 1) * FurtherPageRows;
    for (int c = 0; c < FurtherColumns; ++c) {
        const int start = first + c * FurtherRows;
        if (start >= int(table.Rows.size())) {
            break;
        }
        const double left = 12 + c * (TableWidth + ColumnGap);
        drawColumnHeads(p, left, FurtherRowsTop - 4.5);
        for (int r = 0; r < FurtherRows && start + r < int(table.Rows.size()); ++r) {
            drawRow(p, table.Rows[std::size_t(start + r)], left, FurtherRowsTop + r * RowHeight);
        }
    }
}

void drawFooter(PagePainter& p, const CuttingSheet& sheet, const CutProgram& program,
                const QStringList& work, const SheetDrawing& drawing) {
    p.setFont(3);
    double y = FooterTop;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    // Where the labels could not all be placed, the table has every cut.
    const struct {
        bool drawn;
        bool complete;
        QString edge;
    } edges[] = {{drawing.TopDrawn, drawing.Top.Complete, QStringLiteral("上边")},
                 {drawing.LeftDrawn, drawing.Left.Complete, QStringLiteral("左边")}};
    for (const auto& e : edges) {
        if (!e.drawn) {
            p.text(
                TableLeft, y,
                QStringLiteral("%1刀位多于 %2 个，图上不画刀线。").arg(e.edge).arg(MostDrawnCuts),
                left);
            y += 4.5;
        } else if (!e.complete) {
            // Only a listed program can be gone by instead of the labels.
            p.text(TableLeft, y,
                   program.Listed
                       ? QStringLiteral("%1刀位太密，不逐一标注，以刀序为准。").arg(e.edge)
                       : QStringLiteral("%1刀位太密，不逐一标注，以刀距为准。").arg(e.edge),
                   left);
            y += 4.5;
        }
    }
    const auto strip = [](const WasteStrip& s) {
        return s.Size > 0 ? QStringLiteral("%1（%2 至 %3）")
                                .arg(number(s.Size), number(s.From), number(s.From + s.Size))
                          : QStringLiteral("无");
    };
    if (!sheet.Blocks.empty()) {
        p.text(TableLeft, y, QStringLiteral("右侧废边：") + strip(sheet.RightWaste), left);
        y += 4.5;
        p.text(TableLeft, y, QStringLiteral("下侧废边：") + strip(sheet.BottomWaste), left);
        y += 5;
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
        const double x = TableLeft + double(i % 2) * 26;
        const double top = y + double(i / 2) * 4.5;
        p.fill(x, top + 0.4, 5, 3, entries[i].fill);
        p.hatch(x, top + 0.4, 5, 3, entries[i].hatch, entries[i].over);
        p.frame(x, top + 0.4, 5, 3, entries[i].edge, 0.15);
        p.text(x + 6.5, top, entries[i].text, left);
    }
    const double knifeTop = y + 9;
    p.setPen(KnifeColour, 0.2, Qt::DashLine);
    p.line(TableLeft, knifeTop + 1.9, TableLeft + 5, knifeTop + 1.9);
    p.text(TableLeft + 6.5, knifeTop, QStringLiteral("刀位"), left);

    // The two plans' work, smaller where a line would run past the table.
    y = knifeTop + 5;
    for (const QString& line : work) {
        p.setFont(TableFont);
        fitted(p, TableLeft, y, line, TableWidth);
        y += 3.4;
    }
}

void drawPage(QPainter& painter, QPaintDevice& device, const CuttingSheetPage& page,
              const Table& table, int index) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double k = scaleOf(device);
    const QPointF origin = originOf(device, k);
    painter.fillRect(QRectF(origin, QSizeF(PageLength * k, PageWidth * k)), Qt::white);
    const Measure measure(page.Font, device, k);
    PagePainter p(painter, origin, measure);
    if (index == 0) {
        const SheetDrawing drawing = layOutSheetDrawing(page, device);
        drawHeader(p, page, table.Pages);
        drawSheet(p, page, drawing);
        drawFirstTable(p, page, table);
        drawFooter(p, page.Sheet, page.Program, page.Work, drawing);
    } else {
        drawFurtherHeader(p, page, index, table.Pages);
        drawFurtherTable(p, table, index);
    }
}

} // namespace

std::vector<CutTableRow> cutTableRows(const CutProgram& program) {
    std::vector<CutTableRow> rows;
    const std::vector<Cut>& cuts = program.Cuts;
    std::int32_t previousPass = -1;
    QStringList previousStocks;
    for (std::size_t first = 0; first < cuts.size();) {
        const Cut& c = cuts[first];
        // One stroke, one row: the operator keys its setting once and
        // counts one row per descent of the knife.
        std::size_t last = first;
        while (last + 1 < cuts.size() && cuts[last + 1].Stroke == c.Stroke) {
            ++last;
        }
        bool oneAxis = true;
        bool oneKnife = true;
        bool oneEdge = true;
        bool sliver = false;
        QStringList edges;
        // How many stocks take each turn, in the order they are met.
        std::vector<std::pair<QString, int>> turns;
        for (std::size_t i = first; i <= last; ++i) {
            oneAxis = oneAxis && cuts[i].Axis == c.Axis;
            oneKnife = oneKnife && cuts[i].Axis == c.Axis && cuts[i].Position == c.Position;
            oneEdge = oneEdge && cuts[i].AgainstGauge == c.AgainstGauge;
            sliver = sliver || cuts[i].Sliver;
            // Several edges are given by their first characters: "上/左".
            if (!edges.contains(edgeName(cuts[i].AgainstGauge).left(1))) {
                edges << edgeName(cuts[i].AgainstGauge).left(1);
            }
            const QString turn = turnText(cuts[i].Turned, cuts[i].EndForEnd);
            const auto same = std::find_if(turns.begin(), turns.end(),
                                           [&](const auto& t) { return t.first == turn; });
            if (same == turns.end()) {
                turns.emplace_back(turn, 1);
            } else {
                ++same->second;
            }
        }
        const QStringList names = stocksOf(cuts, first, last);
        // A stack named on the row before is not named again; a long one
        // goes on over lines of its own, each starting "+".
        QStringList lines;
        if (names.size() > 1 && previousPass == c.Pass && previousStocks == names) {
            lines << QStringLiteral("同上");
        } else {
            for (const QString& part : names) {
                const QString joined =
                    lines.isEmpty() ? part : lines.last() + QStringLiteral(" + ") + part;
                if (!lines.isEmpty() && estimatedWidth(joined + QStringLiteral(" +")) > StockRoom) {
                    lines.last() += QStringLiteral(" +");
                    lines << part;
                } else if (lines.isEmpty()) {
                    lines << part;
                } else {
                    lines.last() = joined;
                }
            }
        }
        previousPass = c.Pass;
        previousStocks = names;
        CutTableRow row;
        row.Steps = first == last
                        ? number(c.Step)
                        : QStringLiteral("%1–%2").arg(number(c.Step), number(cuts[last].Step));
        row.Stock = lines.value(0);
        // A stack's stocks lie in different places on the sheet: its row
        // gives the setting alone.
        if (oneAxis) {
            row.Knife = c.Axis == CutAxis::X ? QStringLiteral("距左边") : QStringLiteral("距上边");
        }
        if (oneKnife) {
            row.At = number(c.Position);
        }
        row.Setting = number(c.BackGauge);
        const std::size_t stocks = last - first + 1;
        if (stocks > 1) {
            row.Times = QStringLiteral("× %1").arg(stocks);
        }
        row.Edge = oneEdge ? edgeName(c.AgainstGauge) : edges.join(QStringLiteral("/"));
        if (turns.size() == 1) {
            row.Turn = turns.front().first;
        } else {
            // Stocks turned differently before one stroke: how many lie
            // which way, "3 条转90° + 5 条".
            QStringList parts;
            const QString unit = names.join(QString()).contains(QStringLiteral("条"))
                                     ? QStringLiteral("条")
                                     : QStringLiteral("块");
            for (const auto& [turn, count] : turns) {
                parts << QStringLiteral("%1 %2%3").arg(count).arg(unit, turn);
            }
            row.Turn = parts.join(QStringLiteral(" + "));
        }
        if (sliver) {
            row.Note += QStringLiteral("窄");
        }
        if (c.BackGauge < MinimumBackGauge) {
            row.Note += QStringLiteral("垫");
        }
        rows.push_back(row);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            CutTableRow more;
            more.Stock = QStringLiteral("+ ") + lines[i];
            rows.push_back(more);
        }
        first = last + 1;
    }
    return rows;
}

int cuttingSheetPageCount(const CuttingSheetPage& page) {
    return tableOf(page).Pages;
}

bool drawCuttingSheet(QPaintDevice& device, const CuttingSheetPage& page) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const Table table = tableOf(page);
    auto* paged = dynamic_cast<QPagedPaintDevice*>(&device);
    const int pages = paged != nullptr ? table.Pages : 1;
    for (int index = 0; index < pages; ++index) {
        if (index > 0 && !paged->newPage()) {
            painter.end();
            return false;
        }
        drawPage(painter, device, page, table, index);
    }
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

} // namespace tolvane
