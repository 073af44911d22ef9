#include "collection/line_list.h"

#include "collection/errors.h"
#include "collection/text_scan.h"

#include <limits>
#include <stdexcept>

namespace collection {

namespace {

void CheckListSize(std::size_t bytes) {
    if (bytes > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("List too large");
    }
}

void TrimSpareOffsets(std::vector<std::uint32_t>& offsets) {
    if (offsets.capacity() > offsets.size() + offsets.size() / 8 + 16) {
        offsets.shrink_to_fit();
    }
}

} // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    const char* data = text.data();
    const std::size_t len = text.size();
    std::size_t pos = 0;
    while (pos < len && data[pos] != '\0') {
        const std::size_t end = scan::FindBreakOrNul(data, pos, len);
        lines.emplace_back(data + pos, end - pos);
        pos = end;
        if (pos < len && data[pos] == '\r') {
            ++pos;
        }
        if (pos < len && data[pos] == '\n') {
            ++pos;
        }
    }
    return lines;
}

// Line starts after every break; a break at the very end starts no line. The last offset is
// the end of the text, so the last line keeps its trailing break, which operator[] drops.
void LineList::IndexLines(std::size_t firstOffset) {
    m_offsets.clear();
    const std::size_t len = m_bytes.size();
    if (len <= firstOffset) {
        m_bytes.clear();
        TrimSpareOffsets(m_offsets);
        return;
    }
    CheckListSize(len);
    const char* data = m_bytes.data();
    m_offsets.push_back(0);
    std::size_t k = firstOffset;
    for (;;) {
        k = scan::FindBreak(data, k, len);
        if (k >= len) {
            break;
        }
        std::size_t next = k + 1;
        if (data[k] == '\r' && next < len && data[next] == '\n') {
            ++next;
        }
        if (next >= len) {
            break;
        }
        m_offsets.push_back(static_cast<std::uint32_t>(next - firstOffset));
        if (firstOffset != 0) {
            // The break's last byte becomes the blank in front of the next line.
            m_bytes[next - 1] = ' ';
        }
        k = next;
    }
    m_offsets.push_back(static_cast<std::uint32_t>(len));
    TrimSpareOffsets(m_offsets);
}

void LineList::Assign(std::string_view text) {
    m_bytes.assign(text.data(), scan::LengthBeforeNul(text.data(), text.size()));
    IndexLines(0);
}

void LineList::Assign(std::string&& text) {
    m_bytes = std::move(text);
    m_bytes.resize(scan::LengthBeforeNul(m_bytes.data(), m_bytes.size()));
    IndexLines(0);
}

// The buffer is " " + text: every line start moves one byte on, and the byte in front of it,
// the last byte of the break before it, is overwritten with the blank of that line.
void LineList::AssignWithBlank(std::string_view text) {
    const std::size_t len = scan::LengthBeforeNul(text.data(), text.size());
    m_bytes.clear();
    if (len == 0) {
        m_offsets.clear();
        return;
    }
    m_bytes.reserve(len + 1);
    m_bytes.push_back(' ');
    m_bytes.append(text.data(), len);
    IndexLines(1);
}

void LineList::Append(std::string_view line) {
    CheckListSize(m_bytes.size() + line.size());
    if (m_offsets.empty()) {
        m_offsets.push_back(static_cast<std::uint32_t>(m_bytes.size()));
    }
    m_bytes.append(line);
    m_offsets.push_back(static_cast<std::uint32_t>(m_bytes.size()));
}

void LineList::Clear() {
    m_bytes.clear();
    m_offsets.clear();
}

void LineList::Reserve(std::size_t lines, std::size_t bytes) {
    m_bytes.reserve(bytes);
    m_offsets.reserve(lines + 1);
}

std::string_view LineList::at(long long i) const {
    if (i < 0 || static_cast<unsigned long long>(i) >= size()) {
        throw ListIndexError(i);
    }
    return (*this)[static_cast<std::size_t>(i)];
}

std::size_t LineList::MemoryBytes() const {
    return m_bytes.capacity() + m_offsets.capacity() * sizeof(std::uint32_t);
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

} // namespace collection
