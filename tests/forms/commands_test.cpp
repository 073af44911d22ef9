// The main window's commands, offscreen: type-ahead, grid clicks, Enter and "ok", links, the
// banner's home command, back and forward, the hover look of "ok" and the grid's row drawing.

#include "tests/forms/commands_fixture.h"

#include "collection/file_io.h"
#include "collection/folders.h"
#include "controls/Lblfocus.h"
#include "platform/cp1252.h"
#include "platform/html_view.h"
#include "platform/string_grid.h"

#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using commands_test::Article;
using commands_test::CommandsTest;

namespace {

// Drives the main window offscreen through its fixture and checks, for each command, which page
// the viewer ends up showing, what lands on the history stacks and which message boxes are raised.
// Most tests first call Open to build the collection and then show the window, either with
// ShowWithPanel or with plain show, before sending real Qt events or calling the window's handlers
// directly. history().listVolta() holds the pages recorded before each navigation, and listVai
// holds the pages stepped back from. The parameterized suites each pair a case struct with a
// PrintTo that prints only its title, and each instantiation names its tests after that title.
// Named, ReadAll and ClickRow are the shared helpers for building articles, reading output pages
// and clicking rows.
std::vector<Article> Named(const std::vector<std::string>& names) {
    std::vector<Article> articles;
    for (const std::string& name : names) {
        articles.push_back(Article{name});
    }
    return articles;
}

// Reads in binary mode so the bytes compare one for one with a std::string needle. If the file
// cannot be opened, nothing is inserted and the result is empty, so a later find on it fails.
std::string ReadAll(const std::string& path) {
    std::ifstream in(collection::ToFileSystemPath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Mouse events on a scroll area go to its viewport. The click lands at x = 10 inside column 0, at
// the vertical centre of the row's cell rectangle.
void ClickRow(platform::TStringGrid* grid, int row) {
    const QRect cell = grid->CellRect(0, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, cell.center().y()));
    // Lets the handlers queued by the click run before the caller asserts.
    QApplication::processEvents();
}

using Stack = std::vector<std::string>;

} // namespace

// ---- Type-ahead ----------------------------------------------------------------------------

struct TypeAheadCase {
    const char* title;
    std::vector<std::string> names;
    std::vector<const char*> typed; // UTF-8, typed one after the other
    // The row the grid must be on after the last text in typed is set.
    int row;
};

// Used by GoogleTest to print the parameter in failure messages. Only the title is written, so the
// vectors are never dumped.
void PrintTo(const TypeAheadCase& c, std::ostream* os) {
    *os << c.title;
}

class TypeAhead : public CommandsTest, public ::testing::WithParamInterface<TypeAheadCase> {};

// Each entry of typed replaces the whole box through setText, not through key events, which mimics
// the text growing as someone types.
TEST_P(TypeAhead, TypingMovesTheGridAndOpensNothing) {
    const TypeAheadCase& c = GetParam();
    Open(Named(c.names));
    ShowWithPanel();
    window->editSearch->setFocus();
    QApplication::processEvents();
    for (const char* text : c.typed) {
        window->editSearch->setText(QString::fromUtf8(text));
    }
    EXPECT_EQ(window->GridNomes->Row(), c.row);
    // The focus is in the query box: moving the row opens nothing and records nothing.
    EXPECT_EQ(window->viewer->DocumentFileName(), Home());
    // An empty back stack proves that moving the row pushed nothing.
    EXPECT_TRUE(window->history().listVolta().empty());
    EXPECT_TRUE(modal.boxes.empty());
}

// Already in alphabetical order, so each fruit's row index is also its sort position.
const std::vector<std::string> kFruits = {"ABACATE", "BANANA", "CAJU"};

// Worked cases: "b" lands on BANANA, row 1. Blanks or tabs around "ban" are dropped, so the result
// is still row 1. "z" after "c" sorts past CAJU, so the row falls back to 0. Empty or blank-only
// text leaves the row unchanged. With A, B, B, B, C the halving search starts at lo 0, hi 4, mid 2
// and stops on the first equal it meets, row 2. With the unsorted CAJU, ABACATE, BANANA it
// compares mid 1 ABACATE, moves lo to 2 and matches BANANA there. An empty list stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Commands, TypeAhead,
    ::testing::Values(
        TypeAheadCase{.title = "b", .names = kFruits, .typed = {"b"}, .row = 1},
        TypeAheadCase{.title = "ban", .names = kFruits, .typed = {"b", "ba", "ban"}, .row = 1},
        TypeAheadCase{.title = "blanksAround", .names = kFruits, .typed = {"  ban  "}, .row = 1},
        TypeAheadCase{.title = "controlCharsAround", .names = kFruits, .typed = {"\tban\t"}, .row = 1},
        TypeAheadCase{.title = "c", .names = kFruits, .typed = {"c"}, .row = 2},
        TypeAheadCase{.title = "pastTheEnd", .names = kFruits, .typed = {"c", "z"}, .row = 0},
        TypeAheadCase{.title = "clearingKeepsRow", .names = kFruits, .typed = {"ban", ""}, .row = 1},
        TypeAheadCase{.title = "onlyBlanksKeepRow", .names = kFruits, .typed = {"c", "   "}, .row = 2},
        TypeAheadCase{.title = "accentKept", .names = {"JOSE", "JOSEF"}, .typed = {"jos\xC3\xA9"}, .row = 1},
        TypeAheadCase{.title = "plain", .names = {"JOSE", "JOSEF"}, .typed = {"jos\xC3\xA9", "jose"}, .row = 0},
        TypeAheadCase{.title = "firstEqualMetByHalving", .names = {"A", "B", "B", "B", "C"}, .typed = {"b"}, .row = 2},
        TypeAheadCase{.title = "unsorted", .names = {"CAJU", "ABACATE", "BANANA"}, .typed = {"b"}, .row = 2},
        TypeAheadCase{.title = "noArticles", .names = {}, .typed = {"x"}, .row = 0}),
    [](const ::testing::TestParamInfo<TypeAheadCase>& info) { return std::string(info.param.title); });

// ---- Grid clicks ---------------------------------------------------------------------------

TEST_F(CommandsTest, GridClickRecordsShownPageAndOpensSameRowAgainKeepsScroll) {
    std::vector<Article> articles = Named(kFruits);
    // Gives BANANA a long page so the viewer can scroll far enough for the check below.
    articles[1].paragraphs = 400;
    Open(articles);
    ShowWithPanel();

    // The first click records the page shown before it (Home) and opens article 1.
    ClickRow(window->GridNomes, 1);
    EXPECT_EQ(window->viewer->DocumentFileName(), Page(1));
    EXPECT_EQ(window->history().listVolta(), Stack({Home()}));

    QScrollBar* bar = window->viewer->verticalScrollBar();
    // Guards the scroll check: without room to scroll past 100, setValue(100) would be clamped.
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(100);
    // Clicking the same row again still pushes Page(1) a second time, yet the reopened page keeps
    // its scroll position of 100.
    ClickRow(window->GridNomes, 1);
    EXPECT_EQ(window->viewer->DocumentFileName(), Page(1));
    EXPECT_EQ(window->history().listVolta(), Stack({Home(), Page(1)}));
    EXPECT_EQ(bar->value(), 100);
}

// A click on the grid must open the article even when another top-level window holds activation.
TEST_F(CommandsTest, GridClickWhileAnotherWindowIsActiveOpensTheArticle) {
    Open(Named(kFruits));
    ShowWithPanel();
    window->editSearch->setFocus();
    QWidget other;
    other.show();
    // The throwaway widget takes activation, so the main window is inactive during the click.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(window->isActiveWindow());

    ClickRow(window->GridNomes, 2);
    EXPECT_EQ(window->viewer->DocumentFileName(), Page(2));
    EXPECT_EQ(window->history().listVolta(), Stack({Home()}));

    // The type-ahead moves the row while the query box holds the window's focus: nothing opens.
    window->editSearch->setFocus();
    // setFocus on an inactive window's widget makes it that window's focus widget. The type-ahead
    // then only moves the row: "a" matches ABACATE, row 0.
    window->editSearch->setText(QStringLiteral("a"));
    EXPECT_EQ(window->GridNomes->Row(), 0);
    EXPECT_EQ(window->viewer->DocumentFileName(), Page(2));
}

struct BadRowCase {
    const char* title;
    // These paths replace the fixture's page-path list. Entries are indexed by row.
    std::vector<std::string> paths; // the page-path list, against three names
    // The clicked row; its article is also built with page set to false.
    int row;
    // Whether Home is pushed before the open fails.
    bool recorded;
};

void PrintTo(const BadRowCase& c, std::ostream* os) {
    *os << c.title;
}

class GridBadRow : public CommandsTest, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(GridBadRow, ClickOpensNothingAndFailsSilently) {
    const BadRowCase& c = GetParam();
    std::vector<Article> articles = Named(kFruits);
    articles[static_cast<std::size_t>(c.row)].page = false;
    // The second argument is the home-page flag used by the HomeCommand suite. The third argument
    // overrides the page paths.
    Open(articles, true, &c.paths);
    ShowWithPanel();
    ClickRow(window->GridNomes, c.row);
    // The row still moves even though nothing opens.
    EXPECT_EQ(window->GridNomes->Row(), c.row);
    EXPECT_EQ(window->viewer->DocumentFileName(), Home());
    // An empty path or a missing file records Home before failing. A row past the end of the path
    // list records nothing, so that bounds check comes before the record.
    EXPECT_EQ(window->history().listVolta(), c.recorded ? Stack({Home()}) : Stack());
    EXPECT_TRUE(modal.boxes.empty());
}

// In beyondPageList only two paths are given for three names, so row 2 has no entry at all.
INSTANTIATE_TEST_SUITE_P(
    Commands, GridBadRow,
    ::testing::Values(BadRowCase{.title = "emptyPagePath",
                                 .paths = {commands_test::PagePath(0), "", commands_test::PagePath(2)},
                                 .row = 1,
                                 .recorded = true},
                      BadRowCase{.title = "missingPageFile",
                                 .paths = {commands_test::PagePath(0), "9\\99\\nothere", "x"},
                                 .row = 1,
                                 .recorded = true},
                      BadRowCase{.title = "beyondPageList",
                                 .paths = {commands_test::PagePath(0), commands_test::PagePath(1)},
                                 .row = 2,
                                 .recorded = false}),
    [](const ::testing::TestParamInfo<BadRowCase>& info) { return std::string(info.param.title); });

TEST_F(CommandsTest, ArrowDownInFocusedGridOpensEachArticleInTurn) {
    Open(Named(kFruits));
    ShowWithPanel();
    // Clicking row 0 opens Page(0), records Home and gives the grid focus, so each arrow key
    // afterwards opens the next article.
    ClickRow(window->GridNomes, 0);
    QTest::keyClick(window->GridNomes, Qt::Key_Down);
    QTest::keyClick(window->GridNomes, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(window->GridNomes->Row(), 2);
    EXPECT_EQ(window->viewer->DocumentFileName(), Page(2));
    // Each move records the page shown before it: Home, then Page(0), then Page(1), leaving
    // Page(2) on screen.
    EXPECT_EQ(window->history().listVolta(), Stack({Home(), Page(0), Page(1)}));
}

// ---- Enter and "ok" ------------------------------------------------------------------------

struct EnterCase {
    const char* title;
    const char* typed;
    // Matched as a substring of the written result page, byte for byte.
    std::string inResult; // a line the result page holds
};

void PrintTo(const EnterCase& c, std::ostream* os) {
    *os << c.title;
}

class EnterSearch : public CommandsTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterSearch, EnterRunsSearchAndReturnsFocusWithTextSelected) {
    const EnterCase& c = GetParam();
    Open(Named(kFruits));
    ShowWithPanel();
    window->editSearch->setFocus();
    // keyClicks sends one key event per character, unlike the setText used for type-ahead.
    QTest::keyClicks(window->editSearch, QString::fromUtf8(c.typed));
    QTest::keyClick(window->editSearch, Qt::Key_Return);
    QApplication::processEvents();

    const std::string result = Folders().pathOutput + "search.html";
    EXPECT_EQ(window->viewer->DocumentFileName(), result);
    // For the "query" case the link to article 1 holds a blank before the name.
    EXPECT_NE(ReadAll(result).find(c.inResult), std::string::npos);
    EXPECT_EQ(window->history().listVolta(), Stack({Home()}));
    EXPECT_TRUE(window->editSearch->hasFocus());
    EXPECT_EQ(window->editSearch->text(), QString::fromUtf8(c.typed)); // Enter itself is consumed
    // The whole query ends up selected, so the next keystroke replaces it.
    EXPECT_EQ(window->editSearch->selectedText(), QString::fromUtf8(c.typed));
    EXPECT_TRUE(modal.boxes.empty());
}

// An empty query still writes a result page, one that holds the no-results line.
INSTANTIATE_TEST_SUITE_P(Commands, EnterSearch,
                         ::testing::Values(EnterCase{"query", "ban",
                                                     "<a href=\"" + commands_test::PagePath(1) + "\"> BANANA</a>"},
                                           EnterCase{"emptyQuery", "", "<p>Nenhum resultado foi encontrado.<br>"}),
                         [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.title); });

TEST_F(CommandsTest, EnterWithMissingTwinIsSilentOkShowsTheError) {
    std::vector<Article> articles = Named(kFruits);
    // Article 1 is built without its twin file, which the search for "caju" then fails to read.
    articles[1].twin = false;
    Open(articles);
    ShowWithPanel();
    window->editSearch->setFocus();
    QTest::keyClicks(window->editSearch, QStringLiteral("caju"));
    QTest::keyClick(window->editSearch, Qt::Key_Return);
    QApplication::processEvents();

    // Enter is silent on failure. The viewer is left on the in-progress text with an empty
    // document name, while Home has already been recorded.
    EXPECT_TRUE(modal.boxes.empty());
    EXPECT_EQ(window->viewer->toPlainText(), QStringLiteral("Fazendo a busca..."));
    EXPECT_EQ(window->viewer->DocumentFileName(), "");
    EXPECT_EQ(window->history().listVolta(), Stack({Home()}));
    EXPECT_TRUE(window->editSearch->hasFocus());

    // Clicking "ok" runs the same search again, and this time the failure is shown in a box.
    QTest::mouseClick(window->labelOK, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QApplication::processEvents();
    ASSERT_EQ(modal.boxes.size(), 1u);
    // The twin is named as the file system saw it; the stored page path has backslashes.
    EXPECT_EQ(modal.boxes[0].text, platform::FromCp1252("Cannot open file " + Folders().pathDados + "3/1f/" +
                                                        commands_test::PagePath(1).substr(5) + ".txt."));
    EXPECT_EQ(modal.boxes[0].caption, QStringLiteral("Quarvelo"));
    EXPECT_EQ(modal.boxes[0].icon, platform::MessageIcon::Error);
    // The empty document name of the half-finished search page is pushed too, after Home.
    EXPECT_EQ(window->history().listVolta(), Stack({Home(), ""}));
}

// With plain show the panel is hidden. Enter (13) is still consumed, since the key is zeroed, but
// no search runs and no result file is written.
TEST_F(CommandsTest, EnterWithHiddenPanelDoesNotSearch) {
    Open(Named(kFruits));
    window->show();
    QApplication::processEvents();
    char key = 13;
    // Called directly, with the key passed by reference so the handler can clear it.
    window->editSearchKeyPress(window->editSearch, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(window->viewer->DocumentFileName(), Home());
    EXPECT_TRUE(window->history().listVolta().empty());
    EXPECT_FALSE(collection::FileExists(Folders().pathOutput + "search.html"));
}

TEST_F(CommandsTest, OtherKeysAreLeftToTheQueryBox) {
    Open(Named(kFruits));
    char key = 'a';
    // Any key other than Enter is left untouched for the box to handle, and nothing is recorded.
    window->editSearchKeyPress(window->editSearch, key);
    EXPECT_EQ(key, 'a');
    EXPECT_TRUE(window->history().listVolta().empty());
}

// ---- Links ---------------------------------------------------------------------------------

struct LinkCase {
    const char* title;
    std::string src; // "@1" stands for the page path of article 1
    // The value the fixture's desktop-open handler returns, standing for whether a browser
    // answered.
    bool shellAnswer;
    bool recorded;
    // The expected out-flag. When it is true the window has taken the link, and the view does not
    // follow it on its own.
    bool handled;
    // Whether the link must reach the desktop handler, as recorded in shellLinks.
    bool toShell;
    // What the viewer must show afterwards: Home untouched, article 1, or the not-found state.
    enum Shown { HomePage, Article1, NotFound } shown;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.title;
}

class Link : public CommandsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(Link, ClickFollowsTheLinkRules) {
    const LinkCase& c = GetParam();
    Open(Named(kFruits));
    shellAnswer = c.shellAnswer;
    // Turns the marker into the real page path of article 1.
    const std::string src = c.src == "@1" ? commands_test::PagePath(1) : c.src;

    bool handled = false;
    // Called directly, with no window shown. handled starts false so the test can see whether the
    // handler set it.
    window->viewerHotSpotClick(window->viewer, src, handled);

    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(window->history().listVolta(), c.recorded ? Stack({Home()}) : Stack());
    EXPECT_EQ(shellLinks, c.toShell ? Stack({src}) : Stack());
    switch (c.shown) {
    case LinkCase::HomePage:
        EXPECT_EQ(window->viewer->DocumentFileName(), Home());
        EXPECT_TRUE(modal.boxes.empty());
        break;
    case LinkCase::Article1:
        EXPECT_EQ(window->viewer->DocumentFileName(), Page(1));
        EXPECT_TRUE(window->viewer->toPlainText().contains(QStringLiteral("BANANA")));
        EXPECT_TRUE(modal.boxes.empty());
        break;
    // The failure box is owned by the window, and the viewer is left on the not-found text with no
    // document name.
    case LinkCase::NotFound:
        ASSERT_EQ(modal.boxes.size(), 1u);
        EXPECT_EQ(modal.boxes[0].text, QString::fromUtf8("N\xC3\xA3o existe navegador de internet instalado."));
        EXPECT_EQ(modal.boxes[0].caption, QStringLiteral("Quarvelo"));
        EXPECT_EQ(modal.boxes[0].icon, platform::MessageIcon::Error);
        EXPECT_EQ(modal.boxes[0].owner, window.get());
        EXPECT_EQ(window->viewer->toPlainText(), QString::fromUtf8("Artigo n\xC3\xA3o encontrado..."));
        EXPECT_EQ(window->viewer->DocumentFileName(), "");
        break;
    }
}

// Anchors are neither recorded nor handled, so the view scrolls by itself. "..\\" links record
// Home but are left to the view. An article page opens. Web and mail addresses go to the desktop;
// when it answers false the not-found box follows. Anything else fails with the same box, even
// when a browser would answer: relative names, local file addresses and custom schemes.
INSTANTIATE_TEST_SUITE_P(
    Commands, Link,
    ::testing::Values(LinkCase{.title = "anchorHere",
                               .src = "#x",
                               .shellAnswer = true,
                               .recorded = false,
                               .handled = false,
                               .toShell = false,
                               .shown = LinkCase::HomePage},
                      LinkCase{.title = "anchorInPage",
                               .src = commands_test::PagePath(1) + "#x",
                               .shellAnswer = true,
                               .recorded = false,
                               .handled = false,
                               .toShell = false,
                               .shown = LinkCase::HomePage},
                      LinkCase{.title = "folderUp",
                               .src = "..\\x.htm",
                               .shellAnswer = true,
                               .recorded = true,
                               .handled = false,
                               .toShell = false,
                               .shown = LinkCase::HomePage},
                      // Not a folder up, and no web address either: it never reaches the desktop.
                      LinkCase{.title = "dotSlashIsNoFolderUp",
                               .src = "./x",
                               .shellAnswer = true,
                               .recorded = true,
                               .handled = true,
                               .toShell = false,
                               .shown = LinkCase::NotFound},
                      LinkCase{.title = "articlePage",
                               .src = "@1",
                               .shellAnswer = true,
                               .recorded = true,
                               .handled = true,
                               .toShell = false,
                               .shown = LinkCase::Article1},
                      LinkCase{.title = "webWithBrowser",
                               .src = "http://example.com/a?b=1&c",
                               .shellAnswer = true,
                               .recorded = true,
                               .handled = true,
                               .toShell = true,
                               .shown = LinkCase::HomePage},
                      LinkCase{.title = "webWithoutBrowser",
                               .src = "http://example.com/a",
                               .shellAnswer = false,
                               .recorded = true,
                               .handled = true,
                               .toShell = true,
                               .shown = LinkCase::NotFound},
                      LinkCase{.title = "noFileWithoutBrowser",
                               .src = "nada.htm",
                               .shellAnswer = false,
                               .recorded = true,
                               .handled = true,
                               .toShell = false,
                               .shown = LinkCase::NotFound},
                      // Only web and mail addresses go to the desktop; anything else counts as a failure.
                      LinkCase{.title = "noFileWithBrowser",
                               .src = "nada.htm",
                               .shellAnswer = true,
                               .recorded = true,
                               .handled = true,
                               .toShell = false,
                               .shown = LinkCase::NotFound},
                      LinkCase{.title = "localFileWithBrowser",
                               .src = "file:///etc/passwd",
                               .shellAnswer = true,
                               .recorded = true,
                               .handled = true,
                               .toShell = false,
                               .shown = LinkCase::NotFound},
                      LinkCase{.title = "customSchemeWithBrowser",
                               .src = "x-some-app://run",
                               .shellAnswer = true,
                               .recorded = true,
                               .handled = true,
                               .toShell = false,
                               .shown = LinkCase::NotFound},
                      LinkCase{.title = "mailWithBrowser",
                               .src = "mailto:leitor@example.com",
                               .shellAnswer = true,
                               .recorded = true,
                               .handled = true,
                               .toShell = true,
                               .shown = LinkCase::HomePage}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.title); });

TEST_F(CommandsTest, LinkToShownArticleClearsAndOpensAgainGoBackReturns) {
    Open(Named(kFruits));
    bool handled = false;
    // Opening the page that is already shown still counts as a navigation: the second call is
    // handled and pushes Page(1).
    window->viewerHotSpotClick(window->viewer, commands_test::PagePath(1), handled);
    handled = false;
    window->viewerHotSpotClick(window->viewer, commands_test::PagePath(1), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(window->history().listVolta(), Stack({Home(), Page(1)}));
    // Two steps back return to Home. Page(1) was shown twice, yet the forward stack holds it once.
    window->imageVoltaClick(window->BitBtn5);
    window->imageVoltaClick(window->BitBtn5);
    EXPECT_EQ(window->viewer->DocumentFileName(), Home());
    EXPECT_EQ(window->history().listVai(), Stack({Page(1)}));
}

TEST_F(CommandsTest, FailingLinkHandlerShowsTheErrorOnceAndTakesTheLink) {
    Open(Named(kFruits));
    // A web address is no article: it goes to the desktop, whose hand-off fails here.
    platform::SetShellOpenHandler(
        [](const std::string&) -> bool { throw std::runtime_error("Cannot run the browser"); });
    bool handled = false;
    // Goes through the viewer's OnHotSpotClick rather than the window's method, so the hook-up is
    // tested as well. The exception does not escape the call.
    window->viewer->OnHotSpotClick(window->viewer, "http://example.com/nada", handled);
    EXPECT_TRUE(handled); // taken: the view does not go on to follow it after the error box
    ASSERT_EQ(modal.boxes.size(), 1u);
    // The box shows the exception's message with a full stop added.
    EXPECT_EQ(modal.boxes[0].text, QStringLiteral("Cannot run the browser."));
    EXPECT_EQ(modal.boxes[0].owner, window.get());
    EXPECT_EQ(window->viewer->DocumentFileName(), Home());
}

// ---- Banner's home command -----------------------------------------------------------------

class HomeCommand : public CommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HomeCommand, BannerRecordsShownPageAndOpensHomeWhenItExists) {
    // true opens the collection with its home page, false without one.
    const bool homeExists = GetParam();
    Open(Named(kFruits), homeExists);
    window->show();
    QApplication::processEvents();
    bool handled = false;
    window->viewerHotSpotClick(window->viewer, commands_test::PagePath(0), handled);
    // Without a home page the viewer starts with an empty document name, and that empty name is
    // what the link records.
    const std::string before = homeExists ? Home() : std::string();

    // A click on the banner's Image4 records the current Page(0). It then opens Home only if it
    // exists; otherwise Page(0) stays on screen.
    QTest::mouseClick(window->Image4, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(window->history().listVolta(), Stack({before, Page(0)}));
    EXPECT_EQ(window->viewer->DocumentFileName(), homeExists ? Home() : Page(0));
    EXPECT_TRUE(modal.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, HomeCommand, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "homeExists" : "homeMissing");
});

// ---- Double clicks on "ok" and the banner -------------------------------------------------

struct DoubleClickCase {
    const char* title;
    bool onOk; // "ok", otherwise the banner's click area
};

void PrintTo(const DoubleClickCase& c, std::ostream* os) {
    *os << c.title;
}

class DoubleClickCommand : public CommandsTest, public ::testing::WithParamInterface<DoubleClickCase> {};

// Sent through the window, as a desktop sends it: Qt turns the second press into the double
// click, which runs nothing, so the command runs once and records one page.
TEST_P(DoubleClickCommand, DoubleClickRunsTheCommandOnce) {
    Open(Named(kFruits));
    ShowWithPanel();
    bool handled = false;
    window->viewerHotSpotClick(window->viewer, commands_test::PagePath(0), handled);
    // labelOK runs the search and Image4 opens Home. Both start from Page(0) with Home already on
    // the back stack.
    QWidget* target = GetParam().onOk ? static_cast<QWidget*>(window->labelOK) : window->Image4;

    // The event goes to the window handle, so the target's point is mapped into window
    // coordinates.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       target->mapTo(window.get(), QPoint(3, 3)));
    QApplication::processEvents();
    EXPECT_EQ(window->history().listVolta(), Stack({Home(), Page(0)}));
    // "ok" with an empty query writes and shows the result page, while the banner shows Home.
    // Either way only one Page(0) is recorded.
    EXPECT_EQ(window->viewer->DocumentFileName(), GetParam().onOk ? Folders().pathOutput + "search.html" : Home());
    EXPECT_TRUE(modal.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, DoubleClickCommand,
                         ::testing::Values(DoubleClickCase{"ok", true}, DoubleClickCase{"banner", false}),
                         [](const ::testing::TestParamInfo<DoubleClickCase>& info) {
                             return std::string(info.param.title);
                         });

// ---- Back and forward ----------------------------------------------------------------------

TEST_F(CommandsTest, BackAndForwardThroughGridLinkAndSearch) {
    Open(Named(kFruits));
    ShowWithPanel();
    // Trace: the row click records Home, the link records Page(0), and the search records Page(2),
    // which leaves the back stack at Home, Page(0), Page(2).
    ClickRow(window->GridNomes, 0);
    bool handled = false;
    window->viewerHotSpotClick(window->viewer, commands_test::PagePath(2), handled);
    window->editSearch->setFocus();
    QTest::keyClicks(window->editSearch, QStringLiteral("aba"));
    QTest::keyClick(window->editSearch, Qt::Key_Return);
    const std::string result = Folders().pathOutput + "search.html";
    ASSERT_EQ(window->viewer->DocumentFileName(), result);

    auto press = [](QPushButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    };
    // The fourth back, made with an empty stack, leaves Home on screen.
    const std::vector<std::string> backwards = {Page(2), Page(0), Home(), Home()};
    for (const std::string& expected : backwards) {
        press(window->BitBtn5);
        EXPECT_EQ(window->viewer->DocumentFileName(), expected);
    }
    EXPECT_EQ(window->history().listVai(), Stack({result, Page(2), Page(0)}));
    // Likewise the extra forward stays on the result page once the forward stack is empty.
    const std::vector<std::string> forwards = {Page(0), Page(2), result, result};
    for (const std::string& expected : forwards) {
        press(window->BitBtn6);
        EXPECT_EQ(window->viewer->DocumentFileName(), expected);
    }
    // Going forward re-records each page left behind, which rebuilds the back stack traced above.
    EXPECT_EQ(window->history().listVolta(), Stack({Home(), Page(0), Page(2)}));
    EXPECT_TRUE(modal.boxes.empty());
}

// ---- Hover look of "ok" --------------------------------------------------------------------

TEST_F(CommandsTest, HoverOkBlackAndLargerWhileOverThenWhiteAtThirteenPoints) {
    Open(Named(kFruits));
    ShowWithPanel();
    TFocusLabel* ok = window->labelOK;
    const QPoint topLeft = ok->pos();

    // The local, scene and global positions are all (2, 2). The event is sent directly, so no real
    // pointer is involved.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(ok, &enter);
    EXPECT_EQ(ok->font().pixelSize(), 20);
    EXPECT_EQ(ok->FontColor(), QColor(0, 0, 0));
    // The label's top-left does not move when the font changes.
    EXPECT_EQ(ok->pos(), topLeft);
    const int hoverWidth = ok->width();

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(ok, &leave);
    EXPECT_EQ(ok->font().pixelSize(), 17);
    EXPECT_EQ(ok->FontColor(), QColor(255, 255, 255));
    EXPECT_EQ(ok->pos(), topLeft);
    // The width shrinks with the smaller font, so the label resizes to fit its text.
    EXPECT_LT(ok->width(), hoverWidth);
}

// ---- Drawing a row -------------------------------------------------------------------------

struct DrawCase {
    const char* title;
    int row;
    bool selected;
    bool text; // something besides the background is drawn
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.title;
}

class DrawRow : public CommandsTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawRow, DrawRowFillsWithStateColoursAndDrawsTheGridLine) {
    const DrawCase& c = GetParam();
    // Two names, so rows 0 and 1 hold text and rows 3 and 4 lie past the names.
    Open(Named({"WW", "MM"}));
    const QPalette palette = window->GridNomes->palette();
    // The expected fill and text colours come from the grid's Active palette group: Highlight and
    // HighlightedText when selected, Base and Text otherwise.
    const QColor background = palette.color(QPalette::Active, c.selected ? QPalette::Highlight : QPalette::Base);
    const QColor ink = palette.color(QPalette::Active, c.selected ? QPalette::HighlightedText : QPalette::Text);

    QImage image(120, 15, QImage::Format_RGB32);
    // A colour that is never drawn is used as a sentinel, so any pixel the draw leaves unpainted
    // shows up.
    image.fill(QColor(1, 2, 3));
    {
        QPainter painter(&image);
        // Only the gdSelected bit is passed for selected cases, and 0 otherwise.
        window->GridNomesDrawCell(window->GridNomes, 0, c.row, QRect(0, 0, 120, 15),
                                  c.selected ? platform::TStringGrid::gdSelected : 0, painter);
    }
    bool drewInk = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Every pixel of the 120 × 15 cell must be painted.
            ASSERT_NE(pixel, QColor(1, 2, 3)) << "unfilled at " << x << "," << y;
            // Any pixel that differs from the background counts as drawn text.
            drewInk = drewInk || pixel != background;
            if (pixel == ink) {
                // The text starts at the top-left: the leading blank, then the name.
                EXPECT_LT(x, 60);
            }
        }
    }
    // The bottom-right pixel, (119, 14), keeps the state's background colour.
    EXPECT_EQ(image.pixelColor(119, 14), background);
    // Rows past the names paint only the background.
    EXPECT_EQ(drewInk, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DrawRow,
    ::testing::Values(DrawCase{.title = "plain", .row = 1, .selected = false, .text = true},
                      DrawCase{.title = "selected", .row = 0, .selected = true, .text = true},
                      DrawCase{.title = "beyondTheGridLines", .row = 3, .selected = false, .text = false},
                      DrawCase{.title = "beyondSelected", .row = 4, .selected = true, .text = false}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.title); });
