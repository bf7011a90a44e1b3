#pragma once

// The window's own small control layer: what the handlers expect of a field,
// a button, a label and a shape, where plain Qt behaves differently.

#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <functional>

class QPainter;

namespace tolvane {

class TUpDown;

// Every handler gets the control that raised its event, and ignores it.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// Paints one shape rectangle: the pen lies inside the rectangle; a pen width
// of 0 is the thinnest line. Nothing is drawn for an empty rectangle.
void paintShapeRect(QPainter& painter, const QRect& rect, const QColor& brush, const QColor& pen,
                    int penWidth);

// A single-line field whose change event runs at once on every real change
// of its text, typed or set by code, and never when the text stays the same.
class TEdit : public QLineEdit {
    Q_OBJECT
  public:
    TEdit(const QString& text, QWidget* parent);

    TNotifyEvent OnChange;

    // Setting the text the field already holds changes nothing: not even its
    // undo history, cursor or selection, which QLineEdit would reset.
    void setText(const QString& text);

    // Up and Down keys, the keypad's too, step the spin buttons bound to
    // this field.
    void bindSpin(TUpDown* spin) { FSpin = spin; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void textWasChanged(const QString& text);

    QString FLastText;
    TUpDown* FSpin = nullptr;
};

// A push button whose Click() from code runs the handler at once and lets its
// exceptions travel to the caller; a user's click is delivered guarded.
class TButton : public QPushButton {
    Q_OBJECT
  public:
    TButton(const QString& caption, QWidget* parent);

    TNotifyEvent OnClick;
    void Click();

  protected:
    // Enter, the keypad's too, on a focused button clicks it, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
};

// The exit button: a click closes the window, as the title bar does.
class TBitBtn : public TButton {
    Q_OBJECT
  public:
    TBitBtn(const QString& caption, QWidget* parent);
};

// One line of static text from the top-left of its rectangle. An auto-size
// label follows its text; a fixed-size one cuts it off at its right edge.
class TLabel : public QLabel {
    Q_OBJECT
  public:
    TLabel(const QString& caption, QWidget* parent, bool autoSize);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);

    // A left-button press and release over the label.
    TNotifyEvent OnClick;
    // A click asked for by the user some other way (assistive technology).
    void userClick();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool FAutoSize;
    bool FPressed = false;
};

// A filled rectangle with an outline.
class TShape : public QWidget {
    Q_OBJECT
  public:
    explicit TShape(QWidget* parent);

    QColor BrushColor = Qt::white;
    QColor PenColor = Qt::black;
    int PenWidth = 1;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A frame with its caption set into the top edge.
class TGroupBox : public QGroupBox {
    Q_OBJECT
  public:
    TGroupBox(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class TPageControl : public QTabWidget {
    Q_OBJECT
  public:
    explicit TPageControl(QWidget* parent);
};

// A page of the page control; its children are placed relative to the area
// below the tabs.
class TTabSheet : public QWidget {
    Q_OBJECT
  public:
    TTabSheet(TPageControl* pageControl, const QString& caption);
};

} // namespace tolvane
