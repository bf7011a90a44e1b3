// The paper-price page: keystroke-by-keystroke runs, the two price fields
// emptying each other, and what a failing run leaves behind.

#include "window_fixture.h"

using namespace tolvane;
using tolvane::test::Window;

namespace {

const QStringList Bare{"令重：", "令数：", "吨价：", "令价：", "张价：", "平方价："};
const QStringList TonnePrice6000{"令重：83.33  千克/令", "令数：12.01  令／吨",
                                 "吨价：6000  元／吨",   "令价：499.9505  元/令",
                                 "张价：1  元/张",       "平方价：0.942  元/平方米"};
const QStringList ReamPrice500{"令重：83.33  千克/令", "令数：12.01  令／吨",
                               "吨价：6000.6  元／吨", "令价：500  元/令",
                               "张价：1  元/张",       "平方价：0.9421  元/平方米"};

QString notANumber(const QString& text) {
    return QStringLiteral("'%1' is not a valid floating point value.").arg(text);
}

} // namespace

class PaperPageTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() {
        window = std::make_unique<Window>();
        window->form->PageControl1->setCurrentWidget(window->form->TabSheet2);
    }
    void cleanup() { window.reset(); }

    void workedExampleKeystrokeByKeystroke() {
        TFrmCal& form = *window->form;
        QStringList echoed;
        for (const QChar key : QStringLiteral("6000")) {
            QTest::keyClicks(form.Edit11, QString(key));
            echoed << window->caption("Label16");
        }
        QCOMPARE(echoed, (QStringList{"吨价：6  元／吨", "吨价：60  元／吨", "吨价：600  元／吨",
                                      "吨价：6000  元／吨"}));
        QCOMPARE(captions(), TonnePrice6000);

        // A ream price empties the tonne price and wins.
        QTest::keyClicks(form.Edit12, QStringLiteral("5"));
        QCOMPARE(window->text("Edit11"), QString());
        QCOMPARE(window->caption("Label17"), QStringLiteral("令价：5  元/令"));
        QCOMPARE(window->caption("Label16"), QStringLiteral("吨价：60.01  元／吨"));
        QTest::keyClicks(form.Edit12, QStringLiteral("00"));
        QCOMPARE(captions(), ReamPrice500);

        // And back: a tonne price empties the ream price.
        QTest::keyClicks(form.Edit11, QStringLiteral("6000"));
        QCOMPARE(window->text("Edit12"), QString());
        QCOMPARE(captions(), TonnePrice6000);
        QCOMPARE(window->boxes.errors, QStringList());
    }

    // Each action is "field:how:text" with how one of type (keystrokes),
    // paste (one change) or clear (select all, Backspace).
    void whatARunLeaves_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("letters as tonne price")
            << QStringList{"Edit11:type:a"} << QStringList{"令重：83.33  千克/令",
                                                           "令数：12.01  令／吨",
                                                           "吨价：",
                                                           "令价：",
                                                           "张价：",
                                                           "平方价："}
            << QStringList{notANumber("a")};
        QTest::newRow("letters as ream price")
            << QStringList{"Edit12:type:a"} << QStringList{"令重：83.33  千克/令",
                                                           "令数：12.01  令／吨",
                                                           "吨价：",
                                                           "令价：a  元/令",
                                                           "张价：",
                                                           "平方价："}
            << QStringList{notANumber("a")};
        // The emptying of the tonne price runs the calculation inside, then
        // the ream handler runs it again: two reports for one keystroke.
        QTest::newRow("unreadable ream price over a tonne price")
            << QStringList{"Edit11:type:6000", "Edit12:type:x"}
            << QStringList{"令重：83.33  千克/令", "令数：12.01  令／吨",
                           "吨价：6000  元／吨",   "令价：x  元/令",
                           "张价：1  元/张",       "平方价：0.942  元/平方米"}
            << QStringList{notANumber("x"), notANumber("x")};
        QTest::newRow("unreadable tonne price over a ream price")
            << QStringList{"Edit12:type:500", "Edit11:type:y"} << ReamPrice500
            << QStringList{notANumber("y"), notANumber("y")};
        QTest::newRow("grammage emptied") << QStringList{"Edit11:type:6000", "Edit10:clear:"}
                                          << TonnePrice6000 << QStringList{notANumber("")};
        QTest::newRow("grammage zero stops silently")
            << QStringList{"Edit11:type:6000", "Edit10:paste:0"} << TonnePrice6000 << QStringList();
        QTest::newRow("grammage negative stops silently")
            << QStringList{"Edit11:type:6000", "Edit10:paste:-157"} << TonnePrice6000
            << QStringList();
        QTest::newRow("only price emptied keeps the figures and the echo")
            << QStringList{"Edit11:type:6000", "Edit11:clear:"} << TonnePrice6000 << QStringList();
        QTest::newRow("letters as sheet length use the last valid length")
            << QStringList{"Edit11:type:6000", "Edit8:type:abc"} << TonnePrice6000 << QStringList();
        QTest::newRow("no price yet: a new grammage writes nothing")
            << QStringList{"Edit10:type:80"} << Bare << QStringList();
        QTest::newRow("calculate button with a tonne price")
            << QStringList{"Edit11:paste:6000", "Button2:click:"} << TonnePrice6000
            << QStringList();
        QTest::newRow("square metre price of exactly 1.1 shows 1.1001")
            << QStringList{"Edit10:paste:200", "Edit11:paste:5500"}
            << QStringList{"令重：106.15  千克/令", "令数：9.43  令／吨",
                           "吨价：5500  元／吨",    "令价：583.8063  元/令",
                           "张价：1.1677  元/张",   "平方价：1.1001  元/平方米"}
            << QStringList();
    }
    void whatARunLeaves() {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, errors);
        for (const QString& action : actions) {
            const QStringList parts = action.split(QLatin1Char(':'));
            const QByteArray name = parts[0].toLatin1();
            if (parts[1] == QLatin1String("type")) {
                QTest::keyClicks(window->find(name.constData()), parts[2]);
            } else if (parts[1] == QLatin1String("paste")) {
                window->pasteOver(name.constData(), parts[2]);
            } else if (parts[1] == QLatin1String("clear")) {
                window->clear(name.constData());
            } else {
                QTest::mouseClick(window->find(name.constData()), Qt::LeftButton);
            }
        }
        QCOMPARE(this->captions(), captions);
        QCOMPARE(window->boxes.errors, errors);
    }

    // The price field a tonne price empties may be empty already; it must
    // keep what undo can bring back.
    void emptyingAnEmptyPriceFieldKeepsItsUndo() {
        TFrmCal& form = *window->form;
        QTest::keyClicks(form.Edit12, QStringLiteral("66"));
        form.Edit12->selectAll();
        QTest::keyClick(form.Edit12, Qt::Key_Backspace);
        QCOMPARE(window->text("Edit12"), QString());
        QTest::keyClicks(form.Edit11, QStringLiteral("5"));
        QCOMPARE(window->caption("Label16"), QStringLiteral("吨价：5  元／吨"));

        QTest::keyClick(form.Edit12, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->text("Edit12"), QStringLiteral("66"));
        QCOMPARE(window->text("Edit11"), QString());
        QCOMPARE(window->caption("Label17"), QStringLiteral("令价：66  元/令"));
    }

  private:
    QStringList captions() const {
        QStringList result;
        for (const char* name :
             {"Label14", "Label15", "Label16", "Label17", "Label18", "Label19"}) {
            result << window->caption(name);
        }
        return result;
    }

    std::unique_ptr<Window> window;
};

QTEST_MAIN(PaperPageTest)
#include "tst_paper_page.moc"
