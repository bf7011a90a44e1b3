#include "sheet_comparison_window.h"

#include "UntCal.h"
#include "comparison_table.h"
#include "guillotine_counts.h"
#include "message_boxes.h"
#include "print_prices_editor.h"
#include "quote_window.h"
#include "sheet_comparison_internal.h"
#include "table_text.h"
#include "turned_sheet_window.h"
#include "window_parts.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tolvane {

using namespace sheet_comparison_detail;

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
    createJobActions(actions);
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
                              FPaperName,
                              FZhengduGrain,
                              FDaduGrain,
                              FCurrentGrain,
                              FTakeOffer,
                              FTable,
                              FUse,
                              FCopy,
                              FExportCsv,
                              FQuote,
                              findChild<QWidget*>(QStringLiteral("SaveJobButton")),
                              findChild<QWidget*>(QStringLiteral("OpenJobButton")),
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

SheetComparisonWindow* sheetComparison(TFrmCal* form) {
    auto* window = form->findChild<SheetComparisonWindow*>(QString(), Qt::FindDirectChildrenOnly);
    return window != nullptr ? window : new SheetComparisonWindow(form);
}

void attachSheetComparison(TFrmCal* form) {
    QObject::connect(form, &TFrmCal::sheetComparisonRequested, form,
                     [form] { sheetComparison(form)->open(); });
}

} // namespace tolvane
