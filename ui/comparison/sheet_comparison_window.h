#pragma once

// 选纸比较: which press sheet a job should be printed on, and what its paper
// costs. A window of its own beside the form; while it is shown it follows
// the layout page's piece, bleed, grippers and sheet, and recomputes as the
// user types. Nothing here changes the form except 用这张纸, which types the
// chosen sheet into the layout page's fields. The form does not know this
// window: the application hangs it on the form's request signal.

#include "job_document.h"
#include "sheet_comparison.h"
#include "table_text.h"

#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tolvane {

class ComparisonTable;
class GuillotineCounts;
class PrintPricesEditor;
class QuoteWindow;
class TFrmCal;

class SheetComparisonWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SheetComparisonWindow(TFrmCal* form);

    // Shows and activates the window. Coming from hidden, it takes the
    // grammage and the tonne price from the paper-price page as a pair when
    // the user has typed neither here; otherwise it offers the page's pair
    // and keeps what the user typed.
    void open();
    // Reads the fields and the layout page and refills the table. A field
    // that cannot be read is marked and the table keeps its last figures.
    void recompute();
    // The whole table with its header row, tab-separated, to the clipboard;
    // refused, with the reason in the status line, while a field is marked
    // and the table shows older figures, or a 其他费用 line cannot be read.
    void copyTable();
    // The same, with the job's lines, as a CSV file (UTF-8 with a BOM) at
    // `path`, or where the user chooses; refused in the same way.
    void exportCsv();
    void exportCsvTo(const QString& path);
    // Opens the quote (报价单) for the selected row, with the job's lines.
    void makeQuote();
    // Types the selected row's press sheet into the layout page's sheet
    // fields as one change: one calculation, at most one question, for the
    // final sheet. 取消 puts both fields back as they were. The form then
    // comes forward so the user sees page 1 change.
    void useSelectedSheet();
    // Takes the paper-price page's grammage and tonne price offered above
    // the table.
    void takePaperPageFigures();
    // Adds the size in the 添加纸张 fields as a sheet of the user's own (K = 1)
    // for this run; marks what cannot be read.
    void addSheet();
    // Takes out the selected row when it is one the user added.
    void removeSelectedSheet();
    // The job as typed: every field here, page 1's sheet, piece, bleed and
    // grippers, the presses and conventions of 印刷价格, the other costs, the
    // sizes added and an open quote's 数量档.
    QJsonObject jobDocument() const;
    // Types the job's readable values into their fields (page 1's as one
    // change), then works the table out once; names what was not taken.
    JobRestore restoreJob(const QJsonObject& document);
    // 保存作业… and 打开作业… (Ctrl+S, Ctrl+O): a .tolvane file.
    void saveJob();
    void openJob();
    // Shows the whole sheet of the selected row printed 自翻版 or 天地翻,
    // both halves and the turning line; the table's menu offers it.
    void showTurnedSheet();

    // The rows the table shows, in its order.
    const std::vector<ComparisonRow>& rows() const { return FRows; }
    // True while a sheet's guillotine count is being found off the typing thread.
    bool searching() const;
    ComparisonTable* table() const { return FTable; }
    PrintPricesEditor* prices() const { return FPrices; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void createControls();
    void wireEvents();
    QComboBox* grainChoice(const char* name, const QString& caption);
    void fitToTable();
    std::vector<PressSheet> sheetsToCompare();
    // Marks a field that cannot be read, or clears the mark with an empty error.
    void mark(QWidget* field, const QString& error);
    int selectedRow() const;
    // Says in the status line why a stale table is not copied or exported.
    bool refuseStaleTable(const QString& what);
    // The job's lines, an empty line, the header and the rows.
    TextTable exportedTable() const;
    void createPrintingControls(QGridLayout* job);
    void createJobActions(QHBoxLayout* row);
    std::vector<JobInput> jobFields() const;
    std::vector<std::pair<const char*, QLineEdit*>> formFields() const;
    void restoreAddedSheets(JobReader& reader);
    void restoreExtraCosts(JobReader& reader);
    // The job's printing as typed; the other costs' unreadable lines are
    // marked and left out, and the first named in *problem (empty when none).
    PrintingJob printingJob(QString* problem);
    // A 其他费用 line at the end, with its unit's list.
    void addExtraCost(const ExtraCostTexts& line);
    std::vector<ExtraCostTexts> extraCostTexts() const;
    // The open quote, if any, follows what the table was worked out for.
    QuoteWindow* quote() const;
    void updateQuote();
    // The job's lines of the export, which head the quote.
    TextTable jobLines() const;
    // The job in the trade's words for the customer's quote.
    QString jobDescription() const;
    void updateButtons();
    // The status line: how the rows are ranked, what is left out of them
    // and whether a count is still being found; or, for a job that cannot
    // be read, why the table is the last one.
    void showStatus(const ComparisonJob& job, const QString& pricesProblem);
    void showUnreadable(const QString& message);
    void guarded(void (SheetComparisonWindow::*handler)());
    // Sets both sides of page 1's sheet with the page's handlers off.
    void setPageSheet(const QString& length, const QString& width);

    // The paper-price page's grammage and tonne price (typed, or worked out
    // from its ream price); none while it holds no grammage.
    struct PaperFigures {
        QString Grammage;
        QString TonnePrice;
        bool FromReamPrice = false;
    };
    std::optional<PaperFigures> paperPageFigures() const;

    TFrmCal* FForm;
    GuillotineCounts* FCounts;
    QLineEdit* FQuantity;
    QLineEdit* FSpoilage;
    QLineEdit* FMakeReady;
    QLineEdit* FGrammage;
    QLineEdit* FTonnePrice;
    QComboBox* FRequirement;
    QComboBox* FFrontColours;
    QComboBox* FBackColours;
    QComboBox* FMethod;
    QLineEdit* FPaperName;
    QTableWidget* FExtras;
    QPushButton* FAddExtra;
    QPushButton* FRemoveExtra;
    PrintPricesEditor* FPrices;
    QComboBox* FZhengduGrain;
    QComboBox* FDaduGrain;
    QComboBox* FCurrentGrain;
    ComparisonTable* FTable;
    QLabel* FStatus;
    QPushButton* FUse;
    QPushButton* FCopy;
    QPushButton* FExportCsv;
    QPushButton* FQuote;
    QLineEdit* FAddedLength;
    QLineEdit* FAddedWidth;
    QComboBox* FAddedGrain;
    QPushButton* FAdd;
    QPushButton* FRemove;
    QPushButton* FClose;
    QAction* FTurnedSheet;
    QWidget* FOffer;
    QLabel* FOfferText;
    QPushButton* FTakeOffer;

    bool FSized = false;
    bool FSettingPageSheet = false; // 用这张纸 typing: no recompute midway
    bool FStale = false;            // a field is marked; the table is older
    bool FRestoring = false;        // a job going in: one recompute at its end
    // Why the table's totals are not given (an unreadable other cost); empty
    // when they are.
    QString FBlocked;
    std::optional<PaperFigures> FOffered;
    std::vector<PressSheet> FAdded; // the user's own sizes, for this run only
    std::vector<ComparisonRow> FRows;
    std::optional<ComparisonJob> FJob; // what FRows were worked out for
};

// The form's comparison window, made the first time it is asked for.
SheetComparisonWindow* sheetComparison(TFrmCal* form);

// Opens the comparison window whenever the form asks for it (the preview's
// menu, Ctrl+K). The application calls this once for its form.
void attachSheetComparison(TFrmCal* form);

} // namespace tolvane
