// The sheet comparison window as its user meets it: opened from the preview's
// menu and by Ctrl+K, typed into, a size added, the table copied and pasted
// back, and 用这张纸 typing the chosen sheet into the layout page.

#include "window_fixture.h"

#include "poppler_text.h"

#include "application.h"
#include "comparison_table.h"
#include "customer_quote.h"
#include "guillotine.h"
#include "layout.h"
#include "money.h"
#include "print_prices_editor.h"
#include "quote_window.h"
#include "sheet_comparison.h"
#include "sheet_comparison_window.h"
#include "sheet_dialogs.h"
#include "turned_sheet_window.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace tolvane;
using tolvane::test::Window;

namespace {

const QStringList Header{"纸张",       "上机尺寸",      "开数",         "纸纹",       "拼数",
                         "排法",       "利用率",        "净印张",       "加放后印张", "全张数",
                         "令数",       "重量（千克）",  "纸价（元）",   "每件（元）", "印刷机",
                         "印次",       "印版",          "印刷费（元）", "版费（元）", "其他（元）",
                         "合计（元）", "每件合计（元）"};

// The pasted table: one list of cells per line.
QList<QStringList> paste() {
    QList<QStringList> lines;
    QString text = QApplication::clipboard()->text();
    if (!text.endsWith(QLatin1Char('\n'))) {
        return lines;
    }
    text.chop(1);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        lines << line.split(QLatin1Char('\t'));
    }
    return lines;
}

// The job's lines before the table, the empty one included.
constexpr int JobLines = 11;

// The cells of an HTML table, row by row, as a spreadsheet takes them.
QList<QStringList> htmlCells(const QString& html) {
    QList<QStringList> rows;
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"));
    for (const QRegularExpressionMatch& r : row.globalMatch(html)) {
        QStringList cells;
        for (const QRegularExpressionMatch& c : cell.globalMatch(r.captured(1))) {
            QTextDocument text;
            text.setHtml(c.captured(1));
            cells << text.toPlainText();
        }
        rows << (cells.isEmpty() ? QStringList{QString()} : cells);
    }
    return rows;
}

QStringList tableRow(const QTableWidget* table, int row) {
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c) {
        cells << table->item(row, c)->text();
    }
    return cells;
}

QList<QStringList> tableText(const QTableWidget* table) {
    QList<QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        rows << tableRow(table, r);
    }
    return rows;
}

// What the core makes of the window's opening job (10,000 pieces, 5 %, 100
// make-ready sheets, 157 g/m², no price) on the layout page's inputs.
QList<QStringList> defaultJobText(TFrmCal& form) {
    ComparisonJob job;
    job.Layout = form.layoutInputs();
    job.Quantity = 10000;
    job.Spoilage = 500;
    job.MakeReady = 100;
    job.Grammage = WholeDecimal(157);
    job.Printing = PrintingJob{4, 0, PrintMethod::OneSide, {}};
    job.Presses = ExamplePresses();
    std::vector<PressSheet> sheets = StandardSheets(Grain::Long, Grain::Long);
    sheets.push_back(WholeSheet("当前纸张", job.Layout.SL, job.Layout.SW, Grain::Long));
    QList<QStringList> rows;
    for (const ComparisonRow& row : CompareSheets(job, sheets)) {
        QStringList cells;
        for (const std::string& cell : ComparisonCells(row)) {
            cells << QString::fromStdString(cell);
        }
        rows << cells;
    }
    return rows;
}

int rowOf(const QTableWidget* table, const QString& kind, const QString& size) {
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 0)->text() == kind && table->item(r, 1)->text() == size) {
            return r;
        }
    }
    return -1;
}

} // namespace

class SheetComparisonTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() { window = std::make_unique<Window>(); }
    void cleanup() { window.reset(); }

    void opensFromTheMenusFirstEntryAndByCtrlK() {
        TFrmCal& form = *window->form;
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {},
                          form.Panel1->mapTo(&form, form.Panel1->rect().center()));
        auto* menu = form.findChild<QMenu*>(QStringLiteral("PreviewMenu"));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("选纸比较…"));
        // 书刊报价 and 报价记录 beside it, then the cutting sheet's entries.
        QCOMPARE(menu->actions().value(1)->text(), QStringLiteral("书刊报价…"));
        QCOMPARE(menu->actions().value(2)->text(), QStringLiteral("报价记录…"));
        QVERIFY(menu->actions().value(3)->isSeparator());
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->actions().value(0)).center());
        SheetComparisonWindow* comparison = sheetComparison(&form);
        QTRY_VERIFY(comparison->isVisible());
        QCOMPARE(comparison->windowTitle(), QStringLiteral("选纸比较 - Tolvane"));
        QVERIFY(!comparison->isModal());
        QCOMPARE(comparison->table()->rowCount(), 11);
        // Every column as wide as its caption and its widest cell, in
        // whatever font the system gives: none is cut, though on a narrow
        // screen the table scrolls sideways to the printing columns.
        QTableWidget* table = comparison->table();
        QList<int> shown;
        for (int c = 0; c < table->columnCount(); ++c) {
            shown << table->columnWidth(c);
        }
        table->resizeColumnsToContents();
        for (int c = 0; c < table->columnCount(); ++c) {
            QVERIFY2(shown[c] >= table->columnWidth(c),
                     qPrintable(QStringLiteral("column %1: %2 < %3")
                                    .arg(c)
                                    .arg(shown[c])
                                    .arg(table->columnWidth(c))));
        }

        QTest::keyClick(comparison->table(), Qt::Key_Escape);
        QTRY_VERIFY(!comparison->isVisible());

        // Ctrl+K from a field of the layout page, which keeps its text.
        // Wait for the system to make the form active: isActiveWindow() may
        // say so before the keyboard goes to it.
        form.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        form.Edit3->setFocus();
        QTest::keyClick(form.Edit3, Qt::Key_End);
        QTest::keyClick(form.Edit3, Qt::Key_Left);
        QTest::keyClick(form.Edit3, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(comparison->isVisible());
        QCOMPARE(form.Edit3->text(), QStringLiteral("285"));
        QCOMPARE(sheetComparison(&form), comparison);

        // Not from the other pages.
        comparison->close();
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        form.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        form.Edit10->setFocus();
        QTest::keyClick(form.Edit10, Qt::Key_K, Qt::ControlModifier);
        QTest::qWait(20);
        QVERIFY(!comparison->isVisible());
        QCOMPARE(window->boxes.errors, QStringList());
    }

    // The page's grammage and price come as a pair: filled in while the
    // user has typed neither here, offered once they have, never mixed.
    void takesGrammageAndTonnePriceFromPagePaperOnlyAsAPair() {
        TFrmCal& form = *window->form;
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        window->typeOver("Edit10", QStringLiteral("128"));
        window->typeOver("Edit11", QStringLiteral("5800"));
        form.PageControl1->setCurrentWidget(form.TabSheet1);
        SheetComparisonWindow* comparison = sheetComparison(&form);
        comparison->open();
        QCOMPARE(field("Grammage")->text(), QStringLiteral("128"));
        QCOMPARE(field("TonnePrice")->text(), QStringLiteral("5800"));
        QVERIFY(!findIn<QWidget>("PaperPageOffer")->isVisible());
        // While it is open, its own fields are the user's.
        typeOver("Grammage", QStringLiteral("157"));
        comparison->open();
        QCOMPARE(field("Grammage")->text(), QStringLiteral("157"));

        // Reopened after page 2 changed to a ream price: what was typed here
        // stays, and the page's pair is offered, its tonne price worked out
        // from the ream price.
        comparison->close();
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        window->typeOver("Edit8", QStringLiteral("1092"));
        window->typeOver("Edit9", QStringLiteral("787"));
        window->typeOver("Edit10", QStringLiteral("250"));
        window->typeOver("Edit12", QStringLiteral("537.1275"));
        QVERIFY(form.Edit11->text().isEmpty());
        form.PageControl1->setCurrentWidget(form.TabSheet1);
        comparison->open();
        QCOMPARE(field("Grammage")->text(), QStringLiteral("157"));
        QCOMPARE(field("TonnePrice")->text(), QStringLiteral("5800"));
        QVERIFY(findIn<QWidget>("PaperPageOffer")->isVisible());
        // 537.1275 * 2 * 10^9 / (250 * 1092 * 787) = 5000 exactly.
        QCOMPARE(findIn<QLabel>("PaperPageOfferText")->text(),
                 QStringLiteral("纸张单价页：克重 250，吨价 5000 元／吨（由令价折算）"));
        QTest::mouseClick(findIn<QPushButton>("TakePaperPageFigures"), Qt::LeftButton);
        QCOMPARE(field("Grammage")->text(), QStringLiteral("250"));
        QCOMPARE(field("TonnePrice")->text(), QStringLiteral("5000"));
        QVERIFY(!findIn<QWidget>("PaperPageOffer")->isVisible());

        // A page without a price offers none: never the old price with the
        // new grammage.
        comparison->close();
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        window->typeOver("Edit10", QStringLiteral("80"));
        form.Edit12->clear();
        form.PageControl1->setCurrentWidget(form.TabSheet1);
        comparison->open();
        QCOMPARE(field("Grammage")->text(), QStringLiteral("80"));
        QVERIFY(field("TonnePrice")->text().isEmpty());
    }

    // The job worked by hand in the core's tests, typed into both windows.
    void typedJobGivesTheHandWorkedFiguresAndPastesBack() {
        SheetComparisonWindow* comparison = openHandJob();
        const int dadu =
            rowOf(comparison->table(), QStringLiteral("大度"), QStringLiteral("1194×889"));
        QVERIFY(dadu >= 0);
        // Printed 4 colours one side on the example 全张机: 4 x max(1, 2) x 60
        // = 480 元, 4 plates x 240 = 960 元; 756.925... + 1440 = 2196.93.
        const QStringList expected{"大度",   "1194×889", "全开",
                                   "长纹",   "16",       "两块，已是最多",
                                   "97.53%", "625",      "757",
                                   "757",    "1.514",    "126.16",
                                   "756.93", "0.0757",   "全张机（示例）",
                                   "757",    "4",        "480.00",
                                   "960.00", "0.00",     "2196.93",
                                   "0.2197"};
        QCOMPARE(tableRow(comparison->table(), dadu), expected);
        // Figures line up on their last digit, names and sizes on their first.
        QString sides;
        for (int c = 0; c < comparison->table()->columnCount(); ++c) {
            const int alignment = comparison->table()->item(dadu, c)->textAlignment();
            sides += (alignment & Qt::AlignRight) ? QLatin1Char('R') : QLatin1Char('L');
        }
        QCOMPARE(sides, QStringLiteral("LLLLRLRRRRRRRRLRRRRRRR"));

        QTest::mouseClick(findIn<QPushButton>("CopyTable"), Qt::LeftButton);
        // The job's lines first, an empty line, then the table; the HTML
        // holds the same cells.
        const QList<QStringList> pasted = paste();
        QCOMPARE(
            pasted.value(0),
            QStringList({"印件", "284×214 毫米，出血 3 毫米，纵向咬口 10 毫米，横向咬口 5 毫米"}));
        QCOMPARE(pasted.value(1), QStringList({"数量", "10000"}));
        QCOMPARE(pasted.value(5), QStringList({"吨价", "6000"}));
        QCOMPARE(pasted.value(6), QStringList({"印刷", "正面 4 色，背面 0 色，单面"}));
        QCOMPARE(pasted.value(9),
                 QStringList({"印刷计价", "印刷费按加放后印张，加放、校版按每张"}));
        QCOMPARE(pasted.value(JobLines - 1), QStringList({QString()}));
        QCOMPARE(pasted.value(JobLines), Header);
        QCOMPARE(pasted.size(), JobLines + 1 + 11);
        QVERIFY(pasted.contains(expected));
        for (int r = JobLines + 1; r < pasted.size(); ++r) {
            QCOMPARE(pasted[r], tableRow(comparison->table(), r - JobLines - 1));
        }
        QCOMPARE(htmlCells(QApplication::clipboard()->mimeData()->html()), pasted);

        // Exported as CSV: a BOM, then the same cells, one line each.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("选纸比较.csv"));
        comparison->exportCsvTo(path);
        QFile csv(path);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(JobLines), Header.join(QLatin1Char(',')));
        QVERIFY(lines.contains(expected.join(QLatin1Char(','))));
        QCOMPARE(lines.size(), JobLines + 1 + 11 + 1); // the last line ends too

        // Ctrl+C in the table copies the whole table too, not one cell.
        QApplication::clipboard()->clear();
        comparison->table()->setFocus();
        comparison->table()->selectRow(3);
        QTest::keyClick(comparison->table(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(paste().size(), JobLines + 12);
        QCOMPARE(paste().value(JobLines), Header);
    }

    void followsTheLayoutPageWhileOpenAndSortsUnfittableLast() {
        TFrmCal& form = *window->form;
        SheetComparisonWindow* comparison = sheetComparison(&form);
        comparison->open();
        // A piece too large for both 16开 sheets and the 正度 8开.
        window->typeOver("Edit3", QStringLiteral("420"));
        window->typeOver("Edit4", QStringLiteral("297"));
        const QTableWidget* table = comparison->table();
        QStringList fits;
        for (int r = 0; r < table->rowCount(); ++r) {
            fits << (table->item(r, 4)->text() == QStringLiteral("放不下") ? "no" : "yes");
        }
        QCOMPARE(fits, QStringList({"yes", "yes", "yes", "yes", "yes", "yes", "yes", "yes", "no",
                                    "no", "no"}));
        QCOMPARE(tableText(table), defaultJobText(form));
        // No quote for a sheet the piece does not fit.
        comparison->table()->selectRow(table->rowCount() - 1);
        QVERIFY(!findIn<QPushButton>("MakeQuote")->isEnabled());
        comparison->makeQuote();
        QVERIFY(comparison->findChild<QuoteWindow*>() == nullptr);
        comparison->table()->selectRow(0);
        QVERIFY(findIn<QPushButton>("MakeQuote")->isEnabled());

        // Closed, it no longer follows; opened again, it catches up.
        comparison->close();
        const QList<QStringList> shown = tableText(table);
        window->typeOver("Edit4", QStringLiteral("210"));
        QCOMPARE(tableText(table), shown);
        comparison->open();
        QCOMPARE(tableText(table), defaultJobText(form));
        QVERIFY(tableText(table) != shown);
    }

    void badInputMarksItsFieldAndKeepsTheTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("quantity of 0") << "Quantity"
                                       << "0";
        QTest::newRow("quantity with letters") << "Quantity"
                                               << "12a";
        QTest::newRow("quantity above 10^9") << "Quantity"
                                             << "1000000001";
        QTest::newRow("three decimals of spoilage") << "SpoilageRate"
                                                    << "5.125";
        QTest::newRow("spoilage above 100") << "SpoilageRate"
                                            << "100.01";
        QTest::newRow("make-ready above 100,000") << "MakeReadySheets"
                                                  << "100001";
        QTest::newRow("empty grammage") << "Grammage"
                                        << "";
        QTest::newRow("grammage of 0") << "Grammage"
                                       << "0";
        QTest::newRow("tonne price with a comma") << "TonnePrice"
                                                  << "6,000";
        QTest::newRow("negative tonne price") << "TonnePrice"
                                              << "-7800";
        QTest::newRow("tonne price above 10^6") << "TonnePrice"
                                                << "1000001";
        QTest::newRow("grammage of 10^20") << "Grammage"
                                           << "100000000000000000000";
        QTest::newRow("grammage 1e4930") << "Grammage"
                                         << "1e4930";
    }
    void badInputMarksItsFieldAndKeepsTheTable() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        SheetComparisonWindow* comparison = openHandJob();
        const QList<QStringList> handTable = tableText(comparison->table());
        QLineEdit* edit = field(name.toLatin1().constData());
        const QString hint = edit->toolTip();

        // Typed key by key: the table holds what the last readable text gave.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text.chopped(std::min<qsizetype>(1, text.size())));
        const QList<QStringList> before = tableText(comparison->table());
        QTest::keyClicks(edit, text.right(1));
        QCOMPARE(edit->text(), text);
        QVERIFY(edit->property("invalid").toBool());
        QVERIFY(edit->toolTip() != hint);
        QCOMPARE(edit->accessibleDescription(), edit->toolTip());
        QVERIFY(findIn<QLabel>("ComparisonStatus")->text().startsWith(edit->toolTip()));
        QCOMPARE(tableText(comparison->table()), before);
        QCOMPARE(window->boxes.errors, QStringList());

        // Put right again, the mark goes and the table is recomputed.
        edit->selectAll();
        QTest::keyClicks(edit, handText(name));
        QVERIFY(!edit->property("invalid").toBool());
        QCOMPARE(edit->toolTip(), hint);
        QCOMPARE(tableText(comparison->table()), handTable);
        comparison->close();
    }

    // While a field is marked the table is older than the fields: a copy
    // then would paste figures nobody can trace, so it is refused, saying why.
    void copyIsRefusedWhileAFieldIsMarked() {
        SheetComparisonWindow* comparison = openHandJob();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        typeOver("TonnePrice", QStringLiteral("-7800"));
        QTest::mouseClick(findIn<QPushButton>("CopyTable"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(findIn<QLabel>("ComparisonStatus")->text().startsWith(QStringLiteral("未复制")));
        comparison->table()->setFocus();
        QTest::keyClick(comparison->table(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(window->boxes.errors, QStringList());

        // Put right, the copy is the table again.
        typeOver("TonnePrice", QStringLiteral("6000"));
        QTest::mouseClick(findIn<QPushButton>("CopyTable"), Qt::LeftButton);
        QCOMPARE(paste().value(JobLines), Header);
        QCOMPARE(paste().size(), JobLines + 12);
    }

    void addedSizeIsComparedAndCanBeTakenOut() {
        SheetComparisonWindow* comparison = openHandJob();
        typeOver("AddedLength", QStringLiteral("700"));
        typeOver("AddedWidth", QStringLiteral("1000"));
        findIn<QComboBox>("AddedGrain")->setCurrentIndex(1);
        QTest::keyClick(field("AddedWidth"), Qt::Key_Return);
        QTableWidget* table = comparison->table();
        QCOMPARE(table->rowCount(), 12);
        const int own = rowOf(table, QStringLiteral("自定义"), QStringLiteral("1000×700"));
        QVERIFY(own >= 0);
        QCOMPARE(table->item(own, 2)->text(), QStringLiteral("全开"));
        QCOMPARE(table->item(own, 3)->text(), QStringLiteral("短纹"));
        QVERIFY(table->item(own, 0)->isSelected());
        // Emptied by 添加, not by a mistake: neither field is marked.
        for (const char* name : {"AddedLength", "AddedWidth"}) {
            QVERIFY(field(name)->text().isEmpty());
            QVERIFY2(!field(name)->property("invalid").toBool(), name);
        }
        QVERIFY(findIn<QPushButton>("RemoveSheet")->isEnabled());

        // Added again: selected, not listed twice. Unreadable: marked, not added.
        typeOver("AddedLength", QStringLiteral("1000"));
        typeOver("AddedWidth", QStringLiteral("700"));
        QTest::mouseClick(findIn<QPushButton>("AddSheet"), Qt::LeftButton);
        QCOMPARE(table->rowCount(), 12);
        typeOver("AddedLength", QStringLiteral("10001"));
        QVERIFY(field("AddedLength")->property("invalid").toBool());
        QTest::mouseClick(findIn<QPushButton>("AddSheet"), Qt::LeftButton);
        QCOMPARE(table->rowCount(), 12);
        QVERIFY(field("AddedWidth")->property("invalid").toBool());

        table->setFocus();
        table->selectRow(rowOf(table, QStringLiteral("自定义"), QStringLiteral("1000×700")));
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(table->rowCount(), 11);
        QCOMPARE(rowOf(table, QStringLiteral("自定义"), QStringLiteral("1000×700")), -1);
        // The standard sheets cannot be taken out.
        table->selectRow(0);
        QVERIFY(!findIn<QPushButton>("RemoveSheet")->isEnabled());
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(table->rowCount(), 11);
    }

    // A sheet whose guillotine count takes seconds is counted on a worker:
    // its row shows the two blocks and says so at once, a newer job drops
    // the search, and left alone the proven count arrives by itself.
    void aLongCountNeverHoldsTheTyping() {
        SheetComparisonWindow* comparison = openHandJob();
        // 53 x 47 on 2500 x 2000: the whole sheet is searched, far longer
        // than the standard sheets.
        addSheetForBarePiece(QStringLiteral("53"), QStringLiteral("47"), QStringLiteral("2500"),
                             QStringLiteral("2000"));
        QTableWidget* table = comparison->table();
        const auto own = [table] {
            return rowOf(table, QStringLiteral("自定义"), QStringLiteral("2500×2000"));
        };
        QVERIFY(own() >= 0);
        QVERIFY(comparison->searching());
        QCOMPARE(table->item(own(), 5)->text(), QStringLiteral("两块，正在计算另一种切法"));
        QVERIFY(findIn<QLabel>("ComparisonStatus")
                    ->text()
                    .contains(QStringLiteral("另一种切法还在计算")));

        // A newer piece: nothing long is left to search.
        window->typeOver("Edit3", QStringLiteral("285"));
        window->typeOver("Edit4", QStringLiteral("210"));
        QTRY_VERIFY(!comparison->searching());
        QVERIFY(table->item(own(), 5)->text().endsWith(QStringLiteral("已是最多")));

        // Back to the long one, left to finish.
        window->typeOver("Edit3", QStringLiteral("53"));
        window->typeOver("Edit4", QStringLiteral("47"));
        QVERIFY(comparison->searching());
        QTRY_VERIFY_WITH_TIMEOUT(!comparison->searching(), 120000);
        const GuillotineLayout best = BestGuillotineLayout(2500, 2000, 53, 47);
        QCOMPARE(table->item(own(), 4)->text(), QString::number(best.Count));
        QVERIFY(table->item(own(), 5)->text().endsWith(QStringLiteral("已是最多")));
        QVERIFY(!findIn<QLabel>("ComparisonStatus")->text().contains(QStringLiteral("还在计算")));
        QCOMPARE(window->boxes.errors, QStringList());
    }

    // A count the strip step gives for pieces past its checked base comes
    // from the worker marked as checked, and its row says so; the standard
    // sheets' proven counts keep "已是最多". 21 x 11 on 2000 x 1500 (ab =
    // 231) is cut down by strips.
    void aCheckedCountIsNotCalledProven() {
        SheetComparisonWindow* comparison = openHandJob();
        addSheetForBarePiece(QStringLiteral("21"), QStringLiteral("11"), QStringLiteral("2000"),
                             QStringLiteral("1500"));
        QTableWidget* table = comparison->table();
        // The small piece's whole searches on the standard sheets take seconds,
        // and minutes under the sanitizers on a loaded machine: a limit only.
        QTRY_VERIFY_WITH_TIMEOUT(!comparison->searching(), 600000);
        const int own = rowOf(table, QStringLiteral("自定义"), QStringLiteral("2000×1500"));
        QVERIFY(own >= 0);
        QCOMPARE(table->item(own, 4)->text(), QStringLiteral("12982"));
        QCOMPARE(table->item(own, 5)->text(), QStringLiteral("另一种切法，应已是最多"));
        int proven = 0;
        for (int r = 0; r < table->rowCount(); ++r) {
            proven += r != own && table->item(r, 5)->text().endsWith(QStringLiteral("，已是最多"));
        }
        QVERIFY(proven > 0);
        QCOMPARE(window->boxes.errors, QStringList());
    }

    // 用这张纸, its double click and Enter type the sheet into the layout
    // page, whose result line follows.
    void useThisSheetTypesItIntoTheLayoutPage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("double click") << "double";
        QTest::newRow("Enter") << "enter";
    }
    void useThisSheetTypesItIntoTheLayoutPage() {
        QFETCH(QString, how);
        TFrmCal& form = *window->form;
        SheetComparisonWindow* comparison = sheetComparison(&form);
        comparison->open();
        QTableWidget* table = comparison->table();
        const int row = rowOf(table, QStringLiteral("正度"), QStringLiteral("787×546"));
        QVERIFY(row >= 0);
        table->setFocus();
        table->selectRow(row);
        if (how == QLatin1String("button")) {
            QTest::mouseClick(findIn<QPushButton>("UseSheet"), Qt::LeftButton);
        } else if (how == QLatin1String("double")) {
            // Its first click selects, the second is the double click.
            const QRect cell = table->visualItemRect(table->item(row, 1));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            QTest::keyClick(table, Qt::Key_Return);
        }
        QCOMPARE(form.Edit1->text(), QStringLiteral("787"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("546"));
        QCOMPARE(window->caption("Label1"),
                 QString::fromStdString(CalculateLayout({787, 546, 285, 210, 0, 0, 0}).Caption));
        // The current sheet's row follows; the chosen row stays selected.
        QVERIFY(rowOf(table, QStringLiteral("当前纸张"), QStringLiteral("787×546")) >= 0);
        QCOMPARE(table->item(table->currentRow(), 0)->text(), QStringLiteral("正度"));
        QCOMPARE(table->item(table->currentRow(), 1)->text(), QStringLiteral("787×546"));
        QVERIFY(table->item(table->currentRow(), 0)->isSelected());
    }

    // Both sides are one change: one calculation and at most one question,
    // for the final sheet, never for a sheet of one new side and one old.
    void useThisSheetAsksOnceForTheFinalSheet_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("OK") << true;
        QTest::newRow("cancel") << false;
    }
    void useThisSheetAsksOnceForTheFinalSheet() {
        QFETCH(bool, answer);
        TFrmCal& form = *window->form;
        window->typeOver("Edit1", QStringLiteral("273"));
        window->typeOver("Edit2", QStringLiteral("196"));
        window->typeOver("Edit3", QStringLiteral("30"));
        window->typeOver("Edit4", QStringLiteral("20"));
        const QString result = window->caption("Label1");
        const LayoutInputs shownBefore = form.shownLayout()->Inputs;
        window->boxes.confirmations.clear();
        window->boxes.confirmAnswer = answer;
        SheetComparisonWindow* comparison = sheetComparison(&form);
        comparison->open();
        const int row =
            rowOf(comparison->table(), QStringLiteral("大度"), QStringLiteral("1194×889"));
        QVERIFY(row >= 0);
        comparison->table()->selectRow(row);
        const auto calculations = [&form] { return form.shownLayout()->Inputs; };
        comparison->useSelectedSheet();
        QCOMPARE(window->boxes.confirmations.size(), 1);
        QVERIFY(NeedsConfirmation({1194, 889, 30, 20, 0, 0, 0}));
        if (answer) {
            QCOMPARE(form.Edit1->text(), QStringLiteral("1194"));
            QCOMPARE(form.Edit2->text(), QStringLiteral("889"));
            QCOMPARE(window->caption("Label1"),
                     QString::fromStdString(CalculateLayout({1194, 889, 30, 20, 0, 0, 0}).Caption));
            QCOMPARE(calculations().SW, std::int16_t(889));
            QTRY_COMPARE(QApplication::activeWindow(), &form);
        } else {
            // Page 1 exactly as it was: fields, result line and preview.
            QCOMPARE(form.Edit1->text(), QStringLiteral("273"));
            QCOMPARE(form.Edit2->text(), QStringLiteral("196"));
            QCOMPARE(window->caption("Label1"), result);
            QCOMPARE(calculations().SL, shownBefore.SL);
            QCOMPARE(calculations().SW, shownBefore.SW);
        }
        QCOMPARE(window->boxes.errors, QStringList());
    }

    // Page 1's sheet typed shorter side first keeps its grippers on the
    // edges page 1 puts them on, in the row and back on page 1.
    void currentSheetRowIsLaidAsPageOneLaysIt() {
        TFrmCal& form = *window->form;
        window->typeOver("Edit1", QStringLiteral("889"));
        window->typeOver("Edit2", QStringLiteral("1194"));
        window->typeOver("Edit3", QStringLiteral("297"));
        window->typeOver("Edit4", QStringLiteral("210"));
        window->typeOver("Edit5", QStringLiteral("0"));
        window->typeOver("Edit6", QStringLiteral("10"));
        window->typeOver("Edit7", QStringLiteral("0"));
        const std::int64_t pageCount = form.layoutState().FBestCount;
        QCOMPARE(pageCount, std::int64_t(16));
        SheetComparisonWindow* comparison = sheetComparison(&form);
        comparison->open();
        const int row =
            rowOf(comparison->table(), QStringLiteral("当前纸张"), QStringLiteral("1194×889"));
        QVERIFY(row >= 0);
        QCOMPARE(comparison->table()->item(row, 4)->text(), QString::number(pageCount));

        // 用这张纸 on it changes nothing on page 1.
        comparison->table()->selectRow(row);
        const QString result = window->caption("Label1");
        comparison->useSelectedSheet();
        QCOMPARE(form.Edit1->text(), QStringLiteral("889"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("1194"));
        QCOMPARE(window->caption("Label1"), result);
    }

    // 自翻版 and 天地翻 rows count twice the half and name it; the table's
    // menu draws the row's whole sheet with its turning line in the middle.
    void turnedRowDrawsTheWholeSheet() {
        TFrmCal& form = *window->form;
        for (const auto& [name, text] : {std::pair{"Edit1", "1092"},
                                         {"Edit2", "787"},
                                         {"Edit3", "200"},
                                         {"Edit4", "200"},
                                         {"Edit5", "3"},
                                         {"Edit6", "0"},
                                         {"Edit7", "10"}}) {
            window->typeOver(name, QString::fromLatin1(text));
        }
        SheetComparisonWindow* comparison = sheetComparison(&form);
        comparison->open();
        auto* method = findIn<QComboBox>("PrintMethod");
        QCOMPARE(method->itemText(3), QStringLiteral("天地翻"));
        QVERIFY(method->toolTip().contains(QStringLiteral("天地翻线")));
        QTableWidget* table = comparison->table();
        auto* draw = table->findChild<QAction*>(QStringLiteral("ShowTurnedSheet"));
        QVERIFY(draw != nullptr && table->actions().contains(draw));
        table->selectRow(rowOf(table, QStringLiteral("正度"), QStringLiteral("1092×787")));
        QVERIFY(!draw->isEnabled()); // 单面 has no half

        const struct {
            int index;
            PrintMethod method;
            const char* words;
        } cases[] = {{2, PrintMethod::WorkAndTurn, "自翻版：半张 546×787 拼 6，整张 12；"},
                     {3, PrintMethod::WorkAndTumble, "天地翻：半张 1092×393 拼 5，整张 10；"}};
        for (const auto& c : cases) {
            method->setCurrentIndex(c.index);
            const int row = rowOf(table, QStringLiteral("正度"), QStringLiteral("1092×787"));
            QVERIFY(table->item(row, 5)->text().startsWith(QString::fromUtf8(c.words)));
            table->selectRow(row);
            QVERIFY(draw->isEnabled());
            draw->trigger();
            auto* shown = comparison->findChild<TurnedSheetWindow*>();
            QVERIFY(shown != nullptr && shown->isVisible());
            const CuttingSheetPage& page = shown->page();
            QCOMPARE(page.Turning, std::optional<PrintMethod>(c.method));
            QCOMPARE(page.Sheet.Count, table->item(row, 4)->text().toLongLong());

            // The line's colour crosses the sheet's middle, across the
            // gripper edge under 自翻版, along the sheet under 天地翻.
            const QImage picture = cuttingSheetPicture(page);
            QImage probe = picture;
            const QRectF sheet = layOutSheetDrawing(page, probe).Sheet;
            const double k = picture.width() / PageLength;
            const bool across = c.method == PrintMethod::WorkAndTurn;
            int marked = 0;
            for (double t = 0.1; t < 0.9; t += 0.002) {
                const double x = across ? sheet.center().x() : sheet.left() + t * sheet.width();
                const double y = across ? sheet.top() + t * sheet.height() : sheet.center().y();
                const QColor at = picture.pixelColor(int(x * k), int(y * k));
                marked += at.red() > 120 && at.green() < 60 && at.blue() > 120;
            }
            QVERIFY2(marked > 50, qPrintable(QString::number(marked)));
            shown->close();
        }
        // A grain requirement's grid is not drawn.
        findIn<QComboBox>("GrainRequirement")->setCurrentIndex(1);
        table->selectRow(rowOf(table, QStringLiteral("正度"), QStringLiteral("1092×787")));
        QVERIFY(!draw->isEnabled());
        QCOMPARE(window->boxes.errors, QStringList());
    }

    // The prices are kept in our own settings, written only when the user
    // changes one, and apart from the folder that silences Qt's dialogs.
    void printingPricesAreRememberedOnlyWhenChanged() {
        SheetComparisonWindow* comparison = sheetComparison(window->form.get());
        comparison->open();
        const QString redirected = keepQtDialogsFromSavingSettings();
        QVERIFY(!printPricesSettings()->fileName().startsWith(redirected));
        QVERIFY(!printPricesSettings()->contains(QStringLiteral("presses")));

        QTableWidget* presses = comparison->prices()->table();
        presses->item(0, 3)->setText(QStringLiteral("65"));
        const auto kept = ReadPresses(
            printPricesSettings()->value(QStringLiteral("presses")).toString().toStdString());
        QVERIFY(kept.has_value());
        QCOMPARE(kept->at(0).ThousandPrice, WholeDecimal(65));
        // A new window starts from them.
        PrintPricesEditor again(nullptr);
        QCOMPARE(again.presses()->at(0).ThousandPrice, WholeDecimal(65));

        // An unreadable price is marked and not remembered.
        typeOver("TonnePrice", QStringLiteral("6000"));
        presses->item(1, 5)->setText(QStringLiteral("-100"));
        QVERIFY(!comparison->prices()->presses());
        QVERIFY(presses->item(1, 5)->background() != QBrush());
        QCOMPARE(
            ReadPresses(
                printPricesSettings()->value(QStringLiteral("presses")).toString().toStdString())
                ->at(1)
                .PlatePrice,
            WholeDecimal(100));
        QVERIFY(
            findIn<QLabel>("ComparisonStatus")->text().startsWith(QStringLiteral("印刷价格不全")));
    }

    void printingPricesSaveToAndOpenFromAFile() {
        SheetComparisonWindow* comparison = sheetComparison(window->form.get());
        comparison->open();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("印刷价格.txt"));
        comparison->prices()->table()->item(2, 0)->setText(QStringLiteral("我的四开机"));
        comparison->prices()->saveTo(path);
        const std::vector<Press> saved = *comparison->prices()->presses();
        QTest::mouseClick(findIn<QPushButton>("ExamplePrices"), Qt::LeftButton);
        QCOMPARE(*comparison->prices()->presses(), ExamplePresses());
        comparison->prices()->openFrom(path);
        QCOMPARE(*comparison->prices()->presses(), saved);
        QCOMPARE(window->boxes.errors, QStringList());

        QFile broken(folder.filePath(QStringLiteral("broken.txt")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("x\t1\n");
        broken.close();
        comparison->prices()->openFrom(broken.fileName());
        QCOMPARE(window->boxes.errors.size(), 1);
        QCOMPARE(*comparison->prices()->presses(), saved);
    }

    // 20,000 pieces of 285 x 210: paper alone picks an 8开, the whole job a
    // larger sheet; the status line says which ranking is shown.
    void rankingMovesFromPaperToTheWholeJob() {
        SheetComparisonWindow* comparison = sheetComparison(window->form.get());
        comparison->open();
        typeOver("Quantity", QStringLiteral("20000"));
        const QLabel* status = findIn<QLabel>("ComparisonStatus");
        QVERIFY(status->text().startsWith(QStringLiteral("未填吨价")));
        typeOver("TonnePrice", QStringLiteral("6000"));
        QVERIFY(status->text().startsWith(QStringLiteral("按每件合计")));
        QTableWidget* table = comparison->table();
        QVERIFY(table->item(0, 2)->text() != QStringLiteral("8开"));
        QVERIFY(table->item(0, 2)->text() != QStringLiteral("16开"));
        QCOMPARE(table->item(0, 14)->text().endsWith(QStringLiteral("（示例）")), true);

        // With no press left, paper ranks again, and a small sheet comes first.
        comparison->prices()->setPresses({});
        QVERIFY(status->text().startsWith(QStringLiteral("印刷价格不全")));
        QVERIFY(QStringList({"8开", "16开"}).contains(table->item(0, 2)->text()));
        QCOMPARE(table->item(0, 14)->text(), QStringLiteral("无合适机器"));
    }

    // The quote for the chosen row: each quantity worked as the table works
    // it, saved as a PDF that reads back with the Chinese, and copied.
    // 打印… prints through the print dialog where there is a printer, and
    // where there is none says so and offers the PDF rather than doing
    // nothing.
    void quotePrintsOrSaysThereIsNoPrinter_data() {
        QTest::addColumn<bool>("printer");
        QTest::newRow("a printer") << true;
        QTest::newRow("no printer") << false;
    }
    void quotePrintsOrSaysThereIsNoPrinter() {
        QFETCH(bool, printer);
        struct Printers final : SheetDialogs {
            QString savePdfPath(QWidget*, const QString&) override { return {}; }
            QString saveCsvPath(QWidget*, const QString&) override { return {}; }
            QString saveJdfPath(QWidget*, const QString&) override { return {}; }
            bool choosePrinter(QWidget*, QPrinter& to) override {
                to.setOutputFormat(QPrinter::PdfFormat);
                to.setOutputFileName(output);
                return true;
            }
            bool printerAvailable() override { return available; }
            bool available = true;
            QString output;
        } dialogs;
        QTemporaryDir folder;
        dialogs.available = printer;
        dialogs.output = folder.filePath(QStringLiteral("printed.pdf"));
        setSheetDialogs(&dialogs);
        SheetComparisonWindow* comparison = openHandJob();
        QTest::mouseClick(findIn<QPushButton>("MakeQuote"), Qt::LeftButton);
        auto* quote = comparison->findChild<QuoteWindow*>();
        QVERIFY(quote != nullptr);
        QTest::mouseClick(quote->findChild<QPushButton*>(QStringLiteral("PrintQuote")),
                          Qt::LeftButton);
        setSheetDialogs(nullptr);
        QCOMPARE(QFile::exists(dialogs.output), printer);
        QCOMPARE(window->boxes.offers.size(), printer ? 0 : 1);
        if (!printer) {
            QVERIFY(window->boxes.offers.value(0).startsWith(QStringLiteral("打印报价单|")));
            QVERIFY(window->boxes.offers.value(0).endsWith(QStringLiteral("|存为 PDF…")));
        }
        QCOMPARE(window->boxes.errors, QStringList());
    }

    void quoteShowsTheQuantitiesAndSavesAPdf() {
        SheetComparisonWindow* comparison = openHandJob();
        QTableWidget* table = comparison->table();
        table->selectRow(rowOf(table, QStringLiteral("大度"), QStringLiteral("1194×889")));
        const QStringList row = tableRow(table, table->currentRow());
        QTest::mouseClick(findIn<QPushButton>("MakeQuote"), Qt::LeftButton);
        auto* quote = comparison->findChild<QuoteWindow*>();
        QVERIFY(quote != nullptr && quote->isVisible());
        auto* breaks = quote->findChild<QLineEdit*>(QStringLiteral("QuantityBreaks"));
        breaks->selectAll();
        QTest::keyClicks(breaks, QStringLiteral("5000, 10000"));
        QCOMPARE(quote->table()->rowCount(), 2);
        // At 10,000 the quote is the table's row: 印张, 令数, paper, printing,
        // plates, other, total and per piece.
        // The cost sheet puts the margin and the price between them and the
        // sheet's name.
        const QStringList line = tableRow(quote->table(), 1);
        QCOMPARE(line.mid(0, 9) + line.mid(12, 2),
                 QStringList({"10000", row[8], row[10], row[12], row[17], row[18], row[19], row[20],
                              row[21], "大度 全开 1194×889", row[14]}));

        QTemporaryDir folder;
        // An ASCII name, which the PDF tools under wine are handed unchanged.
        const QString path = folder.filePath(QStringLiteral("quote.pdf"));
        quote->savePdfTo(path);
        const QString read = poppler::pdfText(path);
        for (const QString& expected :
             {QStringLiteral("成本明细"), QStringLiteral("大度 1194×889"), QStringLiteral("单价"),
              row[20], row[21], QStringLiteral("284×214 毫米")}) {
            QVERIFY2(read.contains(expected), qPrintable(expected + QStringLiteral(" in ") + read));
        }
        QVERIFY(poppler::run(QStringLiteral("pdfinfo"), {poppler::hostPath(path)})
                    .contains(QStringLiteral("(A4)")));

        QTest::mouseClick(quote->findChild<QPushButton*>(QStringLiteral("CopyQuote")),
                          Qt::LeftButton);
        const QList<QStringList> pasted = htmlCells(QApplication::clipboard()->mimeData()->html());
        QVERIFY(pasted.contains(tableRow(quote->table(), 1)));
        QCOMPARE(pasted.value(0), QStringList({"成本明细"}));
        // Each heading line splits into its name and its value, the colon dropped.
        QVERIFY(pasted.contains(QStringList({"纸张", "大度 1194×889"})));
        QVERIFY(pasted.contains(QStringList({"数量", "10000"})));
        QCOMPARE(window->boxes.errors, QStringList());
    }

    // The hand job's 大度 sheet at 10,000 costs 2,196.93 元; by 15 % that is
    // 2,526.4695, 0.25264695 a piece: 0.26 to two places (2,600.00 in all)
    // and 0.2527 to four (2,527.00).
    void customerQuoteReadsRightAndShowsNoCost_data() {
        QTest::addColumn<int>("places");
        QTest::addColumn<bool>("taxIncluded");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("tax");
        QTest::newRow("2 places, 含税") << 2 << true << "0.26"
                                        << "2600.00"
                                        << "403.07"
                                        << "以上价格含税（税率 13%）";
        QTest::newRow("4 places, 不含税") << 4 << false << "0.2527"
                                          << "2527.00"
                                          << "330.07"
                                          << "以上价格不含税（如需发票，另加税 13%）";
    }
    void customerQuoteReadsRightAndShowsNoCost() {
        QFETCH(int, places);
        QFETCH(bool, taxIncluded);
        QFETCH(QString, unit);
        QFETCH(QString, amount);
        QFETCH(QString, margin);
        QFETCH(QString, tax);
        quoteSettingsStore()->clear();
        QuoteSettings settings;
        settings.ShopName = QStringLiteral("宏达印务有限公司");
        settings.Address = QStringLiteral("广州市天河区印刷路 8 号");
        settings.Telephone = QStringLiteral("020-12345678");
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QBuffer png(&settings.Logo);
        png.open(QIODevice::WriteOnly);
        logo.save(&png, "PNG");
        settings.Terms.Places = places;
        settings.Terms.TaxIncluded = taxIncluded;
        settings.Terms.MarginRate = WholeDecimal(15);
        settings.Delivery = QStringLiteral("确认稿件后 5 个工作日");
        settings.Payment = QStringLiteral("款到发货");
        settings.Remark = QStringLiteral("印刷色差以合同为准");
        writeQuoteSettings(settings);

        SheetComparisonWindow* comparison = openHandJob();
        QTableWidget* table = comparison->table();
        table->selectRow(rowOf(table, QStringLiteral("大度"), QStringLiteral("1194×889")));
        QTest::mouseClick(findIn<QPushButton>("MakeQuote"), Qt::LeftButton);
        auto* quote = comparison->findChild<QuoteWindow*>();
        QVERIFY(quote != nullptr);
        auto* breaks = quote->findChild<QLineEdit*>(QStringLiteral("QuantityBreaks"));
        breaks->selectAll();
        QTest::keyClicks(breaks, QStringLiteral("3000, 7000, 10000"));
        // The cost sheet: cost, margin and price side by side.
        QCOMPARE(quote->table()->item(2, 7)->text(), QStringLiteral("2196.93"));
        QCOMPARE(quote->table()->item(2, 11)->text(), amount);
        QCOMPARE(quote->table()->item(2, 9)->text(), margin);
        QStringList costs;
        for (int r = 0; r < 3; ++r) {
            costs << quote->table()->item(r, 7)->text();
        }

        for (const auto& [name, text] : {std::pair{"Customer", QStringLiteral("星辰文化传播")},
                                         std::pair{"Contact", QStringLiteral("李小姐")},
                                         std::pair{"JobTitle", QStringLiteral("产品宣传单")}}) {
            quote->findChild<QLineEdit*>(QLatin1String(name))->setText(text);
        }
        comparison->findChild<QLineEdit*>(QStringLiteral("PaperName"))
            ->setText(QStringLiteral("哑粉纸"));
        quote->setDocument(QuoteWindow::Document::CustomerQuote);
        QCOMPARE(quote->table()->columnCount(), 3);
        QVERIFY(quote->findChild<QLabel*>(QStringLiteral("QuoteHeading"))
                    ->text()
                    .contains(QStringLiteral("报价单号：（待编号）")));
        // 单价 × 数量 is 金额 on every line, and never below the cost.
        for (int r = 0; r < 3; ++r) {
            const auto q = ReadDecimal(quote->table()->item(r, 0)->text().toStdString(), 0, '.');
            const auto u = ReadDecimal(quote->table()->item(r, 1)->text().toStdString(), 4, '.');
            const auto a = ReadDecimal(quote->table()->item(r, 2)->text().toStdString(), 4, '.');
            const auto c = ReadDecimal(costs[r].toStdString(), 2, '.');
            QVERIFY(q && u && a && c);
            QCOMPARE(int(quote->table()->item(r, 1)->text().section(QLatin1Char('.'), 1).size()),
                     places);
            Fraction product(1);
            product.times(*u).times(*q);
            Fraction shown(1);
            shown.times(*a);
            QCOMPARE(product.compare(shown), std::optional<int>(0));
            Fraction cost(1);
            cost.times(*c);
            QVERIFY(shown.compare(cost).value_or(-1) >= 0);
        }
        QCOMPARE(quote->table()->item(2, 1)->text(), unit);
        QCOMPARE(quote->table()->item(2, 2)->text(), amount);

        // A register that gives one number and keeps nothing.
        struct OneNumber : QuoteWindow::Keeper {
            QString issueNumber(const QuoteSettings&, QWidget*, QString*) override {
                return QStringLiteral("BJ2026121801");
            }
            bool keep(const QuoteRecord&, QString*) override { return true; }
            void showRegister(QWidget*) override {}
            ~OneNumber() override { QuoteWindow::setKeeper(nullptr); }
        } register_;
        QuoteWindow::setKeeper(&register_);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("customer.pdf"));
        quote->savePdfTo(path);
        QuoteWindow::setKeeper(nullptr);
        const QString read = poppler::pdfText(path);
        const QDate today = QDate::currentDate();
        for (const QString& expected :
             {QStringLiteral("报价单"), settings.ShopName, settings.Address, settings.Telephone,
              QStringLiteral("星辰文化传播"), QStringLiteral("李小姐"),
              QStringLiteral("BJ2026121801"), today.toString(QStringLiteral("yyyy-MM-dd")),
              today.addDays(30).toString(QStringLiteral("yyyy-MM-dd")),
              QStringLiteral("产品宣传单"), QStringLiteral("214×284，157 克哑粉纸，4/0 色"),
              QStringLiteral("单价"), QStringLiteral("金额"), unit, amount, tax, settings.Delivery,
              settings.Payment, settings.Remark}) {
            QVERIFY2(read.contains(expected), qPrintable(expected + QStringLiteral(" in ") + read));
        }
        for (const char* cost :
             {"加放", "校版", "吨价", "咬口", "排列", "纸张费", "印刷费", "版费", "印张", "令数",
              "成本", "加价", "上机纸", "1194", "印刷机", "2196.93"}) {
            QVERIFY2(!read.contains(QString::fromUtf8(cost)), qPrintable(cost + QStringLiteral(" in ") + read));
        }
        QVERIFY(poppler::run(QStringLiteral("pdfinfo"), {poppler::hostPath(path)})
                    .contains(QStringLiteral("595 x 842 pts (A4)")));
        // The number stays with the quote; the copy is the same document.
        QTest::mouseClick(quote->findChild<QPushButton*>(QStringLiteral("CopyQuote")),
                          Qt::LeftButton);
        const QList<QStringList> pasted = htmlCells(QApplication::clipboard()->mimeData()->html());
        QCOMPARE(pasted.value(0), QStringList({"报价单"}));
        QVERIFY(pasted.contains(QStringList({"报价单号", "BJ2026121801"})));
        QVERIFY(pasted.contains(QStringList({"10000", unit, amount})));
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("10000\t") + unit));
        QCOMPARE(window->boxes.errors, QStringList());
        quoteSettingsStore()->clear();
    }

    void quoteSettingsRefuseWhatCannotBeRead() {
        quoteSettingsStore()->clear();
        QuoteSettingsDialog dialog(nullptr, readQuoteSettings());
        const auto edit = [&dialog](const char* name) {
            return dialog.findChild<QLineEdit*>(QLatin1String(name));
        };
        QCOMPARE(edit("ValidDays")->text(), QStringLiteral("30"));
        QCOMPARE(edit("TaxRate")->text(), QStringLiteral("13"));
        edit("ShopName")->setText(QStringLiteral("宏达印务"));
        const struct {
            const char* field;
            const char* bad;
            const char* good;
        } fields[] = {{"ValidDays", "0", "45"},
                      {"TaxRate", "100.5", "6"},
                      {"Margin", "abc", "12.5"},
                      {"NumberPrefix", "报价", "Q-"}};
        for (const auto& f : fields) {
            edit(f.field)->setText(QLatin1String(f.bad));
        }
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        for (const auto& f : fields) {
            QVERIFY2(!edit(f.field)->styleSheet().isEmpty(), f.field);
        }
        QVERIFY(
            !dialog.findChild<QLabel*>(QStringLiteral("QuoteSettingsStatus"))->text().isEmpty());
        // Nothing of it was kept.
        QCOMPARE(readQuoteSettings().ShopName, QString());

        // A logo that is no image, or too large a file, is refused.
        QTemporaryDir folder;
        const auto write = [&folder](const QString& name, const QByteArray& bytes) {
            QFile file(folder.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            return file.fileName();
        };
        QVERIFY(!dialog.setLogoFile(write(QStringLiteral("logo.png"), "not a picture")));
        QVERIFY(!dialog.setLogoFile(
            write(QStringLiteral("big.bmp"), QByteArray(1024 * 1024 + 1, 'B'))));
        QCOMPARE(window->boxes.errors.size(), 2);
        QImage picture(600, 400, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder.filePath(QStringLiteral("shop.png"))));
        QVERIFY(dialog.setLogoFile(folder.filePath(QStringLiteral("shop.png"))));

        for (const auto& f : fields) {
            edit(f.field)->setText(QLatin1String(f.good));
        }
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QuoteSettings kept = readQuoteSettings();
        QCOMPARE(kept.ShopName, QStringLiteral("宏达印务"));
        QCOMPARE(kept.ValidDays, 45);
        QCOMPARE(kept.Terms.TaxRate, WholeDecimal(6));
        QCOMPARE(kept.Terms.MarginRate, (Decimal{125, 1}));
        QCOMPARE(kept.NumberPrefix, QStringLiteral("Q-"));
        QCOMPARE(QImage::fromData(kept.Logo, "PNG").height(), LogoHeight);

        // Values out of range in the store read as their defaults.
        quoteSettingsStore()->setValue(QStringLiteral("Places"), QStringLiteral("7"));
        quoteSettingsStore()->setValue(QStringLiteral("ValidDays"), QStringLiteral("-3"));
        quoteSettingsStore()->setValue(QStringLiteral("Logo"), QByteArray("junk"));
        const QuoteSettings read = readQuoteSettings();
        QCOMPARE(read.Terms.Places, 4);
        QCOMPARE(read.ValidDays, 30);
        QVERIFY(read.Logo.isEmpty());
        quoteSettingsStore()->clear();
    }

    // 5,000 pieces of 420 x 285, 4+4, 覆膜 50 元 + 0.05 元/件 and 折页 30 元 +
    // 0.01 元/件, typed into the other costs' table: 300 + 80 = 380.
    void otherCostsTypedIntoTheirTableAreInTheTotal() {
        SheetComparisonWindow* comparison = openFinishedJob();
        QTableWidget* table = comparison->table();
        const int dadu = rowOf(table, QStringLiteral("大度"), QStringLiteral("1194×889"));
        QCOMPARE(table->item(dadu, 19)->text(), QStringLiteral("380.00"));
        const QString total = table->item(dadu, 20)->text();
        // Priced to the 厘, 折页 comes to 30 + 60 = 90.
        typeCell(1, 2, QStringLiteral("0.012"));
        QCOMPARE(table->item(dadu, 19)->text(), QStringLiteral("390.00"));
        QCOMPARE(table->item(dadu, 20)->text().toDouble() - total.toDouble(), 10.0);
        // Per 1,000 pieces and per m² of the finished piece (0.1197 m²):
        // 30 + 12 x 5 = 90, and 0.5 x 598.5 = 299.25.
        typeCell(1, 2, QStringLiteral("12"));
        chooseUnit(1, QStringLiteral("每千件"));
        typeCell(0, 1, QString());
        typeCell(0, 2, QStringLiteral("0.5"));
        chooseUnit(0, QStringLiteral("每平方米"));
        QCOMPARE(table->item(dadu, 19)->text(), QStringLiteral("389.25"));
        QVERIFY(
            findIn<QLabel>("ComparisonStatus")->text().startsWith(QStringLiteral("按每件合计")));
        QTest::mouseClick(findIn<QPushButton>("CopyTable"), Qt::LeftButton);
        QCOMPARE(paste().value(7),
                 QStringList({"其他费用", "覆膜 0 元 + 0.5 元/平方米；折页 30 元 + 12 元/千件"}));
        QCOMPARE(window->boxes.errors, QStringList());
    }

    // Any cell of a line that cannot be read blocks 其他, 合计 and 每件合计,
    // the copy, the export and the quote, and the status line names it.
    void anUnreadableOtherCostBlocksWhatItFeeds_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("why");
        const QString places = QStringLiteral("须为数字，最多四位小数");
        QTest::newRow("five places") << 2 << "0.01234" << QStringLiteral("单价：") + places;
        QTest::newRow("negative") << 2 << "-5" << QStringLiteral("单价：不能为负");
        QTest::newRow("exponent") << 2 << "1e30" << QStringLiteral("单价：") + places;
        QTest::newRow("letters") << 1 << "abc" << QStringLiteral("固定：") + places;
        QTest::newRow("100,000 pasted digits")
            << 1 << QString(100000, QLatin1Char('9')) << QStringLiteral("固定：") + places;
    }
    void anUnreadableOtherCostBlocksWhatItFeeds() {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, why);
        SheetComparisonWindow* comparison = openFinishedJob();
        QTableWidget* table = comparison->table();
        const int dadu = rowOf(table, QStringLiteral("大度"), QStringLiteral("1194×889"));
        const QStringList good = tableRow(table, dadu);
        table->selectRow(dadu);
        typeCell(1, column, text);
        // What the cell's editor kept of a paste of 100,000 digits is a part of it.
        QVERIFY(!extraCosts()->item(1, column)->text().isEmpty());
        QVERIFY(text.startsWith(extraCosts()->item(1, column)->text()));
        const QStringList blocked =
            tableRow(table, rowOf(table, QStringLiteral("大度"), QStringLiteral("1194×889")));
        QCOMPARE(blocked.mid(19), QStringList({"待更正", "—", "—"}));
        QCOMPARE(blocked.mid(0, 19), good.mid(0, 19));
        const QLabel* status = findIn<QLabel>("ComparisonStatus");
        QVERIFY2(status->text().startsWith(QStringLiteral("其他费用第 2 行（折页）") + why),
                 qPrintable(status->text()));
        QVERIFY(!status->text().contains(QStringLiteral("完整")));

        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(findIn<QPushButton>("CopyTable"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(status->text().startsWith(QStringLiteral("未复制：其他费用第 2 行")));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("blocked.csv"));
        comparison->exportCsvTo(path);
        QVERIFY(!QFile::exists(path));
        QVERIFY(status->text().startsWith(QStringLiteral("未导出")));
        table->selectRow(0);
        QTest::mouseClick(findIn<QPushButton>("MakeQuote"), Qt::LeftButton);
        QVERIFY(comparison->findChild<QuoteWindow*>() == nullptr);
        QVERIFY(status->text().startsWith(QStringLiteral("未做报价单")));
        QCOMPARE(window->boxes.errors, QStringList());

        // Put right, the figures come back.
        typeCell(1, column, column == 1 ? QStringLiteral("30") : QStringLiteral("0.01"));
        QCOMPARE(tableRow(table, rowOf(table, QStringLiteral("大度"), QStringLiteral("1194×889"))),
                 good);
        QVERIFY(status->text().startsWith(QStringLiteral("按每件合计")));
    }

    // The open quote is worked out again from whatever feeds it, and a
    // 数量档 it cannot read leaves no older lines to copy.
    void theOpenQuoteFollowsTheTable() {
        SheetComparisonWindow* comparison = openHandJob();
        QTableWidget* table = comparison->table();
        const auto dadu = [table] {
            return rowOf(table, QStringLiteral("大度"), QStringLiteral("1194×889"));
        };
        table->selectRow(dadu());
        QTest::mouseClick(findIn<QPushButton>("MakeQuote"), Qt::LeftButton);
        auto* quote = comparison->findChild<QuoteWindow*>();
        QVERIFY(quote != nullptr);
        auto* breaks = quote->findChild<QLineEdit*>(QStringLiteral("QuantityBreaks"));
        // The comma as a Chinese input method commits it.
        breaks->selectAll();
        QTest::keyClicks(breaks, QStringLiteral("1000"));
        QInputMethodEvent comma;
        comma.setCommitString(QStringLiteral("，"));
        QApplication::sendEvent(breaks, &comma);
        QTest::keyClicks(breaks, QStringLiteral("10000"));
        QCOMPARE(breaks->text(), QStringLiteral("1000，10000"));
        QCOMPARE(quote->table()->rowCount(), 2);
        const auto matchesTable = [&] {
            const QStringList row = tableRow(table, dadu());
            return tableRow(quote->table(), 1).mid(0, 9) ==
                   QStringList({"10000", row[8], row[10], row[12], row[17], row[18], row[19],
                                row[20], row[21]});
        };
        QVERIFY(matchesTable());

        const QString before = quote->table()->item(1, 7)->text();
        typeOver("TonnePrice", QStringLiteral("7000"));
        QVERIFY(quote->table()->item(1, 7)->text() != before);
        QVERIFY(matchesTable());
        findIn<QComboBox>("FrontColours")->setCurrentIndex(2);
        QVERIFY(matchesTable());
        window->typeOver("Edit5", QStringLiteral("2"));
        QVERIFY(matchesTable());

        // A field of the comparison that cannot be read: no lines, and why.
        typeOver("Quantity", QStringLiteral("0"));
        QCOMPARE(quote->table()->rowCount(), 0);
        const QLabel* status = quote->findChild<QLabel*>(QStringLiteral("QuoteStatus"));
        QVERIFY(!status->text().isEmpty());
        typeOver("Quantity", QStringLiteral("10000"));
        QCOMPARE(quote->table()->rowCount(), 2);
        QVERIFY(status->text().isEmpty());

        // 数量档 unreadable: no lines, and neither copy nor PDF.
        breaks->selectAll();
        QTest::keyClicks(breaks, QStringLiteral("1000;2000"));
        QCOMPARE(quote->table()->rowCount(), 0);
        QVERIFY(status->text().startsWith(QStringLiteral("数量档无法读取")));
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(quote->findChild<QPushButton*>(QStringLiteral("CopyQuote")),
                          Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(status->text().startsWith(QStringLiteral("未复制")));
        QTemporaryDir folder;
        quote->savePdfTo(folder.filePath(QStringLiteral("quote.pdf")));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("quote.pdf"))));
        QCOMPARE(window->boxes.errors, QStringList());
    }

    // The window on an office laptop's screen less a 40 px taskbar and a
    // title bar: every button shows, and so do 合计 and 每件合计 without
    // scrolling sideways.
    void fitsCommonScreens_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("1280 x 800") << QSize(1280, 800);
    }
    void fitsCommonScreens() {
        QFETCH(QSize, screen);
        SheetComparisonWindow* comparison = openHandJob();
        const QSize room(screen.width(), screen.height() - 40 - 32);
        QVERIFY2(comparison->minimumSizeHint().height() <= room.height(),
                 qPrintable(QString::number(comparison->minimumSizeHint().height())));
        QVERIFY(comparison->minimumSizeHint().width() <= room.width());
        comparison->resize(room);
        QTRY_COMPARE(comparison->size(), room);
        for (const char* name :
             {"UseSheet", "CopyTable", "ExportCsv", "MakeQuote", "CloseComparison"}) {
            const auto* button = findIn<QPushButton>(name);
            const QRect shown(button->mapTo(comparison, QPoint()), button->size());
            QVERIFY2(comparison->rect().contains(shown), name);
        }
        QTableWidget* table = comparison->table();
        for (const int column : {20, 21}) {
            const int left = table->horizontalHeader()->sectionViewportPosition(column);
            QVERIFY(left >= 0);
            QVERIFY2(left + table->columnWidth(column) <= table->viewport()->width(),
                     qPrintable(QStringLiteral("column %1 ends at %2 of %3")
                                    .arg(column)
                                    .arg(left + table->columnWidth(column))
                                    .arg(table->viewport()->width())));
        }
        // The weights line up: every one has its two places.
        for (int r = 0; r < table->rowCount(); ++r) {
            const QString weight = table->item(r, 11)->text();
            QVERIFY(weight.isEmpty() || weight.indexOf(QLatin1Char('.')) == weight.size() - 3);
        }
    }

    void everyControlIsNamedAndReachedByTab() {
        SheetComparisonWindow* comparison = openHandJob();
        // A row of the user's own, selected, so that every button takes the focus.
        typeOver("AddedLength", QStringLiteral("1000"));
        typeOver("AddedWidth", QStringLiteral("700"));
        comparison->addSheet();
        QTRY_VERIFY(comparison->isActiveWindow());
        field("Quantity")->setFocus();
        const QStringList captions{"数量", "加放率（%）", "校版张数", "克重", "吨价", "纸纹要求"};
        const char* const names[] = {"Quantity", "SpoilageRate", "MakeReadySheets",
                                     "Grammage", "TonnePrice",   "GrainRequirement"};
        for (int i = 0; i < captions.size(); ++i) {
            QCOMPARE(findIn<QWidget>(names[i])->accessibleName(), captions[i]);
        }
        QCOMPARE(comparison->table()->accessibleName(), QStringLiteral("选纸比较表"));
        QStringList visited;
        QWidget* start = QApplication::focusWidget();
        QCOMPARE(start, field("Quantity"));
        for (int i = 0; i < 40; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(!focus->accessibleName().isEmpty() || qobject_cast<QPushButton*>(focus),
                     qPrintable(focus->objectName()));
            visited << focus->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
            if (QApplication::focusWidget() == start) {
                break;
            }
        }
        QCOMPARE(
            visited,
            QStringList(
                {"Quantity",        "SpoilageRate",     "MakeReadySheets", "Grammage",
                 "TonnePrice",      "GrainRequirement", "FrontColours",    "BackColours",
                 "PrintMethod", "PaperName",     "ZhengduGrain",     "DaduGrain",       "CurrentSheetGrain",
                 "ComparisonTable", "UseSheet",         "CopyTable",       "ExportCsv",
                 "MakeQuote",       "SaveJobButton",    "OpenJobButton",   "PressTable",
                 "AddPress",        "RemovePress",      "OpenPrices",      "SavePrices",
                 "ExamplePrices",   "ChargeOn",         "SpoilageBasis",   "ExtraCosts",
                 "AddExtraCost",    "RemoveExtraCost",  "AddedLength",     "AddedWidth",
                 "AddedGrain",      "AddSheet",         "RemoveSheet",     "CloseComparison"}));
    }

  private:
    // A piece without bleed or grippers on page 1, and a sheet of the
    // user's own added here.
    void addSheetForBarePiece(const QString& pieceLong, const QString& pieceShort,
                              const QString& length, const QString& width) const {
        for (const char* name : {"Edit5", "Edit6", "Edit7"}) {
            window->typeOver(name, QStringLiteral("0"));
        }
        window->typeOver("Edit3", pieceLong);
        window->typeOver("Edit4", pieceShort);
        typeOver("AddedLength", length);
        typeOver("AddedWidth", width);
        QTest::keyClick(field("AddedWidth"), Qt::Key_Return);
    }
    QTableWidget* extraCosts() const { return findIn<QTableWidget>("ExtraCosts"); }
    // Types into a cell of a table through its editor and commits it with
    // Enter, as the user does; pasted rather than typed key by key.
    void typeCell(int row, int column, const QString& text) const {
        QTableWidget* costs = extraCosts();
        const QModelIndex cell = costs->model()->index(row, column);
        costs->setCurrentCell(row, column);
        costs->editItem(costs->item(row, column));
        auto* editor = qobject_cast<QLineEdit*>(costs->indexWidget(cell));
        QVERIFY(editor != nullptr);
        editor->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Delete);
        } else {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        }
        // The delegate commits and closes on the next turn of the event loop.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(costs->indexWidget(cell) == nullptr);
    }
    void chooseUnit(int row, const QString& unit) const {
        auto* box = qobject_cast<QComboBox*>(extraCosts()->cellWidget(row, 3));
        QVERIFY(box != nullptr);
        box->setCurrentIndex(box->findText(unit));
        QCOMPARE(box->currentText(), unit);
    }
    // 5,000 pieces of 420 x 285 with 3 mm bleed, printed 4+4 正反版 at
    // 6,000 元 a tonne, with 覆膜 50 + 0.05 and 折页 30 + 0.01 a piece.
    SheetComparisonWindow* openFinishedJob() {
        SheetComparisonWindow* comparison = openHandJob();
        window->typeOver("Edit3", QStringLiteral("420"));
        window->typeOver("Edit4", QStringLiteral("285"));
        typeOver("Quantity", QStringLiteral("5000"));
        findIn<QComboBox>("BackColours")->setCurrentIndex(4);
        findIn<QComboBox>("PrintMethod")->setCurrentIndex(1);
        const char* const lines[][3] = {{"覆膜", "50", "0.05"}, {"折页", "30", "0.01"}};
        for (int r = 0; r < 2; ++r) {
            QTest::mouseClick(findIn<QPushButton>("AddExtraCost"), Qt::LeftButton);
            for (int c = 0; c < 3; ++c) {
                typeCell(r, c, QString::fromUtf8(lines[r][c]));
            }
        }
        return comparison;
    }
    SheetComparisonWindow* openHandJob() {
        window->typeOver("Edit3", QStringLiteral("284"));
        window->typeOver("Edit4", QStringLiteral("214"));
        window->typeOver("Edit5", QStringLiteral("3"));
        window->typeOver("Edit6", QStringLiteral("10"));
        window->typeOver("Edit7", QStringLiteral("5"));
        SheetComparisonWindow* comparison = sheetComparison(window->form.get());
        comparison->open();
        for (const char* name :
             {"Quantity", "SpoilageRate", "MakeReadySheets", "Grammage", "TonnePrice"}) {
            typeOver(name, handText(QLatin1String(name)));
        }
        return comparison;
    }
    static QString handText(const QString& name) {
        if (name == QLatin1String("Quantity")) {
            return QStringLiteral("10000");
        }
        if (name == QLatin1String("SpoilageRate")) {
            return QStringLiteral("5");
        }
        if (name == QLatin1String("MakeReadySheets")) {
            return QStringLiteral("100");
        }
        return name == QLatin1String("Grammage") ? QStringLiteral("157") : QStringLiteral("6000");
    }
    template <class Control> Control* findIn(const char* name) const {
        auto* control =
            sheetComparison(window->form.get())->findChild<Control*>(QLatin1String(name));
        if (control == nullptr) {
            qFatal("no control named %s", name);
        }
        return control;
    }
    QLineEdit* field(const char* name) const { return findIn<QLineEdit>(name); }
    void typeOver(const char* name, const QString& keys) const {
        QLineEdit* edit = field(name);
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }

    std::unique_ptr<Window> window;
};

QTEST_MAIN(SheetComparisonTest)
#include "tst_sheet_comparison.moc"
