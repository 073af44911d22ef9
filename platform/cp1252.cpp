#include "platform/cp1252.h"

#include "collection/cp1252_table.h"

#include <unordered_map>

namespace platform {

namespace {

const std::unordered_map<char32_t, char>& FromUnicodeTable() {
    static const std::unordered_map<char32_t, char> table = [] {
        std::unordered_map<char32_t, char> t;
        for (int b = 0; b < 256; ++b) {
            t.emplace(collection::Cp1252ToUnicode(static_cast<unsigned char>(b)), static_cast<char>(b));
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
        *out++ = QChar(collection::Cp1252ToUnicode(static_cast<unsigned char>(c)));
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
