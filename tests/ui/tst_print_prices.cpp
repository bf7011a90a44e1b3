// 印刷价格 as its user meets it: files opened from what a Chinese Windows
// spreadsheet saves, refused whole where they cannot be read, replacing the
// presses only when the user agrees and never losing them; an unreadable
// press left out of the comparison and named; a save that cannot finish
// leaving the old file as it was.

#include "window_fixture.h"

#include "comparison_table.h"
#include "own_mounts.h"
#include "press_file.h"
#include "print_prices_editor.h"
#include "sheet_comparison_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <sys/statvfs.h>
#endif

using namespace tolvane;
using tolvane::test::OwnMounts;
using tolvane::test::Window;

namespace {

const QString PressText = QStringLiteral("名称\t最大长\t最大宽\t千印价\t起印\t版价\r\n"
                                         "四开机\t640\t460\t25\t2\t50\r\n");
const Press Quarto{"四开机", 640, 460, WholeDecimal(25), 2, WholeDecimal(50)};

QByteArray encoded(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

} // namespace

class PrintPricesTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() {
        window = std::make_unique<Window>();
        comparison = sheetComparison(window->form.get());
        comparison->open();
        prices = comparison->prices();
    }
    void cleanup() {
        comparison = nullptr;
        window.reset();
    }

    // Each encoding and layout a spreadsheet saves in opens after the
    // question, which says how many presses replace how many.
    void opensWhatASpreadsheetSaves_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray utf8 = PressText.toUtf8();
        QTest::newRow("UTF-8") << utf8;
        QTest::newRow("UTF-8, mark") << QByteArray("\xEF\xBB\xBF") + utf8;
        QTest::newRow("UTF-16 LE") << encoded(QStringConverter::Utf16LE, PressText);
        QTest::newRow("UTF-16 BE") << encoded(QStringConverter::Utf16BE, PressText);
        // GB18030 written out, as Windows' static Qt cannot encode it.
        const char gb18030[] =
            "\xc3\xfb\xb3\xc6\t\xd7\xee\xb4\xf3\xb3\xa4\t\xd7\xee\xb4\xf3\xbf\xed\t\xc7\xa7"
            "\xd3\xa1\xbc\xdb\t\xc6\xf0\xd3\xa1\t\xb0\xe6\xbc\xdb\r\n\xcb\xc4\xbf\xaa\xbb\xfa"
            "\t640\t460\t25\t2\t50\r\n";
        QTest::newRow("GB18030") << QByteArray(gb18030, sizeof gb18030 - 1);
        QTest::newRow("commas, quoted")
            << QStringLiteral(
                   "名称,最大长,最大宽,千印价,起印,版价\n\"四开机\",640,460,25,2,\"50\"\n")
                   .toUtf8();
    }
    void opensWhatASpreadsheetSaves() {
        QFETCH(QByteArray, bytes);
        const QString path = write(bytes);
        prices->openFrom(path);
        QCOMPARE(window->boxes.errors, QStringList());
        QCOMPARE(window->boxes.confirmations.size(), 1);
        QVERIFY(window->boxes.confirmations[0].contains(
            QStringLiteral("用文件中的 1 台印刷机替换现有的 4 台？")));
        QCOMPARE(*prices->presses(), std::vector<Press>{Quarto});
    }

    // A file that cannot be read is refused whole, saying why, before any
    // question; the presses and the settings stay as they were.
    void refusesWhatItCannotRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        const QByteArray header = PressText.toUtf8().left(PressText.toUtf8().indexOf('\n') + 1);
        QTest::newRow("empty") << QByteArray() << QStringLiteral("没有印刷机");
        QTest::newRow("header only") << header << QStringLiteral("没有印刷机");
        QTest::newRow("UTF-16 cut in half")
            << encoded(QStringConverter::Utf16LE, PressText).chopped(1)
            << QStringLiteral("读不出文字");
        QTest::newRow("a price out of range")
            << header + QStringLiteral("四开机\t640\t460\t999999999999999\t2\t50\n").toUtf8()
            << QStringLiteral("按 UTF-8 编码读取：第 2 行第 4 列（千印价）不是 0 到 100,000 "
                              "元的金额（最多两位小数）。");
        QTest::newRow("GBK, five columns")
            << QByteArray("\xcb\xc4\xbf\xaa\xbb\xfa\t640\t460\t25\t2\r\n")
            << QStringLiteral("按 GB18030 编码读取：第 1 行有 5 列");
        // Many valid presses, far beyond the cap: refused by its size alone.
        QByteArray huge;
        while (huge.size() <= 10 * MaxPressFileBytes) {
            huge += QStringLiteral("四开机\t640\t460\t25\t2\t50\n").toUtf8();
        }
        QTest::newRow("10 MB") << huge << QStringLiteral("文件大于 1 MB");
    }
    void refusesWhatItCannotRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        prices->table()->item(0, 3)->setText(QStringLiteral("61"));
        const QVariant kept = printPricesSettings()->value(QStringLiteral("presses"));
        const std::vector<Press> before = *prices->presses();
        prices->openFrom(write(bytes));
        QCOMPARE(window->boxes.errors.size(), 1);
        QVERIFY2(window->boxes.errors[0].contains(why), qPrintable(window->boxes.errors[0]));
        QVERIFY(window->boxes.errors[0].contains(QStringLiteral("现有的印刷价格没有改动")));
        QCOMPARE(window->boxes.confirmations, QStringList());
        QCOMPARE(*prices->presses(), before);
        QCOMPARE(printPricesSettings()->value(QStringLiteral("presses")), kept);
        QVERIFY(!findIn<QPushButton>("RestorePrices")->isEnabled());
    }

    // 取消 on the question leaves everything; after 确定, 恢复上次的价格
    // brings the old set back, also after a restart, and a second press
    // brings the file's set again.
    void theReplacedSetComesBack() {
        const QString path = write(PressText.toUtf8());
        window->boxes.confirmAnswer = false;
        prices->openFrom(path);
        QCOMPARE(*prices->presses(), ExamplePresses());
        QVERIFY(!printPricesSettings()->contains(QStringLiteral("presses")));

        window->boxes.confirmAnswer = true;
        prices->openFrom(path);
        QCOMPARE(*prices->presses(), std::vector<Press>{Quarto});
        {
            PrintPricesEditor restarted(nullptr);
            QCOMPARE(*restarted.presses(), std::vector<Press>{Quarto});
            QPushButton* restore = restarted.findChild<QPushButton*>("RestorePrices");
            QVERIFY(restore->isEnabled());
            QTest::mouseClick(restore, Qt::LeftButton);
            QCOMPARE(*restarted.presses(), ExamplePresses());
            QTest::mouseClick(restore, Qt::LeftButton);
            QCOMPARE(*restarted.presses(), std::vector<Press>{Quarto});
        }
        // A press removed by mistake comes back, its unreadable cell with it.
        prices->table()->item(0, 4)->setText(QStringLiteral("-2"));
        prices->table()->setCurrentCell(0, 0);
        QTest::mouseClick(findIn<QPushButton>("RemovePress"), Qt::LeftButton);
        QCOMPARE(prices->table()->rowCount(), 0);
        QTest::mouseClick(findIn<QPushButton>("RestorePrices"), Qt::LeftButton);
        QCOMPARE(prices->table()->item(0, 4)->text(), QStringLiteral("-2"));
        QCOMPARE(prices->leftOut(),
                 QStringList(QStringLiteral("第 1 台印刷机（四开机）起印不能为负数")));
        // A restart shows the table as it was left, unreadable cell and all.
        PrintPricesEditor restarted(nullptr);
        QCOMPARE(restarted.table()->item(0, 4)->text(), QStringLiteral("-2"));
        QCOMPARE(restarted.leftOut(), prices->leftOut());
    }

    // One unreadable cell leaves its press out, named in the table and the
    // status line; the other presses still price the rows.
    void anUnreadablePressIsLeftOutAndNamed() {
        typeOver("TonnePrice", QStringLiteral("6000"));
        QTableWidget* table = prices->table();
        table->item(1, 3)->setText(QStringLiteral("-35"));
        QVERIFY(!prices->presses());
        QCOMPARE(prices->readablePresses().size(), std::size_t(3));
        const QString named = QStringLiteral("第 2 台印刷机（对开机（示例））千印价不能为负数");
        QCOMPARE(prices->leftOut(), QStringList(named));
        QVERIFY(table->item(1, 3)->toolTip().contains(QStringLiteral("未参加比较")));
        const QString status = findIn<QLabel>("ComparisonStatus")->text();
        QVERIFY2(status.startsWith(QStringLiteral("印刷价格不全（") + named +
                                   QStringLiteral("，未参加比较）")),
                 qPrintable(status));
        QTableWidget* rows = comparison->table();
        int priced = 0;
        for (int r = 0; r < rows->rowCount(); ++r) {
            const QString press = rows->item(r, 14)->text();
            QVERIFY(press != QStringLiteral("对开机（示例）"));
            priced += press.endsWith(QStringLiteral("（示例）")) ? 1 : 0;
        }
        QVERIFY(priced > 5);
        // Mended, it prices again and the line says the prices are whole.
        table->item(1, 3)->setText(QStringLiteral("35"));
        QVERIFY(
            findIn<QLabel>("ComparisonStatus")->text().contains(QStringLiteral("印刷价格完整")));
    }

    // A price of 0 is taken, but tinted and explained so it is not taken by
    // accident; a new press starts so.
    void aZeroPriceIsMarked() {
        QTableWidget* table = prices->table();
        QCOMPARE(table->item(0, 3)->background(), QBrush());
        QTest::mouseClick(findIn<QPushButton>("AddPress"), Qt::LeftButton);
        const int added = table->rowCount() - 1;
        QCOMPARE(prices->presses()->size(), std::size_t(5));
        for (const int column : {3, 5}) {
            QVERIFY(table->item(added, column)->background() != QBrush());
            QVERIFY(table->item(added, column)->toolTip().contains(QStringLiteral("为 0")));
        }
        QCOMPARE(table->item(added, 4)->background(), QBrush());
    }

    // The conventions are kept as chosen and reach the comparison.
    void conventionsAreKept() {
        QCOMPARE(prices->conventions(), PrintConventions{});
        findIn<QComboBox>("ChargeOn")->setCurrentIndex(1);
        findIn<QComboBox>("SpoilageBasis")->setCurrentIndex(1);
        PrintPricesEditor restarted(nullptr);
        QCOMPARE(restarted.conventions(), (PrintConventions{true, true}));
    }

    // A save that cannot finish, on a full or a read-only disk, says so and
    // leaves the old file whole, with nothing half-written beside it.
    void anInterruptedSaveLeavesTheOldFile() {
        if (!OwnMounts) {
            QSKIP("no mount namespace of our own (the test is not run as root)");
        }
#ifdef Q_OS_LINUX
        struct statvfs space {};
        for (const bool full : {true, false}) {
            QTemporaryDir root;
            const QString disk = root.filePath(QStringLiteral("disk"));
            QVERIFY(QDir().mkdir(disk));
            QVERIFY(mount("tolvane", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") ==
                    0);
            // The prices, and the comparison's CSV, which is written the same way.
            const QString path = QDir(disk).filePath(QStringLiteral("印刷价格.txt"));
            const QString csv = QDir(disk).filePath(QStringLiteral("选纸比较.csv"));
            for (const QString& name : {path, csv}) {
                QFile old(name);
                QVERIFY(old.open(QIODevice::WriteOnly));
                old.write("the older file");
            }
            if (full) {
                QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
                QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
                const QByteArray block(4096, 'x');
                while (filler.write(block) == block.size()) {
                }
                QVERIFY(::statvfs(QFile::encodeName(disk).constData(), &space) == 0);
                QCOMPARE(space.f_bavail, 0ul);
            } else {
                QVERIFY(mount(nullptr, QFile::encodeName(disk).constData(), nullptr,
                              MS_REMOUNT | MS_RDONLY, nullptr) == 0);
            }
            const QStringList before = QDir(disk).entryList(QDir::Files | QDir::Hidden);
            window->boxes.errors.clear();
            QVERIFY2(!prices->saveTo(path), full ? "full" : "read-only");
            comparison->exportCsvTo(csv);
            QCOMPARE(window->boxes.errors.size(), 2);
            for (const QString& error : window->boxes.errors) {
                QVERIFY2(error.contains(QStringLiteral("原有的文件没有改动")), qPrintable(error));
            }
            QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden), before);
            for (const QString& name : {path, csv}) {
                QFile old(name);
                QVERIFY(old.open(QIODevice::ReadOnly));
                QCOMPARE(old.readAll(), QByteArray("the older file"));
            }
            QVERIFY(umount(QFile::encodeName(disk).constData()) == 0);
        }
#endif
    }

  private:
    template <class Control> Control* findIn(const char* name) const {
        auto* control = comparison->findChild<Control*>(QLatin1String(name));
        if (control == nullptr) {
            qFatal("no control named %s", name);
        }
        return control;
    }
    void typeOver(const char* name, const QString& keys) const {
        auto* field = findIn<QLineEdit>(name);
        field->selectAll();
        QTest::keyClicks(field, keys);
    }
    QString write(const QByteArray& bytes) {
        const QString path = folder.filePath(QStringLiteral("印刷价格-%1.txt").arg(++files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write the test's file");
        }
        return path;
    }

    std::unique_ptr<Window> window;
    SheetComparisonWindow* comparison = nullptr;
    PrintPricesEditor* prices = nullptr;
    QTemporaryDir folder;
    int files = 0;
};

int main(int argc, char* argv[]) {
    return tolvane::test::runWithOwnMounts<PrintPricesTest>(argc, argv);
}

#include "tst_print_prices.moc"
