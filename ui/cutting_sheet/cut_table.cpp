// The cut table: one row per stroke of the knife, the stocks it cuts and
// how they lie, laid out on the first page and continued on further ones.

#include "cutting_sheet_internal.h"

#include <QRegularExpression>

#include <set>

namespace tolvane {

using namespace sheet_internal;

namespace {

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

} // namespace

// A text set smaller where it would run into the next column.
// It keeps the row's baseline, so that the row reads as one line.
void sheet_internal::fitted(PagePainter& p, double x, double y, const QString& text, double room) {
    const double wide = p.textSize(text).width();
    const double size = wide > room ? TableFont * room / wide : TableFont;
    p.setFont(size);
    p.text(x, y + p.measure().ascent(TableFont) - p.measure().ascent(size), text,
           Qt::AlignLeft | Qt::AlignTop);
    p.setFont(TableFont);
}

void sheet_internal::drawFirstTable(PagePainter& p, const CuttingSheetPage& page,
                                    const Table& table) {
    const CutProgram& program = page.Program;
    p.setFont(3.5, true);
    p.text(TableLeft, TableTop, QStringLiteral("刀序"), Qt::AlignLeft | Qt::AlignTop);
    p.setFont(2.6);
    if (program.Listed && !program.Cuts.empty()) {
        // With the lift known, the totals say what the turns take in hand:
        // a pile is turned as one, loose stocks one by one.
        QString totals = QStringLiteral("刀数 %1　规距设定 %2 次　转向 %3 次　调头 %4 次")
                             .arg(number(program.Strokes), number(program.Settings),
                                  number(program.QuarterTurns), number(program.EndForEndTurns));
        const QString handling = QString::fromStdString(TurnHandlingText(program));
        if (page.Lift.known() && !handling.isEmpty()) {
            totals += QStringLiteral("（%1）").arg(handling);
        }
        // Set smaller where it would run into the heading.
        const double room = TableWidth - 10;
        const double wide = p.textSize(totals).width();
        if (wide > room) {
            p.setFont(2.6 * room / wide);
        }
        p.text(TableLeft + TableWidth, TableTop + 0.8, totals, Qt::AlignRight | Qt::AlignTop,
               Qt::darkGray);
        p.setFont(2.6);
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
    // The rule the piles follow, or that nothing is piled for want of the lift.
    p.setFont(2.4);
    const QString rule = QString::fromStdString(LiftRuleText(page.Lift));
    const double ruleWide = p.textSize(rule).width();
    if (ruleWide > TableWidth) {
        p.setFont(2.4 * TableWidth / ruleWide);
    }
    p.text(TableLeft, MarksTop + 9.6, rule, left, Qt::darkGray);
}

void sheet_internal::drawFurtherTable(PagePainter& p, const Table& table, int index) {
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
        // A stock of no pile (0) lies loose.
        std::set<std::int32_t> piled;
        std::size_t piles = 0;
        for (std::size_t i = first; i <= last; ++i) {
            piles += cuts[i].Pile == 0 || piled.insert(cuts[i].Pile).second ? 1 : 0;
        }
        if (piles < stocks) {
            row.Times = QStringLiteral("%1 叠").arg(piles);
        } else if (stocks > 1) {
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

} // namespace tolvane
