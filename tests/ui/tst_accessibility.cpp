// What assistive technology reads: each field by its caption and group, each
// spin pair by its field, and the result lines as they change.

#include "window_fixture.h"

#include "layout.h"

#include <QAccessible>

using namespace tolvane;
using tolvane::test::Window;

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(kind) : QStringLiteral("<not accessible>");
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() { window = std::make_unique<Window>(); }
    void cleanup() { window.reset(); }

    void fieldsAreNamedByCaptionAndGroup_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::newRow("Edit1") << "Edit1"
                               << "UpDown2"
                               << "长："
                               << "上机纸张：";
        QTest::newRow("Edit2") << "Edit2"
                               << "UpDown3"
                               << "宽："
                               << "上机纸张：";
        QTest::newRow("Edit3") << "Edit3"
                               << "UpDown4"
                               << "长："
                               << "印品大小：";
        QTest::newRow("Edit4") << "Edit4"
                               << "UpDown5"
                               << "宽："
                               << "印品大小：";
        QTest::newRow("Edit5") << "Edit5"
                               << "UpDown1"
                               << "出　　血："
                               << "参数：";
        QTest::newRow("Edit6") << "Edit6"
                               << "UpDown6"
                               << "纵向咬口："
                               << "参数：";
        QTest::newRow("Edit7") << "Edit7"
                               << "UpDown7"
                               << "横向咬口："
                               << "参数：";
        QTest::newRow("Edit8") << "Edit8"
                               << "UpDown8"
                               << "长："
                               << "纸张参数：";
        QTest::newRow("Edit9") << "Edit9"
                               << "UpDown9"
                               << "宽："
                               << "纸张参数：";
        QTest::newRow("Edit10") << "Edit10"
                                << ""
                                << "克重："
                                << "纸张参数：";
        QTest::newRow("Edit11") << "Edit11"
                                << ""
                                << "吨价："
                                << "纸张参数：";
        QTest::newRow("Edit12") << "Edit12"
                                << ""
                                << "令价："
                                << "纸张参数：";
        QTest::newRow("Edit15") << "Edit15"
                                << ""
                                << "克重："
                                << "书籍参数：";
        QTest::newRow("Edit16") << "Edit16"
                                << ""
                                << "Ｐ数："
                                << "书籍参数：";
    }
    void fieldsAreNamedByCaptionAndGroup() {
        QFETCH(QString, field);
        QFETCH(QString, spin);
        QFETCH(QString, name);
        QFETCH(QString, group);
        QWidget* edit = window->find(field.toLatin1().constData());
        QCOMPARE(accessibleText(edit, QAccessible::Name), name);
        QCOMPARE(accessibleText(edit, QAccessible::Description), group);
        // The field's value is its text, not the name.
        QCOMPARE(accessibleText(edit, QAccessible::Value),
                 window->text(field.toLatin1().constData()));
        if (!spin.isEmpty()) {
            QWidget* arrows = window->find(spin.toLatin1().constData());
            QCOMPARE(accessibleText(arrows, QAccessible::Name), name + QStringLiteral("增减"));
            QCOMPARE(accessibleText(arrows, QAccessible::Description), group);
        }
    }

    void resultLinesAreReadAsTheyChange() {
        TFrmCal& form = *window->form;
        const QList<QLabel*> results{form.Label1,  form.Label14, form.Label15, form.Label16,
                                     form.Label17, form.Label18, form.Label19, form.Label20};
        const auto names = [&] {
            QStringList read;
            for (QLabel* label : results) {
                read << accessibleText(label, QAccessible::Name);
            }
            return read;
        };
        const auto captions = [&] {
            QStringList shown;
            for (QLabel* label : results) {
                shown << label->text();
            }
            return shown;
        };
        QCOMPARE(names(), captions());

        QTest::mouseClick(form.UpDown4, Qt::LeftButton, {}, QPoint(7, 4));
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        QTest::keyClicks(form.Edit11, QStringLiteral("6000"));
        form.PageControl1->setCurrentWidget(form.TabSheet3);
        QTest::keyClicks(form.Edit16, QStringLiteral("100"));
        QCOMPARE(form.Label1->text(),
                 QString::fromStdString(CalculateLayout({1194, 889, 286, 210, 0, 0, 0}).Caption));
        QCOMPARE(form.Label14->text(), QStringLiteral("令重：83.33  千克/令"));
        QCOMPARE(form.Label20->text(), QStringLiteral("厚度：10.6  MM"));
        QCOMPARE(names(), captions());
    }

  private:
    std::unique_ptr<Window> window;
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
