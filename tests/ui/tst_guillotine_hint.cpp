// The hint under the sheet-layout result: when it shows, what it says, and the
// guillotine layout it puts in the preview and takes out again.

#include "window_fixture.h"

#include "cut_program.h"
#include "guillotine.h"
#include "guillotine_search.h"
#include "layout.h"
#include "layout_gain.h"
#include "preview.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QRect>
#include <QTabBar>

#include <random>

using namespace tolvane;
using tolvane::test::blockListText;
using tolvane::test::blocksText;
using tolvane::test::Window;

namespace {

// The arrangement's preview as the core draws it for these inputs, without
// the page in between.
QString arrangementText(const TFrmCal& form, const LayoutInputs& in) {
    LayoutWorkingState state;
    CalculateLayout(in, state);
    const OutlineGeometry outline =
        PlaceOutline(form.Panel1->width(), form.Panel1->height(), in.SL, in.SW);
    return blockListText(PreviewBlocks(in, state, outline));
}

QList<QRect> cells(const TFrmCal& form) {
    QList<QRect> rects;
    for (const PieceBlock& b : form.Panel1->pieces()->blocks()) {
        for (int r = 1; r <= b.Rows; ++r) {
            for (int c = 1; c <= b.Columns; ++c) {
                rects << QRect(b.CellLeft(c), b.CellTop(r), b.CellWidth, b.CellHeight);
            }
        }
    }
    return rects;
}

// 312 x 264 with 3 mm bleed is 318 x 270: the two blocks fit 9 on the
// default sheet, a guillotine layout 10.
const LayoutInputs Bled{1194, 889, 312, 264, 3, 0, 0};
const QString TenHint = QStringLiteral("提示：另一种切法可开 10 张");
const QString ShowingTen = QStringLiteral("提示：正在显示另一种切法（10 张），单击返回");
const QString AlreadyMost = QStringLiteral("已是最多");
// What the tenth piece costs in work, as the cutting sheet says it.
const QStringList BledWork{
    QStringLiteral("原切法：刀数 12　规距设定 12 次　转向 1 次　调头 2 次"),
    QStringLiteral("另一种切法：刀数 18　规距设定 14 次　转向 3 次　调头 3 次"),
    QStringLiteral("另一种切法多 1 张，多 6 刀、3 次转向")};

// The gains of the inputs as the core finds them, one line each.
QStringList gainLines(const LayoutInputs& in) {
    QStringList lines;
    const auto gains = SmallestGains(in, GuillotineOptimum(in), 3);
    for (const LayoutGain& gain : *gains) {
        lines << QString::fromStdString(GainText(gain));
    }
    return lines;
}

} // namespace

class GuillotineHintTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() { window = std::make_unique<Window>(); }
    void cleanup() { window.reset(); }

    // The defaults' 16 is the guillotine optimum: said in grey, with
    // nothing to click, and what a millimetre would gain in its tooltip.
    void saysQuietlyWhenTheArrangementIsAlreadyBest() {
        TFrmCal& form = *window->form;
        QCOMPARE(window->caption("Label1"), QStringLiteral("结果：4*4=16   纸张利用率：90.22%"));
        QVERIFY(form.GuillotineHint->isVisible());
        QCOMPARE(form.GuillotineHint->text(), AlreadyMost);
        QCOMPARE(form.GuillotineHint->palette().color(QPalette::WindowText), QColor(Qt::gray));
        const QString arrangement = blocksText(form);
        QTest::mouseClick(form.GuillotineHint, Qt::LeftButton);
        QCOMPARE(blocksText(form), arrangement);

        QTRY_VERIFY(!form.guillotineSearching());
        const QStringList gains = gainLines(form.layoutInputs());
        QVERIFY(!gains.isEmpty());
        QCOMPARE(form.GuillotineHint->toolTip(), (QStringList{"可多排："} + gains).join('\n'));
        QCOMPARE(form.GuillotineHint->accessibleDescription(),
                 (QStringList{"可多排："} + gains).join('\n'));
    }

    // The hint's tooltip and accessible description carry the gains below
    // how to switch.
    void gainsFollowTheOfferedLayout() {
        TFrmCal& form = *window->form;
        enterBledPiece();
        QTRY_VERIFY(!form.guillotineSearching());
        const QStringList gains = gainLines(Bled);
        QVERIFY(!gains.isEmpty());
        QCOMPARE(form.GuillotineHint->text(), TenHint);
        QCOMPARE(form.GuillotineHint->toolTip(),
                 (QStringList{"单击或按 Ctrl+G 显示这种切法", "可多排："} + gains + BledWork)
                     .join('\n'));
        QCOMPARE(form.GuillotineHint->accessibleDescription(),
                 (QStringList{"可多排："} + gains).join('\n'));
        QTest::mouseClick(form.GuillotineHint, Qt::LeftButton);
        QCOMPARE(
            form.GuillotineHint->toolTip(),
            (QStringList{"单击或按 Ctrl+G 返回原切法", "可多排："} + gains + BledWork).join('\n'));
    }

    // The tooltip gives both plans' work as the cutting sheet does, where
    // both programs are quick to plan: 88 x 63 with 2 mm bleed on 787 x 546.
    // The business cards' 372 and 380 cuts are more than the typing waits
    // for, and a figure not reckoned is not said.
    void theTooltipSaysWhatThePiecesCostInWork() {
        TFrmCal& form = *window->form;
        pasteJob({787, 546, 88, 63, 2, 0, 0});
        QTRY_VERIFY(!form.guillotineSearching());
        QCOMPARE(form.GuillotineHint->text(), QStringLiteral("提示：另一种切法可开 68 张"));
        const QStringList tip = form.GuillotineHint->toolTip().split('\n');
        QCOMPARE(tip.mid(tip.size() - 3),
                 (QStringList{
                     QStringLiteral("原切法：刀数 32　规距设定 32 次　转向 1 次　调头 2 次"),
                     QStringLiteral("另一种切法：刀数 52　规距设定 39 次　转向 9 次　调头 9 次"),
                     QStringLiteral("另一种切法多 4 张，多 20 刀、15 次转向")}));

        pasteJob({889, 1194, 90, 54, 3, 0, 0});
        QTRY_VERIFY(!form.guillotineSearching());
        QCOMPARE(form.GuillotineHint->text(), QStringLiteral("提示：另一种切法可开 181 张"));
        QVERIFY2(!form.GuillotineHint->toolTip().contains(QStringLiteral("刀")),
                 qPrintable(form.GuillotineHint->toolTip()));
    }

    // A search longer than a frame leaves the typing thread: the page says
    // quietly that it is still searching, a newer keystroke drops it, and
    // the answer of the last inputs is the one shown.
    void aLongSearchNeverHoldsTheTyping() {
        TFrmCal& form = *window->form;
        // 29 x 23 on 2000 x 1600: no two grids reach the bound, and the
        // pieces are too large for the sheet to be cut down to a small
        // part, so the whole sheet is searched, which takes over a second.
        window->typeOver("Edit1", QStringLiteral("2000"));
        window->typeOver("Edit2", QStringLiteral("1600"));
        window->typeOver("Edit4", QStringLiteral("23"));
        window->typeOver("Edit3", QStringLiteral("29"));
        QVERIFY(form.guillotineSearching());
        QTRY_COMPARE(form.GuillotineHint->text(), QStringLiteral("正在计算另一种切法……"));
        QVERIFY(form.GuillotineHint->isVisible());
        QVERIFY(window->boxes.errors.isEmpty());
        // A newer keystroke: the bled job, whose answer comes at once.
        window->typeOver("Edit3", QStringLiteral("312"));
        window->typeOver("Edit4", QStringLiteral("264"));
        window->typeOver("Edit5", QStringLiteral("3"));
        window->typeOver("Edit1", QStringLiteral("1194"));
        window->typeOver("Edit2", QStringLiteral("889"));
        QCOMPARE(form.GuillotineHint->text(), TenHint);
        QTRY_VERIFY(!form.guillotineSearching());
        QCOMPARE(form.GuillotineHint->text(), TenHint);

        // The long one again, left to finish: its own answer appears.
        // Its 可多排 lines search more sheets as large; the hint needs not
        // wait for them.
        window->typeOver("Edit5", QStringLiteral("0"));
        window->typeOver("Edit1", QStringLiteral("2000"));
        window->typeOver("Edit2", QStringLiteral("1600"));
        window->typeOver("Edit4", QStringLiteral("23"));
        window->typeOver("Edit3", QStringLiteral("29"));
        const GuillotineLayout best = BestGuillotineLayout(2000, 1600, 29, 23);
        QVERIFY(best.Proven);
        const QString expected = best.Count > form.layoutState().FBestCount
                                     ? QStringLiteral("提示：另一种切法可开 %1 张").arg(best.Count)
                                     : AlreadyMost;
        QTRY_COMPARE_WITH_TIMEOUT(form.GuillotineHint->text(), expected, 120000);
    }

    // A job typed while the worker weighs the layouts of a slow search, past
    // the point where it can be stopped: that search's layout is for other
    // inputs, and the hint never shows its count under the new result line.
    void aSupersededSearchsLayoutIsNeverShown() {
        TFrmCal& form = *window->form;
        // 29 x 23 on 2000 x 1600 is searched on the worker (see above).
        const LayoutInputs slow{2000, 1600, 29, 23, 0, 0, 0};
        const std::int64_t slowCount = CuttersGuillotineLayout(slow).Count;
        auto* search = form.findChild<GuillotineSearch*>();
        QVERIFY(search != nullptr);
        const std::uint64_t posted = search->layoutsPosted();
        pasteJob(slow);
        QVERIFY(form.guillotineSearching());
        // The typing thread stays away from its events until the worker has
        // posted its layout, so the layout waits in the queue; the clock
        // only bounds a worker that never answers.
        QElapsedTimer waited;
        waited.start();
        while (search->layoutsPosted() == posted && waited.elapsed() < 120000) {
            QTest::qSleep(5);
        }
        QCOMPARE(search->layoutsPosted(), posted + 1);
        pasteJob(Bled);
        QCOMPARE(form.GuillotineHint->text(), TenHint);
        QTRY_VERIFY_WITH_TIMEOUT(!form.guillotineSearching(), 60000);
        QTest::qWait(50);
        QVERIFY(slowCount != 10);
        QCOMPARE(form.GuillotineHint->text(), TenHint);
        QCOMPARE(window->caption("Label1"), QString::fromStdString(CalculateLayout(Bled).Caption));
    }

    // Random jobs in range, typed into the real window: every one gets its
    // answer, the optimum the core proves.
    void everyRandomJobGetsItsAnswer() {
        TFrmCal& form = *window->form;
        std::mt19937 random(24);
        const auto pick = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        for (int job = 0; job < 60; ++job) {
            const LayoutInputs in{std::int16_t(pick(300, 1300)), std::int16_t(pick(200, 1000)),
                                  std::int16_t(pick(20, 400)),   std::int16_t(pick(20, 400)),
                                  std::int16_t(pick(0, 5)),      std::int16_t(pick(0, 30)),
                                  std::int16_t(pick(0, 30))};
            pasteJob(in);
            QTRY_VERIFY_WITH_TIMEOUT(!form.guillotineSearching(), 60000);
            const std::int64_t optimum = GuillotineOptimum(in);
            const std::int32_t count = CalculateLayout(in).Count;
            const QString name = QStringLiteral("job %1").arg(job);
            if (optimum > count) {
                QVERIFY2(form.GuillotineHint->text() ==
                             QStringLiteral("提示：另一种切法可开 %1 张").arg(optimum),
                         qPrintable(name));
            } else if (optimum > 0) {
                QVERIFY2(form.GuillotineHint->text() == AlreadyMost, qPrintable(name));
            }
            if (optimum > 0) {
                QVERIFY2(form.GuillotineHint->isVisible(), qPrintable(name));
            }
        }
        QVERIFY(window->boxes.errors.isEmpty());
    }

    // Large sheets of small pieces that no two grids fill as far as the
    // bound, which the search once gave up on: the hint gives each its
    // proven optimum (the tooltip's gains may follow).
    void largeSheetsOfSmallPiecesGetTheirAnswer() {
        TFrmCal& form = *window->form;
        std::mt19937 random(25);
        const auto pick = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        for (int job = 0; job < 12;) {
            const LayoutInputs in{std::int16_t(pick(1500, 10000)), std::int16_t(pick(1500, 10000)),
                                  std::int16_t(pick(3, 16)),       std::int16_t(pick(3, 16)),
                                  std::int16_t(pick(0, 2)),        std::int16_t(pick(0, 30)),
                                  std::int16_t(pick(0, 30))};
            const GuillotineSizes sizes = GuillotineSizesOf(in);
            // No search at all: two grids fill it.
            if (GuillotineSearchWork(sizes.L, sizes.W, sizes.a, sizes.b) == 0) {
                continue;
            }
            ++job;
            pasteJob(in);
            const std::int64_t optimum = GuillotineOptimum(in);
            const std::int32_t count = CalculateLayout(in).Count;
            const QString expected = optimum > count
                                         ? QStringLiteral("提示：另一种切法可开 %1 张").arg(optimum)
                                         : AlreadyMost;
            QTRY_COMPARE_WITH_TIMEOUT(form.GuillotineHint->text(), expected, 120000);
            QVERIFY(form.GuillotineHint->isVisible());
        }
        QVERIFY(window->boxes.errors.isEmpty());
    }

    // Whether the most is proven or only checked: the quiet hint and the
    // cutting sheet's note say "已是最多" for a proven optimum only. 17 x 7
    // with 2 mm bleed is 21 x 11 (ab = 231), and 2000 x 1500 is cut down
    // by strips, a step checked, not proven, for pieces that large.
    void saysWhetherTheMostIsProvenOrChecked_data() {
        // Sheet, piece, bleed and grippers, as the page's fields take them.
        QTest::addColumn<QList<int>>("job");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("proven");
        QTest::addColumn<QString>("note");
        QTest::newRow("proven, the arrangement's")
            << QList<int>{1194, 889, 285, 210, 3, 0, 0} << AlreadyMost << true
            << QStringLiteral("16 张已是最多");
        QTest::newRow("proven, another way")
            << QList<int>{1194, 889, 312, 264, 3, 0, 0} << TenHint << true
            << QStringLiteral("另一种切法可开 10 张，已是最多");
        QTest::newRow("checked, another way")
            << QList<int>{2000, 1500, 17, 7, 2, 0, 0}
            << QStringLiteral("提示：另一种切法可开 12982 张") << false
            << QStringLiteral("另一种切法可开 12982 张，应已是最多（已核对，未证明）");
    }
    void saysWhetherTheMostIsProvenOrChecked() {
        QFETCH(QList<int>, job);
        QFETCH(QString, hint);
        QFETCH(bool, proven);
        QFETCH(QString, note);
        const auto field = [&job](int i) { return std::int16_t(job.at(i)); };
        const LayoutInputs in{field(0), field(1), field(2), field(3), field(4), field(5), field(6)};
        TFrmCal& form = *window->form;
        pasteJob(in);
        QTRY_VERIFY_WITH_TIMEOUT(!form.guillotineSearching(), 60000);
        QCOMPARE(form.GuillotineHint->text(), hint);
        QVERIFY(form.shownLayout().has_value());
        const ShownLayout& shown = *form.shownLayout();
        QCOMPARE(shown.OptimumProven, proven);
        const auto notes =
            CountNotes(CalculateLayout(in).Count, shown.Optimum, shown.OptimumProven, {});
        QCOMPARE(notes.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(notes.front()), note);
    }

    void offeredUnderTheUnchangedResultLine() {
        TFrmCal& form = *window->form;
        enterBledPiece();
        QCOMPARE(window->caption("Label1"), QString::fromStdString(CalculateLayout(Bled).Caption));
        QCOMPARE(blocksText(form), arrangementText(form, Bled));

        QVERIFY(form.GuillotineHint->isVisible());
        QCOMPARE(form.GuillotineHint->text(), TenHint);
        QCOMPARE(form.GuillotineHint->accessibleName(), TenHint);
        QCOMPARE(form.GuillotineHint->focusPolicy(), Qt::NoFocus);
        // Below the result line, on the page, clear of every other control.
        const QRect hint = form.GuillotineHint->geometry();
        QVERIFY(hint.top() >= form.Label1->geometry().bottom());
        QVERIFY(form.TabSheet1->rect().contains(hint));
        for (QWidget* other : form.TabSheet1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != form.GuillotineHint && other->isVisible()) {
                QVERIFY2(!other->geometry().intersects(hint), qPrintable(other->objectName()));
            }
        }

        // Back to the defaults, where 16 is already the best.
        window->typeOver("Edit5", QStringLiteral("0"));
        window->typeOver("Edit3", QStringLiteral("285"));
        window->typeOver("Edit4", QStringLiteral("210"));
        QCOMPARE(form.GuillotineHint->text(), AlreadyMost);
    }

    void clickSwitchesThePreviewBackAndForth() {
        TFrmCal& form = *window->form;
        enterBledPiece();
        const QString arrangement = blocksText(form);

        QTest::mouseClick(form.GuillotineHint, Qt::LeftButton);
        // The result line still counts the arrangement: the hint says what is shown.
        QCOMPARE(form.GuillotineHint->text(), ShowingTen);
        QCOMPARE(form.GuillotineHint->accessibleName(), ShowingTen);
        QCOMPARE(window->caption("Label1"), QString::fromStdString(CalculateLayout(Bled).Caption));
        const QList<QRect> pieces = cells(form);
        QCOMPARE(pieces.size(), 10);
        // Drawn to the arrangement's scale: usable length across the
        // outline's width, usable width down its height.
        const QRect usable = form.MShape->geometry();
        const QSize along(318 * usable.width() / 1194, 270 * usable.height() / 889);
        const QSize turned(270 * usable.width() / 1194, 318 * usable.height() / 889);
        for (int i = 0; i < pieces.size(); ++i) {
            QVERIFY(pieces[i].size() == along || pieces[i].size() == turned);
            QVERIFY(usable.contains(pieces[i]));
            for (int j = 0; j < i; ++j) {
                QVERIFY(!pieces[i].intersects(pieces[j]));
            }
        }
        for (const PieceBlock& b : form.Panel1->pieces()->blocks()) {
            QCOMPARE(b.PenWidth, 0);
        }
        form.Panel1->pieces()->grab();
        QCOMPARE(form.Panel1->pieces()->lastPaintedCells(), 10);

        QTest::mouseClick(form.GuillotineHint, Qt::LeftButton);
        QCOMPARE(blocksText(form), arrangement);
        QCOMPARE(form.GuillotineHint->text(), TenHint);

        // The next calculation shows the arrangement again and still offers.
        QTest::mouseClick(form.GuillotineHint, Qt::LeftButton);
        QVERIFY(blocksText(form) != arrangement);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(blocksText(form), arrangement);
        QVERIFY(form.GuillotineHint->isVisible());
        QCOMPARE(form.GuillotineHint->text(), TenHint);
        QTest::mouseClick(form.GuillotineHint, Qt::LeftButton);
        QCOMPARE(cells(form).size(), 10);
    }

    // Without the mouse: the shortcut its tooltip names, or the press action
    // of assistive technology; neither takes the focus or a place in the
    // Tab order.
    void keyboardAndAssistiveTechnologyReachIt_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("shortcut") << "key";
        QTest::newRow("accessible press") << "press";
    }
    void keyboardAndAssistiveTechnologyReachIt() {
        QFETCH(QString, how);
        TFrmCal& form = *window->form;
        const QString arrangement = blocksText(form);
        const auto use = [&] {
            if (how == QLatin1String("key")) {
                QTest::keyClick(form.focusWidget(), Qt::Key_G, Qt::ControlModifier);
            } else {
                QAccessibleInterface* hint =
                    QAccessible::queryAccessibleInterface(form.GuillotineHint);
                QVERIFY(hint != nullptr && hint->actionInterface() != nullptr);
                QCOMPARE(hint->role(), QAccessible::Link);
                QCOMPARE(hint->actionInterface()->keyBindingsForAction(
                             QAccessibleActionInterface::pressAction()),
                         QStringList{"Ctrl+G"});
                hint->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
        };
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Nothing to switch to while the hint is hidden.
        if (how == QLatin1String("key")) {
            use();
            QCOMPARE(blocksText(form), arrangement);
        }

        enterBledPiece();
        const QString bled = blocksText(form);
        QWidget* focus = form.focusWidget();
        QCOMPARE(form.GuillotineHint->toolTip(),
                 (QStringList{"单击或按 Ctrl+G 显示这种切法"} + BledWork).join('\n'));
        use();
        QCOMPARE(cells(form).size(), 10);
        QCOMPARE(form.GuillotineHint->text(), ShowingTen);
        QCOMPARE(form.GuillotineHint->toolTip(),
                 (QStringList{"单击或按 Ctrl+G 返回原切法"} + BledWork).join('\n'));
        use();
        QCOMPARE(blocksText(form), bled);
        QCOMPARE(form.GuillotineHint->text(), TenHint);
        QCOMPARE(form.focusWidget(), focus);

        // The Tab order of the page is the same with the hint shown.
        form.PageControl1->tabBar()->setFocus(Qt::OtherFocusReason);
        QStringList visited;
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
            QWidget* next = form.focusWidget();
            visited << (next == form.PageControl1->tabBar() ? QStringLiteral("tabs")
                                                            : next->objectName());
        }
        QCOMPARE(visited, (QStringList{"Button1", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5",
                                       "Edit6", "Edit7", "BitBtn1", "tabs"}));
        QVERIFY(window->boxes.errors.isEmpty());
    }

    void grippersMoveTheLayoutLikeTheArrangement_data() {
        QTest::addColumn<int>("GL");
        QTest::addColumn<int>("GW");
        QTest::newRow("50 off each side") << 50 << 50;
        QTest::newRow("50 lengthwise, 20 widthwise") << 50 << 20;
        QTest::newRow("20 lengthwise, 50 widthwise") << 20 << 50;
    }
    void grippersMoveTheLayoutLikeTheArrangement() {
        QFETCH(int, GL);
        QFETCH(int, GW);
        TFrmCal& form = *window->form;
        // The grippers come off a sheet that much larger, which leaves
        // 1194 x 889 again, so the same 10 fit; the layout starts off the
        // grippers, each at its own sheet side's scale.
        const int SL = 1194 + GL;
        const int SW = 889 + GW;
        window->typeOver("Edit1", QString::number(SL));
        window->typeOver("Edit2", QString::number(SW));
        window->typeOver("Edit6", QString::number(GL));
        window->typeOver("Edit7", QString::number(GW));
        enterBledPiece();
        QVERIFY(form.GuillotineHint->isVisible());
        QCOMPARE(form.GuillotineHint->text(), TenHint);
        QTest::mouseClick(form.GuillotineHint, Qt::LeftButton);
        const QRect outline = form.MShape->geometry();
        const QPoint corner(outline.left() + GL * outline.width() / SL,
                            outline.top() + GW * outline.height() / SW);
        int atCorner = 0;
        for (const QRect& piece : cells(form)) {
            QVERIFY(piece.left() >= corner.x() && piece.top() >= corner.y());
            atCorner += piece.topLeft() == corner ? 1 : 0;
        }
        QCOMPARE(atCorner, 1);
        QCOMPARE(form.Panel1->pieces()->blocks().front().FirstLeft, corner.x());
        QCOMPARE(form.Panel1->pieces()->blocks().front().FirstTop, corner.y());
    }

    void cancelKeepsTheHintAndAFaultHidesIt() {
        TFrmCal& form = *window->form;
        enterBledPiece();
        QTest::mouseClick(form.GuillotineHint, Qt::LeftButton);
        const QString guillotine = blocksText(form);
        const QString caption = window->caption("Label1");

        // 7 x 270 pieces would be over 500 on the sheet: asked, and refused.
        window->boxes.confirmAnswer = false;
        const qsizetype asked = window->boxes.confirmations.size();
        window->pasteOver("Edit3", QStringLiteral("1"));
        QCOMPARE(window->boxes.confirmations.size(), asked + 1);
        QVERIFY(form.GuillotineHint->isVisible());
        QCOMPARE(form.GuillotineHint->text(), ShowingTen);
        QCOMPARE(blocksText(form), guillotine);
        QCOMPARE(window->caption("Label1"), caption);

        // A gripper as wide as the sheet leaves nothing to lay out.
        window->pasteOver("Edit7", QStringLiteral("889"));
        QCOMPARE(window->boxes.errors.size(), 1);
        QVERIFY(!form.GuillotineHint->isVisible());
        QCOMPARE(window->caption("Label1"), caption);
        QTest::mouseClick(form.GuillotineHint, Qt::LeftButton);
        QCOMPARE(blocksText(form), QString());
    }

  private:
    void enterBledPiece() {
        window->typeOver("Edit3", QStringLiteral("312"));
        window->typeOver("Edit4", QStringLiteral("264"));
        window->typeOver("Edit5", QStringLiteral("3"));
    }

    // Pastes each input of `in` into its field, as a user types a job.
    void pasteJob(const LayoutInputs& in) const {
        window->pasteOver("Edit1", QString::number(in.SL));
        window->pasteOver("Edit2", QString::number(in.SW));
        window->pasteOver("Edit3", QString::number(in.PA));
        window->pasteOver("Edit4", QString::number(in.PB));
        window->pasteOver("Edit5", QString::number(in.BL));
        window->pasteOver("Edit6", QString::number(in.GL));
        window->pasteOver("Edit7", QString::number(in.GW));
    }

    std::unique_ptr<Window> window;
};

QTEST_MAIN(GuillotineHintTest)
#include "tst_guillotine_hint.moc"
