// Saves pictures of the book window and its quote for the README: a 256-page
// 16开 book bound 胶订 with a laminated cover, as the window opens with it,
// the 对开 plan selected, and the quote for the four usual quantities.
//
// Usage: QT_QPA_PLATFORM=offscreen tolvane_book_picture WINDOW.png QUOTE.png

#include "UntCal.h"
#include "application.h"
#include "book_window.h"
#include "floating_point_environment.h"
#include "picture_file.h"
#include "quote_window.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QTableWidget>

#include <cstdio>

using tolvane::pictures::save;

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW.png QUOTE.png\n", argv[0]);
        return 2;
    }
    tolvane::LoadFloatingPointEnvironment();
    QApplication application(argc, argv);
    tolvane::setUpApplication(application);
    tolvane::TFrmCal form;
    form.ShowCentred();
    tolvane::BookWindow* book = tolvane::bookWindow(&form);
    book->open();
    book->findChild<QComboBox*>(QStringLiteral("Film"))->setCurrentIndex(1); // 覆哑膜
    QTableWidget* table = book->table();
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 0)->text().startsWith(QStringLiteral("正度 对开"))) {
            table->selectRow(r);
        }
    }
    book->resize(1300, 760);
    if (!save(book, argv[1])) {
        return 1;
    }
    book->makeQuote();
    tolvane::QuoteWindow* quote = book->quote();
    if (quote == nullptr) {
        std::fprintf(stderr, "no quote window\n");
        return 1;
    }
    quote->resize(1300, 520);
    return save(quote, argv[2]) ? 0 : 1;
}
