/*
 * Paints a one-column grid straight from three numbers: the row count, the current row and the top
 * row, which is the vertical scroll bar's value. Every change of the current row goes through
 * moveCurrentRow, which clamps it, scrolls it into view and, when asked to, raises OnClick. Mouse
 * presses and drags move the row silently and the release raises OnClick, while keys and SetRow
 * raise it at once. The scroll range stops where the last row is fully visible.
 */
#include "platform/string_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace platform {

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // One step of the bar is one row, since its value is a row index.
    verticalScrollBar()->setSingleStep(1);
    updateScrollBar();
}

int TStringGrid::RowCount() const {
    return m_rowCount;
}

void TStringGrid::SetRowCount(int rows) {
    // Keeping one row at least keeps m_rowCount - 1 a valid upper bound for std::clamp.
    m_rowCount = std::max(rows, 1);
    if (m_row >= m_rowCount) {
        m_row = m_rowCount - 1;
    }
    updateScrollBar();
    viewport()->update();
}

int TStringGrid::Row() const {
    return m_row;
}

void TStringGrid::SetRow(int row) {
    moveCurrentRow(row, true);
}

int TStringGrid::TopRow() const {
    return verticalScrollBar()->value();
}

void TStringGrid::SetDefaultRowHeight(int pixels) {
    // At least one pixel, because fullyVisibleRows and rowAt divide by it.
    m_rowHeight = std::max(pixels, 1);
    updateScrollBar();
    viewport()->update();
}

int TStringGrid::DefaultRowHeight() const {
    return m_rowHeight;
}

void TStringGrid::SetDefaultColWidth(int pixels) {
    m_colWidth = std::max(pixels, 0);
    viewport()->update();
}

int TStringGrid::DefaultColWidth() const {
    return m_colWidth;
}

void TStringGrid::SetColor(const QColor& colour) {
    m_colour = colour;
    viewport()->update();
}

bool TStringGrid::Focused() const {
    if (hasFocus()) {
        return true;
    }
    const QWidget* top = window();
    // The window is inactive but will give this grid the focus when it is activated again.
    return !top->isActiveWindow() && top->focusWidget() == this;
}

QRect TStringGrid::CellRect(int col, int row) const {
    const int top = TopRow();
    if (col != 0 || row < top || row >= m_rowCount) {
        return {};
    }
    // Computed in long long so that a far row times the height cannot overflow int.
    const long long y = static_cast<long long>(row - top) * m_rowHeight;
    if (y >= viewport()->height()) {
        return {};
    }
    return {0, static_cast<int>(y), m_colWidth, m_rowHeight};
}

int TStringGrid::fullyVisibleRows() const {
    // A 100-pixel viewport with 24-pixel rows holds 4 whole rows; never less than 1, so paging
    // still moves.
    return std::max(1, viewport()->height() / m_rowHeight);
}

int TStringGrid::rowAt(int y) const {
    if (y < 0) {
        return -1;
    }
    // With top row 10 and 24-pixel rows, y = 50 gives row 12; a point below the last row gives -1.
    const long long row = static_cast<long long>(TopRow()) + y / m_rowHeight;
    return row < m_rowCount ? static_cast<int>(row) : -1;
}

void TStringGrid::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    const int visible = fullyVisibleRows();
    // With 100 rows and 4 visible, the top row goes up to 96, showing rows 96 to 99.
    bar->setRange(0, std::max(0, m_rowCount - visible));
    bar->setPageStep(visible);
}

void TStringGrid::scrollToRow(int row) {
    const int top = TopRow();
    const int visible = fullyVisibleRows();
    if (row < top) {
        verticalScrollBar()->setValue(row);
    } else if (row > top + visible - 1) {
        // Puts the row on the last whole line: row 20 with top 10 and 4 visible makes the top 17.
        verticalScrollBar()->setValue(row - visible + 1);
    }
}

void TStringGrid::moveCurrentRow(int row, bool notify) {
    row = std::clamp(row, 0, m_rowCount - 1);
    // Returning here is why setting the row the grid already has raises no OnClick.
    if (row == m_row) {
        return;
    }
    m_row = row;
    scrollToRow(row);
    viewport()->update();
    if (notify) {
        raiseClick();
    }
}

void TStringGrid::raiseClick() {
    if (OnClick) {
        OnClick(this);
    }
}

void TStringGrid::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    painter.fillRect(area, m_colour);
    const int top = TopRow();
    const int stateFocus = hasFocus() ? gdFocused : 0;
    // Rows are walked from the top row down while their top edge is inside the viewport, so a
    // partly shown last row is painted too.
    for (long long row = top, y = 0; row < m_rowCount && y < area.height(); ++row, y += m_rowHeight) {
        const QRect cell(0, static_cast<int>(y), m_colWidth, m_rowHeight);
        // A zero column width gives empty cells, which are not passed to OnDrawCell.
        if (!OnDrawCell || cell.isEmpty()) {
            continue;
        }
        const int state = row == m_row ? (gdSelected | stateFocus) : 0;
        // save and restore keep the clip and anything OnDrawCell changes from reaching the next
        // cell.
        painter.save();
        painter.setClipRect(cell);
        OnDrawCell(this, 0, static_cast<int>(row), cell, state, painter);
        painter.restore();
    }
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int x = event->position().toPoint().x();
    // A press right of the column hits no row; -1 makes the release fall through without a click.
    const int row = x < m_colWidth ? rowAt(event->position().toPoint().y()) : -1;
    m_pressedRow = row;
    if (row >= 0) {
        // The press moves the row silently; OnClick comes on release.
        moveCurrentRow(row, false);
    }
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressedRow < 0 || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    // Dragging moves the current row with the pointer, as far as the rows go.
    const int y = std::clamp(event->position().toPoint().y(), 0, viewport()->height() - 1);
    const int row = rowAt(y);
    moveCurrentRow(row >= 0 ? row : m_rowCount - 1, false);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_pressedRow < 0) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Raised even when the row did not change, so clicking the current row still reports.
    m_pressedRow = -1;
    raiseClick();
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    // Computed in long long so that paging near the int limits cannot overflow before the clamp.
    const long long visible = fullyVisibleRows();
    long long target = m_row;
    switch (event->key()) {
    case Qt::Key_Up:
        target = m_row - 1LL;
        break;
    case Qt::Key_Down:
        target = m_row + 1LL;
        break;
    case Qt::Key_PageUp:
        target = m_row - visible;
        break;
    case Qt::Key_PageDown:
        target = m_row + visible;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = m_rowCount - 1;
        break;
    default:
        // Ignoring the event lets Qt pass other keys to the parent.
        event->ignore();
        return;
    }
    event->accept();
    const long long clamped = std::clamp<long long>(target, 0, m_rowCount - 1LL);
    moveCurrentRow(static_cast<int>(clamped), true);
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes how many rows fit, and so the scroll range and page step.
    updateScrollBar();
}

void TStringGrid::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // Nothing is shifted pixel by pixel; the paint starts again from the new top row.
    viewport()->update();
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The gdFocused state of the current row depends on the focus, so the cells are repainted.
    viewport()->update();
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace platform
