// The sheet-layout page: typing, spinning, the confirmation, faults and the
// preview that each calculation leaves.

#include "window_fixture.h"

#include "layout.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QTabBar>

using namespace tolvane;
using tolvane::test::blocksText;
using tolvane::test::Window;

namespace {

const QString DefaultCaption = QStringLiteral("结果：4*4=16   纸张利用率：90.22%");
const QString Confirmation = QStringLiteral("询问|开版数较大，电脑计算速度较慢，是否继续计算？");

// The caption the core gives for these inputs; the core's own tests pin its
// texts, here it shows which inputs the page handed over.
QString coreCaption(LayoutInputs in) {
    return QString::fromStdString(CalculateLayout(in).Caption);
}

// Records the title and text of every message box as it is shown.
class BoxWatcher : public QObject {
  public:
    explicit BoxWatcher(QStringList* opened) : FOpened(opened) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                *FOpened << box->windowTitle() + QLatin1Char('|') + box->text();
            }
        }
        return false;
    }

  private:
    QStringList* FOpened;
};

} // namespace

class LayoutPageTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() { window = std::make_unique<Window>(); }
    void cleanup() { window.reset(); }

    void spinArrowsStepAndRecompute() {
        TFrmCal& form = *window->form;
        QTest::mouseClick(form.UpDown2, Qt::LeftButton, {}, QPoint(7, 4));
        QCOMPARE(window->text("Edit1"), QStringLiteral("1,195"));
        QCOMPARE(window->caption("Label1"), coreCaption({1195, 889, 285, 210, 0, 0, 0}));

        QTest::keyClick(form.Edit1, Qt::Key_Down);
        QTest::keyClick(form.Edit1, Qt::Key_Down);
        QCOMPARE(window->text("Edit1"), QStringLiteral("1,193"));
        QCOMPARE(window->caption("Label1"), coreCaption({1193, 889, 285, 210, 0, 0, 0}));

        QTest::mouseClick(form.UpDown1, Qt::LeftButton, {}, QPoint(7, 17));
        QCOMPARE(window->text("Edit5"), QStringLiteral("0"));
        QTest::mouseClick(form.UpDown1, Qt::LeftButton, {}, QPoint(7, 4));
        QCOMPARE(window->text("Edit5"), QStringLiteral("1"));
        QCOMPARE(window->caption("Label1"), coreCaption({1193, 889, 285, 210, 1, 0, 0}));
    }

    void typedTextStaysAsTyped_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("oneChange");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("afterUpArrow");
        QTest::newRow("sheet length 2000") << "Edit1"
                                           << "2000" << false << 2000 << "2,001";
        QTest::newRow("letters keep 285") << "Edit3"
                                          << "abc" << false << 285 << "286";
        QTest::newRow("20000 pasted keeps 285") << "Edit3"
                                                << "20000" << true << 285 << "286";
        // Keystroke by keystroke, 2000 was the last valid value on the way.
        QTest::newRow("20000 typed keeps 2000") << "Edit3"
                                                << "20000" << false << 2000 << "2,001";
        QTest::newRow("emptied keeps 285") << "Edit3"
                                           << "" << true << 285 << "286";
        QTest::newRow("gripper 1001 keeps 0") << "Edit6"
                                              << "1001" << true << 0 << "1";
    }
    void typedTextStaysAsTyped() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, oneChange);
        QFETCH(int, position);
        QFETCH(QString, afterUpArrow);
        const QByteArray name = field.toLatin1();
        if (oneChange) {
            window->pasteOver(name.constData(), typed);
        } else {
            window->typeOver(name.constData(), typed);
        }
        QCOMPARE(window->text(name.constData()), typed);

        LayoutInputs expected{1194, 889, 285, 210, 0, 0, 0};
        if (field == QLatin1String("Edit1")) {
            expected.SL = std::int16_t(position);
        } else if (field == QLatin1String("Edit3")) {
            expected.PA = std::int16_t(position);
        } else {
            expected.GL = std::int16_t(position);
        }
        QCOMPARE(window->caption("Label1"), coreCaption(expected));
        QCOMPARE(window->boxes.errors, QStringList());

        QTest::keyClick(window->find<QLineEdit>(name.constData()), Qt::Key_Up);
        QCOMPARE(window->text(name.constData()), afterUpArrow);
    }

    void everyKeystrokeRecomputesAndCancelKeepsTheLastResult() {
        TFrmCal& form = *window->form;
        window->boxes.confirmAnswer = false;
        const QRect outline = form.MShape->geometry();

        window->typeOver("Edit3", QStringLiteral("3"));
        QCOMPARE(window->boxes.confirmations, QStringList{Confirmation});
        QCOMPARE(window->caption("Label1"), DefaultCaption);
        QCOMPARE(blocksText(form), QStringLiteral("4x4 63x46 @5,5 pen0"));
        QCOMPARE(form.MShape->geometry(), outline);
        QCOMPARE(form.layoutState().FBestCount, 16);

        QTest::keyClick(form.Edit3, Qt::Key_0);
        QCOMPARE(window->caption("Label1"), coreCaption({1194, 889, 30, 210, 0, 0, 0}));
        QTest::keyClick(form.Edit3, Qt::Key_0);
        QCOMPARE(window->caption("Label1"), coreCaption({1194, 889, 300, 210, 0, 0, 0}));
        QCOMPARE(window->boxes.confirmations.size(), 1);
    }

    void results_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("confirmations");
        QTest::addColumn<QRect>("outline");
        QTest::addColumn<QString>("blocks");
        const QRect wide(5, 5, 267, 198);
        QTest::newRow("entered sides swapped")
            << QStringList{"Edit3=210", "Edit4=285"} << "结果：4*4=16   纸张利用率：90.22%" << 0
            << wide << "4x4 63x46 @5,5 pen0";
        QTest::newRow("bleed 3") << QStringList{"Edit5=3"} << "结果：4*4=16   纸张利用率：94.75%"
                                 << 0 << wide << "-";
        QTest::newRow("grippers 10 and 20")
            << QStringList{"Edit6=10", "Edit7=20"} << "结果：4*4=16   纸张利用率：93.08%" << 0
            << wide << "-";
        QTest::newRow("square piece 180")
            << QStringList{"Edit3=180", "Edit4=180"} << "结果：4*6=24   纸张利用率：73.26%" << 0
            << wide << "-";
        QTest::newRow("two blocks stacked, 225 by 180")
            << QStringList{"Edit3=225", "Edit4=180"} << "结果：3*6+1*5=23   纸张利用率：87.76%" << 0
            << wide << "3x6 40x50 @5,5 pen0; 1x5 50x39 @5,155 pen0";
        QTest::newRow("two blocks side by side, gripper 30")
            << QStringList{"Edit3=240", "Edit4=170", "Edit6=30"}
            << "结果：5*4+3*1=23   纸张利用率：90.69%" << 0 << wide
            << "5x4 55x37 @11,5 pen0; 3x1 38x53 @231,5 pen0";
        QTest::newRow("bleed 300")
            << QStringList{"Edit5=300"} << "-" << 0 << wide << "1x1 181x197 @5,5 pen45";
        QTest::newRow("piece does not fit")
            << QStringList{"Edit1=200", "Edit2=150"} << "结果：=0   纸张利用率：0%" << 0
            << QRect(5, 5, 267, 200) << "";
        QTest::newRow("square sheet")
            << QStringList{"Edit2=1194"} << "-" << 0 << QRect(5, 5, 267, 267) << "-";
        QTest::newRow("upright sheet")
            << QStringList{"Edit1=889", "Edit2=1194"} << "-" << 0 << QRect(5, 5, 201, 271) << "-";
        QTest::newRow("ratio exactly 500 asks nothing")
            << QStringList{"Edit1=1000", "Edit2=500", "Edit3=100", "Edit4=10"}
            << "结果：5*100=500   纸张利用率：100%" << 0 << QRect(5, 5, 267, 133) << "-";
        QTest::newRow("ratio 500.5 asks, OK goes on")
            << QStringList{"Edit1=1000", "Edit2=500", "Edit3=100", "Edit4=10", "Edit1=1001"}
            << "结果：5*100=500   纸张利用率：99.91%" << 1 << QRect(5, 5, 267, 133) << "-";
    }
    void results() {
        QFETCH(QStringList, settings);
        QFETCH(QString, caption);
        QFETCH(int, confirmations);
        QFETCH(QRect, outline);
        QFETCH(QString, blocks);
        TFrmCal& form = *window->form;
        pasteSettings(settings);
        if (caption != QLatin1String("-")) {
            QCOMPARE(window->caption("Label1"), caption);
        }
        QCOMPARE(window->boxes.confirmations.size(), confirmations);
        QCOMPARE(form.MShape->geometry(), outline);
        if (blocks != QLatin1String("-")) {
            QCOMPARE(blocksText(form), blocks);
        }
        QCOMPARE(window->boxes.errors, QStringList());
    }

    void usableSideOfZeroReportsAndKeepsTheCaption() {
        TFrmCal& form = *window->form;
        window->pasteOver("Edit1", QStringLiteral("1000"));
        const QString before = window->caption("Label1");
        window->pasteOver("Edit6", QStringLiteral("1000"));
        QCOMPARE(window->boxes.errors,
                 QStringList{QStringLiteral("Invalid floating point operation.")});
        QCOMPARE(window->boxes.errorCaptions, QStringList{QStringLiteral("Tolvane")});
        QCOMPARE(window->caption("Label1"), before);
        QCOMPARE(blocksText(form), QString());
        QCOMPARE(form.MShape->geometry(), QRect(5, 5, 267, 237));

        // The page goes on working after the box.
        window->pasteOver("Edit6", QStringLiteral("0"));
        QCOMPARE(window->caption("Label1"), coreCaption({1000, 889, 285, 210, 0, 0, 0}));
    }

    void hugeBlocksPaintOnlyWhatCanBeSeen_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<qint64>("pieces");
        QTest::addColumn<qint64>("painted");
        // Cells of no size coincide and show nothing.
        QTest::newRow("10000 square sheet of 1 mm pieces")
            << QStringList{"Edit1=10000", "Edit2=10000", "Edit3=1", "Edit4=1"} << qint64(100000000)
            << qint64(0);
        // Cells of one pixel: every one is distinct and inside the outline.
        QTest::newRow("1000 square sheet of 4 mm pieces")
            << QStringList{"Edit1=1000", "Edit2=1000", "Edit3=4", "Edit4=4"} << qint64(62500)
            << qint64(62500);
    }
    void hugeBlocksPaintOnlyWhatCanBeSeen() {
        QFETCH(QStringList, settings);
        QFETCH(qint64, pieces);
        QFETCH(qint64, painted);
        TFrmCal& form = *window->form;
        pasteSettings(settings);
        qint64 total = 0;
        for (const PieceBlock& block : form.Panel1->pieces()->blocks()) {
            total += block.PieceCount();
        }
        QCOMPARE(total, pieces);
        const QImage picture = form.Panel1->grab().toImage();
        QCOMPARE(form.Panel1->pieces()->lastPaintedCells(), painted);
        // The pieces are drawn above the outline: blue at the first cell's edge.
        if (painted > 0) {
            QCOMPARE(picture.pixelColor(QPoint(5, 5) * picture.devicePixelRatio()),
                     QColor(Qt::blue));
        }
    }

    // Held for a second and a half, let go while the box is up, then OK: the
    // box stops the repeat, so one box opens and the field keeps the value
    // the calculation under the box ran with.
    void heldArrowStopsWhenABoxOpens_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("spin");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QString>("caption");
        // 8 -> 7 makes the area ratio 532: the press itself asks.
        QTest::newRow("confirmation from the press")
            << QStringList{"Edit4=8"} << "UpDown5" << false << Confirmation << "Edit4"
            << "7" << coreCaption({1194, 889, 285, 7, 0, 0, 0});
        // 18 -> 19 leaves 1 mm; the first repeat leaves 0 mm and faults,
        // which keeps the caption of 19.
        QTest::newRow("error box from the repeat")
            << QStringList{"Edit2=20", "Edit7=18"} << "UpDown7" << true
            << "Tolvane|Invalid floating point operation."
            << "Edit7"
            << "20" << coreCaption({1194, 20, 285, 210, 0, 0, 19});
    }
    void heldArrowStopsWhenABoxOpens() {
        QFETCH(QStringList, settings);
        QFETCH(QString, spin);
        QFETCH(bool, up);
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QString, fieldText);
        QFETCH(QString, caption);
        TFrmCal& form = *window->form;
        pasteSettings(settings);
        QVERIFY(window->boxes.confirmations.isEmpty());
        setMessageBoxes(nullptr);

        // Every real box that opens, and a user who lets go of the arrow and
        // answers OK to whatever is open after a second and a half.
        QStringList opened;
        BoxWatcher watcher(&opened);
        qApp->installEventFilter(&watcher);
        QWindow* handle = form.windowHandle();
        auto* arrows = window->find<TUpDown>(spin.toLatin1().constData());
        const QPoint arrow = arrows->mapTo(&form, QPoint(7, up ? 4 : 17));
        QElapsedTimer held;
        bool released = false;
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (held.elapsed() < 1500) {
                return;
            }
            if (!released) {
                released = true;
                QTest::mouseRelease(handle, Qt::LeftButton, {}, arrow);
            }
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* open = qobject_cast<QMessageBox*>(top);
                if (open != nullptr && open->isVisible()) {
                    QTest::mouseClick(open->button(QMessageBox::Ok), Qt::LeftButton);
                }
            }
        });
        held.start();
        user.start();
        QTest::mousePress(handle, Qt::LeftButton, {}, arrow);
        QTRY_VERIFY_WITH_TIMEOUT(released, 10000);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        // Whatever was still due after the box has had its chance.
        QTest::qWait(TUpDown::RepeatDelayMs + 3 * TUpDown::RepeatIntervalMs);
        user.stop();
        qApp->removeEventFilter(&watcher);

        QCOMPARE(opened, QStringList{box});
        QCOMPARE(arrows->repeatTimerId(), 0);
        QCOMPARE(window->text(field.toLatin1().constData()), fieldText);
        QCOMPARE(window->caption("Label1"), caption);
    }

    // The preview's menu answers the preview and the keyboard outside the
    // fields; a right click anywhere else on the page opens nothing.
    void previewMenuOpensOnlyFromThePreviewAndTheKeyboard_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("opened");
        QTest::newRow("right click on the preview") << "right click"
                                                    << "Panel1"
                                                    << "PreviewMenu";
        QTest::newRow("right click on a label") << "right click"
                                                << "Label2"
                                                << "";
        QTest::newRow("right click on the result line") << "right click"
                                                        << "Label1"
                                                        << "";
        QTest::newRow("right click on a group box") << "right click"
                                                    << "GroupBox3"
                                                    << "";
        QTest::newRow("right click on the page") << "right click"
                                                 << "TabSheet1"
                                                 << "";
        QTest::newRow("Menu key on the calculate button") << "menu key"
                                                          << "Button1"
                                                          << "PreviewMenu";
        QTest::newRow("Shift+F10 on the page tabs") << "shift f10"
                                                    << "PageControl1"
                                                    << "PreviewMenu";
        QTest::newRow("Menu key in a field") << "menu key"
                                             << "Edit3"
                                             << "qt_edit_menu";
    }
    void previewMenuOpensOnlyFromThePreviewAndTheKeyboard() {
        QFETCH(QString, how);
        QFETCH(QString, control);
        QFETCH(QString, opened);
        TFrmCal& form = *window->form;
        QWidget* target = window->find(control.toLatin1().constData());
        if (control == QLatin1String("PageControl1")) {
            target = form.PageControl1->tabBar(); // where the focus is at start-up
        }

        // Any popup that comes up is noted by name and closed.
        QString seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&seen] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                seen = popup->objectName();
                popup->close();
            }
        });
        watch.start(5);
        if (how == QLatin1String("right click")) {
            // Near the bottom-left corner: the background of a container,
            // the text of a label.
            const QPoint at = target->inherits("QLabel") ? target->rect().center()
                                                         : QPoint(3, target->height() - 4);
            const QPoint inForm = target->mapTo(&form, at);
            QCOMPARE(form.childAt(inForm), target);
            QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, inForm);
        } else {
            QVERIFY(QTest::qWaitForWindowActive(&form));
            target->setFocus();
            QCOMPARE(QApplication::focusWidget(), target);
            if (how == QLatin1String("shift f10")) {
                QTest::keyClick(form.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
            } else {
                // The X11 platform answers the Menu key with a keyboard
                // request to the window, which hands it to the focus.
                const QPoint pos = target->mapTo(&form, target->rect().center());
                QContextMenuEvent request(QContextMenuEvent::Keyboard, pos, form.mapToGlobal(pos));
                QCoreApplication::sendEvent(form.windowHandle(), &request);
            }
        }
        if (!opened.isEmpty()) {
            QTRY_COMPARE(seen, opened);
        } else {
            QTest::qWait(200);
            QCOMPARE(seen, QString());
        }
        QVERIFY(!form.findChild<QMenu*>(QStringLiteral("PreviewMenu"))->isVisible());
    }

  private:
    // Pastes each "Field=text" in turn.
    void pasteSettings(const QStringList& settings) {
        for (const QString& setting : settings) {
            const QStringList parts = setting.split(QLatin1Char('='));
            window->pasteOver(parts[0].toLatin1().constData(), parts[1]);
        }
    }

    std::unique_ptr<Window> window;
};

QTEST_MAIN(LayoutPageTest)
#include "tst_layout_page.moc"
