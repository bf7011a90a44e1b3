#include "UntCal.h"
#include "application.h"
#include "book_window.h"
#include "floating_point_environment.h"
#include "job_files.h"
#include "numeric.h"
#include "platform_services.h"
#include "quote_register_access.h"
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
    tolvane::attachQuoteRegister(&form);
    form.ShowCentred();
    // A job file given to the program (a double-click on a .tolvane file)
    // opens once the form is up, so that the job's window comes on top.
    QTimer::singleShot(
        0, &form, [&form] { tolvane::openJobArguments(&form, QApplication::arguments().mid(1)); });
    return QApplication::exec();
}
