#include "window_parts.h"

#include "message_boxes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>

namespace tolvane {

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(true);
    return b;
}

QString askSavePath(QWidget* parent, const QString& caption, const QString& fileName,
                    const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption,
                                        QDir::homePath() + QLatin1Char('/') + fileName, filter);
}

bool writeFileOrSay(QWidget* parent, const QString& caption, const QString& path,
                    const QByteArray& bytes) {
    // Written beside the old file and put in its place only when whole, so
    // a full disk or a crash leaves the old one as it was.
    const bool existed = QFileInfo::exists(path);
    QSaveFile file(path);
    // Flushed before commit: Qt's commit puts the file in place even when
    // flushing its buffer fails on a full disk, leaving an empty file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        file.cancelWriting();
        messageBoxes().showError(
            parent, caption,
            QStringLiteral("无法写入 %1：%2。").arg(path, file.errorString()) +
                (existed ? QStringLiteral("原有的文件没有改动。") : QString()));
        return false;
    }
    return true;
}

} // namespace tolvane
