#pragma once
// Class-library stand-ins the forms are built from: a coloured panel, a picture, and the splitter that
// resizes the left-docked panel beside it.
//
//   TSplitter dragged 500 px to the right of a 193-wide panel whose maximum width is 250:
//       the panel becomes 250 wide, then OnMoved runs.
//   dragged past the left end: the panel keeps the splitter's minimum size, 30.
//   Escape during the drag: the panel gets its width back, and OnMoved runs all the same.

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <functional>

class QMouseEvent;

namespace platform {

/// The click rule of the class library's controls, for the widgets that raise OnClick from the
/// mouse: a left press released over the control is a click; the second press of a double click
/// comes as the double click alone, which no form handles, so a double click is one click (Qt's
/// default would take it for a second press, and so two).
class ClickRule {
  public:
    void Press(const QMouseEvent* event);
    void DoubleClick(QMouseEvent* event);
    /// True when this release, to the control that took the press, ends over `area`.
    bool Release(const QMouseEvent* event, const QRect& area);

  private:
    bool m_pressed = false;
};

/// Sets one colour of the widget's palette, such as its background (QPalette::Window) or its
/// text (QPalette::WindowText).
void SetPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

/// A panel that paints its own background colour; without a bevel by default. A raised bevel is
/// a one-pixel frame (light at the top and left, dark at the bottom and right) inside its edges,
/// and its docked components are laid out inside it (ClientRect).
class TPanel : public QWidget {
    Q_OBJECT
  public:
    enum class Bevel { bvNone, bvRaised };

    explicit TPanel(QWidget* parent = nullptr);

    void SetColor(const QColor& colour);
    QColor Color() const;
    void SetBevelOuter(Bevel bevel);
    Bevel BevelOuter() const { return m_bevel; }
    /// The area inside the bevel, in the panel's coordinates.
    QRect ClientRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Bevel m_bevel = Bevel::bvNone;
};

/// A picture drawn at its own size from the top-left corner, cut off by the component's edges;
/// without a picture it is a transparent area. Raises OnClick on a left click released over it;
/// a double click is one click (its second press raises only the double click, unhandled).
class TImage : public QLabel {
    Q_OBJECT
  public:
    explicit TImage(QWidget* parent = nullptr);

    /// Loads the picture file (a resource path such as ":/quarvelo/banner.png"); a picture that
    /// cannot be read leaves the area empty.
    void SetPicture(const QString& fileName);

    std::function<void(TImage* sender)> OnClick;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    ClickRule m_click;
};

/// A vertical drag handle docked to the right of `control`. Dragging it sets the control's width
/// within [MinSize(), the control's maximum width], and never so wide that the splitter leaves
/// its parent or the rest of the parent right of it (where the filling control lies) gets fewer
/// than MinSize() pixels; OnMoving asks the owner to lay out again after each change, OnMoved
/// runs when the drag ends, also when it is given up. When the parent is made narrower than the
/// control leaves room for, the control is narrowed to the bound, and OnMoved runs.
///
///   parent 1152 wide, control at 0, splitter 2 wide, MinSize 1: the control is at most 1149.
class TSplitter : public QWidget {
    Q_OBJECT
  public:
    explicit TSplitter(QWidget* parent = nullptr);

    void SetColor(const QColor& colour);
    void SetControl(QWidget* control);
    QWidget* Control() const { return m_control; }
    void SetMinSize(int pixels) { m_minSize = pixels; }
    int MinSize() const { return m_minSize; }

    /// The width the control gets when the splitter is dragged by `dx` from `startWidth`.
    int WidthFor(int startWidth, int dx) const;
    /// The widest the control may be in its parent as it is now.
    int MaxControlWidth() const;

    std::function<void(TSplitter* sender)> OnMoving;
    std::function<void(TSplitter* sender)> OnMoved;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setControlWidth(int width);
    void endDrag(bool givenUp);

    QWidget* m_control = nullptr;
    int m_minSize = 30;
    bool m_dragging = false;
    int m_startX = 0;     // global x where the drag began
    int m_startWidth = 0; // the control's width then
};

/// An edit box that selects its whole text when it gets the focus by any means but a mouse click
/// (Tab, a shortcut, or the program's setFocus); a click places the caret as usual. Its text has
/// no length limit.
class TEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TEdit(QWidget* parent = nullptr);

  protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace platform
