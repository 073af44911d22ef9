#pragma once
// TStringGrid: an owner-drawn grid of one column that paints only its visible rows, so a million
// rows open and scroll as fast as ten. Nothing is stored per row: the grid knows only the row
// count, the current row and the top row (the vertical scroll bar's value is the top row index).
//
// Click events as the forms need them: OnClick on mouse release over a row (also the current
// one), on keyboard moves of the current row, and when the program sets another row; setting
// the row it already has raises nothing. Setting the row scrolls it into view.

#include <QAbstractScrollArea>
#include <QColor>

#include <functional>

namespace platform {

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
  public:
    enum DrawState { gdSelected = 1, gdFocused = 2 };

    explicit TStringGrid(QWidget* parent = nullptr);

    int RowCount() const;
    /// Never fewer than one row. Starts at 5, as the class library's grid does.
    void SetRowCount(int rows);
    int Row() const;
    /// Moves the current row (clamped to the rows), scrolls it into view, raises OnClick when it
    /// changed.
    void SetRow(int row);
    int TopRow() const;

    void SetDefaultRowHeight(int pixels);
    int DefaultRowHeight() const;
    void SetDefaultColWidth(int pixels);
    int DefaultColWidth() const;
    /// The colour painted below the last row.
    void SetColor(const QColor& colour);

    /// Whether the grid holds the input focus of its window: it has the focus, or it is the
    /// control that gets it as soon as its window is active again. A click in a window that is not
    /// the active one (right after a message box, or with no window manager) focuses the clicked
    /// control at once for the class library, while Qt hands the focus over only once the window
    /// system has activated the window, which may come after the click is done.
    bool Focused() const;

    /// The rectangle of a cell in viewport coordinates; empty when the row is not on screen.
    QRect CellRect(int col, int row) const;

    std::function<void(TStringGrid* sender)> OnClick;
    /// Paints one visible cell; `state` holds gdSelected for the current row, focused or not
    /// (and gdFocused too while the grid has the focus). The painter is clipped to `rect`.
    std::function<void(TStringGrid* sender, int col, int row, const QRect& rect, int state, QPainter& painter)>
        OnDrawCell;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void updateScrollBar();
    void scrollToRow(int row);
    void moveCurrentRow(int row, bool notify);
    void raiseClick();
    int rowAt(int y) const;
    int fullyVisibleRows() const;

    int m_rowCount = 5;
    int m_row = 0;
    int m_rowHeight = 24;
    int m_colWidth = 64;
    int m_pressedRow = -1;
    QColor m_colour = Qt::white;
};

} // namespace platform
