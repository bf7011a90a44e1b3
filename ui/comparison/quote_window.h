#pragma once

// 报价单: the chosen press sheet's figures for a few quantities as two
// documents: the shop's cost sheet (成本明细), the job and its cost build-up
// with the margin and the price per line, and the customer's quote (报价单),
// the shop's header, the customer, the job in the trade's words and per
// quantity only 数量, 单价 and 金额. Either prints, saves as PDF or copies to
// a spreadsheet.

#include "quote.h"
#include "quote_register.h"
#include "quote_settings.h"
#include "table_text.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tolvane {

// A press sheet as one text, to find its row again after the rows are
// worked out anew: kind, size, parts and grain.
inline QString pressSheetKey(const PressSheet& s) {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::fromStdString(s.Kind))
        .arg(s.Length)
        .arg(s.Width)
        .arg(s.Parts)
        .arg(int(s.SheetGrain));
}

// Where a job document names the sheet its open quote is for.
inline const char* const QuotedSheetKey = "quotedSheet";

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

    // What the quote register does for every quote window; the application
    // installs one. Unset, quotes go out as "（待编号）" and are not kept.
    class Keeper {
      public:
        virtual ~Keeper() = default;
        // A new number (报价单号) for a quote going out now, by the shop's
        // numbering; empty, with the reason in *problem, when there is none.
        virtual QString issueNumber(const QuoteSettings& settings, QWidget* parent,
                                    QString* problem) = 0;
        // Keeps the quote as it went out, in place of an earlier one of its
        // number; false, with the reason in *problem, when it was not kept.
        virtual bool keep(const QuoteRecord& record, QString* problem) = 0;
        // Brings the register's window (报价记录) forward.
        virtual void showRegister(QWidget* from) = 0;
    };
    static void setKeeper(Keeper* keeper);
    static Keeper* installedKeeper();

    // The job the quote is made from, as its owner writes it ("sheet" or
    // "book"): what the register keeps beside the figures.
    void setJobDocument(const QString& kind, std::function<QJsonObject()> document);
    // The quote as it was given earlier: its customer, contact and title
    // come back, and its own 单价 and 金额 are shown beside today's. The
    // quote keeps that number while its figures are the ones then given;
    // otherwise it goes out under a new number, as made again from it.
    void showEarlier(const QuoteRecord& record);
    // A quote begun anew: no earlier one beside it.
    void forgetEarlier();
    // Gives the quote as it stands a new number now, made again from the
    // earlier one shown, and keeps it; false when the register could not.
    bool requote();
    // The number the quote goes out under; empty while "（待编号）".
    QString number() const;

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
    std::vector<std::string> shownHeader() const { return shownHeader(document()); }
    std::size_t shownFigures() const { return shownFigures(document()); }
    std::vector<std::vector<std::string>> shownLines() const { return shownLines(document()); }
    std::vector<std::string> shownHeader(Document document) const;
    std::size_t shownFigures(Document document) const;
    std::vector<std::vector<std::string>> shownLines(Document document) const;
    // The heading's lines (name, value) and, for the customer, the terms
    // under the table.
    std::vector<std::pair<QString, QString>> headingLines() const;
    std::vector<std::pair<QString, QString>> footLines() const;
    QString title() const;
    // As a document goes out: the number it goes under, asked of the
    // register when the figures have none yet (or, `fresh`, even where they
    // have one); then, once it is out, the quote kept under it.
    void takeNumber(bool fresh = false);
    void keepQuote();
    // What a number stands for: the job's lines, the description and every
    // figure of both documents. The customer's name is not in it, so a
    // corrected name keeps the number.
    std::vector<std::vector<std::string>> numberedContent() const;
    // When the number the quote goes out under was first given.
    QDateTime numberCreated() const;
    // What the register keeps of the figures: the cost sheet's columns and
    // lines, an empty line, the job's lines and its description. An
    // earlier quote is the same quote while these are the same.
    std::string recordLines() const;
    QuoteRecord record() const;
    // 单价 and 金额 of the earlier quote at `quantity`, empty where it had none.
    std::pair<std::string, std::string> earlierFigures(const std::string& quantity) const;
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
    // What FNumber was given for, and when: the number holds only while
    // numberedContent() is this.
    std::vector<std::vector<std::string>> FNumberContent;
    QDateTime FNumberCreated;
    QString FJobKind;
    std::function<QJsonObject()> FJobDocument;
    std::optional<QuoteRecord> FEarlier;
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
