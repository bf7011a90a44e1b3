#include "turned_sheet_window.h"

#include "message_boxes.h"
#include "sheet_dialogs.h"
#include "sheet_files.h"
#include "turned_sheet.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tolvane {

TurnedSheetWindow::TurnedSheetWindow(QWidget* parent, CuttingSheetPage page)
    : QDialog(parent), FPage(std::move(page)) {
    setObjectName(QStringLiteral("TurnedSheet"));
    const QString method = *FPage.Turning == PrintMethod::WorkAndTumble ? QStringLiteral("天地翻")
                                                                        : QStringLiteral("自翻版");
    setWindowTitle(QStringLiteral("%1整张排版图 - Tolvane").arg(method));
    setAccessibleName(QStringLiteral("%1整张排版图").arg(method));

    // As large as the screen leaves room for, and no larger than is sharp.
    const QRect screen =
        (parent != nullptr ? parent->screen() : QApplication::primaryScreen())->availableGeometry();
    const double fit = std::min((screen.width() - 80) / (PageLength / 25.4),
                                (screen.height() - 140) / (PageWidth / 25.4));
    const int dotsPerInch = std::clamp(int(std::floor(fit)), 72, 120);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("TurnedSheetPicture"));
    picture->setPixmap(QPixmap::fromImage(cuttingSheetPicture(FPage, dotsPerInch)));
    picture->setAccessibleName(QStringLiteral("排版图"));
    picture->setAccessibleDescription(FPage.ResultLine);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(picture);
    scroll->setAlignment(Qt::AlignCenter);

    auto* copy = new QPushButton(QStringLiteral("复制排版图"), this);
    copy->setObjectName(QStringLiteral("CopyTurnedSheet"));
    auto* pdf = new QPushButton(QStringLiteral("导出 PDF…"), this);
    pdf->setObjectName(QStringLiteral("ExportTurnedSheetPdf"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("CloseTurnedSheet"));
    connect(copy, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { copyPicture(); }); });
    connect(pdf, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { exportPdf(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(pdf);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(scroll, 1);
    column->addLayout(buttons);

    const QSize wanted = picture->sizeHint() + QSize(40, 80);
    resize(std::min(wanted.width(), screen.width()), std::min(wanted.height(), screen.height()));
}

void TurnedSheetWindow::copyPicture() {
    QApplication::clipboard()->setImage(cuttingSheetPicture(FPage));
}

void TurnedSheetWindow::exportPdf() {
    const LayoutInputs& in = FPage.Inputs;
    const QString name =
        QStringLiteral("%1_%2x%3_%4x%5.pdf")
            .arg(*FPage.Turning == PrintMethod::WorkAndTumble ? QStringLiteral("天地翻")
                                                              : QStringLiteral("自翻版"))
            .arg(in.SL)
            .arg(in.SW)
            .arg(in.PA)
            .arg(in.PB);
    const QString path = sheetDialogs().savePdfPath(this, QDir::home().filePath(name));
    if (path.isEmpty()) {
        return;
    }
    const QString error = writeCuttingSheetPdf(FPage, path);
    if (!error.isEmpty()) {
        messageBoxes().showError(this, QStringLiteral("导出 PDF"), error);
    }
}

TurnedSheetWindow* showTurnedSheet(QWidget* parent, const LayoutInputs& whole, PrintMethod method) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<CuttingSheetPage> page;
    try {
        page = turnedSheetPage(whole, method, parent->font());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    delete parent->findChild<TurnedSheetWindow*>(QString(), Qt::FindDirectChildrenOnly);
    auto* window = new TurnedSheetWindow(parent, std::move(*page));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace tolvane
