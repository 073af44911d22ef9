/*
 * Converts between Windows-1252 bytes and Unicode through collection::Cp1252ToUnicode, with a
 * reverse table built on the first Cp1252ByteOf call. In that table 0 means the code point has no
 * byte. ToCp1252 writes ASCII directly and writes "?" for anything the table lacks.
 */
#include "platform/cp1252.h"

#include "collection/cp1252_table.h"

#include <array>

namespace platform {

namespace {

/// Every code point of the code page lies below U+10000.
struct ReverseTable {
    std::array<unsigned char, 0x10000> bytes{};
    ReverseTable() {
        // Starts at 1 so that 0 keeps meaning absent.
        for (int b = 1; b < 256; ++b) {
            bytes[collection::Cp1252ToUnicode(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        }
    }
};

} // namespace

unsigned char Cp1252ByteOf(char32_t cp) {
    static const ReverseTable table;
    // Code points at or above U+10000 always give 0.
    return cp < table.bytes.size() ? table.bytes[cp] : 0;
}

QString FromCp1252(std::string_view bytes) {
    // One QChar per byte, since each byte maps to a single UTF-16 unit.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char c : bytes) {
        *out++ = QChar(collection::Cp1252ToUnicode(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string ToCp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text.at(i).unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(static_cast<char16_t>(cp), text.at(i + 1).unicode());
            // The joined code point is at least U+10000, so the lookup gives 0; a lone surrogate
            // also gives 0.
            ++i; // one character outside the table: one "?"
        }
        // Written as itself, so U+0000 becomes byte 0 rather than "?".
        if (cp < 0x80) {
            bytes.push_back(static_cast<char>(cp));
            continue;
        }
        const unsigned char b = Cp1252ByteOf(cp);
        bytes.push_back(b == 0 ? '?' : static_cast<char>(b));
    }
    return bytes;
}

} // namespace platform
