#pragma once

// 报价单: the chosen press sheet's figures for a few quantities, with the job
// above them, to print, save as PDF (A4 portrait) or copy to a spreadsheet.

#include "quote.h"
#include "table_text.h"

#include <QWidget>

#include <functional>
#include <optional>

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
    // A quote of another kind of job (a book): its columns, how many of
    // them lead as figures (the rest are written under the printed table,
    // each line's after its first cell and `Unit`), and its lines for the
    // quantities typed. The job's lines head it, as setJob's do.
    struct Source {
        std::vector<std::string> Header;
        std::size_t FigureColumns = 0;
        QString Unit;
        bool Landscape = false; // for columns A4 upright has no room for
        std::function<std::vector<std::vector<std::string>>(const std::vector<std::int64_t>&)>
            Lines;
    };
    void setSource(const Source& source, const TextTable& jobLines);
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

    const std::vector<std::string>& header() const;
    std::size_t figureColumns() const;

    std::optional<Source> FSource; // none: the sheet quote of FJob on FSheet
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
