// A double click on a hover label or a picture is one click; on a picture button it is two.
//
// The double click is sent the way the window system sends it, through the window (press,
// release, press, release within the double-click interval), so that Qt itself turns the second
// press into a double-click event, as it does on a desktop.

#include "controls/Lblfocus.h"
#include "platform/bit_btn.h"
#include "platform/layout_widgets.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

/// Remembers the mouse button events a widget receives.
class ButtonEvents : public QObject {
  public:
    explicit ButtonEvents(QWidget* watched) { watched->installEventFilter(this); }
    std::vector<QEvent::Type> types;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            types.push_back(event->type());
            break;
        default:
            break;
        }
        return false;
    }
};

struct ClickableCase {
    const char* name;
    /// Makes the control in `parent` and binds `click` to its click event.
    std::function<QWidget*(QWidget* parent, std::function<void()> click)> make;
    int clicksPerDoubleClick;
};

void PrintTo(const ClickableCase& c, std::ostream* os) {
    *os << c.name;
}

const ClickableCase kClickables[] = {
    {"hoverLabel",
     [](QWidget* parent, std::function<void()> click) {
         auto* label = new TFocusLabel(parent);
         label->setText(QStringLiteral("ok"));
         label->OnClick = [click](TFocusLabel*) { click(); };
         return label;
     },
     1},
    {"picture",
     [](QWidget* parent, std::function<void()> click) {
         auto* picture = new platform::TImage(parent); // a click area without a picture
         picture->resize(60, 30);
         picture->OnClick = [click](platform::TImage*) { click(); };
         return picture;
     },
     1},
    {"pictureButton",
     [](QWidget* parent, std::function<void()> click) {
         auto* button = new platform::TBitBtn(parent);
         button->resize(91, 27);
         QObject::connect(button, &QPushButton::clicked, button, [click] { click(); });
         return button;
     },
     2},
};

class DoubleClick : public ::testing::TestWithParam<ClickableCase> {};

TEST_P(DoubleClick, GivesOneClickOnLabelsAndPicturesTwoOnButtons) {
    QWidget window;
    window.resize(200, 100);
    int clicks = 0;
    QWidget* control = GetParam().make(&window, [&] { ++clicks; });
    control->move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ButtonEvents seen(control);

    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, control->geometry().center());
    QTest::qWait(0);
    // What Qt delivers for a double click: the second press comes as the double click alone.
    EXPECT_EQ(seen.types, (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                                     QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}));
    EXPECT_EQ(clicks, GetParam().clicksPerDoubleClick);

    // A single click afterwards (past the double-click interval) is a click again.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, control->geometry().center());
    EXPECT_EQ(clicks, GetParam().clicksPerDoubleClick + 1);
}

INSTANTIATE_TEST_SUITE_P(Controls, DoubleClick, ::testing::ValuesIn(kClickables),
                         [](const ::testing::TestParamInfo<ClickableCase>& info) { return info.param.name; });

} // namespace
