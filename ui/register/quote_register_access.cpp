#include "quote_register_access.h"

#include "UntCal.h"
#include "message_boxes.h"
#include "quote_register_window.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QStandardPaths>

namespace tolvane {

namespace {

const QString Caption = QStringLiteral("报价记录");

} // namespace

QuoteRegisterAccess::QuoteRegisterAccess(TFrmCal* form)
    : QObject(form), FForm(form), FPath(defaultPath()) {
    setObjectName(QStringLiteral("QuoteRegisterAccess"));
}

QuoteRegisterAccess::~QuoteRegisterAccess() {
    // Gone with its form, it is taken back from the quote windows.
    if (QuoteWindow::installedKeeper() == this) {
        QuoteWindow::setKeeper(nullptr);
    }
}

QString QuoteRegisterAccess::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("quotes.sqlite"));
}

void QuoteRegisterAccess::setPath(const QString& path) {
    FStore.reset();
    FDamaged.clear();
    FPath = path;
}

QuoteRegister* QuoteRegisterAccess::store(QWidget* parent, QString* problem) {
    if (FStore) {
        return FStore.get();
    }
    QString why = FDamaged;
    if (why.isEmpty()) {
        QuoteRegister::Opened opened = QuoteRegister::Open(FPath.toStdString());
        if (opened.store) {
            FStore = std::move(opened.store);
            return FStore.get();
        }
        why = QString::fromStdString(opened.error);
        if (!opened.setAside.empty()) {
            FDamaged = why;
        }
    }
    if (problem != nullptr) {
        *problem = why;
    }
    if (!FSaid.contains(why)) {
        FSaid << why;
        messageBoxes().showError(parent, Caption,
                                 why + QStringLiteral("\n\n报价照常进行，但报价单不编号，"
                                                      "也不记入报价记录。"));
    }
    return nullptr;
}

QString QuoteRegisterAccess::issueNumber(const QuoteSettings& settings, QWidget* parent,
                                         QString* problem) {
    QString why;
    QuoteRegister* const register_ = store(parent, &why);
    if (register_ == nullptr) {
        *problem = QStringLiteral("报价记录不可用，这张报价单没有编号，也不记入：") + why;
        return {};
    }
    const QDate today = QDate::currentDate();
    const QuoteNumberForm form{settings.NumberPrefix.toStdString(), settings.NumberPerYear
                                                                        ? QuoteNumbering::PerYear
                                                                        : QuoteNumbering::PerDay};
    const auto number = register_->IssueNumber(form, {today.year(), today.month(), today.day()});
    if (!number.ok()) {
        *problem = QStringLiteral("没有取到报价单号：") + QString::fromStdString(number.error);
        messageBoxes().showError(parent, Caption, *problem);
        return {};
    }
    return QString::fromStdString(*number.value);
}

bool QuoteRegisterAccess::keep(const QuoteRecord& record, QString* problem) {
    QString why;
    QuoteRegister* const register_ = store(nullptr, &why);
    if (register_ == nullptr) {
        *problem = why;
        return false;
    }
    const auto saved = register_->Save(record);
    if (!saved.ok()) {
        *problem = QString::fromStdString(saved.error);
        return false;
    }
    Q_EMIT kept(QString::fromStdString(record.number));
    return true;
}

QuoteRegisterWindow* QuoteRegisterAccess::window() {
    auto* existing = FForm->findChild<QuoteRegisterWindow*>(QString(), Qt::FindDirectChildrenOnly);
    return existing != nullptr ? existing : new QuoteRegisterWindow(FForm, this);
}

void QuoteRegisterAccess::showRegister(QWidget* /*from*/) {
    window()->open();
}

QuoteRegisterAccess* quoteRegister(TFrmCal* form) {
    auto* existing = form->findChild<QuoteRegisterAccess*>(QString(), Qt::FindDirectChildrenOnly);
    return existing != nullptr ? existing : new QuoteRegisterAccess(form);
}

void attachQuoteRegister(TFrmCal* form) {
    QuoteRegisterAccess* access = quoteRegister(form);
    QuoteWindow::setKeeper(access);
    if (auto* action = form->findChild<QAction*>(QStringLiteral("QuoteRecords"))) {
        QObject::connect(action, &QAction::triggered, form, [form] {
            deliverEvent(form, [form] { quoteRegister(form)->showRegister(form); });
        });
    }
}

} // namespace tolvane
