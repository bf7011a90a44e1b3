// The spine-thickness page.

#include "UntCal.h"

#include "spine.h"

namespace tolvane {

void TFrmCal::Button3Click(QObject* /*Sender*/) {
    const auto caption = SpineCaption(Edit15->text().toStdString(), Edit16->text().toStdString());
    if (caption) {
        Label20->setCaption(QString::fromStdString(*caption));
    }
}

} // namespace tolvane
