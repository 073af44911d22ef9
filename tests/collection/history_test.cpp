/*
 * Tests PageHistory, which keeps a back stack (listVolta) and a forward stack (listVai) of page
 * paths, against a FakeView whose current page, open calls and open failures the tests control.
 * Callers record the shown page and then open another one. GoBack and GoForward save the current
 * page onto the opposite stack, unless that stack's top already equals it. They then take entries
 * until one opens, dropping paths that open nothing, such as empty or deleted ones. A failed open
 * leaves its target on the stack and throws nothing to the caller.
 */
#include "collection/history.h"

#include "collection_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace collection {
namespace {

using Stack = std::vector<std::string>;
using testing::FakeView;
using testing::TempDataFolder;

class PageHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each page is written as a real file under the output folder; a path with no file, like
        // gone.htm below, is dropped.
        home = Page("principal.htm");
        a = Page("a.htm");
        b = Page("b.htm");
        c = Page("c.htm");
        view.current = home;
    }
    std::string Page(const std::string& name) {
        const std::string path = dir.Folders().pathOutput + name;
        TempDataFolder::WriteBytes(path, "<p>" + name);
        return path;
    }
    // A navigation as the callers make it: record, then open.
    void Navigate(const std::string& path) {
        history.RecordPage(view);
        view.OpenDocumentFile(path);
    }

    TempDataFolder dir;
    FakeView view;
    PageHistory history;
    std::string home, a, b, c;
};

TEST_F(PageHistoryTest, BackAndForwardRetraceTheVisitedPages) {
    Navigate(a);
    Navigate(b);
    EXPECT_EQ(history.listVolta(), (Stack{home, a}));
    history.GoBack(view);
    EXPECT_EQ(view.current, a);
    EXPECT_EQ(history.listVolta(), (Stack{home}));
    EXPECT_EQ(history.listVai(), (Stack{b}));
    history.GoForward(view);
    EXPECT_EQ(view.current, b);
    EXPECT_EQ(history.listVolta(), (Stack{home, a}));
    EXPECT_TRUE(history.listVai().empty());
}

TEST_F(PageHistoryTest, EmptyStacksChangeNothing) {
    history.GoBack(view);
    history.GoForward(view);
    EXPECT_TRUE(history.listVolta().empty());
    EXPECT_TRUE(history.listVai().empty());
    EXPECT_TRUE(view.calls.empty());
}

// Recording filters neither empty paths nor repeats.
TEST_F(PageHistoryTest, RecordPageAlwaysPushes) {
    view.current = "";
    history.RecordPage(view);
    history.RecordPage(view);
    view.current = a;
    history.RecordPage(view);
    history.RecordPage(view);
    EXPECT_EQ(history.listVolta(), (Stack{"", "", a, a}));
}

TEST_F(PageHistoryTest, EntriesThatOpenNothingAreDroppedAndTheCurrentPageSavedOnce) {
    const std::string gone = dir.Folders().pathOutput + "gone.htm";
    history.RecordPage(view); // home
    view.current = "";
    history.RecordPage(view); // ""
    view.current = gone;
    history.RecordPage(view); // a page deleted since
    view.current = a;
    history.GoBack(view); // gone: nothing opens
    history.GoBack(view); // "": nothing opens
    // a went onto the forward stack at the first step; at the second its top already was a, so it
    // was not pushed again.
    EXPECT_EQ(view.current, a);
    EXPECT_EQ(history.listVai(), (Stack{a}));
    EXPECT_EQ(history.listVolta(), (Stack{home}));
    EXPECT_TRUE(view.calls.empty());
    history.GoBack(view);
    EXPECT_EQ(view.current, home);
    EXPECT_TRUE(history.listVolta().empty());
}

TEST_F(PageHistoryTest, ShownTextGoesForwardAsEmptyEntry) {
    history.RecordPage(view); // home
    // Showing text leaves the view on an empty path, which GoBack then saves as an empty forward
    // entry.
    view.ShowHtmlText("<p><b>Artigo n\xE3o encontrado...</b>", "");
    history.GoBack(view);
    EXPECT_EQ(view.current, home);
    EXPECT_EQ(history.listVai(), (Stack{""}));
    view.calls.clear();
    history.GoForward(view); // reaches "": opens nothing and drops it
    EXPECT_EQ(view.current, home);
    EXPECT_TRUE(history.listVai().empty());
    // GoForward still saved home on the back stack before dropping the empty entry.
    EXPECT_EQ(history.listVolta(), (Stack{home}));
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(PageHistoryTest, NavigatingToTheShownPageMakesBackReopenIt) {
    Navigate(a);
    Navigate(a);
    view.calls.clear();
    history.GoBack(view);
    // The top equals the shown page, yet it is opened again rather than skipped.
    EXPECT_EQ(view.calls, (Stack{"open:" + a}));
    EXPECT_EQ(history.listVai(), (Stack{a}));
    EXPECT_EQ(history.listVolta(), (Stack{home}));
}

TEST_F(PageHistoryTest, NewNavigationKeepsTheForwardHistory) {
    Navigate(a);
    Navigate(b);
    history.GoBack(view);
    history.GoBack(view);
    EXPECT_EQ(view.current, home);
    EXPECT_EQ(history.listVai(), (Stack{b, a}));
    Navigate(c);
    // A new navigation pushes onto the back stack only; the forward entries b and a survive it.
    EXPECT_EQ(history.listVai(), (Stack{b, a}));
    history.GoForward(view);
    EXPECT_EQ(view.current, a);
    history.GoForward(view);
    EXPECT_EQ(view.current, b);
    // c was saved by the first GoForward and a by the second.
    EXPECT_EQ(history.listVolta(), (Stack{home, c, a}));
}

TEST_F(PageHistoryTest, PathsDifferingInCaseAreDifferentPages) {
    const std::string upper = Page("A.htm");
    view.current = "";
    history.RecordPage(view);
    history.RecordPage(view);
    view.current = a;
    history.GoBack(view); // "" opens nothing; a is saved
    view.current = upper;
    history.GoBack(view); // "A.htm" differs from the top "a.htm": saved as well
    EXPECT_EQ(history.listVai(), (Stack{a, upper}));
}

TEST_F(PageHistoryTest, AFailedOpenKeepsTheTopForTheNextTry) {
    Navigate(a);
    view.failOpen = true;
    history.GoBack(view); // no exception reaches the caller
    EXPECT_EQ(view.current, a);
    EXPECT_EQ(history.listVai(), (Stack{a}));      // the page saved on the forward history stays
    EXPECT_EQ(history.listVolta(), (Stack{home})); // the target was not dropped
    view.failOpen = false;
    // The retry pushes nothing onto the forward stack because its top already is a.
    history.GoBack(view);
    EXPECT_EQ(view.current, home);
    EXPECT_EQ(history.listVai(), (Stack{a}));
    EXPECT_TRUE(history.listVolta().empty());

    // A failed forward step still saves home on the back stack, while a stays on top of the
    // forward stack.
    view.failOpen = true;
    history.GoForward(view);
    EXPECT_EQ(view.current, home);
    EXPECT_EQ(history.listVai(), (Stack{a}));
    EXPECT_EQ(history.listVolta(), (Stack{home}));
}

TEST_F(PageHistoryTest, StoredBackslashesFindTheFile) {
    dir.WritePage("a\\3f\\page.htm", "<p>");
    const std::string stored = dir.Folders().pathDados + "a\\3f\\page.htm";
    view.current = stored;
    history.RecordPage(view);
    view.current = home;
    history.GoBack(view);
    // The stored backslash path is found as an existing page, so it is opened instead of dropped.
    EXPECT_EQ(view.current, stored);
}

} // namespace
} // namespace collection
