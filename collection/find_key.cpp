/*
 * Looks up type-ahead keys by halving over stored Windows-1252 lines in an ICU collation. Each
 * text is widened to UTF-16 through the Windows-1252 table. It is then compared by a collator at
 * secondary strength, where case is ignored and accents count. KeyCollator opens its collator once
 * and closes it on destruction. FindKey calls Compare once per halving step, converting both texts
 * each time.
 */
#include "collection/find_key.h"

#include "collection/cp1252_table.h"
#include "collection/errors.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <array>
#include <cstring>
#include <strings.h>
#include <vector>

namespace collection {

namespace {

// Keys up to this length are converted on the stack.
constexpr std::size_t kStackChars = 256;

// Each byte becomes one UTF-16 unit, since every Windows-1252 byte maps to a single code point
// below 0x10000; texts over 256 bytes go to the heap.
class Utf16Text {
  public:
    explicit Utf16Text(std::string_view bytes) {
        UChar* out = m_stack.data();
        if (bytes.size() > m_stack.size()) {
            m_heap.resize(bytes.size());
            out = m_heap.data();
        }
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            out[i] = static_cast<UChar>(Cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
        }
        m_data = out;
        m_length = static_cast<int32_t>(bytes.size());
    }
    const UChar* data() const { return m_data; }
    int32_t length() const { return m_length; }

  private:
    std::array<UChar, kStackChars> m_stack;
    std::vector<UChar> m_heap;
    const UChar* m_data = nullptr;
    int32_t m_length = 0;
};

// The POSIX locale's collation orders by code point and would not ignore case.
const char* CollationLocaleFor(const char* locale) {
    if (locale == nullptr || strcasecmp(locale, "en_US_POSIX") == 0 || strcasecmp(locale, "c") == 0 ||
        strcasecmp(locale, "posix") == 0) {
        return "";
    }
    return locale;
}

// A locale that fails to open falls back to the root collation, and only a failing root throws
// Error.
UCollator* OpenCollator(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale, &status);
    if (U_FAILURE(status)) {
        if (collator != nullptr) {
            ucol_close(collator);
        }
        status = U_ZERO_ERROR;
        collator = ucol_open("", &status);
        if (U_FAILURE(status)) {
            if (collator != nullptr) {
                ucol_close(collator);
            }
            throw Error("Cannot open the collation");
        }
    }
    ucol_setStrength(collator, UCOL_SECONDARY);
    return collator;
}

} // namespace

KeyCollator::KeyCollator() : m_collator(OpenCollator(CollationLocaleFor(uloc_getDefault()))) {}

KeyCollator::KeyCollator(const char* locale) : m_collator(OpenCollator(locale == nullptr ? "" : locale)) {}

KeyCollator::~KeyCollator() {
    ucol_close(m_collator);
}

// Any result other than less or greater, including ICU's equal, gives 0.
int KeyCollator::Compare(std::string_view a, std::string_view b) const {
    const Utf16Text ua(a);
    const Utf16Text ub(b);
    switch (ucol_strcoll(m_collator, ua.data(), ua.length(), ub.data(), ub.length())) {
    case UCOL_LESS:
        return -1;
    case UCOL_GREATER:
        return 1;
    default:
        return 0;
    }
}

std::size_t FindKey(const LineList& keys, std::string_view key, const KeyCollator& collator) {
    // The halving of low..high (inclusive) over the lines as stored, written with an
    // exclusive upper bound: high here is one past the last line still in the range.
    std::size_t low = 0;
    std::size_t high = keys.size();
    while (low < high) {
        // The middle rounds down: for low 0 and high 5, mid is 2, so with keys {A, B, B, B, C} the
        // key "B" returns 2 at once.
        const std::size_t mid = low + (high - low - 1) / 2;
        const int order = collator.Compare(keys[mid], key);
        if (order < 0) {
            low = mid + 1;
        } else {
            high = mid;
            if (order == 0) {
                return mid;
            }
        }
    }
    // No line matched, so low is the first line ordered after the key, or keys.size(); for
    // {ABACATE, BANANA, CAJU} and "BAN", BANANA sorts after, so the result is 1.
    return low;
}

} // namespace collection
