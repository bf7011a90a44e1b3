#include "book_window.h"

#include "UntCal.h"
#include "job_document.h"
#include "job_files.h"
#include "message_boxes.h"
#include "quote_window.h"
#include "sheet_comparison_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

namespace tolvane {

namespace {

const char* const QuantityBreaksKey = "quantityBreaks";

QLineEdit* quoteBreaks(QuoteWindow* quote) {
    return quote != nullptr ? quote->findChild<QLineEdit*>(QStringLiteral("QuantityBreaks"))
                            : nullptr;
}

} // namespace

std::vector<JobInput> BookWindow::jobFields() const {
    return {{"trimPick", FTrimPick},
            {"trimWidth", FTrimWidth},
            {"trimHeight", FTrimHeight},
            {"quantity", FQuantity},
            {"pages", FPages},
            {"binding", FBinding},
            {"selfCover", FSelfCover},
            {"textPaperName", FTextName},
            {"textGrammage", FTextGrammage},
            {"textPrice", FTextPrice},
            {"textPriceUnit", FTextUnit},
            {"textFrontColours", FTextFront},
            {"textBackColours", FTextBack},
            {"coverPaperName", FCoverName},
            {"coverGrammage", FCoverGrammage},
            {"coverPrice", FCoverPrice},
            {"coverPriceUnit", FCoverUnit},
            {"coverFrontColours", FCoverFront},
            {"coverBackColours", FCoverBack},
            {"bleed", FBleed},
            {"flap", FFlap},
            {"milling", FMilling},
            {"spoilageRate", FSpoilage},
            {"makeReadySheets", FMakeReady},
            {"folding", FFolding},
            {"gathering", FGathering},
            {"bindingPerBook", FBindPerBook},
            {"bindingPerSection", FBindPerSection},
            {"film", FFilm},
            {"lamination", FLamination}};
}

std::vector<std::pair<const char*, QLineEdit*>> BookWindow::formFields() const {
    // The book takes only the grippers from page 1.
    return {{"gripperLength", FForm->Edit6}, {"gripperWidth", FForm->Edit7}};
}

QJsonObject BookWindow::jobDocument() const {
    QJsonObject document = newJobDocument(BookJobKind);
    writeFormFields(document, formFields());
    writeFields(document, jobFields());
    writePrices(document, sheetComparison(FForm)->prices());
    if (const QLineEdit* breaks = quoteBreaks(quote())) {
        document.insert(QLatin1String(QuantityBreaksKey), breaks->text());
        document.insert(QLatin1String(QuotedSheetKey), pressSheetKey(FQuoteSheet));
    }
    return document;
}

JobRestore BookWindow::restoreJob(const QJsonObject& document) {
    JobRestore restore;
    JobReader reader(document, restore);
    // Every field with its signals off: one recompute when all are in.
    readFormFields(reader, FForm, formFields());
    readFields(reader, jobFields());
    readPrices(reader, sheetComparison(FForm)->prices());
    // The quote comes back on its sheet, with its breaks.
    const std::optional<QString> quoted = reader.optionalText(QuotedSheetKey);
    const std::optional<QString> breaks = reader.optionalText(QuantityBreaksKey);
    reader.finish();
    recompute();
    if (quoted) {
        const auto& plans = FEstimate ? FEstimate->Plans : std::vector<BookPlan>{};
        const auto at = std::find_if(plans.begin(), plans.end(), [&quoted](const BookPlan& plan) {
            return pressSheetKey(plan.Sheet) == *quoted;
        });
        if (at != plans.end()) {
            FTable->selectRow(int(at - plans.begin()));
            makeQuote();
        } else {
            restore.Wrong << QStringLiteral("%1（报价单的上机纸已排不下这本书）")
                                 .arg(QLatin1String(QuotedSheetKey));
        }
    }
    if (QLineEdit* field = quoteBreaks(quote()); breaks && field != nullptr) {
        field->setText(*breaks);
    }
    return restore;
}

void BookWindow::createJobActions(QHBoxLayout* row) {
    addJobActions(
        this, row, "SaveBookJob", [this] { saveJob(); }, "OpenBookJob", [this] { openJob(); });
}

void BookWindow::saveJob() {
    const QString path = askJobSavePath(
        this,
        QStringLiteral("书刊报价 %1×%2.tolvane").arg(FTrimWidth->text(), FTrimHeight->text()));
    if (!path.isEmpty()) {
        saveJobFile(this, jobDocument(), path);
    }
}

void BookWindow::openJob() {
    const QString path = askJobOpenPath(this);
    if (!path.isEmpty()) {
        openJobFile(FForm, path, this);
    }
}

} // namespace tolvane
