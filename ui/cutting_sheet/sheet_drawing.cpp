// The sheet drawn to scale: grippers, bleed, pieces, waste, the turning
// line of a turned sheet, the knife lines and the sheet's dimensions.

#include "cutting_sheet_internal.h"

#include "work_and_turn.h"

namespace tolvane {

using namespace sheet_internal;

namespace {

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

} // namespace

void sheet_internal::drawSheet(PagePainter& p, const CuttingSheetPage& page,
                               const SheetDrawing& drawing) {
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

} // namespace tolvane
