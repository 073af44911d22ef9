/*
 * The widgets behind the forms: a panel that paints its colour and an optional raised frame, a
 * picture label that turns a left press and release over it into one OnClick, a splitter that
 * resizes its control by dragging, and an edit box that selects its text on focus from anything
 * but the mouse. TImage passes its mouse events through a ClickRule, whose pressed flag is set by
 * a left press and cleared by a double click or by any release. TSplitter keeps its control's
 * width between MinSize and MaxControlWidth, both while dragging and, through an event filter on
 * its parent, when the parent is resized. Each real width change raises OnMoving; each drag end,
 * and each narrowing forced by the parent, raises OnMoved.
 */
#include "platform/layout_widgets.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <limits>

namespace platform {

void SetPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(role, colour);
    widget->setPalette(p);
}

// ---- TPanel ------------------------------------------------------------------------------------

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void TPanel::SetColor(const QColor& colour) {
    SetPaletteColour(this, QPalette::Window, colour);
}

QColor TPanel::Color() const {
    return palette().color(QPalette::Window);
}

void TPanel::SetBevelOuter(Bevel bevel) {
    m_bevel = bevel;
    update();
}

QRect TPanel::ClientRect() const {
    // The raised frame takes one pixel on each side: a 100x40 panel has a client rect at (1,1), 98
    // by 38.
    return m_bevel == Bevel::bvRaised ? rect().adjusted(1, 1, -1, -1) : rect();
}

void TPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The frame needs at least two pixels each way; a smaller or unbevelled panel shows only its
    // background.
    if (m_bevel != Bevel::bvRaised || width() < 2 || height() < 2) {
        return;
    }
    QPainter painter(this);
    const QRect r = rect();
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

// ---- ClickRule ---------------------------------------------------------------------------------

void ClickRule::Press(const QMouseEvent* event) {
    // A press by any other button clears the flag, so a right press followed by a left release is
    // no click.
    m_pressed = event->button() == Qt::LeftButton;
}

void ClickRule::DoubleClick(QMouseEvent* event) {
    m_pressed = false;
    // With the flag cleared, the release after the second press is no click. The event is ignored,
    // so Qt hands it on to the parent.
    event->ignore();
}

bool ClickRule::Release(const QMouseEvent* event, const QRect& area) {
    // The flag is cleared on every release, so each press gives at most one click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && area.contains(event->position().toPoint());
    m_pressed = false;
    return click;
}

// ---- TImage ------------------------------------------------------------------------------------

TImage::TImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
    setAutoFillBackground(false);
}

void TImage::SetPicture(const QString& fileName) {
    const QPixmap picture(fileName);
    if (!picture.isNull()) {
        setPixmap(picture);
    }
}

void TImage::mousePressEvent(QMouseEvent* event) {
    m_click.Press(event);
    QLabel::mousePressEvent(event);
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    m_click.DoubleClick(event);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_click.Release(event, rect());
    QLabel::mouseReleaseEvent(event);
    if (click && OnClick) {
        OnClick(this);
    }
}

// ---- TSplitter ---------------------------------------------------------------------------------

TSplitter::TSplitter(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setCursor(Qt::SplitHCursor);
    setFixedWidth(3);
}

void TSplitter::SetColor(const QColor& colour) {
    SetPaletteColour(this, QPalette::Window, colour);
}

void TSplitter::SetControl(QWidget* control) {
    m_control = control;
    // The parent's size changes come here first, before the parent lays itself out again.
    if (QWidget* parent = parentWidget()) {
        // Removing the filter before installing it leaves exactly one filter, however often
        // SetControl is called.
        parent->removeEventFilter(this);
        parent->installEventFilter(this);
    }
}

int TSplitter::MaxControlWidth() const {
    int maxWidth = m_control ? m_control->maximumWidth() : QWIDGETSIZE_MAX;
    if (m_control && parentWidget()) {
        // The control keeps its left edge; right of it come the splitter and the rest, which
        // keeps at least MinSize pixels.
        const long long room = static_cast<long long>(parentWidget()->width()) - m_control->x() - width() - m_minSize;
        // Counted in long long so that wide widgets cannot overflow. Example: parent 1152 wide,
        // control at x 0, splitter 3 wide, MinSize 30 gives a room of 1119.
        maxWidth = static_cast<int>(std::min<long long>(maxWidth, room));
    }
    // The result is never below MinSize, even when the room is negative, so the clamp in WidthFor
    // always has its low bound at or under its high bound.
    return std::max(m_minSize, maxWidth);
}

int TSplitter::WidthFor(int startWidth, int dx) const {
    const long long wanted = static_cast<long long>(startWidth) + dx;
    // Example: a start width of 193 dragged by +500 with a bound of 250 gives 250; dragged by -500
    // it gives 30.
    return static_cast<int>(std::clamp<long long>(wanted, m_minSize, MaxControlWidth()));
}

bool TSplitter::eventFilter(QObject* watched, QEvent* event) {
    // Skipped during a drag, since each mouse move already bounds the width.
    if (event->type() == QEvent::Resize && watched == parentWidget() && m_control && !m_dragging &&
        m_control->width() > MaxControlWidth()) {
        setControlWidth(MaxControlWidth());
        if (OnMoved) {
            OnMoved(this);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSplitter::setControlWidth(int width) {
    if (!m_control || m_control->width() == width) {
        return;
    }
    m_control->resize(width, m_control->height());
    if (OnMoving) {
        OnMoving(this);
    }
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_control || m_dragging) {
        return;
    }
    m_dragging = true;
    // Global x, because the splitter moves as the control widens, and a local x would shift under
    // the cursor.
    m_startX = qRound(event->globalPosition().x());
    m_startWidth = m_control->width();
    // Escape gives the drag up; the keys come here while the button is held.
    grabKeyboard();
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        setControlWidth(WidthFor(m_startWidth, qRound(event->globalPosition().x()) - m_startX));
    }
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        // The release applies the last position before the drag ends.
        setControlWidth(WidthFor(m_startWidth, qRound(event->globalPosition().x()) - m_startX));
        endDrag(false);
    }
}

void TSplitter::keyPressEvent(QKeyEvent* event) {
    if (m_dragging && event->key() == Qt::Key_Escape) {
        endDrag(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TSplitter::hideEvent(QHideEvent* event) {
    // A splitter hidden mid-drag may never get its release, so the drag is given up and the
    // keyboard grab is released.
    if (m_dragging) {
        endDrag(true);
    }
    QWidget::hideEvent(event);
}

void TSplitter::endDrag(bool givenUp) {
    m_dragging = false;
    releaseKeyboard();
    if (givenUp) {
        // A drag that was given up puts back the width the control had when it began.
        setControlWidth(m_startWidth);
    }
    if (OnMoved) {
        OnMoved(this);
    }
}

// ---- TEdit -------------------------------------------------------------------------------------

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // The class library's edit box takes a text of any length; Qt's stops at 32,767 characters
    // and would cut a pasted text there.
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Entering the box by the keyboard or from the program selects its text; coming back to the
    // window (or from a closed popup) leaves the user's text and cursor alone.
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    // OtherFocusReason is what a program's setFocus() call gives by default.
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default:
        break;
    }
}

} // namespace platform
