#include "quote_window.h"

#include "message_boxes.h"
#include "sheet_dialogs.h"
#include "window_parts.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tolvane {

namespace {

// 数量 to 单价; the sheet, the press and a cheaper sheet follow.
constexpr std::size_t FigureColumns = 9;

void printHtml(const QString& html, QPrinter& printer, bool landscape) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
}

} // namespace

QuoteWindow::QuoteWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Quote"));
    setWindowTitle(QStringLiteral("报价单 - Tolvane"));
    FBreaks = new QLineEdit(QStringLiteral("1000, 2000, 5000, 10000"), this);
    FBreaks->setObjectName(QStringLiteral("QuantityBreaks"));
    FBreaks->setAccessibleName(QStringLiteral("数量档"));
    FBreaks->setToolTip(QStringLiteral("最多六个数量，用逗号、顿号或空格分开"));
    FHeading = new QLabel(this);
    FHeading->setObjectName(QStringLiteral("QuoteHeading"));
    FHeading->setWordWrap(true);
    FHeading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FTable = new QTableWidget(0, int(QuoteHeader().size()), this);
    FTable->setObjectName(QStringLiteral("QuoteTable"));
    FTable->setAccessibleName(QStringLiteral("报价单"));
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList header;
    for (const std::string& caption : QuoteHeader()) {
        header << QString::fromStdString(caption);
    }
    FTable->setHorizontalHeaderLabels(header);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("QuoteStatus"));
    FStatus->setWordWrap(true);
    FStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
    auto* copyButton = namedButton(this, "CopyQuote", QStringLiteral("复制"));
    auto* pdfButton = namedButton(this, "SaveQuotePdf", QStringLiteral("存为 PDF…"));
    auto* printButton = namedButton(this, "PrintQuote", QStringLiteral("打印…"));
    auto* closeButton = namedButton(this, "CloseQuote", QStringLiteral("关闭"));
    auto* breaks = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("数量档："), this);
    label->setBuddy(FBreaks);
    breaks->addWidget(label);
    breaks->addWidget(FBreaks, 1);
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {copyButton, pdfButton, printButton}) {
        actions->addWidget(b);
    }
    actions->addStretch(1);
    actions->addWidget(closeButton);
    auto* page = new QVBoxLayout(this);
    page->addLayout(breaks);
    page->addWidget(FHeading);
    page->addWidget(FTable, 1);
    page->addWidget(FStatus);
    page->addLayout(actions);
    resize(1100, 480);

    connect(FBreaks, &QLineEdit::textChanged, this,
            [this] { deliverEvent(this, [this] { refill(); }); });
    connect(copyButton, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { copy(); }); });
    connect(pdfButton, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { savePdf(); }); });
    connect(printButton, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { print(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void QuoteWindow::setJob(const ComparisonJob& job, const PressSheet& sheet,
                         const std::vector<PressSheet>& sheets, const TextTable& jobLines,
                         const QString& problem) {
    FSource.reset();
    FJob = job;
    FSheet = sheet;
    FSheets = sheets;
    FJobLines = jobLines;
    FProblem = problem;
    FDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    refill();
}

void QuoteWindow::setSource(const Source& source, const TextTable& jobLines) {
    FSource = source;
    FJobLines = jobLines;
    FProblem.clear();
    FDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    refill();
}

const std::vector<std::string>& QuoteWindow::header() const {
    return FSource ? FSource->Header : QuoteHeader();
}

std::size_t QuoteWindow::figureColumns() const {
    return FSource ? FSource->FigureColumns : FigureColumns;
}

void QuoteWindow::setProblem(const QString& problem) {
    FProblem = problem;
    FLines.clear();
    FTable->setRowCount(0);
    FStatus->setText(problem + QStringLiteral("：报价单暂无数字。"));
}

void QuoteWindow::refill() {
    const auto quantities = ReadQuantityBreaks(FBreaks->text().toStdString());
    FBreaksRead = quantities.has_value();
    FBreaks->setStyleSheet(quantities ? QString()
                                      : QStringLiteral("QLineEdit { border: 2px solid #d00000; }"));
    // Never the lines of older quantities under a field that says otherwise.
    FLines = !quantities ? std::vector<std::vector<std::string>>{}
             : FSource   ? FSource->Lines(*quantities)
                         : QuoteLines(FJob, FSheet, FSheets, *quantities);
    if (FTable->columnCount() != int(header().size())) {
        QStringList captions;
        for (const std::string& caption : header()) {
            captions << QString::fromStdString(caption);
        }
        FTable->setColumnCount(int(captions.size()));
        FTable->setHorizontalHeaderLabels(captions);
    }
    FStatus->setText(!quantities ? QStringLiteral("数量档无法读取：须为 1 到 1,000,000,000 的整数，"
                                                  "最多六个，用逗号、顿号或空格分开。")
                     : !FProblem.isEmpty() ? FProblem + QStringLiteral("：其他、合计、单价待更正。")
                                           : QString());
    FTable->setRowCount(int(FLines.size()));
    for (int r = 0; r < int(FLines.size()); ++r) {
        for (int c = 0; c < int(FLines[std::size_t(r)].size()); ++c) {
            auto* cell = new QTableWidgetItem(
                QString::fromStdString(FLines[std::size_t(r)][std::size_t(c)]));
            // Figures right, the sheet and press names left.
            const bool figure = c > 0 && c < int(figureColumns());
            cell->setTextAlignment(Qt::AlignVCenter | (figure ? Qt::AlignRight : Qt::AlignLeft));
            FTable->setItem(r, c, cell);
        }
    }
    FTable->resizeColumnsToContents();
    QStringList heading;
    for (const auto& line : FJobLines) {
        if (line.size() == 2) {
            heading << QString::fromStdString(line[0] + "：" + line[1]);
        }
    }
    if (!FSource) {
        heading << QStringLiteral("纸张：%1 %2×%3")
                       .arg(QString::fromStdString(FSheet.Kind))
                       .arg(FSheet.Length)
                       .arg(FSheet.Width);
    }
    heading << QStringLiteral("日期：%1").arg(FDate);
    FHeading->setText(heading.join(QLatin1Char('\n')));
}

bool QuoteWindow::refuse(const QString& what) {
    if (FBreaksRead && FProblem.isEmpty()) {
        return false;
    }
    FStatus->setText(QStringLiteral("未%1：%2")
                         .arg(what, FBreaksRead
                                        ? FProblem + QStringLiteral("，其他、合计、单价待更正。")
                                        : QStringLiteral("数量档无法读取，请先改正。")));
    return true;
}

TextTable QuoteWindow::quoteTable() const {
    TextTable table{{"报价单"}};
    for (const QString& line : FHeading->text().split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QStringLiteral("："));
        table.push_back({line.left(colon).toStdString(), line.mid(colon + 1).toStdString()});
    }
    table.push_back({});
    table.push_back(header());
    table.insert(table.end(), FLines.begin(), FLines.end());
    return table;
}

QString QuoteWindow::html() const {
    return QString::fromStdString(HtmlTable(quoteTable()));
}

void QuoteWindow::copy() {
    if (refuse(QStringLiteral("复制"))) {
        return;
    }
    auto* data = new QMimeData;
    data->setHtml(html());
    data->setText(QString::fromStdString(TabSeparatedText(quoteTable())));
    QApplication::clipboard()->setMimeData(data);
}

void QuoteWindow::savePdf() {
    if (refuse(QStringLiteral("存为 PDF"))) {
        return;
    }
    const QString path = askSavePath(this, QStringLiteral("存为 PDF"), QStringLiteral("报价单.pdf"),
                                     QStringLiteral("PDF 文件 (*.pdf)"));
    if (!path.isEmpty()) {
        savePdfTo(path);
    }
}

QString QuoteWindow::printedHtml() const {
    // The job as lines of text over a table of the quantities alone, so the
    // columns keep the width of their figures on the page.
    QString html = QStringLiteral("<html><body><h2>报价单</h2>");
    for (const QString& line : FHeading->text().split(QLatin1Char('\n'))) {
        html += QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
    }
    // The figures in the table; the sheet, the press and a cheaper sheet
    // under it as lines, which A4's width has no room for as columns.
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr>");
    const std::size_t figures = figureColumns();
    for (std::size_t c = 0; c < figures; ++c) {
        html +=
            QStringLiteral("<th>%1</th>").arg(QString::fromStdString(header()[c]).toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
    QString notes;
    for (const auto& line : FLines) {
        html += QStringLiteral("<tr>");
        for (std::size_t c = 0; c < figures && c < line.size(); ++c) {
            html += QStringLiteral("<td align=\"right\">%1</td>")
                        .arg(QString::fromStdString(line[c]).toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
        if (line.size() > figures + 2 && !line[figures].empty()) {
            QString note = QStringLiteral("%1 %2：%3，%4")
                               .arg(QString::fromStdString(line[0]),
                                    FSource ? FSource->Unit : QStringLiteral("件"),
                                    QString::fromStdString(line[figures]),
                                    QString::fromStdString(line[figures + 1]));
            if (!line[figures + 2].empty()) {
                note += QStringLiteral("；更省：%1").arg(QString::fromStdString(line[figures + 2]));
            }
            notes += QStringLiteral("<p>%1</p>").arg(note.toHtmlEscaped());
        }
    }
    return html + QStringLiteral("</table>") + notes + QStringLiteral("</body></html>");
}

void QuoteWindow::savePdfTo(const QString& path) {
    if (refuse(QStringLiteral("存为 PDF"))) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(QStringLiteral("报价单"));
    printHtml(printedHtml(), printer, FSource && FSource->Landscape);
    if (printer.printerState() == QPrinter::Error) {
        messageBoxes().showError(this, QStringLiteral("存为 PDF"),
                                 QStringLiteral("无法写入 %1").arg(path));
    }
}

void QuoteWindow::print() {
    if (refuse(QStringLiteral("打印"))) {
        return;
    }
    // Where the system has nothing that prints on paper, its print dialog
    // would not even open: say so, and offer the PDF instead.
    if (!sheetDialogs().printerAvailable()) {
        if (messageBoxes().offer(this, QStringLiteral("打印报价单"),
                                 QStringLiteral("这台电脑上没有打印机（PDF 打印机不算），"
                                                "无法打印报价单。\n"
                                                "可以把它存为 PDF 文件，在有打印机的电脑上打印。"),
                                 QStringLiteral("存为 PDF…"))) {
            savePdf();
        }
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("报价单"));
    if (sheetDialogs().choosePrinter(this, printer)) {
        printHtml(printedHtml(), printer, FSource && FSource->Landscape);
    }
}

} // namespace tolvane
