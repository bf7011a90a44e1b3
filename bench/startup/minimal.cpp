// The yardstick for start-up time and memory: a bare Qt Widgets window.
// Built with WITH_LABEL it also shows one line of Chinese text, which is what
// pulls in the font database and a CJK font; that version is only a reference.

#include <QApplication>
#include <QWidget>
#ifdef WITH_LABEL
#include <QLabel>
#endif

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
#ifdef WITH_LABEL
    QLabel label(QStringLiteral("结果：4*4=16"), &window);
#endif
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.show();
    return QApplication::exec();
}
