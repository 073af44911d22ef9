#include "collection/search.h"

#include "collection/file_io.h"
#include "collection/search_key.h"
#include "collection/text_scan.h"

#include <cstring>
#include <memory>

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
constexpr std::size_t kExcerptReach = 110;

/// 1-based position of the first occurrence of `needle` in `hay`; 0 when there is none or the
/// needle is empty.
std::size_t FindFirst(std::string_view hay, std::string_view needle) {
    if (needle.empty() || needle.size() > hay.size()) {
        return 0;
    }
    const void* hit = ::memmem(hay.data(), hay.size(), needle.data(), needle.size());
    return hit == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) + 1;
}

/// Storage that only grows, kept across articles so reading a twin allocates nothing once it
/// is as large as the largest twin seen.
class GrowingBuffer {
  public:
    char* Reserve(std::size_t n) {
        if (n > m_capacity) {
            const std::size_t grown = m_capacity * 2;
            m_capacity = n > grown ? n : grown;
            m_data.reset(new char[m_capacity]);
        }
        return m_data.get();
    }

  private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
};

/// Reads text twins as T: the file's lines joined with CR LF after each. A file that already
/// is clean CR LF text is used as read, at most with a final CR LF added; any other file is
/// cut into lines and joined again.
class TwinReader {
  public:
    explicit TwinReader(const DataFolders& folders) : m_pathDados(folders.pathDados) {}

    /// Reads the twin of `pagePath` as stored; FileOpenError with its full path.
    std::string_view Read(std::string_view pagePath) {
        m_path.assign(m_pathDados);
        m_path.append(pagePath);
        m_path.append(".txt");
        detail::AssignFileSystemPath(m_fileSystemPath, m_path);
        detail::InputFile file(m_fileSystemPath.c_str(), m_path);
        m_rawData = m_raw.Reserve(file.Size() + 2);
        m_rawSize = file.Read(m_rawData, file.Size());
        return {m_rawData, m_rawSize};
    }

    /// T of the twin read last.
    std::string_view Text() {
        if (scan::IsCleanCrLfText(m_rawData, m_rawSize)) {
            std::size_t n = m_rawSize;
            if (n != 0 && m_rawData[n - 1] != '\n') {
                m_rawData[n++] = '\r';
                m_rawData[n++] = '\n';
            }
            return {m_rawData, n};
        }
        return Normalise(m_rawData, m_rawSize);
    }

  private:
    std::string_view Normalise(const char* raw, std::size_t n) {
        char* out = m_normalised.Reserve(2 * n + 2);
        std::size_t o = 0;
        scan::ForEachLine(raw, n, [&](const char* line, std::size_t size) {
            std::memcpy(out + o, line, size);
            o += size;
            out[o++] = '\r';
            out[o++] = '\n';
        });
        return {out, o};
    }

    std::string_view m_pathDados;
    std::string m_path;
    std::string m_fileSystemPath;
    GrowingBuffer m_raw;
    GrowingBuffer m_normalised;
    char* m_rawData = nullptr;
    std::size_t m_rawSize = 0;
};

/// The result lines, kept as the page text they make (each line followed by CR LF).
class ResultLines {
  public:
    ResultLines() { Add(kHeading); }

    void Add(std::string_view line) {
        m_text.append(line);
        m_text.append(kCrLf);
        ++m_count;
    }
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
        const std::size_t at = m_text.find(kHeadingEnd);
        if (at != std::string::npos) {
            m_text.insert(at + kHeadingEnd.size(), kNotice);
        }
        const std::vector<std::string_view> lines = SplitLines(m_text);
        m_count = lines.size();
        m_text = ListText(lines);
    }

    std::string Page() const {
        std::string page;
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

/// "<br>..." + the text around the occurrence at p (1-based) with it in bold + "...".
void BuildExcerptLine(std::string& line, std::string_view text, std::size_t p, std::string_view query) {
    const std::size_t length = text.size();
    const std::size_t from = p > kExcerptReach ? p - kExcerptReach : 0;
    const std::size_t stop = length >= p + kExcerptReach ? p + kExcerptReach : length;
    const std::size_t start = (from < 1 ? 1 : from) - 1; // 0-based; the count is not reduced
    std::string_view excerpt = text.substr(start, stop - from);

    line.assign("<br>...");
    const std::size_t base = line.size();
    line.append(excerpt);
    const std::size_t b1 = FindFirst(excerpt, query);
    line.insert(base + (b1 < 1 ? 0 : b1 - 1), "<b>");
    const std::string_view marked(line.data() + base, line.size() - base);
    const std::size_t b2 = FindFirst(marked, query);
    std::size_t close = b2 + query.size(); // 1-based position to insert before
    close = close < 1 ? 0 : close - 1;
    if (close > marked.size()) {
        close = marked.size();
    }
    line.insert(base + close, "</b>");
    line.append("...");
}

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
    const bool queryHasBreakBytes = query.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
    TwinReader twins(folders);
    std::string suffix;
    std::string excerptLine;
    const bool capDuringScan = settings.notice == SearchSettings::Notice::DuringScanWhenLinesAbove;
    bool noticeInserted = false;

    const std::size_t count = lists.ArticleCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (capDuringScan && result.Count() > settings.limit) {
            result.InsertNotice();
            noticeInserted = true;
            break;
        }
        const std::string_view pagePath = lists.listArquivos.at(static_cast<long long>(i));
        const std::string_view raw = twins.Read(pagePath);
        // A query without CR, LF and NUL that occurs in T occurs within one of its lines, and
        // every line of T stands in the file as stored: so the file needs making into T only
        // when the query occurs in it as stored.
        std::string_view text;
        std::size_t p = 0;
        if (queryHasBreakBytes || FindFirst(raw, query) != 0) {
            text = twins.Text();
            p = FindFirst(text, query);
        }
        if (p == 0 && FindFirst(lists.listNomesBusca[i], query) == 0) {
            continue;
        }
        ++hits;
        BuildSuffix(suffix, lists, i, settings.suffix);
        result.AddLinkLine(pagePath, lists.listNomes.at(static_cast<long long>(i)), suffix);
        if (p > 0) {
            BuildExcerptLine(excerptLine, text, p, query);
            result.Add(excerptLine);
        }
    }
    if (!capDuringScan && !noticeInserted && hits > settings.limit) {
        result.InsertNotice();
    }
    if (result.Count() <= 1) {
        result.Add(kNoResult);
    }
    return result.Page();
}

void RunSearch(std::string_view queryText, const ArticleLists& lists, const DataFolders& folders, PageHistory& history,
               DocumentView& view, const SearchSettings& settings) {
    history.RecordPage(view);
    if (settings.showBusyText) {
        view.ShowHtmlText(std::string(kBusyText), std::string());
    }
    const std::string page = BuildResultPage(queryText, lists, folders, settings);
    const std::string target = folders.pathOutput + "search.html";
    WriteWholeFile(target, page);
    view.OpenDocumentFile(target);
}

} // namespace collection
