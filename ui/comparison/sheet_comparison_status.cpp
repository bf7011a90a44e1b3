#include "sheet_comparison_window.h"

#include "print_prices_editor.h"
#include "quote_window.h"
#include "sheet_comparison_internal.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace tolvane {

using namespace sheet_comparison_detail;

void SheetComparisonWindow::showUnreadable(const QString& message) {
    FStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
    FStatus->setText(message + QStringLiteral("。表格仍是上次的结果。"));
    if (QuoteWindow* open = quote()) {
        open->setProblem(QStringLiteral("选纸比较的输入无法读取（%1）").arg(message));
    }
}

void SheetComparisonWindow::showStatus(const ComparisonJob& job, const QString& pricesProblem) {
    FStatus->setStyleSheet(QString());
    const bool pending = std::any_of(FRows.begin(), FRows.end(),
                                     [](const ComparisonRow& row) { return row.Pending; });
    const QString searching =
        pending ? QStringLiteral("另一种切法还在计算，算完表格自动更新。") : QString();
    const bool halved = std::any_of(FRows.begin(), FRows.end(),
                                    [](const ComparisonRow& row) { return row.Half.has_value(); });
    const QString even =
        halved ? QStringLiteral("%1：正面和背面各占半张，拼数按半张拼版的两倍计，见排法。")
                     .arg(FMethod->currentText())
               : QString();
    if (!FBlocked.isEmpty()) {
        // Never a total that leaves a line out: the cells it feeds say so.
        FStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
        FStatus->setText(FBlocked +
                         QStringLiteral("。其他、合计、每件合计待更正，不能复制、导出或做报价单；"
                                        "各行仍按其余费用排列（其他费用每种纸都一样）。") +
                         even + searching);
    } else if (RanksByTotal(job) && !FPrices->leftOut().isEmpty()) {
        FStatus->setText(QStringLiteral("印刷价格不全（%1）：按每件合计从低到高排列，"
                                        "只用其余的机器；无合适机器和放不下的排在最后。")
                             .arg(pricesProblem) +
                         even + searching);
    } else if (RanksByTotal(job)) {
        FStatus->setText(QStringLiteral("按每件合计（纸张＋印刷＋印版＋其他）从低到高排列，"
                                        "印刷价格完整；无合适机器和放不下的排在最后。") +
                         even + searching);
    } else if (job.TonnePrice) {
        FStatus->setText(QStringLiteral("印刷价格不全（%1）：按每件纸价从低到高排列，"
                                        "放不下的排在最后。")
                             .arg(pricesProblem) +
                         even + searching);
    } else {
        FStatus->setText(QStringLiteral("未填吨价：按用纸面积从少到多排列（任何吨价下顺序都相同），"
                                        "放不下的排在最后；填上吨价才按每件合计排列。") +
                         even + searching);
    }
}

} // namespace tolvane
