#include "job_files.h"

#include "UntCal.h"
#include "book_window.h"
#include "job_document.h"
#include "message_boxes.h"
#include "sheet_comparison_window.h"
#include "window_parts.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

namespace tolvane {

namespace {

const QString OpenCaption = QStringLiteral("打开作业");

// Runs `then` once, after the widget is first shown and has come forward.
class WhenShown : public QObject {
  public:
    WhenShown(QWidget* widget, std::function<void()> then)
        : QObject(widget), FThen(std::move(then)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, FThen);
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> FThen;
};

} // namespace

void addJobActions(QWidget* window, QHBoxLayout* row, const char* saveName,
                   const std::function<void()>& save, const char* openName,
                   const std::function<void()>& open) {
    const auto add = [window, row](const char* name, const QString& caption,
                                   QKeySequence::StandardKey key,
                                   const std::function<void()>& handler) {
        auto* action = new QAction(caption, window);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        QObject::connect(action, &QAction::triggered, window,
                         [window, handler] { deliverEvent(window, handler); });
        QPushButton* button = namedButton(window, name, caption);
        button->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
        button->setToolTip(QStringLiteral("%1（%2）")
                               .arg(caption, QKeySequence(key).toString(QKeySequence::NativeText)));
        QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
        row->addWidget(button);
    };
    add(saveName, QStringLiteral("保存作业…"), QKeySequence::Save, save);
    add(openName, QStringLiteral("打开作业…"), QKeySequence::Open, open);
}

bool saveJobFile(QWidget* parent, const QJsonObject& document, const QString& path) {
    return writeFileOrSay(parent, QStringLiteral("保存作业"), path, jobFileBytes(document));
}

bool openJobFile(TFrmCal* form, const QString& path, QWidget* parent) {
    QString problem;
    const std::optional<QJsonObject> document = readJobFile(path, &problem);
    if (!document) {
        messageBoxes().showError(parent, OpenCaption,
                                 QStringLiteral("无法打开作业 %1：%2。")
                                     .arg(QDir::toNativeSeparators(path), problem));
        return false;
    }
    return openJobDocument(form, *document, QDir::toNativeSeparators(path), parent) != nullptr;
}

QWidget* openJobDocument(TFrmCal* form, const QJsonObject& document, const QString& source,
                         QWidget* parent) {
    const QString kind = document.value(QStringLiteral("kind")).toString();
    if (kind != SheetJobKind && kind != BookJobKind) {
        messageBoxes().showError(
            parent, OpenCaption,
            QStringLiteral("无法打开作业 %1：作业类型“%2”无法识别，应为 sheet（选纸比较）或 "
                           "book（书刊报价）。")
                .arg(source, document.value(QStringLiteral("kind")).toVariant().toString()));
        return nullptr;
    }
    JobRestore restore;
    QWidget* opened = nullptr;
    if (kind == SheetJobKind) {
        SheetComparisonWindow* window = sheetComparison(form);
        window->open();
        restore = window->restoreJob(document);
        opened = window;
    } else {
        BookWindow* window = bookWindow(form);
        window->open();
        restore = window->restoreJob(document);
        opened = window;
    }
    restore.Newer = document.value(QStringLiteral("version")).toInt() > JobVersion;
    if (restore.Newer) {
        messageBoxes().showError(opened, OpenCaption,
                                 QStringLiteral("此文件由较新版本保存，部分内容未能读取：%1。")
                                     .arg(restore.complete()
                                              ? QStringLiteral("本版本认识的内容都已读取，请核对")
                                              : restore.problems()));
    } else if (!restore.complete()) {
        messageBoxes().showError(opened, OpenCaption,
                                 QStringLiteral("作业 %1 已打开，部分内容未能读取：%2。")
                                     .arg(QFileInfo(source).fileName(), restore.problems()));
    }
    return opened;
}

void openJobArguments(TFrmCal* form, const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return;
    }
    if (!form->isVisible()) {
        // The form shows itself once the window manager has told its frame;
        // the job's window opens after it, so that it comes on top.
        new WhenShown(form, [form, arguments] { openJobArguments(form, arguments); });
        return;
    }
    for (const QString& path : arguments) {
        deliverEvent(form, [form, &path] { openJobFile(form, path, form); });
    }
}

} // namespace tolvane
