// The editions' values as the executables carry them (app/), run over one small collection: the
// title, the too-many notice rule and limit, and the busy text during the search.

#include "app/editions.h"
#include "collection/article_lists.h"
#include "collection/history.h"
#include "collection/search.h"
#include "tests/collection/collection_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

using collection::testing::FakeView;
using collection::testing::TempDataFolder;
using collection::testing::TestArticle;

const std::string kNotice = "<i><p>O programa encontrou um n\xFAmero muito grande de artigos";
const std::string kBusyShown = "show:<b>Fazendo a busca...</b>|";

struct EditionCase {
    const char* name;
    app::Edition (*edition)();
    bool secondEdition;  // the collection has the second edition's five lists
    std::size_t hits;    // the first `hits` articles match by their name alone (one result line each)
    std::size_t after;   // articles after them that do not match
    bool twinsAfterHits; // false: the articles after the hits have no text twin
    const char* title;
    bool notice;
    bool busyText;
};

void PrintTo(const EditionCase& c, std::ostream* os) {
    *os << c.name;
}

class EditionSettings : public ::testing::TestWithParam<EditionCase> {};

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST_P(EditionSettings, NoticeLimitAndBusyTextAsTheExecutableCarriesThem) {
    const EditionCase& c = GetParam();
    const app::Edition edition = c.edition();
    EXPECT_EQ(edition.title, c.title);

    TempDataFolder dir;
    std::vector<TestArticle> articles;
    for (std::size_t i = 0; i < c.hits + c.after; ++i) {
        char path[48];
        std::snprintf(path, sizeof path, "a\\%02zx\\%032zx", i % 256, i);
        TestArticle a;
        a.name = (i < c.hits ? "Alvo " : "Outro ") + std::to_string(i);
        a.path = path;
        a.twin = "nada aqui";
        a.date = "1900";
        a.category = "Fato";
        a.writeTwin = i < c.hits || c.twinsAfterHits;
        articles.push_back(a);
    }
    collection::testing::WriteCollection(dir, articles, c.secondEdition);

    collection::ArticleLists lists;
    if (c.secondEdition) {
        collection::FillArticleLists(collection::ReadIndexListFiles(dir.Folders()), lists);
    } else {
        collection::LoadCollection(dir.Folders(), lists);
    }
    collection::PageHistory history;
    FakeView view;
    collection::RunSearch("alvo", lists, dir.Folders(), history, view, edition.search);

    const std::string page = dir.ReadOutput("search.html");
    EXPECT_EQ(Count(page, "<li>"), c.hits);
    EXPECT_EQ(page.find(kNotice) != std::string::npos, c.notice);
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls.front() == kBusyShown, c.busyText);
    EXPECT_EQ(view.calls.back(), "open:" + dir.OutputPath("search.html"));
}

INSTANTIATE_TEST_SUITE_P(
    Editions, EditionSettings,
    ::testing::Values(EditionCase{.name = "quarvelo_50hits",
                                  .edition = app::QuarveloEdition,
                                  .secondEdition = false,
                                  .hits = 50,
                                  .after = 3,
                                  .twinsAfterHits = true,
                                  .title = "Quarvelo",
                                  .notice = false,
                                  .busyText = true},
                      EditionCase{.name = "quarvelo_51hits",
                                  .edition = app::QuarveloEdition,
                                  .secondEdition = false,
                                  .hits = 51,
                                  .after = 3,
                                  .twinsAfterHits = true,
                                  .title = "Quarvelo",
                                  .notice = true,
                                  .busyText = true},
                      // 1 + 99 result lines: not above the cap, the article after them is examined.
                      EditionCase{.name = "brindamor_100lines",
                                  .edition = app::BrindamorEdition,
                                  .secondEdition = true,
                                  .hits = 99,
                                  .after = 1,
                                  .twinsAfterHits = true,
                                  .title = "Brindamor",
                                  .notice = false,
                                  .busyText = false},
                      // 101 lines with an article left: the notice, and that article's twin is never read.
                      EditionCase{.name = "brindamor_101linesArticleLeft",
                                  .edition = app::BrindamorEdition,
                                  .secondEdition = true,
                                  .hits = 100,
                                  .after = 1,
                                  .twinsAfterHits = false,
                                  .title = "Brindamor",
                                  .notice = true,
                                  .busyText = false},
                      // The last article ends at line 101: nothing is left to examine, so no notice.
                      EditionCase{.name = "brindamor_101linesAtTheLastArticle",
                                  .edition = app::BrindamorEdition,
                                  .secondEdition = true,
                                  .hits = 100,
                                  .after = 0,
                                  .twinsAfterHits = true,
                                  .title = "Brindamor",
                                  .notice = false,
                                  .busyText = false}),
    [](const ::testing::TestParamInfo<EditionCase>& info) { return std::string(info.param.name); });

} // namespace
