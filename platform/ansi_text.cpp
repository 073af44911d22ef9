#include "platform/ansi_text.h"

#include "platform/cp1252.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <vector>

#include <iconv.h>

namespace platform {

namespace {

/// Byte for every code point below U+0100 and for the 27 others of the code page; 0 for none
/// (U+0000 itself is handled apart).
struct ByteTable {
    std::array<unsigned char, 0x10000> bytes{};
    ByteTable() {
        for (int b = 1; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const QString u = FromCp1252(std::string_view(&c, 1));
            bytes[u.at(0).unicode()] = static_cast<unsigned char>(b);
        }
    }
};

const ByteTable& Table() {
    static const ByteTable table;
    return table;
}

/// The conversion, opened once for the run: the characters the table lacks are rare.
class Transliterator {
  public:
    Transliterator()
        : m_cd(::iconv_open("WINDOWS-1252//TRANSLIT",
                            std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE")) {}
    ~Transliterator() {
        if (Usable()) {
            ::iconv_close(m_cd);
        }
    }
    Transliterator(const Transliterator&) = delete;
    Transliterator& operator=(const Transliterator&) = delete;

    /// Appends the run of code points to `out`: a similar letter where the code page has one,
    /// "?" for a character it cannot stand for.
    void Append(const std::vector<char32_t>& run, std::string& out) {
        for (std::size_t i = 0; i < run.size();) {
            if (!Usable()) {
                out.push_back('?');
                ++i;
                continue;
            }
            ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
            char* inPtr = const_cast<char*>(reinterpret_cast<const char*>(run.data() + i));
            std::size_t inLeft = (run.size() - i) * sizeof(char32_t);
            const std::size_t inStart = inLeft;
            char buffer[4096];
            for (;;) {
                char* outPtr = buffer;
                std::size_t outLeft = sizeof buffer;
                const std::size_t result = ::iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
                out.append(buffer, sizeof buffer - outLeft);
                if (result != static_cast<std::size_t>(-1) || errno != E2BIG) {
                    break;
                }
            }
            i += (inStart - inLeft) / sizeof(char32_t);
            if (inLeft != 0) {
                out.push_back('?'); // a character iconv refused: skip it
                ++i;
            }
        }
    }

  private:
    bool Usable() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

} // namespace

std::string ToAnsiText(const QString& text) {
    const ByteTable& table = Table();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const QChar* chars = text.constData();
    const qsizetype size = text.size();
    std::vector<char32_t> run;
    for (qsizetype i = 0; i < size; ++i) {
        char32_t cp = chars[i].unicode();
        if (cp == 0) {
            bytes.push_back('\0');
            continue;
        }
        if (const unsigned char b = table.bytes[cp]; b != 0) {
            bytes.push_back(static_cast<char>(b));
            continue;
        }
        // A run of characters the table lacks goes to the conversion in one call.
        run.clear();
        for (; i < size; ++i) {
            cp = chars[i].unicode();
            if (cp == 0 || table.bytes[cp] != 0) {
                break;
            }
            if (QChar::isHighSurrogate(cp) && i + 1 < size && chars[i + 1].isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(static_cast<char16_t>(cp), chars[i + 1].unicode());
                ++i;
            }
            run.push_back(cp);
        }
        --i;
        static Transliterator transliterator;
        transliterator.Append(run, bytes);
    }
    return bytes;
}

} // namespace platform
