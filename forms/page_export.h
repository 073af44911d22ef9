#pragma once
// What the copy dialog writes: the export files' bytes and their writing.
//
//   HtmlExportBytes(page holding "<p>a\n<p>b")  == "<p>a\r\n<p>b\r\n"  (every line ends in CR LF)
//   HtmlExportBytes("") or a missing page        == ""                 (a file of 0 bytes)
//   TextExportBytes(u"Linha 1\r\nLinha 2")       == "Linha 1\r\nLinha 2\r\n"

#include <QString>

#include <string>
#include <string_view>

namespace page_export {

/// The page's file cut into lines, each ended with CR LF; "" when `documentFileName` names no
/// regular file (the view shows a text, or the file is gone). An unreadable file throws.
std::string HtmlExportBytes(std::string_view documentFileName);

/// The view's whole text in the 8-bit code page, cut into lines, each ended with CR LF.
std::string TextExportBytes(const QString& wholeText);

/// Writes the export to the file `fileName` (a full path from the save dialog) leads to, through
/// links: beside it, then renamed over it, so a failure leaves a file that stood there whole (a
/// file of several names is written in place). Failure throws.
void WriteExport(const QString& fileName, std::string_view bytes);

} // namespace page_export
