/*
 * Draws a glyph-only push button: the paint handler lays down a Windows-style bevel (sunken while
 * the button is down), then the glyph centred and clipped to the face inside the bevel, then a
 * focus rectangle when focused. SetGlyph keeps the last picture that loaded and schedules a
 * repaint.
 */
#include "platform/bit_btn.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace platform {

namespace {

constexpr int kBevel = 2; // the two-pixel raised or sunken edge

} // namespace

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    // Kept off so the button does not become a dialog's default button when it takes focus.
    setAutoDefault(false);
}

void TBitBtn::SetGlyph(const QString& fileName) {
    const QPixmap glyph(fileName);
    // A picture that fails to load keeps whatever glyph was set before.
    if (!glyph.isNull()) {
        m_glyph = glyph;
        update();
    }
}

void TBitBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const bool pressed = isDown();
    const QBrush face = colours.brush(QPalette::Button);
    qDrawWinButton(&painter, rect(), colours, pressed, &face);

    const QRect inside = rect().adjusted(kBevel, kBevel, -kBevel, -kBevel);
    if (!m_glyph.isNull()) {
        // Logical size, so a high-DPI picture centres like a normal one: a 40x24 button with a
        // 16x16 glyph puts it at (12,4), or (13,5) while pressed.
        const QSize size = m_glyph.deviceIndependentSize().toSize();
        QPoint at((width() - size.width()) / 2, (height() - size.height()) / 2);
        if (pressed) {
            at += QPoint(1, 1);
        }
        painter.save();
        painter.setClipRect(inside);
        painter.drawPixmap(at, m_glyph);
        painter.restore();
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // One pixel inside the bevel.
        focus.rect = inside.adjusted(1, 1, -1, -1);
        focus.backgroundColor = colours.color(QPalette::Button);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace platform
