#pragma once

class QApplication;
class QCoreApplication;
class QString;
class QTranslator;

namespace tolvane {

// Titles the application "Tolvane", gives it its icon, makes Qt's own texts
// Chinese and hands the user's decimal separator to the number rules, now
// and whenever the system says the user's settings changed.
void setUpApplication(QApplication& application);

// Where Qt's translations are: inside the program when it carries them
// (the Windows build), otherwise Qt's own folder.
QString qtTranslationsDirectory();

// Installs Qt's Simplified Chinese translation (qtbase_zh_CN.qm) from
// `directory`, so that box buttons and a field's context menu read in
// Chinese. Returns the installed translator, owned by the application, or
// nullptr when the file is missing; Qt then speaks English.
QTranslator* installQtTranslation(QCoreApplication& application, const QString& directory);

} // namespace tolvane
