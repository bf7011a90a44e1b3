// Saving the sheet or its cut program on a disk that is full or read-only:
// the old file stays, nothing half-written is left, and the message says
// why in the program's own words. The disks are small filesystems mounted
// in a mount namespace of the test's own, which vanishes with it; where the
// test may not make one (not run as root), these cases are skipped.

#include "cutting_sheet_view.h"
#include "cut_program.h"
#include "guillotine.h"
#include "layout.h"
#include "numeric.h"
#include "own_mounts.h"
#include "sheet_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

using namespace tolvane;
using tolvane::test::OwnMounts;

namespace {

CuttingSheetPage businessCards() {
    SetDecimalSeparator('.');
    const LayoutInputs in{889, 1194, 90, 54, 3, 0, 0};
    ShownLayout shown;
    shown.Inputs = in;
    shown.ResultLine = QString::fromStdString(CalculateLayout(in, shown.State).Caption);
    shown.Guillotine = CuttersGuillotineLayout(in);
    return cuttingSheetPage(shown, true, QApplication::font());
}

} // namespace

class SaveFailuresTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() {
        if (!OwnMounts) {
            QSKIP("no mount namespace of our own (the test is not run as root)");
        }
        QVERIFY(root.isValid());
        full = root.filePath(QStringLiteral("full"));
        readOnly = root.filePath(QStringLiteral("read-only"));
        QVERIFY(QDir().mkdir(full));
        QVERIFY(QDir().mkdir(readOnly));
#ifdef Q_OS_LINUX
        QVERIFY(mount("tolvane", QFile::encodeName(full).constData(), "tmpfs", 0, "size=256k") ==
                0);
        // Older files of the same names, put there before the disk filled.
        for (const char* name : {"sheet.pdf", "cuts.csv"}) {
            QFile file(QDir(full).filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the older file");
        }
        QFile filler(QDir(full).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        QVERIFY(mount("tolvane", QFile::encodeName(readOnly).constData(), "tmpfs", MS_RDONLY,
                      "size=64k") == 0);
#endif
        page = businessCards();
    }
    void cleanupTestCase() {
#ifdef Q_OS_LINUX
        if (OwnMounts) {
            umount(QFile::encodeName(full).constData());
            umount(QFile::encodeName(readOnly).constData());
        }
#endif
    }

    void failures_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a full disk")
            << full << QStringLiteral("文件夹“%1”所在的磁盘空间不足。").arg(full);
        QTest::newRow("a read-only disk")
            << readOnly << QStringLiteral("文件夹“%1”所在的磁盘只能读，不能写。").arg(readOnly);
    }
    void failures() {
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const char* name : {"sheet.pdf", "cuts.csv"}) {
            const QString path = QDir(folder).filePath(QLatin1String(name));
            const QString message = QString(name).endsWith(QLatin1String(".pdf"))
                                        ? writeCuttingSheetPdf(page, path)
                                        : writeCutProgramCsv(page, path);
            QCOMPARE(
                message,
                QStringLiteral("无法写入文件“%1”。\n%2\n请另选一个位置保存。").arg(path, reason));
            // Nothing of the system's own text, which is English.
            QString ours = message;
            ours.remove(path).remove(folder);
            QVERIFY2(!ours.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                     qPrintable(ours));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        for (const QString& kept : before) {
            if (kept != QLatin1String("filler")) {
                QFile file(QDir(folder).filePath(kept));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), QByteArray("the older file"));
            }
        }
    }

  private:
    QTemporaryDir root;
    QString full;
    QString readOnly;
    CuttingSheetPage page;
};

int main(int argc, char* argv[]) {
    return tolvane::test::runWithOwnMounts<SaveFailuresTest>(argc, argv);
}

#include "tst_save_failures.moc"
