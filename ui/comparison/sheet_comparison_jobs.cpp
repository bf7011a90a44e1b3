#include "sheet_comparison_window.h"

#include "UntCal.h"
#include "comparison_table.h"
#include "job_document.h"
#include "job_files.h"
#include "print_prices_editor.h"
#include "quote_window.h"
#include "sheet_comparison_internal.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace tolvane {

using namespace sheet_comparison_detail;

namespace {

const char* const AddedSheetsKey = "addedSheets";
const char* const ExtraCostsKey = "extraCosts";
const char* const QuantityBreaksKey = "quantityBreaks";

QString grainText(Grain grain) {
    return grain == Grain::Short ? QStringLiteral("短纹") : QStringLiteral("长纹");
}

} // namespace

std::vector<JobInput> SheetComparisonWindow::jobFields() const {
    return {{"quantity", FQuantity},
            {"spoilageRate", FSpoilage},
            {"makeReadySheets", FMakeReady},
            {"paperName", FPaperName},
            {"grammage", FGrammage},
            {"tonnePrice", FTonnePrice},
            {"grainRequirement", FRequirement},
            {"frontColours", FFrontColours},
            {"backColours", FBackColours},
            {"printMethod", FMethod},
            {"zhengduGrain", FZhengduGrain},
            {"daduGrain", FDaduGrain},
            {"currentSheetGrain", FCurrentGrain}};
}

std::vector<std::pair<const char*, QLineEdit*>> SheetComparisonWindow::formFields() const {
    return {{"sheetLength", FForm->Edit1}, {"sheetWidth", FForm->Edit2},
            {"pieceLength", FForm->Edit3}, {"pieceWidth", FForm->Edit4},
            {"bleed", FForm->Edit5},       {"gripperLength", FForm->Edit6},
            {"gripperWidth", FForm->Edit7}};
}

QJsonObject SheetComparisonWindow::jobDocument() const {
    QJsonObject document = newJobDocument(SheetJobKind);
    writeFormFields(document, formFields());
    writeFields(document, jobFields());
    QJsonArray added;
    for (const PressSheet& sheet : FAdded) {
        added.append(QJsonObject{{QStringLiteral("length"), sheet.Length},
                                 {QStringLiteral("width"), sheet.Width},
                                 {QStringLiteral("grain"), grainText(sheet.SheetGrain)}});
    }
    document.insert(QLatin1String(AddedSheetsKey), added);
    QJsonArray extras;
    for (const ExtraCostTexts& line : extraCostTexts()) {
        extras.append(QJsonObject{
            {QStringLiteral("name"), QString::fromStdString(line.Name)},
            {QStringLiteral("fixed"), QString::fromStdString(line.Fixed)},
            {QStringLiteral("rate"), QString::fromStdString(line.Rate)},
            {QStringLiteral("unit"), QString::fromStdString(ExtraUnitText(line.Unit))}});
    }
    document.insert(QLatin1String(ExtraCostsKey), extras);
    writePrices(document, FPrices);
    if (const QuoteWindow* open = quote()) {
        if (const auto* breaks = open->findChild<QLineEdit*>(QStringLiteral("QuantityBreaks"))) {
            document.insert(QLatin1String(QuantityBreaksKey), breaks->text());
        }
        document.insert(QLatin1String(QuotedSheetKey), pressSheetKey(open->sheet()));
    }
    return document;
}

JobRestore SheetComparisonWindow::restoreJob(const QJsonObject& document) {
    JobRestore restore;
    JobReader reader(document, restore);
    FRestoring = true;
    try {
        readFormFields(reader, FForm, formFields());
        readFields(reader, jobFields());
        restoreAddedSheets(reader);
        restoreExtraCosts(reader);
        readPrices(reader, FPrices);
    } catch (...) {
        FRestoring = false;
        throw;
    }
    FRestoring = false;
    // The quote comes back on its sheet, with its breaks; a job saved
    // without a quote has neither.
    const std::optional<QString> quoted = reader.optionalText(QuotedSheetKey);
    const std::optional<QString> breaks = reader.optionalText(QuantityBreaksKey);
    reader.finish();
    recompute();
    if (quoted) {
        const auto at = std::find_if(FRows.begin(), FRows.end(), [&quoted](const ComparisonRow& r) {
            return pressSheetKey(r.Sheet) == *quoted;
        });
        if (at != FRows.end() && at->Fits()) {
            FTable->selectRow(int(at - FRows.begin()));
            makeQuote();
        } else {
            restore.Wrong << QStringLiteral("%1（报价单的上机纸已不在比较之列）")
                                 .arg(QLatin1String(QuotedSheetKey));
        }
    }
    QLineEdit* field = quote() != nullptr
                           ? quote()->findChild<QLineEdit*>(QStringLiteral("QuantityBreaks"))
                           : nullptr;
    if (breaks && field != nullptr) {
        field->setText(*breaks);
    }
    return restore;
}

void SheetComparisonWindow::restoreAddedSheets(JobReader& reader) {
    const std::optional<QJsonArray> added = reader.array(AddedSheetsKey);
    if (!added) {
        return;
    }
    std::vector<PressSheet> sheets;
    for (const QJsonValue& value : *added) {
        const QJsonObject sheet = value.toObject();
        const auto side = [&sheet](const char* key) {
            const QJsonValue v = sheet.value(QLatin1String(key));
            const double n = v.toDouble(0);
            return n == double(std::int64_t(n)) && n >= 1 && n <= double(LargestSheetSide)
                       ? std::int32_t(n)
                       : 0;
        };
        const QString grain = sheet.value(QStringLiteral("grain")).toString();
        if (side("length") == 0 || side("width") == 0 ||
            (grain != grainText(Grain::Long) && grain != grainText(Grain::Short))) {
            reader.wrong(AddedSheetsKey,
                         QStringLiteral("每张纸应有 1 到 10,000 的 length、width 和 长纹或短纹"));
            return;
        }
        sheets.push_back(WholeSheet(OwnSheet, side("length"), side("width"),
                                    grain == grainText(Grain::Short) ? Grain::Short : Grain::Long));
    }
    FAdded = std::move(sheets);
}

void SheetComparisonWindow::restoreExtraCosts(JobReader& reader) {
    const std::optional<QJsonArray> extras = reader.array(ExtraCostsKey);
    if (!extras) {
        return;
    }
    std::vector<ExtraCostTexts> lines;
    for (const QJsonValue& value : *extras) {
        const QJsonObject line = value.toObject();
        const QString unit = line.value(QStringLiteral("unit")).toString();
        std::optional<ExtraUnit> unitRead;
        for (const ExtraUnit u :
             {ExtraUnit::PerPiece, ExtraUnit::PerThousand, ExtraUnit::PerSquareMetre}) {
            if (unit == QString::fromStdString(ExtraUnitText(u))) {
                unitRead = u;
            }
        }
        const QStringList texts{QStringLiteral("name"), QStringLiteral("fixed"),
                                QStringLiteral("rate")};
        const bool readable = value.isObject() && unitRead &&
                              std::all_of(texts.begin(), texts.end(), [&line](const QString& k) {
                                  return line.value(k).isString();
                              });
        if (!readable) {
            reader.wrong(
                ExtraCostsKey,
                QStringLiteral("每行应有文字 name、fixed、rate 和 每件、每千件或每平方米"));
            return;
        }
        // The sums as typed, so that a line that cannot be read is marked
        // here as it was there.
        lines.push_back(ExtraCostTexts{line.value(QStringLiteral("name")).toString().toStdString(),
                                       line.value(QStringLiteral("fixed")).toString().toStdString(),
                                       line.value(QStringLiteral("rate")).toString().toStdString(),
                                       *unitRead});
    }
    FExtras->setRowCount(0);
    for (const ExtraCostTexts& line : lines) {
        addExtraCost(line);
    }
}

void SheetComparisonWindow::createJobActions(QHBoxLayout* row) {
    addJobActions(
        this, row, "SaveJob", [this] { saveJob(); }, "OpenJob", [this] { openJob(); });
}

void SheetComparisonWindow::saveJob() {
    const QString path = askJobSavePath(
        this,
        QStringLiteral("选纸比较 %1×%2.tolvane").arg(FForm->Edit3->text(), FForm->Edit4->text()));
    if (!path.isEmpty()) {
        saveJobFile(this, jobDocument(), path);
    }
}

void SheetComparisonWindow::openJob() {
    const QString path = askJobOpenPath(this);
    if (!path.isEmpty()) {
        openJobFile(FForm, path, this);
    }
}

} // namespace tolvane
