// The cutting sheet reached from the preview's context menu: what the PDF
// says (read back with poppler's pdftotext and pdftoppm), the printer going
// through the same drawing, the clipboard picture, cancelled dialogs, and a
// folder that cannot be written.

#include "window_fixture.h"

#include "guillotine.h"
#include "sheet_dialogs.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace tolvane;
using tolvane::test::Window;

namespace {

// Answers the file and print dialogs as told and records what they were asked.
class DialogDouble : public SheetDialogs {
  public:
    QString savePdfPath(QWidget*, const QString& suggested) override {
        suggestions << suggested;
        return pdfAnswer;
    }
    bool choosePrinter(QWidget*, QPrinter& printer) override {
        ++printAsked;
        if (!printTo.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTo);
        }
        return printAnswer;
    }

    QString pdfAnswer;
    QString printTo;
    bool printAnswer = true;
    QStringList suggestions;
    int printAsked = 0;
};

QString run(const QString& program, const QStringList& arguments) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        qFatal("%s is missing: make test installs poppler-utils", qPrintable(program));
    }
    QProcess process;
    process.start(found, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& path) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QString simplified(const QString& text) {
    return text.simplified();
}

// The rows of the cut table as "左 53" / "上 23", in the order the table
// numbers them; a gap or a repeat in the numbering fails.
QStringList tableRows(const QString& text) {
    static const QRegularExpression row(QStringLiteral("(\\d+)\\s+距(左|上)边\\s+(\\d+)"));
    QMap<int, QString> byOrder;
    for (auto it = row.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int order = m.captured(1).toInt();
        if (byOrder.contains(order)) {
            return {QStringLiteral("order %1 twice").arg(order)};
        }
        byOrder.insert(order, m.captured(2) + QLatin1Char(' ') + m.captured(3));
    }
    if (!byOrder.isEmpty() && (byOrder.firstKey() != 1 || byOrder.lastKey() != byOrder.size())) {
        return {QStringLiteral("orders are not 1 to n")};
    }
    return byOrder.values();
}

// Bled pieces as left, top, width, height in millimetres from the sheet's
// corner, and the trim edges they give, sorted and distinct, as table rows.
struct Piece {
    int left, top, width, height;
};

QStringList rowsFromPieces(const QList<Piece>& pieces, int bleed) {
    std::set<int> along, across;
    for (const Piece& p : pieces) {
        along.insert({p.left + bleed, p.left + p.width - bleed});
        across.insert({p.top + bleed, p.top + p.height - bleed});
    }
    QStringList rows;
    for (const int x : along) {
        rows << QStringLiteral("左 %1").arg(x);
    }
    for (const int y : across) {
        rows << QStringLiteral("上 %1").arg(y);
    }
    return rows;
}

QList<Piece> gridOfPieces(int left, int top, int width, int height, int rows, int columns) {
    QList<Piece> pieces;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            pieces << Piece{left + c * width, top + r * height, width, height};
        }
    }
    return pieces;
}

QSize pageSizeAt72Dpi(const QString& pdf, const QString& folder) {
    const QString stem = QDir(folder).filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
         QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png")).size();
}

// While it lives, the process writes files as an unprivileged user, so that
// a folder without write permission refuses it even when the tests run as
// root.
class Unprivileged {
  public:
    Unprivileged() : FWasRoot(geteuid() == 0) {
        if (FWasRoot && seteuid(65534) != 0) {
            qFatal("cannot drop privileges");
        }
    }
    ~Unprivileged() {
        if (FWasRoot && seteuid(0) != 0) {
            qFatal("cannot regain privileges");
        }
    }

  private:
    bool FWasRoot;
};

} // namespace

class CuttingSheetTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() {
        window = std::make_unique<Window>();
        // Keyboard shortcuts and the focus need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(window->form.get()));
        setSheetDialogs(&dialogs);
        dialogs = DialogDouble();
        folder.emplace();
        QVERIFY(folder->isValid());
        QApplication::clipboard()->clear();
    }
    void cleanup() {
        setSheetDialogs(nullptr);
        window.reset();
    }

    void exportedPdfHoldsEveryKnifePosition_data() {
        QTest::addColumn<bool>("guillotine");
        QTest::addColumn<QString>("resultLine");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("suggestedName");
        QTest::newRow("defaults") << false << QStringLiteral("结果：4*4=16 纸张利用率：90.22%")
                                  << QStringLiteral(
                                         "上机纸张：长：1194 宽：889 印品大小：长：285 宽：210")
                                  << QStringLiteral("印刷开版_1194x889_285x210.pdf");
        QTest::newRow("guillotine layout of the hint")
            << true << QStringLiteral("另一种切法：2*2+3*2=10 纸张利用率：80.89%")
            << QStringLiteral("上机纸张：长：1194 宽：889 印品大小：长：312 宽：264")
            << QStringLiteral("印刷开版_1194x889_312x264.pdf");
    }
    void exportedPdfHoldsEveryKnifePosition() {
        QFETCH(bool, guillotine);
        QFETCH(QString, resultLine);
        QFETCH(QString, job);
        QFETCH(QString, suggestedName);
        TFrmCal& form = *window->form;
        QList<Piece> pieces;
        int bleed = 0;
        if (guillotine) {
            window->typeOver("Edit3", QStringLiteral("312"));
            window->typeOver("Edit4", QStringLiteral("264"));
            window->typeOver("Edit5", QStringLiteral("3"));
            QTest::mouseClick(form.GuillotineHint, Qt::LeftButton);
            bleed = 3;
            // The hint's own search, block by block, piece by piece.
            for (const GuillotineBlock& b : BestGuillotineLayout(1194, 889, 318, 270).Blocks) {
                pieces << gridOfPieces(b.Left, b.Top, b.PieceWidth, b.PieceHeight, b.Rows,
                                       b.Columns);
            }
            QCOMPARE(pieces.size(), 10);
        } else {
            pieces = gridOfPieces(0, 0, 285, 210, 4, 4);
        }

        const QString pdf = folder->filePath(QStringLiteral("sheet.pdf"));
        dialogs.pdfAnswer = pdf;
        chooseFromMenu("ExportCuttingSheetPdf");
        QCOMPARE(QFileInfo(dialogs.suggestions.value(0)).fileName(), suggestedName);
        QVERIFY(window->boxes.errors.isEmpty());

        const QString text = pdfText(pdf);
        QCOMPARE(tableRows(text), rowsFromPieces(pieces, bleed));
        QVERIFY2(simplified(text).contains(resultLine), qPrintable(text));
        QVERIFY(simplified(text).contains(job));
        QVERIFY(text.contains(QStringLiteral("印刷开版")));
        // A4 landscape: 297 x 210 mm are 842 x 595 points.
        QCOMPARE(pageSizeAt72Dpi(pdf, folder->path()), QSize(842, 595));
    }

    void manyCutsAreListedFiveToARow_data() {
        QTest::addColumn<QStringList>("inputs"); // Edit1 to Edit5
        QTest::addColumn<QString>("resultLine");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("cutShort"); // axes that end in "……"
        // 26 rows of 27 bled 44 x 34 pieces: 54 and 52 trim edges.
        QTest::newRow("40 x 30 with bleed 2: every cut")
            << QStringList{"1194", "889", "40", "30", "2"}
            << QStringLiteral("结果：26*27=702   纸张利用率：98.94%")
            << QStringList{"左 54", "上 52"}
            << rowsFromPieces(gridOfPieces(0, 0, 44, 34, 26, 27), 2) << 0;
        // 10001 cuts an axis: each lists as many rows as its half holds.
        QStringList first;
        for (const QString& edge : {QStringLiteral("左"), QStringLiteral("上")}) {
            for (int x = 0; x < 59; ++x) {
                first << edge + QLatin1Char(' ') + QString::number(x);
            }
        }
        QTest::newRow("1 x 1 on 10000 x 10000: the first of each axis")
            << QStringList{"10000", "10000", "1", "1", "0"}
            << QStringLiteral("结果：10000*10000=100000000   纸张利用率：100%")
            << QStringList{"左 10001", "上 10001"} << first << 2;
    }
    void manyCutsAreListedFiveToARow() {
        QFETCH(QStringList, inputs);
        QFETCH(QString, resultLine);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, rows);
        QFETCH(int, cutShort);
        const char* fields[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"};
        for (int i = 0; i < inputs.size(); ++i) {
            window->pasteOver(fields[i], inputs[i]);
        }
        QCOMPARE(window->caption("Label1"), resultLine);
        const QString pdf = folder->filePath(QStringLiteral("many.pdf"));
        dialogs.pdfAnswer = pdf;
        chooseFromMenu("ExportCuttingSheetPdf");

        // Each axis under its heading, five positions a row, each row led by
        // the order of its first cut; the table stands right of the drawing.
        static const QRegularExpression heading(QStringLiteral("距(左|上)边，共 (\\d+) 刀"));
        qsizetype column = -1;
        QString edge;
        QStringList listed;
        QStringList headed;
        int order = 0;
        int ellipses = 0;
        for (const QString& line : pdfText(pdf).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = heading.match(line);
            if (m.hasMatch()) {
                column = m.capturedStart();
                edge = m.captured(1);
                headed << edge + QLatin1Char(' ') + m.captured(2);
                // The next axis numbers its cuts on from the last one's.
                order = headed.size() == 1 ? 0 : headings.value(0).section(' ', 1).toInt();
                continue;
            }
            if (column < 0 || line.size() <= column) {
                continue;
            }
            QStringList numbers = line.mid(column - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!numbers.isEmpty() && numbers.last() == QStringLiteral("……")) {
                numbers.removeLast();
                ++ellipses;
            }
            bool allNumbers = numbers.size() > 1;
            for (const QString& n : numbers) {
                bool ok = false;
                n.toInt(&ok);
                allNumbers = allNumbers && ok;
            }
            if (!allNumbers) {
                column = -1;
                continue;
            }
            QCOMPARE(numbers.first().toInt(), order + 1);
            for (qsizetype i = 1; i < numbers.size(); ++i) {
                listed << edge + QLatin1Char(' ') + numbers[i];
                ++order;
            }
        }
        QCOMPARE(headed, headings);
        QCOMPARE(listed, rows);
        QCOMPARE(ellipses, cutShort);
    }

    void printingDrawsTheSamePage() {
        const QString printed = folder->filePath(QStringLiteral("printed.pdf"));
        dialogs.printTo = printed;
        chooseFromMenu("PrintCuttingSheet");
        QCOMPARE(dialogs.printAsked, 1);
        QVERIFY(window->boxes.errors.isEmpty());
        const QString text = pdfText(printed);
        QCOMPARE(tableRows(text), rowsFromPieces(gridOfPieces(0, 0, 285, 210, 4, 4), 0));
        QVERIFY(simplified(text).contains(QStringLiteral("结果：4*4=16 纸张利用率：90.22%")));
        QCOMPARE(pageSizeAt72Dpi(printed, folder->path()), QSize(842, 595));
    }

    void cancelledDialogsWriteNothing() {
        dialogs.pdfAnswer.clear();
        chooseFromMenu("ExportCuttingSheetPdf");
        QCOMPARE(dialogs.suggestions.size(), 1);

        dialogs.printTo = folder->filePath(QStringLiteral("printed.pdf"));
        dialogs.printAnswer = false;
        chooseFromMenu("PrintCuttingSheet");
        QCOMPARE(dialogs.printAsked, 1);

        QVERIFY(QDir(folder->path()).entryList(QDir::Files).isEmpty());
        QVERIFY(window->boxes.errors.isEmpty());
        QVERIFY(QApplication::clipboard()->image().isNull());
    }

    void unwritableFolderGivesAMessageAndLosesNothing() {
        // A folder the user may read but not write, holding an older sheet.
        QVERIFY(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadOther |
                                                          QFile::ExeOther));
        const QString locked = folder->filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(locked));
        const QString old = QDir(locked).filePath(QStringLiteral("sheet.pdf"));
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the older sheet");
        }
        QVERIFY(chmod(QFile::encodeName(locked).constData(), 0555) == 0);

        const QString missing = folder->filePath(QStringLiteral("no such folder/sheet.pdf"));
        for (const QString& path : {old, missing}) {
            dialogs.pdfAnswer = path;
            const qsizetype before = window->boxes.errors.size();
            {
                Unprivileged user;
                chooseFromMenu("ExportCuttingSheetPdf");
            }
            QCOMPARE(window->boxes.errors.size(), before + 1);
            QCOMPARE(window->boxes.errorCaptions.last(), QStringLiteral("导出 PDF"));
            const QString message = window->boxes.errors.last();
            QVERIFY2(message.startsWith(
                         QStringLiteral("无法写入文件“%1”。\n请确认该文件夹存在并且可以写入，"
                                        "或另选一个位置保存。")
                             .arg(QDir::toNativeSeparators(path))),
                     qPrintable(message));
        }
        QVERIFY(chmod(QFile::encodeName(locked).constData(), 0755) == 0);
        QFile file(old);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the older sheet"));
        QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("sheet.pdf")});

        // The window goes on working, and the next try may go elsewhere.
        window->typeOver("Edit3", QStringLiteral("300"));
        QCOMPARE(window->caption("Label1"),
                 QString::fromStdString(CalculateLayout({1194, 889, 300, 210, 0, 0, 0}).Caption));
        dialogs.pdfAnswer = folder->filePath(QStringLiteral("elsewhere.pdf"));
        chooseFromMenu("ExportCuttingSheetPdf");
        QCOMPARE(window->boxes.errors.size(), 2);
        // Neither refusing folder was offered again; the one that took the
        // file is.
        QCOMPARE(QFileInfo(dialogs.suggestions.value(2)).absolutePath(),
                 QFileInfo(dialogs.suggestions.value(0)).absolutePath());
        chooseFromMenu("ExportCuttingSheetPdf");
        QCOMPARE(QFileInfo(dialogs.suggestions.value(3)).absolutePath(), folder->path());
        QVERIFY(simplified(pdfText(dialogs.pdfAnswer)).contains(QStringLiteral("长：300")));
    }

    void rightClickOpensTheMenuAndCopiesThePicture() {
        TFrmCal& form = *window->form;
        form.Edit3->setFocus();
        QMenu* menu = openMenuByRightClick();
        QVERIFY(menu->isVisible());
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            entries << action->text();
            QVERIFY(action->isEnabled());
        }
        QCOMPARE(entries,
                 (QStringList{QStringLiteral("选纸比较…"), QString(), QStringLiteral("复制排版图"),
                              QStringLiteral("打印排版图…"), QStringLiteral("导出 PDF…")}));
        clickEntry(menu, "CopyCuttingSheet");
        QVERIFY(!menu->isVisible());
        // A4 landscape at 150 dots per inch.
        const QImage picture = QApplication::clipboard()->image();
        QCOMPARE(picture.size(), QSize(1754, 1240));
        QCOMPARE(picture.dotsPerMeterX(), 5906);
        QCOMPARE(picture.pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(QApplication::focusWidget(), form.Edit3);
        QVERIFY(dialogs.suggestions.isEmpty());
        QCOMPARE(dialogs.printAsked, 0);
    }

    void shiftF10OpensItOnTheLayoutPageOutsideFields() {
        TFrmCal& form = *window->form;
        QMenu* menu = form.findChild<QMenu*>(QStringLiteral("PreviewMenu"));
        QVERIFY(menu != nullptr);
        form.Button1->setFocus();
        QTest::keyClick(form.Button1, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(menu->geometry().contains(form.Panel1->mapToGlobal(form.Panel1->rect().center()) +
                                          QPoint(1, 1)));
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(QApplication::focusWidget(), form.Button1);

        // In a field it opens the field's own menu, as the Menu key does.
        QMenu* fieldMenu = nullptr;
        QTimer::singleShot(0, [&fieldMenu] {
            fieldMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (fieldMenu != nullptr) {
                fieldMenu->close();
            }
        });
        form.Edit3->setFocus();
        QTest::keyClick(form.Edit3, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(fieldMenu != nullptr);
        QVERIFY(fieldMenu != menu);
        QVERIFY(!menu->isVisible());

        form.PageControl1->setCurrentWidget(form.TabSheet2);
        form.Button2->setFocus();
        QTest::keyClick(form.Button2, Qt::Key_F10, Qt::ShiftModifier);
        QTest::qWait(50);
        QVERIFY(!menu->isVisible());
    }

    void refusedConfirmationKeepsTheShownLayout() {
        window->boxes.confirmAnswer = false;
        window->pasteOver("Edit3", QStringLiteral("1"));
        QCOMPARE(window->boxes.confirmations.size(), 1);
        const QString pdf = folder->filePath(QStringLiteral("kept.pdf"));
        dialogs.pdfAnswer = pdf;
        chooseFromMenu("ExportCuttingSheetPdf");
        const QString text = pdfText(pdf);
        QCOMPARE(tableRows(text), rowsFromPieces(gridOfPieces(0, 0, 285, 210, 4, 4), 0));
        QVERIFY(simplified(text).contains(QStringLiteral("长：285 宽：210")));
    }

    void nothingToOfferAfterAFault() {
        TFrmCal& form = *window->form;
        // A gripper as wide as the sheet: the error box, and an empty preview.
        window->pasteOver("Edit7", QStringLiteral("889"));
        QCOMPARE(window->boxes.errors.size(), 1);
        QMenu* menu = openMenuByRightClick();
        QVERIFY(menu->isVisible());
        for (const char* name :
             {"CopyCuttingSheet", "PrintCuttingSheet", "ExportCuttingSheetPdf"}) {
            QVERIFY(!menu->findChild<QAction*>(QLatin1String(name))->isEnabled());
        }
        // The comparison needs no shown layout.
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("CompareSheets"))->isEnabled());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());

        window->pasteOver("Edit7", QStringLiteral("0"));
        menu = openMenuByRightClick();
        QVERIFY(menu->isVisible());
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("CopyCuttingSheet"))->isEnabled());
        clickEntry(menu, "CopyCuttingSheet");
        QVERIFY(!QApplication::clipboard()->image().isNull());
        QCOMPARE(form.PageControl1->currentWidget(), form.TabSheet1);
    }

  private:
    QMenu* openMenuByRightClick() {
        TFrmCal& form = *window->form;
        // Through the window, as the platform delivers a click: that is where
        // a right button press becomes a context menu request.
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {},
                          form.Panel1->mapTo(&form, form.Panel1->rect().center()));
        QMenu* menu = form.findChild<QMenu*>(QStringLiteral("PreviewMenu"));
        if (menu == nullptr) {
            qFatal("no preview menu");
        }
        // The callers check that it did open.
        static_cast<void>(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        return menu;
    }
    void clickEntry(QMenu* menu, const char* name) {
        QAction* action = menu->findChild<QAction*>(QLatin1String(name));
        if (action == nullptr) {
            qFatal("no entry %s", name);
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    void chooseFromMenu(const char* name) {
        QMenu* menu = openMenuByRightClick();
        QVERIFY(menu->isVisible());
        clickEntry(menu, name);
        QTRY_VERIFY(!menu->isVisible());
    }

    std::unique_ptr<Window> window;
    DialogDouble dialogs;
    std::optional<QTemporaryDir> folder;
};

QTEST_MAIN(CuttingSheetTest)
#include "tst_cutting_sheet.moc"
