#include "collection/twin_match.h"

#include "collection/text_scan.h"

#include <cstring>

namespace collection::detail {

namespace {

constexpr std::size_t kExcerptReach = 110;

/// T of a twin that is not clean CR LF text: its lines cut and joined again with CR LF after
/// each, up to the first NUL.
std::string_view Normalise(const char* raw, std::size_t n, GrowingBuffer& buffer) {
    char* out = buffer.Reserve(2 * n + 2);
    std::size_t o = 0;
    scan::ForEachLine(raw, n, [&](const char* line, std::size_t size) {
        std::memcpy(out + o, line, size);
        o += size;
        out[o++] = '\r';
        out[o++] = '\n';
    });
    return {out, o};
}

/// T of the twin in raw[0, n) (room for n + 2). A file that already is clean CR LF text is
/// used as read, at most with a final CR LF added in place.
std::string_view TextOf(char* raw, std::size_t n, GrowingBuffer& normalised) {
    if (scan::IsCleanCrLfText(raw, n)) {
        if (n != 0 && raw[n - 1] != '\n') {
            raw[n++] = '\r';
            raw[n++] = '\n';
        }
        return {raw, n};
    }
    return Normalise(raw, n, normalised);
}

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

} // namespace

std::size_t FindFirst(std::string_view hay, std::string_view needle) {
    if (needle.empty() || needle.size() > hay.size()) {
        return 0;
    }
    const void* hit = ::memmem(hay.data(), hay.size(), needle.data(), needle.size());
    return hit == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) + 1;
}

char* GrowingBuffer::Reserve(std::size_t n) {
    if (n > m_capacity) {
        const std::size_t grown = m_capacity * 2;
        const std::size_t capacity = n > grown ? n : grown;
        m_data.reset(); // the old block goes first, so the peak is the new block alone
        m_capacity = 0;
        m_data.reset(new char[capacity]);
        m_capacity = capacity;
    }
    return m_data.get();
}

void GrowingBuffer::Trim(std::size_t keep) {
    if (m_capacity > keep) {
        m_data.reset();
        m_capacity = 0;
    }
}

TwinMatcher::TwinMatcher(std::string_view query)
    : m_query(query), m_queryHasBreakBytes(query.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {}

std::size_t TwinMatcher::Match(char* raw, std::size_t n, GrowingBuffer& normalised, std::string& excerptLine) const {
    // A query without CR, LF and NUL that occurs in T occurs within one of its lines, and every
    // line of T stands in the file as stored: so the file needs making into T only when the
    // query occurs in it as stored.
    if (!m_queryHasBreakBytes && FindFirst({raw, n}, m_query) == 0) {
        return 0;
    }
    const std::string_view text = TextOf(raw, n, normalised);
    const std::size_t p = FindFirst(text, m_query);
    if (p > 0) {
        BuildExcerptLine(excerptLine, text, p, m_query);
    }
    return p;
}

} // namespace collection::detail
