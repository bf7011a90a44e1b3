#pragma once

class QApplication;
class QCoreApplication;
class QString;
class QTranslator;

namespace tolvane {

// Titles the application "Tolvane", gives it its icon, makes Qt's own texts
// Chinese and hands the user's decimal separator to the number rules.
void setUpApplication(QApplication& application);

// Installs Qt's Simplified Chinese translation (qtbase_zh_CN.qm) from
// `directory`, so that box buttons and a field's context menu read in
// Chinese. Returns the installed translator, owned by the application, or
// nullptr when the file is missing; Qt then speaks English.
QTranslator* installQtTranslation(QCoreApplication& application, const QString& directory);

} // namespace tolvane
