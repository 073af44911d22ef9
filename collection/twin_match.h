#pragma once
// Matching one text twin against the query, shared by the serial scan and the read-ahead
// workers so both do byte for byte the same. Internal to the collection library.
//
//   twin "A\nNEEDLE b" (raw, as stored), query "NEEDLE"
//     -> T = "A\r\nNEEDLE b\r\n", position 4, excerpt line "<br>...A\r\n<b>NEEDLE</b> b\r\n..."

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace collection::detail {

/// 1-based position of the first occurrence of `needle` in `hay`; 0 when there is none or the
/// needle is empty.
std::size_t FindFirst(std::string_view hay, std::string_view needle);

/// Storage that only grows, kept across twins so reading one allocates nothing once it is as
/// large as the largest twin seen.
class GrowingBuffer {
  public:
    char* Reserve(std::size_t n);
    std::size_t Capacity() const { return m_capacity; }
    /// Gives the storage back when it holds more than `keep` bytes.
    void Trim(std::size_t keep);

  private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
};

/// The query of one search and what a twin needs to be matched against it.
class TwinMatcher {
  public:
    explicit TwinMatcher(std::string_view query);

    /// Matches the twin read into raw[0, n): raw must have room for n + 2 bytes (the twin's
    /// text may gain a final CR LF in place). Returns p, the 1-based position of the query in
    /// the twin's text T (0 when none), and when p > 0 puts the excerpt line into `excerptLine`.
    std::size_t Match(char* raw, std::size_t n, GrowingBuffer& normalised, std::string& excerptLine) const;

    std::string_view Query() const { return m_query; }

  private:
    std::string_view m_query;
    bool m_queryHasBreakBytes;
};

} // namespace collection::detail
