#include "preview_menu.h"

#include "UntCal.h"
#include "cutting_sheet_view.h"
#include "message_boxes.h"
#include "sheet_dialogs.h"
#include "sheet_files.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QShortcut>
#include <QStandardPaths>

namespace tolvane {

PreviewMenu::PreviewMenu(TFrmCal* form)
    : QObject(form), FForm(form), FMenu(new QMenu(form)),
      FCompare(FMenu->addAction(QStringLiteral("选纸比较…"))),
      FCopy(FMenu->addAction(QStringLiteral("复制排版图"))),
      FPrint(FMenu->addAction(QStringLiteral("打印排版图…"))),
      FExport(FMenu->addAction(QStringLiteral("导出 PDF…"))),
      FExportCsv(FMenu->addAction(QStringLiteral("导出刀序 CSV…"))),
      FExportJdf(FMenu->addAction(QStringLiteral("导出裁切 JDF…"))),
      FLiftSettings(FMenu->addAction(QStringLiteral("叠料设置…"))) {
    setObjectName(QStringLiteral("PreviewMenu"));
    FMenu->setObjectName(QStringLiteral("PreviewMenu"));
    // 书刊报价 beside 选纸比较; the application opens its window.
    QAction* book = new QAction(QStringLiteral("书刊报价…"), FMenu);
    FMenu->insertAction(FCopy, book);
    book->setObjectName(QStringLiteral("BookEstimate"));
    book->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    form->addAction(book);
    // 报价记录 beside them, for the quotes given; the application opens it.
    QAction* records = new QAction(QStringLiteral("报价记录…"), FMenu);
    FMenu->insertAction(FCopy, records);
    records->setObjectName(QStringLiteral("QuoteRecords"));
    records->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    form->addAction(records);
    FMenu->insertSeparator(FCopy);
    FCompare->setObjectName(QStringLiteral("CompareSheets"));
    // The entry's key works wherever the focus is on the layout page, and
    // only there; the menu shows it beside the entry.
    FCompare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    form->addAction(FCompare);
    const auto onLayoutPage = [this, book, records] {
        FCompare->setEnabled(FForm->PageControl1->currentWidget() == FForm->TabSheet1);
        book->setEnabled(FCompare->isEnabled());
        records->setEnabled(FCompare->isEnabled());
    };
    onLayoutPage();
    connect(form->PageControl1, &QTabWidget::currentChanged, this, onLayoutPage);
    connect(FCompare, &QAction::triggered, this,
            [this] { deliverEvent(FForm, [this] { compareSheets(); }); });
    FCopy->setObjectName(QStringLiteral("CopyCuttingSheet"));
    FPrint->setObjectName(QStringLiteral("PrintCuttingSheet"));
    FExport->setObjectName(QStringLiteral("ExportCuttingSheetPdf"));
    FExportCsv->setObjectName(QStringLiteral("ExportCutProgramCsv"));
    FExportJdf->setObjectName(QStringLiteral("ExportCutJdf"));
    FMenu->insertSeparator(FLiftSettings);
    FLiftSettings->setObjectName(QStringLiteral("CutLiftSettings"));
    // The menu's actions are delivered from the event loop, so each runs
    // guarded as the window's own handlers do.
    connect(FCopy, &QAction::triggered, this,
            [this] { deliverEvent(FForm, [this] { copyPicture(); }); });
    connect(FPrint, &QAction::triggered, this,
            [this] { deliverEvent(FForm, [this] { printSheet(); }); });
    connect(FExport, &QAction::triggered, this,
            [this] { deliverEvent(FForm, [this] { exportPdf(); }); });
    connect(FExportCsv, &QAction::triggered, this,
            [this] { deliverEvent(FForm, [this] { exportCsv(); }); });
    connect(FExportJdf, &QAction::triggered, this,
            [this] { deliverEvent(FForm, [this] { exportJdf(); }); });
    connect(FLiftSettings, &QAction::triggered, this,
            [this] { deliverEvent(FForm, [this] { setUpLift(); }); });

    form->Panel1->installEventFilter(this);
    form->installEventFilter(this);
    // Shift+F10 asks the focused control for its context menu, as the Menu
    // key does: a field opens its own, anything else on the page ours.
    auto* shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), form);
    connect(shiftF10, &QShortcut::activated, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || focus->window() != FForm) {
            focus = FForm;
        }
        const QPoint pos = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, focus->mapToGlobal(pos));
        QApplication::sendEvent(focus, &event);
    });
}

bool PreviewMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu) {
        return false;
    }
    auto* request = static_cast<QContextMenuEvent*>(event);
    if (watched == FForm->Panel1) {
        popup(request->globalPos());
        return true;
    }
    // A keyboard request that no control on the layout page took.
    if (watched == FForm && request->reason() == QContextMenuEvent::Keyboard &&
        FForm->PageControl1->currentWidget() == FForm->TabSheet1) {
        popup(FForm->Panel1->mapToGlobal(FForm->Panel1->rect().center()));
        return true;
    }
    return false;
}

void PreviewMenu::popup(const QPoint& globalPos) {
    const bool shown = FForm->shownLayout().has_value();
    for (QAction* action : {FCopy, FPrint, FExport, FExportCsv, FExportJdf}) {
        action->setEnabled(shown);
    }
    FMenu->popup(globalPos);
}

void PreviewMenu::compareSheets() {
    Q_EMIT FForm->sheetComparisonRequested();
}

std::optional<CuttingSheetPage> PreviewMenu::currentPage() const {
    if (!FForm->shownLayout()) {
        return std::nullopt;
    }
    return cuttingSheetPage(*FForm->shownLayout(), FForm->showingGuillotine(), FForm->font(),
                            FLift);
}

void PreviewMenu::setUpLift() {
    if (const auto lift = sheetDialogs().askLift(FForm, FLift)) {
        FLift = *lift;
    }
}

void PreviewMenu::copyPicture() {
    if (const auto page = currentPage()) {
        QApplication::clipboard()->setImage(cuttingSheetPicture(*page));
    }
}

void PreviewMenu::printSheet() {
    const auto page = currentPage();
    if (!page) {
        return;
    }
    if (!sheetDialogs().printerAvailable()) {
        if (messageBoxes().offer(
                FForm, QStringLiteral("打印排版图"),
                QStringLiteral("这台电脑上没有打印机（PDF 打印机不算），"
                               "无法打印排版图。\n"
                               "可以把它导出为 PDF 文件，在有打印机的电脑上打印。"),
                QStringLiteral("导出 PDF…"))) {
            exportPdf();
        }
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("印刷开版"));
    printer.setCreator(QStringLiteral("Tolvane"));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    if (!sheetDialogs().choosePrinter(FForm, printer)) {
        return;
    }
    if (!drawCuttingSheet(printer, *page)) {
        const QString target = printer.outputFileName().isEmpty()
                                   ? printer.printerName()
                                   : QDir::toNativeSeparators(printer.outputFileName());
        messageBoxes().showError(FForm, QStringLiteral("打印排版图"),
                                 QStringLiteral("无法打印排版图：“%1”没有接受这份作业。\n"
                                                "请检查打印机或输出文件，然后再试一次。")
                                     .arg(target));
    }
}

void PreviewMenu::exportPdf() {
    if (const auto page = currentPage()) {
        saveFile(*page, QStringLiteral("导出 PDF"), QStringLiteral("pdf"),
                 &SheetDialogs::savePdfPath, writeCuttingSheetPdf);
    }
}

void PreviewMenu::exportCsv() {
    const auto page = currentPage();
    if (!page) {
        return;
    }
    const QString caption = QStringLiteral("导出刀序 CSV");
    // 刀 counts strokes, as the sheet's totals do; the cap is on the cuts of
    // single stocks, which is what a CSV runs to.
    if (!page->Program.Listed) {
        messageBoxes().showError(FForm, caption,
                                 QStringLiteral("这一版约需 %1 刀（逐料裁切 %2 次），多于 %3 次，"
                                                "刀序不逐刀列出，无法导出。")
                                     .arg(page->Program.Strokes)
                                     .arg(page->Program.CutCount)
                                     .arg(MostListedCuts));
        return;
    }
    saveFile(*page, caption, QStringLiteral("csv"), &SheetDialogs::saveCsvPath, writeCutProgramCsv);
}

void PreviewMenu::exportJdf() {
    const auto page = currentPage();
    if (!page) {
        return;
    }
    const QString caption = QStringLiteral("导出裁切 JDF");
    if (page->Sheet.Blocks.empty()) {
        messageBoxes().showError(
            FForm, caption, QStringLiteral("这一版纸上排不下一件印品，没有裁切块，无法导出。"));
        return;
    }
    saveFile(*page, caption, QStringLiteral("jdf"), &SheetDialogs::saveJdfPath, writeCutBlocksJdf);
}

void PreviewMenu::saveFile(const CuttingSheetPage& page, const QString& caption,
                           const QString& suffix, AskPath ask, WriteFile write) {
    const QString path = (sheetDialogs().*ask)(FForm, suggestedPath(suffix));
    if (path.isEmpty()) {
        return;
    }
    const QString error = write(page, path);
    if (!error.isEmpty()) {
        messageBoxes().showError(FForm, caption, error);
        return;
    }
    // A folder that refused the file is not offered again.
    FLastFolder = QFileInfo(path).absolutePath();
}

QString PreviewMenu::suggestedPath(const QString& suffix) const {
    QString folder = FLastFolder;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            folder = QDir::homePath();
        }
    }
    const LayoutInputs& in = FForm->shownLayout() ? FForm->shownLayout()->Inputs : LayoutInputs{};
    const QString name = QStringLiteral("印刷开版_%1x%2_%3x%4.%5")
                             .arg(in.SL)
                             .arg(in.SW)
                             .arg(in.PA)
                             .arg(in.PB)
                             .arg(suffix);
    return QDir(folder).filePath(name);
}

} // namespace tolvane
