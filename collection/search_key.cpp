/*
 * Builds three 256-entry byte maps at compile time: accent removal, Windows-1252 upper-casing, and
 * the search key, which applies the first and then the second. Every function maps each byte
 * through one of these maps by itself and keeps the length. MakeSearchKey and MakeSearchKeyInPlace
 * share one pass. Where SSE2 is available, that pass upper-cases ASCII sixteen bytes at a time and
 * sends only bytes from 0x80 on, and the last bytes, through the search-key table.
 */
#include "collection/search_key.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace collection {

namespace {

using ByteTable = std::array<unsigned char, 256>;

// Starts as the identity, and the ranges below overwrite only their bytes, so any byte outside
// them maps to itself.
constexpr ByteTable MakeRemoveAcentosTable() {
    ByteTable t{};
    for (int c = 0; c < 256; ++c) {
        t[c] = static_cast<unsigned char>(c);
    }
    auto range = [&t](int first, int last, char plain) {
        for (int c = first; c <= last; ++c) {
            t[c] = static_cast<unsigned char>(plain);
        }
    };
    range(0xE0, 0xE4, 'a');
    range(0xC0, 0xC4, 'A');
    range(0xE7, 0xE7, 'c');
    range(0xC7, 0xC7, 'C');
    range(0xE8, 0xEB, 'e');
    range(0xC8, 0xCB, 'E');
    range(0xEC, 0xEF, 'i');
    range(0xCC, 0xCF, 'I');
    range(0xF1, 0xF1, 'n');
    range(0xD1, 0xD1, 'N');
    range(0xF2, 0xF6, 'o');
    range(0xD2, 0xD6, 'O');
    range(0xF9, 0xFC, 'u');
    range(0xD9, 0xDC, 'U');
    range(0xFD, 0xFD, 'y');
    range(0xFF, 0xFF, 'y');
    range(0xDD, 0xDD, 'Y');
    range(0x9F, 0x9F, 'Y');
    return t;
}

// Bytes that match none of the cases keep their value, and 0xF7 is excluded from the block shift
// on purpose.
constexpr ByteTable MakeUpperCaseTable() {
    ByteTable t{};
    for (int c = 0; c < 256; ++c) {
        int u = c;
        if (c >= 'a' && c <= 'z') {
            u = c - 0x20;
        } else if (c == 0x9A || c == 0x9C || c == 0x9E) { // s, oe, z with caron/ligature
            u = c - 0x10;
        } else if (c == 0xFF) { // y diaeresis
            u = 0x9F;
        } else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
            u = c - 0x20;
        }
        t[c] = static_cast<unsigned char>(u);
    }
    return t;
}

constexpr ByteTable kRemoveAcentos = MakeRemoveAcentosTable();
constexpr ByteTable kUpperCase = MakeUpperCaseTable();

// Accents come off first and upper-casing follows, so a byte that accent removal turns into a
// lower-case letter ends as the upper-case letter.
constexpr ByteTable MakeSearchKeyTable() {
    ByteTable t{};
    for (int c = 0; c < 256; ++c) {
        t[c] = kUpperCase[kRemoveAcentos[c]];
    }
    return t;
}

constexpr ByteTable kSearchKey = MakeSearchKeyTable();

std::string MapBytes(std::string_view text, const ByteTable& table) {
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
    }
    return out;
}

} // namespace

unsigned char RemoveAcentosByte(unsigned char c) {
    return kRemoveAcentos[c];
}
unsigned char UpperCase1252Byte(unsigned char c) {
    return kUpperCase[c];
}
unsigned char SearchKeyByte(unsigned char c) {
    return kSearchKey[c];
}

std::string RemoveAcentos(std::string_view text) {
    return MapBytes(text, kRemoveAcentos);
}

std::string UpperCase1252(std::string_view text) {
    return MapBytes(text, kUpperCase);
}

// One pass over the whole text: ASCII is upper-cased 16 bytes at a time, and only the bytes
// from 0x80 on go through the table.
namespace {

// src and dst may be the same buffer, as in MakeSearchKeyInPlace. The vector store leaves bytes
// from 0x80 on unchanged, because their mask is zero. So re-reading src for those bytes still sees
// the original value.
void MapSearchKey(const char* src, char* dst, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i beforeA = _mm_set1_epi8('a' - 1);
    const __m128i afterZ = _mm_set1_epi8('z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Signed compares: bytes from 0x80 on are negative and never count as a-z.
        const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_sub_epi8(v, _mm_and_si128(lower, caseBit)));
        // One bit per byte with the high bit set. Each set bit is fixed through the table, and the
        // lowest set bit is cleared each round.
        unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        while (high != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(high));
            dst[i + bit] = static_cast<char>(kSearchKey[static_cast<unsigned char>(src[i + bit])]);
            high &= high - 1;
        }
    }
#endif
    // Handles the tail of fewer than 16 bytes, or every byte when SSE2 is not available.
    for (; i < n; ++i) {
        dst[i] = static_cast<char>(kSearchKey[static_cast<unsigned char>(src[i])]);
    }
}

} // namespace

std::string MakeSearchKey(std::string_view text) {
    std::string out(text.size(), '\0');
    MapSearchKey(text.data(), out.data(), text.size());
    return out;
}

void MakeSearchKeyInPlace(char* bytes, std::size_t n) {
    MapSearchKey(bytes, bytes, n);
}

} // namespace collection
