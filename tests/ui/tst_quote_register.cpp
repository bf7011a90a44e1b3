// 报价记录: a quote given out is kept under its number with its job; closed
// and opened again, the program finds it by customer and puts the job back
// with the quote's figures beside today's; a changed price or 另存为新报价
// gives a new number; a register that cannot be opened lets quoting go on.

#include "window_fixture.h"

#include "book_window.h"
#include "comparison_table.h"
#include "poppler_text.h"
#include "print_prices_editor.h"
#include "quote_register_access.h"
#include "quote_register_window.h"
#include "quote_settings.h"
#include "quote_window.h"
#include "sheet_comparison_window.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace tolvane;
using tolvane::test::Window;

namespace {

// A fresh program with its register at `path`, wired as the application wires it.
std::unique_ptr<Window> program(const QString& path) {
    auto w = std::make_unique<Window>();
    attachBookWindow(w->form.get());
    attachQuoteRegister(w->form.get());
    quoteRegister(w->form.get())->setPath(path);
    return w;
}

QString todaysFirst(int n) {
    return QStringLiteral("BJ%1%2")
        .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
        .arg(n, 2, 10, QLatin1Char('0'));
}

QStringList column(const QTableWidget* table, int c) {
    QStringList cells;
    for (int r = 0; r < table->rowCount(); ++r) {
        cells << (table->item(r, c) != nullptr ? table->item(r, c)->text() : QString());
    }
    return cells;
}

int columnOf(const QTableWidget* table, const QString& caption) {
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->horizontalHeaderItem(c)->text() == caption) {
            return c;
        }
    }
    return -1;
}

// A leaflet on the example presses, its quote for 大度 全开 with the
// customer filled in, as the customer's document.
QuoteWindow* quoteLeaflet(Window& w) {
    SheetComparisonWindow* comparison = sheetComparison(w.form.get());
    comparison->open();
    w.typeOver("Edit3", QStringLiteral("210"));
    w.typeOver("Edit4", QStringLiteral("285"));
    w.typeOver("Quantity", QStringLiteral("5000"));
    w.typeOver("Grammage", QStringLiteral("157"));
    w.typeOver("TonnePrice", QStringLiteral("6800"));
    w.pasteOver("PaperName", QStringLiteral("铜版纸"));
    const auto& rows = comparison->rows();
    const auto at = std::find_if(rows.begin(), rows.end(), [](const ComparisonRow& r) {
        return r.Sheet.Kind == "大度" && r.Sheet.Parts == 1 && r.Fits();
    });
    if (at == rows.end()) {
        qFatal("no 大度 全开 row");
    }
    comparison->table()->selectRow(int(at - rows.begin()));
    QTest::mouseClick(comparison->findChild<QPushButton*>(QStringLiteral("MakeQuote")),
                      Qt::LeftButton);
    auto* quote = comparison->findChild<QuoteWindow*>();
    if (quote == nullptr) {
        qFatal("no quote");
    }
    quote->findChild<QLineEdit*>(QStringLiteral("QuantityBreaks"))
        ->setText(QStringLiteral("3000, 5000"));
    quote->findChild<QLineEdit*>(QStringLiteral("Customer"))
        ->setText(QStringLiteral("星辰文化传播"));
    quote->findChild<QLineEdit*>(QStringLiteral("Contact"))->setText(QStringLiteral("李小姐"));
    quote->findChild<QLineEdit*>(QStringLiteral("JobTitle"))->setText(QStringLiteral("产品宣传单"));
    quote->setDocument(QuoteWindow::Document::CustomerQuote);
    return quote;
}

QuoteRegisterWindow* openRegister(Window& w) {
    w.find<QAction>("QuoteRecords")->trigger();
    auto* window = w.form->findChild<QuoteRegisterWindow*>();
    if (window == nullptr || !window->isVisible()) {
        qFatal("报价记录 did not open");
    }
    return window;
}

QString heading(const QuoteWindow* quote) {
    return quote->findChild<QLabel*>(QStringLiteral("QuoteHeading"))->text();
}

} // namespace

class QuoteRegisterTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        path = folder->filePath(QStringLiteral("data/quotes.sqlite"));
        // The shop's numbering and margin as the defaults have them.
        writeQuoteSettings(QuoteSettings{});
    }
    void cleanup() { folder.reset(); }

    // Saved as PDF, the program closed: a new one finds the quote by its
    // customer, opens it, and has the job, the customer and the same
    // figures under the same number, the old figures beside them equal.
    void aQuoteComesBackInAFreshProgram() {
        QStringList units;
        QStringList amounts;
        {
            auto w = program(path);
            QuoteWindow* quote = quoteLeaflet(*w);
            QVERIFY(heading(quote).contains(QStringLiteral("报价单号：（待编号）")));
            const QString pdf = folder->filePath(QStringLiteral("quote.pdf"));
            quote->savePdfTo(pdf);
            QCOMPARE(quote->number(), todaysFirst(1));
            QVERIFY(heading(quote).contains(QStringLiteral("报价单号：") + todaysFirst(1)));
            QVERIFY(poppler::pdfText(pdf).contains(todaysFirst(1)));
            units = column(quote->table(), 1);
            amounts = column(quote->table(), 2);
            QCOMPARE(units.size(), 2);
            // Given out again unchanged, it is the same quote, not a new number.
            quote->copy();
            QCOMPARE(quote->number(), todaysFirst(1));
            QCOMPARE(w->boxes.errors, QStringList());
        }

        auto w = program(path);
        QuoteRegisterWindow* records = openRegister(*w);
        QCOMPARE(records->table()->rowCount(), 1);
        w->pasteOver("RegisterSearch", QStringLiteral("没有这家"));
        QCOMPARE(records->table()->rowCount(), 0);
        w->pasteOver("RegisterSearch", QStringLiteral("星辰"));
        QCOMPARE(records->table()->rowCount(), 1);
        const QString tomorrow =
            QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
        w->typeOver("RegisterFrom", tomorrow);
        QCOMPARE(records->table()->rowCount(), 0);
        w->typeOver("RegisterFrom", QStringLiteral("2026-13-01"));
        QVERIFY(w->find<QLabel>("RegisterStatus")->text().contains(QStringLiteral("YYYY-MM-DD")));
        w->clear("RegisterFrom");
        QCOMPARE(records->table()->rowCount(), 1);
        QCOMPARE(records->table()->item(0, 0)->text(), todaysFirst(1));
        QCOMPARE(records->table()->item(0, 2)->text(), QStringLiteral("星辰文化传播"));
        QCOMPARE(records->table()->item(0, 4)->text(), QStringLiteral("产品宣传单"));
        // The kept figures under the list, as they were given.
        auto* kept = w->find<QTableWidget>("RegisterLines");
        QCOMPARE(column(kept, columnOf(kept, QStringLiteral("报价单价（元）"))), units);

        QTest::mouseClick(w->find<QPushButton>("OpenRecord"), Qt::LeftButton);
        SheetComparisonWindow* comparison = sheetComparison(w->form.get());
        QVERIFY(comparison->isVisible());
        QCOMPARE(w->text("Edit3"), QStringLiteral("210"));
        QCOMPARE(w->text("Quantity"), QStringLiteral("5000"));
        QCOMPARE(w->text("PaperName"), QStringLiteral("铜版纸"));
        auto* quote = comparison->findChild<QuoteWindow*>();
        QVERIFY(quote != nullptr && quote->isVisible());
        QCOMPARE(quote->findChild<QLineEdit*>(QStringLiteral("Customer"))->text(),
                 QStringLiteral("星辰文化传播"));
        QCOMPARE(quote->findChild<QLineEdit*>(QStringLiteral("QuantityBreaks"))->text(),
                 QStringLiteral("3000, 5000"));
        quote->setDocument(QuoteWindow::Document::CustomerQuote);
        QCOMPARE(quote->number(), todaysFirst(1));
        QCOMPARE(column(quote->table(), 1), units);
        QCOMPARE(column(quote->table(), 2), amounts);
        QCOMPARE(column(quote->table(), columnOf(quote->table(), QStringLiteral("原单价（元）"))),
                 units);
        QCOMPARE(column(quote->table(), columnOf(quote->table(), QStringLiteral("原金额（元）"))),
                 amounts);
        QVERIFY(quote->findChild<QLabel*>(QStringLiteral("QuoteStatus"))
                    ->text()
                    .contains(QStringLiteral("仍用原报价单号")));
        QCOMPARE(w->boxes.errors, QStringList());
    }

    // Today's presses cost more: opened, the quote shows the old figures
    // beside the new ones and no number; given out, it takes the next one,
    // kept as made again from the first. 另存为新报价 numbers at once.
    void aChangedPriceOrARequoteTakesANewNumber() {
        auto w = program(path);
        QuoteWindow* quote = quoteLeaflet(*w);
        quote->copy();
        QCOMPARE(quote->number(), todaysFirst(1));
        const QStringList units = column(quote->table(), 1);

        PrintPricesEditor* prices = sheetComparison(w->form.get())->prices();
        QVERIFY(prices->presses().has_value());
        std::vector<Press> dearer = *prices->presses();
        for (Press& p : dearer) {
            p.PlatePrice = WholeDecimal(500);
        }
        prices->setPresses(dearer);
        // The quote open follows the job: other figures, so no number.
        QVERIFY(column(quote->table(), 1) != units);
        QVERIFY(heading(quote).contains(QStringLiteral("（待编号）")));

        QuoteRegisterWindow* records = openRegister(*w);
        QCOMPARE(records->table()->rowCount(), 1);
        QTest::mouseClick(w->find<QPushButton>("OpenRecord"), Qt::LeftButton);
        quote = sheetComparison(w->form.get())->findChild<QuoteWindow*>();
        quote->setDocument(QuoteWindow::Document::CustomerQuote);
        QCOMPARE(column(quote->table(), columnOf(quote->table(), QStringLiteral("原单价（元）"))),
                 units);
        QVERIFY(column(quote->table(), 1) != units);
        QCOMPARE(quote->number(), QString());
        QVERIFY(quote->findChild<QLabel*>(QStringLiteral("QuoteStatus"))
                    ->text()
                    .contains(QStringLiteral("给出时另编新号")));
        // The old figures are for the screen only.
        QVERIFY(!quote->html().contains(QStringLiteral("原单价")));
        quote->copy();
        QCOMPARE(quote->number(), todaysFirst(2));
        records->refresh();
        QCOMPARE(records->table()->rowCount(), 2);
        QCOMPARE(records->table()->item(0, 0)->text(), todaysFirst(2));
        QCOMPARE(records->table()->item(0, 7)->text(), todaysFirst(1));

        // The first again, numbered anew at once at today's prices.
        QVERIFY(records->select(todaysFirst(1)));
        QTest::mouseClick(w->find<QPushButton>("RequoteRecord"), Qt::LeftButton);
        QCOMPARE(records->table()->rowCount(), 3);
        QCOMPARE(records->records().front().number, todaysFirst(3).toStdString());
        QCOMPARE(records->records().front().requoteOf, todaysFirst(1).toStdString());
        QCOMPARE(records->records().front().customer, std::string("星辰文化传播"));
        QVERIFY(w->find<QLabel>("RegisterStatus")->text().contains(todaysFirst(3)));
        QCOMPARE(w->boxes.errors, QStringList());

        // The register for a spreadsheet, every quote a row.
        const QString csv = folder->filePath(QStringLiteral("报价记录.csv"));
        records->exportCsvTo(csv);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(
            bytes.startsWith(QByteArray("\xEF\xBB\xBF") + QStringLiteral("报价单号,").toUtf8()));
        const QString text = QString::fromUtf8(bytes);
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(text.contains(QStringLiteral("\r\n") + todaysFirst(n) + QLatin1Char(',')));
        }
    }

    // A book's quote comes back into 书刊报价 on its sheet.
    void aBookQuoteComesBackInItsWindow() {
        QString number;
        QStringList amounts;
        {
            auto w = program(path);
            w->find<QAction>("BookEstimate")->trigger();
            auto* book = w->find<BookWindow>("BookWindow");
            w->typeOver("BookQuantity", QStringLiteral("3000"));
            w->typeOver("Pages", QStringLiteral("96"));
            book->table()->selectRow(1);
            QTest::mouseClick(w->find<QPushButton>("MakeBookQuote"), Qt::LeftButton);
            auto* quote = book->quote();
            QVERIFY(quote != nullptr);
            quote->findChild<QLineEdit*>(QStringLiteral("Customer"))
                ->setText(QStringLiteral("青山出版社"));
            quote->copy();
            number = quote->number();
            QCOMPARE(number, todaysFirst(1));
            amounts =
                column(quote->table(), columnOf(quote->table(), QStringLiteral("报价金额（元）")));
        }
        auto w = program(path);
        QuoteRegisterWindow* records = openRegister(*w);
        w->pasteOver("RegisterSearch", QStringLiteral("青山"));
        QCOMPARE(records->table()->rowCount(), 1);
        QCOMPARE(records->table()->item(0, 5)->text(), QStringLiteral("书刊报价"));
        // Enter on the quote opens it, as a double-click does.
        records->table()->setFocus();
        QTest::keyClick(records->table(), Qt::Key_Return);
        auto* book = w->find<BookWindow>("BookWindow");
        QuoteWindow* quote = book->quote();
        QVERIFY(quote != nullptr && quote->isVisible());
        QVERIFY(book->isVisible());
        QCOMPARE(w->text("Pages"), QStringLiteral("96"));
        QCOMPARE(quote->number(), number);
        QCOMPARE(column(quote->table(), columnOf(quote->table(), QStringLiteral("报价金额（元）"))),
                 amounts);
        QCOMPARE(w->boxes.errors, QStringList());
    }

    // A damaged file is set aside whole and said once; the quote still goes
    // out, unnumbered, and the program runs on. A folder where the file
    // should be is said too.
    void aRegisterThatCannotOpenLetsQuotingGoOn_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged file") << true;
        QTest::newRow("a folder in its place") << false;
    }
    void aRegisterThatCannotOpenLetsQuotingGoOn() {
        QFETCH(bool, damaged);
        const QByteArray garbage(4096, 'x');
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (damaged) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        auto w = program(path);
        QuoteWindow* quote = quoteLeaflet(*w);
        quote->copy();
        QCOMPARE(w->boxes.errors.size(), 1);
        QVERIFY(w->boxes.errors[0].contains(QStringLiteral("不编号")));
        QCOMPARE(quote->number(), QString());
        QVERIFY(heading(quote).contains(QStringLiteral("（待编号）")));
        QVERIFY(quote->findChild<QLabel*>(QStringLiteral("QuoteStatus"))
                    ->text()
                    .contains(QStringLiteral("报价记录不可用")));
        quote->copy();
        QCOMPARE(w->boxes.errors.size(), 1);
        if (damaged) {
            QVERIFY(w->boxes.errors[0].contains(QStringLiteral("已损坏")));
            const QStringList aside =
                QDir(QFileInfo(path).path()).entryList({QStringLiteral("quotes.sqlite.damaged-*")});
            QCOMPARE(aside.size(), 1);
            QFile kept(QFileInfo(path).dir().filePath(aside[0]));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), garbage);
        }
        QuoteRegisterWindow* records = openRegister(*w);
        QCOMPARE(records->table()->rowCount(), 0);
        QVERIFY(
            w->find<QLabel>("RegisterStatus")->text().startsWith(QStringLiteral("报价记录不可用")));
    }

    // A quote that went out but could not be kept (a full disk, say) is
    // said in a box and in the quote's status line.
    void aQuoteTheRegisterCouldNotKeepSaysSo() {
        struct FullDisk : QuoteWindow::Keeper {
            QString issueNumber(const QuoteSettings&, QWidget*, QString*) override {
                return QStringLiteral("BJ2027010407");
            }
            bool keep(const QuoteRecord& record, QString* problem) override {
                kept = record;
                *problem = QStringLiteral("磁盘已满，这次的报价没有记入报价记录。");
                return false;
            }
            void showRegister(QWidget*) override {}
            ~FullDisk() override { QuoteWindow::setKeeper(nullptr); }
            QuoteRecord kept;
        } register_;
        Window w;
        QuoteWindow::setKeeper(&register_);
        QuoteWindow* quote = quoteLeaflet(w);
        quote->copy();
        QCOMPARE(w.boxes.errors.size(), 1);
        QVERIFY(w.boxes.errors[0].contains(QStringLiteral("BJ2027010407 已给出，但没有记入")));
        QVERIFY(w.boxes.errors[0].contains(QStringLiteral("磁盘已满")));
        QCOMPARE(quote->findChild<QLabel*>(QStringLiteral("QuoteStatus"))->text(),
                 w.boxes.errors[0]);
        // What it would have kept: the quote as it went out, with its job.
        QCOMPARE(register_.kept.number, std::string("BJ2027010407"));
        QCOMPARE(register_.kept.customer, std::string("星辰文化传播"));
        QCOMPARE(register_.kept.kind, std::string("sheet"));
        QVERIFY(register_.kept.job.find("\"tonnePrice\":\"6800\"") != std::string::npos);
        QVERIFY(register_.kept.totalText.find("5000 件") != std::string::npos);
    }

  private:
    std::unique_ptr<QTemporaryDir> folder;
    QString path;
};

QTEST_MAIN(QuoteRegisterTest)
#include "tst_quote_register.moc"
