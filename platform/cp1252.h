#pragma once
// Windows-1252 <-> Unicode at the edge of the window system. One table, exact round trip for
// every byte: the five unassigned bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to U+0081, U+008D,
// U+008F, U+0090, U+009D and back.
//
//   FromCp1252("S\xE3o") == u"São";  ToCp1252(u"São") == "S\xE3o";  ToCp1252(u"€") == "\x80"

#include <QString>

#include <string>
#include <string_view>

namespace platform {

QString FromCp1252(std::string_view bytes);

/// Characters outside Windows-1252 become "?". Exact inverse of FromCp1252.
std::string ToCp1252(const QString& text);

/// The one reverse table: the byte of `cp` in the code page, 0 where it has none (U+0000, whose
/// byte is 0 itself, is for the caller to tell apart).
///   Cp1252ByteOf(U'€') == 0x80;  Cp1252ByteOf(U'ã') == 0xE3;  Cp1252ByteOf(U'→') == 0
unsigned char Cp1252ByteOf(char32_t cp);

} // namespace platform
