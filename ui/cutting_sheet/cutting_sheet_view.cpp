#include "cutting_sheet_view.h"

#include "cutting_sheet_internal.h"

#include <QPagedPaintDevice>

namespace tolvane {

using namespace sheet_internal;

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

// Both plans' totals, and what the hint's costs beyond the page's.
QStringList workLinesOf(std::int64_t morePieces, const CutProgram& own, const CutProgram& other) {
    return {QStringLiteral("原切法：") + totalsOf(own),
            QStringLiteral("另一种切法：") + totalsOf(other),
            QStringLiteral("另一种切法") +
                QString::fromStdString(ExtraWorkText(morePieces, own, other))};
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
    const CutProgram own = guillotineShown ? MakeCutProgram(arrangement, page.Lift) : page.Program;
    const CutProgram other =
        guillotineShown
            ? page.Program
            : MakeCutProgram(GuillotineCuttingSheet(shown.Inputs, shown.Guillotine), page.Lift);
    return workLinesOf(shown.Guillotine.Count - arrangement.Count, own, other);
}

} // namespace

QStringList quickWorkLines(const ShownLayout& shown) {
    if (shown.Guillotine.Blocks.empty()) {
        return {};
    }
    const CuttingSheet arrangement = ArrangementCuttingSheet(shown.Inputs, shown.State);
    if (shown.Guillotine.Count <= arrangement.Count || arrangement.Blocks.empty()) {
        return {};
    }
    const std::optional<CutProgram> own = QuickCutProgram(arrangement);
    if (!own) {
        return {};
    }
    const std::optional<CutProgram> other =
        QuickCutProgram(GuillotineCuttingSheet(shown.Inputs, shown.Guillotine));
    if (!other) {
        return {};
    }
    return workLinesOf(shown.Guillotine.Count - arrangement.Count, *own, *other);
}

CuttingSheetPage cuttingSheetPage(const ShownLayout& shown, bool guillotineShown, const QFont& font,
                                  const CutLift& lift) {
    CuttingSheetPage page;
    page.Inputs = shown.Inputs;
    page.Font = font;
    page.Lift = lift;
    if (guillotineShown && !shown.Guillotine.Blocks.empty()) {
        page.Sheet = GuillotineCuttingSheet(shown.Inputs, shown.Guillotine);
        page.ResultLine =
            QString::fromStdString(GuillotineResultLine(shown.Inputs, shown.Guillotine));
    } else {
        page.Sheet = ArrangementCuttingSheet(shown.Inputs, shown.State);
        page.ResultLine = shown.ResultLine;
    }
    page.Program = MakeCutProgram(page.Sheet, lift);
    for (const std::string& note :
         CountNotes(page.Sheet.Count, shown.Optimum, shown.OptimumProven, shown.Gains)) {
        page.Notes << QString::fromStdString(note);
    }
    page.Work = workLines(shown, guillotineShown, page);
    return page;
}

Table sheet_internal::tableOf(const CuttingSheetPage& page) {
    Table table;
    table.Rows = cutTableRows(page.Program);
    const int rows = int(table.Rows.size());
    if (rows > FirstPageRows) {
        table.Pages += (rows - FirstPageRows + FurtherPageRows - 1) / FurtherPageRows;
    }
    return table;
}

namespace {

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
