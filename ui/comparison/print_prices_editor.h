#pragma once

// 印刷价格: the presses and their prices, edited in the comparison window,
// kept in the user's own settings between runs and saved to or opened from
// a file of the user's choice. A press whose cells cannot be read is marked
// and left out, and named; the others go on pricing. Replacing the whole
// set keeps the one before, which one button brings back, across a restart.

#include "print_prices.h"

#include <QGroupBox>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QPushButton;
class QSettings;
class QTableWidget;

namespace tolvane {

// Where the prices are kept: the platform's usual per-user settings, opened
// by an explicit path so that the redirection that silences Qt's own dialogs
// does not reach it. Linux: $XDG_CONFIG_HOME/Tolvane/印刷价格.ini
// (~/.config/...); Windows: HKEY_CURRENT_USER\Software\Tolvane\印刷价格.
std::unique_ptr<QSettings> printPricesSettings();

class PrintPricesEditor : public QGroupBox {
    Q_OBJECT
  public:
    explicit PrintPricesEditor(QWidget* parent);

    // Every press as typed; none while a cell cannot be read (it is marked).
    std::optional<std::vector<Press>> presses() const { return FPresses; }
    // The presses that can be read, in the table's order: those the
    // comparison prices with.
    const std::vector<Press>& readablePresses() const { return FReadable; }
    // Each press left out, e.g. "第 2 台印刷机（对开机）千印价不能为负数".
    const QStringList& leftOut() const { return FLeftOut; }
    // The shop's way of charging, as chosen below the table.
    PrintConventions conventions() const;
    // The conventions as the two boxes say them, for a copied job.
    QString conventionsText() const;

    // Fills the table, as opening a file does; the change is remembered,
    // and the set it replaces can be restored.
    void setPresses(const std::vector<Press>& presses);
    // The same with each press as its cells read, as a job keeps them.
    void setCells(const std::vector<std::vector<std::string>>& rows) { replaceAll(rows); }
    // Swaps the table with the set it last replaced.
    void restorePrevious();
    QTableWidget* table() const { return FTable; }

    // Ask for a file and write or read the presses there; what fails is
    // told in a box. Opening replaces the presses only when the user agrees.
    void saveToFile();
    void openFromFile();
    bool saveTo(const QString& path);
    void openFrom(const QString& path);

  Q_SIGNALS:
    void changed();

  private:
    void fillCells(const std::vector<std::vector<std::string>>& rows);
    void replaceAll(const std::vector<std::vector<std::string>>& rows);
    std::string tableText() const;
    void readTable();
    void remember() const;
    void userChanged();
    void updateRestore();

    QTableWidget* FTable;
    QPushButton* FAdd;
    QPushButton* FRemove;
    QPushButton* FSave;
    QPushButton* FOpen;
    QPushButton* FExamples;
    QPushButton* FRestore;
    QComboBox* FChargeOn;
    QComboBox* FSpoilageBasis;
    bool FFilling = false;
    std::optional<std::vector<Press>> FPresses;
    std::vector<Press> FReadable;
    QStringList FLeftOut;
};

} // namespace tolvane
