#include "application.h"

#include "UntCal.h"
#include "message_boxes.h"
#include "floating_point_environment.h"
#include "numeric.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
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
    applyLocaleDecimalSeparator();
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
