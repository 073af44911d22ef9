/*
 * Tests the application helpers: the full-stop rule of DefaultErrorText, Guard sending any
 * exception thrown by a callable to an error box, Silent swallowing exceptions, how the title
 * bytes are read, and ProcessMessages delivering pending paints. GuardTest owns a FakeModalHost,
 * which installs itself when built, so every box Guard raises is recorded in its messages instead
 * of being shown.
 */
#include "platform/application.h"

#include "fake_modal.h"

#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using platform::DefaultErrorText;
using platform::TApplication;

namespace {

// One message and the text DefaultErrorText is expected to return for it.
struct ErrorTextCase {
    const char* message;
    const char* shown;
};

// Prints only the message, through gtest's own string printer, so a failing case is named by its
// input with non-printable bytes escaped.
void PrintTo(const ErrorTextCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.message));
}

class DefaultErrorTextTest : public ::testing::TestWithParam<ErrorTextCase> {};

TEST_P(DefaultErrorTextTest, AppendsFullStopOnlyAfterBytesAboveIt) {
    EXPECT_EQ(DefaultErrorText(GetParam().message), GetParam().shown);
}

// In these cases a full stop is added when the last byte, read unsigned, is above '.': so after
// '/', '9', letters, 0x80 and 0xFF. It is not added after ')', '-' or '.', and the empty message
// stays empty.
INSTANTIATE_TEST_SUITE_P(Messages, DefaultErrorTextTest,
                         ::testing::Values(ErrorTextCase{"abc", "abc."},
                                           ErrorTextCase{"Cannot open file /x/a.txt", "Cannot open file /x/a.txt."},
                                           ErrorTextCase{"List index out of bounds (3)",
                                                         "List index out of bounds (3)"},
                                           ErrorTextCase{"x)", "x)"}, ErrorTextCase{"", ""}, ErrorTextCase{"a.", "a."},
                                           ErrorTextCase{"a-", "a-"}, ErrorTextCase{"a/", "a/."},
                                           ErrorTextCase{"9", "9."}, ErrorTextCase{"S\xE3o", "S\xE3o."},
                                           ErrorTextCase{"x\x80", "x\x80."}, ErrorTextCase{"x\xFF", "x\xFF."}));

class GuardTest : public ::testing::Test {
  protected:
    // Guard captions its box with the title, so each test starts from a known one.
    void SetUp() override { TApplication::SetTitle("Quarvelo"); }
    // A fixture member is built before SetUp and destroyed after the test, so it is the installed
    // host for the whole test.
    FakeModalHost modal;
};

TEST_F(GuardTest, FailureGoesToErrorBoxCaptionedWithTitle) {
    QWidget owner;
    bool after = false;
    TApplication::Guard(
        [&] {
            // The throw ends the callable before `after` is set. The expected box text shows the
            // trailing byte 0xE3 turned into U+00E3, with a full stop added.
            throw std::runtime_error("Cannot open file /x/Regi\xE3o");
            after = true;
        },
        &owner);
    EXPECT_FALSE(after);
    ASSERT_EQ(modal.messages.size(), 1U);
    // The owner passed to Guard reaches the host unchanged.
    EXPECT_EQ(modal.messages[0].owner, &owner);
    EXPECT_EQ(modal.messages[0].text, QString::fromUtf8("Cannot open file /x/Regi\u00e3o."));
    EXPECT_EQ(modal.messages[0].caption, QStringLiteral("Quarvelo"));
    EXPECT_EQ(modal.messages[0].icon, platform::MessageIcon::Error);
}

TEST_F(GuardTest, NonStandardFailureStillReachesErrorBox) {
    // No owner is passed and a thrown int carries no message, so only the caption and icon are
    // checked.
    TApplication::Guard([] { throw 42; });
    ASSERT_EQ(modal.messages.size(), 1U);
    EXPECT_EQ(modal.messages[0].caption, QStringLiteral("Quarvelo"));
    EXPECT_EQ(modal.messages[0].icon, platform::MessageIcon::Error);
}

TEST_F(GuardTest, SuccessShowsNothing) {
    int runs = 0;
    TApplication::Guard([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(modal.messages.empty());
}

TEST_F(GuardTest, SilentSwallowsEveryFailure) {
    // Neither a standard exception nor a thrown int produces a box.
    TApplication::Silent([] { throw std::runtime_error("x"); });
    TApplication::Silent([] { throw 1; });
    EXPECT_TRUE(modal.messages.empty());
}

TEST(TitleTest, TitleBytesAreWindows1252) {
    // The literal is split because 'd' is a hex digit: written as one literal, the escape would
    // read as "\xE9d".
    TApplication::SetTitle("Cr\xE9"
                           "ditos");
    EXPECT_EQ(TApplication::Title(), "Cr\xE9"
                                     "ditos");
    // Title keeps the raw bytes, while TitleText converts them, so 0xE9 becomes U+00E9.
    EXPECT_EQ(TApplication::TitleText(), QString::fromUtf8("Cr\u00e9ditos"));
    // The title is shared static state, so it is set back to the value the other tests rely on.
    TApplication::SetTitle("Quarvelo");
}

class PaintRecorder : public QWidget {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(ProcessMessagesTest, ShownWindowIsPaintedBeforeItReturns) {
    PaintRecorder window;
    window.resize(256, 50);
    window.show();
    // show() only queues the paint, and nothing is painted until events are processed.
    EXPECT_EQ(window.paints, 0);
    TApplication::ProcessMessages();
    EXPECT_GE(window.paints, 1);
}

} // namespace
