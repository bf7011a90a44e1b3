// The paper-price page. Captions are written the moment the core hands them
// over, so a run that fails leaves exactly those written before the fault.

#include "UntCal.h"

#include "paper_price.h"

namespace tolvane {

void TFrmCal::Button2Click(QObject* /*Sender*/) {
    const PaperPriceInputs in{UpDown8->Position(), UpDown9->Position(),
                              Edit10->text().toStdString(), Edit11->text().toStdString(),
                              Edit12->text().toStdString()};
    CalculatePaperPrice(in, [this](PaperLabel label, const std::string& caption) {
        TLabel* target = nullptr;
        switch (label) {
        case PaperLabel::Label14:
            target = Label14;
            break;
        case PaperLabel::Label15:
            target = Label15;
            break;
        case PaperLabel::Label16:
            target = Label16;
            break;
        case PaperLabel::Label17:
            target = Label17;
            break;
        case PaperLabel::Label18:
            target = Label18;
            break;
        case PaperLabel::Label19:
            target = Label19;
            break;
        }
        target->setCaption(QString::fromStdString(caption));
    });
}

void TFrmCal::Edit11Change(QObject* /*Sender*/) {
    if (!Edit11->text().isEmpty()) {
        Edit12->setText(QString());
    }
    Button2->Click();
}

void TFrmCal::Edit12Change(QObject* /*Sender*/) {
    if (!Edit12->text().isEmpty()) {
        Edit11->setText(QString());
    }
    Button2->Click();
}

} // namespace tolvane
