#pragma once

// 报价单: the chosen press sheet's figures for a few quantities as two
// documents: the shop's cost sheet (成本明细), the job and its cost build-up
// with the margin and the price per line, and the customer's quote (报价单),
// the shop's header, the customer, the job in the trade's words and per
// quantity only 数量, 单价 and 金额. Either prints, saves as PDF or copies to
// a spreadsheet.

#include "quote.h"
#include "quote_settings.h"
#include "table_text.h"

#include <QDate>

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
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
        std::function<std::vector<std::vector<std::string>>(const std::vector<std::int64_t>&)>
            Lines;
    };
    void setSource(const Source& source, const TextTable& jobLines);
    // The comparison cannot give the figures now: no lines are shown, and
    // the reason is said until setJob comes again.
    void setProblem(const QString& problem);
    // The job in the trade's words, for the customer's quote: "大度 16开
    // (210×285)，157 克铜版纸，4/4 色，覆哑膜".
    void setDescription(const QString& description);

    // The quote register's hook: called when a customer's quote is first
    // printed, saved or copied, it gives the quote's number (报价单号), or
    // an empty text to leave it "（待编号）". Unset, every quote waits for
    // its number. The number is kept until the job changes.
    using QuoteNumberSource = std::function<QString(const QuoteWindow&)>;
    static void setQuoteNumberSource(QuoteNumberSource source);

    enum class Document { CostSheet, CustomerQuote };
    void setDocument(Document document);
    Document document() const;
    // The settings changed elsewhere: read them again.
    void reloadSettings();
    void openSettings();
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
    // Shows FLines as the chosen document, without working them out again.
    void render();
    // The chosen document's columns, how many lead as figures, and lines.
    std::vector<std::string> shownHeader() const;
    std::size_t shownFigures() const;
    std::vector<std::vector<std::string>> shownLines() const;
    // The heading's lines (name, value) and, for the customer, the terms
    // under the table.
    std::vector<std::pair<QString, QString>> headingLines() const;
    std::vector<std::pair<QString, QString>> footLines() const;
    QString title() const;
    // Asks the register for a number once, as the customer's quote goes out.
    void takeNumber();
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
    QDate FDate;
    QuoteSettings FSettings;
    QString FDescription;
    QString FNumber; // from the register; empty until it gives one
    // Per line of FLines: the price by the shop's terms, none where the
    // cost cannot be priced.
    std::vector<std::optional<PricedLine>> FPriced;
    QComboBox* FDocument;
    QLineEdit* FCustomer;
    QLineEdit* FContact;
    QLineEdit* FJobTitle;
    QLineEdit* FBreaks;
    QLabel* FHeading;
    QTableWidget* FTable;
    std::vector<std::vector<std::string>> FLines;
};

} // namespace tolvane
