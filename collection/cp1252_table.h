#pragma once
// The Windows-1252 code page as one table: the Unicode code point of every byte. The five
// unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their own value as a C1 control, so that
// every byte survives a round trip through Unicode.
//
//   Cp1252ToUnicode(0x80) == 0x20AC (€);  Cp1252ToUnicode(0xE3) == 0x00E3 (ã);
//   Cp1252ToUnicode(0x81) == 0x0081

#include <array>

namespace collection {

namespace detail {
constexpr std::array<char16_t, 256> MakeCp1252Table() {
    // Code points of the bytes 0x80..0x9F; the rest of the byte range maps onto itself.
    constexpr std::array<char16_t, 32> highControls = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
    };
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = byte >= 0x80 && byte < 0xA0 ? highControls[byte - 0x80] : static_cast<char16_t>(byte);
    }
    return table;
}
} // namespace detail

/// The code point of each byte, indexed by the byte as unsigned char.
inline constexpr std::array<char16_t, 256> kCp1252ToUnicode = detail::MakeCp1252Table();

constexpr char16_t Cp1252ToUnicode(unsigned char byte) {
    return kCp1252ToUnicode[byte];
}

} // namespace collection
