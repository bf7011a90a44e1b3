// The quote's number and its place in the register: the number holds while
// the figures it was given for do, an earlier quote shown beside today's
// keeps its own, and what goes out is kept.

#include "quote_window.h"

#include "quote_window_internal.h"

#include "message_boxes.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace tolvane {

using namespace quote_window_detail;

// The pointer is kept as given and not deleted here, so whoever installs the keeper has to keep it
// alive while quote windows can use it. Null takes it out again: takeNumber and keepQuote then
// return at once.
void QuoteWindow::setKeeper(Keeper* installed) {
    keeper() = installed;
}

QuoteWindow::Keeper* QuoteWindow::installedKeeper() {
    return keeper();
}

// The function is called later, whenever record() is built, so whatever it captures must live as
// long as this window can keep a quote.
void QuoteWindow::setJobDocument(const QString& kind, std::function<QJsonObject()> document) {
    FJobKind = kind;
    FJobDocument = std::move(document);
}

QString QuoteWindow::number() const {
    // The number is tested against the content on demand and not cleared when figures change.
    // Going from 1000 to 2000 pieces hides it, and going back to 1000 with the rest unchanged
    // brings it back.
    if (!FNumber.isEmpty() && numberedContent() == FNumberContent) {
        return FNumber;
    }
    // An earlier quote keeps its number while today's quote is the same.
    if (FNumber.isEmpty() && FEarlier && recordLines() == FEarlier->lines) {
        return QString::fromStdString(FEarlier->number);
    }
    return {};
}

// Follows the same choice as number(): without a number of its own the quote carries the earlier
// one's time, so keeping it again does not redate it.
QDateTime QuoteWindow::numberCreated() const {
    if (FNumber.isEmpty() && FEarlier) {
        return QDateTime::fromString(QString::fromStdString(FEarlier->created), Stamp);
    }
    return FNumberCreated;
}

// Compared as exact text with an earlier record's lines, so another column, caption or order of
// rows here makes every record kept before count as a different quote. The empty row parts the
// cost lines from the job's lines, and earlierFigures stops there.
std::string QuoteWindow::recordLines() const {
    TextTable lines{shownHeader(Document::CostSheet)};
    const auto cost = shownLines(Document::CostSheet);
    lines.insert(lines.end(), cost.begin(), cost.end());
    lines.push_back({});
    lines.insert(lines.end(), FJobLines.begin(), FJobLines.end());
    lines.push_back({"规格", FDescription.toStdString()});
    return TabSeparatedText(lines);
}

// Margin and tax note are in it because they change the terms even where a price comes out the
// same. The rows are compared and not parsed, so they need no separators.
std::vector<std::vector<std::string>> QuoteWindow::numberedContent() const {
    std::vector<std::vector<std::string>> content = FJobLines;
    content.push_back(
        {FDescription.toStdString(), MarginText(FSettings.Terms), TaxNote(FSettings.Terms)});
    for (const Document each : {Document::CostSheet, Document::CustomerQuote}) {
        const auto lines = shownLines(each);
        content.insert(content.end(), lines.begin(), lines.end());
    }
    return content;
}

void QuoteWindow::takeNumber(bool fresh) {
    // A number that still holds is used again, so printing and then saving the same quote takes
    // one number.
    if ((!fresh && !number().isEmpty()) || keeper() == nullptr) {
        return;
    }
    QString problem;
    const QString given = keeper()->issueNumber(FSettings, this, &problem).trimmed();
    FNumber = given;
    FNumberContent = numberedContent();
    FNumberCreated = QDateTime::currentDateTime();
    // Rendered once number, content and time are set together, as number() needs the first two to
    // agree. The reason for a missing number is written afterwards, so the redraw cannot replace
    // it.
    render();
    if (given.isEmpty()) {
        FStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
        FStatus->setText(problem.isEmpty() ? QStringLiteral("这张报价单没有编号。") : problem);
    }
}

void QuoteWindow::keepQuote() {
    if (keeper() == nullptr || number().isEmpty()) {
        return;
    }
    QString problem;
    // The document is already out at this point, so a failure cannot call it back; it is told in
    // the status line and in a box.
    if (!keeper()->keep(record(), &problem)) {
        FStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
        FStatus->setText(
            QStringLiteral("报价单 %1 已给出，但没有记入报价记录：%2").arg(number(), problem));
        messageBoxes().showError(this, QStringLiteral("报价记录"), FStatus->text());
    }
}

QuoteRecord QuoteWindow::record() const {
    QuoteRecord r;
    r.number = number().toStdString();
    r.created = numberCreated().toString(Stamp).toStdString();
    r.customer = FCustomer->text().trimmed().toStdString();
    r.contact = FContact->text().trimmed().toStdString();
    r.jobTitle = FJobTitle->text().trimmed().toStdString();
    r.kind = FJobKind.isEmpty() ? std::string(FSource ? "book" : "sheet") : FJobKind.toStdString();
    QJsonObject job = FJobDocument ? FJobDocument() : QJsonObject();
    r.job = QJsonDocument(job).toJson(QJsonDocument::Compact).toStdString();
    r.lines = recordLines();
    const QString unit = FSource ? FSource->Unit : QStringLiteral("件");
    QStringList totals;
    // A quantity that could not be priced is listed as such, never left out.
    for (std::size_t r = 0; r < FPriced.size(); ++r) {
        // FPriced and FLines run in step, one entry per quantity. Two quantities, the second
        // without a price, read "1000 件 850 元；2000 件 —".
        const QString quantity =
            QString::fromStdString(FLines[r].empty() ? std::string() : FLines[r][0]);
        totals << QStringLiteral("%1 %2 %3")
                      .arg(quantity, unit,
                           FPriced[r]
                               ? QString::fromStdString(FPriced[r]->Amount) + QStringLiteral(" 元")
                               : QStringLiteral("—"));
    }
    r.totalText = totals.join(QStringLiteral("；")).toStdString();
    // One quantity has one total, when it is whole fen.
    if (FPriced.size() == 1 && FPriced[0]) {
        if (const auto amount = ReadDecimal(FPriced[0]->Amount, 2, '.')) {
            // Brings the units to fen by the places read: 125 units with one place (12.5 元) times
            // 10 is 1250 fen, and 12 units with none times 100 is 1200.
            r.totalFen = amount->Units * (amount->Places == 0 ? 100 : amount->Places == 1 ? 10 : 1);
        }
    }
    r.remark = FSettings.Remark.toStdString();
    // An earlier quote whose figures still hold goes out under its own number, and must not be
    // entered as made again from itself.
    if (FEarlier && FEarlier->number != r.number) {
        r.requoteOf = FEarlier->number;
    }
    return r;
}

std::pair<std::string, std::string> QuoteWindow::earlierFigures(const std::string& quantity) const {
    if (!FEarlier) {
        return {};
    }
    const TextTable lines = ReadTabSeparatedText(FEarlier->lines);
    if (lines.empty()) {
        return {};
    }
    // A caption that is not found gives the header's length, which the width check below turns
    // away for rows no longer than the header.
    const auto column = [&lines](const std::string& caption) {
        const auto at = std::find(lines[0].begin(), lines[0].end(), caption);
        return std::size_t(at - lines[0].begin());
    };
    const std::size_t unit = column(MarginColumns[1]);
    const std::size_t amount = column(MarginColumns[2]);
    // Starts after the header and ends at the empty row, so a job line whose first cell happens to
    // equal the quantity is not taken for a price line.
    for (std::size_t r = 1; r < lines.size() && !lines[r].empty(); ++r) {
        const auto& line = lines[r];
        if (line[0] == quantity && unit < line.size() && amount < line.size()) {
            return {line[unit], line[amount]};
        }
    }
    return {};
}

void QuoteWindow::showEarlier(const QuoteRecord& earlier) {
    FEarlier = earlier;
    // number() falls back to the earlier quote's number only while FNumber is empty, so a number
    // given before has to go.
    FNumber.clear();
    FNumberContent.clear();
    for (const auto& [edit, text] :
         {std::pair{FCustomer, earlier.customer}, std::pair{FContact, earlier.contact},
          std::pair{FJobTitle, earlier.jobTitle}}) {
        // Without the blocker each setText would signal a change while the other fields still hold
        // the old quote's text; one render follows when the three are in.
        const QSignalBlocker quiet(edit);
        edit->setText(QString::fromStdString(text));
    }
    render();
}

void QuoteWindow::forgetEarlier() {
    if (FEarlier) {
        FEarlier.reset();
        render();
    }
}

bool QuoteWindow::requote() {
    if (refuse(QStringLiteral("另存为新报价"))) {
        return false;
    }
    takeNumber(true);
    // Stops before keepQuote when the register gave no number or the number does not stand for the
    // figures shown.
    if (FNumber.isEmpty() || number() != FNumber) {
        return false;
    }
    keepQuote();
    return true;
}

} // namespace tolvane
