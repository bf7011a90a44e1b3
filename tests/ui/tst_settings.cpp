// Qt's file dialog saves its history into the user's settings when it
// closes, and the program keeps nothing between runs. With a home of its own,
// the test sees a bare dialog write QtProject.conf there, then sees the
// program's set-up keep every such file in a folder of the run instead,
// which goes with the application.

#include "application.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

QTemporaryDir* Home = nullptr;
QString RunFolder;

QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    return files;
}

// What the sheet's dialogs do: opened on a folder, then closed.
void openAndCloseDialogs(const QString& folder) {
    {
        QFileDialog dialog(nullptr, QStringLiteral("导出刀序 CSV"), folder);
        dialog.setHistory({folder});
    }
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
    }
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void dialogsWriteNothingInTheUsersFolders() {
        const QString home = Home->path();
        QVERIFY(filesUnder(home).isEmpty());
        openAndCloseDialogs(home);
        const QStringList written = filesUnder(home);
        QVERIFY2(written.join(QLatin1Char(' ')).contains(QStringLiteral("QtProject.conf")),
                 "a bare file dialog no longer saves settings: this test proves nothing");
        for (const QString& file : written) {
            QVERIFY(QFile::remove(file));
        }

        RunFolder = tolvane::keepQtSettingsForThisRun(*QCoreApplication::instance());
        QVERIFY(!RunFolder.startsWith(home));
        openAndCloseDialogs(home);
        QCOMPARE(filesUnder(home), QStringList());
        // The dialog still remembers, for this run.
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        QVERIFY(settings.fileName().startsWith(RunFolder));
        QVERIFY(!settings.value(QStringLiteral("FileDialog/lastVisited")).toString().isEmpty());
    }
};

int main(int argc, char* argv[]) {
    // A home and configuration folder of the test's own, fixed before Qt
    // looks them up.
    QTemporaryDir home;
    Home = &home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    int result = 0;
    {
        QApplication application(argc, argv);
        SettingsTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    // The run's folder goes with the application.
    if (result == 0 && (RunFolder.isEmpty() || QFileInfo::exists(RunFolder))) {
        std::fprintf(stderr, "FAIL: the run's settings folder %s outlived the application\n",
                     qPrintable(RunFolder));
        return 1;
    }
    return result;
}

#include "tst_settings.moc"
