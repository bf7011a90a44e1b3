#pragma once

// 报价设置: the shop's details and the defaults of its customer quotes, kept
// beside the press prices. Every stored value is read with its range; one
// out of range is taken as its default.

#include "customer_quote.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSettings;

namespace tolvane {

struct QuoteSettings {
    QString ShopName;
    QString Address;
    QString Telephone;
    QByteArray Logo; // PNG, empty for none
    int ValidDays = 30;
    QuoteTerms Terms;
    QString Delivery;
    QString Payment;
    QString Remark;
    // How the register numbers quotes: the prefix, then the date and a
    // running number, restarting each day ("BJ2026121701") or each year
    // ("BJ2026-0001").
    QString NumberPrefix = QStringLiteral("BJ");
    bool NumberPerYear = false;
};

// Where the settings are kept (the registry under Windows, an ini file
// elsewhere), as the press prices are.
std::unique_ptr<QSettings> quoteSettingsStore();
QuoteSettings readQuoteSettings();
void writeQuoteSettings(const QuoteSettings& settings);

// An image file as a logo: PNG bytes, scaled down to LogoHeight pixels.
// None, with the reason in `why`, for a file that cannot be read, is not an
// image or is over 1 MB.
constexpr int LogoHeight = 120;
constexpr qint64 MaxLogoFileBytes = 1024 * 1024;
std::optional<QByteArray> readLogoFile(const QString& path, QString* why);

class QuoteSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    QuoteSettingsDialog(QWidget* parent, const QuoteSettings& settings);

    // The settings as typed; none while a field cannot be read, which is
    // then marked and said in the dialog's status line.
    std::optional<QuoteSettings> settings();
    // Takes an image file as the logo, or says in a box why it cannot.
    bool setLogoFile(const QString& path);
    // Checks the fields and, when all can be read, stores them and closes.
    void accept() override;

  private:
    void showLogo();

    QByteArray FLogo;
    QLineEdit* FShopName;
    QLineEdit* FAddress;
    QLineEdit* FTelephone;
    QLabel* FLogoView;
    QLineEdit* FValidDays;
    QComboBox* FTax;
    QLineEdit* FTaxRate;
    QComboBox* FPlaces;
    QComboBox* FMarginKind;
    QLineEdit* FMargin;
    QLineEdit* FDelivery;
    QLineEdit* FPayment;
    QLineEdit* FRemark;
    QLineEdit* FNumberPrefix;
    QComboBox* FNumberPeriod;
    QLabel* FStatus;
};

} // namespace tolvane
