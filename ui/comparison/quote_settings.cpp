#include "quote_settings.h"

#include "message_boxes.h"
#include "sheet_comparison.h"
#include "window_parts.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tolvane {

namespace {

constexpr int MaxTextLength = 200;
const QString Marked = QStringLiteral("QLineEdit { border: 2px solid #d00000; }");

std::optional<Decimal> decimalIn(const QString& text, std::int64_t low, std::int64_t high) {
    const auto value = ReadDecimal(text.trimmed().toStdString(), 2, '.');
    if (!value || CompareDecimals(*value, WholeDecimal(low)) < 0 ||
        CompareDecimals(*value, WholeDecimal(high)) > 0) {
        return std::nullopt;
    }
    return value;
}

bool prefixReadable(const QString& prefix) {
    if (prefix.size() > 8) {
        return false;
    }
    for (const QChar c : prefix) {
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == QLatin1Char('-'))) {
            return false;
        }
    }
    return true;
}

QString money(const Decimal& value) {
    return QString::fromStdString(DecimalText(value));
}

} // namespace

std::unique_ptr<QSettings> quoteSettingsStore() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Tolvane\\报价设置"), QSettings::NativeFormat);
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(folder + QStringLiteral("/Tolvane/报价设置.ini"),
                                       QSettings::IniFormat);
#endif
}

QuoteSettings readQuoteSettings() {
    const std::unique_ptr<QSettings> store = quoteSettingsStore();
    QuoteSettings s;
    const auto text = [&store](const char* key) {
        return store->value(QLatin1String(key)).toString().left(MaxTextLength);
    };
    s.ShopName = text("ShopName");
    s.Address = text("Address");
    s.Telephone = text("Telephone");
    s.Delivery = text("Delivery");
    s.Payment = text("Payment");
    s.Remark = text("Remark");
    const QByteArray logo = store->value(QStringLiteral("Logo")).toByteArray();
    // Only what is still a readable image of a sensible size.
    if (logo.size() <= MaxLogoFileBytes && !QImage::fromData(logo, "PNG").isNull()) {
        s.Logo = logo;
    }
    const auto whole = [&store](const char* key, std::int64_t low, std::int64_t high,
                                int fallback) {
        const auto value =
            ReadWholeNumber(store->value(QLatin1String(key)).toString().toStdString(), low, high);
        return value ? int(*value) : fallback;
    };
    s.ValidDays = whole("ValidDays", 1, 365, s.ValidDays);
    s.Terms.Places = whole("Places", 2, 4, s.Terms.Places);
    s.Terms.TaxIncluded = whole("TaxIncluded", 0, 1, 1) == 1;
    s.Terms.MarginKind = whole("MarginIsProfit", 0, 1, 0) == 1 ? QuoteTerms::Margin::Profit
                                                               : QuoteTerms::Margin::Rate;
    const auto decimal = [&store](const char* key, std::int64_t low, std::int64_t high,
                                  Decimal fallback) {
        return decimalIn(store->value(QLatin1String(key)).toString(), low, high).value_or(fallback);
    };
    s.Terms.TaxRate = decimal("TaxRate", 0, 100, s.Terms.TaxRate);
    s.Terms.MarginRate = decimal("MarginRate", 0, 1000, s.Terms.MarginRate);
    s.Terms.Profit = decimal("Profit", 0, 100'000'000, s.Terms.Profit);
    const QString prefix = store->value(QStringLiteral("NumberPrefix"), s.NumberPrefix).toString();
    s.NumberPrefix = prefixReadable(prefix) ? prefix : s.NumberPrefix;
    s.NumberPerYear = whole("NumberPerYear", 0, 1, 0) == 1;
    return s;
}

void writeQuoteSettings(const QuoteSettings& s) {
    const std::unique_ptr<QSettings> store = quoteSettingsStore();
    store->setValue(QStringLiteral("ShopName"), s.ShopName);
    store->setValue(QStringLiteral("Address"), s.Address);
    store->setValue(QStringLiteral("Telephone"), s.Telephone);
    store->setValue(QStringLiteral("Logo"), s.Logo);
    store->setValue(QStringLiteral("ValidDays"), QString::number(s.ValidDays));
    store->setValue(QStringLiteral("Places"), QString::number(s.Terms.Places));
    store->setValue(QStringLiteral("TaxIncluded"), s.Terms.TaxIncluded ? "1" : "0");
    store->setValue(QStringLiteral("TaxRate"), money(s.Terms.TaxRate));
    store->setValue(QStringLiteral("MarginIsProfit"),
                    s.Terms.MarginKind == QuoteTerms::Margin::Profit ? "1" : "0");
    store->setValue(QStringLiteral("MarginRate"), money(s.Terms.MarginRate));
    store->setValue(QStringLiteral("Profit"), money(s.Terms.Profit));
    store->setValue(QStringLiteral("Delivery"), s.Delivery);
    store->setValue(QStringLiteral("Payment"), s.Payment);
    store->setValue(QStringLiteral("Remark"), s.Remark);
    store->setValue(QStringLiteral("NumberPrefix"), s.NumberPrefix);
    store->setValue(QStringLiteral("NumberPerYear"), s.NumberPerYear ? "1" : "0");
}

std::optional<QByteArray> readLogoFile(const QString& path, QString* why) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("无法读取 %1").arg(path);
        return std::nullopt;
    }
    if (file.size() > MaxLogoFileBytes) {
        *why = QStringLiteral("标志图片超过 1 MB，请换一个小些的文件。");
        return std::nullopt;
    }
    QImageReader reader(&file);
    QImage image = reader.read();
    if (image.isNull()) {
        *why = QStringLiteral("%1 不是可读的图片。").arg(path);
        return std::nullopt;
    }
    if (image.height() > LogoHeight) {
        image = image.scaledToHeight(LogoHeight, Qt::SmoothTransformation);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QuoteSettingsDialog::QuoteSettingsDialog(QWidget* parent, const QuoteSettings& s)
    : QDialog(parent), FLogo(s.Logo) {
    setObjectName(QStringLiteral("QuoteSettings"));
    setWindowTitle(QStringLiteral("报价设置"));
    const auto line = [this](const char* name, const QString& caption, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(caption);
        edit->setMaxLength(MaxTextLength);
        return edit;
    };
    const auto choice = [this](const char* name, const QString& caption, const QStringList& items,
                               int index) {
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(caption);
        box->addItems(items);
        box->setCurrentIndex(index);
        return box;
    };
    FShopName = line("ShopName", QStringLiteral("公司名称"), s.ShopName);
    FAddress = line("ShopAddress", QStringLiteral("地址"), s.Address);
    FTelephone = line("ShopTelephone", QStringLiteral("电话"), s.Telephone);
    FLogoView = new QLabel(this);
    FLogoView->setObjectName(QStringLiteral("LogoView"));
    auto* chooseLogo = namedButton(this, "ChooseLogo", QStringLiteral("选择图片…"));
    auto* clearLogo = namedButton(this, "ClearLogo", QStringLiteral("不用标志"));
    FValidDays = line("ValidDays", QStringLiteral("有效期（天）"), QString::number(s.ValidDays));
    FValidDays->setToolTip(QStringLiteral("1 到 365 天"));
    FTax = choice("TaxIncluded", QStringLiteral("税"),
                  {QStringLiteral("含税"), QStringLiteral("不含税")}, s.Terms.TaxIncluded ? 0 : 1);
    FTaxRate = line("TaxRate", QStringLiteral("税率（%）"), money(s.Terms.TaxRate));
    FTaxRate->setToolTip(QStringLiteral("0 到 100，最多两位小数"));
    FPlaces =
        choice("UnitPricePlaces", QStringLiteral("单价小数位"),
               {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, s.Terms.Places - 2);
    const bool profit = s.Terms.MarginKind == QuoteTerms::Margin::Profit;
    FMarginKind =
        choice("MarginKind", QStringLiteral("加价方式"),
               {QStringLiteral("加价率（%）"), QStringLiteral("利润（元/单）")}, profit ? 1 : 0);
    FMargin =
        line("Margin", QStringLiteral("加价"), money(profit ? s.Terms.Profit : s.Terms.MarginRate));
    FMargin->setToolTip(QStringLiteral("加价率：0 到 1000（%）；利润：每单 0 到 100,000,000 元，"
                                       "按数量分摊。最多两位小数"));
    FDelivery = line("Delivery", QStringLiteral("交货期"), s.Delivery);
    FPayment = line("Payment", QStringLiteral("付款方式"), s.Payment);
    FRemark = line("Remark", QStringLiteral("备注"), s.Remark);
    FNumberPrefix = line("NumberPrefix", QStringLiteral("报价单号前缀"), s.NumberPrefix);
    FNumberPrefix->setToolTip(QStringLiteral("最多 8 个英文字母、数字或 -"));
    FNumberPeriod = choice(
        "NumberPeriod", QStringLiteral("报价单号"),
        {QStringLiteral("按日编号（BJ2026121701）"), QStringLiteral("按年编号（BJ2026-0001）")},
        s.NumberPerYear ? 1 : 0);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("QuoteSettingsStatus"));
    FStatus->setWordWrap(true);
    FStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* logo = new QHBoxLayout;
    logo->addWidget(FLogoView, 1);
    logo->addWidget(chooseLogo);
    logo->addWidget(clearLogo);
    auto* tax = new QHBoxLayout;
    tax->addWidget(FTax);
    tax->addWidget(FTaxRate, 1);
    auto* margin = new QHBoxLayout;
    margin->addWidget(FMarginKind);
    margin->addWidget(FMargin, 1);
    auto* number = new QHBoxLayout;
    number->addWidget(FNumberPrefix, 1);
    number->addWidget(FNumberPeriod);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("公司名称："), FShopName);
    form->addRow(QStringLiteral("地址："), FAddress);
    form->addRow(QStringLiteral("电话："), FTelephone);
    form->addRow(QStringLiteral("标志："), logo);
    form->addRow(QStringLiteral("有效期（天）："), FValidDays);
    form->addRow(QStringLiteral("税（税率 %）："), tax);
    form->addRow(QStringLiteral("单价小数位："), FPlaces);
    form->addRow(QStringLiteral("加价："), margin);
    form->addRow(QStringLiteral("交货期："), FDelivery);
    form->addRow(QStringLiteral("付款方式："), FPayment);
    form->addRow(QStringLiteral("备注："), FRemark);
    form->addRow(QStringLiteral("报价单号："), number);
    auto* page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addWidget(FStatus);
    page->addWidget(buttons);
    showLogo();

    connect(buttons, &QDialogButtonBox::accepted, this,
            [this] { deliverEvent(this, [this] { accept(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(chooseLogo, &QPushButton::clicked, this, [this] {
        deliverEvent(this, [this] {
            const QString path = QFileDialog::getOpenFileName(
                this, QStringLiteral("选择标志图片"), QString(),
                QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
            if (!path.isEmpty()) {
                setLogoFile(path);
            }
        });
    });
    connect(clearLogo, &QPushButton::clicked, this, [this] {
        FLogo.clear();
        showLogo();
    });
}

void QuoteSettingsDialog::showLogo() {
    QPixmap picture;
    if (!FLogo.isEmpty() && picture.loadFromData(FLogo, "PNG")) {
        FLogoView->setPixmap(picture.scaledToHeight(48, Qt::SmoothTransformation));
    } else {
        FLogoView->setText(QStringLiteral("（无）"));
    }
}

bool QuoteSettingsDialog::setLogoFile(const QString& path) {
    QString why;
    const auto logo = readLogoFile(path, &why);
    if (!logo) {
        messageBoxes().showError(this, QStringLiteral("报价设置"), why);
        return false;
    }
    FLogo = *logo;
    showLogo();
    return true;
}

std::optional<QuoteSettings> QuoteSettingsDialog::settings() {
    QuoteSettings s;
    QStringList unreadable;
    const auto check = [&unreadable](QLineEdit* edit, bool readable) {
        edit->setStyleSheet(readable ? QString() : Marked);
        if (!readable) {
            unreadable << edit->accessibleName();
        }
    };
    s.ShopName = FShopName->text().trimmed();
    s.Address = FAddress->text().trimmed();
    s.Telephone = FTelephone->text().trimmed();
    s.Logo = FLogo;
    const auto days = ReadWholeNumber(FValidDays->text().trimmed().toStdString(), 1, 365);
    check(FValidDays, days.has_value());
    s.ValidDays = int(days.value_or(0));
    s.Terms.TaxIncluded = FTax->currentIndex() == 0;
    const auto rate = decimalIn(FTaxRate->text(), 0, 100);
    check(FTaxRate, rate.has_value());
    s.Terms.TaxRate = rate.value_or(Decimal{});
    s.Terms.Places = FPlaces->currentIndex() + 2;
    const bool profit = FMarginKind->currentIndex() == 1;
    s.Terms.MarginKind = profit ? QuoteTerms::Margin::Profit : QuoteTerms::Margin::Rate;
    const auto margin = decimalIn(FMargin->text(), 0, profit ? 100'000'000 : 1000);
    check(FMargin, margin.has_value());
    (profit ? s.Terms.Profit : s.Terms.MarginRate) = margin.value_or(Decimal{});
    s.Delivery = FDelivery->text().trimmed();
    s.Payment = FPayment->text().trimmed();
    s.Remark = FRemark->text().trimmed();
    s.NumberPrefix = FNumberPrefix->text().trimmed();
    check(FNumberPrefix, prefixReadable(s.NumberPrefix));
    s.NumberPerYear = FNumberPeriod->currentIndex() == 1;
    FStatus->setText(unreadable.isEmpty() ? QString()
                                          : QStringLiteral("未保存：%1无法读取，请改正标红的输入。")
                                                .arg(unreadable.join(QStringLiteral("、"))));
    if (!unreadable.isEmpty()) {
        return std::nullopt;
    }
    return s;
}

void QuoteSettingsDialog::accept() {
    if (const auto s = settings()) {
        writeQuoteSettings(*s);
        QDialog::accept();
    }
}

} // namespace tolvane
