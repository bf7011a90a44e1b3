#pragma once

// Small parts our own windows share: their buttons and their saved files.

class QByteArray;
class QPushButton;
class QString;
class QWidget;

namespace tolvane {

// A button found by `name` in tests; Enter on it clicks it, as Space does.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption);

// Asks where to save, starting in the home folder at `fileName`; empty when
// the user cancels.
QString askSavePath(QWidget* parent, const QString& caption, const QString& fileName,
                    const QString& filter);

// Writes the bytes to `path` whole, or leaves the file there was as it
// was; what fails is told in a box titled `caption`. Returns whether it
// was written.
bool writeFileOrSay(QWidget* parent, const QString& caption, const QString& path,
                    const QByteArray& bytes);

} // namespace tolvane
