#include "quote_window.h"

#include "quote_window_internal.h"

#include "message_boxes.h"
#include "sheet_dialogs.h"
#include "window_parts.h"

#include "customer_quote.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace tolvane {

using namespace quote_window_detail;

namespace {

const QString LogoUrl = QStringLiteral("tolvane-logo.png");
const QString Unnumbered = QStringLiteral("（待编号）");

// The cost sheet goes across A4, its figures and margin need the width;
// the customer's quote stands upright.
void printHtml(const QString& html, QPrinter& printer, bool landscape, const QByteArray& logo) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QTextDocument document;
    if (!logo.isEmpty()) {
        document.addResource(QTextDocument::ImageResource, QUrl(LogoUrl),
                             QImage::fromData(logo, "PNG"));
    }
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
    FSettings = readQuoteSettings();
    FDocument = new QComboBox(this);
    FDocument->setObjectName(QStringLiteral("QuoteDocument"));
    FDocument->setAccessibleName(QStringLiteral("单据"));
    FDocument->addItems({QStringLiteral("成本明细（本厂用）"), QStringLiteral("报价单（给客户）")});
    const auto field = [this](const char* name, const QString& caption) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(caption);
        edit->setMaxLength(200);
        return edit;
    };
    FCustomer = field("Customer", QStringLiteral("客户"));
    FContact = field("Contact", QStringLiteral("联系人"));
    FJobTitle = field("JobTitle", QStringLiteral("品名"));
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
    auto* settingsButton = namedButton(this, "QuoteSettingsButton", QStringLiteral("报价设置…"));
    auto* registerButton = namedButton(this, "ShowQuoteRegister", QStringLiteral("报价记录…"));
    registerButton->setToolTip(QStringLiteral("给出过的报价：查找、打开、另存为新报价"));
    registerButton->setEnabled(keeper() != nullptr);
    auto* breaks = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("数量档："), this);
    label->setBuddy(FBreaks);
    breaks->addWidget(label);
    breaks->addWidget(FBreaks, 1);
    breaks->addWidget(FDocument);
    auto* customer = new QHBoxLayout;
    for (QLineEdit* edit : {FCustomer, FContact, FJobTitle}) {
        auto* caption = new QLabel(edit->accessibleName() + QStringLiteral("："), this);
        caption->setBuddy(edit);
        customer->addWidget(caption);
        customer->addWidget(edit, 1);
    }
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {copyButton, pdfButton, printButton}) {
        actions->addWidget(b);
    }
    actions->addWidget(settingsButton);
    actions->addWidget(registerButton);
    actions->addStretch(1);
    actions->addWidget(closeButton);
    auto* page = new QVBoxLayout(this);
    page->addLayout(breaks);
    page->addLayout(customer);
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
    connect(settingsButton, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { openSettings(); }); });
    connect(registerButton, &QPushButton::clicked, this, [this] {
        deliverEvent(this, [this] {
            if (keeper() != nullptr) {
                keeper()->showRegister(this);
            }
        });
    });
    connect(FDocument, &QComboBox::currentIndexChanged, this,
            [this] { deliverEvent(this, [this] { render(); }); });
    for (QLineEdit* edit : {FCustomer, FContact, FJobTitle}) {
        connect(edit, &QLineEdit::textChanged, this,
                [this] { deliverEvent(this, [this] { render(); }); });
    }
}

void QuoteWindow::setDocument(Document document) {
    FDocument->setCurrentIndex(document == Document::CustomerQuote ? 1 : 0);
}

QuoteWindow::Document QuoteWindow::document() const {
    return FDocument->currentIndex() == 1 ? Document::CustomerQuote : Document::CostSheet;
}

void QuoteWindow::setDescription(const QString& description) {
    FDescription = description;
    render();
}

void QuoteWindow::reloadSettings() {
    FSettings = readQuoteSettings();
    refill();
}

void QuoteWindow::openSettings() {
    QuoteSettingsDialog dialog(this, FSettings);
    if (dialog.exec() == QDialog::Accepted) {
        reloadSettings();
    }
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
    FDate = QDate::currentDate();
    refill();
}

void QuoteWindow::setSource(const Source& source, const TextTable& jobLines) {
    FSource = source;
    FJobLines = jobLines;
    FProblem.clear();
    FDate = QDate::currentDate();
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
    FPriced.clear();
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
    // The price is made of the total as the cost sheet shows it, so the
    // margin a reader works out from the sheet is the one printed.
    std::size_t total = 0;
    while (total < header().size() && header()[total].rfind("合计", 0) != 0) {
        ++total;
    }
    FPriced.clear();
    for (const auto& line : FLines) {
        const auto quantity =
            ReadWholeNumber(line.empty() ? std::string() : line[0], 1, 1'000'000'000);
        const auto cost = total < line.size() && FProblem.isEmpty()
                              ? ReadDecimal(line[total], 2, '.')
                              : std::nullopt;
        FPriced.push_back(quantity && cost ? PriceLine(*quantity, *cost, FSettings.Terms)
                                           : std::nullopt);
    }
    render();
}

std::vector<std::string> QuoteWindow::shownHeader(Document document) const {
    if (document == Document::CustomerQuote) {
        std::vector<std::string> captions = CustomerQuoteHeader();
        captions[0] = FSource && FSource->Unit == QStringLiteral("册") ? "印数" : "数量";
        return captions;
    }
    std::vector<std::string> captions = header();
    const auto at = captions.begin() + std::ptrdiff_t(std::min(figureColumns(), captions.size()));
    captions.insert(at, MarginColumns.begin(), MarginColumns.end());
    return captions;
}

std::size_t QuoteWindow::shownFigures(Document document) const {
    return document == Document::CustomerQuote ? CustomerQuoteHeader().size()
                                                 : figureColumns() + MarginColumns.size();
}

std::vector<std::vector<std::string>> QuoteWindow::shownLines(Document document) const {
    std::vector<std::vector<std::string>> lines;
    const bool customer = document == Document::CustomerQuote;
    for (std::size_t r = 0; r < FLines.size(); ++r) {
        const std::optional<PricedLine>& priced = FPriced[r];
        if (customer) {
            lines.push_back({FLines[r].empty() ? std::string() : FLines[r][0],
                             priced ? priced->UnitPrice : "—", priced ? priced->Amount : "—"});
            continue;
        }
        std::vector<std::string> line = FLines[r];
        line.resize(header().size());
        const std::vector<std::string> margin =
            priced ? std::vector<std::string>{priced->Margin, priced->UnitPrice, priced->Amount}
                   : std::vector<std::string>(MarginColumns.size());
        line.insert(line.begin() + std::ptrdiff_t(figureColumns()), margin.begin(), margin.end());
        lines.push_back(line);
    }
    return lines;
}

QString QuoteWindow::title() const {
    return document() == Document::CustomerQuote ? QStringLiteral("报价单")
                                                 : QStringLiteral("成本明细");
}

std::vector<std::pair<QString, QString>> QuoteWindow::headingLines() const {
    std::vector<std::pair<QString, QString>> lines;
    // A numbered quote is dated as it was given, an earlier one too.
    const QString given = number();
    const QDate day = given.isEmpty() ? FDate : numberCreated().date();
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    const auto add = [&lines](const QString& name, const QString& value) {
        if (!value.trimmed().isEmpty()) {
            lines.emplace_back(name, value.trimmed());
        }
    };
    if (document() == Document::CustomerQuote) {
        add(QStringLiteral("报价单位"), FSettings.ShopName);
        add(QStringLiteral("地址"), FSettings.Address);
        add(QStringLiteral("电话"), FSettings.Telephone);
        add(QStringLiteral("客户"), FCustomer->text());
        add(QStringLiteral("联系人"), FContact->text());
        add(QStringLiteral("报价单号"), given.isEmpty() ? Unnumbered : given);
        add(QStringLiteral("日期"), date);
        add(QStringLiteral("有效期至"),
            day.addDays(FSettings.ValidDays).toString(QStringLiteral("yyyy-MM-dd")));
        add(QStringLiteral("品名"), FJobTitle->text());
        add(QStringLiteral("规格"), FDescription);
        return lines;
    }
    for (const auto& line : FJobLines) {
        if (line.size() == 2) {
            lines.emplace_back(QString::fromStdString(line[0]), QString::fromStdString(line[1]));
        }
    }
    if (!FSource) {
        lines.emplace_back(QStringLiteral("纸张"), QStringLiteral("%1 %2×%3")
                                                       .arg(QString::fromStdString(FSheet.Kind))
                                                       .arg(FSheet.Length)
                                                       .arg(FSheet.Width));
    }
    add(QStringLiteral("客户"), FCustomer->text());
    add(QStringLiteral("品名"), FJobTitle->text());
    add(QStringLiteral("报价单号"), given);
    lines.emplace_back(QStringLiteral("加价"), QString::fromStdString(MarginText(FSettings.Terms)));
    lines.emplace_back(QStringLiteral("日期"), date);
    return lines;
}

std::vector<std::pair<QString, QString>> QuoteWindow::footLines() const {
    std::vector<std::pair<QString, QString>> lines;
    if (document() != Document::CustomerQuote) {
        return lines;
    }
    lines.emplace_back(QStringLiteral("税"), QString::fromStdString(TaxNote(FSettings.Terms)));
    for (const auto& [name, value] : {std::pair{QStringLiteral("交货期"), FSettings.Delivery},
                                      std::pair{QStringLiteral("付款方式"), FSettings.Payment},
                                      std::pair{QStringLiteral("备注"), FSettings.Remark}}) {
        if (!value.isEmpty()) {
            lines.emplace_back(name, value);
        }
    }
    return lines;
}

void QuoteWindow::render() {
    std::vector<std::string> captions = shownHeader();
    std::vector<std::vector<std::string>> lines = shownLines();
    // The earlier quote's own figures beside today's, on screen only: what
    // goes out is today's quote alone.
    const std::size_t figuresEnd = shownFigures();
    if (FEarlier) {
        const std::vector<std::string> earlier{"原单价（元）", "原金额（元）"};
        captions.insert(captions.begin() + std::ptrdiff_t(figuresEnd), earlier.begin(),
                        earlier.end());
        for (auto& line : lines) {
            const auto [unit, amount] = earlierFigures(line.empty() ? std::string() : line[0]);
            line.resize(std::max(line.size(), figuresEnd));
            line.insert(line.begin() + std::ptrdiff_t(figuresEnd), {unit, amount});
        }
    }
    FTable->setColumnCount(int(captions.size()));
    QStringList captionTexts;
    for (const std::string& caption : captions) {
        captionTexts << QString::fromStdString(caption);
    }
    FTable->setHorizontalHeaderLabels(captionTexts);
    const bool unpriced = std::any_of(FPriced.begin(), FPriced.end(),
                                      [](const auto& priced) { return !priced.has_value(); });
    QString status = !FBreaksRead
                         ? QStringLiteral("数量档无法读取：须为 1 到 1,000,000,000 的整数，"
                                          "最多六个，用逗号、顿号或空格分开。")
                     : !FProblem.isEmpty() ? FProblem + QStringLiteral("：其他、合计、单价待更正。")
                     : unpriced && document() == Document::CustomerQuote
                         ? QStringLiteral("有数量算不出价格，报价单上写作“—”。")
                         : QString();
    const bool note = status.isEmpty() && FEarlier;
    if (note) {
        const QString earlier = QString::fromStdString(FEarlier->number);
        status = number() == earlier
                     ? QStringLiteral("报价单 %1 按今天的价格重算，与原报价相同，仍用原报价单号。")
                           .arg(earlier)
                 : number().isEmpty()
                     ? QStringLiteral("报价单 %1 按今天的价格重算，原单价、原金额列在右边；"
                                      "与原报价不同，给出时另编新号。")
                           .arg(earlier)
                     : QStringLiteral("按今天的价格重算的新报价，由报价单 %1 而来；"
                                      "原单价、原金额列在右边。")
                           .arg(earlier);
    }
    FStatus->setStyleSheet(note ? QString() : QStringLiteral("color: #b00000;"));
    FStatus->setText(status);
    FTable->setRowCount(int(lines.size()));
    const int figures = int(figuresEnd + (FEarlier ? 2 : 0));
    for (int r = 0; r < int(lines.size()); ++r) {
        for (int c = 0; c < int(lines[std::size_t(r)].size()); ++c) {
            auto* cell =
                new QTableWidgetItem(QString::fromStdString(lines[std::size_t(r)][std::size_t(c)]));
            // Figures right, the sheet and press names left.
            const bool figure = c > 0 && c < figures;
            cell->setTextAlignment(Qt::AlignVCenter | (figure ? Qt::AlignRight : Qt::AlignLeft));
            FTable->setItem(r, c, cell);
        }
    }
    FTable->resizeColumnsToContents();
    QStringList heading;
    for (const auto& [name, value] : headingLines()) {
        heading << name + QStringLiteral("：") + value;
    }
    for (const auto& [name, value] : footLines()) {
        heading << name + QStringLiteral("：") + value;
    }
    FHeading->setText(heading.join(QLatin1Char('\n')));
}

bool QuoteWindow::refuse(const QString& what) {
    const bool unpriced =
        document() == Document::CustomerQuote &&
        std::any_of(FPriced.begin(), FPriced.end(), [](const auto& p) { return !p.has_value(); });
    if (FBreaksRead && FProblem.isEmpty() && !unpriced) {
        return false;
    }
    FStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
    FStatus->setText(QStringLiteral("未%1：%2")
                         .arg(what, !FBreaksRead ? QStringLiteral("数量档无法读取，请先改正。")
                                    : !FProblem.isEmpty()
                                        ? FProblem + QStringLiteral("，其他、合计、单价待更正。")
                                        : QStringLiteral("有数量算不出价格，请先改正。")));
    return true;
}

TextTable QuoteWindow::quoteTable() const {
    TextTable table{{title().toStdString()}};
    for (const auto& [name, value] : headingLines()) {
        table.push_back({name.toStdString(), value.toStdString()});
    }
    table.push_back({});
    table.push_back(shownHeader());
    const auto lines = shownLines();
    table.insert(table.end(), lines.begin(), lines.end());
    const auto foot = footLines();
    if (!foot.empty()) {
        table.push_back({});
    }
    for (const auto& [name, value] : foot) {
        table.push_back({name.toStdString(), value.toStdString()});
    }
    return table;
}

QString QuoteWindow::html() const {
    return QString::fromStdString(HtmlTable(quoteTable()));
}

void QuoteWindow::copy() {
    if (refuse(QStringLiteral("复制"))) {
        return;
    }
    takeNumber();
    auto* data = new QMimeData;
    data->setHtml(html());
    data->setText(QString::fromStdString(TabSeparatedText(quoteTable())));
    QApplication::clipboard()->setMimeData(data);
    keepQuote();
}

void QuoteWindow::savePdf() {
    if (refuse(QStringLiteral("存为 PDF"))) {
        return;
    }
    const QString path =
        askSavePath(this, QStringLiteral("存为 PDF"), title() + QStringLiteral(".pdf"),
                    QStringLiteral("PDF 文件 (*.pdf)"));
    if (!path.isEmpty()) {
        savePdfTo(path);
    }
}

QString QuoteWindow::printedHtml() const {
    const bool customer = document() == Document::CustomerQuote;
    QString html = QStringLiteral("<html><body>");
    const auto heading = headingLines();
    std::size_t from = 0;
    if (customer) {
        // The shop's name and logo head the page, its address and telephone
        // under them.
        html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\"><tr>");
        if (!FSettings.Logo.isEmpty()) {
            html +=
                QStringLiteral("<td width=\"1%\"><img src=\"%1\" height=\"60\"></td>").arg(LogoUrl);
        }
        html += QStringLiteral("<td><h2>%1</h2>").arg(FSettings.ShopName.toHtmlEscaped());
        const auto shop = [&heading](std::size_t at) {
            return at < heading.size() && (heading[at].first == QStringLiteral("报价单位") ||
                                           heading[at].first == QStringLiteral("地址") ||
                                           heading[at].first == QStringLiteral("电话"));
        };
        for (; shop(from); ++from) {
            if (heading[from].first != QStringLiteral("报价单位")) {
                html += QStringLiteral("<p>%1：%2</p>")
                            .arg(heading[from].first.toHtmlEscaped(),
                                 heading[from].second.toHtmlEscaped());
            }
        }
        html += QStringLiteral("</td></tr></table><h2 align=\"center\">报价单</h2>");
    } else {
        html += QStringLiteral("<h2>%1</h2>").arg(title());
    }
    // The job as lines of text over a table of the quantities alone, so the
    // columns keep the width of their figures on the page.
    for (; from < heading.size(); ++from) {
        html += QStringLiteral("<p>%1：%2</p>")
                    .arg(heading[from].first.toHtmlEscaped(), heading[from].second.toHtmlEscaped());
    }
    // The figures in the table; the sheet, the press and a cheaper sheet
    // under it as lines, which A4's width has no room for as columns.
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"%1><tr>")
                .arg(customer ? QStringLiteral(" width=\"100%\"") : QString());
    const std::vector<std::string> captions = shownHeader();
    const std::size_t figures = shownFigures();
    for (std::size_t c = 0; c < figures; ++c) {
        html +=
            QStringLiteral("<th>%1</th>").arg(QString::fromStdString(captions[c]).toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
    QString notes;
    for (const auto& line : shownLines()) {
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
    html += QStringLiteral("</table>") + notes;
    for (const auto& [name, value] : footLines()) {
        html += QStringLiteral("<p>%1：%2</p>").arg(name.toHtmlEscaped(), value.toHtmlEscaped());
    }
    return html + QStringLiteral("</body></html>");
}

void QuoteWindow::savePdfTo(const QString& path) {
    if (refuse(QStringLiteral("存为 PDF"))) {
        return;
    }
    takeNumber();
    const bool customer = document() == Document::CustomerQuote;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(title());
    printHtml(printedHtml(), printer, !customer,
              customer ? FSettings.Logo : QByteArray());
    if (printer.printerState() == QPrinter::Error) {
        messageBoxes().showError(this, QStringLiteral("存为 PDF"),
                                 QStringLiteral("无法写入 %1").arg(path));
        return;
    }
    keepQuote();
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
    const bool customer = document() == Document::CustomerQuote;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title());
    if (sheetDialogs().choosePrinter(this, printer)) {
        takeNumber();
        printHtml(printedHtml(), printer, !customer,
                  customer ? FSettings.Logo : QByteArray());
        keepQuote();
    }
}

} // namespace tolvane
