#include "sheet_comparison_window.h"

#include "UntCal.h"
#include "message_boxes.h"
#include "sheet_comparison_internal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace tolvane {

using namespace sheet_comparison_detail;

void SheetComparisonWindow::createPrintingControls(QGridLayout* job) {
    const auto colours = [this, job](int column, const char* name, const QString& caption,
                                     int value) {
        // A list rather than a spin box: nine choices, picked by a digit.
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        for (int n = 0; n <= MaxColours; ++n) {
            box->addItem(QString::number(n));
        }
        box->setCurrentIndex(value);
        box->setAccessibleName(caption);
        auto* label = new QLabel(caption + QStringLiteral("："), this);
        label->setBuddy(box);
        job->addWidget(label, 2, column);
        job->addWidget(box, 2, column + 1);
        return box;
    };
    FFrontColours = colours(0, "FrontColours", QStringLiteral("正面色数"), 4);
    FBackColours = colours(2, "BackColours", QStringLiteral("背面色数"), 0);
    FMethod = new QComboBox(this);
    FMethod->setObjectName(QStringLiteral("PrintMethod"));
    FMethod->setAccessibleName(QStringLiteral("印法"));
    // In the order of PrintMethod.
    FMethod->addItems({QStringLiteral("单面"), QStringLiteral("正反版"), QStringLiteral("自翻版"),
                       QStringLiteral("天地翻")});
    FMethod->setToolTip(QStringLiteral("单面：只印正面。正反版：正面和背面各出一套版。\n"
                                       "自翻版：一套版印两面，正面和背面各占半张，以自翻线对称；"
                                       "纸张左右翻转，两次用同一咬口边，自翻线与咬口边垂直。\n"
                                       "天地翻：一套版印两面，纸张前后翻转，两条长边都留咬口，"
                                       "天地翻线沿长边把纸分成两半。\n"
                                       "自翻版和天地翻的拼数是半张拼数的两倍。"));
    auto* label = new QLabel(QStringLiteral("印法："), this);
    label->setBuddy(FMethod);
    job->addWidget(label, 2, 4);
    job->addWidget(FMethod, 2, 5);
    // The paper by name, as the customer's quote describes the job.
    FPaperName = new QLineEdit(QStringLiteral("铜版纸"), this);
    FPaperName->setObjectName(QStringLiteral("PaperName"));
    FPaperName->setAccessibleName(QStringLiteral("纸名"));
    FPaperName->setMaxLength(40);
    FPaperName->setToolTip(QStringLiteral("写在给客户的报价单上，如铜版纸、哑粉纸、双胶纸"));
    auto* paperLabel = new QLabel(QStringLiteral("纸名："), this);
    paperLabel->setBuddy(FPaperName);
    job->addWidget(paperLabel, 3, 0);
    job->addWidget(FPaperName, 3, 1);
    connect(FPaperName, &QLineEdit::textChanged, this,
            [this] { deliverEvent(this, [this] { updateQuote(); }); });
}

void SheetComparisonWindow::addExtraCost(const ExtraCostTexts& line) {
    const int r = FExtras->rowCount();
    {
        const QSignalBlocker quiet(FExtras);
        FExtras->insertRow(r);
        FExtras->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(line.Name)));
        FExtras->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(line.Fixed)));
        FExtras->setItem(r, 2, new QTableWidgetItem(QString::fromStdString(line.Rate)));
    }
    auto* unit = new QComboBox;
    unit->setAccessibleName(QStringLiteral("其他费用第 %1 行的单位").arg(r + 1));
    for (const ExtraUnit u :
         {ExtraUnit::PerPiece, ExtraUnit::PerThousand, ExtraUnit::PerSquareMetre}) {
        unit->addItem(QString::fromStdString(ExtraUnitText(u)), int(u));
    }
    unit->setCurrentIndex(unit->findData(int(line.Unit)));
    FExtras->setCellWidget(r, ExtraColumns - 1, unit);
    connect(unit, &QComboBox::currentIndexChanged, this,
            [this] { guarded(&SheetComparisonWindow::recompute); });
    guarded(&SheetComparisonWindow::recompute);
}

std::vector<ExtraCostTexts> SheetComparisonWindow::extraCostTexts() const {
    std::vector<ExtraCostTexts> lines;
    for (int r = 0; r < FExtras->rowCount(); ++r) {
        const auto text = [this, r](int c) {
            const QTableWidgetItem* cell = FExtras->item(r, c);
            return cell != nullptr ? cell->text().toStdString() : std::string();
        };
        const auto* unit = qobject_cast<const QComboBox*>(FExtras->cellWidget(r, ExtraColumns - 1));
        lines.push_back(ExtraCostTexts{text(0), text(1), text(2),
                                       unit != nullptr
                                           ? static_cast<ExtraUnit>(unit->currentData().toInt())
                                           : ExtraUnit::PerPiece});
    }
    return lines;
}

PrintingJob SheetComparisonWindow::printingJob(QString* problem) {
    PrintingJob printing{FFrontColours->currentIndex(),
                         FBackColours->currentIndex(),
                         static_cast<PrintMethod>(FMethod->currentIndex()),
                         {}};
    const ExtraCostsReading reading = ReadExtraCosts(extraCostTexts());
    for (int r = 0; r < FExtras->rowCount(); ++r) {
        const bool readable = std::find(reading.BadLines.begin(), reading.BadLines.end(),
                                        std::size_t(r)) == reading.BadLines.end();
        for (int c = 0; c < ExtraColumns - 1; ++c) {
            if (QTableWidgetItem* cell = FExtras->item(r, c)) {
                const QSignalBlocker quiet(FExtras);
                cell->setBackground(readable ? QBrush() : QBrush(QColor(0xff, 0xd0, 0xd0)));
            }
        }
    }
    printing.Extras = reading.Extras;
    *problem = QString::fromStdString(reading.Problem);
    return printing;
}

QComboBox* SheetComparisonWindow::grainChoice(const char* name, const QString& caption) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(caption);
    box->addItems({QStringLiteral("长纹"), QStringLiteral("短纹")});
    return box;
}

std::optional<SheetComparisonWindow::PaperFigures> SheetComparisonWindow::paperPageFigures() const {
    const QString grammage = FForm->Edit10->text();
    if (grammage.isEmpty()) {
        return std::nullopt;
    }
    PaperFigures figures{grammage, FForm->Edit11->text()};
    if (figures.TonnePrice.isEmpty() && !FForm->Edit12->text().isEmpty()) {
        figures.FromReamPrice = true;
        figures.TonnePrice = QString::fromStdString(
            TonnePriceFromReamPrice(FForm->Edit12->text().toStdString(), grammage.toStdString(),
                                    FForm->UpDown8->Position(), FForm->UpDown9->Position()));
    }
    return figures;
}

void SheetComparisonWindow::takePaperPageFigures() {
    if (FOffered) {
        FGrammage->setText(FOffered->Grammage);
        FTonnePrice->setText(FOffered->TonnePrice);
        FOffered.reset();
    }
    FOffer->hide();
}

void SheetComparisonWindow::mark(QWidget* field, const QString& error) {
    const bool invalid = !error.isEmpty();
    if (field->property("invalid").toBool() != invalid) {
        field->setProperty("invalid", invalid);
        // The style sheet picks the property up only when polished again.
        field->style()->unpolish(field);
        field->style()->polish(field);
    }
    const QString text = invalid ? error : field->property(HintProperty).toString();
    field->setToolTip(text);
    field->setAccessibleDescription(text);
}

} // namespace tolvane
