#include "UntCal.h"
#include "application.h"
#include "book_window.h"
#include "floating_point_environment.h"
#include "numeric.h"
#include "platform_services.h"
#include "sheet_comparison_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    tolvane::LoadFloatingPointEnvironment();
    tolvane::choosePlatform();
    QApplication application(argc, argv);
    tolvane::setUpApplication(application);
    tolvane::TFrmCal form;
    tolvane::attachSheetComparison(&form);
    tolvane::attachBookWindow(&form);
    form.ShowCentred();
    return QApplication::exec();
}
