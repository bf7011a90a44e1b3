#pragma once

// A job as a document: every input of a window, as typed, in a small JSON
// object that a .tolvane file or the quote register keeps. The windows say
// which fields they have; reading them back, checking a file and naming
// what could not be taken are done here, once for every window.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QWidget;

namespace tolvane {

class PrintPricesEditor;
class TFrmCal;

inline const QString JobFormat = QStringLiteral("tolvane-job");
inline constexpr int JobVersion = 1;
inline const QString SheetJobKind = QStringLiteral("sheet");
inline const QString BookJobKind = QStringLiteral("book");
// Larger than any job a window can hold by far; a file above it is not read.
inline constexpr qint64 LargestJobFile = 1024 * 1024;

// What restoring a job could not take. The fields of the keys named keep
// what they had.
struct JobRestore {
    QStringList Unknown; // keys of no field here, ignored
    QStringList Missing; // keys the document lacks
    QStringList Wrong;   // keys whose value is of the wrong kind, e.g. "quantity（应为文字）"
    bool Newer = false;  // saved by a newer version than ours

    bool complete() const { return Unknown.isEmpty() && Missing.isEmpty() && Wrong.isEmpty(); }
    // The keys named in one message; empty when everything was taken.
    QString problems() const;
};

// One field of a window, under its key in the document: a line edit's text,
// a list's text, a spin box's value or a check box's state.
using JobInput = std::pair<const char*, QWidget*>;

// The document's format, version and kind.
QJsonObject newJobDocument(const QString& kind);

// Reads a document's values one key at a time and keeps count of what it
// could not take; finish() names the keys never asked for.
class JobReader {
  public:
    JobReader(const QJsonObject& document, JobRestore& restore);
    // The value under `key` when it is there; named as missing otherwise.
    std::optional<QJsonValue> value(const char* key);
    // A value that is not what the field takes.
    void wrong(const char* key, const QString& expected);
    // Text as typed: a string, or a number as it reads.
    std::optional<QString> text(const char* key);
    // The same for a key a document may well lack (an open quote's): not
    // named as missing when it is not there.
    std::optional<QString> optionalText(const char* key);
    std::optional<QJsonArray> array(const char* key);
    void finish();

  private:
    const QJsonObject& FDocument;
    JobRestore& FRestore;
    QStringList FAsked;
};

void writeFields(QJsonObject& document, const std::vector<JobInput>& fields);
// Puts each readable value in its field, with the field's signals off, so
// that the window recomputes once when all are in.
void readFields(JobReader& reader, const std::vector<JobInput>& fields);

// The presses as their cells read and the two conventions of 印刷价格.
void writePrices(QJsonObject& document, const PrintPricesEditor* prices);
void readPrices(JobReader& reader, PrintPricesEditor* prices);

// Page 1's fields under their keys.
void writeFormFields(QJsonObject& document,
                     const std::vector<std::pair<const char*, QLineEdit*>>& fields);
// Types the readable ones into page 1 as one change: the page's handlers
// off while they are set, then one calculation, as 用这张纸 does.
void readFormFields(JobReader& reader, TFrmCal* form,
                    const std::vector<std::pair<const char*, QLineEdit*>>& fields);

// A job file's bytes: UTF-8 JSON, indented.
QByteArray jobFileBytes(const QJsonObject& document);

// A job file read and checked: not over LargestJobFile, JSON, our format and
// a version. The kind is left to the caller. On failure the reason, in the
// user's words, in *problem.
std::optional<QJsonObject> readJobFile(const QString& path, QString* problem);

// The file dialogs for job files, starting in the folder last used this run.
QString askJobSavePath(QWidget* parent, const QString& fileName);
QString askJobOpenPath(QWidget* parent);

} // namespace tolvane
