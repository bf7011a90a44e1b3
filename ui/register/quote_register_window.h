#pragma once

// 报价记录: the quotes the shop has given, newest first, found by customer,
// job title, number or a range of days. 打开 puts a quote's job back into its
// window at today's prices, with the quote's own figures beside them;
// 另存为新报价 does the same and numbers the result as a new quote made from
// the old one. The whole register exports as CSV.

#include "quote_register.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tolvane {

class QuoteRegisterAccess;
class QuoteWindow;
class TFrmCal;

class QuoteRegisterWindow : public QWidget {
    Q_OBJECT
  public:
    QuoteRegisterWindow(TFrmCal* form, QuoteRegisterAccess* access);

    // Shows and activates the window with the register as it now is.
    void open();
    // Lists what the search fields find; a day that cannot be read is
    // marked, and the list stays as it was.
    void refresh();
    // The selected quote's job in its window and its quote beside today's
    // figures; the quote window that shows it, or nullptr.
    QuoteWindow* openSelected();
    // As openSelected, then a new number for the quote at today's prices,
    // kept as made again from the selected one.
    void requoteSelected();
    void exportCsv();
    void exportCsvTo(const QString& path);

    const std::vector<QuoteRecord>& records() const { return FRecords; }
    QTableWidget* table() const { return FTable; }
    // Selects the quote of `number` where the list shows it.
    bool select(const QString& number);

  private:
    const QuoteRecord* selected() const;
    void showSelected();
    void updateButtons();
    void guarded(void (QuoteRegisterWindow::*handler)());

    TFrmCal* FForm;
    QuoteRegisterAccess* FAccess;
    QLineEdit* FSearch;
    QLineEdit* FFrom;
    QLineEdit* FTo;
    QTableWidget* FTable;
    QTableWidget* FLines;
    QLabel* FJob;
    QLabel* FStatus;
    QPushButton* FOpen;
    QPushButton* FRequote;
    QPushButton* FExport;
    std::vector<QuoteRecord> FRecords;
    bool FAvailable = false;
};

} // namespace tolvane
