#include "sheet_comparison_window.h"

#include "UntCal.h"
#include "customer_quote.h"
#include "print_prices_editor.h"
#include "quote_window.h"
#include "sheet_comparison_internal.h"
#include "table_text.h"
#include "window_parts.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace tolvane {

using namespace sheet_comparison_detail;

QuoteWindow* SheetComparisonWindow::quote() const {
    return findChild<QuoteWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

void SheetComparisonWindow::updateQuote() {
    QuoteWindow* const open = quote();
    if (open == nullptr || !FJob || FStale) {
        return;
    }
    const std::vector<PressSheet> sheets = sheetsToCompare();
    const QString key = pressSheetKey(open->sheet());
    if (std::none_of(sheets.begin(), sheets.end(),
                     [&key](const PressSheet& s) { return pressSheetKey(s) == key; })) {
        open->setProblem(QStringLiteral("报价单的上机纸已从选纸比较中删除"));
        return;
    }
    open->setDescription(jobDescription());
    open->setJob(*FJob, open->sheet(), sheets, jobLines(), FBlocked);
}

QString SheetComparisonWindow::jobDescription() const {
    std::vector<std::string> finishing;
    for (const ExtraCostTexts& line : extraCostTexts()) {
        finishing.push_back(line.Name);
    }
    const std::int32_t front = FFrontColours->currentIndex();
    const std::int32_t back = FMethod->currentIndex() == 0 ? 0 : FBackColours->currentIndex();
    return QString::fromStdString(SheetJobDescription(
        FJob->Layout.PA, FJob->Layout.PB, FJob->Grammage,
        FPaperName->text().trimmed().toStdString(), front, back, finishing));
}

TextTable SheetComparisonWindow::jobLines() const {
    TextTable lines;
    for (const auto& line : exportedTable()) {
        if (line.empty()) {
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

bool SheetComparisonWindow::refuseStaleTable(const QString& what) {
    if (!FStale && FBlocked.isEmpty()) {
        return false;
    }
    FStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
    if (FStale) {
        // Figures of an input no longer shown would be pasted as if current.
        FStatus->setText(QStringLiteral("未%1：有输入无法读取，表格仍是上次可读输入的结果。"
                                        "请先改正标红的输入。")
                             .arg(what));
    } else {
        // Totals that leave a line out would be pasted as if complete.
        FStatus->setText(
            QStringLiteral("未%1：%2。其他、合计、每件合计待更正，请先改正标红的其他费用。")
                .arg(what, FBlocked));
    }
    return true;
}

TextTable SheetComparisonWindow::exportedTable() const {
    const LayoutInputs in = FForm->layoutInputs();
    const auto text = [](const QString& t) { return t.toStdString(); };
    QString extras;
    for (const ExtraCostTexts& line : extraCostTexts()) {
        QString unit = QString::fromStdString(ExtraUnitText(line.Unit));
        unit.remove(0, 1); // 每件 -> 元/件
        // An empty amount is read as 0, and said so.
        const auto amount = [](const std::string& typed) {
            const QString text = QString::fromStdString(typed).trimmed();
            return text.isEmpty() ? QStringLiteral("0") : text;
        };
        extras += QStringLiteral("%1%2 %3 元 + %4 元/%5")
                      .arg(extras.isEmpty() ? QString() : QStringLiteral("；"),
                           QString::fromStdString(line.Name), amount(line.Fixed), amount(line.Rate),
                           unit);
    }
    // The job first, so a pasted table can be checked later.
    TextTable table{
        {"印件", text(QStringLiteral("%1×%2 毫米，出血 %3 毫米，纵向咬口 %4 毫米，横向咬口 %5 毫米")
                          .arg(in.PA)
                          .arg(in.PB)
                          .arg(in.BL)
                          .arg(in.GL)
                          .arg(in.GW))},
        {"数量", text(FQuantity->text())},
        {"加放率（%）", text(FSpoilage->text())},
        {"校版张数", text(FMakeReady->text())},
        {"克重", text(FGrammage->text())},
        {"吨价", text(FTonnePrice->text())},
        {"印刷", text(QStringLiteral("正面 %1 色，背面 %2 色，%3")
                          .arg(FFrontColours->currentText(), FBackColours->currentText(),
                               FMethod->currentText()))},
        {"其他费用", text(extras.isEmpty() ? QStringLiteral("无") : extras)},
        {"排列", text(FStatus->text())},
        // A pasted table is read later: it says how its printing was charged.
        {"印刷计价", text(FPrices->conventionsText())},
        {},
    };
    const bool printed = !FRows.empty() && FRows.front().Printed;
    table.push_back(ComparisonHeader(printed));
    for (const ComparisonRow& row : FRows) {
        table.push_back(ComparisonCells(row));
    }
    return table;
}

void SheetComparisonWindow::copyTable() {
    if (refuseStaleTable(QStringLiteral("复制"))) {
        return;
    }
    const TextTable table = exportedTable();
    auto* data = new QMimeData;
    data->setHtml(QString::fromStdString(HtmlTable(table)));
    data->setText(QString::fromStdString(TabSeparatedText(table)));
    QApplication::clipboard()->setMimeData(data);
}

void SheetComparisonWindow::exportCsv() {
    const QString path =
        askSavePath(this, QStringLiteral("导出 CSV"), QStringLiteral("选纸比较.csv"),
                    QStringLiteral("CSV 文件 (*.csv)"));
    if (!path.isEmpty()) {
        exportCsvTo(path);
    }
}

void SheetComparisonWindow::exportCsvTo(const QString& path) {
    if (refuseStaleTable(QStringLiteral("导出"))) {
        return;
    }
    writeFileOrSay(this, QStringLiteral("导出 CSV"), path,
                   QByteArray::fromStdString(CsvText(exportedTable())));
}

void SheetComparisonWindow::makeQuote() {
    const int row = selectedRow();
    if (row < 0 || !FJob || !FRows[std::size_t(row)].Fits() ||
        refuseStaleTable(QStringLiteral("做报价单"))) {
        return;
    }
    QuoteWindow* open = quote();
    if (open == nullptr) {
        open = new QuoteWindow(this);
        open->setJobDocument(SheetJobKind, [this] { return jobDocument(); });
    }
    open->forgetEarlier();
    open->setDescription(jobDescription());
    open->setJob(*FJob, FRows[std::size_t(row)].Sheet, sheetsToCompare(), jobLines());
    open->show();
    open->raise();
    open->activateWindow();
}

} // namespace tolvane
