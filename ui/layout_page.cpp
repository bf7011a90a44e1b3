// The sheet-layout page: the calculation command and its preview.

#include "UntCal.h"

#include "message_boxes.h"

namespace tolvane {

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
    ClearPreview();
    const OutlineGeometry outline = placeOutline();
    const LayoutResult result = CalculateLayout(in, *this);
    Panel1->pieces()->setBlocks(PreviewBlocks(in, *this, outline));
    Label1->setCaption(QString::fromStdString(result.Caption));
}

void TFrmCal::ClearPreview() {
    Panel1->pieces()->clear();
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
