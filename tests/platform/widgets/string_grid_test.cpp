/*
 * Tests TStringGrid, a one-column grid whose rows are drawn by an OnDrawCell handler. It covers
 * row count, current row, scrolling, painting and the click event raised by mouse, keys and
 * SetRow. The fixture places a line edit and the grid in a window. It sizes the grid so exactly
 * ten 15-pixel rows fill the viewport. It also counts OnClick calls and records the state each
 * painted row was drawn with. Paint() forces a repaint so those records are ready when it returns.
 */
#include "platform/string_grid.h"

#include "platform/application.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

using platform::TApplication;
using platform::TStringGrid;

namespace {

// Row height in pixels; every row-to-pixel expectation below is a multiple of it.
constexpr int kRowHeight = 15;
// Whole rows in the viewport, fixed by the height set in SetUp; PageDown moves by this many rows.
constexpr int kVisibleRows = 10;

class StringGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // Gives focus somewhere to go, so a test can paint the grid while it lacks focus.
        edit = new QLineEdit(window.get());
        grid = new TStringGrid(window.get());
        layout->addWidget(edit);
        layout->addWidget(grid);
        grid->SetDefaultRowHeight(kRowHeight);
        // Wider than the grid itself, so the single column always overflows horizontally.
        grid->SetDefaultColWidth(1280);
        grid->SetColor(Qt::white);
        grid->OnClick = [this](TStringGrid* sender) {
            EXPECT_EQ(sender, grid);
            ++clicks;
        };
        // Blue for the selected row and gray otherwise, so AreaBelowTheLastRowHasTheGridColour can
        // read the states back from pixels.
        grid->OnDrawCell = [this](TStringGrid*, int col, int row, const QRect& rect, int state, QPainter& painter) {
            EXPECT_EQ(col, 0);
            painted[row] = state;
            painter.fillRect(rect, (state & TStringGrid::gdSelected) != 0 ? Qt::blue : Qt::gray);
        };
        // The window is shown before sizing so that the difference between the grid's height and
        // its viewport's height is the real frame.
        window->show();
        // Exactly kVisibleRows whole rows inside the viewport.
        grid->setFixedHeight(kVisibleRows * kRowHeight + grid->height() - grid->viewport()->height());
        // Lets the layout apply the fixed height before the viewport is measured.
        TApplication::ProcessMessages();
        ASSERT_EQ(grid->viewport()->height(), kVisibleRows * kRowHeight);
    }

    // Paints the grid now and returns the rows painted, with their states.
    std::map<int, int> Paint() {
        // Cleared first, so the map holds only the rows of this repaint.
        painted.clear();
        // repaint() paints at once, unlike update(), so painted is filled before returning.
        grid->viewport()->repaint();
        return painted;
    }

    // Centre of the row's cell, in viewport coordinates, which is where the mouse helpers aim.
    QPoint RowPoint(int row) const { return grid->CellRect(0, row).center(); }

    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
    TStringGrid* grid = nullptr;
    int clicks = 0;
    std::map<int, int> painted;
};

TEST_F(StringGridTest, RowCountStartsAtFiveAndNeverFallsBelowOne) {
    EXPECT_EQ(grid->RowCount(), 5);
    // Row counts of 0 or -7 both clamp to 1; the current row stays 0 and one row is painted.
    grid->SetRowCount(0);
    EXPECT_EQ(grid->RowCount(), 1);
    grid->SetRowCount(-7);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(Paint().size(), 1U);
}

TEST_F(StringGridTest, ClickIsRaisedOnReleaseAlsoOnTheCurrentRow) {
    grid->SetRowCount(100);
    // Pressing the button moves the current row but raises no click; the click comes on release.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, RowPoint(3));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(clicks, 0);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, RowPoint(3));
    EXPECT_EQ(clicks, 1);
    // A click on the row that is already current still raises OnClick.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, RowPoint(3));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(StringGridTest, ClickBelowTheLastRowDoesNothing) {
    grid->SetRowCount(3);
    // Point y = 120 lies below the three rows, which end at y = 45, so neither the row nor the
    // click count changes.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 8 * kRowHeight));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(grid->Row(), 0);
}

struct KeyCase {
    int startRow;
    Qt::Key key;
    int row; // afterwards
    int clicks;
};

// Names each case in gtest output by its start row and key.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "row " << c.startRow << " key " << QKeySequence(c.key).toString().toStdString();
}

class StringGridKeyTest : public StringGridTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(StringGridKeyTest, KeyMovesRaiseClickOnlyWhenTheRowMoves) {
    grid->SetRowCount(1000);
    grid->SetRow(GetParam().startRow);
    // SetRow has just raised a click by leaving row 0, so the count is reset before the key is
    // pressed.
    clicks = 0;
    grid->setFocus();
    QTest::keyClick(grid, GetParam().key);
    EXPECT_EQ(grid->Row(), GetParam().row);
    EXPECT_EQ(clicks, GetParam().clicks);
    // After any key, the current row must lie inside the ten visible rows.
    EXPECT_GE(grid->Row(), grid->TopRow());
    EXPECT_LT(grid->Row(), grid->TopRow() + kVisibleRows);
}

// PageDown from 0 lands on 10, and from 995 it clamps to 999. Keys that leave the row where it is,
// at an edge or for Right and A, raise no click.
INSTANTIATE_TEST_SUITE_P(
    Keys, StringGridKeyTest,
    ::testing::Values(KeyCase{.startRow = 0, .key = Qt::Key_Down, .row = 1, .clicks = 1},
                      KeyCase{.startRow = 5, .key = Qt::Key_Up, .row = 4, .clicks = 1},
                      KeyCase{.startRow = 0, .key = Qt::Key_Up, .row = 0, .clicks = 0},
                      KeyCase{.startRow = 999, .key = Qt::Key_Down, .row = 999, .clicks = 0},
                      KeyCase{.startRow = 0, .key = Qt::Key_PageDown, .row = kVisibleRows, .clicks = 1},
                      KeyCase{.startRow = 995, .key = Qt::Key_PageDown, .row = 999, .clicks = 1},
                      KeyCase{.startRow = 3, .key = Qt::Key_PageUp, .row = 0, .clicks = 1},
                      KeyCase{.startRow = 0, .key = Qt::Key_PageUp, .row = 0, .clicks = 0},
                      KeyCase{.startRow = 0, .key = Qt::Key_End, .row = 999, .clicks = 1},
                      KeyCase{.startRow = 500, .key = Qt::Key_Home, .row = 0, .clicks = 1},
                      KeyCase{.startRow = 0, .key = Qt::Key_Home, .row = 0, .clicks = 0},
                      KeyCase{.startRow = 9, .key = Qt::Key_Down, .row = 10, .clicks = 1},
                      KeyCase{.startRow = 7, .key = Qt::Key_Right, .row = 7, .clicks = 0},
                      KeyCase{.startRow = 7, .key = Qt::Key_A, .row = 7, .clicks = 0}));

TEST_F(StringGridTest, SettingAnotherRowRaisesClickAndTheSameRowNothing) {
    grid->SetRowCount(1'000'000);
    grid->SetRow(7);
    EXPECT_EQ(clicks, 1);
    grid->SetRow(7);
    EXPECT_EQ(clicks, 1);
    // Out-of-range rows clamp to 0 or 999,999; each clamped move to a new row still raises a
    // click.
    grid->SetRow(5'000'000); // clamped to the last row
    EXPECT_EQ(grid->Row(), 999'999);
    EXPECT_EQ(clicks, 2);
    grid->SetRow(-3);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(clicks, 3);
}

// The grid guards nothing of its own: a failure of its click handler goes to whoever bound it.
TEST_F(StringGridTest, FailingClickHandlerReachesTheCallerNotAnErrorBox) {
    grid->OnClick = [](TStringGrid*) { throw std::runtime_error("List index out of bounds (2)"); };
    grid->SetRowCount(5);
    EXPECT_THROW(grid->SetRow(2), std::runtime_error);
    // The row has changed before the handler throws.
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(StringGridTest, SettingTheRowScrollsItIntoViewByTheLeastAmount) {
    grid->SetRowCount(1'000'000);
    EXPECT_EQ(grid->TopRow(), 0);
    grid->SetRow(500);
    // Row 500 below the view gives top row 500 - 10 + 1 = 491, which makes it the last visible
    // row.
    EXPECT_EQ(grid->TopRow(), 500 - kVisibleRows + 1);
    grid->SetRow(495); // already visible
    EXPECT_EQ(grid->TopRow(), 500 - kVisibleRows + 1);
    grid->SetRow(10);
    // A row above the view becomes the top row.
    EXPECT_EQ(grid->TopRow(), 10);
    grid->SetRow(999'999);
    EXPECT_EQ(grid->TopRow(), 1'000'000 - kVisibleRows);
    // The maximum is 1,000,000 - 10, not a pixel height, so the scroll bar counts rows.
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 1'000'000 - kVisibleRows);
    const std::map<int, int> rows = Paint();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.rbegin()->first, 999'999);
}

TEST_F(StringGridTest, OnlyVisibleRowsArePainted) {
    grid->SetRowCount(1'000'000);
    // A scroll bar value of 123,456 makes that row the top row.
    grid->verticalScrollBar()->setValue(123'456);
    const std::map<int, int> rows = Paint();
    ASSERT_FALSE(rows.empty());
    // Ten whole rows, plus possibly one more partly visible.
    EXPECT_LE(rows.size(), static_cast<size_t>(kVisibleRows + 1));
    EXPECT_GE(rows.size(), static_cast<size_t>(kVisibleRows));
    EXPECT_EQ(rows.begin()->first, 123'456);
}

TEST_F(StringGridTest, TenMillionRowsScrollToTheEnd) {
    grid->SetRowCount(10'000'000);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(grid->Row(), 9'999'999);
    EXPECT_EQ(grid->TopRow(), 10'000'000 - kVisibleRows);
    EXPECT_TRUE(Paint().contains(9'999'999));
    // The last row's cell sits at y = (10 - 1) × 15 = 135; row 0 is off screen, so its rect is
    // empty.
    EXPECT_EQ(grid->CellRect(0, 9'999'999), QRect(0, (kVisibleRows - 1) * kRowHeight, 1280, kRowHeight));
    EXPECT_TRUE(grid->CellRect(0, 0).isEmpty());
}

TEST_F(StringGridTest, CurrentRowIsSelectedAlsoWithoutFocus) {
    grid->SetRowCount(20);
    grid->SetRow(2);
    window->activateWindow();
    // Waits until the window is active so that the focus changes below take effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    std::map<int, int> rows = Paint();
    // Without focus, the current row is drawn as selected but not focused.
    EXPECT_EQ(rows[2], TStringGrid::gdSelected);
    EXPECT_EQ(rows[1], 0);
    EXPECT_EQ(rows[3], 0);
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    rows = Paint();
    EXPECT_EQ(rows[2], TStringGrid::gdSelected | TStringGrid::gdFocused);
    EXPECT_EQ(rows[1], 0);
}

TEST_F(StringGridTest, AreaBelowTheLastRowHasTheGridColour) {
    grid->SetRowCount(3);
    grid->SetColor(Qt::red);
    const QImage image = grid->viewport()->grab().toImage();
    // y = 75 is below the three rows, which end at 45, so this pixel shows the grid colour.
    EXPECT_EQ(QColor(image.pixel(5, 5 * kRowHeight)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(5, kRowHeight / 2)), QColor(Qt::blue)); // current row, painted by the handler
    EXPECT_EQ(QColor(image.pixel(5, kRowHeight + kRowHeight / 2)), QColor(Qt::gray));
}

TEST_F(StringGridTest, HasOnlyAVerticalScrollBar) {
    grid->SetRowCount(3);
    TApplication::ProcessMessages();
    // Three rows fit in the viewport, so no vertical scroll bar appears; 1000 rows need one.
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    grid->SetRowCount(1000);
    TApplication::ProcessMessages();
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()); // the column is wider than the grid
}

} // namespace
