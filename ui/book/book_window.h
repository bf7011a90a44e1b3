#pragma once

// 书刊报价: a book or brochure priced whole. The estimator types the book;
// every standard sheet's 帖 plan, 印张, 令数 and money are worked out on
// each keystroke and ranked, and the cover is found from page 3's spine.
// The presses and conventions are those of 印刷价格 in the comparison
// window. Nothing here changes the form except 封面放到第 1 页, which types
// the cover spread into the layout page's piece as one change.

#include "book_plan.h"
#include "job_document.h"

#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tolvane {

class QuoteWindow;
class TFrmCal;

class BookWindow : public QWidget {
    Q_OBJECT
  public:
    explicit BookWindow(TFrmCal* form);

    // Shows and activates the window; coming from hidden it takes page 3's
    // 克重 and 页码 when both are filled.
    void open();
    // Reads every field and refills the plans and the cover. A field that
    // cannot be read is marked and named, and the money shows "—".
    void recompute();
    // Types the cover spread (bleed apart) and the bleed into page 1 as one
    // change, and brings the form forward.
    void useCover();
    // Opens the 报价单 for the selected sheet (the cheapest when none is
    // selected), with up to six 印数; it follows the book as it is typed.
    void makeQuote();
    QuoteWindow* quote() const;
    // The book as typed, page 1's grippers, the presses and conventions of
    // 印刷价格 and an open quote's 数量档.
    QJsonObject jobDocument() const;
    // Types the job's readable values into their fields, then works the
    // book out once; names what was not taken.
    JobRestore restoreJob(const QJsonObject& document);
    // 保存作业… and 打开作业… (Ctrl+S, Ctrl+O): a .tolvane file.
    void saveJob();
    void openJob();

    const std::optional<BookEstimate>& estimate() const { return FEstimate; }
    QTableWidget* table() const { return FTable; }

  private:
    void createControls();
    void wireEvents();
    void createJobActions(QHBoxLayout* row);
    std::vector<JobInput> jobFields() const;
    std::vector<std::pair<const char*, QLineEdit*>> formFields() const;
    BookTexts texts() const;
    void mark(QLineEdit* field, const QString& error);
    void showEstimate(const BookJob& job);
    void showUnreadable();
    // The selected plan's 帖 on their presses, under the table.
    void showDetail();
    void guarded(void (BookWindow::*handler)());
    // The open quote takes the book as it now reads.
    void updateQuote();
    // Sets page 1's piece and bleed with the page's handlers off.
    void setPagePiece(const QString& length, const QString& width, const QString& bleed);

    TFrmCal* FForm;
    QComboBox* FTrimPick;
    QLineEdit* FTrimWidth;
    QLineEdit* FTrimHeight;
    QLineEdit* FQuantity;
    QLineEdit* FPages;
    QComboBox* FBinding;
    QCheckBox* FSelfCover;
    QLineEdit* FTextName;
    QLineEdit* FTextGrammage;
    QLineEdit* FTextPrice;
    QComboBox* FTextUnit;
    QSpinBox* FTextFront;
    QSpinBox* FTextBack;
    QLineEdit* FCoverName;
    QLineEdit* FCoverGrammage;
    QLineEdit* FCoverPrice;
    QComboBox* FCoverUnit;
    QSpinBox* FCoverFront;
    QSpinBox* FCoverBack;
    QLineEdit* FBleed;
    QLineEdit* FFlap;
    QLineEdit* FMilling;
    QLineEdit* FSpoilage;
    QLineEdit* FMakeReady;
    QLineEdit* FFolding;
    QLineEdit* FGathering;
    QLineEdit* FBindPerBook;
    QLineEdit* FBindPerSection;
    QLineEdit* FLamination;
    QComboBox* FFilm;
    QLabel* FPresses;
    QTableWidget* FTable;
    QLabel* FDetail;
    QLabel* FCover;
    QLabel* FWarning;
    QLabel* FStatus;
    QPushButton* FUseCover;
    QPushButton* FQuote;
    PressSheet FQuoteSheet; // the sheet the quote is for
    QPushButton* FEditPrices;
    std::optional<BookEstimate> FEstimate;
    std::optional<BookJob> FJob;
    bool FPicking = false; // a quick pick typing the trim fields
};

// The form's book window, made the first time it is asked for.
BookWindow* bookWindow(TFrmCal* form);

// Opens the book window from the preview menu's 书刊报价… entry (and its
// shortcut). The application calls this once for its form.
void attachBookWindow(TFrmCal* form);

} // namespace tolvane
