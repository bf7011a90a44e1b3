#include "application.h"

#include "UntCal.h"
#include "floating_point_environment.h"
#include "message_boxes.h"
#include "numeric.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

namespace tolvane {

void setUpApplication(QApplication& application) {
    // Creating the application object may have touched the control state.
    LoadFloatingPointEnvironment();
    application.setApplicationName(ApplicationTitle);
    application.setDesktopFileName(QStringLiteral("org.tolvane.Tolvane"));
    // Naming the format spares probing every image plugin at start-up.
    application.setWindowIcon(QIcon(QPixmap(QStringLiteral(":/icons/tolvane-32.png"), "PNG")));
    installQtTranslation(application, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    keepQtSettingsForThisRun(application);
    applyLocaleDecimalSeparator();
}

namespace {

// Owns the run's settings folder; the folder goes when the application
// destroys it.
class RunSettings : public QObject {
  public:
    explicit RunSettings(QObject* application) : QObject(application) {}
    QTemporaryDir Folder{QDir::tempPath() + QStringLiteral("/tolvane-settings-XXXXXX")};
};

} // namespace

QString keepQtSettingsForThisRun(QCoreApplication& application) {
    auto* run = new RunSettings(&application);
    // A path below the program file cannot be made, so nothing is written.
    const QString folder = run->Folder.isValid() ? run->Folder.path()
                                                 : QCoreApplication::applicationFilePath() +
                                                       QStringLiteral("/settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    return folder;
}

QTranslator* installQtTranslation(QCoreApplication& application, const QString& directory) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), directory) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace tolvane
