#include "sheet_comparison_window.h"

#include "UntCal.h"
#include "comparison_table.h"
#include "guillotine_counts.h"
#include "print_prices_editor.h"
#include "sheet_comparison_internal.h"
#include "turned_sheet_window.h"

#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>
#include <utility>

namespace tolvane {

using namespace sheet_comparison_detail;

bool SheetComparisonWindow::searching() const {
    return FCounts->searching();
}

std::vector<PressSheet> SheetComparisonWindow::sheetsToCompare() {
    std::vector<PressSheet> sheets = StandardSheets(grainOf(FZhengduGrain), grainOf(FDaduGrain));
    const LayoutInputs in = FForm->layoutInputs();
    // Laid as page 1 lays it, grippers on the same edges, so its count is
    // page 1's.
    PressSheet current = WholeSheet(CurrentSheet, in.SL, in.SW, grainOf(FCurrentGrain));
    current.ShortSideFirst = in.SL < in.SW;
    sheets.push_back(current);
    sheets.insert(sheets.end(), FAdded.begin(), FAdded.end());
    return sheets;
}

void SheetComparisonWindow::recompute() {
    if (FRestoring) {
        return;
    }
    const JobTexts texts{FQuantity->text().toStdString(), FSpoilage->text().toStdString(),
                         FMakeReady->text().toStdString(), FGrammage->text().toStdString(),
                         FTonnePrice->text().toStdString()};
    const auto requirement = static_cast<GrainRequirement>(FRequirement->currentIndex());
    JobReading reading = ReadJob(texts, FForm->layoutInputs(), requirement);
    QString pricesProblem;
    QString extrasProblem;
    if (reading.Job) {
        reading.Job->Printing = printingJob(&extrasProblem);
        reading.Job->ExtrasUnreadable = !extrasProblem.isEmpty();
        // A press that cannot be read is left out, named, and the others
        // price the rows.
        reading.Job->Presses = FPrices->readablePresses();
        reading.Job->Printing->Conventions = FPrices->conventions();
        if (!FPrices->leftOut().isEmpty()) {
            pricesProblem =
                FPrices->leftOut().join(QStringLiteral("；")) + QStringLiteral("，未参加比较");
        }
        if (reading.Job->Presses.empty() && pricesProblem.isEmpty()) {
            pricesProblem = QStringLiteral("印刷价格表是空的");
        }
    }

    const struct {
        JobField field;
        QLineEdit* edit;
    } fields[] = {{JobField::Quantity, FQuantity},
                  {JobField::Spoilage, FSpoilage},
                  {JobField::MakeReady, FMakeReady},
                  {JobField::Grammage, FGrammage},
                  {JobField::TonnePrice, FTonnePrice}};
    for (const auto& f : fields) {
        const auto error = std::find_if(reading.Errors.begin(), reading.Errors.end(),
                                        [&f](const FieldError& e) { return e.Field == f.field; });
        mark(f.edit,
             error == reading.Errors.end() ? QString() : QString::fromStdString(error->Message));
    }
    FStale = !reading.Job.has_value();
    FBlocked = extrasProblem;
    if (!reading.Job) {
        showUnreadable(QString::fromStdString(reading.Errors.front().Message));
        return;
    }

    const int selected = selectedRow();
    const QString keep = selected >= 0 ? pressSheetKey(FRows[std::size_t(selected)].Sheet) : QString();
    reading.Job->GuillotineCount = [this](std::int32_t length, std::int32_t width,
                                          std::int32_t pieceLong, std::int32_t pieceShort) {
        return FCounts->count({length, width, pieceLong, pieceShort});
    };
    FRows = CompareSheets(*reading.Job, sheetsToCompare());
    FCounts->search();
    FJob = reading.Job;
    QList<QStringList> cells;
    QList<bool> greyed;
    int reselect = -1;
    for (const ComparisonRow& row : FRows) {
        QStringList line;
        for (const std::string& cell : ComparisonCells(row)) {
            line << QString::fromStdString(cell);
        }
        if (!keep.isEmpty() && pressSheetKey(row.Sheet) == keep && reselect < 0) {
            reselect = int(cells.size());
        }
        cells << line;
        greyed << !row.Fits();
    }
    FTable->setRows(cells, greyed);
    if (reselect >= 0) {
        FTable->selectRow(reselect);
    } else {
        FTable->clearSelection();
    }

    showStatus(*reading.Job, pricesProblem);
    updateButtons();
    updateQuote();
}

int SheetComparisonWindow::selectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = FTable->selectedRanges();
    if (ranges.isEmpty()) {
        return -1;
    }
    const int row = ranges.front().topRow();
    return row < int(FRows.size()) ? row : -1;
}

void SheetComparisonWindow::updateButtons() {
    const int row = selectedRow();
    FUse->setEnabled(row >= 0);
    FQuote->setEnabled(row >= 0 && FRows[std::size_t(row)].Fits());
    FRemove->setEnabled(row >= 0 && FRows[std::size_t(row)].Sheet.Kind == OwnSheet);
    // The half's layout is drawn as the row counted it: not while its count
    // is still being found, nor for a grain requirement's grid.
    FTurnedSheet->setEnabled(row >= 0 && FRows[std::size_t(row)].Half &&
                             FRows[std::size_t(row)].Fits() && !FRows[std::size_t(row)].Pending &&
                             FJob && FJob->Requirement == GrainRequirement::None && !FStale);
}

void SheetComparisonWindow::showTurnedSheet() {
    updateButtons();
    const int row = selectedRow();
    if (!FTurnedSheet->isEnabled() || row < 0) {
        return;
    }
    const ComparisonRow& r = FRows[std::size_t(row)];
    LayoutInputs whole = FJob->Layout;
    // Laid as the row laid it, page 1's own sheet as typed.
    whole.SL = static_cast<std::int16_t>(r.Sheet.ShortSideFirst ? r.Sheet.Width : r.Sheet.Length);
    whole.SW = static_cast<std::int16_t>(r.Sheet.ShortSideFirst ? r.Sheet.Length : r.Sheet.Width);
    tolvane::showTurnedSheet(this, whole, r.Half->Method);
}

void SheetComparisonWindow::setPageSheet(const QString& length, const QString& width) {
    TEdit* const sides[] = {FForm->Edit1, FForm->Edit2};
    const QString texts[] = {length, width};
    TNotifyEvent handlers[2];
    FSettingPageSheet = true;
    for (int i = 0; i < 2; ++i) {
        handlers[i] = std::exchange(sides[i]->OnChange, nullptr);
    }
    for (int i = 0; i < 2; ++i) {
        sides[i]->setText(texts[i]);
    }
    for (int i = 0; i < 2; ++i) {
        sides[i]->OnChange = std::move(handlers[i]);
    }
    FSettingPageSheet = false;
}

void SheetComparisonWindow::useSelectedSheet() {
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    // A copy: the page's calculation recomputes this table under our feet.
    const PressSheet sheet = FRows[std::size_t(row)].Sheet;
    FForm->PageControl1->setCurrentWidget(FForm->TabSheet1);
    // As typed: plain digits, in the orientation the row was laid in.
    const std::int32_t length = sheet.ShortSideFirst ? sheet.Width : sheet.Length;
    const std::int32_t width = sheet.ShortSideFirst ? sheet.Length : sheet.Width;
    const QString before[] = {FForm->Edit1->text(), FForm->Edit2->text()};
    if (TUpDown::parseText(before[0]) != length || TUpDown::parseText(before[1]) != width) {
        // A field that already says so keeps its text, as a user would leave it.
        setPageSheet(TUpDown::parseText(before[0]) == length ? before[0] : QString::number(length),
                     TUpDown::parseText(before[1]) == width ? before[1] : QString::number(width));
        const LayoutInputs in = FForm->layoutInputs();
        FForm->Button1->Click();
        const auto& shown = FForm->shownLayout();
        const bool calculated = shown && shown->Inputs.SL == in.SL && shown->Inputs.SW == in.SW;
        if (NeedsConfirmation(in) && !calculated) {
            // 取消: the page keeps the sheet it shows.
            setPageSheet(before[0], before[1]);
        }
        recompute();
    }
    FForm->raise();
    FForm->activateWindow();
}

void SheetComparisonWindow::addSheet() {
    const QString wrong = QStringLiteral("须为 1 到 10,000 之间的整数（毫米）");
    const auto length = ReadWholeNumber(FAddedLength->text().toStdString(), 1, LargestSheetSide);
    const auto width = ReadWholeNumber(FAddedWidth->text().toStdString(), 1, LargestSheetSide);
    mark(FAddedLength, length ? QString() : wrong);
    mark(FAddedWidth, width ? QString() : wrong);
    if (!length || !width) {
        (length ? FAddedWidth : FAddedLength)->setFocus(Qt::OtherFocusReason);
        return;
    }
    const PressSheet sheet =
        WholeSheet(OwnSheet, std::int32_t(*length), std::int32_t(*width), grainOf(FAddedGrain));
    const QString key = pressSheetKey(sheet);
    // A size already added is selected rather than listed twice.
    if (std::none_of(FAdded.begin(), FAdded.end(),
                     [&key](const PressSheet& s) { return pressSheetKey(s) == key; })) {
        FAdded.push_back(sheet);
    }
    FAddedLength->clear();
    FAddedWidth->clear();
    FTable->clearSelection();
    recompute();
    for (std::size_t r = 0; r < FRows.size(); ++r) {
        if (pressSheetKey(FRows[r].Sheet) == key) {
            FTable->selectRow(int(r));
        }
    }
    FAddedLength->setFocus(Qt::OtherFocusReason);
}

void SheetComparisonWindow::removeSelectedSheet() {
    const int row = selectedRow();
    if (row < 0 || FRows[std::size_t(row)].Sheet.Kind != OwnSheet) {
        return;
    }
    const QString key = pressSheetKey(FRows[std::size_t(row)].Sheet);
    FAdded.erase(std::remove_if(FAdded.begin(), FAdded.end(),
                                [&key](const PressSheet& s) { return pressSheetKey(s) == key; }),
                 FAdded.end());
    // With a field unreadable the table is not recomputed: take the row out
    // of what it shows all the same.
    FRows.erase(FRows.begin() + row);
    FTable->removeRow(row);
    recompute();
    updateButtons();
}

} // namespace tolvane
