// The spine-thickness page.

#include "window_fixture.h"

using namespace tolvane;
using tolvane::test::Window;

class SpinePageTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() {
        window = std::make_unique<Window>();
        window->form->PageControl1->setCurrentWidget(window->form->TabSheet3);
    }
    void cleanup() { window.reset(); }

    void pageCountKeystrokeByKeystroke() {
        QStringList shown;
        for (const QChar key : QStringLiteral("100")) {
            QTest::keyClicks(window->form->Edit16, QString(key));
            shown << window->caption("Label20");
        }
        QCOMPARE(shown, (QStringList{"厚度：0.11  MM", "厚度：1.06  MM", "厚度：10.6  MM"}));
        QCOMPARE(window->boxes.errors, QStringList());
    }

    void thickness_data() {
        QTest::addColumn<QString>("grammage");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("errors");
        const QStringList none;
        QTest::newRow("80 g, 100 pages") << "80"
                                         << "100"
                                         << "厚度：5.41  MM" << none;
        QTest::newRow("40 g, 70 pages") << "40"
                                        << "70"
                                        << "厚度：1.89  MM" << none;
        QTest::newRow("fractional pages") << "157"
                                          << "100.5"
                                          << "厚度：10.66  MM" << none;
        QTest::newRow("negative pages") << "157"
                                        << "-100"
                                        << "厚度：-10.59  MM" << none;
        QTest::newRow("emptied page count keeps the figure") << "157"
                                                             << ""
                                                             << "厚度：10.6  MM" << none;
        QTest::newRow("emptied grammage keeps the figure") << ""
                                                           << "100"
                                                           << "厚度：10.6  MM" << none;
        QTest::newRow("letters as page count")
            << "157"
            << "abc"
            << "厚度：10.6  MM" << QStringList{"'abc' is not a valid floating point value."};
        QTest::newRow("letters as grammage")
            << "x"
            << "100"
            << "厚度：10.6  MM" << QStringList{"'x' is not a valid floating point value."};
        QTest::newRow("spaces count as filled")
            << " "
            << "100"
            << "厚度：10.6  MM" << QStringList{"' ' is not a valid floating point value."};
    }
    void thickness() {
        QFETCH(QString, grammage);
        QFETCH(QString, pages);
        QFETCH(QString, caption);
        QFETCH(QStringList, errors);
        // Start from 157 g and 100 pages, then change the page count and
        // last the grammage, one change each.
        window->pasteOver("Edit16", QStringLiteral("100"));
        QCOMPARE(window->caption("Label20"), QStringLiteral("厚度：10.6  MM"));
        window->pasteOver("Edit16", pages);
        window->pasteOver("Edit15", grammage);
        QCOMPARE(window->caption("Label20"), caption);
        QCOMPARE(window->boxes.errors, errors);
    }

    void unreadablePageCountIsReportedFirst() {
        window->pasteOver("Edit16", QStringLiteral("abc"));
        window->pasteOver("Edit15", QStringLiteral("x"));
        QCOMPARE(window->caption("Label20"), QStringLiteral("厚度："));
        QCOMPARE(window->boxes.errors,
                 QStringList(2, QStringLiteral("'abc' is not a valid floating point value.")));
    }

    void realErrorBoxIsAnsweredAndThePageGoesOn() {
        setMessageBoxes(nullptr);
        bool answered = false;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        test::answerNextBox(
            [&](QMessageBox* box) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                buttons = box->standardButtons();
                QTest::keyClick(box, Qt::Key_Return);
            },
            &answered);
        QTest::keyClicks(window->form->Edit16, QStringLiteral("a"));
        QVERIFY(answered);
        QCOMPARE(title, QStringLiteral("Tolvane"));
        QCOMPARE(text, QStringLiteral("'a' is not a valid floating point value."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(window->caption("Label20"), QStringLiteral("厚度："));

        setMessageBoxes(&window->boxes);
        window->pasteOver("Edit16", QStringLiteral("2"));
        QCOMPARE(window->caption("Label20"), QStringLiteral("厚度：0.22  MM"));
    }

  private:
    std::unique_ptr<Window> window;
};

QTEST_MAIN(SpinePageTest)
#include "tst_spine_page.moc"
