#include "sheet_comparison_window.h"

#include "UntCal.h"
#include "comparison_table.h"
#include "guillotine_counts.h"
#include "message_boxes.h"
#include "print_prices_editor.h"
#include "quote_window.h"
#include "table_text.h"
#include "turned_sheet_window.h"
#include "window_parts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tolvane {

namespace {

const char* const OwnSheet = "自定义";
const char* const CurrentSheet = "当前纸张";
constexpr std::int64_t LargestSheetSide = 10000; // as the layout page's spin fields

// Why a field's text was not taken, shown as its tooltip and read out as
// its description; its hint when it was.
const char* const HintProperty = "hint";

// 名称, 固定, 单价 and the unit's list.
constexpr int ExtraColumns = 4;

Grain grainOf(const QComboBox* choice) {
    return choice->currentIndex() == 1 ? Grain::Short : Grain::Long;
}

QString sheetKey(const PressSheet& s) {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::fromStdString(s.Kind))
        .arg(s.Length)
        .arg(s.Width)
        .arg(s.Parts)
        .arg(int(s.SheetGrain));
}

} // namespace

SheetComparisonWindow::SheetComparisonWindow(TFrmCal* form)
    : QWidget(form, Qt::Window), FForm(form) {
    setObjectName(QStringLiteral("SheetComparison"));
    setWindowTitle(QStringLiteral("选纸比较 - Tolvane"));
    setAccessibleName(QStringLiteral("选纸比较"));
    setStyleSheet(QStringLiteral("QLineEdit[invalid=\"true\"] { border: 2px solid #d00000; }"));
    FCounts = new GuillotineCounts(this);
    createControls();
    wireEvents();
    updateButtons();
}

void SheetComparisonWindow::createControls() {
    const auto field = [this](QGridLayout* grid, int row, int column, const char* name,
                              const QString& caption, const QString& hint) {
        auto* label = new QLabel(caption + QStringLiteral("："), this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        // Room for the largest quantity with its separators.
        edit->setMinimumWidth(
            edit->fontMetrics().horizontalAdvance(QStringLiteral("1,000,000,000")) + 16);
        grid->setColumnStretch(column + 1, 1);
        edit->setAccessibleName(caption);
        edit->setProperty(HintProperty, hint);
        edit->setToolTip(hint);
        edit->setAccessibleDescription(hint);
        label->setBuddy(edit);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        return edit;
    };
    const auto choice = [this](QGridLayout* grid, int row, int column, QComboBox* box,
                               const QString& caption) {
        auto* label = new QLabel(caption + QStringLiteral("："), this);
        label->setBuddy(box);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
    };

    auto* jobBox = new QGroupBox(QStringLiteral("印件"), this);
    auto* job = new QGridLayout(jobBox);
    FQuantity = field(job, 0, 0, "Quantity", QStringLiteral("数量"),
                      QStringLiteral("成品件数，1 到 1,000,000,000"));
    FSpoilage = field(job, 0, 2, "SpoilageRate", QStringLiteral("加放率（%）"),
                      QStringLiteral("0 到 100，最多两位小数"));
    FMakeReady = field(job, 0, 4, "MakeReadySheets", QStringLiteral("校版张数"),
                       QStringLiteral("每种上机纸另加的张数，0 到 100,000"));
    FGrammage = field(job, 1, 0, "Grammage", QStringLiteral("克重"),
                      QStringLiteral("克／平方米，同纸张单价页"));
    FTonnePrice = field(job, 1, 2, "TonnePrice", QStringLiteral("吨价"),
                        QStringLiteral("元／吨；不填时只比较用纸量"));
    FRequirement = new QComboBox(this);
    FRequirement->setObjectName(QStringLiteral("GrainRequirement"));
    FRequirement->setAccessibleName(QStringLiteral("纸纹要求"));
    FRequirement->addItems({QStringLiteral("不限"), QStringLiteral("纸纹沿印品长边"),
                            QStringLiteral("纸纹沿印品短边")});
    choice(job, 1, 4, FRequirement, QStringLiteral("纸纹要求"));
    createPrintingControls(job);
    FQuantity->setText(QStringLiteral("10000"));
    FSpoilage->setText(QStringLiteral("5"));
    FMakeReady->setText(QStringLiteral("100"));
    FGrammage->setText(QStringLiteral("157"));

    auto* grainBox = new QGroupBox(QStringLiteral("全张纸纹"), this);
    auto* grains = new QGridLayout(grainBox);
    FZhengduGrain = grainChoice("ZhengduGrain", QStringLiteral("正度全张纸纹"));
    FDaduGrain = grainChoice("DaduGrain", QStringLiteral("大度全张纸纹"));
    FCurrentGrain = grainChoice("CurrentSheetGrain", QStringLiteral("当前纸张纸纹"));
    choice(grains, 0, 0, FZhengduGrain, QStringLiteral("正度"));
    choice(grains, 0, 2, FDaduGrain, QStringLiteral("大度"));
    choice(grains, 0, 4, FCurrentGrain, QStringLiteral("当前纸张"));
    grains->setColumnStretch(6, 1);

    FTable = new ComparisonTable(this);
    FTable->setObjectName(QStringLiteral("ComparisonTable"));
    FTable->setAccessibleName(QStringLiteral("选纸比较表"));
    FTable->setAccessibleDescription(
        QStringLiteral("每行一种上机纸，按每件纸价排列；回车或双击用这张纸，Ctrl+C 复制表格"));

    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("ComparisonStatus"));
    FStatus->setWordWrap(true);

    // The paper-price page's figures, offered when the user has typed their
    // own here: taken only on request, and both together.
    FOffer = new QWidget(this);
    FOffer->setObjectName(QStringLiteral("PaperPageOffer"));
    FOfferText = new QLabel(FOffer);
    FOfferText->setObjectName(QStringLiteral("PaperPageOfferText"));
    FTakeOffer = namedButton(this, "TakePaperPageFigures", QStringLiteral("采用"));
    FTakeOffer->setParent(FOffer);
    FTakeOffer->setToolTip(QStringLiteral("用纸张单价页的克重和吨价替换本窗口的"));
    auto* offer = new QHBoxLayout(FOffer);
    offer->setContentsMargins(0, 0, 0, 0);
    offer->addWidget(FOfferText);
    offer->addWidget(FTakeOffer);
    offer->addStretch(1);
    FOffer->hide();

    FPrices = new PrintPricesEditor(this);
    auto* extrasBox = new QGroupBox(QStringLiteral("其他费用（后道工序等）"), this);
    auto* extras = new QGridLayout(extrasBox);
    FExtras = new QTableWidget(0, ExtraColumns, extrasBox);
    FExtras->setObjectName(QStringLiteral("ExtraCosts"));
    FExtras->setAccessibleName(QStringLiteral("其他费用"));
    FExtras->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("固定（元）"),
                                        QStringLiteral("单价（元）"), QStringLiteral("单位")});
    FExtras->horizontalHeaderItem(1)->setToolTip(QStringLiteral("每次都收的钱，最多四位小数"));
    FExtras->horizontalHeaderItem(2)->setToolTip(
        QStringLiteral("按单位收的钱，最多四位小数：每件、每千件，或每平方米成品面积（不含出血）"));
    FExtras->setTabKeyNavigation(false);
    FExtras->verticalHeader()->hide();
    // The four columns share the box's width, so no unit hides off its edge.
    FExtras->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FAddExtra = namedButton(this, "AddExtraCost", QStringLiteral("添加费用"));
    FRemoveExtra = namedButton(this, "RemoveExtraCost", QStringLiteral("删除费用"));
    extras->addWidget(FExtras, 0, 0, 3, 1);
    extras->addWidget(FAddExtra, 0, 1);
    extras->addWidget(FRemoveExtra, 1, 1);
    extras->setRowStretch(2, 1);
    // Room for the example presses and a few costs; the ranking keeps the
    // rest of the height.
    const int rowsShown = 5;
    for (QTableWidget* t : {FPrices->table(), FExtras}) {
        t->setMaximumHeight(t->horizontalHeader()->sizeHint().height() +
                            rowsShown * t->verticalHeader()->defaultSectionSize() +
                            2 * t->frameWidth());
    }
    auto* pricing = new QHBoxLayout;
    pricing->addWidget(FPrices, 3);
    pricing->addWidget(extrasBox, 2);

    auto* addBox = new QGroupBox(QStringLiteral("添加纸张（只在本次运行中保留）"), this);
    auto* add = new QGridLayout(addBox);
    FAddedLength =
        field(add, 0, 0, "AddedLength", QStringLiteral("长"), QStringLiteral("毫米，1 到 10,000"));
    FAddedWidth =
        field(add, 0, 2, "AddedWidth", QStringLiteral("宽"), QStringLiteral("毫米，1 到 10,000"));
    FAddedLength->setAccessibleName(QStringLiteral("添加纸张的长"));
    FAddedWidth->setAccessibleName(QStringLiteral("添加纸张的宽"));
    FAddedGrain = grainChoice("AddedGrain", QStringLiteral("添加纸张的纸纹"));
    choice(add, 0, 4, FAddedGrain, QStringLiteral("纸纹"));
    FAdd = namedButton(this, "AddSheet", QStringLiteral("添加"));
    FRemove = namedButton(this, "RemoveSheet", QStringLiteral("删除所选纸张"));
    add->addWidget(FAdd, 0, 6);
    add->addWidget(FRemove, 0, 7);
    add->setColumnStretch(8, 1);

    FUse = namedButton(this, "UseSheet", QStringLiteral("用这张纸"));
    FUse->setToolTip(QStringLiteral("把所选上机尺寸填入印刷开版页"));
    FCopy = namedButton(this, "CopyTable", QStringLiteral("复制表格"));
    FCopy->setToolTip(QStringLiteral("印件的各项和整张表格一起复制（表格和制表符分隔的文字），"
                                     "可粘贴到 WPS、Excel 或 LibreOffice"));
    FExportCsv = namedButton(this, "ExportCsv", QStringLiteral("导出 CSV…"));
    FQuote = namedButton(this, "MakeQuote", QStringLiteral("报价单…"));
    FQuote->setToolTip(QStringLiteral("所选上机纸在几个数量下的报价，可打印、存为 PDF、复制"));
    FExportCsv->setToolTip(QStringLiteral("印件的各项和整张表格存为 CSV 文件（UTF-8，带 BOM）"));
    FClose = namedButton(this, "CloseComparison", QStringLiteral("关闭"));

    auto* actions = new QHBoxLayout;
    actions->addWidget(FUse);
    actions->addWidget(FCopy);
    actions->addWidget(FExportCsv);
    actions->addWidget(FQuote);
    actions->addStretch(1);
    actions->addWidget(FClose);

    // The grains and the added sizes stacked beside the job: a row less
    // under the table, so that on a laptop's screen the table keeps its rows
    // and the buttons stay on the screen.
    auto* sheetsColumn = new QVBoxLayout;
    sheetsColumn->addWidget(grainBox);
    sheetsColumn->addWidget(addBox);
    auto* top = new QHBoxLayout;
    top->addWidget(jobBox, 3);
    top->addLayout(sheetsColumn, 2);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(FOffer);
    page->addWidget(FTable, 1);
    page->addWidget(FStatus);
    page->addLayout(pricing);
    page->addLayout(actions);

    const auto pricesControl = [this](const char* name) {
        return FPrices->findChild<QWidget*>(QLatin1String(name));
    };
    QWidget* const chain[] = {FQuantity,
                              FSpoilage,
                              FMakeReady,
                              FGrammage,
                              FTonnePrice,
                              FRequirement,
                              FFrontColours,
                              FBackColours,
                              FMethod,
                              FZhengduGrain,
                              FDaduGrain,
                              FCurrentGrain,
                              FTakeOffer,
                              FTable,
                              FUse,
                              FCopy,
                              FExportCsv,
                              FQuote,
                              pricesControl("PressTable"),
                              pricesControl("AddPress"),
                              pricesControl("RemovePress"),
                              pricesControl("OpenPrices"),
                              pricesControl("SavePrices"),
                              pricesControl("ExamplePrices"),
                              pricesControl("RestorePrices"),
                              pricesControl("ChargeOn"),
                              pricesControl("SpoilageBasis"),
                              FExtras,
                              FAddExtra,
                              FRemoveExtra,
                              FAddedLength,
                              FAddedWidth,
                              FAddedGrain,
                              FAdd,
                              FRemove,
                              FClose};
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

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
        lines.push_back(ExtraCostTexts{
            text(0), text(1), text(2),
            unit != nullptr ? static_cast<ExtraUnit>(unit->currentData().toInt())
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

void SheetComparisonWindow::guarded(void (SheetComparisonWindow::*handler)()) {
    deliverEvent(this, [this, handler] { (this->*handler)(); });
}

void SheetComparisonWindow::wireEvents() {
    for (QLineEdit* edit : {FQuantity, FSpoilage, FMakeReady, FGrammage, FTonnePrice}) {
        connect(edit, &QLineEdit::textChanged, this,
                [this] { guarded(&SheetComparisonWindow::recompute); });
    }
    connect(FPrices, &PrintPricesEditor::changed, this,
            [this] { guarded(&SheetComparisonWindow::recompute); });
    connect(FExtras, &QTableWidget::itemChanged, this,
            [this] { guarded(&SheetComparisonWindow::recompute); });
    connect(FAddExtra, &QPushButton::clicked, this, [this] {
        addExtraCost(ExtraCostTexts{"覆膜", "0", "0", ExtraUnit::PerPiece});
        // Straight to typing its fixed sum.
        const int r = FExtras->rowCount() - 1;
        FExtras->setCurrentCell(r, 1);
        FExtras->setFocus(Qt::OtherFocusReason);
        FExtras->editItem(FExtras->item(r, 1));
    });
    connect(FRemoveExtra, &QPushButton::clicked, this, [this] {
        if (FExtras->currentRow() >= 0) {
            FExtras->removeRow(FExtras->currentRow());
            guarded(&SheetComparisonWindow::recompute);
        }
    });
    for (QComboBox* box : {FRequirement, FFrontColours, FBackColours, FMethod, FZhengduGrain,
                           FDaduGrain, FCurrentGrain}) {
        connect(box, &QComboBox::currentIndexChanged, this,
                [this] { guarded(&SheetComparisonWindow::recompute); });
    }
    // A count found on the worker: the table takes it while shown, and
    // otherwise when it is next shown.
    connect(FCounts, &GuillotineCounts::found, this, [this] {
        if (isVisible()) {
            guarded(&SheetComparisonWindow::recompute);
        }
    });
    // The layout page's piece, bleed, grippers and sheet, only while shown:
    // a hidden comparison costs the page's typing nothing.
    for (QLineEdit* edit : {FForm->Edit1, FForm->Edit2, FForm->Edit3, FForm->Edit4, FForm->Edit5,
                            FForm->Edit6, FForm->Edit7}) {
        connect(edit, &QLineEdit::textChanged, this, [this] {
            const bool quoteShown = quote() != nullptr && quote()->isVisible();
            if ((isVisible() || quoteShown) && !FSettingPageSheet) {
                guarded(&SheetComparisonWindow::recompute);
            }
        });
    }
    // The size fields are marked as they are typed; an empty one only
    // when 添加 finds it so.
    for (QLineEdit* edit : {FAddedLength, FAddedWidth}) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
            const bool readable =
                text.isEmpty() || ReadWholeNumber(text.toStdString(), 1, LargestSheetSide);
            mark(edit,
                 readable ? QString() : QStringLiteral("须为 1 到 10,000 之间的整数（毫米）"));
        });
        connect(edit, &QLineEdit::returnPressed, this,
                [this] { guarded(&SheetComparisonWindow::addSheet); });
    }
    connect(FAdd, &QPushButton::clicked, this,
            [this] { guarded(&SheetComparisonWindow::addSheet); });
    connect(FRemove, &QPushButton::clicked, this,
            [this] { guarded(&SheetComparisonWindow::removeSelectedSheet); });
    connect(FUse, &QPushButton::clicked, this,
            [this] { guarded(&SheetComparisonWindow::useSelectedSheet); });
    connect(FCopy, &QPushButton::clicked, this,
            [this] { guarded(&SheetComparisonWindow::copyTable); });
    connect(FTakeOffer, &QPushButton::clicked, this,
            [this] { guarded(&SheetComparisonWindow::takePaperPageFigures); });
    connect(FClose, &QPushButton::clicked, this, &QWidget::close);
    connect(FTable, &QTableWidget::cellDoubleClicked, this,
            [this] { guarded(&SheetComparisonWindow::useSelectedSheet); });
    connect(FTable, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    FTable->OnCopy = [this] { guarded(&SheetComparisonWindow::copyTable); };
    connect(FQuote, &QPushButton::clicked, this,
            [this] { guarded(&SheetComparisonWindow::makeQuote); });
    connect(FExportCsv, &QPushButton::clicked, this,
            [this] { guarded(&SheetComparisonWindow::exportCsv); });
    FTable->OnUse = [this] { guarded(&SheetComparisonWindow::useSelectedSheet); };
    FTable->OnRemove = [this] { guarded(&SheetComparisonWindow::removeSelectedSheet); };
    FTurnedSheet = new QAction(QStringLiteral("整张排版图（自翻版、天地翻）…"), FTable);
    FTurnedSheet->setObjectName(QStringLiteral("ShowTurnedSheet"));
    FTable->addAction(FTurnedSheet);
    FTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(FTurnedSheet, &QAction::triggered, this,
            [this] { guarded(&SheetComparisonWindow::showTurnedSheet); });
}

void SheetComparisonWindow::open() {
    if (!isVisible()) {
        // The page's grammage and price go together or not at all, so a new
        // grammage never meets an older price.
        const std::optional<PaperFigures> page = paperPageFigures();
        const bool typedHere = FGrammage->isModified() || FTonnePrice->isModified();
        FOffered.reset();
        if (page && !typedHere) {
            FGrammage->setText(page->Grammage);
            FTonnePrice->setText(page->TonnePrice);
        } else if (page && (page->Grammage != FGrammage->text() ||
                            page->TonnePrice != FTonnePrice->text())) {
            FOffered = page;
        }
        FOffer->setVisible(FOffered.has_value());
        if (FOffered) {
            FOfferText->setText(
                QStringLiteral("纸张单价页：克重 %1，吨价 %2%3")
                    .arg(FOffered->Grammage,
                         FOffered->TonnePrice.isEmpty()
                             ? QStringLiteral("未填")
                             : FOffered->TonnePrice + QStringLiteral(" 元／吨"),
                         FOffered->FromReamPrice ? QStringLiteral("（由令价折算）") : QString()));
        }
        FQuantity->setFocus(Qt::OtherFocusReason);
        FQuantity->selectAll();
        if (!FSized) {
            FSized = true;
            fitToTable();
        }
        // The cheapest row, marked for the user to start from.
        recompute();
        if (!FRows.empty() && FRows.front().Fits()) {
            FTable->selectRow(0);
        }
    }
    show();
    raise();
    activateWindow();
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

void SheetComparisonWindow::fitToTable() {
    // Wide enough for every column at the opening job's figures, tall
    // enough for the standard sheets, within the screen.
    recompute();
    ensurePolished();
    const int tableWidth = FTable->verticalHeader()->sizeHint().width() +
                           FTable->horizontalHeader()->length() + 2 * FTable->frameWidth() +
                           FTable->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    const int width =
        std::max(layout()->minimumSize().width(), tableWidth + margins.left() + margins.right());
    const QRect screen = FForm->screen()->availableGeometry();
    // The size set is the inside of the frame; the title bar comes on top,
    // and before the window is first shown its height is not known.
    const int titleBar = std::max(32, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize frameExtra(frame, titleBar + frame);
    resize(std::min(width, screen.width() - frameExtra.width()),
           std::min(820, screen.height() - frameExtra.height()));
    // Centred over the form and kept on its screen, rather than wherever the
    // window manager drops a new window, often over the form's corner. The
    // frame is placed, and it is the title bar taller than the window.
    QRect placed(QPoint(), size() + frameExtra);
    placed.moveCenter(FForm->frameGeometry().center());
    placed.moveLeft(std::clamp(placed.left(), screen.left(),
                               std::max(screen.left(), screen.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), screen.top(),
                              std::max(screen.top(), screen.bottom() + 1 - placed.height())));
    move(placed.topLeft());
}

void SheetComparisonWindow::keyPressEvent(QKeyEvent* event) {
    // Escape reaches the window from any control that has no use for it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SheetComparisonWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    guarded(&SheetComparisonWindow::recompute);
}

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
        FStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
        FStatus->setText(QString::fromStdString(reading.Errors.front().Message) +
                         QStringLiteral("。表格仍是上次的结果。"));
        if (QuoteWindow* open = quote()) {
            open->setProblem(QStringLiteral("选纸比较的输入无法读取（%1）")
                                 .arg(QString::fromStdString(reading.Errors.front().Message)));
        }
        return;
    }

    const int selected = selectedRow();
    const QString keep = selected >= 0 ? sheetKey(FRows[std::size_t(selected)].Sheet) : QString();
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
        if (!keep.isEmpty() && sheetKey(row.Sheet) == keep && reselect < 0) {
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

    FStatus->setStyleSheet(QString());
    const bool pending = std::any_of(FRows.begin(), FRows.end(),
                                     [](const ComparisonRow& row) { return row.Pending; });
    const QString searching =
        pending ? QStringLiteral("另一种切法还在计算，算完表格自动更新。") : QString();
    const bool halved = std::any_of(FRows.begin(), FRows.end(),
                                    [](const ComparisonRow& row) { return row.Half.has_value(); });
    const QString even =
        halved ? QStringLiteral("%1：正面和背面各占半张，拼数按半张拼版的两倍计，见排法。")
                     .arg(FMethod->currentText())
               : QString();
    if (!FBlocked.isEmpty()) {
        // Never a total that leaves a line out: the cells it feeds say so.
        FStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
        FStatus->setText(FBlocked +
                         QStringLiteral("。其他、合计、每件合计待更正，不能复制、导出或做报价单；"
                                        "各行仍按其余费用排列（其他费用每种纸都一样）。") +
                         even + searching);
    } else if (RanksByTotal(*reading.Job) && !FPrices->leftOut().isEmpty()) {
        FStatus->setText(QStringLiteral("印刷价格不全（%1）：按每件合计从低到高排列，"
                                        "只用其余的机器；无合适机器和放不下的排在最后。")
                             .arg(pricesProblem) +
                         even + searching);
    } else if (RanksByTotal(*reading.Job)) {
        FStatus->setText(QStringLiteral("按每件合计（纸张＋印刷＋印版＋其他）从低到高排列，"
                                        "印刷价格完整；无合适机器和放不下的排在最后。") +
                         even + searching);
    } else if (reading.Job->TonnePrice) {
        FStatus->setText(QStringLiteral("印刷价格不全（%1）：按每件纸价从低到高排列，"
                                        "放不下的排在最后。")
                             .arg(pricesProblem) +
                         even + searching);
    } else {
        FStatus->setText(QStringLiteral("未填吨价：按用纸面积从少到多排列（任何吨价下顺序都相同），"
                                        "放不下的排在最后；填上吨价才按每件合计排列。") +
                         even + searching);
    }
    updateButtons();
    updateQuote();
}

QuoteWindow* SheetComparisonWindow::quote() const {
    return findChild<QuoteWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

void SheetComparisonWindow::updateQuote() {
    QuoteWindow* const open = quote();
    if (open == nullptr || !FJob || FStale) {
        return;
    }
    const std::vector<PressSheet> sheets = sheetsToCompare();
    const QString key = sheetKey(open->sheet());
    if (std::none_of(sheets.begin(), sheets.end(),
                     [&key](const PressSheet& s) { return sheetKey(s) == key; })) {
        open->setProblem(QStringLiteral("报价单的上机纸已从选纸比较中删除"));
        return;
    }
    open->setJob(*FJob, open->sheet(), sheets, jobLines(), FBlocked);
}

TextTable SheetComparisonWindow::jobLines() const {
    TextTable lines;
    for (const auto& line : exportedTable()) {
        if (line.empty()) {
            break;
        }
        lines.push_back(line);
    }
    return lines;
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

bool SheetComparisonWindow::refuseStaleTable(const QString& what) {
    if (!FStale && FBlocked.isEmpty()) {
        return false;
    }
    FStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
    if (FStale) {
        // Figures of an input no longer shown would be pasted as if current.
        FStatus->setText(QStringLiteral("未%1：有输入无法读取，表格仍是上次可读输入的结果。"
                                        "请先改正标红的输入。")
                             .arg(what));
    } else {
        // Totals that leave a line out would be pasted as if complete.
        FStatus->setText(QStringLiteral("未%1：%2。其他、合计、每件合计待更正，请先改正标红的其他费用。")
                             .arg(what, FBlocked));
    }
    return true;
}

TextTable SheetComparisonWindow::exportedTable() const {
    const LayoutInputs in = FForm->layoutInputs();
    const auto text = [](const QString& t) { return t.toStdString(); };
    QString extras;
    for (const ExtraCostTexts& line : extraCostTexts()) {
        QString unit = QString::fromStdString(ExtraUnitText(line.Unit));
        unit.remove(0, 1); // 每件 -> 元/件
        // An empty amount is read as 0, and said so.
        const auto amount = [](const std::string& typed) {
            const QString text = QString::fromStdString(typed).trimmed();
            return text.isEmpty() ? QStringLiteral("0") : text;
        };
        extras += QStringLiteral("%1%2 %3 元 + %4 元/%5")
                      .arg(extras.isEmpty() ? QString() : QStringLiteral("；"),
                           QString::fromStdString(line.Name), amount(line.Fixed),
                           amount(line.Rate), unit);
    }
    // The job first, so a pasted table can be checked later.
    TextTable table{
        {"印件", text(QStringLiteral("%1×%2 毫米，出血 %3 毫米，纵向咬口 %4 毫米，横向咬口 %5 毫米")
                          .arg(in.PA)
                          .arg(in.PB)
                          .arg(in.BL)
                          .arg(in.GL)
                          .arg(in.GW))},
        {"数量", text(FQuantity->text())},
        {"加放率（%）", text(FSpoilage->text())},
        {"校版张数", text(FMakeReady->text())},
        {"克重", text(FGrammage->text())},
        {"吨价", text(FTonnePrice->text())},
        {"印刷", text(QStringLiteral("正面 %1 色，背面 %2 色，%3")
                          .arg(FFrontColours->currentText(), FBackColours->currentText(),
                               FMethod->currentText()))},
        {"其他费用", text(extras.isEmpty() ? QStringLiteral("无") : extras)},
        {"排列", text(FStatus->text())},
        // A pasted table is read later: it says how its printing was charged.
        {"印刷计价", text(FPrices->conventionsText())},
        {},
    };
    const bool printed = !FRows.empty() && FRows.front().Printed;
    table.push_back(ComparisonHeader(printed));
    for (const ComparisonRow& row : FRows) {
        table.push_back(ComparisonCells(row));
    }
    return table;
}

void SheetComparisonWindow::copyTable() {
    if (refuseStaleTable(QStringLiteral("复制"))) {
        return;
    }
    const TextTable table = exportedTable();
    auto* data = new QMimeData;
    data->setHtml(QString::fromStdString(HtmlTable(table)));
    data->setText(QString::fromStdString(TabSeparatedText(table)));
    QApplication::clipboard()->setMimeData(data);
}

void SheetComparisonWindow::exportCsv() {
    const QString path =
        askSavePath(this, QStringLiteral("导出 CSV"), QStringLiteral("选纸比较.csv"),
                    QStringLiteral("CSV 文件 (*.csv)"));
    if (!path.isEmpty()) {
        exportCsvTo(path);
    }
}

void SheetComparisonWindow::exportCsvTo(const QString& path) {
    if (refuseStaleTable(QStringLiteral("导出"))) {
        return;
    }
    writeFileOrSay(this, QStringLiteral("导出 CSV"), path,
                   QByteArray::fromStdString(CsvText(exportedTable())));
}

void SheetComparisonWindow::makeQuote() {
    const int row = selectedRow();
    if (row < 0 || !FJob || !FRows[std::size_t(row)].Fits() ||
        refuseStaleTable(QStringLiteral("做报价单"))) {
        return;
    }
    QuoteWindow* open = quote();
    if (open == nullptr) {
        open = new QuoteWindow(this);
    }
    open->setJob(*FJob, FRows[std::size_t(row)].Sheet, sheetsToCompare(), jobLines());
    open->show();
    open->raise();
    open->activateWindow();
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
    const QString key = sheetKey(sheet);
    // A size already added is selected rather than listed twice.
    if (std::none_of(FAdded.begin(), FAdded.end(),
                     [&key](const PressSheet& s) { return sheetKey(s) == key; })) {
        FAdded.push_back(sheet);
    }
    FAddedLength->clear();
    FAddedWidth->clear();
    FTable->clearSelection();
    recompute();
    for (std::size_t r = 0; r < FRows.size(); ++r) {
        if (sheetKey(FRows[r].Sheet) == key) {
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
    const QString key = sheetKey(FRows[std::size_t(row)].Sheet);
    FAdded.erase(std::remove_if(FAdded.begin(), FAdded.end(),
                                [&key](const PressSheet& s) { return sheetKey(s) == key; }),
                 FAdded.end());
    // With a field unreadable the table is not recomputed: take the row out
    // of what it shows all the same.
    FRows.erase(FRows.begin() + row);
    FTable->removeRow(row);
    recompute();
    updateButtons();
}

SheetComparisonWindow* sheetComparison(TFrmCal* form) {
    auto* window = form->findChild<SheetComparisonWindow*>(QString(), Qt::FindDirectChildrenOnly);
    return window != nullptr ? window : new SheetComparisonWindow(form);
}

void attachSheetComparison(TFrmCal* form) {
    QObject::connect(form, &TFrmCal::sheetComparisonRequested, form,
                     [form] { sheetComparison(form)->open(); });
}

} // namespace tolvane
