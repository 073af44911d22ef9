// The main window: sizing by the screen, creation with good and bad collections, docking and the
// three layout rules.

#include "forms/form_main.h"
#include "forms/zore_status.h"
#include "platform/application.h"
#include "platform/bit_btn.h"
#include "platform/html_view.h"
#include "platform/layout_widgets.h"
#include "platform/string_grid.h"
#include "tests/forms/form_fixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <ostream>

namespace {

// Each test builds its own window over the fixture's collection. The title is set first because
// creation is checked to give the window that caption.
class MainWindowTest : public formtest::CollectionFixture {
  protected:
    void SetUp() override {
        CollectionFixture::SetUp();
        platform::TApplication::SetTitle("Quarvelo");
    }

    // The screen size comes from a callback, so the sizing rules can be tried on any screen. The
    // status window, when given, is the one creation is expected to close.
    std::unique_ptr<TformMain> Create(QSize screen = QSize(1024, 768), TformStatus* status = nullptr) {
        MainWindowContext context;
        context.executablePath = executablePath();
        context.screenSize = [screen] { return screen; };
        context.status = status;
        return std::make_unique<TformMain>(std::move(context));
    }

    /// Shows the window and lets it lay itself out.
    static void Show(TformMain& window) {
        // Processing events after show lets pending layout and resizes run before geometry is
        // read.
        window.show();
        QApplication::processEvents();
    }

    // The grid's bottom edge in its panel's coordinates, compared with the panel height minus 10.
    static int GridBottom(const TformMain& w) { return w.GridNomes->y() + w.GridNomes->height(); }
};

// ---- Sizing by the screen ----------------------------------------------------------------------

struct SizingCase {
    // Maximized is expected in the table for screens narrower than 800 or shorter than 600.
    QSize screen;
    bool maximized;
    QSize restored; // the window's size when not maximized
};

// Names the case by its screen size in failure output.
void PrintTo(const SizingCase& c, std::ostream* os) {
    *os << c.screen.width() << "x" << c.screen.height();
}

class SizingTest : public MainWindowTest, public ::testing::WithParamInterface<SizingCase> {};

TEST_P(SizingTest, SizesTheWindowByTheScreen) {
    const SizingCase& c = GetParam();
    auto window = Create(c.screen);
    EXPECT_EQ(window->isMaximized(), c.maximized);
    // normalGeometry gives the restored size even while the window is maximized.
    EXPECT_EQ(window->normalGeometry().size(), c.restored);
    if (!c.maximized) {
        EXPECT_EQ(window->size(), c.restored);
        // Centred on the screen.
        EXPECT_EQ(window->x(), (c.screen.width() - c.restored.width()) / 2);
        EXPECT_EQ(window->y(), (c.screen.height() - c.restored.height()) / 2);
    }
}

// Screens of at least 800x600 give 90 percent of each side rounded down, so 1024x768 gives
// 921x691. Smaller screens start maximized with the restored sizes listed.
INSTANTIATE_TEST_SUITE_P(
    Screens, SizingTest,
    ::testing::Values(SizingCase{{1024, 768}, false, {921, 691}}, SizingCase{{800, 600}, false, {720, 540}},
                      SizingCase{{799, 600}, true, {640, 540}}, SizingCase{{800, 599}, true, {640, 539}},
                      SizingCase{{640, 480}, true, {640, 480}}, SizingCase{{1920, 1080}, false, {1728, 972}}));

// The same rules for the outer window, once the shown window's frame is reported (faked here:
// the offscreen platform, like X without a window manager, reports none).
class FramedSizingTest : public SizingTest {
  protected:
    // The margins are read through the pointer each time the window asks, so the caller's margins
    // must outlive the window.
    std::unique_ptr<TformMain> CreateFramed(QSize screen, const QMargins* frame) {
        MainWindowContext context;
        context.executablePath = executablePath();
        context.screenSize = [screen] { return screen; };
        context.frameMargins = [frame] { return *frame; };
        return std::make_unique<TformMain>(std::move(context));
    }
};

TEST_P(FramedSizingTest, RulesHoldForTheOuterWindowOnceTheFrameIsReported) {
    const SizingCase& c = GetParam();
    // Left plus right is 4 plus 5 and top plus bottom is 23 plus 6, giving extra of 9 by 29.
    const QMargins frame(4, 23, 5, 6);
    const QSize extra(9, 29);
    auto window = CreateFramed(c.screen, &frame);
    Show(*window);
    EXPECT_EQ(window->isMaximized(), c.maximized);
    // The 640x480 minimum applies to the outer window, so the client minimum is 631x451.
    EXPECT_EQ(window->minimumSize(), QSize(640, 480) - extra);
    if (!c.maximized) {
        // For 1024x768 the client is 912x662, so client plus frame is 921x691. Its frame's
        // top-left sits at ((1024-921)/2, (768-691)/2), that is (51, 38).
        EXPECT_EQ(window->size(), c.restored - extra);
        // The frame's top-left, so that the outer window is centred.
        EXPECT_EQ(window->pos(),
                  QPoint((c.screen.width() - c.restored.width()) / 2, (c.screen.height() - c.restored.height()) / 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FramedSizingTest,
                         ::testing::Values(SizingCase{{1024, 768}, false, {921, 691}},
                                           SizingCase{{800, 600}, false, {720, 540}},
                                           SizingCase{{799, 600}, true, {640, 540}},
                                           SizingCase{{1920, 1080}, false, {1728, 972}}));

TEST_F(MainWindowTest, NoFrameReportedShownWindowKeepsTheRulesSize) {
    // Zero margins, so nothing is taken off for the frame.
    const QMargins none;
    MainWindowContext context;
    context.executablePath = executablePath();
    context.screenSize = [] { return QSize(1024, 768); };
    // Captured by reference. none lives until the end of the test, past the window's checks.
    context.frameMargins = [&none] { return none; };
    auto window = std::make_unique<TformMain>(std::move(context));
    Show(*window);
    // A move prompts another look at the frame. With zero margins the size must still be 921x691.
    window->move(window->pos() + QPoint(1, 1)); // later moves change nothing either
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(921, 691));
    EXPECT_EQ(window->minimumSize(), QSize(640, 480));
}

TEST_F(MainWindowTest, FrameReportedAfterTheUserResizedOnlyTheMinimumFollows) {
    QMargins frame;
    MainWindowContext context;
    context.executablePath = executablePath();
    context.screenSize = [] { return QSize(1024, 768); };
    // The callback reads frame as it is at each call, so changing frame after show acts as a frame
    // reported late.
    context.frameMargins = [&frame] { return frame; };
    auto window = std::make_unique<TformMain>(std::move(context));
    Show(*window);
    window->resize(700, 500);
    // Reported only after the user resized the window to 700x500.
    frame = QMargins(4, 23, 5, 6);
    window->move(10, 10);
    QApplication::processEvents();
    // The user's size and position stand. Only the minimum shrinks, by the 9x29 frame, to 631x451.
    EXPECT_EQ(window->size(), QSize(700, 500));
    EXPECT_EQ(window->pos(), QPoint(10, 10));
    EXPECT_EQ(window->minimumSize(), QSize(631, 451));
}

// ---- Creation ----------------------------------------------------------------------------------

TEST_F(MainWindowTest, CreationReadsTheListsClosesTheStatusAndOpensTheHomePage) {
    // Allocated with new and shown, so the test sees whether creation hides it and whether
    // destroying the window deletes it. The QPointer becomes null on deletion.
    auto* status = new TformStatus();
    QPointer<TformStatus> watch = status;
    status->show();
    auto window = Create(QSize(1024, 768), status);

    EXPECT_TRUE(modal.messages.empty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quarvelo"));
    // Three rows, one per name in lista_nome.txt.
    EXPECT_EQ(window->GridNomes->RowCount(), 3);
    EXPECT_EQ(window->lists().ArticleCount(), 3u);
    EXPECT_EQ(window->folders().pathOutput, outputPath());
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(watch.isNull()) << "closed, not freed";
    EXPECT_EQ(window->viewer->DocumentFileName(), outputPath() + "principal.htm");
    EXPECT_TRUE(window->history().listVolta().empty()) << "nothing recorded while the window is created";

    // Destroying the main window must delete the status window, which the QPointer detects.
    window.reset();
    EXPECT_TRUE(watch.isNull()) << "the destroy handler frees the status window";
}

TEST_F(MainWindowTest, EmptyNamesListGivesOneEmptyRow) {
    // With every list empty no article is read, yet the grid keeps one blank row.
    WriteOutputFile("lista_nome.txt", "");
    WriteOutputFile("filemd5.txt", "");
    WriteOutputFile("lista_atuacao.txt", "");
    auto window = Create();
    EXPECT_TRUE(modal.messages.empty());
    EXPECT_EQ(window->lists().ArticleCount(), 0u);
    EXPECT_EQ(window->GridNomes->RowCount(), 1);
}

TEST_F(MainWindowTest, MissingHomePageNoMessageAndAnEmptyView) {
    // Only the home page is removed. The lists still load.
    RemoveOutputFile("principal.htm");
    auto window = Create();
    EXPECT_TRUE(modal.messages.empty());
    EXPECT_EQ(window->viewer->DocumentFileName(), "");
    EXPECT_TRUE(window->viewer->toPlainText().isEmpty());
    EXPECT_EQ(window->GridNomes->RowCount(), 3) << "the rest of the window works";
}

TEST_F(MainWindowTest, MissingPageListErrorBoxSkipsTheRestButKeepsTheSizeAndCaption) {
    // Without the page list, creation shows a single error box and stops before filling the grid,
    // closing the status window or opening the home page.
    RemoveOutputFile("filemd5.txt");
    auto* status = new TformStatus();
    status->show();
    auto window = Create(QSize(1024, 768), status);

    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].text, QString::fromStdString("Cannot open file " + outputPath() + "filemd5.txt."));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quarvelo"));
    EXPECT_EQ(window->size(), QSize(921, 691));
    // Five rows rather than the three names, as the grid is never filled.
    EXPECT_EQ(window->GridNomes->RowCount(), 5);
    // Still visible because the step that closes it never runs.
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(window->viewer->DocumentFileName(), "");
}

// ---- Layout ------------------------------------------------------------------------------------

TEST_F(MainWindowTest, LayoutBannerBarAndViewDockedSearchPanelHidden) {
    auto window = Create(QSize(1024, 768));
    Show(*window);
    const int w = window->width();
    const int h = window->height();

    // Banner 89 high and bottom bar 35 high. In a 691-high window that leaves 567 for the view.
    EXPECT_EQ(window->panelTop->geometry(), QRect(0, 0, w, 89));
    EXPECT_EQ(window->panelBottom->geometry(), QRect(0, h - 35, w, 35));
    EXPECT_FALSE(window->panelBusca->isVisible());
    EXPECT_FALSE(window->Splitter1->isVisible());
    EXPECT_EQ(window->panelBase->geometry(), QRect(0, 89, w, h - 89 - 35));
    EXPECT_EQ(window->viewer->geometry(), QRect(QPoint(0, 0), window->panelBase->size()));
    // Image4 is a transparent click area on the banner. Its hint names the home page file.
    EXPECT_EQ(window->Image4->geometry(), QRect(57, 2, 203, 56));
    EXPECT_EQ(window->Image4->property("Hint").toString(), QStringLiteral("principal.htm"));

    const platform::TBitBtn* buttons[] = {window->BitBtn3, window->BitBtn1, window->BitBtn2, window->BitBtn5,
                                          window->BitBtn6};
    // Each button is 91 wide, the first 13 from the bar's left, with gaps of 2 or 3 pixels between
    // them.
    const int lefts[] = {13, 106, 199, 292, 386};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons[i]->geometry(), QRect(lefts[i], 5, 91, 27)) << i;
        // Each button shows only its glyph, so its text must be empty.
        EXPECT_TRUE(buttons[i]->text().isEmpty()) << i;
    }
}

TEST_F(MainWindowTest, PicturesDrawnAtTheirOwnSizeFromTheTopLeft) {
    auto window = Create();
    const QLabel* pictures[] = {window->Image1, window->Image2, window->Image3};
    // The three pictures' own pixel sizes.
    const QSize sizes[] = {{1500, 94}, {1498, 46}, {612, 1271}};
    for (int i = 0; i < 3; ++i) {
        const QPixmap picture = pictures[i]->pixmap();
        // Skips the whole test when the build carries no artwork.
        if (picture.isNull()) {
            GTEST_SKIP() << "artwork not built into the tests";
        }
        EXPECT_EQ(picture.size(), sizes[i]) << i;
        EXPECT_FALSE(pictures[i]->hasScaledContents()) << i;
        EXPECT_EQ(pictures[i]->alignment(), Qt::AlignLeft | Qt::AlignTop) << i;
    }
    EXPECT_TRUE(window->Image4->pixmap().isNull()) << "a transparent click area";
}

// The five picture buttons over the bottom bar: each a raised frame (drawn over the bar, not the
// bar showing through) around its glyph, and pressed drawn otherwise than released.
TEST_F(MainWindowTest, PictureButtonsRaisedOverTheBarWithTheirGlyphsPressedLookDiffers) {
    auto window = Create(QSize(1024, 768));
    Show(*window);
    platform::TBitBtn* buttons[] = {window->BitBtn3, window->BitBtn1, window->BitBtn2, window->BitBtn5,
                                    window->BitBtn6};
    // Grabs the bar with whatever is over it, converted to RGB32 so pixels compare without alpha.
    const auto drawn = [&](const QRect& area) {
        return window->panelBottom->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (platform::TBitBtn* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        if (button->Glyph().isNull()) {
            GTEST_SKIP() << "artwork not built into the tests";
        }
        EXPECT_EQ(button->Glyph().size(), QSize(88, 26));
        const QRect area = button->geometry();
        // Drawn once with the button and once with it hidden, to isolate what the button itself
        // paints.
        const QImage released = drawn(area);
        button->hide();
        const QImage bar = drawn(area);
        button->show();
        int frameDiffers = 0;
        int frame = 0;
        // Walks the top and bottom rows of the button's area. Every pixel there must differ from
        // the bare bar, so the frame is painted across its whole width.
        for (int x = 0; x < area.width(); ++x) {
            for (int y : {0, area.height() - 1}) {
                ++frame;
                frameDiffers += released.pixel(x, y) != bar.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(frameDiffers, frame);
        button->setDown(true);
        // The pressed drawing must differ from the released one.
        EXPECT_NE(drawn(area), released);
        button->setDown(false);
    }
}

TEST_F(MainWindowTest, LocalizarTwiceShowsPanelAtTheLeftEdgeThenHidesIt) {
    auto window = Create(QSize(1024, 768));
    Show(*window);
    // Height between the 89-pixel banner and the 35-pixel bar, 691 minus 124, which is 567.
    const int restHeight = window->height() - 89 - 35;

    // BitBtn3 toggles the search panel, and the first click shows it.
    window->BitBtn3->click();
    EXPECT_TRUE(window->panelBusca->isVisible());
    EXPECT_TRUE(window->Splitter1->isVisible());
    // The panel is 193 wide at the left edge, the 3-wide splitter follows it, and the view starts
    // at 196.
    EXPECT_EQ(window->panelBusca->geometry(), QRect(0, 89, 193, restHeight));
    EXPECT_EQ(window->Splitter1->geometry(), QRect(193, 89, 3, restHeight));
    EXPECT_EQ(window->panelBase->geometry(), QRect(196, 89, window->width() - 196, restHeight));
    // The grid's bottom sits 10 pixels above the panel's bottom, and its top-left at (11, 53)
    // inside the panel.
    EXPECT_EQ(GridBottom(*window), restHeight - 10);
    EXPECT_EQ(window->GridNomes->geometry().topLeft(), QPoint(11, 53));
    // Image3 fills the whole panel as its background.
    EXPECT_EQ(window->Image3->geometry(), QRect(0, 0, 193, restHeight));

    // The second click hides the panel and splitter, and the view takes the full width again.
    window->BitBtn3->click();
    EXPECT_FALSE(window->panelBusca->isVisible());
    EXPECT_FALSE(window->Splitter1->isVisible());
    EXPECT_EQ(window->panelBase->geometry(), QRect(0, 89, window->width(), restHeight));
}

TEST_F(MainWindowTest, ResizeWhileHiddenThenShowGridFollowsTheNewHeight) {
    auto window = Create(QSize(1024, 768));
    Show(*window);
    // Resized while the panel is hidden, so the panel must take the new height when it is shown.
    window->resize(900, 600);
    QApplication::processEvents();
    window->BitBtn3->click();
    // 600 minus 89 minus 35 leaves 476.
    const int restHeight = 600 - 89 - 35;
    EXPECT_EQ(window->panelBusca->height(), restHeight);
    EXPECT_EQ(GridBottom(*window), restHeight - 10);

    // While shown, every size change keeps the grid 10 pixels above the panel's bottom.
    window->resize(900, 700);
    QApplication::processEvents();
    // 700 leaves 576 for the panel and puts the grid's bottom at 566.
    EXPECT_EQ(window->panelBusca->height(), 700 - 89 - 35);
    EXPECT_EQ(GridBottom(*window), 700 - 89 - 35 - 10);
}

// Drags the splitter by dx with real mouse events; Escape before the release gives it up.
void Drag(platform::TSplitter* splitter, int dx, bool giveUp = false) {
    // A point just inside the splitter's left edge, mapped to global coordinates so press, move
    // and release agree.
    const QPoint local(1, 10);
    const QPoint global = splitter->mapToGlobal(local);
    // Sent straight to the splitter, so the drag works without a real cursor offscreen.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(splitter, &press);
    QMouseEvent move(QEvent::MouseMove, local + QPoint(dx, 0), global + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(splitter, &move);
    if (giveUp) {
        // Escape between the move and the release gives up the drag.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(splitter, &escape);
    }
    // The release is always sent, so the drag ends either way.
    QMouseEvent release(QEvent::MouseButtonRelease, local + QPoint(dx, 0), global + QPoint(dx, 0), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(splitter, &release);
}

struct DragCase {
    // The horizontal drag distance. panelWidth and gridWidth are the sizes expected after the
    // drag.
    int dx;
    int panelWidth;
    int gridWidth;
};

// Names the case by its drag distance in failure output.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << "dx " << c.dx;
}

class SplitterTest : public MainWindowTest, public ::testing::WithParamInterface<DragCase> {};

// In every case the grid is 24 narrower than the panel: 11 to its left and 13 to its right.
TEST_P(SplitterTest, DragAsFarAsItGoesPanelWithinItsLimitsAndGridFollows) {
    const DragCase& c = GetParam();
    auto window = Create(QSize(1024, 768));
    Show(*window);
    window->BitBtn3->click();

    Drag(window->Splitter1, c.dx);
    EXPECT_EQ(window->panelBusca->width(), c.panelWidth);
    EXPECT_EQ(window->GridNomes->width(), c.gridWidth);
    EXPECT_EQ(window->Splitter1->x(), c.panelWidth) << "the splitter stays right of the panel";
    // The view starts after the 3-pixel splitter.
    EXPECT_EQ(window->panelBase->x(), c.panelWidth + 3);
}

// -500 stops at a 30-pixel panel and 500 at 250, while 20 moves the panel from 193 to 213.
INSTANTIATE_TEST_SUITE_P(Drags, SplitterTest,
                         ::testing::Values(DragCase{-500, 30, 6}, DragCase{500, 250, 226}, DragCase{20, 213, 189}));

TEST_F(MainWindowTest, SplitterDragGivenUpPanelKeepsItsWidthAndTheRuleStillRuns) {
    auto window = Create(QSize(1024, 768));
    Show(*window);
    window->BitBtn3->click();
    // The grid is set to a wrong width first, so the check below shows the width rule ran again.
    window->GridNomes->resize(100, window->GridNomes->height());

    Drag(window->Splitter1, 40, /*giveUp=*/true);
    EXPECT_EQ(window->panelBusca->width(), 193);
    // 169 is 193 minus 24, the grid width for the unchanged panel.
    EXPECT_EQ(window->GridNomes->width(), 169) << "the width rule ran when the drag ended";
}

TEST_F(MainWindowTest, QueryboxSelectsItsTextWhenFocusedOtherThanByClick) {
    auto window = Create();
    window->editSearch->setText(QStringLiteral("banana"));
    // Cleared so that only the focus event under test can select the text.
    window->editSearch->deselect();

    // Focus gained by a mouse click must not select the text.
    QFocusEvent byClick(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(window->editSearch, &byClick);
    EXPECT_FALSE(window->editSearch->hasSelectedText());

    // Coming back to the window keeps what the user was typing.
    QFocusEvent byActivation(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(window->editSearch, &byActivation);
    EXPECT_FALSE(window->editSearch->hasSelectedText());

    // Any other reason, here focus given by the program, selects all of the text.
    QFocusEvent byProgram(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(window->editSearch, &byProgram);
    EXPECT_EQ(window->editSearch->selectedText(), QStringLiteral("banana"));
}

} // namespace
