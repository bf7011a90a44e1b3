#include "print_prices_editor.h"

#include "message_boxes.h"
#include "press_file.h"
#include "text_decoding.h"
#include "window_parts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>

namespace tolvane {

namespace {

const char* const PressesKey = "presses";
// The table as typed, unreadable cells too, so that a restart shows what
// the user left; "presses" keeps the last set that could be read.
const char* const TableKey = "pressTable";
// The set the last whole replacement (打开…, 恢复示例, 删除机器) took away,
// as its cells were, readable or not.
const char* const PreviousKey = "previousPresses";
const char* const ChargeOnNetKey = "chargeOnNet";
const char* const PerColourSideKey = "spoilagePerColourSide";

const QStringList Columns{QStringLiteral("名称"),           QStringLiteral("最大长（毫米）"),
                          QStringLiteral("最大宽（毫米）"), QStringLiteral("印价（元）"),
                          QStringLiteral("起印（千）"),     QStringLiteral("版价（元）"),
                          QStringLiteral("计价"),           QStringLiteral("开机费（元）"),
                          QStringLiteral("色组"),           QStringLiteral("最小长（毫米）"),
                          QStringLiteral("最小宽（毫米）")};
const QStringList ColumnTips{
    QString(),
    QStringLiteral("机器能印的最大纸张，长宽不分先后"),
    QString(),
    QStringLiteral("按“计价”列：每千印每色（千印），或每色令（色令：对开纸 1,000 印；"
                   "四开机 2,000 印、全张机 500 印为一色令，按最大纸张定机型）"),
    QStringLiteral("每色最少按几千印计，每一遍都计"),
    QStringLiteral("每块印版的价格"),
    QStringLiteral("“千印”或“色令”"),
    QStringLiteral("每上机一遍的开机费"),
    QStringLiteral("一遍能印的颜色数（1 到 8）；色数多于色组的分几遍印，每遍都要校版和开机"),
    QStringLiteral("机器能印的最小纸张，0 为不限"),
    QString()};

const QColor Unreadable(0xff, 0xd0, 0xd0);
const QColor ZeroPrice(0xff, 0xf0, 0xb0);

// The defaults a line of fewer columns leaves to the columns added since.
const QStringList NewColumnDefaults{QStringLiteral("千印"), QStringLiteral("0"),
                                    QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("0")};

std::vector<std::string> cellsOf(const Press& press) {
    return PressCells(press);
}

// One cell as a line of the settings holds it: quoted where it holds a
// separator, a line break or a leading quote, as a spreadsheet writes it.
std::string quotedCell(const std::string& cell) {
    if (cell.find_first_of("\t\r\n") == std::string::npos && cell.rfind('"', 0) != 0) {
        return cell;
    }
    std::string quoted = "\"";
    for (const char c : cell) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

} // namespace

std::unique_ptr<QSettings> printPricesSettings() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Tolvane\\印刷价格"), QSettings::NativeFormat);
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(folder + QStringLiteral("/Tolvane/印刷价格.ini"),
                                       QSettings::IniFormat);
#endif
}

PrintPricesEditor::PrintPricesEditor(QWidget* parent)
    : QGroupBox(QStringLiteral("印刷价格（印价：每千印每色或每色令；起印：每色最少按几千印计）"),
                parent) {
    setObjectName(QStringLiteral("PrintPrices"));
    FTable = new QTableWidget(0, int(Columns.size()), this);
    FTable->setObjectName(QStringLiteral("PressTable"));
    FTable->setAccessibleName(QStringLiteral("印刷机价格表"));
    FTable->setHorizontalHeaderLabels(Columns);
    for (int c = 0; c < Columns.size(); ++c) {
        FTable->horizontalHeaderItem(c)->setToolTip(ColumnTips[c]);
    }
    FTable->setTabKeyNavigation(false);
    FTable->verticalHeader()->hide();
    FTable->horizontalHeader()->setStretchLastSection(true);
    FAdd = namedButton(this, "AddPress", QStringLiteral("添加机器"));
    FRemove = namedButton(this, "RemovePress", QStringLiteral("删除机器"));
    FOpen = namedButton(this, "OpenPrices", QStringLiteral("打开…"));
    FSave = namedButton(this, "SavePrices", QStringLiteral("保存为…"));
    FExamples = namedButton(this, "ExamplePrices", QStringLiteral("恢复示例"));
    FExamples->setToolTip(QStringLiteral("换回程序自带的示例机器和价格"));
    FRestore = namedButton(this, "RestorePrices", QStringLiteral("恢复上次的价格"));
    FRestore->setToolTip(QStringLiteral("撤销上次打开文件、恢复示例或删除机器，换回之前的价格；"
                                        "再按一次又换回来"));
    FChargeOn = new QComboBox(this);
    FChargeOn->setObjectName(QStringLiteral("ChargeOn"));
    FChargeOn->setAccessibleName(QStringLiteral("印刷费按哪种印张计"));
    FChargeOn->addItems({QStringLiteral("印刷费按加放后印张"), QStringLiteral("印刷费按净印张")});
    FChargeOn->setToolTip(QStringLiteral("加放后印张：机器实际印的张数（默认）；"
                                         "净印张：不计加放和校版"));
    FSpoilageBasis = new QComboBox(this);
    FSpoilageBasis->setObjectName(QStringLiteral("SpoilageBasis"));
    FSpoilageBasis->setAccessibleName(QStringLiteral("加放和校版怎样计"));
    FSpoilageBasis->addItems(
        {QStringLiteral("加放、校版按每张"), QStringLiteral("加放、校版按每色每面")});
    FSpoilageBasis->setToolTip(QStringLiteral("每张：加放率和校版张数整单只计一次（默认）；"
                                              "每色每面：每面每色各计一次，4+4 是 4+0 的两倍"));
    // The buttons two by two and the conventions below them, so the box is
    // no taller than its table needs.
    auto* grid = new QGridLayout(this);
    QWidget* const pairs[][2] = {{FAdd, FRemove}, {FOpen, FSave}, {FExamples, FRestore}};
    int row = 0;
    for (const auto& pair : pairs) {
        grid->addWidget(pair[0], row, 1);
        grid->addWidget(pair[1], row++, 2);
    }
    grid->addWidget(FChargeOn, row++, 1, 1, 2);
    grid->addWidget(FSpoilageBasis, row++, 1, 1, 2);
    grid->addWidget(FTable, 0, 0, row + 1, 1);
    grid->setRowStretch(row, 1);

    // Remembered prices, or the examples on a first run.
    const auto settings = printPricesSettings();
    std::vector<std::vector<std::string>> rows;
    for (const CellLine& line :
         SplitCells(settings->value(QLatin1String(TableKey)).toString().toStdString())) {
        rows.push_back(line.Cells);
    }
    if (rows.empty()) {
        const auto kept =
            ReadPresses(settings->value(QLatin1String(PressesKey)).toString().toStdString());
        for (const Press& p : kept && !kept->empty() ? *kept : ExamplePresses()) {
            rows.push_back(cellsOf(p));
        }
    }
    fillCells(rows);
    FChargeOn->setCurrentIndex(settings->value(QLatin1String(ChargeOnNetKey)).toBool() ? 1 : 0);
    FSpoilageBasis->setCurrentIndex(settings->value(QLatin1String(PerColourSideKey)).toBool() ? 1
                                                                                              : 0);
    updateRestore();

    connect(FTable, &QTableWidget::itemChanged, this, [this] {
        if (!FFilling) {
            deliverEvent(this, [this] { userChanged(); });
        }
    });
    connect(FAdd, &QPushButton::clicked, this, [this] {
        FFilling = true;
        const int r = FTable->rowCount();
        FTable->insertRow(r);
        QStringList cells{QStringLiteral("新机器"), QStringLiteral("520"), QStringLiteral("375"),
                          QStringLiteral("0"),      QStringLiteral("0"),   QStringLiteral("0")};
        cells << NewColumnDefaults;
        for (int c = 0; c < cells.size(); ++c) {
            FTable->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
        FFilling = false;
        FTable->setCurrentCell(r, 0);
        userChanged();
    });
    connect(FRemove, &QPushButton::clicked, this, [this] {
        if (FTable->currentRow() >= 0) {
            printPricesSettings()->setValue(QLatin1String(PreviousKey),
                                            QString::fromStdString(tableText()));
            FTable->removeRow(FTable->currentRow());
            updateRestore();
            userChanged();
        }
    });
    connect(FExamples, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { setPresses(ExamplePresses()); }); });
    connect(FRestore, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { restorePrevious(); }); });
    for (QComboBox* box : {FChargeOn, FSpoilageBasis}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            deliverEvent(this, [this] {
                const auto settings = printPricesSettings();
                settings->setValue(QLatin1String(ChargeOnNetKey), FChargeOn->currentIndex() == 1);
                settings->setValue(QLatin1String(PerColourSideKey),
                                   FSpoilageBasis->currentIndex() == 1);
                Q_EMIT changed();
            });
        });
    }
    connect(FSave, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { saveToFile(); }); });
    connect(FOpen, &QPushButton::clicked, this,
            [this] { deliverEvent(this, [this] { openFromFile(); }); });
}

QString PrintPricesEditor::conventionsText() const {
    return FChargeOn->currentText() + QStringLiteral("，") + FSpoilageBasis->currentText();
}

PrintConventions PrintPricesEditor::conventions() const {
    PrintConventions conventions;
    conventions.ChargeOnNet = FChargeOn->currentIndex() == 1;
    conventions.SpoilagePerColourSide = FSpoilageBasis->currentIndex() == 1;
    return conventions;
}

void PrintPricesEditor::fillCells(const std::vector<std::vector<std::string>>& rows) {
    FFilling = true;
    FTable->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const std::vector<std::string>& cells = rows[std::size_t(r)];
        for (int c = 0; c < Columns.size(); ++c) {
            QString text = std::size_t(c) < cells.size()
                               ? QString::fromStdString(cells[std::size_t(c)])
                               : QString();
            if (text.trimmed().isEmpty() && c >= int(OldPressColumnCount)) {
                text = NewColumnDefaults[c - int(OldPressColumnCount)];
            }
            FTable->setItem(r, c, new QTableWidgetItem(text));
        }
    }
    FFilling = false;
    readTable();
}

std::string PrintPricesEditor::tableText() const {
    std::string text;
    for (int r = 0; r < FTable->rowCount(); ++r) {
        for (int c = 0; c < FTable->columnCount(); ++c) {
            const QTableWidgetItem* cell = FTable->item(r, c);
            text += (c > 0 ? "\t" : "") +
                    quotedCell(cell != nullptr ? cell->text().toStdString() : std::string());
        }
        text += "\n";
    }
    return text;
}

void PrintPricesEditor::replaceAll(const std::vector<std::vector<std::string>>& rows) {
    printPricesSettings()->setValue(QLatin1String(PreviousKey),
                                    QString::fromStdString(tableText()));
    fillCells(rows);
    remember();
    updateRestore();
    Q_EMIT changed();
}

void PrintPricesEditor::setPresses(const std::vector<Press>& presses) {
    std::vector<std::vector<std::string>> rows;
    for (const Press& p : presses) {
        rows.push_back(cellsOf(p));
    }
    replaceAll(rows);
}

void PrintPricesEditor::restorePrevious() {
    const QString previous = printPricesSettings()->value(QLatin1String(PreviousKey)).toString();
    if (previous.isNull()) {
        return;
    }
    std::vector<std::vector<std::string>> rows;
    for (const CellLine& line : SplitCells(previous.toStdString())) {
        rows.push_back(line.Cells);
    }
    replaceAll(rows);
}

void PrintPricesEditor::updateRestore() {
    FRestore->setEnabled(printPricesSettings()->contains(QLatin1String(PreviousKey)));
}

void PrintPricesEditor::readTable() {
    // Each row by the file's rules; a row that breaks them is marked, named
    // and left out, and the others price on.
    FReadable.clear();
    FLeftOut.clear();
    bool all = true;
    FFilling = true;
    for (int r = 0; r < FTable->rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < FTable->columnCount(); ++c) {
            const QTableWidgetItem* cell = FTable->item(r, c);
            cells.push_back(cell != nullptr ? cell->text().trimmed().toStdString() : std::string());
        }
        PressProblem problem;
        const auto press = ReadPressCells(cells, &problem);
        QString rowTip;
        int badColumn = -1;
        if (press) {
            FReadable.push_back(*press);
        } else {
            all = false;
            badColumn = int(problem.Column);
            const PriceUnit unit =
                cells[UnitColumn] == "色令" ? PriceUnit::ColourReam : PriceUnit::Thousand;
            const QString name = cells[NameColumn].empty()
                                     ? QStringLiteral("未命名")
                                     : QString::fromStdString(cells[NameColumn]);
            const QString what =
                QString::fromStdString(PressColumnName(problem.Column, unit) + problem.Reason);
            FLeftOut << QStringLiteral("第 %1 台印刷机（%2）%3").arg(r + 1).arg(name, what);
            rowTip = QStringLiteral("这台机器未参加比较：%1").arg(what);
        }
        for (int c = 0; c < FTable->columnCount(); ++c) {
            QTableWidgetItem* cell = FTable->item(r, c);
            if (cell == nullptr) {
                continue;
            }
            QBrush tint;
            QString tip = rowTip;
            if (!press) {
                tint = c == badColumn ? QBrush(Unreadable.darker(115)) : QBrush(Unreadable);
            } else if ((c == PriceColumn && press->ThousandPrice.Units == 0) ||
                       (c == PlateColumn && press->PlatePrice.Units == 0)) {
                // Allowed, but rarely meant: a price not yet typed in.
                tint = QBrush(ZeroPrice);
                tip = c == PriceColumn
                          ? QStringLiteral("印价为 0：这台机器印刷不收费，请确认不是漏填")
                          : QStringLiteral("版价为 0：印版不收费，请确认不是漏填");
            }
            cell->setBackground(tint);
            cell->setToolTip(tip);
        }
    }
    FFilling = false;
    FPresses.reset();
    if (all) {
        FPresses = FReadable;
    }
}

void PrintPricesEditor::remember() const {
    // Only what the user changed is written; the set of presses only when it
    // can be read back.
    const auto settings = printPricesSettings();
    settings->setValue(QLatin1String(TableKey), QString::fromStdString(tableText()));
    if (FPresses) {
        settings->setValue(QLatin1String(PressesKey),
                           QString::fromStdString(PressesText(*FPresses)));
    }
}

void PrintPricesEditor::userChanged() {
    readTable();
    remember();
    Q_EMIT changed();
}

void PrintPricesEditor::saveToFile() {
    const QString path =
        askSavePath(this, QStringLiteral("保存印刷价格"), QStringLiteral("印刷价格.txt"),
                    QStringLiteral("文本文件 (*.txt)"));
    if (!path.isEmpty()) {
        saveTo(path);
    }
}

bool PrintPricesEditor::saveTo(const QString& path) {
    const QString caption = QStringLiteral("保存印刷价格");
    if (!FPresses) {
        messageBoxes().showError(this, caption,
                                 QStringLiteral("价格表中有无法读取的数，请先改正标红的行：%1。")
                                     .arg(FLeftOut.join(QStringLiteral("；"))));
        return false;
    }
    return writeFileOrSay(this, caption, path, QByteArray::fromStdString(PressesText(*FPresses)));
}

void PrintPricesEditor::openFromFile() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("打开印刷价格"), QDir::homePath(),
                                     QStringLiteral("文本或表格文件 (*.txt *.csv);;所有文件 (*)"));
    if (!path.isEmpty()) {
        openFrom(path);
    }
}

void PrintPricesEditor::openFrom(const QString& path) {
    const QString caption = QStringLiteral("打开印刷价格");
    const auto refuse = [&](const QString& why) {
        messageBoxes().showError(
            this, caption, QStringLiteral("%1\n\n%2\n\n现有的印刷价格没有改动。").arg(path, why));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(QStringLiteral("无法打开：%1").arg(file.errorString()));
        return;
    }
    // The size first: a price list is a few kilobytes, and a large file
    // would hold the window while it is read.
    const QString tooLarge = QStringLiteral("文件大于 1 MB，不是印刷机价格，未读取。");
    if (file.size() > MaxPressFileBytes) {
        refuse(tooLarge);
        return;
    }
    const QByteArray bytes = file.read(MaxPressFileBytes + 1);
    if (bytes.size() > MaxPressFileBytes) {
        refuse(tooLarge);
        return;
    }
    const auto decoded = decodeTextFile(bytes);
    if (!decoded) {
        refuse(QStringLiteral("读不出文字：不是 UTF-8、UTF-16 或 GB18030（GBK）编码的文本。"));
        return;
    }
    const PressFileReading reading = ReadPressFile(decoded->Text.toStdString());
    if (!reading.Error.empty()) {
        refuse(QStringLiteral("按 %1 编码读取：%2")
                   .arg(decoded->Encoding, QString::fromStdString(reading.Error)));
        return;
    }
    if (!messageBoxes().confirm(
            this,
            QStringLiteral("用文件中的 %1 台印刷机替换现有的 %2 台？\n\n%3\n\n替换后可按"
                           "“恢复上次的价格”换回。")
                .arg(reading.Presses.size())
                .arg(FTable->rowCount())
                .arg(path),
            caption)) {
        return;
    }
    setPresses(reading.Presses);
}

} // namespace tolvane
