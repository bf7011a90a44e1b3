#pragma once

// 报价单: the chosen press sheet's figures for a few quantities, with the job
// above them, to print, save as PDF (A4 portrait) or copy to a spreadsheet.

#include "quote.h"
#include "table_text.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tolvane {

class QuoteWindow : public QWidget {
    Q_OBJECT
  public:
    explicit QuoteWindow(QWidget* parent);

    // The job, the sheet, the sheets it is compared with (for a cheaper one
    // at each quantity) and the job's lines to head the quote with; the
    // quantities typed so far are worked out again. With a problem (a line
    // of other costs that cannot be read) the lines show what it blocks and
    // the quote is not copied, saved or printed.
    void setJob(const ComparisonJob& job, const PressSheet& sheet,
                const std::vector<PressSheet>& sheets, const TextTable& jobLines,
                const QString& problem = {});
    // The comparison cannot give the figures now: no lines are shown, and
    // the reason is said until setJob comes again.
    void setProblem(const QString& problem);
    const PressSheet& sheet() const { return FSheet; }
    // The heading and the table as one HTML document.
    QString html() const;
    // The quote as printed: the heading as lines, then the quantities.
    QString printedHtml() const;
    // The heading and the table as HTML and tab-separated text.
    void copy();
    // Writes the quote as an A4 portrait PDF; what fails is told in a box.
    void savePdfTo(const QString& path);
    void savePdf();
    void print();

    QTableWidget* table() const { return FTable; }

  private:
    void refill();
    TextTable quoteTable() const;
    // Says in the status line why the quote is not given out; true when it
    // is refused.
    bool refuse(const QString& what);

    ComparisonJob FJob;
    PressSheet FSheet;
    std::vector<PressSheet> FSheets;
    TextTable FJobLines;
    QString FProblem;        // from the comparison
    bool FBreaksRead = true; // 数量档 could be read
    QLabel* FStatus;
    QString FDate;
    QLineEdit* FBreaks;
    QLabel* FHeading;
    QTableWidget* FTable;
    std::vector<std::vector<std::string>> FLines;
};

} // namespace tolvane
