/*
 * Tests TFocusLabel: which label the enter and leave handlers are given and in what order they
 * run, what counts as a click, and that a throwing click handler's exception leaves the release
 * handler without a box. It also tests how SetFontSize turns points into pixels and resizes an
 * auto-sized label, and where the font colour is stored. FocusLabelTest moves the cursor through a
 * shown window and processes events after each move, so the crossings have arrived in `crossings`
 * before they are checked.
 */
#include "controls/Lblfocus.h"

#include "platform/application.h"

#include "fake_modal.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using platform::TApplication;

namespace {

// One enter or leave call. The defaulted == lets whole sequences be compared with EXPECT_EQ.
struct Crossing {
    std::string event;
    TFocusLabel* sender;
    bool operator==(const Crossing&) const = default;
};

// Shows the sender by its caption so a failing sequence reads clearly.
void PrintTo(const Crossing& c, std::ostream* os) {
    *os << c.event << '(' << c.sender->text().toStdString() << ')';
}

// Three labels side by side in a shown window; the first two share one handler pair, the
// third has none.
class FocusLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(400, 100);
        for (const char* caption : {"Copiar", "Imprimir", "Sair"}) {
            auto* label = new TFocusLabel(window.get());
            label->setText(QString::fromLatin1(caption));
            labels.push_back(label);
        }
        labels[0]->move(10, 10);
        // Each label starts one pixel past the previous right edge, since right() is x + width -
        // 1. The three therefore touch with no gap, and the cursor passes straight from one to the
        // next.
        labels[1]->move(labels[0]->geometry().right() + 1, 10);
        labels[2]->move(labels[1]->geometry().right() + 1, 10);
        for (int i = 0; i < 2; ++i) {
            // Only the first two labels get handlers; the third is left without them.
            labels[i]->OnMouseEnter = [this](TFocusLabel* sender) { crossings.push_back({"enter", sender}); };
            labels[i]->OnMouseLeave = [this](TFocusLabel* sender) { crossings.push_back({"leave", sender}); };
        }
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Parks the cursor in the corner of the 400 by 100 window, away from the labels. Clearing
        // afterwards drops any crossing this caused, so each test starts from an empty record.
        QTest::mouseMove(window.get(), QPoint(390, 90));
        TApplication::ProcessMessages();
        crossings.clear();
    }

    void MoveOnto(QWidget* target) {
        QTest::mouseMove(window.get(), target->geometry().center());
        TApplication::ProcessMessages();
    }

    std::unique_ptr<QWidget> window;
    std::vector<TFocusLabel*> labels;
    std::vector<Crossing> crossings;
};

TEST_F(FocusLabelTest, EachLabelIsTheSenderOfItsOwnCrossings) {
    MoveOnto(labels[0]);
    EXPECT_EQ(crossings, (std::vector<Crossing>{{"enter", labels[0]}}));
    // Moving back to the corner leaves the label.
    QTest::mouseMove(window.get(), QPoint(390, 90));
    TApplication::ProcessMessages();
    EXPECT_EQ(crossings, (std::vector<Crossing>{{"enter", labels[0]}, {"leave", labels[0]}}));
}

TEST_F(FocusLabelTest, StraightFromOneLabelToAnotherLeavesFirstThenEnters) {
    MoveOnto(labels[0]);
    MoveOnto(labels[1]);
    // The leave of the first label is recorded before the enter of the second.
    EXPECT_EQ(crossings, (std::vector<Crossing>{{"enter", labels[0]}, {"leave", labels[0]}, {"enter", labels[1]}}));
}

TEST_F(FocusLabelTest, LabelWithoutHandlersIsCrossedQuietly) {
    // The geometry and colour are captured to show that crossing the label without handlers
    // changes neither.
    const QRect before = labels[2]->geometry();
    const QColor colour = labels[2]->FontColor();
    MoveOnto(labels[1]);
    MoveOnto(labels[2]);
    MoveOnto(labels[1]);
    // Nothing is reported for the third label; only labels[1] is left and entered again.
    EXPECT_EQ(crossings, (std::vector<Crossing>{{"enter", labels[1]}, {"leave", labels[1]}, {"enter", labels[1]}}));
    EXPECT_EQ(labels[2]->geometry(), before);
    EXPECT_EQ(labels[2]->FontColor(), colour);
}

TEST_F(FocusLabelTest, ClickIsALeftReleaseOverTheLabel) {
    int clicks = 0;
    labels[0]->OnClick = [&](TFocusLabel* sender) {
        EXPECT_EQ(sender, labels[0]);
        ++clicks;
    };
    const QPoint inside = labels[0]->rect().center();
    QTest::mouseClick(labels[0], Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(labels[0], Qt::RightButton, {}, inside);
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(labels[0], Qt::LeftButton, {}, inside);
    // The press was inside, but a release at (-5, -5), outside the label, is not a click.
    QTest::mouseRelease(labels[0], Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(clicks, 1);
}

// The label guards nothing of its own: a failing handler's exception leaves the label's own
// release handling to whoever bound the handler (the form's binding shows it), and no error box
// comes from the label.
class ReleasingLabel : public TFocusLabel {
  public:
    using TFocusLabel::mousePressEvent;
    using TFocusLabel::mouseReleaseEvent;
};

// ReleasingLabel makes the handlers public so they can be called directly. The exception then
// leaves mouseReleaseEvent straight into EXPECT_THROW instead of passing through Qt's event loop.
TEST(FocusLabelEventTest, FailingClickHandlerReachesTheCallerNotAnErrorBox) {
    FakeModalHost modal;
    ReleasingLabel label;
    label.setText(QStringLiteral("ok"));
    label.OnClick = [](TFocusLabel*) { throw std::runtime_error("Cannot open file /x/search.html"); };
    const QPointF inside = label.rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, inside, label.mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    label.mousePressEvent(&press);
    // `button` is the left one while no buttons are held, as on a real release.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, label.mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    EXPECT_THROW(label.mouseReleaseEvent(&release), std::runtime_error);
    EXPECT_TRUE(modal.messages.empty());
}

TEST(FocusLabelSizeTest, FontSizeInPointsGivesPixelHeightAt96Dpi) {
    TFocusLabel label;
    // At 96 dpi pixels are points * 96 / 72: 15 gives 20, 13 gives 17.33 which becomes 17, and 12
    // gives 16.
    label.SetFontSize(15);
    EXPECT_EQ(label.font().pixelSize(), 20);
    label.SetFontSize(13);
    EXPECT_EQ(label.font().pixelSize(), 17);
    label.SetFontSize(12);
    EXPECT_EQ(label.font().pixelSize(), 16);
}

TEST(FocusLabelSizeTest, AutoSizeFollowsFontAndTextKeepingLeftAndTop) {
    QWidget window;
    auto* label = new TFocusLabel(&window);
    label->move(159, 28);
    label->setText(QStringLiteral("ok"));
    label->SetFontSize(12);
    const QSize at12 = label->size();
    label->SetFontSize(15);
    const QSize at15 = label->size();
    EXPECT_GT(at15.width(), at12.width());
    EXPECT_GT(at15.height(), at12.height());
    // Auto-size changes width and height but keeps the top left at (159, 28).
    EXPECT_EQ(label->pos(), QPoint(159, 28));
    label->SetFontSize(13);
    EXPECT_LT(label->width(), at15.width());
    // Being greater than at12.width() - 1 means the 13-point width is at least the 12-point width.
    EXPECT_GT(label->width(), at12.width() - 1);
    const int shortWidth = label->width();
    label->setText(QStringLiteral("ok ok ok"));
    EXPECT_GT(label->width(), shortWidth);
    EXPECT_EQ(label->pos(), QPoint(159, 28));
}

TEST(FocusLabelSizeTest, FixedSizeLabelKeepsItsSize) {
    TFocusLabel label;
    // With auto-size off, neither new text nor a bigger font changes the size that was set.
    label.SetAutoSize(false);
    label.resize(19, 19);
    label.setText(QStringLiteral("Cancelar"));
    label.SetFontSize(15);
    EXPECT_EQ(label.size(), QSize(19, 19));
}

TEST(FocusLabelColourTest, FontColourIsTheTextColour) {
    TFocusLabel label;
    label.SetFontColor(Qt::white);
    EXPECT_EQ(label.FontColor(), QColor(Qt::white));
    // The colour set is read back both from FontColor and from the palette's WindowText role.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::white));
}

} // namespace
