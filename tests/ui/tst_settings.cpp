// Qt's file dialog saves its history into the user's settings when it
// closes, and the program keeps nothing between runs. With a home of its own,
// the test sees a bare dialog write QtProject.conf there, then sees nothing
// written anywhere once the program's set-up has pointed those settings
// where they cannot be written.

#include "application.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QTemporaryDir* Home = nullptr;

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

        const QString nowhere = tolvane::keepQtDialogsFromSavingSettings();
        openAndCloseDialogs(home);
        QCOMPARE(filesUnder(home), QStringList());
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        QVERIFY(settings.fileName().startsWith(nowhere));
        QVERIFY(!QFileInfo::exists(nowhere));
    }
};

int main(int argc, char* argv[]) {
    // A home and configuration folder of the test's own, fixed before Qt
    // looks them up.
    QTemporaryDir home;
    Home = &home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QApplication application(argc, argv);
    SettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
