#pragma once
// Unicode text into the 8-bit code page the program writes (Windows-1252), as the text export
// needs it. A character the code page lacks becomes one substitute byte, the same under every
// locale: a similar letter where the code page has one, else "?".
//
//   ToAnsiText(u"São €") == "S\xE3o \x80"
//   ToAnsiText(u"ł Ā ǖ") == "l A \xFC"
//   ToAnsiText(u"漢 → №") == "? ? ?"
// The five bytes the code page leaves unassigned come back from U+0081, U+008D, U+008F, U+0090
// and U+009D as themselves, so a page's own bytes survive the round trip.

#include <QString>

#include <string>

namespace platform {

std::string ToAnsiText(const QString& text);

} // namespace platform
