/*
 * Tests the search that turns a query into an HTML result page from the collection's article lists
 * and each article's twin text file. SearchTest writes a collection into a temporary data folder
 * and loads its lists: the first edition through LoadCollection, the second through
 * ReadIndexListFiles then FillArticleLists. Build calls BuildResultPage and returns the page. Run
 * calls RunSearch, which also writes search.html, updates the page history and drives a fake view.
 * Expected pages are assembled from PageOf, Link and Category, so the page checks compare whole
 * files byte for byte across matching, excerpts, the hit cap, suffixes, twin normalisation and
 * failures.
 */
#include "app/editions.h"
#include "collection/errors.h"
#include "collection/search.h"

#include "collection_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace collection {
namespace {

using testing::FakeView;
using testing::TempDataFolder;
using testing::TestArticle;
using namespace std::string_literals;

// First line of every expected page; PageOf puts it before the given lines.
const std::string kHead = "<head><title>Resultado da Busca</title><link rel=\"stylesheet\" type=\"text/css\" "
                          "href=\"main.css\" /></head>";
const std::string kHeading = "<h1>Resultado da Busca</h1>";
// Appended to the heading line, on that same line, once the hit cap is passed: at 51 hits in the
// first edition.
const std::string kNotice = "<i><p>O programa encontrou um n\xFAmero muito grande de artigos para a sua "
                            "pesquisa.<br>Uma pesquisa mais detalhada pode trazer melhores resultados.</i>";
// The only line after the heading when nothing matches, an empty query included.
const std::string kNoResult = "<p>Nenhum resultado foi encontrado.<br>";
// Shown in the view by a first-edition Run before it searches; the second edition shows nothing
// first.
const std::string kBusy = "<b>Fazendo a busca...</b>";

// Settings of the first edition, the default for Build and Run.
SearchSettings FirstEdition() {
    return app::QuarveloSearch();
}

// Settings of the second edition, which adds dates, types and regions to links and whose cap, as
// the tests below show, counts page lines rather than hits.
SearchSettings SecondEdition() {
    return app::BrindamorSearch();
}

/// The file's bytes: the head line, then every given line, each followed by CR LF.
std::string PageOf(const std::vector<std::string>& lines) {
    std::string page = kHead + "\r\n";
    for (const std::string& line : lines) {
        page += line + "\r\n";
    }
    return page;
}

// One result line: the anchor to the page path with the display text as the list holds it, leading
// spaces included, then an optional suffix such as a category or the second edition's date, type
// and region.
std::string Link(const std::string& path, const std::string& gridLine, const std::string& suffix = "") {
    return "<p><li><a href=\"" + path + "\">" + gridLine + "</a></li>" + suffix;
}

// First-edition suffix for a non-empty category; an empty category adds nothing, as with Rio
// below.
std::string Category(const std::string& category) {
    return "<br><b>Categoria:</b> " + category;
}

class SearchTest : public ::testing::Test {
  protected:
    // Clears lists before loading, so nothing from an earlier Load survives into the next check.
    void Load(const std::vector<TestArticle>& articles, bool secondEdition = false) {
        testing::WriteCollection(dir, articles, secondEdition);
        lists = ArticleLists{};
        if (secondEdition) {
            FillArticleLists(ReadIndexListFiles(dir.Folders()), lists);
        } else {
            LoadCollection(dir.Folders(), lists);
        }
    }
    // Builds the page only; history, view and search.html stay untouched.
    std::string Build(std::string_view query, const SearchSettings& settings = FirstEdition()) {
        return BuildResultPage(query, lists, dir.Folders(), settings);
    }
    // Full search: writes search.html, records history and drives the view, then returns the file
    // as written.
    std::string Run(std::string_view query, const SearchSettings& settings = FirstEdition()) {
        RunSearch(query, lists, dir.Folders(), history, view, settings);
        return dir.ReadOutput("search.html");
    }

    TempDataFolder dir;
    ArticleLists lists;
    // Pages left behind by each Run; listVolta gives them in the order they were recorded.
    PageHistory history;
    // Records show and open calls and holds the page currently shown.
    FakeView view;
};

// Casa Grande hits by name only and gets a link with its category; Rio hits only by text, so an
// excerpt line follows its link; Casas hits both ways yet gets one link and one excerpt; Outro
// holds the word only in lower case and is no hit, since twins are matched in the query's
// upper-case form.
TEST_F(SearchTest, HitsByNameByTextAndByBoth) {
    Load({{"Casa Grande", "a\\01\\aa", "NOTHING HERE\r\n", "Arquitetura"},
          {"Rio", "b\\02\\bb", "A CASA DO RIO", ""},
          {"Casas", "c\\03\\cc", "CASAS\r\n", "X"},
          {"Outro", "d\\04\\dd", "casa em min\xFAsculas\r\n", "Y"}});
    const std::string expected = PageOf({kHeading, Link("a\\01\\aa", " Casa Grande", Category("Arquitetura")),
                                         Link("b\\02\\bb", " Rio"), "<br>...A <b>CASA</b> DO RIO\r\n...",
                                         Link("c\\03\\cc", " Casas", Category("X")), "<br>...<b>CASA</b>S\r\n..."});
    EXPECT_EQ(Build("casa"), expected);

    // The page shown before the search is pushed onto the history, and the view ends on the
    // written result page.
    view.current = "/shown/page.htm";
    EXPECT_EQ(Run("casa"), expected);
    const std::string resultPage = dir.OutputPath("search.html");
    EXPECT_EQ(history.listVolta(), (std::vector<std::string>{"/shown/page.htm"}));
    // The busy text is shown before the result page is opened.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"show:" + kBusy + "|", "open:" + resultPage}));
    EXPECT_EQ(view.current, resultPage);

    // The next search records the result page itself.
    Run("casa");
    EXPECT_EQ(history.listVolta(), (std::vector<std::string>{"/shown/page.htm", resultPage}));
}

// With a date, the display text is the date then the name and the suffix is " - " plus the date;
// no busy text is shown, and the history still records the page shown before.
TEST_F(SearchTest, SecondEditionShowsNothingBeforeTheResultPage) {
    Load({{"Casa", "p1", "", "", "1900", ""}}, true);
    view.current = "/shown/page.htm";
    EXPECT_EQ(Run("casa", SecondEdition()), PageOf({kHeading, Link("p1", " 1900 Casa", " - 1900")}));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"open:" + dir.OutputPath("search.html")}));
    EXPECT_EQ(history.listVolta(), (std::vector<std::string>{"/shown/page.htm"}));
}

// One row of the excerpt table. Worked: p 500 in 1000 bytes gives positions 390..609, 110 bytes
// before the occurrence and 220 in all, so it starts at 111 of the excerpt; p 50 starts the
// excerpt at 1 and runs it to 160.
struct BoundsCase {
    std::size_t p, length;   // 1-based position of the occurrence, length of T (final CR LF included)
    std::size_t first, last; // the excerpt: positions first..last of T
    std::size_t at;          // where the occurrence starts in the excerpt
};

// Reuses SearchTest's folder and Load for each table row.
class ExcerptBoundsTest : public SearchTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ExcerptBoundsTest, ExcerptRunsAroundTheFirstOccurrence) {
    const BoundsCase& c = GetParam();
    std::string text;
    for (std::size_t i = 0; i + 2 < c.length; ++i) {
        text.push_back(static_cast<char>('a' + i % 26)); // lower case never matches a key
    }
    // p is 1-based, so the occurrence overwrites bytes p-1 and p of the zero-based string.
    text.replace(c.p - 1, 2, "ZQ");
    text += "\r\n";
    ASSERT_EQ(text.size(), c.length);
    Load({{"nome", "p", text, ""}});
    std::string excerpt = text.substr(c.first - 1, c.last - c.first + 1);
    ASSERT_EQ(excerpt.substr(c.at - 1, 2), "ZQ");
    // The closing tag goes in first, so inserting the opening tag before it needs no shifted
    // offset.
    excerpt.insert(c.at - 1 + 2, "</b>");
    excerpt.insert(c.at - 1, "<b>");
    EXPECT_EQ(Build("zq"), PageOf({kHeading, Link("p", " nome"), "<br>..." + excerpt + "..."}));
}

INSTANTIATE_TEST_SUITE_P(Table, ExcerptBoundsTest,
                         ::testing::Values(BoundsCase{.p = 50, .length = 1000, .first = 1, .last = 160, .at = 50},
                                           BoundsCase{.p = 110, .length = 1000, .first = 1, .last = 220, .at = 110},
                                           BoundsCase{.p = 111, .length = 1000, .first = 1, .last = 220, .at = 111},
                                           BoundsCase{.p = 500, .length = 1000, .first = 390, .last = 609, .at = 111},
                                           BoundsCase{.p = 950, .length = 1000, .first = 840, .last = 999, .at = 111},
                                           BoundsCase{.p = 100, .length = 150, .first = 1, .last = 150, .at = 100},
                                           BoundsCase{.p = 1, .length = 5, .first = 1, .last = 5, .at = 1}),
                         [](const ::testing::TestParamInfo<BoundsCase>& info) {
                             // Names each row by position and length, such as at500_of1000.
                             return "at" + std::to_string(info.param.p) + "_of" + std::to_string(info.param.length);
                         });

// n letters cycling through the alphabet from first, so long texts stay predictable.
std::string Letters(std::size_t n, char first = 'A') {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s.push_back(static_cast<char>(first + i % 26));
    }
    return s;
}

// The 150-byte query reaches further than an excerpt shows after its start, so each excerpt holds
// only part of it.
TEST_F(SearchTest, QueryLongerThanTheExcerptReachIsMarkedByPosition) {
    const std::string query = "Q" + Letters(149); // 150 bytes
    const std::string before = Letters(199, 'a');
    const std::string after = Letters(250, 'a');
    // Occurrence at 200: the excerpt is positions 90..309 and holds only part of the query.
    Load({{"um", "p1", before + query + after + "\r\n", ""},
          // Occurrence at 1 with a short text after it: the excerpt is positions 1..111.
          {"dois", "p2", query + after + "\r\n", ""}});
    // substr(89, 220) is positions 90..309; the opening tag goes at the excerpt's start and the
    // closing tag after 146 of its bytes, index 149 once the 3-byte opening tag is counted.
    const std::string t1 = before + query + after + "\r\n";
    std::string e1 = "<b>" + t1.substr(89, 220);
    e1.insert(149, "</b>");
    const std::string t2 = query + after + "\r\n";
    // Occurrence at 1: the whole 111-byte excerpt lies inside the query, so all of it is bold.
    const std::string e2 = "<b>" + t2.substr(0, 111) + "</b>";
    EXPECT_EQ(Build(query), PageOf({kHeading, Link("p1", " um"), "<br>..." + e1 + "...", Link("p2", " dois"),
                                    "<br>..." + e2 + "..."}));
}

// Each run has count name hits plus one non-hit, so exactly 50 or 51 hits; the item texts never
// hold ITEM, so each hit adds one line.
TEST_F(SearchTest, FiftyHitsGiveNoNoticeAndFiftyOneDo) {
    for (int count : {50, 51}) {
        std::vector<TestArticle> articles;
        std::vector<std::string> lines{kHeading};
        for (int i = 0; i < count; ++i) {
            const std::string path = "p" + std::to_string(i);
            articles.push_back({"item " + std::to_string(i), path, "texto\r\n", ""});
            lines.push_back(Link(path, " item " + std::to_string(i)));
        }
        // A non-hit, so the count covers only the items.
        articles.push_back({"outro", "q", "", ""});
        Load(articles);
        if (count == 51) {
            // At 51 hits the notice joins the heading line.
            lines[0] += kNotice;
        }
        EXPECT_EQ(Build("ITEM"), PageOf(lines)) << count;
    }
}

TEST_F(SearchTest, NoticeCutsTheLinesAgain) {
    // ZQ at 120: the excerpt is positions 10..229 and cuts two CR LF pairs, so it begins with
    // a lone LF and ends with a lone CR.
    const std::string text = std::string(8, 'a') + "\r\n" + std::string(109, 'b') + "ZQ" + std::string(107, 'c') +
                             "\r\n" + std::string(20, 'd') + "\r\n";
    // The excerpt's middle: 109 b bytes, the bolded occurrence at 120, and 107 c bytes up to
    // position 228.
    const std::string middle = std::string(109, 'b') + "<b>ZQ</b>" + std::string(107, 'c');
    std::vector<TestArticle> articles;
    std::vector<std::string> links;
    // Fifty name hits on "zq", then the article whose text holds ZQ.
    for (int i = 0; i < 50; ++i) {
        articles.push_back({"zq " + std::to_string(i), "p" + std::to_string(i), "", ""});
        links.push_back(Link("p" + std::to_string(i), " zq " + std::to_string(i)));
    }
    articles.push_back({"last", "pl", text, ""});
    links.push_back(Link("pl", " last"));

    // 50 hits: the excerpt's bytes go out unchanged.
    Load(std::vector<TestArticle>(articles.begin() + 1, articles.end()));
    std::vector<std::string> fifty{kHeading};
    fifty.insert(fifty.end(), links.begin() + 1, links.end());
    // The lone LF opens and the lone CR closes the excerpt inside one PageOf line.
    fifty.push_back("<br>...\n" + middle + "\r...");
    EXPECT_EQ(Build("ZQ"), PageOf(fifty));

    // 51 hits: the notice, and the lone LF and CR become line breaks of their own.
    Load(articles);
    // With the notice the page is split at each lone break, so PageOf's CR LF stands where the LF
    // and CR were, giving three lines.
    std::vector<std::string> lines{kHeading + kNotice};
    lines.insert(lines.end(), links.begin(), links.end());
    lines.push_back("<br>...");
    lines.push_back(middle);
    lines.push_back("...");
    EXPECT_EQ(Build("ZQ"), PageOf(lines));
}

// Second-edition articles with empty text, type, date and region, so each hits only by name and
// adds one page line.
std::vector<TestArticle> NameHits(int count, const std::string& prefix = "p") {
    std::vector<TestArticle> articles;
    for (int i = 0; i < count; ++i) {
        articles.push_back({"hit " + std::to_string(i), prefix + std::to_string(i), "", "", "", ""});
    }
    return articles;
}

// Two leading spaces: the date, empty here, sits between them.
std::vector<std::string> NameHitLines(int count, const std::string& prefix = "p") {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back(Link(prefix + std::to_string(i), "  hit " + std::to_string(i)));
    }
    return lines;
}

// 100 name hits fill the cap, so the scan stops before the next article; opening its twin would
// throw FileOpenError, as EmptyQueryStillReadsEveryTwin shows.
TEST_F(SearchTest, SecondEditionCapEndsTheScanBeforeTheNextArticle) {
    // 100 hits by name, then an article whose twin is missing: it is never read.
    std::vector<TestArticle> articles = NameHits(100);
    // The seventh field, false, leaves this article's twin unwritten.
    articles.push_back({"hit x", "missing", "", "", "", "", false});
    Load(articles, true);
    std::vector<std::string> lines{kHeading + kNotice};
    const std::vector<std::string> hits = NameHitLines(100);
    lines.insert(lines.end(), hits.begin(), hits.end());
    EXPECT_EQ(Build("HIT", SecondEdition()), PageOf(lines));
}

// 100 hits that end the list give no notice: the cap is tested only when another article is
// waiting.
TEST_F(SearchTest, SecondEditionCapIsNotTestedAfterTheLastArticle) {
    Load(NameHits(100), true);
    std::vector<std::string> lines{kHeading};
    const std::vector<std::string> hits = NameHitLines(100);
    lines.insert(lines.end(), hits.begin(), hits.end());
    EXPECT_EQ(Build("HIT", SecondEdition()), PageOf(lines));

    // 99 hits make 100 lines; the last article adds a link and an excerpt line: 102, no notice.
    std::vector<TestArticle> articles = NameHits(99);
    articles.push_back({"last", "pl", "HIT\r\n", "", "", ""});
    Load(articles, true);
    std::vector<std::string> lines102{kHeading};
    const std::vector<std::string> hits99 = NameHitLines(99);
    lines102.insert(lines102.end(), hits99.begin(), hits99.end());
    lines102.push_back(Link("pl", "  last"));
    lines102.push_back("<br>...<b>HIT</b>\r\n...");
    EXPECT_EQ(Build("HIT", SecondEdition()), PageOf(lines102));

    // The same with one more article after it: the notice comes, that article is not read.
    articles.push_back({"after", "missing", "", "", "", "", false});
    Load(articles, true);
    lines102[0] += kNotice;
    EXPECT_EQ(Build("HIT", SecondEdition()), PageOf(lines102));
}

// 50 text hits each add a link and an excerpt line, 100 lines, which reaches the cap: n50 is left
// out and the notice appears.
TEST_F(SearchTest, SecondEditionFiftyTextHitsReachTheCap) {
    std::vector<TestArticle> articles;
    std::vector<std::string> lines{kHeading + kNotice};
    for (int i = 0; i < 50; ++i) {
        const std::string path = "p" + std::to_string(i);
        articles.push_back({"n" + std::to_string(i), path, "HIT\r\n", "", "", ""});
        lines.push_back(Link(path, "  n" + std::to_string(i)));
        lines.push_back("<br>...<b>HIT</b>\r\n...");
    }
    articles.push_back({"n50", "p50", "HIT\r\n", "", "", ""});
    Load(articles, true);
    EXPECT_EQ(Build("hit", SecondEdition()), PageOf(lines));
}

// Fields are name, path, text, type, date and region. A date gives " date name" and a " - date"
// suffix. The type and region labels both appear once either value is set, an unset one shown
// empty: P2 shows an empty type, P4 an empty region; P3 and P5 set neither and get no labels.
TEST_F(SearchTest, SecondEditionSuffixLiterals) {
    Load({{"N1", "P1", "TEXT BEFORE QUERY TEXT AFTER", "T1", "D1", "R1"},
          {"N2", "P2", "", "", "", "R2"},
          {"N3", "P3", "", "", "D3", ""},
          {"N4", "P4", "", "T4", "", ""},
          {"N5", "P5", "", "", "", ""},
          {"N6", "P6", "", "T6", "D6", ""}},
         true);
    const std::string region = "   <b>Regi\xE3o:</b> ";
    const std::string type = "<br>  <b>Tipo:</b> ";
    EXPECT_EQ(Build("n", SecondEdition()),
              PageOf({kHeading, Link("P1", " D1 N1", " - D1" + type + "T1" + region + "R1"),
                      Link("P2", "  N2", type + region + "R2"), Link("P3", " D3 N3", " - D3"),
                      Link("P4", "  N4", type + "T4" + region), Link("P5", "  N5"),
                      Link("P6", " D6 N6", " - D6" + type + "T6" + region)}));
    // Only P1's text holds QUERY, so only P1 appears, with its excerpt.
    EXPECT_EQ(Build("query", SecondEdition()),
              PageOf({kHeading, Link("P1", " D1 N1", " - D1" + type + "T1" + region + "R1"),
                      "<br>...TEXT BEFORE <b>QUERY</b> TEXT AFTER\r\n..."}));
}

// Queries are neither trimmed nor dropped when blank: one space hits "a b" by name and first
// occurs in "X  Y" at byte 2; two spaces miss the name but hit the text; " b" hits only the name;
// "ab " finds nothing because "ab" has no trailing space.
TEST_F(SearchTest, EmptyQueryAndBlankQueries) {
    Load({{"ab", "p1", "XY\r\n", "c"}, {"a b", "p2", "X  Y\r\n", ""}});
    EXPECT_EQ(Build(""), PageOf({kHeading, kNoResult}));
    EXPECT_EQ(Build("", SecondEdition()), PageOf({kHeading, kNoResult}));
    EXPECT_EQ(Build(" "), PageOf({kHeading, Link("p2", " a b"), "<br>...X<b> </b> Y\r\n..."}));
    EXPECT_EQ(Build("  "), PageOf({kHeading, Link("p2", " a b"), "<br>...X<b>  </b>Y\r\n..."}));
    EXPECT_EQ(Build(" b"), PageOf({kHeading, Link("p2", " a b")}));
    EXPECT_EQ(Build("ab "), PageOf({kHeading, kNoResult}));
}

// An empty query gives no hits, yet each twin is still opened, so the missing one throws.
TEST_F(SearchTest, EmptyQueryStillReadsEveryTwin) {
    Load({{"a", "p1", "x", ""}, {"b", "p2", "", "", "", "", false}});
    EXPECT_THROW(Build(""), FileOpenError);
}

// Empty lists and no twins, loaded with LoadCollection directly since Load would write articles.
TEST_F(SearchTest, NoArticlesGiveTheNoResultLine) {
    dir.WriteList("lista_nome.txt", "");
    dir.WriteList("filemd5.txt", "");
    dir.WriteList("lista_atuacao.txt", "");
    LoadCollection(dir.Folders(), lists);
    EXPECT_EQ(Run("x"), PageOf({kHeading, kNoResult}));
    EXPECT_EQ(Run("x", SecondEdition()), PageOf({kHeading, kNoResult}));
}

// Names, paths, categories and twin text go into the page unescaped, byte for byte.
TEST_F(SearchTest, MarkupInTheListsGoesInUnescaped) {
    Load({{"A<i>&amp;\"", "x\"&<", "<TAG> & \"Q\"\r\n", "c<b>&\""}});
    EXPECT_EQ(Build("&"), PageOf({kHeading, Link("x\"&<", " A<i>&amp;\"", Category("c<b>&\"")),
                                  "<br>...<TAG> <b>&</b> \"Q\"\r\n..."}));
}

// p1's text, as written in the query, is no hit, so p1 appears only by name while p2's text hits;
// the second query hits p3 both by name and by text.
TEST_F(SearchTest, AccentedQueriesMatchKeysAndOnlyKeyFormTwins) {
    Load({{"A\xE7\xE3o", "p1", "a\xE7\xE3o\r\n", ""},
          {"Outro", "p2", "UMA ACAO\r\n", ""},
          {"\xC6r\xF8", "p3", "ILHA \xC6R\xD8\r\n", ""}});
    EXPECT_EQ(Build("a\xE7\xE3o"),
              PageOf({kHeading, Link("p1", " A\xE7\xE3o"), Link("p2", " Outro"), "<br>...UMA <b>ACAO</b>\r\n..."}));
    EXPECT_EQ(Build("\xE6r\xF8"), PageOf({kHeading, Link("p3", " \xC6r\xF8"), "<br>...ILHA <b>\xC6R\xD8</b>\r\n..."}));
}

// Twins are cut at their first NUL, lone CR and LF become CR LF, and a text without a final break
// gains one: p1's "\r\n\r\r" becomes three breaks, p2's only QUERY follows the NUL, and no AFTER
// survives for the second query.
TEST_F(SearchTest, TwinsAreNormalisedToCrLfLinesEndingAtNul) {
    Load({{"a", "p1", "AB\rCD\nEF\r\n\r\rQUERY\0 AFTER NUL\r\n"s, ""},
          {"b", "p2", "ONLY\0 AFTER QUERY\r\n"s, ""},
          {"c", "p3", "LAST LINE QUERY", ""},
          {"d", "p4", "\n\nQUERY\n", ""}});
    EXPECT_EQ(
        Build("query"),
        PageOf({kHeading, Link("p1", " a"), "<br>...AB\r\nCD\r\nEF\r\n\r\n\r\n<b>QUERY</b>\r\n...", Link("p3", " c"),
                "<br>...LAST LINE <b>QUERY</b>\r\n...", Link("p4", " d"), "<br>...\r\n\r\n<b>QUERY</b>\r\n..."}));
    EXPECT_EQ(Build("after"), PageOf({kHeading, kNoResult}));
}

// After normalisation the lone CRs are CR LF, so a query holding CR LF matches across them.
TEST_F(SearchTest, QueryWithALineBreakIsFoundInATwinWithLoneCrBreaks) {
    Load({{"n", "p1", "A\rB\rC\r", ""}});
    EXPECT_EQ(Build("b\r\nc"), PageOf({kHeading, Link("p1", " n"), "<br>...A\r\n<b>B\r\nC</b>\r\n..."}));
}

TEST_F(SearchTest, TwinNormalisationHoldsAtEveryOffsetOfABlock) {
    // Each twin starts with the query, so the excerpt is the whole text T.
    for (const std::string& brk : std::vector<std::string>{"\r", "\n", "\r\n", std::string(1, '\0')}) {
        // The break moves across offsets 3..37 of the twin; texts stay at most 61 bytes, so the
        // excerpt is the whole text and ListText(SplitLines(raw)) gives its expected bytes.
        for (std::size_t at = 1; at < 36; ++at) {
            const std::string raw = "QQ" + std::string(at, 'x') + brk + std::string(20, 'y') + "\r\n";
            const std::string t = ListText(SplitLines(raw));
            Load({{"n", "p", raw, ""}});
            EXPECT_EQ(Build("QQ"), PageOf({kHeading, Link("p", " n"), "<br>...<b>QQ</b>" + t.substr(2) + "..."}))
                << at << " " << static_cast<int>(brk[0]);
        }
    }
}

TEST_F(SearchTest, TwoHundredMegabyteTwinIsSearchedWhole) {
    // A twin far larger than any article, with lone LF breaks so it must be normalised, and the
    // only occurrence near its end: found, with the excerpt cut from the normalised text.
    std::string line(99, 'X');
    line += '\n';
    std::string twin;
    // 200u << 20 is 209,715,200 bytes, exactly 2,097,152 hundred-byte lines, so the loop stops
    // after a whole line; reserving first avoids regrowth over the appends.
    twin.reserve(200u << 20);
    while (twin.size() < (200u << 20)) {
        twin += line;
    }
    twin += "TAIL NEEDLE END\n";
    // The backslash in b\\ig stays as written in the link.
    Load({{"big", "b\\ig", twin, ""}, {"small", "s", "NEEDLE\r\n", ""}});
    // 110 bytes before the occurrence; the excerpt stops before the text's final LF.
    const std::string before = "XX\r\n" + std::string(99, 'X') + "\r\nTAIL ";
    EXPECT_EQ(Build("needle"), PageOf({kHeading, Link("b\\ig", " big"), "<br>..." + before + "<b>NEEDLE</b> END\r...",
                                       Link("s", " small"), "<br>...<b>NEEDLE</b>\r\n..."}));
}

TEST_F(SearchTest, MissingTwinFailsAndWritesNothing) {
    Load({{"a", "a\\01\\p1", "A\r\n", ""}, {"b", "b\\02\\p2", "", "", "", "", false}});
    dir.WriteList("search.html", "previous");
    view.current = "/shown/page.htm";
    try {
        Run("a");
        FAIL();
    } catch (const FileOpenError& e) {
        // The message joins the data path with the page path, backslashes turned to slashes and
        // ".txt" appended.
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.Folders().pathDados + "b/02/p2.txt");
    }
    // search.html keeps its old bytes, the view is cleared while its shown text stays the busy
    // text, and history still records the page shown before.
    EXPECT_EQ(dir.ReadOutput("search.html"), "previous");
    EXPECT_EQ(view.current, "");
    EXPECT_EQ(view.shownHtml, kBusy);
    EXPECT_EQ(history.listVolta(), (std::vector<std::string>{"/shown/page.htm"}));

    // The second edition leaves the view as it was.
    view = FakeView{};
    view.current = "/shown/page.htm";
    EXPECT_THROW(Run("b", SecondEdition()), FileOpenError);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(view.current, "/shown/page.htm");
    EXPECT_EQ(dir.ReadOutput("search.html"), "previous");
}

// Returns ListIndexError's message, or "no error" when fn returns; any other exception passes
// through.
std::string IndexErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ListIndexError& e) {
        return e.what();
    }
    return "no error";
}

// The lists are assigned directly, so each can be shorter than the others; the index in each
// message counts articles from 0.
TEST_F(SearchTest, ShortListsFailWhereTheMissingLineIsRead) {
    dir.MakeOutputFolder();
    for (const char* path : {"p0", "p1", "p2"}) {
        dir.WriteTwin(path, "TEXT\r\n");
    }
    lists.listNomesBusca.Assign("HIT\r\nOTHER\r\nHIT\r\n"s);
    lists.listNomes.Assign(" hit\r\n other\r\n hit\r\n"s);
    lists.listArquivos.Assign("p0\r\np1\r\np2\r\n"s);
    lists.listAtuacao.Assign("c0\r\n"s); // no category for articles 1 and 2
    lists.listData.Assign("d0\r\nd1\r\nd2\r\n"s);
    lists.listRegiao.Assign("r0\r\nr1\r\nr2\r\n"s);
    // Article 1 is no hit, so its missing category is never read; article 2's is.
    EXPECT_EQ(IndexErrorOf([&] { Build("HIT"); }), "List index out of bounds (2)");
    // OTHER hits article 1 only, so its missing category fails there.
    EXPECT_EQ(IndexErrorOf([&] { Build("OTHER"); }), "List index out of bounds (1)");
    // The second edition reads the same category list for its type, failing at article 2 as well.
    EXPECT_EQ(IndexErrorOf([&] { Build("HIT", SecondEdition()); }), "List index out of bounds (2)");
    // No hits, so no category is read.
    EXPECT_NO_THROW(Build("NONE"));

    // A missing page path fails at that article, hit or not.
    lists.listAtuacao.Assign("c0\r\nc1\r\nc2\r\n"s);
    lists.listArquivos.Assign("p0\r\n"s);
    // With one page path, article 1 fails though nothing hits.
    EXPECT_EQ(IndexErrorOf([&] { Build("NONE"); }), "List index out of bounds (1)");
    lists.listArquivos.Assign("p0\r\np1\r\np2\r\n"s);

    // Second edition: dates, then types, then regions, only for hits.
    lists.listRegiao.Assign("r0\r\n"s);
    // Short regions fail at hit 2 in the second edition, while the first edition reads no regions.
    EXPECT_EQ(IndexErrorOf([&] { Build("HIT", SecondEdition()); }), "List index out of bounds (2)");
    EXPECT_NO_THROW(Build("HIT"));
    lists.listData.Assign(""s);
    // With no dates, hit 0 fails at its date before its type or region; the first edition reads no
    // dates even when every article hits by text.
    EXPECT_EQ(IndexErrorOf([&] { Build("HIT", SecondEdition()); }), "List index out of bounds (0)");
    EXPECT_NO_THROW(Build("TEXT", FirstEdition()));
}

TEST_F(SearchTest, UnwritableResultPageFailsWithItsPath) {
    Load({{"a", "p1", "", ""}});
    // A file inside search.html makes that path a folder, so the page cannot be created.
    dir.WriteList("search.html/inner", "");
    try {
        Run("a");
        FAIL();
    } catch (const FileCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.OutputPath("search.html"));
    }
    // The view is cleared after the busy text, its only call.
    EXPECT_EQ(view.current, "");
    EXPECT_EQ(view.calls.size(), 1u); // the busy text only
}

TEST_F(SearchTest, FailureToOpenTheWrittenPageReachesTheCaller) {
    Load({{"a", "p1", "", ""}});
    // The fake view throws on open; the page was written before, so it holds the full result.
    view.failOpen = true;
    EXPECT_THROW(Run("a"), std::runtime_error);
    EXPECT_EQ(dir.ReadOutput("search.html"), PageOf({kHeading, Link("p1", " a")}));
}

} // namespace
} // namespace collection
