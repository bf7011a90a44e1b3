#include "application.h"

#include "UntCal.h"
#include "message_boxes.h"
#include "numeric.h"

#include <QApplication>
#include <QIcon>

namespace tolvane {

void setUpApplication(QApplication& application) {
    // Creating the application object may have touched the control state.
    LoadFloatingPointEnvironment();
    application.setApplicationName(ApplicationTitle);
    application.setDesktopFileName(QStringLiteral("org.tolvane.Tolvane"));
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/tolvane-32.png")));
    applyLocaleDecimalSeparator();
}

} // namespace tolvane
