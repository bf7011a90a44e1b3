#pragma once

class QApplication;

namespace tolvane {

// Titles the application "Tolvane", gives it its icon and hands the user's
// decimal separator to the number rules.
void setUpApplication(QApplication& application);

} // namespace tolvane
