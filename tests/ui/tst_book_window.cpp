// 书刊报价 as an estimator meets it: opened from the preview's menu with
// page 3's paper, a brochure typed and its plan read, a field typed wrong
// and put right, and the cover spread sent to the layout page.

#include "window_fixture.h"

#include "book_window.h"
#include "poppler_text.h"
#include "print_prices_editor.h"
#include "quote_window.h"
#include "sheet_comparison_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace tolvane;
using tolvane::test::Window;

namespace {

Press press() {
    Press p;
    p.Name = QStringLiteral("对开四色机").toStdString();
    p.Length = 1200;
    p.Width = 900;
    p.ThousandPrice = WholeDecimal(40);
    p.MinimumThousands = 2;
    p.PlatePrice = WholeDecimal(80);
    return p;
}

// The window as the menu's entry opens it, with one press of known prices.
BookWindow* openBook(Window& w) {
    attachBookWindow(w.form.get());
    sheetComparison(w.form.get())->prices()->setPresses({press()});
    w.find<QAction>("BookEstimate")->trigger();
    return w.find<BookWindow>("BookWindow");
}

// The row of the table whose sheet is `sheet`, or -1.
int rowOf(const QTableWidget* table, const QString& sheet) {
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 0)->text() == sheet) {
            return r;
        }
    }
    return -1;
}

} // namespace

class TestBookWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensWithPageThreesPaper();
    void readsABrochuresPlan();
    void namesAnUnreadableFieldAndRecovers();
    void sendsTheCoverToPageOne();
    void quotesTheBookAndSavesItsPdf();
};

void TestBookWindow::opensWithPageThreesPaper() {
    Window w;
    w.form->Edit15->setText(QStringLiteral("70"));
    w.form->Edit16->setText(QStringLiteral("320"));
    BookWindow* book = openBook(w);
    QVERIFY(book->isVisible());
    QCOMPARE(w.text("TextGrammage"), QStringLiteral("70"));
    QCOMPARE(w.text("Pages"), QStringLiteral("320"));
    // The cheapest plan first, with its total.
    QVERIFY(book->estimate());
    QVERIFY(book->estimate()->Plans.front().Total);
    QVERIFY(w.find<QAction>("BookEstimate")->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_B));
}

void TestBookWindow::readsABrochuresPlan() {
    Window w;
    BookWindow* book = openBook(w);
    w.find<QComboBox>("TrimPick")->setCurrentIndex(1); // 正度 16开 185×260
    w.find<QComboBox>("Binding")->setCurrentIndex(0);  // 骑马订
    w.typeOver("Pages", QStringLiteral("40"));
    w.typeOver("BookQuantity", QStringLiteral("5000"));
    w.typeOver("BookSpoilage", QStringLiteral("0"));
    const QTableWidget* table = book->table();
    const int half = rowOf(table, QStringLiteral("正度 对开 787×546"));
    QVERIFY(half >= 0);
    QCOMPARE(table->item(half, 1)->text(), QStringLiteral("16开"));
    QCOMPARE(table->item(half, 2)->text(), QStringLiteral("2×16面 正反版 + 8面 自翻 2拼"));
    QCOMPARE(table->item(half, 3)->text(), QStringLiteral("0"));
    QCOMPARE(table->item(half, 4)->text(), QStringLiteral("2.5"));
    QCOMPARE(table->item(half, 6)->text(), QStringLiteral("对开四色机"));
    // The selected sheet's 帖 on the press, under the table.
    book->table()->selectRow(half);
    QVERIFY(
        w.caption("BookPlanDetail")
            .startsWith(QStringLiteral("正度 对开 787×546：16面 正反版 ×2：每帖上机纸 5100 张")));
    // The table ranks by 合计: the first row costs no more than any other.
    const auto total = [table](int r) { return table->item(r, 12)->text().toDouble(); };
    for (int r = 1; r < table->rowCount(); ++r) {
        if (table->item(r, 12)->text() != QStringLiteral("—")) {
            QVERIFY(total(0) <= total(r));
        }
    }
    QVERIFY(w.caption("BookCover").contains(QStringLiteral("书脊")));
    QVERIFY(w.caption("BookWarning").isEmpty());
    // 自封面: the cover is the outer leaves of the text, on its paper; the
    // cover paper is neither read nor offered, and there is no spread to lay.
    const QString withCover = table->item(half, 12)->text();
    w.typeOver("CoverPrice", QStringLiteral("x"));
    QVERIFY(!book->estimate());
    w.find<QCheckBox>("SelfCover")->setChecked(true);
    QVERIFY(book->estimate());
    QCOMPARE(table->item(half, 2)->text(),
             QStringLiteral("2×16面 正反版 + 8面 自翻 2拼 + 4面 自翻 4拼"));
    QCOMPARE(table->item(half, 4)->text(), QStringLiteral("2.75"));
    QCOMPARE(table->item(half, 8)->text(), QStringLiteral("自封面"));
    QVERIFY(table->item(half, 12)->text() != withCover);
    QVERIFY(!w.find<QLineEdit>("CoverPrice")->isEnabled());
    QVERIFY(!w.find<QLineEdit>("CoverPrice")->property("invalid").toBool());
    QVERIFY(!w.find<QPushButton>("UseCover")->isEnabled());
    QVERIFY(w.caption("BookCover").startsWith(QStringLiteral("自封面")));
    // Only a stitched book nests its cover: 胶订 reads the cover paper again.
    w.find<QComboBox>("Binding")->setCurrentIndex(1);
    QVERIFY(!w.find<QCheckBox>("SelfCover")->isEnabled());
    QVERIFY(w.find<QLineEdit>("CoverPrice")->property("invalid").toBool());
    w.typeOver("CoverPrice", QStringLiteral("7000"));
    w.find<QComboBox>("Binding")->setCurrentIndex(0);
    w.find<QCheckBox>("SelfCover")->setChecked(false);
    QCOMPARE(table->item(half, 12)->text(), withCover);
    // 128 pages no stitcher holds well.
    w.typeOver("Pages", QStringLiteral("128"));
    QVERIFY(w.caption("BookWarning").contains(QStringLiteral("骑马订")));
}

void TestBookWindow::namesAnUnreadableFieldAndRecovers() {
    Window w;
    BookWindow* book = openBook(w);
    w.typeOver("Pages", QStringLiteral("25o"));
    QVERIFY(w.find<QLineEdit>("Pages")->property("invalid").toBool());
    QCOMPARE(w.caption("BookStatus"), QStringLiteral("页码须为 1 到 10,000 之间的整数（面）"));
    QVERIFY(!book->estimate());
    QCOMPARE(book->table()->item(0, 12)->text(), QStringLiteral("—"));
    QVERIFY(!w.find<QPushButton>("UseCover")->isEnabled());
    QTest::keyClick(w.find<QLineEdit>("Pages"), Qt::Key_Backspace);
    QVERIFY(!w.find<QLineEdit>("Pages")->property("invalid").toBool());
    QVERIFY(book->estimate());
    QVERIFY(book->table()->item(0, 12)->text() != QStringLiteral("—"));
    QVERIFY(w.find<QPushButton>("UseCover")->isEnabled());
}

void TestBookWindow::sendsTheCoverToPageOne() {
    Window w;
    openBook(w);
    w.find<QComboBox>("TrimPick")->setCurrentIndex(3); // 正度 32开 130×184
    w.typeOver("TextGrammage", QStringLiteral("80"));
    w.typeOver("Pages", QStringLiteral("320"));
    w.typeOver("BookBleed", QStringLiteral("3"));
    // Spine 17.29 (page 3's figure): 260 + 17.29 trimmed, laid as 278.
    QVERIFY(w.caption("BookCover").contains(QStringLiteral("书脊 17.29 mm，封面展开 283.29×190")));
    QTest::mouseClick(w.find<QPushButton>("UseCover"), Qt::LeftButton);
    QCOMPARE(w.form->PageControl1->currentWidget(), w.form->TabSheet1);
    QCOMPARE(w.form->Edit3->text(), QStringLiteral("278"));
    QCOMPARE(w.form->Edit4->text(), QStringLiteral("184"));
    QCOMPARE(w.form->Edit5->text(), QStringLiteral("3"));
    // One calculation, for the spread as sent.
    const auto& shown = w.form->shownLayout();
    QVERIFY(shown);
    QCOMPARE(int(shown->Inputs.PA), 278);
    QCOMPARE(int(shown->Inputs.PB), 184);
    QCOMPARE(int(shown->Inputs.BL), 3);
    QVERIFY(w.boxes.errors.isEmpty());
}

void TestBookWindow::quotesTheBookAndSavesItsPdf() {
    Window w;
    BookWindow* book = openBook(w);
    w.typeOver("TextGrammage", QStringLiteral("80"));
    w.typeOver("Pages", QStringLiteral("256"));
    w.find<QComboBox>("Film")->setCurrentIndex(1); // 覆哑膜
    const int half = rowOf(book->table(), QStringLiteral("正度 对开 787×546"));
    book->table()->selectRow(half);
    const QString total = book->table()->item(half, 12)->text();
    QTest::mouseClick(w.find<QPushButton>("MakeBookQuote"), Qt::LeftButton);
    QuoteWindow* quote = book->quote();
    QVERIFY(quote && quote->isVisible());
    auto* breaks = quote->findChild<QLineEdit*>(QStringLiteral("QuantityBreaks"));
    breaks->selectAll();
    QTest::keyClicks(breaks, QStringLiteral("3000, 5000, 10000"));
    QTableWidget* table = quote->table();
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("印数"));
    // The 5,000 line is the window's own row.
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("5000"));
    QCOMPARE(table->item(1, 8)->text(), total);
    // After the figures, the margin and the price, then the sheet.
    QCOMPARE(table->item(1, 13)->text(), QStringLiteral("正度 对开 787×546"));
    // The quote follows the book as it is typed.
    w.typeOver("BindingPerBook", QStringLiteral("0.35"));
    QCOMPARE(
        table->item(1, 8)->text(),
        book->table()->item(rowOf(book->table(), QStringLiteral("正度 对开 787×546")), 12)->text());
    QVERIFY(table->item(1, 8)->text() != total);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.pdf"));
    quote->savePdfTo(path);
    const QString read = poppler::pdfText(path);
    for (const QString& expected : {QStringLiteral("成本明细"),
                                    QStringLiteral("16开 (185×260)，内文 256 面 80 克双胶纸 1/1 "
                                                   "色，封面 250 克铜版纸 4/0 色 覆哑膜，胶订"),
                                    QStringLiteral("5000 册：正度 对开 787×546"),
                                    table->item(1, 8)->text(), table->item(2, 9)->text()}) {
        QVERIFY2(read.contains(expected), qPrintable(expected + QStringLiteral(" in ") + read));
    }
    // Ten figures need A4 across.
    QVERIFY(poppler::run(QStringLiteral("pdfinfo"), {poppler::hostPath(path)})
                .contains(QStringLiteral("842 x 595 pts (A4)")));
    QVERIFY(w.boxes.errors.isEmpty());
}

QTEST_MAIN(TestBookWindow)
#include "tst_book_window.moc"
