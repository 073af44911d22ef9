// The layout stand-ins: how far a splitter drag goes and what a narrower parent does to the
// control; the edit box takes a pasted text whole.
#include "platform/layout_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A parent laid out as the forms dock it: the control at the left, the splitter right of it, the
// rest filling what is left.
struct Docked {
    // Declared first so it exists before the members below take its address. The three children
    // have it as parent, so Qt deletes them with it.
    QWidget parent;
    platform::TPanel* control = new platform::TPanel(&parent);
    platform::TSplitter* splitter = new platform::TSplitter(&parent);
    QWidget* rest = new QWidget(&parent);
    // Counts OnMoved calls. In these tests each drag adds one, and so does each parent resize that
    // narrows the control.
    int moved = 0;

    Docked(int parentWidth, int controlWidth, int minSize, int splitterWidth) {
        splitter->setFixedWidth(splitterWidth);
        splitter->SetMinSize(minSize);
        // The splitter resizes this control when dragged.
        splitter->SetControl(control);
        control->setGeometry(0, 0, controlWidth, 300);
        // Re-laying out on each move keeps the splitter at the control's new right edge during the
        // drag.
        splitter->OnMoving = [this](platform::TSplitter*) { layOut(); };
        splitter->OnMoved = [this](platform::TSplitter*) { ++moved; };
        parent.resize(parentWidth, 300);
        parent.show(); // a hidden parent's size changes wait until it is shown
        layOut();
    }
    // Puts the splitter at the control's right edge and gives the rest whatever width remains,
    // never below zero.
    void layOut() {
        splitter->setGeometry(control->width(), 0, splitter->width(), 300);
        rest->setGeometry(control->width() + splitter->width(), 0,
                          std::max(0, parent.width() - control->width() - splitter->width()), 300);
    }
    // Sends a press at (1, 10), a move dx pixels along with the left button held, and a release
    // there, straight to the splitter with sendEvent. No window system or real cursor is involved.
    void drag(int dx) {
        const QPoint local(1, 10);
        const QPoint global = splitter->mapToGlobal(local);
        const auto send = [this](QEvent::Type type, QPoint at, QPoint globalAt, Qt::MouseButton button,
                                 Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, globalAt, button, buttons, Qt::NoModifier);
            QApplication::sendEvent(splitter, &event);
        };
        send(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton);
        // While moving, `button` is NoButton and `buttons` holds the left one, as Qt reports a
        // drag.
        send(QEvent::MouseMove, local + QPoint(dx, 0), global + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, local + QPoint(dx, 0), global + QPoint(dx, 0), Qt::LeftButton, Qt::NoButton);
    }
};

struct SplitterDragCase {
    const char* name;
    int parentWidth;
    int minSize;
    int splitterWidth;
    int maxWidth; // the control's own maximum width
    int dx;
    int controlWidth; // after the drag
};

void PrintTo(const SplitterDragCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitterDrag : public ::testing::TestWithParam<SplitterDragCase> {};

TEST_P(SplitterDrag, StaysInsideItsParentAndLeavesTheRestMinSize) {
    const SplitterDragCase& c = GetParam();
    // Every case starts from a control 181 pixels wide.
    Docked docked(c.parentWidth, 181, c.minSize, c.splitterWidth);
    docked.control->setMaximumWidth(c.maxWidth);
    docked.drag(c.dx);
    EXPECT_EQ(docked.control->width(), c.controlWidth);
    // right() is the last pixel column, so it must be at most parentWidth - 1.
    EXPECT_LE(docked.splitter->geometry().right(), c.parentWidth - 1) << "the splitter stays inside";
    // Because layOut gives the rest what remains, the rest keeps minSize unless the parent itself
    // is narrower.
    EXPECT_GE(docked.rest->width(), std::min(c.minSize, c.parentWidth)) << "the rest keeps MinSize";
    EXPECT_EQ(docked.moved, 1);
}

// The expected widths work out as follows. farRight_noMaximum: 1152 - 2 - 1 = 1149.
// farRight_minSize30: 640 - 3 - 30 = 607. farRight_ownMaximumFirst: the bound 1024 - 3 - 30 = 991
// is above the control's maximum, so 250 applies. justToTheBound: a drag of 968 lands exactly on
// 1149. withinTheBound: 181 + 120 = 301. farLeft ends at a width of 1.
INSTANTIATE_TEST_SUITE_P(Drags, SplitterDrag,
                         ::testing::Values(SplitterDragCase{.name = "farRight_noMaximum",
                                                            .parentWidth = 1152,
                                                            .minSize = 1,
                                                            .splitterWidth = 2,
                                                            .maxWidth = QWIDGETSIZE_MAX,
                                                            .dx = 2000,
                                                            .controlWidth = 1149},
                                           SplitterDragCase{.name = "farRight_minSize30",
                                                            .parentWidth = 640,
                                                            .minSize = 30,
                                                            .splitterWidth = 3,
                                                            .maxWidth = QWIDGETSIZE_MAX,
                                                            .dx = 2000,
                                                            .controlWidth = 607},
                                           SplitterDragCase{.name = "farRight_ownMaximumFirst",
                                                            .parentWidth = 1024,
                                                            .minSize = 30,
                                                            .splitterWidth = 3,
                                                            .maxWidth = 250,
                                                            .dx = 2000,
                                                            .controlWidth = 250},
                                           SplitterDragCase{.name = "justToTheBound",
                                                            .parentWidth = 1152,
                                                            .minSize = 1,
                                                            .splitterWidth = 2,
                                                            .maxWidth = QWIDGETSIZE_MAX,
                                                            .dx = 1149 - 181,
                                                            .controlWidth = 1149},
                                           SplitterDragCase{.name = "withinTheBound",
                                                            .parentWidth = 1152,
                                                            .minSize = 1,
                                                            .splitterWidth = 2,
                                                            .maxWidth = QWIDGETSIZE_MAX,
                                                            .dx = 120,
                                                            .controlWidth = 301},
                                           SplitterDragCase{.name = "farLeft",
                                                            .parentWidth = 1152,
                                                            .minSize = 1,
                                                            .splitterWidth = 2,
                                                            .maxWidth = QWIDGETSIZE_MAX,
                                                            .dx = -2000,
                                                            .controlWidth = 1}),
                         [](const ::testing::TestParamInfo<SplitterDragCase>& info) {
                             // Each case's name becomes the suffix of its test name.
                             return std::string(info.param.name);
                         });

TEST(SplitterTest, NarrowerParentControlNarrowedToTheBoundAndOnMovedRuns) {
    Docked docked(1152, 181, 1, 2);
    docked.drag(2000);
    ASSERT_EQ(docked.control->width(), 1149);

    // Narrowing the parent to 640 cuts the control to 640 - 2 - 1 = 637, leaves the rest its
    // MinSize of 1, and counts as a move.
    docked.parent.resize(640, 300);
    EXPECT_EQ(docked.control->width(), 637);
    EXPECT_EQ(docked.rest->width(), 1);
    EXPECT_EQ(docked.moved, 2);

    // A wider parent leaves the control as it is, and so does a narrower one with room to spare.
    docked.parent.resize(1000, 300);
    EXPECT_EQ(docked.control->width(), 637);
    docked.drag(-437);
    docked.parent.resize(700, 300);
    EXPECT_EQ(docked.control->width(), 200);
    EXPECT_EQ(docked.moved, 3);
}

TEST(EditTest, PastedTextOfAHundredThousandCharactersIsTakenWhole) {
    platform::TEdit edit;
    // An end marker follows the hundred thousand 'a's, so a paste cut short would lose it and fail
    // the comparison.
    const QString query = QString(100000, QLatin1Char('a')) + QStringLiteral("fim");
    QApplication::clipboard()->setText(query);
    edit.setText(QStringLiteral("x"));
    // Selecting all first makes the paste replace the "x" rather than sit beside it.
    edit.selectAll();
    edit.paste();
    EXPECT_EQ(edit.text().size(), query.size());
    EXPECT_EQ(edit.text(), query);
}

} // namespace
