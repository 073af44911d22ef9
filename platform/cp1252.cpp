#include "platform/cp1252.h"

#include <array>
#include <unordered_map>

namespace platform {

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the byte range maps onto itself.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

char16_t ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

const std::unordered_map<char32_t, char>& FromUnicodeTable() {
    static const std::unordered_map<char32_t, char> table = [] {
        std::unordered_map<char32_t, char> t;
        for (int b = 0; b < 256; ++b) {
            t.emplace(ToUnicode(static_cast<unsigned char>(b)), static_cast<char>(b));
        }
        return t;
    }();
    return table;
}

} // namespace

QString FromCp1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char c : bytes) {
        *out++ = QChar(ToUnicode(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string ToCp1252(const QString& text) {
    const auto& table = FromUnicodeTable();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text.at(i).unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(static_cast<char16_t>(cp), text.at(i + 1).unicode());
            ++i; // one character outside the table: one "?"
        }
        if (cp < 0x80) {
            bytes.push_back(static_cast<char>(cp));
            continue;
        }
        const auto it = table.find(cp);
        bytes.push_back(it == table.end() ? '?' : it->second);
    }
    return bytes;
}

} // namespace platform
