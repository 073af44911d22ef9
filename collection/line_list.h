#pragma once
// Lines of a text, and the compact list that stores them.
//
//   SplitLines("x\r\r\ny")  -> {"x", "", "y"}   (CR LF, lone CR and lone LF each end a line)
//   SplitLines("a\r\n")     -> {"a"}            (a break at the very end adds no line)
//   SplitLines("a\nb\0c")   -> {"a", "b"}       (the first NUL ends the text)
//   SplitLines("")          -> {}
//   ListText({"a", "b"})    -> "a\r\nb\r\n"     (every line followed by CR LF; no line gives "")

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace collection {

/// The lines of `text`, as views into it.
std::vector<std::string_view> SplitLines(std::string_view text);

namespace detail {
/// Memory for the lists. Large blocks are mapped and advised for transparent huge pages where
/// the system offers them, so a million-article list is faulted in by a few hundred large pages
/// instead of tens of thousands of small ones; smaller ones come from operator new.
void* AllocateBytes(std::size_t bytes);
void FreeBytes(void* block, std::size_t bytes);
/// What a block of `bytes` from AllocateBytes really takes: mapped blocks are whole huge pages.
std::size_t FootprintBytes(std::size_t bytes);

/// Frees a block from AllocateBytes of the size it holds.
struct BlockDeleter {
    std::size_t bytes = 0;
    void operator()(char* block) const { FreeBytes(block, bytes); }
};

/// std::vector's allocator on AllocateBytes.
template <class T> struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U> BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBytes(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) { FreeBytes(block, n * sizeof(T)); }
    template <class U> bool operator==(const BlockAllocator<U>&) const { return true; }
};
} // namespace detail

/// Bytes in one block that, unlike a std::string, can be sized without being filled first, so a
/// file is read straight into it: a million-article list is touched once, by the read.
class TextBuffer {
  public:
    TextBuffer() = default;
    /// `size` bytes whose content is left to the caller to write.
    static TextBuffer Uninitialised(std::size_t size);

    char* data() { return m_data.get(); }
    const char* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    std::string_view view() const { return std::string_view(m_data.get(), m_size); }

    /// Cuts the buffer to its first `size` bytes (size <= size()).
    void Truncate(std::size_t size) { m_size = size < m_size ? size : m_size; }
    void Reserve(std::size_t capacity);
    void Append(const char* bytes, std::size_t n);
    void Clear() { m_size = 0; }
    /// Gives the memory back.
    void Release();

  private:
    using Block = std::unique_ptr<char[], detail::BlockDeleter>;
    static Block AllocateBlock(std::size_t capacity) {
        return Block(static_cast<char*>(detail::AllocateBytes(capacity)), detail::BlockDeleter{capacity});
    }

    Block m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

/// A list of 8-bit lines kept in one buffer with one offset per line, so that a
/// million lines cost their bytes plus four bytes each. Lines are read by index;
/// the list is filled once and then only read.
///
/// A text assigned to the list becomes its buffer as it stands, line breaks included: line i
/// runs from its offset to the next one, less the CR/LF bytes at its end. Since no line holds
/// a CR or an LF, that drops exactly the line's own break and nothing is copied or moved.
class LineList {
  public:
    LineList() = default;

    /// Replaces every line with the lines of `text` (the SplitLines rule).
    void Assign(std::string_view text);
    /// The same, taking over the buffer instead of copying it.
    void Assign(TextBuffer&& text);
    /// Replaces every line with " " + each line of `text`:
    ///   AssignWithBlank("a\r\nb") -> {" a", " b"}
    void AssignWithBlank(std::string_view text);
    /// Appends one line; `line` holds no CR, LF or NUL.
    void Append(std::string_view line);
    void Clear();
    void Reserve(std::size_t lines, std::size_t bytes);

    std::size_t size() const { return m_offsets.empty() ? 0 : m_offsets.size() - 1; }
    bool empty() const { return size() == 0; }

    /// Line i, unchecked (i < size()).
    std::string_view operator[](std::size_t i) const {
        const char* begin = m_bytes.data() + m_offsets[i];
        std::size_t n = m_offsets[i + 1] - m_offsets[i];
        while (n != 0 && (begin[n - 1] == '\n' || begin[n - 1] == '\r')) {
            --n; // the line's own break, at most CR LF
        }
        return std::string_view(begin, n);
    }
    /// Line i; an index outside the list throws ListIndexError("List index out of bounds (i)").
    std::string_view at(long long i) const;

    /// Bytes held by the list (buffer and offsets), for memory accounting.
    std::size_t MemoryBytes() const;

  private:
    void IndexLines(std::size_t firstOffset);

    TextBuffer m_bytes;
    std::vector<std::uint32_t, detail::BlockAllocator<std::uint32_t>> m_offsets; // size()+1 entries when not empty
};

/// The text of a list: every line followed by CR LF, the last one too.
std::string ListText(const std::vector<std::string_view>& lines);
std::string ListText(const LineList& lines);

/// ListText(SplitLines(text)), made in one pass with no list of lines between. Text already in
/// that form (every break a CR LF, no NUL) is returned as it stands, at most with a last CR LF
/// added: a page written as the collection writes its files is not copied.
std::string ToListText(std::string text);

} // namespace collection
