#pragma once
// Matching one text twin against the query, shared by the serial scan and the read-ahead
// workers so both do byte for byte the same. Internal to the collection library.
//
//   twin "A\nNEEDLE b" (raw, as stored), query "NEEDLE"
//     -> T = "A\r\nNEEDLE b\r\n", position 4, excerpt line "<br>...A\r\n<b>NEEDLE</b> b\r\n..."
//
// A twin is matched held whole (Match), or block by block (MatchBlocks) holding only a bounded
// part of it: the same position and excerpt line either way.

#include "collection/growing_buffer.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace collection::detail {

/// 1-based position of the first occurrence of `needle` in `hay`; 0 when there is none or the
/// needle is empty.
std::size_t FindFirst(std::string_view hay, std::string_view needle);

/// Where a twin matched block by block comes from.
class TwinBlocks {
  public:
    virtual ~TwinBlocks() = default;
    /// Reads up to `n` bytes of the twin's next part into `dst`, fewer only at its end; returns
    /// the count read. May throw (a read error).
    virtual std::size_t Read(char* dst, std::size_t n) = 0;
};

/// What matching block by block holds, kept from twin to twin: one block as read, and the part
/// of T that an occurrence not yet ruled out and its excerpt may still need (the query's
/// length and the excerpt's reach, plus one block's text).
struct BlockBuffers {
    GrowingBuffer block;
    std::string text;
};

/// The query of one search and what a twin needs to be matched against it.
class TwinMatcher {
  public:
    explicit TwinMatcher(std::string_view query);

    /// Matches the twin read into raw[0, n): raw must have room for n + 2 bytes (the twin's
    /// text may gain a final CR LF in place). Returns p, the 1-based position of the query in
    /// the twin's text T (0 when none), and when p > 0 puts the excerpt line into `excerptLine`.
    std::size_t Match(char* raw, std::size_t n, GrowingBuffer& normalised, std::string& excerptLine) const;

    /// The same for a twin read from `twin` in blocks of `block` bytes (at least 1). It is read
    /// only as far as its text matters: up to its first NUL, or until the excerpt is complete.
    std::size_t MatchBlocks(TwinBlocks& twin, std::size_t block, BlockBuffers& buffers, std::string& excerptLine) const;

  private:
    std::string_view m_query;
    bool m_queryHasBreakBytes;
};

} // namespace collection::detail
