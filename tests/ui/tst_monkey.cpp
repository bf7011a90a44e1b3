// A seeded monkey on the real window: random keystrokes, pastes, input-method
// text, spin clicks, page switches and button clicks across every field, the
// confirmation answered at random. Each field has a plain QLineEdit beside it
// that receives the same editing events; a model applies the window's rules
// (spin steps, the emptied price field, which calculation each change runs)
// and asks the core what every caption and error box must be.
//
// TOLVANE_MONKEY_SEED and TOLVANE_MONKEY_STEPS choose the run; the default is
// short enough for every `make test`.

#include "window_fixture.h"

#include "layout.h"
#include "paper_price.h"
#include "spine.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QRegularExpression>
#include <QTabBar>
#include <QUrl>

#include <array>
#include <deque>
#include <random>

using namespace tolvane;

namespace {

// The size of Fields and of the model's per-field arrays. An index such as E8 picks the table row,
// the shadow, the spin value and the last text of one and the same field.
constexpr int FieldCount = 14;
// The order must follow the Fields table and keep each page's fields together, because changed()
// sorts fields by comparison: up to E7 is page 0, up to E12 page 1, the rest page 2. The values
// are positions, not the numbers in the names: E15 is 12.
enum FieldIndex { E1, E2, E3, E4, E5, E6, E7, E8, E9, E10, E11, E12, E15, E16 };

// For plain fields the range and start value are zero placeholders. Whatever uses them as a range
// first checks that spin is not null.
struct FieldInfo {
    const char* name;
    int page;
    const char* spin; // nullptr for plain fields
    int minimum;
    int maximum;
    const char* startText; // as the window first shows it
    int startValue;
};

// The start texts must match the fresh window exactly, since mismatch() runs once before any
// action. Edit8 begins as "1194" without a comma and becomes "1,194" only when its page is first
// shown; see realisePaperPage().
const FieldInfo Fields[FieldCount] = {
    {"Edit1", 0, "UpDown2", 1, 10000, "1,194", 1194},
    {"Edit2", 0, "UpDown3", 1, 10000, "889", 889},
    {"Edit3", 0, "UpDown4", 1, 10000, "285", 285},
    {"Edit4", 0, "UpDown5", 1, 10000, "210", 210},
    {"Edit5", 0, "UpDown1", 0, 1000, "0", 0},
    {"Edit6", 0, "UpDown6", 0, 1000, "0", 0},
    {"Edit7", 0, "UpDown7", 0, 1000, "0", 0},
    {"Edit8", 1, "UpDown8", 1, 10000, "1194", 1194},
    {"Edit9", 1, "UpDown9", 1, 10000, "889", 889},
    {"Edit10", 1, nullptr, 0, 0, "157", 0},
    {"Edit11", 1, nullptr, 0, 0, "", 0},
    {"Edit12", 1, nullptr, 0, 0, "", 0},
    {"Edit15", 2, nullptr, 0, 0, "157", 0},
    {"Edit16", 2, nullptr, 0, 0, "", 0},
};

// Listed in the order of the PaperLabel values: mismatch() pairs entry k with paper[k], which
// runPaper() fills by casting the label to an index.
const char* const PaperLabels[] = {"Label14", "Label15", "Label16",
                                   "Label17", "Label18", "Label19"};
const QString Confirmation = QStringLiteral("询问|开版数较大，电脑计算速度较慢，是否继续计算？");

// A spin buddy's value as the window must read it: commas dropped, an
// optional sign, digits only, within the range.
std::optional<int> spinReading(QString text, int minimum, int maximum) {
    // Every comma goes, wherever it stands, so "1,194" reads as 1194 and "1,,2" as 12.
    text.remove(QLatin1Char(','));
    // \z, not $: a pasted line break must not pass for the end.
    static const QRegularExpression whole(QStringLiteral("\\A([+-]?)0*([0-9]{1,7})\\z"));
    // Leading zeros are matched outside the digit group, and at most seven digits may follow, so
    // toInt() cannot overflow. "000" still reads as 0, because the last zero is left for the
    // group. Full-width digits do not match [0-9].
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const int value = m.captured(2).toInt() * (m.captured(1) == QLatin1String("-") ? -1 : 1);
    // Out of range counts as unreadable and is not clamped: "10001" in a field that ends at 10000
    // gives no value, and neither does "-1" in one that starts at 0.
    if (value < minimum || value > maximum) {
        return std::nullopt;
    }
    return value;
}

// The locale is fixed, so 1194 gives "1,194" on any machine, and spinReading() takes the result
// back to the same number.
QString spinDisplay(int value) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value);
}

// Answers the window's confirmations and keeps each answer, so that the model can replay them by
// position. This works only if the real window handles an action before the model does.
class MonkeyBoxes : public test::BoxDouble {
  public:
    bool confirm(QWidget* parent, const QString& text, const QString& caption) override {
        // Called for its bookkeeping; the answer it returns is dropped in favour of the one drawn
        // below.
        BoxDouble::confirm(parent, text, caption);
        // OK comes up two times in three. The draw uses the same generator as the actions, so each
        // confirmation shifts all later random choices. With alwaysOk set nothing is drawn.
        const bool ok = alwaysOk || (*rng)() % 3 != 0;
        answers << ok;
        return ok;
    }
    // Null until init() sets it; confirm() dereferences it unless alwaysOk is true.
    std::mt19937_64* rng = nullptr;
    bool alwaysOk = false;
    QList<bool> answers;
};

// QDesktopServices calls the slot by its name, "open", through the meta-object, so renaming it
// means changing the string in init() too.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    int opened = 0;
  public Q_SLOTS:
    void open(const QUrl&) { ++opened; }
};

// Hands a real field's focus changes to its shadow, so that select-all on
// Tab and deselect on leaving happen to both.
class FocusMirror : public QObject {
  public:
    // The real field is the parent and deletes the filter with itself. The shadow is only borrowed
    // and must outlive the field.
    FocusMirror(QObject* parent, QLineEdit* shadow) : QObject(parent), FShadow(shadow) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The reason has to be copied along: QLineEdit selects its whole text when focus
            // arrives by Tab but not for every other reason, and on leaving it decides by the
            // reason whether to deselect.
            QFocusEvent copy(event->type(), static_cast<QFocusEvent*>(event)->reason());
            QCoreApplication::sendEvent(FShadow, &copy);
        }
        // False lets the real field go on to handle the event itself.
        return false;
    }

  private:
    QLineEdit* FShadow;
};

// What the window must show, worked out from the shadows and the core.
class Model {
  public:
    explicit Model(MonkeyBoxes& boxes) : FBoxes(boxes) {
        // The text is set before the signal is connected, so loading the start state runs no
        // calculation and raises no error.
        for (int i = 0; i < FieldCount; ++i) {
            shadow[i].setText(QString::fromUtf8(Fields[i].startText));
            FLast[i] = shadow[i].text();
            value[i] = Fields[i].startValue;
            QObject::connect(&shadow[i], &QLineEdit::textChanged,
                             [this, i](const QString& text) { changed(i, text); });
        }
        // Must come after the loop, since layoutInputs() reads the values filled in there.
        label1 = caption(CalculateLayout(layoutInputs()).Caption);
        // Bare captions, since the paper and spine pages show no figures until a calculation has
        // run.
        paper = {QStringLiteral("令重："), QStringLiteral("令数："), QStringLiteral("吨价："),
                 QStringLiteral("令价："), QStringLiteral("张价："), QStringLiteral("平方价：")};
        label20 = QStringLiteral("厚度：");
    }

    // A spin click or an Up/Down key: one step from the value read now.
    void step(int i, int delta) {
        // The text as it stands wins, with the last good value as fallback. From "abc" with 1194
        // remembered, a step up gives "1,195".
        const int from =
            spinReading(shadow[i].text(), Fields[i].minimum, Fields[i].maximum).value_or(value[i]);
        const int next = from + delta;
        // A step past either end does nothing at all: at 10000 an up click leaves the text alone
        // and starts no calculation.
        if (next >= Fields[i].minimum && next <= Fields[i].maximum) {
            setShadow(i, spinDisplay(next));
        }
    }

    // The paper page's spin buttons show their values when it is first shown.
    void realisePaperPage() {
        // Edit8 goes from "1194" to "1,194", which counts as a change and runs the paper
        // calculation, with any error box that brings. Edit9 holds "889" either way and stays
        // quiet. The caller makes sure this happens once per window.
        for (int i : {E8, E9}) {
            setShadow(i, spinDisplay(value[i]));
        }
    }

    // A button runs the same calculation as an edit, inside deliver(), so a fault becomes one
    // expected error box. Spin fields are not read again here; their last good values count.
    void clickButton(int page) {
        deliver([this, page] { page == 0 ? runLayout() : page == 1 ? runPaper() : runSpine(); });
    }

    std::array<QLineEdit, FieldCount> shadow;
    // The last readable number of each spin field. Unreadable text leaves it standing, so
    // calculations go on with the old number.
    std::array<int, FieldCount> value{};
    QString label1;
    std::array<QString, 6> paper;
    QString label20;
    // Expected error texts in the order they are due; mismatch() compares them one by one with the
    // boxes the window showed.
    QStringList errors;
    // Also serves as the position in the recorded answers: the nth confirmation due takes answer
    // n-1.
    int confirmations = 0;
    int figures = 0; // captions written by runs that got that far
    // Set when the model cannot follow the window any further. mismatch() reports it ahead of the
    // captions, which would then differ as a consequence.
    QString divergence;

  private:
    static QString caption(const std::string& text) { return QString::fromStdString(text); }

    // Code that sets a field to the text it holds changes nothing at all.
    void setShadow(int i, const QString& text) {
        // setText() would move the cursor and clear the selection and undo history even for equal
        // text, and the shadow would then differ from the real field.
        if (shadow[i].text() != text) {
            shadow[i].setText(text);
        }
    }

    // The casts lose nothing, because the values stay within their fields' ranges, at most 10000.
    LayoutInputs layoutInputs() const {
        return {std::int16_t(value[E1]), std::int16_t(value[E2]), std::int16_t(value[E3]),
                std::int16_t(value[E4]), std::int16_t(value[E5]), std::int16_t(value[E6]),
                std::int16_t(value[E7])};
    }

    // Every change is its own delivered event: a fault ends it in one box.
    void deliver(const std::function<void()>& handler) {
        // Calls can nest: a handler that sets another field triggers changed() and a second
        // deliver(). A fault in the inner one is recorded there and the outer handler carries on,
        // so a single keystroke can make two error boxes due.
        try {
            handler();
        } catch (const Exception& e) {
            errors << QString::fromStdString(ErrorBoxText(e));
        }
    }

    void changed(int i, const QString& text) {
        if (text == FLast[i]) {
            return;
        }
        // Stored before the handler runs, since the handler may set fields and come back into
        // changed().
        FLast[i] = text;
        if (Fields[i].spin != nullptr) {
            // Only the value update depends on readable text. The calculation below runs
            // regardless, so emptying Edit1 recalculates the layout with its previous number.
            if (const auto v = spinReading(text, Fields[i].minimum, Fields[i].maximum)) {
                value[i] = *v;
            }
        }
        deliver([this, i] {
            if (i <= E7) {
                runLayout();
            } else if (i == E11 || i == E12) {
                // Only a field that has text empties its partner. Clearing Edit12 from Edit11
                // comes back here with Edit12 empty, which skips this branch, runs the paper
                // calculation and ends the exchange. Then Edit11's own calculation runs, making
                // two in all.
                if (!shadow[i].text().isEmpty()) {
                    setShadow(i == E11 ? E12 : E11, QString());
                }
                // Reached for an emptied price field too. E11 and E12 are tested before the wider
                // range below, which is left with E8, E9 and E10.
                runPaper();
            } else if (i <= E12) {
                runPaper();
            } else {
                runSpine();
            }
        });
    }

    void runLayout() {
        const LayoutInputs in = layoutInputs();
        if (NeedsConfirmation(in)) {
            ++confirmations;
            // The window has had the same event already, so its answer should be on record. If it
            // is not, the window never asked, and indexing the list would run past its end.
            if (confirmations > FBoxes.answers.size()) {
                divergence = QStringLiteral("the window asked no confirmation where one was due");
                return;
            }
            // Cancelled: the caption keeps its former text, and no figure is counted.
            if (!FBoxes.answers[confirmations - 1]) {
                return;
            }
        }
        // If the core throws here, the assignment does not happen: the old caption stays and
        // deliver() notes the error.
        label1 = caption(CalculateLayout(in).Caption);
        ++figures;
    }

    void runPaper() {
        // The spin fields go in as numbers, the other three as raw text, so the core itself judges
        // whether those can be read.
        const PaperPriceInputs in{value[E8], value[E9], shadow[E10].text().toStdString(),
                                  shadow[E11].text().toStdString(),
                                  shadow[E12].text().toStdString()};
        // Captions are stored one at a time as the core hands them over, so if it throws partway,
        // those already delivered remain changed, and the window must show the same mixture.
        CalculatePaperPrice(in, [this](PaperLabel label, const std::string& text) {
            paper[std::size_t(label)] = caption(text);
            ++figures;
        });
    }

    void runSpine() {
        // Without a result the old caption stays and no error is due.
        if (const auto text =
                SpineCaption(shadow[E15].text().toStdString(), shadow[E16].text().toStdString())) {
            label20 = caption(*text);
            ++figures;
        }
    }

    MonkeyBoxes& FBoxes;
    // The text each field held when its last change was handled; changed() uses it to ignore a
    // signal that brings nothing new.
    std::array<QString, FieldCount> FLast;
};

std::uint64_t seedFromEnvironment() {
    bool ok = false;
    const std::uint64_t seed = qEnvironmentVariable("TOLVANE_MONKEY_SEED").toULongLong(&ok);
    // The fallback is a constant, so an ordinary run repeats the same choices. The test is on ok
    // and not on the number, so 0 is a valid seed.
    return ok ? seed : 20261215;
}

int stepsFromEnvironment() {
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("TOLVANE_MONKEY_STEPS", &ok);
    // Unset, unreadable, zero and negative all fall back to 3000.
    return ok && steps > 0 ? steps : 3000;
}

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() {
        rng.seed(seed);
        window = std::make_unique<test::Window>();
        // Set before the boxes are installed, because the first confirmation draws from it.
        boxes.rng = &rng;
        setMessageBoxes(&boxes);
        model = std::make_unique<Model>(boxes);
        for (int i = 0; i < FieldCount; ++i) {
            // The filters go on before the wait below, so the focus that arrives when the window
            // becomes active reaches the shadows too.
            field(i)->installEventFilter(new FocusMirror(field(i), &model->shadow[i]));
        }
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
        // Activation comes through the event loop. The wait is bounded so that a desktop that
        // never activates the window cannot hang the run; the test's first check then fails.
        for (int i = 0; i < 100 && QApplication::activeWindow() != form(); ++i) {
            QCoreApplication::processEvents();
        }
    }
    void cleanup() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // The fields hand their last focus change to the shadows.
        window.reset();
        model.reset();
    }

    void randomActionsLoseNothingAndComputeAsTheCore() {
        QCOMPARE(QApplication::activeWindow(), form());
        qInfo("monkey: seed %llu, %d steps", static_cast<unsigned long long>(seed), steps);
        // Checks the start state before anything is typed, so a wrong start text is not blamed on
        // the first action.
        QString fault = mismatch();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        for (int step = 1; step <= steps; ++step) {
            act();
            // Queued work has to finish before the window is compared with the model.
            QCoreApplication::processEvents();
            if (step % 200 == 0) {
                // Paints the preview whatever the piece count.
                form()->grab();
                fault = responsiveness();
            }
            // A fault found by the responsiveness check is kept and not overwritten by the
            // comparison.
            if (fault.isEmpty()) {
                fault = mismatch();
            }
            if (!fault.isEmpty()) {
                // Gives what is needed to repeat the failure: the seed, the step, and the last
                // actions that note() kept.
                fault = QStringLiteral("seed %1, step %2: %3\nlast actions:\n  %4")
                            .arg(seed)
                            .arg(step)
                            .arg(fault, QStringList(log.begin(), log.end()).join("\n  "));
                QFAIL(qPrintable(fault));
            }
        }
#ifndef Q_OS_WIN
        // Windows hands the address to its shell, past Qt's handlers;
        // tst_windows_platform follows it there.
        QCOMPARE(urls.opened, urlsExpected);
#endif
        qInfo("monkey: %d captions written, %lld error boxes, %lld confirmations (%lld "
              "cancelled), %d notice clicks",
              model->figures, qlonglong(boxes.errors.size()), qlonglong(boxes.confirmations.size()),
              qlonglong(boxes.answers.count(false)), urls.opened);
        finishWithReadableInputs();
    }

  private:
    TFrmCal* form() const { return window->form.get(); }
    QLineEdit* field(int i) const { return window->find<QLineEdit>(Fields[i].name); }
    // Gives 0 to n-1. n must be above zero, so callers with a list make sure it has entries.
    int pick(int n) { return int(rng() % std::uint64_t(n)); }
    int page() const { return form()->PageControl1->currentIndex(); }

    void note(const QString& what) {
        log.push_back(what);
        if (log.size() > 16) {
            log.pop_front();
        }
    }

    // ---- Actions ----------------------------------------------------------

    void act() {
        // The limits are cumulative: typing gets 30 rolls in 100, editing keys 25, pasting 8,
        // input-method text 4, spin arrows 12, tabs 6, buttons 6, focus keys 8 and the notice 1.
        const int roll = pick(100);
        if (roll < 30) {
            typeText();
        } else if (roll < 55) {
            editKey();
        } else if (roll < 63) {
            paste();
        } else if (roll < 67) {
            inputMethodText();
        } else if (roll < 79) {
            spinClick();
        } else if (roll < 85) {
            switchPage();
        } else if (roll < 91) {
            clickCalculate();
        } else if (roll < 99) {
            focusKey();
        } else {
            note(QStringLiteral("click the notice"));
            QTest::mouseClick(form()->Label21, Qt::LeftButton, {}, QPoint(10, 6));
            ++urlsExpected;
        }
        // Tested after every action and not just in switchPage(), because Ctrl+Tab or an arrow key
        // on the tabs can also turn the page.
        if (!paperPageShown && page() == 1) {
            paperPageShown = true;
            model->realisePaperPage();
        }
    }

    // A field of the visible page, focused by a click, by code or as Tab does.
    int focusSomeField() {
        std::vector<int> onPage;
        for (int i = 0; i < FieldCount; ++i) {
            if (Fields[i].page == page()) {
                onPage.push_back(i);
            }
        }
        // Each page has at least one field, so the list is never empty here.
        const int i = onPage[std::size_t(pick(int(onPage.size())))];
        QLineEdit* real = field(i);
        // A field that already has focus is kept three times in four, so edits build on each other
        // with cursor and selection intact.
        if (QApplication::focusWidget() == real && pick(4) != 0) {
            return i;
        }
        switch (pick(3)) {
        case 0: {
            const QPoint at(pick(real->width()), pick(real->height()));
            note(QStringLiteral("click %1 at %2,%3").arg(Fields[i].name).arg(at.x()).arg(at.y()));
            QTest::mouseClick(real, Qt::LeftButton, {}, at);
            // Where a click puts the cursor depends on pixels the shadow lacks.
            QLineEdit& shadow = model->shadow[i];
            if (real->hasSelectedText()) {
                const int start = real->selectionStart();
                const int end = start + real->selectedText().size();
                // The cursor may be at either end of the selection, and later Shift+arrow keys
                // depend on which. For characters 2 to 5 with the cursor at 2, the anchor is 5 and
                // the length -3, which rebuilds the same direction.
                const int anchor = real->cursorPosition() == start ? end : start;
                shadow.setSelection(anchor, real->cursorPosition() - anchor);
            } else {
                shadow.setCursorPosition(real->cursorPosition());
            }
            break;
        }
        case 1:
            note(QStringLiteral("focus %1").arg(Fields[i].name));
            real->setFocus(Qt::OtherFocusReason);
            break;
        default:
            note(QStringLiteral("tab into %1").arg(Fields[i].name));
            // With this reason the line edit selects its whole text, so the next character typed
            // replaces everything.
            real->setFocus(Qt::TabFocusReason);
            break;
        }
        return i;
    }

    static void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers,
                        const QString& text = QString()) {
        // Sent straight to the target without regard to focus, which is what lets a shadow that is
        // never shown take the same keys.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
    }

    void keyToField(int i, int key, Qt::KeyboardModifiers modifiers,
                    const QString& text = QString()) {
        // The real field goes first: the model may need the answer to a confirmation that this
        // very key brings up.
        sendKey(field(i), key, modifiers, text);
        // Plain Up and Down on a spin field are steps of its buddy, which the shadow does not
        // have, so the model works out the step. With a modifier, as in Shift+Up, the key goes to
        // the shadow like any other.
        if (Fields[i].spin != nullptr && modifiers == Qt::NoModifier &&
            (key == Qt::Key_Up || key == Qt::Key_Down)) {
            model->step(i, key == Qt::Key_Up ? 1 : -1);
        } else {
            sendKey(&model->shadow[i], key, modifiers, text);
        }
    }

    QString randomText(int length) {
        // Forty of the 55 characters are digits, so random text is often a number or close to one.
        static const QString alphabet = QStringLiteral("0123456789012345678901234567890123456789"
                                                       "..,, -+eEaxZ纸１。");
        QString text;
        for (int k = 0; k < length; ++k) {
            text += alphabet[pick(int(alphabet.size()))];
        }
        return text;
    }

    // Mostly what an estimator types, a number over the old one; otherwise
    // anything at the cursor.
    void typeText() {
        const int i = focusSomeField();
        QString text;
        if (pick(2) == 0) {
            keyToField(i, Qt::Key_A, Qt::ControlModifier);
            // One time in three the number may reach 99999, well past the spin limit of 10000;
            // otherwise it stays below 1200.
            text = QString::number(pick(3) == 0 ? pick(100000) : pick(1200));
            if (pick(4) == 0) {
                text += QLatin1Char('.') + QString::number(pick(100));
            }
        } else {
            text = randomText(1 + pick(6));
        }
        note(QStringLiteral("type \"%1\" into %2").arg(text, Fields[i].name));
        for (const QChar c : text) {
            // Qt's key codes for letters are those of the capitals, while the text carries the
            // character as typed: "a" goes out as key A with text "a".
            keyToField(i, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        }
    }

    void editKey() {
        struct Key {
            int key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        };
        // An entry listed twice is twice as likely: Backspace, Up and Down each take 2 of the 26
        // places.
        static const Key keys[] = {
            {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
            {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
            {Qt::Key_Delete, Qt::NoModifier, "Delete"},
            {Qt::Key_Left, Qt::NoModifier, "Left"},
            {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_Home, Qt::NoModifier, "Home"},
            {Qt::Key_End, Qt::NoModifier, "End"},
            {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
            {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"},
            {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
            {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
            {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
            {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Right"},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
            {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
            {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
            {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
            {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
            {Qt::Key_Up, Qt::NoModifier, "Up"},
            {Qt::Key_Up, Qt::NoModifier, "Up"},
            {Qt::Key_Down, Qt::NoModifier, "Down"},
            {Qt::Key_Down, Qt::NoModifier, "Down"},
            {Qt::Key_Up, Qt::ShiftModifier, "Shift+Up"},
            {Qt::Key_Return, Qt::NoModifier, "Return"},
            {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        };
        const int i = focusSomeField();
        const Key& key = keys[pick(int(std::size(keys)))];
        note(QStringLiteral("%1 in %2").arg(QLatin1String(key.name), Fields[i].name));
        keyToField(i, key.key, key.modifiers);
    }

    void paste() {
        // Includes values on both sides of a limit (10000 and 10001), numbers with huge and tiny
        // exponents, line breaks and tabs, and text far longer than any real entry.
        static const QStringList pool = {QString(),
                                         "6000",
                                         "500",
                                         "1,194",
                                         " 12.5 ",
                                         "-6000",
                                         "1e4000",
                                         "1e-4000",
                                         "0",
                                         "0.0000001",
                                         "99999999999999999999999",
                                         "10000",
                                         "10001",
                                         "1",
                                         "abc",
                                         "纸张",
                                         "1\n2",
                                         "12\t3",
                                         QString(300, QLatin1Char('9')),
                                         "+",
                                         ".",
                                         "1.5e",
                                         "3e+2",
                                         "-1",
                                         "  ",
                                         "1,,2",
                                         "0x10",
                                         "１２３"};
        const QString text = pick(4) == 0 ? randomText(1 + pick(12)) : pool[pick(int(pool.size()))];
        const int i = focusSomeField();
        note(QStringLiteral("paste \"%1\" into %2").arg(text.left(40), Fields[i].name));
        // Set once; the real field and its shadow then both paste from the same clipboard.
        QGuiApplication::clipboard()->setText(text);
        keyToField(i, Qt::Key_V, Qt::ControlModifier);
    }

    void inputMethodText() {
        static const QStringList pool = {"纸张", "１２", "5", "价", "。"};
        const QString text = pool[pick(int(pool.size()))];
        const int i = focusSomeField();
        note(QStringLiteral("input method commits \"%1\" in %2").arg(text, Fields[i].name));
        // Each target gets an event of its own, the real field first, as with keys.
        for (QWidget* target :
             {static_cast<QWidget*>(field(i)), static_cast<QWidget*>(&model->shadow[i])}) {
            QInputMethodEvent event;
            event.setCommitString(text);
            QCoreApplication::sendEvent(target, &event);
        }
    }

    void spinClick() {
        std::vector<int> spins;
        for (int i = 0; i < FieldCount; ++i) {
            if (Fields[i].page == page() && Fields[i].spin != nullptr) {
                spins.push_back(i);
            }
        }
        // The third page has no spin buttons, so the step turns the page instead of being wasted.
        if (spins.empty()) {
            switchPage();
            return;
        }
        const int i = spins[std::size_t(pick(int(spins.size())))];
        const bool up = pick(2) == 0;
        note(QStringLiteral("%1 arrow of %2").arg(up ? "up" : "down", Fields[i].spin));
        // The height picks the arrow: 4 pixels down hits the upper one, 17 the lower.
        QTest::mouseClick(window->find(Fields[i].spin), Qt::LeftButton, {}, QPoint(7, up ? 4 : 17));
        model->step(i, up ? 1 : -1);
    }

    void switchPage() {
        QTabBar* tabs = form()->PageControl1->tabBar();
        const int to = pick(3);
        note(QStringLiteral("click tab %1").arg(to + 1));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(to).center());
    }

    void clickCalculate() {
        TButton* const buttons[] = {form()->Button1, form()->Button2, form()->Button3};
        note(QStringLiteral("click 计算 on page %1").arg(page() + 1));
        // The real click comes before the model's, so that any confirmation has been answered by
        // the time runLayout() looks for it.
        QTest::mouseClick(buttons[page()], Qt::LeftButton);
        model->clickButton(page());
    }

    // A key for whatever has the focus: Tab moves it, Space clicks a button,
    // Left and Right move along the tabs, Ctrl+Tab turns the page.
    void focusKey() {
        struct Key {
            int key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        };
        static const Key keys[] = {
            {Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Tab"},
            {Qt::Key_Space, Qt::NoModifier, "Space"},
            {Qt::Key_Return, Qt::NoModifier, "Return"},
            {Qt::Key_Left, Qt::NoModifier, "Left"},
            {Qt::Key_Right, Qt::NoModifier, "Right"},
        };
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) {
            target = form();
        }
        const Key& key = keys[pick(int(std::size(keys)))];
        const bool activates = key.key == Qt::Key_Space || key.key == Qt::Key_Return;
        if (target == form()->BitBtn1 && activates) {
            // That would end the program; it has its own test.
            return;
        }
        note(QStringLiteral("%1 on %2").arg(QLatin1String(key.name), target->objectName()));
        for (int i = 0; i < FieldCount; ++i) {
            // Tab and Backtab go to the real field alone. They move the focus, and FocusMirror
            // passes the resulting focus changes on to the shadows.
            if (target == field(i) && key.key != Qt::Key_Tab && key.key != Qt::Key_Backtab) {
                keyToField(i, key.key, key.modifiers);
                return;
            }
        }
        sendKey(target, key.key, key.modifiers);
        TButton* const buttons[] = {form()->Button1, form()->Button2, form()->Button3};
        for (int p = 0; p < 3; ++p) {
            // Space or Return on a focused 计算 button must run its calculation, so the model is
            // told of a click.
            if (target == buttons[p] && activates) {
                model->clickButton(p);
            }
        }
    }

    // ---- Checks -----------------------------------------------------------

    QString mismatch() {
        // Fields come first, because captions can only be expected to agree while both sides hold
        // the same text. Cursor and selection count too: the next key acts on them.
        for (int i = 0; i < FieldCount; ++i) {
            const QLineEdit* real = field(i);
            const QLineEdit& shadow = model->shadow[i];
            if (real->text() != shadow.text() ||
                real->cursorPosition() != shadow.cursorPosition() ||
                real->selectionStart() != shadow.selectionStart() ||
                real->selectedText() != shadow.selectedText()) {
                return QStringLiteral("%1 holds \"%2\" (cursor %3, selection %4+%5) where \"%6\" "
                                      "(cursor %7, selection %8+%9) was typed")
                    .arg(Fields[i].name, real->text().left(80))
                    .arg(real->cursorPosition())
                    .arg(real->selectionStart())
                    .arg(real->selectedText().size())
                    .arg(shadow.text().left(80))
                    .arg(shadow.cursorPosition())
                    .arg(shadow.selectionStart())
                    .arg(shadow.selectedText().size());
            }
        }
        if (!model->divergence.isEmpty()) {
            return model->divergence;
        }
        QStringList shown{window->caption("Label1")};
        QStringList due{model->label1};
        for (int k = 0; k < 6; ++k) {
            shown << window->caption(PaperLabels[k]);
            due << model->paper[std::size_t(k)];
        }
        shown << window->caption("Label20");
        due << model->label20;
        if (shown != due) {
            return QStringLiteral("captions\n  %1\nwhere the core gives\n  %2")
                .arg(shown.join("\n  "), due.join("\n  "));
        }
        // Only the boxes since the last check: a long run shows 100000 of them.
        if (boxes.errors.size() != model->errors.size()) {
            return QStringLiteral("%1 error boxes where %2 are due, the last \"%3\" and \"%4\"")
                .arg(boxes.errors.size())
                .arg(model->errors.size())
                .arg(boxes.errors.value(boxes.errors.size() - 1).left(120),
                     model->errors.value(model->errors.size() - 1).left(120));
        }
        // The position lives in the test object and carries on from the previous check, so each
        // box is compared once.
        for (; checkedErrors < boxes.errors.size(); ++checkedErrors) {
            if (boxes.errors[checkedErrors] != model->errors[checkedErrors] ||
                boxes.errorCaptions[checkedErrors] != QLatin1String("Tolvane")) {
                return QStringLiteral("error box \"%1\" titled %2 where \"%3\" is due")
                    .arg(boxes.errors[checkedErrors].left(120), boxes.errorCaptions[checkedErrors],
                         model->errors[checkedErrors].left(120));
            }
        }
        if (boxes.confirmations.size() != model->confirmations) {
            return QStringLiteral("%1 confirmations asked where %2 are due")
                .arg(boxes.confirmations.size())
                .arg(model->confirmations);
        }
        for (; checkedConfirmations < boxes.confirmations.size(); ++checkedConfirmations) {
            if (boxes.confirmations[checkedConfirmations] != Confirmation) {
                return QStringLiteral("confirmation \"%1\"")
                    .arg(boxes.confirmations[checkedConfirmations]);
            }
        }
        if (QApplication::activeModalWidget() != nullptr || !form()->isVisible()) {
            return QStringLiteral("the window is hidden or a modal box stayed up");
        }
        return QString();
    }

    // The event loop still runs: a queued call comes through.
    static QString responsiveness() {
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        for (int i = 0; i < 100 && !ran; ++i) {
            QCoreApplication::processEvents();
        }
        return ran ? QString() : QStringLiteral("a queued call never ran");
    }

    // Types readable inputs on every page, clicks its 计算 with the
    // confirmation answered OK, and compares with the core directly.
    void finishWithReadableInputs() {
        boxes.alwaysOk = true;
        QTabBar* tabs = form()->PageControl1->tabBar();
        // Goes through keyToField(), so the model follows every keystroke. Typing "1,194" over a
        // spin field reads as 1, 1, 11, 119 and 1194, with a calculation after each change.
        const auto typeOver = [&](int i, const QString& text) {
            note(QStringLiteral("type \"%1\" over %2").arg(text, Fields[i].name));
            field(i)->setFocus(Qt::OtherFocusReason);
            keyToField(i, Qt::Key_A, Qt::ControlModifier);
            keyToField(i, Qt::Key_Backspace, Qt::NoModifier);
            for (const QChar c : text) {
                keyToField(i, c.unicode(), Qt::NoModifier, QString(c));
            }
        };
        const auto readable = [&](int i, int low, int high) {
            // Both ends are included: low 1 and high 10000 give 10000 possible values.
            const int v = low + pick(high - low + 1);
            typeOver(i, pick(2) == 0 ? QString::number(v) : spinDisplay(v));
            return std::int16_t(v);
        };

        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        LayoutInputs in{};
        in.SL = readable(E1, 1, 10000);
        in.SW = readable(E2, 1, 10000);
        in.PA = readable(E3, 1, 10000);
        in.PB = readable(E4, 1, 10000);
        in.BL = readable(E5, 0, 1000);
        // Kept below the length just typed: with SL at 1 only 0 is left, with SL at 1194 the upper
        // end is the field's own 1000.
        in.GL = readable(E6, 0, std::min(1000, in.SL - 1));
        in.GW = readable(E7, 0, std::min(1000, in.SW - 1));
        QTest::mouseClick(form()->Button1, Qt::LeftButton);
        // The core is asked with the numbers that were typed, not with the model's, so an error
        // shared by window and model would still show.
        QCOMPARE(window->caption("Label1"), QString::fromStdString(CalculateLayout(in).Caption));

        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        // This tab click does not pass through act(), so the first showing has to be handled here,
        // before Edit8 is typed over.
        if (!paperPageShown) {
            paperPageShown = true;
            model->realisePaperPage();
        }
        // Braced initialisers are evaluated left to right, so Edit8 is typed before Edit9.
        PaperPriceInputs paper{readable(E8, 1, 10000), readable(E9, 1, 10000), "", "", ""};
        paper.Grammage = QString::number(1 + pick(400)).toStdString();
        typeOver(E10, QString::fromStdString(paper.Grammage));
        const bool tonne = pick(2) == 0;
        const std::string price = QString::number(pick(100000) / 10.0, 'f', 1).toStdString();
        // The unused price is emptied first and the chosen one typed after it, leaving one price
        // as in the inputs given to the core.
        typeOver(tonne ? E12 : E11, QString());
        typeOver(tonne ? E11 : E12, QString::fromStdString(price));
        (tonne ? paper.TonnePrice : paper.ReamPrice) = price;
        QTest::mouseClick(form()->Button2, Qt::LeftButton);
        // Sized beforehand because the callback assigns by index. A label the core leaves out
        // stays empty and has to match the window that way.
        QStringList due(6);
        CalculatePaperPrice(paper, [&due](PaperLabel label, const std::string& text) {
            due[qsizetype(label)] = QString::fromStdString(text);
        });
        QStringList shown;
        for (const char* name : PaperLabels) {
            shown << window->caption(name);
        }
        QCOMPARE(shown, due);

        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        const QString grammage = QString::number(1 + pick(400));
        const QString pages = QString::number(1 + pick(2000));
        typeOver(E15, grammage);
        typeOver(E16, pages);
        QTest::mouseClick(form()->Button3, Qt::LeftButton);
        // The result is dereferenced unchecked, which relies on both texts being whole numbers of
        // at least 1.
        QCOMPARE(window->caption("Label20"), QString::fromStdString(*SpineCaption(
                                                 grammage.toStdString(), pages.toStdString())));

        const QString fault = responsiveness() + mismatch();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    const std::uint64_t seed = seedFromEnvironment();
    const int steps = stepsFromEnvironment();
    std::mt19937_64 rng;
    std::unique_ptr<test::Window> window;
    // Declared before the model, which keeps a reference to it, so it is destroyed after the
    // model.
    MonkeyBoxes boxes;
    std::unique_ptr<Model> model;
    UrlRecorder urls;
    int urlsExpected = 0;
    // How far mismatch() has compared the error boxes; it only moves forward, and
    // checkedConfirmations works the same way.
    qsizetype checkedErrors = 0;
    qsizetype checkedConfirmations = 0;
    bool paperPageShown = false;
    std::deque<QString> log;
};

QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"
