// Jobs as files: a job typed in 选纸比较 or 书刊报价, saved, and opened in a
// fresh program (from the window or the command line) with every field and
// figure back; files that are not jobs refused with nothing changed; a job
// that cannot all be read opened as far as it can, with what was left named.

#include "window_fixture.h"

#include "book_window.h"
#include "comparison_table.h"
#include "job_document.h"
#include "job_files.h"
#include "print_prices_editor.h"
#include "sheet_comparison_window.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>

using namespace tolvane;
using tolvane::test::Window;

namespace {

Press press(const char* name, std::int32_t length, std::int32_t width, int thousandPrice) {
    Press p;
    p.Name = name;
    p.Length = length;
    p.Width = width;
    p.ThousandPrice = WholeDecimal(thousandPrice);
    p.MinimumThousands = 2;
    p.PlatePrice = WholeDecimal(80);
    return p;
}

// Every cell of a table as shown, row by row.
QStringList cells(const QTableWidget* table) {
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            row << (item != nullptr ? item->text() : QString());
        }
        texts << row.join(QLatin1Char('|'));
    }
    return texts;
}

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray json(const QJsonObject& document) {
    return QJsonDocument(document).toJson();
}

// A comparison job typed by hand: page 1's piece and sheet, every field of
// the window off its default, two presses, a size added and a cost line.
SheetComparisonWindow* typeSheetJob(Window& w) {
    SheetComparisonWindow* comparison = sheetComparison(w.form.get());
    comparison->open();
    w.typeOver("Edit3", QStringLiteral("210"));
    w.typeOver("Edit4", QStringLiteral("285"));
    w.typeOver("Edit5", QStringLiteral("3"));
    w.typeOver("Edit6", QStringLiteral("10"));
    w.typeOver("Quantity", QStringLiteral("5000"));
    w.typeOver("SpoilageRate", QStringLiteral("3.5"));
    w.typeOver("MakeReadySheets", QStringLiteral("60"));
    w.typeOver("Grammage", QStringLiteral("128"));
    w.typeOver("TonnePrice", QStringLiteral("6800"));
    w.find<QComboBox>("GrainRequirement")->setCurrentIndex(1);
    w.find<QComboBox>("FrontColours")->setCurrentIndex(4);
    w.find<QComboBox>("BackColours")->setCurrentIndex(4);
    w.find<QComboBox>("PrintMethod")->setCurrentIndex(1);
    w.find<QComboBox>("DaduGrain")->setCurrentIndex(1);
    w.typeOver("AddedLength", QStringLiteral("900"));
    w.typeOver("AddedWidth", QStringLiteral("640"));
    w.find<QComboBox>("AddedGrain")->setCurrentIndex(1);
    QTest::mouseClick(w.find<QPushButton>("AddSheet"), Qt::LeftButton);
    comparison->prices()->setPresses(
        {press("对开四色机", 1040, 760, 45), press("四开机", 760, 540, 30)});
    w.find<QComboBox>("SpoilageBasis")->setCurrentIndex(1);
    QTest::mouseClick(w.find<QPushButton>("AddExtraCost"), Qt::LeftButton);
    QTableWidget* extras = w.find<QTableWidget>("ExtraCosts");
    extras->item(0, 0)->setText(QStringLiteral("覆哑膜"));
    extras->item(0, 1)->setText(QStringLiteral("120"));
    extras->item(0, 2)->setText(QStringLiteral("0.35"));
    static_cast<QComboBox*>(extras->cellWidget(0, 3))->setCurrentIndex(2);
    return comparison;
}

BookWindow* typeBookJob(Window& w) {
    attachBookWindow(w.form.get());
    sheetComparison(w.form.get())->prices()->setPresses({press("对开四色机", 1200, 900, 40)});
    w.find<QAction>("BookEstimate")->trigger();
    BookWindow* book = w.find<BookWindow>("BookWindow");
    w.typeOver("Edit7", QStringLiteral("8"));
    w.find<QComboBox>("TrimPick")->setCurrentIndex(3);
    w.typeOver("BookQuantity", QStringLiteral("3000"));
    w.typeOver("Pages", QStringLiteral("96"));
    w.find<QComboBox>("Binding")->setCurrentIndex(2);
    w.pasteOver("TextPaperName", QStringLiteral("轻型纸"));
    w.typeOver("TextGrammage", QStringLiteral("70"));
    w.typeOver("TextPrice", QStringLiteral("5200"));
    w.find<QSpinBox>("TextFront")->setValue(2);
    w.find<QComboBox>("CoverPriceUnit")->setCurrentIndex(1);
    w.typeOver("CoverPrice", QStringLiteral("880"));
    w.find<QSpinBox>("CoverBack")->setValue(1);
    w.typeOver("Flap", QStringLiteral("60"));
    w.typeOver("Folding", QStringLiteral("12.5"));
    w.find<QComboBox>("Film")->setCurrentIndex(2);
    w.typeOver("Lamination", QStringLiteral("0.55"));
    return book;
}

} // namespace

class JobsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        QVERIFY(folder.isValid());
        path = folder.filePath(QStringLiteral("作业.tolvane"));
    }

    // Saved, the program closed, a new one opens the file: every field and
    // the whole table as they were, the presses the job was priced with.
    void sheetJobComesBackWhole() {
        QJsonObject saved;
        QStringList table;
        {
            Window w;
            SheetComparisonWindow* comparison = typeSheetJob(w);
            table = cells(comparison->table());
            saved = comparison->jobDocument();
            QVERIFY(saveJobFile(comparison, saved, path));
            QCOMPARE(w.boxes.errors, QStringList());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("\n    \"format\": \"tolvane-job\""));
        QVERIFY(bytes.contains(QStringLiteral("\"覆哑膜\"").toUtf8()));

        Window w;
        QVERIFY(openJobFile(w.form.get(), path, w.form.get()));
        QCOMPARE(w.boxes.errors, QStringList());
        SheetComparisonWindow* comparison = sheetComparison(w.form.get());
        QVERIFY(comparison->isVisible());
        QCOMPARE(comparison->jobDocument(), saved);
        QCOMPARE(cells(comparison->table()), table);
        QCOMPARE(w.text("Edit3"), QStringLiteral("210"));
        QCOMPARE(w.text("Edit6"), QStringLiteral("10"));
        QCOMPARE(int(w.form->shownLayout()->Inputs.PB), 285);
        QCOMPARE(w.text("SpoilageRate"), QStringLiteral("3.5"));
        QCOMPARE(w.find<QComboBox>("PrintMethod")->currentIndex(), 1);
        QCOMPARE(comparison->prices()->presses()->size(), std::size_t(2));
        QVERIFY(comparison->prices()->conventions().SpoilagePerColourSide);
        QCOMPARE(w.find<QTableWidget>("ExtraCosts")->item(0, 2)->text(), QStringLiteral("0.35"));
        QVERIFY(std::any_of(comparison->rows().begin(), comparison->rows().end(),
                            [](const ComparisonRow& r) { return r.Sheet.Length == 900; }));
    }

    void bookJobComesBackWhole() {
        QJsonObject saved;
        QStringList table;
        {
            Window w;
            BookWindow* book = typeBookJob(w);
            table = cells(book->table());
            saved = book->jobDocument();
            QVERIFY(saveJobFile(book, saved, path));
        }
        Window w;
        attachBookWindow(w.form.get());
        QVERIFY(openJobFile(w.form.get(), path, w.form.get()));
        QCOMPARE(w.boxes.errors, QStringList());
        BookWindow* book = bookWindow(w.form.get());
        QVERIFY(book->isVisible());
        QCOMPARE(book->jobDocument(), saved);
        QCOMPARE(cells(book->table()), table);
        QCOMPARE(w.text("TrimWidth"), QStringLiteral("130"));
        QCOMPARE(w.text("Edit7"), QStringLiteral("8"));
        QCOMPARE(w.find<QSpinBox>("CoverBack")->value(), 1);
        QCOMPARE(w.find<QComboBox>("Film")->currentIndex(), 2);
        QVERIFY(book->estimate());
    }

    // Every value of the wrong kind: each key named, every field as it was,
    // one recompute and no crash; what can be read beside it is taken.
    void everyFieldWrongIsNamedAndLeftAlone() {
        Window w;
        SheetComparisonWindow* comparison = sheetComparison(w.form.get());
        comparison->open();
        const QJsonObject before = comparison->jobDocument();
        QJsonObject wrong = before;
        QStringList keys;
        for (auto it = wrong.begin(); it != wrong.end(); ++it) {
            if (it.key() != QLatin1String("format") && it.key() != QLatin1String("version") &&
                it.key() != QLatin1String("kind")) {
                keys << it.key();
                it.value() = QJsonObject{{QStringLiteral("x"), true}};
            }
        }
        JobRestore restore = comparison->restoreJob(wrong);
        QCOMPARE(comparison->jobDocument(), before);
        QCOMPARE(restore.Wrong.size(), keys.size());
        for (const QString& key : keys) {
            QVERIFY2(restore.problems().contains(key), qPrintable(key));
        }
        QVERIFY(restore.Missing.isEmpty());

        // Lists of wrong things, a colour out of range, a choice not offered.
        wrong = before;
        wrong[QStringLiteral("quantity")] = QStringLiteral("800");
        wrong[QStringLiteral("frontColours")] = QStringLiteral("九");
        wrong[QStringLiteral("printMethod")] = QStringLiteral("三面");
        wrong[QStringLiteral("extraCosts")] = QJsonArray{QStringLiteral("覆膜")};
        wrong[QStringLiteral("addedSheets")] =
            QJsonArray{QJsonObject{{QStringLiteral("length"), 0}}};
        wrong[QStringLiteral("presses")] = QJsonArray{QJsonArray{1, 2}};
        wrong[QStringLiteral("sheetLength")] = QJsonArray{};
        restore = comparison->restoreJob(wrong);
        QCOMPARE(w.text("Quantity"), QStringLiteral("800"));
        QCOMPARE(restore.Wrong.size(), 6);
        QCOMPARE(w.find<QComboBox>("PrintMethod")->currentText(),
                 before[QStringLiteral("printMethod")].toString());
        QVERIFY(comparison->prices()->presses());
        QCOMPARE(w.text("Edit1"), before[QStringLiteral("sheetLength")].toString());

        // Only the header: every key missing, nothing changed.
        restore = comparison->restoreJob(newJobDocument(SheetJobKind));
        QCOMPARE(restore.Missing.size(), keys.size());
        QVERIFY(restore.Wrong.isEmpty());
        QCOMPARE(w.text("Quantity"), QStringLiteral("800"));
    }

    // Files that are no job of ours: refused naming the file and why, and
    // nothing in the program changes.
    void refusesWhatIsNoJob_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QJsonObject job = newJobDocument(SheetJobKind);
        job[QStringLiteral("quantity")] = QStringLiteral("1");
        QJsonObject other = job;
        other[QStringLiteral("format")] = QStringLiteral("something-else");
        QJsonObject kind = job;
        kind[QStringLiteral("kind")] = QStringLiteral("poster");
        QJsonObject version = job;
        version[QStringLiteral("version")] = QStringLiteral("1");
        QTest::newRow("not JSON") << QByteArray("{\"format\": \"tolvane-job\",")
                                  << "不是可读的 JSON";
        QTest::newRow("a list") << QByteArray("[1, 2]") << "JSON 不是一个对象";
        QTest::newRow("empty") << QByteArray() << "不是可读的 JSON";
        QTest::newRow("too large") << json(job) + QByteArray(1024 * 1024, ' ') << "大于 1 MB";
        QTest::newRow("another format") << json(other) << "不是 Tolvane 作业文件";
        QTest::newRow("unknown kind") << json(kind) << "作业类型“poster”无法识别";
        QTest::newRow("version as text") << json(version) << "版本号无法读取";
    }
    void refusesWhatIsNoJob() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        write(path, bytes);
        Window w;
        const QString quantity =
            sheetComparison(w.form.get())->jobDocument()[QStringLiteral("quantity")].toString();
        QVERIFY(!openJobFile(w.form.get(), path, w.form.get()));
        QCOMPARE(w.boxes.errors.size(), 1);
        QVERIFY2(w.boxes.errors[0].startsWith(
                     QStringLiteral("无法打开作业 %1：").arg(QDir::toNativeSeparators(path))),
                 qPrintable(w.boxes.errors[0]));
        QVERIFY2(w.boxes.errors[0].contains(reason), qPrintable(w.boxes.errors[0]));
        QVERIFY(!sheetComparison(w.form.get())->isVisible());
        QCOMPARE(w.text("Quantity"), quantity);

        // A file that is not there says so too.
        w.boxes.errors.clear();
        QVERIFY(!openJobFile(w.form.get(), folder.filePath(QStringLiteral("无.tolvane")),
                             w.form.get()));
        QCOMPARE(w.boxes.errors.size(), 1);
    }

    // A newer program's job: what we know is taken, and the rest named.
    void newerVersionOpensWhatItCan() {
        QJsonObject job = newJobDocument(SheetJobKind);
        job[QStringLiteral("version")] = JobVersion + 1;
        job[QStringLiteral("quantity")] = QStringLiteral("7500");
        job[QStringLiteral("paperBrand")] = QStringLiteral("晨鸣");
        write(path, json(job));
        Window w;
        QVERIFY(openJobFile(w.form.get(), path, w.form.get()));
        QCOMPARE(w.text("Quantity"), QStringLiteral("7500"));
        QCOMPARE(w.boxes.errors.size(), 1);
        QVERIFY(w.boxes.errors[0].startsWith(
            QStringLiteral("此文件由较新版本保存，部分内容未能读取：")));
        QVERIFY(w.boxes.errors[0].contains(QStringLiteral("不认识 paperBrand")));
        QVERIFY(w.boxes.errors[0].contains(QStringLiteral("grammage")));
    }

    // A book job asked for in the comparison window opens in the book
    // window, as does one given on the command line; an unreadable one
    // there is told, and the program runs on.
    void jobOpensInTheWindowOfItsKind() {
        QJsonObject book;
        {
            Window w;
            book = typeBookJob(w)->jobDocument();
        }
        write(path, json(book));
        Window w;
        attachBookWindow(w.form.get());
        SheetComparisonWindow* comparison = sheetComparison(w.form.get());
        comparison->open();
        QVERIFY(openJobFile(w.form.get(), path, comparison));
        QVERIFY(bookWindow(w.form.get())->isVisible());
        QCOMPARE(w.text("BookQuantity"), QStringLiteral("3000"));
        QCOMPARE(w.boxes.errors, QStringList());

        bookWindow(w.form.get())->close();
        w.find<QLineEdit>("BookQuantity")->setText(QStringLiteral("1"));
        const QString missing = folder.filePath(QStringLiteral("不在.tolvane"));
        openJobArguments(w.form.get(), {missing, path});
        QCOMPARE(w.boxes.errors.size(), 1);
        QVERIFY(w.boxes.errors[0].contains(QDir::toNativeSeparators(missing)));
        QVERIFY(bookWindow(w.form.get())->isVisible());
        QCOMPARE(w.text("BookQuantity"), QStringLiteral("3000"));
    }

  private:
    QTemporaryDir folder;
    QString path;
};

QTEST_MAIN(JobsTest)
#include "tst_jobs.moc"
