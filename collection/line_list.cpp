#include "collection/line_list.h"

#include "collection/errors.h"
#include "collection/text_scan.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace collection {

namespace {

void CheckListSize(std::size_t bytes) {
    if (bytes > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("List too large");
    }
}

template <class Offsets> void TrimSpareOffsets(Offsets& offsets) {
    if (offsets.capacity() > offsets.size() + offsets.size() / 8 + 16) {
        offsets.shrink_to_fit();
    }
}

constexpr std::size_t kHugePage = 2u << 20;

std::size_t MappedSize(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

void* detail::AllocateBytes(std::size_t bytes) {
    if (bytes >= 2 * kHugePage) {
        void* block = ::mmap(nullptr, MappedSize(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            throw std::bad_alloc();
        }
        ::madvise(block, MappedSize(bytes), MADV_HUGEPAGE); // advice only: small pages work too
        return block;
    }
    return ::operator new(bytes);
}

std::size_t detail::FootprintBytes(std::size_t bytes) {
    return bytes >= 2 * kHugePage ? MappedSize(bytes) : bytes;
}

void detail::FreeBytes(void* block, std::size_t bytes) {
    if (block == nullptr) {
        return;
    }
    if (bytes >= 2 * kHugePage) {
        ::munmap(block, MappedSize(bytes));
    } else {
        ::operator delete(block);
    }
}

TextBuffer TextBuffer::Uninitialised(std::size_t size) {
    TextBuffer buffer;
    buffer.m_data = AllocateBlock(size);
    buffer.m_size = size;
    buffer.m_capacity = size;
    return buffer;
}

void TextBuffer::Reserve(std::size_t capacity) {
    if (capacity <= m_capacity) {
        return;
    }
    Block grown = AllocateBlock(capacity);
    if (m_size != 0) {
        std::memcpy(grown.get(), m_data.get(), m_size);
    }
    m_data = std::move(grown);
    m_capacity = capacity;
}

void TextBuffer::Append(const char* bytes, std::size_t n) {
    if (m_size + n > m_capacity) {
        Reserve(std::max(m_size + n, m_capacity + m_capacity / 2 + 16));
    }
    if (n != 0) {
        std::memcpy(m_data.get() + m_size, bytes, n);
    }
    m_size += n;
}

void TextBuffer::Release() {
    m_data.reset();
    m_size = 0;
    m_capacity = 0;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    scan::ForEachLine(text.data(), text.size(),
                      [&](const char* line, std::size_t size) { lines.emplace_back(line, size); });
    return lines;
}

// Line starts after every break; a break at the very end starts no line. The last offset is
// the end of the text, so the last line keeps its trailing break, which operator[] drops. The
// first NUL ends the text, found in the same pass as the breaks.
void LineList::IndexLines(std::size_t firstOffset) {
    m_offsets.clear();
    std::size_t len = m_bytes.size();
    char* data = m_bytes.data();
    if (len <= firstOffset || data[firstOffset] == '\0') {
        m_bytes.Release();
        TrimSpareOffsets(m_offsets);
        return;
    }
    CheckListSize(len);
    m_offsets.reserve(scan::CountBreaks(data, firstOffset, len) + 2);
    m_offsets.push_back(0);
    // 16 bytes at a time: every break or NUL of a block is taken from its bit mask, so a list of
    // short lines costs one pass and no restart of the scan per line.
    bool skipLf = false; // the block's first byte is the LF of a CR LF already taken
    bool ended = false;
    for (std::size_t block = firstOffset; !ended && block < len; block += 16) {
        const std::size_t n = len - block < 16 ? len - block : 16;
        unsigned mask = scan::BreakOrNulMask(data + block, n);
        if (skipLf) {
            mask &= ~1u;
            skipLf = false;
        }
        while (mask != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
            mask &= mask - 1;
            const std::size_t pos = block + bit;
            if (data[pos] == '\0') {
                len = pos;
                ended = true;
                break;
            }
            std::size_t next = pos + 1;
            if (data[pos] == '\r' && next < len && data[next] == '\n') {
                ++next;
                if (bit + 1 < 16) {
                    mask &= ~(1u << (bit + 1));
                } else {
                    skipLf = true;
                }
            }
            if (next >= len) {
                ended = true;
                break;
            }
            if (data[next] == '\0') { // a NUL right after a break adds no line
                len = next;
                ended = true;
                break;
            }
            m_offsets.push_back(static_cast<std::uint32_t>(next - firstOffset));
            if (firstOffset != 0) {
                // The break's last byte becomes the blank in front of the next line.
                data[next - 1] = ' ';
            }
        }
    }
    m_bytes.Truncate(len);
    m_offsets.push_back(static_cast<std::uint32_t>(len));
    TrimSpareOffsets(m_offsets);
}

void LineList::Assign(std::string_view text) {
    const std::size_t len = scan::LengthBeforeNul(text.data(), text.size());
    m_bytes = TextBuffer::Uninitialised(len);
    if (len != 0) {
        std::memcpy(m_bytes.data(), text.data(), len);
    }
    IndexLines(0);
}

void LineList::Assign(TextBuffer&& text) {
    m_bytes = std::move(text);
    IndexLines(0);
}

// The buffer is " " + text: every line start moves one byte on, and the byte in front of it,
// the last byte of the break before it, is overwritten with the blank of that line.
void LineList::AssignWithBlank(std::string_view text) {
    const std::size_t len = text.size();
    if (len == 0) {
        Clear();
        return;
    }
    m_bytes = TextBuffer::Uninitialised(len + 1);
    m_bytes.data()[0] = ' ';
    std::memcpy(m_bytes.data() + 1, text.data(), len);
    IndexLines(1);
}

void LineList::Append(std::string_view line) {
    CheckListSize(m_bytes.size() + line.size());
    if (m_offsets.empty()) {
        m_offsets.push_back(static_cast<std::uint32_t>(m_bytes.size()));
    }
    m_bytes.Append(line.data(), line.size());
    m_offsets.push_back(static_cast<std::uint32_t>(m_bytes.size()));
}

void LineList::Clear() {
    m_bytes.Release();
    m_offsets.clear();
}

void LineList::Reserve(std::size_t lines, std::size_t bytes) {
    m_bytes.Reserve(bytes);
    m_offsets.reserve(lines + 1);
}

std::string_view LineList::at(long long i) const {
    if (i < 0 || static_cast<unsigned long long>(i) >= size()) {
        throw ListIndexError(i);
    }
    return (*this)[static_cast<std::size_t>(i)];
}

std::size_t LineList::MemoryBytes() const {
    return detail::FootprintBytes(m_bytes.capacity()) +
           detail::FootprintBytes(m_offsets.capacity() * sizeof(std::uint32_t));
}

std::string ListText(const std::vector<std::string_view>& lines) {
    std::size_t total = 0;
    for (std::string_view line : lines) {
        total += line.size() + 2;
    }
    std::string text;
    text.reserve(total);
    for (std::string_view line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

std::string ListText(const LineList& lines) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        total += lines[i].size() + 2;
    }
    std::string text;
    text.reserve(total);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text.append(lines[i]);
        text.append("\r\n");
    }
    return text;
}

std::string ToListText(std::string text) {
    const char* const data = text.data();
    const std::size_t len = text.size();
    if (scan::IsCleanCrLfText(data, len)) {
        if (len != 0 && data[len - 1] != '\n') {
            text.append("\r\n");
        }
        return text;
    }
    // Each line gains at most a CR LF over its own bytes, and there is at most one line more
    // than there are breaks: room enough, reserved once.
    std::string out;
    out.reserve(len + 2 * (scan::CountBreaks(data, 0, len) + 1));
    scan::ForEachLine(data, len, [&](const char* line, std::size_t size) {
        out.append(line, size);
        out.append("\r\n", 2);
    });
    return out;
}

} // namespace collection
