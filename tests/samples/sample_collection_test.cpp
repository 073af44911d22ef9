// Consistency of the bundled collections of both editions (samples/<edition>/output): the
// reader loads one at start-up, so its lists, pages, text twins and links must hold together
// the way that edition reads them. The checks run over both samples; where the editions read
// their lists differently, the sample's entry says which way.

#include "app/editions.h"
#include "collection/article_lists.h"
#include "collection/file_io.h"
#include "collection/find_key.h"
#include "collection/folders.h"
#include "collection/search.h"
#include "collection/search_key.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using collection::ArticleLists;
using collection::DataFolders;

std::string Str(std::string_view s) {
    return std::string(s);
}

// The folder part of a page path, backslashes kept: "7\a3\7a3f..." -> "7\a3\".
std::string FolderOf(std::string_view pagePath) {
    const std::size_t cut = pagePath.rfind('\\');
    return cut == std::string_view::npos ? std::string() : Str(pagePath.substr(0, cut + 1));
}

std::vector<std::string> Captures(const std::string& text, const std::regex& re) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        out.push_back((*it)[1].str());
    }
    return out;
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) {
        return false;
    }
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) {
            return false;
        }
    }
    return true;
}

// One HTML page of the sample: where it lies and what it says.
struct Page {
    std::string label;  // the page path, or the file name for pages of the output folder
    std::string folder; // file-system folder the view resolves relative names against
    std::string html;
};

// A query typed into the search box, and the article that must be among its hits.
struct SearchCase {
    const char* query;   // as typed, Windows-1252
    const char* name;    // the article that must be among the hits
    const char* excerpt; // the bold occurrence
    // What follows the hit's <a href="..."> up to the end of its link line; empty: not checked.
    const char* linkLine;
};

// One bundled collection and how its edition reads it.
struct Sample {
    const char* name; // the edition, also the folder under samples/
    bool chronology;  // second edition: five lists, date in front of each grid line
    std::vector<std::string> indexLists;
    std::vector<std::string> outputPages; // pages of the output folder besides the articles
    collection::SearchSettings search;
    std::vector<SearchCase> searches;
};

void PrintTo(const Sample& sample, std::ostream* os) {
    *os << sample.name;
}

const Sample kSamples[] = {
    {.name = "quarvelo",
     .chronology = false,
     .indexLists = {"lista_nome.txt", "filemd5.txt", "lista_atuacao.txt"},
     .outputPages = {"principal.htm", "main.css"},
     .search = app::QuarveloSearch(),
     .searches =
         {
             {.query = "on\xE7"
                       "a-pintada",
              .name = "On\xE7"
                      "a-pintada",
              .excerpt = "<b>ONCA-PINTADA</b>",
              .linkLine = ""},
             {.query = "pinh\xF5"
                       "es",
              .name = "Arauc\xE1"
                      "ria",
              .excerpt = "<b>PINHOES</b>",
              .linkLine = ""},
             {.query = "CLOROFILA",
              .name = "Fotoss\xED"
                      "ntese",
              .excerpt = "<b>CLOROFILA</b>",
              .linkLine = ""},
         }},
    {.name = "brindamor",
     .chronology = true,
     .indexLists = {"lista_nome.txt", "lista_data.txt", "filemd5.txt", "lista_atuacao.txt", "lista_regiao.txt"},
     .outputPages = {"principal.htm", "main.css", "creditos.html"},
     .search = app::BrindamorSearch(),
     .searches =
         {
             // Date, type and region all given: the date in the link text and again after it.
             {.query = "pero vaz de caminha",
              .name = "Descobrimento do Brasil",
              .excerpt = "<b>PERO VAZ DE CAMINHA</b>",
              .linkLine = " 22/04/1500 Descobrimento do Brasil</a></li> - 22/04/1500<br>  <b>Tipo:</b> Acontecimento   "
                          "<b>Regi\xE3"
                          "o:</b> Nordeste\r\n"},
             // No date: two blanks before the name, the suffix starts with the type.
             {.query = "guarda-chuvas",
              .name = "Frevo",
              .excerpt = "<b>GUARDA-CHUVAS</b>",
              .linkLine = "  Frevo</a></li><br>  <b>Tipo:</b> Cultura   <b>Regi\xE3"
                          "o:</b> Nordeste\r\n"},
             // Nothing but the name: no suffix at all.
             {.query = "trios el\xE9tricos",
              .name = "Carnaval",
              .excerpt = "<b>TRIOS ELETRICOS</b>",
              .linkLine = "  Carnaval</a></li>\r\n"},
             // A date with accented letters, an empty region.
             {.query = "mAcUnA\xCD"
                       "ma",
              .name = "Semana de Arte Moderna",
              .excerpt = "<b>MACUNAIMA</b>",
              .linkLine =
                  " fevereiro de 1922 Semana de Arte Moderna</a></li> - fevereiro de 1922<br>  <b>Tipo:</b> Cultura   "
                  "<b>Regi\xE3"
                  "o:</b> Sudeste\r\n"},
         }},
};

class SampleCollection : public ::testing::TestWithParam<Sample> {
  protected:
    void SetUp() override {
        const std::string output = std::string(SAMPLES_DIR "/") + sample().name + "/output/";
        m_folders = std::make_unique<DataFolders>(DataFolders{output, output + "dados/"});
        m_lists = std::make_unique<ArticleLists>();
        if (sample().chronology) {
            collection::FillArticleLists(collection::ReadIndexListFiles(*m_folders), *m_lists);
        } else {
            collection::LoadCollection(*m_folders, *m_lists);
        }
        m_names = collection::ReadWholeFile(output + "lista_nome.txt");
        m_nameLines = collection::SplitLines(m_names);
    }

    static const Sample& sample() { return GetParam(); }
    const ArticleLists& lists() const { return *m_lists; }
    const DataFolders& folders() const { return *m_folders; }
    // Line i of "lista_nome.txt" as stored: the name without what the grid line adds to it.
    std::string_view name(std::size_t i) const { return m_nameLines.at(i); }

    std::string Dados(std::string_view pagePath) const {
        return folders().pathDados + collection::ToFileSystemPath(pagePath);
    }

    // Every page of the collection: the pages of the output folder and each article page.
    std::vector<Page> AllPages() const {
        std::vector<Page> pages;
        for (const std::string& file : sample().outputPages) {
            if (EndsWithNoCase(file, ".htm") || EndsWithNoCase(file, ".html")) {
                pages.push_back({file, folders().pathOutput, collection::ReadWholeFile(folders().pathOutput + file)});
            }
        }
        for (std::size_t i = 0; i < lists().ArticleCount(); ++i) {
            const std::string path = Str(lists().listArquivos.at(static_cast<long long>(i)));
            pages.push_back({path, Dados(FolderOf(path)), collection::ReadWholeFile(Dados(path))});
        }
        return pages;
    }

  private:
    std::unique_ptr<DataFolders> m_folders;
    std::unique_ptr<ArticleLists> m_lists;
    std::string m_names;
    std::vector<std::string_view> m_nameLines;
};

bool SomeEmptyAndSomeNot(const collection::LineList& list) {
    bool empty = false, filled = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        (list[i].empty() ? empty : filled) = true;
    }
    return empty && filled;
}

TEST_P(SampleCollection, ListsAreLineAlignedAndHoldAtLeastFortyArticles) {
    const std::size_t n = lists().ArticleCount();
    EXPECT_GE(n, 40u);
    EXPECT_EQ(lists().listNomes.size(), n);
    EXPECT_EQ(lists().listArquivos.size(), n);
    EXPECT_EQ(lists().listAtuacao.size(), n);
    // Every index list file has one line per article, also those the loader does not count.
    for (const std::string& file : sample().indexLists) {
        EXPECT_EQ(collection::SplitLines(collection::ReadWholeFile(folders().pathOutput + file)).size(), n) << file;
    }
    // The sample should exercise result lines with and without each field.
    EXPECT_TRUE(SomeEmptyAndSomeNot(lists().listAtuacao)) << "categories or types";
    if (sample().chronology) {
        ASSERT_EQ(lists().listData.size(), n);
        ASSERT_EQ(lists().listRegiao.size(), n);
        EXPECT_TRUE(SomeEmptyAndSomeNot(lists().listData)) << "dates";
        EXPECT_TRUE(SomeEmptyAndSomeNot(lists().listRegiao)) << "regions";
        bool allThreeEmpty = false;
        for (std::size_t i = 0; i < n; ++i) {
            allThreeEmpty |=
                lists().listData[i].empty() && lists().listAtuacao[i].empty() && lists().listRegiao[i].empty();
        }
        EXPECT_TRUE(allThreeEmpty) << "an article with neither date, type nor region";
    }
}

TEST_P(SampleCollection, PagePathsHaveTheFolderLayoutAndAreDistinct) {
    const std::regex layout(R"(([0-9a-f])\\([0-9a-f]{2})\\([0-9a-f]{32}))");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lists().listArquivos.size(); ++i) {
        const std::string path = Str(lists().listArquivos[i]);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(path, m, layout)) << path;
        EXPECT_EQ(m[1].str(), m[3].str().substr(0, 1)) << path;
        EXPECT_EQ(m[2].str(), m[3].str().substr(1, 2)) << path;
        EXPECT_TRUE(seen.insert(path).second) << "listed twice: " << path;
    }
}

TEST_P(SampleCollection, EveryArticleHasItsPageAndTextTwin) {
    for (std::size_t i = 0; i < lists().ArticleCount(); ++i) {
        const std::string path = Str(lists().listArquivos[i]);
        EXPECT_TRUE(collection::FileExists(Dados(path))) << path;
        EXPECT_TRUE(collection::FileExists(Dados(path) + ".txt")) << path << ".txt";
    }
    for (const std::string& file : sample().outputPages) {
        EXPECT_TRUE(collection::FileExists(folders().pathOutput + file)) << file;
    }
}

// The twin holds the page's text in search-key form, so that a query typed in any case and
// with or without accents matches it; its first line is the article's name.
TEST_P(SampleCollection, TextTwinsAreStoredInSearchKeyForm) {
    for (std::size_t i = 0; i < lists().ArticleCount(); ++i) {
        const std::string path = Str(lists().listArquivos[i]);
        const std::string twin = collection::ReadWholeFile(Dados(path) + ".txt");
        ASSERT_FALSE(twin.empty()) << path;
        EXPECT_EQ(twin, collection::MakeSearchKey(twin)) << path << ": lowercase or accented letters";
        const std::vector<std::string_view> lines = collection::SplitLines(twin);
        ASSERT_GE(lines.size(), 2u) << path;
        EXPECT_EQ(lines[0], lists().listNomesBusca[i]) << path;
        EXPECT_EQ(collection::ListText(lines), twin) << path << ": line breaks must be CR LF throughout";
    }
}

TEST_P(SampleCollection, NamesAscendInTheRootCollationSoTypeAheadFindsEachOne) {
    const collection::KeyCollator root("");
    const ArticleLists& l = lists();
    for (std::size_t i = 1; i < l.ArticleCount(); ++i) {
        EXPECT_LT(root.Compare(l.listNomesBusca[i - 1], l.listNomesBusca[i]), 0)
            << "keys out of order at line " << i << ": " << l.listNomesBusca[i - 1] << " / " << l.listNomesBusca[i];
        EXPECT_LT(root.Compare(name(i - 1), name(i)), 0) << "names out of order at line " << i;
    }
    for (std::size_t i = 0; i < l.ArticleCount(); ++i) {
        const std::string_view key = l.listNomesBusca[i];
        EXPECT_EQ(collection::FindKey(l.listNomesBusca, key, root), i) << key;
        // Typing the name's first letters lands on this name or on an earlier one sharing them.
        EXPECT_LE(collection::FindKey(l.listNomesBusca, key.substr(0, 3), root), i) << key;
    }
}

// First edition: a blank and the name. Second edition: a blank, the date, a blank and the name,
// so an empty date leaves two blanks.
TEST_P(SampleCollection, GridLinesAreTheNameAfterItsDateWithoutAmpersand) {
    for (std::size_t i = 0; i < lists().ArticleCount(); ++i) {
        const std::string_view line = lists().listNomes[i];
        ASSERT_FALSE(name(i).empty()) << "line " << i;
        EXPECT_NE(name(i)[0], ' ') << name(i);
        const std::string expected =
            sample().chronology ? " " + Str(lists().listData.at(static_cast<long long>(i))) + " " + Str(name(i))
                                : " " + Str(name(i));
        EXPECT_EQ(line, expected);
        EXPECT_EQ(line.find('&'), std::string_view::npos) << "the grid would draw it as a mnemonic: " << line;
    }
}

// What a click on a link leads to, decided the way the reader decides it: a link that holds
// "#" or begins with ".." is left to the view, which opens only pages (".htm", ".html") and
// pictures, resolved against the shown page's folder, and ignores any other target; the link
// handler opens a name that is a file under the articles folder and hands anything else to the
// web browser.
enum class LinkKind { Anchor, ViewPage, ViewPicture, Article, Web, Dead };

std::ostream& operator<<(std::ostream& out, LinkKind kind) {
    static const char* const names[] = {
        "anchor", "page opened by the view", "picture shown by the view", "article opened", "web address", "dead"};
    return out << names[static_cast<int>(kind)];
}

struct LinkOutcome {
    LinkKind kind;
    std::string why; // for Dead: what the click does instead of opening something
};

std::set<std::string> AnchorsOf(const std::string& html) {
    static const std::regex aName(R"re(<a\s+name="([^"]*)")re", std::regex::icase);
    const std::vector<std::string> names = Captures(html, aName);
    return {names.begin(), names.end()};
}

// "a\B.HTM" -> "htm"; "" when the last segment has no dot.
std::string LowerExtension(std::string_view file) {
    const std::size_t dot = file.find_last_of('.');
    const std::size_t sep = file.find_last_of("/\\");
    if (dot == std::string_view::npos || (sep != std::string_view::npos && sep > dot)) {
        return {};
    }
    std::string ext = Str(file.substr(dot + 1));
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

LinkOutcome Dead(std::string why) {
    return {LinkKind::Dead, std::move(why)};
}

// The view's own following of a link: `file` is the part before "#", `anchor` the part after.
LinkOutcome FollowedByView(const std::string& folder, const std::string& file, const std::string& anchor) {
    const std::string ext = LowerExtension(file);
    const bool page = ext == "htm" || ext == "html";
    const bool picture = ext == "bmp" || ext == "gif" || ext == "jpg" || ext == "jpeg" || ext == "png";
    if (!page && !picture) {
        return Dead("the view ignores a target that is neither a page (.htm, .html) nor a picture");
    }
    const std::string path = (!file.empty() && file[0] == '/') ? file : folder + file;
    if (!collection::FileExists(path)) {
        return Dead("the view cannot locate " + path);
    }
    if (page && !anchor.empty() && AnchorsOf(collection::ReadWholeFile(path)).count(anchor) == 0) {
        return Dead("no anchor \"" + anchor + "\" in " + path);
    }
    return {page ? LinkKind::ViewPage : LinkKind::ViewPicture, {}};
}

LinkOutcome OutcomeOf(const Page& page, const std::string& href, const DataFolders& folders,
                      const std::set<std::string>& listed) {
    if (const std::size_t hash = href.find('#'); hash != std::string::npos) {
        const std::string file = href.substr(0, hash);
        const std::string anchor = href.substr(hash + 1);
        if (!file.empty()) {
            return FollowedByView(page.folder, file, anchor);
        }
        if (AnchorsOf(page.html).count(anchor) == 0) {
            return Dead("no anchor \"" + anchor + "\" in the page");
        }
        return {LinkKind::Anchor, {}};
    }
    if (href.rfind("..", 0) == 0) {
        return FollowedByView(page.folder, href, {});
    }
    if (collection::FileExists(folders.pathDados + href)) {
        if (listed.count(href) == 0) {
            return Dead("opens a file of the articles folder that is no listed article page");
        }
        return {LinkKind::Article, {}};
    }
    if (href.rfind("http://", 0) == 0 || href.rfind("https://", 0) == 0) {
        return {LinkKind::Web, {}};
    }
    return Dead("names no file under the articles folder, so it goes to the web browser");
}

std::set<std::string> ListedPaths(const ArticleLists& lists) {
    std::set<std::string> listed;
    for (std::size_t i = 0; i < lists.listArquivos.size(); ++i) {
        listed.insert(Str(lists.listArquivos[i]));
    }
    return listed;
}

// The decision above tells each kind of link apart, from an article page of the sample.
TEST_P(SampleCollection, LinkRulesTellADeadLinkFromOneThatOpens) {
    ASSERT_GE(lists().ArticleCount(), 2u);
    const std::string self = Str(lists().listArquivos[0]);
    const std::string other = Str(lists().listArquivos[1]);
    const Page page{self, Dados(FolderOf(self)), "<p><a name=\"aqui\"></a>texto</p>"};
    const std::set<std::string> listed = ListedPaths(lists());

    struct Case {
        const char* name;
        std::string href;
        LinkKind kind;
    };
    const Case cases[] = {
        {"page path of an article", other, LinkKind::Article},
        {"page path of the page shown", self, LinkKind::Article},
        {"an article one folder up (no extension)", "..\\..\\" + other, LinkKind::Dead},
        {"an article page path with an anchor", other + "#aqui", LinkKind::Dead},
        {"the home page one folder up", "..\\..\\..\\principal.htm", LinkKind::ViewPage},
        {"a missing page one folder up", "..\\..\\..\\nada.htm", LinkKind::Dead},
        {"a picture one folder up", "..\\..\\img\\mapa.png", LinkKind::ViewPicture},
        {"an anchor of the page", "#aqui", LinkKind::Anchor},
        {"an anchor the page lacks", "#nada", LinkKind::Dead},
        {"an anchor in the home page", "..\\..\\..\\principal.htm#nada", LinkKind::Dead},
        {"a web address", "https://pt.wikipedia.org/", LinkKind::Web},
        {"a web address with an anchor", "https://pt.wikipedia.org/#x", LinkKind::Dead},
        {"a name that is no file of the articles folder", "principal.htm", LinkKind::Dead},
        {"an article's text twin", other + ".txt", LinkKind::Dead},
        {"the pictures' folder", "img", LinkKind::Dead},
    };
    for (const Case& c : cases) {
        const LinkOutcome outcome = OutcomeOf(page, c.href, folders(), listed);
        EXPECT_EQ(outcome.kind, c.kind) << c.name << ": " << c.href << " " << outcome.why;
    }
}

// Every link of every page opens something under those rules, and the sample exercises each
// way a link is followed.
TEST_P(SampleCollection, EveryLinkOpensAndEveryPictureResolves) {
    const std::regex aHref(R"re(<a\s+href="([^"]*)")re", std::regex::icase);
    const std::regex imgSrc(R"re(<img\s[^>]*src="([^"]*)")re", std::regex::icase);
    const std::regex cssHref(R"re(<link\s[^>]*href="([^"]*)")re", std::regex::icase);

    const std::set<std::string> listed = ListedPaths(lists());
    std::set<std::string> fromHome; // page paths the home page links to
    std::map<LinkKind, int> seen;
    int png = 0, jpeg = 0;

    for (const Page& page : AllPages()) {
        for (const std::string& href : Captures(page.html, aHref)) {
            const LinkOutcome outcome = OutcomeOf(page, href, folders(), listed);
            EXPECT_NE(outcome.kind, LinkKind::Dead) << page.label << " -> " << href << ": " << outcome.why;
            ++seen[outcome.kind];
            if (outcome.kind == LinkKind::Article && page.label == "principal.htm") {
                fromHome.insert(href);
            }
        }
        for (const std::string& src : Captures(page.html, imgSrc)) {
            SCOPED_TRACE(page.label + " <img> " + src);
            EXPECT_TRUE(collection::FileExists(page.folder + collection::ToFileSystemPath(src)));
            png += EndsWithNoCase(src, ".png");
            jpeg += EndsWithNoCase(src, ".jpg") || EndsWithNoCase(src, ".jpeg");
        }
        for (const std::string& css : Captures(page.html, cssHref)) {
            EXPECT_TRUE(collection::FileExists(page.folder + collection::ToFileSystemPath(css)))
                << page.label << " style sheet " << css;
        }
    }
    EXPECT_EQ(fromHome, listed) << "the home page should reach every article";
    EXPECT_GE(seen[LinkKind::Web], 1);
    EXPECT_GE(seen[LinkKind::Anchor], 1);
    EXPECT_GE(seen[LinkKind::ViewPage], 1);
    EXPECT_GE(seen[LinkKind::ViewPicture], 1);
    EXPECT_GE(png, 1);
    EXPECT_GE(jpeg, 1);
}

// The reader uses every byte as Windows-1252; UTF-8 left in a file would show as "Ã£".
TEST_P(SampleCollection, TextFilesAreWindows1252WithCrLfBreaks) {
    std::vector<std::string> files;
    for (const std::string& f : sample().indexLists) {
        files.push_back(folders().pathOutput + f);
    }
    for (const std::string& f : sample().outputPages) {
        files.push_back(folders().pathOutput + f);
    }
    for (std::size_t i = 0; i < lists().ArticleCount(); ++i) {
        files.push_back(Dados(lists().listArquivos[i]));
        files.push_back(Dados(lists().listArquivos[i]) + ".txt");
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = collection::ReadWholeFile(file);
        ASSERT_FALSE(bytes.empty());
        EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 signature";
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            const auto c = static_cast<unsigned char>(bytes[k]);
            const auto next = k + 1 < bytes.size() ? static_cast<unsigned char>(bytes[k + 1]) : 0;
            ASSERT_FALSE(c >= 0xC2 && c <= 0xDF && next >= 0x80 && next <= 0xBF) << "UTF-8 sequence at byte " << k;
            ASSERT_FALSE(c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
                << "byte unassigned in Windows-1252 at " << k;
            ASSERT_NE(c, 0) << "NUL at " << k;
            if (c == '\n') {
                ASSERT_TRUE(k > 0 && bytes[k - 1] == '\r') << "lone LF at " << k;
            }
            if (c == '\r') {
                ASSERT_EQ(next, '\n') << "lone CR at " << k;
            }
        }
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << "last line without a break";
    }
}

// End to end over the real twins, with the edition's search: a query typed in any case and with
// accents finds the article through its text, marks the occurrence in the excerpt, and the
// hit's link line carries what the edition shows beside the name.
TEST_P(SampleCollection, SearchWithAccentsTypedFindsTheArticleText) {
    for (const SearchCase& c : sample().searches) {
        SCOPED_TRACE(c.query);
        std::string path;
        for (std::size_t i = 0; i < lists().ArticleCount(); ++i) {
            if (name(i) == c.name) {
                path = Str(lists().listArquivos[i]);
            }
        }
        ASSERT_FALSE(path.empty()) << "no article named " << c.name;
        const std::string page = collection::BuildResultPage(c.query, lists(), folders(), sample().search);
        const std::string link = "<a href=\"" + path + "\">";
        EXPECT_NE(page.find(link + c.linkLine), std::string::npos) << page;
        EXPECT_NE(page.find(c.excerpt), std::string::npos);
        EXPECT_EQ(page.find("Nenhum resultado"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, SampleCollection, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

} // namespace
