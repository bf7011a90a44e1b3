/*
 * Lists kept quotes in a table, shows the selected one's figures, and opens, requotes or exports
 * them. A change in a search field, or a kept signal while the window is visible, runs refresh,
 * which reads the register through FAccess into FRecords and fills FTable from it row for row. The
 * selection is turned back into a record by row index, so the two must stay in step. showSelected
 * fills the lower table and label from that record, openSelected hands its job to openJobDocument,
 * and requoteSelected goes through openSelected first.
 */
#include "quote_register_window.h"

#include "UntCal.h"
#include "job_document.h"
#include "job_files.h"
#include "message_boxes.h"
#include "quote_register_access.h"
#include "quote_window.h"
#include "sheet_comparison_window.h"
#include "table_text.h"
#include "window_parts.h"

#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolvane {

namespace {

const QString Caption = QStringLiteral("报价记录");
// Put on a day field that cannot be parsed; refresh takes it off again by setting an empty style
// sheet.
const QString Unreadable = QStringLiteral("QLineEdit { border: 2px solid #d00000; }");

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// Anything other than "book", even an empty kind, gets the second caption.
QString kindName(const std::string& kind) {
    return kind == "book" ? QStringLiteral("书刊报价") : QStringLiteral("选纸比较");
}

// Empty text passes because it means no limit on that side. A day must also exist in the calendar:
// 2026-02-28 passes, 2026-02-30 does not.
bool readableDay(const QString& text) {
    return text.isEmpty() || QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// Leaves the column count and headers alone, so the caller sets the columns first. Cells beyond
// the last column are dropped, and a short row leaves its remaining cells without an item.
void fill(QTableWidget* table, const TextTable& rows) {
    table->clearContents();
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(rows[std::size_t(r)].size()) && c < table->columnCount(); ++c) {
            auto* cell = new QTableWidgetItem(qText(rows[std::size_t(r)][std::size_t(c)]));
            table->setItem(r, c, cell);
        }
    }
    table->resizeColumnsToContents();
}

} // namespace

QuoteRegisterWindow::QuoteRegisterWindow(TFrmCal* form, QuoteRegisterAccess* access)
    : QWidget(form, Qt::Window), FForm(form), FAccess(access) {
    setObjectName(QStringLiteral("QuoteRegister"));
    setWindowTitle(QStringLiteral("报价记录 - Tolvane"));
    // The accessible name is more than a hint for screen readers: the loop that lays out the
    // search row builds each visible label from it.
    const auto field = [this](const char* name, const QString& caption, const QString& hint) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(caption);
        edit->setPlaceholderText(hint);
        edit->setMaxLength(100);
        return edit;
    };
    FSearch =
        field("RegisterSearch", QStringLiteral("查找"), QStringLiteral("客户、品名或报价单号"));
    FFrom = field("RegisterFrom", QStringLiteral("日期从"), QStringLiteral("YYYY-MM-DD"));
    FTo = field("RegisterTo", QStringLiteral("到"), QStringLiteral("YYYY-MM-DD"));
    FFrom->setToolTip(QStringLiteral("写作 YYYY-MM-DD，空着不限"));
    FTo->setToolTip(FFrom->toolTip());

    FTable = new QTableWidget(0, 8, this);
    FTable->setObjectName(QStringLiteral("RegisterTable"));
    FTable->setAccessibleName(QStringLiteral("报价记录"));
    // These eight captions must keep the order in which refresh pushes the fields of a record,
    // since fill places cells by position alone.
    FTable->setHorizontalHeaderLabels({QStringLiteral("报价单号"), QStringLiteral("日期"),
                                       QStringLiteral("客户"), QStringLiteral("联系人"),
                                       QStringLiteral("品名"), QStringLiteral("类型"),
                                       QStringLiteral("金额"), QStringLiteral("原报价单号")});
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->verticalHeader()->hide();
    FLines = new QTableWidget(0, 0, this);
    FLines->setObjectName(QStringLiteral("RegisterLines"));
    FLines->setAccessibleName(QStringLiteral("所选报价的明细"));
    FLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FLines->verticalHeader()->hide();
    FJob = new QLabel(this);
    FJob->setObjectName(QStringLiteral("RegisterJob"));
    FJob->setWordWrap(true);
    FJob->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("RegisterStatus"));
    FStatus->setWordWrap(true);

    FOpen = namedButton(this, "OpenRecord", QStringLiteral("打开"));
    FOpen->setToolTip(
        QStringLiteral("把作业放回它的窗口，按今天的价格重算，原报价的单价、金额列在旁边"));
    FRequote = namedButton(this, "RequoteRecord", QStringLiteral("另存为新报价"));
    FRequote->setToolTip(QStringLiteral("按今天的价格重算，另编一个报价单号记入"));
    FExport = namedButton(this, "ExportRegister", QStringLiteral("导出 CSV…"));
    auto* close = namedButton(this, "CloseRegister", QStringLiteral("关闭"));

    auto* search = new QHBoxLayout;
    for (QLineEdit* edit : {FSearch, FFrom, FTo}) {
        auto* label = new QLabel(edit->accessibleName() + QStringLiteral("："), this);
        label->setBuddy(edit);
        search->addWidget(label);
        search->addWidget(edit, edit == FSearch ? 2 : 1);
    }
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {FOpen, FRequote, FExport}) {
        actions->addWidget(b);
    }
    actions->addStretch(1);
    actions->addWidget(close);
    auto* page = new QVBoxLayout(this);
    page->addLayout(search);
    page->addWidget(FTable, 3);
    page->addWidget(FLines, 2);
    page->addWidget(FJob);
    page->addWidget(FStatus);
    page->addLayout(actions);
    resize(900, 560);

    // Runs on each keystroke, so a half-typed day such as 2026-1 marks its field and leaves the
    // list as it was until the day is complete or the field is empty.
    for (QLineEdit* edit : {FSearch, FFrom, FTo}) {
        connect(edit, &QLineEdit::textChanged, this,
                [this] { guarded(&QuoteRegisterWindow::refresh); });
    }
    connect(FTable, &QTableWidget::itemSelectionChanged, this,
            [this] { guarded(&QuoteRegisterWindow::showSelected); });
    // A double-click or Enter on a quote opens it.
    connect(FTable, &QTableWidget::activated, this,
            [this] { deliverEvent(this, [this] { openSelected(); }); });
    connect(FOpen, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { openSelected(); }); });
    connect(FRequote, &QPushButton::clicked, this,
            [this] { guarded(&QuoteRegisterWindow::requoteSelected); });
    connect(FExport, &QPushButton::clicked, this,
            [this] { guarded(&QuoteRegisterWindow::exportCsv); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A hidden window skips the work, because open lists the register again before showing it.
    connect(FAccess, &QuoteRegisterAccess::kept, this, [this] {
        if (isVisible()) {
            guarded(&QuoteRegisterWindow::refresh);
        }
    });
}

// Takes only handlers that return void and have no arguments. openSelected returns a window, so
// its connections call deliverEvent with a lambda of their own.
void QuoteRegisterWindow::guarded(void (QuoteRegisterWindow::*handler)()) {
    deliverEvent(this, [this, handler] { (this->*handler)(); });
}

void QuoteRegisterWindow::open() {
    refresh();
    show();
    raise();
    activateWindow();
    FSearch->setFocus(Qt::OtherFocusReason);
}

void QuoteRegisterWindow::refresh() {
    const QString from = FFrom->text().trimmed();
    const QString to = FTo->text().trimmed();
    FFrom->setStyleSheet(readableDay(from) ? QString() : Unreadable);
    FTo->setStyleSheet(readableDay(to) ? QString() : Unreadable);
    // Leaves before the register is touched, so FRecords, the table and the selection still belong
    // together.
    if (!readableDay(from) || !readableDay(to)) {
        FStatus->setText(QStringLiteral("日期无法读取：应写作 YYYY-MM-DD，例如 2026-12-17；"
                                        "空着不限。"));
        return;
    }
    QString problem;
    QuoteRegister* store = FAccess->store(this, &problem);
    FAvailable = store != nullptr;
    if (store == nullptr) {
        // Emptied before the rows go, so a selection change set off by removing them finds no
        // record in selected.
        FRecords.clear();
        FTable->setRowCount(0);
        FStatus->setText(QStringLiteral("报价记录不可用：") + problem);
        updateButtons();
        return;
    }
    // The number is read while FRecords still matches the table; after the assignment below, the
    // same row may stand for another quote. It is copied as text because the record itself is
    // about to be replaced.
    const QString keep = selected() != nullptr ? qText(selected()->number) : QString();
    const auto found = store->Find(
        {FSearch->text().trimmed().toStdString(), from.toStdString(), to.toStdString()});
    if (!found.ok()) {
        FStatus->setText(qText(found.error));
        return;
    }
    FRecords = *found.value;
    TextTable rows;
    for (const QuoteRecord& r : FRecords) {
        // substr cuts the creation time to its first 16 characters and passes a shorter text
        // whole.
        rows.push_back({r.number, r.created.substr(0, 16), r.customer, r.contact, r.jobTitle,
                        kindName(r.kind).toStdString(), r.totalText, r.requoteOf});
    }
    {
        // Without this, a selection change while the rows are being replaced would run
        // showSelected against a half-filled table.
        const QSignalBlocker quiet(FTable);
        fill(FTable, rows);
    }
    const bool searched = !FSearch->text().trimmed().isEmpty() || !from.isEmpty() || !to.isEmpty();
    // Three cases: nothing found by a search, nothing in the register, or a count with the path.
    // The path is filled in last, so a percent sign followed by a digit inside it is not taken for
    // a place marker.
    FStatus->setText(
        FRecords.empty()
            ? (searched ? QStringLiteral("没有找到符合的报价。")
                        : QStringLiteral("还没有报价：报价单打印、存为 PDF 或复制时记入这里。"))
            : QStringLiteral("%1 %2 张报价，最新的在上面。报价记录在 %3")
                  .arg(searched ? QStringLiteral("找到") : QStringLiteral("共"))
                  .arg(FRecords.size())
                  .arg(QDir::toNativeSeparators(FAccess->path())));
    // Keeps the same quote selected even if it moved to another row; if it is no longer listed,
    // the first row is taken.
    if (keep.isEmpty() || !select(keep)) {
        if (!FRecords.empty()) {
            FTable->selectRow(0);
        }
    }
    // Called directly because selecting a row that is already selected sends no signal, though the
    // record behind it may have changed, and an empty list selects nothing at all.
    showSelected();
}

// A number that is not listed leaves the selection untouched, which lets refresh fall back to the
// first row.
bool QuoteRegisterWindow::select(const QString& number) {
    for (std::size_t r = 0; r < FRecords.size(); ++r) {
        if (qText(FRecords[r].number) == number) {
            FTable->selectRow(int(r));
            return true;
        }
    }
    return false;
}

// The table row is the index into FRecords, so sorting the table by itself would pair rows with
// the wrong records. The pointer holds only until FRecords is next assigned or cleared; callers
// that go on to refresh or open a job copy what they need first.
const QuoteRecord* QuoteRegisterWindow::selected() const {
    const QList<QTableWidgetSelectionRange> ranges = FTable->selectedRanges();
    const int row = ranges.isEmpty() ? -1 : ranges.front().topRow();
    return row >= 0 && row < int(FRecords.size()) ? &FRecords[std::size_t(row)] : nullptr;
}

void QuoteRegisterWindow::showSelected() {
    const QuoteRecord* record = selected();
    updateButtons();
    if (record == nullptr) {
        FLines->setRowCount(0);
        FLines->setColumnCount(0);
        FJob->clear();
        return;
    }
    // The figures as they were given, then the job's lines under them.
    const TextTable kept = ReadTabSeparatedText(record->lines);
    // The first empty line parts the figures from the job's lines. With a caption line, two rows,
    // an empty line and one pair, the table gets two rows and the label one entry. With no empty
    // line, everything counts as figures and the label stays empty.
    const auto blank =
        std::find_if(kept.begin(), kept.end(), [](const auto& line) { return line.empty(); });
    const TextTable figures(kept.begin(), blank);
    QStringList header;
    if (!figures.empty()) {
        for (const std::string& caption : figures.front()) {
            header << qText(caption);
        }
    }
    FLines->setColumnCount(int(header.size()));
    FLines->setHorizontalHeaderLabels(header);
    // The first line has become the header, so rows start at the second. The empty case is split
    // off because begin() + 1 would run past the end.
    fill(FLines, figures.empty() ? TextTable{} : TextTable(figures.begin() + 1, figures.end()));
    QStringList job;
    for (auto line = blank; line != kept.end(); ++line) {
        // Skips the empty line itself and any line without both a caption and a value.
        if (line->size() >= 2) {
            job << qText((*line)[0]) + QStringLiteral("：") + qText((*line)[1]);
        }
    }
    FJob->setText(job.join(QStringLiteral("；")));
}

void QuoteRegisterWindow::updateButtons() {
    const bool chosen = selected() != nullptr;
    FOpen->setEnabled(chosen);
    FRequote->setEnabled(chosen);
    // Follows the register, not the list: export stays possible when a search finds nothing.
    FExport->setEnabled(FAvailable);
}

QuoteWindow* QuoteRegisterWindow::openSelected() {
    const QuoteRecord* record = selected();
    if (record == nullptr) {
        return nullptr;
    }
    // A copy: opening the job may keep a quote and list the register anew.
    const QuoteRecord earlier = *record;
    const QString number = qText(earlier.number);
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(earlier.job));
    if (!parsed.isObject()) {
        messageBoxes().showError(
            this, Caption, QStringLiteral("报价单 %1 记下的作业无法读取，不能打开。").arg(number));
        return nullptr;
    }
    // Worked out again at today's presses and conventions; the quote's own
    // figures stand beside them.
    QJsonObject job = parsed.object();
    // Must come before openJobDocument, which would otherwise get the job with the prices it was
    // kept with.
    writePrices(job, sheetComparison(FForm)->prices());
    QWidget* opened = openJobDocument(FForm, job, number, this);
    if (opened == nullptr) {
        return nullptr;
    }
    auto* quote = opened->findChild<QuoteWindow*>(QString(), Qt::FindDirectChildrenOnly);
    // Opening the job has already said in a box what it could not take back.
    if (quote == nullptr || !quote->isVisible()) {
        FStatus->setText(QStringLiteral("报价单 %1 的作业已打开，但它的上机纸今天做不出报价单，"
                                        "请在选纸比较中另选上机纸报价。")
                             .arg(number));
        return nullptr;
    }
    quote->showEarlier(earlier);
    quote->show();
    quote->raise();
    quote->activateWindow();
    return quote;
}

void QuoteRegisterWindow::requoteSelected() {
    const QuoteRecord* record = selected();
    if (record == nullptr) {
        return;
    }
    // Copied before openSelected, which may list the register anew and leave the record pointer
    // dangling.
    const QString earlier = qText(record->number);
    QuoteWindow* quote = openSelected();
    if (quote == nullptr || !quote->requote()) {
        return;
    }
    const QString number = quote->number();
    if (isVisible()) {
        refresh();
        // The new quote may fall outside the current search; select then finds nothing and the
        // selection made by refresh stands.
        select(number);
    }
    // Set after refresh, which writes its own count into the same label.
    FStatus->setText(
        QStringLiteral("已另存为新报价 %1（由 %2 而来，按今天的价格）。").arg(number, earlier));
}

void QuoteRegisterWindow::exportCsv() {
    const QString path =
        askSavePath(this, QStringLiteral("导出 CSV"), QStringLiteral("报价记录.csv"),
                    QStringLiteral("CSV 文件 (*.csv)"));
    if (!path.isEmpty()) {
        exportCsvTo(path);
    }
}

void QuoteRegisterWindow::exportCsvTo(const QString& path) {
    QString problem;
    QuoteRegister* store = FAccess->store(this, &problem);
    if (store == nullptr) {
        return;
    }
    // The search fields play no part here, so the file holds the register and not just the rows
    // listed.
    const auto csv = store->ExportCsv();
    if (!csv.ok()) {
        messageBoxes().showError(this, QStringLiteral("导出 CSV"), qText(csv.error));
        return;
    }
    writeFileOrSay(this, QStringLiteral("导出 CSV"), path, QByteArray::fromStdString(*csv.value));
}

} // namespace tolvane
