#pragma once

// Job files (.tolvane) between the windows: saved from the window that
// holds the job, opened into the window of the job's kind, whichever window
// or the command line asked.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QWidget;

namespace tolvane {

class TFrmCal;

// 保存作业… and 打开作业…: a button each at the end of `row`, and Ctrl+S and
// Ctrl+O anywhere in `window`; the actions are named `saveName` and
// `openName`, and each runs its handler as a delivered event.
void addJobActions(QWidget* window, QHBoxLayout* row, const char* saveName,
                   const std::function<void()>& save, const char* openName,
                   const std::function<void()>& open);

// Writes the document to `path` whole, or says in a box why not.
bool saveJobFile(QWidget* parent, const QJsonObject& document, const QString& path);

// Opens the job at `path` in its window (选纸比较 or 书刊报价), brings that
// window forward and restores the job there. A file that cannot be taken
// (too large, not JSON, not a job, a kind we do not know) is refused in a
// box over `parent` naming the file and the reason, and nothing changes;
// what the job could not put back is named in one box after it opened.
// Returns whether the job was opened.
bool openJobFile(TFrmCal* form, const QString& path, QWidget* parent);

// Opens a job document in its window as openJobFile does; `source` names
// it in the messages (a file's name, a quote's number). Returns the window
// the job went into, or nullptr when it was refused.
QWidget* openJobDocument(TFrmCal* form, const QJsonObject& document, const QString& source,
                         QWidget* parent);

// The program's arguments after its own name: a job file given there (a
// double-click on a .tolvane file) opens in its window over the form; one
// that cannot be read says why, and the program runs on.
void openJobArguments(TFrmCal* form, const QStringList& arguments);

} // namespace tolvane
