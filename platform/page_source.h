#pragma once
// A page file's bytes as the text the view's HTML reader gets (before LimitPageStructure):
// decoded by the character set the page names, its style-sheet links marked, and, of a page
// too large to lay out, only its first part. Each takes time linear in the page's size.
//
//   DecodePage("<meta charset=utf-8>S\xC3\xA3o") == u"<meta charset=utf-8>São"
//   MarkStyleSheetLinks(u"<link rel=stylesheet href=a.css>")
//       == u"<link type=\"text/css\" rel=stylesheet href=a.css>"
//   FirstPartLength("ab\r\ncd\r\nef") == 8     FirstPartLength("abcdef") == 6

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string_view>

namespace platform {

/// The page's bytes as text: Windows-1252 unless a <meta> in its first 16 KB names another
/// character set that Qt knows.
QString DecodePage(const QByteArray& bytes);

/// The HTML reader loads a <link rel=stylesheet> only when it also says type="text/css";
/// pages often leave the type out, so it is added where missing.
QString MarkStyleSheetLinks(const QString& html);

/// Of `start`, the beginning of a page larger than the view lays out, the part the view shows:
/// up to and with its last line break (CR or LF), or all of it when no line ends in it.
std::size_t FirstPartLength(std::string_view start);

} // namespace platform
