// The window on a screen scaled by a whole factor: the exit button's
// picture stays sharp instead of being blurred up from its 18 pixels.

#include "window_fixture.h"

using namespace tolvane;
using tolvane::test::Window;

class HighDpiTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() { window = std::make_unique<Window>(); }
    void cleanup() { window.reset(); }

    void exitPictureKeepsItsPixels_data() {
        QTest::addColumn<int>("ratio");
        QTest::newRow("unscaled") << 1;
        QTest::newRow("scale 2") << 2;
        QTest::newRow("scale 3") << 3;
    }
    void exitPictureKeepsItsPixels() {
        QFETCH(int, ratio);
        const QImage design(QStringLiteral(":/icons/close.png"));
        QCOMPARE(design.size(), QSize(18, 18));
        const QPixmap shown = window->form->BitBtn1->icon().pixmap(QSize(18, 18), qreal(ratio));
        QCOMPARE(shown.devicePixelRatio(), qreal(ratio));
        const QImage pixels = shown.toImage().convertToFormat(design.format());
        QCOMPARE(pixels.size(), design.size() * ratio);
        // Every device pixel shows the design pixel it covers: no blend.
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if (pixels.pixel(x, y) != design.pixel(x / ratio, y / ratio)) {
                    QFAIL(
                        qPrintable(QStringLiteral("device pixel %1,%2 is blended").arg(x).arg(y)));
                }
            }
        }
    }

  private:
    std::unique_ptr<Window> window;
};

QTEST_MAIN(HighDpiTest)
#include "tst_high_dpi.moc"
