#include "platform/ansi_text.h"

#include "platform/cp1252.h"

#include <memory>
#include <unordered_map>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace platform {

namespace {

/// The byte of `text` when it is one character the code page has; 0 otherwise.
unsigned char SingleByteOf(const icu::UnicodeString& text) {
    const UChar32 cp = text.countChar32() == 1 ? text.char32At(0) : 0;
    return cp > 0 ? Cp1252ByteOf(static_cast<char32_t>(cp)) : 0;
}

/// The stand-in for one character the code page lacks, always one byte, whatever the process's
/// locale: the same letter with fewer marks ("ǖ" -> "ü", "ő" -> "o"), its plain form ("Ａ" ->
/// "A"), a Latin letter that looks alike ("ł" -> "l"), else "?". Never two characters for one
/// ("→" is "?", not "->").
class Substitutes {
  public:
    Substitutes() {
        UErrorCode status = U_ZERO_ERROR;
        m_nfkd = icu::Normalizer2::getNFKDInstance(status);
        status = U_ZERO_ERROR;
        m_nfc = icu::Normalizer2::getNFCInstance(status);
        if (U_FAILURE(status)) {
            m_nfc = nullptr;
        }
        status = U_ZERO_ERROR;
        m_latin.reset(icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            m_latin.reset();
        }
    }

    char Of(char32_t cp) {
        const auto it = m_cache.find(cp);
        if (it != m_cache.end()) {
            return it->second;
        }
        const char byte = Find(static_cast<UChar32>(cp));
        m_cache.emplace(cp, byte);
        return byte;
    }

  private:
    char Find(UChar32 cp) const {
        const icu::UnicodeString one(cp);
        if (m_nfkd != nullptr && m_nfc != nullptr) {
            // A base character followed by marks only: drop marks from the end until the rest,
            // composed, is one character of the code page.
            UErrorCode status = U_ZERO_ERROR;
            const icu::UnicodeString parts = m_nfkd->normalize(one, status);
            const int count = U_SUCCESS(status) ? parts.countChar32() : 0;
            bool marksOnly = count > 0;
            for (int k = 1; k < count && marksOnly; ++k) {
                marksOnly = (U_GET_GC_MASK(parts.char32At(parts.moveIndex32(0, k))) & U_GC_M_MASK) != 0;
            }
            for (int k = count; marksOnly && k >= 1; --k) {
                status = U_ZERO_ERROR;
                const icu::UnicodeString head =
                    m_nfc->normalize(parts.tempSubString(0, parts.moveIndex32(0, k)), status);
                if (const unsigned char b = U_SUCCESS(status) ? SingleByteOf(head) : 0; b != 0) {
                    return static_cast<char>(b);
                }
            }
        }
        if (m_latin) {
            icu::UnicodeString latin(one);
            m_latin->transliterate(latin);
            if (const unsigned char b = SingleByteOf(latin); b != 0) {
                return static_cast<char>(b);
            }
        }
        return '?';
    }

    const icu::Normalizer2* m_nfkd = nullptr;
    const icu::Normalizer2* m_nfc = nullptr;
    std::unique_ptr<icu::Transliterator> m_latin;
    std::unordered_map<char32_t, char> m_cache;
};

} // namespace

std::string ToAnsiText(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const QChar* chars = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t cp = chars[i].unicode();
        if (cp == 0) {
            bytes.push_back('\0');
            continue;
        }
        if (const unsigned char b = Cp1252ByteOf(cp); b != 0) {
            bytes.push_back(static_cast<char>(b));
            continue;
        }
        if (QChar::isHighSurrogate(cp) && i + 1 < size && chars[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(static_cast<char16_t>(cp), chars[i + 1].unicode());
            ++i; // one character, one byte
        } else if (QChar::isSurrogate(cp)) {
            bytes.push_back('?'); // a lone half stands for nothing
            continue;
        }
        // Built on the first character the code page lacks: those are rare.
        static Substitutes substitutes;
        bytes.push_back(substitutes.Of(cp));
    }
    return bytes;
}

} // namespace platform
