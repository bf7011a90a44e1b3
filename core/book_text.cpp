#include "book_text.h"

#include "numeric.h"

namespace tolvane {

namespace {

constexpr const char* NoFigure = "—";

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
        "上机纸", "开数",   "帖",   "空白页",   "印张", "令数", "印刷机",
        "内文纸", "印刷费", "版费", "装订后道", "合计", "每本",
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

std::string BookCoverText(const BookEstimate& estimate) {
    const BookCover& cover = estimate.Common.Cover;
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
                       colours(job.TextFront, job.TextBack) + "，封面 " +
                       DecimalText(job.Cover.Grammage) + " 克" + job.Cover.Name + " " +
                       colours(job.CoverFront, job.CoverBack);
    if (!job.Finishing.LaminationName.empty()) {
        text += " " + job.Finishing.LaminationName;
    }
    return text + "，" + BindingName(job.Bind);
}

} // namespace tolvane
