/*
 * Builds the search result page and shows it. BuildResultPage turns the query into a search key,
 * asks a TwinScan for each article's twin outcome in list order, and adds a link line (plus the
 * excerpt line when the twin matched) for each hit to a ResultLines. The notice and the no-result
 * line depend on SearchSettings. The first failed open or stored failure ends the search by
 * throwing. RunSearch records the history, may show the busy text, builds the page, writes it as
 * "search.html" and opens it in the view.
 */
#include "collection/search.h"

#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/parallel_scan.h"
#include "collection/search_key.h"
#include "collection/twin_match.h"

#include <algorithm>
#include <exception>

namespace collection {

namespace {

constexpr std::string_view kHeadLine = "<head><title>Resultado da Busca</title>"
                                       "<link rel=\"stylesheet\" type=\"text/css\" href=\"main.css\" /></head>";
constexpr std::string_view kHeading = "<h1>Resultado da Busca</h1>";
constexpr std::string_view kHeadingEnd = "</h1>";
constexpr std::string_view kNotice = "<i><p>O programa encontrou um n"
                                     "\xFA"
                                     "mero muito grande de artigos para a sua pesquisa.<br>"
                                     "Uma pesquisa mais detalhada pode trazer melhores resultados.</i>";
constexpr std::string_view kNoResult = "<p>Nenhum resultado foi encontrado.<br>";
constexpr std::string_view kBusyText = "<b>Fazendo a busca...</b>";
constexpr std::string_view kCategoryLabel = "<br><b>Categoria:</b> ";
constexpr std::string_view kDateSeparator = " - ";
constexpr std::string_view kTypeLabel = "<br>  <b>Tipo:</b> ";
constexpr std::string_view kRegionLabel = "   <b>Regi"
                                          "\xE3"
                                          "o:</b> ";
constexpr std::string_view kCrLf = "\r\n";

/// The result lines, kept as the page text they make (each line followed by CR LF).
class ResultLines {
  public:
    // The heading is always the first line, so Count() starts at 1 and a page with no hits has a
    // count of exactly 1; the no-result test in BuildResultPage relies on this.
    ResultLines() { Add(kHeading); }

    void Add(std::string_view line) {
        m_text.append(line);
        m_text.append(kCrLf);
        ++m_count;
    }
    // Link, label and suffix make one line and one count, whatever the suffix holds.
    void AddLinkLine(std::string_view pagePath, std::string_view gridLine, std::string_view suffix) {
        m_text.append("<p><li><a href=\"");
        m_text.append(pagePath);
        m_text.append("\">");
        m_text.append(gridLine);
        m_text.append("</a></li>");
        m_text.append(suffix);
        m_text.append(kCrLf);
        ++m_count;
    }
    std::size_t Count() const { return m_count; }

    /// The notice goes right after the first "</h1>"; then the text is cut into lines again,
    /// so a lone CR or LF inside a line becomes a line break of its own.
    void InsertNotice() {
        // Only the first "</h1>" gets the notice; without one the notice is left out, but the text
        // is still split again.
        const std::size_t at = m_text.find(kHeadingEnd);
        if (at != std::string::npos) {
            m_text.insert(at + kHeadingEnd.size(), kNotice);
        }
        const std::vector<std::string_view> lines = SplitLines(m_text);
        // The count is recomputed from the split, so it can differ from the number of Add calls
        // made before.
        m_count = lines.size();
        m_text = ListText(lines);
    }

    std::string Page() const {
        std::string page;
        // The 2 is for the CR LF written after the head line.
        page.reserve(kHeadLine.size() + 2 + m_text.size());
        page.append(kHeadLine);
        page.append(kCrLf);
        page.append(m_text);
        return page;
    }

  private:
    std::string m_text;
    std::size_t m_count = 0;
};

// Writes into a string the caller reuses, so it clears it first. Category gives only the category
// label and value, or nothing when the category is empty. Otherwise the date comes after " - ",
// and the type and region labels are both written when either value is non-empty. For example,
// type "X" with an empty region gives the type label, X, the region label and nothing after it.
void BuildSuffix(std::string& suffix, const ArticleLists& lists, std::size_t i, SearchSettings::Suffix kind) {
    suffix.clear();
    const auto index = static_cast<long long>(i);
    if (kind == SearchSettings::Suffix::Category) {
        const std::string_view category = lists.listAtuacao.at(index);
        if (!category.empty()) {
            suffix.append(kCategoryLabel);
            suffix.append(category);
        }
        return;
    }
    const std::string_view date = lists.listData.at(index);
    const std::string_view type = lists.listAtuacao.at(index);
    const std::string_view region = lists.listRegiao.at(index);
    if (!date.empty()) {
        suffix.append(kDateSeparator);
        suffix.append(date);
    }
    if (!type.empty() || !region.empty()) {
        suffix.append(kTypeLabel);
        suffix.append(type);
        suffix.append(kRegionLabel);
        suffix.append(region);
    }
}

} // namespace

std::string BuildResultPage(std::string_view queryText, const ArticleLists& lists, const DataFolders& folders,
                            const SearchSettings& settings) {
    ResultLines result;
    std::size_t hits = 0;
    const std::string query = MakeSearchKey(queryText);
    const detail::TwinMatcher matcher(query);
    std::string suffix;
    // Decided once, so the loop and the check after the scan each apply only one of the two notice
    // rules.
    const bool capDuringScan = settings.notice == SearchSettings::Notice::DuringScanWhenLinesAbove;

    // The twins are read ahead by the scan's workers, as far as there are paths; the outcomes
    // are taken here in list order, so a short path list fails where a serial scan would.
    const std::size_t count = lists.ArticleCount();
    // The scan is only asked for articles that have a path. The loop still runs to count, and the
    // path lookup just below fails at the same article as a serial scan would.
    detail::TwinScan twins(lists.listArquivos, std::min(count, lists.listArquivos.size()), folders.pathDados, matcher);
    for (std::size_t i = 0; i < count; ++i) {
        // The check runs before each article and counts lines, including the heading and excerpt
        // lines. With a limit of 100, the notice goes in and the scan stops as soon as 101 lines
        // stand, and the next twin is never taken.
        if (capDuringScan && result.Count() > settings.limit) {
            result.InsertNotice();
            break;
        }
        // Looked up before Next, so a short path list throws before the scan is asked for that
        // article.
        const std::string_view pagePath = lists.listArquivos.at(static_cast<long long>(i));
        const detail::TwinOutcome& twin = twins.Next(i);
        if (twin.kind == detail::TwinOutcome::Kind::OpenFailed) {
            throw FileOpenError(folders.pathDados + std::string(pagePath) + ".txt");
        }
        if (twin.kind == detail::TwinOutcome::Kind::Failed) {
            std::rethrow_exception(twin.failure);
        }
        const std::size_t p = twin.position;
        // A twin position of 0 means the query is not in the twin. The article still counts as a
        // hit when its name key contains the query, and a zero from FindFirst is taken as not
        // found, like the position.
        if (p == 0 && detail::FindFirst(lists.listNomesBusca[i], query) == 0) {
            continue;
        }
        ++hits;
        BuildSuffix(suffix, lists, i, settings.suffix);
        result.AddLinkLine(pagePath, lists.listNomes.at(static_cast<long long>(i)), suffix);
        // A hit found only by name gets its link line but no excerpt line.
        if (p > 0) {
            result.Add(twin.excerptLine);
        }
    }
    // Here hits are counted, not lines. With a limit of 50, the notice is added once 51 articles
    // matched.
    if (!capDuringScan && hits > settings.limit) {
        result.InsertNotice();
    }
    if (result.Count() <= 1) {
        result.Add(kNoResult);
    }
    return result.Page();
}

void RunSearch(std::string_view queryText, const ArticleLists& lists, const DataFolders& folders, PageHistory& history,
               DocumentView& view, const SearchSettings& settings) {
    // Recorded first, so the history entry stays even when the search or the file write fails.
    history.RecordPage(view);
    if (settings.showBusyText) {
        view.ShowHtmlText(std::string(kBusyText), std::string());
    }
    const std::string page = BuildResultPage(queryText, lists, folders, settings);
    const std::string target = folders.pathOutput + "search.html";
    // The page is written whole before the view is asked to open it.
    WriteWholeFile(target, page);
    view.OpenDocumentFile(target);
}

} // namespace collection
