#include "book_window.h"

#include "UntCal.h"
#include "book_text.h"
#include "message_boxes.h"
#include "numeric.h"
#include "print_prices_editor.h"
#include "quote_window.h"
#include "sheet_comparison_window.h"
#include "window_parts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tolvane {

namespace {

// Why a field's text was not taken, shown as its tooltip; its hint when it was.
const char* const HintProperty = "hint";

std::string text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

QString qText(const std::string& s) {
    return QString::fromStdString(s);
}

// Figures line up on their last digit; the sheet, the plan and the press read from the left.
bool isFigureColumn(int column) {
    return column != 0 && column != 2 && column != 6;
}

} // namespace

BookWindow::BookWindow(TFrmCal* form) : QWidget(form, Qt::Window), FForm(form) {
    setObjectName(QStringLiteral("BookWindow"));
    setWindowTitle(QStringLiteral("书刊报价 - Tolvane"));
    setAccessibleName(QStringLiteral("书刊报价"));
    setStyleSheet(QStringLiteral("QLineEdit[invalid=\"true\"] { border: 2px solid #d00000; }"));
    createControls();
    wireEvents();
}

void BookWindow::createControls() {
    const auto field = [this](QGridLayout* grid, int row, int column, const char* name,
                              const QString& caption, const QString& hint, const QString& value) {
        auto* label = new QLabel(caption + QStringLiteral("："), this);
        auto* edit = new QLineEdit(value, this);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("100,000,000")) +
                              12);
        edit->setAccessibleName(caption);
        edit->setProperty(HintProperty, hint);
        edit->setToolTip(hint);
        label->setBuddy(edit);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        return edit;
    };
    const auto choice = [this](QGridLayout* grid, int row, int column, const char* name,
                               const QString& caption, const QStringList& items) {
        auto* label = new QLabel(caption + QStringLiteral("："), this);
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(caption);
        box->addItems(items);
        label->setBuddy(box);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
        return box;
    };
    const auto colours = [this](QGridLayout* grid, int row, int column, const char* front,
                                const char* back, int f, int b) {
        auto* label = new QLabel(QStringLiteral("颜色（正/反）："), this);
        auto* pair = new QHBoxLayout;
        QSpinBox* boxes[2];
        const char* names[] = {front, back};
        const int values[] = {f, b};
        for (int i = 0; i < 2; ++i) {
            boxes[i] = new QSpinBox(this);
            boxes[i]->setObjectName(QLatin1String(names[i]));
            boxes[i]->setAccessibleName(i == 0 ? QStringLiteral("正面色数")
                                               : QStringLiteral("反面色数"));
            boxes[i]->setRange(0, MaxColours);
            boxes[i]->setValue(values[i]);
            pair->addWidget(boxes[i]);
        }
        label->setBuddy(boxes[0]);
        grid->addWidget(label, row, column);
        grid->addLayout(pair, row, column + 1);
        return std::pair{boxes[0], boxes[1]};
    };

    auto* bookBox = new QGroupBox(QStringLiteral("书刊"), this);
    auto* book = new QGridLayout(bookBox);
    QStringList picks{QStringLiteral("自定义")};
    for (const TrimPick& pick : TrimPicks()) {
        picks << QStringLiteral("%1 %2×%3").arg(qText(pick.Name)).arg(pick.Width).arg(pick.Height);
    }
    FTrimPick = choice(book, 0, 0, "TrimPick", QStringLiteral("开本"), picks);
    FTrimWidth = field(book, 0, 2, "TrimWidth", QStringLiteral("成品宽"),
                       QStringLiteral("毫米，书脊到切口"), QStringLiteral("185"));
    FTrimHeight = field(book, 0, 4, "TrimHeight", QStringLiteral("成品高"),
                        QStringLiteral("毫米，天头到地脚"), QStringLiteral("260"));
    FTrimPick->setCurrentIndex(1);
    FQuantity = field(book, 1, 0, "BookQuantity", QStringLiteral("印数"),
                      QStringLiteral("册，1 到 100,000,000"), QStringLiteral("5000"));
    FPages =
        field(book, 1, 2, "Pages", QStringLiteral("页码（面）"),
              QStringLiteral("内文面数，一页两面；不足四的倍数时补空白页"), QStringLiteral("256"));
    FBinding =
        choice(book, 1, 4, "Binding", QStringLiteral("装订"),
               {qText(BindingName(Binding::SaddleStitch)),
                qText(BindingName(Binding::PerfectBound)), qText(BindingName(Binding::SewnBound))});
    FBinding->setCurrentIndex(1);
    FSelfCover = new QCheckBox(QStringLiteral("自封面"), this);
    FSelfCover->setObjectName(QStringLiteral("SelfCover"));
    FSelfCover->setToolTip(
        QStringLiteral("骑马订：封面是最外一帖的外层，与内文同纸同印，页码加 4 面"));
    book->addWidget(FSelfCover, 1, 6);
    FBleed = field(book, 2, 0, "BookBleed", QStringLiteral("出血"), QStringLiteral("毫米"),
                   QStringLiteral("3"));
    FFlap = field(book, 2, 2, "Flap", QStringLiteral("勒口"),
                  QStringLiteral("毫米，封面每边折进去的宽度；0 为无勒口"), QStringLiteral("0"));
    FMilling = field(book, 2, 4, "Milling", QStringLiteral("铣背"),
                     QStringLiteral("毫米，胶订铣去的书背；空着为 3"), QStringLiteral("3"));

    auto* paperBox = new QGroupBox(QStringLiteral("纸张与印色"), this);
    auto* paper = new QGridLayout(paperBox);
    const QStringList units{QStringLiteral("吨价"), QStringLiteral("令价")};
    paper->addWidget(new QLabel(QStringLiteral("内文"), this), 0, 0);
    FTextName = field(paper, 0, 1, "TextPaperName", QStringLiteral("纸名"),
                      QStringLiteral("报价单上写的纸名"), QStringLiteral("双胶纸"));
    FTextGrammage = field(paper, 0, 3, "TextGrammage", QStringLiteral("克重"),
                          QStringLiteral("克／平方米"), QStringLiteral("80"));
    FTextPrice = field(paper, 0, 5, "TextPrice", QStringLiteral("价格"),
                       QStringLiteral("元／吨，或元／令（500 张全张）"), QStringLiteral("6500"));
    FTextUnit = new QComboBox(this);
    FTextUnit->setObjectName(QStringLiteral("TextPriceUnit"));
    FTextUnit->setAccessibleName(QStringLiteral("内文纸价单位"));
    FTextUnit->addItems(units);
    paper->addWidget(FTextUnit, 0, 7);
    std::tie(FTextFront, FTextBack) = colours(paper, 0, 8, "TextFront", "TextBack", 1, 1);
    paper->addWidget(new QLabel(QStringLiteral("封面"), this), 1, 0);
    FCoverName = field(paper, 1, 1, "CoverPaperName", QStringLiteral("纸名"),
                       QStringLiteral("报价单上写的纸名"), QStringLiteral("铜版纸"));
    FCoverGrammage = field(paper, 1, 3, "CoverGrammage", QStringLiteral("克重"),
                           QStringLiteral("克／平方米"), QStringLiteral("250"));
    FCoverPrice = field(paper, 1, 5, "CoverPrice", QStringLiteral("价格"),
                        QStringLiteral("元／吨，或元／令（500 张全张）"), QStringLiteral("7000"));
    FCoverUnit = new QComboBox(this);
    FCoverUnit->setObjectName(QStringLiteral("CoverPriceUnit"));
    FCoverUnit->setAccessibleName(QStringLiteral("封面纸价单位"));
    FCoverUnit->addItems(units);
    paper->addWidget(FCoverUnit, 1, 7);
    std::tie(FCoverFront, FCoverBack) = colours(paper, 1, 8, "CoverFront", "CoverBack", 4, 0);

    auto* costBox = new QGroupBox(QStringLiteral("加放与后道"), this);
    auto* costs = new QGridLayout(costBox);
    FSpoilage = field(costs, 0, 0, "BookSpoilage", QStringLiteral("加放率（%）"),
                      QStringLiteral("0 到 100，最多两位小数"), QStringLiteral("3"));
    FMakeReady = field(costs, 0, 2, "BookMakeReady", QStringLiteral("校版张数"),
                       QStringLiteral("每帖、封面每次上机另加的张数"), QStringLiteral("100"));
    FFolding = field(costs, 0, 4, "Folding", QStringLiteral("折页"), QStringLiteral("元／帖／千册"),
                     QStringLiteral("15"));
    FGathering = field(costs, 1, 0, "Gathering", QStringLiteral("配页"),
                       QStringLiteral("元／帖／千册"), QStringLiteral("10"));
    FBindPerBook = field(costs, 1, 2, "BindingPerBook", QStringLiteral("装订每本"),
                         QStringLiteral("元／册"), QStringLiteral("0.25"));
    FBindPerSection = field(costs, 1, 4, "BindingPerSection", QStringLiteral("装订每帖"),
                            QStringLiteral("元／帖／册，锁线按帖计"), QStringLiteral("0"));
    FFilm = choice(costs, 2, 0, "Film", QStringLiteral("覆膜"),
                   {QStringLiteral("不覆膜"), QStringLiteral("覆哑膜"), QStringLiteral("覆光膜")});
    FFilm->setCurrentIndex(1);
    FLamination = field(costs, 2, 2, "Lamination", QStringLiteral("覆膜单价"),
                        QStringLiteral("元／平方米封面（不含出血）"), QStringLiteral("0.6"));
    FPresses = new QLabel(this);
    FPresses->setObjectName(QStringLiteral("BookPresses"));
    FEditPrices = namedButton(this, "EditPrintPrices", QStringLiteral("印刷价格…"));
    costs->addWidget(FPresses, 2, 4);
    costs->addWidget(FEditPrices, 2, 5);

    FTable = new QTableWidget(this);
    FTable->setObjectName(QStringLiteral("BookPlans"));
    FTable->setAccessibleName(QStringLiteral("各上机纸的帖与费用"));
    QStringList header;
    for (const std::string& caption : BookPlanHeader()) {
        header << qText(caption);
    }
    FTable->setColumnCount(int(header.size()));
    FTable->setHorizontalHeaderLabels(header);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setTabKeyNavigation(false);
    FTable->setWordWrap(false);
    FTable->verticalHeader()->setVisible(false);
    FTable->horizontalHeaderItem(2)->setToolTip(QStringLiteral(
        "每帖面数 × 帖数；自翻：一帖的正反面拼在同一块版上，翻面再印；n拼：一张上机纸出几帖"));
    FTable->horizontalHeaderItem(4)->setToolTip(QStringLiteral("页码（含空白页）÷ 开数"));
    FTable->horizontalHeaderItem(5)->setToolTip(
        QStringLiteral("内文用纸，500 张全张为一令，含加放和校版"));

    FDetail = new QLabel(this);
    FDetail->setObjectName(QStringLiteral("BookPlanDetail"));
    FDetail->setWordWrap(true);
    FDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FCover = new QLabel(this);
    FCover->setObjectName(QStringLiteral("BookCover"));
    FCover->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FWarning = new QLabel(this);
    FWarning->setObjectName(QStringLiteral("BookWarning"));
    FWarning->setStyleSheet(QStringLiteral("color: #b00000;"));
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("BookStatus"));
    FUseCover = namedButton(this, "UseCover", QStringLiteral("封面放到第 1 页"));
    FUseCover->setToolTip(QStringLiteral("把封面展开尺寸和出血填到印刷开版页，看一张纸排几个封面"));

    FQuote = namedButton(this, "MakeBookQuote", QStringLiteral("报价单…"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FStatus, 1);
    buttons->addWidget(FUseCover);
    buttons->addWidget(FQuote);
    createJobActions(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bookBox);
    layout->addWidget(paperBox);
    layout->addWidget(costBox);
    layout->addWidget(FTable, 1);
    layout->addWidget(FDetail);
    layout->addWidget(FCover);
    layout->addWidget(FWarning);
    layout->addLayout(buttons);
    resize(1240, 720);
}

void BookWindow::guarded(void (BookWindow::*handler)()) {
    deliverEvent(this, [this, handler] { (this->*handler)(); });
}

void BookWindow::wireEvents() {
    for (QLineEdit* edit :
         {FTrimWidth,    FTrimHeight, FQuantity,    FPages,          FTextName,
          FTextGrammage, FTextPrice,  FCoverName,   FCoverGrammage,  FCoverPrice,
          FBleed,        FFlap,       FMilling,     FSpoilage,       FMakeReady,
          FFolding,      FGathering,  FBindPerBook, FBindPerSection, FLamination}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { guarded(&BookWindow::recompute); });
    }
    // A size typed by hand is no longer the pick's.
    for (QLineEdit* edit : {FTrimWidth, FTrimHeight}) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            const QSignalBlocker quiet(FTrimPick);
            FTrimPick->setCurrentIndex(0);
        });
    }
    connect(FTrimPick, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index <= 0) {
            return;
        }
        const TrimPick& pick = TrimPicks()[std::size_t(index - 1)];
        {
            const QSignalBlocker quietWidth(FTrimWidth);
            FTrimWidth->setText(QString::number(pick.Width));
        }
        FTrimHeight->setText(QString::number(pick.Height));
    });
    for (QComboBox* box : {FBinding, FTextUnit, FCoverUnit, FFilm}) {
        connect(box, &QComboBox::currentIndexChanged, this,
                [this] { guarded(&BookWindow::recompute); });
    }
    connect(FSelfCover, &QCheckBox::toggled, this, [this] { guarded(&BookWindow::recompute); });
    for (QSpinBox* box : {FTextFront, FTextBack, FCoverFront, FCoverBack}) {
        connect(box, &QSpinBox::valueChanged, this, [this] { guarded(&BookWindow::recompute); });
    }
    connect(sheetComparison(FForm)->prices(), &PrintPricesEditor::changed, this, [this] {
        if (isVisible()) {
            guarded(&BookWindow::recompute);
        }
    });
    connect(FEditPrices, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { sheetComparison(FForm)->open(); }); });
    connect(FTable, &QTableWidget::itemSelectionChanged, this,
            [this] { guarded(&BookWindow::showDetail); });
    connect(FUseCover, &QPushButton::clicked, this, [this] { guarded(&BookWindow::useCover); });
    connect(FQuote, &QPushButton::clicked, this, [this] { guarded(&BookWindow::makeQuote); });
}

void BookWindow::open() {
    if (!isVisible()) {
        // Page 3's text paper, when the user has filled it in.
        const QString grammage = FForm->Edit15->text().trimmed();
        const QString pages = FForm->Edit16->text().trimmed();
        if (!grammage.isEmpty() && !pages.isEmpty()) {
            FTextGrammage->setText(grammage);
            FPages->setText(pages);
        }
        recompute();
        if (FTable->rowCount() > 0) {
            FTable->selectRow(0);
        }
        FQuantity->setFocus(Qt::OtherFocusReason);
        FQuantity->selectAll();
    }
    show();
    raise();
    activateWindow();
}

BookTexts BookWindow::texts() const {
    BookTexts t;
    t.TrimWidth = text(FTrimWidth);
    t.TrimHeight = text(FTrimHeight);
    t.Quantity = text(FQuantity);
    t.Pages = text(FPages);
    t.Bind = FBinding->currentIndex() == 0   ? Binding::SaddleStitch
             : FBinding->currentIndex() == 2 ? Binding::SewnBound
                                             : Binding::PerfectBound;
    const auto unit = [](const QComboBox* box) {
        return box->currentIndex() == 1 ? PaperPriceUnit::Ream : PaperPriceUnit::Tonne;
    };
    t.Text = {text(FTextName), text(FTextGrammage), text(FTextPrice), unit(FTextUnit)};
    t.SelfCover = FSelfCover->isChecked();
    t.Cover = {text(FCoverName), text(FCoverGrammage), text(FCoverPrice), unit(FCoverUnit)};
    t.TextFront = FTextFront->value();
    t.TextBack = FTextBack->value();
    t.CoverFront = FCoverFront->value();
    t.CoverBack = FCoverBack->value();
    t.Bleed = text(FBleed);
    t.Flap = text(FFlap);
    t.Milling = text(FMilling);
    t.Spoilage = text(FSpoilage);
    t.MakeReady = text(FMakeReady);
    t.Folding = text(FFolding);
    t.Gathering = text(FGathering);
    t.BindingPerBook = text(FBindPerBook);
    t.BindingPerSection = text(FBindPerSection);
    const bool film = FFilm->currentIndex() > 0;
    t.Lamination = film ? text(FLamination) : std::string();
    t.LaminationName = film ? FFilm->currentText().toStdString() : std::string();
    return t;
}

void BookWindow::mark(QLineEdit* field, const QString& error) {
    const bool invalid = !error.isEmpty();
    if (field->property("invalid").toBool() != invalid) {
        field->setProperty("invalid", invalid);
        // The style sheet picks the property up only when polished again.
        field->style()->unpolish(field);
        field->style()->polish(field);
    }
    field->setToolTip(invalid ? error : field->property(HintProperty).toString());
    field->setAccessibleDescription(field->toolTip());
}

void BookWindow::recompute() {
    FLamination->setEnabled(FFilm->currentIndex() > 0);
    FMilling->setEnabled(FBinding->currentIndex() == 1);
    FSelfCover->setEnabled(FBinding->currentIndex() == 0);
    // Under 自封面 the cover paper is not read, so it is not offered either.
    const bool coverPaper = !(FSelfCover->isEnabled() && FSelfCover->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{FCoverName, FCoverGrammage, FCoverPrice,
                                                      FCoverUnit, FCoverFront, FCoverBack}) {
        w->setEnabled(coverPaper);
    }
    const BookReading reading = ReadBook(texts());
    QLineEdit* const fields[] = {
        FTrimWidth,     FTrimHeight, FQuantity,  FPages,       FTextGrammage,   FTextPrice,
        FCoverGrammage, FCoverPrice, FBleed,     FFlap,        FMilling,        FSpoilage,
        FMakeReady,     FFolding,    FGathering, FBindPerBook, FBindPerSection, FLamination,
    };
    for (QLineEdit* f : fields) {
        mark(f, QString());
    }
    for (const BookFieldError& error : reading.Errors) {
        mark(fields[std::size_t(error.Field)], qText(error.Message));
    }
    PrintPricesEditor* prices = sheetComparison(FForm)->prices();
    const std::vector<Press>& presses = prices->readablePresses();
    FPresses->setText(QStringLiteral("印刷机 %1 台").arg(presses.size()));
    if (!reading.Job) {
        FStatus->setText(qText(reading.Errors.front().Message));
        showUnreadable();
        return;
    }
    BookJob job = *reading.Job;
    const LayoutInputs page = FForm->layoutInputs();
    job.GripperLength = page.GL;
    job.GripperWidth = page.GW;
    job.Presses = presses;
    job.Conventions = prices->conventions();
    showEstimate(job);
}

void BookWindow::showUnreadable() {
    FJob.reset();
    FEstimate.reset();
    // The sheets stay, their figures do not: nothing stale is read as current.
    for (int r = 0; r < FTable->rowCount(); ++r) {
        for (int c = 1; c < FTable->columnCount(); ++c) {
            if (QTableWidgetItem* cell = FTable->item(r, c)) {
                cell->setText(QStringLiteral("—"));
            }
        }
    }
    FCover->setText(QStringLiteral("封面：—"));
    FDetail->clear();
    FWarning->clear();
    FUseCover->setEnabled(false);
    FQuote->setEnabled(false);
}

void BookWindow::showEstimate(const BookJob& job) {
    FEstimate = EstimateBook(job, BookSheets());
    FJob = job;
    FTable->setRowCount(int(FEstimate->Plans.size()));
    for (int r = 0; r < int(FEstimate->Plans.size()); ++r) {
        const std::vector<std::string> cells =
            BookPlanCells(job, *FEstimate, FEstimate->Plans[std::size_t(r)]);
        for (int c = 0; c < int(cells.size()); ++c) {
            QTableWidgetItem* cell = FTable->item(r, c);
            if (cell == nullptr) {
                cell = new QTableWidgetItem;
                cell->setTextAlignment(Qt::AlignVCenter |
                                       (isFigureColumn(c) ? Qt::AlignRight : Qt::AlignLeft));
                FTable->setItem(r, c, cell);
            }
            cell->setText(qText(cells[std::size_t(c)]));
        }
        // The 帖 of the row, each run on its press, under the pointer.
        QStringList detail;
        for (const std::string& line : BookPlanDetail(job, FEstimate->Plans[std::size_t(r)])) {
            detail << qText(line);
        }
        for (int c = 0; c < int(cells.size()); ++c) {
            FTable->item(r, c)->setToolTip(detail.join(QLatin1Char('\n')));
        }
    }
    showDetail();
    FTable->resizeColumnsToContents();
    // "自封面：…" names itself; a cover of its own is introduced as such.
    FCover->setText((FEstimate->Common.SelfCover ? QString() : QStringLiteral("封面：")) +
                    qText(BookCoverText(*FEstimate)));
    const BookCover& cover = FEstimate->Common.Cover;
    FWarning->setText(cover.TooThickToStitch
                          ? QStringLiteral("骑马订超过 %1 面或书芯厚于 6 mm，订书机可能订不牢")
                                .arg(StitchMaxPages)
                          : QString());
    const std::int64_t blanks =
        FEstimate->Plans.empty() ? 0 : FEstimate->Plans.front().Sections.Blanks;
    QString status;
    if (job.Presses.empty()) {
        status = QStringLiteral("没有可用的印刷机：在印刷价格里添加");
    } else if (!FEstimate->Plans.empty() && FEstimate->Plans.front().Total) {
        status = QStringLiteral("最省：%1，合计 %2 元")
                     .arg(qText(SheetName(FEstimate->Plans.front().Sheet)),
                          qText(MoneyText(*FEstimate->Plans.front().Total)));
    } else if (!FEstimate->Common.CoverSheet && !FEstimate->Common.SelfCover) {
        status = QStringLiteral("封面没有能印的上机纸和印刷机，合计无法给出");
    } else {
        status = QStringLiteral("没有能印这本书的上机纸和印刷机");
    }
    if (blanks > 0) {
        status += QStringLiteral("；补 %1 面空白页").arg(blanks);
    }
    status +=
        QStringLiteral("；咬口 %1/%2 mm（取自印刷开版页）").arg(job.GripperLength).arg(job.GripperWidth);
    FStatus->setText(status);
    // A cover printed with the text has no spread of its own to lay out.
    FUseCover->setEnabled(!FEstimate->Common.SelfCover);
    FQuote->setEnabled(true);
    updateQuote();
}

void BookWindow::showDetail() {
    const QList<QTableWidgetSelectionRange> ranges = FTable->selectedRanges();
    const int row = ranges.isEmpty() ? -1 : ranges.front().topRow();
    if (!FEstimate || !FJob || row < 0 || row >= int(FEstimate->Plans.size())) {
        FDetail->clear();
        return;
    }
    const BookPlan& plan = FEstimate->Plans[std::size_t(row)];
    QStringList lines;
    for (const std::string& line : BookPlanDetail(*FJob, plan)) {
        lines << qText(line);
    }
    FDetail->setText(lines.isEmpty() ? QString()
                                     : qText(SheetName(plan.Sheet)) + QStringLiteral("：") +
                                           lines.join(QStringLiteral("；")));
}

void BookWindow::setPagePiece(const QString& length, const QString& width, const QString& bleed) {
    TEdit* const fields[] = {FForm->Edit3, FForm->Edit4, FForm->Edit5};
    const QString texts[] = {length, width, bleed};
    TNotifyEvent handlers[3];
    for (int i = 0; i < 3; ++i) {
        handlers[i] = std::exchange(fields[i]->OnChange, nullptr);
    }
    for (int i = 0; i < 3; ++i) {
        fields[i]->setText(texts[i]);
    }
    for (int i = 0; i < 3; ++i) {
        fields[i]->OnChange = std::move(handlers[i]);
    }
}

void BookWindow::useCover() {
    if (!FEstimate || !FJob) {
        return;
    }
    const BookCover& cover = FEstimate->Common.Cover;
    // Page 1 adds the bleed itself: the spread goes there trimmed, rounded
    // up to the millimetre its fields take.
    const std::int64_t trimmed = cover.SpreadWidth.Units - 200 * std::int64_t(FJob->Bleed);
    const QString length = QString::number((trimmed + 99) / 100);
    const QString width = QString::number(FJob->TrimHeight);
    const QString bleed = QString::number(FJob->Bleed);
    FForm->PageControl1->setCurrentWidget(FForm->TabSheet1);
    const QString before[] = {FForm->Edit3->text(), FForm->Edit4->text(), FForm->Edit5->text()};
    setPagePiece(length, width, bleed);
    const LayoutInputs in = FForm->layoutInputs();
    FForm->Button1->Click();
    const auto& shown = FForm->shownLayout();
    const bool calculated = shown && shown->Inputs.PA == in.PA && shown->Inputs.PB == in.PB &&
                            shown->Inputs.BL == in.BL;
    if (NeedsConfirmation(in) && !calculated) {
        // 取消: the page keeps the piece it shows.
        setPagePiece(before[0], before[1], before[2]);
    }
    FForm->raise();
    FForm->activateWindow();
}

QuoteWindow* BookWindow::quote() const {
    return findChild<QuoteWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

void BookWindow::makeQuote() {
    if (!FEstimate || FEstimate->Plans.empty()) {
        return;
    }
    const QList<QTableWidgetSelectionRange> ranges = FTable->selectedRanges();
    const int row = ranges.isEmpty() ? 0 : ranges.front().topRow();
    FQuoteSheet =
        FEstimate->Plans[std::size_t(std::clamp(row, 0, int(FEstimate->Plans.size()) - 1))].Sheet;
    QuoteWindow* window = quote();
    if (window == nullptr) {
        window = new QuoteWindow(this);
        window->setObjectName(QStringLiteral("BookQuote"));
        window->setWindowTitle(QStringLiteral("书刊报价单 - Tolvane"));
        window->setJobDocument(BookJobKind, [this] { return jobDocument(); });
    }
    window->forgetEarlier();
    updateQuote();
    window->show();
    window->raise();
    window->activateWindow();
}

void BookWindow::updateQuote() {
    QuoteWindow* window = quote();
    if (window == nullptr || !FJob || !FEstimate) {
        return;
    }
    const BookJob job = *FJob;
    const PressSheet sheet = FQuoteSheet;
    std::string plan;
    for (const BookPlan& p : FEstimate->Plans) {
        if (p.Sheet.Kind == sheet.Kind && p.Sheet.Parts == sheet.Parts && p.Folds()) {
            plan = IntToStr(p.Imposition) + "开，" + SectionPlanText(p.Sections);
            if (p.Sections.Blanks > 0) {
                plan += "，空白 " + IntToStr(p.Sections.Blanks) + " 面";
            }
        }
    }
    const BookCover& cover = FEstimate->Common.Cover;
    std::string coverLine = "展开 " + DecimalText(cover.SpreadWidth) + "×" +
                            IntToStr(cover.SpreadHeight) + " mm（含出血），书脊 " +
                            DecimalText(cover.Spine) + " mm";
    if (FEstimate->Common.SelfCover) {
        coverLine = "自封面，与内文同纸同印，计入页码 4 面";
    } else if (const auto& best = FEstimate->Common.CoverSheet) {
        coverLine += "，" + SheetName(best->Sheet) + " 每张 " + IntToStr(best->PerSheet) + " 个";
    }
    const TextTable lines{
        {"书刊", BookDescription(job)},
        {"内文上机纸", SheetName(sheet) + (plan.empty() ? std::string() : "，" + plan)},
        {"封面", coverLine},
    };
    QuoteWindow::Source source;
    source.Header = BookQuoteHeader();
    source.FigureColumns = BookQuoteFigures;
    source.Unit = QStringLiteral("册");
    source.Lines = [job, sheet](const std::vector<std::int64_t>& quantities) {
        return BookQuoteLines(job, sheet, quantities);
    };
    window->setDescription(QString::fromStdString(BookDescription(job)));
    window->setSource(source, lines);
}

BookWindow* bookWindow(TFrmCal* form) {
    auto* window = form->findChild<BookWindow*>(QString(), Qt::FindDirectChildrenOnly);
    return window != nullptr ? window : new BookWindow(form);
}

void attachBookWindow(TFrmCal* form) {
    // The preview menu's entry; its shortcut works on the layout page.
    if (auto* action = form->findChild<QAction*>(QStringLiteral("BookEstimate"))) {
        QObject::connect(action, &QAction::triggered, form,
                         [form] { deliverEvent(form, [form] { bookWindow(form)->open(); }); });
    }
}

} // namespace tolvane
