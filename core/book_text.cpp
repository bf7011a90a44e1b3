#include "book_text.h"

#include "numeric.h"

namespace tolvane {

namespace {

constexpr const char* NoFigure = "—";
constexpr const char* SelfCoverCell = "自封面";

std::string perBook(const Fraction& total, std::int64_t quantity) {
    Fraction each = total;
    return each.dividedBy(quantity).roundedUpFixed(4).value_or("超出范围");
}

std::string colours(std::int32_t front, std::int32_t back) {
    return IntToStr(front) + "/" + IntToStr(back) + " 色";
}

} // namespace

const std::vector<std::string>& BookPlanHeader() {
    static const std::vector<std::string> header{
        "上机纸", "开数",   "帖",   "空白页", "印张",     "令数", "印刷机",
        "内文纸", "封面",   "印刷费", "版费", "装订后道", "合计", "每本",
    };
    return header;
}

std::vector<std::string> BookPlanCells(const BookJob& job, const BookEstimate& estimate,
                                       const BookPlan& plan) {
    std::vector<std::string> cells{SheetName(plan.Sheet)};
    if (!plan.Folds()) {
        cells.push_back(NoFigure);
        cells.push_back("折不成帖");
        cells.resize(BookPlanHeader().size(), NoFigure);
        return cells;
    }
    cells.push_back(IntToStr(plan.Imposition) + "开");
    cells.push_back(SectionPlanText(plan.Sections));
    cells.push_back(IntToStr(plan.Sections.Blanks));
    cells.push_back(FigureText(plan.Sheets, 4));
    if (!plan.PressIndex) {
        cells.push_back(NoFigure);
        cells.push_back("无合适机器");
        cells.resize(BookPlanHeader().size(), NoFigure);
        return cells;
    }
    cells.push_back(FigureText(plan.Reams, 5));
    cells.push_back(job.Presses[*plan.PressIndex].Name);
    cells.push_back(MoneyText(plan.TextPaper));
    // The cover's paper, printing and plates are in 合计: shown beside the
    // text's, so the row's columns add up to it.
    const std::optional<CoverRow>& cover = estimate.Common.CoverSheet;
    cells.push_back(estimate.Common.SelfCover       ? SelfCoverCell
                    : cover && cover->Total ? MoneyText(*cover->Total)
                                            : NoFigure);
    cells.push_back(MoneyText(plan.Printing));
    cells.push_back(MoneyText(plan.PlateCost));
    Fraction finishing = plan.Folding;
    finishing.plus(plan.Gathering).plus(plan.Binding).reduce();
    finishing.plus(estimate.Common.Lamination).reduce().plus(estimate.Common.Extras).reduce();
    cells.push_back(MoneyText(finishing));
    cells.push_back(plan.Total ? MoneyText(*plan.Total) : NoFigure);
    cells.push_back(plan.Total ? perBook(*plan.Total, job.Quantity) : NoFigure);
    return cells;
}

std::vector<std::string> BookPlanDetail(const BookJob& job, const BookPlan& plan) {
    std::vector<std::string> lines;
    if (!plan.Folds() || !plan.PressIndex) {
        return lines;
    }
    for (const SectionRun& run : plan.Sections.Runs) {
        std::string line = IntToStr(run.Pages) + "面 " + (run.WorkAndTurn ? "自翻" : "正反版");
        if (run.Count > 1) {
            line += " ×" + IntToStr(run.Count);
        }
        line += "：每帖上机纸 " + IntToStr(run.PressSheets) + " 张";
        if (run.PerSheet > 1) {
            line += "（一张出 " + IntToStr(run.PerSheet) + " 帖）";
        }
        line += "，每面印 " + IntToStr(run.PressSheets) + " 次，印版 ";
        // Under work-and-turn one set of plates prints both sides.
        line += run.WorkAndTurn ? IntToStr(run.Plates) + " 块（正反共用）"
                                : IntToStr(job.TextFront) + "+" + IntToStr(job.TextBack) + " 块";
        Fraction reams(run.PressSheets);
        reams.dividedBy(plan.Sheet.Parts).dividedBy(500);
        lines.push_back(line + "，用纸 " + FigureText(reams, 5) + " 令");
    }
    return lines;
}

std::string BookCoverText(const BookEstimate& estimate) {
    const BookCover& cover = estimate.Common.Cover;
    if (estimate.Common.SelfCover) {
        // A stitched book's spine is its fold; only the thickness matters, for the stitcher.
        return "自封面：封面与内文同纸同印，计入页码 4 面；书芯厚 " + DecimalText(cover.Spine) +
               " mm";
    }
    std::string text = "书脊 " + DecimalText(cover.Spine) + " mm，封面展开 " +
                       DecimalText(cover.SpreadWidth) + "×" + IntToStr(cover.SpreadHeight) +
                       " mm（含出血）";
    if (!estimate.Common.CoverSheet) {
        const bool fits = !estimate.CoverRows.empty() && estimate.CoverRows.front().PerSheet > 0;
        return text + (fits ? "，无合适机器印封面" : "，哪种上机纸都放不下封面");
    }
    const CoverRow& row = *estimate.Common.CoverSheet;
    return text + "，" + SheetName(row.Sheet) + " 每张 " + IntToStr(row.PerSheet) + " 个：纸 " +
           MoneyText(row.Paper) + " 元，印刷 " + MoneyText(row.Printing) + " 元，版 " +
           MoneyText(row.Plates) + " 元";
}

const std::vector<std::string>& BookQuoteHeader() {
    static const std::vector<std::string> header{
        "印数",         "印张",       "令数",           "内文纸（元）", "封面（元）",
        "印刷费（元）", "版费（元）", "装订后道（元）", "合计（元）",   "每本（元）",
        "上机纸",       "印刷机",     "更省",
    };
    return header;
}

std::vector<std::vector<std::string>> BookQuoteLines(const BookJob& job, const PressSheet& sheet,
                                                     const std::vector<std::int64_t>& quantities) {
    std::vector<std::vector<std::string>> lines;
    const std::vector<PressSheet> sheets = BookSheets();
    for (const std::int64_t quantity : quantities) {
        BookJob at = job;
        at.Quantity = quantity;
        const BookEstimate estimate = EstimateBook(at, sheets);
        const BookPlan* own = nullptr;
        for (const BookPlan& plan : estimate.Plans) {
            if (plan.Sheet.Kind == sheet.Kind && plan.Sheet.Parts == sheet.Parts) {
                own = &plan;
            }
        }
        std::vector<std::string> line{IntToStr(quantity)};
        if (own == nullptr || !own->Folds() || !own->PressIndex) {
            line.resize(BookQuoteFigures, NoFigure);
            line.push_back(SheetName(sheet));
            line.push_back(own != nullptr && own->Folds() ? "无合适机器" : "折不成帖");
            line.emplace_back();
            lines.push_back(line);
            continue;
        }
        const std::vector<std::string> cells = BookPlanCells(at, estimate, *own);
        // 印张, 令数, then 内文纸 to 每本 as the window's row shows them.
        line.push_back(cells[4]);
        line.push_back(cells[5]);
        line.insert(line.end(), cells.begin() + 7, cells.end());
        line.push_back(SheetName(sheet));
        line.push_back(cells[6]); // 印刷机
        const BookPlan& best = estimate.Plans.front();
        std::string cheaper;
        // By the totals as shown, in fen, so the reader's own sum agrees.
        const auto fen = [](const Fraction& total) -> std::optional<std::int64_t> {
            const auto shown = ReadDecimal(MoneyText(total), 2, '.');
            if (!shown || shown->Places != 2) {
                return std::nullopt;
            }
            return shown->Units;
        };
        if (own->Total && best.Total && &best != own) {
            const auto ownFen = fen(*own->Total);
            const auto bestFen = fen(*best.Total);
            if (ownFen && bestFen && *bestFen < *ownFen) {
                cheaper = SheetName(best.Sheet) + "，少 " +
                          MoneyText(Fraction(*ownFen - *bestFen).dividedBy(100)) + " 元";
            }
        }
        line.push_back(cheaper);
        lines.push_back(line);
    }
    return lines;
}

std::string BookDescription(const BookJob& job) {
    std::string size = IntToStr(job.TrimWidth) + "×" + IntToStr(job.TrimHeight);
    for (const TrimPick& pick : TrimPicks()) {
        if (pick.Width == job.TrimWidth && pick.Height == job.TrimHeight) {
            // "正度 16开" is written 16开; A4 and A5 are their own names.
            const auto space = pick.Name.find(' ');
            size = (space == std::string::npos ? pick.Name : pick.Name.substr(space + 1)) + " (" +
                   size + ")";
            break;
        }
    }
    std::string text = size + "，内文 " + IntToStr(job.Pages) + " 面 " +
                       DecimalText(job.Text.Grammage) + " 克" + job.Text.Name + " " +
                       colours(job.TextFront, job.TextBack) +
                       (job.SelfCover ? "，自封面"
                                      : "，封面 " + DecimalText(job.Cover.Grammage) + " 克" +
                                            job.Cover.Name + " " +
                                            colours(job.CoverFront, job.CoverBack));
    if (!job.Finishing.LaminationName.empty()) {
        text += " " + job.Finishing.LaminationName;
    }
    return text + "，" + BindingName(job.Bind);
}

} // namespace tolvane
