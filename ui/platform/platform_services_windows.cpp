#include "platform_services.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <windows.h>

#include <shellapi.h>

namespace tolvane {
namespace {

// Sees the messages of the program's windows and calls back on those that
// may come with new regional settings.
class SettingsWatcher final : public QObject, public QAbstractNativeEventFilter {
  public:
    SettingsWatcher(QObject* owner, std::function<void()> changed)
        : QObject(owner), FChanged(std::move(changed)),
          FTaskbarCreated(RegisterWindowMessageW(L"TaskbarCreated")) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SettingsWatcher() override {
        // The application may be going away itself.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->removeNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG") {
            // A broadcast reaches each top-level window; reading the
            // setting again is harmless.
            const UINT kind = static_cast<const MSG*>(message)->message;
            if (kind == WM_SETTINGCHANGE || (FTaskbarCreated != 0 && kind == FTaskbarCreated)) {
                FChanged();
            }
        }
        return false;
    }

  private:
    std::function<void()> FChanged;
    UINT FTaskbarCreated;
};

} // namespace

char regionalDecimalSeparator() {
    // LOCALE_SDECIMAL holds up to three characters and its end.
    wchar_t point[8] = {};
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, point, 8);
    if (length <= 1) {
        return '.';
    }
    return decimalSeparatorFromText(QString::fromWCharArray(point, length - 1));
}

void watchRegionalSettings(QObject* owner, std::function<void()> changed) {
    new SettingsWatcher(owner, std::move(changed));
}

void openWebAddress(QWidget* owner, const QString& address) {
    // The shell starts the user's browser; its answer is not ours to report.
    ShellExecuteW(owner != nullptr ? reinterpret_cast<HWND>(owner->winId()) : nullptr, L"OPEN",
                  reinterpret_cast<const wchar_t*>(address.utf16()), nullptr, nullptr,
                  SW_SHOWMAXIMIZED);
}

void giveFixedFrame(QWidget* window) {
    // Without it Qt gives every top-level window a sizing border, which
    // only refuses the new size once the user drags it.
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}

QStringList windowFontFamilies() {
    // "MS Sans Serif" has no Chinese. Microsoft YaHei UI comes with every
    // Windows 10 and 11, SimSun with every Chinese one; after these Qt tries
    // its own list for the script.
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft YaHei UI"),
            QStringLiteral("SimSun")};
}

} // namespace tolvane
