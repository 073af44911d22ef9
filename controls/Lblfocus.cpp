/*
 * Sends the label's pointer enter and leave events to the owner's handlers, with the label as
 * sender; unset handlers are skipped. Presses, double clicks and releases go through m_click, and
 * only a release it judges a click inside rect() raises OnClick. While auto-size is on, text and
 * font changes resize the label to its size hint.
 */
#include "controls/Lblfocus.h"

#include "platform/layout_widgets.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include <cmath>

TFocusLabel::TFocusLabel(QWidget* parent) : QLabel(parent) {}

void TFocusLabel::setText(const QString& text) {
    QLabel::setText(text);
    fitToText();
}

void TFocusLabel::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    fitToText();
}

void TFocusLabel::SetFontSize(int points) {
    QFont f = font();
    // Points to pixels at 96 per inch: 13 points gives 13 x 96 / 72 = 17.33, rounded to 17.
    // setFont then raises FontChange, so changeEvent refits the size.
    f.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    setFont(f);
}

void TFocusLabel::SetFontColor(const QColor& colour) {
    platform::SetPaletteColour(this, QPalette::WindowText, colour);
}

QColor TFocusLabel::FontColor() const {
    return palette().color(QPalette::WindowText);
}

void TFocusLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    notify(OnMouseEnter);
}

void TFocusLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    notify(OnMouseLeave);
}

void TFocusLabel::mousePressEvent(QMouseEvent* event) {
    m_click.Press(event);
    QLabel::mousePressEvent(event);
}

void TFocusLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    m_click.DoubleClick(event);
}

void TFocusLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Asked before the base handler runs; OnClick is raised only after it returns.
    const bool click = m_click.Release(event, rect());
    QLabel::mouseReleaseEvent(event);
    if (click) {
        notify(OnClick);
    }
}

void TFocusLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitToText();
    }
}

void TFocusLabel::fitToText() {
    if (m_autoSize) {
        resize(sizeHint()); // the position, and so left and top, stays
    }
}

void TFocusLabel::notify(const std::function<void(TFocusLabel*)>& handler) {
    if (handler) {
        handler(this);
    }
}
