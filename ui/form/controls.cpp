#include "controls.h"

#include "message_boxes.h"
#include "spin_buttons.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <limits>

namespace tolvane {

void paintShapeRect(QPainter& painter, const QRect& rect, const QColor& brush, const QColor& pen,
                    int penWidth) {
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    const int border = penWidth < 1 ? 1 : penWidth;
    painter.fillRect(rect, pen);
    const QRect inner = rect.adjusted(border, border, -border, -border);
    if (inner.width() > 0 && inner.height() > 0) {
        painter.fillRect(inner, brush);
    }
}

TEdit::TEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent), FLastText(text) {
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &TEdit::textWasChanged);
}

void TEdit::setText(const QString& text) {
    if (text != QLineEdit::text()) {
        QLineEdit::setText(text);
    }
}

void TEdit::textWasChanged(const QString& text) {
    if (text == FLastText) {
        return;
    }
    FLastText = text;
    if (OnChange) {
        deliverEvent(this, [this] { OnChange(this); });
    }
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    // The keypad's arrows (NumLock off) carry the keypad flag and nothing else.
    if (FSpin != nullptr && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        FSpin->UserStep(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) {
            deliverEvent(this, [this] { OnClick(this); });
        }
    });
}

void TButton::Click() {
    if (OnClick) {
        OnClick(this);
    }
}

void TButton::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries the keypad flag.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

namespace {

// The door is pixel art: on a screen scaled by a whole factor each of its
// pixels becomes a square of device pixels rather than a blur.
QIcon pixelArtIcon(const QString& path) {
    const QImage picture(path);
    QIcon icon(QPixmap::fromImage(picture));
    for (int factor = 2; factor <= 4; ++factor) {
        icon.addPixmap(QPixmap::fromImage(picture.scaled(
            picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
    return icon;
}

} // namespace

TBitBtn::TBitBtn(const QString& caption, QWidget* parent) : TButton(caption, parent) {
    setIcon(pixelArtIcon(QStringLiteral(":/icons/close.png")));
    setIconSize(QSize(18, 18));
    connect(this, &QPushButton::clicked, this, [this] { window()->close(); });
}

namespace {

// A label that reacts to a click is a link to assistive technology: it can
// be pressed, and names the shortcuts that press it.
class ClickableLabelAccessible : public QAccessibleWidget {
  public:
    explicit ClickableLabelAccessible(TLabel* label)
        : QAccessibleWidget(label, QAccessible::Link), FLabel(label) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = FLabel->accessibleName();
            return name.isEmpty() ? FLabel->text() : name;
        }
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            FLabel->userClick();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }
    QStringList keyBindingsForAction(const QString& actionName) const override {
        QStringList keys;
        if (actionName == pressAction()) {
            for (const QShortcut* shortcut :
                 FLabel->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
                keys << shortcut->key().toString(QKeySequence::NativeText);
            }
        }
        return keys;
    }

  private:
    TLabel* FLabel;
};

QAccessibleInterface* clickableLabelFactory(const QString& className, QObject* object) {
    auto* label = qobject_cast<TLabel*>(object);
    if (label == nullptr || !label->OnClick ||
        className != QLatin1String(TLabel::staticMetaObject.className())) {
        return nullptr;
    }
    return new ClickableLabelAccessible(label);
}

} // namespace

TLabel::TLabel(const QString& caption, QWidget* parent, bool autoSize)
    : QLabel(caption, parent), FAutoSize(autoSize) {
    [[maybe_unused]] static const bool accessible =
        (QAccessible::installFactory(clickableLabelFactory), true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TLabel::setCaption(const QString& caption) {
    setText(caption);
    if (FAutoSize) {
        resize(sizeHint());
    }
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    FPressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = FPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    FPressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        userClick();
    }
}

void TLabel::userClick() {
    if (OnClick) {
        deliverEvent(this, [this] { OnClick(this); });
    }
}

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintShapeRect(painter, rect(), BrushColor, PenColor, PenWidth);
}

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const QFontMetrics metrics = fontMetrics();
    // Etched: a dark line with a light one beside it, through the caption's middle.
    const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(pal.color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    if (!title().isEmpty()) {
        const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
        painter.fillRect(caption, pal.color(QPalette::Window));
        painter.setPen(pal.color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter, title());
    }
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {}

TTabSheet::TTabSheet(TPageControl* pageControl, const QString& caption) : QWidget(pageControl) {
    pageControl->addTab(this, caption);
}

} // namespace tolvane
