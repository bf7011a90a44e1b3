#include "sheet_dialogs.h"

#include "platform_services.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

class QtSheetDialogs final : public SheetDialogs {
  public:
    QString savePdfPath(QWidget* parent, const QString& suggested) override {
        return askSaveFileName(parent, QStringLiteral("导出 PDF"), suggested,
                               QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf"));
    }

    QString saveCsvPath(QWidget* parent, const QString& suggested) override {
        return askSaveFileName(parent, QStringLiteral("导出刀序 CSV"), suggested,
                               QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("csv"));
    }

    QString saveJdfPath(QWidget* parent, const QString& suggested) override {
        return askSaveFileName(parent, QStringLiteral("导出裁切 JDF"), suggested,
                               QStringLiteral("JDF 文件 (*.jdf)"), QStringLiteral("jdf"));
    }

    bool choosePrinter(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("打印排版图"));
        dialog.setWindowModality(Qt::ApplicationModal);
        return dialog.exec() == QDialog::Accepted;
    }

    bool printerAvailable() override { return printDialogAvailable(); }

    std::optional<CutLift> askLift(QWidget* parent, const CutLift& current) override {
        QDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("CutLiftDialog"));
        dialog.setWindowTitle(QStringLiteral("叠料设置"));
        dialog.setWindowModality(Qt::ApplicationModal);
        auto* form = new QFormLayout(&dialog);
        form->addRow(
            new QLabel(QStringLiteral("窄条叠放到多高一刀裁下，要知道一刀有几张纸、纸多厚。\n"
                                      "不知道时，窄条并排裁切，不叠放。"),
                       &dialog));
        auto* sheets = new QSpinBox(&dialog);
        sheets->setObjectName(QStringLiteral("LiftSheets"));
        sheets->setRange(0, 100000);
        sheets->setSpecialValueText(QStringLiteral("不知"));
        sheets->setSuffix(QStringLiteral(" 张"));
        sheets->setValue(int(std::min<std::int64_t>(current.Sheets, 100000)));
        form->addRow(QStringLiteral("每刀张数："), sheets);
        auto* grams = new QSpinBox(&dialog);
        grams->setObjectName(QStringLiteral("LiftGrammage"));
        grams->setRange(0, 2000);
        grams->setSpecialValueText(QStringLiteral("不知"));
        grams->setSuffix(QStringLiteral(" g/m²"));
        form->addRow(QStringLiteral("克重："), grams);
        // A caliper that came from a grammage is shown as that grammage.
        const bool fromGrams = current.Caliper > 0 && current.Caliper % CaliperOfGrammage(1) == 0 &&
                               current.Caliper / CaliperOfGrammage(1) <= grams->maximum();
        if (fromGrams) {
            grams->setValue(int(current.Caliper / CaliperOfGrammage(1)));
        }
        auto* caliper = new QDoubleSpinBox(&dialog);
        caliper->setObjectName(QStringLiteral("LiftCaliper"));
        caliper->setDecimals(3);
        caliper->setRange(0, 9.999);
        caliper->setSingleStep(0.01);
        caliper->setSpecialValueText(QStringLiteral("按克重"));
        caliper->setSuffix(QStringLiteral(" mm"));
        caliper->setValue(fromGrams ? 0 : double(current.Caliper) / 100000);
        form->addRow(QStringLiteral("纸厚："), caliper);
        auto* height = new QSpinBox(&dialog);
        height->setObjectName(QStringLiteral("LiftHeight"));
        height->setRange(10, 500);
        height->setSuffix(QStringLiteral(" mm"));
        height->setValue(current.Height);
        form->addRow(QStringLiteral("叠高（压纸器开口）："), height);
        auto* buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        form->addRow(buttons);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        CutLift lift;
        lift.Sheets = sheets->value();
        lift.Height = height->value();
        // A typed caliper goes before the grammage's, which page 3 reckons.
        lift.Caliper = caliper->value() > 0 ? std::llround(caliper->value() * 100000)
                                            : CaliperOfGrammage(grams->value());
        return lift;
    }
};

QtSheetDialogs realDialogs;
SheetDialogs* installedDialogs = nullptr;

} // namespace

SheetDialogs& sheetDialogs() {
    return installedDialogs != nullptr ? *installedDialogs
                                       : static_cast<SheetDialogs&>(realDialogs);
}

void setSheetDialogs(SheetDialogs* dialogs) {
    installedDialogs = dialogs;
}

} // namespace tolvane
