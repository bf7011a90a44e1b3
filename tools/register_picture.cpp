// Saves pictures of 报价记录 for the README: three quotes given from the
// sheet comparison into a register of its own, the register window listing
// them, and the first reopened at dearer plates, its old 单价 and 金额 beside
// today's.
//
// Usage: QT_QPA_PLATFORM=offscreen tolvane_register_picture REGISTER.png QUOTE.png

#include "UntCal.h"
#include "application.h"
#include "comparison_table.h"
#include "floating_point_environment.h"
#include "picture_file.h"
#include "print_prices_editor.h"
#include "quote_register_access.h"
#include "quote_register_window.h"
#include "quote_window.h"
#include "sheet_comparison_window.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

using tolvane::pictures::save;

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s REGISTER.png QUOTE.png\n", argv[0]);
        return 2;
    }
    tolvane::LoadFloatingPointEnvironment();
    QApplication application(argc, argv);
    tolvane::setUpApplication(application);
    QTemporaryDir folder;
    tolvane::TFrmCal form;
    form.ShowCentred();
    tolvane::attachSheetComparison(&form);
    tolvane::attachQuoteRegister(&form);
    tolvane::QuoteRegisterAccess* access = tolvane::quoteRegister(&form);
    access->setPath(folder.filePath(QStringLiteral("quotes.sqlite")));

    tolvane::SheetComparisonWindow* comparison = tolvane::sheetComparison(&form);
    comparison->open();
    const auto type = [comparison](const char* name, const QString& text) {
        comparison->findChild<QLineEdit*>(QLatin1String(name))->setText(text);
    };
    struct Job {
        const char* length;
        const char* width;
        const char* quantity;
        QString customer;
        QString title;
    };
    const Job jobs[] = {
        {"210", "285", "5000", QStringLiteral("星辰文化传播"), QStringLiteral("产品宣传单")},
        {"90", "54", "20000", QStringLiteral("青山设计工作室"), QStringLiteral("名片")},
        {"420", "285", "3000", QStringLiteral("星辰文化传播"), QStringLiteral("展会海报")},
    };
    tolvane::QuoteWindow* quote = nullptr;
    for (const Job& job : jobs) {
        form.Edit3->setText(QString::fromLatin1(job.length));
        form.Edit4->setText(QString::fromLatin1(job.width));
        type("Quantity", QString::fromLatin1(job.quantity));
        type("Grammage", QStringLiteral("157"));
        type("TonnePrice", QStringLiteral("6800"));
        type("PaperName", QStringLiteral("铜版纸"));
        comparison->table()->selectRow(0);
        comparison->makeQuote();
        quote = comparison->findChild<tolvane::QuoteWindow*>();
        quote->findChild<QLineEdit*>(QStringLiteral("QuantityBreaks"))
            ->setText(QStringLiteral("%1, %2")
                          .arg(QString::fromLatin1(job.quantity))
                          .arg(QString::fromLatin1(job.quantity).toInt() * 2));
        quote->findChild<QLineEdit*>(QStringLiteral("Customer"))->setText(job.customer);
        quote->findChild<QLineEdit*>(QStringLiteral("JobTitle"))->setText(job.title);
        quote->setDocument(tolvane::QuoteWindow::Document::CustomerQuote);
        quote->copy();
    }
    // Plates dearer since: the first quote made again.
    tolvane::PrintPricesEditor* prices = comparison->prices();
    if (prices->presses()) {
        std::vector<tolvane::Press> dearer = *prices->presses();
        for (tolvane::Press& p : dearer) {
            p.PlatePrice = tolvane::WholeDecimal(300);
        }
        prices->setPresses(dearer);
    }
    tolvane::QuoteRegisterWindow* records = access->window();
    records->open();
    records->select(QString::fromStdString(records->records().back().number));
    records->requoteSelected();
    records->resize(1000, 560);
    if (!save(records, argv[1])) {
        return 1;
    }
    records->select(QString::fromStdString(records->records().back().number));
    quote = records->openSelected();
    if (quote == nullptr) {
        std::fprintf(stderr, "the first quote did not open\n");
        return 1;
    }
    quote->setDocument(tolvane::QuoteWindow::Document::CustomerQuote);
    quote->resize(760, 420);
    return save(quote, argv[2]) ? 0 : 1;
}
