#include "job_document.h"

#include "UntCal.h"
#include "print_prices_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include <utility>

namespace tolvane {

namespace {

const QString Separator = QStringLiteral("、");

// The folder of the last job file opened or saved, for this run.
QString& lastJobFolder() {
    static QString folder = QDir::homePath();
    return folder;
}

const char* const ChargeOnKey = "chargeOn";
const char* const SpoilageBasisKey = "spoilageBasis";
const char* const PressesKey = "presses";

} // namespace

QString JobRestore::problems() const {
    QStringList parts;
    if (!Missing.isEmpty()) {
        parts << QStringLiteral("缺少 %1（保持原样）").arg(Missing.join(Separator));
    }
    if (!Wrong.isEmpty()) {
        parts << QStringLiteral("无法读取 %1（保持原样）").arg(Wrong.join(Separator));
    }
    if (!Unknown.isEmpty()) {
        parts << QStringLiteral("不认识 %1（已忽略）").arg(Unknown.join(Separator));
    }
    return parts.join(QStringLiteral("；"));
}

QJsonObject newJobDocument(const QString& kind) {
    return QJsonObject{{QStringLiteral("format"), JobFormat},
                       {QStringLiteral("version"), JobVersion},
                       {QStringLiteral("kind"), kind}};
}

JobReader::JobReader(const QJsonObject& document, JobRestore& restore)
    : FDocument(document),
      FRestore(restore), FAsked{QStringLiteral("format"), QStringLiteral("version"),
                                QStringLiteral("kind")} {}

std::optional<QJsonValue> JobReader::value(const char* key) {
    const QString name = QLatin1String(key);
    FAsked << name;
    const auto found = FDocument.constFind(name);
    if (found == FDocument.constEnd()) {
        FRestore.Missing << name;
        return std::nullopt;
    }
    return *found;
}

void JobReader::wrong(const char* key, const QString& expected) {
    FRestore.Wrong << QStringLiteral("%1（%2）").arg(QLatin1String(key), expected);
}

std::optional<QString> JobReader::optionalText(const char* key) {
    if (!FDocument.contains(QLatin1String(key))) {
        FAsked << QLatin1String(key);
        return std::nullopt;
    }
    return text(key);
}

std::optional<QString> JobReader::text(const char* key) {
    const std::optional<QJsonValue> v = value(key);
    if (!v) {
        return std::nullopt;
    }
    if (v->isString()) {
        return v->toString();
    }
    if (v->isDouble()) {
        // A number written by hand reads as its digits would.
        return v->toVariant().toString();
    }
    wrong(key, QStringLiteral("应为文字"));
    return std::nullopt;
}

std::optional<QJsonArray> JobReader::array(const char* key) {
    const std::optional<QJsonValue> v = value(key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->isArray()) {
        wrong(key, QStringLiteral("应为列表"));
        return std::nullopt;
    }
    return v->toArray();
}

void JobReader::finish() {
    for (const QString& key : FDocument.keys()) {
        if (!FAsked.contains(key)) {
            FRestore.Unknown << key;
        }
    }
}

void writeFields(QJsonObject& document, const std::vector<JobInput>& fields) {
    for (const auto& [key, widget] : fields) {
        const QString name = QLatin1String(key);
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            document.insert(name, edit->text());
        } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            document.insert(name, box->currentText());
        } else if (const auto* spin = qobject_cast<const QSpinBox*>(widget)) {
            document.insert(name, spin->value());
        } else if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
            document.insert(name, check->isChecked());
        }
    }
}

void readFields(JobReader& reader, const std::vector<JobInput>& fields) {
    for (const auto& [key, widget] : fields) {
        const QSignalBlocker quiet(widget);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (const std::optional<QString> text = reader.text(key)) {
                edit->setText(*text);
                // As the user's own: the paper page's figures do not replace it.
                edit->setModified(true);
            }
        } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            const std::optional<QJsonValue> v = reader.value(key);
            const int index = v && v->isString() ? box->findText(v->toString()) : -1;
            if (index >= 0) {
                box->setCurrentIndex(index);
            } else if (v) {
                QStringList items;
                for (int i = 0; i < box->count(); ++i) {
                    items << box->itemText(i);
                }
                reader.wrong(key, QStringLiteral("应为 %1 之一").arg(items.join(Separator)));
            }
        } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
            const std::optional<QJsonValue> v = reader.value(key);
            const double n = v ? v->toDouble(-1) : -1;
            if (v && n == double(int(n)) && int(n) >= spin->minimum() &&
                int(n) <= spin->maximum()) {
                spin->setValue(int(n));
            } else if (v) {
                reader.wrong(key, QStringLiteral("应为 %1 到 %2 的整数")
                                      .arg(spin->minimum())
                                      .arg(spin->maximum()));
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            const std::optional<QJsonValue> v = reader.value(key);
            if (v && v->isBool()) {
                check->setChecked(v->toBool());
            } else if (v) {
                reader.wrong(key, QStringLiteral("应为 true 或 false"));
            }
        }
    }
}

namespace {

std::vector<JobInput> conventionFields(const PrintPricesEditor* prices) {
    return {{ChargeOnKey, prices->findChild<QComboBox*>(QStringLiteral("ChargeOn"))},
            {SpoilageBasisKey, prices->findChild<QComboBox*>(QStringLiteral("SpoilageBasis"))}};
}

} // namespace

void writePrices(QJsonObject& document, const PrintPricesEditor* prices) {
    // Each press as its cells read, an unreadable one too: the colleague
    // who opens the job sees what was typed.
    QJsonArray presses;
    const QTableWidget* table = prices->table();
    for (int r = 0; r < table->rowCount(); ++r) {
        QJsonArray cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* cell = table->item(r, c);
            cells.append(cell != nullptr ? cell->text() : QString());
        }
        presses.append(cells);
    }
    document.insert(QLatin1String(PressesKey), presses);
    writeFields(document, conventionFields(prices));
}

void readPrices(JobReader& reader, PrintPricesEditor* prices) {
    if (const std::optional<QJsonArray> presses = reader.array(PressesKey)) {
        std::vector<std::vector<std::string>> rows;
        bool readable = true;
        for (const QJsonValue& press : *presses) {
            std::vector<std::string> cells;
            for (const QJsonValue& cell : press.toArray()) {
                readable = readable && cell.isString();
                cells.push_back(cell.toString().toStdString());
            }
            readable = readable && press.isArray();
            rows.push_back(std::move(cells));
        }
        if (readable) {
            // The presses the job was priced with replace the user's, who
            // can bring theirs back with 恢复.
            const QSignalBlocker quiet(prices);
            prices->setCells(rows);
        } else {
            reader.wrong(PressesKey, QStringLiteral("应为每台印刷机一行文字"));
        }
    }
    // The conventions are kept as the user's settings when they change, so
    // their lists are set with their signals on, the editor's own off.
    const QSignalBlocker quiet(prices);
    for (const auto& [key, box] : conventionFields(prices)) {
        const std::optional<QJsonValue> v = reader.value(key);
        const int index =
            v && v->isString() ? static_cast<QComboBox*>(box)->findText(v->toString()) : -1;
        if (index >= 0) {
            static_cast<QComboBox*>(box)->setCurrentIndex(index);
        } else if (v) {
            reader.wrong(key, QStringLiteral("应为下拉列表中的一项"));
        }
    }
}

void writeFormFields(QJsonObject& document,
                     const std::vector<std::pair<const char*, QLineEdit*>>& fields) {
    for (const auto& [key, edit] : fields) {
        document.insert(QLatin1String(key), edit->text());
    }
}

void readFormFields(JobReader& reader, TFrmCal* form,
                    const std::vector<std::pair<const char*, QLineEdit*>>& fields) {
    std::vector<std::pair<TEdit*, QString>> typed;
    for (const auto& [key, edit] : fields) {
        if (const std::optional<QString> text = reader.text(key)) {
            typed.emplace_back(static_cast<TEdit*>(edit), *text);
        }
    }
    bool changed = false;
    for (auto& [edit, text] : typed) {
        if (edit->text() != text) {
            TNotifyEvent handler = std::exchange(edit->OnChange, nullptr);
            edit->setText(text);
            edit->OnChange = std::move(handler);
            changed = true;
        }
    }
    if (changed) {
        form->PageControl1->setCurrentWidget(form->TabSheet1);
        form->Button1->Click();
    }
}

QByteArray jobFileBytes(const QJsonObject& document) {
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

std::optional<QJsonObject> readJobFile(const QString& path, QString* problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.errorString();
        return std::nullopt;
    }
    // Refused before it is read: a job is a few kilobytes.
    if (file.size() > LargestJobFile) {
        *problem = QStringLiteral("文件大于 1 MB，不是作业文件");
        return std::nullopt;
    }
    const QByteArray bytes = file.read(LargestJobFile + 1);
    if (bytes.size() > LargestJobFile) {
        *problem = QStringLiteral("文件大于 1 MB，不是作业文件");
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (json.isNull() || !json.isObject()) {
        *problem = json.isNull() ? QStringLiteral("不是可读的 JSON（第 %1 个字节处：%2）")
                                       .arg(error.offset + 1)
                                       .arg(error.errorString())
                                 : QStringLiteral("不是作业文件（JSON 不是一个对象）");
        return std::nullopt;
    }
    const QJsonObject document = json.object();
    if (document.value(QStringLiteral("format")).toString() != JobFormat) {
        *problem = QStringLiteral("不是 Tolvane 作业文件（format 不是 \"%1\"）").arg(JobFormat);
        return std::nullopt;
    }
    const QJsonValue version = document.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() < 1 ||
        version.toDouble() != double(version.toInt())) {
        *problem = QStringLiteral("版本号无法读取");
        return std::nullopt;
    }
    return document;
}

QString askJobSavePath(QWidget* parent, const QString& fileName) {
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("保存作业"),
                                                      lastJobFolder() + QLatin1Char('/') + fileName,
                                                      QStringLiteral("Tolvane 作业 (*.tolvane)"));
    if (path.isEmpty()) {
        return path;
    }
    lastJobFolder() = QFileInfo(path).absolutePath();
    // The suffix the double-click needs, when the dialog did not add it.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".tolvane") : path;
}

QString askJobOpenPath(QWidget* parent) {
    const QString path =
        QFileDialog::getOpenFileName(parent, QStringLiteral("打开作业"), lastJobFolder(),
                                     QStringLiteral("Tolvane 作业 (*.tolvane);;所有文件 (*)"));
    if (!path.isEmpty()) {
        lastJobFolder() = QFileInfo(path).absolutePath();
    }
    return path;
}

} // namespace tolvane
