// A twin matched block by block against the same twin matched whole: the same position and
// excerpt line however the blocks cut it, holding only a bounded part of it.

#include "collection/twin_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace collection::detail {
namespace {

using namespace std::string_literals;

/// A twin held in memory, handed out in blocks.
class StringBlocks final : public TwinBlocks {
  public:
    // Holds only a view, so the bytes must outlive the reader; Read copies up to n bytes from
    // where the last call stopped and returns 0 once all are given.
    explicit StringBlocks(std::string_view bytes) : m_bytes(bytes) {}
    std::size_t Read(char* dst, std::size_t n) override {
        const std::size_t got = std::min(n, m_bytes.size() - m_at);
        std::memcpy(dst, m_bytes.data() + m_at, got);
        m_at += got;
        return got;
    }

  private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// position is 1-based and 0 when the query is absent; the excerpt line is then left unchecked.
struct Matched {
    std::size_t position;
    std::string excerptLine;
};

// Matches the twin in one call; raw has two spare bytes past the twin's length, as Match may end
// the text with CR LF in place.
Matched Whole(std::string_view query, const std::string& twin) {
    std::string raw = twin + "  "; // room for a final CR LF
    GrowingBuffer normalised;
    Matched m{0, ""};
    m.position = TwinMatcher(query).Match(raw.data(), twin.size(), normalised, m.excerptLine);
    return m;
}

/// `lines` lines of `width` letters, each ended by `brk`, with `query` at byte `at`.
std::string Planted(std::size_t lines, std::size_t width, const std::string& brk, std::size_t at,
                    const std::string& query) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        text += std::string(width, static_cast<char>('A' + i % 26)) + brk;
    }
    // at is clamped to the text's size; an empty query replaces nothing, which gives Absent its
    // text.
    text.replace(std::min(at, text.size()), query.size(), query);
    return text;
}

struct MatchCase {
    const char* name;
    std::string query;
    std::string twin;
};

// Lets gtest print a case by name instead of its bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<MatchCase> Cases() {
    const std::string q = "NEEDLE";
    const std::string longQuery = std::string(150, 'Q'); // longer than the excerpt's reach
    // Planted(40, 30, ...) gives 1,280 bytes with CR LF and 1,240 with a one-byte break;
    // CloseToTheEnd puts the query 60 bytes before the end, CloseToTheEndLf 40.
    return {
        {"Empty", q, ""},
        {"OnlyTheQuery", q, q},
        {"QueryEmpty", "", "NEEDLE\r\n"},
        {"CrLf", q, "A\r\nB NEEDLE\r\nC\r\n"},
        {"LoneLf", q, "A\nB NEEDLE\nC\n"},
        {"LoneCr", q, "A\rB NEEDLE\rC"},
        {"LfCr", q, "A\n\rB NEEDLE\n\rC"},
        {"CrCrLf", q, "A\r\r\nNEEDLE\r\n"},
        {"EndsInCr", q, "NEEDLE\r"},
        {"OnlyBreaks", "\r\n\r\n", "\n\r\r\n\r"},
        {"NulBeforeTheQuery", q, "X\0NEEDLE\r\n"s},
        {"NulAfterTheQuery", q, "X NEEDLE\r\0tail\r\n"s},
        {"NulFirst", q, "\0NEEDLE"s},
        {"QueryWithBreakBytes", "B\r\nC", "A\nB\nC\n"},
        {"QueryWithBreakBytesLoneCr", "B\r\nC", "B\rC"},
        {"QueryAtTheEndOfTheLastLine", "E\r\n", "LINE"},
        {"Absent", q, Planted(40, 30, "\r\n", 0, "")},
        {"At50", q, Planted(40, 30, "\r\n", 49, q)},
        {"At110", q, Planted(40, 30, "\n", 109, q)},
        {"At111", q, Planted(40, 30, "\r", 110, q)},
        {"At500", q, Planted(40, 30, "\r\n", 499, q)},
        {"FarFromTheStart", q, Planted(100, 70, "\n", 5000, q)},
        {"CloseToTheEnd", q, Planted(40, 30, "\r\n", 40 * 32 - 60, q)},
        {"CloseToTheEndLf", q, Planted(40, 30, "\n", 40 * 31 - 40, q)},
        {"SecondOccurrenceInTheExcerpt", q, Planted(40, 30, "\r\n", 300, "NEEDLE xx NEEDLE")},
        {"LongQueryCut", longQuery, Planted(40, 30, "\n", 400, longQuery)},
        {"LongQueryAtTheStart", longQuery, Planted(40, 30, "\r\n", 0, longQuery)},
        {"LongQueryAbsent", longQuery, Planted(40, 30, "\r\n", 0, std::string(149, 'Q'))},
    };
}

class MatchBlocksTest : public ::testing::TestWithParam<MatchCase> {};

// Matches with block sizes 1..20, sizes near 110, 111 and 221, 1000, the twin's size and one more,
// and expects Whole's position and excerpt each time.
TEST_P(MatchBlocksTest, SameAsTheWholeTwinWhateverTheBlocks) {
    const MatchCase& c = GetParam();
    const Matched whole = Whole(c.query, c.twin);
    const TwinMatcher matcher(c.query);
    // One BlockBuffers serves every block size, so leftovers from one run must not change the
    // next.
    BlockBuffers buffers;
    std::vector<std::size_t> blocks;
    for (std::size_t b = 1; b <= 20; ++b) {
        blocks.push_back(b);
    }
    blocks.insert(blocks.end(), {31, 64, 109, 110, 111, 221, 1000, c.twin.size(), c.twin.size() + 1});
    for (const std::size_t block : blocks) {
        StringBlocks twin(c.twin);
        // Starts as "stale" so a match must overwrite the line.
        Matched got{0, "stale"};
        // An empty twin makes a block size of 0, which max raises to 1.
        got.position = matcher.MatchBlocks(twin, std::max<std::size_t>(1, block), buffers, got.excerptLine);
        EXPECT_EQ(got.position, whole.position) << "block " << block;
        if (whole.position > 0) {
            EXPECT_EQ(got.excerptLine, whole.excerptLine) << "block " << block;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MatchBlocksTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

/// 256 MB of CR LF lines made as they are read, with the query once, at `at`; counts what it gave.
class MadeBlocks final : public TwinBlocks {
  public:
    // Makes bytes on demand: NEEDLE at offsets at..at+5, CR LF at offsets 62 and 63 of every 64, x
    // elsewhere; m_given shows how far the matcher read.
    explicit MadeBlocks(std::size_t at) : m_at(at) {}
    std::size_t Read(char* dst, std::size_t n) override {
        const std::size_t got = std::min(n, kSize - m_given);
        for (std::size_t k = 0; k < got; ++k) {
            const std::size_t pos = m_given + k;
            dst[k] = pos >= m_at && pos < m_at + 6 ? "NEEDLE"[pos - m_at]
                     : pos % 64 >= 62              ? "\r\n"[pos % 64 - 62]
                                                   : 'x';
        }
        m_given += got;
        return got;
    }
    // 256 MiB, 268,435,456 bytes.
    static constexpr std::size_t kSize = 256u << 20;
    std::size_t m_given = 0;

  private:
    std::size_t m_at;
};

TEST(MatchBlocksTest, HoldsABoundedPartAndReadsOnlyAsFarAsTheExcerpt) {
    const TwinMatcher matcher("NEEDLE");
    BlockBuffers buffers;
    std::string line;
    constexpr std::size_t kBlock = 4096;

    // kSize is a multiple of 64, so kSize-100 sits at offset 28 of its line, clear of the break;
    // its 1-based position is kSize-99.
    MadeBlocks atTheEnd(MadeBlocks::kSize - 100);
    EXPECT_EQ(matcher.MatchBlocks(atTheEnd, kBlock, buffers, line), MadeBlocks::kSize - 99);
    // Every byte was read, yet the text buffer stayed within four blocks.
    EXPECT_EQ(atTheEnd.m_given, MadeBlocks::kSize);
    EXPECT_LE(buffers.text.capacity(), 4 * kBlock);
    EXPECT_EQ(line.substr(0, 7), "<br>...");
    EXPECT_NE(line.find("<b>NEEDLE</b>"), std::string::npos);

    // 1 MiB starts a 64-byte line; reading must stop within two blocks past it.
    MadeBlocks early(1u << 20);
    EXPECT_EQ(matcher.MatchBlocks(early, kBlock, buffers, line), (1u << 20) + 1);
    EXPECT_LE(early.m_given, (1u << 20) + 2 * kBlock);
}

} // namespace
} // namespace collection::detail
