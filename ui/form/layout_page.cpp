// The sheet-layout page: the calculation command and its preview.

#include "UntCal.h"

#include "guillotine.h"
#include "message_boxes.h"

#include <QShortcut>

namespace tolvane {

namespace {
// Why a count that rests on the strip step is not called certain.
const QString CheckedCountWhy =
    QStringLiteral("大纸小件按条带递推得出：递推的基础已核对，未作证明");
} // namespace

LayoutInputs TFrmCal::layoutInputs() {
    return LayoutInputs{UpDown2->Position(), UpDown3->Position(), UpDown4->Position(),
                        UpDown5->Position(), UpDown1->Position(), UpDown6->Position(),
                        UpDown7->Position()};
}

void TFrmCal::Edit1Change(QObject* /*Sender*/) {
    Button1->Click();
}

void TFrmCal::Button1Click(QObject* /*Sender*/) {
    const LayoutInputs in = layoutInputs();
    DeriveSizes(in, *this);
    if (NeedsConfirmation(in) &&
        !messageBoxes().confirm(this,
                                QStringLiteral("开版数较大，电脑计算速度较慢，是否继续计算？"),
                                QStringLiteral("询问"))) {
        return;
    }
    // A hint left from the last inputs would offer a layout for other sizes.
    FGuillotineSearch->cancel();
    GuillotineHint->hide();
    FGuillotineBlocks.clear();
    FShowingGuillotine = false;
    ClearPreview();
    const OutlineGeometry outline = placeOutline();
    const LayoutResult result = CalculateLayout(in, *this);
    FArrangementBlocks = PreviewBlocks(in, *this, outline);
    Panel1->pieces()->setBlocks(FArrangementBlocks);
    Label1->setCaption(QString::fromStdString(result.Caption));
    FShownLayout = ShownLayout{in, layoutState(), Label1->Caption(), {}, -1, false, {}};
    offerGuillotineLayout(in, outline);
}

void TFrmCal::offerGuillotineLayout(const LayoutInputs& in, const OutlineGeometry& outline) {
    FSearchedInputs = in;
    FSearchedOutline = outline;
    if (const auto layout = FGuillotineSearch->ask(in)) {
        guillotineLayoutFound(*layout);
    }
}

bool TFrmCal::guillotineSearching() const {
    return FGuillotineSearch->busy();
}

void TFrmCal::guillotineLayoutFound(const GuillotineLayout& layout) {
    if (!FShownLayout) {
        return;
    }
    // A count not computed says nothing about the optimum.
    FShownLayout->Optimum = layout.Computed ? layout.Count : -1;
    FShownLayout->OptimumProven = layout.Proven;
    if (layout.Count <= FBestCount) {
        GuillotineHint->hide();
        if (layout.Computed && layout.Count > 0) {
            // A count that rests on the strip step where it is checked, not
            // proven, is said to be so rather than claimed as certain.
            showQuietHint(layout.Proven ? QStringLiteral("已是最多")
                                        : QStringLiteral("应已是最多"));
            if (!layout.Proven) {
                GuillotineHint->setToolTip(CheckedCountWhy);
                GuillotineHint->setAccessibleDescription(CheckedCountWhy);
            }
        }
        return;
    }
    const LayoutInputs& in = FSearchedInputs;
    const OutlineGeometry& outline = FSearchedOutline;
    const std::int32_t L = static_cast<std::int32_t>(FUsableLength);
    const std::int32_t W = static_cast<std::int32_t>(FUsableWidth);
    // Scaled as the arrangement's blocks are: the usable length spans the
    // outline's width, the usable width its height, both moved off the
    // gripper edges.
    const auto scaled = [](std::int64_t mm, std::int64_t pixels, std::int64_t span) {
        return static_cast<std::int32_t>(mm * pixels / span);
    };
    const std::int32_t left = outline.Left + scaled(in.GL, outline.Width, in.SL);
    const std::int32_t top = outline.Top + scaled(in.GW, outline.Height, in.SW);
    FGuillotineBlocks.clear();
    for (const GuillotineBlock& g : layout.Blocks) {
        PieceBlock block;
        block.Rows = g.Rows;
        block.Columns = g.Columns;
        block.CellWidth = scaled(g.PieceWidth, outline.Width, L);
        block.CellHeight = scaled(g.PieceHeight, outline.Height, W);
        block.FirstLeft = left + scaled(g.Left, outline.Width, L);
        block.FirstTop = top + scaled(g.Top, outline.Height, W);
        FGuillotineBlocks.push_back(block);
    }
    FShownLayout->Guillotine = layout;
    QPalette palette = GuillotineHint->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    GuillotineHint->setPalette(palette);
    GuillotineHint->setCursor(Qt::PointingHandCursor);
    describeGuillotineHint();
    GuillotineHint->show();
}

void TFrmCal::guillotineStillSearching() {
    showQuietHint(QStringLiteral("正在计算另一种切法……"));
}

void TFrmCal::showQuietHint(const QString& text) {
    QPalette palette = GuillotineHint->palette();
    palette.setColor(QPalette::WindowText, Qt::gray);
    GuillotineHint->setPalette(palette);
    GuillotineHint->setCursor(Qt::ArrowCursor);
    GuillotineHint->setCaption(text);
    GuillotineHint->setAccessibleName(text);
    GuillotineHint->setToolTip(QString());
    GuillotineHint->setAccessibleDescription(QString());
    GuillotineHint->show();
}

void TFrmCal::guillotineGainsFound(const std::vector<LayoutGain>& gains) {
    if (!FShownLayout) {
        return;
    }
    FShownLayout->Gains = gains;
    if (FGuillotineBlocks.empty() && !GuillotineHint->isVisible() && !gains.empty()) {
        showQuietHint(QStringLiteral("可多排"));
    }
    if (!GuillotineHint->isVisible()) {
        return;
    }
    if (FGuillotineBlocks.empty()) {
        // The gains follow the reason a quiet "应已是最多" gives, not replace it.
        QStringList lines;
        if (FShownLayout->Optimum > 0 && !FShownLayout->OptimumProven) {
            lines << CheckedCountWhy;
        }
        if (!gains.empty()) {
            lines << QStringLiteral("可多排：");
        }
        for (const LayoutGain& gain : gains) {
            lines << QString::fromStdString(GainText(gain));
        }
        GuillotineHint->setToolTip(lines.join(QLatin1Char('\n')));
        GuillotineHint->setAccessibleDescription(lines.join(QLatin1Char('\n')));
    } else {
        describeGuillotineHint();
    }
}

void TFrmCal::GuillotineHintClick(QObject* /*Sender*/) {
    if (FGuillotineBlocks.empty()) {
        return;
    }
    FShowingGuillotine = !FShowingGuillotine;
    Panel1->pieces()->setBlocks(FShowingGuillotine ? FGuillotineBlocks : FArrangementBlocks);
    describeGuillotineHint();
}

void TFrmCal::describeGuillotineHint() {
    // The result line keeps the arrangement's count, so the hint has to say
    // when the preview shows something else. The hint is shown only with a
    // guillotine layout on record.
    const std::int64_t count = FShownLayout->Guillotine.Count;
    const QString hint =
        FShowingGuillotine
            ? QStringLiteral("提示：正在显示另一种切法（%1 张），单击返回").arg(count)
            : QStringLiteral("提示：另一种切法可开 %1 张").arg(count);
    const QString key = GuillotineHintKey->key().toString(QKeySequence::NativeText);
    GuillotineHint->setCaption(hint);
    GuillotineHint->setAccessibleName(hint);
    QStringList tip{FShowingGuillotine ? QStringLiteral("单击或按 %1 返回原切法").arg(key)
                                       : QStringLiteral("单击或按 %1 显示这种切法").arg(key)};
    QStringList gains;
    for (const LayoutGain& gain : FShownLayout->Gains) {
        gains << QString::fromStdString(GainText(gain));
    }
    if (!gains.isEmpty()) {
        tip << QStringLiteral("可多排：") << gains;
    }
    // What the pieces cost in work, where the programs are quick to plan.
    tip << quickWorkLines(*FShownLayout);
    GuillotineHint->setToolTip(tip.join(QLatin1Char('\n')));
    GuillotineHint->setAccessibleDescription(
        gains.isEmpty() ? QString()
                        : (QStringLiteral("可多排：\n") + gains.join(QLatin1Char('\n'))));
}

void TFrmCal::ClearPreview() {
    Panel1->pieces()->clear();
    FShownLayout.reset();
}

OutlineGeometry TFrmCal::placeOutline() {
    const OutlineGeometry outline =
        PlaceOutline(Panel1->width(), Panel1->height(), UpDown2->Position(), UpDown3->Position());
    if (MShape->parentWidget() != Panel1) {
        MShape->setParent(Panel1);
        MShape->show();
    }
    MShape->setGeometry(outline.Left, outline.Top, outline.Width, outline.Height);
    Panel1->keepPiecesOnTop();
    return outline;
}

} // namespace tolvane
