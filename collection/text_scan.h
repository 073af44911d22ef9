#pragma once
// Byte scanning shared by the line lists and the search: finding line breaks and checking
// whether a text already is clean CR LF text. 16 bytes at a time where SSE2 is available.
// Internal to the collection library.

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace collection::scan {

/// Bit i set when data[i] is CR, LF or NUL, for the n <= 16 bytes at `data`.
inline unsigned BreakOrNulMask(const char* data, std::size_t n) {
#if defined(__SSE2__)
    if (n == 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                         _mm_cmpeq_epi8(v, _mm_setzero_si128()));
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    }
#endif
    unsigned mask = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (data[i] == '\r' || data[i] == '\n' || data[i] == '\0') {
            mask |= 1u << i;
        }
    }
    return mask;
}

/// Position of the first CR, LF or NUL at or after `from`, or `len` when there is none.
inline std::size_t FindBreakOrNul(const char* data, std::size_t from, std::size_t len) {
    for (std::size_t k = from; k < len; k += 16) {
        const std::size_t n = len - k < 16 ? len - k : 16;
        const unsigned mask = BreakOrNulMask(data + k, n);
        if (mask != 0) {
            return k + static_cast<std::size_t>(__builtin_ctz(mask));
        }
    }
    return len;
}

/// The position after the line break at `pos`: CR LF, a lone CR and a lone LF are one break
/// each; `pos` itself when no break stands there.
///   SkipBreak("a\r\nb", 1, 4) == 3,  SkipBreak("a\rb", 1, 3) == 2,  SkipBreak("ab", 1, 2) == 1
inline std::size_t SkipBreak(const char* data, std::size_t pos, std::size_t len) {
    if (pos < len && data[pos] == '\r') {
        ++pos;
    }
    if (pos < len && data[pos] == '\n') {
        ++pos;
    }
    return pos;
}

/// Calls `line(begin, size)` for each line of data[0, len) by the SplitLines rule: each break
/// ends a line, a break at the very end adds none, the first NUL ends the text.
template <class LineFn> void ForEachLine(const char* data, std::size_t len, LineFn&& line) {
    std::size_t pos = 0;
    while (pos < len && data[pos] != '\0') {
        const std::size_t end = FindBreakOrNul(data, pos, len);
        line(data + pos, end - pos);
        pos = SkipBreak(data, end, len);
    }
}

/// The number of line breaks in data[from, len): a CR LF pair, a lone CR and a lone LF count
/// one each, so a list can reserve its offsets once instead of growing them line by line.
inline std::size_t CountBreaks(const char* data, std::size_t from, std::size_t len) {
    std::size_t count = 0;
    std::size_t k = from;
#if defined(__SSE2__)
    // Each byte position holds at most one break end: an LF, or a CR not followed by LF. The
    // per-position counts add up in byte lanes, emptied into `count` before they can overflow.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (k + 17 <= len) {
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 255 && k + 17 <= len; ++round, k += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k + 1));
            const __m128i ends =
                _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(v, cr)));
            lanes = _mm_sub_epi8(lanes, ends);
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; k < len; ++k) {
        if (data[k] == '\n' || (data[k] == '\r' && !(k + 1 < len && data[k + 1] == '\n'))) {
            ++count;
        }
    }
    return count;
}

/// The length of the text before its first NUL (the whole length when it holds none).
inline std::size_t LengthBeforeNul(const char* data, std::size_t len) {
    const void* nul = len == 0 ? nullptr : std::memchr(data, 0, len);
    return nul == nullptr ? len : static_cast<std::size_t>(static_cast<const char*>(nul) - data);
}

/// True when the text holds no NUL and every CR is directly followed by LF and every LF
/// directly preceded by CR: cutting it into lines and joining them with CR LF changes nothing,
/// except that a CR LF is added when the text does not end with one.
inline bool IsCleanCrLfText(const char* data, std::size_t len) {
    std::size_t k = 0;
    bool pendingCr = false; // the byte before position k was a CR
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    while (k + 16 <= len) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k));
        const unsigned crBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        const unsigned lfBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        const unsigned nulBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, nul)));
        if ((crBits | lfBits | nulBits) != 0 || pendingCr) {
            if (nulBits != 0) {
                return false;
            }
            const unsigned expectedLf = ((crBits << 1) | (pendingCr ? 1u : 0u)) & 0xFFFFu;
            if (lfBits != expectedLf) {
                return false;
            }
            pendingCr = (crBits & 0x8000u) != 0;
        }
        k += 16;
    }
#endif
    for (; k < len; ++k) {
        const char c = data[k];
        if (pendingCr) {
            if (c != '\n') {
                return false;
            }
            pendingCr = false;
        } else if (c == '\n' || c == '\0') {
            return false;
        } else if (c == '\r') {
            pendingCr = true;
        }
    }
    return !pendingCr;
}

} // namespace collection::scan
