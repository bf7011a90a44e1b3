// Where the knife positions' labels stand along the top and left edges,
// and how large the sheet is drawn with the room they leave.

#include "cutting_sheet_internal.h"

namespace tolvane {

using namespace sheet_internal;

namespace {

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

} // namespace tolvane
