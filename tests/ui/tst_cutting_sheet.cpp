// The cutting sheet reached from the preview's context menu: what the PDF
// says (read back with poppler's pdftotext and pdftoppm), the printer going
// through the same drawing, the clipboard picture, cancelled dialogs, and a
// folder that cannot be written.

#include "window_fixture.h"

#include "cut_block_pieces.h"
#include "cut_program.h"
#include "cut_replay.h"
#include "cutting_sheet.h"
#include "guillotine.h"
#include "layout_gain.h"
#include "layout_sheets.h"
#include "poppler_text.h"
#include "sheet_dialogs.h"
#include "sheet_files.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <optional>
#include <set>

#ifdef Q_OS_WIN
#include <QElapsedTimer>
#include <QThread>

#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using tolvane::poppler::hostPath;
using tolvane::poppler::pdfRawText;
using tolvane::poppler::pdfText;
using tolvane::poppler::run;

using namespace tolvane;
using tolvane::test::sheetFor;
using tolvane::test::Window;

namespace {

// Answers the file and print dialogs as told and records what they were asked.
class DialogDouble : public SheetDialogs {
  public:
    QString savePdfPath(QWidget*, const QString& suggested) override {
        suggestions << suggested;
        return pdfAnswer;
    }
    QString saveCsvPath(QWidget*, const QString& suggested) override {
        csvSuggestions << suggested;
        return csvAnswer;
    }
    QString saveJdfPath(QWidget*, const QString& suggested) override {
        jdfSuggestions << suggested;
        return jdfAnswer;
    }
    bool choosePrinter(QWidget*, QPrinter& printer) override {
        ++printAsked;
        if (!printTo.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTo);
        }
        return printAnswer;
    }
    std::optional<CutLift> askLift(QWidget*, const CutLift& current) override {
        liftAsked << current;
        return liftAnswer;
    }

    std::optional<CutLift> liftAnswer;
    QList<CutLift> liftAsked;
    QString pdfAnswer;
    QString csvAnswer;
    QStringList csvSuggestions;
    QString jdfAnswer;
    QStringList jdfSuggestions;
    QString printTo;
    bool printAnswer = true;
    QStringList suggestions;
    int printAsked = 0;
};

QString simplified(const QString& text) {
    return text.simplified();
}

QString withoutSpaces(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The sheet the core makes for the inputs, as the preview shows it.

// The stocks a printed row names: whole names, and strips of a block as a
// range, joined by "+".
bool rowNames(const QString& stocks, const QString& name) {
    static const QRegularExpression strip(QStringLiteral("^(.*)第(\\d+)(?:–(\\d+))?条$"));
    const QString wanted = withoutSpaces(name);
    const QRegularExpressionMatch own = strip.match(wanted);
    for (const QString& part : withoutSpaces(stocks).split(QLatin1Char('+'))) {
        if (part == wanted) {
            return true;
        }
        const QRegularExpressionMatch range = strip.match(part);
        if (own.hasMatch() && own.captured(3).isEmpty() && range.hasMatch() &&
            range.captured(1) == own.captured(1)) {
            const int n = own.captured(2).toInt();
            const int from = range.captured(2).toInt();
            const int to = range.captured(3).isEmpty() ? from : range.captured(3).toInt();
            if (n >= from && n <= to) {
                return true;
            }
        }
    }
    return false;
}

// Whether a row names the stock: a stack named on the row before ("同上")
// or going on over further lines ("… +") is read whole by the table's own
// test; here its count and settings are what is checked.
bool named(const QString& stocks, const QString& name) {
    const QString text = withoutSpaces(stocks);
    return text == QStringLiteral("同上") || text.endsWith(QLatin1Char('+')) ||
           rowNames(stocks, name);
}

// Reads every page's table back as the cutter does and checks it against
// the program: each step once, in order, under a row that gives its
// setting, the edge at the gauge, the turn before it, its stock, and, where
// the row gives one, the knife's position on the sheet; "× n" counts the
// row's stocks.
QString readBack(const QString& text, const CutProgram& program) {
    static const QRegularExpression row(QStringLiteral(
        "(?<![\\d–])(\\d+)(?:–(\\d+))?\\s*"
        "((?:\\+\\s*)?(?:整张|同上|[上下左右]块|第[\\s\\d–]+块|第[\\s\\d–]+条(?:（[\\s\\d]+条）)?)"
        "(?:整张|[上下左右]块|第[\\s\\d–]+块|第[\\s\\d–]+条(?:（[\\s\\d]+条）)?|\\+|\\s)*?)\\s*"
        "(?:距(左|上)边)?\\s*(?:(\\d+)\\s+)?(\\d+)"
        "(?:\\s*×\\s*(\\d+)(?:/(\\d+)\\s*刀)?)?\\s*([上下左右]边|[上下左右](?:/[上下左右])+)"
        "((?:\\s*(?:\\d+\\s*[条块])?(?:转90°)?(?:调头)?)(?:\\s*\\+\\s*\\d+\\s*[条块](?:转90°)?(?:"
        "调头)?)*)"));
    const QString edges[] = {QStringLiteral("左边"), QStringLiteral("右边"), QStringLiteral("上边"),
                             QStringLiteral("下边")};
    // Read in the order the page drew it, each row is a line of its own;
    // each line is read alone, which also keeps the expression from trying
    // its way through a whole page.
    QMap<int, QRegularExpressionMatch> rows;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        for (auto it = row.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (rows.contains(m.captured(1).toInt())) {
                return QStringLiteral("row %1 twice").arg(m.captured(1));
            }
            rows.insert(m.captured(1).toInt(), m);
        }
    }
    int next = 1;
    std::int64_t strokes = 0;
    for (const QRegularExpressionMatch& m : rows) {
        const int first = m.captured(1).toInt();
        const int last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
        const QString where = QStringLiteral("row %1: ").arg(first);
        if (first != next || last < first || last > int(program.Cuts.size())) {
            return where + QStringLiteral("steps are not 1 to n in order");
        }
        next = last + 1;
        const int times = m.captured(7).isEmpty() ? 1 : m.captured(7).toInt();
        if (times != last - first + 1) {
            return where + QStringLiteral("says × %1").arg(times);
        }
        // One row is one whole stroke.
        const std::int32_t stroke = program.Cuts[std::size_t(first - 1)].Stroke;
        if (program.Cuts[std::size_t(last - 1)].Stroke != stroke ||
            (first > 1 && program.Cuts[std::size_t(first - 2)].Stroke == stroke) ||
            (last < int(program.Cuts.size()) && program.Cuts[std::size_t(last)].Stroke == stroke)) {
            return where + QStringLiteral("is not one stroke");
        }
        ++strokes;
        // The turns: one for every stock, or how many take each.
        const QString turns = withoutSpaces(m.captured(10));
        QMap<QString, int> told;
        if (turns.contains(QLatin1Char('+'))) {
            static const QRegularExpression part(QStringLiteral("^(\\d+)[条块](.*)$"));
            for (const QString& p : turns.split(QLatin1Char('+'))) {
                const QRegularExpressionMatch pm = part.match(p);
                told[pm.captured(2)] += pm.captured(1).toInt();
            }
        } else {
            told[turns] = last - first + 1;
        }
        QMap<QString, int> taken;
        for (int k = first; k <= last; ++k) {
            const Cut& c = program.Cuts[std::size_t(k - 1)];
            taken[QString(c.Turned ? QStringLiteral("转90°") : QString()) +
                  (c.EndForEnd ? QStringLiteral("调头") : QString())] += 1;
        }
        if (told != taken) {
            return where + QStringLiteral("says the turns %1").arg(m.captured(10));
        }
        for (int k = first; k <= last; ++k) {
            const Cut& c = program.Cuts[std::size_t(k - 1)];
            const int edge = c.AgainstGauge == StockEdge::Left    ? 0
                             : c.AgainstGauge == StockEdge::Right ? 1
                             : c.AgainstGauge == StockEdge::Top   ? 2
                                                                  : 3;
            const bool knifeShown = !m.captured(5).isEmpty();
            if (m.captured(6).toInt() != c.BackGauge ||
                (m.captured(9) != edges[edge] &&
                 !m.captured(9).split(QLatin1Char('/')).contains(edges[edge].left(1))) ||
                !(named(m.captured(3), QString::fromStdString(c.StockName))) ||
                (knifeShown &&
                 (m.captured(5).toInt() != c.Position ||
                  (m.captured(4) == QStringLiteral("左")) != (c.Axis == CutAxis::X)))) {
                return where + QStringLiteral("step %1 is not %2 %3 %4%5")
                                   .arg(k)
                                   .arg(QString::fromStdString(c.StockName))
                                   .arg(c.BackGauge)
                                   .arg(edges[edge])
                                   .arg(c.Turned ? QStringLiteral(" 转90°") : QString());
            }
        }
    }
    if (next != int(program.Cuts.size()) + 1) {
        return QStringLiteral("%1 of %2 steps printed").arg(next - 1).arg(program.Cuts.size());
    }
    if (strokes != program.Strokes) {
        return QStringLiteral("%1 rows for %2 strokes").arg(strokes).arg(program.Strokes);
    }
    return {};
}

// The numbers printed around the first page's drawing, with their place on
// the page in millimetres (pdftotext's word boxes): the knife positions'
// labels and the sheet's two measures.
struct PrintedNumber {
    QString text;
    QRectF box;
};

QList<PrintedNumber> drawingNumbers(const QString& pdf) {
    const QString html =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), hostPath(pdf), QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    const double mm = 25.4 / 72;
    QList<PrintedNumber> numbers;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QRectF box(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                         QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm));
        bool isNumber = false;
        m.captured(5).toInt(&isNumber);
        // Left of the table, below the result line.
        if (isNumber && box.right() < 196 && box.top() > 44) {
            numbers << PrintedNumber{m.captured(5), box};
        }
    }
    return numbers;
}

QStringList sorted(QStringList list) {
    std::sort(list.begin(), list.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return list;
}

QString wasteLine(const QString& side, const WasteStrip& strip) {
    return side + QStringLiteral("废边：") +
           (strip.Size > 0 ? QStringLiteral("%1（%2 至 %3）")
                                 .arg(strip.Size)
                                 .arg(strip.From)
                                 .arg(strip.From + strip.Size)
                           : QStringLiteral("无"));
}

// Reads back a CSV of the cut program as cutting software would: a header
// naming the columns, then one cut a row.
std::vector<Cut> csvCuts(const QByteArray& bytes, QString* trouble) {
    const QString text = QString::fromUtf8(bytes);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.value(lines.size() - 1).isEmpty()) {
        lines.removeLast();
    }
    const QStringList header = lines.value(0).split(QLatin1Char(','));
    std::vector<Cut> cuts;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char(','));
        if (f.size() != header.size()) {
            *trouble = QStringLiteral("line %1 has %2 fields").arg(i + 1).arg(f.size());
            return {};
        }
        const auto field = [&](const char* name) {
            return f.value(header.indexOf(QLatin1String(name)));
        };
        Cut c;
        c.Step = field("step").toInt();
        const int x0 = field("x0").toInt();
        const int y0 = field("y0").toInt();
        c.Stock = {x0, y0, field("x1").toInt() - x0, field("y1").toInt() - y0};
        c.Axis = field("axis") == QStringLiteral("X") ? CutAxis::X : CutAxis::Y;
        c.Position = field("position").toInt();
        c.BackGauge = field("back_gauge").toInt();
        c.Turned = field("turned") == QStringLiteral("1");
        c.EndForEnd = field("end_for_end") == QStringLiteral("1");
        const QString edge = field("gauge_edge");
        c.AgainstGauge = edge == QStringLiteral("left")    ? StockEdge::Left
                         : edge == QStringLiteral("right") ? StockEdge::Right
                         : edge == QStringLiteral("top")   ? StockEdge::Top
                                                           : StockEdge::Bottom;
        c.StockName = field("stock").toStdString();
        c.Stroke = field("stroke").toInt();
        cuts.push_back(c);
    }
    return cuts;
}

// Reads back a JDF of cut blocks as a cutter's software would: the root is a
// Cutting process of JDF 1.x whose CuttingParamsLink, an input, names the
// CuttingParams in its ResourcePool; every link names a resource of its
// kind; every CutBlock has what is required of it, the rest taking JDF's
// defaults. `jobId` receives the root's JobID.
CutBlockSheet jdfBlocks(const QByteArray& bytes, QString* jobId, QString* trouble) {
    const QString jdf = QStringLiteral("http://www.CIP4.org/JDFSchema_1_1");
    const auto numbers = [](const QString& text, qsizetype count, QList<double>* values) {
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = parts.size() == count;
        for (const QString& part : parts) {
            bool number = false;
            *values << part.toDouble(&number);
            ok = ok && number;
        }
        return ok;
    };
    CutBlockSheet sheet;
    QMap<QString, QString> resources; // ID -> element name
    QString params;
    struct Link {
        QString element, ref, usage;
    };
    QList<Link> links;
    QStringList names;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        const QString name = xml.name().toString();
        const QString path = name + QStringLiteral(" ") + a.value(QStringLiteral("ID")).toString();
        if (xml.namespaceUri() != jdf) {
            *trouble = name + QStringLiteral(" outside JDF's namespace");
            return {};
        }
        if (name == QStringLiteral("JDF")) {
            if (a.value(QStringLiteral("Type")) != QStringLiteral("Cutting") ||
                !a.value(QStringLiteral("Version")).startsWith(QStringLiteral("1.")) ||
                a.value(QStringLiteral("ID")).isEmpty() ||
                a.value(QStringLiteral("Status")).isEmpty()) {
                *trouble = QStringLiteral("not a JDF 1.x Cutting node");
                return {};
            }
            *jobId = a.value(QStringLiteral("JobID")).toString();
        } else if (name.endsWith(QStringLiteral("Link"))) {
            links.append({name, a.value(QStringLiteral("rRef")).toString(),
                          a.value(QStringLiteral("Usage")).toString()});
        } else if (a.hasAttribute(QStringLiteral("ID"))) {
            if (a.value(QStringLiteral("Class")).isEmpty() ||
                a.value(QStringLiteral("Status")).isEmpty()) {
                *trouble = path + QStringLiteral(" lacks its Class or Status");
                return {};
            }
            resources.insert(a.value(QStringLiteral("ID")).toString(), name);
            QList<double> size;
            if (name == QStringLiteral("Media") &&
                numbers(a.value(QStringLiteral("Dimension")).toString(), 2, &size)) {
                sheet.SheetWidth = size[0];
                sheet.SheetHeight = size[1];
            }
            if (name == QStringLiteral("CuttingParams")) {
                params = a.value(QStringLiteral("ID")).toString();
            }
        } else if (name == QStringLiteral("CutBlock")) {
            const auto value = [&a](const char* key, const char* fallback) {
                const QString text = a.value(QLatin1String(key)).toString();
                return text.isEmpty() ? QString::fromLatin1(fallback) : text;
            };
            CutBlock block;
            block.Name = value("BlockName", "").toStdString();
            QList<double> size, trf, cells, element;
            if (block.Name.empty() ||
                a.value(QStringLiteral("BlockType")) != QStringLiteral("CutBlock") ||
                a.value(QStringLiteral("BlockElementType")) != QStringLiteral("CutElement") ||
                !numbers(value("BlockSize", ""), 2, &size) ||
                !numbers(value("BlockTrf", "1 0 0 1 0 0"), 6, &trf) ||
                !numbers(value("BlockSubdivision", "1 1"), 2, &cells) ||
                !numbers(value("BlockElementSize", ""), 2, &element)) {
                *trouble = QStringLiteral("CutBlock %1 is incomplete").arg(names.size() + 1);
                return {};
            }
            names << QString::fromStdString(block.Name);
            block.Width = size[0];
            block.Height = size[1];
            std::copy(trf.begin(), trf.end(), block.Transform.begin());
            block.Columns = std::int32_t(cells[0]);
            block.Rows = std::int32_t(cells[1]);
            block.ElementWidth = element[0];
            block.ElementHeight = element[1];
            sheet.Blocks.push_back(block);
        }
    }
    if (xml.hasError()) {
        *trouble = xml.errorString();
        return {};
    }
    for (const Link& link : links) {
        if (resources.value(link.ref) + QStringLiteral("Link") != link.element ||
            (link.usage != QStringLiteral("Input") && link.usage != QStringLiteral("Output"))) {
            *trouble = link.element + QStringLiteral(" to ") + link.ref;
            return {};
        }
    }
    const auto paramsLinks = std::count_if(links.begin(), links.end(), [&params](const Link& l) {
        return l.element == QStringLiteral("CuttingParamsLink") && l.ref == params &&
               l.usage == QStringLiteral("Input");
    });
    const auto outputs = std::count_if(links.begin(), links.end(), [](const Link& l) {
        return l.element == QStringLiteral("ComponentLink") && l.usage == QStringLiteral("Output");
    });
    if (params.isEmpty() || paramsLinks != 1 || outputs < 1) {
        *trouble = QStringLiteral("no CuttingParams input or no Component output");
        return {};
    }
    if (QSet<QString>(names.begin(), names.end()).size() != names.size()) {
        *trouble = QStringLiteral("two blocks of one name");
        return {};
    }
    return sheet;
}

QSize pageSizeAt72Dpi(const QString& pdf, const QString& folder) {
    const QString stem = QDir(folder).filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
         QStringLiteral("-singlefile"), hostPath(pdf), hostPath(stem)});
    return QImage(stem + QStringLiteral(".png")).size();
}

#ifdef Q_OS_WIN
// Windows refuses to write over a read-only file to everyone, and lets
// anyone add files to a folder; the folder is locked by its files.
bool setAttributes(const QStringList& files, DWORD attributes) {
    for (const QString& file : files) {
        if (SetFileAttributesW(
                reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(file).utf16()),
                attributes) == 0) {
            return false;
        }
    }
    return true;
}

bool lockFolder(const QString& /*folder*/, const QStringList& files) {
    return setAttributes(files, FILE_ATTRIBUTE_READONLY);
}

bool unlockFolder(const QString& /*folder*/, const QStringList& files) {
    return setAttributes(files, FILE_ATTRIBUTE_NORMAL);
}

QString lockedReason(const QString& /*folder*/) {
    return QStringLiteral("已有的同名文件不允许改写。");
}

// The tests may write as they are.
class Unprivileged {
  public:
    Unprivileged() {}
};
#else
bool lockFolder(const QString& folder, const QStringList& /*files*/) {
    return chmod(QFile::encodeName(folder).constData(), 0555) == 0;
}

bool unlockFolder(const QString& folder, const QStringList& /*files*/) {
    return chmod(QFile::encodeName(folder).constData(), 0755) == 0;
}

QString lockedReason(const QString& folder) {
    return QStringLiteral("没有在文件夹“%1”里写文件的权限。").arg(QDir::toNativeSeparators(folder));
}

// While it lives, the process writes files as an unprivileged user, so that
// a folder without write permission refuses it even when the tests run as
// root.
class Unprivileged {
  public:
    Unprivileged() : FWasRoot(geteuid() == 0) {
        if (FWasRoot && seteuid(65534) != 0) {
            qFatal("cannot drop privileges");
        }
    }
    ~Unprivileged() {
        if (FWasRoot && seteuid(0) != 0) {
            qFatal("cannot regain privileges");
        }
    }

  private:
    bool FWasRoot;
};
#endif

} // namespace

Q_DECLARE_METATYPE(std::vector<Cut>)

class CuttingSheetTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() {
        window = std::make_unique<Window>();
        // Keyboard shortcuts and the focus need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(window->form.get()));
        setSheetDialogs(&dialogs);
        dialogs = DialogDouble();
        folder.emplace();
        QVERIFY(folder->isValid());
        QApplication::clipboard()->clear();
    }
    void cleanup() {
        setSheetDialogs(nullptr);
        window.reset();
    }

    void exportedPdfHoldsEverythingTheCutterNeeds_data() {
        QTest::addColumn<QStringList>("inputs"); // Edit1 to Edit7
        QTest::addColumn<bool>("guillotine");
        QTest::addColumn<QString>("resultLine");
        QTest::addColumn<bool>("overPages");
        QTest::newRow("defaults") << QStringList{"1194", "889", "285", "210", "0", "0", "0"}
                                  << false << QStringLiteral("结果：4*4=16 纸张利用率：90.22%")
                                  << false;
        QTest::newRow("312 x 264 with bleed, the hint's layout")
            << QStringList{"1194", "889", "312", "264", "3", "0", "0"} << true
            << QStringLiteral("另一种切法：2*2+3*2=10 纸张利用率：80.89%") << false;
        QTest::newRow("312 x 264 with bleed, the two blocks")
            << QStringList{"1194", "889", "312", "264", "3", "0", "0"} << false
            << QStringLiteral("结果：3*3=9") << false;
        QTest::newRow("225 x 180 with both grippers")
            << QStringList{"1194", "889", "225", "180", "0", "30", "20"} << false
            << QStringLiteral("结果：") << false;
        QTest::newRow("the hint's 181 business cards, over two pages")
            << QStringList{"889", "1194", "90", "54", "3", "0", "0"} << true
            << QStringLiteral("另一种切法：19*1+12*2+3*11+15*7=181") << true;
        QTest::newRow("702 pieces with bleed, over pages")
            << QStringList{"1194", "889", "40", "30", "2", "0", "0"} << false
            << QStringLiteral("结果：26*27=702") << true;
        QTest::newRow("pieces that fill the sheet: no waste")
            << QStringList{"1200", "900", "300", "300", "0", "0", "0"} << false
            << QStringLiteral("结果：3*4=12") << false;
    }
    // Everything the sheet prints for the cutter, read back from the PDF:
    // every step of the program on whichever page, every knife position
    // labelled once along the edges, and the waste at the far edges.
    void exportedPdfHoldsEverythingTheCutterNeeds() {
        QFETCH(QStringList, inputs);
        QFETCH(bool, guillotine);
        QFETCH(QString, resultLine);
        QFETCH(bool, overPages);
        const LayoutInputs in = enter(inputs);
        if (guillotine) {
            QTest::mouseClick(window->form->GuillotineHint, Qt::LeftButton);
            QVERIFY(window->form->showingGuillotine());
        }
        const CuttingSheet sheet = sheetFor(in, guillotine);
        const CutProgram program = MakeCutProgram(sheet);
        QVERIFY(program.Listed);

        const QString pdf = folder->filePath(QStringLiteral("sheet.pdf"));
        dialogs.pdfAnswer = pdf;
        chooseFromMenu("ExportCuttingSheetPdf");
        QCOMPARE(QFileInfo(dialogs.suggestions.value(0)).fileName(),
                 QStringLiteral("印刷开版_%1x%2_%3x%4.pdf")
                     .arg(inputs[0], inputs[1], inputs[2], inputs[3]));
        QVERIFY(window->boxes.errors.isEmpty());
        const QString text = pdfText(pdf);

        const QString trouble = readBack(pdfRawText(pdf), program);
        QVERIFY2(trouble.isEmpty(), qPrintable(trouble));

        QStringList labels;
        for (const std::int32_t x : sheet.LengthCuts) {
            labels << QString::number(x);
        }
        for (const std::int32_t y : sheet.WidthCuts) {
            labels << QString::number(y);
        }
        labels << QString::number(in.SL) << QString::number(in.SW);
        QStringList drawn;
        for (const PrintedNumber& n : drawingNumbers(pdf)) {
            drawn << n.text;
        }
        QCOMPARE(sorted(drawn), sorted(labels));
        QVERIFY(!text.contains(QStringLiteral("不逐一标注")));

        const QString compact = withoutSpaces(text);
        QVERIFY2(
            compact.contains(withoutSpaces(wasteLine(QStringLiteral("右侧"), sheet.RightWaste))),
            qPrintable(text));
        QVERIFY(
            compact.contains(withoutSpaces(wasteLine(QStringLiteral("下侧"), sheet.BottomWaste))));
        QVERIFY2(simplified(text).contains(resultLine), qPrintable(text));
        QVERIFY(simplified(text).contains(
            QStringLiteral("上机纸张：长：%1 宽：%2 印品大小：长：%3 宽：%4")
                .arg(inputs[0], inputs[1], inputs[2], inputs[3])));

        // Every page says which of how many it is, and the pages after the
        // first which job they belong to.
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        const qsizetype count = pages.size();
        for (qsizetype i = 0; i < count && count > 1; ++i) {
            QVERIFY2(withoutSpaces(pages[i]).contains(
                         QStringLiteral("第%1页，共%2页").arg(i + 1).arg(count)),
                     qPrintable(pages[i]));
            if (i > 0) {
                QVERIFY(simplified(pages[i]).contains(resultLine));
            }
        }
        QCOMPARE(count > 1, overPages);
        // A4 landscape: 297 x 210 mm are 842 x 595 points.
        QCOMPARE(pageSizeAt72Dpi(pdf, folder->path()), QSize(842, 595));
    }

    // Under the result line the sheet says which count no guillotine layout
    // beats, and what a millimetre less would gain, as the core words them.
    void notesSayTheProvenCountAndTheGains_data() {
        QTest::addColumn<bool>("guillotine");
        QTest::addColumn<QString>("proof");
        QTest::newRow("the two blocks")
            << false << QStringLiteral("另一种切法可开 10 张，已是最多");
        QTest::newRow("the hint's layout") << true << QStringLiteral("10 张已是最多");
    }
    void notesSayTheProvenCountAndTheGains() {
        QFETCH(bool, guillotine);
        QFETCH(QString, proof);
        const LayoutInputs in = enter({"1194", "889", "312", "264", "3", "0", "0"});
        QTRY_VERIFY(!window->form->guillotineSearching());
        if (guillotine) {
            QTest::mouseClick(window->form->GuillotineHint, Qt::LeftButton);
        }
        const auto gains = SmallestGains(in, 10, 3);
        QVERIFY(gains.has_value() && !gains->empty());
        const auto notes = CountNotes(guillotine ? 10 : 9, GuillotineOptimum(in), true, *gains);
        QCOMPARE(QString::fromStdString(notes.at(0)), proof);
        QVERIFY(QString::fromStdString(notes.at(1)).startsWith(QStringLiteral("可多排：")));

        const QString pdf = folder->filePath(QStringLiteral("notes.pdf"));
        dialogs.pdfAnswer = pdf;
        chooseFromMenu("ExportCuttingSheetPdf");
        const QString text = withoutSpaces(pdfText(pdf));
        for (const std::string& note : notes) {
            QVERIFY2(text.contains(withoutSpaces(QString::fromStdString(note))),
                     qPrintable(QString::fromStdString(note)));
        }
    }

    // The menu entry beside the PDF's writes the program for cutting
    // software; read back and replayed cut by cut it leaves exactly the
    // pieces the hint counts.
    void csvFromTheMenuReplaysToThePieces() {
        const LayoutInputs in = enter({"889", "1194", "90", "54", "3", "0", "0"});
        QTest::mouseClick(window->form->GuillotineHint, Qt::LeftButton);
        const QString csv = folder->filePath(QStringLiteral("cuts.csv"));
        dialogs.csvAnswer = csv;
        chooseFromMenu("ExportCutProgramCsv");
        QVERIFY(window->boxes.errors.isEmpty());
        QCOMPARE(QFileInfo(dialogs.csvSuggestions.value(0)).fileName(),
                 QStringLiteral("印刷开版_889x1194_90x54.csv"));
        QVERIFY(dialogs.suggestions.isEmpty());

        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "no byte-order mark");
        QVERIFY(bytes.startsWith(
            "step,x0,y0,x1,y1,axis,position,back_gauge,turned,stock,gauge_edge,end_for_end,"
            "stroke\r\n"));
        QString trouble;
        const std::vector<Cut> cuts = csvCuts(bytes, &trouble);
        QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
        const CuttingSheet sheet = sheetFor(in, true);
        QCOMPARE(std::int64_t(cuts.size()), MakeCutProgram(sheet).CutCount);
        // The stroke column groups the rows as the program's strokes do.
        CutProgram read;
        read.Cuts = cuts;
        read.Strokes = MakeCutProgram(sheet).Strokes;
        QCOMPARE(QString::fromStdString(replay::strokeFault(read)), QString());
        const replay::Outcome outcome = replay::replayCuts(sheet, cuts);
        QVERIFY2(outcome.ok(), outcome.Failure.c_str());
        QCOMPARE(outcome.Pieces, std::int64_t(181));
        QCOMPARE(QString::fromStdString(cuts.front().StockName), QStringLiteral("整张"));

        // The next file starts in the folder that took this one.
        chooseFromMenu("ExportCutProgramCsv");
        QCOMPARE(QFileInfo(dialogs.csvSuggestions.value(1)).absolutePath(), folder->path());
    }

    // Past the listing's cap the sheet says how many cuts there would be,
    // and the CSV entry explains instead of asking for a file.
    void aProgramTooLongToListIsCountedAndExplained() {
        enter({"10000", "10000", "1", "1", "0", "0", "0"});
        QCOMPARE(window->caption("Label1"),
                 QStringLiteral("结果：10000*10000=100000000   纸张利用率：100%"));
        const QString pdf = folder->filePath(QStringLiteral("huge.pdf"));
        dialogs.pdfAnswer = pdf;
        chooseFromMenu("ExportCuttingSheetPdf");
        const QString text = withoutSpaces(pdfText(pdf));
        // 刀 counts strokes: each of the 9,999 settings across the strips
        // takes all 10,000 of them side by side, and so does each along.
        QVERIFY2(text.contains(QStringLiteral("本版约需19998刀（逐料裁切99999999次），")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("多于5000次，刀序不逐刀列出，")));
        QVERIFY(text.contains(QStringLiteral("也不能导出刀序CSV。")));
        QVERIFY(text.contains(QStringLiteral("上边刀位多于300个，图上不画刀线。")));
        QVERIFY(text.contains(QStringLiteral("右侧废边：无")));
        // What to go by instead of a table that is not there.
        QVERIFY(text.contains(QStringLiteral("请按刀距裁切：")));
        QVERIFY(text.contains(
            QStringLiteral("第1块：距左边1起每1一刀，10000列；距上边1起每1一刀，10000行")));

        chooseFromMenu("ExportCutProgramCsv");
        QVERIFY(dialogs.csvSuggestions.isEmpty());
        QCOMPARE(window->boxes.errorCaptions, QStringList{QStringLiteral("导出刀序 CSV")});
        // The box counts as the sheet does: strokes, then the cuts of stocks.
        QCOMPARE(window->boxes.errors.value(0),
                 QStringLiteral("这一版约需 19998 刀（逐料裁切 99999999 次），多于 5000 次，"
                                "刀序不逐刀列出，无法导出。"));
    }

    // A crowded edge of a program too long to list points to the knife's
    // pitch, never to a table of steps that is not printed.
    void aCountedProgramPointsToThePitch() {
        enter({"1194", "889", "5", "5", "0", "0", "0"});
        const QString pdf = folder->filePath(QStringLiteral("pitch.pdf"));
        dialogs.pdfAnswer = pdf;
        chooseFromMenu("ExportCuttingSheetPdf");
        const QString text = withoutSpaces(pdfText(pdf));
        QVERIFY2(text.contains(QStringLiteral("以刀距为准")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("以刀序为准")));
        QVERIFY(text.contains(
            QStringLiteral("第1块：距左边5起每5一刀，238列；距上边5起每5一刀，177行")));
    }

    // The hint trades work for pieces: the sheet of either plan of 88 x 63
    // with 2 mm bleed on 787 x 546 gives both plans' work and what the
    // hint's costs more, as the core reckons them.
    void eitherPlansSheetSaysTheHintsPriceInWork() {
        const LayoutInputs in = enter({"787", "546", "88", "63", "2", "0", "0"});
        const CutProgram own = MakeCutProgram(sheetFor(in, false));
        const CutProgram other = MakeCutProgram(sheetFor(in, true));
        const std::int64_t more = sheetFor(in, true).Count - sheetFor(in, false).Count;
        QVERIFY(more > 0);
        QVERIFY(other.Strokes > own.Strokes);
        const auto totals = [](const CutProgram& p) {
            return QStringLiteral("刀数%1规距设定%2次转向%3次调头%4次")
                .arg(p.Strokes)
                .arg(p.Settings)
                .arg(p.QuarterTurns)
                .arg(p.EndForEndTurns);
        };
        const QString price = withoutSpaces(
            QStringLiteral("另一种切法") + QString::fromStdString(ExtraWorkText(more, own, other)));
        QVERIFY(price.startsWith(
            QStringLiteral("另一种切法多%1张，多%2刀").arg(more).arg(other.Strokes - own.Strokes)));
        for (const bool guillotine : {false, true}) {
            if (guillotine) {
                QTest::mouseClick(window->form->GuillotineHint, Qt::LeftButton);
                QVERIFY(window->form->showingGuillotine());
            }
            const QString pdf = folder->filePath(QStringLiteral("work%1.pdf").arg(guillotine));
            dialogs.pdfAnswer = pdf;
            chooseFromMenu("ExportCuttingSheetPdf");
            const QString text = withoutSpaces(pdfText(pdf));
            QVERIFY2(text.contains(QStringLiteral("原切法：") + totals(own)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("另一种切法：") + totals(other)),
                     qPrintable(text));
            QVERIFY2(text.contains(price), qPrintable(text));
        }
    }

    // Narrow strips are piled once the lift is known: 21 x 48 with 1 mm
    // bleed and grippers of 4 on 1158 x 889, 250 sheets of 80 g/m². The sheet
    // states the rule, or that nothing is piled without it; its totals say
    // what the turns take in hand, and its rows how many piles a stroke cuts.
    void theLiftPilesNarrowStripsAndTheSheetSaysSo() {
        const LayoutInputs in = enter({"1158", "889", "21", "48", "1", "4", "4"});
        const auto exported = [&](const QString& name) {
            const QString pdf = folder->filePath(name);
            dialogs.pdfAnswer = pdf;
            chooseFromMenu("ExportCuttingSheetPdf");
            return withoutSpaces(pdfText(pdf));
        };
        const QString loose = exported(QStringLiteral("loose.pdf"));
        QVERIFY2(loose.contains(QStringLiteral("未给每刀张数和纸厚：窄条并排裁切，不叠放")),
                 qPrintable(loose));
        QVERIFY(!loose.contains(QStringLiteral("动料")));

        const CutLift lift{250, CaliperOfGrammage(80), DefaultLiftHeight};
        dialogs.liftAnswer = lift;
        chooseFromMenu("CutLiftSettings");
        const QString piled = exported(QStringLiteral("piled.pdf"));
        QVERIFY2(piled.contains(
                     QStringLiteral("窄条叠放至100mm高后一刀（纸厚0.108mm×250张=27mm，每叠3条）")),
                 qPrintable(piled));
        const CutProgram program = MakeCutProgram(sheetFor(in, false), lift);
        QVERIFY2(piled.contains(
                     QStringLiteral("调头%1次（动料26叠、1块散料）").arg(program.EndForEndTurns)),
                 qPrintable(piled));

        // The widest stroke: 38 strips side by side, or 13 piles of them.
        const auto times = [&](const CutLift& used) {
            QStringList all;
            for (const CutTableRow& row : cutTableRows(MakeCutProgram(sheetFor(in, false), used))) {
                all << row.Times;
            }
            return all;
        };
        QVERIFY(times({}).contains(QStringLiteral("× 38")));
        QVERIFY(times(lift).contains(QStringLiteral("13 叠")));

        // The dialog starts from the lift in use; cancelled, it keeps it.
        dialogs.liftAnswer.reset();
        chooseFromMenu("CutLiftSettings");
        QCOMPARE(dialogs.liftAsked.size(), 2);
        QCOMPARE(dialogs.liftAsked.back().Sheets, std::int64_t(250));
        QCOMPARE(dialogs.liftAsked.back().Caliper, CaliperOfGrammage(80));
        QVERIFY(exported(QStringLiteral("kept.pdf")).contains(QStringLiteral("每叠3条")));
    }

    // The spacer is for settings the back gauge cannot reach, below 30 mm,
    // never for one of exactly 30: 90 x 30 with grippers of 10 and 5 on
    // 1194 x 889 keys one.
    void aSpacerOnlyBelowTheGaugesReach() {
        const LayoutInputs in{1194, 889, 90, 30, 0, 10, 5};
        LayoutWorkingState state;
        CalculateLayout(in, state);
        bool atReach = false;
        for (const CuttingSheet& sheet :
             {ArrangementCuttingSheet(in, state),
              GuillotineCuttingSheet(in, CuttersGuillotineLayout(in))}) {
            for (const CutTableRow& row : cutTableRows(MakeCutProgram(sheet))) {
                if (row.Steps.isEmpty()) {
                    continue;
                }
                const int setting = row.Setting.toInt();
                atReach = atReach || setting == MinimumBackGauge;
                QVERIFY2(row.Note.contains(QStringLiteral("垫")) == (setting < MinimumBackGauge),
                         qPrintable(row.Steps));
            }
        }
        QVERIFY(atReach);
    }

    // The table's rows as the operator reads them: a setting keyed once for
    // a stock or a stack, every turn said, strips given as the ranges they are.
    void cutTableRowsSayEveryTurnAndStock_data() {
        QTest::addColumn<std::vector<Cut>>("cuts");
        QTest::addColumn<QStringList>("rows");
        const auto cut = [](int step, const char* name, int pass, int stroke, int setting,
                            StockEdge edge, bool quarter, bool half) {
            Cut c;
            c.Step = step;
            c.StockName = name;
            c.Pass = pass;
            c.Stroke = stroke;
            c.BackGauge = setting;
            c.Axis = edge == StockEdge::Left || edge == StockEdge::Right ? CutAxis::X : CutAxis::Y;
            c.Position = setting;
            c.AgainstGauge = edge;
            c.Turned = quarter;
            c.EndForEnd = half;
            return c;
        };
        const StockEdge top = StockEdge::Top;
        QTest::newRow("one stroke over stocks lying both ways is one row that says so")
            << std::vector<Cut>{cut(1, "第 4 块第 1 条", 1, 1, 67, top, true, false),
                                cut(2, "第 4 块第 2 条", 1, 1, 67, top, true, false),
                                cut(3, "第 4 块第 3 条", 1, 1, 67, top, true, false),
                                cut(4, "第 5 块第 1–2 条（2 条）", 1, 1, 67, top, false, false),
                                cut(5, "第 6 块", 1, 1, 67, top, false, true)}
            << QStringList{"1–5|第 4 块第 1–3 条 +|67|× 5|上边|3 条转90° + 1 条 + 1 条调头|",
                           "|+ 第 5 块第 1–2 条（2 条） +|||||", "|+ 第 6 块|||||"};
        QTest::newRow("a turned stock is never grouped with an unturned one")
            << std::vector<Cut>{cut(1, "第 3 块第 1 条", 1, 1, 300, top, false, false),
                                cut(2, "第 3 块第 2 条", 1, 2, 300, top, true, false),
                                cut(3, "第 3 块第 3 条", 1, 2, 300, top, true, false)}
            << QStringList{"1|第 3 块第 1 条|300||上边||",
                           "2–3|第 3 块第 2–3 条|300|× 2|上边|转90°|"};
        QTest::newRow("three strips read as three")
            << std::vector<Cut>{cut(1, "第 3 块第 1 条", 1, 1, 125, top, false, false),
                                cut(2, "第 3 块第 2 条", 1, 1, 125, top, false, false),
                                cut(3, "第 3 块第 3 条", 1, 1, 125, top, false, false)}
            << QStringList{"1–3|第 3 块第 1–3 条|125|× 3|上边||"};
        Cut across = cut(3, "第 4 块第 2 条", 1, 2, 88, StockEdge::Left, false, false);
        across.Position = 408;
        QTest::newRow("a stack across blocks in two strokes: a row for each")
            << std::vector<Cut>{cut(1, "第 2 块第 1 条", 1, 1, 88, top, false, false),
                                cut(2, "第 4 块第 3 条", 1, 1, 88, top, false, false), across,
                                cut(4, "第 4 块第 1 条", 1, 2, 88, top, false, false)}
            << QStringList{"1–2|第 2 块第 1 条 +|88|× 2|上边||", "|+ 第 4 块第 3 条|||||",
                           "3–4|第 4 块第 1–2 条||× 2|左/上||"};
        QTest::newRow("end for end, and both turns")
            << std::vector<Cut>{cut(1, "整张", 1, 1, 858, top, false, true),
                                cut(2, "第 1 条", 2, 2, 858, StockEdge::Left, true, true)}
            << QStringList{"1|整张|858||上边|调头|", "2|第 1 条|858||左边|转90°调头|"};
        QTest::newRow("a long stack goes on over lines, then is not named again")
            << std::vector<Cut>{cut(1, "第 4 块第 1 条", 1, 1, 88, top, false, false),
                                cut(2, "第 2 块第 1 条", 1, 1, 88, top, false, false),
                                cut(3, "第 5 块第 2 条", 1, 1, 88, top, false, false),
                                cut(4, "第 4 块第 1 条", 1, 2, 84, top, false, false),
                                cut(5, "第 2 块第 1 条", 1, 2, 84, top, false, false),
                                cut(6, "第 5 块第 2 条", 1, 2, 84, top, false, false)}
            << QStringList{"1–3|第 4 块第 1 条 +|88|× 3|上边||", "|+ 第 2 块第 1 条 +|||||",
                           "|+ 第 5 块第 2 条|||||", "4–6|同上|84|× 3|上边||"};
        Cut sliver = cut(1, "整张", 1, 1, 785, StockEdge::Right, false, false);
        sliver.Sliver = true;
        QTest::newRow("a sliver, and a setting the gauge cannot reach")
            << std::vector<Cut>{sliver, cut(2, "第 1 条", 2, 2, 20, top, false, false)}
            << QStringList{"1|整张|785||右边||窄", "2|第 1 条|20||上边||垫"};
    }

    void cutTableRowsSayEveryTurnAndStock() {
        QFETCH(std::vector<Cut>, cuts);
        QFETCH(QStringList, rows);
        CutProgram program;
        program.Cuts = cuts;
        QStringList read;
        for (const CutTableRow& r : cutTableRows(program)) {
            read << QStringList{r.Steps, r.Stock, r.At, r.Times, r.Edge, r.Turn, r.Note}.join(
                QLatin1Char('|'));
        }
        QCOMPARE(read, rows);
    }

    // Where an edge's labels cannot all stand, the sheet says so and labels
    // none of that edge, rather than some; the other edge keeps its labels.
    void aCrowdedEdgeSaysSoOnTheSheet() {
        const LayoutInputs in = enter({"5000", "300", "95", "60", "2", "0", "0"});
        const QString pdf = folder->filePath(QStringLiteral("crowded.pdf"));
        dialogs.pdfAnswer = pdf;
        chooseFromMenu("ExportCuttingSheetPdf");
        QVERIFY(withoutSpaces(pdfText(pdf))
                    .contains(QStringLiteral("上边刀位太密，不逐一标注，以刀序为准。")));
        QStringList labels{QString::number(in.SL), QString::number(in.SW)};
        for (const std::int32_t y : sheetFor(in, false).WidthCuts) {
            labels << QString::number(y);
        }
        QStringList drawn;
        for (const PrintedNumber& n : drawingNumbers(pdf)) {
            drawn << n.text;
        }
        QCOMPARE(sorted(drawn), sorted(labels));
    }

    void printingGoesOverTheSamePages() {
        const LayoutInputs in = enter({"889", "1194", "90", "54", "3", "0", "0"});
        QTest::mouseClick(window->form->GuillotineHint, Qt::LeftButton);
        const QString printed = folder->filePath(QStringLiteral("printed.pdf"));
        dialogs.printTo = printed;
        chooseFromMenu("PrintCuttingSheet");
        QCOMPARE(dialogs.printAsked, 1);
        QVERIFY(window->boxes.errors.isEmpty());
        const QString text = pdfText(printed);
        const QString trouble = readBack(pdfRawText(printed), MakeCutProgram(sheetFor(in, true)));
        QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
        QCOMPARE(text.split(QLatin1Char('\f'), Qt::SkipEmptyParts).size(), 2);
        QCOMPARE(pageSizeAt72Dpi(printed, folder->path()), QSize(842, 595));
    }

    void cancelledDialogsWriteNothing() {
        dialogs.pdfAnswer.clear();
        chooseFromMenu("ExportCuttingSheetPdf");
        QCOMPARE(dialogs.suggestions.size(), 1);
        dialogs.csvAnswer.clear();
        chooseFromMenu("ExportCutProgramCsv");
        QCOMPARE(dialogs.csvSuggestions.size(), 1);

        dialogs.printTo = folder->filePath(QStringLiteral("printed.pdf"));
        dialogs.printAnswer = false;
        chooseFromMenu("PrintCuttingSheet");
        QCOMPARE(dialogs.printAsked, 1);

        QVERIFY(QDir(folder->path()).entryList(QDir::Files).isEmpty());
        QVERIFY(window->boxes.errors.isEmpty());
        QVERIFY(QApplication::clipboard()->image().isNull());
    }

    void unwritableFolderGivesAMessageAndLosesNothing() {
        // A folder the user may read but not write, holding an older sheet.
        QVERIFY(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadGroup |
                                                          QFile::ExeGroup | QFile::ReadOther |
                                                          QFile::ExeOther));
        const QString locked = folder->filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(locked));
        const QString old = QDir(locked).filePath(QStringLiteral("sheet.pdf"));
        const QString oldCsv = QDir(locked).filePath(QStringLiteral("cuts.csv"));
        for (const QString& path : {old, oldCsv}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the older file");
        }
        QVERIFY(lockFolder(locked, {old, oldCsv}));

        const QString missing = folder->filePath(QStringLiteral("no such folder"));
        const struct {
            QString path;
            const char* entry;
            QString caption;
            QString reason;
        } tries[] = {
            {old, "ExportCuttingSheetPdf", QStringLiteral("导出 PDF"), lockedReason(locked)},
            {oldCsv, "ExportCutProgramCsv", QStringLiteral("导出刀序 CSV"), lockedReason(locked)},
            {QDir(missing).filePath(QStringLiteral("sheet.pdf")), "ExportCuttingSheetPdf",
             QStringLiteral("导出 PDF"),
             QStringLiteral("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(missing))},
            {QDir(missing).filePath(QStringLiteral("cuts.csv")), "ExportCutProgramCsv",
             QStringLiteral("导出刀序 CSV"),
             QStringLiteral("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(missing))},
        };
        for (const auto& t : tries) {
            dialogs.pdfAnswer = t.path;
            dialogs.csvAnswer = t.path;
            const qsizetype before = window->boxes.errors.size();
            {
                Unprivileged user;
                chooseFromMenu(t.entry);
            }
            QCOMPARE(window->boxes.errors.size(), before + 1);
            QCOMPARE(window->boxes.errorCaptions.last(), t.caption);
            const QString message = window->boxes.errors.last();
            QCOMPARE(message, QStringLiteral("无法写入文件“%1”。\n%2\n请另选一个位置保存。")
                                  .arg(QDir::toNativeSeparators(t.path), t.reason));
        }
        QVERIFY(unlockFolder(locked, {old, oldCsv}));
        for (const QString& path : {old, oldCsv}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("the older file"));
        }
        QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("cuts.csv"), QStringLiteral("sheet.pdf")}));

        // The window goes on working, and the next try may go elsewhere.
        window->typeOver("Edit3", QStringLiteral("300"));
        QCOMPARE(window->caption("Label1"),
                 QString::fromStdString(CalculateLayout({1194, 889, 300, 210, 0, 0, 0}).Caption));
        dialogs.pdfAnswer = folder->filePath(QStringLiteral("elsewhere.pdf"));
        chooseFromMenu("ExportCuttingSheetPdf");
        QCOMPARE(window->boxes.errors.size(), 4);
        // No refusing folder was offered again; the one that took the file is.
        QCOMPARE(QFileInfo(dialogs.suggestions.value(2)).absolutePath(),
                 QFileInfo(dialogs.suggestions.value(0)).absolutePath());
        chooseFromMenu("ExportCuttingSheetPdf");
        QCOMPARE(QFileInfo(dialogs.suggestions.value(3)).absolutePath(), folder->path());
        QVERIFY(simplified(pdfText(dialogs.pdfAnswer)).contains(QStringLiteral("长：300")));
    }

    void jdfFromTheMenuRebuildsThePieces_data() {
        QTest::addColumn<QStringList>("inputs"); // Edit1 to Edit7
        QTest::addColumn<bool>("guillotine");
        const struct {
            const char* name;
            const char* inputs;
            bool guillotine;
        } rows[] = {
            {"the defaults", "1194 889 285 210 0 0 0", false},
            {"the defaults typed the other way round: no block turned", "1194 889 210 285 0 0 0",
             false},
            {"210 x 297 on 1092 x 787, bleed 3, gripper 10", "1092 787 210 297 3 10 0", false},
            {"the hint's plan of 88 x 63, bleed 2", "787 546 88 63 2 0 0", true},
            {"the hint's plan of 116 x 207, grippers 15 and 10", "1194 889 116 207 2 15 10", true},
            {"the hint's 181 business cards", "889 1194 90 54 3 0 0", true},
        };
        for (const auto& row : rows) {
            QTest::newRow(row.name)
                << QString::fromLatin1(row.inputs).split(QLatin1Char(' ')) << row.guillotine;
        }
    }
    // The entry after the CSV's writes the layout's cut blocks; read back as
    // a cutter's software reads them, they rebuild exactly the pieces the
    // preview shows.
    void jdfFromTheMenuRebuildsThePieces() {
        QFETCH(QStringList, inputs);
        QFETCH(bool, guillotine);
        const LayoutInputs in = enter(inputs);
        QVERIFY(!guillotine || showHintsLayout());
        const QString jdf = folder->filePath(QStringLiteral("blocks.jdf"));
        dialogs.jdfAnswer = jdf;
        chooseFromMenu("ExportCutJdf");
        QVERIFY(window->boxes.errors.isEmpty());
        const QString job =
            QStringLiteral("%1x%2_%3x%4").arg(inputs[0], inputs[1], inputs[2], inputs[3]);
        QCOMPARE(QFileInfo(dialogs.jdfSuggestions.value(0)).fileName(),
                 QStringLiteral("印刷开版_%1.jdf").arg(job));
        QVERIFY(dialogs.csvSuggestions.isEmpty());

        QFile file(jdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString jobId, trouble;
        const CutBlockSheet blocks = jdfBlocks(file.readAll(), &jobId, &trouble);
        QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
        QCOMPARE(jobId, job);
        std::string off;
        QCOMPARE(blocks::wholeMillimetres(blocks.SheetWidth, off), std::int32_t(in.SL));
        QCOMPARE(blocks::wholeMillimetres(blocks.SheetHeight, off), std::int32_t(in.SW));
        const CuttingSheet sheet = sheetFor(in, guillotine);
        QCOMPARE(blocks.Blocks.size(), sheet.Blocks.size());
        const std::string difference = blocks::firstDifference(blocks::rebuiltPieces(blocks, off),
                                                               blocks::layoutPieces(sheet));
        QVERIFY2(off.empty(), off.c_str());
        QVERIFY2(difference.empty(), difference.c_str());
    }

    // Where there is nothing to cut, the entry says so instead of asking for
    // a file; a folder that is not there gets our own message; a cancelled
    // dialog writes nothing.
    void jdfRefusalsAreExplained_data() {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("answer"); // a name in the test's folder
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("error");
        const QString missing = QStringLiteral("no such folder");
        QTest::newRow("nothing fits")
            << QStringList{"500", "400", "600", "450"} << QStringLiteral("blocks.jdf") << false
            << QStringLiteral("这一版纸上排不下一件印品，没有裁切块，无法导出。");
        QTest::newRow("a folder that is not there")
            << QStringList{} << missing + QStringLiteral("/blocks.jdf") << true
            << QStringLiteral("文件夹“%1”不存在。");
        QTest::newRow("cancelled") << QStringList{} << QString() << true << QString();
    }
    void jdfRefusalsAreExplained() {
        QFETCH(QStringList, inputs);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(QString, error);
        enter(inputs);
        dialogs.jdfAnswer = answer.isEmpty() ? QString() : folder->filePath(answer);
        chooseFromMenu("ExportCutJdf");
        QCOMPARE(dialogs.jdfSuggestions.size(), asked ? 1 : 0);
        if (error.isEmpty()) {
            QVERIFY(window->boxes.errors.isEmpty());
        } else {
            QCOMPARE(window->boxes.errorCaptions, QStringList{QStringLiteral("导出裁切 JDF")});
            const QString folderShown =
                QDir::toNativeSeparators(QFileInfo(dialogs.jdfAnswer).absolutePath());
            const QString expected =
                asked
                    ? QStringLiteral("无法写入文件“%1”。\n%2\n请另选一个位置保存。")
                          .arg(QDir::toNativeSeparators(dialogs.jdfAnswer), error.arg(folderShown))
                    : error;
            QCOMPARE(window->boxes.errors.value(0), expected);
        }
        QVERIFY(QDir(folder->path())
                    .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    void rightClickOpensTheMenuAndCopiesThePicture() {
        TFrmCal& form = *window->form;
        form.Edit3->setFocus();
        QMenu* menu = openMenuByRightClick();
        QVERIFY(menu->isVisible());
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            entries << action->text();
            QVERIFY(action->isEnabled());
        }
        QCOMPARE(entries,
                 (QStringList{QStringLiteral("选纸比较…"), QStringLiteral("书刊报价…"),
                              QStringLiteral("报价记录…"), QString(),
                              QStringLiteral("复制排版图"),
                              QStringLiteral("打印排版图…"), QStringLiteral("导出 PDF…"),
                              QStringLiteral("导出刀序 CSV…"), QStringLiteral("导出裁切 JDF…"),
                              QString(), QStringLiteral("叠料设置…")}));
        clickEntry(menu, "CopyCuttingSheet");
        QVERIFY(!menu->isVisible());
        // A4 landscape at 150 dots per inch.
        const QImage picture = QApplication::clipboard()->image();
        QCOMPARE(picture.size(), QSize(1754, 1240));
        QCOMPARE(picture.dotsPerMeterX(), 5906);
        QCOMPARE(picture.pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(QApplication::focusWidget(), form.Edit3);
        QVERIFY(dialogs.suggestions.isEmpty());
        QCOMPARE(dialogs.printAsked, 0);
    }

    void shiftF10OpensItOnTheLayoutPageOutsideFields() {
        TFrmCal& form = *window->form;
        QMenu* menu = form.findChild<QMenu*>(QStringLiteral("PreviewMenu"));
        QVERIFY(menu != nullptr);
        form.Button1->setFocus();
        QTest::keyClick(form.Button1, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(menu->geometry().contains(form.Panel1->mapToGlobal(form.Panel1->rect().center()) +
                                          QPoint(1, 1)));
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(QApplication::focusWidget(), form.Button1);

        // In a field it opens the field's own menu, as the Menu key does.
        QMenu* fieldMenu = nullptr;
        QTimer::singleShot(0, [&fieldMenu] {
            fieldMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (fieldMenu != nullptr) {
                fieldMenu->close();
            }
        });
        form.Edit3->setFocus();
        QTest::keyClick(form.Edit3, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(fieldMenu != nullptr);
        QVERIFY(fieldMenu != menu);
        QVERIFY(!menu->isVisible());

        form.PageControl1->setCurrentWidget(form.TabSheet2);
        form.Button2->setFocus();
        QTest::keyClick(form.Button2, Qt::Key_F10, Qt::ShiftModifier);
        QTest::qWait(50);
        QVERIFY(!menu->isVisible());
    }

    void refusedConfirmationKeepsTheShownLayout() {
        window->boxes.confirmAnswer = false;
        window->pasteOver("Edit3", QStringLiteral("1"));
        QCOMPARE(window->boxes.confirmations.size(), 1);
        const QString pdf = folder->filePath(QStringLiteral("kept.pdf"));
        dialogs.pdfAnswer = pdf;
        chooseFromMenu("ExportCuttingSheetPdf");
        const QString text = pdfText(pdf);
        const QString trouble = readBack(
            pdfRawText(pdf), MakeCutProgram(sheetFor({1194, 889, 285, 210, 0, 0, 0}, false)));
        QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
        QVERIFY(simplified(text).contains(QStringLiteral("长：285 宽：210")));
    }

    void nothingToOfferAfterAFault() {
        TFrmCal& form = *window->form;
        // A gripper as wide as the sheet: the error box, and an empty preview.
        window->pasteOver("Edit7", QStringLiteral("889"));
        QCOMPARE(window->boxes.errors.size(), 1);
        QMenu* menu = openMenuByRightClick();
        QVERIFY(menu->isVisible());
        for (const char* name :
             {"CopyCuttingSheet", "PrintCuttingSheet", "ExportCuttingSheetPdf"}) {
            QVERIFY(!menu->findChild<QAction*>(QLatin1String(name))->isEnabled());
        }
        // The comparison needs no shown layout.
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("CompareSheets"))->isEnabled());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());

        window->pasteOver("Edit7", QStringLiteral("0"));
        menu = openMenuByRightClick();
        QVERIFY(menu->isVisible());
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("CopyCuttingSheet"))->isEnabled());
        clickEntry(menu, "CopyCuttingSheet");
        QVERIFY(!QApplication::clipboard()->image().isNull());
        QCOMPARE(form.PageControl1->currentWidget(), form.TabSheet1);
    }

  private:
    // Pastes the job into Edit1 to Edit7, as the layout page's inputs.
    LayoutInputs enter(const QStringList& inputs) {
        const char* fields[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"};
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            window->pasteOver(fields[i], inputs[i]);
        }
        const auto at = [&](qsizetype i) { return std::int16_t(inputs.value(i).toInt()); };
        return {at(0), at(1), at(2), at(3), at(4), at(5), at(6)};
    }
    // Clicks the hint; true when the preview then shows its guillotine layout.
    bool showHintsLayout() {
        QTest::mouseClick(window->form->GuillotineHint, Qt::LeftButton);
        return window->form->showingGuillotine();
    }
    QMenu* openMenuByRightClick() {
        TFrmCal& form = *window->form;
        // Through the window, as the platform delivers a click: that is where
        // a right button press becomes a context menu request.
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {},
                          form.Panel1->mapTo(&form, form.Panel1->rect().center()));
        QMenu* menu = form.findChild<QMenu*>(QStringLiteral("PreviewMenu"));
        if (menu == nullptr) {
            qFatal("no preview menu");
        }
        // The callers check that it did open.
        static_cast<void>(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        return menu;
    }
    void clickEntry(QMenu* menu, const char* name) {
        QAction* action = menu->findChild<QAction*>(QLatin1String(name));
        if (action == nullptr) {
            qFatal("no entry %s", name);
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    void chooseFromMenu(const char* name) {
        QMenu* menu = openMenuByRightClick();
        QVERIFY(menu->isVisible());
        clickEntry(menu, name);
        QTRY_VERIFY(!menu->isVisible());
    }

    std::unique_ptr<Window> window;
    DialogDouble dialogs;
    std::optional<QTemporaryDir> folder;
};

QTEST_MAIN(CuttingSheetTest)
#include "tst_cutting_sheet.moc"
