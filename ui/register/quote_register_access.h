#pragma once

// The program's quote register (报价记录): one SQLite file in the user's data
// folder, opened when a quote first needs it. Where it cannot be opened the
// program quotes on without it, unnumbered, and says why once.

#include "quote_register.h"
#include "quote_window.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace tolvane {

class TFrmCal;
class QuoteRegisterWindow;

class QuoteRegisterAccess : public QObject, public QuoteWindow::Keeper {
    Q_OBJECT
  public:
    explicit QuoteRegisterAccess(TFrmCal* form);
    ~QuoteRegisterAccess() override;

    // quotes.sqlite in the user's data folder (QStandardPaths::AppDataLocation).
    static QString defaultPath();
    QString path() const { return FPath; }
    // Another file from now on; the one open is closed.
    void setPath(const QString& path);

    // The open register, or nullptr with the reason in *problem. A damaged
    // file is not tried again this run (it was set aside); any other
    // failure is tried again on the next call. Each reason is said in a box
    // over `parent` once a run.
    QuoteRegister* store(QWidget* parent, QString* problem);

    QString issueNumber(const QuoteSettings& settings, QWidget* parent, QString* problem) override;
    bool keep(const QuoteRecord& record, QString* problem) override;
    void showRegister(QWidget* from) override;

    // The 报价记录 window, made the first time it is asked for.
    QuoteRegisterWindow* window();

  Q_SIGNALS:
    // A quote went into the register.
    void kept(const QString& number);

  private:
    TFrmCal* FForm;
    QString FPath;
    std::unique_ptr<QuoteRegister> FStore;
    QString FDamaged; // why the register is off for the run, once set aside
    QStringList FSaid;
};

// The form's register, made the first time it is asked for.
QuoteRegisterAccess* quoteRegister(TFrmCal* form);

// Gives the quote windows the form's register and opens 报价记录 from the
// preview's menu (Ctrl+J). The application calls this once for its form.
void attachQuoteRegister(TFrmCal* form);

} // namespace tolvane
