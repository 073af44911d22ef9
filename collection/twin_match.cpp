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

/// Where the excerpt of the occurrence at p (1-based) lies in a text of `length` bytes: from
/// position p - 110 (1 at least) up to before stop = min(length, p + 110); for p of 110 or less
/// from position 1 up to stop. 0-based start and size.
struct Span {
    std::size_t start;
    std::size_t size;
};
Span ExcerptSpan(std::size_t p, std::size_t length) {
    const std::size_t from = p > kExcerptReach ? p - kExcerptReach : 0;
    const std::size_t stop = length >= p + kExcerptReach ? p + kExcerptReach : length;
    const std::size_t start = (from < 1 ? 1 : from) - 1; // the count is not reduced
    const std::size_t size = stop - from;
    return {start, size < length - start ? size : length - start};
}

/// "<br>..." + the excerpt with the query's first occurrence in it in bold + "...".
void BuildExcerptLine(std::string& line, std::string_view excerpt, std::string_view query) {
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

/// Makes T of a twin read in blocks, block after block: the same bytes Normalise makes of the
/// whole, however the blocks cut its lines and breaks.
class TextOfBlocks {
  public:
    /// Appends the text of raw[0, n) to `out`; true once the twin's first NUL is reached (the
    /// bytes from there on are no part of T).
    bool Append(const char* raw, std::size_t n, std::string& out) {
        std::size_t pos = 0;
        if (m_pendingCr && n > 0) {
            pos = raw[0] == '\n' ? 1 : 0; // the LF of a CR LF the block before cut
            m_pendingCr = false;
        }
        while (pos < n) {
            const std::size_t end = scan::FindBreakOrNul(raw, pos, n);
            out.append(raw + pos, end - pos);
            if (end == n) {
                return false; // the line goes on in the next block
            }
            if (raw[end] == '\0') {
                return true;
            }
            out.append("\r\n");
            pos = end + 1;
            if (raw[end] == '\r') {
                if (pos == n) {
                    m_pendingCr = true;
                } else if (raw[pos] == '\n') {
                    ++pos;
                }
            }
        }
        return false;
    }

    /// At the end of T: the last line gets its CR LF when the twin did not end with a break.
    static void Finish(std::string& out) {
        if (!out.empty() && out.back() != '\n') {
            out.append("\r\n");
        }
    }

  private:
    bool m_pendingCr = false; // the block before ended in CR
};

} // namespace

std::size_t FindFirst(std::string_view hay, std::string_view needle) {
    if (needle.empty() || needle.size() > hay.size()) {
        return 0;
    }
    const void* hit = ::memmem(hay.data(), hay.size(), needle.data(), needle.size());
    return hit == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) + 1;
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
        const Span span = ExcerptSpan(p, text.size());
        BuildExcerptLine(excerptLine, text.substr(span.start, span.size), m_query);
    }
    return p;
}

std::size_t TwinMatcher::MatchBlocks(TwinBlocks& twin, std::size_t block, BlockBuffers& buffers,
                                     std::string& excerptLine) const {
    if (m_query.empty()) {
        return 0; // it occurs nowhere
    }
    // `text` holds T from position `base` (0-based) on; an occurrence not yet ruled out begins
    // at text[searchFrom] or later, and its excerpt may begin up to 110 bytes before it.
    std::string& text = buffers.text;
    text.clear();
    char* raw = buffers.block.Reserve(block);
    TextOfBlocks cutter;
    std::size_t base = 0;
    std::size_t searchFrom = 0;
    std::size_t p = 0; // 1-based position in T of the first occurrence, once found
    for (bool end = false;;) {
        const std::size_t got = twin.Read(raw, block);
        end = cutter.Append(raw, got, text) || got < block;
        if (end) {
            TextOfBlocks::Finish(text);
        }
        if (p == 0) {
            const std::size_t hit = FindFirst(std::string_view(text).substr(searchFrom), m_query);
            if (hit > 0) {
                p = base + searchFrom + hit;
            } else if (end) {
                return 0;
            } else {
                searchFrom = text.size() > m_query.size() - 1 ? text.size() - (m_query.size() - 1) : 0;
                const std::size_t drop = searchFrom > kExcerptReach ? searchFrom - kExcerptReach : 0;
                text.erase(0, drop);
                base += drop;
                searchFrom -= drop;
                continue;
            }
        }
        // The excerpt needs T up to position p + 110, or to T's end when that comes first.
        const std::size_t start = ExcerptSpan(p, p + kExcerptReach).start;
        if (end || base + text.size() >= p + kExcerptReach) {
            const Span span = ExcerptSpan(p, base + text.size());
            BuildExcerptLine(excerptLine, std::string_view(text).substr(span.start - base, span.size), m_query);
            return p;
        }
        text.erase(0, start - base);
        base = start;
    }
}

} // namespace collection::detail
